// The Help menu: the user guide, keyword help through the main window, the help window and
// the About box.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <string>
#include <vector>

#include "EditAbout.h"
#include "EditFormFixture.h"
#include "HelpViewer.h"

namespace zrv::test {
namespace {

using shell::TMsgButtons;

// A Markdown guide with a level-one heading and a table; the F1 test checks that neither "# " nor
// "|---|" survives in the shown text, so both must stay in this source for that check to mean
// anything.
constexpr const char* kGuide =
    "# ZRVEdit User Guide\n\nGetting started: open a scene.\n\n## Keys\n\n| Keys | Action |\n"
    "|---|---|\n| F3 | find next |\n";

// HTML help in which sphere, box, cylinder, cone and torus each appear as words; the selection
// cases below rely on every one of them being present, and on nothing in it starting with "#".
constexpr const char* kHtmlHelp =
    "<!DOCTYPE html>\n<html><head><title>Zarvin</title></head><body>\n"
    "<h1>Objects</h1>\n<p>A box is given by two corners.</p>\n"
    "<p>The sphere keyword makes a ball.</p>\n<p>cylinder, cone and torus follow.</p>\n"
    "</body></html>\n";

// Remembers what keyword help and the guide were asked.
class TRecordingViewer final : public shell::IHelpViewer {
 public:
  // One record per KeywordLookup, kept in call order; Owner lets a test check that the main window
  // passes itself as the parent.
  struct TCall {
    std::string HelpFile;
    std::string Keyword;
    QWidget* Owner;
  };
  std::vector<TCall> Calls;
  // The guides shown, by their paths.
  std::vector<std::string> Guides;
  // Only records the request and opens nothing, so a test sees the help file path and word the
  // window worked out without any help window appearing.
  void KeywordLookup(const std::string& helpFile, const std::string& keyword,
                     QWidget* owner) override {
    Calls.push_back({helpFile, keyword, owner});
  }
  // Records just the path; the owner is ignored here.
  void ShowGuide(const std::string& guideFile, QWidget*) override { Guides.push_back(guideFile); }
};

// Help tests on the main-window fixture; each Start makes a new window, so a loop that calls
// StartWith gets a fresh document every time.
class THelpTest : public TEditFormTest {
 protected:
  // An installation with a HELP folder holding the help file, so that HelpDir is known.
  std::filesystem::path InstallHome() {
    // The WIN.INI written into the private settings folder points Home at this folder; the
    // context-help test then expects HelpDir to be its HELP subfolder with a trailing slash.
    const std::filesystem::path home = Temp.Path() / "zarvin";
    std::filesystem::create_directories(home / "HELP");
    Put(home / "HELP" / "zarvin30.hlp", kHtmlHelp);
    Put(Config() / "WIN.INI", "[Zarvin v3.0 for Windows]\nHome=" + home.string() + "\n");
    return home;
  }
  // Types the text into a new document, then puts the caret back at 1:1 so that each case sets its
  // own position.
  void StartWith(const std::string& text) {
    Start();
    EXPECT_EQ(Form->Editor1.InsertText(text), ecOk);
    Form->Editor1.SetCaretPosition(1, 1);
  }
  // A lookup marks the keyword by selecting it in the browser, so the selected text is what the
  // lookup found.
  static std::string Selected(const QTextBrowser* window) {
    return window->textCursor().selectedText().toStdString();
  }
};

// --- Keyword help through the window ---------------------------------------------------------

TEST_F(THelpTest, ContextHelpLooksUpTheWordAtTheCaretInTheRenderersHelpFile) {
  const std::filesystem::path home = InstallHome();
  struct TCase {
    int32_t Line, Col;
    const char* Word;  // null: no look-up
  };
  const TCase cases[] = {
      {1, 3, "sphere"}, {1, 9, "sphere"}, {2, 1, "\tbox"},
      {3, 12, "5"},     {4, 1, nullptr},  {5, 1, nullptr},
  };
  for (const TCase& c : cases) {
    StartWith("sphere {\n\tbox { }\n  radius 5;\n\n{ };\n");
    ASSERT_EQ(Form->HelpDir(), home.string() + "/HELP/");
    // A new recording viewer per case, so Calls holds only this case's look-up.
    TRecordingViewer viewer;
    Form->SetHelpViewer(&viewer);
    Form->Editor1.SetCaretPosition(c.Line, c.Col);
    Form->ZarvinContextHelpClick();
    const std::string where = std::to_string(c.Line) + ":" + std::to_string(c.Col);
    if (!c.Word) {
      EXPECT_TRUE(viewer.Calls.empty()) << where;
      continue;
    }
    ASSERT_EQ(viewer.Calls.size(), 1u) << where;
    EXPECT_EQ(viewer.Calls[0].HelpFile, home.string() + "/HELP/zarvin30.hlp") << where;
    EXPECT_EQ(viewer.Calls[0].Keyword, c.Word) << where;
    EXPECT_EQ(viewer.Calls[0].Owner, Form.get()) << where;
    EXPECT_TRUE(Dialogs.Messages.empty()) << where;
  }
}

TEST_F(THelpTest, TheHelpMenuHoldsTheGuideKeywordHelpAndAboutWithTheirKeys) {
  Start();
  std::vector<std::string> shown;
  // Separators are skipped; each entry is shown with its shortcut in portable form, so an entry
  // without one, such as About, ends in "| ".
  for (const QAction* entry : Form->Menu("Help1")->actions()) {
    if (entry->isSeparator()) continue;
    EXPECT_TRUE(entry->isVisible()) << entry->text().toStdString();
    shown.push_back(entry->text().toStdString() + " | " +
                    entry->shortcut().toString(QKeySequence::PortableText).toStdString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"&User Guide | F1", "&Keyword Help | Ctrl+F1",
                                             "&About... | "}));
}

TEST_F(THelpTest, CtrlF1IsKeywordHelp) {
  InstallHome();
  StartWith("cone { }\n");
  TRecordingViewer viewer;
  Form->SetHelpViewer(&viewer);
  // The window is shown and made active with the editor focused before the key goes to the editor.
  ShowActive();
  Form->Editor1.SetCaretPosition(1, 2);
  QTest::keyClick(Form->EditorWidget, Qt::Key_F1, Qt::ControlModifier);
  Events();
  ASSERT_EQ(viewer.Calls.size(), 1u);
  EXPECT_EQ(viewer.Calls[0].Keyword, "cone");
  EXPECT_EQ(viewer.Calls[0].Owner, Form.get());
  // Ctrl+F1 must reach keyword help and not the plain F1 guide.
  EXPECT_TRUE(viewer.Guides.empty()) << "Ctrl+F1 is not the user guide";
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(THelpTest, AMissingHelpFileIsExplainedWithThePathAndHowToNameItsFolder) {
  struct TCase {
    const char* Why;
    bool Installation;
    const char* HelpDirSetting;  // null: none
    std::string Said;            // the first line of the message
  };
  // This folder is never created, so the set folder exists only as a setting.
  const std::string helpDir = (Temp.Path() / "help").string();
  // The case without a setting comes first: Settings writes the settings file, which then stays in
  // place for the cases after it.
  const TCase cases[] = {
      {"no installation, no setting", false, nullptr,
       "No folder is set for the renderer's help file \"zarvin30.hlp\"."},
      {"a set folder without the file", false, "help",
       "The help file \"" + helpDir + "/zarvin30.hlp\" was not found."},
  };
  for (const TCase& c : cases) {
    Dialogs.Messages.clear();
    if (c.HelpDirSetting) Settings("[ZRVEdit]\nHelpDir=" + helpDir + "\n");
    StartWith("cone { }\n");
    TRecordingViewer viewer;
    Form->SetHelpViewer(&viewer);
    Form->Entry("ZarvinContextHelp")->trigger();
    EXPECT_TRUE(viewer.Calls.empty()) << c.Why;
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << c.Why;
    const std::string& text = Dialogs.Messages[0].Text;
    // Only the message's first line is compared exactly; the rest must tell how to set the folder
    // and name the settings file.
    EXPECT_EQ(text.substr(0, text.find('\n')), c.Said) << c.Why;
    EXPECT_NE(text.find("HelpDir="), std::string::npos) << text;
    EXPECT_NE(text.find("[ZRVEdit]"), std::string::npos) << text;
    EXPECT_NE(text.find(IniPath().string()), std::string::npos) << "names the settings file";
  }
}

TEST_F(THelpTest, TheHelpDirSettingNamesTheFolderOfTheHelpFile) {
  // The setting wins over the installation, whose folder then holds the settings file.
  const std::filesystem::path home = InstallHome();
  const std::filesystem::path folder = Temp.Path() / "my help";
  std::filesystem::create_directories(folder);
  Put(folder / "zarvin30.hlp", kHtmlHelp);
  // The settings file goes into the installation folder rather than Config(), and its HelpDir has
  // no trailing slash, which HelpDir() adds.
  Put(home / "ZVENGINE.INI", "[ZRVEdit]\nHelpDir=" + folder.string() + "\n");
  StartWith("torus { }\n");
  EXPECT_EQ(Form->HelpDir(), folder.string() + "/");
  TRecordingViewer viewer;
  Form->SetHelpViewer(&viewer);
  Form->Entry("ZarvinContextHelp")->trigger();
  ASSERT_EQ(viewer.Calls.size(), 1u);
  EXPECT_EQ(viewer.Calls[0].HelpFile, folder.string() + "/zarvin30.hlp");
  EXPECT_EQ(viewer.Calls[0].Keyword, "torus");
}

// --- The user guide ------------------------------------------------------------------------

TEST_F(THelpTest, F1ShowsTheUserGuideFromTheProgramsFolderInTheHelpWindow) {
  // Program() is the folder that Start hands to the window as its program folder.
  Put(Program() / "user-guide.md", kGuide);
  StartWith("cone { }\n");
  // The real viewer, given the scripted dialogs, so any message it shows lands in
  // Dialogs.Messages.
  shell::TQtHelpViewer viewer(Dialogs);
  Form->SetHelpViewer(&viewer);
  ShowActive();
  QTest::keyClick(Form->EditorWidget, Qt::Key_F1);
  Events();
  // Window() stays null until the viewer has shown something.
  QTextBrowser* window = viewer.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle().toStdString(), "ZRVEdit User Guide");
  const QString shown = window->toPlainText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("ZRVEdit User Guide"))) << shown.toStdString();
  EXPECT_EQ(shown.indexOf(QStringLiteral("# ")), -1) << "shown as Markdown, not as its source";
  EXPECT_EQ(shown.indexOf(QStringLiteral("|---|")), -1) << "the table is a table";
  EXPECT_TRUE(Dialogs.Messages.empty());
  // Closed and events run so that the window does not outlive the test's form.
  window->close();
  Events();
}

