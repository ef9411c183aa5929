// The paragraph list: queries, limits, primitive changes, reports and undo through the list.
#include <gtest/gtest.h>

#include <sstream>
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
using ParaListTest = test::TStoreTest;
using test::Texts;

// The editor's error reports and stored behaviour carry these numbers.
TEST(EditResult, KeepsItsNumberAndNameAndOnlyOkSucceeds) {
  // Each row pairs a result with the number it must carry and the name it must print as.
  struct TCase {
    TEditResult Result;
    uint16_t Number;
    const char* Name;
  };
  const TCase cases[] = {
      {ecOk, 0, "ecOk"},
      {ecOutOfMemory, 263, "ecOutOfMemory"},
      {ecRegionTooLarge, 264, "ecRegionTooLarge"},
      {ecTooManyParagraphs, 265, "ecTooManyParagraphs"},
      {ecJoinTooLong, 266, "ecJoinTooLong"},
      {ecTextTooLarge, 267, "ecTextTooLarge"},
      {ecParaTooLong, 268, "ecParaTooLong"},
  };
  // A row passes when the number matches, Failed is true only for a nonzero number, and streaming
  // prints name and number, such as "ecOutOfMemory (263)".
  for (const TCase& c : cases) {
    EXPECT_EQ(ErrorNumber(c.Result), c.Number) << c.Name;
    EXPECT_EQ(EditResultName(c.Result), c.Name);
    EXPECT_EQ(Failed(c.Result), c.Number != 0) << c.Name;
    std::ostringstream shown;
    shown << c.Result;
    EXPECT_EQ(shown.str(), std::string(c.Name) + " (" + std::to_string(c.Number) + ")");
  }
}

// Paragraphs are numbered from 1, so numbers 0 and 2 in a one-paragraph list have no node.
TEST_F(ParaListTest, ANewListHoldsOneEmptyParagraph) {
  EXPECT_EQ(list_.ParaCount(), 1);
  EXPECT_EQ(list_.LineCount(), 1);
  EXPECT_EQ(list_.TotalBytes(), 0);
  EXPECT_EQ(list_.ParaLength(1), 0);
  EXPECT_EQ(list_.ParaText(1), "");
  EXPECT_FALSE(list_.Modified());
  EXPECT_EQ(list_.FindPara(0), nullptr);
  EXPECT_EQ(list_.FindPara(2), nullptr);
}

// With trim set, "de  " is stored as "de"; the 9 bytes are 3 + 2 + 0 for the texts plus 2 for each
// of the two breaks.
TEST_F(ParaListTest, AppendingKeepsTheEmptyParagraphLastAndLeavesModifiedAlone) {
  EXPECT_EQ(list_.AppendPara("abc", false), ecOk);
  EXPECT_EQ(list_.AppendPara("de  ", true), ecOk);
  EXPECT_EQ(Paragraphs(list_), (Texts{"abc", "de", ""}));
  EXPECT_EQ(list_.TotalBytes(), 9);
  EXPECT_EQ(list_.LineCount(), 3);
  EXPECT_FALSE(list_.Modified());
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), 0);
  EXPECT_TRUE(editor_.Reports.empty());
}

// Inserting "X" at position 6 of "abc" pads positions 4 and 5 with blanks; the undo record starts
// at 4 with "  X", so undo also removes the padding, while the report counts only the one inserted
// character.
TEST_F(ParaListTest, InsertingBeyondTheEndPadsWithBlanksAndRecordsThemWithTheText) {
  Fill(list_, {"abc"});
  ASSERT_EQ(list_.InsertChars(&editor_, 1, 6, "X"), ecOk);
  EXPECT_EQ(list_.ParaText(1), "abc  X");
  EXPECT_EQ(list_.TotalBytes(), 6);
  ASSERT_EQ(list_.UndoBuffer().UndoCount(), 1);
  const TUndoRecord r = list_.UndoBuffer().RecordAt(0);
  EXPECT_EQ(r.Kind, ukInsertChars);
  EXPECT_EQ(r.Pos, 4);
  EXPECT_EQ(r.Data, "  X");
  EXPECT_EQ(editor_.Reports, (std::vector<TReport>{{"CharsInserted", 1, 6, 1}}));
  Undo();
  EXPECT_EQ(list_.ParaText(1), "abc");
}

