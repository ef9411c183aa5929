// The command switch as the keyboard drives it: command codes in; text, caret, selection,
// window position and the screen out. Read-only refusals, user commands and the codes the
// editor leaves to its caller.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "EditorFixture.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;

// A window of 10 columns and 5 rows: a page is 4 lines.
struct TCommands : TEditorFixture {
  // A 10-column window with a chosen number of rows, 5 by default, over the given text; user
  // commands the editor hands on are recorded in userCommands in the order they arrive.
  explicit TCommands(const Lines& text, int32_t rows = 5) : TEditorFixture(SmallWindow(10, rows)) {
    Window.Create();
    Window.SetText(text);
    Editor.OnUserCommand = [this](TQelCustomEditor&, uint16_t command) {
      userCommands.push_back(command);
    };
  }
  Lines Text() const { return Paragraphs(Editor.Store()); }
  // GetCaretPosition returns the line and writes the column into its argument; pairing them lets a
  // case compare both at once.
  std::pair<int32_t, int32_t> Caret() const {
    int32_t col = 0;
    const int32_t line = Editor.GetCaretPosition(col);
    return {line, col};
  }
  // (0, 0, 0, 0) without a selection.
  std::tuple<int32_t, int32_t, int32_t, int32_t> Selection() const {
    int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    if (!Editor.GetSelection(l1, c1, l2, c2)) return {0, 0, 0, 0};
    return {l1, c1, l2, c2};
  }
  // Pending paints are run first, so the screen text reflects the last command.
  std::string Screen() {
    Host.PaintPending();
    return Host.ScreenText();
  }
  THeadlessClipboard& Clipboard() { return Platform.Clipboard; }
  std::vector<uint16_t> userCommands;
};

using Prepare = std::function<void(TCommands&)>;
using Sel = std::tuple<int32_t, int32_t, int32_t, int32_t>;
// The value Selection() reports when there is no selection.
constexpr Sel kNoSel{0, 0, 0, 0};

Prepare CaretAt(int32_t line, int32_t col) {
  return [=](TCommands& t) { t.Editor.SetCaretPosition(line, col); };
}
// Runs the inner step before SetTopLine, so the window starts at the given top line whatever the
// inner step did to it; this lets a case put the caret above or below the window.
Prepare Top(int32_t top, const Prepare& then) {
  return [=](TCommands& t) {
    then(t);
    t.Editor.SetTopLine(top);
  };
}
Prepare Selected(int32_t l1, int32_t c1, int32_t l2, int32_t c2) {
  return [=](TCommands& t) { t.Editor.SetSelection(l1, c1, l2, c2, true); };
}
// Inner step first, then overwrite mode, so the command under test types over characters.
Prepare Overwrite(const Prepare& then) {
  return [=](TCommands& t) {
    then(t);
    t.Editor.SetInsertMode(false);
  };
}

struct TCase {
  const char* What;
  Lines Text;
  Prepare Before;
  uint16_t Command;
  // The key character passed with the command: the typed character, or the digit for a bookmark.
  uint8_t Data;
  Lines After;
  // Caret line and column after the command.
  int32_t Line, Col;
  Sel Selection;
  // Top line of the window after the command.
  int32_t TopLine;
  const char* FirstRow;  // the window's first row on the screen afterwards
};

