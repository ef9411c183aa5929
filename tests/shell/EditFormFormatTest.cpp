// The main window and the bytes of a file: nothing the user did not edit changes on a save,
// what cannot be kept is told at open, the line ends and the encoding are shown and chosen,
// trailing blanks are trimmed only on request, and a paste says what it could not keep.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

#include "EditFormFixture.h"
#include "IniFile.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

class TFormatTest : public TEditFormTest {
 protected:
  void Open(const std::string& path) {
    Dialogs.OpenAnswers = {path};
    Form->Open1Click();
    Events();
  }
  std::string Shown(const QToolButton* panel) const { return panel->text().toStdString(); }
  std::vector<std::string> Warnings() const { return Dialogs.MessageTexts(); }
};

TEST_F(TFormatTest, OpenAndSaveWithoutAnEditWritesTheSameBytes) {
  // Trailing blanks, LF line ends, UTF-8 within Windows-1252 and no final line end: the save
  // adds the final line end and nothing else.
  const std::string bytes = "// caf\xC3\xA9 \xC2\xB0  \ncamera { }\t\n}";
  const std::string scene = Scene("kept.zrv", bytes);
  Start();
  Open(scene);
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
  EXPECT_EQ(Shown(Form->LineEndPanel), "LF");
  EXPECT_EQ(Shown(Form->EncodingPanel), "UTF-8");
  EXPECT_TRUE(Form->Save1Click());
  EXPECT_EQ(Get(scene), bytes + "\n");
}

TEST_F(TFormatTest, WhatASaveWouldChangeIsToldAtOpen) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    bool Trim;
    std::string Told;  // empty: nothing is told
    std::string Saved;
  };
  const std::vector<TCase> cases = {
      {"mixed line ends", "a\r\nb\nc\rd\r\n", false, "mixed line ends; saving writes CR LF",
       "a\r\nb\r\nc\r\nd\r\n"},
      {"trailing blanks kept", "a  \nb\t\n", false, "", "a  \nb\t\n"},
      {"trailing blanks trimmed on request", "a  \nb\t\nc\n", true,
       "trailing blanks were removed from 2 lines", "a\nb\nc\n"},
      {"UTF-8 beyond Windows-1252", "\xCE\xB1 = 1\n", false,
       "typing non-ASCII characters into this file is refused", "\xCE\xB1 = 1\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Settings(std::string("[ZRVEdit]\nRemoveTrailingBlanks=") + (c.Trim ? "1" : "0") + "\n");
    const std::string scene = Scene("told.zrv", c.Bytes);
    Dialogs.Messages.clear();
    Start();
    EXPECT_EQ(Form->Entry("RemoveTrailingBlanks1")->isChecked(), c.Trim);
    Open(scene);
    if (c.Told.empty()) {
      EXPECT_TRUE(Warnings().empty());
    } else {
      ASSERT_EQ(Warnings().size(), 1u);
      EXPECT_NE(Warnings()[0].find("\"told.zrv\""), std::string::npos) << Warnings()[0];
      EXPECT_NE(Warnings()[0].find(c.Told), std::string::npos) << Warnings()[0];
    }
    EXPECT_TRUE(Form->Save1Click());
    EXPECT_EQ(Get(scene), c.Saved);
  }
}

TEST_F(TFormatTest, TheTrimOptionIsStoredAndOffByDefault) {
  Start();
  QAction* trim = Form->Entry("RemoveTrailingBlanks1");
  EXPECT_FALSE(trim->isChecked());
  trim->trigger();
  EXPECT_TRUE(Form->Editor1.TrimWhiteSpace());
  EXPECT_EQ(TIniFile(IniPath().string()).ReadString("ZRVEdit", "RemoveTrailingBlanks", ""), "1");
  trim->trigger();
  EXPECT_FALSE(Form->Editor1.TrimWhiteSpace());
  EXPECT_EQ(TIniFile(IniPath().string()).ReadString("ZRVEdit", "RemoveTrailingBlanks", ""), "0");
}

TEST_F(TFormatTest, ChoosingTheLineEndOrEncodingChangesTheNextSave) {
  const std::string scene = Scene("form.zrv", "caf\xE9\r\nx\r\n");
  Start();
  Open(scene);
  EXPECT_EQ(Shown(Form->LineEndPanel), "CR LF");
  EXPECT_EQ(Shown(Form->EncodingPanel), "Windows-1252");
  // A click on either panel offers the entries of the File menu.
  EXPECT_EQ(Form->LineEndPanel->menu(), Form->Menu("LineEnds1"));
  EXPECT_EQ(Form->EncodingPanel->menu(), Form->Menu("Encoding1"));
  EXPECT_TRUE(Form->Entry("LineEndCrLf1")->isChecked());

  Form->Entry("LineEndLf1")->trigger();
  Events();
  EXPECT_TRUE(Form->Editor1.Modified());
  EXPECT_EQ(Form->Panel3->text().toStdString(), "Modified");
  EXPECT_EQ(Shown(Form->LineEndPanel), "LF");
  EXPECT_TRUE(Form->Entry("LineEndLf1")->isChecked());
  EXPECT_FALSE(Form->Entry("LineEndCrLf1")->isChecked());
  Form->Entry("EncodingUtf81")->trigger();
  Events();
  EXPECT_EQ(Shown(Form->EncodingPanel), "UTF-8");
  EXPECT_TRUE(Form->Save1Click());
  EXPECT_EQ(Get(scene), "caf\xC3\xA9\nx\n");
  EXPECT_FALSE(Form->Editor1.Modified());

  // The same choice again is no change.
  Form->Entry("EncodingUtf81")->trigger();
  EXPECT_FALSE(Form->Editor1.Modified());
}

