#pragma once
// The editor's font, which must be fixed-pitch: a column number becomes a pixel position by
// multiplication, which only works when every character has the same width.

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Platform.h"
#include "QelErrors.h"

namespace zrv {

// Whether `name` is one of the platform's fixed-pitch families, letter for letter
// (letter case counts). With no font service installed no family is fixed.
bool IsFixedFamily(std::string_view name);

class TQelFixedFont {
 public:
  // Takes the first fixed-pitch family the platform lists. When it lists none (or there is
  // no font service), the family is "monospace", the name every Linux font configuration
  // maps to a fixed-pitch face, so that text still lines up in columns.
  TQelFixedFont();

  // The platform font, for the canvas, the printer and the font dialog.
  const TFontDesc& Font() const { return font_; }

  TColor Color() const { return font_.Color; }
  void SetColor(TColor color);
  // A family that is not fixed-pitch is ignored without a word.
  const std::string& Name() const { return font_.Name; }
  void SetName(const std::string& name);
  // Points; 0 or less is ignored.
  int32_t Size() const { return font_.Size; }
  void SetSize(int32_t size);
  TFontStyles Style() const { return font_.Style; }
  void SetStyle(TFontStyles style);

  // Takes all of another fixed font. Should its family have left the fixed-pitch list, this
  // font's family is kept and the rest taken.
  void Assign(const TQelFixedFont& source);
  // Takes all of a platform font (a font dialog's choice, say); a family that is not
  // fixed-pitch raises EInvalidFixedFont.
  void Assign(const TFontDesc& source);
  // Anything else is not a font: raises EInvalidFontParam. This is what a caller holding
  // some other object (a colour pair, a string) gets, as the two kinds above are the only
  // fonts there are.
  template <class T>
    requires(!std::derived_from<T, TQelFixedFont> && !std::derived_from<T, TFontDesc>)
  void Assign(const T&) {
    throw EInvalidFontParam();
  }

  // Called after every change.
  std::function<void(TQelFixedFont&)> OnChange;

 private:
  void Changed();

  TFontDesc font_;
};

}  // namespace zrv
