// The main window as a desktop user meets it: the options kept across starts, templates
// that follow the caret line's indentation, the title, the questions, the first window's
// place, and a file changed on disk by another program.
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EditFormFixture.h"
#include "IniFile.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

namespace fs = std::filesystem;
using shell::TMsgAnswer;
using shell::TMsgButtons;
using shell::TMsgIcon;

// Fixture for whole-window behaviour across starts, reading the settings file directly.
class TWindowTest : public TEditFormTest {
 protected:
  std::string Ini(const std::string& key) const {
    return TIniFile(IniPath().string()).ReadString("ZRVEdit", key, "<none>");
  }
  bool Checked(const char* name) const { return Form->Entry(name)->isChecked(); }
  // Restarts the program, as the user closes and starts it again.
  void Restart() {
    // Close has to succeed, with no question left open, before the form is destroyed. Start then
    // builds a new form that sees only what the settings file kept.
    ASSERT_TRUE(Close());
    Form.reset();
    Start();
  }
};

// --- Options ---------------------------------------------------------------------------------

TEST_F(TWindowTest, EveryOptionSurvivesARestart) {
  Start();
  // Each changed from its default through its menu entry.
  Form->Entry("AutoIndentation1")->trigger();
  Form->Entry("WordWrap1")->trigger();
  // The two input questions are answered in order: "4" goes to the tab size entry, and "60" to the
  // wrap column entry triggered after it.
  Dialogs.InputAnswers = {"4", "60"};
  Form->Entry("TabSize1")->trigger();
  Form->Entry("WrapAtColumn1")->trigger();
  Form->Entry("RealTabs1")->trigger();
  Form->Entry("WordStarCommands1")->trigger();
  Form->Entry("RemoveTrailingBlanks1")->trigger();
  Form->Entry("CreateBackupFile1")->trigger();
  // The file is read before any restart or close, so each option must be written as soon as its
  // entry is triggered.
  const std::string stored = Get(IniPath());
  for (const char* line :
       {"AutoIndent=0\n", "WordWrap=1\n", "TabSize=4\n", "WrapColumn=60\n", "TabType=Real\n",
        "WordStar=1\n", "RemoveTrailingBlanks=1\n", "CreateBackup=1\n"})
    EXPECT_NE(stored.find(line), std::string::npos) << line << " in\n" << stored;
  Restart();
  EXPECT_FALSE(Checked("AutoIndentation1"));
  EXPECT_FALSE(Form->Editor1.AutoIndent());
  EXPECT_TRUE(Checked("WordWrap1"));
  EXPECT_TRUE(Form->Editor1.WordWrap());
  EXPECT_EQ(Form->Editor1.TabSize(), 4);
  EXPECT_EQ(Form->Editor1.WrapColumn(), 60);
  EXPECT_TRUE(Checked("RealTabs1"));
  EXPECT_EQ(Form->Editor1.TabType(), ttReal);
  EXPECT_TRUE(Checked("WordStarCommands1"));
  // WordStar commands show as the first table of the entry commands being active.
  EXPECT_TRUE(Form->DefaultController.EntryCommands().GetTable(0).IsActive());
  EXPECT_TRUE(Checked("RemoveTrailingBlanks1"));
  EXPECT_TRUE(Form->Editor1.MakeBackup());

  // Wrap to window, switched on, comes back on with the column entry disabled.
  Form->Entry("WraptoWindow1")->trigger();
  EXPECT_EQ(Ini("WrapToWindow"), "1");
  Restart();
  EXPECT_TRUE(Checked("WraptoWindow1"));
  // After the restart the column entry is disabled while wrap to window is on.
  EXPECT_FALSE(Form->Entry("WrapAtColumn1")->isEnabled());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TWindowTest, ANewSettingsFileStartsWithIndentationOnAndTabsOfTwo) {
  struct TCase {
    const char* Why;
    std::optional<std::string> Settings;  // nothing: no settings file
    int TabSize;
  };
  // The tab size falls back to 2 whether the file or only its key is missing. The other options
  // checked below keep the same defaults in all three cases.
  const TCase cases[] = {
      {"no settings file", std::nullopt, 2},
      {"a settings file without the size", std::string("[ZRVEdit]\nFontSize=12\n"), 2},
      {"a stored size", std::string("[ZRVEdit]\nTabSize=8\n"), 8},
  };
  for (const TCase& c : cases) {
    Form.reset();
    // The file left by the previous case is removed, so the first case really starts without one;
    // Settings writes a fresh file for the others.
    fs::remove(IniPath());
    if (c.Settings) Settings(*c.Settings);
    Start();
    EXPECT_EQ(Form->Editor1.TabSize(), c.TabSize) << c.Why;
    EXPECT_TRUE(Checked("AutoIndentation1")) << c.Why;
    EXPECT_TRUE(Form->Editor1.AutoIndent()) << c.Why;
    EXPECT_FALSE(Checked("WordWrap1")) << c.Why;
    EXPECT_FALSE(Checked("WraptoWindow1")) << c.Why;
    EXPECT_FALSE(Checked("WordStarCommands1")) << c.Why;
    EXPECT_TRUE(Checked("FixedTabs1")) << c.Why;
  }
  // Typing Enter on an indented line indents the next one.
  ShowActive();
  // This runs on the last case's form, where auto indentation copies the two leading blanks of "
  // box" to the new line.
  QTest::keyClicks(Form->EditorWidget, "  box");
  QTest::keyClick(Form->EditorWidget, Qt::Key_Return);
  QTest::keyClicks(Form->EditorWidget, "x");
  Events();
  EXPECT_EQ(Text(), "  box\n  x");
}

