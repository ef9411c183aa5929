#pragma once
// Long work shown in the main window's status line: what is being done, a progress bar and
// a Cancel button over the status panels. The window stays painted while the work runs;
// user input meanwhile is dropped, except Escape, the Cancel button and the window's close
// button, which ask cancellable work to stop. The newest main window's bar is the process's
// progress service.

#include <QObject>
#include <chrono>
#include <cstdint>

#include "Platform.h"

class QLabel;
class QMainWindow;
class QProgressBar;
class QToolButton;
class QWidget;

namespace zrv::shell {

class TWorkProgressBar final : public QObject, public IWorkProgress {
  Q_OBJECT

 public:
  // The bar covers `statusLine` while it shows; `window` is the one whose menus are
  // disabled meanwhile and whose close button asks to stop.
  TWorkProgressBar(QMainWindow& window, QWidget& statusLine);
  ~TWorkProgressBar() override;
  TWorkProgressBar(const TWorkProgressBar&) = delete;
  TWorkProgressBar& operator=(const TWorkProgressBar&) = delete;

  void Begin(std::string_view what, int64_t total, bool cancellable) override;
  bool Update(int64_t done) override;
  void End() override;

  // Whether long work is running: what would interrupt it with a question waits.
  bool Running() const { return depth_ > 0; }
  // Whether the bar is up (the work has run long enough to be shown).
  bool Shown() const { return shown_; }

  // How long work runs before it is shown, and how often it lets the window repaint.
  static constexpr std::chrono::milliseconds kShowAfter{250};
  static constexpr std::chrono::milliseconds kPumpEvery{40};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using TClock = std::chrono::steady_clock;

  void Show();
  void Hide();
  void ShowDone(int64_t done);
  void AskToStop();
  // Whether `event` for `watched` is input that must not reach the window during the work.
  bool IsDroppedInput(QObject* watched, const QEvent& event) const;
  // Whether `widget` is in a modal dialog opened while the work runs: a question the work
  // itself asks is answered as usual.
  bool InNewModalDialog(const QWidget* widget) const;

  QMainWindow& window_;
  QWidget& statusLine_;
  QWidget* bar_;
  QLabel* label_;
  QProgressBar* progress_;
  QToolButton* cancel_;
  const QWidget* modalAtBegin_ = nullptr;

  int32_t depth_ = 0;
  bool cancellable_ = false;
  bool stopAsked_ = false;
  bool shown_ = false;
  bool menusWereEnabled_ = true;
  int64_t total_ = 0;
  TClock::time_point started_{};
  TClock::time_point lastPump_{};
};

}  // namespace zrv::shell
