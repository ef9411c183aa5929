// The text-file editor: FileName and IsOpen, loading and saving through the editor, the
// load report, the line-end form, backups, and noticing a file changed on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "TestFiles.h"
#include "QelCmd.h"
#include "QelErrors.h"

namespace zrv::test {
namespace {

namespace fs = std::filesystem;
using Paras = std::vector<std::string>;

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class TextFileEditor : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  Paras Text() const { return Paragraphs(f_.Editor.Store()); }

  TTempFolder folder_{"zrv-editor"};
  const fs::path& dir_ = folder_.Path();
  TEditorFixture f_;
  TQelTextFileEditor& e_ = f_.Editor;
};

TEST_F(TextFileEditor, LoadAndSaveRoundTrips) {
  struct TCase {
    std::string File;
    Paras Loaded;
    std::string Saved;
  };
  const std::vector<TCase> cases = {
      {"a\r\nb", {"a", "b", ""}, "a\r\nb\r\n"},
      {"a\r\nb\r\n", {"a", "b", ""}, "a\r\nb\r\n"},
      {"", {""}, ""},
      {"x\ny\n", {"x", "y", ""}, "x\ny\n"},  // the file's own line end is kept
      {"a\rb", {"a", "b", ""}, "a\rb\r"},
      {"tab\there  \r\n", {"tab\there", ""}, "tab\there\r\n"},  // trailing blanks trimmed
  };
  f_.Window.Create();
  for (const TCase& c : cases) {
    Put(At("in.zrv"), c.File);
    e_.LoadFile(At("in.zrv"));
    EXPECT_EQ(Text(), c.Loaded) << c.File;
    EXPECT_TRUE(e_.IsOpen());
    EXPECT_EQ(e_.FileName(), At("in.zrv"));
    EXPECT_FALSE(e_.Modified());
    e_.SaveFile(At("out.zrv"));
    EXPECT_EQ(Get(At("out.zrv")), c.Saved) << c.File;
    EXPECT_EQ(e_.FileName(), At("in.zrv"));  // saving elsewhere keeps the name
  }
}

TEST_F(TextFileEditor, TheLoadReportTellsWhatTheTextDoesNotHold) {
  f_.Window.Create();
  Put(At("z.zrv"),
      "abc\x1A"
      "def\r\n");
  e_.LoadFile(At("z.zrv"));
  EXPECT_EQ(Text(), (Paras{"abc", ""}));
  EXPECT_EQ(e_.LoadReport().BytesLeftOut, 6);
  EXPECT_TRUE(e_.LoadReport().LeftOut());

  Put(At("mixed.zrv"), "a\nb\r\nc\n");
  e_.SetParaLengthLimit(10);
  Put(At("long.zrv"), "aaaa bbbb cccc\n");
  e_.LoadFile(At("long.zrv"));
  EXPECT_EQ(Text(), (Paras{"aaaa bbbb", "cccc", ""}));
  EXPECT_EQ(e_.LoadReport().LinesSplit, 1);
  EXPECT_EQ(e_.LineEnd(), TLineEnd::Lf);

  e_.LoadFile(At("mixed.zrv"));
  EXPECT_TRUE(e_.LoadReport().MixedLineEnds);
  EXPECT_FALSE(e_.LoadReport().LeftOut());
  // Once saved under its name, the file holds the text exactly.
  e_.SaveFile(e_.FileName());
  EXPECT_FALSE(e_.LoadReport().MixedLineEnds);
  EXPECT_EQ(Get(At("mixed.zrv")), "a\nb\nc\n");
}

TEST_F(TextFileEditor, FileNameRules) {
  struct TCase {
    std::string Assigned;
    std::string Stored;
  };
  for (const TCase& c : std::vector<TCase>{{"ball.", "ball"},
                                           {".", "."},
                                           {"ball..", "ball."},
                                           {"ball.zrv", "ball.zrv"},
                                           {"", ""}}) {
    e_.SetFileName(c.Assigned);
    EXPECT_EQ(e_.FileName(), c.Stored) << c.Assigned;
  }

  f_.Window.Create();
  Put(At("ball.zrv"), "text\r\n");
  e_.SetFileName(At("ball.zrv"));
  e_.SetIsOpen(true);
  ASSERT_EQ(Text(), (Paras{"text", ""}));
  // The same name changes nothing; another one closes the file and keeps the text.
  e_.SetFileName(At("ball.zrv"));
  EXPECT_TRUE(e_.IsOpen());
  e_.SetFileName(At("other.zrv"));
  EXPECT_FALSE(e_.IsOpen());
  EXPECT_EQ(Text(), (Paras{"text", ""}));
  // Names differing in letter case are different files.
  e_.SetFileName(At("ball.zrv"));
  e_.SetIsOpen(true);
  e_.SetFileName(At("BALL.zrv"));
  EXPECT_FALSE(e_.IsOpen());
}

TEST_F(TextFileEditor, IsOpenReadsTheFileOrClearsTheText) {
  f_.Window.Create();
  e_.SetIsOpen(true);  // no name: nothing
  EXPECT_FALSE(e_.IsOpen());

  Put(At("ball.zrv"), "one\r\ntwo\r\n");
  e_.SetFileName(At("ball.zrv"));
  e_.SetIsOpen(true);
  EXPECT_EQ(Text(), (Paras{"one", "two", ""}));
  EXPECT_EQ(f_.Host.RowText(1).substr(0, 3), "two");
  e_.SetIsOpen(false);
  EXPECT_EQ(Text(), (Paras{""}));
  EXPECT_EQ(e_.FileName(), At("ball.zrv"));

  // A failed open through IsOpen leaves an empty text and the file closed.
  Put(At("other.zrv"), "kept\r\n");
  e_.LoadFile(At("other.zrv"));
  e_.SetFileName(At("missing.zrv"));
  try {
    e_.SetIsOpen(true);
    FAIL() << "expected EInOutError";
  } catch (const EInOutError& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
  EXPECT_FALSE(e_.IsOpen());
  EXPECT_EQ(Text(), (Paras{""}));
}

TEST_F(TextFileEditor, ADirectLoadThatCannotOpenTheFileKeepsTheText) {
  f_.Window.Create();
  ASSERT_EQ(e_.AppendParagraph("unsaved"), ecOk);
  struct TCase {
    std::string Name;
    std::string Message;
  };
  fs::create_directory(At("folder.zrv"));
  for (const TCase& c : std::vector<TCase>{{At("missing.zrv"), "File not found"},
                                           {At("folder.zrv"), "Is a directory"}}) {
    try {
      e_.LoadFile(c.Name);
      FAIL() << "expected EInOutError for " << c.Name;
    } catch (const EInOutError& error) {
      EXPECT_EQ(std::string(error.what()), c.Message);
    }
    EXPECT_EQ(Text(), (Paras{"unsaved", ""})) << c.Name;
    EXPECT_FALSE(e_.IsOpen());
  }
}

TEST_F(TextFileEditor, SavingMakesOneBackupGeneration) {
  struct TCase {
    const char* What;
    bool MakeBackup;
    std::string Ext;
    std::string Name;
    std::vector<std::string> Files;  // in the folder after two saves
    std::string Backup;              // the backup's bytes, when there is one
  };
  const std::vector<TCase> cases = {
      {"ball.zrv gives ball.BAK", true, "BAK", "ball.zrv", {"ball.BAK", "ball.zrv"}, "v2\r\n"},
      {"no backup when switched off", false, "BAK", "ball.zrv", {"ball.zrv"}, ""},
      {"no backup of a file that has the extension", true, "bak", "ball.bak", {"ball.bak"}, ""},
      {"letter case counts", true, "BAK", "ball.bak", {"ball.BAK", "ball.bak"}, "v2\r\n"},
      {"a name without extension", true, "BAK", "readme", {"readme", "readme.BAK"}, "v2\r\n"},
  };
  f_.Window.Create();
  for (const TCase& c : cases) {
    for (const std::string& name : Names(dir_))
      fs::remove(dir_ / name);
    Put(At(c.Name), "v1\r\n");
    e_.SetMakeBackup(c.MakeBackup);
    e_.SetBackupExt(c.Ext);
    e_.LoadFile(At(c.Name));
    for (const char* version : {"v2", "v3"}) {
      e_.Clear(true);
      ASSERT_EQ(e_.AppendParagraph(version), ecOk);
      e_.SetModified(true);
      e_.SaveFile(At(c.Name));
      EXPECT_FALSE(e_.Modified()) << c.What;
    }
    EXPECT_EQ(Names(dir_), c.Files) << c.What;
    EXPECT_EQ(Get(At(c.Name)), "v3\r\n") << c.What;
    if (c.Backup.empty()) continue;
    const std::string backup = c.Files[0] == c.Name ? c.Files[1] : c.Files[0];
    EXPECT_EQ(Get(At(backup)), c.Backup) << c.What;
  }
}

TEST_F(TextFileEditor, AFailedSaveKeepsModifiedAndTheFiles) {
  f_.Window.Create();
  Put(At("ball.zrv"), "old\r\n");
  Put(At("ball.BAK"), "older\r\n");
  fs::create_directory(At("folder.zrv"));
  e_.SetMakeBackup(true);
  ASSERT_EQ(e_.AppendParagraph("new"), ecOk);
  e_.SetModified(true);
  EXPECT_THROW(e_.SaveFile(At("folder.zrv")), EInOutError);
  EXPECT_THROW(e_.SaveFile(At("no-such-folder/ball.zrv")), EInOutError);
  EXPECT_TRUE(e_.Modified());
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"ball.BAK", "ball.zrv", "folder.zrv"}));
  EXPECT_EQ(Get(At("ball.zrv")), "old\r\n");
  EXPECT_EQ(Get(At("ball.BAK")), "older\r\n");
}

