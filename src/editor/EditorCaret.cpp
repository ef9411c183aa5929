// TQelCustomEditor: the caret and the selection, and how they move. Paragraph positions are
// the primary values; the line positions are derived from them whenever the layout changes.
#include <algorithm>
#include <string>
#include <string_view>

#include "QelEdit.h"
#include "ParaList.h"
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
  SyntaxTextReplaced();
  if (oldTop != 1) DoTopLineChanged(1);
}

void TQelCustomEditor::SetCaretPosition(int32_t line, int32_t col) {
  if (line < 1 || line > LineCount() || col < 1) throw EInvalidLineOrPara();
  MoveCaretTo(line, col, false);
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
  // The anchor first, then the caret moves to the other end, taking the view along.
  const TParaOfLine start = store_->LineToPara(line1);
  caretLine_ = line1;
  caretCol_ = col1;
  caretPara_ = start.Para;
  caretLineStart_ = start.Offset;
  ResetSelection(true);
  MoveCaretTo(line2, col2, true);
}

void TQelCustomEditor::SelectAll(bool caretAtEnd) {
  SetSelection(1, 1, kMaxInt32, 32767, caretAtEnd);
}

void TQelCustomEditor::ExtendSelection(bool repaint) {
  const TParaPos oldStart = selStart_;
  const TParaPos oldEnd = selEnd_;
  const TLineOfPara oldStartLine = selStartLine_;
  const TLineOfPara oldEndLine = selEndLine_;
  TParaPos q = CaretParaPos();
  q.Pos = std::min<int32_t>(q.Pos, store_->ParaLength(q.Para) + 1);
  if (selActive_ == selStart_)
    selStart_ = q;
  else
    selEnd_ = q;
  if (Before(selEnd_, selStart_)) std::swap(selStart_, selEnd_);
  selActive_ = q;
  const bool startChanged = !(selStart_ == oldStart);
  const bool endChanged = !(selEnd_ == oldEnd);
  if (!startChanged && !endChanged) return;
  if (startChanged) selStartLine_ = store_->ParaToLine(selStart_.Para, selStart_.Pos);
  if (endChanged) selEndLine_ = store_->ParaToLine(selEnd_.Para, selEnd_.Pos);
  if (!repaint) return;
  int32_t first = caretLine_;
  int32_t last = caretLine_;
  auto take = [&](int32_t line) {
    first = std::min(first, line);
    last = std::max(last, line);
  };
  if (startChanged) {
    take(oldStartLine.Line);
    take(selStartLine_.Line);
  }
  if (endChanged) {
    take(oldEndLine.Line);
    take(selEndLine_.Line);
  }
  InvalidateLines(first, last);
}

// --- Moving the caret ------------------------------------------------------------------

int32_t TQelCustomEditor::ColumnLimit(int32_t line) const {
  const std::string_view text = store_->FindLine(line).Text;
  // Right after the last character is always a place for the caret, however long or wide
  // the line: that is where a line of exactly the limit joins the next one.
  const int32_t end = static_cast<int32_t>(text.size()) + 1;
  if (!scrollPastEnd_) return end;
  // Beyond the end the caret goes only as far as the longest paragraph's display width,
  // tabs included: the limit can take columns away there, never add any.
  const int32_t width = store_->PosToColumn(text, end) - 1;
  return std::max(end, end + store_->ParaLengthLimit() - 1 - width);
}

void TQelCustomEditor::MoveCaret(int32_t dCol, int32_t dLine, TCaretMove how) {
  bool keepRow = how.KeepRow;
  int32_t row = 0;
  if (caretLine_ >= topLine_ && caretLine_ < topLine_ + visibleRows_)
    row = caretLine_ - topLine_;
  else
    keepRow = false;
  const int32_t oldLine = caretLine_;
  const int32_t count = LineCount();
  int64_t line = int64_t{oldLine} + dLine;
  if (line < 1) line = 1;
  if (line > count) {
    line = count;
    // Down on the last line: not even the selection changes.
    if (line == oldLine) return;
  }
  const auto newLine = static_cast<int32_t>(line);

  // The display column travels from line to line; each line clamps it anew.
  if (newLine != oldLine && !how.Absolute) {
    const int32_t d = store_->PosToColumn(store_->FindLine(oldLine).Text, caretCol_);
    caretCol_ = store_->ColumnToPos(store_->FindLine(newLine).Text, d);
  }
  caretLine_ = newLine;
  caretCol_ =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{caretCol_} + dCol, 1, ColumnLimit(newLine)));
  const TParaOfLine start = store_->LineToPara(newLine);
  caretPara_ = start.Para;
  caretLineStart_ = start.Offset;
  if (how.Extend)
    ExtendSelection(true);
  else
    ResetSelection(true);

  const int32_t d = store_->PosToColumn(store_->FindLine(caretLine_).Text, caretCol_);
  const bool lineShown = caretLine_ >= topLine_ && caretLine_ < topLine_ + visibleRows_;
  const bool columnShown = d >= horzOffset_ + 1 && d <= horzOffset_ + visibleColumns_;
  if (!keepRow && ((lineShown && columnShown) || visibleRows_ <= 0)) {
    PlaceCaret(d);
    return;
  }

  int64_t top = topLine_;
  if (keepRow)
    top = int64_t{caretLine_} - row;
  else if (caretLine_ < topLine_)
    top = caretLine_;
  else if (caretLine_ >= topLine_ + visibleRows_)
    top = int64_t{caretLine_} - visibleRows_ + 1;
  if (top < 1) top = 1;
  if (caretLine_ > top + visibleRows_ - 1) top = int64_t{caretLine_} - visibleRows_ + 1;

  int32_t offset = horzOffset_;
  if (d < horzOffset_ + 1)
    offset = d <= 2 ? 0 : d - 1;
  else if (d > horzOffset_ + visibleColumns_)
    offset = d - visibleColumns_;
  // On the way down to a later line the view goes back to the left edge rather than
  // following the column sideways.
  if (offset != horzOffset_ && caretLine_ > oldLine) offset = 0;

  const int32_t oldTop = topLine_;
  const int32_t oldOffset = horzOffset_;
  ScrollBy(offset - horzOffset_, static_cast<int32_t>(top - topLine_));
  if (topLine_ != oldTop || horzOffset_ != oldOffset) PlaceCaret(d);
}

