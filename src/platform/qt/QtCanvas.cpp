/*
 * Draws the editor's fixed-cell text, fills and bitmaps through a QPainter for the life of one
 * canvas object, which saves and clips the painter on construction and restores it on destruction.
 * Fonts become entries holding a raw font, a byte-to-glyph table and line metrics, kept in a small
 * most-recently-used cache that all canvases share. Text goes through DrawRuns. It fills the
 * backgrounds first, then gathers the glyphs of each text colour into reused scratch groups and
 * draws each group at once. Boxes for missing glyphs and underline or strike-out lines are painted
 * as they are met.
 */
#include "QtCanvas.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QRect>
#include <algorithm>
#include <array>
#include <vector>

#include "CodePage1252.h"
#include "QtFonts.h"

namespace zrv::qt {

namespace {

// gkGlyph draws the font's glyph, gkBlank draws nothing over the filled background, and gkBox
// draws a hollow box in place of a control byte or a glyph the font lacks.
enum TGlyphKind : uint8_t { gkGlyph, gkBlank, gkBox };

// The fonts a few paints ago are the fonts of this paint: a handful is plenty (text,
// margin, printing).
constexpr size_t kFontCacheSize = 8;

QRect QRectOf(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

bool IsControlByte(uint8_t b) {
  // Control codes below space, DEL, and the five bytes that Windows-1252 leaves unassigned; each
  // of these shows as a box.
  return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

}  // namespace

struct TQtCanvas::TFontEntry {
  TFontDesc Key;  // colour cleared: it plays no part in drawing
  QRawFont Raw;
  TFontMetrics Metrics;
  // Zero in every slot when the raw font is invalid or the lookup fails, which turns every byte
  // but the space into a box.
  std::array<quint32, 256> Glyph{};
  std::array<uint8_t, 256> Kind{};
  bool Underline = false;
  bool StrikeOut = false;
  int32_t UnderlineOffset = 0;  // below the baseline
  int32_t StrikeOutOffset = 0;  // above the baseline
  int32_t LineWidth = 1;
};

std::shared_ptr<const TQtCanvas::TFontEntry> TQtCanvas::EntryFor(const TFontDesc& font) {
  // Raw fonts hold font engines, which must go before the application does, not at the
  // program's exit: the cache empties itself when the application object is destroyed.
  static std::vector<std::shared_ptr<const TFontEntry>> cache;
  static bool cleanupRegistered = false;

  TFontDesc key = font;
  // With the colour cleared, one font in several colours shares a single entry.
  key.Color = 0;
  // On a hit the entry moves to the back, so the front is always the least recently used: [A,B,C]
  // with a hit on A becomes [B,C,A].
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i]->Key == key) {
      std::shared_ptr<const TFontEntry> hit = cache[i];
      if (i + 1 != cache.size()) {
        cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
        cache.push_back(hit);
      }
      return hit;
    }
  }

  auto entry = std::make_shared<TFontEntry>();
  entry->Key = key;
  const QFont qfont = ToQFont(font);
  entry->Raw = QRawFont::fromFont(qfont);
  entry->Metrics = MetricsOf(qfont);
  const QFontMetrics fm(qfont);
  entry->Underline = qfont.underline();
  entry->StrikeOut = qfont.strikeOut();
  entry->UnderlineOffset = fm.underlinePos();
  entry->StrikeOutOffset = fm.strikeOutPos();
  entry->LineWidth = std::max(1, fm.lineWidth());

  std::array<QChar, 256> chars;
  for (int b = 0; b < 256; ++b)
    chars[b] = CharOfByte(static_cast<uint8_t>(b));
  int count = 256;
  // A partial mapping is not trusted: unless all 256 bytes get an index, the whole table is
  // zeroed.
  if (!entry->Raw.isValid() ||
      !entry->Raw.glyphIndexesForChars(chars.data(), 256, entry->Glyph.data(), &count) ||
      count != 256) {
    entry->Glyph.fill(0);
  }
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    if (byte == ' ') {
      entry->Kind[b] = gkBlank;
    } else if (IsControlByte(byte) || entry->Glyph[b] == 0) {
      entry->Kind[b] = gkBox;
    } else {
      entry->Kind[b] = gkGlyph;
    }
  }

  // Evicts the least recently used entry; a canvas still holding its shared pointer keeps that
  // entry alive until it lets go.
  if (cache.size() >= kFontCacheSize) cache.erase(cache.begin());
  cache.push_back(entry);
  if (!cleanupRegistered) {
    cleanupRegistered = true;
    // Runs when the application object is destroyed; clearing the flag lets a later application
    // object register the routine again.
    qAddPostRoutine([] {
      cache.clear();
      cleanupRegistered = false;
    });
  }
  return entry;
}

TQtCanvas::TQtCanvas(QPainter& painter, const TRect& clip) : painter_(painter), clip_(clip) {
  painter_.save();
  painter_.setClipRect(QRectOf(clip_));
}

