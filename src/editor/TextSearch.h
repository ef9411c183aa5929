#pragma once
// What search compares: patterns are cut to a length, and a search ignoring case folds the
// letters of Windows-1252 to upper case. ParaScan.h finds patterns with these rules.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zrv {

// Longer patterns are cut to this many characters.
inline constexpr size_t kMaxSearchPattern = 255;

// Upper case of every byte of Windows-1252: ASCII letters, the accented letters of
// 0xE0..0xFE (but not the division sign 0xF7), and the four letters whose capitals live
// in 0x80..0x9F. ß and µ have no single-byte capital and stay as they are.
constexpr std::array<uint8_t, 256> MakeUpperCaseTable() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c)
    t[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 32);
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) t[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 32);
  t[0x9A] = 0x8A;
  t[0x9C] = 0x8C;
  t[0x9E] = 0x8E;
  t[0xFF] = 0x9F;
  return t;
}

inline constexpr std::array<uint8_t, 256> kUpperCase = MakeUpperCaseTable();

// The upper case of a Windows-1252 character; ß, µ and the other bytes without a
// single-byte capital stay as they are.
inline char UpperChar(char c) {
  return static_cast<char>(kUpperCase[static_cast<uint8_t>(c)]);
}

}  // namespace zrv
