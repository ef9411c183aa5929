#pragma once
// Qt keys as the classic virtual-key numbers the command tables are written in.

#include <QKeyEvent>
#include <cstdint>

namespace zrv::qt {

// The number the tables know a key by. It names the key, not the character it types:
// - the digit row is '0'..'9' on every layout, shifted or not (the German Shift+2 '"' and
//   the French '&' are the keys 2 and 1);
// - a letter key is its Latin letter as the layout has it (the German Z is 'Z' wherever
//   it sits); a key of another alphabet is the US letter of its place (the Russian Я is
//   'Z'), and so is a letter key typed with AltGr;
// - the other keys of the main block are the US punctuation numbers of their place (the
//   German ü is the key left of Enter's top, 219, like the US '[');
// - keypad digits and operators have the keypad's own numbers.
// The place of a key is its X keycode (evdev code + 8), which Qt gives as the native scan
// code on Linux. Events without one (synthesised ones) are named from the Qt key, shifted
// symbols by their key on a US layout ('!' is the key 1). Every key gets a number: one that
// none of these rules names is kVirtualKeyUnnamed, so that it still reaches the command
// processor, which completes, fails or passes on a waiting sequence with it.
uint16_t VirtualKeyOf(const QKeyEvent& event);

// The modifiers the command tables see with a key. AltGr counts as Ctrl+Alt, as the
// classic platform reported it: the '@' of AltGr+Q is no plain Q to a waiting Ctrl+Q.
Qt::KeyboardModifiers TableModifiers(const QKeyEvent& event);

// Whether the key's letter was found from its place rather than from the character it
// types: a letter key of a non-Latin layout (AltGr aside). Qt matches shortcuts by that
// character, so a Ctrl+Я never meets a Ctrl+Z shortcut unless the window looks for it.
bool LetterFromPlace(const QKeyEvent& event);

inline constexpr uint16_t kVirtualKeyF10 = 121;
// A key the classic numbers have no name for; the classic platform used the same number.
inline constexpr uint16_t kVirtualKeyUnnamed = 255;

}  // namespace zrv::qt
