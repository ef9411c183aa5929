// The main window's File menu: new, open, save, save as, the recent files, dropped files,
// and what protects unsaved work and files changed by other programs.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "EditFormFixture.h"
#include "IniFile.h"

namespace zrv::test {
namespace {

namespace fs = std::filesystem;
using shell::TMsgAnswer;
using shell::TMsgButtons;

// The question before unsaved changes would be lost.
std::string SaveChangesTo(const std::string& name) {
  // Messages are compared with this exact text. `name` is the file name part, such as "ball.zrv",
  // or "Untitled".
  return "Save changes to " + name + " before closing?";
}
// The exact message expected when a recent entry's file has been removed.
constexpr const char* kFileGone = "Error: This file no longer exists.";

// A settings file that is not to be written, and what a write to it meets.
struct TReadOnlySettings {
  // Names the case in failure output.
  const char* Name;
  // Applied to the settings file after the stored contents are written.
  fs::perms FileMode;
  // Applied to the settings file's folder, Config(), after the file's own mode.
  fs::perms FolderMode;
  // When true, the session runs under WithoutRoot.
  bool AsOtherUser;  // root is not stopped by these bits
  // The clause expected after the path in the message, for example "the file is read-only".
  const char* Reason;
};

// Helpers for the File menu tests. The tests drive the form through its click handlers and through
// the scripted Dialogs, then read the settings file back from disk.
class TFilesTest : public TEditFormTest {
 protected:
  // Forgets what the dialogs were asked and what they still had to answer.
  void ResetDialogs() {
    // Queued answers and recorded requests are both cleared. Tests that loop over cases call Start
    // again on the same fixture, and an answer left over from one case would otherwise be used up
    // by the next.
    Dialogs.OpenAnswers.clear();
    Dialogs.SaveAnswers.clear();
    Dialogs.MessageAnswers.clear();
    Dialogs.OpenRequests.clear();
    Dialogs.SaveRequests.clear();
    Dialogs.Messages.clear();
    Errors.clear();
  }
  // Typing into the document; it is modified afterwards.
  void Type(const std::string& text) { EXPECT_EQ(Form->Editor1.InsertText(text), ecOk); }

  std::string Ini(const char* section, const std::string& key) const {
    return TIniFile(IniPath().string()).ReadString(section, key, "<none>");
  }
  std::string LastPathSetting() const { return Ini("ZRVEDIT", "LastPath"); }
  // Recent1..Recent9 as the settings file holds them, empty values left out.
  std::vector<std::string> StoredRecent() const {
    // Slots 1 to 9 are read in order. Missing and empty values are skipped, so a slot that was
    // cleared to "" does not appear.
    std::vector<std::string> files;
    for (int k = 1; k <= 9; ++k) {
      const std::string value = Ini("ZRVEdit", "Recent" + std::to_string(k));
      if (value != "<none>" && !value.empty()) files.push_back(value);
    }
    return files;
  }
  // Numbering starts at Recent1 in the given order. For example, {a, b} gives
  // "[ZRVEdit]\nRecent1=a\nRecent2=b\n".
  static std::string RecentSettings(const std::vector<std::string>& files) {
    std::string settings = "[ZRVEdit]\n";
    for (size_t i = 0; i < files.size(); ++i)
      settings += "Recent" + std::to_string(i + 1) + "=" + files[i] + "\n";
    return settings;
  }
  // The File menu's recent entry that shows this name part, or null.
  QAction* RecentAction(const std::string& name) const {
    // The recent entries are the actions strictly between FileBreak and N9, so the search starts
    // one past FileBreak and stops before N9.
    const QList<QAction*> actions = Form->Menu("FileMenu")->actions();
    const qsizetype from = actions.indexOf(Form->Entry("FileBreak"));
    const qsizetype to = actions.indexOf(Form->Entry("N9"));
    for (qsizetype i = from + 1; i < to; ++i) {
      // The text without its folder looks like "&2 deep && low.zrv". The part after the first
      // space is the name. A '&' in the name is doubled in the caption, which is why callers pass
      // "deep && low.zrv".
      const std::string text = WithoutFolder(actions[i]);
      const size_t space = text.find(' ');
      if (space != std::string::npos && text.substr(space + 1) == name) return actions[i];
    }
    return nullptr;
  }
  std::string Caption() const { return ShownTitle(); }
  // Chooses the recent entry that shows this name part from the File menu with its access
  // key, as the user does; what went wrong, or "".
  std::string ChooseRecent(const std::string& name) {
    // The entry is chosen through the menu with its digit key, as a user would do it, not by
    // triggering the action.
    const QAction* entry = RecentAction(name);
    if (entry == nullptr) return "no recent entry for " + name;
    const QString text = entry->text();
    // The caption must begin with '&' and a digit, because that digit is the access key.
    if (text.size() < 2 || text[0] != QLatin1Char('&') || !text[1].isDigit())
      return "the entry has no digit for a key: " + text.toStdString();
    // Qt's key codes for 0 to 9 are consecutive, so "&3 r2.zrv" gives Qt::Key_3.
    return ChooseFromMenu(Qt::Key_F, Qt::Key(Qt::Key_0 + text[1].digitValue()));
  }
  // The scene files of the recent-entry tests: "the a\n" in a.zrv and so on.
  std::string SceneOf(const std::string& letter) {
    // For example, "b" creates b.zrv holding "the b\n" and returns its path.
    return Scene(letter + ".zrv", "the " + letter + "\n");
  }

