#pragma once
// What the drawn caret needs of the window it sits in: the widget it invalidates while it
// blinks, and a word when it has moved (the input method follows it). The editor widget is
// one; keeping the caret to this much keeps the services apart from the widget.

class QWidget;

namespace zrv::qt {

class ICaretSurface {
 public:
  virtual ~ICaretSurface() = default;
  // The widget the caret is drawn on (its coordinates are the caret's).
  virtual QWidget* CaretViewport() = 0;
  virtual void CaretMoved() = 0;
};

}  // namespace zrv::qt
