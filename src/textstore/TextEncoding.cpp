// Windows-1252 both ways, and UTF-8 as far as the text files need it.
#include "TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zrv {

namespace {

// 0x80-0x9F, the only part of Windows-1252 that differs from Latin-1. The five bytes the
// code page leaves undefined keep the control character of their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr std::array<char16_t, 256> MakeCharOfByte() {
  std::array<char16_t, 256> table{};
  for (int b = 0; b < 256; ++b)
    table[b] = static_cast<char16_t>(b);
  for (int i = 0; i < 32; ++i)
    table[0x80 + i] = kHighControls[i];
  return table;
}

constexpr std::array<char16_t, 256> kCharOfByte = MakeCharOfByte();

// The reverse for characters up to U+00FF; kNoByte marks the ones with no byte (the C1
// controls whose byte holds a typographic character instead).
constexpr uint16_t kNoByte = 0x100;

constexpr std::array<uint16_t, 256> MakeLowByteOfChar() {
  std::array<uint16_t, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = kNoByte;
  for (int b = 0; b < 256; ++b) {
    if (kCharOfByte[b] < 0x100) table[kCharOfByte[b]] = static_cast<uint16_t>(b);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kLowByteOfChar = MakeLowByteOfChar();

struct THighChar {
  char16_t Char;
  uint8_t Byte;
};

// The 27 characters above U+00FF, sorted by character for a binary search.
constexpr size_t kHighCharCount = 27;

constexpr std::array<THighChar, kHighCharCount> MakeHighChars() {
  std::array<THighChar, kHighCharCount> table{};
  size_t n = 0;
  for (int b = 0x80; b < 0xA0; ++b) {
    if (kCharOfByte[b] >= 0x100) table[n++] = {kCharOfByte[b], static_cast<uint8_t>(b)};
  }
  std::sort(table.begin(), table.end(),
            [](const THighChar& a, const THighChar& b) { return a.Char < b.Char; });
  return table;
}

constexpr std::array<THighChar, kHighCharCount> kHighChars = MakeHighChars();

static_assert(kHighChars.back().Char != 0, "every character above U+00FF has its entry");

// One character read from UTF-8: its code point and its length in bytes, or a length of 0
// for bytes that are not UTF-8 there.
struct TUtf8Char {
  char32_t Code = 0;
  size_t Length = 0;
};

bool IsContinuation(uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// Strict decoding: no overlong forms, no surrogates, nothing above U+10FFFF.
TUtf8Char ReadUtf8(std::string_view s, size_t at) {
  const auto b0 = static_cast<uint8_t>(s[at]);
  if (b0 < 0x80) return {b0, 1};
  size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, code = b0 & 0x1F, least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, code = b0 & 0x0F, least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, code = b0 & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (s.size() - at < length) return {};
  for (size_t k = 1; k < length; ++k) {
    const auto b = static_cast<uint8_t>(s[at + k]);
    if (!IsContinuation(b)) return {};
    code = (code << 6) | (b & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

}  // namespace

std::string_view EncodingName(TTextEncoding encoding) {
  return encoding == TTextEncoding::Windows1252 ? "Windows-1252" : "UTF-8";
}

char16_t CharOfWindows1252(uint8_t byte) {
  return kCharOfByte[byte];
}

std::optional<uint8_t> Windows1252OfChar(char32_t ch) {
  if (ch < 0x100) {
    const uint16_t b = kLowByteOfChar[ch];
    if (b == kNoByte) return std::nullopt;
    return static_cast<uint8_t>(b);
  }
  if (ch > 0xFFFF) return std::nullopt;
  const auto it = std::lower_bound(kHighChars.begin(), kHighChars.end(), ch,
                                   [](const THighChar& e, char32_t v) { return e.Char < v; });
  if (it == kHighChars.end() || it->Char != ch) return std::nullopt;
  return it->Byte;
}

TUtf8Kind ClassifyUtf8(std::string_view bytes) {
  TUtf8Kind kind = TUtf8Kind::Within1252;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const TUtf8Char c = ReadUtf8(bytes, i);
    if (c.Length == 0) return TUtf8Kind::Invalid;
    if (!Windows1252OfChar(c.Code)) kind = TUtf8Kind::Beyond1252;
    i += c.Length;
  }
  return kind;
}

std::string DecodeUtf8To1252(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const TUtf8Char c = ReadUtf8(utf8, i);
    const std::optional<uint8_t> b = c.Length > 0 ? Windows1252OfChar(c.Code) : std::nullopt;
    // Callers classify first; anything else is kept as the byte it is.
    bytes.push_back(b ? static_cast<char>(*b) : utf8[i]);
    i += c.Length > 0 && b ? c.Length : 1;
  }
  return bytes;
}

int64_t Utf8Growth(std::string_view bytes) {
  int64_t growth = 0;
  for (const char byte : bytes) {
    const char16_t c = kCharOfByte[static_cast<uint8_t>(byte)];
    if (c >= 0x80) growth += c < 0x800 ? 1 : 2;
  }
  return growth;
}

size_t EncodeUtf8From1252(std::string_view bytes, char* out) {
  char* p = out;
  for (const char byte : bytes) {
    const char16_t c = kCharOfByte[static_cast<uint8_t>(byte)];
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return static_cast<size_t>(p - out);
}

bool HasHighBytes(std::string_view bytes) {
  // Eight bytes at a time: the text is mostly ASCII, and this runs over every paragraph
  // of a UTF-8 text that is saved.
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const char* p = bytes.data();
  size_t n = bytes.size();
  uint64_t any = 0;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    any |= word;
  }
  for (; n > 0; ++p, --n)
    any |= static_cast<uint8_t>(*p);
  return (any & kHigh) != 0;
}

}  // namespace zrv
