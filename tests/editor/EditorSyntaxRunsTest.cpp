// A coloured row is drawn in as few runs as its colours allow: blanks join a neighbouring
// token, and tokens of one colour join each other. Each cell must still show what it would
// if every token, brace and selected stretch were drawn on its own.
#include <gtest/gtest.h>

#include <string>

#include "EditorSyntaxFixture.h"
#include "QelColor.h"

namespace zrv::test {
namespace {

struct TRowCase {
  const char* What;
  std::string Text;
  TSel Selection;    // none when empty
  int32_t CaretCol;  // on line 1, for the brace pair
  // The cell each character is drawn in, as if drawn on its own: '.' plain, k keyword,
  // n number, o operator, v vector bracket, B a brace of the pair at the caret, s selected,
  // ' ' a blank on the window's background (its ink colour shows nowhere).
  std::string Cells;
  int32_t Runs;  // the fewest runs those cells can be drawn in
};

TEST(EditorSyntaxRuns, FusedRunsPaintEveryCellAsSeparateRunsWould) {
  const TRowCase cases[] = {
      {"blanks between tokens of one colour", "box  sphere Ball", {}, 17, "kkk  kkkkkk ....", 2},
      {"a vector row with leading blanks", "  <1, 2>,", {}, 10, "  vno nvo", 6},
      {"a selection ending inside a word", "sphere box", {1, 1, 1, 4}, 11, "ssskkk kkk", 2},
      {"a brace pair at the caret", "{ <1, 2> }", {}, 1, "B vno nv B", 7},
      {"tabs", "\tbox\t1", {}, 7, "        kkk     n", 2},
  };
  for (const TRowCase& c : cases) {
    TColoured f({c.Text, ""});
    ASSERT_EQ(f.Editor.Store().TabSize(), 8);
    f.Editor.SetHideSelection(false);
    f.Editor.SetCaretPosition(1, c.CaretCol);
    if (c.Selection.Col1 != 0)
      f.Editor.SetSelection(c.Selection.Line1, c.Selection.Col1, c.Selection.Line2,
                            c.Selection.Col2, true);
    f.Host.PaintPending();
    f.Host.ClearRecords();
    f.Editor.InvalidateAll(true);
    EXPECT_EQ(f.Host.TextRuns(), c.Runs) << c.What;

    const TSyntaxTheme& theme = f.Editor.SyntaxTheme();
    const TColor window = ResolveColor(clWindow);
    const struct {
      char Code;
      TColor Text, Back;
    } looks[] = {
        {'.', ResolveColor(clWindowText), window},
        {'k', f.Of(TTokenKind::Keyword), window},
        {'n', f.Of(TTokenKind::Number), window},
        {'o', f.Of(TTokenKind::Operator), window},
        {'v', f.Of(TTokenKind::Vector), window},
        {'B', f.Of(TTokenKind::Brace), theme.BraceBack},
        {'s', ResolveColor(f.Editor.HighlightColors().TextColor()), f.Host.HighlightBack()},
    };
    EXPECT_EQ(f.Host.RowText(0).substr(0, c.Cells.size()),
              c.Text.find('\t') == std::string::npos ? c.Text : "        box     1")
        << c.What;
    for (int32_t col = 0; col < 40; ++col) {
      const char code = col < static_cast<int32_t>(c.Cells.size()) ? c.Cells[col] : ' ';
      const THeadlessCell& cell = f.Host.CellAt(0, col);
      if (code == ' ') {
        EXPECT_EQ(cell.Back, window) << c.What << ", column " << col;
        continue;
      }
      const auto look = std::find_if(std::begin(looks), std::end(looks),
                                     [&](const auto& l) { return l.Code == code; });
      ASSERT_NE(look, std::end(looks)) << code;
      EXPECT_EQ(cell.Text, look->Text) << c.What << ", column " << col;
      EXPECT_EQ(cell.Back, look->Back) << c.What << ", column " << col;
    }
  }
}

}  // namespace
}  // namespace zrv::test
