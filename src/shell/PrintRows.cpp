// BreakIntoRows: a long line on paper.
#include "PrintRows.h"

#include <algorithm>

namespace zrv::shell {

namespace {

// How many characters at the end of a row are searched for a blank to break after.
size_t BreakReach(size_t columns) {
  return std::max<size_t>(columns / 4, 1);
}

// The end of the row that starts at `from` in a line longer than `from + columns`.
size_t RowEnd(std::string_view line, size_t from, size_t columns) {
  const size_t full = from + columns;
  if (line[full] == ' ') return full;
  const size_t earliest = full - std::min(BreakReach(columns), columns - 1);
  for (size_t b = full; b-- > earliest;)
    if (line[b] == ' ') return b + 1;
  return full;
}

}  // namespace

std::vector<std::string_view> BreakIntoRows(std::string_view line, size_t columns) {
  columns = std::max<size_t>(columns, 1);
  std::vector<std::string_view> rows;
  size_t from = 0;
  while (line.size() - from > columns) {
    const size_t end = RowEnd(line, from, columns);
    rows.push_back(line.substr(from, end - from));
    from = line.find_first_not_of(' ', end);
    if (from == std::string_view::npos) return rows;
  }
  rows.push_back(line.substr(from));
  return rows;
}

}  // namespace zrv::shell
