// The editor widget as a user works it: keys and clicks sent through Qt, the results read
// from the editor and from what the window painted.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <utility>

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
  // End in the eight-character line "sphere {" puts the caret one past its last character, at
  // column 9, because columns count from 1.
  ASSERT_EQ(Caret(), std::make_pair(1, 9));

  // Ctrl+Q only waits for a second key here, and that key decides what happens. The line must not
  // change, and the caret must go from column 9 to column 1.
  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_S);
  EXPECT_EQ(Line(1), "sphere {");
  EXPECT_EQ(Caret(), std::make_pair(1, 1)) << "Ctrl+Q S goes to the start of the line";

  // A second key that completes no sequence ends the wait and is typed as itself. The w lands at
  // column 1, where Ctrl+Q S left the caret.
  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_W);
  EXPECT_EQ(Line(1), "wsphere {") << "Ctrl+Q W is no command: W types its letter";

  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_L);
  EXPECT_EQ(Line(1), "wsphere {") << "Ctrl+Q L is a command, though not of this editor";
  // The known but unperformed Ctrl+Q L must not be reported as an error either.
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TWidget, WordStarCtrlPThenCtrlSInsertsNothing) {
  UseWordStar();
  Show();
  SetText({"box"});
  Editor.SetCaretPosition(1, 3);
  // Ctrl+P waits for a key to take literally. A control key after it must neither insert its
  // control character nor move the caret, so the text and column 3 stay as they were.
  Key(Qt::Key_P, Qt::ControlModifier);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Line(1), "box");
  EXPECT_EQ(Caret(), std::make_pair(1, 3));
}

TEST_F(TWidget, KeysOfTheActiveTablesComeBeforeTheWindowsShortcutsButAfterItsMenus) {
  // Ctrl+Q is a window-wide shortcut; Ctrl+K is the shortcut of a menu entry.
  QAction windowAction(&Window);
  // The action belongs to the window, not to the editor widget, so Qt treats Ctrl+Q as a shortcut
  // of the whole window.
  windowAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  Window.addAction(&windowAction);
  QMenuBar bar(&Window);
  QMenu* menu = bar.addMenu(QStringLiteral("&Block"));
  QAction* menuAction = menu->addAction(QStringLiteral("&Mark"));
  menuAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  // The counters record each trigger, so the test can tell whether the window, the menu or the
  // editor took a key.
  int windowTriggered = 0;
  int menuTriggered = 0;
  QObject::connect(&windowAction, &QAction::triggered, [&] { ++windowTriggered; });
  QObject::connect(menuAction, &QAction::triggered, [&] { ++menuTriggered; });
  Show();
  SetText({"abc", "def"});
  Editor.SetCaretPosition(1, 3);

  Key(Qt::Key_Q, Qt::ControlModifier);  // the Default table has no Ctrl+Q
  EXPECT_EQ(windowTriggered, 1);

  // The tables switch mid-test. From here Ctrl+Q belongs to an active table and must no longer
  // reach the window's action.
  UseWordStar();
  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_S);
  EXPECT_EQ(windowTriggered, 1) << "Ctrl+Q starts a WordStar sequence";
  EXPECT_EQ(Caret(), std::make_pair(1, 1));

  Key(Qt::Key_K, Qt::ControlModifier);  // WordStar's block prefix, but the menu's first
  EXPECT_EQ(menuTriggered, 1);
  // With its menu entry disabled, Ctrl+K reaches the editor as WordStar's block prefix. The 1
  // after it then sets a bookmark instead of being typed, which the unchanged "abc" confirms.
  menuAction->setEnabled(false);
  Key(Qt::Key_K, Qt::ControlModifier);
  Key(Qt::Key_1);  // Ctrl+K 1: bookmark 1 at the caret
  EXPECT_EQ(menuTriggered, 1) << "a disabled entry leaves the key to the editor";
  EXPECT_EQ(Line(1), "abc");
  // Bookmark 1 was set at (1,1), where Ctrl+Q S left the caret. Moving to (2,2) first makes the
  // jump back visible.
  Editor.SetCaretPosition(2, 2);
  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_1);  // Ctrl+Q 1: back to bookmark 1
  EXPECT_EQ(Caret(), std::make_pair(1, 1));
}

