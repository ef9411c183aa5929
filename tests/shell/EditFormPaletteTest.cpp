// The main window's colours follow the application's palette while the program runs, as
// when the desktop switches between a light and a dark scheme: the syntax theme is picked
// anew and the text is painted again in it.
#include <QImage>
#include <QPalette>

#include "EditFormFixture.h"
#include "PixelColours.h"
#include "SyntaxTheme.h"

namespace zrv::test {
namespace {

QPalette DarkPalette(QPalette dark) {
  dark.setColor(QPalette::Window, QColor(0x2D, 0x2D, 0x2D));
  dark.setColor(QPalette::WindowText, QColor(0xDC, 0xDC, 0xDC));
  dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  dark.setColor(QPalette::Text, QColor(0xDC, 0xDC, 0xDC));
  return dark;
}

class TPaletteTest : public TEditFormTest {
 protected:
  ~TPaletteTest() override { QApplication::setPalette(light_); }

  // The rectangle of the cells from `first` to `last` of a display row, in viewport pixels.
  QRect Cells(int32_t row, int32_t first, int32_t last) const {
    const TQelCustomEditor& editor = Form->Editor1;
    return QRect(editor.TextLeft() + (first - 1) * editor.CharWidth(),
                 (row - 1) * editor.LineHeight(), (last - first + 1) * editor.CharWidth(),
                 editor.LineHeight());
  }

  const QPalette light_ = QApplication::palette();
};

TEST_F(TPaletteTest, ADarkPaletteBringsTheDarkThemeAndTheLightOneTakesItBack) {
  Start({Scene("ball.zrv", "sphere { 0, 1 }\n\nsphere { 0, 1 }\n")});
  ShowActive();
  Form->Editor1.SetCaretPosition(2, 1);
  Events();
  const TColor lightKeyword = TSyntaxTheme::Light().Of(TTokenKind::Keyword);
  const TColor darkKeyword = TSyntaxTheme::Dark().Of(TTokenKind::Keyword);
  ASSERT_NE(lightKeyword, darkKeyword);
  ASSERT_EQ(Form->Editor1.SyntaxTheme().Of(TTokenKind::Keyword), lightKeyword);
  const struct {
    const char* What;
    QPalette Palette;
    TColor Keyword;
    TColor Other;
  } cases[] = {
      {"dark", DarkPalette(light_), darkKeyword, lightKeyword},
      {"light again", light_, lightKeyword, darkKeyword},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QApplication::setPalette(c.Palette);
    Events();
    EXPECT_EQ(Form->Editor1.SyntaxTheme().Of(TTokenKind::Keyword), c.Keyword);
    const QImage shown = Form->EditorWidget->viewport()->grab().toImage();
    const QRect keyword = Cells(3, 1, 6);  // "sphere" on a row away from the caret
    EXPECT_GT(PixelsLike(shown, keyword, QtColour(c.Keyword)), 4);
    EXPECT_EQ(PixelsLike(shown, keyword, QtColour(c.Other)), 0);
    // Beyond the text of that row lies the palette's own background.
    const QRect blank = Cells(3, 20, 24);
    const QColor base = c.Palette.color(QPalette::Base);
    EXPECT_EQ(PixelsLike(shown, blank, base), blank.width() * blank.height());
  }
}

}  // namespace
}  // namespace zrv::test
