/*
 * Holds a text and back colour pair with defaults, calling OnChange after each real change, and
 * turns colours into RGB for drawing: ResolveColor looks up system references, and BlendColor
 * mixes two RGB values.
 */
#include "QelColor.h"

namespace zrv {

TQelColors::TQelColors(TColor defaultTextColor, TColor defaultBackColor)
    : backColor_(defaultBackColor),
      textColor_(defaultTextColor),
      defaultBackColor_(defaultBackColor),
      defaultTextColor_(defaultTextColor) {}

void TQelColors::Changed() {
  if (OnChange) OnChange(*this);
}

void TQelColors::SetBackColor(TColor color) {
  if (color == backColor_) return;
  // Only a non-default value clears UseDefault; writing the default leaves it as it was.
  if (color != defaultBackColor_) useDefault_ = false;
  backColor_ = color;
  Changed();
}

void TQelColors::SetTextColor(TColor color) {
  if (color == textColor_) return;
  if (color != defaultTextColor_) useDefault_ = false;
  textColor_ = color;
  Changed();
}

void TQelColors::SetUseDefault(bool useDefault) {
  // While UseDefault is on the colours are their defaults, so turning it on again would
  // only repaint for nothing.
  if (useDefault == useDefault_) return;
  useDefault_ = useDefault;
  // Turning UseDefault off changes no colour, so nothing is reported.
  if (!useDefault) return;
  backColor_ = defaultBackColor_;
  textColor_ = defaultTextColor_;
  Changed();
}

void TQelColors::Assign(const TQelColors& source) {
  // Each setter may call OnChange, so one Assign can call it twice.
  SetBackColor(source.BackColor());
  SetTextColor(source.TextColor());
}

TColor ResolveColor(TColor color) {
  if (!IsSystemColor(color)) return color;
  if (const ISystemColors* colors = Services().Colors) return colors->Resolve(color);
  switch (color) {
    case clWindow: return 0x00FFFFFF;         // white
    case clWindowText: return 0x00000000;     // black
    case clHighlight: return 0x00D77800;      // RGB(0, 120, 215), a selection blue
    case clHighlightText: return 0x00FFFFFF;  // white
    case clGrayText: return 0x00808080;       // mid grey
    default: return 0x00000000;
  }
}

TColor BlendColor(TColor from, TColor toward, int32_t percent) {
  TColor blended = 0;
  // Only the three low bytes are mixed; the top byte of the result stays 0.
  for (int shift = 0; shift <= 16; shift += 8) {
    const auto a = static_cast<int32_t>((from >> shift) & 0xFF);
    const auto b = static_cast<int32_t>((toward >> shift) & 0xFF);
    // Adding ±50 rounds half away from zero. For example, a=0, b=255, 10% gives (2550+50)/100 =
    // 26; a=255, b=0 gives 255-26 = 229.
    const int32_t channel = a + ((b - a) * percent + (b >= a ? 50 : -50)) / 100;
    blended |= static_cast<TColor>(channel) << shift;
  }
  return blended;
}

}  // namespace zrv
