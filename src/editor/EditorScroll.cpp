// TQelCustomEditor: metrics, invalidation, scrolling and the two scroll bars.
#include <algorithm>
#include <cstdlib>

#include "QelEdit.h"
#include "ParaList.h"
#include "QelErrors.h"

namespace zrv {

namespace {

// A scroll bar's positions are 16-bit; longer texts are shown at a scale.
constexpr int32_t kMaxScrollPosition = 32767;
// The horizontal bar spans at most this many columns, however long a line may get.
constexpr int32_t kMaxHorzScroll = 512;
// Showing a bar shrinks the client area, which may hide the bar again; after this many
// rounds the metrics are taken as they are.
constexpr int kMetricPasses = 4;

}  // namespace

// With no window handle the rect is empty, so any width or height computed from it is zero.
TRect TQelCustomEditor::ClientRect() const {
  return HandleAllocated() ? Host()->ClientRect() : TRect{};
}

int32_t TQelCustomEditor::MaxTopLine() const {
  return std::max(1, LineCount() - visibleRows_ + 1);
}

// --- Metrics -------------------------------------------------------------------------------

void TQelCustomEditor::RecomputeMetrics() {
  if (!HandleAllocated()) return;
  const TFontMetrics metrics = Host()->FontMetrics(font_.Font());
  charWidth_ = std::max(1, metrics.CharWidth);
  numberDigits_ = WantedNumberDigits();
  // Each pass can change a scroll range, which can show or hide a bar and so resize the client
  // area. The passes repeat until nothing changes or the limit is reached.
  for (int pass = 0; pass < kMetricPasses; ++pass) {
    bool changed = false;
    const TRect client = ClientRect();
    const int32_t columns = ColumnsThatFit();
    if (columns != visibleColumns_) {
      visibleColumns_ = columns;
      changed = true;
      // With a zero-width client area the bar ranges are left alone.
      if (client.Width() > 0) {
        UpdateHorzRange();
        UpdateHorzPos();
        // With no horizontal range there is nowhere to scroll, so the view returns to column zero.
        if (horzScrollMax_ == 0) horzOffset_ = 0;
      }
    }
    // One pixel is added between rows, beyond the font's height and external leading.
    lineHeight_ = std::max(1, metrics.Height + metrics.ExternalLeading + 1);
    const int32_t height = ClientRect().Height();
    const int32_t rows = std::max(1, height / lineHeight_);
    if (rows != visibleRows_) {
      visibleRows_ = rows;
      changed = true;
      if (height > 0) {
        UpdateVertRange();
        UpdateVertPos();
      }
    }
    if (!changed) break;
  }
  // The whole client area is marked for repaint but not painted at once.
  InvalidateAll(true);
}

int32_t TQelCustomEditor::ColumnsThatFit() const {
  // Example: width 800, text left 40, right margin 8 and char width 8 give (800-40-8)/8 = 94
  // columns. A window narrower than its margins still gets 1.
  return std::max(1, (ClientRect().Width() - TextLeft() - rightMargin_) / charWidth_);
}

void TQelCustomEditor::ApplyWrapToWindow() {
  // The wrap column is set two columns short of the visible width, and only when word wrap is on
  // and tied to the window.
  if (wrapToWindow_ && WordWrap()) SetWrapColumn(visibleColumns_ - 2);
}

void TQelCustomEditor::Resized(int32_t, int32_t) {
  RecomputeMetrics();
  ApplyWrapToWindow();
}

// The bars are first set from the old metrics. RecomputeMetrics then sets them again for any row
// or column count that changed.
void TQelCustomEditor::RefreshView(bool update) {
  UpdateVertRange();
  UpdateVertPos();
  UpdateHorzRange();
  UpdateHorzPos();
  RecomputeMetrics();
  ApplyWrapToWindow();
  InvalidateAll(update);
}

// --- Invalidation --------------------------------------------------------------------------

void TQelCustomEditor::InvalidateAll(bool update) {
  if (!HandleAllocated()) return;
  // While a whole-window repaint is already pending, no second invalidation is queued, but
  // UpdateNow still runs when asked.
  if (!repaintPending_) {
    repaintPending_ = true;
    Host()->Invalidate(ClientRect());
  }
  if (update) Host()->UpdateNow();
}

void TQelCustomEditor::InvalidateLines(int32_t first, int32_t last) {
  // A pending whole-window repaint already covers these rows.
  if (repaintPending_ || !HandleAllocated()) return;
  if (first > last) std::swap(first, last);
  const int32_t lastVisible = topLine_ + visibleRows_ - 1;
  if (last < topLine_ || first > lastVisible) return;
  last = std::min(last, lastVisible);
  TRect rect = ClientRect();
  // Lines above the view clip to row zero.
  rect.Top = std::max(0, first - topLine_) * lineHeight_;
  // The last visible row takes the partial row below it along.
  if (last != lastVisible) rect.Bottom = (last - topLine_ + 1) * lineHeight_;
  Host()->Invalidate(rect);
}

void TQelCustomEditor::DeferScrollBars() {
  // The vertical range and both bar positions wait for CarryOutDeferredUpdates, where the
  // horizontal range is also rechecked.
  pendingVertRange_ = pendingVertPos_ = pendingHorzPos_ = true;
  InvalidateAll(false);
}

void TQelCustomEditor::CarryOutDeferredUpdates() {
  // Each flag is cleared before its update runs.
  if (pendingVertRange_) {
    pendingVertRange_ = false;
    UpdateVertRange();
  }
  if (pendingVertPos_) {
    pendingVertPos_ = false;
    UpdateVertPos();
  }
  if (pendingHorzPos_) {
    pendingHorzPos_ = false;
    UpdateHorzPos();
  }
  // A change may have made the widest line fit, or not fit any more.
  if (HandleAllocated() && HorzBarWanted() != horzBarShown_) UpdateHorzRange();
}

// --- Scrolling -----------------------------------------------------------------------------

void TQelCustomEditor::ScrollBy(int32_t dx, int32_t dy) {
  const int32_t oldOffset = horzOffset_;
  const int32_t oldTop = topLine_;
  // A leftward step larger than the offset stops at column zero. The negation is done in 64 bits
  // so that the lowest int32 value does not overflow.
  const int32_t offset = dx < 0 && -int64_t{dx} > horzOffset_ ? 0 : horzOffset_ + dx;
  const auto top =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{topLine_} + dy, 1, MaxTopLine()));
  if (offset == oldOffset && top == oldTop) {
    // Nothing moved, but the caret is still placed.
    PlaceCaret();
    return;
  }
  horzOffset_ = offset;
  topLine_ = top;
  const bool topChanged = top != oldTop;
  if (topChanged) {
    // The top line's paragraph and its offset within that paragraph are kept in step with the top
    // line.
    const TParaOfLine start = store_->LineToPara(topLine_);
    topPara_ = start.Para;
    topLineStart_ = start.Offset;
    UpdateVertPos();
  }
  if (offset != oldOffset) UpdateHorzPos();

  // The top-line change is reported even when the shift throws, and the exception then goes on.
  try {
    ShiftPixels(int64_t{oldOffset - offset} * charWidth_, int64_t{oldTop - top} * lineHeight_);
  } catch (...) {
    if (topChanged) DoTopLineChanged(topLine_);
    throw;
  }
  if (topChanged) DoTopLineChanged(topLine_);
}

