// Loading and saving as long work: a load read in slices with its progress reported gives
// the text a load in one piece gives, whatever a slice's end cuts; a load the user stops
// leaves the document as it was; a save the user stops leaves the file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "FakeWorkProgress.h"
#include "QelCmd.h"
#include "StoreText.h"
#include "TestFiles.h"
#include "TextFileIO.h"

namespace zrv::test {
namespace {

namespace fs = std::filesystem;
using Paras = std::vector<std::string>;
constexpr size_t K = kLoadChunkBytes;

// Exactly `bytes` bytes of numbered lines ending in `eol`; the last may be cut short.
std::string Lines(size_t bytes, std::string_view eol = "\n") {
  std::string text;
  for (int n = 1; text.size() < bytes; ++n) text.append("line ").append(std::to_string(n)).append(eol);
  text.resize(bytes);
  return text;
}

// Everything the load report says, to compare two reports in one go.
std::string Described(const TTextReadReport& r) {
  return "line end " + std::to_string(static_cast<int>(r.LineEnd)) + ", mixed " +
         std::to_string(r.MixedLineEnds) + ", read " + std::to_string(r.LinesRead) +
         ", left out " + std::to_string(r.BytesLeftOut) + ", refused " +
         std::to_string(r.LinesRefused) + ", split " + std::to_string(r.LinesSplit) +
         ", trimmed " + std::to_string(r.LinesTrimmed) + ", final line end " +
         std::to_string(r.FinalLineEnd) + ", encoding " +
         std::to_string(static_cast<int>(r.Encoding));
}

class LoadProgressTest : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return (folder_.Path() / name).string(); }

  TTempFolder folder_{"zrv-load-progress"};
};

TEST_F(LoadProgressTest, ASlicedLoadGivesWhatALoadInOnePieceGivesAtEverySliceBoundary) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    bool Trim = false;
  };
  const std::vector<TCase> cases = {
      {"empty file", ""},
      {"ends a byte before a slice's end", Lines(K - 1)},
      {"ends at a slice's end", Lines(K)},
      {"ends a byte into the next slice", Lines(K + 1)},
      {"two slices, no final line end", Lines(2 * K - 1) + "z"},
      {"a line end is a slice's last byte", Lines(K - 1) + "\n" + Lines(10)},
      {"a line end is the next slice's first byte", Lines(K) + "\n" + Lines(10)},
      {"CR LF cut by a slice's end", Lines(K - 1, "\r\n") + "\r\n" + Lines(100, "\r\n")},
      {"a lone CR ends a slice", Lines(K - 1, "\r") + "\r" + Lines(100, "\r")},
      {"LF lines, a CR LF across the cut", Lines(K - 1) + "\r\n" + Lines(100)},
      {"a UTF-8 character cut after its first byte", Lines(K - 1) + "\xC3\xA9\n" + Lines(50)},
      {"a three-byte character cut after two", Lines(K - 2) + "\xE2\x82\xAC\n" + Lines(50)},
      {"a Windows-1252 byte ends a slice", Lines(K - 1) + "\xE9\n" + Lines(50)},
      {"a line longer than a paragraph may be, across the cut",
       Lines(K - 1000) + std::string(70000, 'y') + "\n" + Lines(50)},
      {"Ctrl-Z at a slice's end", Lines(K - 1) + "\x1A" + Lines(50)},
      {"Ctrl-Z at the next slice's start", Lines(K) + "\x1A" + Lines(50)},
      {"trailing blanks cut by a slice's end, trimmed", Lines(K - 3) + "   \n" + Lines(50), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Put(At("mesh.inc"), c.Bytes);

    TParaList whole(nullptr, false);
    TTextLoader loader(whole, c.Trim);
    loader.Feed(c.Bytes);
    const TTextReadReport expected = loader.Finish();

    TFakeWorkProgress progress;
    TParaList sliced(nullptr, false);
    const TLoadResult result = LoadTextFile(At("mesh.inc"), sliced, c.Trim);

    EXPECT_FALSE(result.Stopped);
    EXPECT_TRUE(Paragraphs(sliced) == Paragraphs(whole)) << "the same paragraphs";
    EXPECT_EQ(Described(result.Report), Described(expected));
    // The work is reported as the bytes read, one update a slice.
    ASSERT_EQ(progress.Begins.size(), 1u);
    EXPECT_EQ(progress.Begins[0].What, "Loading mesh.inc");
    EXPECT_EQ(progress.Begins[0].Total, static_cast<int64_t>(c.Bytes.size()));
    EXPECT_TRUE(progress.Begins[0].Cancellable);
    std::vector<int64_t> slices;
    for (size_t done = K; done - K < c.Bytes.size(); done += K)
      slices.push_back(static_cast<int64_t>(std::min(done, c.Bytes.size())));
    EXPECT_EQ(progress.Updates, slices);
    EXPECT_EQ(progress.Ends, 1);
    EXPECT_EQ(progress.Depth, 0);
  }
}

