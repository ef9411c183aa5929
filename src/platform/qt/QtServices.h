#pragma once
// The small process-wide services: the live keyboard and mouse buttons, the application
// (busy cursor, event processing) and the system colours from the palette.

#include "Platform.h"

namespace zrv::qt {

class TQtKeyboard final : public IKeyboard {
 public:
  bool ShiftDown() const override;
  bool CtrlDown() const override;
  bool AltDown() const override;
  bool PrimaryButtonDown() const override;
  bool ButtonsSwapped() const override;  // Qt reports the primary button as the left one
};

class TQtApplication final : public IApplication {
 public:
  // The override cursor (Qt::WaitCursor), nested.
  void BeginBusy() override;
  void EndBusy() override;
  void ProcessPendingEvents() override;

 private:
  int32_t busyDepth_ = 0;  // BeginBusy calls not yet ended
};

// clWindow, clWindowText, clHighlight, clHighlightText, clGrayText and the other classic
// system colour indexes from the application palette; RGB values pass unchanged.
class TQtSystemColors final : public ISystemColors {
 public:
  TColor Resolve(TColor color) const override;
};

}  // namespace zrv::qt