TEST_F(TWindowTest, BrokenStoredValuesReadAsTheDefaultsWithoutComplaint) {
  struct TCase {
    const char* Key;
    const char* Value;
    std::function<bool(shell::TEditForm&)> IsDefault;
  };
  // A first start learns the default wrap column, which the broken values must give back, without
  // the test fixing its number.
  Start();
  const int32_t wrapColumn = Form->Editor1.WrapColumn();
  Form.reset();
  // By these cases, tab sizes of 0 and 300 fall back to 2. On-off keys reject "yes", "7", "-1",
  // "on" and "2" and keep their defaults. A non-numeric font size gives 9, and an unknown tab type
  // gives fixed tabs.
  const TCase cases[] = {
      {"TabSize", "wide", [](shell::TEditForm& f) { return f.Editor1.TabSize() == 2; }},
      {"TabSize", "0", [](shell::TEditForm& f) { return f.Editor1.TabSize() == 2; }},
      {"TabSize", "300", [](shell::TEditForm& f) { return f.Editor1.TabSize() == 2; }},
      {"AutoIndent", "yes", [](shell::TEditForm& f) { return f.Editor1.AutoIndent(); }},
      {"AutoIndent", "7", [](shell::TEditForm& f) { return f.Editor1.AutoIndent(); }},
      {"WordWrap", "-1", [](shell::TEditForm& f) { return !f.Editor1.WordWrap(); }},
      {"WordStar", "on",
       [](shell::TEditForm& f) { return !f.Entry("WordStarCommands1")->isChecked(); }},
      {"WrapToWindow", "2",
       [](shell::TEditForm& f) { return !f.Entry("WraptoWindow1")->isChecked(); }},
      {"WrapColumn", "-5",
       [=](shell::TEditForm& f) { return f.Editor1.WrapColumn() == wrapColumn; }},
      {"WrapColumn", "many",
       [=](shell::TEditForm& f) { return f.Editor1.WrapColumn() == wrapColumn; }},
      {"FontSize", "big", [](shell::TEditForm& f) { return f.Editor1.FixedFont().Size() == 9; }},
      {"TabType", "Tabby",
       [](shell::TEditForm& f) {
         return f.Entry("FixedTabs1")->isChecked() && f.Editor1.TabType() == ttFixed;
       }},
  };
  for (const TCase& c : cases) {
    Form.reset();
    Settings(std::string("[ZRVEdit]\n") + c.Key + "=" + c.Value + "\n");
    Start();
    EXPECT_TRUE(c.IsDefault(*Form)) << c.Key << "=" << c.Value;
    // Broken values are replaced quietly, with no message box and no reported error.
    EXPECT_TRUE(Dialogs.Messages.empty()) << c.Key << "=" << c.Value;
    EXPECT_TRUE(Errors.empty()) << c.Key << "=" << c.Value;
  }
}

// --- Templates -------------------------------------------------------------------------------