void TQelCustomEditor::ShiftPixels(int64_t sx, int64_t sy) {
  if (!HandleAllocated()) return;
  IControlHost& host = *Host();
  // A whole repaint is pending, so shifting pixels would be wasted, and painting now is enough.
  if (repaintPending_) {
    host.UpdateNow();
    return;
  }
  const TRect area{TextLeft(), 0, TextRight(), visibleRows_ * lineHeight_};
  // A shift at least as large as the text area, or one along both axes at once, is repainted in
  // full instead.
  if (std::llabs(sx) >= area.Width() || std::llabs(sy) >= area.Height() || (sx != 0 && sy != 0)) {
    InvalidateAll(true);
    return;
  }
  host.ScrollRect(area, static_cast<int32_t>(sx), static_cast<int32_t>(sy), area);
  // The gutter of bookmarks or line numbers moves with the text, but vertically only.
  if ((showBookmarks_ || numberDigits_ > 0) && sy != 0) {
    const TRect margin{ClientRect().Left, 0, TextLeft(), area.Bottom};
    host.ScrollRect(margin, 0, static_cast<int32_t>(sy), margin);
  }
  // This paints the strips that the shifts uncovered.
  host.UpdateNow();
}

void TQelCustomEditor::SetTopLine(int32_t line) {
  if (line < 1 || line > LineCount()) throw EInvalidLineOrPara();
  ScrollBy(0, line - topLine_);
}

void TQelCustomEditor::ShowCaretWithContext(int32_t rows) {
  if (visibleRows_ <= 0) return;
  // The context is at most half the rows, so both bounds below can hold at once.
  const int32_t context = std::clamp(rows, 0, (visibleRows_ - 1) / 2);
  const int64_t lowest = int64_t{caretLine_} - (visibleRows_ - 1 - context);
  const int64_t highest = int64_t{caretLine_} - context;
  const int64_t top =
      std::clamp<int64_t>(std::clamp<int64_t>(topLine_, lowest, highest), 1, MaxTopLine());
  if (top == topLine_) return;
  ScrollBy(0, static_cast<int32_t>(top - topLine_));
  PlaceCaret();
}

// --- Scroll bars ---------------------------------------------------------------------------