// DeleteChars(1, 5, 10) on "abcdef" removes only "ef", so the single report has count 2; the later
// delete at position 9 sends no report.
TEST_F(ParaListTest, DeletingStopsAtTheEndAndNothingPastItIsAChange) {
  Fill(list_, {"abcdef"});
  list_.DeleteChars(&editor_, 1, 5, 10);
  EXPECT_EQ(list_.ParaText(1), "abcd");
  list_.SetModified(false);
  const uint16_t records = list_.UndoBuffer().UndoCount();
  list_.DeleteChars(&editor_, 1, 9, 2);
  EXPECT_EQ(list_.ParaText(1), "abcd");
  EXPECT_FALSE(list_.Modified());
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), records);
  EXPECT_EQ(editor_.Reports, (std::vector<TReport>{{"CharsDeleted", 1, 5, 2}}));
  // Counts and positions at the far end of the integer range do not wrap around.
  list_.DeleteChars(&editor_, 1, 3, kMaxInt32);
  EXPECT_EQ(list_.ParaText(1), "ab");
  EXPECT_EQ(list_.InsertChars(&editor_, 1, kMaxInt32, "x"), ecParaTooLong);
  EXPECT_EQ(list_.ParaText(1), "ab");
}

// Each row gives limits for paragraphs, bytes and length, then the paragraph edited, the new
// paragraphs and the new bytes.
TEST_F(ParaListTest, LimitChecksFollowTheirOrderAndTheEmptyLastParagraphRule) {
  struct Case {
    const char* name;
    Texts text;
    int32_t paraLimit, byteLimit, lengthLimit;
    int32_t para, newParas, newBytes;
    TEditResult expected;
  };
  // Rows worked through: for "bytes", "abc" and "de" hold 3 + 2 + 2 = 7 bytes, and 2 more makes 9,
  // over 8; for "bytes before length", 4 bytes and length 4 both break a limit of 3, and the byte
  // check wins.
  const int32_t M = kMaxInt32;
  const std::vector<Case> cases = {
      {"empty last paragraph does not count", {"a", "b", ""}, 3, M, 100, 0, 1, 2, ecOk},
      {"non-empty last paragraph counts", {"a", "b", "c"}, 3, M, 100, 0, 1, 2, ecTooManyParagraphs},
      {"no limit, no extra", {"a", ""}, M, M, 100, 0, 1, 2, ecOk},
      {"paragraph beyond the limit", {"a", "b"}, 1, M, 100, 2, 0, 1, ecTooManyParagraphs},
      {"bytes", {"abc", "de"}, M, 8, 100, 1, 0, 2, ecTextTooLarge},
      {"bytes before length", {"abc"}, M, 3, 3, 1, 0, 1, ecTextTooLarge},
      {"length", {"abc"}, M, M, 3, 1, 0, 1, ecParaTooLong},
      {"length of a new paragraph is not checked", {"abc"}, M, M, 3, 1, 1, 10, ecOk},
      {"exactly at the limits", {"abc"}, M, 4, 4, 1, 0, 1, ecOk},
  };
  for (const Case& c : cases) {
    // A fresh list with no client per row keeps one row's limits from reaching the next.
    TParaList list(nullptr, false);
    Fill(list, c.text);
    list.SetParaLimit(c.paraLimit);
    list.SetByteLimit(c.byteLimit);
    list.SetParaLengthLimit(c.lengthLimit);
    EXPECT_EQ(list.CheckLimits(c.para, c.newParas, c.newBytes), c.expected) << c.name;
  }
}

// A length limit of 5 refuses any growth of "abcde": one inserted character, or one character
// replaced by two.
TEST_F(ParaListTest, ARefusedChangeChangesNothing) {
  Fill(list_, {"abcde", ""});
  list_.SetParaLengthLimit(5);
  EXPECT_EQ(list_.InsertChars(&editor_, 1, 3, "x"), ecParaTooLong);
  EXPECT_EQ(list_.ReplaceChars(&editor_, 1, 3, 1, "xy"), ecParaTooLong);
  list_.SetParaLimit(2);
  EXPECT_EQ(list_.AppendPara("x", false),
            ecOk);  // loading ignores limits; the last paragraph stays empty
  // With the paragraph limit at 2 and three paragraphs already present, a new one is refused; the
  // checks below confirm that no text, history, report or modified flag changed.
  EXPECT_EQ(list_.InsertParaBefore(&editor_, 1, "new"), ecTooManyParagraphs);
  EXPECT_EQ(Paragraphs(list_), (Texts{"abcde", "x", ""}));
  EXPECT_FALSE(list_.Modified());
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), 0);
  EXPECT_TRUE(editor_.Reports.empty());
}

