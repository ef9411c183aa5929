// Keyword help through the main window, the help window, the editor's help entry and the
// About box.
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

constexpr const char* kEditorHelp =
    "There's no help for the Zarvin Editor right now, but you can press \"Ctrl-F1\" while "
    "editing to do a Zarvin keyword search.";

// Remembers what keyword help was asked.
class TRecordingViewer final : public shell::IHelpViewer {
 public:
  struct TCall {
    std::string HelpFile;
    std::string Keyword;
    QWidget* Owner;
  };
  std::vector<TCall> Calls;
  void KeywordLookup(const std::string& helpFile, const std::string& keyword,
                     QWidget* owner) override {
    Calls.push_back({helpFile, keyword, owner});
  }
};

class THelpTest : public TEditFormTest {
 protected:
  // An installation with a HELP folder, so that HelpDir is known.
  std::filesystem::path InstallHome() {
    const std::filesystem::path home = Temp.Path() / "zarvin";
    std::filesystem::create_directories(home / "HELP");
    Put(Config() / "WIN.INI", "[Zarvin v3.0 for Windows]\nHome=" + home.string() + "\n");
    return home;
  }
  void StartWith(const std::string& text) {
    Start();
    EXPECT_EQ(Form->Editor1.InsertText(text), ecOk);
    Form->Editor1.SetCaretPosition(1, 1);
  }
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

TEST_F(THelpTest, CtrlF1IsContextHelpAlthoughItsEntryIsHidden) {
  InstallHome();
  StartWith("cone { }\n");
  TRecordingViewer viewer;
  Form->SetHelpViewer(&viewer);
  ASSERT_FALSE(Form->Menu("Help1")->actions().contains(Form->Entry("ZarvinContextHelp")))
      << "the entry is not shown";
  ShowActive();
  Form->Editor1.SetCaretPosition(1, 2);
  QTest::keyClick(Form->EditorWidget, Qt::Key_F1, Qt::ControlModifier);
  Events();
  ASSERT_EQ(viewer.Calls.size(), 1u);
  EXPECT_EQ(viewer.Calls[0].Keyword, "cone");
  EXPECT_EQ(viewer.Calls[0].Owner, Form.get());
  EXPECT_TRUE(Dialogs.Messages.empty()) << "Ctrl+F1 is not the editor's help";
}

TEST_F(THelpTest, F1IsTheEditorsHelpAlthoughItsEntryIsHidden) {
  StartWith("cone { }\n");
  TRecordingViewer viewer;
  Form->SetHelpViewer(&viewer);
  ASSERT_FALSE(Form->Menu("Help1")->actions().contains(Form->Entry("EditorHelp1")))
      << "the entry is not shown";
  ShowActive();
  QTest::keyClick(Form->EditorWidget, Qt::Key_F1);
  Events();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, kEditorHelp);
  EXPECT_TRUE(viewer.Calls.empty());
}

TEST_F(THelpTest, TheEditorsHelpSaysThereIsNoneAndPointsToKeywordHelp) {
  Start();
  Form->EditorHelp1Click();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, kEditorHelp);
  EXPECT_EQ(Dialogs.Messages[0].Caption, "Information");
  EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::Ok);
}

// --- The help window -------------------------------------------------------------------------

constexpr const char* kHtmlHelp =
    "<!DOCTYPE html>\n<html><head><title>Zarvin</title></head><body>\n"
    "<h1>Objects</h1>\n<p>A box is given by two corners.</p>\n"
    "<p>The sphere keyword makes a ball.</p>\n<p>cylinder, cone and torus follow.</p>\n"
    "</body></html>\n";

TEST_F(THelpTest, AMissingHelpFileIsExplainedWithItsPath) {
  Start();
  shell::TQtHelpViewer viewer(Dialogs);
  const std::string path = (Temp.Path() / "HELP" / "zarvin30.hlp").string();
  viewer.KeywordLookup(path, "sphere", Form.get());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_NE(Dialogs.Messages[0].Text.find("\"" + path + "\""), std::string::npos)
      << Dialogs.Messages[0].Text;
  EXPECT_NE(Dialogs.Messages[0].Text.find("not found"), std::string::npos);
  EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::Ok);
  EXPECT_EQ(viewer.Window(), nullptr);
}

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
  const TCase cases[] = {
      {"sphere", "sphere"},
      {"torus", "torus"},
      {"spheres", "sphere"},
      {"conetop", "cone"},
      {"Box", "box"},
  };
  for (const TCase& c : cases) {
    shell::TQtHelpViewer viewer(Dialogs);
    viewer.KeywordLookup(path, c.Keyword, Form.get());
    QTextBrowser* window = viewer.Window();
    ASSERT_NE(window, nullptr) << c.Keyword;
    EXPECT_TRUE(window->isVisible()) << c.Keyword;
    EXPECT_TRUE(window->isWindow()) << c.Keyword;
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
  EXPECT_EQ(viewer.Window(), first);
  EXPECT_EQ(Selected(first), "cylinder");
}

TEST_F(THelpTest, AKeywordWithNoBeginningInTheFileSelectsNothing) {
  Start();
  const std::string path = (Temp.Path() / "zarvin30.hlp").string();
  Put(path, kHtmlHelp);
  shell::TQtHelpViewer viewer(Dialogs);
  viewer.KeywordLookup(path, "#qq", Form.get());
  ASSERT_NE(viewer.Window(), nullptr);
  EXPECT_EQ(Selected(viewer.Window()), "");
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(THelpTest, APlainTextHelpFileIsShownAsText) {
  Start();
  const std::string path = (Temp.Path() / "zarvin30.txt").string();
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
  static constexpr char kBinary[] = "?_\x03\x00\x10\x00\x00\x00" "sphere box\xff\xff";
  Put(path, std::string(kBinary, sizeof kBinary - 1));
  shell::TQtHelpViewer viewer(Dialogs);
  viewer.KeywordLookup(path, "sphere", Form.get());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  const std::string& text = Dialogs.Messages[0].Text;
  EXPECT_NE(text.find("\"" + path + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("format that this editor cannot show"), std::string::npos) << text;
  EXPECT_NE(text.find("\"sphere\""), std::string::npos) << text;
  EXPECT_EQ(viewer.Window(), nullptr);
}

TEST_F(THelpTest, KeywordHelpFromTheWindowOpensTheHelpWindowAtTheWord) {
  const std::filesystem::path home = InstallHome();
  Put(home / "HELP" / "zarvin30.hlp", kHtmlHelp);
  StartWith("  torus { 1, 0.25 }\n");
  shell::TQtHelpViewer viewer(Dialogs);
  Form->SetHelpViewer(&viewer);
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
  EXPECT_EQ(Dialogs.ModalRuns, std::vector<std::string>{"EditAbout"});
  EXPECT_EQ(title, "About ZRVEdit");
  const std::string number = shell::ReleaseNumber().toStdString();
  ASSERT_FALSE(number.empty());
  EXPECT_NE(release.find(number), std::string::npos) << release;
  EXPECT_EQ(okText, "OK");
  EXPECT_TRUE(okDefault);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(THelpTest, TheAboutBoxsOkButtonClosesIt) {
  Start();
  int result = -1;
  Dialogs.ModalAnswer = [&](QDialog& dialog) {
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "OK") ok = button;
    if (!ok) return int(QDialog::Rejected);
    dialog.open();
    ok->click();
    result = dialog.result();
    return result;
  };
  Form->About1Click();
  EXPECT_EQ(result, int(QDialog::Accepted));
}

}  // namespace
}  // namespace zrv::test
