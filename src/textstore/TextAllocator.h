#pragma once
// Memory for paragraph text and line-start arrays.
//
// A large file holds millions of short paragraphs. A heap block per paragraph would cost
// its header and alignment on top of every line, so small blocks come from big chunks,
// sorted into size classes of 8 bytes with a free list each; large blocks go to the heap.
// The caller always knows a block's size (it is the node's capacity), so blocks carry
// no header of their own.
//
// Loaded text that needs no buffer of its own is kept apart, back to back in large
// blocks, without padding or terminator: it is never changed and never freed before the
// allocator goes.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <string_view>
#include <vector>

namespace zrv {

class TTextAllocator {
 public:
  // `firstChunkBytes`: the first chunk and the first block of loaded text (at least
  // kSmallMax is used); later ones double up to kMaxChunkBytes.
  explicit TTextAllocator(size_t firstChunkBytes = kFirstChunkBytes);
  ~TTextAllocator();
  TTextAllocator(const TTextAllocator&) = delete;
  TTextAllocator& operator=(const TTextAllocator&) = delete;

  // Returns a block of `bytes` bytes (bytes > 0); throws std::bad_alloc when none can be had.
  // Loading allocates once per line, so the common case stays inline.
  void* Allocate(size_t bytes) {
    if (bytes <= kSmallMax && bytes <= limit_ - std::min(limit_, inUse_)) {
      const size_t cls = (bytes + kGranule - 1) / kGranule;
      if (FreeBlock* head = freeLists_[cls]) {
        freeLists_[cls] = head->next;
        inUse_ += bytes;
        return head;
      }
      const size_t size = cls * kGranule;
      if (chunkLeft_ >= size) {
        void* block = chunkPos_;
        chunkPos_ += size;
        chunkLeft_ -= size;
        inUse_ += bytes;
        return block;
      }
    }
    return AllocateSlow(bytes);
  }
  // The same without the limit: for a copy of text the allocator holds already.
  void* AllocateHeld(size_t bytes);
  // Gives back a block obtained from Allocate with the same size.
  void Release(void* block, size_t bytes) noexcept;
  // The two allocators trade every block they handed out, and their free room; each keeps
  // its own limit.
  void Swap(TTextAllocator& other) noexcept {
    chunks_.swap(other.chunks_);
    std::swap(chunkPos_, other.chunkPos_);
    std::swap(chunkLeft_, other.chunkLeft_);
    std::swap(nextChunkBytes_, other.nextChunkBytes_);
    loadedBlocks_.swap(other.loadedBlocks_);
    std::swap(loadedPos_, other.loadedPos_);
    std::swap(loadedLeft_, other.loadedLeft_);
    std::swap(nextLoadedBytes_, other.nextLoadedBytes_);
    std::swap(freeLists_, other.freeLists_);
    std::swap(inUse_, other.inUse_);
    std::swap(heapBlocks_, other.heapBlocks_);
  }

  // Keeps a copy of loaded text `s` (not empty) until the allocator goes; throws
  // std::bad_alloc when none can be had.
  const char* KeepLoaded(std::string_view s) {
    if (s.size() <= loadedLeft_ && s.size() <= limit_ - std::min(limit_, inUse_)) {
      char* kept = loadedPos_;
      std::memcpy(kept, s.data(), s.size());
      loadedPos_ += s.size();
      loadedLeft_ -= s.size();
      inUse_ += s.size();
      return kept;
    }
    return KeepLoadedSlow(s);
  }

  // Whether a block of `bytes` bytes comes from the chunks (and so goes away with them).
  static bool FromChunks(size_t bytes) { return bytes <= kSmallMax; }

  // Caps the bytes handed out at once (blocks in use); an allocation beyond it fails as if
  // memory had run out. Lets a host bound a text's memory, and tests reach the
  // out-of-memory paths.
  void SetLimit(size_t bytes) { limit_ = bytes; }
  size_t BytesInUse() const { return inUse_; }
  // Blocks in use that did not come from the chunks.
  size_t HeapBlocks() const { return heapBlocks_; }

 private:
  static constexpr size_t kGranule = 8;
  static constexpr size_t kSmallMax = 512;
  // Chunks start small, so that a short text stays small, and double up to a size at which
  // the system can back them with large pages.
  static constexpr size_t kFirstChunkBytes = 64 * 1024;
  static constexpr size_t kMaxChunkBytes = 4 * 1024 * 1024;

  struct FreeBlock {
    FreeBlock* next;
  };

  void* AllocateSlow(size_t bytes);
  const char* KeepLoadedSlow(std::string_view s);
  void* AllocateSmall(size_t bytes);

  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  std::byte* chunkPos_ = nullptr;
  size_t chunkLeft_ = 0;
  size_t nextChunkBytes_;
  std::vector<std::unique_ptr<char[]>> loadedBlocks_;
  char* loadedPos_ = nullptr;
  size_t loadedLeft_ = 0;
  size_t nextLoadedBytes_;
  FreeBlock* freeLists_[kSmallMax / kGranule + 1] = {};
  size_t inUse_ = 0;
  size_t heapBlocks_ = 0;
  size_t limit_ = static_cast<size_t>(-1);
};

}  // namespace zrv
