/*
 * Keeps detached nodes in a slot vector with a parallel live flag. Freed slots go on a free list
 * and are handed out again, so a handle may later name another node.
 */
#include "DetachedParas.h"

#include <stdexcept>

namespace zrv {

TDetachedParas::~TDetachedParas() {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (live_[i]) slots_[i].Release(alloc_);
}

uint32_t TDetachedParas::Keep(const TParaNode& node) {
  uint32_t handle;
  if (!free_.empty()) {
    handle = free_.back();
    free_.pop_back();
    slots_[handle] = node;
  } else {
    handle = static_cast<uint32_t>(slots_.size());
    slots_.push_back(node);
    live_.push_back(false);
  }
  live_[handle] = true;
  return handle;
}

TParaNode TDetachedParas::Take(uint32_t handle) {
  if (!Holds(handle)) throw std::logic_error("undo history refers to a paragraph it does not hold");
  // The slot is freed without Release, since the node now belongs to the caller.
  live_[handle] = false;
  free_.push_back(handle);
  return slots_[handle];
}

void TDetachedParas::Destroy(uint32_t handle) noexcept {
  if (!Holds(handle)) return;
  slots_[handle].Release(alloc_);
  live_[handle] = false;
  free_.push_back(handle);
}

}  // namespace zrv
