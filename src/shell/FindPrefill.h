#pragma once
// The text the Find dialog opens with: what the user most likely wants to look for next.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zrv {

// A selection longer than this is no search text but a block of the scene.
inline constexpr size_t kMaxPrefillSelection = 200;

// Whether `c` belongs to a word of the scene language: letters (those of Windows-1252
// too), digits, '_' and '#', which starts a directive such as #include.
bool IsSceneWordChar(char c);

// The word the caret touches in `text`, the caret standing before the character at 1-based
// `caretPos`: the word under the caret, or else the one ending right before it.
std::optional<std::string> SceneWordAt(std::string_view text, int32_t caretPos);

// The selection when it lies on one line and is short enough, else the word at the caret,
// else the last search text.
std::string FindPrefill(std::string_view selection, std::string_view caretPara, int32_t caretPos,
                        std::string_view lastSearch);

}  // namespace zrv
