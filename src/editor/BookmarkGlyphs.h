#pragma once
// The images of the ten bookmarks, shown in the left margin beside the lines that hold them.

#include "Platform.h"

namespace zrv {

inline constexpr int32_t kBookmarkGlyphSize = 12;

// A strip of ten 12 x 12 tiles side by side; tile i shows the digit i in black on light
// grey, raised by a white top and left edge and a dark grey bottom and right edge.
const TBitmap& BookmarkGlyphs();

}  // namespace zrv
