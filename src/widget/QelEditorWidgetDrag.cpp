// QelEditorWidget: selected text dragged with the mouse, and text dropped on the editor.
// The drag is the desktop's, so the text can go to another program too (as a copy: the
// editor's text changes only by what is done in it). A drop of the editor's own selection
// moves it, or copies it with Ctrl held; text from another program is pasted where it lands.
// Files dropped here are left to the window, which opens them. A drag that hovers near an
// edge scrolls the text, so that a drop can reach any of it.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

#include "DroppedText.h"
#include "EventInputState.h"
#include "QelEditorWidget.h"
#include "QtClipboard.h"
#include "WidgetPoints.h"

namespace zrv::qt {

namespace {

bool HoldsLocalFile(const QMimeData& data) {
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) return true;
  return false;
}

// Steps a tick scrolls along one axis for a pointer at `pos` on a window `length` pixels
// long: toward the start (negative) within `margin` of it, toward the end within `margin`
// of that; one at the margin's inner side, more the nearer the edge, the most at and
// beyond it.
int EdgeSpeed(int pos, int length, int margin) {
  const auto speed = [margin](int depth) {
    constexpr int fastest = QelEditorWidget::kDropScrollFastest;
    const int rising = 1 + (depth - 1) * (fastest - 1) / std::max(1, margin - 1);
    return std::min(fastest, rising);
  };
  if (pos < margin) return -speed(margin - pos);
  if (pos >= length - margin) return speed(pos - (length - margin) + 1);
  return 0;
}

// Whether the text goes on beyond the view the way `speed` points, as the bar tells.
bool CanScroll(const QScrollBar& bar, int speed) {
  return speed < 0 ? bar.value() > bar.minimum() : speed > 0 && bar.value() < bar.maximum();
}

void ScrollSteps(IControlHostClient& client, TScrollBarKind bar, int steps) {
  if (steps == 0) return;
  for (int i = 0; i < std::abs(steps); ++i)
    client.ScrollRequest(bar, steps < 0 ? scLineUp : scLineDown, 0);
  client.ScrollRequest(bar, scEndScroll, 0);
}

}  // namespace

bool QelEditorWidget::HoldOnSelection(const QMouseEvent& event) {
  pressOnSelection_ = false;
  // Shift extends the selection, wherever the press is.
  if (event.modifiers().testFlag(Qt::ShiftModifier)) return false;
  const TPoint at = ToTPoint(event.position());
  bool onSelection = false;
  Handle([&] { onSelection = client_->SelectionContains(at); });
  if (!onSelection) return false;
  pressOnSelection_ = true;
  pressPos_ = event.position().toPoint();
  if (!hasFocus()) TakeFocus();
  return true;
}

bool QelEditorWidget::DragFromSelection(const QMouseEvent& event) {
  if (!pressOnSelection_) return false;
  if (!event.buttons().testFlag(Qt::LeftButton)) {
    pressOnSelection_ = false;  // the release went elsewhere
    return false;
  }
  if ((event.position().toPoint() - pressPos_).manhattanLength() <
      QApplication::startDragDistance())
    return true;
  pressOnSelection_ = false;
  StartTextDrag();
  return true;
}

bool QelEditorWidget::ReleaseOnSelection(const QMouseEvent& event) {
  if (!pressOnSelection_) return false;
  pressOnSelection_ = false;
  // Pressed and let go without a drag: a click where the press was.
  const TPoint at{pressPos_.x(), pressPos_.y()};
  Handle([&] {
    TEventInputScope input(event.modifiers(), Qt::LeftButton);
    client_->CursorRequested(at);
    client_->MouseDown(at);
    client_->MouseUp(at);
  });
  NoteSelection();
  return true;
}

void QelEditorWidget::StartTextDrag() {
  QString text;
  Handle([&] { text = TextForDesktop(client_->SelectionText()); });
  if (text.isEmpty()) return;
  auto* data = new QMimeData;
  data->setText(text);
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  NoteSelection();
}

bool QelEditorWidget::OfferDrop(QDropEvent& event) {
  const QMimeData* data = event.mimeData();
  if (client_ == nullptr || data == nullptr || !data->hasText() || HoldsLocalFile(*data))
    return false;
  const TPoint at = ToTPoint(event.position());
  bool takes = false;
  Handle([&] { takes = client_->DragOver(at); });
  if (!takes) return false;
  const bool own = event.source() == this;
  const bool copy = !own || event.modifiers().testFlag(Qt::ControlModifier);
  event.setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
  event.accept();
  return true;
}

QPoint QelEditorWidget::DropScrollSpeed() const {
  if (client_ == nullptr) return {};
  const TFontMetrics font = FontMetrics(client_->TextFont());
  const int margin = std::max(1, font.Height + font.ExternalLeading);
  QPoint speed(EdgeSpeed(dropPos_.x(), viewport()->width(), margin),
               EdgeSpeed(dropPos_.y(), viewport()->height(), margin));
  if (!CanScroll(*horizontalScrollBar(), speed.x())) speed.setX(0);
  if (!CanScroll(*verticalScrollBar(), speed.y())) speed.setY(0);
  return speed;
}

void QelEditorWidget::FollowDragToEdge(QPoint at) {
  dropPos_ = at;
  if (DropScrollSpeed().isNull())
    dropScrollTimer_.stop();
  else if (!dropScrollTimer_.isActive())
    dropScrollTimer_.start();
}

void QelEditorWidget::DropScrollStep() {
  const QPoint speed = DropScrollSpeed();
  if (speed.isNull()) {
    dropScrollTimer_.stop();
    return;
  }
  Handle([&] {
    ScrollSteps(*client_, sbHorizontal, speed.x());
    ScrollSteps(*client_, sbVertical, speed.y());
    // The text moved under the resting pointer: so does the place a drop would go.
    client_->DragOver(ToTPoint(dropPos_));
  });
}

void QelEditorWidget::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void QelEditorWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (!OfferDrop(*event)) {
    dropScrollTimer_.stop();
    event->ignore();
    return;
  }
  FollowDragToEdge(event->position().toPoint());
}

void QelEditorWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  // A drag that is cancelled leaves too.
  dropScrollTimer_.stop();
  if (client_ != nullptr) Handle([&] { client_->DragLeft(); });
  event->accept();
}

void QelEditorWidget::dropEvent(QDropEvent* event) {
  dropScrollTimer_.stop();
  if (!OfferDrop(*event)) {
    event->ignore();
    return;
  }
  const TPoint at = ToTPoint(event->position());
  if (event->source() == this) {
    const bool copy = event->dropAction() == Qt::CopyAction;
    Handle([&] { client_->DropSelection(at, copy); });
  } else {
    TDroppedText dropped(event->mimeData()->text());
    Handle([&] {
      TEventInputScope input(event->modifiers(), Qt::NoButton);
      client_->PasteAt(at, dropped);
    });
  }
  NoteSelection();
}

}  // namespace zrv::qt
