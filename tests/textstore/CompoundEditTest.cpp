// Split, join, range deletion and block insertion: text, reports, markers and undo.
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
using test::TRecordingClient;
using test::TReport;
using CompoundEditTest = test::TStoreTest;
using test::Texts;

TEST_F(CompoundEditTest, SplitMovesTheRestToANewIndentedParagraph) {
  struct Case {
    const char* name;
    std::string text;
    int32_t pos, indentTabSize, indent;
    bool trim;
    Texts result;
    int32_t reportedIndent;
  };
  const std::vector<Case> cases = {
      {"trim", "abc  def", 6, 0, 0, true, {"abc", "def"}, 0},
      {"no trim", "abc  def", 6, 0, 0, false, {"abc  ", "def"}, 0},
      {"at the start", "abc", 1, 0, 7, true, {"", "abc"}, 0},
      {"past the end", "abc", 9, 0, 0, true, {"abc", ""}, 0},
      {"tabs and spaces", "ab", 2, 4, 10, true, {"a", "\t\t  b"}, 4},
      {"spaces only", "ab", 2, 0, 3, true, {"a", "   b"}, 3},
  };
  for (const Case& c : cases) {
    TParaList list(&editor_, false);
    Fill(list, {c.text});
    int32_t indent = c.indent;
    ASSERT_EQ(list.SplitPara(&editor_, 1, c.pos, c.indentTabSize, indent, c.trim), 0) << c.name;
    EXPECT_EQ(Paragraphs(list), c.result) << c.name;
    EXPECT_EQ(indent, c.reportedIndent) << c.name;
    EXPECT_TRUE(list.NotifyEnabled());
  }
}

TEST_F(CompoundEditTest, SplitIsOneUndoStepThatRemembersBothCaretPlaces) {
  Fill(list_, {"abc  def"});
  list_.PutMarker(3, 1, 7);  // on the 'e'
  int32_t indent = 2;
  ASSERT_EQ(list_.SplitPara(&editor_, 1, 6, 0, indent, true), 0);
  EXPECT_EQ(Paragraphs(list_), (Texts{"abc", "  def"}));
  // One summarising report; the marker moves with the text it was in.
  EXPECT_EQ(editor_.Reports, (std::vector<TReport>{{"ParaInserted", 1, 6, 2}}));
  EXPECT_EQ(list_.Markers()[3], (TParaPos{2, 4}));

  EXPECT_EQ(Undo(), (TParaPos{1, 6}));
  EXPECT_EQ(Paragraphs(list_), (Texts{"abc  def"}));
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), 0);
  EXPECT_EQ(Redo(), (TParaPos{2, 3}));
  EXPECT_EQ(Paragraphs(list_), (Texts{"abc", "  def"}));
}

TEST_F(CompoundEditTest, JoiningAnEmptyParagraphRemovesItAndMarkersMoveUp) {
  Fill(list_, {"", "text"});
  list_.PutMarker(0, 2, 3);
  ASSERT_EQ(list_.JoinParas(&editor_, 1, 1), 0);
  EXPECT_EQ(Paragraphs(list_), (Texts{"text"}));
  EXPECT_EQ(list_.Markers()[0], (TParaPos{1, 3}));
  EXPECT_EQ(editor_.Reports, (std::vector<TReport>{{"ParasJoined", 1, 1}}));
}

TEST_F(CompoundEditTest, JoinAppendsTheNextParagraphAndPadsWhenAskedToStartFurtherRight) {
  Fill(list_, {"ab", "cd", "ef"});
  list_.PutMarker(0, 2, 2);
  list_.PutMarker(1, 3, 1);
  ASSERT_EQ(list_.JoinParas(&editor_, 1, 5), 0);
  EXPECT_EQ(Paragraphs(list_), (Texts{"ab  cd", "ef"}));
  EXPECT_EQ(list_.Markers()[0], (TParaPos{1, 6}));
  EXPECT_EQ(list_.Markers()[1], (TParaPos{2, 1}));
  EXPECT_EQ(Undo(), (TParaPos{1, 3}));  // where the padding began
  EXPECT_EQ(Paragraphs(list_), (Texts{"ab", "cd", "ef"}));
}

TEST_F(CompoundEditTest, AJoinBeyondAnyLimitIsRefusedWithTwoSixtySix) {
  struct Case {
    const char* name;
    int32_t paraLimit, byteLimit, lengthLimit;
  };
  for (const Case& c : std::vector<Case>{{"length", kMaxInt32, kMaxInt32, 5},
                                         {"bytes", kMaxInt32, 8, 100},
                                         {"paragraphs", 0, kMaxInt32, 100}}) {
    TParaList list(&editor_, false);
    Fill(list, {"abc", "def"});
    list.SetParaLimit(c.paraLimit);
    list.SetByteLimit(c.byteLimit);
    list.SetParaLengthLimit(c.lengthLimit);
    EXPECT_EQ(list.JoinParas(&editor_, 1, 4), ecJoinTooLong) << c.name;
    EXPECT_EQ(Paragraphs(list), (Texts{"abc", "def"})) << c.name;
    EXPECT_EQ(list.UndoBuffer().UndoCount(), 0) << c.name;
  }
}

