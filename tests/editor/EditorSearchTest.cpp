// Search and replace as the Find dialog and other users of the editor drive it: the text,
// the caret and the selection before, the options, and what the user sees afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "FakeWorkProgress.h"
#include "TextSearch.h"

namespace zrv::test {
namespace {

using E = TQelCustomEditor;

struct TSearchFixture : TEditorFixture {
  // The window is created before any text is set; an empty list skips SetText, which the
  // empty-text row of the table relies on.
  explicit TSearchFixture(const std::vector<std::string>& text) {
    Window.Create();
    if (!text.empty()) Window.SetText(text);
  }
  // The selection as (para, pos) pairs; lines are paragraphs here, wrapping is off.
  std::array<int32_t, 4> Selection() const {
    // Value-initialised to zeros: when nothing is selected GetSelection leaves its four outputs
    // alone, so the result then equals kNoSelection instead of holding indeterminate values.
    std::array<int32_t, 4> s{};
    Editor.GetSelection(s[0], s[1], s[2], s[3]);
    return s;
  }
};

// What GetSelection leaves untouched when nothing is selected.
constexpr std::array<int32_t, 4> kNoSelection{};

// Designated initialisers set one member and leave the rest at their defaults, so kFound is a hit
// with nothing replaced, refused or stopped.
constexpr TSearchResult kFound{.Found = true};
constexpr TSearchResult kNotFound{};
// Only the count is set; Found stays at its default, as the replace-all rows expect even after
// replacing.
constexpr TSearchResult Replaced(int32_t n) {
  return {.Replaced = n};
}

struct TSearchCase {
  const char* Name;
  std::vector<std::string> Text;
  // Positions are 1-based: in "abab", {1, 1} is before the first a and {1, 3} is after the first
  // "ab".
  TParaPos Caret;
  const char* Pattern;
  const char* Replacement;  // nullptr: a search
  uint8_t Options;
  TSearchResult Result;
  // Ordered (start para, start pos, end para, end pos) with the end exclusive: the first "ab" of
  // "abab" is {1, 1, 1, 3}.
  std::array<int32_t, 4> Selection;  // after the call
  // A forward hit leaves the caret at its end, a backward one at its start, and a miss leaves it
  // where it was.
  TParaPos CaretAfter;
  std::vector<std::string> TextAfter;  // empty: unchanged
};

const TSearchCase kCases[] = {
    {"ForwardFromTheStart", {"abab"}, {1, 1}, "ab", nullptr, 0, kFound, {1, 1, 1, 3}, {1, 3}, {}},
    {"ForwardFromAfterTheFirstHit",
     {"abab"},
     {1, 3},
     "ab",
     nullptr,
     0,
     kFound,
     {1, 3, 1, 5},
     {1, 5},
     {}},
    {"BackwardFromTheEnd",
     {"abab"},
     {1, 5},
     "ab",
     nullptr,
     E::sfBackward,
     kFound,
     {1, 3, 1, 5},
     {1, 3},
     {}},
    {"BackwardFromTheSecondHit",
     {"abab"},
     {1, 3},
     "ab",
     nullptr,
     E::sfBackward,
     kFound,
     {1, 1, 1, 3},
     {1, 1},
     {}},
    {"CaseIgnoredFindsLower",
     {"x foo"},
     {1, 1},
     "Foo",
     nullptr,
     0,
     kFound,
     {1, 3, 1, 6},
     {1, 6},
     {}},
    {"CaseIgnoredFindsUpper",
     {"x FOO"},
     {1, 1},
     "Foo",
     nullptr,
     0,
     kFound,
     {1, 3, 1, 6},
     {1, 6},
     {}},
    {"MatchCaseSkipsOthers",
     {"foo FOO Foo"},
     {1, 1},
     "Foo",
     nullptr,
     E::sfMatchCase,
     kFound,
     {1, 9, 1, 12},
     {1, 12},
     {}},
    {"MatchCaseFindsNone",
     {"foo FOO"},
     {1, 1},
     "Foo",
     nullptr,
     E::sfMatchCase,
     kNotFound,
     kNoSelection,
     {1, 1},
     {}},
    {"AccentedLettersFold",
     {"caf\xE9"},
     {1, 1},
     "CAF\xC9",
     nullptr,
     0,
     kFound,
     {1, 1, 1, 5},
     {1, 5},
     {}},
    {"WholeWordInsideAWord",
     {"concat"},
     {1, 1},
     "cat",
     nullptr,
     E::sfWholeWord,
     kNotFound,
     kNoSelection,
     {1, 1},
     {}},
    {"WholeWordUnderscoreJoins",
     {"cat_dog"},
     {1, 1},
     "cat",
     nullptr,
     E::sfWholeWord,
     kNotFound,
     kNoSelection,
     {1, 1},
     {}},
    {"WholeWordHyphenSeparates",
     {"cat-dog"},
     {1, 1},
     "cat",
     nullptr,
     E::sfWholeWord,
     kFound,
     {1, 1, 1, 4},
     {1, 4},
     {}},
    {"OneCharAtTheParagraphStart",
     {"xy", "ab"},
     {1, 3},
     "a",
     nullptr,
     0,
     kFound,
     {2, 1, 2, 2},
     {2, 2},
     {}},
    {"OneCharAtTheParagraphEnd",
     {"ab", "xy"},
     {1, 1},
     "b",
     nullptr,
     0,
     kFound,
     {1, 2, 1, 3},
     {1, 3},
     {}},
    {"NoHitAcrossALineEnd",
     {"ab", "cd"},
     {1, 1},
     "b\r\nc",
     nullptr,
     E::sfGlobal,
     kNotFound,
     kNoSelection,
     {1, 1},
     {}},
    {"GlobalBackwardFromTheEnd",
     {"ab x", "ab"},
     {1, 1},
     "ab",
     nullptr,
     E::sfGlobal | E::sfBackward,
     kFound,
     {2, 1, 2, 3},
     {2, 1},
     {}},
    {"EmptyTextGivesMinusOne",
     {},
     {1, 1},
     "ab",
     nullptr,
     E::sfGlobal,
     kNotFound,
     kNoSelection,
     {1, 1},
     {}},
    {"ReplaceAllResumesAfterEachHit",
     {"aaaa"},
     {1, 1},
     "aa",
     "a",
     E::sfGlobal | E::sfReplaceAll,
     Replaced(2),
     kNoSelection,
     {1, 1},
     {"aa"}},
    {"ReplaceAllLonger",
     {"ab ab", "xab"},
     {1, 1},
     "ab",
     "abc",
     E::sfGlobal | E::sfReplaceAll,
     Replaced(3),
     kNoSelection,
     {1, 1},
     {"abc abc", "xabc"}},
    {"ReplaceAllNothingFound",
     {"xyz"},
     {1, 1},
     "ab",
     "c",
     E::sfGlobal | E::sfReplaceAll,
     kNotFound,
     kNoSelection,
     {1, 1},
     {}},
};

class EditorSearchTable : public testing::TestWithParam<TSearchCase> {};

TEST_P(EditorSearchTable, ResultSelectionCaretAndText) {
  const TSearchCase& c = GetParam();
  TSearchFixture f(c.Text);
  if (!c.Text.empty()) f.Editor.SetCaretPosition(c.Caret.Para, c.Caret.Pos);
  // Taken before the call so rows with an empty TextAfter assert that no paragraph changed.
  const std::vector<std::string> before = Paragraphs(f.Editor.Store());

  // A null Replacement makes this a plain search.
  EXPECT_EQ(f.Editor.SearchReplace(c.Pattern, c.Replacement, c.Options), c.Result);
  EXPECT_EQ(f.Selection(), c.Selection);
  EXPECT_EQ(f.Editor.CaretParaPos(), c.CaretAfter);
  EXPECT_EQ(Paragraphs(f.Editor.Store()), c.TextAfter.empty() ? before : c.TextAfter);
}

// Each instance is named after its row, so a failure reads
// Cases/EditorSearchTable.ResultSelectionCaretAndText/<Name>; gtest needs these names unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EditorSearchTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TSearchCase>& i) {
                           return std::string(i.param.Name);
                         });

