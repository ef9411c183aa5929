// The main window's syntax colouring: the Options entry and its setting, the documents it
// colours, and the matching-brace key with its message.
#include <QTest>
#include <string>

#include "EditFormFixture.h"
#include "IniFile.h"

namespace zrv::test {
namespace {

// Helpers that read the stored setting and the colouring state of the current form's editor.
class TSyntaxTest : public TEditFormTest {
 protected:
  std::string Ini(const std::string& key) const {
    return TIniFile(IniPath().string()).ReadString("ZRVEdit", key, "<none>");
  }
  bool Colouring() const { return Form->Editor1.SyntaxColouring(); }
};

TEST_F(TSyntaxTest, ScenesIncludeFilesAndUntitledDocumentsAreColouredOthersAreNot) {
  // By these expectations the extension test ignores case, since MESH.INC is coloured. A bare
  // "zrv" with no dot is not coloured.
  const struct {
    const char* Name;  // null: untitled
    bool Coloured;
  } cases[] = {{nullptr, true}, {"ball.zrv", true}, {"MESH.INC", true}, {"notes.txt", false},
               {"zrv", false}};
  for (const auto& c : cases) {
    // Each case starts a fresh form; a null name starts it with no file, which gives an untitled
    // document.
    Start(c.Name ? std::vector<std::string>{Scene(c.Name)} : std::vector<std::string>{});
    EXPECT_TRUE(Form->Entry("SyntaxColouring1")->isChecked()) << "on by default";
    EXPECT_EQ(Colouring(), c.Coloured) << (c.Name ? c.Name : "untitled");
  }
}

TEST_F(TSyntaxTest, TheOptionsEntrySwitchesItAndTheSettingKeepsIt) {
  Start({Scene("ball.zrv")});
  ASSERT_TRUE(Colouring());
  Form->Entry("SyntaxColouring1")->trigger();
  EXPECT_FALSE(Colouring());
  EXPECT_EQ(Ini("SyntaxColouring"), "0");
  // A second start reads the stored "0" back, so both the menu check and the colouring stay off.
  Start({Scene("ball.zrv")});
  EXPECT_FALSE(Form->Entry("SyntaxColouring1")->isChecked());
  EXPECT_FALSE(Colouring());
  Form->Entry("SyntaxColouring1")->trigger();
  EXPECT_TRUE(Colouring());
  EXPECT_EQ(Ini("SyntaxColouring"), "1");
  EXPECT_EQ(Form->Entry("SyntaxColouring1")->text().toStdString(), "Syntax c&olouring");
}

TEST_F(TSyntaxTest, CtrlBracketJumpsToThePartnerOrSaysThereIsNone) {
  Start({Scene("ball.zrv", "camera {\n  angle 40\n}\nbox {\n")});
  ShowActive();
  Form->Editor1.SetCaretPosition(1, 8);
  QTest::keyClick(Form->EditorWidget, Qt::Key_BracketRight, Qt::ControlModifier);
  Events();
  int32_t col = 0;
  EXPECT_EQ(Form->Editor1.GetCaretPosition(col), 3);
  EXPECT_EQ(col, 1);
  QTest::keyClick(Form->EditorWidget, Qt::Key_BracketRight, Qt::ControlModifier);
  Events();
  EXPECT_EQ(Form->Editor1.GetCaretPosition(col), 1);
  EXPECT_EQ(col, 8);
  // With Shift the key selects from brace to brace inclusive. The selection comes back with CR LF
  // line ends although the scene was written with LF.
  QTest::keyClick(Form->EditorWidget, Qt::Key_BracketRight,
                  Qt::ControlModifier | Qt::ShiftModifier);
  Events();
  EXPECT_EQ(Form->Editor1.SelectedText(), "{\r\n  angle 40\r\n}");
  Form->Editor1.SetCaretPosition(4, 5);
  Events();
  QTest::keyClick(Form->EditorWidget, Qt::Key_BracketRight, Qt::ControlModifier);
  EXPECT_EQ(Form->Panel3->text().toStdString(), "No matching brace");
  EXPECT_EQ(Form->Editor1.GetCaretPosition(col), 4);
}

}  // namespace
}  // namespace zrv::test
