#pragma once
// The main window on the Qt services with scripted dialogs, a private settings folder
// ($XDG_CONFIG_HOME) and a private program folder holding the template file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EditForm.h"
#include "EventGuard.h"
#include "QtPlatform.h"
#include "ShellDialogs.h"
#include "ShellStrings.h"
#include "TestFiles.h"
#include "WithoutRoot.h"

namespace zrv::test {

// Dialogs that answer from queues and remember what they were asked. A dialog with no
// answer queued is cancelled (a message box gets Cancel).
class TScriptedDialogs final : public shell::IShellDialogs {
 public:
  struct TMessage {
    std::string Text;
    std::string Caption;
    shell::TMsgButtons Buttons;
    // Known for questions asked with Ask.
    std::optional<shell::TMsgIcon> Icon = std::nullopt;
    std::optional<shell::TMsgAnswer> Default = std::nullopt;
  };
  std::deque<std::optional<std::string>> OpenAnswers;
  std::deque<std::optional<std::string>> SaveAnswers;
  std::deque<shell::TMsgAnswer> MessageAnswers;
  std::vector<shell::TFileDialogRequest> OpenRequests;
  std::vector<shell::TFileDialogRequest> SaveRequests;
  std::vector<TMessage> Messages;

  // When set, answers the Open dialog in place of OpenAnswers (by running Qt's own, say).
  std::function<std::optional<std::string>(const shell::TFileDialogRequest&)> OpenAnswer;

  std::optional<std::string> OpenFile(const shell::TFileDialogRequest& request) override {
    OpenRequests.push_back(request);
    return OpenAnswer ? OpenAnswer(request) : Next(OpenAnswers);
  }
  std::optional<std::string> SaveFile(const shell::TFileDialogRequest& request) override {
    SaveRequests.push_back(request);
    return Next(SaveAnswers);
  }
  shell::TMsgAnswer Message(const std::string& text, const std::string& caption,
                            shell::TMsgButtons buttons, shell::TMsgIcon) override {
    Messages.push_back({text, caption, buttons});
    if (MessageAnswers.empty())
      return buttons == shell::TMsgButtons::Ok ? shell::TMsgAnswer::Ok : shell::TMsgAnswer::Cancel;
    const shell::TMsgAnswer answer = MessageAnswers.front();
    MessageAnswers.pop_front();
    return answer;
  }
  shell::TMsgAnswer Ask(const shell::TQuestion& question) override {
    const shell::TMsgAnswer answer =
        Message(question.Text, question.Caption, question.Buttons, question.Icon);
    Messages.back().Icon = question.Icon;
    Messages.back().Default = question.Default;
    return answer;
  }
  struct TInput {
    std::string Caption;
    std::string Prompt;
    std::string Value;
  };
  // Answers of input boxes (nothing: Cancel), and what the boxes showed.
  std::deque<std::optional<std::string>> InputAnswers;
  std::vector<TInput> Inputs;
  std::deque<std::optional<TFontDesc>> FontAnswers;
  std::vector<TFontDesc> FontRequests;
  // The print dialog: sets up the printer (range, output file) and answers; without it
  // the dialog is cancelled. The second argument says whether a selection was offered.
  std::function<bool(QPrinter&, bool)> PrintAnswer;
  int PrinterSetups = 0;

  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& value) override {
    Inputs.push_back({caption, prompt, value});
    return Next(InputAnswers);
  }
  std::optional<TFontDesc> ChooseFont(const TFontDesc& current) override {
    FontRequests.push_back(current);
    if (FontAnswers.empty()) return std::nullopt;
    std::optional<TFontDesc> answer = FontAnswers.front();
    FontAnswers.pop_front();
    return answer;
  }
  bool Print(QPrinter& printer, bool selectionAvailable) override {
    return PrintAnswer ? PrintAnswer(printer, selectionAvailable) : false;
  }
  bool PrinterSetup(QPrinter&) override {
    ++PrinterSetups;
    return false;
  }
  // The program's own dialogs: the hook fills them in and answers; without it they are
  // cancelled. Every dialog run is remembered by its object name.
  std::function<int(QDialog&)> ModalAnswer;
  std::vector<std::string> ModalRuns;
  int RunModal(QDialog& dialog) override {
    ModalRuns.push_back(dialog.objectName().toStdString());
    return ModalAnswer ? ModalAnswer(dialog) : QDialog::Rejected;
  }