// The cases are built into a static vector on the first call only. Moving down onto a shorter line
// puts the caret after that line's last character, 2,3 after "ab"; ccLastPage likewise stops after
// "def", at 3,4.
const std::vector<TCase>& Cases() {
  // Lines L1 to L10; with the top line at 1 the 5-row window shows L1 to L5.
  const Lines ten = NumberedLines(10);
  static const std::vector<TCase> cases = {
      {"left", {"abc"}, CaretAt(1, 3), ccLeft, 0, {"abc"}, 1, 2, kNoSel, 1, "abc       "},
      {"right", {"abc"}, CaretAt(1, 3), ccRight, 0, {"abc"}, 1, 4, kNoSel, 1, "abc       "},
      {"down over a short line",
       {"abcdef", "ab", "abcdef"},
       CaretAt(1, 5),
       ccDown,
       0,
       {"abcdef", "ab", "abcdef"},
       2,
       3,
       kNoSel,
       1,
       "abcdef    "},
      {"up", {"abc", "def"}, CaretAt(2, 2), ccUp, 0, {"abc", "def"}, 1, 2, kNoSel, 1, "abc       "},
      {"home", {"abc"}, CaretAt(1, 3), ccHome, 0, {"abc"}, 1, 1, kNoSel, 1, "abc       "},
      {"end", {"abc"}, CaretAt(1, 1), ccEnd, 0, {"abc"}, 1, 4, kNoSel, 1, "abc       "},
      {"word right",
       {"one two"},
       CaretAt(1, 1),
       ccWordRight,
       0,
       {"one two"},
       1,
       5,
       kNoSel,
       1,
       "one two   "},
      {"word left",
       {"one two"},
       CaretAt(1, 8),
       ccWordLeft,
       0,
       {"one two"},
       1,
       5,
       kNoSel,
       1,
       "one two   "},
      {"first page", ten, CaretAt(3, 2), ccFirstPage, 0, ten, 1, 1, kNoSel, 1, "L1        "},
      {"last page goes after the last character",
       {"a", "bc", "def"},
       CaretAt(1, 1),
       ccLastPage,
       0,
       {"a", "bc", "def"},
       3,
       4,
       kNoSel,
       1,
       "a         "},
      {"page down keeps the row", ten, CaretAt(2, 1), ccNextPage, 0, ten, 6, 1, kNoSel, 5,
       "L5        "},
      {"page up keeps the row", ten, Top(5, CaretAt(6, 1)), ccPrevPage, 0, ten, 2, 1, kNoSel, 1,
       "L1        "},
      {"top of page with the caret in view", ten, CaretAt(4, 2), ccTopOfPage, 0, ten, 1, 2, kNoSel,
       1, "L1        "},
      {"top of page with the caret above the window scrolls to it", ten, Top(4, CaretAt(2, 1)),
       ccTopOfPage, 0, ten, 2, 1, kNoSel, 2, "L2        "},
      {"bottom of page with the caret in view", ten, CaretAt(2, 1), ccBotOfPage, 0, ten, 5, 1,
       kNoSel, 1, "L1        "},
      {"bottom of page with the text ending above the last row",
       {"a", "b"},
       CaretAt(1, 1),
       ccBotOfPage,
       0,
       {"a", "b"},
       2,
       1,
       kNoSel,
       1,
       "a         "},
      {"bottom of page on the last line of a short text does nothing",
       {"a", "b"},
       CaretAt(2, 1),
       ccBotOfPage,
       0,
       {"a", "b"},
       2,
       1,
       kNoSel,
       1,
       "a         "},
      {"bottom of page with the caret above the window makes its line the last row", ten,
       Top(6, CaretAt(5, 1)), ccBotOfPage, 0, ten, 5, 1, kNoSel, 1, "L1        "},
      {"extend right",
       {"abc"},
       CaretAt(1, 1),
       ccExtendRight,
       0,
       {"abc"},
       1,
       2,
       Sel{1, 1, 1, 2},
       1,
       "abc       "},
      {"extend left",
       {"abc"},
       CaretAt(1, 3),
       ccExtendLeft,
       0,
       {"abc"},
       1,
       2,
       Sel{1, 2, 1, 3},
       1,
       "abc       "},
      {"extend down",
       {"abc", "def"},
       CaretAt(1, 2),
       ccExtendDown,
       0,
       {"abc", "def"},
       2,
       2,
       Sel{1, 2, 2, 2},
       1,
       "abc       "},
      {"extend up",
       {"abc", "def"},
       CaretAt(2, 2),
       ccExtendUp,
       0,
       {"abc", "def"},
       1,
       2,
       Sel{1, 2, 2, 2},
       1,
       "abc       "},
      {"extend home",
       {"abc"},
       CaretAt(1, 3),
       ccExtendHome,
       0,
       {"abc"},
       1,
       1,
       Sel{1, 1, 1, 3},
       1,
       "abc       "},
      {"extend end",
       {"abc"},
       CaretAt(1, 2),
       ccExtendEnd,
       0,
       {"abc"},
       1,
       4,
       Sel{1, 2, 1, 4},
       1,
       "abc       "},
      {"extend word right",
       {"one two"},
       CaretAt(1, 1),
       ccExtWordRight,
       0,
       {"one two"},
       1,
       5,
       Sel{1, 1, 1, 5},
       1,
       "one two   "},
      {"extend word left",
       {"one two"},
       CaretAt(1, 8),
       ccExtWordLeft,
       0,
       {"one two"},
       1,
       5,
       Sel{1, 5, 1, 8},
       1,
       "one two   "},
      {"extend to the first page",
       {"abc", "def"},
       CaretAt(2, 2),
       ccExtFirstPage,
       0,
       {"abc", "def"},
       1,
       1,
       Sel{1, 1, 2, 2},
       1,
       "abc       "},
      {"extend to the last page",
       {"abc", "def"},
       CaretAt(1, 2),
       ccExtLastPage,
       0,
       {"abc", "def"},
       2,
       4,
       Sel{1, 2, 2, 4},
       1,
       "abc       "},
      {"extend a page down", ten, CaretAt(1, 1), ccExtendPgDn, 0, ten, 5, 1, Sel{1, 1, 5, 1}, 5,
       "L5        "},
      {"extend a page up", ten, Top(5, CaretAt(7, 1)), ccExtendPgUp, 0, ten, 3, 1, Sel{3, 1, 7, 1},
       1, "L1        "},
      {"extend to the top of the page", ten, CaretAt(3, 2), ccExtTopOfPage, 0, ten, 1, 2,
       Sel{1, 2, 3, 2}, 1, "L1        "},
      {"extend to the top of the page with the caret out of view does nothing", ten,
       Top(4, CaretAt(2, 1)), ccExtTopOfPage, 0, ten, 2, 1, kNoSel, 4, "L4        "},
      {"extend to the bottom of the page", ten, CaretAt(3, 1), ccExtBotOfPage, 0, ten, 5, 1,
       Sel{3, 1, 5, 1}, 1, "L1        "},
      {"extend to the bottom of the page with the caret out of view does nothing", ten,
       Top(4, CaretAt(2, 1)), ccExtBotOfPage, 0, ten, 2, 1, kNoSel, 4, "L4        "},
      {"a move collapses the selection",
       {"abc"},
       Selected(1, 1, 1, 3),
       ccRight,
       0,
       {"abc"},
       1,
       4,
       kNoSel,
       1,
       "abc       "},
      {"scroll down leaves the caret", ten, CaretAt(2, 1), ccScrollDown, 0, ten, 2, 1, kNoSel, 2,
       "L2        "},
      {"scroll up leaves the caret", ten, Top(3, CaretAt(4, 2)), ccScrollUp, 0, ten, 4, 2, kNoSel,
       2, "L2        "},
      {"insert char",
       {"abc"},
       CaretAt(1, 2),
       ccInsertChar,
       'x',
       {"axbc"},
       1,
       3,
       kNoSel,
       1,
       "axbc      "},
      {"insert char over the selection",
       {"abc"},
       Selected(1, 1, 1, 3),
       ccInsertChar,
       'x',
       {"xc"},
       1,
       2,
       kNoSel,
       1,
       "xc        "},
      {"insert char in overwrite mode",
       {"abc"},
       Overwrite(CaretAt(1, 2)),
       ccInsertChar,
       'x',
       {"axc"},
       1,
       3,
       kNoSel,
       1,
       "axc       "},
      {"backspace", {"abc"}, CaretAt(1, 3), ccBack, 0, {"ac"}, 1, 2, kNoSel, 1, "ac        "},
      {"delete", {"abc"}, CaretAt(1, 2), ccDel, 0, {"ac"}, 1, 2, kNoSel, 1, "ac        "},
      {"delete the word and its blanks",
       {"foo  bar"},
       CaretAt(1, 1),
       ccDelWord,
       0,
       {"bar"},
       1,
       1,
       kNoSel,
       1,
       "bar       "},
      {"delete to the line end",
       {"abc"},
       CaretAt(1, 2),
       ccDelEol,
       0,
       {"a"},
       1,
       2,
       kNoSel,
       1,
       "a         "},
      {"delete the line",
       {"a", "b", "c"},
       CaretAt(2, 1),
       ccDelLine,
       0,
       {"a", "c"},
       2,
       1,
       kNoSel,
       1,
       "a         "},
      {"new line splits",
       {"abc"},
       CaretAt(1, 2),
       ccNewLine,
       0,
       {"a", "bc"},
       2,
       1,
       kNoSel,
       1,
       "a         "},
      {"new line in overwrite mode only moves on",
       {"abc", "def"},
       Overwrite(CaretAt(1, 2)),
       ccNewLine,
       0,
       {"abc", "def"},
       2,
       1,
       kNoSel,
       1,
       "abc       "},
      {"tab", {"abc"}, CaretAt(1, 1), ccTab, 0, {"\tabc"}, 1, 2, kNoSel, 1, "        ab"},
      {"set bookmark 2 with the digit key",
       {"abc"},
       CaretAt(1, 3),
       ccSetMarker2,
       '2',
       {"abc"},
       1,
       3,
       kNoSel,
       1,
       "abc       "},
  };
  return cases;
}

