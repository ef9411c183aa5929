/*
 * Checks the scene lexer one paragraph at a time. Lex takes the state at a paragraph's start,
 * appends a span for each token, and returns the state at the paragraph's end, which the next
 * paragraph starts from. The expected kinds are written as mark strings with one letter per byte,
 * so they line up under the text.
 */
#include "SceneLexer.h"

#include <gtest/gtest.h>

#include "KindMarks.h"

namespace zrv {
namespace {

using test::Marks;
using test::MarksOfParagraphs;

TEST(SceneLexer, OneParagraphByTokenKind) {
  // A '-' joins the number after it when it follows '=' (x = -0.5), but it is an operator after a
  // word, a ')' or a closing '>'. A '<' is a vector bracket after '{' or '*', and an operator
  // after a word (A < 3).
  const struct {
    const char* Text;
    const char* Kinds;
  } cases[] = {
      {"sphere { <0, 1, 0>, 1", "KKKKKK B VNO NO NVO N"},
      {"#declare Ball = sphere", "DDDDDDDD wwww O KKKKKK"},
      {"#include \"colors.inc\"", "DDDDDDDD SSSSSSSSSSSS"},
      {"x = -0.5 + 1e-3 * .25", "K O NNNN O NNNN O NNN"},
      {"scale 2.5E+2", "KKKKK NNNNNN"},
      {"a-1", "wON"},
      {"(a)-1", "BwBON"},
      {"<1,2>-1", "VNONVON"},
      {"#if (A < 3)", "DDD Bw O NB"},
      {"translate -x*<1,0,0>", "KKKKKKKKK OKOVNONONV"},
      {"A > 2", "w O N"},
      {"// a comment { with \"quotes\"", "CCCCCCCCCCCCCCCCCCCCCCCCCCCC"},
      {"\"a // b\" // c", "SSSSSSSS CCCC"},
      {"\"a \\\" b\" c", "SSSSSSSS w"},
      {"\"open string", "SSSSSSSSSSSS"},
      {"a /* b */ c", "w CCCCCCC w"},
      {"a /* x /* y */ z */ c", "w CCCCCCCCCCCCCCCCC w"},
      {"[1] / 2", "BNB O N"},
      {"my_sphere2 # ;", "wwwwwwwwww O O"},
  };
  const TSceneLexer lexer;
  for (const auto& c : cases) {
    std::vector<TTokenSpan> spans;
    const TLexState end = lexer.Lex({}, c.Text, spans);
    EXPECT_EQ(Marks(c.Text, spans), c.Kinds) << c.Text;
    // Every case ends in the default state: its block comments close, and an unclosed string or
    // line comment ends with the paragraph.
    EXPECT_EQ(end, TLexState{}) << c.Text;
  }
}

TEST(SceneLexer, StateAcrossParagraphs) {
  const struct {
    const char* Name;
    std::vector<std::string> Paras;
    std::vector<std::string> Kinds;
  } cases[] = {
      {"a block comment closed three paragraphs later",
       {"box { /* the", "#declare X = 1;", "\"not a string", "end */ }", "sphere"},
       {"KKK B CCCCCC", "CCCCCCCCCCCCCCC", "CCCCCCCCCCCCC", "CCCCCC B", "KKKKKK"}},
      {"nested comments stay open until the outer one closes",
       {"/* a /* b */", "still */ plane"},
       {"CCCCCCCCCCCC", "CCCCCCCC KKKKK"}},
      {"a string does not carry over a paragraph end",
       {"\"abc", "1 /* x"},
       {"SSSS", "N CCCC"}},
      {"a line comment does not carry over either",
       {"// /* not open", "1"},
       {"CCCCCCCCCCCCCC", "N"}},
      {"a directive inside a comment is comment",
       {"/*", "#include \"x\"", "*/ #include"},
       {"CC", "CCCCCCCCCCCC", "CC DDDDDDDD"}},
  };
  const TSceneLexer lexer;
  for (const auto& c : cases)
    EXPECT_EQ(MarksOfParagraphs(lexer, c.Paras), c.Kinds) << c.Name;
}

TEST(SceneLexer, EndStateCountsNestedDepthAndAgreesWithLex) {
  const struct {
    const char* Text;
    uint16_t Before;
    uint16_t After;
  } cases[] = {
      {"/* a /* b", 0, 2},   {"*/ */ x", 2, 0},       {"\"/*\" x", 0, 0},
      {"// /*", 0, 0},       {"*/ // /*", 1, 0},      {"a */ b", 0, 0},
      {"/*/", 0, 1},         {"*/*", 1, 0},           {"\"a\\\"/*\"", 0, 0},
      {"", 3, 3},            {"/* \"*/\" */", 0, 0},  {"x /* y", 1, 2},
  };
  const TSceneLexer lexer;
  for (const auto& c : cases) {
    std::vector<TTokenSpan> spans;
    EXPECT_EQ(lexer.Lex({c.Before}, c.Text, spans).CommentDepth, c.After) << c.Text;
    // EndState must reach the same end state as Lex without collecting any spans.
    EXPECT_EQ(lexer.EndState({c.Before}, c.Text).CommentDepth, c.After) << c.Text;
  }
}

TEST(SceneLexer, SpansAreInOrderAndInsideTheText) {
  const TSceneLexer lexer;
  const std::string text = "\tobject { Pyramid /*x*/ texture { pigment { color rgb <1, 0.8, 0.4> } } }";
  std::vector<TTokenSpan> spans;
  lexer.Lex({}, text, spans);
  ASSERT_FALSE(spans.empty());
  int32_t end = 0;
  for (const TTokenSpan& s : spans) {
    // Each span starts no earlier than the previous one ends, so spans neither overlap nor go
    // backwards.
    EXPECT_GE(s.Start, end);
    EXPECT_GT(s.Length, 0);
    end = s.Start + s.Length;
  }
  EXPECT_LE(end, static_cast<int32_t>(text.size()));
}

TEST(SceneLexer, KeywordsComeFromTheGivenList) {
  // The given list replaces the built-in one, so "sphere" is a plain word here.
  const TSceneLexer lexer(
      std::make_shared<const TSceneKeywords>(TSceneKeywords::FromText("blob\nmy_macro")));
  std::vector<TTokenSpan> spans;
  const std::string text = "blob sphere my_macro";
  lexer.Lex({}, text, spans);
  EXPECT_EQ(Marks(text, spans), "KKKK wwwwww KKKKKKKK");
}

}  // namespace
}  // namespace zrv
