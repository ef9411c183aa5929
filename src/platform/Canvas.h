#pragma once
// The surface a paint draws on. Include Platform.h rather than this file.

#include <cstdint>
#include <span>
#include <string_view>

#include "PlatformTypes.h"

namespace zrv {

// A stretch of characters drawn in colours of their own.
struct TColourRun {
  int32_t Length = 0;  // characters
  TColor Text = 0;
  TColor Back = 0;
};

// A canvas lives for one paint of one window. Everything drawn is clipped to ClipBox().
// Colours are RGB values: the editor resolves system colour references before it hands
// them over, so that a canvas never needs the colour service.
class ICanvas {
 public:
  virtual ~ICanvas() = default;

  // The font for the text that follows. Its colour is not used: text is drawn in the
  // colour of SetTextColor.
  virtual void SetFont(const TFontDesc& font) = 0;
  virtual void SetTextColor(TColor rgb) = 0;
  virtual void SetBackColor(TColor rgb) = 0;

  // Fills `rect` with the background colour.
  virtual void FillRect(const TRect& rect) = 0;

  // Fills `rect` with the background colour and draws `text` over it in the text colour,
  // the first character's cell with its top-left corner at `at`, the others following at
  // the font's character width; characters are clipped to `rect`. The text is bytes of the
  // editor's 8-bit code page, one character each.
  virtual void TextRect(const TRect& rect, TPoint at, std::string_view text) = 0;

  // Draws `text` as TextRect does, in runs of colours that follow each other: the first
  // runs[0].Length characters in runs[0]'s colours, and so on. What of `rect` no run covers
  // takes the background colour; the canvas's colours stay as they were. A row of many
  // colours is one call rather than one per colour.
  virtual void TextRuns(const TRect& rect, TPoint at, std::string_view text,
                        std::span<const TColourRun> runs) = 0;

  // Copies the `source` rectangle of `bitmap` onto `dest`, which has the same size.
  virtual void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source) = 0;

  // The part of the window this paint has to cover, in client pixels.
  virtual TRect ClipBox() const = 0;
};

}  // namespace zrv
