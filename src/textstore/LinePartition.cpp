#include "LinePartition.h"

namespace zrv {

int32_t TLinePartition::ParaOfLine(int32_t line) const {
  // The last paragraph whose first line is at or before `line`.
  int32_t lo = 0, hi = ParaCount();
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (StartOf(mid) <= line) lo = mid;
    else hi = mid;
  }
  return lo;
}

void TLinePartition::ApplyStepThrough(int32_t para) {
  if (stepDelta_ == 0) {
    if (para > stepPara_) stepPara_ = para;
    return;
  }
  for (int32_t i = stepPara_ + 1; i <= para; ++i) starts_[i] += stepDelta_;
  if (para > stepPara_) stepPara_ = para;
}

void TLinePartition::AddLines(int32_t para, int32_t delta) {
  if (delta == 0) return;
  if (stepDelta_ == 0) {
    stepPara_ = para;
    stepDelta_ = delta;
    return;
  }
  if (para >= stepPara_) {
    ApplyStepThrough(para);
    stepDelta_ += delta;
    return;
  }
  const int32_t last = ParaCount();
  if (stepPara_ - para <= last - stepPara_) {
    // Move the step back: entries in (para, stepPara_] are exact now and take the
    // combined step from here on.
    for (int32_t i = para + 1; i <= stepPara_; ++i) starts_[i] -= stepDelta_;
    stepDelta_ += delta;
  } else {
    ApplyStepThrough(last);
    stepDelta_ = delta;
  }
  stepPara_ = para;
}

void TLinePartition::InsertPara(int32_t para, int32_t lines) {
  ApplyStepThrough(para);
  starts_.Insert(para, starts_[para]);
  ++stepPara_;
  AddLines(para, lines);
}

void TLinePartition::RemovePara(int32_t para) {
  AddLines(para, -LinesOf(para));
  ApplyStepThrough(para + 1);
  starts_.Erase(para + 1);
  --stepPara_;
}

}  // namespace zrv
