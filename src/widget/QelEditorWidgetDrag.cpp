// QelEditorWidget: selected text dragged with the mouse, and text dropped on the editor.
// The drag is the desktop's, so the text can go to another program too (as a copy: the
// editor's text changes only by what is done in it). A drop of the editor's own selection
// moves it, or copies it with Ctrl held; text from another program is pasted where it lands.
// Files dropped here are left to the window, which opens them.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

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

void QelEditorWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (!OfferDrop(*event)) event->ignore();
}

void QelEditorWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (!OfferDrop(*event)) event->ignore();
}

void QelEditorWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  if (client_ != nullptr) Handle([&] { client_->DragLeft(); });
  event->accept();
}

void QelEditorWidget::dropEvent(QDropEvent* event) {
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