TQtCanvas::~TQtCanvas() {
  painter_.restore();
}

void TQtCanvas::ClipTo(const TRect& rect) {
  painter_.setClipRect(QRectOf(rect));
}

void TQtCanvas::SetFont(const TFontDesc& font) {
  // Colour is left out of the comparison because the entry ignores it; a match skips the cache
  // search.
  if (font_ && font.Name == fontDesc_.Name && font.Size == fontDesc_.Size &&
      font.Style == fontDesc_.Style) {
    return;
  }
  font_ = EntryFor(font);
  fontDesc_ = font;
}

void TQtCanvas::SetTextColor(TColor rgb) {
  textColor_ = ToQColor(rgb);
}

void TQtCanvas::SetBackColor(TColor rgb) {
  backColor_ = ToQColor(rgb);
}

void TQtCanvas::FillRect(const TRect& rect) {
  const TRect area = Intersect(rect, clip_);
  if (area.IsEmpty()) return;
  painter_.fillRect(QRectOf(area), backColor_);
}

void TQtCanvas::TextRect(const TRect& rect, TPoint at, std::string_view text) {
  // A single run covering the whole text; its zero colours are never read, since runColours is
  // false.
  const TColourRun all{static_cast<int32_t>(text.size()), 0, 0};
  DrawRuns(rect, at, text, {&all, 1}, false);
}

void TQtCanvas::TextRuns(const TRect& rect, TPoint at, std::string_view text,
                         std::span<const TColourRun> runs) {
  DrawRuns(rect, at, text, runs, true);
}

void TQtCanvas::DrawRuns(const TRect& rect, TPoint at, std::string_view text,
                         std::span<const TColourRun> runs, bool runColours) {
  const TRect area = Intersect(rect, clip_);
  if (area.IsEmpty()) return;
  if (!font_) SetFont(TFontDesc{});
  const TFontEntry& font = *font_;
  const int64_t cw = font.Metrics.CharWidth;
  const auto textOf = [&](const TColourRun& run) {
    return runColours ? ToQColor(run.Text) : textColor_;
  };
  const auto backOf = [&](const TColourRun& run) {
    return runColours ? ToQColor(run.Back) : backColor_;
  };

  // Backgrounds first: the area outside the runs in the canvas's own background, and one
  // fill for each stretch of one colour.
  int64_t fillFrom = area.Left;
  QColor fillColour = backColor_;
  // Extends the current stretch while the colour stays the same and fills it only when the colour
  // changes. With a white canvas, cw 8 and runs of 3 red, 2 red and 4 blue from x 0, this gives
  // one red fill over [0,40) and one blue fill over [40,72).
  const auto fillUpTo = [&](int64_t to, const QColor& next) {
    if (next == fillColour) return;
    FillCells(area, fillFrom, to, fillColour);
    fillFrom = to;
    fillColour = next;
  };
  int64_t x = at.X;
  for (const TColourRun& run : runs) {
    fillUpTo(x, backOf(run));
    x += run.Length * cw;
  }
  fillUpTo(x, backColor_);
  // After the call above the colour is the canvas background, so whatever lies right of the runs
  // takes that colour.
  FillCells(area, fillFrom, area.Right, fillColour);
  if (text.empty()) return;

  // The cells that reach into the area, and one more on each side for glyphs that stick
  // out of their cells (italics); on a long line scrolled sideways that is a few dozen.
  const int64_t n = static_cast<int64_t>(text.size());
  // C++ division truncates toward zero, so this rounds toward minus infinity instead: floorDiv(-5,
  // 8) is -1, not 0.
  auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // With area 100..200, at.X -300 and cw 8, first is 50-1 = 49 and last is floorDiv(499,8)+2 = 64,
  // giving cells 49 to 63, clamped to the text.
  const int64_t first = std::clamp<int64_t>(floorDiv(area.Left - at.X, cw) - 1, 0, n);
  const int64_t last = std::clamp<int64_t>(floorDiv(area.Right - 1 - at.X, cw) + 2, 0, n);
  if (first >= last) return;

  // The extra cells on either side may draw outside the rectangle, so the clip narrows to the
  // area; it is widened back to clip_ at the end.
  ClipTo(area);
  const int32_t baseline = at.Y + font.Metrics.Ascent;
  // One glyph run per text colour: a row of many runs is a handful of draws.
  size_t used = 0;
  int64_t runStart = 0;
  for (const TColourRun& run : runs) {
    // Runs reaching past the text are cut at its end, and runStart advances even for runs that are
    // skipped.
    const int64_t runEnd = std::min(runStart + run.Length, n);
    const int64_t from = std::max(runStart, first);
    const int64_t to = std::min(runEnd, last);
    runStart = runEnd;
    if (from >= to) continue;
    const QColor colour = textOf(run);
    size_t g = 0;
    // Groups are matched by colour within this call only; `used` counts them, while glyphRuns_
    // keeps its slots and their capacity across calls.
    while (g < used && glyphRuns_[g].Colour != colour)
      ++g;
    if (g == used) {
      // A new slot is added only once every existing one is in use; a reused slot is emptied
      // first.
      if (glyphRuns_.size() == used) glyphRuns_.emplace_back();
      glyphRuns_[used].Colour = colour;
      glyphRuns_[used].Glyphs.clear();
      glyphRuns_[used].Positions.clear();
      ++used;
    }
    for (int64_t i = from; i < to; ++i)
      AddCell(font, static_cast<uint8_t>(text[static_cast<size_t>(i)]), at.X + i * cw, baseline,
              colour, glyphRuns_[g]);
    // Lines are painted per run before any glyph, so glyphs are drawn over them.
    DrawLines(font, at.X + from * cw, static_cast<int32_t>((to - from) * cw), baseline, colour);
  }
  for (size_t g = 0; g < used; ++g) {
    const TGlyphs& glyphs = glyphRuns_[g];
    // A group holds nothing when all of its cells were blanks or boxes.
    if (glyphs.Glyphs.isEmpty()) continue;
    QGlyphRun run;
    run.setRawFont(font.Raw);
    run.setRawData(glyphs.Glyphs.constData(), glyphs.Positions.constData(), glyphs.Glyphs.size());
    painter_.setPen(glyphs.Colour);
    // Positions are already absolute, so the run is drawn at the origin.
    painter_.drawGlyphRun(QPointF(0, 0), run);
  }
  ClipTo(clip_);
}

