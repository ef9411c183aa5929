// Syntax colouring as the user sees it in the cell grid, and the lexer states the editor
// keeps for it: they follow every change, and are worked out only as far as painting needs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "EditorSyntaxFixture.h"
#include "QelCmd.h"
#include "QelColor.h"
#include "SceneLexer.h"

namespace zrv::test {
namespace {

// Each token is checked at a cell near each end: in row 0, columns 0 and 5 are the s and e of
// sphere, 7 the brace, 9 and 11 the quotes, 13 and 15 the digits of 1.5, and 19 and 22 the
// comment; in row 1, 5 and 11 are the comment's slashes and 13 the #.
TEST(EditorSyntax, CellsCarryTheColourOfTheirToken) {
  TColoured f({"sphere { \"s\" 1.5 } // c", "Ball /* x */ #declare"});
  const TColor plain = ResolveColor(clWindowText);
  const struct {
    int32_t Row, Col;
    TTokenKind Kind;
  } cells[] = {
      {0, 0, TTokenKind::Keyword}, {0, 5, TTokenKind::Keyword},  {0, 7, TTokenKind::Brace},
      {0, 9, TTokenKind::String},  {0, 11, TTokenKind::String},  {0, 13, TTokenKind::Number},
      {0, 15, TTokenKind::Number}, {0, 19, TTokenKind::Comment}, {0, 22, TTokenKind::Comment},
      {1, 5, TTokenKind::Comment}, {1, 11, TTokenKind::Comment}, {1, 13, TTokenKind::Directive},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(f.TextAt(c.Row, c.Col), f.Of(c.Kind)) << c.Row << "," << c.Col;
    EXPECT_EQ(f.BackAt(c.Row, c.Col), ResolveColor(clWindow)) << c.Row << "," << c.Col;
  }
  EXPECT_EQ(f.TextAt(1, 0), plain) << "a word that is no keyword";
  EXPECT_EQ(f.Host.RowText(0).substr(0, 23), "sphere { \"s\" 1.5 } // c");
  // The colours differ from each other and from plain text, or the test would see nothing.
  for (const TTokenKind k : {TTokenKind::Keyword, TTokenKind::String, TTokenKind::Comment,
                             TTokenKind::Number, TTokenKind::Directive})
    EXPECT_NE(f.Of(k), plain);
}

// Selecting positions 3..9 of "sphere box" covers cells 2..7, which take the highlight colours,
// while cells 1 and 8 on either side keep the keyword ink and the window background.
TEST(EditorSyntax, TheSelectionWinsOverTheColours) {
  TColoured f({"sphere box"});
  f.Editor.SetHideSelection(false);
  f.Editor.SetSelection(1, 3, 1, 9, true);
  f.Host.PaintPending();
  EXPECT_EQ(f.Host.HighlightMask(0).substr(0, 10), "..######..");
  EXPECT_EQ(f.TextAt(0, 2), ResolveColor(f.Editor.HighlightColors().TextColor()));
  EXPECT_EQ(f.TextAt(0, 7), ResolveColor(f.Editor.HighlightColors().TextColor()));
  EXPECT_EQ(f.BackAt(0, 7), f.Host.HighlightBack());
  EXPECT_EQ(f.TextAt(0, 1), f.Of(TTokenKind::Keyword));
  EXPECT_EQ(f.TextAt(0, 8), f.Of(TTokenKind::Keyword));
  EXPECT_EQ(f.BackAt(0, 8), ResolveColor(clWindow));
}

TEST(EditorSyntax, ColouringOffPaintsPlainText) {
  TColoured f({"sphere // c"});
  f.Editor.SetSyntaxColouring(false);
  f.Host.PaintPending();
  for (int32_t col = 0; col < 11; ++col)
    EXPECT_EQ(f.TextAt(0, col), ResolveColor(clWindowText)) << col;
}

TEST(EditorSyntax, TypingACommentOpenerRecoloursTheRowsBelowInView) {
  TColoured f({"a", "sphere", "box", "cone"});
  f.Host.SetFocus(true);
  f.Host.SendChars("/*");
  f.Host.PaintPending();
  for (int32_t row = 0; row < 4; ++row)
    EXPECT_EQ(f.TextAt(row, 2 * (row == 0)), f.Of(TTokenKind::Comment)) << row;
  f.Editor.SetCaretPosition(3, 1);
  f.Host.SendChars("*/");
  f.Host.PaintPending();
  EXPECT_EQ(f.TextAt(2, 2), f.Of(TTokenKind::Keyword)) << "box, after the comment closed";
  EXPECT_EQ(f.TextAt(3, 0), f.Of(TTokenKind::Keyword));
  EXPECT_EQ(f.TextAt(1, 0), f.Of(TTokenKind::Comment));
}

// Only eight of the 20000 rows are in view, and the count of known lexer states stays at 10 or
// fewer before and after each edit, even though opening the comment changes the state of every
// paragraph below.
TEST(EditorSyntax, AnEditAtTheTopOfALongTextWorksOutOnlyTheStatesInView) {
  Lines text(20000, "  triangle { <-1, 0, -1>, < 1, 0, -1>, <0, 1.5, 0> }");
  text.front() = "#declare M = mesh {";
  TColoured f(text);
  f.Host.SetFocus(true);
  EXPECT_LE(f.Editor.SyntaxStatesKnown(), 10);
  f.Host.SendChars("/*");
  f.Host.PaintPending();
  EXPECT_EQ(f.TextAt(5, 4), f.Of(TTokenKind::Comment));
  EXPECT_LE(f.Editor.SyntaxStatesKnown(), 10);
  f.Host.SendChars("*/");
  f.Host.PaintPending();
  EXPECT_EQ(f.TextAt(5, 2), f.Of(TTokenKind::Keyword));
  EXPECT_LE(f.Editor.SyntaxStatesKnown(), 10);
}

// Both editors share one text but paint their own cells, so after an edit through the first, the
// second's own painting must show the new colours of the rows below the edit.
TEST(EditorSyntax, ASecondViewRecoloursTheRowsBelowACommentOpenedInTheFirst) {
  TColoured f({"a", "sphere", "box", "cone"});
  TEditorWindow second(f.Form, SmallWindow(40, 8));
  second.Editor.SetSyntaxColouring(true);
  second.Create();
  second.Editor.ShareTextWith(&f.Editor);
  second.Host.PaintAll();
  const auto secondText = [&](int32_t row, int32_t col) {
    return second.Host.CellAt(row, col).Text;
  };
  for (int32_t row = 1; row < 4; ++row)
    ASSERT_EQ(secondText(row, 0), f.Of(TTokenKind::Keyword)) << row;

  f.Host.SetFocus(true);
  f.Host.SendChars("/*");
  f.Host.PaintPending();
  second.Host.PaintPending();
  for (int32_t row = 1; row < 4; ++row)
    EXPECT_EQ(secondText(row, 0), f.Of(TTokenKind::Comment)) << row;

  f.Editor.SetCaretPosition(3, 1);
  f.Host.SendChars("*/");
  f.Host.PaintPending();
  second.Host.PaintPending();
  EXPECT_EQ(secondText(1, 0), f.Of(TTokenKind::Comment));
  EXPECT_EQ(secondText(2, 2), f.Of(TTokenKind::Keyword)) << "box, after the comment closed";
  EXPECT_EQ(secondText(3, 0), f.Of(TTokenKind::Keyword));
}

// The start state of every paragraph of the editor's text, lexed from the top.
std::vector<TLexState> FullRelex(const TQelCustomEditor& editor) {
  // states[0] is the start of the text and states[p] the state after paragraph p, so expected[p -
  // 1] is the state before paragraph p; Lex fills spans, which are ignored here.
  const TSceneLexer lexer;
  std::vector<TLexState> states{TLexState{}};
  std::vector<TTokenSpan> spans;
  for (int32_t p = 1; p <= editor.Store().ParaCount(); ++p)
    states.push_back(lexer.Lex(states.back(), editor.Store().ParaText(p), spans));
  return states;
}

// Random typing, line breaks, deletions, undo and caret moves through the editor, with paints
// between them: every state the editor knows equals a full re-lex from the top.
TEST(EditorSyntax, RandomEditsKeepTheKnownStatesEqualToAFullRelex) {
  // Runs with wrapping off and on in a 12 by 5 window so rows wrap and scroll; fixed seeds keep
  // each run's edit sequence reproducible.
  for (const bool wrap : {false, true}) {
    TColoured f({"sphere {", "  /* a", "  b */ box", "}", "\"x /*\"", "// /*", "end"}, 12, 5);
    f.Editor.SetWordWrap(wrap);
    f.Host.SetFocus(true);
    std::mt19937 random(wrap ? 11 : 5);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* typed[] = {"/*", "*/", "\"", "//", "a ", "{", "}", "\\", "*", "/"};
    for (int step = 0; step < 600; ++step) {
      switch (pick(7)) {
        case 0: f.Host.SendChars(typed[pick(static_cast<int>(std::size(typed)))]); break;
        case 1: f.Editor.NewLine(); break;
        case 2: f.Editor.Backspace(); break;
        case 3: f.Editor.DeleteAtCaret(); break;
        case 4: f.Editor.Undo(); break;
        case 5: {
          const int32_t line = 1 + pick(f.Editor.LineCount());
          // Positions 1 to length + 1 include the end of the line.
          f.Editor.SetCaretPosition(line, 1 + pick(f.Editor.LineLength(line) + 1));
          break;
        }
        case 6: f.Editor.DeleteLine(); break;
      }
      // Painting only about half the time lets several edits pile up between paints.
      if (pick(2) == 0) f.Host.PaintPending();
      const std::vector<TLexState> expected = FullRelex(f.Editor);
      // Only the states the editor has worked out are compared; the rest need not exist.
      for (int32_t p = 1; p <= f.Editor.SyntaxStatesKnown(); ++p)
        ASSERT_EQ(f.Editor.SyntaxStateBefore(p), expected[static_cast<size_t>(p - 1)])
            << "wrap " << wrap << ", step " << step << ", paragraph " << p;
    }
  }
}

// --- Matching braces ---

TEST(EditorSyntax, TheBraceAtTheCaretAndItsPartnerAreHighlighted) {
  // Caret (1, 8) sits before the { in cell 7, whose partner is the } alone on row 2; the } inside
  // the string on row 1 and the pigment's own braces are skipped. Caret (1, 19) follows the > in
  // cell 17, pairing it with the < in cell 9. The box's { in cell 4 has no partner.
  TColoured f({"sphere { <0, 1, 0>, 1", "  pigment { \"}\" }", "}", "box {"});
  const TSyntaxTheme& theme = f.Editor.SyntaxTheme();
  f.Editor.SetCaretPosition(1, 8);  // before the sphere's {
  f.Host.PaintPending();
  EXPECT_EQ(f.Editor.BraceAtCaret().Found, TBraceFound::Matched);
  EXPECT_EQ(f.BackAt(0, 7), theme.BraceBack);
  EXPECT_EQ(f.BackAt(2, 0), theme.BraceBack);
  EXPECT_EQ(f.BackAt(1, 10), ResolveColor(clWindow)) << "the pigment's brace is not part of it";

  f.Editor.SetCaretPosition(1, 19);  // after the vector's >
  f.Host.PaintPending();
  EXPECT_EQ(f.BackAt(0, 7), ResolveColor(clWindow)) << "the old pair is repainted";
  EXPECT_EQ(f.BackAt(0, 9), theme.BraceBack);
  EXPECT_EQ(f.BackAt(0, 17), theme.BraceBack);

  f.Editor.SetCaretPosition(4, 5);  // before the box's { that has no partner
  f.Host.PaintPending();
  EXPECT_EQ(f.Editor.BraceAtCaret().Found, TBraceFound::Unmatched);
  EXPECT_EQ(f.BackAt(3, 4), theme.UnmatchedBack);
  EXPECT_EQ(f.TextAt(3, 4), theme.UnmatchedText);
}

// From (1, 7), before the union's {, Ctrl+] moves to (3, 1) before its }, then back again; with
// Shift it selects both braces and everything between. At (2, 1) no brace touches the caret, so
// the key only beeps.
TEST(EditorSyntax, CtrlBracketGoesToThePartnerAndWithShiftSelectsUpToIt) {
  TColoured f({"union {", "  box { 1 }", "}"});
  f.Host.SetFocus(true);
  f.Editor.SetCaretPosition(1, 7);
  f.CtrlKey(vkCloseBracket);
  int32_t col = 0;
  EXPECT_EQ(f.Editor.GetCaretPosition(col), 3);
  EXPECT_EQ(col, 1);
  f.CtrlKey(vkCloseBracket);
  EXPECT_EQ(f.Editor.GetCaretPosition(col), 1);
  EXPECT_EQ(col, 7);
  f.CtrlKey(vkCloseBracket, true);
  EXPECT_EQ(f.Editor.SelectedText(), "{\r\n  box { 1 }\r\n}");
  f.Editor.SetCaretPosition(2, 1);
  const int32_t beeps = f.Host.Beeps();
  f.CtrlKey(vkCloseBracket);
  EXPECT_EQ(f.Host.Beeps(), beeps + 1) << "no brace next to the caret";
  EXPECT_EQ(f.Editor.GetCaretPosition(col), 2);
}

// Switching off table 0 and activating the WordStar table makes Ctrl+Q followed by Ctrl+[ or
// Ctrl+] a brace jump: from before the ( at position 3, the first goes to 7, before the ), and the
// second comes back to 3.
TEST(EditorSyntax, WordStarCtrlQBracketsGoToThePartner) {
  TColoured f({"a ( b ) c"});
  f.Host.SetFocus(true);
  TQelCommandProcessor& p = f.Controller.EntryCommands();
  p.GetTable(0).SetIsActive(false);
  p.FindTable("WordStar")->SetIsActive(true);
  f.Editor.SetCaretPosition(1, 3);
  for (const uint16_t second : {vkOpenBracket, vkCloseBracket}) {
    f.CtrlKey('Q');
    f.CtrlKey(second);
    int32_t col = 0;
    f.Editor.GetCaretPosition(col);
    EXPECT_EQ(col, second == vkOpenBracket ? 7 : 3) << second;
  }
}

}  // namespace
}  // namespace zrv::test
