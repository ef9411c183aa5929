#pragma once
// Display columns of a line: characters take one column, a tab runs to the next tab stop.
// Tab stops lie every `tabSize` columns from the start of each display line.

#include <cstdint>
#include <string_view>

namespace zrv {

// Columns taken by the first n characters of `line`.
int32_t LineWidth(std::string_view line, int32_t n, int32_t tabSize);

// 1-based character position to the 1-based display column where that character begins.
// Positions beyond the end continue one column per position.
int32_t PosToColumn(std::string_view line, int32_t pos, int32_t tabSize);

// 1-based display column to a 1-based character position; a column inside a tab's span
// gives the tab's position, a column beyond the end a position beyond the end.
int32_t ColumnToPos(std::string_view line, int32_t col, int32_t tabSize);

// Column count after one more character, starting from `col` columns used.
inline int32_t AdvanceColumn(int32_t col, char c, int32_t tabSize) {
  return c == '\t' ? (col / tabSize + 1) * tabSize : col + 1;
}

}  // namespace zrv
