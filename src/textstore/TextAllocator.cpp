/*
 * Small blocks come from doubling chunks or per-class free lists, larger ones from malloc, and
 * loaded text from blocks of its own; each path checks the limit against bytes in use first and
 * throws std::bad_alloc on failure.
 */
#include "TextAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace zrv {

// At least kSmallMax, so any small block fits a fresh chunk; loaded blocks start at the same size.
TTextAllocator::TTextAllocator(size_t firstChunkBytes)
    : nextChunkBytes_(std::clamp(firstChunkBytes, kSmallMax, kMaxChunkBytes)),
      nextLoadedBytes_(nextChunkBytes_) {}
TTextAllocator::~TTextAllocator() = default;

void* TTextAllocator::AllocateSlow(size_t bytes) {
  // Tested as a subtraction, after bytes > limit_, so inUse_ + bytes cannot overflow.
  if (bytes > limit_ || inUse_ > limit_ - bytes) throw std::bad_alloc();
  void* block = bytes <= kSmallMax ? AllocateSmall(bytes) : std::malloc(bytes);
  if (!block) throw std::bad_alloc();
  if (bytes > kSmallMax) ++heapBlocks_;
  inUse_ += bytes;
  return block;
}

void* TTextAllocator::AllocateHeld(size_t bytes) {
  const size_t limit = limit_;
  // The old limit is restored on both the returning and the throwing path.
  limit_ = static_cast<size_t>(-1);
  void* block = nullptr;
  try {
    block = Allocate(bytes);
  } catch (...) {
    limit_ = limit;
    throw;
  }
  limit_ = limit;
  return block;
}

const char* TTextAllocator::KeepLoadedSlow(std::string_view s) {
  if (s.size() > limit_ || inUse_ > limit_ - s.size()) throw std::bad_alloc();
  if (s.size() > loadedLeft_) {
    // The tail of the old block stays unused; a block is many thousand lines long.
    const size_t bytes = std::max(nextLoadedBytes_, s.size());
    loadedBlocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    loadedPos_ = loadedBlocks_.back().get();
    loadedLeft_ = bytes;
    nextLoadedBytes_ = std::min(nextLoadedBytes_ * 2, kMaxChunkBytes);
  }
  return KeepLoaded(s);
}

void* TTextAllocator::AllocateSmall(size_t bytes) {
  // Rounds up to 8-byte classes: a 13-byte request is class 2 and takes 16 bytes.
  const size_t cls = (bytes + kGranule - 1) / kGranule;
  if (FreeBlock* head = freeLists_[cls]) {
    freeLists_[cls] = head->next;
    return head;
  }
  const size_t size = cls * kGranule;
  if (chunkLeft_ < size) {
    // The tail of the old chunk is too small for this class; keep it for smaller ones.
    while (chunkLeft_ >= kGranule) {
      // Each piece goes to the largest class that fits: a 20-byte tail yields one 16-byte block,
      // and the last 4 bytes stay unused.
      const size_t tailCls = std::min(chunkLeft_, kSmallMax) / kGranule;
      auto* tail = reinterpret_cast<FreeBlock*>(chunkPos_);
      tail->next = freeLists_[tailCls];
      freeLists_[tailCls] = tail;
      chunkPos_ += tailCls * kGranule;
      chunkLeft_ -= tailCls * kGranule;
    }
    chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(nextChunkBytes_));
    chunkPos_ = chunks_.back().get();
    chunkLeft_ = nextChunkBytes_;
    nextChunkBytes_ = std::min(nextChunkBytes_ * 2, kMaxChunkBytes);
  }
  void* block = chunkPos_;
  chunkPos_ += size;
  chunkLeft_ -= size;
  return block;
}

void TTextAllocator::Release(void* block, size_t bytes) noexcept {
  if (!block) return;
  inUse_ -= bytes;
  if (bytes > kSmallMax) {
    std::free(block);
    --heapBlocks_;
    return;
  }
  // Same rounding as AllocateSmall, so a block freed with its allocation size rejoins its class.
  const size_t cls = (bytes + kGranule - 1) / kGranule;
  auto* fb = static_cast<FreeBlock*>(block);
  fb->next = freeLists_[cls];
  freeLists_[cls] = fb;
}

}  // namespace zrv