void TQelCustomEditor::UpdateVertRange() {
  const int32_t lines = LineCount();
  // This is the count of possible top-line positions, which is mapped onto a 16-bit bar by an even
  // scale.
  const int32_t n = std::max(0, lines - visibleRows_ + 1);
  // Example: 100000 positions give scale 2*(100000/32768) = 6 and a maximum of 16666. Up to 32767
  // positions the scale is 1.
  vertScrollScale_ = n <= kMaxScrollPosition ? 1 : 2 * (n / (kMaxScrollPosition + 1));
  vertScrollMax_ = n / vertScrollScale_;
  // A bar that is forced to show keeps a range of at least 2.
  if (vertScrollMax_ <= 1 && scrollBarsAlways_) vertScrollMax_ = 2;
  if (!HandleAllocated()) return;
  // Without the vertical bar the range is emptied. A text that fits gets the one-position range 1
  // to 1, unless bars always show.
  if (!hasVertBar_)
    Host()->SetScrollRange(sbVertical, 0, 0, false);
  else if (lines > visibleRows_ || scrollBarsAlways_)
    Host()->SetScrollRange(sbVertical, 1, vertScrollMax_, false);
  else
    Host()->SetScrollRange(sbVertical, 1, 1, false);
}

void TQelCustomEditor::UpdateVertPos() {
  if (HandleAllocated() && hasVertBar_)
    Host()->SetScrollPos(sbVertical, topLine_ / vertScrollScale_, true);
}

void TQelCustomEditor::UpdateHorzRange() {
  // Wrapped text needs no more columns than the wrap column, and unwrapped text no more than a
  // paragraph may hold. Either way the range is capped at 512.
  int32_t max = std::min(WordWrap() ? WrapColumn() : ParaLengthLimit(), kMaxHorzScroll);
  if (max <= 0 && scrollBarsAlways_) max = 1;
  horzScrollMax_ = max;
  if (!HandleAllocated()) return;
  horzBarShown_ = HorzBarWanted();
  // A range of 0 to 0 hides the bar when it is not wanted.
  Host()->SetScrollRange(sbHorizontal, 0, horzBarShown_ ? max : 0, false);
}

bool TQelCustomEditor::HorzBarWanted() const {
  if (!hasHorzBar_) return false;
  if (scrollBarsAlways_ || horzOffset_ > 0) return true;
  // Only a line wider than the window needs the bar; wrapped rows are no wider than the
  // wrap column.
  const int32_t widest = store_->WidestPara();
  const int32_t widestRow = WordWrap() ? std::min(widest, WrapColumn()) : widest;
  // Example: widest paragraph 300, no wrap, 94 visible columns and cap 512 give 94 < 300, so the
  // bar is wanted.
  return visibleColumns_ < std::min(widestRow, horzScrollMax_);
}

void TQelCustomEditor::UpdateHorzPos() {
  if (!HandleAllocated() || !hasHorzBar_) return;
  // Scrolled sideways, the view needs the bar to come back.
  if (HorzBarWanted() != horzBarShown_) UpdateHorzRange();
  Host()->SetScrollPos(sbHorizontal, horzOffset_, true);
}

void TQelCustomEditor::ScrollRequest(TScrollBarKind bar, TScrollCode code, int32_t position) {
  if (bar == sbVertical)
    ScrollVertical(code, position);
  else
    ScrollHorizontal(code, position);
}

void TQelCustomEditor::ScrollVertical(TScrollCode code, int32_t position) {
  switch (code) {
    case scLineUp:
      ScrollBy(0, -1);
      break;
    case scLineDown:
      ScrollBy(0, 1);
      break;
    case scPageUp:
      // A page is all the visible rows, with no overlap.
      ScrollBy(0, -visibleRows_);
      break;
    case scPageDown:
      ScrollBy(0, visibleRows_);
      break;
    case scTrack:
    case scPosition: {
      // The ends of the bar are the ends of the text, whatever the scale rounded away.
      int64_t line = int64_t{position} * vertScrollScale_;
      if (position == 1)
        line = 1;
      else if (position == vertScrollMax_)
        line = MaxTopLine();
      // SetTopLine needs a line of the text, and ScrollBy then holds it to MaxTopLine.
      SetTopLine(static_cast<int32_t>(std::clamp<int64_t>(line, 1, LineCount())));
      break;
    }
    default:
      break;
  }
}

void TQelCustomEditor::ScrollHorizontal(TScrollCode code, int32_t position) {
  switch (code) {
    case scLineUp:
      ScrollBy(-1, 0);
      break;
    case scLineDown:
      ScrollBy(1, 0);
      break;
    case scPageUp:
      // A page leaves one column of overlap.
      ScrollBy(-(visibleColumns_ - 1), 0);
      break;
    case scPageDown:
      ScrollBy(visibleColumns_ - 1, 0);
      break;
    case scTrack:
    case scPosition:
      // Dragging sets the offset directly and repaints the whole window instead of shifting
      // pixels. Negative positions and unchanged ones are ignored.
      if (position != horzOffset_ && position >= 0) {
        horzOffset_ = position;
        UpdateHorzPos();
        InvalidateAll(true);
      }
      break;
    default:
      break;
  }
}

}  // namespace zrv
