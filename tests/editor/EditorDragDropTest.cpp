// Selected text dragged with the mouse, as the window asks the editor: whether a press is on
// the selection, where the caret shows the drop's place, and the drop that moves or copies
// the text as one undo step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;

// 40 columns of 8 pixels after a 15-pixel margin, rows of 16 pixels.
TPoint Boundary(int32_t line, int32_t col) {
  return {15 + (col - 1) * 8, (line - 1) * 16 + 8};
}
TPoint Cell(int32_t line, int32_t col) {
  return {15 + (col - 1) * 8 + 4, (line - 1) * 16 + 8};
}

struct TDragFixture : TEditorFixture {
  explicit TDragFixture(const Lines& text) : TEditorFixture(SmallWindow(40, 10)) {
    Editor.SetTabSize(4);
    Window.Create();
    Window.SetText(text);
    Host.SetFocus(true);
  }
  Lines Text() const { return Paragraphs(Editor.Store()); }
  TSel Selection() const { return SelectionOf(Editor); }
  void Select(const TSel& s) { Editor.SetSelection(s.Line1, s.Col1, s.Line2, s.Col2, true); }
};

struct TDropCase {
  const char* What;
  Lines Text;
  TSel Selected;
  TPoint Drop;
  bool Copy;
  Lines After;
  TSel SelectedAfter;
};

TEST(EditorDragDrop, ADropMovesOrCopiesTheSelectionAsOneUndoStep) {
  const TDropCase cases[] = {
      {"a word moves to the end of its line",
       {"alpha beta gamma"},
       {1, 7, 1, 12},
       Boundary(1, 17),
       false,
       {"alpha gammabeta "},
       {1, 12, 1, 17}},
      {"a move within a line, the place counted once the text is gone",
       {"abcdef"},
       {1, 2, 1, 4},
       Boundary(1, 6),
       false,
       {"adebcf"},
       {1, 4, 1, 6}},
      {"UTF-8 bytes and tabs move byte for byte to an earlier line",
       {"x\ty", "caf\xC3\xA9 \tz"},
       {2, 1, 2, 6},
       Boundary(1, 1),
       false,
       {"caf\xC3\xA9x\ty", " \tz"},
       {1, 1, 1, 6}},
      {"a line break moves with the text to a later paragraph",
       {"one", "two", "three", "four"},
       {1, 2, 2, 2},
       Boundary(4, 3),
       false,
       {"owo", "three", "fone", "tur"},
       {3, 3, 4, 2}},
      {"a drop beyond a line's end goes to its end",
       {"ab", "cd"},
       {1, 1, 1, 2},
       Boundary(2, 9),
       false,
       {"b", "cda"},
       {2, 3, 2, 4}},
      {"with Ctrl a copy goes there and the original stays",
       {"ab", "cd"},
       {1, 1, 1, 3},
       Boundary(2, 2),
       true,
       {"ab", "cabd"},
       {2, 2, 2, 4}},
  };
  for (const TDropCase& c : cases) {
    SCOPED_TRACE(c.What);
    TDragFixture f(c.Text);
    f.Select(c.Selected);
    EXPECT_TRUE(f.Editor.DropSelection(c.Drop, c.Copy));
    EXPECT_EQ(f.Text(), c.After);
    EXPECT_EQ(f.Selection(), c.SelectedAfter);
    EXPECT_TRUE(f.Editor.Modified());
    f.Editor.Undo();
    EXPECT_EQ(f.Text(), c.Text);
    EXPECT_FALSE(f.Editor.CanUndo());
    f.Editor.Redo();
    EXPECT_EQ(f.Text(), c.After);
  }
}

TEST(EditorDragDrop, ADropOntoTheSelectionItselfChangesNothing) {
  const Lines text = {"alpha beta", "gamma"};
  const TSel selected{1, 3, 2, 2};
  for (const TPoint drop : {Boundary(1, 3), Boundary(1, 7), Boundary(2, 1), Boundary(2, 2)}) {
    for (const bool copy : {false, true}) {
      SCOPED_TRACE(std::to_string(drop.X) + "," + std::to_string(drop.Y) + (copy ? " copy" : ""));
      TDragFixture f(text);
      f.Select(selected);
      EXPECT_FALSE(f.Editor.DropSelection(drop, copy));
      EXPECT_EQ(f.Text(), text);
      EXPECT_EQ(f.Selection(), selected);
      EXPECT_FALSE(f.Editor.CanUndo());
      EXPECT_FALSE(f.Editor.Modified());
    }
  }
}

TEST(EditorDragDrop, APressIsOnTheSelectionOnlyOverItsCharacters) {
  TDragFixture f({"ab\tcd", "ef"});
  f.Select({1, 2, 1, 4});  // "b" and the tab, which spans columns 3 and 4
  const std::pair<TPoint, bool> cases[] = {
      {Cell(1, 1), false},   // "a", before the selection
      {Cell(1, 2), true},    // "b"
      {Cell(1, 4), true},    // the tab's second cell
      {Cell(1, 5), false},   // "c", after it
      {Cell(1, 12), false},  // past the line's end
      {Cell(2, 1), false},   // another line
      {{3, 8}, false},       // the left margin
  };
  for (const auto& [at, on] : cases) {
    SCOPED_TRACE(std::to_string(at.X) + "," + std::to_string(at.Y));
    EXPECT_EQ(f.Editor.SelectionContains(at), on);
  }
  f.Select({1, 3, 1, 3});  // no selection: nothing to drag
  EXPECT_FALSE(f.Editor.SelectionContains(Cell(1, 3)));
}

TEST(EditorDragDrop, TheCaretShowsTheDropPlaceUntilTheDragLeaves) {
  TDragFixture f({"abc", "defgh"});
  f.Select({1, 1, 1, 3});
  f.Platform.Fakes.Caret.Calls.clear();
  // A thin caret straddles the boundary one pixel to its left; the selection stays.
  EXPECT_TRUE(f.Editor.DragOver(Boundary(2, 4)));
  EXPECT_EQ(f.Platform.Fakes.Caret.Calls.back(), "Move 38,16");
  EXPECT_EQ(f.Selection(), (TSel{1, 1, 1, 3}));
  f.Editor.DragLeft();
  EXPECT_EQ(f.Platform.Fakes.Caret.Calls.back(), "Move 30,0");

  f.Editor.SetReadOnly(true);
  EXPECT_FALSE(f.Editor.DragOver(Cell(2, 4)));
  EXPECT_FALSE(f.Editor.DropSelection(Boundary(2, 4), false));
  EXPECT_EQ(f.Text(), (Lines{"abc", "defgh"}));
}

}  // namespace
}  // namespace zrv::test
