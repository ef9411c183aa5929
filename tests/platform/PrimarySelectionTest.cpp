// The primary selection, which X11 has and the offscreen platform has not: these tests run
// on a real X server (Xvfb). Selected text becomes the primary selection, and a middle
// click pastes the primary selection where it is clicked.
#include <QClipboard>
#include <QGuiApplication>

#include "WidgetFixture.h"

namespace zrv::test {
namespace {

class TPrimarySelection : public TWidgetTest {
 protected:
  void SetUp() override {
    if (!QGuiApplication::clipboard()->supportsSelection()) {
#ifdef ZRV_REQUIRE_ALL_TESTS
      FAIL() << "no primary selection on " << QGuiApplication::platformName().toStdString()
             << ", and every test must run here";
#else
      GTEST_SKIP() << "no primary selection on " << QGuiApplication::platformName().toStdString()
                   << " (run under xvfb-run)";
#endif
    }
    Show();
  }

  static QString Primary() { return QGuiApplication::clipboard()->text(QClipboard::Selection); }
  static void SetPrimary(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
  }
  // Waits until the primary selection holds `expected` (the editor hands a selection
  // over once it rests); what it holds at the end.
  static QString WaitForPrimary(const QString& expected) {
    for (int i = 0; i < 100 && Primary() != expected; ++i)
      QTest::qWait(10);
    return Primary();
  }
  void MiddleClick(QPoint at) { QTest::mouseClick(Widget.viewport(), Qt::MiddleButton, {}, at); }
};

TEST_F(TPrimarySelection, SelectedTextBecomesThePrimarySelection) {
  SetText({"#declare R = 1;", "sphere { 0, R }", "// \x80 5"});
  SetPrimary(QStringLiteral("from another program"));

  QTest::mousePress(Widget.viewport(), Qt::LeftButton, {}, CaretPoint(1, 10));
  QTest::mouseMove(Widget.viewport(), CaretPoint(1, 15));
  QTest::mouseRelease(Widget.viewport(), Qt::LeftButton, {}, CaretPoint(1, 15));
  EXPECT_EQ(WaitForPrimary(QStringLiteral("R = 1")), QStringLiteral("R = 1")) << "a drag";

  Editor.SetCaretPosition(2, 1);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_End, Qt::ShiftModifier);
  const QString lines = QStringLiteral("sphere { 0, R }\n// \u20ac 5");
  EXPECT_EQ(WaitForPrimary(lines), lines) << "keys; line ends and characters as on the desktop";

  Key(Qt::Key_Right);
  QTest::qWait(3 * qt::QelEditorWidget::kPrimarySelectionDelayMs);
  EXPECT_EQ(Primary(), lines) << "the selection goes, the primary selection stays";
}

TEST_F(TPrimarySelection, AMiddleClickPastesThePrimarySelectionWhereItIsClicked) {
  SetText({"sphere {", "}"});
  Editor.SetSelection(1, 1, 1, 7, true);  // "sphere", which the click leaves alone
  QApplication::processEvents();
  SetPrimary(QStringLiteral("\u20ac 0, 1\nbox { 1 } "));
  MiddleClick(CaretPoint(2, 1));
  EXPECT_EQ(Line(1), "sphere {");
  EXPECT_EQ(Line(2), "\x80 0, 1");
  EXPECT_EQ(Line(3), "box { 1 } }");
  EXPECT_EQ(Caret(), std::make_pair(3, 11)) << "after the pasted text";
  EXPECT_EQ(Selection(), (std::vector<int32_t>{0, 0, 0, 0}));

  Editor.Undo();
  EXPECT_EQ(Editor.LineCount(), 2) << "one undo takes the paste back";
}

TEST_F(TPrimarySelection, AMiddleClickRightAfterSelectingPastesTheNewSelection) {
  SetText({"torus", ""});
  SetPrimary(QStringLiteral("old"));
  Key(Qt::Key_End, Qt::ShiftModifier);
  MiddleClick(CaretPoint(2, 1));  // sooner than the selection would be handed over
  EXPECT_EQ(Line(2), "torus");
}

TEST_F(TPrimarySelection, AReadOnlyTextTakesNoPaste) {
  SetText({"sphere {", "}"});
  Editor.SetReadOnly(true);
  SetPrimary(QStringLiteral("box"));
  MiddleClick(CaretPoint(2, 1));
  EXPECT_EQ(Line(2), "}");
}

}  // namespace
}  // namespace zrv::test
