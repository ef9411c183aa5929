#pragma once
// Pixel positions between Qt's events and the editor's client coordinates.

#include <QPointF>
#include <cmath>
#include <cstdint>

#include "Platform.h"

namespace zrv::qt {

// A pointer position as the client pixel it lies in.
inline TPoint ToTPoint(const QPointF& p) {
  return {static_cast<int32_t>(std::floor(p.x())), static_cast<int32_t>(std::floor(p.y()))};
}

}  // namespace zrv::qt