// With memory capped at 0, growing edits return ecOutOfMemory and add no undo record, but a new
// paragraph node throws std::bad_alloc, and the count stays at 1.
TEST_F(ParaListTest, OutOfMemoryIsCodeTwoSixtyThreeAndLeavesNoHistoryStep) {
  Fill(list_, {"abcdefg"});
  list_.SetMemoryLimit(0);
  EXPECT_EQ(list_.InsertChars(&editor_, 1, 2, "more than the buffer holds"), ecOutOfMemory);
  EXPECT_EQ(list_.ReplaceChars(&editor_, 1, 1, 1, "longer than before"), ecOutOfMemory);
  EXPECT_EQ(list_.ParaText(1), "abcdefg");
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), 0);
  EXPECT_THROW(static_cast<void>(list_.InsertParaBefore(&editor_, 1, "new node")), std::bad_alloc);
  EXPECT_EQ(list_.ParaCount(), 1);
}

// A replacement of the same length reports an insertion of 0 at its position. "X" replaced by
// "PQR" reports the extra 2 at position 2 + 1. "aPQR" replaced by "z" reports 3 deleted at
// position 1 + 1.
TEST_F(ParaListTest, ReplacementsReportByTheirChangeOfLength) {
  Fill(list_, {"abcdef"});
  ASSERT_EQ(list_.ReplaceChars(&editor_, 1, 2, 2, "XY"), ecOk);
  ASSERT_EQ(list_.ReplaceChars(&editor_, 1, 2, 1, "PQR"), ecOk);
  ASSERT_EQ(list_.ReplaceChars(&editor_, 1, 1, 4, "z"), ecOk);
  EXPECT_EQ(list_.ParaText(1), "zYdef");
  EXPECT_EQ(editor_.Reports, (std::vector<TReport>{{"CharsInserted", 1, 2, 0},
                                                   {"CharsInserted", 1, 3, 2},
                                                   {"CharsDeleted", 1, 2, 3}}));
  Undo();
  Undo();
  Undo();
  EXPECT_EQ(list_.ParaText(1), "abcdef");
}

// At column 8 the three paragraphs make six lines, and LayoutChanges is reset after filling so
// that only the later wrap switch counts.
TEST_F(ParaListTest, WrappedLinesAreFoundByNumberAndMappedBothWays) {
  TParaList list(&editor_, true);
  list.SetWrapColumn(8);
  Fill(list, {"hello world foo", "x", "one two three"});
  editor_.LayoutChanges = 0;
  // 'hello ' 'world ' 'foo' | 'x' | 'one two ' 'three'
  ASSERT_EQ(list.LineCount(), 6);
  struct Case {
    int32_t line;
    int32_t para, index;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 1, "hello "}, {3, 1, 3, "foo"}, {4, 2, 1, "x"},
                                         {6, 3, 2, "three"}, {5, 3, 1, "one two "}}) {
    const TLineInfo info = list.FindLine(c.line);
    EXPECT_EQ(info.Para, c.para) << c.line;
    EXPECT_EQ(info.Index, c.index) << c.line;
    EXPECT_EQ(info.Text, c.text) << c.line;
  }
  EXPECT_EQ(list.FindLine(7).Node, nullptr);
  // Position 7 is the "w" of "world ", the line that starts at offset 6, so the column is 7 - 6 =
  // 1; position 14 lies just past the 13 characters of paragraph 3 and still maps to its last
  // line.
  EXPECT_EQ(list.ParaToLine(1, 7).Line, 2);
  EXPECT_EQ(list.ParaToLine(1, 7).Col, 1);
  EXPECT_EQ(list.ParaToLine(3, 14).Line, 6);
  // "three" starts after the 8 characters of "one two ".
  EXPECT_EQ(list.LineToPara(6).Para, 3);
  EXPECT_EQ(list.LineToPara(6).Offset, 8);
  // The trailing blank of "one two " counts, so its width is 8.
  EXPECT_EQ(list.LineDisplayWidth(5), 8);

  // Turning wrap off gives one line per paragraph and tells the owner.
  list.SetWordWrap(false);
  EXPECT_EQ(list.LineCount(), 3);
  EXPECT_EQ(list.FindLine(3).Text, "one two three");
  EXPECT_EQ(editor_.LayoutChanges, 1);
  list.SetTabSize(4);  // wrap is off: no re-wrap, no report
  EXPECT_EQ(editor_.LayoutChanges, 1);
}