TEST_F(TWindowTest, ATemplateTakesTheCaretLinesIndentation) {
  // The one template, "Box", has three lines.
  Put(Program() / "zrv3tmpl.txt", "@mt1 Box\nbox {\n  <0, 0, 0>\n}\n@@@@\n");
  struct TCase {
    std::string Before;
    int32_t Line;
    int32_t Col;
    std::string After;
  };
  const TCase cases[] = {
      {"union {\n    \nx\n", 2, 5, "union {\n    box {\n      <0, 0, 0>\n    }\nx\n"},
      {"\t  a\n", 1, 1, "box {\n\t    <0, 0, 0>\n\t  }\t  a\n"},
      {"  ab\n", 1, 2, " box {\n    <0, 0, 0>\n  } ab\n"},
      {"flat\n", 1, 5, "flatbox {\n  <0, 0, 0>\n}\n"},
  };
  int number = 0;
  for (const TCase& c : cases) {
    const std::string scene = Scene("t" + std::to_string(++number) + ".zrv", c.Before);
    // Each case starts its own form on its own file, so earlier inserts cannot carry into the
    // text.
    Form.reset();
    Start({scene});
    ASSERT_EQ(Text(), c.Before);
    Form->Editor1.SetCaretPosition(c.Line, c.Col);
    // The first and only Insert entry is "Box".
    Form->Menu("Insert1")->actions().front()->trigger();
    EXPECT_EQ(Text(), c.After) << c.Before;
  }
}

// --- Title and questions ---------------------------------------------------------------------

TEST_F(TWindowTest, TheTitleNamesTheFileAndMarksUnsavedChanges) {
  Start();
  // The title is the file name, or "Untitled", then an em dash and the program name; a "*" after
  // the name marks unsaved changes.
  EXPECT_EQ(ShownTitle(), "Untitled — ZRVEdit");
  const std::string ball = Scene("ball.zrv", "ball\n");
  Form.reset();
  Start({ball});
  EXPECT_EQ(ShownTitle(), "ball.zrv — ZRVEdit");
  EXPECT_FALSE(Form->isWindowModified());
  ShowActive();
  // Typed at the start of the text, so the saved file reads "big ball".
  QTest::keyClicks(Form->EditorWidget, "big ");
  Events();
  EXPECT_EQ(ShownTitle(), "ball.zrv* — ZRVEdit");
  EXPECT_TRUE(Form->isWindowModified());
  EXPECT_EQ(Form->ApplicationTitle(), "ball.zrv* — ZRVEdit");
  EXPECT_EQ(Form->windowIconText().toStdString(), "ball.zrv* — ZRVEdit");
  // F then S through the menu saves, and the test expects an empty result from the helper.
  EXPECT_EQ(ChooseFromMenu(Qt::Key_F, Qt::Key_S), "");
  EXPECT_EQ(Get(ball), "big ball\n");
  EXPECT_EQ(ShownTitle(), "ball.zrv — ZRVEdit");
  EXPECT_EQ(Form->ApplicationTitle(), "ball.zrv — ZRVEdit");
}

TEST_F(TWindowTest, TheCloseQuestionNamesTheFileWithSaveAsTheDefault) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  Start({ball});
  ShowActive();
  QTest::keyClicks(Form->EditorWidget, "red ");
  Events();
  // Cancel keeps the window open, so Close reports false and the question can be inspected.
  Dialogs.MessageAnswers = {TMsgAnswer::Cancel};
  EXPECT_FALSE(Close());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  const TScriptedDialogs::TMessage& asked = Dialogs.Messages[0];
  EXPECT_EQ(asked.Text, "Save changes to ball.zrv before closing?");
  EXPECT_EQ(asked.Caption, "ZRVEdit");
  EXPECT_EQ(asked.Buttons, TMsgButtons::SaveDontSaveCancel);
  EXPECT_EQ(asked.Icon, TMsgIcon::Warning);
  EXPECT_EQ(asked.Default, TMsgAnswer::Yes);
  // Save, the default, writes the file and lets the window close.
  Dialogs.MessageAnswers = {TMsgAnswer::Yes};
  EXPECT_TRUE(Close());
  EXPECT_EQ(Get(ball), "red ball\n");
}

TEST_F(TWindowTest, OverwritingAFileChangedOnDiskDefaultsToNo) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  Start({ball});
  ShowActive();
  QTest::keyClicks(Form->EditorWidget, "mine ");
  Events();
  // The file changes on disk while the window holds unsaved text.
  Put(ball, "theirs, and longer\n");
  // Keep mine when the window offers to reload; then the save asks before overwriting.
  Dialogs.MessageAnswers = {TMsgAnswer::No, TMsgAnswer::No};
  EXPECT_EQ(ChooseFromMenu(Qt::Key_F, Qt::Key_S), "");
  ASSERT_FALSE(Dialogs.Messages.empty());
  const TScriptedDialogs::TMessage& asked = Dialogs.Messages.back();
  // rfind from position 0 matches only at the start, so this checks that the message begins with
  // the quoted path and the phrase.
  EXPECT_EQ(asked.Text.rfind("\"" + ball + "\" has been changed on disk", 0), 0u) << asked.Text;
  EXPECT_EQ(asked.Buttons, TMsgButtons::YesNo);
  EXPECT_EQ(asked.Default, TMsgAnswer::No);
  // Both No answers leave the other program's text on disk.
  EXPECT_EQ(Get(ball), "theirs, and longer\n");
}

