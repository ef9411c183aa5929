// Edits of whole lines: Tab and Shift+Tab over a selection, the line comment, duplicating and
// moving lines. Each is pressed or called as the user makes it, is one undo step, and keeps
// the selection over the same text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;

struct TBlock : TEditorFixture {
  // Tab type and size are set before the window is created and the text loaded. WantTab is on so
  // that Tab goes to the editor's own handling.
  TBlock(const Lines& text, TTabType type, uint8_t size) : TEditorFixture(SmallWindow(40, 10)) {
    Editor.SetTabType(type);
    Editor.SetTabSize(size);
    Editor.SetWantTab(true);
    Window.Create();
    Window.SetText(text);
  }
  Lines Text() const { return Paragraphs(Editor.Store()); }
  TSel Selection() const { return SelectionOf(Editor); }
  // The Tab key as the window delivers it, with or without Shift held.
  void PressTab(bool shift) {
    // Shift is released after the key, so it cannot leak into later presses on the same fixture.
    Platform.Keyboard.SetShift(shift);
    Host.SendKeyDown(vkTab);
    Platform.Keyboard.SetShift(false);
  }
};

struct TTabCase {
  const char* What;
  Lines Text;
  TTabType Type;
  uint8_t Size;
  // Positions are line and column pairs counted from 1. Kept is the selection expected after the
  // edit.
  TSel Before;  // equal ends: the caret alone
  bool Shift;
  Lines After;
  TSel Kept;
};

TEST(EditorBlockEdit, TabAndShiftTabOverLinesIndentAndUnindentThemAsOneStep) {
  const TTabCase cases[] = {
      {"real tabs indent three whole lines with a tab each",
       {"a", "b", "c", "d"},
       ttReal,
       8,
       {1, 1, 4, 1},
       false,
       {"\ta", "\tb", "\tc", "d"},
       {1, 1, 4, 1}},
      {"fixed tabs indent with tab-size spaces",
       {"ab", "cd"},
       ttFixed,
       4,
       {1, 1, 2, 3},
       false,
       {"    ab", "    cd"},
       {1, 1, 2, 7}},
      {"smart tabs indent with tab-size spaces too",
       {"ab", "cd"},
       ttSmart,
       2,
       {1, 1, 2, 3},
       false,
       {"  ab", "  cd"},
       {1, 1, 2, 5}},
      {"partial lines indent whole and the selection stays on its characters",
       {"abc", "def", "ghi"},
       ttFixed,
       2,
       {1, 2, 3, 2},
       false,
       {"  abc", "  def", "  ghi"},
       {1, 4, 3, 4}},
      {"a selection ending at column 1 leaves that line alone",
       {"a", "b", "c"},
       ttFixed,
       3,
       {1, 2, 3, 1},
       false,
       {"   a", "   b", "c"},
       {1, 5, 3, 1}},
      {"a selection inside one line indents that line",
       {"xyz", "q"},
       ttReal,
       8,
       {1, 2, 1, 3},
       false,
       {"\txyz", "q"},
       {1, 3, 1, 4}},
      {"empty lines stay empty",
       {"a", "", "b"},
       ttFixed,
       2,
       {1, 1, 3, 2},
       false,
       {"  a", "", "  b"},
       {1, 1, 3, 4}},
      {"Shift+Tab takes a tab or tab-size spaces, whichever leads",
       {"\ta", "      b", "  c", "d"},
       ttFixed,
       4,
       {1, 1, 4, 2},
       true,
       {"a", "  b", "c", "d"},
       {1, 1, 4, 2}},
      {"Shift+Tab takes blanks short of a level together with the tab after them",
       {"  \tx", "\t\ty"},
       ttReal,
       8,
       {1, 1, 2, 4},
       true,
       {"x", "\ty"},
       {1, 1, 2, 3}},
      {"Shift+Tab without a selection unindents the caret's line",
       {"a", "    b"},
       ttFixed,
       4,
       {2, 6, 2, 6},
       true,
       {"a", "b"},
       {2, 2, 2, 2}},
  };
  for (const TTabCase& c : cases) {
    SCOPED_TRACE(c.What);
    TBlock t(c.Text, c.Type, c.Size);
    t.Editor.SetSelection(c.Before.Line1, c.Before.Col1, c.Before.Line2, c.Before.Col2, true);
    t.PressTab(c.Shift);
    EXPECT_EQ(t.Text(), c.After);
    EXPECT_EQ(t.Selection(), c.Kept);
    // One Undo restores the original text and leaves nothing more to undo, which shows the whole
    // edit was recorded as a single step.
    t.Editor.Undo();
    EXPECT_EQ(t.Text(), c.Text);
    EXPECT_FALSE(t.Editor.CanUndo());
  }
}

