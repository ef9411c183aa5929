// The Find dialog's first text: the selection, the word at the caret, or the last search.
#include "FindPrefill.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zrv {
namespace {

// Caret positions count from 1 and stand before that character: in "sphere {" position 1 is before
// the 's' and 7 is just after the 'e'. A word on either side of the caret counts, so "box{" at 4,
// before the brace, still gives "box". A caret with a blank or a brace on both sides, or more than
// one past the end, gives nullopt.
TEST(FindPrefillTest, TheSceneWordTheCaretTouches) {
  struct TCase {
    const char* Why;
    std::string Text;
    int32_t CaretPos;
    std::optional<std::string> Word;
  };
  const TCase cases[] = {
      {"inside a word", "sphere { <0, 1> }", 3, "sphere"},
      {"before the first letter", "sphere {", 1, "sphere"},
      {"right after the last letter", "sphere {", 7, "sphere"},
      {"digits and underscores belong to it", "x = ball_radius2;", 8, "ball_radius2"},
      {"a directive keeps its #", "#include \"a.inc\"", 4, "#include"},
      {"Windows-1252 letters belong to it",
       "gr\xfc\xdf"
       "e = 1",
       2,
       "gr\xfc\xdf"
       "e"},
      {"between two blanks", "a  b", 3, std::nullopt},
      {"on punctuation with blanks around", "x { y", 3, std::nullopt},
      {"on a brace right after a word: that word", "box{", 4, "box"},
      {"past the end of the line", "box", 9, std::nullopt},
      {"at the end right after a word", "box", 4, "box"},
      {"an empty line", "", 1, std::nullopt},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SceneWordAt(c.Text, c.CaretPos), c.Word) << c.Why;
}

// The selection wins only while it stays within kMaxPrefillSelection characters and holds no line
// break. Otherwise the word at the caret in Para is used, and with no word there the last search
// ("last" here) comes back.
TEST(FindPrefillTest, SelectionThenWordThenLastSearch) {
  // One character past the limit and exactly at it, so that the boundary is checked from both
  // sides.
  const std::string longSelection(kMaxPrefillSelection + 1, 'x');
  const std::string fullSelection(kMaxPrefillSelection, 'y');
  struct TCase {
    const char* Why;
    std::string Selection, Para;
    int32_t CaretPos;
    std::string Expected;
  };
  const TCase cases[] = {
      {"a selection on one line", "<0, 1>", "sphere { <0, 1> }", 3, "<0, 1>"},
      {"a selection of the longest kept length", fullSelection, "box", 1, fullSelection},
      {"a selection too long: the word", longSelection, "box", 2, "box"},
      {"a selection over two lines: the word", "a\r\nb", "cone", 1, "cone"},
      {"no selection: the word", "", "torus {", 3, "torus"},
      {"no word at the caret: the last search", "", "  {  }", 2, "last"},
      {"nothing at all", "", "", 1, "last"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FindPrefill(c.Selection, c.Para, c.CaretPos, "last"), c.Expected) << c.Why;
}

}  // namespace
}  // namespace zrv
