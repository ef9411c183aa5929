// The Windows-1252 table: every byte has a character of its own and comes back from it,
// and characters outside the page are refused.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CodePage1252.h"

namespace zrv::qt {
namespace {

TEST(CodePage1252, EveryByteHasItsOwnCharacterAndComesBackFromIt) {
  std::set<char16_t> seen;
  for (int b = 0; b < 256; ++b) {
    const QChar ch = CharOfByte(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(ch.unicode()).second) << "byte " << b << " shares its character";
    const std::optional<uint8_t> back = ByteOfChar(ch);
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, b);
  }
}

TEST(CodePage1252, KnowsTheCharactersThatDifferFromLatin1) {
  struct TCase {
    uint8_t Byte;
    char16_t Char;
  };
  const TCase cases[] = {
      {0x80, 0x20AC},  // euro sign
      {0x81, 0x0081},  // undefined: its own control character
      {0x8A, 0x0160},  // S with caron
      {0x9D, 0x009D},  // undefined
      {0x9F, 0x0178},  // Y with diaeresis
      {0x09, 0x0009},  // controls stay as they are
      {0x7F, 0x007F},  // delete
      {0xE9, 0x00E9},  // Latin-1 above 0x9F
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(CharOfByte(c.Byte).unicode(), c.Char) << "byte " << int(c.Byte);
    EXPECT_EQ(ByteOfChar(QChar(c.Char)), c.Byte) << "character " << int(c.Char);
  }
}

TEST(CodePage1252, CharactersOutsideThePageHaveNoByte) {
  // U+0080 and U+009E are C1 controls whose bytes hold typographic characters.
  for (const char16_t c : {u'\u0080', u'\u009E', u'\u0100', u'\u20AD', u'\u4E2D', u'\uFFFD'}) {
    EXPECT_FALSE(ByteOfChar(QChar(c)).has_value()) << "character " << int(c);
  }
}

TEST(CodePage1252, TextConvertsBothWaysAndCountsWhatHasNoByte) {
  const std::string bytes =
      "caf\xE9 \x80"
      "5 \x93ok\x94";
  const QString text = DecodeBytes(bytes);
  EXPECT_EQ(text, QString::fromUtf8("café €5 “ok”"));
  int32_t unmapped = -1;
  EXPECT_EQ(EncodeText(text, &unmapped), bytes);
  EXPECT_EQ(unmapped, 0);

  // A character beyond the 16-bit plane is one character and becomes one '?'.
  EXPECT_EQ(EncodeText(QString::fromUtf8("a中b\U0001F600c€"), &unmapped), "a?b?c\x80");
  EXPECT_EQ(unmapped, 2);
}

}  // namespace
}  // namespace zrv::qt
