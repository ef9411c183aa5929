// Horspool search over one buffer, exact or with Windows-1252 letters folded to upper case.
#include "TextSearch.h"

#include <algorithm>
#include <cstring>

namespace zrv {

namespace {

// Upper case of every byte of Windows-1252: ASCII letters, the accented letters of
// 0xE0..0xFE (but not the division sign 0xF7), and the four letters whose capitals live
// in 0x80..0x9F. ß and µ have no single-byte capital and stay as they are.
constexpr std::array<uint8_t, 256> MakeUpperTable() {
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

constexpr std::array<uint8_t, 256> kUpper = MakeUpperTable();

inline uint8_t Up(char c) {
  return kUpper[static_cast<uint8_t>(c)];
}

}  // namespace

char UpperChar(char c) {
  return static_cast<char>(Up(c));
}

void MakeSkipTable(std::string_view pattern, TSkipTable& table) {
  const size_t n = std::min(pattern.size(), kMaxSearchPattern);
  table.fill(static_cast<uint8_t>(n));
  for (size_t i = 0; i + 1 < n; ++i)
    table[static_cast<uint8_t>(pattern[i])] = static_cast<uint8_t>(n - 1 - i);
}

bool FindExact(const char* buf, int32_t bufLen, const TSkipTable& table,
               std::string_view pattern, int32_t& matchPos) {
  const auto n = static_cast<int32_t>(pattern.size());
  if (n == 0 || bufLen < n) return false;
  if (n == 1) {
    const void* hit = std::memchr(buf, pattern[0], static_cast<size_t>(bufLen));
    if (hit == nullptr) return false;
    matchPos = static_cast<int32_t>(static_cast<const char*>(hit) - buf);
    return true;
  }
  const char last = pattern[static_cast<size_t>(n - 1)];
  const int32_t lastShift = table[static_cast<uint8_t>(last)];
  int32_t w = n - 1;
  while (w < bufLen) {
    const char c = buf[w];
    if (c != last) {
      w += table[static_cast<uint8_t>(c)];
      continue;
    }
    int32_t k = n - 2;
    while (k >= 0 && pattern[static_cast<size_t>(k)] == buf[w - (n - 1) + k])
      --k;
    if (k < 0) {
      matchPos = w - n + 1;
      return true;
    }
    w += lastShift;
  }
  return false;
}

bool FindUpper(const char* buf, int32_t bufLen, const TSkipTable& table,
               std::string_view pattern, int32_t& matchPos) {
  const auto n = static_cast<int32_t>(pattern.size());
  if (n == 0 || bufLen < n) return false;
  const auto last = static_cast<uint8_t>(pattern[static_cast<size_t>(n - 1)]);
  const int32_t lastShift = table[last];
  int32_t w = n - 1;
  while (w < bufLen) {
    const uint8_t c = Up(buf[w]);
    if (c != last) {
      w += table[c];
      continue;
    }
    int32_t k = n - 2;
    while (k >= 0 &&
           static_cast<uint8_t>(pattern[static_cast<size_t>(k)]) == Up(buf[w - (n - 1) + k]))
      --k;
    if (k < 0) {
      matchPos = w - n + 1;
      return true;
    }
    w += lastShift;
  }
  return false;
}

}  // namespace zrv
