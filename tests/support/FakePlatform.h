#pragma once
// Stand-ins for the system caret, the font system and the system colours, for tests and
// benchmarks, and a guard that installs them in Services() for the length of a test.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform.h"

namespace zrv::test {

// A window that offers nothing yet; its address is what the services see.
class TFakeHost : public IControlHost {};

// The system caret as a list of calls ("Create 2x16", "Create 8x16 gray",
// "CreateFromBitmap 4x6", "Destroy", "Show", "Hide", "Move 10,20", "SetBlinkTime 300")
// plus the state those calls leave behind. Reading the blink time is not recorded.
class TFakeSystemCaret : public ISystemCaret {
 public:
  std::vector<std::string> Calls;
  bool Exists = false;
  bool Shown = false;
  const IControlHost* Window = nullptr;
  uint32_t SystemBlinkTime = 530;

  void Create(IControlHost& window, int32_t width, int32_t height, bool gray) override {
    Calls.push_back("Create " + std::to_string(width) + "x" + std::to_string(height) +
                    (gray ? " gray" : ""));
    Created(window);
  }
  void CreateFromBitmap(IControlHost& window, const TBitmap& bitmap) override {
    Calls.push_back("CreateFromBitmap " + std::to_string(bitmap.Width) + "x" +
                    std::to_string(bitmap.Height));
    Created(window);
  }
  void Destroy() override {
    Calls.push_back("Destroy");
    Exists = Shown = false;
    Window = nullptr;
  }
  void Show() override {
    Calls.push_back("Show");
    Shown = true;
  }
  void Hide() override {
    Calls.push_back("Hide");
    Shown = false;
  }
  void Move(int32_t x, int32_t y) override {
    Calls.push_back("Move " + std::to_string(x) + "," + std::to_string(y));
  }
  uint32_t BlinkTime() const override { return SystemBlinkTime; }
  void SetBlinkTime(uint32_t milliseconds) override {
    Calls.push_back("SetBlinkTime " + std::to_string(milliseconds));
    SystemBlinkTime = milliseconds;
  }

 private:
  void Created(IControlHost& window) {
    Exists = true;
    Shown = false;  // a new system caret starts hidden
    Window = &window;
  }
};

// A font system with a settable family list and one set of metrics for every font.
class TFakeFontSystem : public IFontSystem {
 public:
  std::vector<std::string> Families;
  TFontMetrics FontMetrics;

  const std::vector<std::string>& FixedPitchFamilies() const override { return Families; }
  TFontMetrics Metrics(const TFontDesc&) const override { return FontMetrics; }
};

// System colours where every reference resolves to 0x00AA0000 plus its index, so that a
// test can tell which reference was looked up.
class TFakeSystemColors : public ISystemColors {
 public:
  static constexpr TColor kBase = 0x00AA0000;
  TColor Resolve(TColor color) const override {
    return IsSystemColor(color) ? kBase + (color & 0xFF) : color;
  }
};

// Installs a caret, a font system and system colours into Services() and puts the previous
// ones back at the end of the scope. The keyboard is left alone (see FakeKeyboard.h).
class TInstalledServices {
 public:
  TInstalledServices(ISystemCaret* caret, IFontSystem* fonts, ISystemColors* colors)
      : previous_(Services()) {
    Services().Caret = caret;
    Services().Fonts = fonts;
    Services().Colors = colors;
  }
  ~TInstalledServices() {
    Services().Caret = previous_.Caret;
    Services().Fonts = previous_.Fonts;
    Services().Colors = previous_.Colors;
  }
  TInstalledServices(const TInstalledServices&) = delete;
  TInstalledServices& operator=(const TInstalledServices&) = delete;

 private:
  TPlatformServices previous_;
};

// The fakes above, installed for as long as this object lives. Declare it before any
// object that uses the services, so that it outlives them.
struct TFakePlatform {
  TFakeSystemCaret Caret;
  TFakeFontSystem Fonts;
  TFakeSystemColors Colors;
  TInstalledServices Installed{&Caret, &Fonts, &Colors};
};

}  // namespace zrv::test
