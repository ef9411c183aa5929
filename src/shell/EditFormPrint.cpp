// TEditForm: printing the document or its selection.
#include "EditForm.h"

namespace zrv::shell {

QPrinter& TEditForm::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void TEditForm::Print1Click() {
  // Printing is not written yet: the dialog runs and nothing is printed.
  dialogs_.Print(Printer(), Editor1.HasSelection());
}

void TEditForm::PrintSetup1Click() {
  dialogs_.PrinterSetup(Printer());
}

}  // namespace zrv::shell
