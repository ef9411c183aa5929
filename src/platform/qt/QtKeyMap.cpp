#include "QtKeyMap.h"

#include <iterator>

namespace zrv::qt {

namespace {

bool IsLetter(uint16_t vk) {
  return vk >= 'A' && vk <= 'Z';
}

bool IsDigit(uint16_t vk) {
  return vk >= '0' && vk <= '9';
}

bool IsLatinLetterKey(int key) {
  return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// The keys of the main block by their X keycode, from 10 (the digit 1) to 61 (the slash
// left of the right Shift), as a US layout names them; 0 where the block has a key that is
// not typed with (Backspace, Tab, Enter, Ctrl, Shift).
constexpr uint8_t kFirstBlockKeycode = 10;
constexpr uint8_t kUsKeysOfBlock[] = {
    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 189, 187, 0, 0,    // 10..23
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 219, 221, 0, 0,    // 24..37
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 186, 222, 192, 0, 220,  // 38..51
    'Z', 'X', 'C', 'V', 'B', 'N', 'M', 188, 190, 191,                    // 52..61
};
// The extra key beside the left Shift of European keyboards ('<' '>' on a German one).
constexpr uint32_t kExtraKeycode = 94;
constexpr uint8_t kExtraKey = 226;

// The US key at an X keycode; 0 for a place outside the table.
uint8_t UsKeyAt(uint32_t keycode) {
  if (keycode == kExtraKeycode) return kExtraKey;
  if (keycode < kFirstBlockKeycode || keycode >= kFirstBlockKeycode + std::size(kUsKeysOfBlock))
    return 0;
  return kUsKeysOfBlock[keycode - kFirstBlockKeycode];
}

bool AltGrHeld(const QKeyEvent& event) {
  return event.modifiers().testFlag(Qt::GroupSwitchModifier);
}

uint16_t KeypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>(96 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
  }
}

// The keys that type no character, whose number does not follow from a range.
uint16_t ControlKey(int key) {
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<uint16_t>(112 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return 91;
    case Qt::Key_Super_R: return 92;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
  }
}

// The digit keys of the symbols they type shifted on a US layout.
uint16_t UsShiftedDigit(int key) {
  switch (key) {
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    default: return 0;
  }
}

// The punctuation keys of a US layout, by either of their symbols.
uint16_t UsPunctuation(int key) {
  switch (key) {
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
  }
}

// Qt names a typed character by its Unicode value (upper case for letters); everything
// from 0x01000000 on is a key that types none.
bool TypesAsciiSymbol(int key) {
  return key >= 0x20 && key < 0x7F;
}

// A key of the main block, known by its place.
uint16_t KeyOfPlace(const QKeyEvent& event, uint8_t usKey) {
  const int key = event.key();
  if (IsDigit(usKey)) return usKey;
  const bool altGr = AltGrHeld(event);
  if (IsLatinLetterKey(key) && !altGr) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
  if (!IsLetter(usKey)) return usKey;
  // A US letter place that types no Latin letter: a letter of another alphabet, or
  // whatever AltGr puts on the key, takes the US letter; punctuation there (the French
  // ',' in the place of the US M) is named as on a US keyboard.
  if (altGr || !TypesAsciiSymbol(key)) return usKey;
  if (const uint16_t punctuation = UsPunctuation(key)) return punctuation;
  return usKey;
}

// A key without a known place: named from the Qt key alone.
uint16_t KeyOfQtKey(int key) {
  if (IsLatinLetterKey(key)) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>('0' + (key - Qt::Key_0));
  if (const uint16_t digit = UsShiftedDigit(key)) return digit;
  if (const uint16_t punctuation = UsPunctuation(key)) return punctuation;
  return kVirtualKeyUnnamed;
}

}  // namespace

uint16_t VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier) {
    if (const uint16_t vk = KeypadKey(key)) return vk;
  }
  if (const uint16_t vk = ControlKey(key)) return vk;
  if (const uint8_t usKey = UsKeyAt(event.nativeScanCode())) return KeyOfPlace(event, usKey);
  return KeyOfQtKey(key);
}

Qt::KeyboardModifiers TableModifiers(const QKeyEvent& event) {
  Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers.testFlag(Qt::GroupSwitchModifier))
    modifiers |= Qt::ControlModifier | Qt::AltModifier;
  return modifiers;
}

bool LetterFromPlace(const QKeyEvent& event) {
  return !AltGrHeld(event) && IsLetter(VirtualKeyOf(event)) && !IsLatinLetterKey(event.key());
}

}  // namespace zrv::qt