TEST_F(TWidget, TabAndEnterFallBackWhenNoTableMapsThem) {
  // With every table cleared and only a fresh one created, no table maps Tab or Return, so the
  // widget's fallbacks must handle them.
  Controller.EntryCommands().ClearTables();
  Controller.EntryCommands().CreateTable("Nothing", true);
  Show();
  SetText({"ab"});
  Editor.SetCaretPosition(1, 2);

  Editor.SetWantTab(false);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Line(1), "ab") << "without WantTab the form has the Tab key";

  // Tab without WantTab can move the focus away from the editor. The focus is taken back so the
  // next keys reach it.
  Widget.setFocus();
  Editor.SetWantTab(true);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Line(1), "a\tb");
  // After the tab the caret is at column 3 of "a\tb". Return splits the line into "a\t" and "b",
  // and the tab, now a trailing blank, is dropped.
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
  // Alt+Backspace must leave both the text and the caret at column 4 alone. The plain Backspace
  // afterwards removes the r before column 4.
  Key(Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(Line(1), "torus");
  EXPECT_EQ(Caret(), std::make_pair(1, 4));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Line(1), "tous") << "plain Backspace still deletes";
}

TEST_F(TWidget, TypedCharactersGoInAsWindows1252Bytes) {
  Show();
  SetText({""});
  // a, é and € have the Windows-1252 bytes 0x61, 0xE9 and 0x80. All three go in without a beep.
  Type(QStringLiteral("a\u00e9\u20ac"));
  EXPECT_EQ(Line(1), "a\xe9\x80");
  EXPECT_EQ(Widget.Beeps, 0);

  // Neither character has a byte in the page. Each is refused on its own, so the beep count rises
  // by two.
  Type(QStringLiteral("\u4e2d\u0100"));
  EXPECT_EQ(Line(1), "a\xe9\x80") << "characters without a byte are refused";
  EXPECT_EQ(Widget.Beeps, 2);
}

TEST_F(TWidget, OverwriteModeCarriesOverToTheNextEditorOfTheController) {
  // A second editor is built on the same Form, and its own counting widget joins the window's
  // layout so it can take the focus.
  TQelTextFileEditor second(&Form);
  TCountingWidget secondWidget(second, &Window);
  Window.layout()->addWidget(&secondWidget);
  Show();
  SetText({"abc"});
  ASSERT_TRUE(Editor.InsertMode());
  // Insert switches the first editor from insert mode to overwrite mode.
  Key(Qt::Key_Insert);
  EXPECT_FALSE(Editor.InsertMode());

  // The second editor takes over overwrite mode with the focus. The X typed there and then Insert
  // switch it back to insert mode.
  secondWidget.setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(secondWidget.hasFocus());
  EXPECT_FALSE(second.InsertMode());
  QTest::keyClick(&secondWidget, Qt::Key_X);
  QTest::keyClick(&secondWidget, Qt::Key_Insert);
  EXPECT_TRUE(second.InsertMode());

  // When the focus returns to the first editor, insert mode comes back with it.
  Widget.setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Editor.InsertMode()) << "and back again";
}

TEST_F(TWidget, ExceptionsFromTheEditorBecomeAnErrorMessage) {
  Show();
  SetText({"abc"});
  // A limit of three bytes is already full with "abc". One more typed byte makes the editor throw,
  // and the widget must keep the line as it was and record exactly one error.
  Editor.SetByteLimit(3);
  Type(QStringLiteral("x"));
  EXPECT_EQ(Line(1), "abc");
  EXPECT_EQ(Errors.size(), 1u);
}

// --- Keys of other layouts -------------------------------------------------------------------

