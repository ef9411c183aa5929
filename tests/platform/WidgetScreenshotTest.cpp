// A picture of the editor on a real X server: a file with a selection, a tab, a bookmark
// and the block caret of overwrite mode. The picture is saved for people to look at, and
// the test checks the pixels that show each of those.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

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
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
#ifdef ZRV_REQUIRE_ALL_TESTS
    FAIL() << "needs an X server (run under xvfb-run), and every test must run here";
#else
    GTEST_SKIP() << "needs an X server (run under xvfb-run)";
#endif
  }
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

}  // namespace
}  // namespace zrv::test
