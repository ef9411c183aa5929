#pragma once
// The word that keyword help looks up: the one the caret touches, or the nearest one to
// its left.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zrv {

// The 19 characters that end a word for keyword help. Tab is not one of them, so a tab
// before a word belongs to it; the end of the line ends a word too.
bool IsKeywordDelimiter(char c);

// The word for a caret at 1-based `caretColumn` of `line`, or nothing (an empty line, or
// only delimiters from the word before the caret to the line's end). The column is taken as a 0-based
// index, which is the character after the one right of the caret: the word the caret
// touches still wins over the one after it.
std::optional<std::string> KeywordAt(std::string_view line, int32_t caretColumn);

// The help file: the renderer's, in its help folder.
inline constexpr std::string_view kHelpFileName = "zarvin30.hlp";

}  // namespace zrv