TEST_F(TWidget, EveryKeyMeetsAWaitingWordStarSequence) {
  // Each case gives the keys pressed in order, the expected first line and the caret column it
  // must end on.
  struct TCase {
    const char* What;
    std::vector<const TLayoutKey*> Keys;
    std::string Line;
    int32_t Col;
  };
  // The first case traced: Ctrl+Q S moves the caret from column 4 to 1, and ü and x go in as bytes
  // 0xFC and 0x78 before "abc", leaving the caret at column 3.
  const std::vector<TCase> cases = {
      {"Ctrl+Q S goes home; the ü and x after it are typed",
       {&de::CtrlQ, &de::S, &de::UUmlaut, &de::X},
       "\xfcxabc",
       3},
      {"Ctrl+Q ö completes nothing: the ö is typed",
       {&de::CtrlQ, &de::OUmlaut},
       "abc\xf6",
       5},
      {"Ctrl+P takes the ü literally, and Ctrl+S after it moves left again",
       {&de::CtrlP, &de::UUmlaut, &de::CtrlS, &de::X},
       "abcx\xfc",
       5},
      {"Ctrl+Q L is a sequence this editor does not carry out: it types no l",
       {&de::CtrlQ, &de::L},
       "abc",
       4},
      {"AltGr+Q after Ctrl+Q is no Q: the sequence fails and the @ is typed",
       {&de::CtrlQ, &de::AltGrQ},
       "abc@",
       5},
      {"AltGr+7 after Ctrl+K is no 7: no bookmark, and the { is typed",
       {&de::CtrlK, &de::AltGr7},
       "abc{",
       5},
  };
  UseWordStar();
  Show();
  // The third case traced: Ctrl+P ü appends 0xFC with the caret at 5. Ctrl+S steps back to 4, and
  // x goes in there, giving "abcx\xfc" with the caret at 5.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Clearing before each case means every case starts from the same single line, whatever the
    // case before it typed.
    Editor.Clear(true);
    SetText({"abc"});
    // The caret starts after "abc", at column 4, so typed characters are appended and Ctrl+Q S has
    // somewhere to move.
    Editor.SetCaretPosition(1, 4);
    for (const TLayoutKey* key : c.Keys)
      Press(*key);
    EXPECT_EQ(Line(1), c.Line);
    EXPECT_EQ(Caret(), std::make_pair(1, c.Col));
    // Marker 7 must stay empty in every case. In particular, AltGr+7 after Ctrl+K comes from the 7
    // key yet must not set bookmark 7. std::as_const selects the const Store().
    EXPECT_EQ(std::as_const(Editor).Store().Markers()[7], TParaPos{});
  }
  EXPECT_EQ(Widget.Beeps, 0);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TWidget, BookmarkDigitsAreTheDigitRowOnEveryLayout) {
  struct TCase {
    // Set is the layout's Ctrl+Shift press on a digit key and Go its Ctrl press. Digit is the
    // bookmark that the key's place on the digit row names.
    const TLayoutKey& Set;
    const TLayoutKey& Go;
    int Digit;
  };
  const std::vector<TCase> cases = {
      {de::CtrlShift2, de::Ctrl2, 2},
      {de::CtrlShift3, de::Ctrl3, 3},
      {de::CtrlShift6, de::Ctrl6, 6},
      {de::CtrlShift7, de::Ctrl7, 7},
      {de::CtrlShift0, de::Ctrl0, 0},
      {fr::CtrlShift1, fr::CtrlAmpersand, 1},
      {fr::CtrlShift7, fr::CtrlEGrave, 7},
  };
  Show();
  SetText(std::vector<std::string>(10, "#declare R = 1;"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Set.Name);
    // Every bookmark is first put on (10,1), so only the one that the Set key names may move to
    // (3,5).
    for (int i = 0; i < kMarkerCount; ++i)
      Editor.SetMarkerAt(static_cast<uint8_t>(i), 10, 1);
    Editor.SetCaretPosition(3, 5);
    // The Set keys report punctuation or letters such as " or & as their Qt key. Only their place
    // on the digit row may decide which bookmark they set.
    Press(c.Set);
    const auto& markers = std::as_const(Editor).Store().Markers();
    for (int i = 0; i < kMarkerCount; ++i) {
      const TParaPos expected = i == c.Digit ? TParaPos{3, 5} : TParaPos{10, 1};
      EXPECT_EQ(markers[static_cast<size_t>(i)], expected) << "bookmark " << i;
    }
    Editor.SetCaretPosition(8, 1);
    Press(c.Go);
    EXPECT_EQ(Caret(), std::make_pair(3, 5)) << c.Go.Name;
  }
  EXPECT_EQ(Line(3), "#declare R = 1;") << "no key typed its character";
}

