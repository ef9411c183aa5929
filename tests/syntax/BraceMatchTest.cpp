/*
 * Checks brace matching over a text of paragraphs. FindBracePartner takes the place of a bracket
 * and reports whether and where its partner lies, and FindBraceNextTo first picks the bracket
 * beside a caret. Both use the lexer and a cache of its states, so brackets inside comments and
 * strings, and a '<' used as a comparison, do not count. Places count paragraphs from 1 and bytes
 * within a paragraph from 0.
 */
#include "BraceMatch.h"

#include <gtest/gtest.h>

#include "VectorText.h"

namespace zrv {
namespace {

using test::TVectorText;

TVectorText TextOf(std::vector<std::string> paras) {
  TVectorText t;
  t.Paras = std::move(paras);
  return t;
}

TEST(BraceMatch, FindsThePartnerSkippingCommentsStringsAndOtherKinds) {
  const TVectorText text = TextOf({
      "sphere { <0, 1, 0>, 1   // } not this one",  // 1
      "  texture { \"}\" /* { */ pigment { color rgb <1, 0, 0> } }",  // 2
      "  /* }",                                     // 3
      "  } */",                                     // 4
      "}",                                          // 5
      "#if (A < 3) [ ( ] ) #end",                   // 6
  });
  const struct {
    const char* Name;
    TTextPlace At;
    TBraceFound Found;
    TTextPlace Partner;
  } cases[] = {
      {"outer brace forward across comments", {1, 7}, TBraceFound::Matched, {5, 0}},
      {"and back", {5, 0}, TBraceFound::Matched, {1, 7}},
      {"a vector", {1, 9}, TBraceFound::Matched, {1, 17}},
      {"a vector backward", {1, 17}, TBraceFound::Matched, {1, 9}},
      {"past a string and a comment", {2, 10}, TBraceFound::Matched, {2, 56}},
      {"inner brace", {2, 32}, TBraceFound::Matched, {2, 54}},
      {"a brace in a comment is no brace", {3, 5}, TBraceFound::NoBrace, {}},
      {"a comparison is no brace", {6, 7}, TBraceFound::NoBrace, {}},
      {"brackets of another kind do not count", {6, 12}, TBraceFound::Matched, {6, 16}},
      {"a parenthesis among brackets", {6, 14}, TBraceFound::Matched, {6, 18}},
      {"not a brace", {1, 0}, TBraceFound::NoBrace, {}},
  };
  // In paragraph 6 the [ at 12 pairs with the ] at 16 across the ( at 14, and that ( pairs with
  // the ) at 18 across the ]: each kind of bracket is counted on its own.
  const TSceneLexer lexer;
  for (const auto& c : cases) {
    TLexStateCache cache;
    const TBraceMatch m = FindBracePartner(lexer, cache, text, c.At);
    EXPECT_EQ(m.Found, c.Found) << c.Name;
    if (c.Found == TBraceFound::Matched) {
      EXPECT_EQ(m.Partner, c.Partner) << c.Name;
    }
  }
}

TEST(BraceMatch, UnmatchedAndBeyondTheWindow) {
  TVectorText text = TextOf({"union {", "  box { <0,0,0>, <1,1,1> }"});
  const TSceneLexer lexer;
  TLexStateCache cache;
  EXPECT_EQ(FindBracePartner(lexer, cache, text, {1, 6}).Found, TBraceFound::Unmatched);
  EXPECT_EQ(FindBracePartner(lexer, cache, text, {2, 25}).Partner, (TTextPlace{2, 6}))
      << "the } closes the box, the union's { stays open";
  TLexStateCache other;
  // A different text gets a cache of its own. The } at byte 1 of its second paragraph has no
  // opener above it.
  EXPECT_EQ(FindBracePartner(lexer, other, TextOf({"a", " }"}), {2, 1}).Found,
            TBraceFound::Unmatched);
  // Each added paragraph is 52 bytes, so the lone } of paragraph 1003 lies about 52,000 bytes
  // below the union's {. The cache serves on because appending paragraphs leaves the states it
  // holds for paragraphs 1 and 2 as they were.
  for (int i = 0; i < 1000; ++i)
    text.Paras.push_back("  triangle { <-1, 0, -1>, < 1, 0, -1>, <0, 1.5, 0> }");
  text.Paras.push_back("}");
  // The last argument bounds the search. With 10000 it stops short of that }, and the outcome is
  // BeyondWindow rather than Unmatched; with 100000 it reaches the brace.
  const TBraceMatch far = FindBracePartner(lexer, cache, text, {1, 6}, 10000);
  EXPECT_EQ(far.Found, TBraceFound::BeyondWindow);
  const TBraceMatch near = FindBracePartner(lexer, cache, text, {1, 6}, 100000);
  EXPECT_EQ(near.Found, TBraceFound::Matched);
  EXPECT_EQ(near.Partner, (TTextPlace{1003, 0}));
}

TEST(BraceMatch, TheBraceRightOfTheCaretComesBeforeTheOneLeftOfIt) {
  const TVectorText text = TextOf({"a{(b)}"});
  const TSceneLexer lexer;
  TLexStateCache cache;
  // In "a{(b)}", caret 2 stands between { and (, and the ( on its right wins. Caret 6 is past the
  // end, so only the } at byte 5 on its left remains. Caret 0 has 'a' on its right and nothing on
  // its left.
  const struct {
    int32_t Caret;
    TBraceFound Found;
    TTextPlace Brace;
  } cases[] = {
      {0, TBraceFound::NoBrace, {}},
      {1, TBraceFound::Matched, {1, 1}},  // right of the caret: {
      {2, TBraceFound::Matched, {1, 2}},  // ( right, { left
      {4, TBraceFound::Matched, {1, 4}},  // ) right
      {6, TBraceFound::Matched, {1, 5}},  // only } left
  };
  for (const auto& c : cases) {
    const TBraceMatch m = FindBraceNextTo(lexer, cache, text, {1, c.Caret});
    EXPECT_EQ(m.Found, c.Found) << c.Caret;
    if (c.Found != TBraceFound::NoBrace) {
      EXPECT_EQ(m.Brace, c.Brace) << c.Caret;
    }
  }
}

}  // namespace
}  // namespace zrv
