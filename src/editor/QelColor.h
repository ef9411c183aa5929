#pragma once
// A pair of colours with defaults: the editor's colours for selected text.

#include <functional>

#include "Platform.h"

namespace zrv {

class TQelColors {
 public:
  // Starts at both defaults, with UseDefault on.
  TQelColors(TColor defaultTextColor, TColor defaultBackColor);

  // Writing a colour other than its default turns UseDefault off; writing the default
  // leaves UseDefault as it was.
  TColor BackColor() const { return backColor_; }
  void SetBackColor(TColor color);
  TColor TextColor() const { return textColor_; }
  void SetTextColor(TColor color);

  // Turning it on puts both colours back to their defaults, with one call back. It is a
  // setting of the moment and is not stored with the colours.
  bool UseDefault() const { return useDefault_; }
  void SetUseDefault(bool useDefault);

  TColor DefaultBackColor() const { return defaultBackColor_; }
  TColor DefaultTextColor() const { return defaultTextColor_; }

  // Writes the source's back colour, then its text colour, through the setters: each may
  // call back and may turn UseDefault off. Only colours can be assigned to colours; other
  // objects are refused at compile time.
  void Assign(const TQelColors& source);

  // Called after every change of a colour.
  std::function<void(TQelColors&)> OnChange;

 private:
  void Changed();

  TColor backColor_;
  TColor textColor_;
  bool useDefault_ = true;
  TColor defaultBackColor_;
  TColor defaultTextColor_;
};

// The RGB value to draw with: system colour references are looked up through the platform,
// RGB values pass unchanged. Without a colour service, the usual desktop colours stand in
// for window, window text, selection, selection text and grey text; any other reference
// is drawn black.
TColor ResolveColor(TColor color);

// `from` moved `percent` percent of the way toward `toward`, channel by channel (RGB values,
// not system colour references): a tint that stays readable on light and dark paper alike.
TColor BlendColor(TColor from, TColor toward, int32_t percent);

}  // namespace zrv