// Every case runs on a fresh fixture with the default 5-row window, and each listed code must
// report that it was handled; the message names the failing case.
TEST(EditorCommands, EachCodeCarriesOutItsOperation) {
  for (const TCase& c : Cases()) {
    TCommands t(c.Text);
    c.Before(t);
    EXPECT_TRUE(t.Editor.ExecuteCommand(c.Command, c.Data)) << c.What;
    EXPECT_EQ(t.Text(), c.After) << c.What;
    EXPECT_EQ(t.Caret(), std::make_pair(c.Line, c.Col)) << c.What;
    EXPECT_EQ(t.Selection(), c.Selection) << c.What;
    EXPECT_EQ(t.Editor.TopLine(), c.TopLine) << c.What;
    // Painted before reading the row, so the first row shows the text after the command.
    t.Host.PaintPending();
    EXPECT_EQ(t.Host.RowText(0), c.FirstRow) << c.What;
  }
}

TEST(EditorCommands, APageInAOneRowWindowIsOneLine) {
  const struct {
    uint16_t Command;
    int32_t Line;
  } cases[] = {{ccPrevPage, 4}, {ccNextPage, 6}, {ccExtendPgUp, 4}, {ccExtendPgDn, 6}};
  for (const auto& c : cases) {
    TCommands t(NumberedLines(10), 1);
    t.Editor.SetCaretPosition(5, 1);
    // The expected lines depend on a window of exactly one visible row, so the test stops here if
    // it is not.
    ASSERT_EQ(t.Editor.VisibleRows(), 1);
    EXPECT_TRUE(t.Editor.ExecuteCommand(c.Command, 0)) << c.Command;
    EXPECT_EQ(t.Caret(), std::make_pair(c.Line, 1)) << c.Command;
    EXPECT_EQ(t.Editor.TopLine(), c.Line) << c.Command;
  }
}

