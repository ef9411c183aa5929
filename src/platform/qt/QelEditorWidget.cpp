#include "QelEditorWidget.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "CodePage1252.h"
#include "EventGuard.h"
#include "EventInputState.h"
#include "MarginCursor.h"
#include "QelEdit.h"
#include "QtCanvas.h"
#include "QtKeyMap.h"
#include "QtSystemCaret.h"

namespace zrv::qt {

namespace {

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TRect ToTRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TPoint ToTPoint(const QPointF& p) {
  return {static_cast<int32_t>(std::floor(p.x())), static_cast<int32_t>(std::floor(p.y()))};
}

TQtSystemCaret* QtCaret() {
  return dynamic_cast<TQtSystemCaret*>(Services().Caret);
}

}  // namespace

QelEditorWidget::QelEditorWidget(TQelCustomEditor& editor, QWidget* parent)
    : QAbstractScrollArea(parent), editor_(editor) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  // The editor covers every pixel it is asked to paint; nothing is erased before.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  viewport()->setMouseTracking(true);
  viewport()->setCursor(Qt::IBeamCursor);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  const auto connectBar = [this](QScrollBar* bar, TScrollBarKind kind) {
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, kind](int action) { ScrollBarAction(kind, action); });
    connect(bar, &QAbstractSlider::sliderReleased, this,
            [this, kind] { ScrollBarReleased(kind); });
  };
  connectBar(verticalScrollBar(), sbVertical);
  connectBar(horizontalScrollBar(), sbHorizontal);

  dragTimer_.setInterval(kDragRepeatMs);
  connect(&dragTimer_, &QTimer::timeout, this, &QelEditorWidget::RepeatDragStep);

  editor_.CreateWindow(*this);
}

QelEditorWidget::~QelEditorWidget() {
  editor_.DestroyWindow();
}

template <class F>
void QelEditorWidget::Handle(F&& action) {
  Guarded(this, std::forward<F>(action));
}

// --- IControlHost ----------------------------------------------------------------------------

void QelEditorWidget::SetClient(IControlHostClient* client) {
  client_ = client;
  ++generation_;
  pending_ = QRegion();
  dragTimer_.stop();
  captured_ = false;
  reportedSize_ = viewport()->size();
  viewport()->update();
}

void QelEditorWidget::SetBorder(bool single) {
  setFrameShape(single ? QFrame::StyledPanel : QFrame::NoFrame);
}

TRect QelEditorWidget::ClientRect() const {
  return {0, 0, viewport()->width(), viewport()->height()};
}

void QelEditorWidget::Invalidate(const TRect& rect) {
  const QRect r = ToQRect(rect).intersected(viewport()->rect());
  if (r.isEmpty()) return;
  pending_ += r;
  viewport()->update(r);
}

void QelEditorWidget::UpdateNow() {
  // A paint asked for from inside a paint is left to the paint under way.
  if (painting_ || pending_.isEmpty() || !viewport()->updatesEnabled()) return;
  // repaint() paints everything of the window that is due, at once.
  viewport()->repaint(pending_);
}

void QelEditorWidget::ScrollRect(const TRect& rect, int32_t dx, int32_t dy, const TRect& clip) {
  const QRect area = ToQRect(Intersect(rect, clip));
  if (area.isEmpty()) return;
  TQtSystemCaret* caret = QtCaret();
  const bool caretHere = caret != nullptr && caret->ShownIn(*this);
  // The caret is drawn into the pixels; the copy that would travel with them is painted over.
  if (caretHere) viewport()->update(caret->Rect().translated(dx, dy));
  viewport()->scroll(dx, dy, area);
  const QRegion exposed = QRegion(area).subtracted(QRegion(area.translated(dx, dy)));
  pending_ = pending_.translated(dx, dy).intersected(area).united(pending_.subtracted(area));
  pending_ += exposed;
  if (caretHere) viewport()->update(caret->Rect());
}

void QelEditorWidget::SetRedraw(bool on) {
  viewport()->setUpdatesEnabled(on);
}