TEST_F(CompoundEditTest, DeleteRangeJoinsTheEndsAndIsOneUndoStep) {
  Fill(list_, {"first", "ab12", "x", "zz9", "last"});
  list_.DeleteRange(&editor_, 2, 3, 4, 2);
  EXPECT_EQ(Paragraphs(list_), (Texts{"first", "abz9", "last"}));
  Undo();
  EXPECT_EQ(Paragraphs(list_), (Texts{"first", "ab12", "x", "zz9", "last"}));

  list_.DeleteRange(&editor_, 2, 1, 4, 1);  // whole paragraphs
  EXPECT_EQ(Paragraphs(list_), (Texts{"first", "zz9", "last"}));
  list_.DeleteRange(&editor_, 2, 2, 2, 3);  // within one paragraph
  EXPECT_EQ(Paragraphs(list_), (Texts{"first", "z9", "last"}));
}

TEST_F(CompoundEditTest, InsertBlockBreaksLinesAtLineFeedsAndEndsAfterTheText) {
  struct Case {
    const char* name;
    std::string block;
    Texts result;
    TParaPos end;
  };
  const std::vector<Case> cases = {
      {"CR LF", "one\r\ntwo", {"one", "twoX"}, {2, 4}},
      {"lone CR inside a line", "a\rb", {"a\rbX"}, {1, 4}},
      {"lone CR at the end", "a\r", {"a", "X"}, {2, 1}},
      {"LF alone and an empty line", "a\n\nb", {"a", "", "bX"}, {3, 2}},
      {"a whole line at the start keeps its blanks", "a  \r\nb", {"a  ", "bX"}, {2, 2}},
      {"NUL is a character", std::string("n\0l", 3), {std::string("n\0lX", 4)}, {1, 4}},
  };
  for (const Case& c : cases) {
    TParaList list(&editor_, false);
    Fill(list, {"X"});
    TParaPos at{1, 1};
    ASSERT_EQ(list.InsertBlock(&editor_, at.Para, at.Pos, c.block), 0) << c.name;
    EXPECT_EQ(Paragraphs(list), c.result) << c.name;
    EXPECT_EQ(at, c.end) << c.name;
    EXPECT_EQ(list.ChangedLastLine(), c.result.size() > 1 ? kToEndOfText : list.ChangedLastLine());
    int32_t para, pos;
    list.UndoGroup(&editor_, para, pos);
    EXPECT_EQ(Paragraphs(list), (Texts{"X"})) << c.name;
  }
}

TEST_F(CompoundEditTest, InsertBlockWithinALineTrimsBlanksBeforeEachBreak) {
  Fill(list_, {"XY"});
  TParaPos at{1, 2};
  ASSERT_EQ(list_.InsertBlock(&editor_, at.Para, at.Pos, "a  \r\nb"), 0);
  EXPECT_EQ(Paragraphs(list_), (Texts{"Xa", "bY"}));
  EXPECT_EQ(at, (TParaPos{2, 2}));
}

TEST_F(CompoundEditTest, LargeBlocksGoInWholeAndOverlongLinesStopTheInsertion) {
  std::string block;
  for (int i = 0; i < 9000; ++i) block += "line " + std::to_string(i) + "\r\n";
  ASSERT_GT(block.size(), 65535u);
  TParaPos at{1, 1};
  ASSERT_EQ(list_.InsertBlock(&editor_, at.Para, at.Pos, block), 0);
  EXPECT_EQ(list_.ParaCount(), 9001);
  EXPECT_EQ(list_.ParaText(9000), "line 8999");

  list_.SetParaLengthLimit(10);
  at = {1, 1};
  EXPECT_EQ(list_.InsertBlock(&editor_, at.Para, at.Pos, "ok\r\nthis line is too long\r\n"),
            ecParaTooLong);
  EXPECT_EQ(list_.ParaText(1), "ok");  // the steps before the failure stay
  Undo();
  EXPECT_EQ(list_.ParaText(1), "line 0");
}

TEST_F(CompoundEditTest, MarkersInsideADeletedRangeAreClearedAndLaterOnesShift) {
  Fill(list_, {"abcdefgh"});
  list_.PutMarker(0, 1, 3);
  list_.PutMarker(1, 1, 7);
  list_.DeleteRange(&editor_, 1, 2, 1, 5);
  EXPECT_EQ(list_.Markers()[0], (TParaPos{0, 0}));
  EXPECT_EQ(list_.Markers()[1], (TParaPos{1, 4}));
  list_.PutMarkerAt(2, 1, 3);
  EXPECT_EQ(list_.Markers()[2], (TParaPos{1, 3}));
}

TEST_F(CompoundEditTest, PutMarkerAtConvertsADisplayPositionOfAWrappedLine) {
  TParaList list(&editor_, true);
  list.SetWrapColumn(8);
  Fill(list, {"hello world foo"});
  list.PutMarkerAt(4, 2, 3);  // 'wo|rld': offset 6 + column 3
  EXPECT_EQ(list.Markers()[4], (TParaPos{1, 9}));
}

}  // namespace
}  // namespace zrv
