// Caret movement and the selection: columns carried from line to line, tab columns, line
// ends of wrapped lines, word moves, the anchor of an extended selection, keeping the caret
// in view, and the line and column under the mouse.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;
using Action = std::function<void(TQelTextFileEditor&)>;

// 10 columns, 5 rows; the text set and the caret placed before the actions run.
struct TMoved : TEditorFixture {
  // The settings run before the window is created and the text is set, so options such as word
  // wrap, ScrollPastEnd and the length limit are already in force when the text arrives.
  explicit TMoved(const Lines& text, const std::function<void(TQelTextFileEditor&)>& settings = {})
      : TEditorFixture(SmallWindow()) {
    if (settings) settings(Editor);
    Window.Create();
    Window.SetText(text);
  }
  // GetCaretPosition returns the line and writes the column through its argument; packing both
  // into a pair lets one EXPECT_EQ compare a whole position.
  std::pair<int32_t, int32_t> Caret() const {
    int32_t col = 0;
    const int32_t line = Editor.GetCaretPosition(col);
    return {line, col};
  }
};

// Thirty characters, three times the ten visible columns, so column 20 exists on this line but not
// on a five-character one.
const std::string kLong30(30, 'a');

void Times(int n, const Action& a, TQelTextFileEditor& e) {
  for (int i = 0; i < n; ++i)
    a(e);
}
// MoveCaret takes the column step first and the line step second; Down and Up use only the line
// step.
void Down(TQelTextFileEditor& e) {
  e.MoveCaret(0, 1);
}
void Up(TQelTextFileEditor& e) {
  e.MoveCaret(0, -1);
}