  // How a recent file can fail to open.
  struct TBrokenFile {
    // Names the case in failure output.
    const char* Name;
    // Damages the file at the given path after the window has started.
    std::function<void(const std::string&)> Break;
    // true when the failure is expected to remove the entry from the recent list, false when the
    // entry is expected to stay.
    bool Forgotten;  // whether the entry goes (the file is not there), or stays (unreadable)
  };
  // With d.zrv open and the recent files a, bad, b, c: chooses bad, broken as `broken` says,
  // then `other`. What was not as expected, or "".
  std::string FailThenChoose(const TBrokenFile& broken, const std::string& other);
  // With settings that cannot be written: a session of several writes, which tells it once
  // and leaves the file as it was. What was not as expected, or "".
  std::string SettingsToldOnce(const TReadOnlySettings& settings);
};

// Adds `what` to `problems` unless `ok`.
void Check(std::string& problems, bool ok, const std::string& what) {
  // Failures are joined with "; ". For example, two failed checks give "x; y".
  if (!ok) problems += (problems.empty() ? "" : "; ") + what;
}

// The scene folder is emptied and made again, so each call starts with only the files it creates
// itself.
std::string TFilesTest::FailThenChoose(const TBrokenFile& broken, const std::string& other) {
  fs::remove_all(Scenes());
  fs::create_directories(Scenes());
  const std::string d = SceneOf("d");
  const std::string bad = SceneOf("bad");
  Settings(RecentSettings({SceneOf("a"), bad, SceneOf("b"), SceneOf("c")}));
  ResetDialogs();
  Start({d});
  // ChooseRecent works through keyboard menu access, which needs the window to be active.
  if (!BecomeActive()) return "the window did not become active";
  // The file is damaged only after Start, so it was still intact when the recent list was loaded.
  broken.Break(bad);
  std::string problems;
  Check(problems, ChooseRecent("bad.zrv").empty(), "bad.zrv could not be chosen");
  // The failed open leaves the document as it was.
  Check(problems, Form->Editor1.FileName() == d, "the document is now " + Form->Editor1.FileName());
  Check(problems, Text() == "the d\n", "the text is now \"" + Text() + "\"");
  Check(problems, Caption() == "d.zrv — ZRVEdit", "the caption is " + Caption());
  // Exactly one report is expected, whether it came as a message or as an error.
  Check(problems, Dialogs.Messages.size() + Errors.size() == 1,
        "not one message but " + std::to_string(Dialogs.Messages.size()) + " and " +
            std::to_string(Errors.size()) + " errors");
  const bool listed = std::find(Form->RecentFiles().begin(), Form->RecentFiles().end(), bad) !=
                      Form->RecentFiles().end();
  // Forgotten cases must drop bad.zrv from the list; the others must keep it.
  Check(problems, listed != broken.Forgotten,
        listed ? "bad.zrv is still listed" : "bad.zrv was forgotten");
  const std::vector<std::string> stored = StoredRecent();
  Check(problems, stored == Form->RecentFiles(), "the stored list is not the list");
  // d.zrv, opened at start, is expected first in the stored list.
  Check(problems, stored.empty() || stored.front() == d,
        "the stored list does not start with d.zrv");
  // Any other entry opens its own file.
  Check(problems, ChooseRecent(other + ".zrv").empty(), other + ".zrv could not be chosen");
  // Checks that the failure left no state behind that would send a later entry to the wrong file.
  const std::string path = (Scenes() / (other + ".zrv")).string();
  Check(problems, Form->Editor1.FileName() == path,
        "choosing " + other + ".zrv opened " + Form->Editor1.FileName());
  Check(problems, Text() == "the " + other + "\n",
        "choosing " + other + ".zrv shows \"" + Text() + "\"");
  Check(problems, Caption() == other + ".zrv — ZRVEdit", "the caption is " + Caption());
  Check(problems, !Form->RecentFiles().empty() && Form->RecentFiles().front() == path,
        other + ".zrv is not the first recent file");
  return problems;
}

// --- New ---------------------------------------------------------------------------------

TEST_F(TFilesTest, NewAsksFirstAndCancelKeepsTheDocument) {
  // Answering Cancel to the question must leave the name, the text, the modified flag and the
  // caption as they were.
  const std::string ball = Scene("ball.zrv", "ball\n");
  Start({ball});
  Type("edited ");
  Dialogs.MessageAnswers = {TMsgAnswer::Cancel};
  Form->New1Click();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, SaveChangesTo("ball.zrv"));
  EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::SaveDontSaveCancel);
  EXPECT_EQ(Form->Editor1.FileName(), ball);
  EXPECT_EQ(Text(), "edited ball\n");
  EXPECT_TRUE(Form->Editor1.Modified());
  EXPECT_EQ(Caption(), "ball.zrv — ZRVEdit");
}

// Answering No discards the edits and gives an empty, unmodified Untitled document. The old file
// goes to the top of the recent list, both in memory and on disk.
TEST_F(TFilesTest, NewAfterNoGivesAnEmptyUntitledDocumentAndListsTheOldFileAgain) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  const std::string box = Scene("box.zrv");
  Settings(RecentSettings({box}));
  Start({ball});
  // ball.zrv is open, so only box.zrv is shown as an entry.
  ASSERT_EQ(RecentEntries(), (std::vector<std::string>{"&1 box.zrv"}));
  Type("edited ");
  Dialogs.MessageAnswers = {TMsgAnswer::No};
  Form->New1Click();
  EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{SaveChangesTo("ball.zrv")});
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(Form->Editor1.Modified());
  EXPECT_EQ(Form->Editor1.FileName(), "Untitled");
  EXPECT_EQ(Caption(), "Untitled — ZRVEdit");
  EXPECT_EQ(Form->ApplicationTitle(), "Untitled — ZRVEdit");
  EXPECT_EQ(Form->RecentFiles(), (std::vector<std::string>{ball, box}));
  EXPECT_EQ(StoredRecent(), (std::vector<std::string>{ball, box}));
  EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 ball.zrv", "&2 box.zrv"}));
  // The separator before the recent entries is shown because there are entries.
  EXPECT_TRUE(Form->Entry("FileBreak")->isVisible());
  EXPECT_EQ(Get(ball), "ball\n") << "No discards the changes";
}

// The LF line ends of the previous file are not carried over. The new document is written with CR
// LF, including a final line end after "cube".
TEST_F(TFilesTest, ANewDocumentAfterAnLfFileIsSavedWithCrLf) {
  const std::string ball = Scene("ball.zrv", "ball\nsphere\n");
  Start({ball});
  Form->New1Click();
  ASSERT_EQ(Form->Editor1.FileName(), "Untitled");
  Type("box\r\ncube");
  const std::string box = (Scenes() / "box.zrv").string();
  Dialogs.SaveAnswers = {box};
  EXPECT_TRUE(Form->SaveAs1Click());
  EXPECT_EQ(Get(box), "box\r\ncube\r\n");
  EXPECT_EQ(Get(ball), "ball\nsphere\n");
}

// Each action runs on a freshly started, unmodified document, so no question may be asked and no
// error may be raised.
TEST_F(TFilesTest, WithoutChangesNothingIsAsked) {
  const std::string ball = Scene("ball.zrv");
  const std::string box = Scene("box.zrv");
  struct TCase {
    const char* Name;
    std::function<void()> Act;
  };
  // The lambdas capture by reference. Each runs inside the loop, while ball and box are still
  // alive.
  const TCase cases[] = {
      {"close", [&] { EXPECT_TRUE(Close()); }},
      {"new", [&] { Form->New1Click(); }},
      {"open", [&] {
         Dialogs.OpenAnswers = {box};
         Form->Open1Click();
       }},
      {"drop", [&] { Form->DropFile(box); }},
  };
  for (const TCase& c : cases) {
    ResetDialogs();
    Start({ball});
    c.Act();
    EXPECT_TRUE(Dialogs.Messages.empty()) << c.Name;
    EXPECT_TRUE(Errors.empty()) << c.Name;
  }
}

// --- Open --------------------------------------------------------------------------------

