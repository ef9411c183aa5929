// The recovery file of the document and the offer at start-up: typed text, and new line
// ends or a new encoding, reach the file about a second after they are chosen, a save or a
// close without changes removes it, and a window that went away without closing (as a
// killed program does) leaves it for the next start, which offers to recover it.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "EditFormFixture.h"
#include "ShellStrings.h"

namespace zrv::test {
namespace {

namespace fs = std::filesystem;
using shell::TRecoveryAnswer;
using shell::TRecoveryChoice;

class EditFormRecoveryTest : public TEditFormTest {
 protected:
  fs::path RecoveryFolder() const { return Temp.Path() / "state" / "zarvin" / "recovery"; }
  std::vector<fs::path> RecoveryFiles() const {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(RecoveryFolder(), ignored))
      if (entry.path().extension() == ".zrvrec") files.push_back(entry.path());
    return files;
  }
  // Waits for the flush that follows typing; false when none came.
  bool WaitForRecoveryHolding(const std::string& text) {
    for (int i = 0; i < 60; ++i) {
      for (const fs::path& f : RecoveryFiles())
        if (Get(f).find(text) != std::string::npos) return true;
      QTest::qWait(50);
    }
    return false;
  }
  // Waits for a flush that makes the one recovery file longer than `bytes`.
  bool WaitForRecoveryLongerThan(uintmax_t bytes) {
    for (int i = 0; i < 60; ++i) {
      const std::vector<fs::path> files = RecoveryFiles();
      if (files.size() == 1 && fs::file_size(files[0]) > bytes) return true;
      QTest::qWait(50);
    }
    return false;
  }
  std::string Text() const {
    std::string text;
    const TParaList& store = Form->Editor1.Store();
    for (int32_t p = 1; p <= store.ParaCount(); ++p)
      text += std::string(store.ParaText(p)) + (p < store.ParaCount() ? "\n" : "");
    return text;
  }
  // Types into the document and lets the window go the way a killed program goes: nothing
  // is asked, saved or removed.
  void TypeAndVanish(std::vector<std::string> arguments, const std::string& typed,
                     const std::string& flushed) {
    Start(std::move(arguments));
    ShowActive();
    QTest::keyClicks(Form->EditorWidget, QString::fromStdString(typed));
    ASSERT_TRUE(WaitForRecoveryHolding(flushed));
    Form.reset();
  }
  std::string Caption() const { return Form->windowTitle().toStdString(); }
  void Undo() {
    QTest::keyClick(Form->EditorWidget, Qt::Key_Z, Qt::ControlModifier);
    Events();
  }
  // Recovers the one file left, as the offer at start-up does, and saves from the menu.
  void RecoverAndSave() {
    Dialogs.RecoveryAnswers.push_back({TRecoveryAnswer::Recover, 0});
    Start();
    Events();
    ASSERT_EQ(Dialogs.RecoveryOffers.size(), 1u);
    EXPECT_TRUE(Form->Editor1.Modified());
    EXPECT_EQ(RecoveryFiles().size(), 1u) << "the recovered document is kept again at once";
    ShowActive();
    EXPECT_EQ(ChooseFromMenu(Qt::Key_F, Qt::Key_S), "");
    EXPECT_TRUE(RecoveryFiles().empty());
  }
};

TEST_F(EditFormRecoveryTest, TypingKeepsARecoveryFileThatSavingRemoves) {
  const std::string scene = Scene("ball.zrv", "sphere { 0, 1 }\n");
  Start({scene});
  EXPECT_TRUE(RecoveryFiles().empty()) << "no file without changes";
  ShowActive();
  QTest::keyClicks(Form->EditorWidget, "// ");
  ASSERT_TRUE(WaitForRecoveryHolding("// sphere { 0, 1 }"));
  EXPECT_EQ(RecoveryFiles().size(), 1u);
  Form->Entry("Save1")->trigger();
  Events();
  EXPECT_EQ(Get(scene), "// sphere { 0, 1 }\n");
  EXPECT_TRUE(RecoveryFiles().empty()) << "the saved text needs no recovery";
  // Closing without changes leaves none either; nor does closing with changes given up.
  QTest::keyClicks(Form->EditorWidget, "x");
  ASSERT_TRUE(WaitForRecoveryHolding("// xsphere"));
  Dialogs.MessageAnswers.push_back(shell::TMsgAnswer::No);
  EXPECT_TRUE(Form->close());
  EXPECT_TRUE(RecoveryFiles().empty());
}

TEST_F(EditFormRecoveryTest, RecoverGivesTheTypedTextAsAnUnsavedChangeThatSaves) {
  const std::string scene = Scene("ball.zrv", "sphere { 0, 1 }\n");
  TypeAndVanish({scene}, "union { ", "union { sphere");
  ASSERT_EQ(RecoveryFiles().size(), 1u);
  const fs::path left = RecoveryFiles()[0];
  Dialogs.RecoveryAnswers.push_back({TRecoveryAnswer::Recover, 0});
  Start();
  Events();
  ASSERT_EQ(Dialogs.RecoveryOffers.size(), 1u);
  ASSERT_EQ(Dialogs.RecoveryOffers[0].size(), 1u);
  EXPECT_EQ(Dialogs.RecoveryOffers[0][0].Name, scene);
  EXPECT_FALSE(Dialogs.RecoveryOffers[0][0].ChangedOnDisk);
  EXPECT_FALSE(Dialogs.RecoveryOffers[0][0].LastChange.empty());
  EXPECT_EQ(Form->Editor1.FileName(), scene);
  EXPECT_EQ(Text(), "union { sphere { 0, 1 }\n");
  EXPECT_TRUE(Form->Editor1.Modified());
  EXPECT_TRUE(Form->isWindowModified()) << "the title marks the unsaved change";
  EXPECT_EQ(Caption(), "ball.zrv[*] — ZRVEdit");
  EXPECT_FALSE(fs::exists(left)) << "the old file goes once the text is this session's";
  EXPECT_EQ(RecoveryFiles().size(), 1u) << "the recovered text is kept again at once";
  EXPECT_TRUE(Dialogs.Messages.empty());
  ShowActive();
  // Undo takes the recovered typing back to the file's text, which is then unmodified;
  // redo brings it back.
  for (int i = 0; i < 10 && Text() != "sphere { 0, 1 }\n"; ++i)
    Undo();
  EXPECT_EQ(Text(), "sphere { 0, 1 }\n");
  EXPECT_FALSE(Form->Editor1.Modified());
  for (int i = 0; i < 10 && Text() != "union { sphere { 0, 1 }\n"; ++i)
    QTest::keyClick(Form->EditorWidget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Form->Editor1.Modified());
  EXPECT_EQ(ChooseFromMenu(Qt::Key_F, Qt::Key_S), "");
  EXPECT_EQ(Get(scene), "union { sphere { 0, 1 }\n");
  EXPECT_TRUE(RecoveryFiles().empty());
}

TEST_F(EditFormRecoveryTest, LaterKeepsTheFileForTheNextStartAndDiscardRemovesIt) {
  const std::string scene = Scene("ball.zrv", "sphere { 0, 1 }\n");
  TypeAndVanish({scene}, "x", "xsphere");
  Start();
  Events();
  ASSERT_EQ(Dialogs.RecoveryOffers.size(), 1u) << "Later is the unscripted answer";
  EXPECT_EQ(RecoveryFiles().size(), 1u);
  EXPECT_EQ(Form->Editor1.FileName(), std::string(shell::kUntitled));
  Form.reset();
  Dialogs.RecoveryAnswers.push_back({TRecoveryAnswer::Discard, 0});
  Start();
  Events();
  ASSERT_EQ(Dialogs.RecoveryOffers.size(), 2u) << "offered again";
  EXPECT_TRUE(RecoveryFiles().empty());
  EXPECT_FALSE(Form->Editor1.Modified());
  EXPECT_EQ(Get(scene), "sphere { 0, 1 }\n");
  Form.reset();
  Start();
  Events();
  EXPECT_EQ(Dialogs.RecoveryOffers.size(), 2u) << "nothing left to offer";
}

TEST_F(EditFormRecoveryTest, AnUntitledTextIsRecoveredToo) {
  TypeAndVanish({}, "box\r{ }", "{ }");
  Dialogs.RecoveryAnswers.push_back({TRecoveryAnswer::Recover, 0});
  Start();
  Events();
  ASSERT_EQ(Dialogs.RecoveryOffers.size(), 1u);
  EXPECT_EQ(Dialogs.RecoveryOffers[0][0].Name, std::string(shell::kUntitled));
  EXPECT_EQ(Form->Editor1.FileName(), std::string(shell::kUntitled));
  EXPECT_EQ(Text(), "box\n{ }");
  EXPECT_TRUE(Form->Editor1.Modified());
}

TEST_F(EditFormRecoveryTest, AFileChangedOnDiskSinceIsSaidAndTheTypedTextStillRecovered) {
  const std::string scene = Scene("ball.zrv", "sphere { 0, 1 }\n");
  TypeAndVanish({scene}, "a", "asphere");
  Put(scene, "box { 0, 1 }\ncone { }\n");
  Dialogs.RecoveryAnswers.push_back({TRecoveryAnswer::Recover, 0});
  Start();
  Events();
  ASSERT_EQ(Dialogs.RecoveryOffers.size(), 1u);
  EXPECT_TRUE(Dialogs.RecoveryOffers[0][0].ChangedOnDisk);
  EXPECT_EQ(Text(), "asphere { 0, 1 }\n");
}

TEST_F(EditFormRecoveryTest, ADamagedFileRecoversWhatItProvesAndSaysSo) {
  const std::string scene = Scene("ball.zrv", "sphere { 0, 1 }\n");
  Start({scene});
  ShowActive();
  QTest::keyClicks(Form->EditorWidget, "a");
  ASSERT_TRUE(WaitForRecoveryHolding("asphere"));
  QTest::keyClicks(Form->EditorWidget, "b");
  ASSERT_TRUE(WaitForRecoveryHolding("absphere"));
  Form.reset();
  // The last batch cut short, as a power cut in the middle of a write leaves it.
  const fs::path file = RecoveryFiles().at(0);
  fs::resize_file(file, fs::file_size(file) - 3);
  Dialogs.RecoveryAnswers.push_back({TRecoveryAnswer::Recover, 0});
  Start();
  Events();
  EXPECT_EQ(Text(), "asphere { 0, 1 }\n");
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, scene + std::string(shell::kRecoveryDamaged));
}

