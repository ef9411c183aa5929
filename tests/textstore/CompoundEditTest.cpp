// Split, join, range deletion and block insertion: text, reports, markers and undo.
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
  // Positions count from 1, so position 6 of "abc  def" is the d, and trimming drops the blanks
  // left in front of the split. Splitting at position 1 adds no indent and reports 0, and a
  // position past the end gives an empty new paragraph.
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
    // indent goes in as a width in columns and comes back as the number of bytes put in front of
    // the text. For example, 10 columns with tabs of 4 are two tabs and two spaces, reported as 4;
    // with a tab size of 0, only spaces are used.
    int32_t indent = c.indent;
    ASSERT_EQ(list.SplitPara(&editor_, 1, c.pos, c.indentTabSize, indent, c.trim), ecOk) << c.name;
    EXPECT_EQ(Paragraphs(list), c.result) << c.name;
    EXPECT_EQ(indent, c.reportedIndent) << c.name;
    EXPECT_TRUE(list.NotifyEnabled());
  }
}

TEST_F(CompoundEditTest, SplitIsOneUndoStepThatRemembersBothCaretPlaces) {
  Fill(list_, {"abc  def"});
  // The e is at position 7. After the split at 6 with two blanks of indent, it sits at 7 - 6 + 1 +
  // 2 = 4 in paragraph 2.
  list_.PutMarker(3, 1, 7);  // on the 'e'
  int32_t indent = 2;
  ASSERT_EQ(list_.SplitPara(&editor_, 1, 6, 0, indent, true), ecOk);
  EXPECT_EQ(Paragraphs(list_), (Texts{"abc", "  def"}));
  // One summarising report; the marker moves with the text it was in.
  EXPECT_EQ(editor_.Reports, (std::vector<TReport>{{"ParaInserted", 1, 6, 2}}));
  EXPECT_EQ(list_.Markers()[3], (TParaPos{2, 4}));

  // Undo returns the place where the split was asked for and leaves no step behind, so the split
  // and its indent were one step. Redo returns the start of "def", just after the indent.
  EXPECT_EQ(Undo(), (TParaPos{1, 6}));
  EXPECT_EQ(Paragraphs(list_), (Texts{"abc  def"}));
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), 0);
  EXPECT_EQ(Redo(), (TParaPos{2, 3}));
  EXPECT_EQ(Paragraphs(list_), (Texts{"abc", "  def"}));
}

TEST_F(CompoundEditTest, JoiningAnEmptyParagraphRemovesItAndMarkersMoveUp) {
  Fill(list_, {"", "text"});
  list_.PutMarker(0, 2, 3);
  // The last argument is the position where the joined-on text starts. Joining an empty paragraph
  // at position 1 simply removes it, and paragraph 2's marker moves to {1, 3}.
  ASSERT_EQ(list_.JoinParas(&editor_, 1, 1), ecOk);
  EXPECT_EQ(Paragraphs(list_), (Texts{"text"}));
  EXPECT_EQ(list_.Markers()[0], (TParaPos{1, 3}));
  EXPECT_EQ(editor_.Reports, (std::vector<TReport>{{"ParasJoined", 1, 1}}));
}

