// Dragging selected text within the editor, which runs the desktop's drag loop: the
// offscreen platform has none, so these tests run on a real X server (Xvfb).
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <string>
#include <vector>

#include "RequireXServer.h"
#include "WidgetFixture.h"

namespace zrv::test {
namespace {

class TWidgetDrag : public TWidgetTest {
 protected:
  void SetUp() override {
    ZRV_REQUIRE_X_SERVER();
    Show();
  }
  // Presses on `from` and moves the pointer past the drag distance, which starts the
  // drag; pointer events sent to the window while the drag runs take it to `to` and let go
  // there with `modifiers` held, as the user's hand would.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    QWindow* window = Window.windowHandle();
    const QPoint target = Widget.viewport()->mapTo(&Window, to);
    QTimer::singleShot(50, [=] {
      QTest::mouseMove(window, target - QPoint(1, 0));
      QTimer::singleShot(50, [=] {
        QTest::mouseMove(window, target);
        QTest::mouseRelease(window, Qt::LeftButton, modifiers, target);
      });
    });
    QTest::mousePress(Widget.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    const QPoint away = from + QPoint(0, 2 * QApplication::startDragDistance());
    QMouseEvent move(QEvent::MouseMove, away, Widget.viewport()->mapToGlobal(away), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Widget.viewport(), &move);
    QApplication::processEvents();
  }
};

TEST_F(TWidgetDrag, DraggingTheSelectionMovesItAndCtrlCopiesIt) {
  struct TCase {
    const char* What;
    Qt::KeyboardModifiers Modifiers;
    std::string After;
    std::vector<int32_t> Dropped;  // the selection over the dropped text
  };
  const TCase cases[] = {
      {"a plain drop moves the word", Qt::NoModifier, "alpha gamma beta", {1, 12, 1, 17}},
      {"with Ctrl a copy goes there", Qt::ControlModifier, "alpha beta gamma beta",
       {1, 17, 1, 22}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    SetText({"alpha beta gamma"});
    Editor.SetSelection(1, 6, 1, 11, true);  // " beta"
    Drag(CellCentre(1, 8), CaretPoint(1, 17), c.Modifiers);
    EXPECT_EQ(Line(1), c.After);
    EXPECT_EQ(Selection(), c.Dropped);
    Editor.Undo();
    EXPECT_EQ(Line(1), "alpha beta gamma") << "one undo step";
    Editor.Clear(true);
  }
}

TEST_F(TWidgetDrag, ADropOntoTheSelectionItselfChangesNothing) {
  SetText({"alpha beta gamma"});
  Editor.SetSelection(1, 6, 1, 11, true);
  Drag(CellCentre(1, 8), CaretPoint(1, 10), Qt::NoModifier);
  EXPECT_EQ(Line(1), "alpha beta gamma");
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1, 6, 1, 11}));
  EXPECT_FALSE(Editor.Modified());
}

}  // namespace
}  // namespace zrv::test
