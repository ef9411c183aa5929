// The Find dialog's first text.
#include "FindPrefill.h"

namespace zrv {

bool IsSceneWordChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) return true;
  if (b == '_' || b == '#') return true;
  // The letters of Windows-1252: 0xC0 to 0xFF without the signs for times and divide, and
  // the few letters among 0x80 to 0x9F.
  if (b >= 0xC0) return b != 0xD7 && b != 0xF7;
  return b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
}

std::optional<std::string> SceneWordAt(std::string_view text, int32_t caretPos) {
  const auto size = static_cast<int64_t>(text.size());
  auto isWord = [&](int64_t i) {
    return i >= 0 && i < size && IsSceneWordChar(text[static_cast<size_t>(i)]);
  };
  int64_t at = int64_t{caretPos} - 1;
  if (!isWord(at)) --at;
  if (!isWord(at)) return std::nullopt;
  int64_t first = at;
  while (isWord(first - 1))
    --first;
  int64_t end = at + 1;
  while (isWord(end))
    ++end;
  return std::string(text.substr(static_cast<size_t>(first), static_cast<size_t>(end - first)));
}

std::string FindPrefill(std::string_view selection, std::string_view caretPara, int32_t caretPos,
                        std::string_view lastSearch) {
  const bool oneLine = selection.find_first_of("\r\n") == std::string_view::npos;
  if (!selection.empty() && oneLine && selection.size() <= kMaxPrefillSelection)
    return std::string(selection);
  if (std::optional<std::string> word = SceneWordAt(caretPara, caretPos)) return *word;
  return std::string(lastSearch);
}

}  // namespace zrv
