// The desktop's shortcuts on the menu entries, pressed as keys in the editor: they work and
// show in the default scheme, and give way to the WordStar keys where those use the key.
#include <QApplication>
#include <QTest>
#include <string>

#include "EditFormFixture.h"

namespace zrv::test {
namespace {

// Tests that the desktop shortcuts on the menu entries reach their commands when pressed in the
// editor, and that switching on the WordStar key table takes back the keys WordStar binds. The
// fixture opens a scene, sizes and focuses the window and puts the caret at the start. Press
// drains the event queue before and after each key click, so the entries' enabled state and the
// command's result are settled before a test looks. UseWordStar triggers the checkable WordStar
// entry once, so it only passes on a form where that entry starts unchecked.
class TKeysTest : public TEditFormTest {
 protected:
  // A scene with `bytes`, opened, shown and focused, the caret at its start.
  std::string OpenScene(const std::string& bytes) {
    const std::string path = Scene("keys.zrv", bytes);
    Start({path});
    Form->resize(500, 300);
    ShowActive();
    Form->Editor1.SetCaretPosition(1, 1);
    Events();
    return path;
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Events();  // the status report brings the entries up to date
    // The key goes to the editor widget instead of triggering the entry, so the test covers which
    // of the menu shortcut and the editor's key table wins.
    QTest::keyClick(Form->EditorWidget, key, mods);
    Events();
  }
  void UseWordStar() {
    Form->Entry("WordStarCommands1")->trigger();
    // A fatal assertion in a helper only leaves the helper, so a test that calls it goes on
    // running after a failure here.
    ASSERT_TRUE(Form->Entry("WordStarCommands1")->isChecked());
  }
  std::pair<int32_t, int32_t> Caret() const {
    int32_t col = 0;
    // GetCaretPosition returns the line and writes the column into its out-parameter.
    const int32_t line = Form->Editor1.GetCaretPosition(col);
    return {line, col};
  }
};

struct TKeyCase {
  const char* Entry;
  QKeySequence Keys;
  // For example, Save1 is false: WordStar takes Ctrl+S for a cursor move.
  bool UnderWordStar;  // whether the key stays the entry's with WordStar on
};

TEST_F(TKeysTest, EntriesShowTheDesktopKeysThatTheActiveTablesLeaveFree) {
  const TKeyCase cases[] = {
      {"New1", QKeySequence(Qt::CTRL | Qt::Key_N), true},
      {"Open1", QKeySequence(Qt::CTRL | Qt::Key_O), true},
      {"Save1", QKeySequence(Qt::CTRL | Qt::Key_S), false},
      {"SaveAs1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), true},
      {"Print1", QKeySequence(Qt::CTRL | Qt::Key_P), false},
      {"Exit1", QKeySequence(Qt::CTRL | Qt::Key_Q), false},
      {"SelectAll1", QKeySequence(Qt::CTRL | Qt::Key_A), false},
      {"Find1", QKeySequence(Qt::CTRL | Qt::Key_F), false},
      {"Replace1", QKeySequence(Qt::CTRL | Qt::Key_R), false},
      {"Replace2", QKeySequence(Qt::CTRL | Qt::Key_H), false},
      {"GotoLine1", QKeySequence(Qt::CTRL | Qt::Key_G), false},
      {"ToggleComment1", QKeySequence(Qt::CTRL | Qt::Key_Slash), true},
      {"DuplicateLine1", QKeySequence(Qt::CTRL | Qt::Key_D), false},
      {"MoveLineUp1", QKeySequence(Qt::ALT | Qt::Key_Up), true},
      {"MoveLineDown1", QKeySequence(Qt::ALT | Qt::Key_Down), true},
  };
  Start();
  // First pass: the default scheme, where every entry shows its desktop key as its primary
  // shortcut.
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Entry);
    EXPECT_EQ(Form->Entry(c.Entry)->shortcut(), c.Keys) << "shown in the menu";
  }
  for (const bool wordStar : {true, false}) {
    // The entry is triggered once per pass, so the first pass turns WordStar on and the second
    // turns it off again, in step with `wordStar`.
    Form->Entry("WordStarCommands1")->trigger();
    for (const TKeyCase& c : cases) {
      SCOPED_TRACE(std::string(c.Entry) + (wordStar ? " with WordStar" : " without WordStar"));
      // shortcuts() holds all of an entry's keys. The key must be there unless WordStar is on and
      // takes it: for Save1 under WordStar, !true || false gives false.
      EXPECT_EQ(Form->Entry(c.Entry)->shortcuts().contains(c.Keys), !wordStar || c.UnderWordStar);
    }
  }
  // The keys the entries had before stay in either scheme.
  EXPECT_TRUE(Form->Entry("GotoLine1")->shortcuts().contains(QKeySequence(Qt::Key_F4)));
  EXPECT_TRUE(Form->Entry("Exit1")->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_F4)));
  EXPECT_EQ(Form->Entry("FindPrevious1")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
}

