/*
 * Builds the light and dark syntax themes from fixed colour tables and picks one for a given
 * background by its brightness. Both themes draw an unmatched brace in white.
 */
#include "SyntaxTheme.h"

namespace zrv {

namespace {

// Red goes in the low byte and blue in the third: Rgb(0x12, 0x34, 0x56) is 0x563412. For unpacks
// in the same order.
constexpr TColor Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return r | g << 8 | b << 16;
}

TSyntaxTheme Theme(std::array<TColor, kTokenKindCount> text, TColor braceBack, TColor errorBack) {
  TSyntaxTheme theme;
  theme.Text = text;
  theme.BraceBack = braceBack;
  theme.UnmatchedText = Rgb(255, 255, 255);
  theme.UnmatchedBack = errorBack;
  return theme;
}

}  // namespace

// Both lists follow TTokenKind: plain, comment, string, number, directive, keyword, vector,
// operator, brace.
TSyntaxTheme TSyntaxTheme::Light() {
  return Theme({Rgb(0, 0, 0), Rgb(0x3F, 0x7F, 0x3F), Rgb(0xA3, 0x15, 0x15), Rgb(0x09, 0x80, 0x80),
                Rgb(0xAF, 0x00, 0xDB), Rgb(0x00, 0x00, 0xC0), Rgb(0x80, 0x50, 0x00),
                Rgb(0x50, 0x50, 0x50), Rgb(0x70, 0x30, 0x00)},
               Rgb(0xFF, 0xE0, 0x80), Rgb(0xD0, 0x20, 0x20));
}

TSyntaxTheme TSyntaxTheme::Dark() {
  return Theme({Rgb(0xFF, 0xFF, 0xFF), Rgb(0x6A, 0x99, 0x55), Rgb(0xCE, 0x91, 0x78),
                Rgb(0xB5, 0xCE, 0xA8), Rgb(0xC5, 0x86, 0xC0), Rgb(0x56, 0x9C, 0xD6),
                Rgb(0xD7, 0xBA, 0x7D), Rgb(0xB0, 0xB0, 0xB0), Rgb(0xFF, 0xD7, 0x00)},
               Rgb(0x51, 0x5C, 0x6A), Rgb(0xA0, 0x20, 0x20));
}

TSyntaxTheme TSyntaxTheme::For(TColor background) {
  const uint32_t r = background & 0xFF;
  const uint32_t g = (background >> 8) & 0xFF;
  const uint32_t b = (background >> 16) & 0xFF;
  // The weights sum to 1000, so luma stays within 0..255. Pure blue (0,0,255) gives 29, below 128,
  // so it gets Dark; pure green gives 149, so it gets Light.
  const uint32_t luma = (r * 299 + g * 587 + b * 114) / 1000;
  return luma < 128 ? Dark() : Light();
}

}  // namespace zrv
