/*
 * Keeps paragraph and line counts per block plus a Fenwick tree over them. Rebuild lays them out,
 * and InsertPara, RemovePara and AddLines keep them current, splitting an overfull block and
 * dropping an empty one. Lookups descend the tree to a block, then scan that block's nodes.
 * StartOf and ParaOfLine record what they found in recent_, and every change to the counts clears
 * it.
 */
#include "LineIndex.h"

#include <algorithm>
#include <bit>

namespace zrv {

namespace {
// This is the lowest set bit: 12 gives 4, so tree entry 12 covers blocks 9 to 12, counted from 1.
constexpr int32_t LowBit(int32_t i) { return i & -i; }
constexpr int32_t kNever = 1 << 30;
}  // namespace

const TLineIndex::TCounts TLineIndex::kPadding{kNever, kNever};

TLineIndex::TLineIndex(const TGapArray<TParaNode>& paras, int32_t maxBlock)
    : paras_(paras),
      maxBlock_(std::max(maxBlock, 2)),
      buildBlock_(std::max(maxBlock_ * 3 / 4, 1)) {}

void TLineIndex::Clear() {
  Forget();
  std::vector<TCounts>().swap(blocks_);
  std::vector<TCounts>().swap(tree_);
  totalParas_ = 0;
  totalLines_ = 0;
}

void TLineIndex::Rebuild() {
  Forget();
  blocks_.clear();
  totalParas_ = paras_.Size();
  totalLines_ = 0;
  // For example, 100 paragraphs with the default maximum of 64 give blocks of 48, 48 and 4.
  for (int32_t first = 0; first < totalParas_; first += buildBlock_) {
    TCounts block;
    const int32_t end = std::min(first + buildBlock_, totalParas_);
    for (int32_t p = first; p < end; ++p) block.Lines += paras_[p].LineCount();
    block.Paras = end - first;
    totalLines_ += block.Lines;
    blocks_.push_back(block);
  }
  BuildTree();
}

void TLineIndex::BuildTree() {
  const auto n = static_cast<int32_t>(blocks_.size());
  tree_.assign(std::bit_ceil(static_cast<size_t>(std::max(n, 1))) + 1, kPadding);
  for (int32_t i = 1; i <= n; ++i) tree_[i] = blocks_[i - 1];
  // In ascending order each entry is complete before it is added into its parent, so the tree
  // builds in O(n).
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t parent = i + LowBit(i);
    if (parent <= n) {
      tree_[parent].Paras += tree_[i].Paras;
      tree_[parent].Lines += tree_[i].Lines;
    }
  }
}

template <int32_t TLineIndex::TCounts::*Field>
TLineIndex::TBlockAt TLineIndex::Descend(int32_t limit) const {
  // Branch-free: the outcome of each step is data, not a jump the processor must guess.
  TBlockAt at;
  int32_t pos = 0;
  for (auto step = static_cast<int32_t>(tree_.size() - 1); step > 0; step >>= 1) {
    const TCounts& t = tree_[pos + step];
    // The sum is taken in 64 bits because padding entries are huge. With blocks of 48, 48 and 4
    // and limit 50, entry 4 (padding) and entry 2 (96) are too large. Entry 1 (48) is taken,
    // giving block 1 with 48 paragraphs before it.
    const bool take = int64_t{at.Before.*Field} + t.*Field <= limit;
    pos += take ? step : 0;
    at.Before.Paras += take ? t.Paras : 0;
    at.Before.Lines += take ? t.Lines : 0;
  }
  at.Block = pos;
  return at;
}

void TLineIndex::Add(int32_t block, int32_t paras, int32_t lines) {
  Forget();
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
  // A descent for totalParas_ would take every block and land past the last one.
  if (para < totalParas_) return Descend<&TCounts::Paras>(para);
  // Just past the end: the last block.
  const TCounts& last = blocks_.back();
  return {static_cast<int32_t>(blocks_.size()) - 1,
          {totalParas_ - last.Paras, totalLines_ - last.Lines}};
}

int32_t TLineIndex::StartOf(int32_t para) const {
  if (para >= totalParas_) return totalLines_;
  if (para == recent_.Para) return recent_.FirstLine;
  const TBlockAt at = BlockOfPara(para);
  int32_t lines = at.Before.Lines;
  for (int32_t p = at.Before.Paras; p < para; ++p) lines += paras_[p].LineCount();
  recent_ = {para, lines};
  return lines;
}