TEST_F(ParaListTest, ChangedLinesCoverTheEditAndRunToTheEndWhenTheLineCountChanges) {
  TParaList list(&editor_, true);
  list.SetWrapColumn(10);
  Fill(list, {"first", "abcd abcd abcd abcd abcd abcd", "last"});
  // Paragraph 2 is lines 2..4; an insertion within its second line keeps the breaks.
  ASSERT_EQ(list.InsertChars(&editor_, 2, 12, "X"), ecOk);
  EXPECT_EQ(list.ChangedFirstLine(), 3);
  EXPECT_EQ(list.ChangedLastLine(), 3);
  ASSERT_EQ(list.InsertChars(&editor_, 2, 1, "long-word "), ecOk);
  EXPECT_EQ(list.ChangedFirstLine(), 2);
  EXPECT_EQ(list.ChangedLastLine(), kToEndOfText);
}

// The length limit is raised to 50000 so that the 40000-character paragraph and its 4 extra
// characters are allowed.
TEST_F(ParaListTest, WithoutWrapEveryParagraphIsOneLineWhateverItsLength) {
  list_.SetParaLengthLimit(50000);
  Fill(list_, {std::string(40000, 'x'), "\tshort\t"});
  ASSERT_EQ(list_.InsertChars(&editor_, 1, 20000, "more"), ecOk);
  EXPECT_EQ(list_.LineCount(), 2);
  EXPECT_EQ(list_.FindLine(1).Text.size(), 40004u);
  EXPECT_EQ(list_.FindLine(2).Text, "\tshort\t");
}

// Switching wrap on re-wraps 12000 characters with one busy call; each 6000-character paragraph
// has no blanks, breaks every 80 characters into 75 lines, and gives 150 lines in all.
TEST_F(ParaListTest, LongTextsShowTheBusyCursorWhileTheyReWrap) {
  Fill(list_, {std::string(6000, 'a'), std::string(6000, 'b')});
  list_.SetWordWrap(true);
  EXPECT_EQ(editor_.BusyCalls, 1);
  EXPECT_EQ(list_.LineCount(), 2 * 6000 / 80);
}

// The three insertions at positions 1, 2 and 3 each continue the previous one and merge into one
// step; the insertion in paragraph 2 starts a second.
TEST_F(ParaListTest, TypingInOnePlaceIsOneUndoStepAndElsewhereAnother) {
  Fill(list_, {"", "other"});
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(list_.InsertChars(&editor_, 1, i + 1, std::string(1, char('a' + i))), ecOk);
  EXPECT_EQ(list_.InsertChars(&editor_, 2, 1, "x"), ecOk);
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), 2);
  Undo();
  EXPECT_EQ(Paragraphs(list_), (Texts{"abc", "other"}));
  Undo();
  EXPECT_EQ(Paragraphs(list_), (Texts{"", "other"}));
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), 0);
}

// Deleting at positions 4, 3 and 2 merges into one record at position 2 whose data "abc" is in
// text order; undo puts the caret back at 2.
TEST_F(ParaListTest, BackspacingThreeTimesIsOneRecordAtTheFirstCharacter) {
  Fill(list_, {"xabc"});
  for (int32_t pos = 4; pos >= 2; --pos) list_.DeleteChars(&editor_, 1, pos, 1);
  ASSERT_EQ(list_.UndoBuffer().UndoCount(), 1);
  const TUndoRecord r = list_.UndoBuffer().RecordAt(0);
  EXPECT_EQ(r.Pos, 2);
  EXPECT_EQ(r.Data, "abc");
  int32_t para = 0, pos = 0;
  list_.UndoGroup(&editor_, para, pos);
  EXPECT_EQ(list_.ParaText(1), "xabc");
  EXPECT_EQ(pos, 2);
}

