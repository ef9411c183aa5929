// Pressing on selected text and dropping text on the editor widget, and zooming with Ctrl
// and the wheel, through real mouse, wheel and drop events. A drag itself needs the
// desktop's drag loop: WidgetDragX11Test.cpp.
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QWheelEvent>

#include "WidgetFixture.h"

namespace zrv::test {
namespace {

using TWidgetDrag = TWidgetTest;

// Text dragged in from another program: enter, move and drop at `at`. Returns whether the
// widget took the drop.
bool DropFromElsewhere(QWidget& viewport, const QMimeData& data, QPoint at) {
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(&viewport, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&viewport, &move);
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&viewport, &drop);
  return drop.isAccepted();
}

TEST_F(TWidgetDrag, APressOnTheSelectionWithoutMovingPlacesTheCaretAsAClick) {
  Show();
  SetText({"alpha beta gamma"});
  Editor.SetSelection(1, 7, 1, 11, true);
  QTest::mousePress(Widget.viewport(), Qt::LeftButton, Qt::NoModifier, CaretPoint(1, 9));
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1, 7, 1, 11})) << "kept while the press waits";
  QTest::mouseRelease(Widget.viewport(), Qt::LeftButton, Qt::NoModifier, CaretPoint(1, 9));
  EXPECT_EQ(Selection(), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Caret(), std::make_pair(1, 9));
  EXPECT_FALSE(Editor.MouseCaptured());
  EXPECT_EQ(Line(1), "alpha beta gamma");
}

TEST_F(TWidgetDrag, TextFromAnotherProgramGoesInWhereItIsDroppedAsOneUndoStep) {
  Show();
  SetText({"sphere {", "}"});
  QMimeData data;
  data.setText(QString::fromUtf8("<0, 1, 0>\n1 \u00e9"));
  ASSERT_TRUE(DropFromElsewhere(*Widget.viewport(), data, CaretPoint(1, 8)));
  EXPECT_EQ(Line(1), "sphere <0, 1, 0>");
  EXPECT_EQ(Line(2), "1 \xE9{");
  Editor.Undo();
  EXPECT_EQ(Line(1), "sphere {");
  EXPECT_EQ(Line(2), "}");
}

TEST_F(TWidgetDrag, FilesDroppedOnTheEditorAreLeftToTheWindow) {
  Show();
  SetText({"text"});
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/scene.zrv"))});
  data.setText(QStringLiteral("/tmp/scene.zrv"));
  EXPECT_FALSE(DropFromElsewhere(*Widget.viewport(), data, CaretPoint(1, 2)));
  EXPECT_EQ(Line(1), "text");
}

TEST_F(TWidgetDrag, CtrlAndTheWheelAskForZoomInsteadOfScrolling) {
  Show();
  SetText(std::vector<std::string>(100, "x"));
  QSignalSpy zoom(&Widget, &qt::QelEditorWidget::ZoomRequested);
  const QPointF at(Widget.viewport()->rect().center());
  const auto turn = [&](int delta) {
    QWheelEvent wheel(at, Widget.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget.viewport(), &wheel);
  };
  turn(120);
  turn(-240);
  turn(60);  // half a notch waits for the other half
  ASSERT_EQ(zoom.count(), 2);
  EXPECT_EQ(zoom.at(0).at(0).toInt(), 1);
  EXPECT_EQ(zoom.at(1).at(0).toInt(), -2);
  turn(60);
  ASSERT_EQ(zoom.count(), 3);
  EXPECT_EQ(zoom.at(2).at(0).toInt(), 1);
  EXPECT_EQ(Editor.TopLine(), 1) << "the text did not scroll";
}

}  // namespace
}  // namespace zrv::test
