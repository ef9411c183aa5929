// TEditForm: keyword help, the editor's help entry and the About box.
#include "EditAbout.h"
#include "EditForm.h"
#include "KeywordHelp.h"
#include "ShellStrings.h"

namespace zrv::shell {

void TEditForm::ZarvinContextHelpClick() {
  int32_t column = 0;
  const int32_t line = Editor1.GetCaretPosition(column);
  const std::optional<std::string> word = KeywordAt(Editor1.GetLine(line), column);
  if (!word || helpViewer_ == nullptr) return;
  helpViewer_->KeywordLookup(helpDir_ + std::string(kHelpFileName), *word, this);
}

void TEditForm::EditorHelp1Click() {
  dialogs_.Message(
      "There's no help for the Zarvin Editor right now, but you can press \"Ctrl-F1\" while "
      "editing to do a Zarvin keyword search.",
      std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Information);
}

void TEditForm::About1Click() {
  TEditAbout about(this);
  dialogs_.RunModal(about);
}

}  // namespace zrv::shell
