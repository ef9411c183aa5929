// The main window's start-up: installation folder, settings, the window description and
// the command line.
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <filesystem>
#include <functional>

#include "EditFormFixture.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

using TStartupTest = TEditFormTest;

// Starts with no arguments and no stored settings, then checks the untitled document's title,
// where the settings file is, the default window size, the command tables and the initial state of
// the menu entries.
TEST_F(TStartupTest, AnEmptyStartShowsTheUntitledDocumentWithTheDescribedComponents) {
  shell::TEditForm& form = Start();
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(ShownTitle(), "Untitled — ZRVEdit");
  EXPECT_EQ(form.ApplicationTitle(), "Untitled — ZRVEdit");
  EXPECT_EQ(form.Editor1.FileName(), "Untitled");
  EXPECT_EQ(form.IniFile()->FileName(), IniPath().string()) << "no Home: the system folder";
  // Without stored bounds: two thirds of the available area (see the window geometry tests).
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The size is computed with integer division, so it truncates: an available width of 1000 gives
  // 1000 * 2 / 3 = 666, not 667.
  EXPECT_EQ(form.geometry().width(), area.width() * 2 / 3);
  EXPECT_EQ(form.geometry().height(), area.height() * 2 / 3);
  // The controller's tables as the main window stores them.
  const TQelCommandProcessor& commands = form.DefaultController.EntryCommands();
  // The tables are read by position, so both their count and their order are checked: WordStar
  // first and inactive, Default second and active.
  ASSERT_EQ(commands.Count(), 2);
  EXPECT_EQ(commands.GetTable(0).TableName(), "WordStar");
  EXPECT_FALSE(commands.GetTable(0).IsActive());
  EXPECT_EQ(commands.GetTable(1).TableName(), "Default");
  EXPECT_TRUE(commands.GetTable(1).IsActive());
  // Entries, captions and initial states.
  struct TEntry {
    const char* Name;
    const char* Caption;
    bool Enabled;
  };
  // On the untitled document only New, Font and Wordwrap start enabled; commands that need an
  // opened or edited document start disabled.
  const TEntry entries[] = {
      {"New1", "&New", true},          {"Save1", "&Save", false},
      {"SaveAs1", "Save &as...", false}, {"Print1", "&Print...", false},
      {"Find1", "&Find...", false},     {"GotoLine1", "&Go to line...", false},
      {"Font1", "&Font...", true},      {"WordWrap1", "&Wordwrap", true},
  };
  // ASSERT_NE ends the test at the first missing entry, so the caption and state checks below
  // never dereference a null action.
  for (const TEntry& e : entries) {
    const QAction* action = form.Entry(e.Name);
    ASSERT_NE(action, nullptr) << e.Name;
    EXPECT_EQ(action->text().toStdString(), e.Caption);
    EXPECT_EQ(action->isEnabled(), e.Enabled) << e.Name;
  }
  EXPECT_FALSE(form.Entry("WordWrap1")->isChecked());
  EXPECT_FALSE(form.Editor1.WordWrap());
  EXPECT_FALSE(form.Entry("FileBreak")->isVisible());
  ASSERT_NE(form.Entry("Undo2"), nullptr);
  // Undo2 exists as an action but is not in the Edit menu's action list.
  EXPECT_FALSE(form.Menu("Edit1")->actions().contains(form.Entry("Undo2"))) << "not shown";
  EXPECT_TRUE(form.Entry("FixedTabs1")->isChecked()) << "TabType defaults to Fixed";
  EXPECT_EQ(form.Editor1.TabType(), ttFixed);
  EXPECT_FALSE(form.Entry("CreateBackupFile1")->isChecked()) << "CreateBackup absent";
  EXPECT_FALSE(form.Editor1.MakeBackup());
  // With the template file readable, the Insert menu holds a single "Shapes" entry; the template
  // test further down expects it to be empty when that file cannot be read.
  ASSERT_EQ(form.Menu("Insert1")->actions().size(), 1);
  EXPECT_EQ(form.Menu("Insert1")->actions()[0]->text().toStdString(), "Shapes");
}