// With no flags each Search starts at the caret the previous hit left at its end, and "AB" matches
// "ab" because case is ignored unless sfMatchCase is set.
TEST(EditorSearch, FindNextWalksTheHitsAndSearchTellsWhetherItFoundOne) {
  TSearchFixture f({"ab ab", "ab"});
  std::vector<TParaPos> carets;
  // The loop ends only because a flagless forward search does not wrap round to the first hit
  // after the last; if it wrapped, this test would never finish.
  while (f.Editor.Search("AB", 0))
    carets.push_back(f.Editor.CaretParaPos());
  EXPECT_EQ(carets, (std::vector<TParaPos>{{1, 3}, {1, 6}, {2, 3}}));
  // Nothing more: caret and selection stay on the last hit.
  EXPECT_EQ(f.Selection(), (std::array<int32_t, 4>{2, 1, 2, 3}));
}

// The selected "cat" at 1..4 becomes "dog", then the search moves on from the replacement and
// selects the second "cat" at 5..8.
TEST(EditorSearch, ReplaceSwapsTheSelectedHitAndSelectsTheNext) {
  TSearchFixture f({"cat cat"});
  f.Editor.SetSelection(1, 1, 1, 4, true);
  EXPECT_EQ(f.Editor.Replace("cat", "dog", E::sfReplace),
            (TSearchResult{.Found = true, .Replaced = 1}));
  EXPECT_EQ(Paragraphs(f.Editor.Store()), (std::vector<std::string>{"dog cat"}));
  EXPECT_EQ(f.Selection(), (std::array<int32_t, 4>{1, 5, 1, 8}));
}