TEST_F(TextFileEditor, ChangesOnDiskAreNoticed) {
  f_.Window.Create();
  EXPECT_FALSE(e_.FileChangedOnDisk());  // no name
  Put(At("ball.zrv"), "one\r\n");
  e_.LoadFile(At("ball.zrv"));
  EXPECT_FALSE(e_.FileChangedOnDisk());
  Put(At("ball.zrv"), "one\r\nand more\r\n");
  EXPECT_TRUE(e_.FileChangedOnDisk());
  e_.SaveFile(e_.FileName());
  EXPECT_FALSE(e_.FileChangedOnDisk());
  fs::remove(At("ball.zrv"));
  EXPECT_TRUE(e_.FileChangedOnDisk());

  // A new text under a name whose file exists: that file is not this text.
  Put(At("ball.zrv"), "someone else's\r\n");
  e_.NewFile(At("ball.zrv"));
  EXPECT_TRUE(e_.FileChangedOnDisk());
  EXPECT_FALSE(e_.IsOpen());
  EXPECT_EQ(Text(), (Paras{""}));
  e_.NewFile(At("fresh.zrv"));
  EXPECT_FALSE(e_.FileChangedOnDisk());
  EXPECT_EQ(e_.FileName(), At("fresh.zrv"));
}

TEST_F(TextFileEditor, AFormOpensItsFileWhenTheWindowIsCreated) {
  Put(At("ball.zrv"), "one\r\ntwo\r\n");
  e_.SetLoading(true);
  e_.SetFileName(At("ball.zrv"));
  e_.SetIsOpen(true);
  EXPECT_TRUE(e_.IsOpen());
  EXPECT_EQ(Text(), (Paras{""}));  // not read yet
  e_.SetLoading(false);
  f_.Window.Create();
  EXPECT_EQ(Text(), (Paras{"one", "two", ""}));
  EXPECT_EQ(f_.Host.RowText(0).substr(0, 3), "one");

  // A window made again reads the file anew, but not over unsaved changes.
  Put(At("ball.zrv"), "three\r\n");
  e_.SetBorderStyle(bsNone);
  EXPECT_EQ(Text(), (Paras{"three", ""}));
  ASSERT_EQ(InsertChars(e_, 1, 1, "my "), ecOk);
  e_.SetBorderStyle(bsSingle);
  EXPECT_EQ(Text(), (Paras{"my three", ""}));

  // While a form is loading, a file that cannot be read is no error: the text is empty.
  THeadlessHost host;
  TQelTextFileEditor late(&f_.Form);
  late.SetController(&f_.Controller);
  late.SetLoading(true);
  late.SetFileName(At("missing.zrv"));
  late.SetIsOpen(true);
  EXPECT_NO_THROW(late.CreateWindow(host));
  EXPECT_FALSE(late.IsOpen());
}

