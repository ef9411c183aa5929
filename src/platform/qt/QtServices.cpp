#include "QtServices.h"

#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <array>

#include "EventInputState.h"

namespace zrv::qt {

namespace {

struct TPaletteColor {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

constexpr QPalette::ColorGroup kActive = QPalette::Active;

// The classic system colour indexes, each with the palette colour that plays its part on
// a Qt desktop.
constexpr std::array<TPaletteColor, 31> kSystemColors = {{
    {kActive, QPalette::Button},                 // 0 scroll bar
    {kActive, QPalette::Window},                 // 1 desktop background
    {kActive, QPalette::Highlight},              // 2 active caption
    {kActive, QPalette::Mid},                    // 3 inactive caption
    {kActive, QPalette::Window},                 // 4 menu
    {kActive, QPalette::Base},                   // 5 window
    {kActive, QPalette::Shadow},                 // 6 window frame
    {kActive, QPalette::WindowText},             // 7 menu text
    {kActive, QPalette::Text},                   // 8 window text
    {kActive, QPalette::HighlightedText},        // 9 caption text
    {kActive, QPalette::Button},                 // 10 active border
    {kActive, QPalette::Button},                 // 11 inactive border
    {kActive, QPalette::Dark},                   // 12 application workspace
    {kActive, QPalette::Highlight},              // 13 highlight
    {kActive, QPalette::HighlightedText},        // 14 highlighted text
    {kActive, QPalette::Button},                 // 15 button face
    {kActive, QPalette::Dark},                   // 16 button shadow
    {QPalette::Disabled, QPalette::Text},        // 17 grey text
    {kActive, QPalette::ButtonText},             // 18 button text
    {QPalette::Disabled, QPalette::WindowText},  // 19 inactive caption text
    {kActive, QPalette::Light},                  // 20 button highlight
    {kActive, QPalette::Shadow},                 // 21 3-D dark shadow
    {kActive, QPalette::Midlight},               // 22 3-D light
    {kActive, QPalette::ToolTipText},            // 23 tool tip text
    {kActive, QPalette::ToolTipBase},            // 24 tool tip background
    {kActive, QPalette::WindowText},             // 25 (unused)
    {kActive, QPalette::Link},                   // 26 hot-tracked item
    {kActive, QPalette::Highlight},              // 27 active caption gradient
    {kActive, QPalette::Mid},                    // 28 inactive caption gradient
    {kActive, QPalette::Highlight},              // 29 highlighted menu item
    {kActive, QPalette::Window},                 // 30 menu bar
}};

TColor ToTColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
         (static_cast<TColor>(c.blue()) << 16);
}

}  // namespace

namespace {

// The modifiers of the input event being handled, or else the last ones Qt saw.
Qt::KeyboardModifiers Modifiers() {
  if (const auto input = CurrentEventInput()) return input->Modifiers;
  return QGuiApplication::keyboardModifiers();
}

}  // namespace

bool TQtKeyboard::ShiftDown() const {
  return Modifiers().testFlag(Qt::ShiftModifier);
}

bool TQtKeyboard::CtrlDown() const {
  return Modifiers().testFlag(Qt::ControlModifier);
}

bool TQtKeyboard::AltDown() const {
  return Modifiers().testFlag(Qt::AltModifier);
}

bool TQtKeyboard::PrimaryButtonDown() const {
  if (const auto input = CurrentEventInput()) return input->Buttons.testFlag(Qt::LeftButton);
  return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

bool TQtKeyboard::ButtonsSwapped() const {
  return false;
}

void TQtApplication::BeginBusy() {
  if (busyDepth_++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TQtApplication::EndBusy() {
  if (busyDepth_ == 0) return;
  if (--busyDepth_ == 0) QGuiApplication::restoreOverrideCursor();
}

void TQtApplication::ProcessPendingEvents() {
  QCoreApplication::processEvents();
}

TColor TQtSystemColors::Resolve(TColor color) const {
  if (!IsSystemColor(color)) return color;
  const uint32_t index = color & 0xFF;
  // An index the table does not know still gets a colour that reads on the window.
  const TPaletteColor pc = index < kSystemColors.size()
                               ? kSystemColors[index]
                               : TPaletteColor{kActive, QPalette::WindowText};
  return ToTColor(QGuiApplication::palette().color(pc.Group, pc.Role));
}

}  // namespace zrv::qt
