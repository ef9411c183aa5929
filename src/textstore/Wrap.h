#pragma once
// Where the display lines of a paragraph begin.
//
// A line takes as many characters as fit in the wrap width W (with tabs: until the column
// count reaches W). When more text follows, the line breaks after the last blank or
// hyphen among the characters up to the first one that does not fit; a run of blanks at
// the break stays on the line even past column W, and so does the hyphen. A word longer
// than the line is cut at W.

#include <cstdint>
#include <string_view>

namespace zrv {

inline bool NoWrap(int32_t width) { return width == 0 || width == 2147483647; }

// Wrapping is memoryless: where the line after `start` begins depends only on the text
// from `start` on. Returns -1 when the rest of the text fits on the line beginning at
// `start` (or only blanks would be left for a next line).
int32_t NextLineStart(std::string_view text, int32_t start, int32_t width, int32_t tabSize,
                      bool hasTab);

}  // namespace zrv
