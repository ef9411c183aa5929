#include "WorkProgressBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolButton>

#include "ShellStrings.h"

namespace zrv::shell {

namespace {

// The progress bar counts in steps of this many parts of the whole, whatever the units.
constexpr int kBarSteps = 1000;

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TWorkProgressBar::TWorkProgressBar(QMainWindow& window, QWidget& statusLine)
    : window_(window), statusLine_(statusLine) {
  bar_ = new QWidget(&statusLine_);
  bar_->setObjectName(QStringLiteral("WorkProgress"));
  bar_->setAutoFillBackground(true);
  label_ = new QLabel(bar_);
  progress_ = new QProgressBar(bar_);
  progress_->setTextVisible(true);
  progress_->setMaximumHeight(statusLine_.height());
  cancel_ = new QToolButton(bar_);
  cancel_->setObjectName(QStringLiteral("WorkCancel"));
  cancel_->setText(FromView(kStopWorkCaption));
  cancel_->setToolTip(FromView(kStopWorkHint));
  cancel_->setAutoRaise(false);
  connect(cancel_, &QToolButton::clicked, this, [this] { AskToStop(); });
  auto* layout = new QHBoxLayout(bar_);
  layout->setContentsMargins(4, 1, 4, 1);
  layout->addWidget(label_);
  layout->addWidget(progress_, 1);
  layout->addWidget(cancel_);
  bar_->hide();
  Services().Progress = this;
}

TWorkProgressBar::~TWorkProgressBar() {
  if (depth_ > 0) qApp->removeEventFilter(this);
  // Windows need not go in the order they came: the service is only taken back from
  // the window that still holds it.
  if (Services().Progress == this) Services().Progress = nullptr;
}

void TWorkProgressBar::Begin(std::string_view what, int64_t total, bool cancellable) {
  if (depth_++ > 0) return;
  label_->setText(FromView(what));
  total_ = total;
  cancellable_ = cancellable;
  stopAsked_ = false;
  modalAtBegin_ = QApplication::activeModalWidget();
  started_ = lastPump_ = TClock::now();
  qApp->installEventFilter(this);
}

bool TWorkProgressBar::Update(int64_t done) {
  if (depth_ == 0) return true;
  const TClock::time_point now = TClock::now();
  if (now - lastPump_ >= kPumpEvery) {
    lastPump_ = now;
    if (!shown_ && now - started_ >= kShowAfter) Show();
    if (shown_) ShowDone(done);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return !(cancellable_ && stopAsked_);
}

void TWorkProgressBar::End() {
  if (depth_ == 0 || --depth_ > 0) return;
  qApp->removeEventFilter(this);
  Hide();
}

void TWorkProgressBar::Show() {
  shown_ = true;
  cancel_->setVisible(cancellable_);
  if (total_ > 0)
    progress_->setRange(0, kBarSteps);
  else
    progress_->setRange(0, 0);  // moving to and fro: the amount is not known
  progress_->setValue(0);
  bar_->setGeometry(statusLine_.rect());
  bar_->raise();
  bar_->show();
  // What acts on the text waits for the work; the menus say so.
  if (QMenuBar* menus = window_.menuBar()) {
    menusWereEnabled_ = menus->isEnabled();
    menus->setEnabled(false);
  }
}

void TWorkProgressBar::Hide() {
  if (!shown_) return;
  shown_ = false;
  bar_->hide();
  if (QMenuBar* menus = window_.menuBar()) menus->setEnabled(menusWereEnabled_);
}

void TWorkProgressBar::ShowDone(int64_t done) {
  if (total_ <= 0) return;
  const int64_t part = std::clamp<int64_t>(done, 0, total_);
  // Scaled in floating point: totals of files reach billions of bytes.
  progress_->setValue(static_cast<int>(double(part) / double(total_) * kBarSteps));
}

bool TWorkProgressBar::InNewModalDialog(const QWidget* widget) const {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != modalAtBegin_ && widget->window() == modal;
}

void TWorkProgressBar::AskToStop() {
  if (cancellable_) stopAsked_ = true;
}

bool TWorkProgressBar::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType() &&
          !InNewModalDialog(static_cast<QWidget*>(watched)))
        AskToStop();
      break;
    case QEvent::Close:
      // Closing waits for the work; for work that can stop, it is a way to stop it.
      if (watched == &window_) {
        AskToStop();
        event->ignore();
        return true;
      }
      break;
    case QEvent::Shortcut:
      return true;
    case QEvent::ShortcutOverride:
      // Taken here, so that no menu shortcut fires; the key press then comes as input.
      event->accept();
      return true;
    default:
      break;
  }
  return IsDroppedInput(watched, *event);
}

bool TWorkProgressBar::IsDroppedInput(QObject* watched, const QEvent& event) const {
  // Input reaches a window first and its widgets after; it is judged at the widget.
  if (!watched->isWidgetType()) return false;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      // A question that the work itself asks (a modal box) is answered as usual.
      return watched != cancel_ && !InNewModalDialog(static_cast<QWidget*>(watched));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
      return !InNewModalDialog(static_cast<QWidget*>(watched));
    default:
      return false;
  }
}

}  // namespace zrv::shell