// Forward, "a a" with 1..2 becoming "aa" selects the old second a, now at 4..5, not the a inside
// the replacement; backward, the hit at 3..4 becomes "aa" and the first a at 1..2 is selected.
// With whole words, the first a of "aa" is no word, so nothing happens and the selection stays; in
// "aa a" the lone a becomes b and, with no whole-word a before it, the selection is cleared.
TEST(EditorSearch, ReplacingTheSelectedHitNeitherSearchesItsReplacementNorBreaksAWord) {
  struct TCase {
    const char* What;
    const char* Text;
    int32_t SelFrom, SelTo;  // columns of line 1
    const char* Find;
    const char* With;
    E::TSearchFlags Flags;
    TSearchResult Result;
    const char* After;
    std::array<int32_t, 4> Selection;
  };
  const TCase cases[] = {
      {"backward, the replacement holding the pattern", "a a", 3, 4, "a", "aa",
       E::sfReplace | E::sfBackward, {.Found = true, .Replaced = 1}, "a aa", {1, 1, 1, 2}},
      {"forward, the same", "a a", 1, 2, "a", "aa", E::sfReplace, {.Found = true, .Replaced = 1},
       "aa a", {1, 4, 1, 5}},
      {"whole words, the selection part of a word", "a aa", 3, 4, "a", "b",
       E::sfReplace | E::sfWholeWord, {}, "a aa", {1, 3, 1, 4}},
      {"whole words, the selection a word", "aa a", 4, 5, "a", "b",
       E::sfReplace | E::sfWholeWord | E::sfBackward, {.Replaced = 1}, "aa b", kNoSelection},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TSearchFixture f({c.Text});
    f.Editor.SetSelection(1, c.SelFrom, 1, c.SelTo, true);
    EXPECT_EQ(f.Editor.Replace(c.Find, c.With, c.Flags), c.Result);
    EXPECT_EQ(Paragraphs(f.Editor.Store()), (std::vector<std::string>{c.After}));
    EXPECT_EQ(f.Selection(), c.Selection);
  }
}

