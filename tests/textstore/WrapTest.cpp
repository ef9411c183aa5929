// Wrapping a paragraph into display lines, column conversions and incremental re-wrap.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Columns.h"
#include "ParaNode.h"

namespace zrv {
namespace {

std::vector<std::string> Lines(const TParaNode& node) {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= node.LineCount(); ++i) out.emplace_back(node.LineText(i));
  return out;
}

class NodeFixture : public ::testing::Test {
 protected:
  ~NodeFixture() override {
    for (TParaNode& n : nodes_) n.Release(alloc_);
  }
  TParaNode& Make(std::string_view text, int32_t width, int32_t tab = 8) {
    nodes_.push_back(TParaNode::Create(alloc_, text, {width, tab}));
    return nodes_.back();
  }
  // The layout a full wrap gives for the node's current text.
  std::vector<uint16_t> FullWrapStarts(const TParaNode& node, const TWrapSettings& wrap) {
    TParaNode fresh = TParaNode::Create(alloc_, node.Text(), wrap);
    std::vector<uint16_t> starts;
    for (int32_t i = 1; i <= fresh.LineCount(); ++i) starts.push_back(fresh.LineStart(i));
    fresh.Release(alloc_);
    return starts;
  }
  static std::vector<uint16_t> Starts(const TParaNode& node) {
    std::vector<uint16_t> starts;
    for (int32_t i = 1; i <= node.LineCount(); ++i) starts.push_back(node.LineStart(i));
    return starts;
  }

  TTextAllocator alloc_;
  std::deque<TParaNode> nodes_;
};

struct WrapCase {
  int32_t width;
  int32_t tab;
  std::string text;
  std::vector<std::string> lines;
};

using WrapExamples = NodeFixture;

TEST_F(WrapExamples, BreakAfterBlanksAndHyphensOrCutLongWords) {
  const std::vector<WrapCase> cases = {
      {8, 8, "hello world foo", {"hello ", "world ", "foo"}},
      {5, 8, "abcdefghijklmnop", {"abcde", "fghij", "klmno", "p"}},
      {5, 8, "ab cd-ef gh", {"ab cd-", "ef gh"}},
      {6, 8, "well-known words", {"well-", "known ", "words"}},
      {6, 8, "word    next", {"word    ", "next"}},
      {6, 8, "    verylongword", {"    ", "verylo", "ngword"}},
      {3, 8, "abc   ", {"abc   "}},
      {10, 8, "a\tbb cc dd", {"a\tbb ", "cc dd"}},
      // With tabs a line is full when the column count reaches the width.
      {12, 4, "\t\tab cd ef", {"\t\tab ", "cd ef"}},
      {0, 8, "no wrapping at width zero", {"no wrapping at width zero"}},
      {32767, 8, std::string(300, 'x'), {std::string(300, 'x')}},
      {7, 8, "", {""}},
  };
  for (const WrapCase& c : cases) {
    const TParaNode& node = Make(c.text, c.width, c.tab);
    EXPECT_EQ(Lines(node), c.lines) << "width " << c.width << " text '" << c.text << "'";
  }
}

TEST_F(WrapExamples, TabbedLineWrapsAtItsDisplayColumnNotItsLength) {
  // 37 tabs of width 8 take 296 columns; 'abc ' fills columns 297 to 300, so 'de' is the
  // first word past column 300 although the line holds only 41 characters.
  const std::string text = std::string(37, '\t') + "abc de";
  const TParaNode& node = Make(text, 300, 8);
  ASSERT_EQ(node.LineCount(), 2);
  EXPECT_EQ(node.LineStart(2), 41);
}

TEST(Columns, ConversionsExpandTabsAndContinuePastTheEnd) {
  struct Case {
    std::string line;
    int32_t pos, col;  // PosToColumn(pos) == col
  };
  const std::vector<Case> toColumn = {
      {"a\tb", 3, 9}, {"a\tb", 2, 2}, {"a\tb", 1, 1}, {"abc", 6, 6}, {"abc", 0, 1}, {"", 5, 5},
      {"\t\t", 3, 17},
  };
  for (const Case& c : toColumn)
    EXPECT_EQ(PosToColumn(c.line, c.pos, 8), c.col) << "'" << c.line << "' pos " << c.pos;

  const std::vector<Case> toPos = {
      // pos is the expected result for column col
      {"a\tb", 2, 2}, {"a\tb", 2, 5}, {"a\tb", 2, 8}, {"a\tb", 3, 9}, {"a\tb", 4, 10},
      {"a\t", 5, 5},  {"abc", 12, 12}, {"abc", 2, 2}, {"", 7, 7},
  };
  for (const Case& c : toPos)
    EXPECT_EQ(ColumnToPos(c.line, c.col, 8), c.pos) << "'" << c.line << "' col " << c.col;

  EXPECT_EQ(LineWidth("a\tbc", 4, 4), 6);
  EXPECT_EQ(LineWidth("abc", 2, 4), 2);
}

using LineOfOffset = NodeFixture;

TEST_F(LineOfOffset, PositionAtALineStartBelongsToThatLine) {
  const TParaNode& node = Make("hello world foo", 8);  // 'hello ' 'world ' 'foo'
  struct Case {
    int32_t pos, index, column;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 1}, {6, 1, 6}, {7, 2, 1}, {12, 2, 6},
                                         {13, 3, 1}, {16, 3, 4}, {40, 3, 28}}) {
    const TLineColumn lc = node.LineOfOffset(c.pos);
    EXPECT_EQ(lc.Index, c.index) << "pos " << c.pos;
    EXPECT_EQ(lc.Column, c.column) << "pos " << c.pos;
  }
}

