// Replaying recovered operations and snapshots onto a text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecoveryReplay.h"
#include "StoreText.h"

namespace zrv {
namespace {

using TParas = std::vector<std::string>;

// The start and end paragraphs shared by Before and After are expected to stay untouched, which is
// what keeps the step count low.
struct TSnapshotCase {
  const char* Name;
  TParas Before;
  TParas After;
  int MaxSteps;  // changes the store may report: the shared start and end stay
};

class ApplySnapshotTest : public ::testing::TestWithParam<TSnapshotCase> {};

// Counts each TextChanged report. MaxSteps is compared with this count.
struct TCounting final : IParaListClient {
  int Changes = 0;
  void TextChanged(const TTextChange&) override { ++Changes; }
  void LayoutChanged() override {}
};

// The result must equal After within MaxSteps reports. The text must also be marked modified,
// except when Before equals After: the "Same" case allows 0 steps, and Modified may stay false
// there.
TEST_P(ApplySnapshotTest, GivesTheSnapshotWithFewSteps) {
  const TSnapshotCase& c = GetParam();
  TCounting client;
  TParaList text(&client, false);
  test::Fill(text, c.Before);
  ASSERT_TRUE(ApplySnapshot(text, &client, c.After));
  EXPECT_EQ(test::Paragraphs(text), c.After);
  EXPECT_LE(client.Changes, c.MaxSteps);
  EXPECT_TRUE(text.Modified() || c.Before == c.After);
}

// Example: {"a","d"} to {"a","b","c","d"} keeps the shared "a" and "d", so the two new lines must
// arrive in at most 2 reports.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplySnapshotTest,
    ::testing::Values(
        TSnapshotCase{"Same", {"a", "b"}, {"a", "b"}, 0},
        TSnapshotCase{"IntoEmpty", {""}, {"a", "b", "c"}, 5},
        TSnapshotCase{"OneChangedInTheMiddle", {"a", "b", "c", "d"}, {"a", "x", "c", "d"}, 2},
        TSnapshotCase{"LinesAdded", {"a", "d"}, {"a", "b", "c", "d"}, 2},
        TSnapshotCase{"LinesRemoved", {"a", "b", "c", "d"}, {"a", "d"}, 2},
        TSnapshotCase{"ToOneEmpty", {"a", "b", "c"}, {""}, 4},
        TSnapshotCase{"RepeatedLines", {"x", "x", "x"}, {"x", "x"}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

// After is only compared when Fits is true. The refused cases leave it as {}.
struct TOpCase {
  const char* Name;
  TParas Before;
  TRecoveryOp Op;
  bool Fits;
  TParas After;  // when it fits
};

class ApplyOpTest : public ::testing::TestWithParam<TOpCase> {};

// A refused operation must leave the text exactly as Before. No client is given, so nothing is
// reported.
TEST_P(ApplyOpTest, AppliesOrRefusesWithoutChange) {
  const TOpCase& c = GetParam();
  TParaList text(nullptr, false);
  test::Fill(text, c.Before);
  EXPECT_EQ(ApplyRecoveryOp(text, nullptr, c.Op), c.Fits);
  EXPECT_EQ(test::Paragraphs(text), c.Fits ? c.After : c.Before);
}

using K = TRecoveryOpKind;
// Paragraph numbers start at 1. With one paragraph, InsertPara at 2 appends and at 3 is refused.
// DeletePara of the only paragraph is refused, so the text keeps at least one paragraph.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyOpTest,
    ::testing::Values(
        TOpCase{"InsertFirst", {"a"}, {K::InsertPara, 1, "n"}, true, {"n", "a"}},
        TOpCase{"InsertAfterLast", {"a"}, {K::InsertPara, 2, "n"}, true, {"a", "n"}},
        TOpCase{"InsertBeyond", {"a"}, {K::InsertPara, 3, "n"}, false, {}},
        TOpCase{"Delete", {"a", "b"}, {K::DeletePara, 2, ""}, true, {"a"}},
        TOpCase{"DeleteTheOnlyOne", {"a"}, {K::DeletePara, 1, ""}, false, {}},
        TOpCase{"DeleteBeyond", {"a", "b"}, {K::DeletePara, 3, ""}, false, {}},
        TOpCase{"Set", {"a", "b"}, {K::SetPara, 2, "xyz"}, true, {"a", "xyz"}},
        TOpCase{"SetEmpty", {"a", "b"}, {K::SetPara, 1, ""}, true, {"", "b"}},
        TOpCase{"SetBeyond", {"a"}, {K::SetPara, 2, "x"}, false, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zrv
