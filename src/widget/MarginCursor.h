#pragma once
// The mouse cursor over the left margin: a white arrow with a black outline pointing up and
// to the right, 32 x 32 pixels, its hot spot at the tip (31, 0). Drawn in code.

#include <QCursor>

namespace zrv::qt {

QCursor MarginCursor();

}  // namespace zrv::qt
