// The line index over blocks of paragraphs, and the gap array beneath it, against plain vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "GapArray.h"
#include "LineIndex.h"

namespace zrv {
namespace {

// Nodes whose line count is chosen directly: k characters wrapped at width 1 make k lines.
// The parameter is the most paragraphs in one block of the index.
class LineIndexTest : public ::testing::TestWithParam<int32_t> {
 protected:
  ~LineIndexTest() override {
    paras_.ForEach([this](TParaNode& n) { n.Release(alloc_); });
  }
  TParaNode NodeOf(int32_t lines) {
    return TParaNode::Create(alloc_, std::string(static_cast<size_t>(lines), 'x'), {1, 8});
  }
  void CheckAgainst(const std::vector<int32_t>& lines, const char* when) {
    int32_t start = 0;
    for (int32_t p = 0; p < static_cast<int32_t>(lines.size()); ++p) {
      ASSERT_EQ(index_.StartOf(p), start) << when << " para " << p;
      for (int32_t k = 0; k < lines[p]; ++k) {
        const TLineIndex::TLineAt at = index_.ParaOfLine(start + k);
        ASSERT_EQ(at.Para, p) << when << " line " << start + k;
        ASSERT_EQ(at.Index, k + 1) << when << " line " << start + k;
      }
      start += lines[p];
    }
    ASSERT_EQ(index_.TotalLines(), start) << when;
    ASSERT_EQ(index_.StartOf(static_cast<int32_t>(lines.size())), start) << when;
    // Lookups far apart and close together, backwards and forwards, in a scrambled order.
    std::mt19937 rng(static_cast<uint32_t>(start));
    for (int i = 0; i < 200 && start > 0; ++i) {
      const int32_t line =
          i % 3 == 0 ? static_cast<int32_t>(rng() % static_cast<uint32_t>(start))
                     : std::clamp(last_ + static_cast<int32_t>(rng() % 9) - 4, 0, start - 1);
      CheckLine(lines, line, when);
      if (HasFatalFailure()) return;
    }
  }
  // One lookup of display line `line` (0-based), and of its paragraph's first line.
  void CheckLine(const std::vector<int32_t>& lines, int32_t line, const char* when) {
    int32_t para = 0;
    int32_t first = 0;
    while (line >= first + lines[static_cast<size_t>(para)])
      first += lines[static_cast<size_t>(para++)];
    const TLineIndex::TLineAt at = index_.ParaOfLine(line);
    ASSERT_EQ(at.Para, para) << when << " line " << line;
    ASSERT_EQ(at.Index, line - first + 1) << when << " line " << line;
    ASSERT_EQ(index_.StartOf(para), first) << when << " para " << para;
    last_ = line;
  }

  TTextAllocator alloc_;
  TGapArray<TParaNode> paras_;
  TLineIndex index_{paras_, GetParam()};
  int32_t last_ = 0;  // the line looked up last
};

TEST_P(LineIndexTest, RandomEditsNearAndFarAgreeWithAPlainPrefixSum) {
  std::mt19937 rng(11);
  std::vector<int32_t> lines;
  auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  for (int step = 0; step < 6000; ++step) {
    const auto n = static_cast<int32_t>(lines.size());
    const int op = pick(10);
    if (n == 0 || op < 4) {
      // Appends (as loading does), clustered insertions and far jumps.
      const int32_t at = op == 0 ? n : op == 1 ? pick(n + 1) : std::min(n, n / 3 + pick(4));
      const int32_t count = 1 + pick(3);
      paras_.Insert(at, NodeOf(count));
      index_.InsertPara(at, count);
      lines.insert(lines.begin() + at, count);
    } else if (op < 6 && n > 1) {
      const int32_t at = op == 4 ? pick(n) : std::min(n - 1, n / 3 + pick(3));
      TParaNode gone = paras_[at];
      paras_.Erase(at);
      index_.RemovePara(at, gone.LineCount());
      gone.Release(alloc_);
      lines.erase(lines.begin() + at);
    } else {
      const int32_t at = pick(n);
      const int32_t count = 1 + pick(4);
      paras_[at].Release(alloc_);
      paras_[at] = NodeOf(count);
      index_.AddLines(at, count - lines[at]);
      lines[at] = count;
    }
    // A lookup next to the last one after every change: what the index remembered of it
    // must not outlive the change.
    int32_t total = 0;
    for (int32_t count : lines)
      total += count;
    if (total > 0)
      CheckLine(lines, std::clamp(last_ + pick(5) - 2, 0, total - 1), "after a change");
    if (step % 199 == 0 || lines.size() < 10) CheckAgainst(lines, "random edits");
    if (HasFatalFailure()) return;
  }
  CheckAgainst(lines, "end");
  index_.Rebuild();
  CheckAgainst(lines, "rebuilt");
}

TEST_P(LineIndexTest, ThousandsOfAppendsAndRemovalsFromTheFront) {
  std::vector<int32_t> lines;
  for (int32_t i = 0; i < 3000; ++i) {
    const int32_t count = 1 + i % 3;
    paras_.Insert(static_cast<int32_t>(lines.size()), NodeOf(count));
    index_.InsertPara(static_cast<int32_t>(lines.size()), count);
    lines.push_back(count);
  }
  CheckAgainst(lines, "appended");
  while (lines.size() > 1) {
    TParaNode gone = paras_[0];
    paras_.Erase(0);
    index_.RemovePara(0, gone.LineCount());
    gone.Release(alloc_);
    lines.erase(lines.begin());
    if (lines.size() % 500 == 0) CheckAgainst(lines, "removed from the front");
  }
  CheckAgainst(lines, "one left");
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, LineIndexTest, testing::Values(2, 5, TLineIndex::kMaxBlock));

TEST(GapArray, KeepsOrderThroughInsertsAndErasesAtMovingPlaces) {
  TGapArray<int32_t> array;
  std::vector<int32_t> model;
  std::mt19937 rng(3);
  for (int step = 0; step < 5000; ++step) {
    const auto n = static_cast<uint32_t>(model.size());
    if (n == 0 || rng() % 3 != 0) {
      const auto at = static_cast<int32_t>(rng() % (n + 1));
      array.Insert(at, step);
      model.insert(model.begin() + at, step);
    } else {
      const auto at = static_cast<int32_t>(rng() % n);
      array.Erase(at);
      model.erase(model.begin() + at);
    }
  }
  ASSERT_EQ(array.Size(), static_cast<int32_t>(model.size()));
  for (int32_t i = 0; i < array.Size(); ++i) ASSERT_EQ(array[i], model[static_cast<size_t>(i)]);
  std::vector<int32_t> visited;
  array.ForEach([&](int32_t v) { visited.push_back(v); });
  EXPECT_EQ(visited, model);
}

}  // namespace
}  // namespace zrv
