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

inline constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
inline constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
inline constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifiers kAltGr = Qt::GroupSwitchModifier;

// X modifier state bits: Shift 1, Control 4, Mod5 (AltGr) 0x80.
namespace de {
inline const TLayoutKey CtrlQ{"de Ctrl+Q", Qt::Key_Q, kCtrl, 24, 0x71, 0x4, "\x11"};
inline const TLayoutKey CtrlK{"de Ctrl+K", Qt::Key_K, kCtrl, 45, 0x6b, 0x4, "\x0b"};
inline const TLayoutKey CtrlP{"de Ctrl+P", Qt::Key_P, kCtrl, 33, 0x70, 0x4, "\x10"};
inline const TLayoutKey CtrlS{"de Ctrl+S", Qt::Key_S, kCtrl, 39, 0x73, 0x4, "\x13"};
inline const TLayoutKey CtrlZ{"de Ctrl+Z", Qt::Key_Z, kCtrl, 29, 0x7a, 0x4, "\x1a"};
inline const TLayoutKey S{"de s", Qt::Key_S, kNone, 39, 0x73, 0, "s"};
inline const TLayoutKey L{"de l", Qt::Key_L, kNone, 46, 0x6c, 0, "l"};
inline const TLayoutKey X{"de x", Qt::Key_X, kNone, 53, 0x78, 0, "x"};
inline const TLayoutKey Y{"de y", Qt::Key_Y, kNone, 52, 0x79, 0, "y"};
inline const TLayoutKey UUmlaut{"de \u00fc", Qt::Key_Udiaeresis, kNone, 34, 0xfc, 0, "\u00fc"};
inline const TLayoutKey OUmlaut{"de \u00f6", Qt::Key_Odiaeresis, kNone, 47, 0xf6, 0, "\u00f6"};
inline const TLayoutKey AUmlaut{"de \u00e4", Qt::Key_Adiaeresis, kNone, 48, 0xe4, 0, "\u00e4"};
inline const TLayoutKey SharpS{"de \u00df", Qt::Key_ssharp, kNone, 20, 0xdf, 0, "\u00df"};
inline const TLayoutKey Hash{"de #", Qt::Key_NumberSign, kNone, 51, 0x23, 0, "#"};
inline const TLayoutKey Less{"de <", Qt::Key_Less, kNone, 94, 0x3c, 0, "<"};
inline const TLayoutKey Asterisk{"de * (Shift++)", Qt::Key_Asterisk, kShift, 35, 0x2a, 0x1, "*"};
inline const TLayoutKey Ctrl2{"de Ctrl+2", Qt::Key_2, kCtrl, 11, 0x32, 0x4, QString(QChar(0))};
inline const TLayoutKey Ctrl3{"de Ctrl+3", Qt::Key_3, kCtrl, 12, 0x33, 0x4, "\x1b"};
inline const TLayoutKey Ctrl6{"de Ctrl+6", Qt::Key_6, kCtrl, 15, 0x36, 0x4, "\x1e"};
inline const TLayoutKey Ctrl7{"de Ctrl+7", Qt::Key_7, kCtrl, 16, 0x37, 0x4, "\x1f"};
inline const TLayoutKey Ctrl0{"de Ctrl+0", Qt::Key_0, kCtrl, 19, 0x30, 0x4, "0"};
inline const TLayoutKey CtrlShift2{"de Ctrl+Shift+2", Qt::Key_QuoteDbl, kCtrlShift, 11, 0x22, 0x5, "\""};
inline const TLayoutKey CtrlShift3{"de Ctrl+Shift+3", Qt::Key_section, kCtrlShift, 12, 0xa7, 0x5, "\u00a7"};
inline const TLayoutKey CtrlShift6{"de Ctrl+Shift+6", Qt::Key_Ampersand, kCtrlShift, 15, 0x26, 0x5, "&"};
inline const TLayoutKey CtrlShift7{"de Ctrl+Shift+7", Qt::Key_Slash, kCtrlShift, 16, 0x2f, 0x5, "\x1f"};
inline const TLayoutKey CtrlShift0{"de Ctrl+Shift+0", Qt::Key_Equal, kCtrlShift, 19, 0x3d, 0x5, "="};
inline const TLayoutKey AltGrQ{"de AltGr+Q (@)", Qt::Key_At, kAltGr, 24, 0x40, 0x80, "@"};
inline const TLayoutKey AltGr7{"de AltGr+7 ({)", Qt::Key_BraceLeft, kAltGr, 16, 0x7b, 0x80, "{"};
}  // namespace de