TEST_F(TFilesTest, OpenAsksFirstAndCancelShowsNoDialog) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  const std::string box = Scene("box.zrv");
  Start({ball});
  Type("edited ");
  // Cancel stops the command before the Open dialog appears; an empty OpenRequests shows that.
  Dialogs.MessageAnswers = {TMsgAnswer::Cancel};
  Dialogs.OpenAnswers = {box};
  Form->Open1Click();
  EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{SaveChangesTo("ball.zrv")});
  EXPECT_TRUE(Dialogs.OpenRequests.empty());
  EXPECT_EQ(Form->Editor1.FileName(), ball);
  EXPECT_EQ(Text(), "edited ball\n");
}

// No open answer is queued, so the dialog returns nothing. LastPath is passed to it as the start
// folder and is left unchanged.
TEST_F(TFilesTest, OpenStartsInLastPathAndACancelledDialogChangesNothing) {
  const std::string ball = Scene("ball.zrv");
  Settings("[ZRVEDIT]\nLastPath=/somewhere/scenes/\n");
  Start();
  Form->Open1Click();
  ASSERT_EQ(Dialogs.OpenRequests.size(), 1u);
  EXPECT_EQ(Dialogs.OpenRequests[0].InitialDir, "/somewhere/scenes/");
  EXPECT_EQ(LastPathSetting(), "/somewhere/scenes/");
  EXPECT_EQ(Form->Editor1.FileName(), "Untitled");
  EXPECT_EQ(Caption(), "Untitled — ZRVEdit");
  EXPECT_TRUE(Form->RecentFiles().empty());
}

// The expected picks agree with taking the first match in byte order. 'B' (0x42) sorts before 'b'
// (0x62), so "*.zrv" opens Ball.zrv; "b*.zrv" matches ball and box and opens ball; "bo?.zrv"
// matches only box. An exact name opens that file, case included.
TEST_F(TFilesTest, OpenFindsTheChosenNameExactlyOrByPattern) {
  const std::string ball = Scene("ball.zrv", "the ball\n");
  const std::string box = Scene("box.zrv", "the box\n");
  Scene("Ball.zrv", "capital\n");
  const std::string folder = Scenes().string() + "/";
  struct TCase {
    std::string Chosen;
    std::string Opened;
    std::string Text;
  };
  const TCase cases[] = {
      {box, box, "the box\n"},
      {ball, ball, "the ball\n"},
      {folder + "Ball.zrv", folder + "Ball.zrv", "capital\n"},
      {folder + "b*.zrv", ball, "the ball\n"},
      {folder + "bo?.zrv", box, "the box\n"},
      {folder + "*.zrv", folder + "Ball.zrv", "capital\n"},
  };
  for (const TCase& c : cases) {
    ResetDialogs();
    // Empty settings make LastPath and the recent list start empty in each case.
    Settings("");
    Start();
    Dialogs.OpenAnswers = {c.Chosen};
    Form->Open1Click();
    EXPECT_TRUE(Errors.empty()) << c.Chosen;
    EXPECT_EQ(Form->Editor1.FileName(), c.Opened) << c.Chosen;
    EXPECT_EQ(Text(), c.Text) << c.Chosen;
    // LastPath becomes the chosen file's folder, with a trailing slash.
    EXPECT_EQ(LastPathSetting(), folder) << c.Chosen;
    const std::string name = fs::path(c.Opened).filename().string();
    EXPECT_EQ(Caption(), name + " — ZRVEdit") << c.Chosen;
    EXPECT_EQ(Form->ApplicationTitle(), name + " — ZRVEdit") << c.Chosen;
    EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{c.Opened}) << c.Chosen;
    EXPECT_EQ(StoredRecent(), std::vector<std::string>{c.Opened}) << c.Chosen;
    EXPECT_TRUE(Dialogs.Messages.empty()) << c.Chosen;
  }
}

// Choosing the file that is already open reads nothing. The content written by Put stays unseen,
// and the list still holds ball once.
TEST_F(TFilesTest, OpeningTheOpenFileAgainReadsNothing) {
  const std::string ball = Scene("ball.zrv", "first\n");
  Start({ball});
  ASSERT_EQ(Caption(), "ball.zrv — ZRVEdit");
  Put(ball, "written by someone else\n");
  Dialogs.OpenAnswers = {ball};
  Form->Open1Click();
  EXPECT_EQ(Text(), "first\n");
  EXPECT_EQ(Form->Editor1.FileName(), ball);
  EXPECT_EQ(Caption(), "ball.zrv — ZRVEdit");
  EXPECT_EQ(Form->ApplicationTitle(), "ball.zrv — ZRVEdit");
  EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{ball});
}

// --- Save and Save As ---------------------------------------------------------------------

TEST_F(TFilesTest, SavingAnUntitledDocumentAsksForANameAndLaterSavesGoThere) {
  Settings("[ZRVEDIT]\nLastPath=" + Scenes().string() + "/\n");
  Start();
  Type("sphere");
  const std::string box = (Scenes() / "box.zrv").string();
  Dialogs.SaveAnswers = {box};
  EXPECT_TRUE(Form->Save1Click());
  ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
  EXPECT_EQ(Dialogs.SaveRequests[0].Title, "Save Untitled");
  // An untitled document offers no name in the dialog.
  EXPECT_EQ(Dialogs.SaveRequests[0].FileName, "");
  EXPECT_EQ(Dialogs.SaveRequests[0].InitialDir, Scenes().string() + "/");
  ASSERT_TRUE(fs::exists(box));
  const std::string written = Get(box);
  // An untitled document is written with CR LF line ends.
  EXPECT_EQ(written, "sphere\r\n");
  EXPECT_FALSE(Form->Editor1.Modified());
  EXPECT_EQ(Form->Editor1.FileName(), box);
  EXPECT_EQ(Caption(), "box.zrv — ZRVEdit");
  EXPECT_EQ(Form->ApplicationTitle(), "box.zrv — ZRVEdit");
  EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{box});
  EXPECT_EQ(StoredRecent(), std::vector<std::string>{box});

  // The caret goes back to the start, so "big " lands before "sphere".
  Form->Editor1.SetCaretPosition(1, 1);
  Type("big ");
  EXPECT_TRUE(Form->Save1Click());
  EXPECT_EQ(Dialogs.SaveRequests.size(), 1u) << "a named document is saved without asking";
  EXPECT_EQ(Get(box), "big sphere\r\n");
}

TEST_F(TFilesTest, SaveAsOfANamedDocumentOffersItsNameAndCancelSavesNothing) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  Start({ball});
  // LastPath is written after Start. The dialog still starts there, so it takes the setting as
  // stored when Save As runs, not ball.zrv's folder. No answer is queued, so Save As returns
  // false.
  Settings("[ZRVEDIT]\nLastPath=/elsewhere/\n");
  Type("edited ");
  EXPECT_FALSE(Form->SaveAs1Click());
  ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
  EXPECT_EQ(Dialogs.SaveRequests[0].Title, "Save ball.zrv");
  EXPECT_EQ(Dialogs.SaveRequests[0].FileName, ball);
  EXPECT_EQ(Dialogs.SaveRequests[0].InitialDir, "/elsewhere/");
  EXPECT_EQ(Get(ball), "ball\n");
  EXPECT_TRUE(Form->Editor1.Modified());
  EXPECT_EQ(Form->Editor1.FileName(), ball);
  EXPECT_EQ(LastPathSetting(), "/elsewhere/");
}

