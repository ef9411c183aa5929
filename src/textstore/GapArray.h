#pragma once
// An array with a movable gap: inserting or erasing near the previous change costs O(1)
// amortised, and element i is found in O(1). Storage grows with realloc, so a large array
// moves by remapping pages rather than by copying, and the gap costs no resident memory
// until it is used.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace zrv {

// GCC 12 reports impossible overflows in the memmoves below once they are inlined after
// Clear(); the sizes are bounded by the array's own capacity.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

template <typename T>
class TGapArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved with memmove");

 public:
  TGapArray() = default;
  ~TGapArray() { std::free(data_); }
  TGapArray(const TGapArray&) = delete;
  TGapArray& operator=(const TGapArray&) = delete;

  int32_t Size() const { return size_; }

  T& operator[](int32_t i) { return data_[i < gapStart_ ? i : i + GapLength()]; }
  const T& operator[](int32_t i) const { return data_[i < gapStart_ ? i : i + GapLength()]; }

  void Insert(int32_t i, T value) {  // by value: it may live in this array
    if (size_ == capacity_) Grow();
    MoveGapTo(i);
    data_[gapStart_++] = value;
    ++size_;
  }

  void Erase(int32_t i) {
    MoveGapTo(i);
    --size_;
  }

  void Clear() {
    size_ = 0;
    gapStart_ = 0;
  }

  // The two arrays trade their elements (and storage).
  void Swap(TGapArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(gapStart_, other.gapStart_);
  }

  // --- Reading in bulk -------------------------------------------------------------
  // The run of elements lying next to each other in memory that holds element i
  // (0..Size-1): all of them before the gap or all after it. `runStart` receives the index
  // of the run's first element. Valid until the next change.
  std::span<const T> RunOf(int32_t i, int32_t& runStart) const {
    if (i < gapStart_) {
      runStart = 0;
      return {data_, static_cast<size_t>(gapStart_)};
    }
    runStart = gapStart_;
    return {data_ + gapStart_ + GapLength(), static_cast<size_t>(size_ - gapStart_)};
  }

  // Calls f(element) for every element in order.
  template <typename F>
  void ForEach(F&& f) {
    for (int32_t i = 0; i < gapStart_; ++i) f(data_[i]);
    for (int32_t i = gapStart_ + GapLength(); i < capacity_; ++i) f(data_[i]);
  }

 private:
  int32_t GapLength() const { return capacity_ - size_; }

  void MoveGapTo(int32_t i) {
    const auto gap = static_cast<size_t>(GapLength());
    if (i < gapStart_) {
      const auto n = static_cast<size_t>(gapStart_ - i);
      std::memmove(data_ + i + gap, data_ + i, sizeof(T) * n);
    } else if (i > gapStart_) {
      const auto n = static_cast<size_t>(i - gapStart_);
      std::memmove(data_ + gapStart_, data_ + gapStart_ + gap, sizeof(T) * n);
    }
    gapStart_ = i;
  }

  // Grows with the gap at the end, so realloc keeps every element in place.
  void Grow() {
    MoveGapTo(size_);
    const int32_t newCapacity = capacity_ < 16 ? 16 : capacity_ + capacity_ / 2;
    void* grown = std::realloc(data_, sizeof(T) * static_cast<size_t>(newCapacity));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<T*>(grown);
    capacity_ = newCapacity;
  }

  T* data_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t gapStart_ = 0;
};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace zrv