TEST_F(TextFileEditor, ASharingEditorTakesTheFileAlong) {
  Put(At("ball.zrv"), "one\r\n");
  f_.Window.Create();
  e_.LoadFile(At("ball.zrv"));
  TEditorWindow second(f_.Form);
  // Without a window the text-file editor does not share.
  second.Editor.ShareTextWith(&e_);
  EXPECT_FALSE(second.Editor.SharesTextWith(e_));
  second.Create();
  second.Editor.ShareTextWith(&e_);
  EXPECT_TRUE(second.Editor.SharesTextWith(e_));
  EXPECT_EQ(second.Editor.FileName(), At("ball.zrv"));
  EXPECT_TRUE(second.Editor.IsOpen());
  EXPECT_EQ(second.Host.RowText(0).substr(0, 3), "one");
}

// --- Encodings ---------------------------------------------------------------------------

// A scene line in three encodings, as the same characters where they exist.
struct TEncodedCase {
  const char* Name;
  std::string Content;  // the bytes of the file's first line after "// "
  TTextEncoding Encoding;
  std::string Typed;    // what typing 'ü' (0xFC in the store) puts into the file
};

const std::vector<TEncodedCase>& EncodedCases() {
  static const std::vector<TEncodedCase> cases = {
      {"Windows-1252", "caf\xE9 \xB0 \x80", TTextEncoding::Windows1252, "\xFC"},
      {"UTF-8 within 1252", "caf\xC3\xA9 \xC2\xB0 \xE2\x82\xAC", TTextEncoding::Utf8, "\xC3\xBC"},
      // Beyond Windows-1252 the bytes stay as they are and a typed non-ASCII character is
      // refused, so that the file stays UTF-8.
      {"UTF-8 beyond 1252", "\xCE\xB1\xCE\xB2 caf\xC3\xA9", TTextEncoding::Utf8Bytes, ""},
  };
  return cases;
}

