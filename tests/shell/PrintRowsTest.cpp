// Where a printed line too wide for the paper breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrintRows.h"

namespace zrv::test {
namespace {

// Columns is the row width. A blank near the end of the width, like the one at index 8 in "sphere
// { ab" for width 10, or right at the width, ends the row after it. A blank farther back is
// ignored, and the word is cut at the width. Blanks beyond a break are dropped, so trailing blanks
// make no extra row, and an empty line still gives one empty row.
TEST(PrintRowsTest, ALongLineBreaksAfterANearBlankElseInTheWord) {
  struct TCase {
    const char* Name;
    std::string Line;
    size_t Columns;
    std::vector<std::string> Rows;
  };
  const TCase cases[] = {
      {"fits", "sphere", 10, {"sphere"}},
      {"exactly fits", "0123456789", 10, {"0123456789"}},
      {"empty line", "", 10, {""}},
      {"blank in the last quarter", "sphere { ab", 10, {"sphere { ", "ab"}},
      {"blank just past the width", "0123456789 abc", 10, {"0123456789", "abc"}},
      {"blanks at the break are left out", "01234567   abc", 10, {"01234567  ", "abc"}},
      {"blank too far back", "ab cdefghijklm", 10, {"ab cdefghi", "jklm"}},
      {"no blank at all", "abcdefghijklmnopqrstuvwxy", 10, {"abcdefghij", "klmnopqrst", "uvwxy"}},
      {"several breaks", "aaaaaaaa bbbbbbbb cc", 10, {"aaaaaaaa ", "bbbbbbbb ", "cc"}},
      {"trailing blanks after a break", "0123456789    ", 10, {"0123456789"}},
      {"one column", "ab c", 1, {"a", "b", "c"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> rows;
    // BreakIntoRows yields string_views into c.Line, which are copied into strings for the
    // comparison.
    for (const std::string_view row : shell::BreakIntoRows(c.Line, c.Columns))
      rows.emplace_back(row);
    EXPECT_EQ(rows, c.Rows);
  }
}

}  // namespace
}  // namespace zrv::test
