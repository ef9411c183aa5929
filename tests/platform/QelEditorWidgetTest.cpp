// The editor widget as a user works it: keys and clicks sent through Qt, the results read
// from the editor and from what the window painted.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "CodePage1252.h"
#include "QtFonts.h"
#include "WidgetFixture.h"

namespace zrv::test {
namespace {

using TWidget = TWidgetTest;

// --- Keys ---------------------------------------------------------------------------------

TEST_F(TWidget, WordStarSequencesMoveOrFailIntoAnOrdinaryKey) {
  UseWordStar();
  Show();
  SetText({"sphere {"});
  Key(Qt::Key_End);  // the Default table still serves the keys WordStar leaves alone
  ASSERT_EQ(Caret(), std::make_pair(1, 9));

  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_S);
  EXPECT_EQ(Line(1), "sphere {");
  EXPECT_EQ(Caret(), std::make_pair(1, 1)) << "Ctrl+Q S goes to the start of the line";

  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_W);
  EXPECT_EQ(Line(1), "wsphere {") << "Ctrl+Q W is no command: W types its letter";
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TWidget, WordStarCtrlPThenCtrlSInsertsNothing) {
  UseWordStar();
  Show();
  SetText({"box"});
  Editor.SetCaretPosition(1, 3);
  Key(Qt::Key_P, Qt::ControlModifier);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Line(1), "box");
  EXPECT_EQ(Caret(), std::make_pair(1, 3));
}

TEST_F(TWidget, KeysOfTheActiveTablesComeBeforeTheWindowsShortcutsButAfterItsMenus) {
  // Ctrl+Q is a window-wide shortcut; Ctrl+K is the shortcut of a menu entry.
  QAction windowAction(&Window);
  windowAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  Window.addAction(&windowAction);
  QMenuBar bar(&Window);
  QMenu* menu = bar.addMenu(QStringLiteral("&Block"));
  QAction* menuAction = menu->addAction(QStringLiteral("&Mark"));
  menuAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  int windowTriggered = 0;
  int menuTriggered = 0;
  QObject::connect(&windowAction, &QAction::triggered, [&] { ++windowTriggered; });
  QObject::connect(menuAction, &QAction::triggered, [&] { ++menuTriggered; });
  Show();
  SetText({"abc", "def"});
  Editor.SetCaretPosition(1, 3);

  Key(Qt::Key_Q, Qt::ControlModifier);  // the Default table has no Ctrl+Q
  EXPECT_EQ(windowTriggered, 1);

  UseWordStar();
  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_S);
  EXPECT_EQ(windowTriggered, 1) << "Ctrl+Q starts a WordStar sequence";
  EXPECT_EQ(Caret(), std::make_pair(1, 1));

  Key(Qt::Key_K, Qt::ControlModifier);  // WordStar's block prefix, but the menu's first
  EXPECT_EQ(menuTriggered, 1);
  menuAction->setEnabled(false);
  Key(Qt::Key_K, Qt::ControlModifier);
  Key(Qt::Key_1);  // Ctrl+K 1: bookmark 1 at the caret
  EXPECT_EQ(menuTriggered, 1) << "a disabled entry leaves the key to the editor";
  EXPECT_EQ(Line(1), "abc");
  Editor.SetCaretPosition(2, 2);
  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_1);  // Ctrl+Q 1: back to bookmark 1
  EXPECT_EQ(Caret(), std::make_pair(1, 1));
}

TEST_F(TWidget, TabAndEnterFallBackWhenNoTableMapsThem) {
  Controller.EntryCommands().ClearTables();
  Controller.EntryCommands().CreateTable("Nothing", true);
  Show();
  SetText({"ab"});
  Editor.SetCaretPosition(1, 2);

  Editor.SetWantTab(false);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Line(1), "ab") << "without WantTab the form has the Tab key";

  Widget.setFocus();
  Editor.SetWantTab(true);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Line(1), "a\tb");
  Key(Qt::Key_Return);
  EXPECT_EQ(Editor.LineCount(), 2);
  EXPECT_EQ(Line(1), "a") << "the line's trailing blanks go as it is ended";
  EXPECT_EQ(Line(2), "b");
  EXPECT_EQ(Caret(), std::make_pair(2, 1));
}

TEST_F(TWidget, AltBackspaceChangesNothing) {
  Show();
  SetText({"torus"});
  Editor.SetCaretPosition(1, 4);
  Key(Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(Line(1), "torus");
  EXPECT_EQ(Caret(), std::make_pair(1, 4));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Line(1), "tous") << "plain Backspace still deletes";
}