TEST_F(TWidget, LettersOfARussianLayoutAreTheKeysInTheirPlace) {
  Show();
  EXPECT_EQ(Editor.AppendParagraph("abc"), ecOk);  // loaded: nothing to undo
  Editor.SetCaretPosition(1, 4);
  // Typing 1 makes an edit that can be undone, giving Ctrl+Я something to take back and
  // Ctrl+Shift+Я something to redo.
  Press(ru::Digit1);
  ASSERT_EQ(Line(1), "abc1");
  Press(ru::CtrlYa);
  EXPECT_EQ(Line(1), "abc") << "Ctrl+Я undoes as Ctrl+Z";
  Press(ru::CtrlShiftYa);
  EXPECT_EQ(Line(1), "abc1") << "Ctrl+Shift+Я redoes";

  UseWordStar();
  // After the redo the caret stands at column 5 of "abc1". WordStar's Ctrl+Ы moves it one column
  // left, to 4.
  Press(ru::CtrlYeru);
  EXPECT_EQ(Caret(), std::make_pair(1, 4)) << "WordStar's Ctrl+Ы moves left as Ctrl+S";
  Press(ru::Kha);  // a letter the text cannot hold: refused, nothing else
  EXPECT_EQ(Line(1), "abc1");
  EXPECT_EQ(Widget.Beeps, 1);
}

TEST_F(TWidget, MenuEntriesAnswerTheLatinLetterOfANonLatinKey) {
  QMenuBar bar(&Window);
  QMenu* menu = bar.addMenu(QStringLiteral("&Edit"));
  QAction* undo = menu->addAction(QStringLiteral("&Undo"));
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  int triggered = 0;
  QObject::connect(undo, &QAction::triggered, [&] { ++triggered; });
  Show();
  EXPECT_EQ(Editor.AppendParagraph("abc"), ecOk);  // loaded: nothing to undo
  Editor.SetCaretPosition(1, 4);
  // Typing 1 gives the undo something to take back, so the line shows whether the editor acted as
  // well as the menu.
  Press(ru::Digit1);

  struct TCase {
    const TLayoutKey& Key;
    int Triggered;
  };
  // Through Qt's own shortcut map where Qt names the key Z, through the window where it
  // does not.
  const std::vector<TCase> cases = {
      {de::CtrlZ, 1}, {ru::CtrlYaBesideUs, 2}, {ru::CtrlYa, 3}, {ru::CtrlYeru, 3}};
  // triggered is a running total. It rises by one for each key that Qt or the window reads as
  // Ctrl+Z, and stays at 3 for Ctrl+Ы, which sits on the S key.
  for (const TCase& c : cases) {
    Press(c.Key);
    EXPECT_EQ(triggered, c.Triggered) << c.Key.Name;
  }
  EXPECT_EQ(Line(1), "abc1") << "the menu entry, not the editor as well, took the keys";

  undo->setEnabled(false);
  // With the entry disabled, the editor itself undoes on Ctrl+Я and removes the typed 1.
  Press(ru::CtrlYa);
  EXPECT_EQ(triggered, 3);
  EXPECT_EQ(Line(1), "abc") << "a disabled entry leaves the key to the editor";
}

// --- Input methods ---------------------------------------------------------------------------

TEST_F(TWidget, TheInputMethodFindsTheCaretAndTheTextAroundIt) {
  Show();
  SetText({"camera {", "  location <0, 2, -3>"});
  Editor.SetCaretPosition(2, 5);
  QApplication::processEvents();
  // ImEnabled must be true for the widget to take part in input method handling at all.
  EXPECT_TRUE(Widget.inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_EQ(Widget.inputMethodQuery(Qt::ImSurroundingText).toString(),
            QStringLiteral("  location <0, 2, -3>"));
  // Column 5 lies four characters into the line, so the zero-based cursor position is 4.
  EXPECT_EQ(Widget.inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);

  // The candidate window goes under the caret, in the widget's coordinates.
  const QPoint offset = Widget.viewport()->pos();
  // caretCell gives a cell's rectangle in widget coordinates. It is widened one pixel to the left,
  // so a caret drawn on the boundary before the cell still falls inside.
  const auto caretCell = [&](int32_t line, int32_t col) {
    const QPoint centre = CellCentre(line, col) + offset;
    return QRect(centre.x() - Editor.CharWidth() / 2 - 1, centre.y() - Editor.LineHeight() / 2,
                 Editor.CharWidth() + 1, Editor.LineHeight());
  };
  const QRect before = Widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_TRUE(caretCell(2, 5).contains(before.topLeft())) << before.x() << "," << before.y();

  // moved counts every cursorRectangleChanged signal that the Up key sets off.
  int moved = 0;
  QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, &Widget,
                   [&] { ++moved; });
  Key(Qt::Key_Up);
  EXPECT_GT(moved, 0) << "the input method is told that the caret moved";
  const QRect after = Widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_TRUE(caretCell(1, 5).contains(after.topLeft())) << after.x() << "," << after.y();
  // One line up moves the rectangle by exactly one LineHeight and not at all sideways, since the
  // column stays 5.
  EXPECT_EQ(after.topLeft(), before.topLeft() - QPoint(0, Editor.LineHeight()));
}

