/*
 * Reads a whole string as a signed 32-bit decimal. The digit check before from_chars refuses
 * spaces and other characters, and from_chars refuses values out of range.
 */
#include "DecimalText.h"

#include <charconv>

namespace zrv {

std::optional<int32_t> ParseDecimal(std::string_view text) {
  // from_chars takes a '-' but no '+'; either sign, once.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // After a '+', a following '-' counts as a non-digit, so "+-5" is refused.
  const size_t firstDigit = !plus && !text.empty() && text.front() == '-' ? 1 : 0;
  if (text.size() == firstDigit) return std::nullopt;
  for (size_t i = firstDigit; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace zrv
