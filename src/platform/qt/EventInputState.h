#pragma once
// The modifiers and mouse buttons of the input event being handled. The editor reads the
// keyboard as it was when the event happened, not as it is by the time the event is
// handled (the user may have let go of Shift since), and that is what the event carries.

#include <Qt>
#include <optional>

namespace zrv::qt {

struct TInputState {
  Qt::KeyboardModifiers Modifiers;
  Qt::MouseButtons Buttons;
};

// The state of the event being handled, if one is.
std::optional<TInputState> CurrentEventInput();

// Makes an event's state current for the length of its handling; scopes nest.
class TEventInputScope {
 public:
  TEventInputScope(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
  ~TEventInputScope();
  TEventInputScope(const TEventInputScope&) = delete;
  TEventInputScope& operator=(const TEventInputScope&) = delete;

 private:
  std::optional<TInputState> previous_;
};

}  // namespace zrv::qt
