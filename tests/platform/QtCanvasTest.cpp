// The canvas: text lands in its character cells, clipped to its rectangle over a filled
// background; bytes without a glyph show as boxes; bitmaps are copied pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>
#include <string>

#include "QtCanvas.h"
#include "QtFonts.h"

namespace zrv::qt {
namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
const QRgb kUntouched = qRgb(0, 0, 255);  // what the image holds before the canvas draws

// An image the canvas paints on, with the editor's font and a grid of character cells:
// row 0 of the cells has its top-left corner at kOrigin.
struct QtCanvas : testing::Test {
  static constexpr TPoint kOrigin{20, 10};
  const TFontDesc Font{"DejaVu Sans Mono", 12, 0, kBlack};
  const TFontMetrics Metrics = MetricsOf(ToQFont(Font));
  QImage Image{400, 60, QImage::Format_ARGB32};

  QtCanvas() { Image.fill(kUntouched); }

  int32_t CellX(int32_t cell) const { return kOrigin.X + cell * Metrics.CharWidth; }
  TRect Cells(int32_t first, int32_t last) const {
    return {CellX(first), kOrigin.Y, CellX(last), kOrigin.Y + Metrics.Height};
  }
  // Black text on white, all over the image.
  void Text(const TRect& rect, int32_t atCell, std::string_view text) {
    QPainter painter(&Image);
    TQtCanvas canvas(painter, {0, 0, Image.width(), Image.height()});
    canvas.SetFont(Font);
    canvas.SetTextColor(kBlack);
    canvas.SetBackColor(kWhite);
    canvas.TextRect(rect, {CellX(atCell), kOrigin.Y}, text);
  }
  static bool IsInk(QRgb p) { return p != kUntouched && qGray(p) < 128; }
  // The cells (relative to kOrigin) with ink in them; -100 for ink left of the grid.
  std::set<int32_t> InkCells() const {
    std::set<int32_t> cells;
    for (int y = 0; y < Image.height(); ++y) {
      for (int x = 0; x < Image.width(); ++x) {
        if (!IsInk(Image.pixel(x, y))) continue;
        EXPECT_GE(y, kOrigin.Y);
        EXPECT_LT(y, kOrigin.Y + Metrics.Height);
        cells.insert(x < kOrigin.X ? -100 : (x - kOrigin.X) / Metrics.CharWidth);
      }
    }
    return cells;
  }
};

TEST_F(QtCanvas, TextLandsInItsCellsClippedToTheRectOverTheBackColour) {
  struct TCase {
    const char* Name;
    std::string Text;
    int32_t AtCell;
    int32_t RectFirst, RectLast;  // the rectangle, in cells
    int32_t ClipRightPixels;      // pixels taken off the rectangle's right edge
    std::set<int32_t> Ink;
  };
  std::string far(5000, ' ');
  far[4996] = 'M';
  const TCase cases[] = {
      {"dot between capitals", "M.M", 0, 0, 3, 0, {0, 1, 2}},
      {"space draws nothing", "M M", 0, 0, 3, 0, {0, 2}},
      {"clipped in a cell", "MMMMMM", 0, 0, 3, Metrics.CharWidth / 2, {0, 1, 2}},
      {"starts left of the rect", "MMMMMM", -3, 1, 4, 0, {1, 2}},
      {"scrolled far sideways", far, -4995, 0, 8, 0, {1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Image.fill(kUntouched);
    TRect rect = Cells(c.RectFirst, c.RectLast);
    rect.Right -= c.ClipRightPixels;
    Text(rect, c.AtCell, c.Text);
    EXPECT_EQ(InkCells(), c.Ink);
    for (int y = 0; y < Image.height(); ++y) {
      for (int x = 0; x < Image.width(); ++x) {
        const bool inside = rect.Contains(TPoint{x, y});
        const bool untouched = Image.pixel(x, y) == kUntouched;
        ASSERT_NE(inside, untouched) << "pixel " << x << ", " << y;
      }
    }
  }
}

TEST_F(QtCanvas, TextRunsPaintWhatTextRectPaintsRunByRun) {
  const std::string text = "box <1, 2>";
  constexpr TColor kShade = 0xFFE0E0;
  const TColourRun runs[] = {
      {4, 0xC00000, kWhite}, {1, 0x005080, kWhite}, {3, 0x808009, kShade}, {2, 0x505050, kWhite}};
  const auto paint = [&](const auto& draw) {
    Image.fill(kUntouched);
    QPainter painter(&Image);
    TQtCanvas canvas(painter, {0, 0, Image.width(), Image.height()});
    canvas.SetFont(Font);
    canvas.SetTextColor(kBlack);
    canvas.SetBackColor(kWhite);
    draw(canvas);
    // Drawn in the colours set before the runs, which the runs leave as they were.
    canvas.TextRect(Cells(16, 18), {CellX(16), kOrigin.Y}, "MM");
    painter.end();
    return Image.copy();
  };
  for (const int32_t firstCell : {0, 2}) {
    SCOPED_TRACE(firstCell);
    const TRect rect = Cells(firstCell, 14);  // wider than the text
    const QImage oneCall = paint([&](TQtCanvas& canvas) {
      canvas.TextRuns(rect, {CellX(0), kOrigin.Y}, text, runs);
    });
    const QImage byRuns = paint([&](TQtCanvas& canvas) {
      int32_t from = 0;
      for (const TColourRun& run : runs) {
        canvas.SetTextColor(run.Text);
        canvas.SetBackColor(run.Back);
        TRect cells = Cells(from, from + run.Length);
        cells.Left = std::max(cells.Left, rect.Left);
        canvas.TextRect(cells, {CellX(from), kOrigin.Y},
                        text.substr(static_cast<size_t>(from), static_cast<size_t>(run.Length)));
        from += run.Length;
      }
      canvas.SetTextColor(kBlack);
      canvas.SetBackColor(kWhite);
      canvas.FillRect(Cells(from, 14));
    });
    EXPECT_TRUE(oneCall == byRuns);
    // The shaded run's background and the ink after the runs are there to compare.
    EXPECT_EQ(oneCall.pixel(CellX(5), kOrigin.Y), ToQColor(kShade).rgb());
    EXPECT_EQ(oneCall.pixel(CellX(0) + 1, kOrigin.Y),
              firstCell == 0 ? qRgb(255, 255, 255) : kUntouched);
    int ink = 0;
    for (int y = kOrigin.Y; y < kOrigin.Y + Metrics.Height; ++y)
      for (int x = CellX(16); x < CellX(17); ++x)
        ink += IsInk(oneCall.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(ink, 0);
  }
}

TEST_F(QtCanvas, ACapitalFillsMostOfItsCellAndADotOnlyItsMiddle) {
  Text(Cells(0, 3), 0, "M.M");
  auto inkColumns = [&](int32_t cell) {
    int first = -1, last = -1;
    for (int x = CellX(cell); x < CellX(cell + 1); ++x) {
      for (int y = 0; y < Image.height(); ++y) {
        if (!IsInk(Image.pixel(x, y))) continue;
        if (first < 0) first = x;
        last = x;
      }
    }
    return std::pair{first - CellX(cell), last - CellX(cell)};
  };
  const auto [mFirst, mLast] = inkColumns(0);
  EXPECT_GE(mLast - mFirst + 1, Metrics.CharWidth * 2 / 3);
  EXPECT_EQ(inkColumns(2), inkColumns(0));
  const auto [dotFirst, dotLast] = inkColumns(1);
  EXPECT_GT(dotFirst, 0);
  EXPECT_LT(dotLast, Metrics.CharWidth - 1);
  EXPECT_LT(dotLast - dotFirst + 1, Metrics.CharWidth / 2);
}

TEST_F(QtCanvas, BytesWithoutAGlyphShowAsHollowBoxes) {
  // Controls and the bytes the code page leaves undefined, each between two spaces.
  for (const char byte : {'\x01', '\x1B', '\x7F', '\x81', '\x9D'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<uint8_t>(byte)));
    Image.fill(kUntouched);
    Text(Cells(0, 3), 0, std::string{' ', byte, ' '});
    EXPECT_EQ(InkCells(), std::set<int32_t>{1});
    // Hollow: the middle of the box is background.
    const int32_t middleX = CellX(1) + Metrics.CharWidth / 2;
    const int32_t middleY = kOrigin.Y + Metrics.Ascent * 5 / 8;
    EXPECT_EQ(Image.pixel(middleX, middleY), qRgb(255, 255, 255));
  }
}

TEST_F(QtCanvas, DrawBitmapCopiesThePixelsOfTheSourceInsideTheClip) {
  TBitmap bitmap{4, 3, {}};
  for (uint32_t i = 0; i < 12; ++i)
    bitmap.Pixels.push_back(0xFF000000u | (i * 0x0F1E2Du));
  {
    QPainter painter(&Image);
    // The clip box cuts off the destination's last column.
    TQtCanvas canvas(painter, {0, 0, 12, 60});
    canvas.DrawBitmap({10, 20, 13, 22}, bitmap, {1, 1, 4, 3});
  }
  for (int y = 0; y < Image.height(); ++y) {
    for (int x = 0; x < Image.width(); ++x) {
      QRgb expected = kUntouched;
      if (x >= 10 && x < 12 && y >= 20 && y < 22) {
        expected = bitmap.Pixels[static_cast<size_t>((y - 20 + 1) * 4 + (x - 10 + 1))];
      }
      ASSERT_EQ(Image.pixel(x, y), expected) << "pixel " << x << ", " << y;
    }
  }
}

TEST(QtCanvasColor, ToQColorReadsBlueGreenRed) {
  const QColor c = ToQColor(0x00336699);
  EXPECT_EQ(c.red(), 0x99);
  EXPECT_EQ(c.green(), 0x66);
  EXPECT_EQ(c.blue(), 0x33);
}

}  // namespace
}  // namespace zrv::qt