void QelEditorWidget::SetScrollRange(TScrollBarKind kind, int32_t min, int32_t max,
                                     bool /*redraw*/) {
  QScrollBar* bar = kind == sbVertical ? verticalScrollBar() : horizontalScrollBar();
  settingBar_ = true;
  bar->setRange(min, std::max(min, max));
  // A page of the bar is what the window shows, so that the thumb's size tells how much
  // of the text is in view.
  const int32_t page = kind == sbVertical
                           ? editor_.VisibleRows() / std::max(1, editor_.VertScrollScale())
                           : editor_.VisibleColumns();
  bar->setPageStep(std::max(1, page));
  settingBar_ = false;
  const bool visible = max != min;
  // A bar that appears or goes resizes the client area; inside a paint that waits until
  // the paint is over, as the editor asks for its bars at the end of a paint.
  if (painting_) {
    QMetaObject::invokeMethod(
        this, [this, kind, visible] { ApplyScrollBarVisibility(kind, visible); },
        Qt::QueuedConnection);
  } else {
    ApplyScrollBarVisibility(kind, visible);
  }
}

void QelEditorWidget::ApplyScrollBarVisibility(TScrollBarKind kind, bool visible) {
  const Qt::ScrollBarPolicy policy = visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (kind == sbVertical)
    setVerticalScrollBarPolicy(policy);
  else
    setHorizontalScrollBarPolicy(policy);
}

void QelEditorWidget::SetScrollPos(TScrollBarKind kind, int32_t position, bool /*redraw*/) {
  QScrollBar* bar = kind == sbVertical ? verticalScrollBar() : horizontalScrollBar();
  // While the user drags the thumb, it stays under the pointer.
  if (bar->isSliderDown()) return;
  settingBar_ = true;
  bar->setValue(position);
  settingBar_ = false;
}

void QelEditorWidget::TakeFocus() {
  setFocus(Qt::MouseFocusReason);
}

void QelEditorWidget::PostMessage(const TPostedMessage& message) {
  const uint32_t generation = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, generation, message] {
        if (generation != generation_ || client_ == nullptr) return;
        Handle([&] { client_->MessagePosted(message); });
      },
      Qt::QueuedConnection);
}

void QelEditorWidget::ReleaseMouse() {
  captured_ = false;
  dragTimer_.stop();
}

void QelEditorWidget::SetCursor(TCursorKind cursor) {
  switch (cursor) {
    case ckIBeam: viewport()->setCursor(Qt::IBeamCursor); break;
    case ckMarginArrow: {
      static const QCursor margin = MarginCursor();
      viewport()->setCursor(margin);
      break;
    }
    case ckBusy: viewport()->setCursor(Qt::WaitCursor); break;
    case ckArrow: viewport()->setCursor(Qt::ArrowCursor); break;
  }
}

void QelEditorWidget::Beep() {
  QApplication::beep();
}

// --- Painting and size ------------------------------------------------------------------------

void QelEditorWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  pending_ -= event->region();
  ++paintCount_;
  lastPaint_ = area;
  if (client_ == nullptr) {
    painter.fillRect(area, palette().base());
    return;
  }
  painting_ = true;
  // An error box opened inside the paint would paint this window again from its own event
  // loop; the error is told once the paint is over.
  const auto paintAll = [&] {
    // Parts far apart (the caret's cell and a strip uncovered by a scroll) are painted
    // one by one; the editor would otherwise draw every row between them.
    const QRegion& region = event->region();
    int64_t covered = 0;
    for (const QRect& r : region)
      covered += int64_t{r.width()} * r.height();
    if (region.rectCount() > 1 && covered * 2 < int64_t{area.width()} * area.height()) {
      for (const QRect& r : region)
        PaintClient(painter, r);
    } else {
      PaintClient(painter, area);
    }
  };
  try {
    paintAll();
  } catch (const std::exception& e) {
    const QString message = QString::fromUtf8(e.what());
    QMetaObject::invokeMethod(this, [this, message] { ReportError(this, message); },
                              Qt::QueuedConnection);
  }
  painting_ = false;
  if (TQtSystemCaret* caret = QtCaret()) caret->PaintOn(painter, *this);
}

void QelEditorWidget::PaintClient(QPainter& painter, const QRect& area) {
  const TRect clip = ToTRect(area);
  TQtCanvas canvas(painter, clip);
  client_->Paint(canvas, clip);
}

void QelEditorWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ReportClientSize();
}

void QelEditorWidget::ReportClientSize() {
  const QSize size = viewport()->size();
  if (size == reportedSize_ || client_ == nullptr) return;
  reportedSize_ = size;
  Handle([&] { client_->Resized(size.width(), size.height()); });
}

// --- Keyboard ---------------------------------------------------------------------------------

bool QelEditorWidget::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && client_ != nullptr) {
    if (ShortcutOverride(*static_cast<QKeyEvent*>(event))) return true;
  }
  return QAbstractScrollArea::event(event);
}

