#pragma once
// The editor's window on the desktop: a scroll area that hosts one editor (any
// IControlHostClient), paints it through a QPainter, drives real scroll bars from the editor's ranges, and turns Qt's
// keyboard, input-method, mouse and focus events into the editor's input. On X11 it also
// keeps the primary selection: selected text is offered to the desktop, and a middle click
// pastes what is selected anywhere. Selected text can be dragged (within the editor, or to
// another program), and text dropped from elsewhere goes in where it lands.

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QKeySequence>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <cstdint>
#include <utility>

#include "CaretSurface.h"
#include "EventGuard.h"
#include "Platform.h"
#include "QtClipboard.h"

class QAction;

namespace zrv::qt {

class QelEditorWidget : public QAbstractScrollArea, public IControlHost, public ICaretSurface {
  Q_OBJECT

 public:
  // Creates the editor's window: the editor is attached here and detached when the widget
  // goes. The editor must outlive the widget. Raises what the editor raises when its window
  // cannot be created (no controller).
  explicit QelEditorWidget(IControlHostClient& editor, QWidget* parent = nullptr);
  ~QelEditorWidget() override;

  // --- IControlHost ---
  void SetClient(IControlHostClient* client) override;
  void SetBorder(bool single) override;
  TRect ClientRect() const override;
  void Invalidate(const TRect& rect) override;
  void UpdateNow() override;
  void ScrollRect(const TRect& rect, int32_t dx, int32_t dy, const TRect& clip) override;
  void SetRedraw(bool on) override;
  void SetScrollRange(TScrollBarKind bar, int32_t min, int32_t max, bool redraw) override;
  void SetScrollPos(TScrollBarKind bar, int32_t position, bool redraw) override;
  bool HasFocus() const override { return hasFocus(); }
  void TakeFocus() override;
  void PostMessage(const TPostedMessage& message) override;
  void CaptureMouse() override { captured_ = true; }
  void ReleaseMouse() override;
  void SetCursor(TCursorKind cursor) override;
  void Beep() override;

  // How often the window was painted and the area of the last paint (client pixels), for
  // the tests and measurements that check what a change repaints.
  int32_t PaintCount() const { return paintCount_; }
  QRect LastPaintRect() const { return lastPaint_; }
  // While a drag holds the button outside the window, the last pointer position is sent
  // again at this interval, so that the selection scrolls on.
  static constexpr int kDragRepeatMs = 25;
  // While dragged text hovers within about a row of an edge that the text goes on beyond,
  // the text scrolls that way once per interval: a row or column at the margin's inner
  // side, up to the fastest count at the edge.
  static constexpr int kDropScrollMs = 50;
  static constexpr int kDropScrollFastest = 4;
  // Selected text becomes the primary selection once the selection has not changed for
  // this long (X11 only).
  static constexpr int kPrimarySelectionDelayMs = 100;
  // --- ICaretSurface ---
  QWidget* CaretViewport() override { return viewport(); }
  // The caret was moved: an input method's window follows it.
  void CaretMoved() override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  // The user asks for a larger (steps > 0) or smaller view of the text: the wheel turned
  // with Ctrl held, one step per notch. The owner decides what a step is.
  void ZoomRequested(int steps);

 protected:
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The editor scrolls its own pixels; the scroll area must not move the viewport.
  void scrollContentsBy(int, int) override {}

 private:
  // Runs `action` through the event guard, with the event's modifiers and buttons as the
  // live keyboard state.
  template <class F>
  void Handle(F&& action);
  bool ShortcutOverride(QKeyEvent& event);
  // The key as its Latin letter with the same modifiers, for a key whose letter comes from
  // its place (a non-Latin layout); empty for any other key.
  static QKeySequence LatinKeys(const QKeyEvent& event);
  QAction* EnabledMenuEntry(const QKeySequence& keys) const;
  bool TriggerMenuEntryOfLatinKeys(const QKeyEvent& event);
  QRect CaretRectangle() const;
  void PaintClient(QPainter& painter, const QRect& area);
  void TypeCharacters(const QString& text);
  void WheelScroll(TScrollBarKind bar, int delta, int& remainder);
  // Starts handing the selection over as the primary selection when it changed.
  void NoteSelection();
  void OfferSelection();
  void PastePrimaryAt(const QMouseEvent& event);
  void ScrollBarAction(TScrollBarKind bar, int action);
  void ScrollBarReleased(TScrollBarKind bar);
  void ApplyScrollBarVisibility(TScrollBarKind bar, bool visible);
  void ReportClientSize();
  void RepeatDragStep();
  // Ends a drag whose button release never reached the window.
  void EndLostDrag(TPoint at);

  // --- Dragging selected text (QelEditorWidgetDrag.cpp) ---
  // A press of the left button on the selection waits: moving on starts a drag of the
  // text, letting go is a click there.
  bool HoldOnSelection(const QMouseEvent& event);
  bool DragFromSelection(const QMouseEvent& event);
  bool ReleaseOnSelection(const QMouseEvent& event);
  void StartTextDrag();
  // Whether the text the event carries may be dropped here, with the caret on its place.
  bool OfferDrop(QDropEvent& event);
  // Scrolls on while a drag hovers near an edge, the drop caret following the text.
  void FollowDragToEdge(QPoint at);
  void DropScrollStep();
  // Rows (y) and columns (x) a tick scrolls, negative toward the top or left; none away
  // from the edges or where the text ends.
  QPoint DropScrollSpeed() const;
  void ZoomByWheel(int delta);

  IControlHostClient* client_ = nullptr;
  // Bumped whenever the client changes, so that messages posted to an earlier one are
  // dropped as a new window would never have received them.
  uint32_t generation_ = 0;
  QRegion pending_;  // marked areas not painted yet
  bool painting_ = false;
  bool captured_ = false;
  bool settingBar_ = false;  // our own changes to a scroll bar, not the user's
  QSize reportedSize_;
  QPoint dragPos_;
  QTimer dragTimer_;
  QTimer dropScrollTimer_;
  QPoint dropPos_;  // where a drag hovers, in viewport pixels
  int wheelRemainder_ = 0;
  int wheelRemainderX_ = 0;
  TSelectionEnds notedSelection_;
  QTimer primaryTimer_;
  bool offering_ = false;  // our own change of the primary selection under way
  TQtClipboard primary_{QClipboard::Selection};
  bool pressOnSelection_ = false;
  QPoint pressPos_;
  int zoomRemainder_ = 0;
  int32_t paintCount_ = 0;
  QRect lastPaint_;
};

template <class F>
void QelEditorWidget::Handle(F&& action) {
  Guarded(this, std::forward<F>(action));
}

}  // namespace zrv::qt