// Each row names its case, the text, the settings applied before creation, the start caret, one
// action and the caret expected after it; lines and columns count from 1.
TEST(EditorCaretMove, TheCaretLandsWhereAUserExpects) {
  struct TCase {
    const char* What;
    Lines Text;
    std::function<void(TQelTextFileEditor&)> Settings;
    int32_t Line, Col;  // where the caret starts
    Action Act;
    int32_t ToLine, ToCol;
  };
  // At wrap column 10 the 25-letter paragraph shows as three lines of 10, 10 and 5 letters.
  // LineEnd on the first line therefore stops on column 10, its last letter, while on the third it
  // goes to column 6, after the fifth.
  auto wrapAt10 = [](TQelTextFileEditor& e) {
    e.SetWordWrap(true);
    e.SetWrapColumn(10);
  };
  // Down from column 20 over "bbbbb" lands at column 6, after its five letters, and the next Down
  // stays at 6. With ScrollPastEnd the caret may sit past a line end, so column 20 survives both
  // moves. After a leading tab, column 2 is display column 9, which on "abcdefghijkl" is column 9,
  // the i.
  const std::vector<TCase> cases = {
      {"down over a short line ends after it, not at the old column",
       {kLong30, "bbbbb", kLong30},
       {},
       1,
       20,
       [](TQelTextFileEditor& e) { Times(2, Down, e); },
       3,
       6},
      {"with ScrollPastEnd the column survives the short line",
       {kLong30, "bbbbb", kLong30},
       [](TQelTextFileEditor& e) { e.SetScrollPastEnd(true); },
       1,
       20,
       [](TQelTextFileEditor& e) { Times(2, Down, e); },
       3,
       20},
      {"down from after a leading tab keeps display column 9",
       {"\tabc", "abcdefghijkl"},
       {},
       1,
       2,
       Down,
       2,
       9},
      {"and up again comes back after the tab", {"\tabc", "abcdefghijkl"}, {}, 2, 9, Up, 1, 2},
      {"LineEnd on the first line of a wrapped paragraph stops on its last character",
       {"abcdefghijklmnopqrstuvwxy"},
       wrapAt10,
       1,
       3,
       [](TQelTextFileEditor& e) { e.LineEnd(false); },
       1,
       10},
      {"LineEnd on the paragraph's last line goes after the last character",
       {"abcdefghijklmnopqrstuvwxy"},
       wrapAt10,
       3,
       1,
       [](TQelTextFileEditor& e) { e.LineEnd(false); },
       3,
       6},
      {"Left at the start of a continuation line goes to the last character above",
       {"abcdefghijklmnopqrstuvwxy"},
       wrapAt10,
       2,
       1,
       [](TQelTextFileEditor& e) { e.MoveLeft(false); },
       1,
       10},
      {"Left at a paragraph start goes after the end of the previous one",
       {"abc", "def"},
       {},
       2,
       1,
       [](TQelTextFileEditor& e) { e.MoveLeft(false); },
       1,
       4},
      {"Left at line 1, column 1 stays",
       {"abc"},
       {},
       1,
       1,
       [](TQelTextFileEditor& e) { e.MoveLeft(false); },
       1,
       1},
      {"Right at a paragraph end goes to the next paragraph",
       {"abc", "def"},
       {},
       1,
       4,
       [](TQelTextFileEditor& e) { e.MoveRight(false); },
       2,
       1},
      {"Right stops at the length limit on an empty line",
       {""},
       [](TQelTextFileEditor& e) {
         // ScrollPastEnd lets the caret go right past the end of the empty line; the limit of 20
         // is where it stops, although 25 presses from column 1 would reach column 26.
         e.SetScrollPastEnd(true);
         e.SetParaLengthLimit(20);
       },
       1,
       1,
       [](TQelTextFileEditor& e) {
         Times(
             25, [](TQelTextFileEditor& x) { x.MoveRight(false); }, e);
       },
       1,
       20},
      {"WordRight from the f of foo lands on the b",
       {"foo  bar"},
       {},
       1,
       1,
       [](TQelTextFileEditor& e) { e.WordRight(false); },
       1,
       6},
      {"WordLeft from the b lands on the f",
       {"foo  bar"},
       {},
       1,
       6,
       [](TQelTextFileEditor& e) { e.WordLeft(false); },
       1,
       1},
      {"WordRight at a paragraph end goes to the next paragraph",
       {"foo", "bar"},
       {},
       1,
       4,
       [](TQelTextFileEditor& e) { e.WordRight(false); },
       2,
       1},
      {"WordLeft at a paragraph start goes to the end of the one before",
       {"foo", "bar"},
       {},
       2,
       1,
       [](TQelTextFileEditor& e) { e.WordLeft(false); },
       1,
       4},
      {"down on the last line changes nothing", {"abc", "de"}, {}, 2, 2, Down, 2, 2},
  };
  // Each case builds its own editor, so no caret, selection or scroll carries over, and What names
  // the failing case.
  for (const TCase& c : cases) {
    TMoved m(c.Text, c.Settings);
    m.Editor.SetCaretPosition(c.Line, c.Col);
    c.Act(m.Editor);
    EXPECT_EQ(m.Caret(), std::make_pair(c.ToLine, c.ToCol)) << c.What;
  }
}

// The anchor stays at column 3. Two extending Rights select 3 to 5, and a Left shrinks this to 3
// to 4. The next Left meets the anchor and leaves no selection. A third Left selects 2 to 3 with
// the caret on the start, the ends having swapped sides.
TEST(EditorCaretMove, ExtendingAcrossTheAnchorSwapsTheEnds) {
  TMoved m({"abcdefgh"});
  m.Editor.SetCaretPosition(1, 3);
  struct TStep {
    bool Right;
    int32_t Col1, Col2, CaretCol;  // 0, 0: no selection
  };
  const std::vector<TStep> steps = {
      {true, 3, 4, 4}, {true, 3, 5, 5}, {false, 3, 4, 4}, {false, 0, 0, 3}, {false, 2, 3, 2}};
  for (const TStep& s : steps) {
    if (s.Right)
      m.Editor.MoveRight(true);
    else
      m.Editor.MoveLeft(true);
    // The ends start at zero, which is what a step expects when nothing is selected.
    int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    m.Editor.GetSelection(l1, c1, l2, c2);
    EXPECT_EQ(std::make_pair(c1, c2), std::make_pair(s.Col1, s.Col2));
    EXPECT_EQ(m.Caret(), std::make_pair(1, s.CaretCol));
  }
}

