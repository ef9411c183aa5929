/*
 * Works out the line-number column's digit count and pixel width, and the space-padded text of one
 * row's number.
 */
#include "LineNumberMargin.h"

#include <algorithm>

namespace zrv {

int32_t LineNumberDigits(int32_t lines) {
  int32_t digits = 1;
  // Divides by ten until one digit is left, so 1234 lines give 4 digits; a count of 0 or below is
  // treated as one line.
  for (int32_t rest = std::max(lines, 1); rest >= 10; rest /= 10)
    ++digits;
  return std::max(digits, kMinLineNumberDigits);
}

int32_t LineNumberColumnWidth(int32_t digits, int32_t charWidth) {
  // The extra cell is the gap before the text, so 3 digits at 8 pixels take 32 pixels.
  return digits <= 0 ? 0 : (digits + 1) * charWidth;
}

std::string RightAlignedNumber(int32_t number, int32_t digits) {
  std::string text = std::to_string(number);
  if (static_cast<int32_t>(text.size()) < digits)
    text.insert(0, static_cast<size_t>(digits) - text.size(), ' ');
  return text;
}

}  // namespace zrv
