// Text dragged over the editor near an edge scrolls the text, through real drag events:
// faster nearer the edge, only while the drag hovers there, and a drop lands in the text
// that scrolled under the pointer.
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>

#include "WidgetFixture.h"

namespace zrv::test {
namespace {

constexpr int kTick = qt::QelEditorWidget::kDropScrollMs;

class TDropScroll : public TWidgetTest {
 protected:
  void SetUp() override {
    Show();
    std::vector<std::string> lines;
    for (int i = 1; i <= 300; ++i)
      lines.push_back("line " + std::to_string(i) + " " + std::string(150, '.'));
    SetText(lines);
    Data.setText(QStringLiteral("X"));
  }

  // A drag from another program enters the window at `at`, or moves there.
  void Enter(QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Widget.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
  }
  void Hover(QPoint at) {
    QDragMoveEvent move(at, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Widget.viewport(), &move);
    ASSERT_TRUE(move.isAccepted());
  }
  void Leave() {
    QDragLeaveEvent leave;
    QApplication::sendEvent(Widget.viewport(), &leave);
  }
  bool Drop(QPoint at) {
    QDropEvent drop(at, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Widget.viewport(), &drop);
    return drop.isAccepted();
  }

  // The rows (or, with `columns`, the columns) the first tick scrolled, negative up or
  // left; 0 when nothing scrolled within a second. The timer fires at most once per pass
  // of the event loop, so the first change seen is one tick's.
  int32_t FirstTick(bool columns = false) {
    const auto where = [&] { return columns ? Editor.HorzOffset() : Editor.TopLine(); };
    const int32_t before = where();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
      QApplication::processEvents();
      if (where() != before) return where() - before;
      QTest::qSleep(2);
    }
    return 0;
  }
  // Whether the view stays where it is for several ticks.
  bool StaysPut() {
    const int32_t top = Editor.TopLine();
    const int32_t left = Editor.HorzOffset();
    QTest::qWait(4 * kTick);
    return Editor.TopLine() == top && Editor.HorzOffset() == left;
  }

  int Height() const { return Widget.viewport()->height(); }
  int Width() const { return Widget.viewport()->width(); }
  QPoint Middle() const { return Widget.viewport()->rect().center(); }

  QMimeData Data;
};

TEST_F(TDropScroll, HoveringNearAnEdgeScrollsThatWayFasterNearerTheEdge) {
  const int x = Middle().x();
  const int y = Middle().y();
  const int row = Editor.LineHeight();
  constexpr int fastest = qt::QelEditorWidget::kDropScrollFastest;
  const struct {
    const char* What;
    QPoint At;
    bool Columns;
    int32_t Tick;
  } cases[] = {
      {"just inside the bottom margin", {x, Height() - row + 2}, false, 1},
      {"on the bottom edge", {x, Height() - 1}, false, fastest},
      {"just inside the top margin", {x, row - 3}, false, -1},
      {"on the top edge", {x, 0}, false, -fastest},
      {"on the right edge", {Width() - 1, y}, true, fastest},
      {"on the left edge, scrolled sideways", {0, y}, true, -fastest},
  };
  Editor.SetTopLine(100);
  Enter(Middle());
  EXPECT_TRUE(StaysPut()) << "away from the edges";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Hover(c.At);
    EXPECT_EQ(FirstTick(c.Columns), c.Tick);
    Hover(Middle());
    EXPECT_TRUE(StaysPut());
  }
  Leave();
}

TEST_F(TDropScroll, NothingScrollsWhereTheTextEnds) {
  Enter(Middle());
  Hover({Middle().x(), 0});
  EXPECT_TRUE(StaysPut()) << "at the top line";
  Hover({0, Middle().y()});
  EXPECT_TRUE(StaysPut()) << "not scrolled sideways";
  Leave();
}

TEST_F(TDropScroll, ScrollingStopsWhenTheDragLeavesAndADropLandsUnderThePointer) {
  const QPoint bottom(Editor.TextLeft() + 1, Height() - 1);
  Enter(Middle());
  Hover(bottom);
  ASSERT_GT(FirstTick(), 0);
  Leave();
  EXPECT_TRUE(StaysPut()) << "after the drag left";

  Enter(bottom);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Editor.TopLine() >= 40; }, 5000));
  // The pointer comes up into the text and lets go at the start of a row.
  const QPoint at(Editor.TextLeft() + 1, Editor.LineHeight() * 3 + Editor.LineHeight() / 2);
  const int32_t line = Editor.TopLine() + 3;
  const std::string before = Line(line);
  Hover(at);
  ASSERT_TRUE(Drop(at));
  EXPECT_EQ(Line(line), "X" + before);
  EXPECT_EQ(Line(line - 1), "line " + std::to_string(line - 1) + " " + std::string(150, '.'));
  EXPECT_TRUE(StaysPut()) << "after the drop";
}

}  // namespace
}  // namespace zrv::test