// Each case rewrites WIN.INI with a different Home value under the Zarvin section, then starts a
// new window and checks which folders it chose.
TEST_F(TStartupTest, TheInstallationFolderDecidesWhereTheSettingsAre) {
  const std::filesystem::path home = Temp.Path() / "zarvin";
  struct TCase {
    const char* Name;
    std::string HomeValue;
    bool MakeIni;
    bool MakeHelp;
    std::string IniDir;
    std::string HelpDir;
  };
  // Every expected folder ends with exactly one slash, including the case where Home is already
  // written with a trailing slash.
  const std::string homeDir = home.string() + "/";
  // A Home folder that does not exist gives empty folders. An existing one is used for both
  // folders. INI and HELP subfolders replace it when present, and each is chosen on its own, as
  // the last case shows with INI only.
  const TCase cases[] = {
      {"no such folder", (Temp.Path() / "nowhere").string(), false, false, "", ""},
      {"home only", home.string(), false, false, homeDir, homeDir},
      {"with INI and HELP", home.string(), true, true, homeDir + "INI/", homeDir + "HELP/"},
      {"written with a slash", homeDir, true, false, homeDir + "INI/", homeDir},
  };
  for (const TCase& c : cases) {
    // The folder is emptied and recreated so that subfolders made for one case do not carry over
    // into the next.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    if (c.MakeIni) std::filesystem::create_directories(home / "INI");
    if (c.MakeHelp) std::filesystem::create_directories(home / "HELP");
    Put(Config() / "WIN.INI", "[Zarvin v3.0 for Windows]\nHome=" + c.HomeValue + "\n");
    shell::TEditForm& form = Start();
    EXPECT_EQ(form.IniDir(), c.IniDir) << c.Name;
    EXPECT_EQ(form.HelpDir(), c.HelpDir) << c.Name;
    // When no settings folder is found, the settings file falls back to IniPath(); otherwise it is
    // ZVENGINE.INI inside that folder.
    const std::string expected =
        c.IniDir.empty() ? IniPath().string() : c.IniDir + "ZVENGINE.INI";
    EXPECT_EQ(form.IniFile()->FileName(), expected) << c.Name;
  }
}

// Stored values are taken only when they match exactly: names are compared with case, sizes are
// range-checked, and anything else falls back to the default.
TEST_F(TStartupTest, StoredSettingsAreAppliedByTheirExactValues) {
  Settings(
      "[ZRVEdit]\nWindowLeft=40\nFontStyle=bold\nTabType=smart\nTabSize=264\n"
      "CreateBackup=0x101\n");
  shell::TEditForm& form = Start();
  EXPECT_EQ(form.x(), 40) << "only the left edge comes from the settings";
  EXPECT_EQ(form.width(), 554);
  EXPECT_EQ(form.height(), 382);
  EXPECT_EQ(form.Editor1.FixedFont().Style(), 0) << "\"bold\" is not \"Bold\"";
  EXPECT_TRUE(form.Entry("FixedTabs1")->isChecked());
  EXPECT_FALSE(form.Entry("RealTabs1")->isChecked());
  EXPECT_FALSE(form.Entry("SmartTabs1")->isChecked());
  EXPECT_EQ(form.Editor1.TabType(), ttFixed) << "\"smart\" is not \"Smart\": the default";
  EXPECT_EQ(form.Editor1.TabSize(), 2) << "264 is out of range: the default";
  // CreateBackup=0x101 is written in hex notation and is still expected to turn backups on.
  EXPECT_TRUE(form.Entry("CreateBackupFile1")->isChecked());
  EXPECT_TRUE(form.Editor1.MakeBackup());
}

// Closing is expected to add the four bounds to the ZRVEdit section and leave every other line of
// the file, including the comment and the blank line, untouched.
TEST_F(TStartupTest, ClosingWritesTheBoundsAndKeepsForeignSettings) {
  Settings("; the renderer's settings\n[Render]\nQuality=9\n\n[ZRVEdit]\nFontSize=12\n");
  shell::TEditForm& form = Start();
  form.move(60, 70);
  form.resize(500, 300);
  ASSERT_TRUE(Close());
  const TIniFile ini(IniPath().string());
  EXPECT_EQ(ini.ReadInteger("ZRVEdit", "WindowWidth", -1), 500);
  EXPECT_EQ(ini.ReadInteger("ZRVEdit", "WindowHeight", -1), 300);
  // The section is looked up here in lower case, so the test expects section names to match
  // regardless of case.
  EXPECT_EQ(ini.ReadInteger("zrvedit", "FontSize", -1), 12);
  // The whole file is compared byte for byte: the new keys follow FontSize in the order left, top,
  // width, height.
  EXPECT_EQ(Get(IniPath()),
            "; the renderer's settings\n[Render]\nQuality=9\n\n"
            "[ZRVEdit]\nFontSize=12\nWindowLeft=60\nWindowTop=70\nWindowWidth=500\nWindowHeight=300\n");

  // The second start reads the file written by Close, and Form now refers to the new window.
  Start();
  EXPECT_EQ(Form->width(), 500) << "the bounds come back at the next start";
  EXPECT_EQ(Form->height(), 300);
}

