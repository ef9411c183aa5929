// The main window's undo history: its size from the settings file, large pastes that Ctrl+Z
// takes back, and the question before a paste the history cannot hold.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <string>

#include "EditFormFixture.h"
#include "ShellStrings.h"

namespace zrv::test {
namespace {

// 1,048,576 bytes; the history sizes below are whole multiples of it.
constexpr size_t kMiB = size_t{1} << 20;

class TUndoHistoryTest : public TEditFormTest {
 protected:
  // Clears the clipboard so the large pasted text does not outlive the test.
  ~TUndoHistoryTest() override { QGuiApplication::clipboard()->clear(); }

  // Opens the text as a file, shows the window at a fixed size and puts the caret at the start.
  // This way keys reach the editor and pastes go in before "first".
  void OpenShown(const std::string& bytes) {
    const std::string path = Scene("undo.zrv", bytes);
    Start({path});
    Form->resize(500, 300);
    ShowActive();
    Form->Editor1.SetCaretPosition(1, 1);
    Events();
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods) {
    Events();
    QTest::keyClick(Form->EditorWidget, key, mods);
    Events();
  }
  void PasteByKey(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    Press(Qt::Key_V, Qt::ControlModifier);
  }
  int32_t Lines() const { return Form->Editor1.LineCount(); }
};

// Line i reads "  <i, 0.25, -1>," and ends with a newline, so n lines add n lines to the document.
std::string MeshLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += "  <" + std::to_string(i) + ", 0.25, -1>,\n";
  return s;
}

TEST_F(TUndoHistoryTest, TheSizeComesFromTheSettingsAndBrokenValuesReadAsTheDefault) {
  struct TCase {
    const char* Stored;  // nullptr: no such key
    size_t Bytes;
  };
  // Stored values are in MiB. Zero, negative, non-numeric, empty and out-of-range values all read
  // as 64, while 5000 is held to 4095.
  const TCase cases[] = {
      {nullptr, 64 * kMiB},   {"1", kMiB},         {"200", 200 * kMiB}, {"0", 64 * kMiB},
      {"-3", 64 * kMiB},      {"lots", 64 * kMiB}, {"", 64 * kMiB},     {"5000", 4095 * kMiB},
      {"99999999999", 64 * kMiB},
  };
  for (const TCase& c : cases) {
    const std::string stored = c.Stored ? c.Stored : "(none)";
    Settings(c.Stored ? "[ZRVEdit]\nUndoHistoryMiB=" + std::string(c.Stored) + "\n" : "");
    Start();
    EXPECT_EQ(Form->Editor1.UndoHistoryBytes(), c.Bytes) << stored;
    // A new document keeps it.
    Form->Entry("New1")->trigger();
    EXPECT_EQ(Form->Editor1.UndoHistoryBytes(), c.Bytes) << stored;
    // The form is dropped so that the next Start builds a new one that reads the rewritten
    // settings.
    Form.reset();
  }
}

TEST_F(TUndoHistoryTest, CtrlZTakesBackAPasteOfTwoThousandLinesAndShiftCtrlZRepeatsIt) {
  OpenShown("first\nlast\n");
  const int32_t before = Lines();
  PasteByKey(MeshLines(2000));
  EXPECT_EQ(Lines(), before + 2000);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(Text(), "first\nlast\n");
  EXPECT_FALSE(Form->Editor1.Modified());
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Lines(), before + 2000);
  EXPECT_EQ(Form->Editor1.GetLine(2000), "  <1999, 0.25, -1>,");
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(TUndoHistoryTest, APasteLargerThanTheHistoryIsMadeOnlyAfterAYes) {
  Settings("[ZRVEdit]\nUndoHistoryMiB=1\n");
  OpenShown("first\nlast\n");
  // 60,000 new lines take more than a MiB of history.
  const std::string text = MeshLines(60000);
  PasteByKey(text);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  const TScriptedDialogs::TMessage& asked = Dialogs.Messages[0];
  EXPECT_EQ(asked.Text,
            "This change cannot be undone: it is larger than the undo history (1 MiB). "
            "Make it anyway?");
  EXPECT_EQ(asked.Caption, "ZRVEdit");
  EXPECT_EQ(asked.Buttons, shell::TMsgButtons::YesNo);
  EXPECT_EQ(asked.Default, shell::TMsgAnswer::No);
  EXPECT_EQ(asked.Icon, shell::TMsgIcon::Warning);
  // Closing the box is no Yes: nothing changed.
  EXPECT_EQ(Text(), "first\nlast\n");
  EXPECT_FALSE(Form->Editor1.Modified());

  Dialogs.MessageAnswers.push_back(shell::TMsgAnswer::Yes);
  PasteByKey(text);
  EXPECT_EQ(Dialogs.Messages.size(), 2u);
  // "first\nlast\n" counts three lines, the last one empty, so the total is the 60,000 pasted
  // lines plus three.
  EXPECT_EQ(Lines(), 60000 + 3);
  // The change was made without history, so the Ctrl+Z below leaves it in place.
  EXPECT_FALSE(Form->Editor1.CanUndo());
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(), 60000 + 3);
}

}  // namespace
}  // namespace zrv::test
