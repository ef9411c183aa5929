// How a position follows each kind of change: markers and the editors' positions.
#include <gtest/gtest.h>

#include <vector>

#include "TextChange.h"

namespace zrv {
namespace {

using C = TTextChange;

// One row of the table: a change, a position before it, and where that position must end up under
// each way of treating positions that the change removes. A position of {0, 0} is unset, and every
// change leaves it unset.
struct TMoveCase {
  const char* What;
  TTextChange Change;
  TParaPos Before;
  // Text removed under the marker unsets it. CharsDeleted(2, 4, 3) removes columns 4 to 6: {2, 6}
  // becomes {0, 0}, while {2, 7} slides back three columns to {2, 4}.
  TParaPos Marker;  // moved with TInDeletedText::Unset
  // The caret lands on the deletion point instead: {2, 6} goes to {2, 4}. A deleted paragraph puts
  // the caret at column 1 of the same paragraph number.
  TParaPos Caret;   // moved with TInDeletedText::ToDeletionPoint
};

// Changes in paragraph 2 of a longer text; positions before, at, inside and after each one.
const std::vector<TMoveCase> kMoves = {
    {"insert: earlier paragraph", C::CharsInserted(2, 4, 3), {1, 9}, {1, 9}, {1, 9}},
    {"insert: before", C::CharsInserted(2, 4, 3), {2, 3}, {2, 3}, {2, 3}},
    {"insert: at", C::CharsInserted(2, 4, 3), {2, 4}, {2, 7}, {2, 7}},
    {"insert: after", C::CharsInserted(2, 4, 3), {2, 6}, {2, 9}, {2, 9}},
    {"insert: later paragraph", C::CharsInserted(2, 4, 3), {3, 4}, {3, 4}, {3, 4}},
    {"insert: unset", C::CharsInserted(2, 4, 3), {0, 0}, {0, 0}, {0, 0}},

    {"delete: earlier paragraph", C::CharsDeleted(2, 4, 3), {1, 5}, {1, 5}, {1, 5}},
    {"delete: before", C::CharsDeleted(2, 4, 3), {2, 3}, {2, 3}, {2, 3}},
    {"delete: at the first deleted", C::CharsDeleted(2, 4, 3), {2, 4}, {0, 0}, {2, 4}},
    {"delete: at the last deleted", C::CharsDeleted(2, 4, 3), {2, 6}, {0, 0}, {2, 4}},
    {"delete: just after", C::CharsDeleted(2, 4, 3), {2, 7}, {2, 4}, {2, 4}},
    {"delete: after", C::CharsDeleted(2, 4, 3), {2, 9}, {2, 6}, {2, 6}},
    {"delete: later paragraph", C::CharsDeleted(2, 4, 3), {3, 5}, {3, 5}, {3, 5}},

    {"split: earlier paragraph", C::ParaInserted(2, 4, 2), {1, 7}, {1, 7}, {1, 7}},
    {"split: before", C::ParaInserted(2, 4, 2), {2, 3}, {2, 3}, {2, 3}},
    {"split: at, after the indent", C::ParaInserted(2, 4, 2), {2, 4}, {3, 3}, {3, 3}},
    {"split: after", C::ParaInserted(2, 4, 2), {2, 6}, {3, 5}, {3, 5}},
    {"split: later paragraph", C::ParaInserted(2, 4, 2), {3, 1}, {4, 1}, {4, 1}},
    {"new paragraph: earlier", C::ParaInserted(2, 1, 0), {1, 5}, {1, 5}, {1, 5}},
    {"new paragraph: at its place", C::ParaInserted(2, 1, 0), {2, 1}, {3, 1}, {3, 1}},
    {"new paragraph: inside the moved one", C::ParaInserted(2, 1, 0), {2, 6}, {3, 6}, {3, 6}},
    {"split: unset", C::ParaInserted(2, 4, 2), {0, 0}, {0, 0}, {0, 0}},

    {"paragraph deleted: earlier", C::ParaDeleted(2), {1, 4}, {1, 4}, {1, 4}},
    {"paragraph deleted: in it", C::ParaDeleted(2), {2, 5}, {0, 0}, {2, 1}},
    {"paragraph deleted: at its start", C::ParaDeleted(2), {2, 1}, {0, 0}, {2, 1}},
    {"paragraph deleted: later", C::ParaDeleted(2), {3, 5}, {2, 5}, {2, 5}},
    {"paragraph deleted: unset", C::ParaDeleted(2), {0, 0}, {0, 0}, {0, 0}},

    {"join: earlier paragraph", C::ParasJoined(2, 5), {1, 1}, {1, 1}, {1, 1}},
    {"join: in the first", C::ParasJoined(2, 5), {2, 3}, {2, 3}, {2, 3}},
    {"join: at the join", C::ParasJoined(2, 5), {2, 5}, {2, 5}, {2, 5}},
    {"join: start of the second", C::ParasJoined(2, 5), {3, 1}, {2, 5}, {2, 5}},
    {"join: in the second", C::ParasJoined(2, 5), {3, 4}, {2, 8}, {2, 8}},
    {"join: later paragraph", C::ParasJoined(2, 5), {4, 2}, {3, 2}, {3, 2}},
    {"join: unset", C::ParasJoined(2, 5), {0, 0}, {0, 0}, {0, 0}},
};

// Rows with ParaInserted show a split. At (2, 4) with 2 as the third argument, {2, 6} goes to {3,
// 6 - 4 + 1 + 2} = {3, 5}. Rows with ParasJoined(2, 5) take column c of paragraph 3 to column 5 +
// c - 1 of paragraph 2, so {3, 4} becomes {2, 8}.
TEST(TextChangeTest, APositionFollowsEachKindOfChange) {
  for (const TMoveCase& m : kMoves) {
    // All rows share one test, so the trace names the failing row.
    SCOPED_TRACE(m.What);
    // MoveAcross changes the position in place. Each policy starts from its own copy of Before, so
    // the two checks do not affect each other.
    TParaPos marker = m.Before;
    MoveAcross(marker, m.Change, TInDeletedText::Unset);
    EXPECT_EQ(marker, m.Marker);
    TParaPos caret = m.Before;
    MoveAcross(caret, m.Change, TInDeletedText::ToDeletionPoint);
    EXPECT_EQ(caret, m.Caret);
  }
}

TEST(TextChangeTest, ACaretMovesAsWithTheDeletionPointWhileItsParagraphRemains) {
  // Ten paragraphs remain: no change in the table reaches the last one.
  for (const TMoveCase& m : kMoves) {
    SCOPED_TRACE(m.What);
    TParaPos caret = m.Before;
    // The last argument is the paragraph count after the change. It only matters when the caret's
    // paragraph would no longer exist.
    MoveCaretAcross(caret, m.Change, 10);
    EXPECT_EQ(caret, m.Caret);
  }
}

// Like a table row, but with the paragraph count after the change, which the caret is kept within.
struct TCaretCase {
  const char* What;
  TTextChange Change;
  int32_t ParasAfter;
  TParaPos Before;
  TParaPos After;
};

// Deleting paragraph 3 of three leaves two. A caret at {3, 4} goes to {2, 1}, the start of the new
// last paragraph. A deleted middle paragraph keeps the caret at column 1 of the same number.
TEST(TextChangeTest, ACaretInADeletedLastParagraphGoesToTheNewLastOne) {
  const std::vector<TCaretCase> cases = {
      {"in the deleted last paragraph", C::ParaDeleted(3), 2, {3, 4}, {2, 1}},
      {"before the deleted last paragraph", C::ParaDeleted(3), 2, {2, 4}, {2, 4}},
      {"in a deleted middle paragraph", C::ParaDeleted(2), 2, {2, 4}, {2, 1}},
      {"after a deleted middle paragraph", C::ParaDeleted(2), 2, {3, 2}, {2, 2}},
      {"beyond the text, another kind of change", C::CharsInserted(1, 1, 2), 2, {5, 1}, {5, 1}},
  };
  // The last row shows that a caret already past the text is left where it is by a change that
  // deletes no paragraph.
  for (const TCaretCase& c : cases) {
    SCOPED_TRACE(c.What);
    TParaPos caret = c.Before;
    MoveCaretAcross(caret, c.Change, c.ParasAfter);
    EXPECT_EQ(caret, c.After);
  }
  // Without the text's length the caret would point past the last paragraph.
  TParaPos caret{3, 4};
  // This is the first case again, without the count. The result is {3, 1} rather than {2, 1}.
  MoveAcross(caret, C::ParaDeleted(3), TInDeletedText::ToDeletionPoint);
  EXPECT_EQ(caret, (TParaPos{3, 1}));
}

}  // namespace
}  // namespace zrv
