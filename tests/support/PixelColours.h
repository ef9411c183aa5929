#pragma once
// Reading colours back from a grabbed window or screen, for tests that look at pixels:
// antialiased glyph edges blend into the background, so colours are compared with a margin.

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <cstdlib>

#include "QtCanvas.h"

namespace zrv::test {

inline QColor QtColour(TColor rgb) {
  return qt::ToQColor(rgb);
}

inline bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue()) <=
         24;
}

// Pixels of a rectangle of `image` close to `colour`.
inline int32_t PixelsLike(const QImage& image, const QRect& r, QColor colour) {
  int32_t n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      n += Near(QColor(image.pixel(x, y)), colour);
  return n;
}

}  // namespace zrv::test
