/*
 * Removes widths from the census and replaces them, erasing any width whose count reaches zero so
 * that the largest key is always a width some paragraph has.
 */
#include "WidthCensus.h"

namespace zrv {

void TWidthCensus::Remove(int32_t width) {
  const auto it = counts_.find(width);
  if (it == counts_.end()) return;
  if (--it->second == 0) counts_.erase(it);
}

void TWidthCensus::Replace(int32_t before, int32_t after) {
  // An unchanged width needs no removal or insertion in the map.
  if (before == after) return;
  Remove(before);
  Add(after);
}

}  // namespace zrv