// The selection 4..11 covers the first two "abc"; each becomes "z", two characters shorter, so its
// end moves to 11 - 2 * 2 = 7, and the third abc, outside it, is left.
TEST(EditorSearch, SelectionOnlyReplaceAllKeepsTheAdjustedSelection) {
  // The selection ends right after the last hit; the shorter replacement pulls it in.
  TSearchFixture f({"xx abc abc abc"});
  f.Editor.SetSelection(1, 4, 1, 11, true);  // "abc abc"
  EXPECT_EQ(f.Editor.Replace("abc", "z", E::sfSelectionOnly | E::sfReplaceAll), Replaced(2));
  EXPECT_EQ(Paragraphs(f.Editor.Store()), (std::vector<std::string>{"xx z z abc"}));
  EXPECT_EQ(f.Selection(), (std::array<int32_t, 4>{1, 4, 1, 7}));
  EXPECT_EQ(f.Editor.CaretParaPos(), (TParaPos{1, 7}));
}

// Three dots in two paragraphs become "--"; one UndoGroup restores both paragraphs and leaves
// nothing to undo, so the whole replace-all was recorded as a single group.
TEST(EditorSearch, OneUndoTakesAWholeReplaceAllBack) {
  TSearchFixture f({"a.b.c", "d.e"});
  EXPECT_EQ(f.Editor.Replace(".", "--", E::sfGlobal | E::sfReplaceAll), Replaced(3));
  EXPECT_TRUE(f.Editor.Modified());
  int32_t para = 0, pos = 0;
  f.Editor.Store().UndoGroup(&f.Editor, para, pos);
  EXPECT_EQ(Paragraphs(f.Editor.Store()), (std::vector<std::string>{"a.b.c", "d.e"}));
  EXPECT_FALSE(f.Editor.CanUndo());
}

// With a limit of 3, turning "ab" into "abcd" (4 characters) is refused at the first hit; a single
// OnError call shows the scan stopped there instead of also trying the second paragraph.
TEST(EditorSearch, AReplacementTheStoreRefusesIsReportedAndEndsTheScan) {
  TSearchFixture f({"ab", "ab"});
  f.Editor.SetParaLengthLimit(3);
  std::vector<uint16_t> errors;
  f.Editor.OnError = [&](TQelCustomEditor&, uint16_t& code) { errors.push_back(code); };
  const TSearchResult result = f.Editor.Replace("ab", "abcd", E::sfGlobal | E::sfReplaceAll);
  EXPECT_EQ(result, (TSearchResult{.Refused = ecParaTooLong}));
  EXPECT_EQ(errors, (std::vector<uint16_t>{268}));
  EXPECT_EQ(Paragraphs(f.Editor.Store()), (std::vector<std::string>{"ab", "ab"}));
}

// Limit 4: the first "ab" becomes "abc" (3 characters, fits); the next hit, in "abab", would give
// "abcab" (5) and is refused, and that paragraph is left whole, its second hit not tried.
TEST(EditorSearch, AReplaceAllCutShortTellsBothTheReplacementsMadeAndTheRefusal) {
  TSearchFixture f({"ab", "abab"});
  f.Editor.SetParaLengthLimit(4);
  std::vector<uint16_t> errors;
  f.Editor.OnError = [&](TQelCustomEditor&, uint16_t& code) { errors.push_back(code); };
  EXPECT_EQ(f.Editor.Replace("ab", "abc", E::sfGlobal | E::sfReplaceAll),
            (TSearchResult{.Replaced = 1, .Refused = ecParaTooLong}));
  EXPECT_EQ(errors, (std::vector<uint16_t>{268}));
  EXPECT_EQ(Paragraphs(f.Editor.Store()), (std::vector<std::string>{"abc", "abab"}));
}

// Every Windows-1252 letter with a case partner, lower case against upper case, byte for
// byte: ASCII, the accented letters of 0xE0..0xFE, and the four whose capitals are in
// 0x80..0x9F (š, œ, ž, ÿ).
const std::string kLower =
    "abcdefghijklmnopqrstuvwxyz"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE"
    "\x9A\x9C\x9E\xFF";