TEST_F(TWidget, TypedCharactersGoInAsWindows1252Bytes) {
  Show();
  SetText({""});
  Type(QStringLiteral("a\u00e9\u20ac"));
  EXPECT_EQ(Line(1), "a\xe9\x80");
  EXPECT_EQ(Widget.Beeps, 0);

  Type(QStringLiteral("\u4e2d\u0100"));
  EXPECT_EQ(Line(1), "a\xe9\x80") << "characters without a byte are refused";
  EXPECT_EQ(Widget.Beeps, 2);
}

TEST_F(TWidget, OverwriteModeCarriesOverToTheNextEditorOfTheController) {
  TQelTextFileEditor second(&Form);
  TCountingWidget secondWidget(second, &Window);
  Window.layout()->addWidget(&secondWidget);
  Show();
  SetText({"abc"});
  ASSERT_TRUE(Editor.InsertMode());
  Key(Qt::Key_Insert);
  EXPECT_FALSE(Editor.InsertMode());

  secondWidget.setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(secondWidget.hasFocus());
  EXPECT_FALSE(second.InsertMode());
  QTest::keyClick(&secondWidget, Qt::Key_X);
  QTest::keyClick(&secondWidget, Qt::Key_Insert);
  EXPECT_TRUE(second.InsertMode());

  Widget.setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Editor.InsertMode()) << "and back again";
}

TEST_F(TWidget, ExceptionsFromTheEditorBecomeAnErrorMessage) {
  Show();
  SetText({"abc"});
  Editor.SetByteLimit(3);
  Type(QStringLiteral("x"));
  EXPECT_EQ(Line(1), "abc");
  EXPECT_EQ(Errors.size(), 1u);
}

// --- Mouse --------------------------------------------------------------------------------

TEST_F(TWidget, ClickOnAnEmptyEditorOnlyTakesTheFocus) {
  Show(false);
  ASSERT_FALSE(Widget.hasFocus());
  Click(CellCentre(1, 3));
  EXPECT_TRUE(Widget.hasFocus());
  EXPECT_FALSE(Editor.MouseCaptured());
  EXPECT_EQ(Caret(), std::make_pair(1, 1));
}

TEST_F(TWidget, ClickPlacesAndShiftClickExtends) {
  Show();
  SetText({"camera {", "  location <0, 2, -3>", "}"});
  Click(CaretPoint(1, 3));
  EXPECT_EQ(Caret(), std::make_pair(1, 3));
  EXPECT_FALSE(Editor.MouseCaptured()) << "the button came up";
  Click(CaretPoint(2, 7), Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1, 3, 2, 7}));
  Click(CaretPoint(1, 1), Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1, 1, 1, 3})) << "from the same anchor";
}

TEST_F(TWidget, MarginClickSelectsTheLineWithItsBreak) {
  Show();
  SetText({"one", "two", "three"});
  Click(MarginPoint(2));
  EXPECT_TRUE(Editor.InMargin());
  EXPECT_EQ(Selection(), (std::vector<int32_t>{2, 1, 3, 1}));
  EXPECT_EQ(Widget.viewport()->cursor().shape(), Qt::BitmapCursor) << "the margin arrow";
  Click(MarginPoint(3), Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{2, 1, 3, 6})) << "to the end of the last line";
  QTest::mouseMove(Widget.viewport(), CellCentre(1, 2));
  EXPECT_FALSE(Editor.InMargin());
  EXPECT_EQ(Widget.viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(TWidget, DoubleClickSelectsTheWordAndTheBlanksAfterIt) {
  Show();
  SetText({"foo  bar"});
  struct TCase {
    int32_t Col;
    std::vector<int32_t> Expected;
  };
  const TCase cases[] = {
      {2, {1, 1, 1, 6}},  // on foo: foo and the two spaces
      {4, {1, 1, 1, 6}},  // on a space: the word before it
      {5, {1, 1, 1, 6}},
      {7, {1, 6, 1, 9}},  // bar
  };
  for (const TCase& c : cases) {
    DoubleClick(CaretPoint(1, c.Col));
    EXPECT_EQ(Selection(), c.Expected) << "column " << c.Col;
  }
}

TEST_F(TWidget, DoubleClickInTheMarginSelectsTheParagraphWithoutItsBreak) {
  Show();
  SetText({"#declare R = 1;", "sphere { 0, R }"});
  DoubleClick(MarginPoint(1));
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1, 1, 1, 16}));
}

TEST_F(TWidget, DraggingAboveTheWindowScrollsUpToTheFirstLine) {
  Show();
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i)
    lines.push_back("line " + std::to_string(i));
  SetText(lines);
  Editor.SetTopLine(30);
  QApplication::processEvents();
  ASSERT_EQ(Editor.TopLine(), 30);

  QTest::mousePress(Widget.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(32, 3));
  QTest::mouseMove(Widget.viewport(), QPoint(CellCentre(32, 3).x(), -10));
  // The window keeps stepping by itself while the pointer stays outside.
  for (int i = 0; i < 400 && Editor.TopLine() > 1; ++i)
    QTest::qWait(10);
  EXPECT_EQ(Editor.TopLine(), 1);
  EXPECT_EQ(Caret().first, 1);
  QTest::mouseRelease(Widget.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(CellCentre(1, 3).x(), -10));
  EXPECT_FALSE(Editor.MouseCaptured());
  EXPECT_EQ(Selection()[2], 32) << "the selection reaches back to where the drag began";
}

