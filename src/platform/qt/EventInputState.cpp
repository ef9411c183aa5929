/*
 * Keeps one process-wide optional input state; each scope saves the state it found and restores it
 * on destruction, so nested scopes unwind in order.
 */
#include "EventInputState.h"

namespace zrv::qt {

namespace {

std::optional<TInputState>& Current() {
  static std::optional<TInputState> state;
  return state;
}

}  // namespace

std::optional<TInputState> CurrentEventInput() {
  return Current();
}

TEventInputScope::TEventInputScope(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
    : previous_(Current()) {
  Current() = TInputState{modifiers, buttons};
}

TEventInputScope::~TEventInputScope() {
  Current() = previous_;
}

}  // namespace zrv::qt
