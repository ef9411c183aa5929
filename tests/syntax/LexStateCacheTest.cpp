/*
 * Checks the cache of lexer states. StateBefore(p) gives the state at the start of paragraph p,
 * lexing only the paragraphs between the last state it knows and p. InvalidateFrom(p) drops what
 * an edit of paragraph p can change. A counting text shows how many paragraphs get read, and
 * random edits are compared against lexing the whole text again from the top.
 */
#include "LexStateCache.h"

#include <gtest/gtest.h>

#include <random>

#include "VectorText.h"

namespace zrv {
namespace {

using test::TVectorText;

// The start state of every paragraph, lexed from the top.
std::vector<TLexState> FullRelex(const TSceneLexer& lexer, const TVectorText& text) {
  // states[i] is the state before paragraph i + 1, so there are ParaCount() + 1 states; the last
  // one is the state after the final paragraph.
  std::vector<TLexState> states{TLexState{}};
  std::vector<TTokenSpan> spans;
  for (const std::string& p : text.Paras)
    states.push_back(lexer.Lex(states.back(), p, spans));
  return states;
}

// Counts the paragraphs the cache reads, to show that it reads only what it must.
struct TCountingText : TVectorText {
  mutable int32_t Reads = 0;
  std::string_view ParaText(int32_t para) const override {
    ++Reads;
    return TVectorText::ParaText(para);
  }
};

TEST(LexStateCache, ReadsOnlyUpToTheParagraphAskedFor) {
  TCountingText text;
  text.Paras = {"/* a", "b */", "c", "/*", "d", "e"};
  const TSceneLexer lexer;
  TLexStateCache cache;
  EXPECT_EQ(cache.StateBefore(2, lexer, text).CommentDepth, 1);
  EXPECT_EQ(text.Reads, 1);
  // Asking for paragraph 5 lexes only paragraphs 2 to 4, starting from the stored state, which
  // adds three reads.
  EXPECT_EQ(cache.StateBefore(5, lexer, text).CommentDepth, 1);
  EXPECT_EQ(text.Reads, 4);
  EXPECT_EQ(cache.StateBefore(3, lexer, text).CommentDepth, 0);
  EXPECT_EQ(text.Reads, 4) << "known states are not read again";
  cache.InvalidateFrom(3);
  // Three states stay known, those before paragraphs 1 to 3, because a change in paragraph 3
  // cannot alter the state at its own start.
  EXPECT_EQ(cache.KnownCount(), 3);
  EXPECT_EQ(cache.StateBefore(3, lexer, text).CommentDepth, 0);
  EXPECT_EQ(text.Reads, 4) << "the states up to the changed paragraph stay";
  // The edit comes after the invalidation, which is enough here. Paragraph 3 now opens a comment
  // and paragraph 4 nests one inside it, so the state after paragraph 6, asked for as paragraph 7,
  // has depth 2 after reading paragraphs 3 to 6.
  text.Paras[2] = "c /*";
  EXPECT_EQ(cache.StateBefore(7, lexer, text).CommentDepth, 2);
  EXPECT_EQ(text.Reads, 8);
}

// Random edits, each followed by the invalidation its paragraph calls for and by questions
// for random paragraphs: whatever the cache answers equals a full re-lex from the top.
TEST(LexStateCache, RandomEditsAgreeWithAFullRelex) {
  const char* pieces[] = {"/*", "*/", "\"", "//", "a", " ", "{", "}", "\\", "*", "/"};
  std::mt19937 random(7);
  const auto pick = [&](int n) { return static_cast<int32_t>(random() % static_cast<unsigned>(n)); };
  const auto piece = [&] { return std::string(pieces[pick(std::size(pieces))]); };
  TVectorText text;
  for (int i = 0; i < 30; ++i)
    text.Paras.push_back(piece() + piece() + piece());
  const TSceneLexer lexer;
  TLexStateCache cache;
  for (int step = 0; step < 2000; ++step) {
    const int32_t p = 1 + pick(text.ParaCount());
    std::string& para = text.Paras[static_cast<size_t>(p - 1)];
    switch (pick(4)) {
      case 0: para.insert(para.size() == 0 ? 0 : static_cast<size_t>(pick(static_cast<int>(para.size()) + 1)), piece()); break;
      case 1: if (!para.empty()) para.erase(static_cast<size_t>(pick(static_cast<int>(para.size()))), 1); break;
      // Inserting at index p puts the new paragraph after paragraph p. A deletion removes
      // paragraph p, but only while more than two paragraphs remain.
      case 2: text.Paras.insert(text.Paras.begin() + p, piece()); break;
      case 3:
        if (text.ParaCount() > 2) text.Paras.erase(text.Paras.begin() + (p - 1));
        break;
    }
    // Invalidating from p covers all four kinds of edit, since none of them alters the state at
    // the start of paragraph p.
    cache.InvalidateFrom(p);
    const std::vector<TLexState> expected = FullRelex(lexer, text);
    const int32_t asked = 1 + pick(text.ParaCount() + 1);
    ASSERT_EQ(cache.StateBefore(asked, lexer, text), expected[static_cast<size_t>(asked - 1)])
        << "step " << step << ", paragraph " << asked;
    // Every state still known is checked as well, so a state left stale by an invalidation that
    // dropped too little would show up.
    for (int32_t known = 1; known <= cache.KnownCount(); ++known)
      ASSERT_EQ(cache.StateBefore(known, lexer, text), expected[static_cast<size_t>(known - 1)])
          << "step " << step << ", paragraph " << known;
  }
}

}  // namespace
}  // namespace zrv