TEST_F(TWidget, CommittedTextIsTypedAndMeetsAWaitingSequence) {
  // commit sends an input method event that carries only finished text, as when a composition
  // ends.
  const auto commit = [&](const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&Widget, &event);
  };
  UseWordStar();
  Show();
  SetText({"abc"});
  Editor.SetCaretPosition(1, 4);

  // This event carries composing text and no commit string.
  QInputMethodEvent preedit(QStringLiteral("e"), {});
  QApplication::sendEvent(&Widget, &preedit);
  EXPECT_EQ(Line(1), "abc") << "text still being composed is not typed";
  commit(QStringLiteral("\u00ea"));
  EXPECT_EQ(Line(1), "abc\xea");

  // Ctrl+Q starts a wait. Committed text ends it as a failing key would, and é, t and é go in as
  // bytes 0xE9, 0x74 and 0xE9.
  Key(Qt::Key_Q, Qt::ControlModifier);
  commit(QStringLiteral("\u00e9t\u00e9"));
  EXPECT_EQ(Line(1), "abc\xea\xe9t\xe9") << "the sequence fails, and the text is typed";
  Key(Qt::Key_S);
  EXPECT_EQ(Line(1), "abc\xea\xe9t\xe9s") << "no sequence waits any more";

  // 中 has no Windows-1252 byte, so it beeps just as a typed key does.
  commit(QStringLiteral("\u4e2d"));
  EXPECT_EQ(Widget.Beeps, 1) << "a character without a byte is refused as when typed";
}

// --- Wheel ---------------------------------------------------------------------------------------

TEST_F(TWidget, ShiftWheelAndSidewaysSwipesScrollAcross) {
  Show();
  SetText(std::vector<std::string>(100, std::string(300, 'x')));
  // wheelScrollLines can be zero, and the max keeps every notch worth at least one line or column.
  const int step = std::max(1, QApplication::wheelScrollLines());
  struct TCase {
    const char* What;
    QPoint Delta;
    Qt::KeyboardModifiers Modifiers;
    int Across;
    int Down;
  };
  // Deltas are angle deltas in eighths of a degree, and 120 is one notch. The three −40 cases add
  // up to −120, so only the third moves the view by step.
  const std::vector<TCase> cases = {
      {"Shift+wheel towards the user scrolls right", {0, -120}, Qt::ShiftModifier, step, 0},
      {"a swipe to the left scrolls right", {-120, 0}, Qt::NoModifier, step, 0},
      {"a third of a notch at a time adds up", {-40, 0}, Qt::NoModifier, 0, 0},
      {"", {-40, 0}, Qt::NoModifier, 0, 0},
      {"", {-40, 0}, Qt::NoModifier, step, 0},
      {"Shift+wheel away from the user scrolls left", {0, 120}, Qt::ShiftModifier, -step, 0},
      {"the plain wheel scrolls down", {0, -120}, Qt::NoModifier, 0, step},
  };
  // Each case measures change from the offsets read just before its own event, so earlier cases do
  // not shift the expected numbers.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const int32_t left = Editor.HorzOffset();
    const int32_t top = Editor.TopLine();
    const QPointF at(Widget.viewport()->rect().center());
    // The pixel delta is empty, so only the angle delta in c.Delta can move the view, and the
    // delta is not inverted.
    QWheelEvent wheel(at, Widget.viewport()->mapToGlobal(at), QPoint(), c.Delta, Qt::NoButton,
                      c.Modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget.viewport(), &wheel);
    EXPECT_EQ(Editor.HorzOffset() - left, c.Across);
    EXPECT_EQ(Editor.TopLine() - top, c.Down);
  }
}