// With CreateBackup=1, the old contents are kept in ball.BAK, the name with its extension
// replaced. Without it, no .BAK is made. In both cases the save sets LastPath to the file's
// folder.
TEST_F(TFilesTest, SaveWritesTheFileTheBackupAndLastPath) {
  struct TCase {
    const char* Settings;
    bool Backup;
  };
  const TCase cases[] = {{"[ZRVEdit]\nCreateBackup=1\n", true}, {"[ZRVEdit]\n", false}};
  for (const TCase& c : cases) {
    fs::remove_all(Scenes());
    fs::create_directories(Scenes());
    const std::string ball = Scene("ball.zrv", "old\n");
    Settings(c.Settings);
    Start({ball});
    // c.Settings is written again with the LastPath line, so CreateBackup keeps its value. The
    // save is then seen to overwrite /elsewhere/.
    Settings(std::string(c.Settings) + "[ZRVEDIT]\nLastPath=/elsewhere/\n");
    Type("new ");
    EXPECT_TRUE(Form->Save1Click()) << c.Settings;
    EXPECT_EQ(Get(ball), "new old\n") << c.Settings;
    const fs::path backup = Scenes() / "ball.BAK";
    EXPECT_EQ(fs::exists(backup), c.Backup) << c.Settings;
    if (c.Backup) {
      EXPECT_EQ(Get(backup), "old\n");
    }
    EXPECT_EQ(LastPathSetting(), Scenes().string() + "/") << c.Settings;
    EXPECT_FALSE(Form->Editor1.Modified());
    EXPECT_TRUE(Dialogs.SaveRequests.empty());
  }
}

TEST_F(TFilesTest, FileMenuEnablesSaveAndPrintExactlyWhenThereIsText) {
  Start();
  struct TCase {
    const char* Text;
    bool Enabled;
  };
  // The cases alternate between empty and non-empty text, so the entries are checked switching
  // both ways.
  const TCase cases[] = {{"", false}, {"a", true}, {"", false}, {"sphere {}", true}};
  for (const TCase& c : cases) {
    Form->Editor1.SelectAll(true);
    if (std::string(c.Text).empty())
      Form->Editor1.DeleteAtCaret();
    else
      Type(c.Text);
    // Typing over the full selection replaces it. This check proves the text is exactly c.Text
    // before the menu is opened.
    ASSERT_EQ(Text(), c.Text);
    Form->FileMenuClick();
    for (const char* entry : {"Save1", "SaveAs1", "Print1"})
      EXPECT_EQ(Form->Entry(entry)->isEnabled(), c.Enabled) << entry << " for \"" << c.Text << "\"";
  }
}

// --- Recent files --------------------------------------------------------------------------

TEST_F(TFilesTest, ATenthFileDropsTheOldestAndAListedFileMovesToTheTop) {
  // Nine files fill every slot. Opening a tenth drops the oldest, r9.zrv, so Recent9 then holds
  // r8.zrv (nine[7]).
  std::vector<std::string> nine;
  for (int i = 1; i <= 9; ++i) nine.push_back(Scene("r" + std::to_string(i) + ".zrv"));
  const std::string tenth = Scene("tenth.zrv");
  Settings(RecentSettings(nine));
  Start();
  ASSERT_EQ(Form->RecentFiles(), nine);

  Dialogs.OpenAnswers = {tenth};
  Form->Open1Click();
  std::vector<std::string> expected{tenth};
  expected.insert(expected.end(), nine.begin(), nine.end() - 1);
  EXPECT_EQ(Form->RecentFiles(), expected);
  EXPECT_EQ(StoredRecent(), expected);
  EXPECT_EQ(Ini("ZRVEdit", "Recent9"), nine[7]);

  // Opening r5.zrv, already listed, moves it to the top, and the others keep their order. The menu
  // then shows 8 entries, numbered &1 to &8, because the open file is left out.
  Dialogs.OpenAnswers = {nine[4]};
  Form->Open1Click();
  expected = {nine[4], tenth, nine[0], nine[1], nine[2], nine[3], nine[5], nine[6], nine[7]};
  EXPECT_EQ(Form->RecentFiles(), expected);
  EXPECT_EQ(StoredRecent(), expected);
  const std::vector<std::string> shown{"&1 tenth.zrv", "&2 r1.zrv", "&3 r2.zrv", "&4 r3.zrv",
                                       "&5 r4.zrv",    "&6 r6.zrv", "&7 r7.zrv", "&8 r8.zrv"};
  EXPECT_EQ(RecentEntries(), shown);
}

// The open file is left out of the menu, and the separator is shown only when some entry remains.
TEST_F(TFilesTest, TheCurrentFileIsNeverAmongTheRecentEntries) {
  const std::string ball = Scene("ball.zrv");
  const std::string box = Scene("box.zrv");
  const std::string cone = Scene("cone.zrv");
  struct TCase {
    std::vector<std::string> Recent;
    std::string Current;
    std::vector<std::string> Shown;
  };
  const TCase cases[] = {
      {{ball}, ball, {}},
      {{ball, box, cone}, box, {"&1 ball.zrv", "&2 cone.zrv"}},
      {{ball, box, cone}, cone, {"&1 ball.zrv", "&2 box.zrv"}},
      {{ball, box}, "", {"&1 ball.zrv", "&2 box.zrv"}},
  };
  for (const TCase& c : cases) {
    ResetDialogs();
    Settings(RecentSettings(c.Recent));
    Start();
    if (!c.Current.empty()) {
      Dialogs.OpenAnswers = {c.Current};
      Form->Open1Click();
      ASSERT_EQ(Form->Editor1.FileName(), c.Current);
    }
    EXPECT_EQ(RecentEntries(), c.Shown) << c.Current;
    EXPECT_EQ(Form->Entry("FileBreak")->isVisible(), !c.Shown.empty()) << c.Current;
  }
}