bool QelEditorWidget::ShortcutOverride(QKeyEvent& event) {
  // Keys the command tables use, and characters typed into the text, belong to the editor
  // before any shortcut of the application.
  const uint16_t vk = VirtualKeyOf(event);
  bool claimed = false;
  Handle([&] {
    TEventInputScope input(event.modifiers(), QApplication::mouseButtons());
    claimed = vk != 0 && editor_.ClaimsKey(vk);
  });
  // An enabled menu entry of the window comes first, though: the same key of the menu and
  // of the tables leads to the same operation, and the menu shows it.
  if (claimed && EnabledMenuEntryHas(QKeySequence(event.keyCombination()))) return false;
  const Qt::KeyboardModifiers mods = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  const QString text = event.text();
  const bool typesText = mods == Qt::NoModifier && !text.isEmpty() && text.at(0) >= QChar(0x20) &&
                         text.at(0) != QChar(0x7F);
  if (!claimed && !typesText) return false;
  event.accept();
  return true;
}

bool QelEditorWidget::EnabledMenuEntryHas(const QKeySequence& keys) const {
  for (const QAction* action : window()->findChildren<QAction*>()) {
    if (!action->isEnabled() || !action->shortcuts().contains(keys)) continue;
    // An entry a menu keeps without showing it says so.
    if (action->property("menuEntry").toBool()) return true;
    for (const QObject* holder : action->associatedObjects())
      if (qobject_cast<const QMenu*>(holder) != nullptr) return true;
  }
  return false;
}

