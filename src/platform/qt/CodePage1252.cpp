#include "CodePage1252.h"

#include <algorithm>
#include <array>

namespace zrv::qt {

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

}  // namespace

QChar CharOfByte(uint8_t byte) {
  return QChar(kCharOfByte[byte]);
}

std::optional<uint8_t> ByteOfChar(QChar ch) {
  const char16_t c = ch.unicode();
  if (c < 0x100) {
    const uint16_t b = kLowByteOfChar[c];
    if (b == kNoByte) return std::nullopt;
    return static_cast<uint8_t>(b);
  }
  const auto it = std::lower_bound(kHighChars.begin(), kHighChars.end(), c,
                                   [](const THighChar& e, char16_t v) { return e.Char < v; });
  if (it == kHighChars.end() || it->Char != c) return std::nullopt;
  return it->Byte;
}

QString DecodeBytes(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char b : bytes)
    *out++ = QChar(kCharOfByte[static_cast<uint8_t>(b)]);
  return text;
}

std::string EncodeText(const QString& text, int32_t* unmapped) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  int32_t missing = 0;
  const QChar* p = text.constData();
  const QChar* const end = p + text.size();
  while (p != end) {
    const QChar ch = *p++;
    if (const std::optional<uint8_t> b = ByteOfChar(ch)) {
      bytes.push_back(static_cast<char>(*b));
      continue;
    }
    // A character beyond the 16-bit plane is one character, not two.
    if (ch.isHighSurrogate() && p != end && p->isLowSurrogate()) ++p;
    bytes.push_back('?');
    ++missing;
  }
  if (unmapped) *unmapped = missing;
  return bytes;
}

}  // namespace zrv::qt