// --- The first window ------------------------------------------------------------------------

// Run again in a child at another scale factor; the child's answer is its exit status.
constexpr const char* kChildScale = "ZRV_WINDOW_TEST_SCALE";

TEST_F(TWindowTest, TheFirstWindowTakesTwoThirdsOfTheAvailableAreaCentred) {
  Start();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect bounds = Form->geometry();
  EXPECT_TRUE(area.contains(bounds)) << area.width() << "x" << area.height();
  // One pixel is allowed for rounding. For example, an available area of 1920 by 1040 gives 1280
  // by 693, as 1040 * 2 / 3 is 693 in integer division.
  EXPECT_NEAR(bounds.width(), area.width() * 2 / 3, 1);
  EXPECT_NEAR(bounds.height(), area.height() * 2 / 3, 1);
  EXPECT_LE(std::abs(bounds.center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(bounds.center().y() - area.center().y()), 1);
  // Only in the child, where the variable is set, the pixel ratio must equal the requested scale,
  // which shows that the scaling took effect.
  if (const char* scale = std::getenv(kChildScale)) {
    EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), std::atof(scale));
  }
}

TEST_F(TWindowTest, AtTwiceTheScaleTheFirstWindowStillFits) {
  // The guard keeps a child running this test from starting another child.
  if (std::getenv(kChildScale)) GTEST_SKIP() << "the child runs only the geometry test";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child runs at twice the scale on the offscreen platform, and the marker variable tells it
  // which scale to check.
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
  env.insert(QString::fromLatin1(kChildScale), QStringLiteral("2"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The same test program runs only the geometry test. It must finish within 60 seconds, exit with
  // status 0 and report one passed test; its merged output is printed if it fails.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=TWindowTest."
                              "TheFirstWindowTakesTwoThirdsOfTheAvailableAreaCentred")});
  ASSERT_TRUE(child.waitForFinished(60000));
  const std::string output = child.readAll().toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST_F(TWindowTest, BoundsStoredOffEveryScreenComeBackOntoOne) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct TCase {
    int Left, Top, Width, Height;
    bool Moved;
  };
  // The first three bounds lie right of, above-left of and below the available area, and must be
  // moved fully into it with their size kept. The last lies inside and keeps its place.
  const TCase cases[] = {
      {area.right() + 500, 40, 400, 300, true},
      {-3000, -3000, 400, 300, true},
      {40, area.bottom() + 10, 300, 200, true},
      {area.left() + 20, area.top() + 30, 300, 200, false},
  };
  for (const TCase& c : cases) {
    Form.reset();
    Settings("[ZRVEdit]\nWindowLeft=" + std::to_string(c.Left) +
             "\nWindowTop=" + std::to_string(c.Top) + "\nWindowWidth=" + std::to_string(c.Width) +
             "\nWindowHeight=" + std::to_string(c.Height) + "\n");
    Start();
    const QRect bounds = Form->geometry();
    EXPECT_TRUE(area.intersects(bounds)) << c.Left << "," << c.Top;
    EXPECT_EQ(bounds.size(), QSize(c.Width, c.Height)) << c.Left << "," << c.Top;
    if (c.Moved) {
      EXPECT_TRUE(area.contains(bounds)) << c.Left << "," << c.Top;
    } else {
      EXPECT_EQ(bounds.topLeft(), QPoint(c.Left, c.Top));
    }
  }
}

// --- A file changed by another program -------------------------------------------------------

class TChangedOnDiskTest : public TWindowTest {
 protected:
  // Lets another window take the focus, as the user switches to another program.
  void Deactivate() {
    // other_ is a plain widget that takes the focus, so the window sees a deactivation and later
    // an activation.
    other_.show();
    other_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
  }
  void Activate() {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Events();
  }
  // Rewrites the file as an editor that saves by rename does.
  static void ReplaceByRename(const std::string& path, const std::string& bytes) {
    // Writing a new file and renaming it over the old one leaves a different file at the same
    // path.
    Put(path + ".new", bytes);
    fs::rename(path + ".new", path);
  }

