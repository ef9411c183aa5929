// TQelCustomEditor: the operations that change the text. Each one decides what changes and
// where the caret goes; the store makes the change, records it for undo, re-wraps and
// reports it. Afterwards the editor repaints what changed and places its caret anew.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "QelEdit.h"
#include "ParaList.h"

namespace zrv {

namespace {

// One undo step for everything done while it lives; nests inside an open group.
class TEditGroup {
 public:
  explicit TEditGroup(TUndoBuffer& undo) : undo_(undo), wasGrouping_(undo.BeginGroup()) {}
  ~TEditGroup() { undo_.EndGroup(wasGrouping_); }
  TEditGroup(const TEditGroup&) = delete;
  TEditGroup& operator=(const TEditGroup&) = delete;

 private:
  TUndoBuffer& undo_;
  bool wasGrouping_;
};

// Long enough for any line with its tabs expanded.
constexpr int32_t kExpandedLineRoom = 1 << 24;

}  // namespace

// --- Repainting after a change ---------------------------------------------------------

void TQelCustomEditor::ShowCharsChanged() {
  // An open-ended range means the paragraph's number of lines changed.
  if (store_->ChangedLastLine() == kMaxInt32) pendingVertRange_ = true;
  InvalidateLines(store_->ChangedFirstLine(), store_->ChangedLastLine());
}

void TQelCustomEditor::ShowParasChanged() {
  pendingVertRange_ = true;
  InvalidateAll(false);
}

void TQelCustomEditor::PaintNow() {
  if (HandleAllocated()) Host()->UpdateNow();
}

void TQelCustomEditor::SelectInPara(int32_t para, int32_t from, int32_t to) {
  selStart_ = {para, from};
  selEnd_ = selActive_ = {para, to};
  DeriveSelectionLines();
}

// --- Deleting ----------------------------------------------------------------------------

void TQelCustomEditor::DeleteAtCaret() {
  if (ReadOnly()) return;
  if (HasSelection()) {
    const TParaPos from = selStart_;
    const TParaPos to = selEnd_;
    if (from.Para == to.Para) {
      store_->DeleteChars(this, from.Para, from.Pos, to.Pos - from.Pos);
      ShowCharsChanged();
    } else {
      // The ends that remain may be too long to join; then the whole selection stays.
      if (const TEditResult code = store_->DeleteRange(this, from.Para, from.Pos, to.Para, to.Pos);
          Failed(code)) {
        DoError(code);
        return;
      }
      ShowParasChanged();
    }
    MoveCaretToPos(from.Para, from.Pos, false);
  } else {
    const TParaPos at = CaretParaPos();
    if (at.Pos > store_->ParaLength(at.Para)) {
      // The line end: the next paragraph comes up to the caret.
      if (const TEditResult code = store_->JoinParas(this, at.Para, at.Pos); Failed(code)) {
        DoError(code);
        return;
      }
      ShowParasChanged();
    } else {
      store_->DeleteChars(this, at.Para, at.Pos, 1);
      ShowCharsChanged();
    }
    MoveCaretToPos(at.Para, at.Pos, false);
  }
  if (!store_->UndoBuffer().Grouping()) PaintNow();
}

void TQelCustomEditor::Backspace() {
  if (ReadOnly()) return;
  if (HasSelection()) {
    DeleteAtCaret();
    return;
  }
  if (caretLine_ == 1 && caretCol_ == 1) return;
  const int32_t s = caretLineStart_ + caretCol_;
  // Without WrapAtLeft the caret cannot go back over a line end, and deleting forwards
  // instead would surprise: nothing happens.
  if (s == 1 && !wrapAtLeft_) return;
  // In the blank space beyond a paragraph's end there is nothing to delete, not even one
  // column out: the caret only moves, instead of pulling the next paragraph up.
  const bool beyondEnd = s > store_->ParaLength(caretPara_) + 1;
  MoveLeft(false);
  if (beyondEnd) return;
  DeleteAtCaret();
}

void TQelCustomEditor::DeleteWord() {
  if (ReadOnly()) return;
  if (HasSelection()) {
    DeleteAtCaret();
    return;
  }
  const std::string_view t = store_->ParaText(caretPara_);
  const auto n = static_cast<int32_t>(t.size());
  const int32_t s = caretLineStart_ + caretCol_;
  int32_t i = s;
  while (i <= n && !IsWordDelimiter(t[i - 1]))
    ++i;
  while (i <= n && IsBlank(t[i - 1]))
    ++i;
  SelectInPara(caretPara_, s, i);
  DeleteAtCaret();
}

void TQelCustomEditor::DeleteToLineEnd() {
  if (ReadOnly()) return;
  const int32_t n = store_->LineLength(caretLine_);
  if (n == 0 || n < caretCol_) {
    ResetSelection(true);
    return;
  }
  SelectInPara(caretPara_, caretLineStart_ + caretCol_, caretLineStart_ + n + 1);
  DeleteAtCaret();
}

void TQelCustomEditor::DeleteLine() {
  if (ReadOnly()) return;
  const int32_t n = store_->LineLength(caretLine_);
  if (caretLine_ == LineCount()) {
    if (n == 0) return;
    SelectInPara(caretPara_, caretLineStart_ + 1, caretLineStart_ + n + 1);
  } else {
    const TParaOfLine next = store_->LineToPara(caretLine_ + 1);
    selStart_ = {caretPara_, caretLineStart_ + 1};
    selEnd_ = selActive_ = {next.Para, next.Offset + 1};
    DeriveSelectionLines();
  }
  TEditGroup group(store_->UndoBuffer());
  DeleteAtCaret();
}

// --- Typing --------------------------------------------------------------------------------

void TQelCustomEditor::InsertChar(char ch) {
  // No key types a NUL; one that arrives all the same is not a character of the text.
  if (ch == '\0') return;
  const std::string_view s(&ch, 1);
  std::optional<TEditGroup> group;
  bool insert = insertMode_;
  if (HasSelection()) {
    // Typing over a selection replaces it, in overwrite mode as well; the limits take the
    // deletion and the character together or neither.
    if (const TEditResult code = store_->CheckReplace(selStart_, selEnd_, s, false); Failed(code)) {
      DoError(code);
      return;
    }
    group.emplace(store_->UndoBuffer());
    DeleteAtCaret();
    insert = true;
  }
  const int32_t oldLine = caretLine_;
  const TParaPos at = CaretParaPos();
  const TEditResult code = insert || at.Pos > store_->ParaLength(at.Para)
                               ? store_->InsertChars(this, at.Para, at.Pos, s)
                               : store_->ReplaceChars(this, at.Para, at.Pos, 1, s);
  group.reset();
  if (Failed(code)) {
    DoError(code);
    return;
  }
  ShowCharsChanged();
  MoveCaretToPos(at.Para, at.Pos + 1, false);
  // The character wrapped its word onto the next line: that line is read from its start.
  if (caretLine_ > oldLine && horzOffset_ != 0) ScrollBy(-horzOffset_, 0);
  PaintNow();
}

TQelCustomEditor::TUndoStep::TUndoStep(TQelCustomEditor& editor)
    : undo_(editor.store_->UndoBuffer()), wasGrouping_(undo_.BeginGroup()) {}

TQelCustomEditor::TUndoStep::~TUndoStep() {
  undo_.EndGroup(wasGrouping_);
}

TEditResult TQelCustomEditor::InsertText(std::string_view s) {
  if (ReadOnly()) return ecOk;
  if (s.empty() && !HasSelection()) return ecOk;
  // The selection and the new text are one change: refused whole, when a limit refuses the
  // new text, the selection stays.
  const TParaPos from = HasSelection() ? selStart_ : CaretParaPos();
  const TParaPos to = HasSelection() ? selEnd_ : from;
  int32_t para = from.Para;
  int32_t pos = from.Pos;
  const TEditResult code = store_->ReplaceRange(this, para, pos, to.Para, to.Pos, s);
  if (Failed(code)) return code;
  // The store tells the lines of its last step only: after a deletion, everything is shown anew.
  if (para != from.Para || !(to == from))
    ShowParasChanged();
  else
    ShowCharsChanged();
  MoveCaretToPos(para, pos, false);
  PaintNow();
  return ecOk;
}

int32_t TQelCustomEditor::AutoIndentWidth(int32_t line, int32_t col) const {
  const std::string_view t = store_->FindLine(line).Text;
  const auto n = static_cast<int32_t>(t.size());
  if (n == 0) return 0;
  const int32_t m = std::min(col, n);
  int32_t i = 0;
  while (i < m && IsBlank(t[static_cast<size_t>(i)]))
    ++i;
  return store_->PosToColumn(t, i + 1) - 1;
}

void TQelCustomEditor::NewLine(TNewLineOptions options) {
  const bool split = options.Split;
  // Real tabs indent with tabs as far as they reach; the other tab types with spaces.
  const int32_t indentTabSize = tabType_ == ttReal ? tabSize_ : 0;
  if (split) {
    // The selection goes and the line breaks, indented, where it started: the limits take
    // all of it or nothing.
    const bool replacing = HasSelection();
    const TParaPos from = replacing ? selStart_ : CaretParaPos();
    const TLineOfPara line = replacing ? selStartLine_ : TLineOfPara{caretLine_, caretCol_};
    const int32_t width = autoIndent_ ? AutoIndentWidth(line.Line, line.Col) : 0;
    const std::string lineBreak = "\r\n" + TParaList::Indentation(width, indentTabSize);
    if (const TEditResult code = store_->CheckReplace(from, replacing ? selEnd_ : from, lineBreak);
        Failed(code)) {
      DoError(code);
      return;
    }
  }
  if (HasSelection()) {
    TEditGroup group(store_->UndoBuffer());
    DeleteAtCaret();
  }
  int32_t k = 0;
  const TParaPos at = CaretParaPos();
  if (split) {
    if (autoIndent_) k = AutoIndentWidth(caretLine_, caretCol_);
    if (const TEditResult code = store_->SplitPara(this, at.Para, at.Pos, indentTabSize, k, true);
        Failed(code)) {
      DoError(code);
      return;
    }
    ShowParasChanged();
    PaintNow();
  }
  if (!options.CaretFollows) return;
  if (!split && at.Para == store_->ParaCount()) {
    const int32_t last = LineCount();
    MoveCaretTo(last, store_->LineLength(last) + 1, false);
  } else {
    MoveCaretToPos(at.Para + 1, k + 1, false);
  }
}

// --- Tabs and spaces -------------------------------------------------------------------------

int32_t TQelCustomEditor::FixedTabSpaces(int32_t col) const {
  return tabSize_ * ((col - 1) / tabSize_ + 1) + 1 - col;
}

int32_t TQelCustomEditor::SmartTabStop(int32_t line, int32_t col) const {
  std::string x;
  const int32_t n = GetExpandedLine(line, x, kExpandedLineRoom);
  if (n == 0) return 0;
  if (col > n) return col;
  int32_t f = col;
  if (x[static_cast<size_t>(f - 1)] != ' ')
    while (f <= n && x[static_cast<size_t>(f - 1)] != ' ')
      ++f;
  while (f <= n && x[static_cast<size_t>(f - 1)] == ' ')
    ++f;
  return f;
}

void TQelCustomEditor::InsertTab() {
  if (ReadOnly()) return;
  // Over a selection the tab goes where the selection starts, and InsertChar or
  // InsertSpaces takes the selection away with it as one change.
  const bool replacing = HasSelection();
  const int32_t line = replacing ? selStartLine_.Line : caretLine_;
  const int32_t col = replacing ? selStartLine_.Col : caretCol_;
  switch (tabType_) {
    case ttReal:
      InsertChar('\t');
      break;
    case ttFixed:
      InsertSpaces(FixedTabSpaces(col));
      break;
    case ttSmart: {
      // Under the next word of the line above, or of the line below when the line above
      // gives nothing.
      const int32_t below = (replacing ? selEndLine_.Line : caretLine_) + 1;
      int32_t s = 0;
      if ((replacing ? selStart_.Para : caretPara_) > 1) {
        s = SmartTabStop(line - 1, col);
        if (s == 0 && below <= LineCount()) s = SmartTabStop(below, col);
      }
      InsertSpaces(s > col ? s - col : FixedTabSpaces(col));
      break;
    }
  }
}

void TQelCustomEditor::InsertSpaces(int32_t n) {
  if (n < 1) return;
  const std::string spaces(static_cast<size_t>(n), ' ');
  // Over a selection, or over the characters they cover in overwrite mode, the spaces and
  // the deletion are one change for the limits too.
  const TParaPos here = CaretParaPos();
  const int32_t covered =
      insertMode_ ? 0 : std::min(n, store_->ParaLength(here.Para) - here.Pos + 1);
  if (HasSelection() || covered > 0) {
    const TParaPos from = HasSelection() ? selStart_ : here;
    const TParaPos to = HasSelection() ? selEnd_ : TParaPos{here.Para, here.Pos + covered};
    if (const TEditResult code = store_->CheckReplace(from, to, spaces, false); Failed(code)) {
      DoError(code);
      return;
    }
  }
  std::optional<TEditGroup> group;
  if (HasSelection()) {
    group.emplace(store_->UndoBuffer());
    DeleteAtCaret();
  } else if (!insertMode_) {
    // Overwriting: the spaces take the place of the characters they cover.
    group.emplace(store_->UndoBuffer());
    const TParaPos at = CaretParaPos();
    if (covered > 0) {
      store_->DeleteChars(this, at.Para, at.Pos, covered);
      ShowCharsChanged();
    }
  }
  const TParaPos at = CaretParaPos();
  TEditResult code = store_->CheckLimits(at.Para, 0, n);
  if (!Failed(code)) code = store_->InsertChars(this, at.Para, at.Pos, spaces);
  if (Failed(code)) {
    group.reset();
    DoError(code);
    return;
  }
  ShowCharsChanged();
  MoveCaretToPos(at.Para, at.Pos + n, false);
}

// --- Undo and redo -------------------------------------------------------------------------

void TQelCustomEditor::ShowReplayedStep(TParaPos at) {
  DeriveCaretLine(at, false);
  // A step may remove lines below the view: the range and TopLine are brought up to date.
  UpdateVertRange();
  ScrollBy(0, 0);
  ResetSelection(false);
  InvalidateAll(false);
  // Into view, up or down and sideways alike.
  MoveCaretTo(caretLine_, caretCol_, false);
}

void TQelCustomEditor::Undo() {
  if (!CanUndo()) {
    if (HandleAllocated()) Host()->Beep();
    return;
  }
  TParaPos at;
  store_->UndoGroup(this, at.Para, at.Pos);
  ShowReplayedStep(at);
}

void TQelCustomEditor::Redo() {
  if (!CanRedo()) {
    if (HandleAllocated()) Host()->Beep();
    return;
  }
  TParaPos at;
  store_->RedoGroup(this, at.Para, at.Pos);
  ShowReplayedStep(at);
}

}  // namespace zrv