bool TLineIndex::FindNear(int32_t line, TLineAt& at) const {
  // Far away: one test, and the tree is searched at once.
  const int32_t distance = line - recent_.FirstLine;
  if (recent_.Para < 0 || distance < -kNearLines || distance > kNearLines) return false;
  int32_t para = recent_.Para;
  int32_t first = recent_.FirstLine;
  for (int32_t step = 0; step <= kNearSteps; ++step) {
    if (line < first) {
      if (para == 0) return false;
      first -= paras_[--para].LineCount();
    } else if (const int32_t count = paras_[para].LineCount(); line < first + count) {
      recent_ = {para, first};
      at = {para, line - first + 1};
      return true;
    } else {
      if (para + 1 == totalParas_) return false;
      first += count;
      ++para;
    }
  }
  return false;
}

TLineIndex::TLineAt TLineIndex::ParaOfLine(int32_t line) const {
  // Lines outside the range are clamped to the first or last one.
  line = std::clamp(line, 0, totalLines_ - 1);
  TLineAt near;
  if (FindNear(line, near)) return near;
  const TBlockAt at = Descend<&TCounts::Lines>(line);
  int32_t para = at.Before.Paras;
  int32_t first = at.Before.Lines;
  const int32_t last = totalParas_ - 1;
  // Paragraphs with no lines are stepped over, and the scan stops at the last paragraph.
  while (para < last && line - first >= paras_[para].LineCount())
    first += paras_[para++].LineCount();
  recent_ = {para, first};
  return {para, line - first + 1};
}

void TLineIndex::InsertPara(int32_t para, int32_t lines) {
  if (blocks_.empty()) {
    blocks_.push_back({});
    BuildTree();
  }
  const TBlockAt at = BlockOfPara(para);
  Add(at.Block, 1, lines);
  if (blocks_[at.Block].Paras > maxBlock_) Split(at.Block, at.Before.Paras);
}

void TLineIndex::Split(int32_t block, int32_t firstPara) {
  // A block that reached 65 paragraphs splits into 32 and 33. The front's lines are counted from
  // the nodes, and the back's follow by subtraction.
  const int32_t half = blocks_[block].Paras / 2;
  TCounts front{half, 0};
  for (int32_t p = firstPara; p < firstPara + half; ++p) front.Lines += paras_[p].LineCount();
  const TCounts back{blocks_[block].Paras - half, blocks_[block].Lines - front.Lines};
  const bool last = block + 1 == static_cast<int32_t>(blocks_.size());
  if (last) {
    // Loading appends at the end: shrink the last block and append one, in O(log n).
    Add(block, -back.Paras, -back.Lines);
    AppendBlock(back);
    return;
  }
  blocks_[block] = front;
  blocks_.insert(blocks_.begin() + block + 1, back);
  // A split in the middle shifts every later block's index, so the tree is built anew.
  BuildTree();
}

void TLineIndex::AppendBlock(TCounts block) {
  Forget();
  blocks_.push_back(block);
  const auto i = static_cast<int32_t>(blocks_.size());
  // The tree doubles its power-of-two part: 5 entries become 9, and the new ones are padding.
  if (static_cast<size_t>(i) >= tree_.size()) tree_.resize(2 * (tree_.size() - 1) + 1, kPadding);
  // The new entry covers blocks (i - LowBit(i), i]: its own block and the entries below it
  // that tile that range.
  TCounts sum = block;
  for (int32_t j = i - 1; j > i - LowBit(i); j -= LowBit(j)) {
    sum.Paras += tree_[j].Paras;
    sum.Lines += tree_[j].Lines;
  }
  // For i = 6 the loop adds entry 5 alone. For i = 8 it adds entries 7, 6 and 4.
  tree_[i] = sum;
  totalParas_ += block.Paras;
  totalLines_ += block.Lines;
}

void TLineIndex::RemovePara(int32_t para, int32_t lines) {
  const TBlockAt at = BlockOfPara(para);
  Add(at.Block, -1, -lines);
  if (blocks_[at.Block].Paras > 0) return;
  if (at.Block + 1 == static_cast<int32_t>(blocks_.size())) {
    // No other entry covers the last block, so its entry simply becomes padding again and no
    // rebuild is needed.
    tree_[blocks_.size()] = kPadding;
    blocks_.pop_back();
    return;
  }
  blocks_.erase(blocks_.begin() + at.Block);
  BuildTree();
}

void TLineIndex::AddLines(int32_t para, int32_t delta) {
  // A zero delta is skipped, which keeps recent_, since Add clears it.
  if (delta != 0) Add(BlockOfPara(para).Block, 0, delta);
}

}  // namespace zrv
