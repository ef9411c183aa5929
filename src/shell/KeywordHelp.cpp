#include "KeywordHelp.h"

namespace zrv {

bool IsKeywordDelimiter(char c) {
  constexpr std::string_view kDelimiters = " .,;{}<>[]-+\"':)(/*";
  return kDelimiters.find(c) != std::string_view::npos;
}

std::optional<std::string> KeywordAt(std::string_view line, int32_t caretColumn) {
  const auto n = static_cast<int64_t>(line.size());
  // Index n is the end of the line, which counts as a word character.
  const auto delimiterAt = [&](int64_t p) { return p < n && IsKeywordDelimiter(line[static_cast<size_t>(p)]); };
  int64_t p = caretColumn;
  if (p > n) p = n - 1;
  if (p < 0) return std::nullopt;
  while (p > 0 && delimiterAt(p))
    --p;
  while (delimiterAt(p)) {
    ++p;
    if (p > n) return std::nullopt;
  }
  while (p > 0 && !delimiterAt(p - 1))
    --p;
  int64_t end = p;
  while (end < n && !delimiterAt(end))
    ++end;
  // Nothing but delimiters up to the end of the line: no word, and nothing is shown.
  if (end == p) return std::nullopt;
  return std::string(line.substr(static_cast<size_t>(p), static_cast<size_t>(end - p)));
}

}  // namespace zrv
