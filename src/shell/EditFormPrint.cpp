// TEditForm: printing the document or its selection.
#include <algorithm>
#include <string>

#include "EditForm.h"
#include "SystemServices.h"
#include "TextPrinter.h"

namespace zrv::shell {
namespace {

// The longest stretch of one line that goes to paper, tabs expanded.
constexpr int32_t kPrintLineLength = 1024;

struct TSelectionRange {
  int32_t Line1 = 0;
  int32_t Col1 = 0;
  int32_t Line2 = 0;
  int32_t Col2 = 0;
};

void PrintAll(const TQelCustomEditor& editor, TTextPrinter& out) {
  std::string line;
  for (int32_t i = 1; i <= editor.LineCount(); ++i) {
    editor.GetExpandedLine(i, line, kPrintLineLength);
    out.WriteLine(line);
  }
}

// The selection's columns count characters, the printed line has its tabs expanded: the
// columns go through the tab stops first, so that the blanks and the cut fall where the
// user sees the selection's edges.
int32_t DisplayColumn(const TQelCustomEditor& editor, int32_t line, int32_t col) {
  return editor.Store().PosToColumn(editor.GetLine(line), col);
}

// The selected part of `line` in its place: the text before the selection on the first
// line becomes blanks, the text after it on the last line is cut off.
std::string SelectedPart(const TQelCustomEditor& editor, const TSelectionRange& sel, int32_t line) {
  std::string text;
  editor.GetExpandedLine(line, text, kPrintLineLength);
  if (line == sel.Line2) {
    const auto keep = static_cast<size_t>(std::max(DisplayColumn(editor, line, sel.Col2) - 1, 0));
    if (text.size() > keep) text.resize(keep);
  }
  if (line == sel.Line1) {
    const auto blanks = static_cast<size_t>(std::max(DisplayColumn(editor, line, sel.Col1) - 1, 0));
    std::fill_n(text.begin(), std::min(blanks, text.size()), ' ');
  }
  return text;
}

void PrintSelection(const TQelCustomEditor& editor, const TSelectionRange& sel, TTextPrinter& out) {
  for (int32_t line = sel.Line1; line <= sel.Line2; ++line)
    out.WriteLine(SelectedPart(editor, sel, line));
}

}  // namespace

QPrinter& TEditForm::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void TEditForm::Print1Click() {
  TSelectionRange sel;
  const bool hasSelection = Editor1.GetSelection(sel.Line1, sel.Col1, sel.Line2, sel.Col2);
  QPrinter& printer = Printer();
  if (!dialogs_.Print(printer, hasSelection)) return;
  const QPrinter::PrintRange range = printer.printRange();
  // A page range (or the current page) has always printed nothing; the printer is not
  // even opened then, so no empty sheet comes out either.
  if (range != QPrinter::AllPages && !(range == QPrinter::Selection && hasSelection)) return;
  TBusyCursor busy;
  TTextPrinter out(printer, Editor1.FixedFont().Font());
  if (range == QPrinter::AllPages)
    PrintAll(Editor1, out);
  else
    PrintSelection(Editor1, sel, out);
  out.Close();
}

void TEditForm::PrintSetup1Click() {
  dialogs_.PrinterSetup(Printer());
}

}  // namespace zrv::shell
