// zrvedit: the program entry.
#include <QApplication>

#include "EditForm.h"
#include "EventGuard.h"
#include "HelpViewer.h"
#include "QtPlatform.h"
#include "ShellDialogs.h"
#include "ShellPaths.h"
#include "ShellStrings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zrvedit"));
  zrv::qt::TQtPlatform platform;

  zrv::shell::TQtShellDialogs dialogs;
  // Errors that reach the event loop are shown as the other messages are.
  zrv::qt::SetErrorReporter([&dialogs](QWidget*, const QString& message) {
    dialogs.Message(message.toStdString(), "Error", zrv::shell::TMsgButtons::Ok,
                    zrv::shell::TMsgIcon::Error);
  });

  zrv::shell::TStartup startup;
  for (int i = 1; i < argc; ++i)
    startup.Arguments.emplace_back(argv[i]);
  startup.ProgramFolder = zrv::ProgramFolder();

  zrv::shell::TEditForm form(dialogs, std::move(startup));
  dialogs.SetParent(&form);
  zrv::shell::TQtHelpViewer helpViewer(dialogs);
  form.SetHelpViewer(&helpViewer);
  // The window shows before any file is read: start-up reads the command line's file once
  // the event loop runs, with its progress on the window.
  form.show();
  const int result = QApplication::exec();
  zrv::qt::SetErrorReporter({});
  return result;
}
