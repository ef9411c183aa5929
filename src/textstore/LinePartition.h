#pragma once
// The first display line of every paragraph, as a prefix sum that stays cheap to update.
//
// Entry i (0-based) is the number of display lines before paragraph i; entry ParaCount is
// the total. When a paragraph's line count changes, every later entry changes by the same
// amount: that step is recorded once and applied lazily, entry by entry, as later changes
// move through the text, so edits near each other cost little and a lookup stays a binary
// search.

#include <cstdint>

#include "GapArray.h"

namespace zrv {

class TLinePartition {
 public:
  TLinePartition() { starts_.Insert(0, 0); }

  int32_t ParaCount() const { return starts_.Size() - 1; }
  int32_t TotalLines() const { return StartOf(ParaCount()); }

  // Lines before paragraph `para` (0-based, 0..ParaCount).
  int32_t StartOf(int32_t para) const {
    return starts_[para] + (para > stepPara_ ? stepDelta_ : 0);
  }
  int32_t LinesOf(int32_t para) const { return StartOf(para + 1) - StartOf(para); }

  // The 0-based paragraph that holds 0-based display line `line`.
  int32_t ParaOfLine(int32_t line) const;

  // A paragraph of `lines` lines becomes paragraph `para` (0-based).
  void InsertPara(int32_t para, int32_t lines);
  void RemovePara(int32_t para);
  // Paragraph `para` gained (or lost) `delta` lines.
  void AddLines(int32_t para, int32_t delta);
  // Lays the partition out anew for `count` paragraphs of linesOf(i) lines each.
  template <typename F>
  void Rebuild(int32_t count, F linesOf) {
    starts_.Clear();
    int32_t sum = 0;
    starts_.Insert(0, 0);
    for (int32_t i = 0; i < count; ++i) starts_.Insert(i + 1, sum += linesOf(i));
    stepPara_ = 0;
    stepDelta_ = 0;
  }

 private:
  // Makes entries 0..para exact.
  void ApplyStepThrough(int32_t para);

  TGapArray<int32_t> starts_;
  int32_t stepPara_ = 0;   // entries after this one still lack stepDelta_
  int32_t stepDelta_ = 0;
};

}  // namespace zrv
