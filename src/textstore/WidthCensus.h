#pragma once
// How many paragraphs take each display width: kept with every change, so that the width of
// the widest paragraph is known at once, also after the widest one got shorter.

#include <cstdint>
#include <map>

namespace zrv {

class TWidthCensus {
 public:
  void Add(int32_t width) { ++counts_[width]; }
  // Forgets one paragraph of `width`; one that was never added is ignored.
  void Remove(int32_t width);
  void Replace(int32_t before, int32_t after);
  void Clear() { counts_.clear(); }
  void Swap(TWidthCensus& other) noexcept { counts_.swap(other.counts_); }
  // Display columns of the widest paragraph counted (0 when none is).
  int32_t Widest() const { return counts_.empty() ? 0 : counts_.rbegin()->first; }

 private:
  std::map<int32_t, int32_t> counts_;  // width → paragraphs of that width (never 0)
};

}  // namespace zrv