void TQelCustomEditor::MoveCaretTo(int32_t line, int32_t col, bool extend) {
  MoveCaret(
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{col} - caretCol_, -kMaxInt32, kMaxInt32)),
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{line} - caretLine_, -kMaxInt32, kMaxInt32)),
      {.Absolute = true, .Extend = extend});
}

void TQelCustomEditor::MoveCaretToPos(int32_t para, int32_t pos, bool extend) {
  const TLineOfPara at = store_->ParaToLine(para, pos);
  MoveCaretTo(at.Line, at.Col, extend);
}

bool TQelCustomEditor::IsWordDelimiter(char ch) const {
  return wordDelimiters_.find(ch) != std::string::npos;
}

void TQelCustomEditor::MoveLeft(bool extend) {
  const int32_t s = caretLineStart_ + caretCol_;
  if (s > 1)
    MoveCaretToPos(caretPara_, s - 1, extend);
  else if (caretLine_ > 1 && wrapAtLeft_)
    MoveCaretTo(caretLine_ - 1, store_->LineLength(caretLine_ - 1) + 1, extend);
}

void TQelCustomEditor::MoveRight(bool extend) {
  const int32_t s = caretLineStart_ + caretCol_;
  if (s <= store_->ParaLength(caretPara_) || scrollPastEnd_)
    MoveCaretToPos(caretPara_, s + 1, extend);
  else
    MoveCaretTo(caretLine_ + 1, 1, extend);
}

void TQelCustomEditor::WordLeft(bool extend) {
  const std::string_view t = store_->ParaText(caretPara_);
  const auto n = static_cast<int32_t>(t.size());
  const int32_t s = caretLineStart_ + caretCol_;
  if (s > 1) {
    int32_t i = std::min(s, n + 1) - 1;
    while (i > 0 && IsWordDelimiter(t[i - 1]))
      --i;
    while (i > 0 && !IsWordDelimiter(t[i - 1]))
      --i;
    MoveCaretToPos(caretPara_, i + 1, extend);
  } else if (caretPara_ > 1) {
    MoveCaretTo(caretLine_ - 1, store_->LineLength(caretLine_ - 1) + 1, extend);
  }
}

void TQelCustomEditor::WordRight(bool extend) {
  const std::string_view t = store_->ParaText(caretPara_);
  const auto n = static_cast<int32_t>(t.size());
  const int32_t s = caretLineStart_ + caretCol_;
  if (s > n) {
    MoveCaretTo(caretLine_ + 1, 1, extend);
    return;
  }
  int32_t i = s;
  while (i <= n && !IsWordDelimiter(t[i - 1]))
    ++i;
  while (i <= n && IsWordDelimiter(t[i - 1]))
    ++i;
  MoveCaretToPos(caretPara_, i, extend);
}

void TQelCustomEditor::LineEnd(bool extend) {
  const int32_t k = store_->LineLength(caretLine_);
  // The place after a wrapped line's last character is the next line's first column.
  if (caretLineStart_ + k < store_->ParaLength(caretPara_))
    MoveCaretTo(caretLine_, k, extend);
  else
    MoveCaretTo(caretLine_, k + 1, extend);
}

void TQelCustomEditor::PositionFromMouse(TPoint at, int32_t& line, int32_t& col) const {
  const TRect client = ClientRect();
  int64_t l = 0;
  if (at.Y < 0) {
    l = int64_t{topLine_} - 1;
  } else if (at.Y >= client.Height()) {
    l = int64_t{topLine_} + visibleRows_;
  } else {
    l = at.Y / lineHeight_ + int64_t{topLine_};
    if (at.Y > visibleRows_ * lineHeight_) --l;
  }
  line = static_cast<int32_t>(std::clamp<int64_t>(l, 1, LineCount()));

  // The nearest boundary between two characters.
  const int64_t c = (int64_t{at.X} - TextLeft() + charWidth_ / 2) / charWidth_ + 1 + horzOffset_;
  if (c < 1)
    col = 1;
  else
    col = store_->ColumnToPos(store_->FindLine(line).Text,
                              static_cast<int32_t>(std::min<int64_t>(c, kMaxInt32)));
  if (!scrollPastEnd_) col = std::min(col, store_->LineLength(line) + 1);
  // In the right margin the column lies one past the visible text, so that a drag there
  // scrolls the view on.
  const bool inside = at.X >= 0 && at.X < client.Width() && at.Y >= 0 && at.Y < client.Height();
  if (inside && at.X >= visibleColumns_ * charWidth_ + TextLeft() - charWidth_ / 2)
    col = visibleColumns_ + horzOffset_;
}

}  // namespace zrv