// Paired index by index with kLower: kUpper[k] is the capital of kLower[k].
const std::string kUpper =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE"
    "\x8A\x8C\x8E\x9F";
// Letters without a single-byte partner and signs next to the letters: ß, µ, ÷, ×, ª, º.
const std::string kNoPartner = "\xDF\xB5\xF7\xD7\xAA\xBA";

// Checks UpperChar on all 256 byte values. The size check, 26 ASCII letters plus 16, 14 and 4
// bytes, guards the pairing, since one dropped byte would shift every later pair.
TEST(EditorSearch, CaseFoldingOfEveryWindows1252Byte) {
  ASSERT_EQ(kLower.size(), 60u);
  ASSERT_EQ(kUpper.size(), kLower.size());
  for (size_t k = 0; k < kLower.size(); ++k) {
    // The byte goes through uint8_t before int so values above 0x7F print as 80..ff, not as
    // negative numbers where char is signed.
    SCOPED_TRACE(testing::Message() << std::hex << int(uint8_t(kLower[k])));
    EXPECT_EQ(UpperChar(kLower[k]), kUpper[k]);
    EXPECT_EQ(UpperChar(kUpper[k]), kUpper[k]);
  }
  for (char c : kNoPartner)
    EXPECT_EQ(UpperChar(c), c) << std::hex << int(uint8_t(c));
  // Every other byte is its own upper case.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (kLower.find(c) == std::string::npos) {
      EXPECT_EQ(UpperChar(c), c) << std::hex << b;
    }
  }
}

// Lower-case text with an upper-case pattern, then the reverse; one global search must match all
// 60 bytes at once, so a single unfolded pair makes it miss.
TEST(EditorSearch, ASearchIgnoringCaseFoldsEveryPairBothWays) {
  for (const auto& [text, pattern] : {std::pair{kLower, kUpper}, std::pair{kUpper, kLower}}) {
    TSearchFixture f({"x " + text});
    EXPECT_EQ(f.Editor.SearchReplace(pattern.c_str(), nullptr, E::sfGlobal), kFound);
    // The hit starts after "x " at position 3 and ends, exclusively, at 3 + 60 = 63.
    EXPECT_EQ(f.Selection(), (std::array<int32_t, 4>{1, 3, 1, 63}));
  }
  // ...and only those: a sign is not its neighbour's case partner.
  TSearchFixture f({"\xF7 \xDF \xB5 \xAA \xBA"});
  for (const char* other : {"\xD7", "SS", "\xCC", "\x9F", "A", "O"})
    EXPECT_EQ(f.Editor.SearchReplace(other, nullptr, E::sfGlobal), kNotFound) << other;
}

