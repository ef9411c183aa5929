#pragma once
// A keyboard whose modifier and mouse-button state the test sets, and a guard that makes it
// the process's keyboard for one scope.

#include "Platform.h"

namespace zrv::test {

class TFakeKeyboard : public IKeyboard {
 public:
  bool ShiftDown() const override { return shift_; }
  bool CtrlDown() const override { return ctrl_; }
  bool AltDown() const override { return alt_; }
  bool PrimaryButtonDown() const override { return primaryButton_; }
  bool ButtonsSwapped() const override { return buttonsSwapped_; }

  void SetShift(bool down) { shift_ = down; }
  void SetCtrl(bool down) { ctrl_ = down; }
  void SetAlt(bool down) { alt_ = down; }
  void SetPrimaryButton(bool down) { primaryButton_ = down; }
  void SetButtonsSwapped(bool swapped) { buttonsSwapped_ = swapped; }
  // All three modifiers at once.
  void SetModifiers(bool shift, bool ctrl, bool alt) {
    shift_ = shift;
    ctrl_ = ctrl;
    alt_ = alt;
  }

 private:
  bool shift_ = false;
  bool ctrl_ = false;
  bool alt_ = false;
  bool primaryButton_ = false;
  bool buttonsSwapped_ = false;
};

// Installs `keyboard` into Services().Keyboard and puts the previous one back at the end of
// the scope.
class TInstalledKeyboard {
 public:
  explicit TInstalledKeyboard(IKeyboard& keyboard) : previous_(Services().Keyboard) {
    Services().Keyboard = &keyboard;
  }
  ~TInstalledKeyboard() { Services().Keyboard = previous_; }
  TInstalledKeyboard(const TInstalledKeyboard&) = delete;
  TInstalledKeyboard& operator=(const TInstalledKeyboard&) = delete;

 private:
  IKeyboard* previous_;
};

}  // namespace zrv::test