// A short folder is shown whole. A long one is cut with "…" in the middle, keeping its first
// characters and its end, "to the end". The '&' in the file name is doubled in the caption so it
// is not taken as an access key. The tip holds the path undoubled.
TEST_F(TFilesTest, RecentEntriesShowTheFolderShortenedInTheMiddleAndThePathAsTip) {
  const std::string shortFolder = Scenes().string();
  ASSERT_LT(shortFolder.size(), 32u) << "a folder the menu shows whole";
  const std::string longFolder =
      shortFolder + "/a folder with a long name & more/that goes on and on/to the end";
  std::filesystem::create_directories(longFolder);
  const std::string ball = Scene("ball.zrv");
  const std::string deep = longFolder + "/deep & low.zrv";
  Put(deep, "sphere { 0, 1 }\n");
  Settings(RecentSettings({ball, deep}));
  Start();
  const std::vector<std::string> whole = RecentEntriesWhole();
  ASSERT_EQ(whole.size(), 2u);
  // An em dash separates the name from the folder.
  EXPECT_EQ(whole[0], "&1 ball.zrv \u2014 " + shortFolder);
  const std::string prefix = "&2 deep && low.zrv \u2014 ";
  ASSERT_TRUE(whole[1].starts_with(prefix)) << whole[1];
  const std::string shown = whole[1].substr(prefix.size());
  EXPECT_TRUE(shown.starts_with(shortFolder.substr(0, 5))) << shown;
  EXPECT_TRUE(shown.ends_with("to the end")) << shown;
  EXPECT_NE(shown.find("\u2026"), std::string::npos) << "shortened in the middle: " << shown;
  EXPECT_LT(shown.size(), longFolder.size());
  // The whole path is the entry's tip, and the menu shows tips.
  EXPECT_TRUE(Form->Menu("FileMenu")->toolTipsVisible());
  EXPECT_EQ(RecentAction("deep && low.zrv")->toolTip().toStdString(), deep);
  EXPECT_EQ(RecentAction("ball.zrv")->toolTip().toStdString(), ball);
}

TEST_F(TFilesTest, ChoosingARecentEntryOpensItAndMovesItToTheTop) {
  const std::string ball = Scene("ball.zrv", "the ball\n");
  const std::string box = Scene("box.zrv", "the box\n");
  const std::string cone = Scene("cone.zrv", "the cone\n");
  Settings(RecentSettings({ball, box, cone}));
  Start();
  QAction* entry = RecentAction("cone.zrv");
  ASSERT_NE(entry, nullptr);
  Form->ReopenFile(entry);
  EXPECT_EQ(Form->Editor1.FileName(), cone);
  EXPECT_EQ(Text(), "the cone\n");
  EXPECT_EQ(Form->ApplicationTitle(), "cone.zrv — ZRVEdit");
  EXPECT_EQ(Form->RecentFiles(), (std::vector<std::string>{cone, ball, box}));
  EXPECT_EQ(StoredRecent(), (std::vector<std::string>{cone, ball, box}));
  // cone.zrv is open now, so only ball and box are shown.
  EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 ball.zrv", "&2 box.zrv"}));
  EXPECT_TRUE(Dialogs.Messages.empty());

  entry = RecentAction("box.zrv");
  ASSERT_NE(entry, nullptr);
  Form->ReopenFile(entry);
  EXPECT_EQ(Form->Editor1.FileName(), box);
  EXPECT_EQ(Text(), "the box\n");
  EXPECT_EQ(Form->RecentFiles(), (std::vector<std::string>{box, cone, ball}));
}

// Yes, then Save As to mywork.zrv, puts that name at the top before ball.zrv is read. Opening ball
// then moves it above, giving ball, work, box.
TEST_F(TFilesTest, ARecentEntryOpensItsFileAfterTheQuestionSavedUnderANewName) {
  const std::string ball = Scene("ball.zrv", "the ball\n");
  const std::string box = Scene("box.zrv", "the box\n");
  const std::string work = (Scenes() / "mywork.zrv").string();
  Settings(RecentSettings({ball, box}));
  Start();
  Type("new work");
  QAction* entry = RecentAction("ball.zrv");
  ASSERT_NE(entry, nullptr);
  // Yes, then Save As: the new name goes to the top of the list before the entry is read.
  Dialogs.MessageAnswers = {TMsgAnswer::Yes};
  Dialogs.SaveAnswers = {work};
  Form->ReopenFile(entry);
  EXPECT_EQ(Get(work), "new work\r\n");
  EXPECT_EQ(Form->Editor1.FileName(), ball);
  EXPECT_EQ(Text(), "the ball\n");
  EXPECT_EQ(Form->RecentFiles(), (std::vector<std::string>{ball, work, box}));
}

// A folder sits where the settings file should be, so every write fails. The settings failure is
// told first; the incomplete load, cut at the 0x1A byte, is still told second. "lost after\x1a
// this\n" loads as "lost after\n".
TEST_F(TFilesTest, ASettingsFileThatCannotBeWrittenIsToldAndTheFileStillOpens) {
  const std::string scene = Scene("cut.zrv", std::string("kept\nlost after\x1a this\n"));
  // The settings file's name is taken by a folder: no write can succeed.
  fs::create_directories(IniPath());
  Start();
  Dialogs.OpenAnswers = {scene};
  Form->Open1Click();
  EXPECT_EQ(Form->Editor1.FileName(), scene);
  EXPECT_EQ(Text(), "kept\nlost after\n");
  EXPECT_TRUE(Errors.empty());
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_EQ(Dialogs.Messages[0].Text,
            "Could not save the settings in " + IniPath().string() +
                ": it is a folder.\n\nChanges to the settings are not kept in this session.");
  EXPECT_NE(Dialogs.Messages[1].Text.find("Ctrl-Z"), std::string::npos)
      << "the incomplete load is still told";
  EXPECT_EQ(Caption(), "cut.zrv — ZRVEdit");
}

// Both modes are reset to writable first, because an earlier case may have left them restricted
// and Settings must be able to write `stored`.
std::string TFilesTest::SettingsToldOnce(const TReadOnlySettings& settings) {
  fs::permissions(Config(), fs::perms(0755));
  const std::string ball = Scene("ball.zrv");
  const std::string box = Scene("box.zrv");
  const std::string stored = "[ZRVEdit]\nRecent1=" + box + "\nWindowWidth=500\n";
  if (fs::exists(IniPath())) fs::permissions(IniPath(), fs::perms(0644));
  Settings(stored);
  fs::permissions(IniPath(), settings.FileMode);
  fs::permissions(Config(), settings.FolderMode);
  ResetDialogs();
  // Opening a file, changing an option and closing with new bounds each write the settings. The
  // message must still appear only once.
  auto run = [&]() -> std::string {
    // Start-up notes the file it opens (the folder and the recent list), File, Open notes
    // another, an option stores itself, and closing notes the window's bounds: every one of
    // them a write.
    Start({ball});
    if (!BecomeActive()) return "the window did not become active";
    Dialogs.OpenAnswers = {box};
    std::string problems = ChooseFromMenu(Qt::Key_F, Qt::Key_O);
    Check(problems, Form->Editor1.FileName() == box,
          "File, Open opened " + Form->Editor1.FileName());
    // An option stores itself as well.
    Form->Entry("CreateBackupFile1")->trigger();
    // The new size gives closing window bounds that differ from the stored ones.
    Form->resize(420, 300);
    Check(problems, Close(), "the window did not close");
    const std::string told = "Could not save the settings in " + IniPath().string() + ": " +
                             settings.Reason +
                             ".\n\nChanges to the settings are not kept in this session.";
    Check(problems, Dialogs.MessageTexts() == std::vector<std::string>{told},
          std::to_string(Dialogs.Messages.size()) + " messages, the first \"" +
              (Dialogs.Messages.empty() ? "" : Dialogs.Messages[0].Text) + "\"");
    Check(problems, Errors.empty(), "errors: " + (Errors.empty() ? "" : Errors[0]));
    return problems;
  };
  // The cases whose bits root would ignore run without root.
  std::string problems = settings.AsOtherUser ? WithoutRoot(run) : run();
  // Modes are restored before reading, so Get can read a file set to no permissions and the next
  // case starts writable.
  fs::permissions(Config(), fs::perms(0755));
  fs::permissions(IniPath(), fs::perms(0644));
  // No write may have changed the file.
  Check(problems, Get(IniPath()) == stored, "the settings file now holds " + Get(IniPath()));
  return problems;
}

