#include "QelEditorWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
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
#include "QtCanvas.h"
#include "QtFonts.h"
#include "QtKeyMap.h"
#include "QtSystemCaret.h"
#include "WidgetPoints.h"

namespace zrv::qt {

namespace {

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TRect ToTRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TQtSystemCaret* QtCaret() {
  return dynamic_cast<TQtSystemCaret*>(Services().Caret);
}

}  // namespace

QelEditorWidget::QelEditorWidget(IControlHostClient& editor, QWidget* parent)
    : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  // The editor covers every pixel it is asked to paint; nothing is erased before.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  viewport()->setMouseTracking(true);
  viewport()->setCursor(Qt::IBeamCursor);
  setAcceptDrops(true);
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
  dropScrollTimer_.setInterval(kDropScrollMs);
  connect(&dropScrollTimer_, &QTimer::timeout, this, &QelEditorWidget::DropScrollStep);
  primaryTimer_.setSingleShot(true);
  primaryTimer_.setInterval(kPrimarySelectionDelayMs);
  connect(&primaryTimer_, &QTimer::timeout, this, &QelEditorWidget::OfferSelection);
  // Text selected elsewhere since is newer than ours, which then is not handed over.
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
    if (mode == QClipboard::Selection && !offering_) primaryTimer_.stop();
  });
  setInputMethodHints(Qt::ImhMultiLine | Qt::ImhNoAutoUppercase);

  editor.AttachTo(*this);
}

QelEditorWidget::~QelEditorWidget() {
  if (client_ != nullptr) client_->DetachFrom(*this);
}

// --- IControlHost ----------------------------------------------------------------------------

void QelEditorWidget::SetClient(IControlHostClient* client) {
  client_ = client;
  ++generation_;
  pending_ = QRegion();
  dragTimer_.stop();
  dropScrollTimer_.stop();
  primaryTimer_.stop();
  notedSelection_ = {};
  captured_ = false;
  pressOnSelection_ = false;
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
  bar->setPageStep(std::max(1, client_ != nullptr ? client_->PageStep(kind) : 0));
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
  // A selection changed by a menu command or a search shows up here first.
  NoteSelection();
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
    TEventInputScope input(TableModifiers(event), QApplication::mouseButtons());
    claimed = client_->ClaimsKey(vk);
  });
  // An enabled menu entry of the window comes first, though: the same key of the menu and
  // of the tables leads to the same operation, and the menu shows it. A key of a non-Latin
  // layout is looked for under its Latin letter too, as keyPressEvent triggers it so.
  if (claimed && (EnabledMenuEntry(QKeySequence(event.keyCombination())) != nullptr ||
                  EnabledMenuEntry(LatinKeys(event)) != nullptr))
    return false;
  const Qt::KeyboardModifiers mods =
      event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
  const QString text = event.text();
  const bool typesText = mods == Qt::NoModifier && !text.isEmpty() && text.at(0) >= QChar(0x20) &&
                         text.at(0) != QChar(0x7F);
  if (!claimed && !typesText) return false;
  event.accept();
  return true;
}

QKeySequence QelEditorWidget::LatinKeys(const QKeyEvent& event) {
  if (!LetterFromPlace(event)) return {};
  const auto letter = static_cast<Qt::Key>(Qt::Key_A + (VirtualKeyOf(event) - 'A'));
  const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                          Qt::AltModifier | Qt::MetaModifier);
  return QKeySequence(QKeyCombination(mods, letter));
}

QAction* QelEditorWidget::EnabledMenuEntry(const QKeySequence& keys) const {
  if (keys.isEmpty()) return nullptr;
  for (QAction* action : window()->findChildren<QAction*>()) {
    if (!action->isEnabled() || !action->shortcuts().contains(keys)) continue;
    // An entry a menu keeps without showing it says so.
    if (action->property("menuEntry").toBool()) return action;
    for (const QObject* holder : action->associatedObjects())
      if (qobject_cast<const QMenu*>(holder) != nullptr) return action;
  }
  return nullptr;
}

