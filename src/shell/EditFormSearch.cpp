// TEditForm: the Search menu: find, find next and go to line.
#include "CodePage1252.h"
#include "DecimalText.h"
#include "EditForm.h"
#include "FindPrefill.h"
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

void TEditForm::PrefillFindDialog() {
  const TParaPos caret = Editor1.CaretParaPos();
  const std::string last = qt::EncodeText(FindDlg->Edit1->text());
  const std::string text =
      FindPrefill(Editor1.SelectedText(), Editor1.Store().ParaText(caret.Para), caret.Pos, last);
  FindDlg->Edit1->setText(qt::DecodeBytes(text));
  // Typing replaces the offered text; End keeps it.
  FindDlg->Edit1->selectAll();
  FindDlg->Edit1->setFocus();
}

void TEditForm::Find1Click() {
  PrefillFindDialog();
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
  if (text.isEmpty()) return;
  // The text holds Windows-1252 bytes; so does the pattern.
  int32_t unmapped = 0;
  const std::string pattern = qt::EncodeText(text, &unmapped);
  const bool fromCaret = (options & TQelCustomEditor::sfGlobal) == 0;
  const bool backward = (options & TQelCustomEditor::sfBackward) != 0;
  if (fromCaret) StartBeyondSelection(backward);
  // A character the text cannot hold cannot be found either (and is no '?').
  auto search = [&](uint8_t how) {
    return unmapped == 0 ? Editor1.SearchReplace(pattern.c_str(), nullptr, how) : TSearchResult{};
  };
  TSearchResult result = search(options);
  // Past the last hit the search goes on from the other end of the text.
  const bool wrapped =
      !result.Found && !result.Stopped && fromCaret &&
      (result = search(static_cast<uint8_t>(options | TQelCustomEditor::sfGlobal))).Found;
  // A search the user stopped has nothing to say.
  if (result.Stopped) return;
  if (!result.Found) {
    dialogs_.Message(Concat({"Search string '", text.toStdString(), "' not found"}),
                     std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Information);
    return;
  }
  Editor1.ShowCaretWithContext(kContextRows);
  ShowNotice(wrapped ? (backward ? kWrappedToBottom : kWrappedToTop) : std::string_view());
}

void TEditForm::StartBeyondSelection(bool backward) {
  int32_t line1 = 0, col1 = 0, line2 = 0, col2 = 0;
  // The caret goes to the selection's end in the search's direction, the selection stays.
  if (Editor1.GetSelection(line1, col1, line2, col2))
    Editor1.SetSelection(line1, col1, line2, col2, !backward);
}

void TEditForm::ShowNotice(std::string_view notice) {
  noticeAt_ = Editor1.CaretParaPos();
  NoticePanel->setText(QString::fromStdString(std::string(notice)));
  PlaceStatusPanels();
}

void TEditForm::ClearNoticeWhenCaretMoved() {
  if (!NoticePanel->text().isEmpty() && !(Editor1.CaretParaPos() == noticeAt_))
    NoticePanel->clear();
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
  Editor1.ShowCaretWithContext(kContextRows);
}

}  // namespace zrv::shell
