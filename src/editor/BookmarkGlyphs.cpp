#include "BookmarkGlyphs.h"

#include <array>
#include <cstdint>

namespace zrv {

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kLightGrey = 0xFFC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kDarkGrey = 0xFF808080;

constexpr int32_t kDigitWidth = 5;
constexpr int32_t kDigitHeight = 7;

// The digits as 5 x 7 pixels, one row per entry, the leftmost pixel in the highest bit.
constexpr std::array<std::array<uint8_t, kDigitHeight>, 10> kDigits = {{
    {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110},
    {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110},
    {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111},
    {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110},
    {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010},
    {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110},
    {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110},
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000},
    {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110},
    {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100},
}};

TBitmap MakeGlyphs() {
  constexpr int32_t n = kBookmarkGlyphSize;
  TBitmap bitmap;
  bitmap.Width = 10 * n;
  bitmap.Height = n;
  bitmap.Pixels.assign(static_cast<size_t>(bitmap.Width) * n, kLightGrey);
  auto put = [&](int32_t x, int32_t y, uint32_t argb) {
    bitmap.Pixels[static_cast<size_t>(y) * bitmap.Width + x] = argb;
  };
  // The digit sits in the middle of the 10 x 10 pixels inside the edges.
  constexpr int32_t digitLeft = 1 + (n - 2 - kDigitWidth) / 2;
  constexpr int32_t digitTop = 1 + (n - 2 - kDigitHeight) / 2;
  for (int32_t i = 0; i < 10; ++i) {
    const int32_t left = i * n;
    for (int32_t k = 0; k < n; ++k) {
      put(left + k, 0, kWhite);
      put(left, k, kWhite);
    }
    // The shadow edges go on top, so the two far corners are dark.
    for (int32_t k = 0; k < n; ++k) {
      put(left + k, n - 1, kDarkGrey);
      put(left + n - 1, k, kDarkGrey);
    }
    for (int32_t y = 0; y < kDigitHeight; ++y)
      for (int32_t x = 0; x < kDigitWidth; ++x)
        if (kDigits[static_cast<size_t>(i)][static_cast<size_t>(y)] & (1u << (kDigitWidth - 1 - x)))
          put(left + digitLeft + x, digitTop + y, kBlack);
  }
  return bitmap;
}

}  // namespace

const TBitmap& BookmarkGlyphs() {
  static const TBitmap glyphs = MakeGlyphs();
  return glyphs;
}

}  // namespace zrv
