// A picture of ball.zrv in colour on a real X server, with the caret before a brace. The
// picture is saved for people to look at; the test checks the colours of a comment, a
// keyword, a number and the matched brace pair on the screen.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <fstream>

#include "PixelColours.h"
#include "QelColor.h"
#include "RequireXServer.h"
#include "WidgetFixture.h"

namespace zrv::test {
namespace {

using TSyntaxScreenshot = TWidgetTest;

std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST_F(TSyntaxScreenshot, BallInColourWithAMatchedBracePair) {
  ZRV_REQUIRE_X_SERVER();
  Window.move(0, 0);
  Show();
  Editor.SetSyntaxTheme(TSyntaxTheme::For(ResolveColor(clWindow)));
  Editor.SetSyntaxColouring(true);
  const std::vector<std::string> ball = FileLines(ZRV_SOURCE_DIR "/data/examples/ball.zrv");
  ASSERT_GE(ball.size(), 12u);
  ASSERT_EQ(ball[7], "camera {");
  SetText(ball);
  Editor.SetCaretPosition(8, 8);  // before the camera's {
  Platform.Caret().SetBlinkTime(0);
  QApplication::processEvents();
  QTest::qWait(100);

  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const QString dir = QStringLiteral(ZRV_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  ASSERT_TRUE(screen.save(dir + QStringLiteral("/syntax.png")));

  const QPoint origin = Widget.viewport()->mapToGlobal(QPoint(0, 0));
  const auto cellRect = [&](int32_t line, int32_t col) {
    const QPoint c = CellCentre(line, col) + origin;
    return QRect(c.x() - Editor.CharWidth() / 2, c.y() - Editor.LineHeight() / 2,
                 Editor.CharWidth(), Editor.LineHeight());
  };
  const auto cells = [&](int32_t line, int32_t first, int32_t last) {
    return cellRect(line, first).united(cellRect(line, last));
  };
  const TSyntaxTheme& theme = Editor.SyntaxTheme();
  const QColor ink = QtColour(ResolveColor(clWindowText));
  const struct {
    const char* What;
    QRect Area;
    TTokenKind Kind;
  } tokens[] = {
      {"the comment \"ball.zrv\"", cells(1, 4, 11), TTokenKind::Comment},
      {"the keyword \"global_settings\"", cells(6, 1, 15), TTokenKind::Keyword},
      {"the number \"1.0\"", cells(6, 33, 35), TTokenKind::Number},
  };
  for (const auto& t : tokens) {
    EXPECT_GT(PixelsLike(screen, t.Area, QtColour(theme.Of(t.Kind))), 4) << t.What;
    EXPECT_EQ(PixelsLike(screen, t.Area, ink), 0) << t.What << " has no plain ink";
  }
  // The pair: the highlight behind both braces, and behind no brace elsewhere.
  const QColor pairBack = QtColour(theme.BraceBack);
  const int32_t cell = Editor.CharWidth() * Editor.LineHeight();
  EXPECT_GT(PixelsLike(screen, cellRect(8, 8), pairBack), cell / 3) << "camera's {";
  EXPECT_GT(PixelsLike(screen, cellRect(12, 1), pairBack), cell / 3) << "its }";
  EXPECT_EQ(PixelsLike(screen, cellRect(6, 17), pairBack), 0) << "another {";
}

}  // namespace
}  // namespace zrv::test
