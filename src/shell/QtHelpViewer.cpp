// The help window of keyword help.
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include "HelpViewer.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

enum class THelpFormat { Html, Text, Unreadable };

// Binary help files hold NUL bytes early on; text and HTML do not.
THelpFormat FormatOf(const QByteArray& head) {
  if (head.contains('\0')) return THelpFormat::Unreadable;
  const QByteArray start = head.trimmed().left(512).toLower();
  if (start.startsWith("<!doctype html") || start.startsWith("<html") || start.contains("<body"))
    return THelpFormat::Html;
  return THelpFormat::Text;
}

// The first place of `keyword`, or else of the longest beginning of it that occurs: the
// entry nearest to it.
bool FindNearest(QTextBrowser& browser, const QString& keyword) {
  for (qsizetype length = keyword.size(); length > 0; --length) {
    browser.moveCursor(QTextCursor::Start);
    if (browser.find(keyword.left(length))) return true;
  }
  return false;
}

}  // namespace

void TQtHelpViewer::Tell(const std::string& text) {
  dialogs_.Message(text, std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Information);
}

void TQtHelpViewer::KeywordLookup(const std::string& helpFile, const std::string& keyword,
                                  QWidget* owner) {
  const QString path = QString::fromStdString(helpFile);
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    Tell("The help file \"" + helpFile +
         "\" was not found.\n\nKeyword help looks words up in the renderer's help file, in "
         "the HELP folder of the renderer's installation (the \"Home\" entry of the "
         "\"Zarvin v3.0 for Windows\" section in WIN.INI).");
    return;
  }
  const QByteArray bytes = file.readAll();
  const THelpFormat format = FormatOf(bytes.left(4096));
  if (format == THelpFormat::Unreadable) {
    Tell("The help file \"" + helpFile +
         "\" is in a format that this editor cannot show.\n\nLook \"" + keyword +
         "\" up in the renderer's documentation instead.");
    return;
  }
  if (!window_) {
    window_ = new QTextBrowser(owner);
    window_->setObjectName(QStringLiteral("HelpWindow"));
    window_->setWindowFlag(Qt::Window);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->resize(640, 480);
  }
  window_->setWindowTitle(QStringLiteral("Zarvin Help - %1").arg(QString::fromStdString(keyword)));
  if (format == THelpFormat::Html)
    window_->setHtml(QString::fromUtf8(bytes));
  else
    window_->setPlainText(QString::fromUtf8(bytes));
  FindNearest(*window_, QString::fromStdString(keyword));
  window_->show();
  window_->raise();
}

}  // namespace zrv::shell