namespace fr {
inline const TLayoutKey CtrlA{"fr Ctrl+A", Qt::Key_A, kCtrl, 24, 0x61, 0x4, "\x01"};
inline const TLayoutKey M{"fr m", Qt::Key_M, kNone, 47, 0x6d, 0, "m"};
inline const TLayoutKey Comma{"fr ,", Qt::Key_Comma, kNone, 58, 0x2c, 0, ","};
inline const TLayoutKey Exclam{"fr !", Qt::Key_Exclam, kNone, 61, 0x21, 0, "!"};
inline const TLayoutKey Section{"fr \u00a7 (Shift+!)", Qt::Key_section, kShift, 61, 0xa7, 0x1, "\u00a7"};
inline const TLayoutKey EAcute{"fr \u00e9", Qt::Key_Eacute, kNone, 11, 0xe9, 0, "\u00e9"};
inline const TLayoutKey EGrave{"fr \u00e8", Qt::Key_Egrave, kNone, 16, 0xe8, 0, "\u00e8"};
inline const TLayoutKey AGrave{"fr \u00e0", Qt::Key_Agrave, kNone, 19, 0xe0, 0, "\u00e0"};
inline const TLayoutKey CCedilla{"fr \u00e7", Qt::Key_Ccedilla, kNone, 18, 0xe7, 0, "\u00e7"};
inline const TLayoutKey CtrlAmpersand{"fr Ctrl+& (the 1 key)", Qt::Key_Ampersand, kCtrl, 10, 0x26, 0x4, "&"};
inline const TLayoutKey CtrlEGrave{"fr Ctrl+\u00e8 (the 7 key)", Qt::Key_Egrave, kCtrl, 16, 0xe8, 0x4, "\u00e8"};
inline const TLayoutKey CtrlShift1{"fr Ctrl+Shift+1", Qt::Key_1, kCtrlShift, 10, 0x31, 0x5, "1"};
inline const TLayoutKey CtrlShift7{"fr Ctrl+Shift+7", Qt::Key_7, kCtrlShift, 16, 0x37, 0x5, "\x1f"};
}  // namespace fr

namespace ru {
inline const TLayoutKey CtrlYa{"ru Ctrl+\u042f (the Z key)", 0x42f, kCtrl, 52, 0x6d1, 0x4, "\u044f"};
inline const TLayoutKey CtrlShiftYa{"ru Ctrl+Shift+\u042f", 0x42f, kCtrlShift, 52, 0x6f1, 0x5, "\u042f"};
inline const TLayoutKey CtrlYeru{"ru Ctrl+\u042b (the S key)", 0x42b, kCtrl, 39, 0x6d9, 0x4, "\u044b"};
inline const TLayoutKey Kha{"ru \u0445 (the [ key)", 0x425, kNone, 34, 0x6c8, 0, "\u0445"};
inline const TLayoutKey Digit1{"ru 1", Qt::Key_1, kNone, 10, 0x31, 0, "1"};
// With a Latin layout beside the Russian one ("ru,us"), Qt itself names Ctrl+Я Ctrl+Z.
inline const TLayoutKey CtrlYaBesideUs{"ru,us Ctrl+\u042f", Qt::Key_Z, kCtrl, 52, 0x6d1, 0x4, "\x1a"};
}  // namespace ru

}  // namespace zrv::test
