#pragma once
// Qt keys as the classic virtual-key numbers the command tables are written in.

#include <QKeyEvent>
#include <cstdint>

namespace zrv::qt {

// 0 for a key the tables cannot name (a letter of another alphabet, say): such a key only
// types its character. Shifted symbols are named by their unshifted key on a US layout
// ('!' is the key 1), since the tables name keys, not characters; keypad digits and
// operators get the keypad's own numbers.
uint16_t VirtualKeyOf(const QKeyEvent& event);

inline constexpr uint16_t kVirtualKeyF10 = 121;

}  // namespace zrv::qt