TEST_F(TWidget, ADragWhoseReleaseWentElsewhereEnds) {
  Show();
  SetText({"one two three", "four five six", "seven eight nine"});
  QTest::mousePress(Widget.viewport(), Qt::LeftButton, Qt::NoModifier, CaretPoint(1, 1));
  QTest::mouseMove(Widget.viewport(), CaretPoint(1, 4));
  ASSERT_TRUE(Editor.MouseCaptured());
  // A box that opens during the drag takes the focus, and the release with it.
  Other.setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(Editor.MouseCaptured());
  Widget.setFocus();
  QApplication::processEvents();
  const std::vector<int32_t> before = Selection();
  // The pointer moves on with no button held: nothing more is selected.
  QMouseEvent move(QEvent::MouseMove, QPointF(CaretPoint(3, 5)),
                   QPointF(Widget.viewport()->mapToGlobal(CaretPoint(3, 5))), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Widget.viewport(), &move);
  EXPECT_EQ(Selection(), before);
}

// --- Clipboard and the screen ---------------------------------------------------------------

TEST_F(TWidget, ByteEightyIsTheEuroSignOnScreenAndOnTheClipboard) {
  Show();
  SetText({"\x80 5"});
  Editor.SelectAll(true);
  Editor.CopyToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\u20ac 5"));

  TQelTextFileEditor other(&Form);
  TCountingWidget otherWidget(other, &Window);
  other.PasteFromClipboard();
  EXPECT_EQ(other.GetLine(1), "\x80 5");

  // The cell of the byte shows the euro sign as the font draws it.
  Widget.clearFocus();  // no caret over the cell
  QApplication::processEvents();
  const QImage shown = Widget.viewport()->grab().toImage();
  const QRect cell(Editor.LeftMargin(), 0, Editor.CharWidth(), Editor.LineHeight());
  QImage expected(cell.size(), QImage::Format_ARGB32);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    painter.setFont(qt::ToQFont(Editor.FixedFont().Font()));
    painter.setPen(Qt::black);
    painter.drawText(0, qt::MetricsOf(painter.font()).Ascent, QStringLiteral("\u20ac"));
  }
  const auto ink = [](const QImage& image, int x, int y) {
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
  };
  const QImage shownCell = shown.copy(cell);
  int32_t inkShown = 0;
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x)
      inkShown += ink(shownCell, x, y);
  // The row may put the baseline a pixel lower than a bare drawText does.
  int32_t bestSame = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      int32_t same = 0;
      for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
          same += ink(shownCell, x, y) && ink(expected, x - dx, y - dy);
      bestSame = std::max(bestSame, same);
    }
  }
  ASSERT_GT(inkShown, 4);
  EXPECT_GE(bestSame * 10, inkShown * 8) << "most ink where the font puts the euro sign";
}

TEST_F(TWidget, ScrollingOneLineRepaintsOnlyTheUncoveredStrip) {
  Show(false);  // no caret to repaint
  std::vector<std::string> lines(200, "#declare Radius = 1.5;");
  SetText(lines);
  QApplication::processEvents();
  const int before = Widget.PaintCount();
  Widget.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QApplication::processEvents();
  ASSERT_EQ(Editor.TopLine(), 2);
  ASSERT_GT(Widget.PaintCount(), before);
  const QRect painted = Widget.LastPaintRect();
  EXPECT_LE(painted.height(), 2 * Editor.LineHeight());
  EXPECT_GE(painted.top(), Widget.viewport()->height() - 2 * Editor.LineHeight());
}

TEST_F(TWidget, ScrollBarsFollowTheEditor) {
  Show();
  std::vector<std::string> lines(300, "x");
  SetText(lines);
  QApplication::processEvents();
  QScrollBar* bar = Widget.verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QApplication::processEvents();
  EXPECT_EQ(Editor.TopLine(), 1 + Editor.VisibleRows());
  EXPECT_EQ(bar->value(), Editor.TopLine());
  Key(Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), Editor.TopLine()) << "the bar follows the keyboard too";
  EXPECT_EQ(bar->pageStep(), Editor.VisibleRows()) << "a page is the window's rows";
  Key(Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  QApplication::processEvents();
  EXPECT_GT(Editor.TopLine(), 250);
  EXPECT_EQ(bar->value(), Editor.TopLine() / Editor.VertScrollScale());
}

}  // namespace
}  // namespace zrv::test