void TQtCanvas::FillCells(const TRect& area, int64_t left, int64_t right, const QColor& colour) {
  // Only the columns are limited; the fill always spans the area's full height.
  const int64_t l = std::max<int64_t>(left, area.Left);
  const int64_t r = std::min<int64_t>(right, area.Right);
  if (l < r)
    painter_.fillRect(QRect(static_cast<int32_t>(l), area.Top, static_cast<int32_t>(r - l),
                            area.Bottom - area.Top),
                      colour);
}

void TQtCanvas::AddCell(const TFontEntry& font, uint8_t byte, int64_t x, int32_t baseline,
                        const QColor& colour, TGlyphs& glyphs) {
  const int64_t cw = font.Metrics.CharWidth;
  switch (font.Kind[byte]) {
    case gkGlyph:
      glyphs.Glyphs.push_back(font.Glyph[byte]);
      glyphs.Positions.push_back(QPointF(static_cast<qreal>(x), baseline));
      break;
    case gkBox: {
      // A hollow box about the height of a capital, inset from the cell's sides.
      const int32_t margin = cw >= 4 ? std::max<int32_t>(1, static_cast<int32_t>(cw / 6)) : 0;
      const int32_t height = std::max(2, font.Metrics.Ascent * 3 / 4);
      const QRect box(static_cast<int32_t>(x) + margin, baseline - height,
                      static_cast<int32_t>(cw) - 2 * margin, height);
      // A box too small to be hollow is filled solid.
      if (box.width() <= 2 || box.height() <= 2) {
        painter_.fillRect(box, colour);
      } else {
        painter_.fillRect(QRect(box.left(), box.top(), box.width(), 1), colour);
        // QRect::bottom() is top plus height minus one, so this edge lies inside the box.
        painter_.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), colour);
        painter_.fillRect(QRect(box.left(), box.top(), 1, box.height()), colour);
        painter_.fillRect(QRect(box.right(), box.top(), 1, box.height()), colour);
      }
      break;
    }
    default:
      break;
  }
}

void TQtCanvas::DrawLines(const TFontEntry& font, int64_t left, int32_t width, int32_t baseline,
                          const QColor& colour) {
  // Lines run through every cell, spaces included, as they do in a word processor.
  const auto l = static_cast<int32_t>(left);
  if (font.Underline)
    painter_.fillRect(QRect(l, baseline + font.UnderlineOffset, width, font.LineWidth), colour);
  if (font.StrikeOut)
    painter_.fillRect(QRect(l, baseline - font.StrikeOutOffset, width, font.LineWidth), colour);
}

void TQtCanvas::DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source) {
  // A pixel vector shorter than width times height is refused, so the image view never reads past
  // its end.
  if (bitmap.Empty() ||
      bitmap.Pixels.size() < static_cast<size_t>(bitmap.Width) * static_cast<size_t>(bitmap.Height))
    return;
  const TRect area = Intersect(dest, clip_);
  if (area.IsEmpty()) return;
  // A view of the pixels, not a copy: the image lives only for this call.
  const QImage image(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width,
                     bitmap.Height, bitmap.Width * 4, QImage::Format_ARGB32);
  // Draws into the whole of dest; the painter's clip limits what shows, and the area serves only
  // to skip an empty draw.
  painter_.drawImage(QRectOf(dest), image, QRectOf(source));
}

QColor ToQColor(TColor rgb) {
  // The low byte is red, the next green, the third blue: 0x00FF8000 gives red 0, green 0x80, blue
  // 0xFF.
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

}  // namespace zrv::qt