TEST_F(TFilesTest, SettingsThatCannotBeWrittenAreToldOnceAndKeptAsTheyWere) {
  const TReadOnlySettings cases[] = {
      {"a file without write bits", fs::perms(0444), fs::perms(0755), false,
       "the file is read-only"},
      {"a read-only folder", fs::perms(0644), fs::perms(0555), true,
       "there is no permission to write in its folder"},
      {"a file that cannot be read", fs::perms::none, fs::perms(0755), true,
       "the file cannot be read"},
  };
  for (const TReadOnlySettings& c : cases)
    EXPECT_EQ(SettingsToldOnce(c), "") << c.Name;
}

// The stored file already holds what this session is expected to keep. Making it read-only must
// then give no message and leave it byte for byte.
TEST_F(TFilesTest, ASessionThatChangesNoSettingSaysNothingAboutAReadOnlyFile) {
  const std::string ball = Scene("ball.zrv");
  const std::string box = Scene("box.zrv");
  const std::string stored = "[ZRVEdit]\nRecent1=" + ball + "\nRecent2=" + box +
                             "\nWindowLeft=138\nWindowTop=107\nWindowWidth=554\nWindowHeight=382\n"
                             "LastPath=" +
                             Scenes().string() + "/\n";
  Settings(stored);
  fs::permissions(IniPath(), fs::perms(0444));
  Start({ball});
  ASSERT_TRUE(Close());
  // gtest evaluates the streamed text only when the check fails, so Messages[0] is read only when
  // a message exists.
  EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0].Text;
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Get(IniPath()), stored);
}

// The file is removed after Start, while its entry is still in the menu. Choosing it reports
// kFileGone, leaves an Untitled document, and removes the entry from memory and from disk.
TEST_F(TFilesTest, ARecentFileThatIsGoneIsReportedAndForgotten) {
  const std::string ball = Scene("ball.zrv");
  const std::string gone = Scene("gone.zrv");
  const std::string box = Scene("box.zrv");
  Settings(RecentSettings({ball, gone, box}));
  Start();
  fs::remove(gone);
  QAction* entry = RecentAction("gone.zrv");
  ASSERT_NE(entry, nullptr);
  Form->ReopenFile(entry);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, kFileGone);
  EXPECT_EQ(Form->Editor1.FileName(), "Untitled");
  EXPECT_EQ(Caption(), "Untitled — ZRVEdit");
  const std::vector<std::string> expected{ball, box};
  EXPECT_EQ(Form->RecentFiles(), expected) << "the untitled document is no recent file";
  EXPECT_EQ(StoredRecent(), expected);
  EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 ball.zrv", "&2 box.zrv"}));
  EXPECT_EQ(Ini("ZRVEdit", "Recent3"), "") << "the old last entry is cleared";
}

// Each of the three failures is followed by each of the three other entries, nine runs in all.
TEST_F(TFilesTest, AfterARecentFileFailsToOpenEveryOtherEntryOpensItsOwnFile) {
  const TBrokenFile broken[] = {
      {"gone", [](const std::string& path) { fs::remove(path); }, true},
      {"a folder in its place",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
       },
       true},
      // Opened (it is there) but not read: the load raises an error.
      {"a pipe, not a text file",
       [](const std::string& path) {
         fs::remove(path);
         // mkfifo makes a named pipe. The ASSERT returns only from this lambda.
         ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
       },
       false},
  };
  for (const TBrokenFile& b : broken) {
    for (const char* other : {"a", "b", "c"})
      EXPECT_EQ(FailThenChoose(b, other), "") << b.Name << ", then " << other << ".zrv";
  }
}

TEST_F(TFilesTest, AfterAnUnreadableRecentFileEveryOtherEntryOpensItsOwnFile) {
  const TBrokenFile unreadable{
      "unreadable", [](const std::string& path) { fs::permissions(path, fs::perms::none); }, false};
  // The unreadable case runs without root, because root could read the file.
  for (const char* other : {"a", "c"}) {
    EXPECT_EQ(WithoutRoot([&] { return FailThenChoose(unreadable, other); }), "")
        << "then " << other << ".zrv";
  }
}

// Entries named "Untitled" are dropped without regard to case. After ball.zrv is chosen, the
// stored list is written without them, and the freed Recent3 is written empty.
TEST_F(TFilesTest, AnUntitledNameStoredByAnEarlierVersionIsNeitherShownNorKept) {
  const std::string ball = Scene("ball.zrv", "the ball\n");
  const std::string box = Scene("box.zrv");
  Settings(RecentSettings({"Untitled", ball, "UNTITLED", box}));
  Start();
  EXPECT_EQ(Form->RecentFiles(), (std::vector<std::string>{ball, box}));
  EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 ball.zrv", "&2 box.zrv"}));
  ShowActive();
  ASSERT_EQ(ChooseRecent("ball.zrv"), "");
  EXPECT_EQ(Text(), "the ball\n");
  EXPECT_EQ(StoredRecent(), (std::vector<std::string>{ball, box}));
  EXPECT_EQ(Ini("ZRVEdit", "Recent3"), "");
}

// --- Unsaved work is never lost --------------------------------------------------------------