struct TFormatCase {
  const char* Name;
  const char* Bytes;    // the file as it was opened
  const char* Typed;    // and written to the recovery file before the format is chosen
  const char* Flushed;  // what the recovery file holds then
  const char* Entry;    // File, Line ends or Encoding: the entry chosen
  const char* Saved;    // the file after Recover and Save
};

class EditFormFormatRecoveryTest : public EditFormRecoveryTest,
                                   public ::testing::WithParamInterface<TFormatCase> {};

TEST_P(EditFormFormatRecoveryTest, ANewFormatIsRecoveredAndSaved) {
  const TFormatCase& c = GetParam();
  const std::string scene = Scene("ball.zrv", c.Bytes);
  Start({scene});
  ShowActive();
  if (*c.Typed != '\0') {
    QTest::keyClicks(Form->EditorWidget, c.Typed);
    ASSERT_TRUE(WaitForRecoveryHolding(c.Flushed));
  }
  const std::vector<fs::path> files = RecoveryFiles();
  const uintmax_t before = files.empty() ? 0 : fs::file_size(files.at(0));
  Form->Entry(c.Entry)->trigger();
  Events();
  ASSERT_TRUE(Form->Editor1.Modified());
  ASSERT_TRUE(WaitForRecoveryLongerThan(before)) << "the new format was not written";
  Form.reset();
  EXPECT_EQ(Get(scene), c.Bytes) << "the crash changed the file";
  RecoverAndSave();
  EXPECT_EQ(Get(scene), c.Saved);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EditFormFormatRecoveryTest,
    ::testing::Values(TFormatCase{"LineEndsAlone", "camera { }\r\nsphere { 0, 1 }\r\n", "", "",
                                  "LineEndLf1", "camera { }\nsphere { 0, 1 }\n"},
                      TFormatCase{"EncodingAfterTyping", "caf\xE9\r\n", "x", "xcaf",
                                  "EncodingUtf81", "xcaf\xC3\xA9\r\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditFormRecoveryTest, UndoToTheSavedTextRemovesTheFileUnlessTheLineEndsChanged) {
  const std::string scene = Scene("ball.zrv", "sphere { 0, 1 }\r\n");
  Start({scene});
  ShowActive();
  QTest::keyClicks(Form->EditorWidget, "x");
  ASSERT_TRUE(WaitForRecoveryHolding("xsphere"));
  Undo();
  EXPECT_FALSE(Form->Editor1.Modified());
  EXPECT_TRUE(RecoveryFiles().empty()) << "the text is the saved one again";
  Form->Entry("LineEndLf1")->trigger();
  QTest::keyClicks(Form->EditorWidget, "y");
  ASSERT_TRUE(WaitForRecoveryHolding("ysphere"));
  const uintmax_t before = fs::file_size(RecoveryFiles().at(0));
  Undo();
  EXPECT_TRUE(Form->Editor1.Modified()) << "the line ends still differ from the file's";
  ASSERT_TRUE(WaitForRecoveryLongerThan(before)) << "the undo was not written";
  Form.reset();
  RecoverAndSave();
  EXPECT_EQ(Get(scene), "sphere { 0, 1 }\n");
}

}  // namespace
}  // namespace zrv::test