// The 100-character insertion does not fit in 64 bytes of history, so the history is cleared, but
// the text still grows to 2 + 100 = 102.
TEST_F(ParaListTest, APasteTooLargeForTheHistoryClearsItAndKeepsNothing) {
  list_.SetUndoBufferSize(64);
  EXPECT_EQ(list_.InsertChars(&editor_, 1, 1, "ab"), ecOk);
  ASSERT_EQ(list_.UndoBuffer().UndoCount(), 1);
  ASSERT_EQ(list_.InsertChars(&editor_, 1, 3, std::string(100, 'x')), ecOk);
  EXPECT_EQ(list_.ParaLength(1), 102);
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), 0);
}

// With no history at all, the edits must still reach the text: "abc", then "def" after it, then
// "abc" removed.
TEST_F(ParaListTest, WithoutAHistoryChangesStillWork) {
  list_.SetUndoBufferSize(0);
  EXPECT_EQ(list_.InsertChars(&editor_, 1, 1, "abc"), ecOk);
  EXPECT_EQ(list_.InsertParaAfter(&editor_, 1, "def"), ecOk);
  list_.DeletePara(&editor_, 1);
  EXPECT_EQ(Paragraphs(list_), (Texts{"def"}));
  EXPECT_EQ(list_.UndoBuffer().UndoCount(), 0);
}

// After one undo there is one redo step, and the new typing must discard it.
TEST_F(ParaListTest, ANewChangeAfterUndoAbandonsRedo) {
  EXPECT_EQ(list_.InsertChars(&editor_, 1, 1, "abc"), ecOk);
  EXPECT_EQ(list_.InsertParaAfter(&editor_, 1, "def"), ecOk);
  Undo();
  ASSERT_EQ(list_.UndoBuffer().RedoCount(), 1);
  EXPECT_EQ(list_.InsertChars(&editor_, 1, 1, "x"), ecOk);
  EXPECT_EQ(list_.UndoBuffer().RedoCount(), 0);
  EXPECT_EQ(Paragraphs(list_), (Texts{"xabc"}));
}

// The undo goes back past the save, so the text differs from the saved one and the list is
// modified again.
TEST_F(ParaListTest, UndoPastASaveShowsModifiedAndBackToTheSavedTextClearsIt) {
  EXPECT_EQ(list_.InsertChars(&editor_, 1, 1, "a"), ecOk);
  list_.SetModified(false);  // saved with 'a'
  int32_t para = 0, pos = 0;
  EXPECT_TRUE(list_.UndoGroup(&editor_, para, pos));
  EXPECT_TRUE(list_.Modified());

  // Saved while the step was undone: redoing it modifies, undoing it again does not.
  list_.SetModified(false);
  // The save was made with the step undone, so redoing it moves away from the saved text, and
  // undoing it again returns to that text.
  Redo();
  EXPECT_TRUE(list_.Modified());
  Undo();
  EXPECT_FALSE(list_.Modified());
}

TEST_F(ParaListTest, UndoPutsDeletedParagraphsBackWhereTheyWereEvenAtTheEnd) {
  TParaList list(&editor_, true);
  list.SetWrapColumn(4);
  Fill(list, {"aa", "bb cc dd"});
  list.DeletePara(&editor_, 2);
  EXPECT_EQ(list.LineCount(), 1);
  int32_t para = 0, pos = 0;
  list.UndoGroup(&editor_, para, pos);
  EXPECT_EQ(Paragraphs(list), (Texts{"aa", "bb cc dd"}));
  EXPECT_EQ(list.LineCount(), 4);
  EXPECT_EQ(list.FindLine(4).Text, "dd");
  EXPECT_EQ(list.FindLine(2).Para, 2);
  list.RedoGroup(&editor_, para, pos);
  EXPECT_EQ(Paragraphs(list), (Texts{"aa"}));
}