// Sixty lines in a 20-row window. Bottom of page with the caret below the window scrolls so its
// line is the last row: 30 − 20 + 1 = 11. With the caret above, the same rule would give a top
// line below 1, so it stops at 1. Top of page scrolls the caret's line to the top row. The caret
// itself never moves.
TEST(EditorCommands, TopAndBottomOfPageScrollToACaretOutOfView) {
  const struct {
    const char* What;
    uint16_t Command;
    int32_t CaretLine, Top;
    int32_t ToTop;
    const char* FirstRow;
  } cases[] = {
      {"bottom of page, caret above the window", ccBotOfPage, 3, 10, 1, "L1        "},
      {"bottom of page, caret below the window", ccBotOfPage, 30, 1, 11, "L11       "},
      {"top of page, caret below the window", ccTopOfPage, 30, 1, 30, "L30       "},
  };
  for (const auto& c : cases) {
    TCommands t(NumberedLines(60), 20);
    ASSERT_EQ(t.Editor.VisibleRows(), 20);
    t.Editor.SetCaretPosition(c.CaretLine, 2);
    t.Editor.SetTopLine(c.Top);
    EXPECT_TRUE(t.Editor.ExecuteCommand(c.Command, 0)) << c.What;
    EXPECT_EQ(t.Editor.TopLine(), c.ToTop) << c.What;
    EXPECT_EQ(t.Caret(), std::make_pair(c.CaretLine, 2)) << c.What;
    t.Host.PaintPending();
    EXPECT_EQ(t.Host.RowText(0), c.FirstRow) << c.What;
  }
}

