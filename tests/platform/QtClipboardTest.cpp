// The clipboard adapter: CR LF and Windows-1252 bytes for the editor, Unicode with LF line
// ends on the desktop's clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "QtClipboard.h"

namespace zrv::qt {
namespace {

struct QtClipboard : testing::Test {
  // Clears the desktop clipboard before each test, so HasText and GetText see only what that test
  // put there.
  QtClipboard() { QGuiApplication::clipboard()->clear(); }
  TQtClipboard Clipboard;
};

TEST_F(QtClipboard, SetTextPutsUnicodeWithLfOnTheDesktop) {
  ASSERT_TRUE(Clipboard.Open());
  Clipboard.Empty();
  // The bytes 0x80 and 0xE9 are the Windows-1252 euro sign and e acute; each CR LF pair must
  // arrive on the desktop as a single LF.
  Clipboard.SetText("a\r\nb\r\n\x80 \xE9");
  Clipboard.Close();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("a\nb\n€ é"));
}

TEST_F(QtClipboard, GetTextGivesCrLfAndBytes) {
  struct TCase {
    const char* Desktop;  // UTF-8
    std::string Editor;
  };
  // A lone LF, a lone CR and a CR LF pair each become one CR LF, and a character Windows-1252
  // cannot hold becomes '?'.
  const TCase cases[] = {
      {"x\ny\rz\r\nw", "x\r\ny\r\nz\r\nw"},
      {"\n\r\r\n", "\r\n\r\n\r\n"},
      {"€ é", "\x80 \xE9"},
      {"a中b", "a?b"},
  };
  for (const TCase& c : cases) {
    // Writes through Qt directly, as another program would, so only the adapter's reading side is
    // tested.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Desktop));
    ASSERT_TRUE(Clipboard.Open());
    EXPECT_TRUE(Clipboard.HasText());
    EXPECT_EQ(Clipboard.GetText(), c.Editor) << c.Desktop;
    Clipboard.Close();
  }
}

TEST_F(QtClipboard, TheEditorsBytesComeBackAsTheyWent) {
  std::string all;
  // CR and LF are left out because the adapter rewrites line ends; every other byte must survive
  // unchanged.
  for (int b = 1; b < 256; ++b) {
    if (b != '\r' && b != '\n') all.push_back(static_cast<char>(b));
  }
  const std::string text = "first\r\n" + all + "\r\nlast";
  Clipboard.Open();
  Clipboard.SetText(text);
  EXPECT_EQ(Clipboard.GetText(), text);
  Clipboard.Close();
}

TEST_F(QtClipboard, AnEmptiedClipboardHasNoText) {
  Clipboard.Open();
  Clipboard.SetText("something");
  EXPECT_TRUE(Clipboard.HasText());
  // Empty clears text set earlier in the same session, after which GetText gives nullopt rather
  // than an empty string.
  Clipboard.Empty();
  EXPECT_FALSE(Clipboard.HasText());
  EXPECT_EQ(Clipboard.GetText(), std::nullopt);
  Clipboard.Close();
}

}  // namespace
}  // namespace zrv::qt
