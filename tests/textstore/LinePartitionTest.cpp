// The lazily stepped prefix sum of display lines against a plain vector.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "GapArray.h"
#include "LinePartition.h"

namespace zrv {
namespace {

// Seed 7 makes every run replay the same 20000 edits, and the vector holding each paragraph's line
// count is the model that the partition must match.
TEST(LinePartition, RandomEditsAgreeWithAPlainPrefixSum) {
  std::mt19937 rng(7);
  TLinePartition partition;
  std::vector<int32_t> lines;  // lines of each paragraph
  auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };

  for (int step = 0; step < 20000; ++step) {
    const int32_t n = static_cast<int32_t>(lines.size());
    const int op = pick(10);
    // An empty model can only take an insertion, because removal and line changes both need a
    // paragraph to act on.
    if (n == 0 || op < 3) {
      // Insertions cluster around a moving point, as typing does, with some far jumps.
      const int32_t at = n == 0 ? 0 : (op == 0 ? pick(n + 1) : std::min(n, n / 2 + pick(5)));
      const int32_t count = 1 + pick(4);
      partition.InsertPara(at, count);
      lines.insert(lines.begin() + at, count);
    } else if (op < 5 && n > 1) {
      const int32_t at = pick(n);
      partition.RemovePara(at);
      lines.erase(lines.begin() + at);
    } else {
      const int32_t at = op == 9 ? pick(n) : std::min(n - 1, n / 2 + pick(3));
      // The new count is the old one plus a value from -2 to +2, floored at 1, so the delta may be
      // zero; for example, old 1 and pick 0 give max(1, -1) = 1 and delta 0.
      const int32_t delta = std::max(1, lines[at] + pick(5) - 2) - lines[at];
      partition.AddLines(at, delta);
      lines[at] += delta;
    }

    ASSERT_EQ(partition.ParaCount(), static_cast<int32_t>(lines.size())) << "step " << step;
    // The full walk costs a lookup per paragraph, so it runs only every 97th step or while the
    // text is small.
    if (step % 97 == 0 || lines.size() < 20) {
      int32_t start = 0;
      for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i) {
        ASSERT_EQ(partition.StartOf(i), start) << "step " << step << " para " << i;
        // Both the first and the last line of each paragraph must map back to that paragraph.
        ASSERT_EQ(partition.ParaOfLine(start), i);
        ASSERT_EQ(partition.ParaOfLine(start + lines[i] - 1), i);
        start += lines[i];
      }
      ASSERT_EQ(partition.TotalLines(), start);
    }
  }
}

// Each stored value is its step number, so the values are distinct and any misplaced element
// shows.
TEST(GapArray, KeepsOrderThroughInsertsAndErasesAtMovingPlaces) {
  TGapArray<int32_t> array;
  std::vector<int32_t> model;
  std::mt19937 rng(3);
  for (int step = 0; step < 5000; ++step) {
    const auto n = static_cast<uint32_t>(model.size());
    if (n == 0 || rng() % 3 != 0) {
      // `at` runs up to n inclusive, so appends at the very end are covered too.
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
  // ForEach must visit the elements in the same order as indexing.
  array.ForEach([&](int32_t v) { visited.push_back(v); });
  EXPECT_EQ(visited, model);
}

}  // namespace
}  // namespace zrv