// Starting in insert mode with the caret at the start: the first ccIns switches to overwrite, so
// 'x' replaces the a; the second switches back, so 'y' is inserted after the x.
TEST(EditorCommands, InsToggledTwiceGoesBackToInserting) {
  TCommands t({"abc"});
  const struct {
    uint16_t Command;
    uint8_t Data;
    bool InsertMode;
    const char* Text;
  } steps[] = {
      {ccIns, 0, false, "abc"},
      {ccInsertChar, 'x', false, "xbc"},
      {ccIns, 0, true, "xbc"},
      {ccInsertChar, 'y', true, "xybc"},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(t.Editor.ExecuteCommand(s.Command, s.Data));
    EXPECT_EQ(t.Editor.InsertMode(), s.InsertMode) << s.Text;
    EXPECT_EQ(t.Text(), Lines{s.Text});
  }
}

// Beeps are counted from the start, so each Beeps value is a running total: an undo or redo with
// nothing left to take back or repeat beeps and changes nothing. Undoing the only change clears
// Modified, and redoing it sets Modified again.
TEST(EditorCommands, UndoAndRedoTakeBackAndRepeatTyping) {
  TCommands t({"abc"});
  const struct {
    uint16_t Command;
    uint8_t Data;
    const char* Text;
    bool Modified;
    int32_t Beeps;
  } steps[] = {
      {ccInsertChar, 'x', "xabc", true, 0}, {ccUndo, 0, "abc", false, 0},
      {ccUndo, 0, "abc", false, 1},         {ccRedo, 0, "xabc", true, 1},
      {ccRedo, 0, "xabc", true, 2},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(t.Editor.ExecuteCommand(s.Command, s.Data));
    EXPECT_EQ(t.Text(), Lines{s.Text}) << s.Command;
    EXPECT_EQ(t.Editor.Modified(), s.Modified) << s.Command;
    EXPECT_EQ(t.Host.Beeps(), s.Beeps) << s.Command;
  }
}

