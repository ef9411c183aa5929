#pragma once
// What the editor needs from a windowing system, and nothing more.
//
// The text store and the editor are plain C++ objects; everything they ask of the desktop
// goes through the interfaces below. The Qt backend (src/platform/qt/) implements them for
// the real program; tests and benchmarks use fakes. No Qt header is included here.
//
// Process-wide services (the keyboard, the one system caret, the font system and the
// system colours) are reached through Services(), which the program or a test fills in
// at start-up. Window-bound services come with each editor window (IControlHost).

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
inline constexpr bool IsSystemColor(TColor c) { return (c & kSystemColor) != 0; }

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
  int32_t Height = 16;    // one text line
  int32_t Ascent = 12;
};

// A small image (caret bitmaps, bookmark glyphs): 32-bit ARGB pixels, row by row.
struct TBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  friend bool operator==(const TBitmap&, const TBitmap&) = default;
};

// --- Windows ---------------------------------------------------------------------------

// One editor window. Attaching a host to an editor is the creation of its window,
// detaching it the window's destruction. Completed by the editor window's needs.
class IControlHost {
 public:
  virtual ~IControlHost() = default;
};

// --- Process-wide services ---------------------------------------------------------

// Live state of the keyboard and the mouse buttons.
class IKeyboard {
 public:
  virtual ~IKeyboard() = default;
  virtual bool ShiftDown() const = 0;
  virtual bool CtrlDown() const = 0;
  virtual bool AltDown() const = 0;
  virtual bool PrimaryButtonDown() const = 0;
  virtual bool ButtonsSwapped() const = 0;
};

// The one blinking caret of the focused window.
class ISystemCaret {
 public:
  virtual ~ISystemCaret() = default;
  // A solid (or grey) block of width x height pixels for `window`.
  virtual void Create(IControlHost& window, int32_t width, int32_t height, bool gray) = 0;
  // The caret drawn from an image.
  virtual void CreateFromBitmap(IControlHost& window, const TBitmap& bitmap) = 0;
  virtual void Destroy() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Moves the caret's top-left corner to a client position of its window.
  virtual void Move(int32_t x, int32_t y) = 0;
  // The system-wide blink time in milliseconds.
  virtual uint32_t BlinkTime() const = 0;
  virtual void SetBlinkTime(uint32_t milliseconds) = 0;
};

class IFontSystem {
 public:
  virtual ~IFontSystem() = default;
  // The fixed-pitch font families, in the order the system lists them; filled once when
  // the program starts.
  virtual const std::vector<std::string>& FixedPitchFamilies() const = 0;
  virtual TFontMetrics Metrics(const TFontDesc& font) const = 0;
};

// The user's configured system colours.
class ISystemColors {
 public:
  virtual ~ISystemColors() = default;
  // An RGB value for any colour: references are looked up, RGB values pass unchanged.
  virtual TColor Resolve(TColor color) const = 0;
};

struct TPlatformServices {
  IKeyboard* Keyboard = nullptr;
  ISystemCaret* Caret = nullptr;
  IFontSystem* Fonts = nullptr;
  ISystemColors* Colors = nullptr;
};

// The services of this process. Everything runs on the user-interface thread.
inline TPlatformServices& Services() {
  static TPlatformServices services;
  return services;
}

}  // namespace zrv
