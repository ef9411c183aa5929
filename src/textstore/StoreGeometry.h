#pragma once
// Sizes of the blocks the text store is built from.
//
// The defaults suit texts of any size. Tests choose small ones as well, so that a short
// text already spans many blocks of the line index and many chunks of the allocator.

#include <cstddef>
#include <cstdint>

namespace zrv {

struct TStoreGeometry {
  // Most paragraphs in one block of the line index (at least 2).
  int32_t ParasPerLineBlock = 64;
  // The allocator's first chunk of small blocks and first block of loaded text; later
  // ones double up to a few MiB.
  size_t FirstChunkBytes = 64 * 1024;
};

}  // namespace zrv