// Each case starts from "abcd" with a known clipboard text. A copy leaves the caret at the
// selection's end, 1,4; a cut leaves it where the selection began; a paste leaves it after the
// pasted text, so "XY" pasted at 1,3 ends at 1,5.
TEST(EditorCommands, ClipboardCommands) {
  const struct {
    const char* What;
    uint16_t Command;
    Prepare Before;
    const char* Clipboard;  // before
    Lines After;
    const char* ClipboardAfter;
    std::pair<int32_t, int32_t> Caret;
  } cases[] = {
      {"copy", ccCopy, Selected(1, 2, 1, 4), "old", {"abcd"}, "bc", {1, 4}},
      {"copy without a selection", ccCopy, CaretAt(1, 2), "old", {"abcd"}, "old", {1, 2}},
      {"cut", ccCut, Selected(1, 2, 1, 4), "old", {"ad"}, "bc", {1, 2}},
      {"paste", ccPaste, CaretAt(1, 3), "XY", {"abXYcd"}, "XY", {1, 5}},
      {"paste over the selection", ccPaste, Selected(1, 1, 1, 3), "XY", {"XYcd"}, "XY", {1, 3}},
  };
  for (const auto& c : cases) {
    TCommands t({"abcd"});
    t.Clipboard().Contents = c.Clipboard;
    c.Before(t);
    EXPECT_TRUE(t.Editor.ExecuteCommand(c.Command, 0)) << c.What;
    EXPECT_EQ(t.Text(), c.After) << c.What;
    EXPECT_EQ(t.Clipboard().Contents, std::string(c.ClipboardAfter)) << c.What;
    EXPECT_EQ(t.Caret(), c.Caret) << c.What;
  }
}

// The digit in Data picks the bookmark, not the code: ccGotoMarker3 with '7' goes to bookmark 7 at
// 3,1. Reckoned as for the keypad 4 below, 99 gives index 51, above nine, so the caret stays at
// 1,1, as it does for an unset bookmark.
TEST(EditorCommands, BookmarkCommandsTakeTheirIndexFromTheDigitKey) {
  const struct {
    const char* What;
    uint16_t Command;
    uint8_t Data;
    std::pair<int32_t, int32_t> Caret;
  } cases[] = {
      {"the key 3 goes to bookmark 3", ccGotoMarker3, '3', {2, 2}},
      {"the key 7 goes to bookmark 7, whatever the code", ccGotoMarker3, '7', {3, 1}},
      {"numeric keypad 3 is no digit key", ccGotoMarker3, 99, {1, 1}},
      {"an unset bookmark", ccGotoMarker5, '5', {1, 1}},
  };
  for (const auto& c : cases) {
    TCommands t({"abc", "def", "ghi"});
    // Bookmarks are set by position without moving the caret, which stays at 1,1.
    t.Editor.SetMarkerAt(3, 2, 2);
    t.Editor.SetMarkerAt(7, 3, 1);
    EXPECT_TRUE(t.Editor.ExecuteCommand(c.Command, c.Data)) << c.What;
    EXPECT_EQ(t.Caret(), c.Caret) << c.What;
  }
}

TEST(EditorCommands, SetBookmarkThenGoBackToIt) {
  TCommands t({"abc", "def", "ghi"});
  t.Editor.SetCaretPosition(2, 3);
  EXPECT_TRUE(t.Editor.ExecuteCommand(ccSetMarker4, '4'));
  EXPECT_EQ(t.Editor.Store().Markers()[4], (TParaPos{2, 3}));
  // The numeric keypad's 4 (100) gives index 52, which sets nothing.
  t.Editor.SetCaretPosition(3, 1);
  EXPECT_TRUE(t.Editor.ExecuteCommand(ccSetMarker4, 100));
  EXPECT_EQ(t.Editor.Store().Markers()[4], (TParaPos{2, 3}));
  t.Editor.SetCaretPosition(1, 1);
  // Going back restores the stored position even though the caret was moved twice since.
  EXPECT_TRUE(t.Editor.ExecuteCommand(ccGotoMarker4, '4'));
  EXPECT_EQ(t.Caret(), std::make_pair(2, 3));
}

struct TReadOnlyCase {
  const char* What;
  uint16_t Command;
  uint8_t Data;
  Prepare Before;
  Lines After;
  std::pair<int32_t, int32_t> Caret;
  Sel Selection;
  // Beeps caused by the command alone.
  int32_t Beeps;
};