// The message lists every path looked at, each on its own line indented by two spaces; the shared
// path is derived from the parent of the temporary folder.
TEST_F(THelpTest, AMissingUserGuideIsExplainedWithEveryPathLookedAt) {
  StartWith("cone { }\n");
  TRecordingViewer viewer;
  Form->SetHelpViewer(&viewer);
  Form->Entry("UserGuide1")->trigger();
  EXPECT_TRUE(viewer.Guides.empty());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  const std::string& text = Dialogs.Messages[0].Text;
  EXPECT_NE(text.find("The user guide was not found."), std::string::npos) << text;
  const std::string beside = (Program() / "user-guide.md").string();
  const std::string shared =
      (Temp.Path().parent_path() / "share" / "zrvedit" / "user-guide.md").string();
  EXPECT_NE(text.find("  " + shared + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  " + beside + "\n"), std::string::npos) << text;
  EXPECT_LT(text.find(shared), text.find(beside)) << "in the order they are looked at";
  EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::Ok);
}

// --- The help window -------------------------------------------------------------------------

TEST_F(THelpTest, AMissingHelpFileIsExplainedWithItsPath) {
  Start();
  shell::TQtHelpViewer viewer(Dialogs);
  // The HELP folder and file are never created here.
  const std::string path = (Temp.Path() / "HELP" / "zarvin30.hlp").string();
  viewer.KeywordLookup(path, "sphere", Form.get());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_NE(Dialogs.Messages[0].Text.find("\"" + path + "\""), std::string::npos)
      << Dialogs.Messages[0].Text;
  EXPECT_NE(Dialogs.Messages[0].Text.find("not found"), std::string::npos);
  EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::Ok);
  // No window is made when the file is missing.
  EXPECT_EQ(viewer.Window(), nullptr);
}

