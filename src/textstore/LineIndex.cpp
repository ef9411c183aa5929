#include "LineIndex.h"

#include <bit>

namespace zrv {

namespace {
constexpr int32_t LowBit(int32_t i) { return i & -i; }
// Blocks built in one go are left partly empty, so that insertions do not split at once.
constexpr int32_t kBuildBlock = TLineIndex::kMaxBlock * 3 / 4;
}  // namespace

void TLineIndex::Clear() {
  std::vector<TCounts>().swap(blocks_);
  std::vector<TCounts>().swap(tree_);
  totalParas_ = 0;
  totalLines_ = 0;
}

void TLineIndex::Rebuild() {
  blocks_.clear();
  totalParas_ = paras_.Size();
  totalLines_ = 0;
  for (int32_t first = 0; first < totalParas_; first += kBuildBlock) {
    TCounts block;
    const int32_t end = std::min(first + kBuildBlock, totalParas_);
    for (int32_t p = first; p < end; ++p) block.Lines += paras_[p].LineCount();
    block.Paras = end - first;
    totalLines_ += block.Lines;
    blocks_.push_back(block);
  }
  BuildTree();
}

void TLineIndex::BuildTree() {
  const auto n = static_cast<int32_t>(blocks_.size());
  tree_.assign(static_cast<size_t>(n) + 1, TCounts{});
  for (int32_t i = 1; i <= n; ++i) {
    tree_[i].Paras += blocks_[i - 1].Paras;
    tree_[i].Lines += blocks_[i - 1].Lines;
    const int32_t parent = i + LowBit(i);
    if (parent <= n) {
      tree_[parent].Paras += tree_[i].Paras;
      tree_[parent].Lines += tree_[i].Lines;
    }
  }
}

int32_t TLineIndex::HighestStep() const {
  const auto n = static_cast<uint32_t>(blocks_.size());
  return n ? static_cast<int32_t>(std::bit_floor(n)) : 0;
}

void TLineIndex::Add(int32_t block, int32_t paras, int32_t lines) {
  blocks_[block].Paras += paras;
  blocks_[block].Lines += lines;
  const auto n = static_cast<int32_t>(blocks_.size());
  for (int32_t i = block + 1; i <= n; i += LowBit(i)) {
    tree_[i].Paras += paras;
    tree_[i].Lines += lines;
  }
  totalParas_ += paras;
  totalLines_ += lines;
}

TLineIndex::TBlockAt TLineIndex::BlockOfPara(int32_t para) const {
  // The last block whose first paragraph is at or before `para`; a paragraph just past the
  // end belongs to the last block.
  TBlockAt at;
  int32_t pos = 0;
  const auto n = static_cast<int32_t>(blocks_.size());
  for (int32_t step = HighestStep(); step > 0; step >>= 1) {
    const int32_t next = pos + step;
    if (next <= n && at.Before.Paras + tree_[next].Paras <= para) {
      pos = next;
      at.Before.Paras += tree_[next].Paras;
      at.Before.Lines += tree_[next].Lines;
    }
  }
  if (pos == n && n > 0) {
    // `para` is the end: step back into the last block.
    pos = n - 1;
    at.Before.Paras -= blocks_[pos].Paras;
    at.Before.Lines -= blocks_[pos].Lines;
  }
  at.Block = pos;
  return at;
}

int32_t TLineIndex::StartOf(int32_t para) const {
  if (para >= totalParas_) return totalLines_;
  const TBlockAt at = BlockOfPara(para);
  int32_t lines = at.Before.Lines;
  for (int32_t p = at.Before.Paras; p < para; ++p) lines += paras_[p].LineCount();
  return lines;
}

TLineIndex::TLineAt TLineIndex::ParaOfLine(int32_t line) const {
  int32_t pos = 0;
  TCounts before;
  const auto n = static_cast<int32_t>(blocks_.size());
  for (int32_t step = HighestStep(); step > 0; step >>= 1) {
    const int32_t next = pos + step;
    if (next <= n && before.Lines + tree_[next].Lines <= line) {
      pos = next;
      before.Paras += tree_[next].Paras;
      before.Lines += tree_[next].Lines;
    }
  }
  int32_t para = before.Paras;
  int32_t rest = line - before.Lines;
  const int32_t last = totalParas_ - 1;
  while (para < last && rest >= paras_[para].LineCount()) rest -= paras_[para++].LineCount();
  return {para, rest + 1};
}

void TLineIndex::InsertPara(int32_t para, int32_t lines) {
  if (blocks_.empty()) {
    blocks_.push_back({});
    tree_.assign(2, TCounts{});
  }
  const TBlockAt at = BlockOfPara(para);
  Add(at.Block, 1, lines);
  if (blocks_[at.Block].Paras > kMaxBlock) Split(at.Block, at.Before.Paras);
}

void TLineIndex::Split(int32_t block, int32_t firstPara) {
  const int32_t half = blocks_[block].Paras / 2;
  TCounts front{half, 0};
  for (int32_t p = firstPara; p < firstPara + half; ++p) front.Lines += paras_[p].LineCount();
  const TCounts back{blocks_[block].Paras - half, blocks_[block].Lines - front.Lines};
  const bool last = block + 1 == static_cast<int32_t>(blocks_.size());
  if (last) {
    // Loading appends at the end: shrink the last block and append one, in O(log n).
    Add(block, -back.Paras, -back.Lines);
    blocks_.push_back(back);
    tree_.push_back({});
    const auto i = static_cast<int32_t>(blocks_.size());
    TCounts sum = back;
    // The new tree entry covers blocks (i - LowBit(i), i]: its own block and the entries
    // below it that tile that range.
    for (int32_t j = i - 1; j > i - LowBit(i); j -= LowBit(j)) {
      sum.Paras += tree_[j].Paras;
      sum.Lines += tree_[j].Lines;
    }
    tree_[i] = sum;
    totalParas_ += back.Paras;
    totalLines_ += back.Lines;
    return;
  }
  blocks_[block] = front;
  blocks_.insert(blocks_.begin() + block + 1, back);
  BuildTree();
}

void TLineIndex::RemovePara(int32_t para, int32_t lines) {
  const TBlockAt at = BlockOfPara(para);
  Add(at.Block, -1, -lines);
  if (blocks_[at.Block].Paras > 0) return;
  if (at.Block + 1 == static_cast<int32_t>(blocks_.size())) {
    blocks_.pop_back();
    tree_.pop_back();
    return;
  }
  blocks_.erase(blocks_.begin() + at.Block);
  BuildTree();
}

void TLineIndex::AddLines(int32_t para, int32_t delta) {
  if (delta != 0) Add(BlockOfPara(para).Block, 0, delta);
}

}  // namespace zrv
