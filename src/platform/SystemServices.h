#pragma once
// The process-wide services: the keyboard, the one system caret, fonts, system colours,
// the clipboard and the application itself, reached through Services(), which the program
// or a test fills in at start-up. Include Platform.h rather than this file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlatformTypes.h"
#include "WorkProgress.h"

namespace zrv {

class IControlHost;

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

// The system clipboard, holding plain 8-bit text. The editor's side of it is bytes with
// CR LF between lines, as the editor has always exchanged them; the platform's adapter
// converts line ends and characters for the desktop.
//
// Use: Open, then any of the others, then Close. Another program may hold the clipboard,
// in which case Open fails; the calls that follow then find no text and change nothing,
// so a caller may go on as if it had succeeded.
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Drops whatever the clipboard held, in every format.
  virtual void Empty() = 0;
  virtual void SetText(std::string_view bytes) = 0;
  virtual bool HasText() const = 0;
  // The text, or nothing when the clipboard holds none. `unmapped` receives the number of
  // characters that have no byte in the editor's code page; each is a '?' in the text.
  virtual std::optional<std::string> ReadText(int32_t& unmapped) const = 0;
  std::optional<std::string> GetText() const {
    int32_t unmapped = 0;
    return ReadText(unmapped);
  }
};

// The running program, as far as the editor deals with it.
class IApplication {
 public:
  virtual ~IApplication() = default;
  // Shows the busy cursor over the whole program until the matching EndBusy. Calls nest:
  // the normal cursor returns with the last EndBusy.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
  // Handles the events waiting on the event loop (paints, posted messages, input) and
  // returns. A mouse drag polls the button and calls this between its steps.
  virtual void ProcessPendingEvents() = 0;
};

struct TPlatformServices {
  IKeyboard* Keyboard = nullptr;
  ISystemCaret* Caret = nullptr;
  IFontSystem* Fonts = nullptr;
  ISystemColors* Colors = nullptr;
  IClipboard* Clipboard = nullptr;
  IApplication* App = nullptr;
  IWorkProgress* Progress = nullptr;  // none: long work runs to its end unseen
};

// The services of this process. Everything runs on the user-interface thread.
inline TPlatformServices& Services() {
  static TPlatformServices services;
  return services;
}

// The busy cursor for the lifetime of this object, so that it goes away however the work
// ends. Without an application service it does nothing.
class TBusyCursor {
 public:
  TBusyCursor() : app_(Services().App) {
    if (app_) app_->BeginBusy();
  }
  ~TBusyCursor() {
    if (app_) app_->EndBusy();
  }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  IApplication* app_;  // the one that got BeginBusy, even if Services() changes meanwhile
};

// Long work for the lifetime of this object, reported to the progress service; without one,
// the busy cursor only, and the work is never stopped.
class TWorkScope {
 public:
  TWorkScope(std::string_view what, int64_t total, bool cancellable = true)
      : progress_(Services().Progress) {
    if (progress_) progress_->Begin(what, total, cancellable);
  }
  ~TWorkScope() {
    if (progress_) progress_->End();
  }
  TWorkScope(const TWorkScope&) = delete;
  TWorkScope& operator=(const TWorkScope&) = delete;

  // False once the user has asked to stop; it stays false for the rest of the work.
  bool Update(int64_t done) {
    if (progress_ && !stopped_) stopped_ = !progress_->Update(done);
    return !stopped_;
  }
  bool Stopped() const { return stopped_; }

 private:
  IWorkProgress* progress_;
  TBusyCursor busy_;
  bool stopped_ = false;
};

// Lets the event loop catch up; nothing without an application service.
inline void ProcessPendingEvents() {
  if (IApplication* app = Services().App) app->ProcessPendingEvents();
}

}  // namespace zrv
