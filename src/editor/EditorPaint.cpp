// TQelCustomEditor: painting. The text area is a grid of cells of one fixed-pitch font;
// only the rows inside the paint's clip box are drawn.
#include <algorithm>
#include <array>

#include "BookmarkGlyphs.h"
#include "Columns.h"
#include "QelEdit.h"
#include "ParaList.h"

namespace zrv {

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
  canvas.SetTextColor(text);
  canvas.SetBackColor(back);

  const int32_t firstRow = clip.Top / lineHeight_ + 1;
  int32_t lastRow = (clip.Bottom + lineHeight_ - 1) / lineHeight_;
  // The partial row below the last whole one is cleared along with it.
  if (lastRow == visibleRows_) lastRow = visibleRows_ + 1;
  const TShownSelection selection = ShownSelection();

  canvas.FillRect({client.Left, clip.Top, TextLeft(), clip.Bottom});
  canvas.FillRect({TextRight(), clip.Top, client.Right, clip.Bottom});
  if (showBookmarks_) DrawBookmarkGlyphs(canvas);
  for (int32_t row = std::max(1, firstRow); row <= std::min(visibleRows_, lastRow); ++row)
    DrawRow(canvas, row, selection, text, back, hiText, hiBack);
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

}  // namespace zrv