// A selection-only search takes a hit that ends where the selection ends, and not one that
// ends a character after it, whether the selection spans one paragraph or several.
TEST(EditorSearch, SelectionOnlyHitsEndWithinTheSelection) {
  // Selected uses the same (para, pos, para, pos) order, end exclusive. In "xabc" the hit runs
  // 2..5: a selection 1..5 holds it, while 1..4 cuts its last letter and 3..5 its first, so both
  // miss; in "abc abc", 1..7 ends one short of the second hit, which stays.
  struct TCase {
    const char* Name;
    std::vector<std::string> Text;
    std::array<int32_t, 4> Selected;
    uint8_t Options;
    TSearchResult Result;
  };
  const TCase cases[] = {
      {"one paragraph, hit ends at the end", {"xabc"}, {1, 1, 1, 5}, 0, kFound},
      {"one paragraph, hit ends one past", {"xabc"}, {1, 1, 1, 4}, 0, kNotFound},
      {"one paragraph, backward, one past", {"xabc"}, {1, 1, 1, 4}, E::sfBackward, kNotFound},
      {"one paragraph, backward, at the end", {"xabc"}, {1, 1, 1, 5}, E::sfBackward, kFound},
      {"two paragraphs, hit ends at the end", {"yy", "xabc"}, {1, 2, 2, 5}, 0, kFound},
      {"two paragraphs, hit ends one past", {"yy", "xabc"}, {1, 2, 2, 4}, 0, kNotFound},
      {"hit starts one before", {"xabc"}, {1, 3, 1, 5}, 0, kNotFound},
      {"hit starts one before, backward", {"xabc"}, {1, 3, 1, 5}, E::sfBackward, kNotFound},
      {"replace-all leaves the one past", {"abc abc"}, {1, 1, 1, 7}, E::sfReplaceAll, Replaced(1)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSearchFixture f(c.Text);
    f.Editor.SetSelection(c.Selected[0], c.Selected[1], c.Selected[2], c.Selected[3], true);
    // Replace-all rows replace with "z" and the others search; sfSelectionOnly is added to every
    // row, and the cast is needed because | yields an int.
    const bool replace = (c.Options & E::sfReplaceAll) != 0;
    EXPECT_EQ(f.Editor.SearchReplace("ABC", replace ? "z" : nullptr,
                                     static_cast<uint8_t>(c.Options | E::sfSelectionOnly)),
              c.Result);
    if (replace) {
      EXPECT_EQ(Paragraphs(f.Editor.Store()), (std::vector<std::string>{"z abc"}));
    } else if (c.Result.Found) {
      // The hit's end equals the old selection's end, so the hit reached exactly to it.
      EXPECT_EQ(f.Selection()[3], c.Selected[3]);
    }
  }
}

// Long scans: enough paragraphs for several progress reports.
constexpr int32_t kManyParas = 40000;

std::vector<std::string> ManyParas(const std::string& line) {
  return std::vector<std::string>(kManyParas, line);
}

// A search reports the paragraphs it passes and can be stopped; a stopped one finds
// nothing and leaves caret and selection where they were, in either direction.
TEST(EditorSearch, ASearchReportsItsProgressAndAStoppedOneFindsNothing) {
  // Each caret leaves only the far "hit" paragraph ahead: forward from paragraph 2 to 40000,
  // backward from 39999 to 1, 39999 paragraphs either way, which is the expected Total of
  // kManyParas - 1.
  struct TCase {
    const char* Name;
    uint8_t Options;
    TParaPos Caret;
    TParaPos Hit;
  };
  const TCase cases[] = {
      {"forward", 0, {2, 1}, {kManyParas, 1}},
      {"backward", E::sfBackward, {kManyParas - 1, 1}, {1, 1}},
  };
  for (const TCase& c : cases) {
    for (const bool stop : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.Name << (stop ? ", stopped" : ""));
      std::vector<std::string> text = ManyParas("ab");
      text.front() = text.back() = "hit";
      TSearchFixture f(text);
      f.Editor.SetCaretPosition(c.Caret.Para, c.Caret.Pos);
      TFakeWorkProgress progress;
      progress.StopAtUpdate = stop ? 1 : 0;

      const TSearchResult result = f.Editor.SearchReplace("HIT", nullptr, c.Options);

      // One begin and one end, with the nesting depth back at 0, whether the scan finished or was
      // stopped.
      ASSERT_EQ(progress.Begins.size(), 1u);
      EXPECT_EQ(progress.Begins[0].What, "Searching");
      EXPECT_EQ(progress.Begins[0].Total, kManyParas - 1);
      EXPECT_TRUE(progress.Begins[0].Cancellable);
      EXPECT_EQ(progress.Ends, 1);
      EXPECT_EQ(progress.Depth, 0);
      if (stop) {
        EXPECT_EQ(result, (TSearchResult{.Stopped = true}));
        EXPECT_EQ(progress.Updates.size(), 1u);
        EXPECT_EQ(f.Selection(), kNoSelection);
        EXPECT_EQ(f.Editor.CaretParaPos(), c.Caret);
      } else {
        EXPECT_EQ(result, kFound);
        EXPECT_GE(progress.Updates.size(), 3u);
        EXPECT_TRUE(std::is_sorted(progress.Updates.begin(), progress.Updates.end()));
        EXPECT_LE(progress.Updates.back(), kManyParas - 1);
        EXPECT_EQ(f.Selection()[0], c.Hit.Para);
      }
    }
  }
}

