// TQelCustomEditor: painting. The text area is a grid of cells of one fixed-pitch font;
// only the rows inside the paint's clip box are drawn.
#include <algorithm>
#include <array>

#include "BookmarkGlyphs.h"
#include "Columns.h"
#include "LineNumberMargin.h"
#include "QelEdit.h"
#include "ParaList.h"

namespace zrv {

namespace {

// How far the current line's background leans toward the text colour, in percent: enough
// to find the line, little enough to read it on a light or a dark background.
constexpr int32_t kCurrentLineTint = 8;
// How far the line numbers' colour leans from the text colour toward the background.
constexpr int32_t kLineNumberFade = 45;

}  // namespace

TRect TQelCustomEditor::RowRect(int32_t row) const {
  return {TextLeft(), (row - 1) * lineHeight_, TextRight(),
          std::min(row * lineHeight_, ClientRect().Bottom)};
}

TQelCustomEditor::TShownSelection TQelCustomEditor::ShownSelection() const {
  if (!enabled_ || !HasSelection()) return {};
  if (hideSelection_ && !(HandleAllocated() && Host()->HasFocus())) return {};
  return {selStartLine_.Line, selStartLine_.Col, selEndLine_.Line, selEndLine_.Col};
}

void TQelCustomEditor::Paint(ICanvas& canvas, const TRect& clip) {
  const TRect client = ClientRect();
  canvas.SetFont(font_.Font());
  const TColor text = ResolveColor(enabled_ ? font_.Color() : clGrayText);
  const TColor back = ResolveColor(color_);
  const TColor hiText = ResolveColor(colors_.TextColor());
  const TColor hiBack = ResolveColor(colors_.BackColor());
  const TColor currentBack = BlendColor(back, ResolveColor(font_.Color()), kCurrentLineTint);
  canvas.SetTextColor(text);
  canvas.SetBackColor(back);

  const int32_t firstRow = clip.Top / lineHeight_ + 1;
  int32_t lastRow = (clip.Bottom + lineHeight_ - 1) / lineHeight_;
  // The partial row below the last whole one is cleared along with it.
  if (lastRow == visibleRows_) lastRow = visibleRows_ + 1;
  const TShownSelection selection = ShownSelection();
  FollowCurrentLine();

  canvas.FillRect({client.Left, clip.Top, TextLeft(), clip.Bottom});
  canvas.FillRect({TextRight(), clip.Top, client.Right, clip.Bottom});
  if (numberDigits_ > 0) DrawLineNumbers(canvas, firstRow, lastRow, text, back);
  if (showBookmarks_) DrawBookmarkGlyphs(canvas);
  for (int32_t row = std::max(1, firstRow); row <= std::min(visibleRows_, lastRow); ++row) {
    const TColor rowBack = RowBack(topLine_ + row - 1, back, currentBack);
    canvas.SetBackColor(rowBack);
    DrawRow(canvas, row, selection, text, rowBack, hiText, hiBack);
  }
  canvas.SetBackColor(back);
  if (visibleRows_ < lastRow)
    canvas.FillRect({TextLeft(), visibleRows_ * lineHeight_, TextRight(), client.Bottom});

  repaintPending_ = false;
  CarryOutDeferredUpdates();
  PlaceCaret();
}

void TQelCustomEditor::DrawRow(ICanvas& canvas, int32_t row, const TShownSelection& sel,
                               TColor text, TColor back, TColor hiText, TColor hiBack) {
  const int32_t line = topLine_ + row - 1;
  const TRect rect = RowRect(row);
  if (line > LineCount()) {
    if (!OnDrawLine ||
        !DoOnDrawLine(canvas, rect, {}, 0, line, sel.BLine, sel.BCol, sel.ELine, sel.ECol))
      canvas.FillRect(rect);
    return;
  }

  const std::string_view raw = store_->FindLine(line).Text;
  // Only a line with a tab needs a copy to draw from.
  std::string expanded;
  std::string_view shown = raw;
  if (raw.find('\t') != std::string_view::npos) {
    expanded = ExpandTabs(raw, store_->TabSize());
    shown = expanded;
  }
  const auto length = static_cast<int32_t>(shown.size());
  const int32_t visible =
      horzOffset_ >= length ? 0 : std::min(length - horzOffset_, visibleColumns_);
  if (OnDrawLine &&
      DoOnDrawLine(canvas, rect, shown, length, line, sel.BLine, sel.BCol, sel.ELine, sel.ECol))
    return;
  if (visible == 0) {
    canvas.FillRect(rect);
    return;
  }

  // Normal characters, then highlighted ones, then normal ones again; the highlight
  // covers characters only, never the space right of a line's end.
  int32_t normal = visible;
  int32_t highlighted = 0;
  if (sel.Shown() && line >= sel.BLine && line <= sel.ELine) {
    const int32_t c0 = horzOffset_ + 1;
    const int32_t tabSize = store_->TabSize();
    int32_t s = line == sel.BLine ? PosToColumn(raw, sel.BCol, tabSize) - c0 : 0;
    int32_t e = line == sel.ELine ? PosToColumn(raw, sel.ECol, tabSize) - c0 : visible;
    s = std::clamp(s, 0, visible);
    e = std::clamp(e, s, visible);
    normal = s;
    highlighted = e - s;
  }
  const std::string_view chars =
      shown.substr(static_cast<size_t>(horzOffset_), static_cast<size_t>(visible));
  if (SyntaxColouring()) {
    DrawSyntaxRow(canvas, rect, line, raw, chars, normal, highlighted, {text, back, hiText, hiBack});
    return;
  }
  const int32_t y = rect.Top + 1;
  int32_t x = rect.Left;
  if (normal > 0) {
    const int32_t right = normal == visible ? rect.Right : x + normal * charWidth_;
    canvas.TextRect({x, rect.Top, right, rect.Bottom}, {x, y},
                    chars.substr(0, static_cast<size_t>(normal)));
    x = right;
  }
  if (highlighted > 0) {
    const int32_t right = std::min(x + highlighted * charWidth_, rect.Right);
    canvas.SetTextColor(hiText);
    canvas.SetBackColor(hiBack);
    canvas.TextRect({x, rect.Top, right, rect.Bottom}, {x, y},
                    chars.substr(static_cast<size_t>(normal), static_cast<size_t>(highlighted)));
    canvas.SetTextColor(text);
    canvas.SetBackColor(back);
    x = right;
  }
  if (x < rect.Right)
    canvas.TextRect({x, rect.Top, rect.Right, rect.Bottom}, {x, y},
                    chars.substr(static_cast<size_t>(normal + highlighted)));
}

bool TQelCustomEditor::DoOnDrawLine(ICanvas& canvas, const TRect& rect, std::string_view s,
                                    int32_t len, int32_t line, int32_t hbLine, int32_t hbCol,
                                    int32_t heLine, int32_t heCol) {
  bool wasDrawn = false;
  const TRect copy = rect;
  OnDrawLine(*this, canvas, copy, s, len, line, horzOffset_, visibleColumns_, hbLine, hbCol, heLine,
             heCol, wasDrawn);
  return wasDrawn;
}

// --- Bookmark glyphs -----------------------------------------------------------------------

void TQelCustomEditor::LoadBookmarkGlyphs() {
  glyphs_ = BookmarkGlyphs();
}

void TQelCustomEditor::DrawBookmarkGlyphs(ICanvas& canvas) {
  const int32_t w = glyphs_.Width / kMarkerCount;
  const int32_t h = glyphs_.Height;
  if (glyphs_.Empty() || w <= 0 || leftMargin_ < w) return;
  // The line of every bookmark that is set, found once rather than once per row.
  std::array<int32_t, kMarkerCount> lines{};
  const auto& markers = store_->Markers();
  for (size_t i = 0; i < lines.size(); ++i) {
    const TParaPos m = markers[i];
    if (m.Para >= 1 && m.Para <= store_->ParaCount() && m.Pos != 0)
      lines[i] = store_->ParaToLine(m.Para, m.Pos).Line;
  }
  for (int32_t row = 1; row <= visibleRows_; ++row) {
    const int32_t line = topLine_ + row - 1;
    const auto found = std::find(lines.begin(), lines.end(), line);
    if (found == lines.end()) continue;
    const auto i = static_cast<int32_t>(found - lines.begin());
    int32_t y = (row - 1) * lineHeight_;
    if (lineHeight_ >= h + 2) y += (lineHeight_ - h) / 2;
    canvas.DrawBitmap({1, y, w + 1, y + h}, glyphs_, {i * w, 0, (i + 1) * w, h});
  }
}

// --- Line numbers and the current line ------------------------------------------------------

int32_t TQelCustomEditor::TextLeft() const {
  return leftMargin_ + LineNumberColumnWidth(numberDigits_, charWidth_);
}

int32_t TQelCustomEditor::WantedNumberDigits() const {
  return showLineNumbers_ ? LineNumberDigits(store_->ParaCount()) : 0;
}

void TQelCustomEditor::FollowParaCount() {
  const int32_t digits = WantedNumberDigits();
  if (digits == numberDigits_) return;
  numberDigits_ = digits;
  if (!HandleAllocated()) return;
  // The text area takes its new width at once, so that the caret is scrolled into view
  // within it; what would re-wrap the text or paint waits for the change to be over.
  visibleColumns_ = ColumnsThatFit();
  InvalidateAll(false);
  if (marginFitPosted_) return;
  marginFitPosted_ = true;
  Host()->PostMessage({kFitMarginMessage, 0, 0});
}

void TQelCustomEditor::DrawLineNumbers(ICanvas& canvas, int32_t firstRow, int32_t lastRow,
                                       TColor text, TColor back) {
  const TColor faded = BlendColor(text, back, kLineNumberFade);
  const int32_t left = leftMargin_;
  const int32_t right = left + numberDigits_ * charWidth_;
  const int32_t last = std::min({lastRow, visibleRows_, LineCount() - topLine_ + 1});
  for (int32_t row = std::max(1, firstRow); row <= last; ++row) {
    const int32_t line = topLine_ + row - 1;
    const TParaOfLine start = store_->LineToPara(line);
    if (start.Offset != 0) continue;  // a wrapped paragraph's later rows
    const bool current = line >= shownCurrent_.First && line <= shownCurrent_.Last;
    canvas.SetTextColor(current ? text : faded);
    const int32_t top = (row - 1) * lineHeight_;
    canvas.TextRect({left, top, right, top + lineHeight_}, {left, top + 1},
                    RightAlignedNumber(start.Para, numberDigits_));
  }
  canvas.SetTextColor(text);
}

TQelCustomEditor::TLineSpan TQelCustomEditor::CurrentLines() const {
  if (!highlightCurrentLine_ || !enabled_) return {};
  const int32_t first = store_->FirstLineOf(caretPara_);
  const int32_t last =
      caretPara_ < store_->ParaCount() ? store_->FirstLineOf(caretPara_ + 1) - 1 : LineCount();
  return {first, last};
}

void TQelCustomEditor::FollowCurrentLine() {
  const TLineSpan now = CurrentLines();
  if (now == shownCurrent_) return;
  if (shownCurrent_.First != 0) InvalidateLines(shownCurrent_.First, shownCurrent_.Last);
  if (now.First != 0) InvalidateLines(now.First, now.Last);
  shownCurrent_ = now;
}

TColor TQelCustomEditor::RowBack(int32_t line, TColor back, TColor currentBack) const {
  return line >= shownCurrent_.First && line <= shownCurrent_.Last ? currentBack : back;
}

}  // namespace zrv