  QWidget other_;
};

TEST_F(TChangedOnDiskTest, ActivationOffersReloadOnceForEachChange) {
  const std::string ball = Scene("ball.zrv", "ball\n");
  Start({ball});
  ShowActive();
  Deactivate();
  ReplaceByRename(ball, "ball, rendered\n");
  Dialogs.MessageAnswers = {TMsgAnswer::Yes};
  // The change is noticed on activation, and the queued Yes reloads the file, leaving the text
  // unmodified.
  Activate();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text,
            "ball.zrv has been changed by another program.\n\nReload it from the disk?");
  EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::ReloadKeepMine);
  EXPECT_EQ(Dialogs.Messages[0].Default, TMsgAnswer::Yes);
  EXPECT_EQ(Text(), "ball, rendered\n");
  EXPECT_FALSE(Form->Editor1.Modified());

  // The same change is not asked about again; our own save is not asked about at all.
  Deactivate();
  Activate();
  // Typed at the start of the reloaded text, so the save writes "red ball, rendered".
  QTest::keyClicks(Form->EditorWidget, "red ");
  EXPECT_EQ(ChooseFromMenu(Qt::Key_F, Qt::Key_S), "");
  Deactivate();
  Activate();
  // Still one message: neither the repeated activation nor the save raised a second.
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Get(ball), "red ball, rendered\n");

  // The watcher follows the file replaced by a rename: the next change is noticed while
  // the window stays active.
  Dialogs.MessageAnswers = {TMsgAnswer::Yes};
  ReplaceByRename(ball, "third\n");
  // qWaitFor processes events while it polls, so the watcher has up to five seconds to raise the
  // second question.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Dialogs.Messages.size() == 2; }, 5000));
  EXPECT_EQ(Text(), "third\n");
  ReplaceByRename(ball, "fourth\n");
  // No keeps "third" in the window although the disk now holds "fourth".
  Dialogs.MessageAnswers = {TMsgAnswer::No};
  EXPECT_TRUE(QTest::qWaitFor([&] { return Dialogs.Messages.size() == 3; }, 5000));
  EXPECT_EQ(Text(), "third\n");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TChangedOnDiskTest, WithUnsavedChangesKeepMineKeepsTheTextAndReloadAsksFirst) {
  struct TCase {
    std::vector<TMsgAnswer> Answers;
    size_t Questions;
    std::string Text;
  };
  // With unsaved text, the first question defaults to keeping it. A Reload answer brings a second
  // question, also defaulting to No, and only Yes to both loads the disk text.
  const TCase cases[] = {
      {{TMsgAnswer::No}, 1, "mine ball\n"},                   // Keep mine
      {{TMsgAnswer::Yes, TMsgAnswer::No}, 2, "mine ball\n"},  // Reload, then not
      {{TMsgAnswer::Yes, TMsgAnswer::Yes}, 2, "theirs\n"},    // Reload, losing the changes
  };
  for (const TCase& c : cases) {
    // Scene rewrites the file to "ball\n" before each new form opens it.
    Form.reset();
    const std::string ball = Scene("ball.zrv", "ball\n");
    Dialogs.Messages.clear();
    Start({ball});
    ShowActive();
    QTest::keyClicks(Form->EditorWidget, "mine ");
    Events();
    Deactivate();
    Put(ball, "theirs\n");
    Dialogs.MessageAnswers = {c.Answers.begin(), c.Answers.end()};
    Activate();
    ASSERT_EQ(Dialogs.Messages.size(), c.Questions) << c.Text;
    EXPECT_EQ(Dialogs.Messages[0].Text,
              "ball.zrv has been changed by another program.\n\nReload it from the disk, or "
              "keep the text with your unsaved changes?");
    EXPECT_EQ(Dialogs.Messages[0].Default, TMsgAnswer::No) << "Keep mine";
    if (c.Questions == 2) {
      EXPECT_EQ(Dialogs.Messages[1].Default, TMsgAnswer::No);
    }
    EXPECT_EQ(Text(), c.Text);
    // The window stays modified unless it reloaded, and the disk keeps the other program's text in
    // every case.
    EXPECT_EQ(Form->Editor1.Modified(), c.Text != "theirs\n");
    EXPECT_EQ(Get(ball), "theirs\n");
  }
}

}  // namespace
}  // namespace zrv::test
