#pragma once
// The line-number column of the left margin: how many digits it holds, how wide it is, and
// the text of one row's number. The column sits between the bookmark glyphs (the editor's
// LeftMargin) and the text.

#include <cstdint>
#include <string>

namespace zrv {

// The column never shrinks below two digits, so that it does not widen at the tenth line
// of every new text.
inline constexpr int32_t kMinLineNumberDigits = 2;

// Digits of the largest line number `lines` (at least kMinLineNumberDigits).
int32_t LineNumberDigits(int32_t lines);

// Pixels the column takes: the digits and a gap of one cell before the text; 0 for a
// column of no digits (line numbers off).
int32_t LineNumberColumnWidth(int32_t digits, int32_t charWidth);

// `number` right-aligned in `digits` characters (longer when it has more digits).
std::string RightAlignedNumber(int32_t number, int32_t digits);

}  // namespace zrv