using IncrementalRewrap = NodeFixture;

// A long wrapped paragraph of 4-letter words: 'wwww ' repeated, 10 columns wide, so every
// line holds two words.
std::string Words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "abcd ";
  return s;
}

TEST_F(IncrementalRewrap, InsertWithoutMovingABreakChangesOneLineAndShiftsTheRest) {
  TParaNode& node = Make(Words(20), 10);
  ASSERT_EQ(node.LineCount(), 10);
  const std::vector<uint16_t> before = Starts(node);
  TLineRange changed;
  // Line 5 is 'abcd abcd ' starting at 40; one more letter still fits (11 > 10? no: the
  // trailing blank may pass the width, so 'abcdX abcd ' keeps its break).
  ASSERT_EQ(node.InsertAt(alloc_, "X", 41, {10, 8}, changed), ecOk);
  EXPECT_EQ(changed.First, 5);
  EXPECT_EQ(changed.Last, 5);
  const std::vector<uint16_t> after = Starts(node);
  EXPECT_EQ(after, FullWrapStarts(node, {10, 8}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], before[i]);
  for (int i = 5; i < 10; ++i) EXPECT_EQ(after[i], before[i] + 1);
}

TEST_F(IncrementalRewrap, DeletingTheBlankBetweenWordsReflowsUpToTheResynchronisation) {
  TParaNode& node = Make(Words(20), 10);
  // Remove the blank after the first word of line 3: 'abcdabcd' no longer breaks inside.
  const TLineRange changed = node.DeleteAt(alloc_, 25, 1, {10, 8});
  EXPECT_EQ(Starts(node), FullWrapStarts(node, {10, 8}));
  EXPECT_LE(changed.First, 3);
  EXPECT_GE(changed.Last, 3);
}

TEST_F(IncrementalRewrap, ShorteningAWordThatThenFitsMovesItUpAndReportsTheLineAbove) {
  // 'aaaa bbbbbbbbb' at width 10: 'aaaa ' then 'bbbbbbbbb'. Deleting 5 b's lets 'bbbb'
  // join line 1.
  TParaNode& node = Make("aaaa bbbbbbbbb", 10);
  ASSERT_EQ(node.LineCount(), 2);
  const TLineRange changed = node.DeleteAt(alloc_, 6, 5, {10, 8});
  EXPECT_EQ(node.LineCount(), 1);
  EXPECT_EQ(changed.First, 1);
  EXPECT_EQ(Starts(node), FullWrapStarts(node, {10, 8}));
}