// Each case stores a recent-file list, starts with the given arguments, and checks which file is
// open, the caret line, and whether the Open dialog is requested.
TEST_F(TStartupTest, CommandLineCases) {
  const std::string ball = Scene("ball.zrv", std::string(200, '\n'));
  const std::string box = Scene("box.zrv");
  const std::string cone = Scene("cone.zrv");
  struct TCase {
    std::vector<std::string> Args;
    std::vector<std::string> Recent;
    std::string Opened;  // empty: still untitled
    int32_t CaretLine;
    bool OpenDialog;
  };
  // "/n2" is matched without case and opens the second recent file. "/N5" past the end of the
  // list, "/Nx", and a bare "/N" with an empty list all open nothing, while a bare "/N" opens the
  // first recent file. A number after a file name sets the caret line; a second file name is not
  // opened; "/O" or "/o" asks for the Open dialog, with or without a file.
  const TCase cases[] = {
      {{"/n2"}, {ball, box, cone}, box, 1, false},
      {{"/N5"}, {ball, box, cone}, "", 1, false},
      {{"/N"}, {}, "", 1, false},
      {{"/N"}, {cone, box}, cone, 1, false},
      {{"/Nx"}, {ball, box}, "", 1, false},
      {{ball, "120"}, {}, ball, 120, false},
      {{ball, box}, {}, ball, 1, false},
      {{"/O"}, {}, "", 1, true},
      {{"/o", ball}, {}, ball, 1, true},
  };
  for (const TCase& c : cases) {
    // Recent keys are numbered from 1, in list order.
    std::string settings = "[ZRVEdit]\n";
    for (size_t i = 0; i < c.Recent.size(); ++i)
      settings += "Recent" + std::to_string(i + 1) + "=" + c.Recent[i] + "\n";
    Settings(settings);
    std::string label;
    // The label holds only file names, so failure messages stay short.
    for (const std::string& a : c.Args)
      label += std::filesystem::path(a).filename().string() + " ";
    shell::TEditForm& form = Start(c.Args);
    EXPECT_TRUE(Errors.empty()) << label;
    EXPECT_EQ(form.Editor1.FileName(), c.Opened.empty() ? "Untitled" : c.Opened) << label;
    EXPECT_EQ(form.Editor1.IsOpen(), !c.Opened.empty()) << label;
    int32_t col = 0;
    // GetCaretPosition returns the line and writes the column into col.
    EXPECT_EQ(form.Editor1.GetCaretPosition(col), c.CaretLine) << label;
    EXPECT_EQ(form.OpenAtStart(), c.OpenDialog) << label;
    if (!c.Opened.empty()) {
      EXPECT_EQ(ShownTitle(),
                std::filesystem::path(c.Opened).filename().string() + " — ZRVEdit");
      // An opened file is expected at the front of the recent list.
      EXPECT_EQ(form.RecentFiles().front(), c.Opened) << label;
    }
  }
}

TEST_F(TStartupTest, ARelativeNameIsOpenedAndRememberedWithItsFullPath) {
  const std::string ball = Scene("ball.zrv");
  const std::filesystem::path old = std::filesystem::current_path();
  // The name is resolved against the working folder at start-up, and the old folder is restored
  // right away so that later tests are not affected.
  std::filesystem::current_path(Scenes());
  shell::TEditForm& form = Start({"ball.zrv"});
  std::filesystem::current_path(old);
  EXPECT_EQ(form.Editor1.FileName(), ball);
  // The folder is stored with a trailing slash; the section is read here in upper case.
  EXPECT_EQ(TIniFile(IniPath().string()).ReadString("ZRVEDIT", "LastPath", ""),
            Scenes().string() + "/");
}

TEST_F(TStartupTest, AnErrorStopsStartUpAtItsStepAndIsShown) {
  const std::string ball = Scene("ball.zrv", "one line\n");
  // A line the text does not have stops start-up before "/O" is acted on.
  shell::TEditForm& form = Start({ball, "5", "/O"});
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_EQ(form.Editor1.FileName(), ball) << "the steps before it stand";
  EXPECT_FALSE(form.OpenAtStart());
}

