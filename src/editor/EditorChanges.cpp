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
  InvalidateSyntaxBelow(store_->ChangedFirstLine());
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

void TQelCustomEditor::TellChangeObservers(const TTextChange& change) {
  ForEachInRing([&](TQelCustomEditor& e) {
    if (e.changeObserver_ != nullptr) e.changeObserver_->TextChanged(*store_, change);
  });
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
      if (!ConfirmStepSize(store_->HistoryBytesOfReplace(from, to, {}))) return;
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
    if (!ConfirmStepSize(store_->HistoryBytesOfReplace(selStart_, selEnd_, s))) return;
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
  if (!ConfirmStepSize(store_->HistoryBytesOfReplace(from, to, s))) return ecOk;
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
    if (replacing && !ConfirmStepSize(store_->HistoryBytesOfReplace(from, selEnd_, lineBreak)))
      return;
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

// --- Whole-line edits -------------------------------------------------------------------------

namespace {

bool IsBlankLine(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\t'; });
}

int32_t LeadingBlanks(std::string_view t) {
  int32_t i = 0;
  while (i < static_cast<int32_t>(t.size()) &&
         (t[static_cast<size_t>(i)] == ' ' || t[static_cast<size_t>(i)] == '\t'))
    ++i;
  return i;
}

// How many leading characters make one level of indentation of `t`.
int32_t OneIndentLevel(std::string_view t, int32_t tabSize) {
  int32_t i = 0;
  while (i < tabSize && i < static_cast<int32_t>(t.size())) {
    const char c = t[static_cast<size_t>(i)];
    if (c == '\t') return i + 1;  // a tab closes the level it is in
    if (c != ' ') break;
    ++i;
  }
  return i;
}

bool StartsWithComment(std::string_view t) {
  return t.substr(static_cast<size_t>(LeadingBlanks(t))).starts_with("//");
}

}  // namespace

void TQelCustomEditor::TabKey(bool shift) {
  if (shift)
    UnindentLines();
  else if (HasSelection())
    IndentLines();
  else
    InsertTab();
}

TQelCustomEditor::TParaSpan TQelCustomEditor::LineEditParas() const {
  if (!HasSelection()) return {caretPara_, caretPara_};
  const bool endsAtLineStart = selEnd_.Pos == 1 && selEnd_.Para > selStart_.Para;
  return {selStart_.Para, endsAtLineStart ? selEnd_.Para - 1 : selEnd_.Para};
}

void TQelCustomEditor::EditLines(const std::vector<TLineEdit>& edits) {
  if (edits.empty()) return;
  const bool selected = HasSelection();
  const bool caretAtEnd = selActive_ == selEnd_;
  TParaPos from = selected ? selStart_ : CaretParaPos();
  TParaPos to = selected ? selEnd_ : from;
  // A place at or before the change stays; one after it moves with its text.
  const auto follow = [](TParaPos& p, const TLineEdit& e) {
    if (p.Para != e.Para || p.Pos <= e.At) return;
    p.Pos = e.Removed > 0 ? std::max(e.At, p.Pos - e.Removed)
                          : p.Pos + static_cast<int32_t>(e.Inserted.size());
  };
  {
    TEditGroup group(store_->UndoBuffer());
    for (const TLineEdit& e : edits) {
      if (e.Removed > 0) {
        store_->DeleteChars(this, e.Para, e.At, e.Removed);
      } else if (const TEditResult code = store_->InsertChars(this, e.Para, e.At, e.Inserted);
                 Failed(code)) {
        DoError(code);
        break;
      }
      follow(from, e);
      follow(to, e);
    }
  }
  ShowParasChanged();
  if (selected)
    SelectParaRange(from, to, caretAtEnd);
  else
    MoveCaretToPos(from.Para, from.Pos, false);
  PaintNow();
}

void TQelCustomEditor::IndentLines() {
  if (ReadOnly()) return;
  const std::string level = tabType_ == ttReal ? std::string("\t") : std::string(tabSize_, ' ');
  const TParaSpan span = LineEditParas();
  std::vector<TLineEdit> edits;
  for (int32_t p = span.First; p <= span.Last; ++p)
    if (!store_->ParaText(p).empty()) edits.push_back({p, 1, 0, level});
  EditLines(edits);
}

void TQelCustomEditor::UnindentLines() {
  if (ReadOnly()) return;
  const TParaSpan span = LineEditParas();
  std::vector<TLineEdit> edits;
  for (int32_t p = span.First; p <= span.Last; ++p)
    if (const int32_t n = OneIndentLevel(store_->ParaText(p), tabSize_); n > 0)
      edits.push_back({p, 1, n, {}});
  EditLines(edits);
}

void TQelCustomEditor::ToggleLineComment() {
  if (ReadOnly()) return;
  const TParaSpan span = LineEditParas();
  bool allBlank = true;
  for (int32_t p = span.First; p <= span.Last; ++p)
    allBlank = allBlank && IsBlankLine(store_->ParaText(p));
  const auto counts = [&](int32_t p) { return allBlank || !IsBlankLine(store_->ParaText(p)); };
  bool allCommented = true;
  for (int32_t p = span.First; p <= span.Last; ++p)
    if (counts(p)) allCommented = allCommented && StartsWithComment(store_->ParaText(p));
  std::vector<TLineEdit> edits;
  for (int32_t p = span.First; p <= span.Last; ++p) {
    if (!counts(p)) continue;
    const std::string_view t = store_->ParaText(p);
    if (!allCommented) {
      edits.push_back({p, 1, 0, "// "});
      continue;
    }
    const int32_t at = LeadingBlanks(t);
    const bool spaceAfter =
        t.size() > static_cast<size_t>(at + 2) && t[static_cast<size_t>(at + 2)] == ' ';
    edits.push_back({p, at + 1, spaceAfter ? 3 : 2, {}});
  }
  EditLines(edits);
}

void TQelCustomEditor::DuplicateLines() {
  if (ReadOnly()) return;
  const TParaSpan span = LineEditParas();
  ShiftLinesBy(span.Last - span.First + 1, &TQelCustomEditor::CopyBelow, span);
}

void TQelCustomEditor::MoveLines(int32_t delta) {
  if (ReadOnly()) return;
  const TParaSpan span = LineEditParas();
  if (delta < 0 && span.First > 1)
    ShiftLinesBy(-1, &TQelCustomEditor::SwapWithAbove, span);
  else if (delta > 0 && span.Last < store_->ParaCount())
    ShiftLinesBy(1, &TQelCustomEditor::SwapWithBelow, span);
}

// Carries out `change` as one undo step, then puts the caret or the selection `paras`
// paragraphs further down (up when negative), where its text now is.
void TQelCustomEditor::ShiftLinesBy(int32_t paras, bool (TQelCustomEditor::*change)(TParaSpan),
                                    TParaSpan span) {
  const bool selected = HasSelection();
  const bool caretAtEnd = selActive_ == selEnd_;
  TParaPos from = selected ? selStart_ : CaretParaPos();
  TParaPos to = selected ? selEnd_ : from;
  bool done = false;
  {
    TEditGroup group(store_->UndoBuffer());
    done = (this->*change)(span);
  }
  ShowParasChanged();
  if (done) {
    from.Para += paras;
    to.Para += paras;
  }
  if (selected)
    SelectParaRange(from, to, caretAtEnd);
  else
    MoveCaretToPos(from.Para, from.Pos, false);
  PaintNow();
}

bool TQelCustomEditor::CopyBelow(TParaSpan span) {
  for (int32_t p = span.First; p <= span.Last; ++p) {
    const std::string text(store_->ParaText(p));
    const int32_t copyAt = span.Last + (p - span.First);
    if (const TEditResult code = store_->InsertParaAfter(this, copyAt, text); Failed(code)) {
      DoError(code);
      return false;
    }
  }
  return true;
}

bool TQelCustomEditor::SwapWithAbove(TParaSpan span) {
  const std::string above(store_->ParaText(span.First - 1));
  store_->DeletePara(this, span.First - 1);
  if (const TEditResult code = store_->InsertParaAfter(this, span.Last - 1, above); Failed(code)) {
    DoError(code);
    return false;
  }
  return true;
}

bool TQelCustomEditor::SwapWithBelow(TParaSpan span) {
  const std::string below(store_->ParaText(span.Last + 1));
  store_->DeletePara(this, span.Last + 1);
  if (const TEditResult code = store_->InsertParaBefore(this, span.First, below); Failed(code)) {
    DoError(code);
    return false;
  }
  return true;
}

}  // namespace zrv