// A stopped replace-all keeps the replacements it made, all on the side it started from,
// as one step of the history, and says how many.
TEST(EditorSearch, AStoppedReplaceAllKeepsWhatItReplacedAsOneUndoStep) {
  // Brace-initialising a uint8_t from sfBackward rejects, at compile time, a flag value that would
  // not fit in a byte.
  for (const uint8_t direction : {uint8_t{0}, uint8_t{E::sfBackward}}) {
    SCOPED_TRACE(direction == 0 ? "forward" : "backward");
    TSearchFixture f(ManyParas("x1"));
    f.Editor.SetUndoHistoryBytes(size_t{16} << 20);  // holds every replacement
    TFakeWorkProgress progress;
    // Stopping at the second update leaves some paragraphs replaced, so the kept count lies
    // strictly between 0 and kManyParas.
    progress.StopAtUpdate = 2;

    const TSearchResult result =
        f.Editor.Replace("x", "y", static_cast<uint8_t>(E::sfGlobal | E::sfReplaceAll | direction));

    EXPECT_TRUE(result.Stopped);
    EXPECT_FALSE(result.Found);
    EXPECT_GT(result.Replaced, 0);
    EXPECT_LT(result.Replaced, kManyParas);
    EXPECT_EQ(progress.Begins.at(0).What, "Replacing");
    const std::vector<std::string> after = Paragraphs(f.Editor.Store());
    ASSERT_EQ(after.size(), size_t{kManyParas});
    const auto replaced = static_cast<size_t>(result.Replaced);
    // Forward replacements form a prefix of the paragraphs and backward ones a suffix; for
    // example, 1000 replaced backward occupy indices 39000..39999.
    const size_t firstReplaced = direction == 0 ? 0 : after.size() - replaced;
    for (size_t k = 0; k < after.size(); ++k) {
      const bool inReplaced = k >= firstReplaced && k < firstReplaced + replaced;
      // ASSERT ends the check at the first wrong paragraph instead of reporting up to 40000
      // failures.
      ASSERT_EQ(after[k], inReplaced ? "y1" : "x1") << k;
    }
    int32_t para = 0, pos = 0;
    f.Editor.Store().UndoGroup(&f.Editor, para, pos);
    EXPECT_EQ(Paragraphs(f.Editor.Store()), ManyParas("x1"));
    EXPECT_FALSE(f.Editor.CanUndo());
  }
}

// Counting what a replace-all would put into the history is a scan too: stopped, it
// replaces nothing and asks nothing.
TEST(EditorSearch, AReplaceAllStoppedWhileItCountsChangesNothing) {
  // Only the last paragraph holds an "x", so reaching it means crossing every paragraph; stopping
  // at the first update ends the counting scan first.
  std::vector<std::string> text = ManyParas("ab");
  text.back() = "x";
  TSearchFixture f(text);
  f.Editor.SetUndoHistoryBytes(65536);
  int32_t asked = 0;
  // Counts calls and would let the replacement proceed; none may come, since the stop falls inside
  // the counting scan.
  f.Editor.OnConfirmUndoLoss = [&](TQelCustomEditor&, size_t) {
    ++asked;
    return true;
  };
  TFakeWorkProgress progress;
  progress.StopAtUpdate = 1;

  EXPECT_EQ(f.Editor.Replace("x", "y", E::sfGlobal | E::sfReplaceAll),
            (TSearchResult{.Stopped = true}));
  EXPECT_EQ(progress.Updates.size(), 1u);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Paragraphs(f.Editor.Store()), text);
  EXPECT_FALSE(f.Editor.CanUndo());
}

}  // namespace
}  // namespace zrv::test