// Recent1..Recent9 as the settings file holds them, empty values left out.
std::vector<std::string> StoredRecent(const std::filesystem::path& ini) {
  // A fresh TIniFile is used for each key, so the values are read as they are on disk; empty keys
  // are skipped, so gaps in the numbering close up.
  std::vector<std::string> files;
  for (int k = 1; k <= 9; ++k) {
    const std::string value =
        TIniFile(ini.string()).ReadString("ZRVEdit", "Recent" + std::to_string(k), "");
    if (!value.empty()) files.push_back(value);
  }
  return files;
}

// A missing or unreadable template file is expected to produce a single message dialog, not an
// error, and start-up goes on with an empty Insert menu.
TEST_F(TStartupTest, WithoutItsTemplateFileStartUpGoesOnAndSaysWhichFileItMissed) {
  namespace fs = std::filesystem;
  const std::string ball = Scene("ball.zrv", "the ball\n");
  const std::string box = Scene("box.zrv");
  const std::string cone = Scene("cone.zrv");
  const std::string templates = (Program() / "zrv3tmpl.txt").string();
  struct TCase {
    const char* Name;
    bool Folder;  // a folder in the file's place; else no file at all
    const char* Error;
  };
  const TCase cases[] = {{"missing", false, "File not found"},
                         {"a folder", true, "Is a directory"}};
  for (const TCase& c : cases) {
    // remove_all clears either a file or a folder left by the previous case.
    fs::remove_all(templates);
    if (c.Folder) fs::create_directory(templates);
    Settings("[ZRVEdit]\nRecent1=" + box + "\nRecent2=" + cone + "\n");
    // The recorded messages and errors are cleared so that each case counts only its own.
    Dialogs.Messages.clear();
    Errors.clear();
    shell::TEditForm& form = Start({ball});
    EXPECT_TRUE(Errors.empty()) << c.Name;
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << c.Name;
    EXPECT_EQ(Dialogs.Messages[0].Text,
              "The templates of the Insert menu could not be read from " + templates + ": " +
                  c.Error + ".\n\nThe Insert menu has no templates in this session.");
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Insert menu: zrv3tmpl.txt");
    EXPECT_TRUE(form.Menu("Insert1")->actions().isEmpty()) << c.Name;
    // The rest of start-up: the file named, the recent files, the list stored with both.
    EXPECT_EQ(form.Editor1.FileName(), ball) << c.Name;
    EXPECT_EQ(Text(), "the ball\n") << c.Name;
    EXPECT_EQ(ShownTitle(), "ball.zrv — ZRVEdit") << c.Name;
    // The opened file goes in front of the two stored ones.
    const std::vector<std::string> recent{ball, box, cone};
    EXPECT_EQ(form.RecentFiles(), recent) << c.Name;
    ASSERT_TRUE(Close());
    // After closing, the stored list matches the window's list.
    EXPECT_EQ(StoredRecent(IniPath()), recent) << c.Name;
  }
}

// --- A name that is not there yet ----------------------------------------------------------

class TNewFileTest : public TEditFormTest {
 protected:
  // Returns the title the window shows.
  std::string Caption() const { return ShownTitle(); }
};

