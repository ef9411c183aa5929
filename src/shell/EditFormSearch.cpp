// TEditForm: the Search menu: find, find next and go to line.
#include "CodePage1252.h"
#include "DecimalText.h"
#include "EditForm.h"
#include "QelErrors.h"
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

void TEditForm::GotoLine1Click() {
  const std::optional<std::string> value =
      dialogs_.InputBox("Go to Line Number",
                        "Enter Line Number (1 to " + std::to_string(Editor1.LineCount()) + ")", "1");
  if (!value) return;
  const std::optional<int32_t> line = ParseDecimal(*value);
  if (!line) return;
  // A line the text does not have is passed over without a word.
  try {
    Editor1.SetCaretPosition(*line, 1);
  } catch (const EInvalidLineOrPara&) {
  }
}

}  // namespace zrv::shell
