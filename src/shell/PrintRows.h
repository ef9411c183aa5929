#pragma once
// Where a line too wide for the paper breaks into rows.

#include <cstddef>
#include <string_view>
#include <vector>

namespace zrv::shell {

// The rows of `line` (one character a byte, tabs already expanded) on paper `columns`
// characters wide. A row ends after the last blank in its final quarter, so that words stay
// whole; without such a blank it is cut at the width. Blanks at a break that no longer fit
// in the row are left out, as they would print as nothing there. An empty line is one empty
// row.
std::vector<std::string_view> BreakIntoRows(std::string_view line, size_t columns);

}  // namespace zrv::shell