// The editor reads into a list of its own and takes its text over: the text the editor
// shows is the one a load in one piece gives, also with word wrap on.
TEST_F(LoadProgressTest, TheEditorTakesOverTheTextReadOnTheSide) {
  const std::string bytes = Lines(K - 1, "\r\n") + "\r\n" + std::string(300, 'w') + "\r\n";
  Put(At("big.zrv"), bytes);
  for (const bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "word wrap" : "no word wrap");
    TEditorFixture f;
    f.Editor.SetTrimWhiteSpace(false);
    f.Editor.SetWordWrap(wrap);
    f.Window.Create();
    TParaList whole(nullptr, wrap);
    whole.SetWrapColumn(f.Editor.Store().WrapColumn());
    TTextLoader loader(whole, false);
    loader.Feed(bytes);
    const TTextReadReport expected = loader.Finish();

    TFakeWorkProgress progress;
    EXPECT_TRUE(f.Editor.OpenFile(At("big.zrv")));
    EXPECT_TRUE(Paragraphs(f.Editor.Store()) == Paragraphs(whole));
    EXPECT_EQ(f.Editor.LineCount(), whole.LineCount()) << "laid out as the editor wraps";
    EXPECT_EQ(Described(f.Editor.LoadReport()), Described(expected));
    EXPECT_EQ(f.Editor.LineEnd(), TLineEnd::CrLf);
    EXPECT_TRUE(f.Editor.IsOpen());
    EXPECT_FALSE(f.Editor.Modified());
    EXPECT_FALSE(f.Editor.CanUndo());
  }
}

class StoppedLoadTest : public LoadProgressTest {
 protected:
  // A document with unsaved changes, an undo history, a marker and the caret somewhere.
  void OpenChangedDocument() {
    Put(At("small.zrv"), "alpha\nbeta\n");
    f_.Window.Create();
    ASSERT_TRUE(f_.Editor.OpenFile(At("small.zrv")));
    f_.Editor.SetCaretPosition(2, 3);
    f_.Editor.ExecuteCommand(ccInsertChar, 'X');
    f_.Editor.ExecuteCommand(ccInsertChar, 'Y');
    PutMarker(f_.Editor, 3, 1, 2);
    f_.Editor.SetCaretPosition(1, 4);
    Put(At("big.inc"), Lines(3 * K + 17));
  }
  void ExpectDocumentAsItWas() {
    EXPECT_EQ(Paragraphs(f_.Editor.Store()), (Paras{"alpha", "beXYta", ""}));
    EXPECT_EQ(f_.Editor.FileName(), At("small.zrv"));
    EXPECT_TRUE(f_.Editor.IsOpen());
    EXPECT_TRUE(f_.Editor.Modified());
    EXPECT_FALSE(f_.Editor.FileChangedOnDisk()) << "the stamp of the file read stays";
    EXPECT_EQ(f_.Editor.Store().Markers()[3], (TParaPos{1, 2}));
    int32_t col = 0;
    EXPECT_EQ(f_.Editor.GetCaretPosition(col), 1);
    EXPECT_EQ(col, 4);
    // The history is whole: undoing goes back to the file's text, unmodified.
    while (f_.Editor.CanUndo()) f_.Editor.Undo();
    EXPECT_EQ(Paragraphs(f_.Editor.Store()), (Paras{"alpha", "beta", ""}));
    EXPECT_FALSE(f_.Editor.Modified());
  }

  TEditorFixture f_;
};

TEST_F(StoppedLoadTest, OpeningAnotherFileStoppedLeavesTheDocumentAndItsHistory) {
  OpenChangedDocument();
  TFakeWorkProgress progress;
  progress.StopAtUpdate = 2;
  EXPECT_FALSE(f_.Editor.OpenFile(At("big.inc")));
  EXPECT_TRUE(f_.Editor.LoadStopped());
  EXPECT_EQ(progress.Updates.size(), 2u) << "the read ends at the slice that heard the stop";
  EXPECT_EQ(progress.Ends, 1);
  ExpectDocumentAsItWas();
}

TEST_F(StoppedLoadTest, ReadingTheFileAgainStoppedLeavesTheChangedText) {
  OpenChangedDocument();
  // The document's own file has grown on disk meanwhile; reading it again is stopped.
  Put(At("small.zrv"), Lines(2 * K));
  const std::string grown = Get(At("small.zrv"));
  TFakeWorkProgress progress;
  progress.StopAtUpdate = 1;
  f_.Editor.LoadFile(At("small.zrv"));
  EXPECT_TRUE(f_.Editor.LoadStopped());
  EXPECT_EQ(Paragraphs(f_.Editor.Store()), (Paras{"alpha", "beXYta", ""}));
  EXPECT_TRUE(f_.Editor.FileChangedOnDisk()) << "the stamp is still that of the old file";
  EXPECT_TRUE(Get(At("small.zrv")) == grown);
  // A read that is not stopped completes as before.
  progress.StopAtUpdate = 0;
  f_.Editor.LoadFile(At("small.zrv"));
  EXPECT_FALSE(f_.Editor.LoadStopped());
  TParaList whole(nullptr, false);
  TTextLoader loader(whole, f_.Editor.TrimWhiteSpace());
  loader.Feed(grown);
  loader.Finish();
  EXPECT_TRUE(Paragraphs(f_.Editor.Store()) == Paragraphs(whole));
  EXPECT_FALSE(f_.Editor.Modified());
}