TEST_F(TFilesTest, AfterYesASaveThatDoesNotHappenKeepsTheDocument) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  const std::string box = Scene("box.zrv", "box\n");
  const std::string blocker = Scene("blocker.txt", "a file, not a folder\n");
  fs::create_directories(Scenes() / "folder.zrv");
  struct TSaveFailure {
    const char* Name;
    // Each failure is combined with each action below. The document must stay modified and
    // unsaved, and no file may change.
    std::optional<std::string> Target;  // nothing: the Save As dialog is cancelled
    bool Reported;
  };
  const TSaveFailure failures[] = {
      {"cancelled", std::nullopt, false},
      {"under a file", blocker + "/x.zrv", true},
      {"a folder", (Scenes() / "folder.zrv").string(), true},
  };
  const char* actions[] = {"close", "new", "open", "recent", "drop"};
  for (const TSaveFailure& f : failures) {
    for (const char* action : actions) {
      const std::string label = std::string(f.Name) + " / " + action;
      ResetDialogs();
      Settings(RecentSettings({box}));
      Start();
      Type("unsaved work");
      Dialogs.MessageAnswers = {TMsgAnswer::Yes};
      Dialogs.SaveAnswers = {f.Target};
      Dialogs.OpenAnswers = {ball};
      const std::string action_s = action;
      if (action_s == "close") {
        EXPECT_FALSE(Close()) << label;
      } else if (action_s == "new") {
        Form->New1Click();
      } else if (action_s == "open") {
        Form->Open1Click();
        // The failed save stops the command before the Open dialog.
        EXPECT_TRUE(Dialogs.OpenRequests.empty()) << label;
      } else if (action_s == "recent") {
        QAction* entry = RecentAction("box.zrv");
        ASSERT_NE(entry, nullptr) << label;
        Form->ReopenFile(entry);
      } else {
        Form->DropFile(ball);
      }
      EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{SaveChangesTo("Untitled")})
          << label;
      EXPECT_EQ(Dialogs.SaveRequests.size(), 1u) << label;
      EXPECT_EQ(Errors.size(), f.Reported ? 1u : 0u) << label;
      EXPECT_EQ(Text(), "unsaved work") << label;
      EXPECT_TRUE(Form->Editor1.Modified()) << label;
      Events();  // the title follows the text's state once the status is shown
      // The '*' in the caption shows the document is still modified.
      EXPECT_EQ(Caption(), "Untitled* — ZRVEdit") << label;
      EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{box}) << label;
      EXPECT_EQ(Get(ball), "ball\n") << label;
      EXPECT_EQ(Get(box), "box\n") << label;
      EXPECT_TRUE(fs::is_directory(Scenes() / "folder.zrv")) << label;
      EXPECT_EQ(Get(blocker), "a file, not a folder\n") << label;
    }
  }
}

// A folder takes the file's place, so the save fails. The first Yes answers the save question; the
// second answers a later Yes/No question whose text is not checked. Close returns false, and the
// folder stays.
TEST_F(TFilesTest, AfterYesAFailedSaveOfANamedFileKeepsTheWindowOpen) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  Start({ball});
  Type("unsaved ");
  // Another program puts a folder where the file was.
  fs::remove(ball);
  fs::create_directories(ball);
  Dialogs.MessageAnswers = {TMsgAnswer::Yes, TMsgAnswer::Yes};
  EXPECT_FALSE(Close());
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_EQ(Dialogs.Messages[0].Text, SaveChangesTo("ball.zrv"));
  EXPECT_EQ(Dialogs.Messages[1].Buttons, TMsgButtons::YesNo);
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Text(), "unsaved ball\n");
  EXPECT_TRUE(Form->Editor1.Modified());
  EXPECT_TRUE(fs::is_directory(ball));
}

TEST_F(TFilesTest, AFailedSaveAsLeavesTheDocumentAsItWas) {
  const std::string blocker = Scene("blocker.txt");
  const std::string target = blocker + "/x.zrv";
  Start();
  Type("unsaved work");
  Dialogs.SaveAnswers = {target};
  // Guarded's result is expected to be false for the failed Save As here, and true for the later
  // Save that succeeds.
  EXPECT_FALSE(qt::Guarded(Form.get(), [&] { Form->SaveAs1Click(); }));
  EXPECT_EQ(Errors.size(), 1u);
  // The document did not get the name it could not be saved under: the caption and the
  // name agree, and the next Save asks for a name again.
  EXPECT_EQ(Caption(), "Untitled — ZRVEdit");
  EXPECT_EQ(Form->Editor1.FileName(), "Untitled");
  EXPECT_TRUE(Form->RecentFiles().empty());
  const std::string box = (Scenes() / "box.zrv").string();
  Dialogs.SaveAnswers = {box};
  EXPECT_TRUE(qt::Guarded(Form.get(), [&] { Form->Save1Click(); }));
  // Two requests mean the second Save asked for a name again.
  EXPECT_EQ(Dialogs.SaveRequests.size(), 2u);
  EXPECT_TRUE(fs::exists(box));
}

// After Yes, a successful save lets Open continue. box.zrv is written and listed under ball.zrv.
TEST_F(TFilesTest, AfterYesASuccessfulSaveLetsTheCommandGoOn) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  Start();
  Type("work");
  const std::string box = (Scenes() / "box.zrv").string();
  Dialogs.MessageAnswers = {TMsgAnswer::Yes};
  Dialogs.SaveAnswers = {box};
  Dialogs.OpenAnswers = {ball};
  Form->Open1Click();
  EXPECT_EQ(Get(box), "work\r\n");
  EXPECT_EQ(Dialogs.OpenRequests.size(), 1u);
  EXPECT_EQ(Form->Editor1.FileName(), ball);
  EXPECT_EQ(Form->RecentFiles(), (std::vector<std::string>{ball, box}));
}

// --- Dropped files ---------------------------------------------------------------------------

TEST_F(TFilesTest, ADroppedFileAsksFirstAndCancelKeepsEverything) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  const std::string box = Scene("box.zrv", "box\n");
  Start({ball});
  Type("edited ");
  // Cancel keeps the document, and the dropped file is not opened or listed.
  Dialogs.MessageAnswers = {TMsgAnswer::Cancel};
  Form->DropFile(box);
  EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{SaveChangesTo("ball.zrv")});
  EXPECT_EQ(Form->Editor1.FileName(), ball);
  EXPECT_EQ(Text(), "edited ball\n");
  EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{ball});
  EXPECT_EQ(Caption(), "ball.zrv — ZRVEdit");
}

// The drag-enter must be accepted before the drop is sent. Only the first URL is opened, and only
// after Events() runs.
TEST_F(TFilesTest, FilesDroppedOnTheWindowOpenTheFirstOfThem) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  const std::string box = Scene("box.zrv", "box\n");
  Start();
  Form->show();
  // What the desktop sends when two files are dragged from a file manager and let go.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(ball)),
                QUrl::fromLocalFile(QString::fromStdString(box))});
  const QPoint at = Form->rect().center();
  // QDragEnterEvent takes a QPoint, while QDropEvent takes a QPointF.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form.get(), &enter);
  ASSERT_TRUE(enter.isAccepted()) << "the window takes local files";
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form.get(), &drop);
  EXPECT_TRUE(Dialogs.Messages.empty());
  Events();  // the file is opened once the drop is over
  EXPECT_EQ(Form->Editor1.FileName(), ball);
  EXPECT_EQ(Text(), "ball\n");
  EXPECT_EQ(Caption(), "ball.zrv — ZRVEdit");
  EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{ball}) << "only the first is opened";
}

