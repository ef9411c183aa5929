/*
 * Converts between character positions and display columns, where a tab runs to its next stop. A
 * line with no tab takes the direct path, where column and position agree.
 */
#include "Columns.h"

namespace zrv {

namespace {
bool HoldsTab(std::string_view s) { return s.find('\t') != std::string_view::npos; }
}  // namespace

int32_t LineWidth(std::string_view line, int32_t n, int32_t tabSize) {
  if (n <= 0) return 0;
  const std::string_view head = line.substr(0, static_cast<size_t>(n));
  if (!HoldsTab(head)) return n;
  int32_t col = 0;
  for (char c : head) col = AdvanceColumn(col, c, tabSize);
  // With tabSize 4 and n = 3, "\tab" reaches columns 4, 5 and 6, giving 6. Each n beyond the line
  // adds one column.
  return col + (n - static_cast<int32_t>(head.size()));
}

int32_t PosToColumn(std::string_view line, int32_t pos, int32_t tabSize) {
  const auto len = static_cast<int32_t>(line.size());
  if (pos <= 1 || len == 0) return pos < 1 ? 1 : pos;
  if (pos > len) return LineWidth(line, len, tabSize) + (pos - len);
  return LineWidth(line, pos - 1, tabSize) + 1;
}

int32_t ColumnToPos(std::string_view line, int32_t col, int32_t tabSize) {
  const auto len = static_cast<int32_t>(line.size());
  if (col <= 1 || len == 0) return col;
  const bool tabs = HoldsTab(line);
  const int32_t lastStart = tabs ? PosToColumn(line, len, tabSize) : len;
  if (lastStart < col) return len + (col - lastStart);
  if (!tabs) return col;
  // With tabSize 4 and "\tx", column 3 lies in the tab's span and gives 1, and column 5 gives 2.
  int32_t used = 0;
  int32_t passed = 0;
  while (used < col && passed < len) used = AdvanceColumn(used, line[passed++], tabSize);
  return passed;
}

}  // namespace zrv