  // The recovery offer: the answers queued (none: Later), and the lists it showed.
  std::deque<shell::TRecoveryChoice> RecoveryAnswers;
  std::vector<std::vector<shell::TRecoveryOffer>> RecoveryOffers;
  shell::TRecoveryChoice ChooseRecovery(const std::vector<shell::TRecoveryOffer>& offers) override {
    RecoveryOffers.push_back(offers);
    if (RecoveryAnswers.empty()) return {};
    const shell::TRecoveryChoice answer = RecoveryAnswers.front();
    RecoveryAnswers.pop_front();
    return answer;
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const TMessage& m : Messages)
      texts.push_back(m.Text);
    return texts;
  }

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// A minimal template file for the tests that do not look at templates.
inline constexpr const char* kPlainTemplates =
    "@com test templates\n@mt1 Shapes\n@mt2 Sphere\nsphere { <0, 0, 0>, 1 }\n@@@@\n";

class TEditFormTest : public ::testing::Test {
 protected:
  TEditFormTest() {
    namespace fs = std::filesystem;
    fs::create_directories(Config());
    fs::create_directories(Program());
    fs::create_directories(Scenes());
    const char* old = ::getenv("XDG_CONFIG_HOME");
    if (old) oldConfigHome_ = old;
    ::setenv("XDG_CONFIG_HOME", (Temp.Path() / "config").c_str(), 1);
    // Recovery files of the test's documents stay in the test's folder.
    if (const char* state = ::getenv("XDG_STATE_HOME")) oldStateHome_ = state;
    ::setenv("XDG_STATE_HOME", (Temp.Path() / "state").c_str(), 1);
    Put(Program() / "zrv3tmpl.txt", kPlainTemplates);
    qt::SetErrorReporter([this](QWidget*, const QString& message) {
      Errors.push_back(message.toStdString());
    });
  }
  ~TEditFormTest() override {
    Form.reset();
    qt::SetErrorReporter({});
    if (oldConfigHome_)
      ::setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    if (oldStateHome_)
      ::setenv("XDG_STATE_HOME", oldStateHome_->c_str(), 1);
    else
      ::unsetenv("XDG_STATE_HOME");
  }

  std::filesystem::path Config() const { return Temp.Path() / "config" / "zarvin"; }
  std::filesystem::path Program() const { return Temp.Path() / "program"; }
  std::filesystem::path Scenes() const { return Temp.Path() / "scenes"; }
  std::filesystem::path IniPath() const { return Config() / "ZVENGINE.INI"; }
  // A scene file in the scenes folder, with its full path.
  std::string Scene(const std::string& name, const std::string& bytes = "sphere { 0, 1 }\n") {
    Put(Scenes() / name, bytes);
    return (Scenes() / name).string();
  }
  void Settings(const std::string& bytes) { Put(IniPath(), bytes); }

