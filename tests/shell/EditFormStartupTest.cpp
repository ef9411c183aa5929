// The main window's start-up: installation folder, settings, the window description and
// the command line.
#include <QMenu>

#include "EditFormFixture.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

using TStartupTest = TEditFormTest;

TEST_F(TStartupTest, AnEmptyStartShowsTheUntitledDocumentWithTheDescribedComponents) {
  shell::TEditForm& form = Start();
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(form.windowTitle().toStdString(), "Zarvin Editor - Untitled");
  EXPECT_EQ(form.ApplicationTitle(), "ZRVEDIT:Untitled");
  EXPECT_EQ(form.Editor1.FileName(), "Untitled");
  EXPECT_EQ(form.IniFile()->FileName(), IniPath().string()) << "no Home: the system folder";
  EXPECT_EQ(form.geometry().width(), 554);
  EXPECT_EQ(form.geometry().height(), 382);
  // The controller's tables as the main window stores them.
  const TQelCommandProcessor& commands = form.DefaultController.EntryCommands();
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
  const TEntry entries[] = {
      {"New1", "&New", true},          {"Save1", "&Save", false},
      {"SaveAs1", "Save &as...", false}, {"Print1", "&Print...", false},
      {"Find1", "&Find...", false},     {"GotoLine1", "&Go to line...", false},
      {"Font1", "&Font...", true},      {"WordWrap1", "&Wordwrap", true},
  };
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
  EXPECT_FALSE(form.Menu("Edit1")->actions().contains(form.Entry("Undo2"))) << "not shown";
  EXPECT_TRUE(form.Entry("FixedTabs1")->isChecked()) << "TabType defaults to Fixed";
  EXPECT_EQ(form.Editor1.TabType(), ttFixed);
  EXPECT_FALSE(form.Entry("CreateBackupFile1")->isChecked()) << "CreateBackup absent";
  EXPECT_FALSE(form.Editor1.MakeBackup());
  ASSERT_EQ(form.Menu("Insert1")->actions().size(), 1);
  EXPECT_EQ(form.Menu("Insert1")->actions()[0]->text().toStdString(), "Shapes");
}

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
  const std::string homeDir = home.string() + "/";
  const TCase cases[] = {
      {"no such folder", (Temp.Path() / "nowhere").string(), false, false, "", ""},
      {"home only", home.string(), false, false, homeDir, homeDir},
      {"with INI and HELP", home.string(), true, true, homeDir + "INI/", homeDir + "HELP/"},
      {"written with a slash", homeDir, true, false, homeDir + "INI/", homeDir},
  };
  for (const TCase& c : cases) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    if (c.MakeIni) std::filesystem::create_directories(home / "INI");
    if (c.MakeHelp) std::filesystem::create_directories(home / "HELP");
    Put(Config() / "WIN.INI", "[Zarvin v3.0 for Windows]\nHome=" + c.HomeValue + "\n");
    shell::TEditForm& form = Start();
    EXPECT_EQ(form.IniDir(), c.IniDir) << c.Name;
    EXPECT_EQ(form.HelpDir(), c.HelpDir) << c.Name;
    const std::string expected =
        c.IniDir.empty() ? IniPath().string() : c.IniDir + "ZVENGINE.INI";
    EXPECT_EQ(form.IniFile()->FileName(), expected) << c.Name;
  }
}

TEST_F(TStartupTest, StoredSettingsAreAppliedByTheirExactValues) {
  Settings(
      "[ZRVEdit]\nWindowLeft=40\nFontStyle=bold\nTabType=smart\nTabSize=264\n"
      "CreateBackup=0x101\n");
  shell::TEditForm& form = Start();
  EXPECT_EQ(form.x(), 40) << "only the left edge comes from the settings";
  EXPECT_EQ(form.width(), 554);
  EXPECT_EQ(form.height(), 382);
  EXPECT_EQ(form.Editor1.FixedFont().Style(), 0) << "\"bold\" is not \"Bold\"";
  EXPECT_FALSE(form.Entry("FixedTabs1")->isChecked());
  EXPECT_FALSE(form.Entry("RealTabs1")->isChecked());
  EXPECT_FALSE(form.Entry("SmartTabs1")->isChecked());
  EXPECT_EQ(form.Editor1.TabType(), ttReal) << "\"smart\" leaves the editor's own";
  EXPECT_EQ(form.Editor1.TabSize(), 8) << "the low 8 bits of 264";
  EXPECT_TRUE(form.Entry("CreateBackupFile1")->isChecked());
  EXPECT_TRUE(form.Editor1.MakeBackup());
}

TEST_F(TStartupTest, ClosingWritesTheBoundsAndKeepsForeignSettings) {
  Settings("; the renderer's settings\n[Render]\nQuality=9\n\n[ZRVEdit]\nFontSize=12\n");
  shell::TEditForm& form = Start();
  form.move(60, 70);
  form.resize(500, 300);
  ASSERT_TRUE(Close());
  const TIniFile ini(IniPath().string());
  EXPECT_EQ(ini.ReadInteger("ZRVEdit", "WindowWidth", -1), 500);
  EXPECT_EQ(ini.ReadInteger("ZRVEdit", "WindowHeight", -1), 300);
  EXPECT_EQ(ini.ReadInteger("zrvedit", "FontSize", -1), 12);
  EXPECT_EQ(Get(IniPath()).rfind("; the renderer's settings\n[Render]\nQuality=9\n\n[ZRVEdit]\n", 0),
            0u);

  Start();
  EXPECT_EQ(Form->width(), 500) << "the bounds come back at the next start";
  EXPECT_EQ(Form->height(), 300);
}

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
    std::string settings = "[ZRVEdit]\n";
    for (size_t i = 0; i < c.Recent.size(); ++i)
      settings += "Recent" + std::to_string(i + 1) + "=" + c.Recent[i] + "\n";
    Settings(settings);
    std::string label;
    for (const std::string& a : c.Args)
      label += std::filesystem::path(a).filename().string() + " ";
    shell::TEditForm& form = Start(c.Args);
    EXPECT_TRUE(Errors.empty()) << label;
    EXPECT_EQ(form.Editor1.FileName(), c.Opened.empty() ? "Untitled" : c.Opened) << label;
    EXPECT_EQ(form.Editor1.IsOpen(), !c.Opened.empty()) << label;
    int32_t col = 0;
    EXPECT_EQ(form.Editor1.GetCaretPosition(col), c.CaretLine) << label;
    EXPECT_EQ(form.OpenAtStart(), c.OpenDialog) << label;
    if (!c.Opened.empty()) {
      EXPECT_EQ(form.windowTitle().toStdString(),
                "Zarvin Editor - " + std::filesystem::path(c.Opened).filename().string());
      EXPECT_EQ(form.RecentFiles().front(), c.Opened) << label;
    }
  }
}

TEST_F(TStartupTest, ARelativeNameIsOpenedAndRememberedWithItsFullPath) {
  const std::string ball = Scene("ball.zrv");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(Scenes());
  shell::TEditForm& form = Start({"ball.zrv"});
  std::filesystem::current_path(old);
  EXPECT_EQ(form.Editor1.FileName(), ball);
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

}  // namespace
}  // namespace zrv::test
