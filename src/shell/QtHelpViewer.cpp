// The help window: the user guide and keyword help.
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include "HelpViewer.h"
#include "KeywordHelp.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

// Unreadable marks files with NUL bytes; KeywordLookup refuses those and loads the others as HTML
// or as plain text.
enum class THelpFormat { Html, Text, Unreadable };

// Binary help files hold NUL bytes early on; text and HTML do not.
THelpFormat FormatOf(const QByteArray& head) {
  if (head.contains('\0')) return THelpFormat::Unreadable;
  // Only the first 512 bytes after leading blanks are examined, in lower case, so "<!DOCTYPE HTML"
  // matches too; a "<body" anywhere in them also counts as HTML.
  const QByteArray start = head.trimmed().left(512).toLower();
  if (start.startsWith("<!doctype html") || start.startsWith("<html") || start.contains("<body"))
    return THelpFormat::Html;
  return THelpFormat::Text;
}

// The first place of `keyword`, or else of the longest beginning of it that occurs: the
// entry nearest to it.
bool FindNearest(QTextBrowser& browser, const QString& keyword) {
  // For "sphere_sweep" the tries are "sphere_sweep", "sphere_swee" and so on down to "s"; false
  // only when not even the first letter occurs.
  for (qsizetype length = keyword.size(); length > 0; --length) {
    // find searches forward from the cursor, so every try starts over at the top.
    browser.moveCursor(QTextCursor::Start);
    if (browser.find(keyword.left(length))) return true;
  }
  return false;
}

}  // namespace

void TQtHelpViewer::Tell(const std::string& text) {
  dialogs_.Message(text, std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Information);
}

QTextBrowser& TQtHelpViewer::OpenWindow(QWidget* owner, const QString& title) {
  // One window serves both keyword help and the guide; later calls only retitle and refill it.
  if (!window_) {
    window_ = new QTextBrowser(owner);
    window_->setObjectName(QStringLiteral("HelpWindow"));
    window_->setWindowFlag(Qt::Window);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->resize(720, 560);
  }
  window_->setWindowTitle(title);
  return *window_;
}

// Needs OpenWindow first, since window_ is used unchecked.
void TQtHelpViewer::Present() {
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void TQtHelpViewer::KeywordLookup(const std::string& helpFile, const std::string& keyword,
                                  QWidget* owner) {
  const QString path = QString::fromStdString(helpFile);
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    Tell(HelpFileMissingMessage(helpFile, kHelpFileName, kIniFileName));
    return;
  }
  const QByteArray bytes = file.readAll();
  // The first 4096 bytes alone decide the format.
  const THelpFormat format = FormatOf(bytes.left(4096));
  if (format == THelpFormat::Unreadable) {
    Tell("The help file \"" + helpFile +
         "\" is in a format that this editor cannot show.\n\nLook \"" + keyword +
         "\" up in the renderer's documentation instead.");
    return;
  }
  QTextBrowser& window =
      OpenWindow(owner, QStringLiteral("Zarvin Help - %1").arg(QString::fromStdString(keyword)));
  if (format == THelpFormat::Html)
    window.setHtml(QString::fromUtf8(bytes));
  else
    window.setPlainText(QString::fromUtf8(bytes));
  // The result is ignored: with no match the cursor stays at the start and the text shows from the
  // top.
  FindNearest(window, QString::fromStdString(keyword));
  Present();
}

void TQtHelpViewer::ShowGuide(const std::string& guideFile, QWidget* owner) {
  const QString path = QString::fromStdString(guideFile);
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    Tell(UserGuideMissingMessage(guideFile));
    return;
  }
  QTextBrowser& window = OpenWindow(owner, QString::fromStdString(std::string(kUserGuideTitle)));
  window.setOpenExternalLinks(true);
  window.setMarkdown(QString::fromUtf8(file.readAll()));
  // A reused window may still show a keyword's selection further down, so the guide is put back at
  // its beginning.
  window.moveCursor(QTextCursor::Start);
  Present();
}

}  // namespace zrv::shell
