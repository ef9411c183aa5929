// TQelCustomEditor: the caret and the selection as state. Paragraph positions are the
// primary values; the line positions are derived from them whenever the layout changes.
#include <algorithm>

#include "QelEdit.h"
#include "QelErrors.h"

namespace zrv {

namespace {

bool Before(TParaPos a, TParaPos b) {
  return a.Para < b.Para || (a.Para == b.Para && a.Pos < b.Pos);
}

}  // namespace

void TQelCustomEditor::DeriveCaretLine(TParaPos at, bool clampToLine) {
  const TLineOfPara line = store_->ParaToLine(at.Para, at.Pos);
  caretLine_ = line.Line;
  caretCol_ = line.Col;
  if (clampToLine) caretCol_ = std::min(caretCol_, store_->LineLength(caretLine_) + 1);
  const TParaOfLine start = store_->LineToPara(caretLine_);
  caretPara_ = start.Para;
  caretLineStart_ = start.Offset;
}

void TQelCustomEditor::DeriveSelectionLines() {
  selStartLine_ = store_->ParaToLine(selStart_.Para, selStart_.Pos);
  selEndLine_ = store_->ParaToLine(selEnd_.Para, selEnd_.Pos);
}

void TQelCustomEditor::ResetSelection(bool repaint) {
  const bool had = HasSelection();
  const int32_t oldFirst = selStartLine_.Line;
  const int32_t oldLast = selEndLine_.Line;
  // A caret beyond its paragraph's end (scrolling past the end) selects from the end.
  TParaPos at = CaretParaPos();
  int32_t col = caretCol_;
  const int32_t end = store_->ParaLength(at.Para) + 1;
  if (at.Pos > end) {
    col -= at.Pos - end;
    at.Pos = end;
  }
  selStart_ = selEnd_ = selActive_ = at;
  selStartLine_ = selEndLine_ = {caretLine_, col};
  if (repaint && had) InvalidateLines(oldFirst, oldLast);
}

void TQelCustomEditor::ResetPositions() {
  const int32_t oldTop = topLine_;
  topLine_ = topPara_ = 1;
  topLineStart_ = 0;
  caretLine_ = caretCol_ = caretPara_ = 1;
  caretLineStart_ = 0;
  horzOffset_ = 0;
  repaintPending_ = false;
  pendingVertRange_ = pendingVertPos_ = pendingHorzPos_ = false;
  ResetSelection(false);
  if (oldTop != 1) DoTopLineChanged(1);
}

void TQelCustomEditor::SetCaretPosition(int32_t line, int32_t col) {
  if (line < 1 || line > LineCount() || col < 1) throw EInvalidLineOrPara();
  caretLine_ = line;
  caretCol_ = std::min(col, store_->LineLength(line) + 1);
  const TParaOfLine start = store_->LineToPara(line);
  caretPara_ = start.Para;
  caretLineStart_ = start.Offset;
  ResetSelection(true);
  PlaceCaret();
}

void TQelCustomEditor::SetSelection(int32_t line1, int32_t col1, int32_t line2, int32_t col2,
                                    bool caretAtEnd) {
  if (TextLength() == 0) return;
  line1 = std::clamp(line1, 1, LineCount());
  line2 = std::clamp(line2, 1, LineCount());
  col1 = std::clamp(col1, 1, store_->LineLength(line1) + 1);
  col2 = std::clamp(col2, 1, store_->LineLength(line2) + 1);
  if (!caretAtEnd) {
    std::swap(line1, line2);
    std::swap(col1, col2);
  }
  const int32_t oldFirst = selStartLine_.Line;
  const int32_t oldLast = selEndLine_.Line;
  const bool had = HasSelection();

  // The anchor first, then the caret at the other end.
  auto putCaret = [this](int32_t line, int32_t col) {
    const TParaOfLine start = store_->LineToPara(line);
    caretLine_ = line;
    caretCol_ = col;
    caretPara_ = start.Para;
    caretLineStart_ = start.Offset;
  };
  putCaret(line1, col1);
  const TParaPos anchor = CaretParaPos();
  putCaret(line2, col2);
  const TParaPos active = CaretParaPos();
  selActive_ = active;
  selStart_ = Before(active, anchor) ? active : anchor;
  selEnd_ = Before(active, anchor) ? anchor : active;
  DeriveSelectionLines();

  int32_t first = std::min(selStartLine_.Line, caretLine_);
  int32_t last = std::max(selEndLine_.Line, caretLine_);
  if (had) {
    first = std::min(first, oldFirst);
    last = std::max(last, oldLast);
  }
  InvalidateLines(first, last);
  PlaceCaret();
}

}  // namespace zrv
