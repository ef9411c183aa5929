// The caret on a screen with two device pixels to each pixel of the window: a thin caret is as thin as on a plain screen, in device
// pixels, and sits on the boundary before its character instead of reaching into the one
// before it.
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <set>

#include "WidgetFixture.h"

namespace zrv::test {
namespace {

// Before main() makes the application: every window of this program is at twice the scale.
const bool kScaledTwice = qputenv("QT_SCALE_FACTOR", "2");

using TScaledCaret = TWidgetTest;

// The device-pixel columns where two grabs of the viewport differ.
std::set<int> ChangedColumns(const QImage& a, const QImage& b) {
  std::set<int> columns;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) columns.insert(x);
  return columns;
}

TEST_F(TScaledCaret, AThinCaretStraddlesTheBoundaryInDevicePixels) {
  ASSERT_TRUE(kScaledTwice);
  ASSERT_EQ(Widget.devicePixelRatio(), 2);
  Show();
  SetText({"mmmm"});
  ISystemCaret* caret = Services().Caret;
  ASSERT_NE(caret, nullptr);
  caret->SetBlinkTime(0);

  struct TCase {
    int32_t Width;
    int Left;  // device pixels from the boundary
  };
  for (const TCase c : {TCase{1, -1}, TCase{2, -1}}) {
    Editor.CaretIns().SetCaretWidth(c.Width);
    Editor.SetCaretPosition(1, 3);
    QApplication::processEvents();
    caret->Show();
    const QImage shown = Widget.viewport()->grab().toImage();
    caret->Hide();
    const QImage hidden = Widget.viewport()->grab().toImage();
    caret->Show();

    const int boundary = 2 * (Editor.LeftMargin() + 2 * Editor.CharWidth());
    std::set<int> expected;
    for (int x = boundary + c.Left; x < boundary + c.Left + c.Width; ++x) expected.insert(x);
    EXPECT_EQ(ChangedColumns(shown, hidden), expected) << "caret " << c.Width << " px wide";
  }
}

}  // namespace
}  // namespace zrv::test