// In read-only text each command still reports being handled but changes nothing: backspace and
// new line become caret moves, a cut neither copies nor deletes, undo and redo beep, and moves and
// copies still work. The selection 1,1 to 1,3 leaves the caret at 1,3, so backspace collapses it
// and steps to 1,2.
TEST(EditorCommands, AReadOnlyTextRefusesEveryChange) {
  const TReadOnlyCase cases[] = {
      {"typing inserts nothing",
       ccInsertChar,
       'x',
       CaretAt(1, 2),
       {"abc", "def"},
       {1, 2},
       kNoSel,
       0},
      {"backspace moves left", ccBack, 0, CaretAt(1, 3), {"abc", "def"}, {1, 2}, kNoSel, 0},
      {"backspace collapses the selection",
       ccBack,
       0,
       Selected(1, 1, 1, 3),
       {"abc", "def"},
       {1, 2},
       kNoSel,
       0},
      {"delete", ccDel, 0, CaretAt(1, 2), {"abc", "def"}, {1, 2}, kNoSel, 0},
      {"delete the word", ccDelWord, 0, CaretAt(1, 1), {"abc", "def"}, {1, 1}, kNoSel, 0},
      {"delete to the line end", ccDelEol, 0, CaretAt(1, 2), {"abc", "def"}, {1, 2}, kNoSel, 0},
      {"delete the line", ccDelLine, 0, CaretAt(1, 2), {"abc", "def"}, {1, 2}, kNoSel, 0},
      {"tab", ccTab, 0, CaretAt(1, 2), {"abc", "def"}, {1, 2}, kNoSel, 0},
      {"new line goes to the next paragraph's start",
       ccNewLine,
       0,
       CaretAt(1, 2),
       {"abc", "def"},
       {2, 1},
       kNoSel,
       0},
      {"new line from the last paragraph goes to the end",
       ccNewLine,
       0,
       CaretAt(2, 2),
       {"abc", "def"},
       {2, 4},
       kNoSel,
       0},
      {"cut keeps text and selection",
       ccCut,
       0,
       Selected(1, 1, 1, 3),
       {"abc", "def"},
       {1, 3},
       Sel{1, 1, 1, 3},
       0},
      {"paste", ccPaste, 0, CaretAt(1, 2), {"abc", "def"}, {1, 2}, kNoSel, 0},
      {"undo beeps", ccUndo, 0, CaretAt(1, 2), {"abc", "def"}, {1, 2}, kNoSel, 1},
      {"redo beeps", ccRedo, 0, CaretAt(1, 2), {"abc", "def"}, {1, 2}, kNoSel, 1},
      {"moving still works", ccDown, 0, CaretAt(1, 2), {"abc", "def"}, {2, 2}, kNoSel, 0},
      {"copying still works",
       ccCopy,
       0,
       Selected(1, 1, 1, 3),
       {"abc", "def"},
       {1, 3},
       Sel{1, 1, 1, 3},
       0},
  };
  for (const TReadOnlyCase& c : cases) {
    TCommands t({"abc", "def"});
    // Each case starts with "clip" on the clipboard, so a cut or copy that wrote anything would
    // replace it.
    t.Clipboard().Contents = "clip";
    c.Before(t);
    t.Editor.SetReadOnly(true);
    // Beeps are counted from here, so earlier ones are not compared.
    const int32_t beeps = t.Host.Beeps();
    EXPECT_TRUE(t.Editor.ExecuteCommand(c.Command, c.Data)) << c.What;
    EXPECT_EQ(t.Text(), c.After) << c.What;
    EXPECT_EQ(t.Caret(), c.Caret) << c.What;
    EXPECT_EQ(t.Selection(), c.Selection) << c.What;
    EXPECT_EQ(t.Host.Beeps() - beeps, c.Beeps) << c.What;
    EXPECT_FALSE(t.Editor.Modified()) << c.What;
    // Only the copy writes to the clipboard: the "ab" of columns 1 and 2.
    EXPECT_EQ(t.Clipboard().Contents, std::string(c.Command == ccCopy ? "ab" : "clip")) << c.What;
  }
}

