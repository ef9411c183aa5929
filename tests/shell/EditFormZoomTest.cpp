// Zoom: the keys pressed in the main window and the Options menu's Zoom entries change the
// size of the editor's font on the screen only; the settings file keeps the font, and the
// keys the active command tables use stay theirs.
#include <QTest>
#include <string>

#include "EditFormFixture.h"

namespace zrv::test {
namespace {

class TZoomTest : public TEditFormTest {
 protected:
  // A scene opened with a 10-point font of the settings, the window shown and focused.
  void OpenScene() {
    Settings("[ZRVEdit]\nFontName=DejaVu Sans Mono\nFontSize=10\nFontStyle=Regular\n");
    Start({Scene("zoom.zrv", "sphere {\n  <0, 1, 0>, 1\n}\n")});
    Form->resize(500, 300);
    ShowActive();
    ASSERT_EQ(Form->Editor1.FixedFont().Size(), 10);
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods) {
    Events();
    QTest::keyClick(Form->EditorWidget, key, mods);
    Events();
  }
  int32_t Size() const { return Form->Editor1.FixedFont().Size(); }
};

TEST_F(TZoomTest, ZoomKeysChangeTheViewsFontAndTheSettingsFileStaysAsItWas) {
  OpenScene();
  const std::string settings = Get(IniPath());
  const int32_t lineHeight = Form->Editor1.LineHeight();
  struct TStep {
    const char* What;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    int32_t Size;
  };
  const TStep steps[] = {
      {"Ctrl++ enlarges by a point", Qt::Key_Plus, Qt::ControlModifier, 11},
      {"Ctrl+= enlarges too", Qt::Key_Equal, Qt::ControlModifier, 12},
      {"Ctrl+- makes it smaller", Qt::Key_Minus, Qt::ControlModifier, 11},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.What);
    Press(s.Key, s.Mods);
    EXPECT_EQ(Size(), s.Size);
  }
  EXPECT_GT(Form->Editor1.LineHeight(), lineHeight) << "the rows follow the font";
  Form->Entry("ResetZoom1")->trigger();
  EXPECT_EQ(Size(), 10);
  EXPECT_EQ(Form->Editor1.LineHeight(), lineHeight);
  EXPECT_EQ(Get(IniPath()), settings);
}

TEST_F(TZoomTest, ZoomStaysWithinItsRange) {
  OpenScene();
  for (int i = 0; i < 80; ++i)
    Form->Entry("ZoomIn1")->trigger();
  EXPECT_EQ(Size(), 72);
  for (int i = 0; i < 80; ++i)
    Form->Entry("ZoomOut1")->trigger();
  EXPECT_EQ(Size(), 6);
  Form->Entry("ResetZoom1")->trigger();
  EXPECT_EQ(Size(), 10);
}

TEST_F(TZoomTest, TheFontDialogStartsFromTheZoomedFontAndStoresTheChoice) {
  OpenScene();
  Press(Qt::Key_Plus, Qt::ControlModifier);
  Press(Qt::Key_Plus, Qt::ControlModifier);
  Dialogs.FontAnswers = {TFontDesc{"DejaVu Sans Mono", 14, 0}};
  Form->Entry("Font1")->trigger();
  ASSERT_EQ(Dialogs.FontRequests.size(), 1u);
  EXPECT_EQ(Dialogs.FontRequests[0].Size, 12);
  EXPECT_EQ(Size(), 14);
  EXPECT_NE(Get(IniPath()).find("FontSize=14"), std::string::npos);
  Form->Entry("ResetZoom1")->trigger();
  EXPECT_EQ(Size(), 14) << "the choice is the font of the settings now";
}

TEST_F(TZoomTest, KeysTheCommandTablesUseStayTheirsInEitherScheme) {
  OpenScene();
  // Ctrl+0 goes to bookmark 0 in both schemes, so Reset Zoom does without it.
  Form->Editor1.SetMarkerAt(0, 2, 3);
  for (const bool wordStar : {false, true}) {
    SCOPED_TRACE(wordStar ? "WordStar" : "default");
    if (wordStar) Form->Entry("WordStarCommands1")->trigger();
    ASSERT_EQ(Form->Entry("WordStarCommands1")->isChecked(), wordStar);
    EXPECT_TRUE(Form->Entry("ZoomIn1")->shortcuts().contains(QKeySequence(QKeySequence::ZoomIn)));
    EXPECT_TRUE(Form->Entry("ZoomOut1")->shortcuts().contains(QKeySequence(QKeySequence::ZoomOut)));
    EXPECT_FALSE(Form->Entry("ResetZoom1")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_0)));
    Form->Editor1.SetCaretPosition(1, 1);
    Press(Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(Size(), 11);
    Press(Qt::Key_0, Qt::ControlModifier);
    int32_t col = 0;
    EXPECT_EQ(Form->Editor1.GetCaretPosition(col), 2) << "at the bookmark";
    EXPECT_EQ(col, 3);
    EXPECT_EQ(Size(), 11) << "still zoomed";
    Form->Entry("ResetZoom1")->trigger();
    EXPECT_EQ(Size(), 10);
  }
}

}  // namespace
}  // namespace zrv::test
