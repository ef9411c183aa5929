#pragma once
// The help window: the user guide, and keyword help looking a word up in the renderer's
// help file.

#include <QPointer>
#include <QTextBrowser>
#include <string>

#include "ShellDialogs.h"

class QWidget;

namespace zrv::shell {

class IHelpViewer {
 public:
  virtual ~IHelpViewer() = default;
  // Shows the topic of `keyword` in `helpFile`, or the entry nearest to it, in a window
  // owned by `owner`; tells the user when it cannot.
  virtual void KeywordLookup(const std::string& helpFile, const std::string& keyword,
                             QWidget* owner) = 0;
  // Shows the user guide, a Markdown file, from its start in a window owned by `owner`;
  // tells the user when it cannot.
  virtual void ShowGuide(const std::string& guideFile, QWidget* owner) = 0;
};

// Shows help files that are HTML or plain text in a help window of its own, at the first
// place the keyword (or, failing that, the longest beginning of it) occurs. A missing file,
// or one in a format it cannot show (the renderer's old binary help files), is explained
// in a message box.
class TQtHelpViewer final : public IHelpViewer {
 public:
  explicit TQtHelpViewer(IShellDialogs& dialogs) : dialogs_(dialogs) {}
  void KeywordLookup(const std::string& helpFile, const std::string& keyword,
                     QWidget* owner) override;
  void ShowGuide(const std::string& guideFile, QWidget* owner) override;

  // The help window, while one is open.
  QTextBrowser* Window() const { return window_; }

 private:
  void Tell(const std::string& text);
  // The help window, made on first use, with `title`.
  QTextBrowser& OpenWindow(QWidget* owner, const QString& title);
  void Present();

  IShellDialogs& dialogs_;
  QPointer<QTextBrowser> window_;
};

}  // namespace zrv::shell