TEST_F(TextFileEditor, AFileSavedWithoutAnEditKeepsItsBytesAndOneKeyChangesOneCharacter) {
  f_.Window.Create();
  e_.SetTrimWhiteSpace(false);
  for (const TEncodedCase& c : EncodedCases()) {
    const std::pair<TLineEnd, std::string> forms[] = {
        {TLineEnd::CrLf, "\r\n"}, {TLineEnd::Lf, "\n"}, {TLineEnd::Cr, "\r"}};
    for (const auto& [form, eol] : forms) {
      for (const bool finalLineEnd : {true, false}) {
        const std::string head = "// ";
        const std::string first = head + c.Content + " \t";  // trailing blanks stay
        std::string file = first + eol + "sphere { <0, 1, 0>, 2 }  " + eol + "}";
        if (finalLineEnd) file += eol;
        SCOPED_TRACE(testing::Message() << c.Name << ", " << LineEndName(form)
                                        << (finalLineEnd ? "" : ", no final line end"));
        Put(At("scene.zrv"), file);
        e_.LoadFile(At("scene.zrv"));
        EXPECT_EQ(e_.Encoding(), c.Encoding);
        EXPECT_EQ(e_.LineEnd(), form);
        EXPECT_FALSE(e_.LoadReport().Inexact());
        EXPECT_EQ(e_.LoadReport().FinalLineEnd, finalLineEnd);
        // A file without a final line end gets one; nothing else changes.
        const std::string saved = finalLineEnd ? file : file + eol;
        e_.SaveFile(e_.FileName());
        EXPECT_EQ(Get(At("scene.zrv")), saved);

        e_.SetCaretPosition(1, static_cast<int32_t>(head.size()) + 1);
        const int32_t beeps = f_.Host.Beeps();
        e_.ExecuteCommand(ccInsertChar, 0xFC);
        EXPECT_EQ(f_.Host.Beeps(), beeps + (c.Typed.empty() ? 1 : 0));
        EXPECT_EQ(e_.Modified(), !c.Typed.empty());
        e_.ExecuteCommand(ccInsertChar, 'x');
        e_.SaveFile(e_.FileName());
        EXPECT_EQ(Get(At("scene.zrv")), head + c.Typed + "x" + saved.substr(head.size()));
      }
    }
  }
}

