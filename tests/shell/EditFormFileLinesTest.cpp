// The status line and Go to line count the file's lines, whatever word wrap shows; the
// status line's byte count is the size of the file a save writes.
#include <QApplication>
#include <QLabel>
#include <string>
#include <vector>

#include "EditFormFixture.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

class TFileLinesTest : public TEditFormTest {
 protected:
  // Opens a scene with these bytes from the command line, as the user does.
  void Open(const std::string& bytes) {
    Start({Scene("lines.zrv", bytes)});
    Events();
  }
  // Options, Wordwrap and Options, Wrap at Column, as the menus run them.
  void WrapAt(int32_t column) {
    Dialogs.InputAnswers = {std::to_string(column)};
    Form->Entry("WrapAtColumn1")->trigger();
    Form->Entry("WordWrap1")->trigger();
    ASSERT_TRUE(Form->Editor1.WordWrap());
    Events();
  }
  std::string Position() const { return Form->Panel2->text().toStdString(); }
  std::string Bytes() const { return Form->Panel6->text().toStdString(); }
  std::string Total() const { return Form->Panel4->text().toStdString(); }
  // Go to line through its entry, answering the box with `answer`.
  void GoTo(const std::string& answer) {
    Dialogs.Inputs.clear();
    Dialogs.InputAnswers = {answer};
    Form->Search1Click();
    Form->Entry("GotoLine1")->trigger();
    Events();
  }
};

// Ten lines; the second and the fifth are long enough to wrap at column 10.
std::string TenLines() {
  std::string text;
  for (int line = 1; line <= 10; ++line) {
    text += "line" + std::to_string(line);
    if (line == 2 || line == 5) text += " with words enough to wrap twice";
    text += "\n";
  }
  return text;
}

TEST_F(TFileLinesTest, GoToLineAndTheStatusLineCountFileLinesUnderWordWrap) {
  Open(TenLines());
  WrapAt(10);
  ASSERT_GT(Form->Editor1.LineCount(), 10);  // more display rows than file lines
  for (const int line : {1, 3, 6, 10}) {
    SCOPED_TRACE(line);
    GoTo(std::to_string(line));
    ASSERT_EQ(Dialogs.Inputs.size(), 1u);
    EXPECT_EQ(Dialogs.Inputs[0].Prompt, "Enter Line Number (1 to 10)");
    EXPECT_EQ(Form->Editor1.CaretParaPos(), (TParaPos{line, 1}));
    EXPECT_EQ(Position(), std::to_string(line) + ":1");
    EXPECT_EQ(Total(), "Total: 10");
    EXPECT_TRUE(Dialogs.Messages.empty());
  }
}

TEST_F(TFileLinesTest, TheColumnIsTheColumnInTheFileLine) {
  Open(TenLines());
  WrapAt(10);
  GoTo("5");
  // The caret on the wrapped line's third display row: the column counts from the start of
  // the file line.
  for (int i = 0; i < 2; ++i)
    Form->Editor1.ExecuteCommand(ccDown, 0);
  Form->Editor1.ExecuteCommand(ccEnd, 0);
  Events();
  const TParaPos at = Form->Editor1.CaretParaPos();
  EXPECT_EQ(at.Para, 5);
  EXPECT_GT(at.Pos, 20);
  EXPECT_EQ(Position(), "5:" + std::to_string(at.Pos));
}

TEST_F(TFileLinesTest, ALinePastTheEndIsAnsweredWithTheNumbers) {
  Open(TenLines());
  WrapAt(10);
  GoTo("4");
  for (const int line : {11, 12, 200}) {
    SCOPED_TRACE(line);
    Dialogs.Messages.clear();
    GoTo(std::to_string(line));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text,
              "Line " + std::to_string(line) + " is past the end (10 lines)");
    EXPECT_EQ(Form->Editor1.CaretParaPos(), (TParaPos{4, 1})) << "the caret stays";
  }
}

TEST_F(TFileLinesTest, BytesIsTheSizeOfTheSavedFile) {
  struct TCase {
    const char* Name;
    std::string File;
    const char* Typed;  // typed at the start of the text; '\r' is Return
  };
  const std::vector<TCase> cases = {
      {"LF", "a\nbc\n\ndef\n", "x"},
      {"CR LF", "a\r\nbc\r\n", "x\r"},
      {"CR, no final line end", "a\rbc", "xy"},
      {"UTF-8", "caf\xc3\xa9\n\xe2\x82\xac 5\n", "\xe9\x80\r"},  // é and € typed
      {"Windows-1252", "caf\xe9\n", "\xe9"},
      {"empty", "", "x"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Open(c.File);
    ShowActive();  // the first status report comes with the shown window
    // What the status line says, then what File, Save writes.
    const auto expectShownSizeSaved = [&](const char* step) {
      Events();
      const std::string shown = Bytes();
      ASSERT_TRUE(Form->Save1Click()) << step;
      EXPECT_EQ(shown, "Bytes: " + std::to_string(Get(Scenes() / "lines.zrv").size())) << step;
    };
    expectShownSizeSaved("as opened");
    for (const char* p = c.Typed; *p != '\0'; ++p) {
      if (*p == '\r')
        Form->Editor1.ExecuteCommand(ccNewLine, 0);
      else
        Form->Editor1.ExecuteCommand(ccInsertChar, static_cast<uint8_t>(*p));
    }
    expectShownSizeSaved("typed");
    Form->Editor1.ExecuteCommand(ccDel, 0);
    expectShownSizeSaved("a character deleted");
    Form->Editor1.ExecuteCommand(ccUndo, 0);
    expectShownSizeSaved("undone");
    Form->Editor1.SelectAll(true);
    Form->Editor1.ExecuteCommand(ccDel, 0);
    expectShownSizeSaved("all deleted");
  }
}

TEST_F(TFileLinesTest, DeleteIsOfferedOnlyWhereThereIsText) {
  Start();
  ShowActive();
  // Whether the Edit menu, opened as the user opens it, offers Delete.
  const auto deleteOffered = [&]() -> std::optional<bool> {
    QTest::keyClick(Form.get(), Qt::Key_E, Qt::AltModifier);
    Events();
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) return std::nullopt;
    const bool offered = Form->Entry("Delete1")->isEnabled();
    QTest::keyClick(popup, Qt::Key_Escape);
    Events();
    return offered;
  };
  EXPECT_EQ(deleteOffered(), std::optional<bool>(false)) << "an empty document";
  QTest::keyClicks(Form->EditorWidget, "ab");
  Events();
  EXPECT_EQ(deleteOffered(), std::optional<bool>(true)) << "typed text";
}

}  // namespace
}  // namespace zrv::test