// A path over 80 characters opens whole. Unlike Open, a drop leaves LastPath at /before/.
TEST_F(TFilesTest, ADroppedFileOpensByItsFullPathWithoutTouchingLastPath) {
  const fs::path deep = Scenes() / std::string(60, 'd') / std::string(40, 'e');
  fs::create_directories(deep);
  const std::string longName = (deep / "a long scene name.zrv").string();
  ASSERT_GT(longName.size(), 80u);
  Put(longName, "far away\n");
  const std::string ball = Scene("ball.zrv", "ball\n");
  struct TCase {
    std::string Path;
    std::string Text;
  };
  const TCase cases[] = {{longName, "far away\n"}, {ball, "ball\n"}};
  for (const TCase& c : cases) {
    ResetDialogs();
    Settings("[ZRVEDIT]\nLastPath=/before/\n");
    Start();
    Type("edited");
    Dialogs.MessageAnswers = {TMsgAnswer::No};
    Form->DropFile(c.Path);
    EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{SaveChangesTo("Untitled")});
    EXPECT_EQ(Form->Editor1.FileName(), c.Path);
    EXPECT_EQ(Text(), c.Text);
    const std::string name = fs::path(c.Path).filename().string();
    EXPECT_EQ(Caption(), name + " — ZRVEdit");
    EXPECT_EQ(Form->ApplicationTitle(), name + " — ZRVEdit");
    EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{c.Path});
    EXPECT_EQ(StoredRecent(), std::vector<std::string>{c.Path});
    EXPECT_EQ(LastPathSetting(), "/before/");
  }
}

// --- Files the editor could not take exactly as they are ----------------------------------

TEST_F(TFilesTest, AnIncompleteLoadIsReportedBeforeAnythingElse) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    bool Warned;
  };
  const TCase cases[] = {
      {"clean", "sphere { 0, 1 }\nbox { 0, 1 }\n", false},
      {"ctrl-z inside", "sphere\n\x1A" "after the end\n", true},
      {"long line", "short\n" + std::string(40, 'x') + "\n", true},
  };
  const char* routes[] = {"open", "drop", "recent"};
  for (const TCase& c : cases) {
    for (const char* route : routes) {
      const std::string label = std::string(c.Name) + " / " + route;
      const std::string scene = Scene("scene.zrv", c.Bytes);
      ResetDialogs();
      Settings(RecentSettings({scene}));
      Start();
      // The limit is set before loading. The 40-character line exceeds 20, while "sphere { 0, 1 }"
      // (15) and "box { 0, 1 }" (12) stay under it.
      Form->Editor1.SetParaLengthLimit(20);
      const std::string r = route;
      if (r == "open") {
        Dialogs.OpenAnswers = {scene};
        Form->Open1Click();
      } else if (r == "drop") {
        Form->DropFile(scene);
      } else {
        QAction* entry = RecentAction("scene.zrv");
        ASSERT_NE(entry, nullptr) << label;
        Form->ReopenFile(entry);
      }
      ASSERT_EQ(Form->Editor1.FileName(), scene) << label;
      EXPECT_TRUE(Errors.empty()) << label;
      if (c.Warned) {
        ASSERT_EQ(Dialogs.Messages.size(), 1u) << label;
        EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::Ok) << label;
        EXPECT_NE(Dialogs.Messages[0].Text.find("\"scene.zrv\""), std::string::npos) << label;
      } else {
        // The streamed Messages[0] is read only when this check fails, and then a message exists.
        EXPECT_TRUE(Dialogs.Messages.empty()) << label << ": " << Dialogs.Messages[0].Text;
      }
    }
  }
}

// --- Files changed by another program ------------------------------------------------------

TEST_F(TFilesTest, SavingOverAFileChangedOnDiskAsksFirst) {
  struct TCase {
    TMsgAnswer Answer;
    bool Written;
  };
  const TCase cases[] = {{TMsgAnswer::No, false}, {TMsgAnswer::Yes, true}};
  for (const TCase& c : cases) {
    ResetDialogs();
    const std::string ball = Scene("ball.zrv", "mine\n");
    Start({ball});
    Type("edited ");
    Put(ball, "theirs, longer\n");
    // The timestamp moves 5 s ahead, so the change is seen even if Put happens within the same
    // timestamp tick as the open.
    fs::last_write_time(ball, fs::last_write_time(ball) + std::chrono::seconds(5));
    Dialogs.MessageAnswers = {c.Answer};
    // No leaves the file as the other program wrote it, and the document stays modified. Yes
    // writes it.
    EXPECT_EQ(Form->Save1Click(), c.Written);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::YesNo);
    EXPECT_NE(Dialogs.Messages[0].Text.find(ball), std::string::npos);
    EXPECT_EQ(Get(ball), c.Written ? "edited mine\n" : "theirs, longer\n");
    EXPECT_EQ(Form->Editor1.Modified(), !c.Written);
    // Once written, the file is the editor's again: the next save asks nothing.
    if (c.Written) {
      Form->Editor1.SetCaretPosition(1, 1);
      Type("again ");
      EXPECT_TRUE(Form->Save1Click());
      // Still one message: once written, the file is the editor's again, and the next save asks
      // nothing.
      EXPECT_EQ(Dialogs.Messages.size(), 1u);
      EXPECT_EQ(Get(ball), "again edited mine\n");
    }
  }
}

// Without an outside change, saving asks nothing.
TEST_F(TFilesTest, SavingAnUnchangedFileAsksNothing) {
  const std::string ball = Scene("ball.zrv", "mine\n");
  Start({ball});
  Type("edited ");
  EXPECT_TRUE(Form->Save1Click());
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Get(ball), "edited mine\n");
}

TEST_F(TFilesTest, ClosingAfterYesDoesNotOverwriteAChangedFileWithoutConsent) {
  const std::string ball = Scene("ball.zrv", "mine\n");
  Start({ball});
  Type("edited ");
  Put(ball, "theirs, longer\n");
  fs::last_write_time(ball, fs::last_write_time(ball) + std::chrono::seconds(5));
  // The window, shown, first offers to reload the file: Keep mine.
  Dialogs.MessageAnswers = {TMsgAnswer::No, TMsgAnswer::Yes, TMsgAnswer::No};
  EXPECT_FALSE(Close());
  ASSERT_EQ(Dialogs.Messages.size(), 3u);
  EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::ReloadKeepMine);
  EXPECT_EQ(Dialogs.Messages[1].Text, SaveChangesTo("ball.zrv"));
  EXPECT_EQ(Get(ball), "theirs, longer\n");
  EXPECT_TRUE(Form->Editor1.Modified());
}

}  // namespace
}  // namespace zrv::test
