/*
 * Builds an editor with syntax colouring switched on before its window is created, loads the text
 * and paints every cell at once, so tests can read each cell's ink and background straight from
 * the host's grid.
 */
#pragma once
// An editor with syntax colouring on, its text painted, and the colours of the cells.

#include <string>
#include <vector>

#include "EditorFixture.h"

namespace zrv::test {

using Lines = std::vector<std::string>;

struct TColoured : TEditorFixture {
  explicit TColoured(const Lines& text, int32_t columns = 40, int32_t rows = 8)
      : TEditorFixture(SmallWindow(columns, rows)) {
    Editor.SetSyntaxColouring(true);
    Window.Create();
    Window.SetText(text);
    Host.PaintAll();
  }
  TColor TextAt(int32_t row, int32_t col) const { return Host.CellAt(row, col).Text; }
  TColor BackAt(int32_t row, int32_t col) const { return Host.CellAt(row, col).Back; }
  TColor Of(TTokenKind kind) const { return Editor.SyntaxTheme().Of(kind); }
  // Both modifiers are released after the key, then messages are pumped and pending paints done,
  // so the key's effect already shows in the cells.
  void CtrlKey(uint16_t vk, bool shift = false) {
    Platform.Keyboard.SetCtrl(true);
    Platform.Keyboard.SetShift(shift);
    Host.SendKeyDown(vk);
    Platform.Keyboard.SetCtrl(false);
    Platform.Keyboard.SetShift(false);
    Host.PumpMessages();
    Host.PaintPending();
  }
};

}  // namespace zrv::test
