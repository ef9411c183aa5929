// The undo history at sizes from the 16-bit ones to many MiB: the same rules for dropping
// and refusing groups at every size, a block that grows with use, and whole changes that
// only a large history can take back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParaList.h"
#include "RecordingClient.h"
#include "StoreFixture.h"
#include "StoreText.h"

namespace zrv {
namespace {

using test::Fill;
using test::Paragraphs;
using test::Texts;

// Exercises the undo block directly at sizes from 256 bytes to 16 MiB, checking that room is made
// by dropping the oldest groups whole, that a group too large for the history is refused until it
// closes, that the block is allocated as it fills rather than at its full size, and that sizes are
// clamped. Then three large edits go through TParaList at several history sizes: undoing
// everything reaches the start text only when the history held the whole edit, and redoing
// everything always gives back the edited text. The last two tests cover a replacement split over
// records and the byte estimate for a replacement.
constexpr uint32_t kMiB = 1u << 20;
// 65535 and 65536 + 100 sit on either side of the 16-bit boundary, so both offset widths meet the
// same checks.
const uint32_t kSizes[] = {256, 8192, 65535, 65536 + 100, kMiB, 16 * kMiB};

class UndoHistorySizeTest : public ::testing::Test {
 protected:
  TTextAllocator alloc_;
  TDetachedParas paras_{alloc_};
};

TEST_F(UndoHistorySizeTest, TheOldestWholeGroupsGoAndAtLeastASixteenthIsFreed) {
  // Each record is a 16-byte header plus four data bytes; positions 1, 11 and 21 keep the three
  // from merging.
  constexpr uint32_t kGroupBytes = 3 * 20;  // three records of four characters
  for (const uint32_t size : kSizes) {
    TUndoBuffer undo(size, paras_);
    // Fills the block with whole groups, e.g. size 256 holds 4 groups (240 bytes) and leaves 16
    // free.
    const uint32_t groups = size / kGroupBytes;
    for (uint32_t g = 0; g < groups; ++g) {
      const bool was = undo.BeginGroup();
      for (int r = 0; r < 3; ++r)
        undo.AddRecord(ukInsertChars, false, static_cast<int32_t>(g + 1), r * 10 + 1, "abcd");
      undo.EndGroup(was);
    }
    ASSERT_EQ(undo.UndoCount(), 3 * groups) << size;
    const uint32_t free = size - groups * kGroupBytes;
    ASSERT_EQ(undo.Free(), free) << size;
    // One byte more than is free.
    const uint32_t bytes = std::max<uint32_t>(free + 1, TUndoBuffer::kHeaderSize);
    const std::string data(bytes - TUndoBuffer::kHeaderSize, 'n');
    ASSERT_TRUE(undo.AddRecord(ukDeleteChars, false, -1, 1, data)) << size;

    // Room-making frees at least a sixteenth of the size or the record's bytes, whichever is
    // larger, beyond what was free. Size 8192: 136 groups use 8160, free is 32, bytes is 33, so
    // 512 - 32 = 480 is wanted and 8 groups go.
    const uint32_t wanted = std::max(size / 16, bytes) - free;
    // Rounded up, since groups only go whole: size 256 wants 1 byte and still loses a full group.
    const uint32_t dropped = (wanted + kGroupBytes - 1) / kGroupBytes;
    EXPECT_EQ(undo.UndoCount(), 3 * (groups - dropped) + 1) << size;
    EXPECT_EQ(undo.Free(), size - (groups - dropped) * kGroupBytes - bytes) << size;
    const TUndoRecord first = undo.RecordAt(0);
    // Group g was written at paragraph g + 1, so the first survivor's paragraph is one past the
    // dropped count.
    EXPECT_EQ(first.Para, static_cast<int32_t>(dropped + 1)) << size;
    EXPECT_EQ(first.Pos, 1) << size;
    EXPECT_EQ(undo.RecordAt(undo.CurrentOffset()).Data, data) << size;
    EXPECT_LE(undo.Capacity(), size) << size;
  }
}

TEST_F(UndoHistorySizeTest, AGroupLargerThanTheHistoryIsRefusedWholeAtEverySize) {
  // Each record in the loop is 56 bytes; a distinct paragraph per record stops merging.
  constexpr uint32_t kRecordBytes = TUndoBuffer::kHeaderSize + 40;
  for (const uint32_t size : kSizes) {
    TUndoBuffer undo(size, paras_);
    undo.AddRecord(ukInsertChars, false, 1, 1, "before");
    const bool was = undo.BeginGroup();
    uint32_t kept = 0;
    // Counts records until the first refusal; the older "before" record is dropped to make room,
    // so 256 keeps 4 (224 bytes).
    while (undo.AddRecord(ukInsertChars, false, static_cast<int32_t>(kept + 1), 1,
                          std::string(40, 'a')))
      ++kept;
    // Everything older went first; then the group itself would have had to go.
    EXPECT_EQ(kept, size / kRecordBytes) << size;
    // The refusal empties the history and sets the overflow flag, which then turns away the rest
    // of the open group.
    EXPECT_TRUE(undo.Overflow()) << size;
    EXPECT_EQ(undo.UndoCount(), 0u) << size;
    EXPECT_FALSE(undo.AddRecord(ukInsertChars, false, 1, 1, "d")) << size;
    undo.EndGroup(was);
    // Closing the group clears the flag, so recording works again.
    EXPECT_TRUE(undo.AddRecord(ukInsertChars, false, 1, 1, "e")) << size;
    EXPECT_EQ(undo.UndoCount(), 1u) << size;
  }
}

TEST_F(UndoHistorySizeTest, TheBlockGrowsWithTheHistoryNotWithItsSize) {
  // Size is the limit; Capacity is what is allocated, zero before the first record.
  TUndoBuffer undo(64 * kMiB, paras_);
  EXPECT_EQ(undo.Size(), 64 * kMiB);
  EXPECT_EQ(undo.Capacity(), 0u);
  undo.AddRecord(ukInsertChars, false, 1, 1, "a");
  EXPECT_GT(undo.Capacity(), 0u);
  EXPECT_LE(undo.Capacity(), 64u * 1024);
  // A MiB of records (not merged: each in a paragraph of its own).
  const std::string text(1000, 'x');
  // Records of 1016 bytes in distinct paragraphs, added until a MiB is in use.
  for (int32_t p = 2; undo.Size() - undo.Free() < kMiB; ++p)
    ASSERT_TRUE(undo.AddRecord(ukInsertChars, false, p, 1, text));
  EXPECT_GE(undo.Capacity(), kMiB);
  // Allows growth up to twice the bytes in use plus two records of slack.
  EXPECT_LE(undo.Capacity(), 2 * kMiB + 2 * 1016);
  // Every record is still there and reads back.
  EXPECT_EQ(undo.UndoCount(), 1 + (undo.Size() - undo.Free() - 17) / 1016);
  EXPECT_EQ(undo.RecordAt(0).Data, "a");
  EXPECT_EQ(undo.RecordAt(undo.CurrentOffset()).Data, text);
}

TEST(UndoHistorySizeLimits, SizesBeyondOffsetsAreCutToTheLargestAndZeroKeepsNothing) {
  TTextAllocator alloc;
  TDetachedParas paras(alloc);
  // A size of 2^40 exceeds what offsets can address and is clamped to kMaxSize.
  EXPECT_EQ(TUndoBuffer(size_t{1} << 40, paras).Size(), TUndoBuffer::kMaxSize);
  TUndoBuffer none(0, paras);
  EXPECT_FALSE(none.AddRecord(ukInsertChars, false, 1, 1, "a"));
  EXPECT_EQ(none.Capacity(), 0u);
}

// --- Whole changes through the store, at several sizes ------------------------------------

struct TChange {
  const char* Name;
  Texts Start;
  // Applies the change to list, reporting to editor as the client.
  void (*Make)(TParaList& list, test::TRecordingClient& editor);
};

void Paste2000Lines(TParaList& list, test::TRecordingClient& editor) {
  std::string block;
  for (int i = 1; i <= 2000; ++i)
    block += "  <" + std::to_string(i) + ", 0.5, 1>,\r\n";
  int32_t para = 2, pos = 3;
  ASSERT_EQ(list.InsertBlock(&editor, para, pos, block), ecOk);
}

void Type10000Characters(TParaList& list, test::TRecordingClient& editor) {
  int32_t para = 1, pos = 1;
  for (int i = 0; i < 10000; ++i) {
    // Every 50th step splits the paragraph instead of typing: 200 splits and 9800 characters.
    if (i % 50 == 49) {
      int32_t indent = 0;
      ASSERT_EQ(list.SplitPara(&editor, para, pos, 0, indent, true), ecOk);
      ++para;
      pos = 1;
    } else {
      ASSERT_EQ(list.InsertChars(&editor, para, pos, std::string(1, char('a' + i % 26))), ecOk);
      ++pos;
    }
  }
}

// Old and new text of 40,000 characters: more than one record holds.
void ReplaceALongParagraph(TParaList& list, test::TRecordingClient& editor) {
  // Lifted so the 40,000-character paragraph and its replacement fit.
  list.SetParaLengthLimit(kParaLengthCeiling);
  ASSERT_EQ(list.ReplaceChars(&editor, 1, 1, 40000, std::string(40000, 'b')), ecOk);
}

struct THistoryCase {
  uint32_t Size;
  bool PasteUndone, TypingUndone, ReplacementUndone;
};

class UndoHistoryStoreTest : public ::testing::TestWithParam<THistoryCase> {};

TEST_P(UndoHistoryStoreTest, LargeChangesAreUndoneAndRedoneWhenTheHistoryHoldsThem) {
  const THistoryCase& c = GetParam();
  const TChange changes[] = {
      {"paste of 2000 lines", {"first", "second line", "third"}, Paste2000Lines},
      {"10000 typed characters", {""}, Type10000Characters},
      {"replacement of a long paragraph", {std::string(40000, 'a')}, ReplaceALongParagraph},
  };
  // Indexed in the same order as changes.
  const bool undone[] = {c.PasteUndone, c.TypingUndone, c.ReplacementUndone};
  for (size_t k = 0; k < std::size(changes); ++k) {
    const TChange& change = changes[k];
    test::TRecordingClient editor;
    // The third argument is the history size.
    TParaList list(&editor, false, c.Size);
    list.SetParaLengthLimit(kParaLengthCeiling);
    Fill(list, change.Start);
    change.Make(list, editor);
    const Texts changed = Paragraphs(list);
    ASSERT_NE(changed, change.Start) << change.Name;
    int32_t para = 0, pos = 0;
    // Undoes until the history is empty; the start comes back only if no part of the change was
    // dropped, and Modified stays set otherwise.
    while (list.UndoBuffer().UndoCount() > 0)
      list.UndoGroup(&editor, para, pos);
    EXPECT_EQ(Paragraphs(list) == change.Start, undone[k]) << change.Name << ", " << c.Size;
    EXPECT_EQ(list.Modified(), !undone[k]) << change.Name << ", " << c.Size;
    // Redo must restore the changed text whether or not undo got all the way back.
    while (list.UndoBuffer().RedoCount() > 0)
      list.RedoGroup(&editor, para, pos);
    EXPECT_EQ(Paragraphs(list), changed) << change.Name << ", " << c.Size;
  }
}

// 8192 holds none of the changes, 65535 all but the 40,000-character replacement, and a MiB or
// more holds all three.
INSTANTIATE_TEST_SUITE_P(Sizes, UndoHistoryStoreTest,
                         testing::Values(THistoryCase{8192, false, false, false},
                                         THistoryCase{65535, true, true, false},
                                         THistoryCase{kMiB, true, true, true},
                                         THistoryCase{64 * kMiB, true, true, true}),
                         [](const testing::TestParamInfo<THistoryCase>& info) {
                           return "Undo" + std::to_string(info.param.Size);
                         });

TEST(UndoHistoryStore, AReplacementTooLargeForOneRecordIsOneStepWithTheModifiedState) {
  test::TRecordingClient editor;
  TParaList list(&editor, false, kMiB);
  list.SetParaLengthLimit(kParaLengthCeiling);
  Fill(list, {"x", std::string(30000, 'a') + "tail"});
  ASSERT_EQ(list.InsertChars(&editor, 1, 2, "y"), ecOk);
  // Marks the text after typing "y" as saved.
  list.SetModified(false);
  ASSERT_EQ(list.ReplaceChars(&editor, 2, 1, 30000, std::string(50000, 'b')), ecOk);
  EXPECT_EQ(list.ParaText(2), std::string(50000, 'b') + "tail");
  int32_t para = 0, pos = 0;
  // Undoing the replacement returns to the saved text, so the result is false, and the cursor
  // lands at the replacement's start.
  EXPECT_FALSE(list.UndoGroup(&editor, para, pos));
  EXPECT_EQ(Paragraphs(list), (Texts{"xy", std::string(30000, 'a') + "tail"}));
  EXPECT_EQ((TParaPos{para, pos}), (TParaPos{2, 1}));
  // The step before the save: undoing it changes the saved text.
  EXPECT_TRUE(list.UndoGroup(&editor, para, pos));
  EXPECT_EQ(list.ParaText(1), "x");
  list.RedoGroup(&editor, para, pos);
  list.RedoGroup(&editor, para, pos);
  EXPECT_EQ(list.ParaText(2), std::string(50000, 'b') + "tail");
  // Redo leaves the cursor after the 50,000 new characters: position 50001.
  EXPECT_EQ((TParaPos{para, pos}), (TParaPos{2, 50001}));
}

TEST(UndoHistoryStore, TheEstimateOfAReplacementCoversWhatItWritesAndNotMuchMore) {
  struct TCase {
    const char* Name;
    Texts Start;
    TParaPos From, To;
    std::string Text;
  };
  std::string lines;
  for (int i = 0; i < 500; ++i)
    lines += "line " + std::to_string(i) + "\r\n";
  const TCase cases[] = {
      {"characters into a line", {"abcdef"}, {1, 3}, {1, 3}, "xyz"},
      {"past the end of a line", {"ab"}, {1, 9}, {1, 9}, "x"},
      {"lines at a line's start", {"abc", "def"}, {2, 1}, {2, 1}, lines},
      {"lines into a line", {"abc", "def"}, {1, 2}, {1, 2}, lines + "end"},
      {"a selection across lines", {"abc", "def", "ghi", "jkl"}, {1, 2}, {4, 2}, "new"},
      {"whole lines by lines", {"abc", "def", "ghi"}, {1, 1}, {3, 1}, lines},
      {"a deletion", {"abc", "def", "ghi"}, {1, 3}, {3, 2}, ""},
  };
  for (const TCase& c : cases) {
    test::TRecordingClient editor;
    TParaList list(&editor, false, kMiB);
    Fill(list, c.Start);
    // Taken before the edit, from the range and the new text only.
    const int64_t estimate = list.HistoryBytesOfReplace(c.From, c.To, c.Text);
    int32_t para = c.From.Para, pos = c.From.Pos;
    ASSERT_EQ(list.ReplaceRange(&editor, para, pos, c.To.Para, c.To.Pos, c.Text), ecOk) << c.Name;
    // Bytes the history uses after the edit; the estimate must cover them with at most 300 bytes
    // of slack.
    const int64_t written = list.UndoBuffer().Size() - list.UndoBuffer().Free();
    EXPECT_GE(estimate, written) << c.Name;
    EXPECT_LE(estimate, written + 300) << c.Name;
  }
}

}  // namespace
}  // namespace zrv
