// The numbers the command tables know keys by, for key presses of several layouts as the
// X11 platform delivers them, and for synthesised presses that carry no keycode.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <vector>

#include "LayoutKeys.h"
#include "QtKeyMap.h"

namespace zrv::test {
namespace {

using qt::kVirtualKeyUnnamed;
using qt::LetterFromPlace;
using qt::TableModifiers;
using qt::VirtualKeyOf;

TEST(QtKeyMap, KeysOfRealLayoutsAreNamedByTheirPlaceAndLetter) {
  struct TCase {
    const TLayoutKey& Key;
    uint16_t Expected;
  };
  const std::vector<TCase> cases = {
      // The digit row is its digits, shifted or not, whatever it types.
      {de::CtrlShift2, '2'},
      {de::CtrlShift3, '3'},
      {de::CtrlShift6, '6'},
      {de::CtrlShift7, '7'},
      {de::CtrlShift0, '0'},
      {de::Ctrl2, '2'},
      {fr::CtrlAmpersand, '1'},
      {fr::CtrlEGrave, '7'},
      {fr::CtrlShift1, '1'},
      {fr::EAcute, '2'},
      {fr::EGrave, '7'},
      {fr::CCedilla, '9'},
      {fr::AGrave, '0'},
      {ru::Digit1, '1'},
      // Letters are the layout's own Latin letters, wherever the key sits.
      {de::CtrlZ, 'Z'},
      {de::Y, 'Y'},
      {fr::CtrlA, 'A'},
      {fr::M, 'M'},
      {ru::CtrlYaBesideUs, 'Z'},
      // A letter of another alphabet is the US letter of its place.
      {ru::CtrlYa, 'Z'},
      {ru::CtrlShiftYa, 'Z'},
      {ru::CtrlYeru, 'S'},
      // The other keys are the US punctuation keys of their place.
      {de::UUmlaut, 219},
      {de::OUmlaut, 186},
      {de::AUmlaut, 222},
      {de::SharpS, 189},
      {de::Hash, 220},
      {de::Asterisk, 221},
      {de::Less, 226},
      {fr::Exclam, 191},
      {fr::Section, 191},
      {ru::Kha, 219},
      // Punctuation in a US letter's place is the punctuation key.
      {fr::Comma, 188},
      // AltGr names the key it is held with.
      {de::AltGrQ, 'Q'},
      {de::AltGr7, '7'},
  };
  for (const TCase& c : cases) {
    const QKeyEvent event = c.Key.Event();
    EXPECT_EQ(VirtualKeyOf(event), c.Expected) << c.Key.Name;
  }
}

TEST(QtKeyMap, KeysWithoutAKeycodeAreNamedFromTheQtKey) {
  struct TCase {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
    uint16_t Expected;
  };
  const std::vector<TCase> cases = {
      {Qt::Key_A, Qt::NoModifier, "a", 'A'},
      {Qt::Key_5, Qt::NoModifier, "5", '5'},
      {Qt::Key_Exclam, Qt::ShiftModifier, "!", '1'},  // on a US layout
      {Qt::Key_BracketLeft, Qt::NoModifier, "[", 219},
      {Qt::Key_Left, Qt::NoModifier, "", 37},
      {Qt::Key_F2, Qt::NoModifier, "", 113},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
      {Qt::Key_7, Qt::KeypadModifier, "7", 103},
      {Qt::Key_Asterisk, Qt::KeypadModifier, "*", 106},
      // Every key has a number, also one the classic numbers have no name for.
      {Qt::Key_Udiaeresis, Qt::NoModifier, "\u00fc", kVirtualKeyUnnamed},
      {Qt::Key_unknown, Qt::NoModifier, "x", kVirtualKeyUnnamed},
      {0x42f, Qt::NoModifier, "\u044f", kVirtualKeyUnnamed},
  };
  for (const TCase& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.Key, c.Modifiers, c.Text);
    EXPECT_EQ(VirtualKeyOf(event), c.Expected) << "key 0x" << std::hex << c.Key;
  }
}

TEST(QtKeyMap, AltGrCountsAsCtrlAltForTheTables) {
  const QKeyEvent altGr = de::AltGrQ.Event();
  EXPECT_EQ(TableModifiers(altGr), kAltGr | Qt::ControlModifier | Qt::AltModifier);
  const QKeyEvent shifted = de::CtrlShift2.Event();
  EXPECT_EQ(TableModifiers(shifted), kCtrlShift);
}

TEST(QtKeyMap, OnlyLettersOfNonLatinLayoutsComeFromTheirPlace) {
  const std::vector<std::pair<const TLayoutKey*, bool>> cases = {
      {&ru::CtrlYa, true},   {&ru::CtrlShiftYa, true},
      {&ru::CtrlYeru, true}, {&ru::CtrlYaBesideUs, false},
      {&de::CtrlZ, false},   {&de::UUmlaut, false},
      {&ru::Kha, false},     {&de::AltGrQ, false},
  };
  for (const auto& [key, expected] : cases) {
    const QKeyEvent event = key->Event();
    EXPECT_EQ(LetterFromPlace(event), expected) << key->Name;
  }
}

}  // namespace
}  // namespace zrv::test