TEST_F(CompoundEditTest, JoinAppendsTheNextParagraphAndPadsWhenAskedToStartFurtherRight) {
  Fill(list_, {"ab", "cd", "ef"});
  list_.PutMarker(0, 2, 2);
  list_.PutMarker(1, 3, 1);
  // "cd" is asked to start at position 5 after "ab", so two blanks pad the gap. The marker on d
  // goes from {2, 2} to {1, 6}, and the marker in paragraph 3 moves up one paragraph.
  ASSERT_EQ(list_.JoinParas(&editor_, 1, 5), ecOk);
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
  // The bytes: a join takes a line break away, so only one that pads with more blanks than
  // that (here five) can grow the text past its limit.
  for (const Case& c : std::vector<Case>{{"length", kMaxInt32, kMaxInt32, 5},
                                         {"bytes", kMaxInt32, 10, 100},
                                         {"paragraphs", 0, kMaxInt32, 100}}) {
    // With the padding, "def" starts at 9, after "abc" and five blanks, making 11 bytes against a
    // length limit of 5. The text's 8 bytes, with its line break counting 2, become 8 - 2 + 5 = 11
    // against a byte limit of 10. Two paragraphs already exceed a paragraph limit of 0.
    TParaList list(&editor_, false);
    Fill(list, {"abc", "def"});
    list.SetParaLimit(c.paraLimit);
    list.SetByteLimit(c.byteLimit);
    list.SetParaLengthLimit(c.lengthLimit);
    // Whichever limit is the tight one, the join is refused with the same code, and the text and
    // history stay untouched.
    EXPECT_EQ(list.JoinParas(&editor_, 1, 9), ecJoinTooLong) << c.name;
    EXPECT_EQ(Paragraphs(list), (Texts{"abc", "def"})) << c.name;
    EXPECT_EQ(list.UndoBuffer().UndoCount(), 0) << c.name;
  }
}

TEST_F(CompoundEditTest, DeleteRangeJoinsTheEndsAndIsOneUndoStep) {
  Fill(list_, {"first", "ab12", "x", "zz9", "last"});
  // The end place itself is kept. Deleting from position 3 of "ab12" up to position 2 of "zz9"
  // leaves "ab" joined to "z9".
  EXPECT_EQ(list_.DeleteRange(&editor_, 2, 3, 4, 2), ecOk);
  EXPECT_EQ(Paragraphs(list_), (Texts{"first", "abz9", "last"}));
  Undo();
  EXPECT_EQ(Paragraphs(list_), (Texts{"first", "ab12", "x", "zz9", "last"}));

  // From position 1 to position 1 takes paragraphs 2 and 3 whole and joins an empty start onto
  // "zz9".
  EXPECT_EQ(list_.DeleteRange(&editor_, 2, 1, 4, 1), ecOk);  // whole paragraphs
  EXPECT_EQ(Paragraphs(list_), (Texts{"first", "zz9", "last"}));
  EXPECT_EQ(list_.DeleteRange(&editor_, 2, 2, 2, 3), ecOk);  // within one paragraph
  EXPECT_EQ(Paragraphs(list_), (Texts{"first", "z9", "last"}));
}

TEST_F(CompoundEditTest, InsertBlockBreaksLinesAtLineFeedsAndEndsAfterTheText) {
  struct Case {
    const char* name;
    std::string block;
    Texts result;
    TParaPos end;
  };
  // CR LF and a lone LF break lines. A CR breaks a line only at the very end of the block; inside
  // a line it stays a character, as NUL does.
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
    // at goes in as the insertion place and comes back as the place just after the inserted text;
    // for example, "one\r\ntwo" ends at {2, 4}, just before the X.
    TParaPos at{1, 1};
    ASSERT_EQ(list.InsertBlock(&editor_, at.Para, at.Pos, c.block), ecOk) << c.name;
    EXPECT_EQ(Paragraphs(list), c.result) << c.name;
    EXPECT_EQ(at, c.end) << c.name;
    // Only blocks that add paragraphs are checked here, for a change that runs to kToEndOfText.
    EXPECT_EQ(list.ChangedLastLine(), c.result.size() > 1 ? kToEndOfText : list.ChangedLastLine());
    int32_t para, pos;
    // One UndoGroup takes back the whole block, however many paragraphs it made.
    list.UndoGroup(&editor_, para, pos);
    EXPECT_EQ(Paragraphs(list), (Texts{"X"})) << c.name;
  }
}

