#include "QtSystemCaret.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zrv::qt {

TQtSystemCaret::TQtSystemCaret()
    : blinkTime_(static_cast<uint32_t>(std::max(0, QApplication::cursorFlashTime() / 2))) {
  connect(&timer_, &QTimer::timeout, this, &TQtSystemCaret::Blink);
}

void TQtSystemCaret::Create(IControlHost& window, int32_t width, int32_t height, bool gray) {
  Destroy();
  rect_ = QRect(0, 0, std::max(1, width), std::max(1, height));
  gray_ = gray;
  image_ = QImage();
  Created(window);
}

void TQtSystemCaret::CreateFromBitmap(IControlHost& window, const TBitmap& bitmap) {
  Destroy();
  rect_ = QRect(0, 0, std::max(1, bitmap.Width), std::max(1, bitmap.Height));
  gray_ = false;
  if (!bitmap.Empty()) {
    image_ = QImage(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width,
                    bitmap.Height, bitmap.Width * 4, QImage::Format_ARGB32)
                 .copy();
  }
  Created(window);
}

void TQtSystemCaret::Created(IControlHost& window) {
  // Only an editor window can show the caret; any other host keeps it unseen.
  window_ = dynamic_cast<ICaretSurface*>(&window);
  viewport_ = window_ ? window_->CaretViewport() : nullptr;
  shown_ = false;  // a new caret starts hidden
}

void TQtSystemCaret::Destroy() {
  Repaint();
  timer_.stop();
  window_ = nullptr;
  viewport_ = nullptr;
  shown_ = false;
}

void TQtSystemCaret::Show() {
  shown_ = true;
  RestartBlink();
}

void TQtSystemCaret::Hide() {
  Repaint();
  shown_ = false;
  timer_.stop();
}

void TQtSystemCaret::Move(int32_t x, int32_t y) {
  // A caret scrolled out of view is sent far outside every window; it is kept just
  // outside instead, where it draws nothing and its rectangle cannot overflow.
  constexpr int32_t kFar = 1 << 20;
  x = std::clamp(x, -kFar, kFar);
  y = std::clamp(y, -kFar, kFar);
  if (rect_.topLeft() == QPoint(x, y)) return;
  Repaint();
  rect_.moveTo(x, y);
  RestartBlink();
  if (ICaretSurface* window = Window()) window->CaretMoved();
}

void TQtSystemCaret::SetBlinkTime(uint32_t milliseconds) {
  blinkTime_ = milliseconds;
  RestartBlink();
}

void TQtSystemCaret::RestartBlink() {
  phaseOn_ = true;
  Repaint();
  if (shown_ && Window() && blinkTime_ > 0)
    timer_.start(static_cast<int>(blinkTime_));
  else
    timer_.stop();
}

void TQtSystemCaret::Blink() {
  phaseOn_ = !phaseOn_;
  Repaint();
}

void TQtSystemCaret::Repaint() const {
  if (Window() && shown_) viewport_->update(rect_);
}

QRect TQtSystemCaret::Rect() const {
  return Window() ? rect_ : QRect();
}

bool TQtSystemCaret::ShownIn(const ICaretSurface& window) const {
  return Window() == &window && shown_;
}

void TQtSystemCaret::PaintOn(QPainter& painter, const ICaretSurface& window) const {
  if (!ShownIn(window) || !phaseOn_) return;
  painter.save();
  painter.setClipping(false);
  painter.setCompositionMode(QPainter::CompositionMode_Difference);
  if (!image_.isNull())
    painter.drawImage(rect_.topLeft(), image_);
  else
    painter.fillRect(DeviceRect(painter.device()->devicePixelRatioF()),
                     gray_ ? QColor(128, 128, 128) : QColor(Qt::white));
  painter.restore();
}

QRectF TQtSystemCaret::DeviceRect(qreal scale) const {
  const QRectF whole(rect_);
  if (scale <= 1 || rect_.width() > kThinWidth) return whole;
  // A thin line keeps its width in device pixels and its middle where the window put it,
  // snapped to whole device pixels: scaled up with the rest, it would reach into the
  // character before it.
  const qreal middle = (rect_.left() + rect_.width() / 2.0) * scale;
  const qreal left = std::round(middle - rect_.width() / 2.0);
  return {left / scale, whole.top(), rect_.width() / scale, whole.height()};
}

}  // namespace zrv::qt