TEST_F(TextFileEditor, TheEncodingIsTheFormOfTheNextSave) {
  f_.Window.Create();
  Put(At("e.zrv"), "caf\xC3\xA9\n");
  e_.LoadFile(At("e.zrv"));
  ASSERT_EQ(Text(), (Paras{"caf\xE9", ""}));  // one character, one byte in the store
  e_.SetEncoding(TTextEncoding::Windows1252);
  e_.SaveFile(e_.FileName());
  EXPECT_EQ(Get(At("e.zrv")), "caf\xE9\n");
  e_.SetEncoding(TTextEncoding::Utf8);
  e_.SetLineEnd(TLineEnd::CrLf);
  e_.SaveFile(e_.FileName());
  EXPECT_EQ(Get(At("e.zrv")), "caf\xC3\xA9\r\n");

  // A new text is UTF-8 with CR LF line ends, whatever the file before it was.
  e_.SetEncoding(TTextEncoding::Windows1252);
  e_.SetLineEnd(TLineEnd::Lf);
  e_.NewFile(At("new.zrv"));
  e_.ExecuteCommand(ccInsertChar, 0xE9);
  e_.SaveFile(e_.FileName());
  EXPECT_EQ(Get(At("new.zrv")), "\xC3\xA9\r\n");
}

TEST_F(TextFileEditor, APasteSaysHowManyCharactersTheTextCouldNotHold) {
  f_.Window.Create();
  THeadlessClipboard& clipboard = f_.Platform.Clipboard;
  struct TCase {
    std::string File;
    std::string Clipboard;
    int32_t UnmappedByClipboard;
    std::string Pasted;
    int32_t Reported;
  };
  const std::vector<TCase> cases = {
      // The desktop's clipboard had two characters without a byte ('?' already).
      {"a\n", "x?y\xE9?", 2, "x?y\xE9?", 2},
      // A text kept as UTF-8 bytes takes no other non-ASCII byte.
      {"\xCE\xB1\n", "x\xE9y\xFC", 0, "x?y?", 2},
      {"\xCE\xB1\n", "plain", 0, "plain", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Clipboard);
    Put(At("p.zrv"), c.File);
    e_.LoadFile(At("p.zrv"));
    const std::string before = Text()[0];
    clipboard.Contents = c.Clipboard;
    clipboard.Unmapped = c.UnmappedByClipboard;
    const int32_t beeps = f_.Host.Beeps();
    e_.SetCaretPosition(1, 1);
    e_.PasteFromClipboard();
    EXPECT_EQ(Text()[0], c.Pasted + before);
    EXPECT_EQ(e_.LastPasteUnmapped(), c.Reported);
    EXPECT_EQ(f_.Host.Beeps(), beeps + (c.Reported > 0 ? 1 : 0));
    e_.Undo();  // one step takes the whole paste back
    EXPECT_EQ(Text()[0], before);
  }
}

}  // namespace
}  // namespace zrv::test