TEST_F(IncrementalRewrap, EveryEditPositionMatchesAFullWrap) {
  // Exhaustive over positions of a mixed paragraph: each insertion, deletion and overwrite
  // must leave the layout a full wrap would give.
  const std::string base = "one two-three\tfour  five six-seven eight\t\tnine ten eleven";
  const TWrapSettings wrap{9, 4};
  for (int32_t pos = 1; pos <= static_cast<int32_t>(base.size()) + 1; ++pos) {
    for (std::string_view ins : {"x", " ", "-", "\t", "long-word here"}) {
      TParaNode& node = Make(base, wrap.Width, wrap.TabSize);
      TLineRange changed;
      ASSERT_EQ(node.InsertAt(alloc_, ins, pos, wrap, changed), ecOk);
      ASSERT_EQ(Starts(node), FullWrapStarts(node, wrap)) << "insert '" << ins << "' at " << pos;
    }
    for (int32_t count : {1, 3, 12}) {
      TParaNode& node = Make(base, wrap.Width, wrap.TabSize);
      node.DeleteAt(alloc_, pos, count, wrap);
      ASSERT_EQ(Starts(node), FullWrapStarts(node, wrap)) << "delete " << count << " at " << pos;
    }
    for (std::string_view rep : {"", "Q", "QQQQQQ", " - "}) {
      TParaNode& node = Make(base, wrap.Width, wrap.TabSize);
      TLineRange changed;
      ASSERT_EQ(node.ReplaceAt(alloc_, pos, 2, rep, wrap, changed), ecOk) << pos;
      ASSERT_EQ(Starts(node), FullWrapStarts(node, wrap)) << "replace by '" << rep << "' at " << pos;
    }
  }
}

TEST_F(IncrementalRewrap, TrailingBlanksNeverStartALine) {
  TParaNode& node = Make("abc def", 4);
  const std::vector<std::string> before = Lines(node);
  TLineRange changed;
  ASSERT_EQ(node.InsertAt(alloc_, "      ", 8, {4, 8}, changed), ecOk);
  EXPECT_EQ(node.LineCount(), static_cast<int32_t>(before.size()));
  EXPECT_EQ(node.TrimTrailingBlanks(), 6);
  EXPECT_EQ(Lines(node), before);
}

TEST_F(NodeFixture, BuffersGrowInFixedStepsAndNeverShrink) {
  struct Case {
    std::string_view text;
    uint16_t capacity;
  };
  for (const Case& c : std::vector<Case>{{"", 0}, {"abcde", 8}, {"abcdefg", 8}, {"abcdefgh", 16}}) {
    EXPECT_EQ(Make(c.text, 0).Capacity(), c.capacity) << c.text;
  }
  TParaNode& node = Make("abcdefg", 0);
  TLineRange changed;
  ASSERT_EQ(node.InsertAt(alloc_, "hi", 8, {0, 8}, changed), ecOk);  // needs 10 bytes
  EXPECT_EQ(node.Capacity(), 16);
  node.DeleteAt(alloc_, 1, 9, {0, 8});
  EXPECT_EQ(node.Capacity(), 16);
  EXPECT_EQ(node.Text(), "");
}

TEST_F(NodeFixture, FailedGrowthLeavesTheTextAlone) {
  TParaNode& node = Make("abcdefg", 5);
  alloc_.SetLimit(alloc_.BytesInUse());
  TLineRange changed;
  EXPECT_EQ(node.InsertAt(alloc_, "more text", 3, {5, 8}, changed), ecOutOfMemory);
  EXPECT_EQ(node.Text(), "abcdefg");
  EXPECT_EQ(node.ReplaceAt(alloc_, 1, 1, "longer", {5, 8}, changed), ecOutOfMemory);
  EXPECT_EQ(node.Text(), "abcdefg");
}

}  // namespace
}  // namespace zrv
