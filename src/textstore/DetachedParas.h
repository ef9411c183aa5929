#pragma once
// Paragraphs that are out of the text and kept by the undo history.
//
// An undo record refers to such a paragraph by a 32-bit handle. The store owns every node
// it holds and releases them all when it goes.

#include <cstdint>
#include <vector>

#include "ParaNode.h"

namespace zrv {

class TDetachedParas {
 public:
  static constexpr uint32_t kNoHandle = 0xFFFFFFFFu;

  explicit TDetachedParas(TTextAllocator& alloc) : alloc_(alloc) {}
  ~TDetachedParas();
  TDetachedParas(const TDetachedParas&) = delete;
  TDetachedParas& operator=(const TDetachedParas&) = delete;

  // Takes ownership of `node` and returns its handle.
  uint32_t Keep(const TParaNode& node);
  // Hands the node back to the caller, who owns it from now on.
  TParaNode Take(uint32_t handle);
  // Frees the node; an unknown handle is ignored.
  void Destroy(uint32_t handle) noexcept;
  bool Holds(uint32_t handle) const { return handle < live_.size() && live_[handle]; }
  int32_t Count() const { return static_cast<int32_t>(slots_.size() - free_.size()); }

 private:
  TTextAllocator& alloc_;
  std::vector<TParaNode> slots_;
  std::vector<bool> live_;
  std::vector<uint32_t> free_;
};

}  // namespace zrv