// A folder carrying the help file's name must give the same missing-file message, naming that
// path.
TEST_F(THelpTest, AFolderInPlaceOfTheHelpFileCountsAsMissing) {
  Start();
  shell::TQtHelpViewer viewer(Dialogs);
  const std::filesystem::path folder = Temp.Path() / "zarvin30.hlp";
  std::filesystem::create_directories(folder);
  viewer.KeywordLookup(folder.string(), "sphere", Form.get());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_NE(Dialogs.Messages[0].Text.find(folder.string()), std::string::npos);
  EXPECT_EQ(viewer.Window(), nullptr);
}

TEST_F(THelpTest, AnHtmlHelpFileOpensAtTheKeywordOrTheLongestBeginningOfIt) {
  Start();
  const std::string path = (Temp.Path() / "zarvin30.hlp").string();
  Put(path, kHtmlHelp);
  struct TCase {
    const char* Keyword;
    const char* Selected;
  };
  // Exact words, then "spheres" and "conetop", which fall back to their longest beginnings found
  // in the file, and "Box", which matches the file's lower-case "box".
  const TCase cases[] = {
      {"sphere", "sphere"},
      {"torus", "torus"},
      {"spheres", "sphere"},
      {"conetop", "cone"},
      {"Box", "box"},
  };
  for (const TCase& c : cases) {
    // A new viewer per case, so each case creates and then closes its own window.
    shell::TQtHelpViewer viewer(Dialogs);
    viewer.KeywordLookup(path, c.Keyword, Form.get());
    QTextBrowser* window = viewer.Window();
    ASSERT_NE(window, nullptr) << c.Keyword;
    EXPECT_TRUE(window->isVisible()) << c.Keyword;
    EXPECT_TRUE(window->isWindow()) << c.Keyword;
    // Although it is a top-level window, its parent is the main window.
    EXPECT_EQ(window->parentWidget(), Form.get()) << "owned by the window";
    EXPECT_EQ(Selected(window), c.Selected) << c.Keyword;
    EXPECT_EQ(window->toPlainText().indexOf("<p>"), -1) << "shown as HTML, not as its source";
    EXPECT_TRUE(Dialogs.Messages.empty()) << c.Keyword;
    window->close();
    Events();
  }
}