TEST_F(TFormatTest, UndoingTheEditsBeforeANewLineEndLeavesTheDocumentModified) {
  // Undo takes back text, not the line-end choice: a text whose typing was undone still
  // differs from its file, and closing must still ask.
  const std::string scene = Scene("undone.zrv", "a\r\nb\r\n");
  Start();
  ShowActive();
  Open(scene);
  QTest::keyClick(Form->EditorWidget, Qt::Key_X);
  Events();
  EXPECT_EQ(Form->Editor1.GetLine(1), "xa");
  Form->Entry("LineEndLf1")->trigger();
  Events();
  QTest::keyClick(Form->EditorWidget, Qt::Key_Z, Qt::ControlModifier);
  Events();
  EXPECT_EQ(Form->Editor1.GetLine(1), "a");
  EXPECT_TRUE(Form->Editor1.Modified());
  EXPECT_EQ(Form->Panel3->text().toStdString(), "Modified");
  // Redo and undo again change nothing of that.
  QTest::keyClick(Form->EditorWidget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(Form->EditorWidget, Qt::Key_Z, Qt::ControlModifier);
  Events();
  EXPECT_TRUE(Form->Editor1.Modified());
  EXPECT_TRUE(Form->Save1Click());
  EXPECT_EQ(Get(scene), "a\nb\n");
  EXPECT_FALSE(Form->Editor1.Modified());
}

TEST_F(TFormatTest, ANewDocumentIsUtf8WithCrLf) {
  const std::string scene = Scene("lf.zrv", "a\nb\n");
  Start();
  Open(scene);
  ASSERT_EQ(Shown(Form->LineEndPanel), "LF");
  Form->New1Click();
  Events();
  EXPECT_EQ(Shown(Form->LineEndPanel), "CR LF");
  EXPECT_EQ(Shown(Form->EncodingPanel), "UTF-8");
}

TEST_F(TFormatTest, APasteTellsHowManyCharactersItCouldNotKeep) {
  struct TCase {
    const char* Name;
    std::string File;
    QString Clipboard;
    std::string Pasted;  // the first line afterwards
    std::string Told;    // empty: nothing is told
  };
  const std::vector<TCase> cases = {
      {"Windows-1252", "x\n", QStringLiteral(u"\u00E9\u03B1\u4E2D!"), "\xE9?" "?!x",
       "2 characters of the pasted text"},
      {"all kept", "x\n", QStringLiteral(u"\u00E9\u20AC"), "\xE9\x80x", ""},
      {"UTF-8 kept as bytes", "\xCE\xB1\n", QStringLiteral(u"\u00E9a"), "?a\xCE\xB1",
       "1 character of the pasted text"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string scene = Scene("paste.zrv", c.File);
    Start();
    ShowActive();
    Open(scene);
    Dialogs.Messages.clear();
    QGuiApplication::clipboard()->setText(c.Clipboard);
    Events();
    // Ctrl+V as the user presses it.
    QTest::keyClick(Form->EditorWidget, Qt::Key_V, Qt::ControlModifier);
    Events();
    EXPECT_EQ(Form->Editor1.GetLine(1), c.Pasted);
    if (c.Told.empty()) {
      EXPECT_TRUE(Warnings().empty());
    } else {
      ASSERT_EQ(Warnings().size(), 1u);
      EXPECT_NE(Warnings()[0].find(c.Told), std::string::npos) << Warnings()[0];
    }
    QTest::keyClick(Form->EditorWidget, Qt::Key_Z, Qt::ControlModifier);
    Events();
    EXPECT_EQ(Form->Editor1.GetLine(1), c.File.substr(0, c.File.size() - 1));
    Form->Editor1.SetModified(false);
  }
}

TEST_F(TFormatTest, ATypedCharacterTheTextCannotHoldIsRefusedWithItsReasonOnTheStatusLine) {
  struct TCase {
    const char* Name;
    std::string File;
    QString Typed;       // the text of the key press, as a Russian or Greek layout types it
    std::string Line;    // the first line afterwards
    std::string Notice;  // empty: nothing is told
  };
  const std::vector<TCase> cases = {
      {"Cyrillic into Windows-1252", "x\n", QStringLiteral(u"\u043F"), "x",
       "\"\xD0\xBF\" cannot be typed: the editor holds Windows-1252 characters only"},
      {"outside the BMP", "x\n", QStringLiteral(u"\U0001F600"), "x",
       "\"\xF0\x9F\x98\x80\" cannot be typed: the editor holds Windows-1252 characters only"},
      {"e acute into UTF-8 kept as bytes", "\xCE\xB1\n", QStringLiteral(u"\u00E9"), "\xCE\xB1",
       "\"\xC3\xA9\" cannot be typed: this file is kept as UTF-8 bytes"},
      {"e acute into Windows-1252", "x\n", QStringLiteral(u"\u00E9"), "\xE9x", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string scene = Scene("typed.zrv", c.File);
    Start();
    ShowActive();
    Open(scene);
    // The key of a letter is its upper-case character, as Qt names a Cyrillic or Latin key.
    const auto key = static_cast<Qt::Key>(c.Typed.toUpper().toUcs4().front());
    QTest::sendKeyEvent(QTest::Click, Form->EditorWidget, key, c.Typed, Qt::NoModifier);
    Events();
    EXPECT_EQ(Form->Editor1.GetLine(1), c.Line);
    EXPECT_EQ(Form->NoticePanel->text().toStdString(), c.Notice);
    EXPECT_EQ(Form->Editor1.Modified(), c.Notice.empty());
    Form->Editor1.SetModified(false);
  }
}

TEST_F(TFormatTest, ATextKeptAsUtf8BytesThatNoLongerIsUtf8AsksBeforeItIsSaved) {
  const std::string bytes = "a\n\xCE\xB1\xCE\xB2\n";
  const std::string scene = Scene("greek.zrv", bytes);
  Start();
  Open(scene);
  // Delete the second byte of alpha, as one Del after the first cell does.
  Form->Editor1.SetCaretPosition(2, 2);
  Form->Editor1.ExecuteCommand(ccDel, 0);
  Dialogs.Messages.clear();
  Dialogs.MessageAnswers = {shell::TMsgAnswer::No};
  EXPECT_FALSE(Form->Save1Click());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_NE(Dialogs.Messages[0].Text.find("line 2 no longer is"), std::string::npos)
      << Dialogs.Messages[0].Text;
  EXPECT_EQ(Get(scene), bytes);
  Dialogs.MessageAnswers = {shell::TMsgAnswer::Yes};
  EXPECT_TRUE(Form->Save1Click());
  EXPECT_EQ(Get(scene), "a\n\xCE\xCE\xB2\n");
}

TEST_F(TFormatTest, AFailedOpenNamesTheFileAndTheReasonAndKeepsTheDocument) {
  namespace fs = std::filesystem;
  const std::string scene = Scene("kept.zrv", "kept\n");
  const fs::path folder = Scenes() / "folder.zrv";
  fs::create_directories(folder);
  Start();
  Open(scene);
  Errors.clear();
  // As a drop delivers it: through the guard that shows what it raises.
  qt::Guarded(Form.get(), [&] { Form->DropFile(folder.string()); });
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Could not open " + folder.string() + ": it is a folder.");
  EXPECT_EQ(Form->Editor1.FileName(), scene);
  EXPECT_EQ(Form->Editor1.GetLine(1), "kept");
}

// --- Saves that fail ---------------------------------------------------------------------------

TEST_F(TFormatTest, AFailedSaveNamesTheFileTheReasonAndWhatBecameOfIt) {
  namespace fs = std::filesystem;
  // A file made read-only by its owner: kept, and said so.
  const std::string locked = Scene("locked.zrv", "a\n");
  Start();
  Open(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(Form->Editor1.InsertText("b"), ecOk);
  // The new mode changed the file's change time: the question is answered first.
  Dialogs.MessageAnswers = {shell::TMsgAnswer::Yes};
  // As File, Save runs it: through the guard that shows what it raises.
  qt::Guarded(Form.get(), [&] { Form->Save1Click(); });
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Could not save " + locked +
                           ": permission denied. The file on disk is unchanged.");
  EXPECT_EQ(Get(locked), "a\n");
  EXPECT_TRUE(Form->Editor1.Modified());

  // A folder removed while the file was open: the folder is named, and nothing is asked
  // about a file "changed on disk".
  const fs::path gone = Scenes() / "gone";
  fs::create_directories(gone);
  Put(gone / "ball.zrv", "x\n");
  Form->Editor1.SetModified(false);
  Open((gone / "ball.zrv").string());
  fs::remove_all(gone);
  Errors.clear();
  Dialogs.Messages.clear();
  EXPECT_EQ(Form->Editor1.InsertText("y"), ecOk);
  qt::Guarded(Form.get(), [&] { Form->Save1Click(); });
  EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0].Text;
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Could not save " + (gone / "ball.zrv").string() + ": the folder " +
                           gone.string() + " does not exist.");
}

}  // namespace
}  // namespace zrv::test
