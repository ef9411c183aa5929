// TEditForm: the Search menu: find, find next, replace and go to line.
#include <algorithm>
#include <utility>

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

void TEditForm::PrefillSearchText(QLineEdit* edit) {
  const TParaPos caret = Editor1.CaretParaPos();
  const std::string last = qt::EncodeText(FindDlg->Edit1->text());
  const std::string text =
      FindPrefill(Editor1.SelectedText(), Editor1.Store().ParaText(caret.Para), caret.Pos, last);
  edit->setText(qt::DecodeBytes(text));
  // Typing replaces the offered text; End keeps it.
  edit->selectAll();
  edit->setFocus();
}

uint8_t TEditForm::FindDialogOptions() const {
  uint8_t options = 0;
  if (FindDlg->RadioButton2->isChecked()) options |= TQelCustomEditor::sfBackward;
  if (FindDlg->CheckBox1->isChecked()) options |= TQelCustomEditor::sfMatchCase;
  if (FindDlg->CheckBox3->isChecked()) options |= TQelCustomEditor::sfWholeWord;
  return options;
}

void TEditForm::Find1Click() {
  PrefillSearchText(FindDlg->Edit1);
  const int result = dialogs_.RunModal(*FindDlg);
  // Find next searches for the dialog's text, which the user may have changed or emptied,
  // even in a dialog that was cancelled.
  Search1Click();
  if (result != QDialog::Accepted) return;
  uint8_t options = FindDialogOptions();
  if (FindDlg->CheckBox2->isChecked()) options |= TQelCustomEditor::sfGlobal;
  SearchFor(options);
}

void TEditForm::FindNext1Click() {
  SearchFor(FindDialogOptions());
}

void TEditForm::FindPrevious1Click() {
  SearchFor(FindDialogOptions() | TQelCustomEditor::sfBackward);
}

void TEditForm::SearchFor(uint8_t options) {
  const QString text = FindDlg->Edit1->text();
  if (text.isEmpty()) return;
  // The text holds Windows-1252 bytes; so does the pattern.
  int32_t unmapped = 0;
  const std::string pattern = qt::EncodeText(text, &unmapped);
  if ((options & TQelCustomEditor::sfGlobal) == 0)
    StartBeyondSelection((options & TQelCustomEditor::sfBackward) != 0);
  // A character the text cannot hold cannot be found either (and is no '?').
  const TSearchResult result =
      unmapped == 0 ? Editor1.SearchReplace(pattern.c_str(), nullptr, options) : TSearchResult{};
  // A search the user stopped has nothing to say.
  if (result.Stopped) return;
  ShowSearchOutcome(text, result.Found, options);
}

void TEditForm::ShowSearchOutcome(const QString& text, bool found, uint8_t options) {
  int32_t unmapped = 0;
  const std::string pattern = qt::EncodeText(text, &unmapped);
  const bool fromCaret = (options & TQelCustomEditor::sfGlobal) == 0;
  const bool backward = (options & TQelCustomEditor::sfBackward) != 0;
  // Past the last hit the search goes on from the other end of the text.
  TSearchResult again;
  if (!found && unmapped == 0 && fromCaret)
    again = Editor1.SearchReplace(pattern.c_str(), nullptr,
                                  static_cast<uint8_t>(options | TQelCustomEditor::sfGlobal));
  if (again.Stopped) return;
  const bool wrapped = again.Found;
  if (!found && !wrapped) {
    TellNotFound(text);
    return;
  }
  Editor1.ShowCaretWithContext(kContextRows);
  ShowNotice(wrapped ? (backward ? kWrappedToBottom : kWrappedToTop) : std::string_view());
}

void TEditForm::TellNotFound(const QString& text) {
  dialogs_.Message(Concat({"Search string '", text.toStdString(), "' not found"}),
                   std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Information);
}

// --- The replace dialog ---------------------------------------------------------------------

namespace {

// Whether the selection reaches over more than one paragraph.
bool SelectionOverParagraphs(const TQelTextFileEditor& editor) {
  int32_t line1 = 0, col1 = 0, line2 = 0, col2 = 0;
  if (!editor.GetSelection(line1, col1, line2, col2)) return false;
  return editor.Store().LineToPara(line1).Para != editor.Store().LineToPara(line2).Para;
}

// While it lives, records whether the user declined a change too large for the undo history,
// which leaves a replace-all with no replacement although the text has hits.
class TDeclineWatch {
 public:
  explicit TDeclineWatch(TQelCustomEditor& editor)
      : editor_(editor), ask_(editor.OnConfirmUndoLoss) {
    editor_.OnConfirmUndoLoss = [this](TQelCustomEditor& sender, size_t historyBytes) {
      const bool yes = !ask_ || ask_(sender, historyBytes);
      declined_ = declined_ || !yes;
      return yes;
    };
  }
  ~TDeclineWatch() { editor_.OnConfirmUndoLoss = ask_; }
  TDeclineWatch(const TDeclineWatch&) = delete;
  TDeclineWatch& operator=(const TDeclineWatch&) = delete;
  bool Declined() const { return declined_; }

 private:
  TQelCustomEditor& editor_;
  decltype(TQelCustomEditor::OnConfirmUndoLoss) ask_;
  bool declined_ = false;
};

}  // namespace

