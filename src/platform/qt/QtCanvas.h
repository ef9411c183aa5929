#pragma once
// An ICanvas over a QPainter, for one paint of one window (or one printed page).

#include <QPainter>
#include <QPointF>
#include <QVector>
#include <memory>
#include <span>
#include <vector>

#include "Platform.h"

namespace zrv::qt {

class TQtCanvas final : public ICanvas {
 public:
  // `clip` is the area this paint covers, in the painter's (client) coordinates.
  TQtCanvas(QPainter& painter, const TRect& clip);
  // Gives the painter back as it came (pen, clip and the rest).
  ~TQtCanvas() override;
  TQtCanvas(const TQtCanvas&) = delete;
  TQtCanvas& operator=(const TQtCanvas&) = delete;

  void SetFont(const TFontDesc& font) override;
  void SetTextColor(TColor rgb) override;
  void SetBackColor(TColor rgb) override;
  void FillRect(const TRect& rect) override;
  // Every character lands on its own cell, CharWidth (MetricsOf) apart, whatever the
  // font's fractional advance; a character the font has no glyph for shows as a box.
  void TextRect(const TRect& rect, TPoint at, std::string_view text) override;
  void TextRuns(const TRect& rect, TPoint at, std::string_view text,
                std::span<const TColourRun> runs) override;
  void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source) override;
  TRect ClipBox() const override { return clip_; }

 private:
  struct TFontEntry;  // a font ready to draw: raw font, byte -> glyph table, metrics
  // The entry of `font`, from a cache shared by all canvases.
  static std::shared_ptr<const TFontEntry> EntryFor(const TFontDesc& font);
  void ClipTo(const TRect& rect);
  // The glyphs of one text colour in a row, drawn together.
  struct TGlyphs {
    QColor Colour;
    QVector<quint32> Glyphs;
    QVector<QPointF> Positions;
  };
  // TextRect and TextRuns: `runs` in their own colours, or (runColours false) one run in the
  // canvas's colours.
  void DrawRuns(const TRect& rect, TPoint at, std::string_view text,
                std::span<const TColourRun> runs, bool runColours);
  // Fills the columns [left, right) of `area`.
  void FillCells(const TRect& area, int64_t left, int64_t right, const QColor& colour);
  // A character's glyph goes into `glyphs`; a box for a missing glyph is drawn at once.
  void AddCell(const TFontEntry& font, uint8_t byte, int64_t x, int32_t baseline,
               const QColor& colour, TGlyphs& glyphs);
  void DrawLines(const TFontEntry& font, int64_t left, int32_t width, int32_t baseline,
                 const QColor& colour);

  QPainter& painter_;
  TRect clip_;
  TFontDesc fontDesc_;
  std::shared_ptr<const TFontEntry> font_;
  QColor textColor_;
  QColor backColor_;
  // Scratch space for the glyphs of a row, one entry per colour, kept between calls.
  std::vector<TGlyphs> glyphRuns_;
};

// 0x00BBGGRR as a QColor.
QColor ToQColor(TColor rgb);

}  // namespace zrv::qt