bool QelEditorWidget::TriggerMenuEntryOfLatinKeys(const QKeyEvent& event) {
  // Qt matches shortcuts by the character a key types. With only a Cyrillic (or Greek, ...)
  // layout, Ctrl+Я reaches no Ctrl+Z shortcut and arrives here as a plain key press; the
  // menu entry of the key's Latin letter is what the user meant.
  QAction* entry = EnabledMenuEntry(LatinKeys(event));
  if (entry == nullptr) return false;
  entry->trigger();
  return true;
}

bool QelEditorWidget::focusNextPrevChild(bool next) {
  // Tab is either the editor's own key or the one that moves the focus on.
  if (client_ != nullptr && client_->TakesTab()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void QelEditorWidget::keyPressEvent(QKeyEvent* event) {
  if (client_ == nullptr) {
    event->ignore();
    return;
  }
  const uint16_t vk = VirtualKeyOf(*event);
  const bool alt = event->modifiers().testFlag(Qt::AltModifier);
  // Unless the editor takes Tab, it belongs to the form (focus to the next control), even
  // when there is no other control to go to.
  if (vk == 9 && !client_->TakesTab()) {
    event->ignore();
    return;
  }
  if (TriggerMenuEntryOfLatinKeys(*event)) {
    event->accept();
    return;
  }
  bool used = false;
  Handle([&] {
    TEventInputScope input(TableModifiers(*event), QApplication::mouseButtons());
    if (alt || vk == kVirtualKeyF10) {
      // Alt combinations and F10 are the system's keys: the editor sees them, and the
      // key goes on to the window's menus.
      client_->SysKeyDown(vk);
      return;
    }
    // Every key goes to the command processor, also one that only types a character: a
    // waiting sequence completes or fails with it.
    used = client_->KeyDown(vk);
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
  NoteSelection();
}

void QelEditorWidget::TypeCharacters(const QString& text) {
  for (const char32_t code : text.toUcs4()) {
    // Delete and Ctrl+Backspace type DEL; like the other control characters it is never
    // inserted, and the editor ignores those anyway.
    if (code == 0x7F) continue;
    // The text holds Windows-1252 bytes only.
    const std::optional<uint8_t> byte = code <= 0xFFFF ? ByteOfChar(QChar(code)) : std::nullopt;
    if (byte)
      client_->CharTyped(*byte);
    else
      client_->CharRefused(code);
  }
}

void QelEditorWidget::inputMethodEvent(QInputMethodEvent* event) {
  // Composed characters (dead keys, compose sequences, an input method's choice) arrive as
  // committed text. The commit is the key press that types them: the command processor
  // sees it, so that a waiting sequence fails with it as with any other character.
  if (client_ != nullptr && !event->commitString().isEmpty()) {
    Handle([&] {
      TEventInputScope input(Qt::NoModifier, QApplication::mouseButtons());
      client_->KeyDown(kVirtualKeyUnnamed);
      TypeCharacters(event->commitString());
    });
    NoteSelection();
  }
  event->accept();
}

QVariant QelEditorWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  // An input method places its candidate window under the caret and may read the text
  // around it; the caret's line is that text.
  if (client_ == nullptr) {
    if (query == Qt::ImEnabled) return false;
    return QAbstractScrollArea::inputMethodQuery(query);
  }
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return CaretRectangle();
    case Qt::ImInputItemClipRectangle: return viewport()->geometry();
    case Qt::ImFont: return ToQFont(client_->TextFont());
    case Qt::ImSurroundingText: return DecodeBytes(client_->CaretLine().Text);
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return client_->CaretLine().Offset;
    case Qt::ImCurrentSelection: return QString();
    case Qt::ImHints: return static_cast<int>(inputMethodHints());
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

QRect QelEditorWidget::CaretRectangle() const {
  const TQtSystemCaret* caret = QtCaret();
  if (caret == nullptr || !caret->BelongsTo(*this)) return {};
  // The caret lives in the viewport; the input method asks the widget, whose frame and
  // scroll bars lie around it.
  return caret->Rect().translated(viewport()->pos());
}

void QelEditorWidget::CaretMoved() {
  updateMicroFocus(Qt::ImCursorRectangle);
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
  if (client_ != nullptr && event->button() == Qt::MiddleButton &&
      QGuiApplication::clipboard()->supportsSelection()) {
    PastePrimaryAt(*event);
    event->accept();
    return;
  }
  if (client_ == nullptr || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  if (HoldOnSelection(*event)) {
    event->accept();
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
  if (ReleaseOnSelection(*event)) {
    event->accept();
    return;
  }
  const TPoint at = ToTPoint(event->position());
  Handle([&] {
    TEventInputScope input(event->modifiers(), event->buttons());
    client_->MouseUp(at);
  });
  NoteSelection();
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
  NoteSelection();
  event->accept();
}

void QelEditorWidget::EndLostDrag(TPoint at) {
  dragTimer_.stop();
  if (!captured_ || client_ == nullptr) return;
  Handle([&] { client_->MouseUp(at); });
}

void QelEditorWidget::mouseMoveEvent(QMouseEvent* event) {
  if (client_ == nullptr || DragFromSelection(*event)) return;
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
  QPoint delta = event->angleDelta();
  if (event->modifiers().testFlag(Qt::ControlModifier)) {
    ZoomByWheel(delta.y());
    event->accept();
    return;
  }
  // Shift turns the wheel sideways, as everywhere on the desktop; a touchpad's sideways
  // swipe and a tilting wheel come sideways already.
  if (event->modifiers().testFlag(Qt::ShiftModifier) && delta.x() == 0)
    delta = QPoint(delta.y(), 0);
  Handle([&] {
    WheelScroll(sbVertical, delta.y(), wheelRemainder_);
    WheelScroll(sbHorizontal, delta.x(), wheelRemainderX_);
  });
  event->accept();
}

void QelEditorWidget::ZoomByWheel(int delta) {
  // Notches add up as they do for scrolling; away from the user enlarges.
  zoomRemainder_ += delta;
  const int steps = zoomRemainder_ / 120;
  zoomRemainder_ -= steps * 120;
  if (steps != 0) emit ZoomRequested(steps);
}

void QelEditorWidget::WheelScroll(TScrollBarKind bar, int delta, int& remainder) {
  // One notch (120) scrolls the desktop's number of lines, or as many columns; a touchpad
  // sends fractions of a notch, which add up.
  remainder += delta;
  const int notches = remainder / 120;
  remainder -= notches * 120;
  const int steps = std::abs(notches) * std::max(1, QApplication::wheelScrollLines());
  // Away from the user (positive) is up, and to the left.
  for (int i = 0; i < steps; ++i)
    client_->ScrollRequest(bar, notches > 0 ? scLineUp : scLineDown, 0);
  if (steps > 0) client_->ScrollRequest(bar, scEndScroll, 0);
}

// --- The primary selection (X11) ---------------------------------------------------------------

void QelEditorWidget::NoteSelection() {
  if (client_ == nullptr || !QGuiApplication::clipboard()->supportsSelection()) return;
  const TSelectionEnds now = client_->SelectionEnds();
  if (now == notedSelection_) return;
  notedSelection_ = now;
  // Selected text is what a middle click anywhere on the desktop pastes. It is handed over
  // once the selection rests: extending a large one key by key copies it once, not per key.
  if (now.Held)
    primaryTimer_.start();
  else
    primaryTimer_.stop();
}

void QelEditorWidget::OfferSelection() {
  primaryTimer_.stop();
  if (client_ == nullptr || !client_->SelectionEnds().Held) return;
  offering_ = true;
  Handle([&] { primary_.SetText(client_->SelectionText()); });
  offering_ = false;
}

void QelEditorWidget::PastePrimaryAt(const QMouseEvent& event) {
  // Our own selection may not have been handed over yet.
  if (primaryTimer_.isActive()) OfferSelection();
  const TPoint at = ToTPoint(event.position());
  Handle([&] {
    TEventInputScope input(event.modifiers(), event.buttons());
    if (!hasFocus()) TakeFocus();
    client_->PasteAt(at, primary_);
  });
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