bool QelEditorWidget::focusNextPrevChild(bool next) {
  // With WantTab the editor takes Tab as its own key; otherwise Tab moves the focus on.
  if (editor_.WantTab()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void QelEditorWidget::keyPressEvent(QKeyEvent* event) {
  if (client_ == nullptr) {
    event->ignore();
    return;
  }
  const uint16_t vk = VirtualKeyOf(*event);
  const bool alt = event->modifiers().testFlag(Qt::AltModifier);
  // Without WantTab, Tab belongs to the form (focus to the next control), even when there
  // is no other control to go to.
  if (vk == 9 && !editor_.WantTab()) {
    event->ignore();
    return;
  }
  bool used = false;
  Handle([&] {
    TEventInputScope input(event->modifiers(), QApplication::mouseButtons());
    if (alt || vk == kVirtualKeyF10) {
      // Alt combinations and F10 are the system's keys: the editor sees them, and the
      // key goes on to the window's menus.
      if (vk != 0) client_->SysKeyDown(vk);
      return;
    }
    if (vk != 0) used = client_->KeyDown(vk);
    // The characters the key types follow, as they always follow the key-down. A key
    // held with Ctrl types no text into the editor (at most a control character, which
    // would not be inserted anyway).
    const QString text = event->text();
    if (!text.isEmpty() && !event->modifiers().testFlag(Qt::ControlModifier)) {
      TypeCharacters(text);
      used = true;
    }
  });
  event->setAccepted(used);
}

void QelEditorWidget::TypeCharacters(const QString& text) {
  for (const QChar ch : text) {
    // Delete and Ctrl+Backspace type DEL; like the other control characters it is never
    // inserted, and the editor ignores those anyway.
    if (ch == QChar(0x7F)) continue;
    const std::optional<uint8_t> byte = ByteOfChar(ch);
    if (!byte) {
      if (!editor_.SuppressNextChar()) Beep();  // the text holds Windows-1252 bytes only
      continue;
    }
    client_->CharTyped(*byte);
  }
}

void QelEditorWidget::inputMethodEvent(QInputMethodEvent* event) {
  // Composed characters (dead keys, compose sequences) arrive as committed text.
  if (client_ != nullptr && !event->commitString().isEmpty())
    Handle([&] { TypeCharacters(event->commitString()); });
  event->accept();
}

void QelEditorWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  if (client_ != nullptr) Handle([&] { client_->FocusGained(); });
}

void QelEditorWidget::focusOutEvent(QFocusEvent* event) {
  EndLostDrag({dragPos_.x(), dragPos_.y()});
  if (client_ != nullptr) Handle([&] { client_->FocusLost(); });
  QAbstractScrollArea::focusOutEvent(event);
}

// --- Mouse ------------------------------------------------------------------------------------

void QelEditorWidget::mousePressEvent(QMouseEvent* event) {
  if (client_ == nullptr || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const TPoint at = ToTPoint(event->position());
  Handle([&] {
    TEventInputScope input(event->modifiers(), event->buttons());
    // The cursor is asked for before every button message, which tells the editor
    // whether the pointer is over the margin.
    client_->CursorRequested(at);
    client_->MouseDown(at);
  });
  dragPos_ = event->position().toPoint();
  event->accept();
}

void QelEditorWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (client_ == nullptr || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  dragTimer_.stop();
  const TPoint at = ToTPoint(event->position());
  Handle([&] {
    TEventInputScope input(event->modifiers(), event->buttons());
    client_->MouseUp(at);
  });
  event->accept();
}

void QelEditorWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (client_ == nullptr || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    return;
  }
  const TPoint at = ToTPoint(event->position());
  Handle([&] {
    TEventInputScope input(event->modifiers(), event->buttons());
    client_->CursorRequested(at);
    client_->DoubleClick(at);
  });
  event->accept();
}

void QelEditorWidget::EndLostDrag(TPoint at) {
  dragTimer_.stop();
  if (!captured_ || client_ == nullptr) return;
  Handle([&] { client_->MouseUp(at); });
}

void QelEditorWidget::mouseMoveEvent(QMouseEvent* event) {
  if (client_ == nullptr) return;
  const TPoint at = ToTPoint(event->position());
  dragPos_ = event->position().toPoint();
  // A release that went elsewhere (a box that opened during the drag took it) ends the
  // drag here, or every later move would go on selecting.
  if (captured_ && !event->buttons().testFlag(Qt::LeftButton)) EndLostDrag(at);
  Handle([&] {
    TEventInputScope input(event->modifiers(), event->buttons());
    if (!captured_) {
      client_->CursorRequested(at);
      return;
    }
    client_->MouseMove(at);
  });
  // Outside the window the drag goes on by itself, one step per tick.
  if (captured_ && !viewport()->rect().contains(dragPos_))
    dragTimer_.start();
  else
    dragTimer_.stop();
}

void QelEditorWidget::RepeatDragStep() {
  if (!captured_ || client_ == nullptr) {
    dragTimer_.stop();
    return;
  }
  Handle([&] {
    TEventInputScope input(QApplication::keyboardModifiers(), Qt::LeftButton);
    client_->MouseMove({dragPos_.x(), dragPos_.y()});
  });
}

void QelEditorWidget::wheelEvent(QWheelEvent* event) {
  if (client_ == nullptr) return;
  // One notch (120) scrolls the desktop's number of lines.
  wheelRemainder_ += event->angleDelta().y();
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  const int lines = std::abs(notches) * std::max(1, QApplication::wheelScrollLines());
  Handle([&] {
    for (int i = 0; i < lines; ++i)
      client_->ScrollRequest(sbVertical, notches > 0 ? scLineUp : scLineDown, 0);
    if (lines > 0) client_->ScrollRequest(sbVertical, scEndScroll, 0);
  });
  event->accept();
}

// --- Scroll bars ------------------------------------------------------------------------------

void QelEditorWidget::ScrollBarAction(TScrollBarKind kind, int action) {
  if (settingBar_ || client_ == nullptr) return;
  QScrollBar* bar = kind == sbVertical ? verticalScrollBar() : horizontalScrollBar();
  int position = bar->sliderPosition();
  TScrollCode code = scEndScroll;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
    // The bar's Top and Bottom place the thumb at its ends, as a drag there would.
    case QAbstractSlider::SliderToMinimum:
      code = scPosition;
      position = bar->minimum();
      break;
    case QAbstractSlider::SliderToMaximum:
      code = scPosition;
      position = bar->maximum();
      break;
    case QAbstractSlider::SliderMove: code = scTrack; break;
    default: return;
  }
  // The bar does not move by itself: the editor scrolls and sets it where it belongs.
  // Only a dragged thumb follows the pointer.
  if (code != scTrack) bar->setSliderPosition(bar->value());
  Handle([&] {
    client_->ScrollRequest(kind, code, position);
    if (code != scTrack) client_->ScrollRequest(kind, scEndScroll, 0);
  });
}

void QelEditorWidget::ScrollBarReleased(TScrollBarKind kind) {
  if (client_ == nullptr) return;
  QScrollBar* bar = kind == sbVertical ? verticalScrollBar() : horizontalScrollBar();
  const int position = bar->sliderPosition();
  Handle([&] {
    client_->ScrollRequest(kind, scPosition, position);
    client_->ScrollRequest(kind, scEndScroll, 0);
  });
}

}  // namespace zrv::qt