// "x" goes in front of "b" as paragraph 2, and "y" after the new paragraph 3 becomes paragraph 4;
// both are reported at position 1 with no indent.
TEST_F(ParaListTest, ReportsForParagraphChangesAndTheOnlyParagraphStays) {
  Fill(list_, {"a", "b"});
  EXPECT_EQ(list_.InsertParaBefore(&editor_, 2, "x"), ecOk);
  EXPECT_EQ(list_.InsertParaAfter(&editor_, 3, "y"), ecOk);
  list_.DeletePara(&editor_, 1);
  EXPECT_EQ(Paragraphs(list_), (Texts{"x", "b", "y"}));
  EXPECT_EQ(editor_.Reports, (std::vector<TReport>{
                                 {"ParaInserted", 2, 1, 0},
                                 {"ParaInserted", 4, 1, 0},
                                 {"ParaDeleted", 1},
                             }));
  // Three paragraphs remain, and three deletions leave exactly one, so the last deletion is
  // ignored; with no breaks left, the total bytes equal that paragraph's length.
  for (int i = 0; i < 3; ++i) list_.DeletePara(&editor_, 1);
  EXPECT_EQ(list_.ParaCount(), 1);
  EXPECT_EQ(list_.TotalBytes(), list_.ParaLength(1));
}

// The markers are 0 at (1, 5), 1 at (1, 3) and 2 at (2, 2).
TEST_F(ParaListTest, MarkersFollowPrimitiveChanges) {
  Fill(list_, {"abcdef", "second"});
  list_.PutMarker(0, 1, 5);   // after the deleted range: moves left
  list_.PutMarker(1, 1, 3);   // inside it: cleared
  list_.PutMarker(2, 2, 2);   // next paragraph: moves down when one is inserted before it
  list_.PutMarker(10, 1, 1);  // no such marker: ignored
  // Deleting positions 2 to 4 moves marker 0 from 5 to 2 and clears marker 1. The new paragraph 2
  // pushes marker 2 into paragraph 3. "XY" at position 1 moves marker 0 on to 4.
  list_.DeleteChars(&editor_, 1, 2, 3);
  EXPECT_EQ(list_.InsertParaBefore(&editor_, 2, "new"), ecOk);
  EXPECT_EQ(list_.InsertChars(&editor_, 1, 1, "XY"), ecOk);
  EXPECT_EQ(list_.Markers()[0], (TParaPos{1, 4}));
  EXPECT_EQ(list_.Markers()[1], (TParaPos{0, 0}));
  EXPECT_EQ(list_.Markers()[2], (TParaPos{3, 2}));
  // Marker 2 sits in paragraph 3, which is the one deleted here, so it is cleared.
  list_.DeletePara(&editor_, 3);
  EXPECT_EQ(list_.Markers()[2], (TParaPos{0, 0}));
}

// MoveCaretAcross moves the editor's own caret by a reported change: after paragraph 2 goes, a
// caret at (3, 2) moves up to (2, 2).
TEST_F(ParaListTest, AnEditorsOwnPositionsFollowTheReportedChange) {
  Fill(list_, {"a", "b", "c"});
  TParaPos caret{3, 2};
  list_.DeletePara(&editor_, 2);
  ASSERT_EQ(editor_.Changes.size(), 1u);
  const TTextChange paraDeleted = editor_.Changes.back();
  MoveCaretAcross(caret, paraDeleted, list_.ParaCount());
  EXPECT_EQ(caret, (TParaPos{2, 2}));
  // Applied a second time, the same change finds the caret inside the deleted paragraph's number
  // and sends it to position 1 there.
  MoveCaretAcross(caret, paraDeleted, list_.ParaCount());
  EXPECT_EQ(caret, (TParaPos{2, 1}));
  // CharsDeleted(1, 3, 4) removes positions 3 to 6, so position 9 becomes 5, and position 5,
  // inside the range, goes to 3, where the range started.
  const TTextChange charsDeleted = TTextChange::CharsDeleted(1, 3, 4);
  TParaPos p{1, 9};
  MoveCaretAcross(p, charsDeleted, list_.ParaCount());
  EXPECT_EQ(p, (TParaPos{1, 5}));
  p = {1, 5};
  MoveCaretAcross(p, charsDeleted, list_.ParaCount());
  EXPECT_EQ(p, (TParaPos{1, 3}));
}

}  // namespace
}  // namespace zrv
