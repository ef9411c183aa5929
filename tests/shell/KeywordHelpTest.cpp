// Keyword help: which word of the caret's line is looked up.
#include "KeywordHelp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zrv {
namespace {

// Columns count from 1, and column c is character c. On a delimiter, or past the line's end, the
// nearest word to the left is taken: "box { sphere" at 5 is the '{', which gives "box", and "box"
// at 40 gives "box". A tab is no delimiter, so it belongs to the word. A line with no word gives
// nullopt.
TEST(KeywordHelpTest, TheWordTheCaretTouchesOrTheNearestOneToItsLeft) {
  struct TCase {
    const char* Why;
    std::string Line;
    int32_t Column;
    std::optional<std::string> Word;
  };
  const TCase cases[] = {
      {"caret inside the word", "sphere {", 3, "sphere"},
      {"caret at the line's first column", "sphere {", 1, "sphere"},
      {"caret right after the brace", "sphere {", 9, "sphere"},
      {"caret at column 1 of a box", "box { }", 1, "box"},
      {"a tab before the word belongs to it", "\tbox { }", 2, "\tbox"},
      {"after a closing semicolon: the word before it", "  radius 5;", 12, "5"},
      {"caret on the last letter at the line's end", "box", 3, "box"},
      {"caret far beyond the line's end", "box", 40, "box"},
      {"the word on the caret wins over the one after it", "box sphere", 3, "box"},
      {"caret on a delimiter between words: the one to the left", "box { sphere", 5, "box"},
      {"an empty line", "", 1, std::nullopt},
      {"a line of delimiters only", "{ }; <>", 1, std::nullopt},
      {"a line of delimiters only, caret at its end", "{ };", 5, std::nullopt},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(KeywordAt(c.Line, c.Column), c.Word) << c.Why << ": \"" << c.Line << "\" at " << c.Column;
}

// All 256 byte values are tried, so the test shows that these 19 are delimiters and nothing else
// is, tab and the other control bytes included.
TEST(KeywordHelpTest, TheNineteenDelimitersAndNoOthers) {
  const std::string delimiters = " .,;{}<>[]-+\"':)(/*";
  ASSERT_EQ(delimiters.size(), 19u);
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    EXPECT_EQ(IsKeywordDelimiter(c), delimiters.find(c) != std::string::npos) << code;
  }
}

// In "pigment" + c + "color", column 2 lies in "pigment" and column 10 is the 'o' of "color", so
// each delimiter must split the two words.
TEST(KeywordHelpTest, EveryDelimiterEndsTheWord) {
  for (const char c : std::string(" .,;{}<>[]-+\"':)(/*")) {
    const std::string line = std::string("pigment") + c + "color";
    EXPECT_EQ(KeywordAt(line, 2), "pigment") << "delimiter '" << c << "'";
    EXPECT_EQ(KeywordAt(line, 10), "color") << "delimiter '" << c << "'";
  }
}

}  // namespace
}  // namespace zrv