// --- Mouse --------------------------------------------------------------------------------

TEST_F(TWidget, ClickOnAnEmptyEditorOnlyTakesTheFocus) {
  Show(false);
  ASSERT_FALSE(Widget.hasFocus());
  // Clicking column 3 of an empty editor must only give it the focus. The caret stays at (1,1),
  // and no mouse capture outlives the release.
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
  // A Shift-click extends from the anchor at (1,3), where the plain click put the caret, to (2,7).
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
  // The last line has no break after it, so the selection ends after "three", at column 6.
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
  // foo takes columns 1 to 3, the blanks 4 and 5, and bar 6 to 8. A selection ends on the column
  // after its last character, so foo with its blanks is (1,1)-(1,6) and bar is (1,6)-(1,9).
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
  // "#declare R = 1;" has 15 characters, so the paragraph without its break ends at column 16.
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
  // The pointer leaves the viewport 10 pixels above its top edge while the button is still held.
  QTest::mouseMove(Widget.viewport(), QPoint(CellCentre(32, 3).x(), -10));
  // The window keeps stepping by itself while the pointer stays outside.
  for (int i = 0; i < 400 && Editor.TopLine() > 1; ++i)
    QTest::qWait(10);
  EXPECT_EQ(Editor.TopLine(), 1);
  // The caret follows the drag up to the first line.
  EXPECT_EQ(Caret().first, 1);
  QTest::mouseRelease(Widget.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(CellCentre(1, 3).x(), -10));
  EXPECT_FALSE(Editor.MouseCaptured());
  // Selection lists the start line, start column, end line and end column, so index 2 is the end
  // line, still 32 where the press happened.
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
  // Losing the focus mid-drag must give up the mouse capture, even though no release arrived.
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

  // A second editor on the same Form pastes the clipboard, so "€ 5" turns back into byte 0x80.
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
    // The reference puts the euro sign's baseline at the font's ascent, from the top of a white
    // cell.
    painter.drawText(0, qt::MetricsOf(painter.font()).Ascent, QStringLiteral("\u20ac"));
  }
  // ink counts a pixel as drawn when it lies inside the image and its gray level is below 128.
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
  // The reference is tried at every shift of up to one pixel each way, and the best overlap of the
  // nine counts.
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
  // At least 80 percent of the shown ink must match the reference: with 50 inked pixels, bestSame
  // must reach 40.
  EXPECT_GE(bestSame * 10, inkShown * 8) << "most ink where the font puts the euro sign";
}

TEST_F(TWidget, ScrollingOneLineRepaintsOnlyTheUncoveredStrip) {
  Show(false);  // no caret to repaint
  std::vector<std::string> lines(200, "#declare Radius = 1.5;");
  SetText(lines);
  QApplication::processEvents();
  // The paint count is taken before the scroll, so the check after it can tell that a paint
  // followed.
  const int before = Widget.PaintCount();
  Widget.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QApplication::processEvents();
  ASSERT_EQ(Editor.TopLine(), 2);
  ASSERT_GT(Widget.PaintCount(), before);
  const QRect painted = Widget.LastPaintRect();
  // Scrolling by one line must repaint no more than two line heights at the bottom of the
  // viewport, and not the whole window.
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
  // One page step moves the top line from 1 to 1 plus VisibleRows.
  EXPECT_EQ(Editor.TopLine(), 1 + Editor.VisibleRows());
  EXPECT_EQ(bar->value(), Editor.TopLine());
  Key(Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  // Ctrl+End moves the view through the editor, and the bar's value must follow it without any
  // action on the bar.
  EXPECT_EQ(bar->value(), Editor.TopLine()) << "the bar follows the keyboard too";
  EXPECT_EQ(bar->pageStep(), Editor.VisibleRows()) << "a page is the window's rows";
  Key(Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  QApplication::processEvents();
  EXPECT_GT(Editor.TopLine(), 250);
  // At the maximum, the bar's value is the top line divided by VertScrollScale, since the bar's
  // range is scaled by it.
  EXPECT_EQ(bar->value(), Editor.TopLine() / Editor.VertScrollScale());
}

}  // namespace
}  // namespace zrv::test
