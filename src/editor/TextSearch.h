#pragma once
// Finding a pattern in one buffer: Horspool with a skip table, exact or with the letters of
// Windows-1252 folded to upper case. The editor's search runs these over each paragraph
// where the store keeps it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zrv {

// Longer patterns are cut to this many characters.
inline constexpr size_t kMaxSearchPattern = 255;

using TSkipTable = std::array<uint8_t, 256>;

void MakeSkipTable(std::string_view pattern, TSkipTable& table);
// Whether `pattern` occurs in buf[0, bufLen); matchPos is the first hit's 0-based offset.
bool FindExact(const char* buf, int32_t bufLen, const TSkipTable& table, std::string_view pattern,
               int32_t& matchPos);
// The same with an upper-case pattern, folding the buffer's characters as they are read.
bool FindUpper(const char* buf, int32_t bufLen, const TSkipTable& table, std::string_view pattern,
               int32_t& matchPos);
// The upper case of a Windows-1252 character; ß, µ and the other bytes without a
// single-byte capital stay as they are.
char UpperChar(char c);

}  // namespace zrv
