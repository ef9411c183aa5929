// A picture of the editor on a real X server: a file with a selection, a tab, a bookmark
// and the block caret of overwrite mode. The picture is saved for people to look at, and
// the test checks the pixels that show each of those.
#include <QDir>
#include <QPalette>
#include <cstdlib>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "RequireXServer.h"
#include "WidgetFixture.h"

namespace zrv::test {
namespace {

using TWidgetScreenshot = TWidgetTest;

// Dark pixels in a rectangle of `image`.
int32_t InkIn(const QImage& image, const QRect& r) {
  int32_t n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      n += qGray(image.pixel(x, y)) < 100;
  return n;
}

TEST_F(TWidgetScreenshot, SelectionTabBookmarkAndBlockCaret) {
  ZRV_REQUIRE_X_SERVER();
  Window.move(0, 0);
  Show();
  SetText({"// ball.zrv", "sphere {", "\t<0, 1, 2>, 0.5", "  pigment { color rgb <1, 0, 0> }",
           "}"});
  Editor.SetCaretPosition(2, 1);
  Editor.SetMarker(3);  // beside line 2
  Editor.SetSelection(4, 3, 4, 10, true);  // "pigment"
  Key(Qt::Key_Insert);                     // overwrite: the block caret
  ASSERT_FALSE(Editor.InsertMode());
  Platform.Caret().SetBlinkTime(0);  // steady, so that the picture always has it
  QApplication::processEvents();
  QTest::qWait(100);

  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const QString dir = QStringLiteral(ZRV_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  ASSERT_TRUE(screen.save(dir + QStringLiteral("/widget.png")));

  const QPoint origin = Widget.viewport()->mapToGlobal(QPoint(0, 0));
  const auto cellRect = [&](int32_t line, int32_t col) {
    const QPoint c = CellCentre(line, col) + origin;
    return QRect(c.x() - Editor.CharWidth() / 2, c.y() - Editor.LineHeight() / 2,
                 Editor.CharWidth(), Editor.LineHeight());
  };
  // The tab: "<" is drawn at column 9, nothing before it.
  EXPECT_GT(InkIn(screen, cellRect(3, 9)), 0);
  EXPECT_EQ(InkIn(screen, cellRect(3, 2).united(cellRect(3, 8))), 0);
  // The selection: the highlight colour behind "pigment", not behind the blanks before it.
  const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
  EXPECT_EQ(QColor(screen.pixel(cellRect(4, 5).topLeft())), highlight);
  EXPECT_NE(QColor(screen.pixel(cellRect(4, 1).topLeft())), highlight);
  // The bookmark: a glyph in the margin beside line 2.
  const QRect margin(origin.x(), cellRect(2, 1).top(), Editor.LeftMargin() - 1,
                     Editor.LineHeight());
  EXPECT_GT(InkIn(screen, margin), 0);
  // The block caret, at the selection's end: the blank cell after "pigment" inverted.
  const QRect caret = cellRect(4, 10);
  EXPECT_GT(InkIn(screen, caret), caret.width() * caret.height() / 2);
}

// Pixels in a rectangle of `image` that stand out from `paper` (a clear difference in grey).
int32_t ContrastIn(const QImage& image, const QRect& r, const QColor& paper) {
  int32_t n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      n += std::abs(qGray(image.pixel(x, y)) - qGray(paper.rgb())) > 80;
  return n;
}

int32_t Distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
         std::abs(a.blue() - b.blue());
}

QPalette DarkPalette() {
  QPalette dark = QGuiApplication::palette();
  dark.setColor(QPalette::Window, QColor(0x2D, 0x2D, 0x2D));
  dark.setColor(QPalette::WindowText, QColor(0xDC, 0xDC, 0xDC));
  dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  dark.setColor(QPalette::Text, QColor(0xDC, 0xDC, 0xDC));
  dark.setColor(QPalette::Highlight, QColor(0x26, 0x4F, 0x78));
  dark.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
  return dark;
}

// Line numbers beside a bookmark and the current line's tint, on the desktop's light
// palette and on a dark one. Each picture is saved; the pixels show the numbers readable,
// the tint slight but there, the other lines on the plain background.
TEST_F(TWidgetScreenshot, LineNumbersAndTheCurrentLineOnLightAndDarkPalettes) {
  ZRV_REQUIRE_X_SERVER();
  const QPalette light = QGuiApplication::palette();
  Window.move(0, 0);
  Show();
  Editor.SetShowLineNumbers(true);
  Editor.SetHighlightCurrentLine(true);
  SetText({"// ball.zrv", "camera {", "  location <0, 2, -3>", "  look_at <0, 1, 2>", "}",
           "light_source { <2, 4, -3> color rgb 1 }", "sphere {", "  <0, 1, 2>, 2",
           "  pigment { color rgb <1, 0, 0> }", "}", "plane { y, 0", "  pigment { checker } }"});
  Editor.SetCaretPosition(5, 1);
  Editor.SetMarker(2);  // beside line 5
  Editor.SetCaretPosition(3, 1);
  Platform.Caret().SetBlinkTime(0);

  for (const auto& [name, palette] : {std::pair{"light", light}, std::pair{"dark", DarkPalette()}}) {
    SCOPED_TRACE(name);
    QApplication::setPalette(palette);
    Editor.InvalidateAll(true);
    QApplication::processEvents();
    QTest::qWait(100);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString dir = QStringLiteral(ZRV_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    ASSERT_TRUE(screen.save(dir + QStringLiteral("/widget-margin-%1.png").arg(name)));

    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const QPoint origin = Widget.viewport()->mapToGlobal(QPoint(0, 0));
    const auto rowRect = [&](int32_t line, int32_t left, int32_t right) {
      const int32_t top = (line - Editor.TopLine()) * Editor.LineHeight();
      return QRect(origin.x() + left, origin.y() + top, right - left, Editor.LineHeight());
    };
    const int32_t numbersLeft = Editor.LeftMargin();
    const int32_t numbersRight = Editor.TextLeft() - Editor.CharWidth();
    // Every line's number stands out from the background, two digits as well as one.
    for (const int32_t line : {1, 3, 12})
      EXPECT_GT(ContrastIn(screen, rowRect(line, numbersLeft, numbersRight), base), 5) << line;
    // The bookmark glyph keeps its place left of the numbers.
    EXPECT_GT(InkIn(screen, rowRect(5, 0, Editor.LeftMargin() - 1)), 0);
    // The current line: a tint a little way from the background toward the text, right of
    // the text's end; the text on it still stands out.
    const int32_t textLeft = Editor.TextLeft();
    const int32_t pastText = textLeft + 40 * Editor.CharWidth();
    const QColor tint(screen.pixel(rowRect(3, pastText, pastText + 1).topLeft() + QPoint(0, 2)));
    EXPECT_NE(tint, base);
    EXPECT_LT(Distance(tint, base) * 5, Distance(tint, text));
    EXPECT_GT(ContrastIn(screen, rowRect(3, textLeft, textLeft + 20 * Editor.CharWidth()), tint),
              10);
    // Another line: the plain background.
    EXPECT_EQ(QColor(screen.pixel(rowRect(4, pastText, pastText + 1).topLeft() + QPoint(0, 2))),
              base);
  }
  QApplication::setPalette(light);
}

}  // namespace
}  // namespace zrv::test
