#pragma once
// The one caret of the focused editor window, drawn by the window itself over its text and
// blinking at the application's cursor flash time.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include "CaretSurface.h"
#include "Platform.h"

class QPainter;

namespace zrv::qt {

class TQtSystemCaret final : public QObject, public ISystemCaret {
  Q_OBJECT

 public:
  TQtSystemCaret();

  void Create(IControlHost& window, int32_t width, int32_t height, bool gray) override;
  void CreateFromBitmap(IControlHost& window, const TBitmap& bitmap) override;
  void Destroy() override;
  void Show() override;
  void Hide() override;
  void Move(int32_t x, int32_t y) override;
  // Milliseconds of each phase, shown and hidden; 0 keeps the caret steady.
  uint32_t BlinkTime() const override { return blinkTime_; }
  void SetBlinkTime(uint32_t milliseconds) override;

  // Draws the caret into a paint of `window` when it belongs there and is in its shown
  // phase. The caret inverts what lies under it (half-way for a grey one), as a caret
  // always has, so that the character under a block caret stays readable.
  void PaintOn(QPainter& painter, const ICaretSurface& window) const;
  // Where the caret is, in client pixels; empty when it has no window.
  QRect Rect() const;
  // Whether the caret is in `window`, shown (in either blink phase).
  bool ShownIn(const ICaretSurface& window) const;
  // Whether it is in `window` at all.
  bool BelongsTo(const ICaretSurface& window) const { return Window() == &window; }
  // A gray caret.
  bool Gray() const { return gray_; }
  // Where the caret is drawn, in client pixels, on a device with `scale` device pixels to
  // a client pixel: a block where Rect() says, a thin line as wide as it is in device pixels.
  QRectF DeviceRect(qreal scale) const;

 private:
  // Carets up to this wide are lines between two characters.
  static constexpr int kThinWidth = 4;

  void Created(IControlHost& window);
  void Repaint() const;
  // The caret shows at once after a move or show, and blinks from there.
  void RestartBlink();
  void Blink();

  // The window, or null once its widget is gone.
  ICaretSurface* Window() const { return viewport_ ? window_ : nullptr; }

  ICaretSurface* window_ = nullptr;
  QPointer<QWidget> viewport_;  // the window's, watched so that a closed window is let go
  QRect rect_;
  bool gray_ = false;
  QImage image_;  // a bitmap caret's picture; null for a block
  bool shown_ = false;
  bool phaseOn_ = true;
  uint32_t blinkTime_;
  QTimer timer_;
};

}  // namespace zrv::qt