TEST_F(StoppedLoadTest, AStoppedOpenAtTheStartLeavesTheUntitledText) {
  Put(At("big.inc"), Lines(2 * K + 1));
  f_.Editor.SetFileName("Untitled");
  f_.Window.Create();
  TFakeWorkProgress progress;
  progress.StopAtUpdate = 1;
  EXPECT_FALSE(f_.Editor.OpenFile(At("big.inc")));
  EXPECT_EQ(f_.Editor.FileName(), "Untitled");
  EXPECT_FALSE(f_.Editor.IsOpen());
  EXPECT_EQ(Paragraphs(f_.Editor.Store()), (Paras{""}));
  EXPECT_FALSE(f_.Editor.Modified());
}

// --- Saving -----------------------------------------------------------------------------------

class SaveProgressTest : public LoadProgressTest {
 protected:
  // Names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_.Path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A changed document of more than two megabytes, read from `name`.
  void OpenChangedBigDocument(const std::string& name) {
    Put(At(name), Lines(2 * K + 5) + "\n");
    f_.Editor.SetMakeBackup(true);
    f_.Window.Create();
    ASSERT_TRUE(f_.Editor.OpenFile(At(name)));
    f_.Editor.ExecuteCommand(ccInsertChar, '#');
  }
  TEditorFixture f_;
};

TEST_F(SaveProgressTest, AStoppedSaveLeavesTheFileItsBackupAndNoTemporaryFile) {
  OpenChangedBigDocument("mesh.inc");
  const std::string old = Get(At("mesh.inc"));
  TFakeWorkProgress progress;
  progress.StopAtUpdate = 1;
  EXPECT_FALSE(f_.Editor.SaveFile(At("mesh.inc")));
  EXPECT_TRUE(Get(At("mesh.inc")) == old) << "the file as it was";
  EXPECT_EQ(Names(), (std::vector<std::string>{"mesh.inc"})) << "no backup, no temporary file";
  EXPECT_TRUE(f_.Editor.Modified());
  ASSERT_EQ(progress.Begins.size(), 1u);
  EXPECT_EQ(progress.Begins[0].What, "Saving mesh.inc");
  EXPECT_EQ(progress.Begins[0].Total, SavedSize(f_.Editor.Store(), f_.Editor.Format()));
  EXPECT_TRUE(progress.Begins[0].Cancellable);
  // Saved to its end, with the bytes written reported on the way.
  progress.StopAtUpdate = 0;
  progress.Updates.clear();
  EXPECT_TRUE(f_.Editor.SaveFile(At("mesh.inc")));
  EXPECT_TRUE(Get(At("mesh.inc")) == "#" + old) << "the file with the change";
  EXPECT_EQ(progress.Updates.size(), 2u) << "one report a megabyte";
  EXPECT_FALSE(f_.Editor.Modified());
}

TEST_F(SaveProgressTest, SaveAsStoppedKeepsTheDocumentsName) {
  OpenChangedBigDocument("mesh.inc");
  TFakeWorkProgress progress;
  progress.StopAtUpdate = 1;
  EXPECT_FALSE(f_.Editor.SaveFileAs(At("copy.inc")));
  EXPECT_EQ(f_.Editor.FileName(), At("mesh.inc"));
  EXPECT_FALSE(fs::exists(At("copy.inc")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"mesh.inc"}));
}

// A file with another hard link is written over in place: half of that would keep neither
// text, so it offers no Cancel and goes to its end.
TEST_F(SaveProgressTest, ASaveOverTheFileItselfCannotBeStopped) {
  OpenChangedBigDocument("mesh.inc");
  ASSERT_EQ(::link(At("mesh.inc").c_str(), At("link.inc").c_str()), 0);
  const std::string old = Get(At("mesh.inc"));
  TFakeWorkProgress progress;
  progress.StopAtUpdate = 1;
  EXPECT_TRUE(f_.Editor.SaveFile(At("mesh.inc")));
  ASSERT_EQ(progress.Begins.size(), 1u);
  EXPECT_FALSE(progress.Begins[0].Cancellable);
  EXPECT_TRUE(Get(At("link.inc")) == "#" + old) << "written over in place, every link sees it";
}

}  // namespace
}  // namespace zrv::test