void TEditForm::Replace1Click() {
  if (!ReplaceDlg) CreateReplaceDialog();
  PrefillSearchText(ReplaceDlg->FindEdit);
  // Lines selected are the text to replace in; without them, the entire text is.
  (SelectionOverParagraphs(Editor1) ? ReplaceDlg->SelectionOnly : ReplaceDlg->EntireText)
      ->setChecked(true);
  // The hit the dialog selects shows while the dialog has the focus.
  Editor1.SetHideSelection(false);
  ReplaceDlg->show();
  ReplaceDlg->raise();
  ReplaceDlg->activateWindow();
}

void TEditForm::CreateReplaceDialog() {
  ReplaceDlg = std::make_unique<TReplaceDlg>(this);
  const std::pair<QPushButton*, void (TEditForm::*)()> buttons[] = {
      {ReplaceDlg->FindNextButton, &TEditForm::ReplaceDlgFindNext},
      {ReplaceDlg->ReplaceButton, &TEditForm::ReplaceDlgReplace},
      {ReplaceDlg->ReplaceAllButton, &TEditForm::ReplaceDlgReplaceAll},
  };
  for (const auto& [button, handler] : buttons)
    connect(button, &QPushButton::clicked, this,
            [this, handler] { qt::Guarded(this, [this, handler] { (this->*handler)(); }); });
  connect(ReplaceDlg.get(), &QDialog::finished, this, [this] { Editor1.SetHideSelection(true); });
}

void TEditForm::ShareSearchWithFindDialog() {
  FindDlg->Edit1->setText(ReplaceDlg->FindEdit->text());
  FindDlg->CheckBox1->setChecked(ReplaceDlg->MatchCase->isChecked());
  FindDlg->CheckBox3->setChecked(ReplaceDlg->WholeWords->isChecked());
  (ReplaceDlg->Backward->isChecked() ? FindDlg->RadioButton2 : FindDlg->RadioButton1)
      ->setChecked(true);
  Search1Click();
}

void TEditForm::ReplaceDlgFindNext() {
  ShareSearchWithFindDialog();
  SearchFor(FindDialogOptions());
}

std::optional<std::string> TEditForm::ReplacementBytes() {
  int32_t unmapped = 0;
  std::string bytes = qt::EncodeText(ReplaceDlg->ReplaceEdit->text(), &unmapped);
  // Such a text takes no byte that would not be UTF-8 there, as typing shows.
  const bool utf8Bytes = Editor1.Encoding() == TTextEncoding::Utf8Bytes;
  if (utf8Bytes)
    unmapped += static_cast<int32_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) >= 0x80; }));
  if (unmapped == 0) return bytes;
  dialogs_.Message(ReplacementNotHeldMessage(unmapped, utf8Bytes), std::string(kInformation),
                   TMsgButtons::Ok, TMsgIcon::Warning);
  return std::nullopt;
}

void TEditForm::ReplaceDlgReplace() {
  ShareSearchWithFindDialog();
  const QString text = ReplaceDlg->FindEdit->text();
  if (text.isEmpty()) return;
  const std::optional<std::string> replacement = ReplacementBytes();
  if (!replacement) return;
  int32_t unmapped = 0;
  const std::string pattern = qt::EncodeText(text, &unmapped);
  const uint8_t options = FindDialogOptions();
  // A selected hit is replaced, and the search goes on to the next one.
  TSearchResult result;
  if (unmapped == 0)
    result = Editor1.Replace(pattern, *replacement,
                             static_cast<uint8_t>(options | TQelCustomEditor::sfReplace));
  // A replacement the text refused has been reported by the editor.
  if (Failed(result.Refused) || result.Stopped) return;
  ShowSearchOutcome(text, result.Found, options);
}

void TEditForm::ReplaceDlgReplaceAll() {
  ShareSearchWithFindDialog();
  const QString text = ReplaceDlg->FindEdit->text();
  if (text.isEmpty()) return;
  const bool inSelection = ReplaceDlg->SelectionOnly->isChecked();
  if (inSelection && !Editor1.HasSelection()) {
    dialogs_.Message(std::string(kNoSelectionToReplaceIn), std::string(kInformation),
                     TMsgButtons::Ok, TMsgIcon::Information);
    return;
  }
  const std::optional<std::string> replacement = ReplacementBytes();
  if (!replacement) return;
  int32_t unmapped = 0;
  const std::string pattern = qt::EncodeText(text, &unmapped);
  // Every hit of the scope, whatever the direction.
  const auto options = static_cast<uint8_t>(
      (FindDialogOptions() & ~TQelCustomEditor::sfBackward) | TQelCustomEditor::sfReplaceAll |
      (inSelection ? TQelCustomEditor::sfSelectionOnly : TQelCustomEditor::sfGlobal));
  TSearchResult result;
  const TDeclineWatch watch(Editor1);
  if (unmapped == 0) result = Editor1.Replace(pattern, *replacement, options);
  // Stopped, it tells what it replaced before, if anything.
  if (Failed(result.Refused) || watch.Declined() || (result.Stopped && result.Replaced == 0))
    return;
  if (result.Replaced == 0) {
    TellNotFound(text);
    return;
  }
  dialogs_.Message(ReplacementsMessage(result.Replaced), std::string(kInformation),
                   TMsgButtons::Ok, TMsgIcon::Information);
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