TEST_F(TKeysTest, CtrlSSavesInTheDefaultSchemeAndMovesLeftUnderWordStar) {
  const std::string path = OpenScene("abc\n");
  Form->Editor1.SetCaretPosition(1, 3);
  // The caret is before "c", so the typed x gives "abxc".
  Press(Qt::Key_X);
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Get(path), "abxc\n");
  EXPECT_FALSE(Form->Editor1.Modified());

  // Trace: y goes in at column 4, giving "abxyc" with the caret at column 5. Ctrl+S moves it back
  // to column 4, so z lands before y, giving "abxzyc".
  UseWordStar();
  Press(Qt::Key_Y);
  Press(Qt::Key_S, Qt::ControlModifier);
  Press(Qt::Key_Z);
  EXPECT_EQ(Get(path), "abxc\n") << "not saved";
  EXPECT_TRUE(Form->Editor1.Modified());
  EXPECT_EQ(Text(), "abxzyc\n") << "one character left of the y";
}

TEST_F(TKeysTest, CtrlASelectsAllUnlessWordStarTakesItForWordLeft) {
  OpenScene("one two\n");
  Form->Editor1.SetCaretPosition(1, 8);
  Press(Qt::Key_A, Qt::ControlModifier);
  // The selected text ends in CR LF, although the scene was written with LF alone.
  EXPECT_EQ(Form->Editor1.SelectedText(), "one two\r\n");
  Form->Editor1.SetCaretPosition(1, 8);
  UseWordStar();
  Press(Qt::Key_A, Qt::ControlModifier);
  EXPECT_FALSE(Form->Editor1.HasSelection());
  // Word left from the end of "one two" stops at column 5, the start of "two".
  EXPECT_EQ(Caret(), std::make_pair(1, 5));
}

TEST_F(TKeysTest, LineKeysEditTheLinesAsTheEditMenuDoes) {
  struct TCase {
    const char* What;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    const char* Before;
    bool SelectTwo;  // lines 2 and 3 selected, else the caret on line 1
    const char* After;
  };
  const TCase cases[] = {
      {"Ctrl+/ comments", Qt::Key_Slash, Qt::ControlModifier, "a\nb\nc\n", false, "// a\nb\nc\n"},
      {"Ctrl+D duplicates", Qt::Key_D, Qt::ControlModifier, "a\nb\nc\n", false, "a\na\nb\nc\n"},
      {"Alt+Down moves down", Qt::Key_Down, Qt::AltModifier, "a\nb\nc\n", false, "b\na\nc\n"},
      {"Alt+Up moves up", Qt::Key_Up, Qt::AltModifier, "a\nb\nc\n", true, "b\nc\na\n"},
      {"Tab indents the selected lines", Qt::Key_Tab, Qt::NoModifier, "a\nb\nc\n", true,
       "a\n\tb\n\tc\n"},
      {"Shift+Tab unindents", Qt::Key_Backtab, Qt::ShiftModifier, "a\n\tb\n  c\n", true,
       "a\nb\nc\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    OpenScene(c.Before);
    // With real tabs, Tab inserts a tab character, which the "\tb" expectations need.
    Form->Entry("RealTabs1")->trigger();
    if (c.SelectTwo) Form->Editor1.SetSelection(2, 1, 4, 1, true);
    Press(c.Key, c.Mods);
    EXPECT_EQ(Text(), c.After);
    Form->Entry("Undo1")->trigger();
    EXPECT_EQ(Text(), c.Before);
    // A single Undo must bring back Before and leave nothing more to undo, so each key counts as
    // one undo step.
    EXPECT_FALSE(Form->Editor1.CanUndo()) << "one undo step";
    Form.reset();
  }
}

TEST_F(TKeysTest, ShiftF3FindsBackwardsToTheStartOfTheTextThenFromItsEnd) {
  OpenScene("ab\nab\nab\n");
  Form->FindDlg->Edit1->setText("ab");
  Form->Editor1.SetCaretPosition(3, 3);
  for (const int32_t expected : {3, 2, 1}) {
    Press(Qt::Key_F3, Qt::ShiftModifier);
    int32_t line1 = 0, col1 = 0, line2 = 0, col2 = 0;
    ASSERT_TRUE(Form->Editor1.GetSelection(line1, col1, line2, col2));
    EXPECT_EQ(line1, expected);
    EXPECT_EQ(col1, 1);
  }
  // No notice while a hit still lies before the caret.
  EXPECT_EQ(Form->NoticePanel->text().toStdString(), "");
  Press(Qt::Key_F3, Qt::ShiftModifier);
  int32_t line1 = 0, col1 = 0, line2 = 0, col2 = 0;
  ASSERT_TRUE(Form->Editor1.GetSelection(line1, col1, line2, col2));
  EXPECT_EQ(line1, 3) << "round to the last hit";
  EXPECT_EQ(col1, 1);
  EXPECT_EQ(Form->NoticePanel->text().toStdString(), "Search wrapped to the bottom");
  // The wrap is reported only on the status line, not in a message box.
  EXPECT_TRUE(Dialogs.Messages.empty());
}

}  // namespace
}  // namespace zrv::test