TEST_F(CompoundEditTest, InsertBlockWithinALineTrimsBlanksBeforeEachBreak) {
  Fill(list_, {"XY"});
  TParaPos at{1, 2};
  // Inserted inside "XY", the blanks before the break are trimmed, unlike a whole line inserted at
  // the start of a paragraph.
  ASSERT_EQ(list_.InsertBlock(&editor_, at.Para, at.Pos, "a  \r\nb"), ecOk);
  EXPECT_EQ(Paragraphs(list_), (Texts{"Xa", "bY"}));
  EXPECT_EQ(at, (TParaPos{2, 2}));
}

TEST_F(CompoundEditTest, LargeBlocksGoInWholeAndOverlongLinesRefuseTheWholeBlock) {
  std::string block;
  // 9000 lines of "line i\r\n" make well over 65535 bytes, and they still go in as one block.
  for (int i = 0; i < 9000; ++i) block += "line " + std::to_string(i) + "\r\n";
  ASSERT_GT(block.size(), 65535u);
  TParaPos at{1, 1};
  ASSERT_EQ(list_.InsertBlock(&editor_, at.Para, at.Pos, block), ecOk);
  EXPECT_EQ(list_.ParaCount(), 9001);
  EXPECT_EQ(list_.ParaText(9000), "line 8999");

  // With a length limit of 10, the 21-byte line refuses the whole block. The paragraph count, the
  // byte total and at all stay as they were.
  list_.SetParaLengthLimit(10);
  at = {1, 1};
  const int32_t bytes = list_.TotalBytes();
  EXPECT_EQ(list_.InsertBlock(&editor_, at.Para, at.Pos, "ok\r\nthis line is too long\r\n"),
            ecParaTooLong);
  EXPECT_EQ(list_.ParaText(1), "line 0");  // not even the lines before the long one
  EXPECT_EQ(list_.ParaCount(), 9001);
  EXPECT_EQ(list_.TotalBytes(), bytes);
  EXPECT_EQ(at, (TParaPos{1, 1}));
}