  // Starts the program with these arguments, as the program entry does, and lets the event
  // loop run the steps that wait for it (the command line's file, the recovery offer).
  shell::TEditForm& Start(std::vector<std::string> arguments = {}) {
    shell::TStartup startup;
    startup.Arguments = std::move(arguments);
    startup.ProgramFolder = Program().string() + "/";
    // The window before goes first: services it installed are taken back in the order
    // they came.
    Form.reset();
    Form = std::make_unique<shell::TEditForm>(Dialogs, std::move(startup));
    Events();
    return *Form;
  }
  // Lets the event loop deliver what is waiting (status reports, repaints).
  static void Events() {
    for (int i = 0; i < 3; ++i)
      QApplication::processEvents();
  }
  // Shows the window and waits until it is the active one, its editor focused.
  void ShowActive() { ASSERT_TRUE(BecomeActive()); }
  // The same where no test assertion can be made (in a child process): whether it worked.
  bool BecomeActive() {
    Form->show();
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form.get())) return false;
    Form->EditorWidget->setFocus();
    Events();
    return true;
  }
  // Chooses a menu entry from the keyboard as the user does: Alt and the menu's access key
  // open the menu, the entry's access key chooses it. The window must be shown and active.
  // Returns what went wrong, or "".
  std::string ChooseFromMenu(Qt::Key menuKey, Qt::Key entryKey) {
    QTest::keyClick(Form.get(), menuKey, Qt::AltModifier);
    Events();
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) return "no menu opened";
    QTest::keyClick(popup, entryKey);
    Events();
    if (QApplication::activePopupWidget() != nullptr) return "the menu is still open";
    return {};
  }
  // Runs `attempt` as a user whom permission bits stop, with the temporary folder made that
  // user's; its answer, "" when all was as expected.
  std::string WithoutRoot(const std::function<std::string()>& attempt) {
    const TActingWithoutRoot other(Temp.Path());
    if (!other.Error().empty()) return other.Error();
    return attempt();
  }
  // Closes the window as the user does; whether it closed.
  bool Close() {
    Form->show();
    QApplication::processEvents();
    const bool closed = Form->close();
    QApplication::processEvents();
    return closed;
  }

  // The window title as the desktop shows it: Qt shows '*' in place of "[*]" while the
  // window is marked modified, and nothing otherwise.
  std::string ShownTitle() const {
    QString title = Form->windowTitle();
    title.replace(QStringLiteral("[*]"), Form->isWindowModified() ? QStringLiteral("*") : QString());
    return title.toStdString();
  }

  std::string Text() const {
    std::string all;
    for (int32_t line = 1; line <= Form->Editor1.LineCount(); ++line)
      all += Form->Editor1.GetLine(line) + (line < Form->Editor1.LineCount() ? "\n" : "");
    return all;
  }
  // The recent-file entries the File menu shows, as the user reads them up to the folder
  // each shows after its name ("&1 ball.zrv"); RecentEntriesWhole() keeps the folders.
  std::vector<std::string> RecentEntries() const;
  std::vector<std::string> RecentEntriesWhole() const;
  // An entry's text up to the folder it shows after the name.
  static std::string WithoutFolder(const QAction* entry) {
    const std::string text = entry->text().toStdString();
    return text.substr(0, text.find(shell::kTitleSeparator));
  }

  TTempFolder Temp{"zrv-shell"};
  qt::TQtPlatform Platform;
  TScriptedDialogs Dialogs;
  std::vector<std::string> Errors;
  std::unique_ptr<shell::TEditForm> Form;

 private:
  std::optional<std::string> oldConfigHome_;
  std::optional<std::string> oldStateHome_;
};

inline std::vector<std::string> TEditFormTest::RecentEntriesWhole() const {
  std::vector<std::string> shown;
  const QList<QAction*> actions = Form->Menu("FileMenu")->actions();
  const qsizetype from = actions.indexOf(Form->Entry("FileBreak"));
  const qsizetype to = actions.indexOf(Form->Entry("N9"));
  for (qsizetype i = from + 1; i < to; ++i)
    shown.push_back(actions[i]->text().toStdString());
  return shown;
}

inline std::vector<std::string> TEditFormTest::RecentEntries() const {
  std::vector<std::string> shown;
  for (const std::string& whole : RecentEntriesWhole())
    shown.push_back(whole.substr(0, whole.find(shell::kTitleSeparator)));
  return shown;
}

}  // namespace zrv::test
