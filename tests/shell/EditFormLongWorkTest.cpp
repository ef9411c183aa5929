// Long work on the document stopped by the user through the progress service: an open
// leaves the document as it was, a save leaves the file as it was, printing stops after a
// page; each says so on the status line.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeWorkProgress.h"
#include "PrintFixture.h"
#include "TextFileIO.h"

namespace zrv::test {
namespace {

namespace fs = std::filesystem;

// Numbered lines of more than `bytes` bytes in all, LF line ends.
std::string ManyLines(size_t bytes) {
  std::string text;
  for (int n = 1; text.size() < bytes; ++n) text += "  <" + std::to_string(n) + ", 0, 1>,\n";
  return text;
}

class LongWorkTest : public TEditFormTest {
 protected:
  std::string Notice() const { return Form->NoticePanel->text().toStdString(); }
  // The document `scene`, shown, with "XY" typed at its start.
  void OpenAndType(const std::string& scene) {
    Start({scene});
    ASSERT_EQ(Form->Editor1.FileName(), scene);
    ShowActive();
    QTest::keyClicks(Form->EditorWidget, "XY");
    ASSERT_TRUE(Form->Editor1.Modified());
  }
};

TEST_F(LongWorkTest, AStoppedOpenLeavesTheDocumentItsHistoryAndTheRecentFiles) {
  const std::string small = Scene("small.zrv", "sphere { 0, 1 }\n");
  const std::string big = Scene("big.inc", ManyLines(3 * kLoadChunkBytes));
  Settings("[ZRVEdit]\nRecent1=" + big + "\n");
  OpenAndType(small);
  const std::vector<std::string> recent = RecentEntriesWhole();
  TFakeWorkProgress progress;
  progress.StopAtUpdate = 2;
  Dialogs.MessageAnswers.push_back(shell::TMsgAnswer::No);  // the changes are not saved first
  Dialogs.OpenAnswers.push_back(big);
  Form->Entry("Open1")->trigger();
  Events();
  EXPECT_TRUE(Errors.empty());
  ASSERT_FALSE(progress.Begins.empty());
  EXPECT_EQ(progress.Begins[0].What, "Loading big.inc");
  EXPECT_EQ(Form->Editor1.FileName(), small);
  EXPECT_EQ(Text(), "XYsphere { 0, 1 }\n");
  EXPECT_EQ(ShownTitle(), "small.zrv* — ZRVEdit");
  EXPECT_EQ(Notice(), shell::kLoadStopped);
  EXPECT_EQ(RecentEntriesWhole(), recent);
  Form->Entry("Undo1")->trigger();
  Events();
  EXPECT_EQ(Text(), "sphere { 0, 1 }\n") << "the history is the document's still";
  EXPECT_FALSE(Form->Editor1.Modified());
}

TEST_F(LongWorkTest, AStoppedSaveLeavesTheFileAndTheChanges) {
  const std::string bytes = ManyLines(2 * kLoadChunkBytes);
  const std::string big = Scene("big.inc", bytes);
  OpenAndType(big);
  {
    TFakeWorkProgress progress;
    progress.StopAtUpdate = 1;
    Form->Entry("Save1")->trigger();
    Events();
    ASSERT_FALSE(progress.Begins.empty());
    EXPECT_EQ(progress.Begins[0].What, "Saving big.inc");
  }
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Get(big), bytes);
  EXPECT_EQ(ShownTitle(), "big.inc* — ZRVEdit");
  EXPECT_EQ(Notice(), shell::kSaveStopped);
  Form->Entry("Save1")->trigger();
  Events();
  EXPECT_EQ(Get(big), "XY" + bytes);
  EXPECT_EQ(ShownTitle(), "big.inc — ZRVEdit");
}

class LongPrintTest : public TPrintTest {};

// Printing counts lines while it lays the pages out, then pages: stopped during the layout
// nothing is printed, stopped after a page no page follows it.
TEST_F(LongPrintTest, StoppedPrintingPrintsNoPageAfterTheStop) {
  struct TCase {
    const char* Name;
    int Lines;
    int Pages;  // printed before the stop
  };
  const TCase cases[] = {
      {"stopped after the first page", 200, 1},
      {"stopped while the pages are laid out", 5000, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(Pdf());
    Open(NumberedLines(c.Lines));
    TFakeWorkProgress progress;
    progress.StopAtUpdate = 1;
    Print(QPrinter::AllPages);
    EXPECT_TRUE(Errors.empty());
    ASSERT_FALSE(progress.Begins.empty());
    EXPECT_EQ(progress.Begins[0].What, "Printing print.pov");
    EXPECT_EQ(PageCount(), c.Pages);
    EXPECT_EQ(Form->NoticePanel->text().toStdString(), shell::kPrintStopped);
  }
}

}  // namespace
}  // namespace zrv::test
