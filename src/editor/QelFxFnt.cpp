/*
 * Keeps a font description limited to the fixed-pitch families the platform font service reports,
 * and calls OnChange after each real change. Setters ignore unchanged or invalid values. Assigning
 * another fixed font keeps the current name when the source's name is not fixed-pitch, while
 * assigning a bare description throws instead.
 */
#include "QelFxFnt.h"

#include <algorithm>

namespace zrv {

namespace {

// What the font becomes when the platform knows no fixed-pitch family.
constexpr const char* kFallbackFamily = "monospace";

}  // namespace

bool IsFixedFamily(std::string_view name) {
  const IFontSystem* fonts = Services().Fonts;
  // With no font service registered every family is rejected, so names can then never change.
  if (!fonts) return false;
  const std::vector<std::string>& families = fonts->FixedPitchFamilies();
  return std::find(families.begin(), families.end(), name) != families.end();
}

TQelFixedFont::TQelFixedFont() {
  const IFontSystem* fonts = Services().Fonts;
  // Takes the first listed fixed-pitch family, else the generic fallback.
  if (fonts && !fonts->FixedPitchFamilies().empty())
    font_.Name = fonts->FixedPitchFamilies().front();
  else
    font_.Name = kFallbackFamily;
}

void TQelFixedFont::Changed() {
  if (OnChange) OnChange(*this);
}

void TQelFixedFont::SetColor(TColor color) {
  if (color == font_.Color) return;
  font_.Color = color;
  Changed();
}

void TQelFixedFont::SetName(const std::string& name) {
  if (name == font_.Name || !IsFixedFamily(name)) return;
  font_.Name = name;
  Changed();
}

void TQelFixedFont::SetSize(int32_t size) {
  // Zero or negative sizes are ignored without any notice.
  if (size <= 0 || size == font_.Size) return;
  font_.Size = size;
  Changed();
}

void TQelFixedFont::SetStyle(TFontStyles style) {
  if (style == font_.Style) return;
  font_.Style = style;
  Changed();
}

void TQelFixedFont::Assign(const TQelFixedFont& source) {
  // Built aside so that this font is untouched until the new one is complete.
  TFontDesc font = source.font_;
  if (!IsFixedFamily(font.Name)) font.Name = font_.Name;
  font_ = std::move(font);
  Changed();
}

void TQelFixedFont::Assign(const TFontDesc& source) {
  // Throws before touching font_, so a rejected description leaves this font and its listeners
  // unaffected.
  if (!IsFixedFamily(source.Name)) throw EInvalidFixedFont();
  font_ = source;
  Changed();
}

}  // namespace zrv
