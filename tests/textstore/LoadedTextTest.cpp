// Loaded paragraphs share the allocator's loaded text until their first change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ParaList.h"
#include "RecordingClient.h"
#include "StoreFixture.h"
#include "StoreText.h"

namespace zrv {
namespace {

using test::Paragraphs;
using test::Texts;

// Small blocks as well as the default ones, so that the loaded text spans several blocks.
const TStoreGeometry kGeometries[] = {{}, {2, 512}};

// The fixture is parameterised by store geometry, and editor_ is the client that records the
// reports the list sends.
class LoadedText : public testing::TestWithParam<TStoreGeometry> {
 protected:
  // A list loaded with `paras`, the empty last paragraph removed as a loader leaves it.
  std::unique_ptr<TParaList> Loaded(const Texts& paras, bool wrap = false, int32_t column = 80) {
    // The wrap flag, the default undo size and the geometry of the current parameter go to the
    // constructor; the wrap column is set separately afterwards.
    auto list =
        std::make_unique<TParaList>(&editor_, wrap, TParaList::kDefaultUndoBufferSize, GetParam());
    list->SetWrapColumn(column);
    test::Fill(*list, paras);
    return list;
  }
  test::TRecordingClient editor_;
};

// Each case names an edit to paragraph 2, "beta", of a freshly loaded list, together with the text
// that paragraph must then hold.
TEST_P(LoadedText, AChangeCopiesOnlyItsParagraphAndLeavesItsNeighboursAlone) {
  struct TCase {
    const char* Name;
    std::function<void(TParaList&, IParaListClient*)> Change;
    std::string Middle;  // paragraph 2 afterwards
  };
  const std::vector<TCase> cases = {
      {"insert",
       [](TParaList& l, IParaListClient* e) { ASSERT_EQ(l.InsertChars(e, 2, 3, "XY"), ecOk); },
       "beXYta"},
      {"insert past the end",
       [](TParaList& l, IParaListClient* e) { ASSERT_EQ(l.InsertChars(e, 2, 7, "!"), ecOk); },
       "beta  !"},
      {"delete in the middle", [](TParaList& l, IParaListClient* e) { l.DeleteChars(e, 2, 2, 2); },
       "ba"},
      {"delete the end", [](TParaList& l, IParaListClient* e) { l.DeleteChars(e, 2, 3, 2); }, "be"},
      {"replace, same length",
       [](TParaList& l, IParaListClient* e) { ASSERT_EQ(l.ReplaceChars(e, 2, 1, 2, "ZZ"), ecOk); },
       "ZZta"},
      {"replace, shorter",
       [](TParaList& l, IParaListClient* e) { ASSERT_EQ(l.ReplaceChars(e, 2, 2, 3, "q"), ecOk); },
       "bq"},
      {"replace, longer",
       [](TParaList& l, IParaListClient* e) {
         // Position 4 is the final "a", so a one-character replacement by four characters gives
         // "bet" followed by "ssss".
         ASSERT_EQ(l.ReplaceChars(e, 2, 4, 1, "ssss"), ecOk);
       },
       "betssss"},
  };
  // Each case loads its own list, so copies made by one change cannot affect the next case.
  for (const TCase& c : cases) {
    auto list = Loaded({"alpha", "beta", "gamma", "delta"});
    // Straight after loading, none of the four paragraphs owns its text.
    for (int32_t p = 1; p <= 4; ++p)
      EXPECT_FALSE(list->FindPara(p)->OwnsText()) << c.Name;
    c.Change(*list, &editor_);
    EXPECT_EQ(Paragraphs(*list), (Texts{"alpha", c.Middle, "gamma", "delta"})) << c.Name;
    // Only the edited paragraph gets its own copy; its neighbour, paragraph 3, still shares the
    // loaded text.
    EXPECT_TRUE(list->FindPara(2)->OwnsText()) << c.Name;
    EXPECT_FALSE(list->FindPara(3)->OwnsText()) << c.Name;
    int32_t para = 0, pos = 0;
    // Undo must restore "beta" whether or not the edit moved the paragraph into a buffer of its
    // own.
    list->UndoGroup(&editor_, para, pos);
    EXPECT_EQ(Paragraphs(*list), (Texts{"alpha", "beta", "gamma", "delta"})) << c.Name;
  }
}

// Trimming drops the blanks of "one   " by shortening the shared text, so paragraph 1 still owns
// nothing.
TEST_P(LoadedText, TrimmingWhileLoadingShortensASharedTextWithoutTouchingIt) {
  auto list =
      std::make_unique<TParaList>(&editor_, false, TParaList::kDefaultUndoBufferSize, GetParam());
  ASSERT_EQ(list->AppendPara("one   ", true), ecOk);
  ASSERT_EQ(list->AppendPara("two", true), ecOk);
  EXPECT_EQ(Paragraphs(*list), (Texts{"one", "two", ""}));
  EXPECT_FALSE(list->FindPara(1)->OwnsText());
  // The bytes are 3 + 3 for the two texts plus 2 for each of the two breaks before the empty last
  // paragraph, which gives 10.
  EXPECT_EQ(list->TotalBytes(), 3 + 2 + 3 + 2);
}

TEST_P(LoadedText, OnlyParagraphsThatWrapGetLineStartsAndABufferOfTheirOwn) {
  // At column 10, "short" and "tiny" fit on one line and stay shared, while the paragraph that
  // wraps gets a buffer of its own.
  auto list = Loaded({"short", "a longer paragraph that wraps", "tiny"}, true, 10);
  EXPECT_FALSE(list->FindPara(1)->OwnsText());
  EXPECT_EQ(list->FindPara(1)->LineCount(), 1);
  EXPECT_TRUE(list->FindPara(2)->OwnsText());
  EXPECT_EQ(list->FindPara(2)->LineCount(), 3);  // "a longer ", "paragraph ", "that wraps"
  EXPECT_EQ(list->FindLine(3).Text, "paragraph ");
  // Narrowing the column wraps a shared text: it moves into a block with its line starts.
  list->SetWrapColumn(3);
  EXPECT_TRUE(list->FindPara(1)->OwnsText());
  EXPECT_EQ(list->FindPara(1)->LineCount(), 2);
  EXPECT_EQ(list->FindLine(1).Text, "sho");
  EXPECT_EQ(list->FindLine(2).Text, "rt");
  EXPECT_EQ(Paragraphs(*list), (Texts{"short", "a longer paragraph that wraps", "tiny"}));
}

// A memory limit of 0 still lets a shrinking edit through: DeleteChars(1, 2, 3) removes "bcd" from
// "abcdef".
TEST_P(LoadedText, DeletingFromASharedTextWorksEvenWhenMemoryIsCapped) {
  auto list = Loaded({"abcdef", "ghi"});
  list->SetMemoryLimit(0);
  list->DeleteChars(&editor_, 1, 2, 3);
  EXPECT_EQ(Paragraphs(*list), (Texts{"aef", "ghi"}));
  // Growing is still refused.
  EXPECT_EQ(list->InsertChars(&editor_, 2, 1, "a much longer text than fits"), ecOutOfMemory);
  // The refused insertion leaves paragraph 2 exactly as it was.
  EXPECT_EQ(list->ParaText(2), "ghi");
}

// Test names come from the geometry, for example {2, 512} gives "Block2_Chunk512".
INSTANTIATE_TEST_SUITE_P(Geometries, LoadedText, testing::ValuesIn(kGeometries),
                         [](const testing::TestParamInfo<TStoreGeometry>& info) {
                           return "Block" + std::to_string(info.param.ParasPerLineBlock) +
                                  "_Chunk" + std::to_string(info.param.FirstChunkBytes);
                         });

}  // namespace
}  // namespace zrv