TEST_F(CompoundEditTest, MarkersInsideADeletedRangeAreClearedAndLaterOnesShift) {
  Fill(list_, {"abcdefgh"});
  list_.PutMarker(0, 1, 3);
  list_.PutMarker(1, 1, 7);
  // Positions 2 to 4, "bcd", are removed. The marker on c is cleared to {0, 0}, and the marker on
  // g moves from 7 back to 4.
  EXPECT_EQ(list_.DeleteRange(&editor_, 1, 2, 1, 5), ecOk);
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

// Each change either keeps every limit or is refused whole with its code: the text, the
// history and the views stay as they were. A change that makes the text smaller is never
// refused for its size; a record written inside a group takes no later typing; a group that
// may be cut keeps its newest part when it outgrows the history.
TEST_F(CompoundEditTest, ChangesKeepTheLimitsOrAreRefusedWhole) {
  using TChange = std::function<TEditResult(TParaList&, IParaListClient*)>;
  struct Case {
    const char* name;
    Texts text;
    int32_t paraLimit, byteLimit, lengthLimit;
    TChange change;
    TEditResult code;
    Texts result;  // empty: the text as it was
  };
  // M leaves a limit open.
  const int32_t M = kMaxInt32;
  auto block = [](int32_t para, int32_t pos, std::string s) {
    return [=](TParaList& l, IParaListClient* e) {
      // InsertBlock moves para and pos, but captured copies are const inside the lambda, so it
      // passes local copies instead.
      int32_t p = para, q = pos;
      return l.InsertBlock(e, p, q, s);
    };
  };
  // range(1, 4, 3, 3) on {"abcde", "x", "fghij"} would join "abc" and "hij" into 6 bytes, one over
  // the length limit. range(2, 2, 3, 2) would leave "ab" and "cf", still two paragraphs against a
  // limit of one. Both are refused.
  auto range = [](int32_t p1, int32_t pos1, int32_t p2, int32_t pos2) {
    return [=](TParaList& l, IParaListClient* e) { return l.DeleteRange(e, p1, pos1, p2, pos2); };
  };
  auto undoOnce = [](TParaList& l, IParaListClient* e) {
    int32_t para = 0, pos = 0;
    l.UndoGroup(e, para, pos);
  };
  // After the cut group, the first 200 of these 600 paragraphs keep their "b" and the other 400
  // are "a" again.
  const Texts kHits(600, "a");
  Texts newestUndone(200, "b");
  newestUndone.insert(newestUndone.end(), 400, "a");
  // Byte totals count each line break as 2: {"abcd", "ef"} is 8 bytes, and one more break makes
  // 10. A range or join that makes the text smaller goes through even when the text is already
  // over its byte limit. For example, {"abc", "def"} (8 bytes) joins to "abcdef" under a limit of
  // 4.
  const std::vector<Case> cases = {
      {"a line break inside a paragraph at the paragraph limit",
       {"ab", "cd", "ef"},
       3,
       M,
       100,
       block(1, 2, "x\ny"),
       ecTooManyParagraphs,
       {}},
      {"a line break beyond the byte limit",
       {"abcd", "ef"},
       M,
       8,
       100,
       block(1, 3, "\r\n"),
       ecTextTooLarge,
       {}},
      {"a paragraph added after another at the paragraph limit",
       {"a", "b", "c"},
       3,
       M,
       100,
       [](TParaList& l, IParaListClient* e) { return l.InsertParaAfter(e, 1, "x"); },
       ecTooManyParagraphs,
       {}},
      {"a split beyond the byte limit",
       {"abcd", "ef"},
       M,
       8,
       100,
       [](TParaList& l, IParaListClient* e) {
         int32_t indent = 0;
         // Splitting "abcd" at 3 has no blanks to trim, so the 2-byte break takes the text from 8
         // to 10 bytes against a limit of 8.
         return l.SplitPara(e, 1, 3, 0, indent, true);
       },
       ecTextTooLarge,
       {}},
      {"a split whose trimmed blanks pay for the line break",
       {"ab  cd"},
       M,
       6,
       100,
       [](TParaList& l, IParaListClient* e) {
         int32_t indent = 0;
         // Splitting "ab  cd" at 5 trims two blanks and adds a 2-byte break: 6 - 2 + 2 = 6,
         // exactly the limit.
         return l.SplitPara(e, 1, 5, 0, indent, true);
       },
       ecOk,
       {"ab", "cd"}},
      {"a block whose last line comes out too long",
       {"ab"},
       M,
       M,
       5,
       block(1, 2, "x\r\nlonger"),
       ecParaTooLong,
       {}},
      {"a block that fits exactly",
       {"ab", ""},
       3,
       M,
       5,
       block(1, 2, "x\r\nyyyy"),
       ecOk,
       {"ax", "yyyyb", ""}},
      {"a range whose ends are too long to join",
       {"abcde", "x", "fghij"},
       M,
       M,
       5,
       range(1, 4, 3, 3),
       ecJoinTooLong,
       {}},
      {"a range in a paragraph beyond the paragraph limit",
       {"ab", "cd", "ef"},
       1,
       M,
       100,
       range(2, 2, 3, 2),
       ecJoinTooLong,
       {}},
      {"a range of a text over its byte limit",
       {"abc", "def"},
       M,
       6,
       100,
       range(1, 3, 2, 2),
       ecOk,
       {"abef"}},
      {"a join of a text over its byte limit",
       {"abc", "def"},
       M,
       4,
       100,
       [](TParaList& l, IParaListClient* e) { return l.JoinParas(e, 1, 4); },
       ecOk,
       {"abcdef"}},
      {"a join that pads beyond the byte limit",
       {"abc", "def"},
       M,
       10,
       100,
       [](TParaList& l, IParaListClient* e) { return l.JoinParas(e, 1, 9); },
       ecJoinTooLong,
       {}},
      {"a replacement whose line break splits the paragraph",
       {"one two"},
       M,
       M,
       100,
       [](TParaList& l, IParaListClient* e) {
         int32_t para = 1, pos = 5;
         // Positions 5 up to 8 cover "two", which becomes "2\r\n3". That leaves "one 2" and "3",
         // and para and pos come back as the place after the 3.
         const TEditResult rc = l.ReplaceRange(e, para, pos, 1, 8, "2\r\n3");
         EXPECT_EQ((TParaPos{para, pos}), (TParaPos{2, 2}));
         return rc;
       },
       ecOk,
       {"one 2", "3"}},
      {"a replacement across paragraphs beyond the paragraph limit",
       {"abc", "def"},
       2,
       M,
       100,
       [](TParaList& l, IParaListClient* e) {
         int32_t para = 1, pos = 2;
         // From position 2 of "abc" to position 2 of "def", the text becomes "a1", "2" and "3ef":
         // three paragraphs against a limit of two.
         return l.ReplaceRange(e, para, pos, 2, 2, "1\r\n2\r\n3");
       },
       ecTooManyParagraphs,
       {}},
      {"typing after a group is a step of its own",
       {"xy"},
       M,
       M,
       100,
       [=](TParaList& l, IParaListClient* e) {
         const bool was = l.UndoBuffer().BeginGroup();
         EXPECT_EQ(l.InsertChars(e, 1, 3, "PP"), ecOk);
         l.UndoBuffer().EndGroup(was);
         // The z is typed after the group has closed, so the single undo takes back only the z and
         // leaves "xyPP".
         EXPECT_EQ(l.InsertChars(e, 1, 5, "z"), ecOk);
         undoOnce(l, e);
         return ecOk;
       },
       ecOk,
       {"xyPP"}},
      // Each hit's record takes 20 bytes, so the 8192 bytes hold 409 of them; room is made
      // 512 bytes (25 hits) at a time, oldest first: after hit 585 the hits up to 200 are gone.
      {"a group cut at each hit keeps its newest part when it outgrows the history", kHits, M, M,
       100,
       [=](TParaList& l, IParaListClient* e) {
         const bool was = l.UndoBuffer().BeginGroup();
         for (int32_t p = 1; p <= 600; ++p) {
           // MarkCut before each hit marks a point where the group may be cut when the history
           // runs out of room.
           l.UndoBuffer().MarkCut();
           EXPECT_EQ(l.ReplaceChars(e, p, 1, 1, "b"), ecOk);
         }
         l.UndoBuffer().EndGroup(was);
         // The single undo takes back hits 201 to 600, all that the history still holds, and
         // leaves the history empty.
         undoOnce(l, e);
         EXPECT_EQ(l.UndoBuffer().UndoCount(), 0);
         return ecOk;
       },
       ecOk, newestUndone},
  };
  // Each case gets a new client and list, so reports and history start empty.
  for (const Case& c : cases) {
    TRecordingClient editor;
    TParaList list(&editor, false);
    Fill(list, c.text);
    list.SetParaLimit(c.paraLimit);
    list.SetByteLimit(c.byteLimit);
    list.SetParaLengthLimit(c.lengthLimit);
    EXPECT_EQ(c.change(list, &editor), c.code) << c.name;
    EXPECT_EQ(Paragraphs(list), c.result.empty() ? c.text : c.result) << c.name;
    // No case may leave a group open, whether its change was refused or not.
    EXPECT_FALSE(list.UndoBuffer().Grouping()) << c.name;
    // A refused change leaves no undo step, sends no report and does not mark the text as
    // modified.
    if (Failed(c.code)) {
      EXPECT_EQ(list.UndoBuffer().UndoCount(), 0) << c.name;
      EXPECT_TRUE(editor.Reports.empty()) << c.name;
      EXPECT_FALSE(list.Modified()) << c.name;
    }
  }
}

}  // namespace
}  // namespace zrv