TEST(EditorBlockEdit, TabWithoutASelectionStillTypesATab) {
  TBlock t({"ab"}, ttFixed, 4);
  // With no selection, Tab types at the caret. With fixed size 4, the caret at column 2 gets three
  // spaces, reaching the tab stop at column 5, so the result is "a   b".
  t.Editor.SetCaretPosition(1, 2);
  t.PressTab(false);
  EXPECT_EQ(t.Text(), Lines({"a   b"}));
}

struct TLineCase {
  const char* What;
  Lines Text;
  TSel Before;
  std::function<void(TQelCustomEditor&)> Act;
  Lines After;
  TSel Kept;
};

// These wrappers give each editor call the shape of the case's function field. MoveLines takes -1
// to move up and 1 to move down.
void Comment(TQelCustomEditor& e) {
  e.ToggleLineComment();
}
void Duplicate(TQelCustomEditor& e) {
  e.DuplicateLines();
}
void Up(TQelCustomEditor& e) {
  e.MoveLines(-1);
}
void Down(TQelCustomEditor& e) {
  e.MoveLines(1);
}

TEST(EditorBlockEdit, CommentDuplicateAndMoveChangeWholeLinesAsOneStep) {
  const TLineCase cases[] = {
      {"comment the caret's line", {"a", "b"}, {2, 2, 2, 2}, Comment, {"a", "// b"}, {2, 5, 2, 5}},
      {"comment the selected lines, blank ones left out",
       {"x", "", "  y", "z"},
       {1, 1, 4, 1},
       Comment,
       {"// x", "", "//   y", "z"},
       {1, 1, 4, 1}},
      {"uncomment when every line is commented after its blanks",
       {"// x", "  //y", "z"},
       {1, 1, 3, 1},
       Comment,
       {"x", "  y", "z"},
       {1, 1, 3, 1}},
      {"a line without the comment makes all of them commented",
       {"// x", "y"},
       {1, 1, 2, 2},
       Comment,
       {"// // x", "// y"},
       {1, 1, 2, 5}},
      {"an empty caret line gets a comment", {""}, {1, 1, 1, 1}, Comment, {"// "}, {1, 1, 1, 1}},
      {"duplicate the caret's line, caret on the copy",
       {"a", "bc", "d"},
       {2, 2, 2, 2},
       Duplicate,
       {"a", "bc", "bc", "d"},
       {3, 2, 3, 2}},
      {"duplicate the selected lines below them, selection on the copy",
       {"a", "b", "c"},
       {1, 1, 2, 2},
       Duplicate,
       {"a", "b", "a", "b", "c"},
       {3, 1, 4, 2}},
      {"move the caret's line up",
       {"a", "b", "c"},
       {3, 1, 3, 1},
       Up,
       {"a", "c", "b"},
       {2, 1, 2, 1}},
      {"move selected lines down",
       {"a", "b", "c", "d"},
       {1, 1, 3, 1},
       Down,
       {"c", "a", "b", "d"},
       {2, 1, 4, 1}},
      {"the first line does not move up", {"a", "b"}, {1, 1, 1, 1}, Up, {"a", "b"}, {1, 1, 1, 1}},
      {"the last line does not move down",
       {"a", "b"},
       {2, 1, 2, 1},
       Down,
       {"a", "b"},
       {2, 1, 2, 1}},
  };
  for (const TLineCase& c : cases) {
    SCOPED_TRACE(c.What);
    TBlock t(c.Text, ttReal, 8);
    t.Editor.SetSelection(c.Before.Line1, c.Before.Col1, c.Before.Line2, c.Before.Col2, true);
    c.Act(t.Editor);
    EXPECT_EQ(t.Text(), c.After);
    EXPECT_EQ(t.Selection(), c.Kept);
    // Cases that change nothing are not undone, since the text already equals the original.
    if (c.After != c.Text) {
      t.Editor.Undo();
      EXPECT_EQ(t.Text(), c.Text);
      EXPECT_FALSE(t.Editor.CanUndo());
    }
  }
}

TEST(EditorBlockEdit, ReadOnlyTextIsNotChanged) {
  TBlock t({"a", "b"}, ttReal, 8);
  // Read-only is set before the selection and all four edits, and the text must come out
  // unchanged.
  t.Editor.SetReadOnly(true);
  t.Editor.SetSelection(1, 1, 2, 2, true);
  t.PressTab(false);
  t.Editor.ToggleLineComment();
  t.Editor.DuplicateLines();
  t.Editor.MoveLines(1);
  EXPECT_EQ(t.Text(), Lines({"a", "b"}));
}

}  // namespace
}  // namespace zrv::test
