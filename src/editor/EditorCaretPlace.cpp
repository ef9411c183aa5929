// TQelCustomEditor: where the caret shows, the status report it sends, and what gaining and
// losing the keyboard focus does to the caret.
#include "QelEdit.h"
#include "ParaList.h"

namespace zrv {

namespace {

// Where a caret goes that is scrolled out of view: far outside the window.
constexpr int32_t kOffScreen = 32767;
// Carets up to this wide count as thin lines.
constexpr int32_t kThinCaretWidth = 4;

}  // namespace

void TQelCustomEditor::PlaceCaret(int32_t column) {
  if (caretLine_ > LineCount()) caretLine_ = LineCount();
  FollowCurrentLine();
  if (column == 0) column = store_->PosToColumn(store_->FindLine(caretLine_).Text, caretCol_);
  ShowCaretAt(caretLine_, column);
  FollowCaretForBraces();
  if (!HandleAllocated()) return;
  // The status goes out once the current operation is over.
  Host()->PostMessage({kShowStatusMessage, caretLine_, column});
}

void TQelCustomEditor::ShowCaretAt(int32_t line, int32_t column) {
  int32_t x = kOffScreen;
  int32_t y = kOffScreen;
  const bool lineShown = line >= topLine_ && line < topLine_ + visibleRows_;
  const bool columnShown = column > horzOffset_ && column <= horzOffset_ + visibleColumns_;
  if (lineShown && columnShown) {
    x = (column - horzOffset_ - 1) * charWidth_ + TextLeft();
    y = (line - topLine_) * lineHeight_;
  }
  if (!HandleAllocated() || !Host()->HasFocus()) return;
  // A thin vertical caret straddles the boundary between the character before it and
  // the caret's own (but stays inside the window at the left edge).
  const TQelCaret& shape = caret_.Caret();
  const bool cellWide = shape.Shape() == csBlock || shape.Shape() == csHalfBlock ||
                        shape.Shape() == csHorzLine || shape.CaretWidth() > kThinCaretWidth;
  caret_.SetPosition(cellWide || x == 0 ? x : x - 1, y);
}

void TQelCustomEditor::MessagePosted(const TPostedMessage& message) {
  if (message.Id == kShowStatusMessage) DoShowStatus(message.Param1, message.Param2);
  if (message.Id == kFitMarginMessage) {
    marginFitPosted_ = false;
    RefreshView(true);
  }
}

void TQelCustomEditor::FocusGained() {
  // The insert mode travels with the focus from editor to editor of one controller.
  if (TQelController* controller = Controller()) insertMode_ = controller->InsertMode();
  // Fitted to the cell and the mode first, so that the system caret is made once, in its
  // final form.
  caret_.SetCellWidth(charWidth_);
  caret_.SetCellHeight(lineHeight_);
  caret_.SetInsertMode(insertMode_);
  caret_.SetLinked(true);
  PlaceCaret();
  caret_.SetVisible(true);
  if (hideSelection_) InvalidateAll(false);
}

void TQelCustomEditor::FocusLost() {
  caret_.SetLinked(false);
  if (hideSelection_) InvalidateAll(false);
  if (TQelController* controller = Controller()) controller->SetInsertMode(insertMode_);
}

void TQelCustomEditor::FontChanged() {
  if (Loading() || !HandleAllocated()) return;
  RecomputeMetrics();
  ApplyWrapToWindow();
  if (!Host()->HasFocus()) return;
  caret_.SetCellWidth(charWidth_);
  caret_.SetCellHeight(lineHeight_);
  PlaceCaret();
}

}  // namespace zrv
