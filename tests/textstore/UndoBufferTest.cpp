// The undo block: record layout, merging, room-making, groups and paragraph ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UndoBuffer.h"

namespace zrv {
namespace {

class UndoBufferTest : public ::testing::Test {
 protected:
  TTextAllocator alloc_;
  TDetachedParas paras_{alloc_};

  uint32_t KeepNode(std::string_view text) {
    return paras_.Keep(TParaNode::Create(alloc_, text, {0, 8}));
  }
};

TEST_F(UndoBufferTest, RecordTakesSixteenBytesPlusDataAndReadsBack) {
  TUndoBuffer undo(256, paras_);
  ASSERT_TRUE(undo.AddRecord(ukInsertChars, true, 3, 7, std::string("ab\0c", 4)));
  EXPECT_EQ(undo.Free(), 256 - 20);
  EXPECT_EQ(undo.UndoCount(), 1);
  const TUndoRecord r = undo.RecordAt(0);
  EXPECT_EQ(r.Kind, ukInsertChars);
  EXPECT_TRUE(r.Modified);
  EXPECT_EQ(r.Para, 3);
  EXPECT_EQ(r.Pos, 7);
  EXPECT_EQ(r.Data, std::string_view("ab\0c", 4));

  ASSERT_TRUE(undo.AddReplaceRecord(false, 1, 1, "old", std::string("n\0w", 3)));
  const TUndoRecord rep = undo.RecordAt(undo.CurrentOffset());
  EXPECT_EQ(undo.CurrentOffset(), 20u);
  EXPECT_EQ(rep.Data.size(), 3u + 3u + 2u);
  EXPECT_EQ(rep.OldText, "old");
  EXPECT_EQ(rep.NewText, std::string_view("n\0w", 3));
}

TEST_F(UndoBufferTest, MergesContinuedTypingDeletingAndOvertyping) {
  struct Step {
    TUndoKind kind;
    int32_t para, pos;
    std::string a, b;  // data, or old and new text of a replacement
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int records;
    int32_t pos;           // Pos of the newest record
    std::string data;      // its data (old text for replacements)
    std::string newText;   // its new text (replacements)
  };
  const std::vector<Case> cases = {
      {"typing", {{ukInsertChars, 1, 1, "a", ""}, {ukInsertChars, 1, 2, "b", ""}, {ukInsertChars, 1, 3, "c", ""}}, 1, 1, "abc", ""},
      {"typing elsewhere", {{ukInsertChars, 1, 1, "a", ""}, {ukInsertChars, 1, 5, "b", ""}}, 2, 5, "b", ""},
      {"other paragraph", {{ukInsertChars, 1, 1, "a", ""}, {ukInsertChars, 2, 2, "b", ""}}, 2, 2, "b", ""},
      {"delete key", {{ukDeleteChars, 1, 4, "a", ""}, {ukDeleteChars, 1, 4, "b", ""}}, 1, 4, "ab", ""},
      {"backspace", {{ukDeleteChars, 1, 3, "c", ""}, {ukDeleteChars, 1, 2, "b", ""}, {ukDeleteChars, 1, 1, "a", ""}}, 1, 1, "abc", ""},
      {"overtyping", {{ukReplaceChars, 1, 2, "x", "a"}, {ukReplaceChars, 1, 3, "y", "b"}}, 1, 2, "xy", "ab"},
      {"kinds differ", {{ukInsertChars, 1, 1, "a", ""}, {ukDeleteChars, 1, 2, "b", ""}}, 2, 2, "b", ""},
  };
  for (const Case& c : cases) {
    TUndoBuffer undo(1024, paras_);
    for (const Step& s : c.steps) {
      if (s.kind == ukReplaceChars) undo.AddReplaceRecord(false, s.para, s.pos, s.a, s.b);
      else undo.AddRecord(s.kind, false, s.para, s.pos, s.a);
    }
    EXPECT_EQ(undo.UndoCount(), c.records) << c.name;
    const TUndoRecord r = undo.RecordAt(undo.CurrentOffset());
    EXPECT_EQ(r.Pos, c.pos) << c.name;
    if (r.Kind == ukReplaceChars) {
      EXPECT_EQ(r.OldText, c.data) << c.name;
      EXPECT_EQ(r.NewText, c.newText) << c.name;
    } else {
      EXPECT_EQ(r.Data, c.data) << c.name;
    }
  }
}

TEST_F(UndoBufferTest, GroupedRecordsShareANumberAndNeverMerge) {
  TUndoBuffer undo(1024, paras_);
  undo.AddRecord(ukInsertChars, false, 1, 1, "a");
  const bool was = undo.BeginGroup();
  EXPECT_TRUE(undo.BeginGroup());  // nested: reports the open group, only the outermost counts
  undo.AddRecord(ukInsertChars, false, 1, 2, "b");
  undo.AddRecord(ukInsertChars, false, 1, 3, "c");
  undo.EndGroup(true);
  undo.EndGroup(was);
  EXPECT_EQ(undo.UndoCount(), 3);
  const int32_t group = undo.PeekUndoGroup();
  EXPECT_EQ(undo.PopUndo().Data, "c");
  EXPECT_EQ(undo.PeekUndoGroup(), group);
  EXPECT_EQ(undo.PopUndo().Data, "b");
  EXPECT_NE(undo.PeekUndoGroup(), group);
  EXPECT_EQ(undo.PopUndo().Data, "a");
  EXPECT_LT(undo.PeekUndoGroup(), 0);  // nothing left: matches no group
  EXPECT_EQ(undo.RedoCount(), 3);
  EXPECT_EQ(undo.Free(), 1024);
}

TEST_F(UndoBufferTest, OldestGroupsGoFirstAndWhole) {
  TUndoBuffer undo(256, paras_);
  // Groups of three 20-byte records (60 bytes) at distinct places: four fit (240 bytes).
  for (int g = 0; g < 4; ++g) {
    const bool was = undo.BeginGroup();
    for (int r = 0; r < 3; ++r) undo.AddRecord(ukInsertChars, false, g + 1, r * 10 + 1, "abcd");
    undo.EndGroup(was);
  }
  ASSERT_EQ(undo.UndoCount(), 12);
  ASSERT_EQ(undo.Free(), 16);
  // A 24-byte record needs room: the oldest whole group (60 bytes) goes, nothing more.
  ASSERT_TRUE(undo.AddRecord(ukDeleteChars, false, 9, 1, "12345678"));
  EXPECT_EQ(undo.UndoCount(), 10);
  EXPECT_EQ(undo.Free(), 256 - 9 * 20 - 24);
  const TUndoRecord first = undo.RecordAt(0);
  EXPECT_EQ(first.Para, 2);
  EXPECT_EQ(first.Pos, 1);
}

TEST_F(UndoBufferTest, ARecordLargerThanTheBlockClearsTheHistoryAndIsNotKept) {
  TUndoBuffer undo(64, paras_);
  undo.AddRecord(ukInsertChars, false, 1, 1, "ab");
  EXPECT_FALSE(undo.AddRecord(ukInsertChars, false, 2, 1, std::string(100, 'x')));
  EXPECT_EQ(undo.UndoCount(), 0);
  EXPECT_EQ(undo.Free(), 64);
}

TEST_F(UndoBufferTest, AGroupThatOverflowsIsRefusedWholeUntilItCloses) {
  TUndoBuffer undo(128, paras_);
  undo.AddRecord(ukInsertChars, false, 1, 1, "before");
  const bool was = undo.BeginGroup();
  EXPECT_TRUE(undo.AddRecord(ukInsertChars, false, 1, 1, std::string(40, 'a')));
  EXPECT_TRUE(undo.AddRecord(ukInsertChars, false, 2, 1, std::string(40, 'b')));
  // The third record needs room that only dropping the open group itself would give.
  EXPECT_FALSE(undo.AddRecord(ukInsertChars, false, 3, 1, std::string(40, 'c')));
  EXPECT_TRUE(undo.Overflow());
  EXPECT_EQ(undo.UndoCount(), 0);
  EXPECT_FALSE(undo.AddRecord(ukInsertChars, false, 4, 1, "d"));  // rest of the group refused
  undo.EndGroup(was);
  EXPECT_FALSE(undo.Overflow());
  EXPECT_TRUE(undo.AddRecord(ukInsertChars, false, 5, 1, "e"));
  EXPECT_EQ(undo.UndoCount(), 1);
}

TEST_F(UndoBufferTest, ZeroSizeKeepsNothing) {
  TUndoBuffer undo(0, paras_);
  EXPECT_FALSE(undo.AddRecord(ukInsertChars, false, 1, 1, "a"));
  EXPECT_EQ(undo.UndoCount(), 0);
  EXPECT_LT(undo.PeekUndoGroup(), 0);
}

TEST_F(UndoBufferTest, PopRedoTakesTheModifiedStateOfNowAndMarkAllModifiedSetsEveryRecord) {
  TUndoBuffer undo(512, paras_);
  undo.AddRecord(ukInsertChars, false, 1, 1, "a");
  undo.AddRecord(ukInsertChars, false, 2, 1, "b");
  undo.PopUndo();
  undo.MarkAllModified();
  EXPECT_TRUE(undo.RecordAt(0).Modified);
  EXPECT_TRUE(undo.RecordAt(17).Modified);  // 16 + 1 bytes after the first
  EXPECT_FALSE(undo.PopRedo(false).Modified);
  EXPECT_EQ(undo.UndoCount(), 2);
  EXPECT_EQ(undo.RedoCount(), 0);
}

TEST_F(UndoBufferTest, RecordsOwnTheirParagraphsExactlyWhileTheyAreOutOfTheText) {
  {
    TUndoBuffer undo(64, paras_);
    // A deleted paragraph on the undo side is owned; dropping the record destroys it.
    undo.AddParaRecord(ukDeletePara, false, 1, KeepNode("gone"));
    EXPECT_EQ(paras_.Count(), 1);
    undo.AddRecord(ukInsertChars, false, 1, 1, std::string(60, 'x'));  // clears everything
    EXPECT_EQ(paras_.Count(), 0);

    // An inserted paragraph on the redo side is owned; abandoning redo destroys it.
    undo.AddParaRecord(ukInsertParaBefore, false, 1, TDetachedParas::kNoHandle);
    const TUndoRecord r = undo.PopUndo();
    undo.SetNodeRef(r.Offset, KeepNode("taken out by undo"));
    EXPECT_EQ(paras_.Count(), 1);
    undo.AddRecord(ukInsertChars, false, 1, 1, "new typing abandons redo");
    EXPECT_EQ(paras_.Count(), 0);

    // The buffer going away destroys what its records own.
    undo.AddParaRecord(ukDeletePara, false, 2, KeepNode("kept to the end"));
    EXPECT_EQ(paras_.Count(), 1);
  }
  EXPECT_EQ(paras_.Count(), 0);
}

}  // namespace
}  // namespace zrv