// A name that does not exist yet opens as an empty document marked as a new file, and each way of
// saving it is expected to create the file without a Save-as dialog.
TEST_F(TNewFileTest, ANameThatIsNotThereGivesAnEmptyDocumentThatTheFirstSaveMakes) {
  namespace fs = std::filesystem;
  const std::string box = Scene("box.zrv");
  // The ways the document gets saved under its name: File, Save, or Yes to the question
  // before another command replaces it or the window closes.
  struct TCase {
    const char* Way;
    std::string Argument;  // relative to the scenes folder, or full
    // Returns an empty string on success; in the closing case a failed Close is turned into text
    // so the same check covers it.
    std::function<std::string()> Save;
    bool StaysOpen;
  };
  const TCase cases[] = {
      {"File, Save", "new.zrv", [&] { return ChooseFromMenu(Qt::Key_F, Qt::Key_S); }, true},
      {"Yes before File, New", (Scenes() / "new.zrv").string(),
       [&] {
         // Answers Yes to the question about unsaved changes that File, New asks before replacing
         // the document.
         Dialogs.MessageAnswers = {shell::TMsgAnswer::Yes};
         return ChooseFromMenu(Qt::Key_F, Qt::Key_N);
       },
       false},
      {"Yes before closing", (Scenes() / "new.zrv").string(),
       [&] {
         Dialogs.MessageAnswers = {shell::TMsgAnswer::Yes};
         return std::string(Close() ? "" : "the window stayed");
       },
       false},
  };
  // The relative case also resolves to this path, because Scenes() is the working folder during
  // Start.
  const std::string path = (Scenes() / "new.zrv").string();
  for (const TCase& c : cases) {
    // Removed so that a previous case's save cannot make the file exist in advance.
    fs::remove(path);
    Settings("[ZRVEdit]\nRecent1=" + box + "\n");
    Dialogs.Messages.clear();
    const fs::path old = fs::current_path();
    fs::current_path(Scenes());
    Start({c.Argument});
    fs::current_path(old);
    EXPECT_TRUE(Errors.empty()) << c.Way;
    EXPECT_TRUE(Dialogs.Messages.empty()) << c.Way;
    EXPECT_EQ(Form->Editor1.FileName(), path) << c.Way;
    EXPECT_EQ(Text(), "") << c.Way;
    EXPECT_EQ(Caption(), "new.zrv (new file) — ZRVEdit") << c.Way;
    EXPECT_EQ(Form->ApplicationTitle(), "new.zrv (new file) — ZRVEdit") << c.Way;
    // Start-up alone must not create the file.
    EXPECT_FALSE(fs::exists(path)) << c.Way << ": the file is made by the save";
    EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{box})
        << c.Way << ": not before it is saved";
    ShowActive();
    QTest::keyClicks(Form->EditorWidget, "sphere");
    Events();
    EXPECT_EQ(c.Save(), "") << c.Way;
    // Only "sphere" was typed, yet the saved file is expected to end with "\r\n".
    EXPECT_EQ(Get(path), "sphere\r\n") << c.Way;
    EXPECT_TRUE(Dialogs.SaveRequests.empty()) << c.Way << ": saved under its name, without asking";
    EXPECT_TRUE(Errors.empty()) << c.Way;
    // The saved file is expected to be stored in front of box.zrv.
    EXPECT_EQ(StoredRecent(IniPath()), (std::vector<std::string>{path, box})) << c.Way;
    if (c.StaysOpen) {
      EXPECT_EQ(Caption(), "new.zrv — ZRVEdit") << c.Way << ": no longer new";
      // The open document is expected to be absent from the recent entries in the menu, even
      // though it is first in the stored list.
      EXPECT_EQ(RecentEntries(), std::vector<std::string>{"&1 box.zrv"}) << c.Way;
    }
  }
}

// When the new file's folder is missing, the save is expected to fail with one error, leave the
// name and text unchanged, keep the "(new file)" title with "*" added, and leave the stored list
// as it was.
TEST_F(TNewFileTest, ANewFileWhoseFolderIsNotThereIsNotSavedAndNotListed) {
  const std::string box = Scene("box.zrv");
  const std::string path = (Scenes() / "nowhere" / "new.zrv").string();
  Settings("[ZRVEdit]\nRecent1=" + box + "\n");
  Start({path});
  EXPECT_EQ(Form->Editor1.FileName(), path);
  EXPECT_EQ(Caption(), "new.zrv (new file) — ZRVEdit");
  ShowActive();
  QTest::keyClicks(Form->EditorWidget, "sphere");
  Events();
  EXPECT_EQ(ChooseFromMenu(Qt::Key_F, Qt::Key_S), "");
  EXPECT_EQ(Errors.size(), 1u) << "the failed save is told";
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Form->Editor1.FileName(), path);
  // The editor's text has no line end, while a successful save writes one.
  EXPECT_EQ(Text(), "sphere");
  EXPECT_EQ(Caption(), "new.zrv (new file)* — ZRVEdit");
  EXPECT_EQ(StoredRecent(IniPath()), std::vector<std::string>{box});
}

// A wildcard that matches no file, a folder name, and "/N1" pointing to a deleted recent file each
// leave the untitled document, with no error and no message.
TEST_F(TNewFileTest, APatternThatMatchesNothingOrAFolderOpensNothing) {
  const std::string gone = (Scenes() / "gone.zrv").string();
  Settings("[ZRVEdit]\nRecent1=" + gone + "\n");
  const std::vector<std::string> arguments[] = {
      {(Scenes() / "no*.zrv").string()},
      {(Scenes() / "n?.zrv").string()},
      {Scenes().string()},
      {"/N1"},  // a recent file that is gone is no name the user gave
  };
  for (const std::vector<std::string>& args : arguments) {
    Dialogs.Messages.clear();
    Start(args);
    EXPECT_TRUE(Errors.empty()) << args[0];
    EXPECT_TRUE(Dialogs.Messages.empty()) << args[0];
    EXPECT_EQ(Form->Editor1.FileName(), "Untitled") << args[0];
    EXPECT_EQ(Caption(), "Untitled — ZRVEdit") << args[0];
  }
}

}  // namespace
}  // namespace zrv::test
