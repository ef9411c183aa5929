#pragma once
// Key presses as Qt's X11 platform delivers them under German, French and Russian layouts:
// the Qt key, the modifiers, the X keycode (native scan code), the keysym (native virtual
// key), the X modifier state and the text. Each was recorded from a real press under Xvfb
// with the layout set by setxkbmap.

#include <QKeyEvent>
#include <QString>
#include <cstdint>

namespace zrv::test {

struct TLayoutKey {
  const char* Name;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  uint32_t Keycode;
  uint32_t Keysym;
  uint32_t XState;
  QString Text;

  QKeyEvent Event(QEvent::Type type = QEvent::KeyPress) const {
    return QKeyEvent(type, Key, Modifiers, Keycode, Keysym, XState, Text);
  }
};

using TKey = TLayoutKey;

inline constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
inline constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
inline constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifiers kAltGr = Qt::GroupSwitchModifier;

// X modifier state bits: Shift 1, Control 4, Mod5 (AltGr) 0x80.
// One key a line, as the table it is.
// clang-format off
namespace de {
inline const TKey CtrlQ{"de Ctrl+Q", Qt::Key_Q, kCtrl, 24, 0x71, 0x4, "\x11"};
inline const TKey CtrlK{"de Ctrl+K", Qt::Key_K, kCtrl, 45, 0x6b, 0x4, "\x0b"};
inline const TKey CtrlP{"de Ctrl+P", Qt::Key_P, kCtrl, 33, 0x70, 0x4, "\x10"};
inline const TKey CtrlS{"de Ctrl+S", Qt::Key_S, kCtrl, 39, 0x73, 0x4, "\x13"};
inline const TKey CtrlZ{"de Ctrl+Z", Qt::Key_Z, kCtrl, 29, 0x7a, 0x4, "\x1a"};
inline const TKey S{"de s", Qt::Key_S, kNone, 39, 0x73, 0, "s"};
inline const TKey L{"de l", Qt::Key_L, kNone, 46, 0x6c, 0, "l"};
inline const TKey X{"de x", Qt::Key_X, kNone, 53, 0x78, 0, "x"};
inline const TKey Y{"de y", Qt::Key_Y, kNone, 52, 0x79, 0, "y"};
inline const TKey UUmlaut{"de ü", Qt::Key_Udiaeresis, kNone, 34, 0xfc, 0, "ü"};
inline const TKey OUmlaut{"de ö", Qt::Key_Odiaeresis, kNone, 47, 0xf6, 0, "ö"};
inline const TKey AUmlaut{"de ä", Qt::Key_Adiaeresis, kNone, 48, 0xe4, 0, "ä"};
inline const TKey SharpS{"de ß", Qt::Key_ssharp, kNone, 20, 0xdf, 0, "ß"};
inline const TKey Hash{"de #", Qt::Key_NumberSign, kNone, 51, 0x23, 0, "#"};
inline const TKey Less{"de <", Qt::Key_Less, kNone, 94, 0x3c, 0, "<"};
inline const TKey Asterisk{"de * (Shift++)", Qt::Key_Asterisk, kShift, 35, 0x2a, 0x1, "*"};
inline const TKey Ctrl2{"de Ctrl+2", Qt::Key_2, kCtrl, 11, 0x32, 0x4, QString(QChar(0))};
inline const TKey Ctrl3{"de Ctrl+3", Qt::Key_3, kCtrl, 12, 0x33, 0x4, "\x1b"};
inline const TKey Ctrl6{"de Ctrl+6", Qt::Key_6, kCtrl, 15, 0x36, 0x4, "\x1e"};
inline const TKey Ctrl7{"de Ctrl+7", Qt::Key_7, kCtrl, 16, 0x37, 0x4, "\x1f"};
inline const TKey Ctrl0{"de Ctrl+0", Qt::Key_0, kCtrl, 19, 0x30, 0x4, "0"};
inline const TKey CtrlShift2{"de Ctrl+Shift+2", Qt::Key_QuoteDbl, kCtrlShift, 11, 0x22, 0x5, "\""};
inline const TKey CtrlShift3{"de Ctrl+Shift+3", Qt::Key_section, kCtrlShift, 12, 0xa7, 0x5, "§"};
inline const TKey CtrlShift6{"de Ctrl+Shift+6", Qt::Key_Ampersand, kCtrlShift, 15, 0x26, 0x5, "&"};
inline const TKey CtrlShift7{"de Ctrl+Shift+7", Qt::Key_Slash, kCtrlShift, 16, 0x2f, 0x5, "\x1f"};
inline const TKey CtrlShift0{"de Ctrl+Shift+0", Qt::Key_Equal, kCtrlShift, 19, 0x3d, 0x5, "="};
inline const TKey AltGrQ{"de AltGr+Q (@)", Qt::Key_At, kAltGr, 24, 0x40, 0x80, "@"};
inline const TKey AltGr7{"de AltGr+7 ({)", Qt::Key_BraceLeft, kAltGr, 16, 0x7b, 0x80, "{"};
}  // namespace de

namespace fr {
inline const TKey CtrlA{"fr Ctrl+A", Qt::Key_A, kCtrl, 24, 0x61, 0x4, "\x01"};
inline const TKey M{"fr m", Qt::Key_M, kNone, 47, 0x6d, 0, "m"};
inline const TKey Comma{"fr ,", Qt::Key_Comma, kNone, 58, 0x2c, 0, ","};
inline const TKey Exclam{"fr !", Qt::Key_Exclam, kNone, 61, 0x21, 0, "!"};
inline const TKey Section{"fr § (Shift+!)", Qt::Key_section, kShift, 61, 0xa7, 0x1, "§"};
inline const TKey EAcute{"fr é", Qt::Key_Eacute, kNone, 11, 0xe9, 0, "é"};
inline const TKey EGrave{"fr è", Qt::Key_Egrave, kNone, 16, 0xe8, 0, "è"};
inline const TKey AGrave{"fr à", Qt::Key_Agrave, kNone, 19, 0xe0, 0, "à"};
inline const TKey CCedilla{"fr ç", Qt::Key_Ccedilla, kNone, 18, 0xe7, 0, "ç"};
inline const TKey CtrlAmpersand{"fr Ctrl+& (1 key)", Qt::Key_Ampersand, kCtrl, 10, 0x26, 0x4, "&"};
inline const TKey CtrlEGrave{"fr Ctrl+è (7 key)", Qt::Key_Egrave, kCtrl, 16, 0xe8, 0x4, "è"};
inline const TKey CtrlShift1{"fr Ctrl+Shift+1", Qt::Key_1, kCtrlShift, 10, 0x31, 0x5, "1"};
inline const TKey CtrlShift7{"fr Ctrl+Shift+7", Qt::Key_7, kCtrlShift, 16, 0x37, 0x5, "\x1f"};
}  // namespace fr

namespace ru {
inline const TKey CtrlYa{"ru Ctrl+Я (Z key)", 0x42f, kCtrl, 52, 0x6d1, 0x4, "я"};
inline const TKey CtrlShiftYa{"ru Ctrl+Shift+Я", 0x42f, kCtrlShift, 52, 0x6f1, 0x5, "Я"};
inline const TKey CtrlYeru{"ru Ctrl+Ы (S key)", 0x42b, kCtrl, 39, 0x6d9, 0x4, "ы"};
inline const TKey Kha{"ru х ([ key)", 0x425, kNone, 34, 0x6c8, 0, "х"};
inline const TKey Digit1{"ru 1", Qt::Key_1, kNone, 10, 0x31, 0, "1"};
// With a Latin layout beside the Russian one ("ru,us"), Qt itself names Ctrl+Я Ctrl+Z.
inline const TKey CtrlYaBesideUs{"ru,us Ctrl+Я", Qt::Key_Z, kCtrl, 52, 0x6d1, 0x4, "\x1a"};
}  // namespace ru
// clang-format on

}  // namespace zrv::test
