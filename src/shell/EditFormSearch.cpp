// TEditForm: the Search menu: find, find next and go to line.
#include "CodePage1252.h"
#include "DecimalText.h"
#include "EditForm.h"
#include "ShellStrings.h"

namespace zrv::shell {

// Runs when the menu opens and at every status report of the editor, so that the keys of
// the entries (F3, F4) work from the start, as the menu shows them.
void TEditForm::Search1Click() {
  const bool hasText = Editor1.TextLength() > 0;
  Entry("Find1")->setEnabled(hasText);
  Entry("Replace1")->setEnabled(hasText);
  Entry("GotoLine1")->setEnabled(hasText);
  // The find dialog is made after start-up; until then there was no search.
  const bool searched = hasText && FindDlg && !FindDlg->Edit1->text().isEmpty();
  Entry("FindNext1")->setEnabled(searched);
  Entry("FindPrevious1")->setEnabled(searched);
}

void TEditForm::Find1Click() {
  const int result = dialogs_.RunModal(*FindDlg);
  // Find next searches for the dialog's text, which the user may have changed or emptied,
  // even in a dialog that was cancelled.
  Search1Click();
  if (result != QDialog::Accepted) return;
  uint8_t options = 0;
  if (FindDlg->RadioButton2->isChecked()) options |= TQelCustomEditor::sfBackward;
  if (FindDlg->CheckBox1->isChecked()) options |= TQelCustomEditor::sfMatchCase;
  if (FindDlg->CheckBox2->isChecked()) options |= TQelCustomEditor::sfGlobal;
  SearchFor(options);
}

void TEditForm::FindNext1Click() {
  uint8_t options = 0;
  if (FindDlg->RadioButton2->isChecked()) options |= TQelCustomEditor::sfBackward;
  if (FindDlg->CheckBox1->isChecked()) options |= TQelCustomEditor::sfMatchCase;
  SearchFor(options);
}

void TEditForm::FindPrevious1Click() {
  uint8_t options = TQelCustomEditor::sfBackward;
  if (FindDlg->CheckBox1->isChecked()) options |= TQelCustomEditor::sfMatchCase;
  SearchFor(options);
}

void TEditForm::SearchFor(uint8_t options) {
  const QString text = FindDlg->Edit1->text();
  // The text holds Windows-1252 bytes; so does the pattern.
  int32_t unmapped = 0;
  const std::string pattern = qt::EncodeText(text, &unmapped);
  // A character the text cannot hold cannot be found either (and is no '?').
  if (unmapped > 0 || !Editor1.Search(pattern, options)) {
    dialogs_.Message(Concat({"Search string '", text.toStdString(), "' not found"}),
                     std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Information);
  }
}

TEditForm::TFilePosition TEditForm::CaretFilePosition() const {
  const TParaPos at = Editor1.CaretParaPos();
  const TParaList& text = Editor1.Store();
  return {at.Para, text.PosToColumn(text.ParaText(at.Para), at.Pos)};
}

int32_t TEditForm::FileLineCount() const {
  const TParaList& text = Editor1.Store();
  const int32_t paras = text.ParaCount();
  return paras > 1 && text.ParaLength(paras) == 0 ? paras - 1 : paras;
}

void TEditForm::GotoLine1Click() {
  const int32_t lines = FileLineCount();
  const std::optional<std::string> value =
      dialogs_.InputBox(std::string(kGotoLineCaption), GotoLinePrompt(lines), "1");
  if (!value) return;
  const std::optional<int32_t> line = ParseDecimal(*value);
  if (!line || *line < 1) return;
  if (*line > lines) {
    dialogs_.Message(LinePastEndMessage(*line, lines), std::string(kInformation), TMsgButtons::Ok,
                     TMsgIcon::Information);
    return;
  }
  Editor1.MoveCaretToPos(*line, 1, false);
}

}  // namespace zrv::shell