TEST_F(THelpTest, TheHelpWindowIsUsedAgainForTheNextKeyword) {
  Start();
  const std::string path = (Temp.Path() / "zarvin30.hlp").string();
  Put(path, kHtmlHelp);
  shell::TQtHelpViewer viewer(Dialogs);
  viewer.KeywordLookup(path, "sphere", Form.get());
  QTextBrowser* first = viewer.Window();
  ASSERT_NE(first, nullptr);
  viewer.KeywordLookup(path, "cylinder", Form.get());
  // The second look-up reuses the first window and moves the selection to the new word.
  EXPECT_EQ(viewer.Window(), first);
  EXPECT_EQ(Selected(first), "cylinder");
}

TEST_F(THelpTest, AKeywordWithNoBeginningInTheFileSelectsNothing) {
  Start();
  const std::string path = (Temp.Path() / "zarvin30.hlp").string();
  Put(path, kHtmlHelp);
  shell::TQtHelpViewer viewer(Dialogs);
  // No beginning of "#qq" occurs in the file, yet the window still opens with an empty selection
  // and no message.
  viewer.KeywordLookup(path, "#qq", Form.get());
  ASSERT_NE(viewer.Window(), nullptr);
  EXPECT_EQ(Selected(viewer.Window()), "");
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(THelpTest, APlainTextHelpFileIsShownAsText) {
  Start();
  const std::string path = (Temp.Path() / "zarvin30.txt").string();
  // A .txt file; "<centre>" must appear literally in the shown text, so it was not read as HTML.
  Put(path, "OBJECTS\n\nplane <normal>, distance\nsphere <centre>, radius\n");
  shell::TQtHelpViewer viewer(Dialogs);
  viewer.KeywordLookup(path, "sphere", Form.get());
  ASSERT_NE(viewer.Window(), nullptr);
  EXPECT_EQ(Selected(viewer.Window()), "sphere");
  EXPECT_NE(viewer.Window()->toPlainText().indexOf("<centre>"), -1);
}

TEST_F(THelpTest, ABinaryHelpFileIsExplainedAsAFormatThatCannotBeShown) {
  Start();
  const std::string path = (Temp.Path() / "zarvin30.hlp").string();
  // These bytes include an embedded zero byte, so the string is built with an explicit length:
  // sizeof minus one drops only the final terminator.
  static constexpr char kBinary[] = "?_\x03\x00\x10\x00\x00\x00" "sphere box\xff\xff";
  Put(path, std::string(kBinary, sizeof kBinary - 1));
  shell::TQtHelpViewer viewer(Dialogs);
  viewer.KeywordLookup(path, "sphere", Form.get());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  const std::string& text = Dialogs.Messages[0].Text;
  EXPECT_NE(text.find("\"" + path + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("format that this editor cannot show"), std::string::npos) << text;
  // The message names the file, says its format cannot be shown, and quotes the keyword that was
  // asked for.
  EXPECT_NE(text.find("\"sphere\""), std::string::npos) << text;
  EXPECT_EQ(viewer.Window(), nullptr);
}

TEST_F(THelpTest, KeywordHelpFromTheWindowOpensTheHelpWindowAtTheWord) {
  const std::filesystem::path home = InstallHome();
  Put(home / "HELP" / "zarvin30.hlp", kHtmlHelp);
  StartWith("  torus { 1, 0.25 }\n");
  shell::TQtHelpViewer viewer(Dialogs);
  Form->SetHelpViewer(&viewer);
  // Column 5 of "  torus ..." falls inside "torus".
  Form->Editor1.SetCaretPosition(1, 5);
  Form->ZarvinContextHelpClick();
  ASSERT_NE(viewer.Window(), nullptr);
  EXPECT_EQ(Selected(viewer.Window()), "torus");
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// --- About -------------------------------------------------------------------------------------

TEST_F(THelpTest, TheAboutBoxShowsTheReleaseAndAnOkButton) {
  Start();
  std::string title, release, okText;
  bool okDefault = false;
  // The scripted answer inspects the dialog while it "runs": it reads the title, the Release label
  // and the OK button, then accepts.
  Dialogs.ModalAnswer = [&](QDialog& dialog) {
    title = dialog.windowTitle().toStdString();
    if (const QLabel* label = dialog.findChild<QLabel*>("Release"))
      release = label->text().toStdString();
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->text() == "OK") {
        okText = button->text().toStdString();
        okDefault = button->isDefault();
      }
    }
    return int(QDialog::Accepted);
  };
  Form->Entry("About1")->trigger();
  // Exactly one program dialog runs, named by its object name.
  EXPECT_EQ(Dialogs.ModalRuns, std::vector<std::string>{"EditAbout"});
  EXPECT_EQ(title, "About ZRVEdit");
  const std::string number = shell::ReleaseNumber().toStdString();
  // An empty release number would be found in any text, so it must not be empty for the next check
  // to test anything.
  ASSERT_FALSE(number.empty());
  EXPECT_NE(release.find(number), std::string::npos) << release;
  EXPECT_EQ(okText, "OK");
  EXPECT_TRUE(okDefault);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(THelpTest, TheAboutBoxNamesTheProductItsVersionAndTheFilesInUse) {
  Start();
  std::string logo, release, settings, templates;
  Dialogs.ModalAnswer = [&](QDialog& dialog) {
    if (const QWidget* title = dialog.findChild<QWidget*>("Title"))
      logo = title->accessibleName().toStdString();
    // Pairs of a label's object name and the string to fill in; a missing label leaves its string
    // empty, which fails the expectations below.
    for (auto [name, text] : {std::pair{"Release", &release}, std::pair{"SettingsFile", &settings},
                              std::pair{"TemplateFile", &templates}})
      if (const QLabel* label = dialog.findChild<QLabel*>(name))
        *text = label->text().toStdString();
    return int(QDialog::Accepted);
  };
  Form->Entry("About1")->trigger();
  EXPECT_EQ(logo, "ZRVEdit");
  EXPECT_EQ(release, "Version " + shell::ReleaseNumber().toStdString());
  EXPECT_EQ(settings, "Settings file: " + IniPath().string());
  EXPECT_EQ(templates, "Template file: " + (Program() / "zrv3tmpl.txt").string());
}

TEST_F(THelpTest, TheAboutBoxsOkButtonClosesIt) {
  Start();
  int result = -1;
  Dialogs.ModalAnswer = [&](QDialog& dialog) {
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "OK") ok = button;
    // Without an OK button the dialog is answered as cancelled, so the final check fails.
    if (!ok) return int(QDialog::Rejected);
    // open() shows the dialog without blocking, so the click can finish it and its result can be
    // read and returned as RunModal would return it.
    dialog.open();
    ok->click();
    result = dialog.result();
    return result;
  };
  // About1Click is called directly here; the other About tests trigger the menu entry.
  Form->About1Click();
  EXPECT_EQ(result, int(QDialog::Accepted));
}

}  // namespace
}  // namespace zrv::test
