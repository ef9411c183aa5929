// TQelCustomEditor: selected text dragged with the mouse. The window runs the drag itself
// (the desktop's drag and drop, so that the text may also go to another program); the
// editor answers where the pointer is on the text, shows the drop's place with the caret,
// and moves or copies its selection there as one step of the undo history.
#include <string>

#include "ParaList.h"
#include "QelEdit.h"

namespace zrv {

namespace {

bool Before(TParaPos a, TParaPos b) {
  return a.Para < b.Para || (a.Para == b.Para && a.Pos < b.Pos);
}

// Where `at` lands once the text from `from` to `to` (which lies before it) is gone.
TParaPos AfterRemoval(TParaPos at, TParaPos from, TParaPos to) {
  if (at.Para == to.Para) return {from.Para, from.Pos + at.Pos - to.Pos};
  return {at.Para - (to.Para - from.Para), at.Pos};
}

}  // namespace

bool TQelCustomEditor::SelectionContains(TPoint at) const {
  if (!HasSelection() || !ClientRect().Contains(at) || at.X < TextLeft()) return false;
  const int64_t line = at.Y / lineHeight_ + int64_t{topLine_};
  if (line > LineCount()) return false;
  const auto shownLine = static_cast<int32_t>(line);
  const std::string_view text = store_->FindLine(shownLine).Text;
  const int32_t column = (at.X - TextLeft()) / charWidth_ + 1 + horzOffset_;
  // The character whose cell holds the pointer; past the line's end there is none.
  const int32_t pos = store_->ColumnToPos(text, column);
  if (pos > static_cast<int32_t>(text.size())) return false;
  const TParaOfLine start = store_->LineToPara(shownLine);
  const TParaPos under{start.Para, start.Offset + pos};
  return !Before(under, selStart_) && Before(under, selEnd_);
}

TParaPos TQelCustomEditor::DropPosition(TPoint at) const {
  int32_t line = 1;
  int32_t col = 1;
  PositionFromMouse(at, line, col);
  const TParaOfLine start = store_->LineToPara(line);
  // A drop beyond the end of a line goes to its end: no blanks are made up to reach it.
  return {start.Para, std::min(start.Offset + col, store_->ParaLength(start.Para) + 1)};
}

bool TQelCustomEditor::DragOver(TPoint at) {
  if (ReadOnly() || !HandleAllocated()) return false;
  // The caret shows the place only in the focused window.
  if (!Host()->HasFocus()) Host()->TakeFocus();
  const TParaPos to = DropPosition(at);
  const TLineOfPara line = store_->ParaToLine(to.Para, to.Pos);
  ShowCaretAt(line.Line, store_->PosToColumn(store_->FindLine(line.Line).Text, line.Col));
  return true;
}

void TQelCustomEditor::DragLeft() {
  PlaceCaret();
}

bool TQelCustomEditor::DropSelection(TPoint at, bool copy) {
  if (!HandleAllocated()) return false;
  return MoveSelectionTo(DropPosition(at), copy);
}

bool TQelCustomEditor::MoveSelectionTo(TParaPos to, bool copy) {
  const TParaPos from = selStart_;
  const TParaPos end = selEnd_;
  if (ReadOnly() || !HasSelection() || (!Before(to, from) && !Before(end, to))) {
    PlaceCaret();
    return false;
  }
  const std::string text = SelectedText();
  TParaPos at = to;
  int32_t para = to.Para;
  int32_t pos = to.Pos;
  TEditResult code = ecOk;
  {
    const TUndoStep step(*this);
    if (!copy) {
      code = store_->DeleteRange(this, from.Para, from.Pos, end.Para, end.Pos);
      if (!Failed(code) && Before(end, to)) at = AfterRemoval(to, from, end);
    }
    if (!Failed(code)) {
      para = at.Para;
      pos = at.Pos;
      code = store_->InsertBlock(this, para, pos, text);
      // A paragraph the text would make too long: the text goes back where it was, which
      // held it before.
      if (Failed(code) && !copy) {
        int32_t backPara = from.Para;
        int32_t backPos = from.Pos;
        static_cast<void>(store_->InsertBlock(this, backPara, backPos, text));
      }
    }
  }
  if (Failed(code)) {
    SelectParaRange(from, end, true);
    DoError(code);
    return false;
  }
  SelectParaRange(at, {para, pos}, true);
  InvalidateAll(false);
  UpdateVertRange();
  ScrollBy(0, 0);
  return true;
}

}  // namespace zrv