// The refused undo keeps the undo record: once the text is writable again, the same undo removes
// the x.
TEST(EditorCommands, UndoInAReadOnlyTextBeepsAndKeepsTheChange) {
  TCommands t({"abc"});
  t.Editor.ExecuteCommand(ccInsertChar, 'x');
  t.Editor.SetReadOnly(true);
  EXPECT_TRUE(t.Editor.ExecuteCommand(ccUndo, 0));
  EXPECT_EQ(t.Text(), Lines{"xabc"});
  EXPECT_EQ(t.Host.Beeps(), 1);
  t.Editor.SetReadOnly(false);
  EXPECT_TRUE(t.Editor.ExecuteCommand(ccUndo, 0));
  EXPECT_EQ(t.Text(), Lines{"abc"});
}

// ccUserFirst, 300 and 65535 go to OnUserCommand with the code as given, read-only or not; the 'q'
// in Data is not typed and the caret stays.
TEST(EditorCommands, UserCommandsReachOnUserCommandUnchanged) {
  const struct {
    uint16_t Command;
    bool ReadOnly;
  } cases[] = {{ccUserFirst, false}, {300, false}, {300, true}, {65535, false}};
  for (const auto& c : cases) {
    TCommands t({"abc"});
    t.Editor.SetCaretPosition(1, 2);
    t.Editor.SetReadOnly(c.ReadOnly);
    EXPECT_TRUE(t.Editor.ExecuteCommand(c.Command, 'q')) << c.Command;
    EXPECT_EQ(t.userCommands, std::vector<uint16_t>{c.Command});
    EXPECT_EQ(t.Text(), Lines{"abc"});
    EXPECT_EQ(t.Caret(), std::make_pair(1, 2));
  }
}

// With no handler the code is still reported handled, and the text is untouched.
TEST(EditorCommands, AUserCommandWithoutAHandlerIsStillHandled) {
  TCommands t({"abc"});
  t.Editor.OnUserCommand = nullptr;
  EXPECT_TRUE(t.Editor.ExecuteCommand(300, 0));
  EXPECT_EQ(t.Text(), Lines{"abc"});
}

// Codes the editor leaves to its caller, and ccCtrlChar, which it takes but does nothing
// with: nothing moves or changes, and no user command fires.
TEST(EditorCommands, CodesThatDoNothingChangeNothing) {
  const struct {
    uint16_t Command;
    bool Handled;
  } cases[] = {
      {ccNone, false},
      {ccBotRightCell, false},
      {ccCompleteDate, false},
      {ccCompleteTime, false},
      {ccDec, false},
      {ccDelBol, false},
      {ccInc, false},
      {ccPageLeft, false},
      {ccPageRight, false},
      {ccRestore, false},
      {ccTableEdit, false},
      {ccTopLeftCell, false},
      {78, false},  // the first code after the named ones
      {248, false},
      {250, false},
      {ccPlainKey, false},
      {253, false},
      {ccSequenceFailed, false},
      {ccSequencePending, false},
      {ccCtrlChar, true},
  };
  for (const auto& c : cases) {
    TCommands t(NumberedLines(10));
    t.Editor.SetTopLine(2);
    t.Editor.SetSelection(3, 1, 4, 2, true);
    const std::string screen = t.Screen();
    // Only ccCtrlChar returns true here; every other code in the list returns false, leaving it to
    // the caller.
    EXPECT_EQ(t.Editor.ExecuteCommand(c.Command, 'x'), c.Handled) << c.Command;
    EXPECT_EQ(t.Text(), NumberedLines(10)) << c.Command;
    EXPECT_EQ(t.Caret(), std::make_pair(4, 2)) << c.Command;
    EXPECT_EQ(t.Selection(), (Sel{3, 1, 4, 2})) << c.Command;
    EXPECT_EQ(t.Editor.TopLine(), 2) << c.Command;
    EXPECT_FALSE(t.Editor.Modified()) << c.Command;
    EXPECT_TRUE(t.userCommands.empty()) << c.Command;
    EXPECT_EQ(t.Screen(), screen) << c.Command;
  }
}

}  // namespace
}  // namespace zrv::test
