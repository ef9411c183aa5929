#pragma once
// The plain values that pass between the editor and the windowing system: colours, fonts,
// small images, points and rectangles in client pixels. Include Platform.h rather than
// this file.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zrv {

// --- Colours and fonts --------------------------------------------------------------

// An RGB value 0x00BBGGRR, or a reference to a user-configurable system colour:
// kSystemColor plus the system colour index. References are resolved when drawing.
using TColor = uint32_t;
inline constexpr TColor kSystemColor = 0x80000000u;
inline constexpr TColor clWindow = kSystemColor | 0x05;
inline constexpr TColor clWindowText = kSystemColor | 0x08;
inline constexpr TColor clHighlight = kSystemColor | 0x0D;
inline constexpr TColor clHighlightText = kSystemColor | 0x0E;
inline constexpr TColor clGrayText = kSystemColor | 0x11;
inline constexpr bool IsSystemColor(TColor c) {
  return (c & kSystemColor) != 0;
}

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // a set of TFontStyle bits

// A font as the editor describes it to the platform.
struct TFontDesc {
  std::string Name;
  int32_t Size = 10;  // points
  TFontStyles Style = 0;
  TColor Color = clWindowText;
  friend bool operator==(const TFontDesc&, const TFontDesc&) = default;
};

struct TFontMetrics {
  int32_t CharWidth = 8;  // every character of a fixed-pitch font
  int32_t Height = 16;    // one text line, ascent plus descent
  int32_t Ascent = 12;
  // Space the font's designer wants between lines, on top of Height.
  int32_t ExternalLeading = 0;
};

// A small image (caret bitmaps, bookmark glyphs): 32-bit ARGB pixels, row by row.
struct TBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  friend bool operator==(const TBitmap&, const TBitmap&) = default;
};

// --- Geometry --------------------------------------------------------------------------

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle in pixels. Right and Bottom are exclusive: the rectangle (0, 0, 8, 16) covers
// 8 x 16 pixels, so rows and cells tile without overlapping.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  // Every pixel of `r` is one of ours; an empty `r` lies in every rectangle.
  bool Contains(const TRect& r) const {
    return r.IsEmpty() ||
           (r.Left >= Left && r.Right <= Right && r.Top >= Top && r.Bottom <= Bottom);
  }
  TRect Offset(int32_t dx, int32_t dy) const {
    return {Left + dx, Top + dy, Right + dx, Bottom + dy};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The pixels in both; empty (all zero) when they do not meet.
inline TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? TRect{} : b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

}  // namespace zrv