TEST(EditorCaretMove, DownOnTheLastLineKeepsTheSelection) {
  TMoved m({"abc", "def"});
  m.Editor.SetSelection(1, 2, 2, 3, true);
  m.Editor.MoveCaret(0, 1, {.Extend = true});
  m.Editor.MoveCaret(0, 1);
  int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
  ASSERT_TRUE(m.Editor.GetSelection(l1, c1, l2, c2));
  EXPECT_EQ((std::vector<int32_t>{l1, c1, l2, c2}), (std::vector<int32_t>{1, 2, 2, 3}));
}

TEST(EditorCaretMove, SetSelectionPutsTheAnchorAtTheFirstEndWithCaretAtEnd) {
  TMoved m(NumberedLines(8));
  // The ends come back in text order, (3, 2) before (5, 1), while the caret lands on the second
  // point passed, (3, 2).
  m.Editor.SetSelection(5, 1, 3, 2, true);
  int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
  ASSERT_TRUE(m.Editor.GetSelection(l1, c1, l2, c2));
  EXPECT_EQ((std::vector<int32_t>{l1, c1, l2, c2}), (std::vector<int32_t>{3, 2, 5, 1}));
  EXPECT_EQ(m.Caret(), std::make_pair(3, 2));
}

TEST(EditorCaretMove, SelectAllOnAnEmptyTextDoesNothing) {
  TMoved m({});
  m.Editor.SelectAll(false);
  int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
  EXPECT_FALSE(m.Editor.GetSelection(l1, c1, l2, c2));
}

TEST(EditorCaretMove, PageDownKeepsTheRowUntilTheTopCannotMoveFurther) {
  TMoved m(NumberedLines(20));
  m.Editor.SetCaretPosition(4, 1);  // row 4 of the window
  const int32_t page = m.Editor.VisibleRows() - 1;
  struct TStep {
    int32_t Line, Top;
  };
  const std::vector<TStep> steps = {
      {8, 5}, {12, 9}, {16, 13}, {20, m.Editor.Store().LineCount() - m.Editor.VisibleRows() + 1}};
  for (const TStep& s : steps) {
    m.Editor.MoveCaret(0, page, {.KeepRow = true});
    EXPECT_EQ(m.Caret().first, s.Line);
    EXPECT_EQ(m.Editor.TopLine(), s.Top) << "caret at line " << s.Line;
  }
}

TEST(EditorCaretMove, MovingOutOfViewScrollsJustEnough) {
  TMoved m(NumberedLines(20));
  m.Editor.SetCaretPosition(5, 1);
  Down(m.Editor);
  EXPECT_EQ(m.Editor.TopLine(), 2);
  m.Editor.MoveCaretTo(1, 1, false);
  EXPECT_EQ(m.Editor.TopLine(), 1);
}

TEST(EditorCaretMove, ThePositionUnderTheMouse) {
  struct TCase {
    const char* What;
    TPoint At;
    int32_t Line, Col;
  };
  // Margin 15, cells of 8 x 16, 10 columns and 5 whole rows in a client of 100 x 88.
  const std::vector<TCase> cases = {
      {"inside the text, nearest boundary", {26, 33}, 3, 2},
      {"right half of a cell rounds up", {28, 33}, 3, 3},
      {"beyond the line end stops after it", {60, 0}, 1, 3},
      {"above the window is the line above the top", {16, -5}, 1, 1},
      {"the partial row below counts as the last whole row", {16, 85}, 5, 1},
      {"below the window is the line after the last visible", {16, 100}, 6, 1},
      {"left of the margin is column 1", {-3, 0}, 1, 1},
      {"the right margin is one past the visible columns", {92, 0}, 1, 10},
  };
  for (const TCase& c : cases) {
    TMoved m(NumberedLines(20));
    int32_t line = 0, col = 0;
    m.Editor.PositionFromMouse(c.At, line, col);
    EXPECT_EQ(std::make_pair(line, col), std::make_pair(c.Line, c.Col)) << c.What;
  }
}

}  // namespace
}  // namespace zrv::test
