// The keyboard and the mouse as a window delivers them: keys through the controller's
// command tables (WordStar sequences, literal keys), the Tab and Enter fallbacks, system
// keys, typed characters; the cursor shape, clicks, drags, whole-line selection in the
// margin, double clicks on words and paragraphs, and drags that scroll the view.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "EditorFixture.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;
using Sel = std::tuple<int32_t, int32_t, int32_t, int32_t>;
using Pos = std::pair<int32_t, int32_t>;
// Stands for "nothing selected": Selection() returns it when GetSelection reports no selection,
// and the double-click cases use it to mean "set no selection first".
constexpr Sel kNoSel{0, 0, 0, 0};

// The default window: 80 columns between margins of 15 and 5 pixels, 25 rows of 16 pixels,
// cells 8 pixels wide.
constexpr int32_t kLeft = 15;
constexpr int32_t kCell = 8;
constexpr int32_t kRow = 16;

// A point inside the cell of `row` (0-based) whose left edge is the boundary before column
// `col`, so that the editor reads column `col` from it.
TPoint TextAt(int32_t row, int32_t col) {
  return {kLeft + (col - 1) * kCell + 1, row * kRow + kRow / 2};
}
// A point in the left margin of `row`.
TPoint MarginAt(int32_t row) {
  // x = 5 lies inside the 15-pixel margin, which the cursor test shows runs from x = 0 to x =
  // kLeft inclusive.
  return {5, row * kRow + kRow / 2};
}

// Fixture for the keyboard and mouse tests on the default window, with the controller's command
// tables and the fake keyboard's modifier state.
struct TInput : TEditorFixture {
  explicit TInput(const Lines& text, const std::function<void(TQelTextFileEditor&)>& settings = {}) {
    // Settings run before Window.Create so that properties such as word wrap or WantTab are in
    // place when the window comes up.
    if (settings) settings(Editor);
    Window.Create();
    // An empty list skips SetText entirely, which leaves the empty editor that the first-click
    // test relies on.
    if (!text.empty()) Window.SetText(text);
  }

  TFakeKeyboard& Keys() { return Platform.Keyboard; }
  TQelCommandProcessor& Processor() { return Controller.EntryCommands(); }

  // WordStar alone: the Default table (the first) off, the WordStar table on.
  void UseWordStar() {
    // Table 0 is switched off rather than removed, so the Default entries no longer answer but the
    // table list keeps its order. On failure, ASSERT_NE returns from this helper only.
    Processor().GetTable(0).SetIsActive(false);
    TQelCommandTable* wordStar = Processor().FindTable("WordStar");
    ASSERT_NE(wordStar, nullptr);
    wordStar->SetIsActive(true);
  }
  // One active table without a single entry.
  void UseEmptyTables() {
    // With a single active table that has no entries, no command handles Tab or Enter, so only the
    // editor's own fallbacks can act on them.
    Processor().ClearTables();
    Processor().CreateTable("Nothing", true);
  }

  // A key as a window delivers it: the key-down, then the characters it produces.
  bool Key(uint16_t vk, std::string_view chars) {
    // Only the key-down's answer is returned. The characters are delivered whatever it says, so
    // the tests also see what happens to a character after a key that was used.
    const bool used = Host.SendKeyDown(vk);
    Host.SendChars(chars);
    return used;
  }

  // The pointer arrives (the window asks for the cursor), then the button goes down.
  void Press(TPoint at, bool shift = false) {
    // The cursor request comes first, as it would with a real pointer; the tests read InMargin
    // after such requests. Shift is held only around the press and released before returning, so
    // later events are unshifted.
    Host.SendCursorRequest(at);
    Keys().SetShift(shift);
    Host.SendMouseDown(at);
    Keys().SetShift(false);
  }
  void DoubleClick(TPoint at, bool shift = false) {
    // Same order as Press: cursor request, Shift only around the double click, then released.
    Host.SendCursorRequest(at);
    Keys().SetShift(shift);
    Host.SendDoubleClick(at);
    Keys().SetShift(false);
  }

  Lines Text() const { return Paragraphs(Editor.Store()); }
  Pos Caret() const {
    int32_t col = 0;
    // GetCaretPosition returns the line and fills the column through its argument.
    const int32_t line = Editor.GetCaretPosition(col);
    return {line, col};
  }
  Sel Selection() const {
    int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    // Selection ends are only read when GetSelection reports a selection; otherwise the result is
    // kNoSel.
    if (!Editor.GetSelection(l1, c1, l2, c2)) return kNoSel;
    return {l1, c1, l2, c2};
  }
};

// --- Keyboard ------------------------------------------------------------------------------

// One key of a scripted typing: the key-down (none when Vk is 0) with Ctrl held or not, and
// the characters the window delivers after it.
struct TStroke {
  // Zero means no key-down: the stroke only delivers Chars, as characters typed without a key.
  uint16_t Vk;
  bool Ctrl;
  const char* Chars;
};

TEST(EditorInput, WordStarSequencesMoveEditOrFallThroughAsTheSecondKeyDecides) {
  struct TCase {
    const char* What;
    std::vector<TStroke> Strokes;
    Lines After;
    Pos Caret;
    bool SuppressAfter;
  };
  // Every case starts from "abcdef"/"ghi" with the caret at (1, 4), between "abc" and "def". For
  // example, Ctrl+Q followed by W completes nothing, so 'w' is typed at column 4, giving "abcwdef"
  // with the caret at 5. Ctrl+S alone moves the caret from 4 to 3.
  const std::vector<TCase> cases = {
      {"Ctrl+Q, S goes to the line start and the 's' is not typed",
       {{vkControl, true, ""}, {'Q', true, "\x11"}, {'S', false, "s"}},
       {"abcdef", "ghi"},
       {1, 1},
       true},
      {"Ctrl+Q, Ctrl+S (Ctrl held on) completes the same",
       {{vkControl, true, ""}, {'Q', true, "\x11"}, {'S', true, "\x13"}},
       {"abcdef", "ghi"},
       {1, 1},
       true},
      {"Ctrl pressed again between the keys keeps the sequence waiting",
       {{'Q', true, "\x11"}, {vkControl, true, ""}, {'S', true, "\x13"}},
       {"abcdef", "ghi"},
       {1, 1},
       true},
      {"Ctrl+Q, D goes to the line end",
       {{'Q', true, "\x11"}, {'D', false, "d"}},
       {"abcdef", "ghi"},
       {1, 7},
       true},
      {"Ctrl+Q, Y deletes to the line end",
       {{'Q', true, "\x11"}, {'Y', false, "y"}},
       {"abc", "ghi"},
       {1, 4},
       true},
      {"Ctrl+Q, W completes nothing: W is an ordinary key",
       {{'Q', true, "\x11"}, {'W', false, "w"}},
       {"abcwdef", "ghi"},
       {1, 5},
       false},
      {"after a completed sequence the next plain key types again",
       {{'Q', true, "\x11"}, {'S', false, "s"}, {'X', false, "x"}},
       {"xabcdef", "ghi"},
       {1, 2},
       false},
      {"characters typed while a sequence waits are dropped, and it still waits",
       {{'Q', true, "\x11"}, {0, false, "xyz"}},
       {"abcdef", "ghi"},
       {1, 4},
       true},
      {"Ctrl+P, Ctrl+S: the literal key is no command and inserts no control character",
       {{'P', true, "\x10"}, {'S', true, "\x13"}},
       {"abcdef", "ghi"},
       {1, 4},
       false},
      {"Ctrl+S alone moves left",
       {{'S', true, "\x13"}},
       {"abcdef", "ghi"},
       {1, 3},
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TInput t({"abcdef", "ghi"});
    t.UseWordStar();
    t.Editor.SetCaretPosition(1, 4);
    for (const TStroke& s : c.Strokes) {
      // Ctrl is set per stroke before its key-down, and the characters follow, matching the order
      // a window delivers them.
      t.Keys().SetCtrl(s.Ctrl);
      if (s.Vk != 0) t.Host.SendKeyDown(s.Vk);
      t.Host.SendChars(s.Chars);
    }
    t.Keys().SetCtrl(false);
    EXPECT_EQ(t.Text(), c.After);
    EXPECT_EQ(t.Caret(), c.Caret);
    // SuppressAfter records whether the editor still means to drop the next character once the
    // whole script has run; a sequence that is still waiting leaves it set.
    EXPECT_EQ(t.Editor.SuppressNextChar(), c.SuppressAfter);
  }
}

TEST(EditorInput, TabAndEnterFallBackOnlyWhenTheEditorWantsThem) {
  struct TCase {
    const char* What;
    std::function<void(TQelTextFileEditor&)> Settings;
    uint16_t Vk;
    const char* Chars;
    bool Used;
    Lines After;
    Pos Caret;
  };
  const auto wantTab = [](TQelTextFileEditor& e) { e.SetWantTab(true); };
  const auto noTab = [](TQelTextFileEditor& e) { e.SetWantTab(false); };
  const auto noEnter = [](TQelTextFileEditor& e) { e.SetWantEnter(false); };
  // The caret starts at (1, 3), between "ab" and "cd". So an inserted tab gives "ab\tcd" with the
  // caret at 4, and a split gives "ab"/"cd" with the caret at (2, 1). The overwrite and read-only
  // cases move to (2, 1) but leave the text whole.
  const std::vector<TCase> cases = {
      {"Tab with WantTab inserts a tab", wantTab, vkTab, "\t", true, {"ab\tcd", "ef"}, {1, 4}},
      {"Tab without WantTab leaves the text", noTab, vkTab, "\t", false, {"abcd", "ef"}, {1, 3}},
      {"Enter with WantEnter splits the line", {}, vkReturn, "\r", true, {"ab", "cd", "ef"},
       {2, 1}},
      {"Enter without WantEnter leaves the text", noEnter, vkReturn, "\r", false,
       {"abcd", "ef"}, {1, 3}},
      {"Enter in overwrite mode goes to the next line without splitting",
       [](TQelTextFileEditor& e) { e.SetInsertMode(false); }, vkReturn, "\r", true, {"abcd", "ef"},
       {2, 1}},
      {"Enter in a read-only text goes to the next line without splitting",
       [](TQelTextFileEditor& e) { e.SetReadOnly(true); }, vkReturn, "\r", true, {"abcd", "ef"},
       {2, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TInput t({"abcd", "ef"}, c.Settings);
    // Empty tables leave Tab and Enter to the fallbacks being tested, not to a table command.
    t.UseEmptyTables();
    t.Editor.SetCaretPosition(1, 3);
    // Used is the key-down's answer: false means the editor leaves the key to the window, as it
    // does for Tab without WantTab.
    EXPECT_EQ(t.Key(c.Vk, c.Chars), c.Used);
    EXPECT_EQ(t.Text(), c.After);
    EXPECT_EQ(t.Caret(), c.Caret);
    // After the key's own characters arrive, no suppression is left pending for the next one.
    EXPECT_FALSE(t.Editor.SuppressNextChar());
  }
}

TEST(EditorInput, SystemKeysRunTheirCommandButAreNeverUsedUp) {
  struct TCase {
    const char* What;
    bool Alt;
    uint16_t Vk;
    Pos Caret;
  };
  const std::vector<TCase> cases = {
      // Alt+Backspace is ccRestore, which the editor leaves to its caller.
      {"Alt+Backspace changes nothing", true, vkBack, {1, 3}},
      {"Alt+A is no command", true, 'A', {1, 3}},
      {"a mapped key still runs its command", false, vkLeft, {1, 2}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TInput t({"abcd"});
    t.Editor.SetCaretPosition(1, 3);
    t.Keys().SetAlt(c.Alt);
    // A system key-down is reported unused in every case, even vkLeft, which does move the caret
    // from 3 to 2.
    EXPECT_FALSE(t.Host.SendSysKeyDown(c.Vk));
    t.Keys().SetAlt(false);
    EXPECT_EQ(t.Text(), Lines{"abcd"});
    EXPECT_EQ(t.Caret(), c.Caret);
    EXPECT_FALSE(t.Editor.Modified());
  }
}

TEST(EditorInput, TypedControlCharactersAreNotInsertedPrintableOnesAre) {
  struct TCase {
    std::string Typed;
    std::string After;
  };
  // The caret sits between "a" and "b". Every byte below 0x20 (tab, CR, LF and ESC included) is
  // dropped, while the space, '~' and the single byte 0xE9 go in. In the last case the control
  // byte inside "1\x022" is dropped and the other two bytes are inserted.
  const std::vector<TCase> cases = {
      {"\x01", "ab"},
      {"\x08", "ab"},
      {"\t", "ab"},
      {"\n", "ab"},
      {"\r", "ab"},
      {"\x1b", "ab"},
      {"\x1f", "ab"},
      {" ", "a b"},
      {"x", "axb"},
      {"~", "a~b"},
      {"\xe9", std::string("a") + '\xe9' + "b"},
      {std::string("1") + '\x02' + "2", "a12b"},
  };
  for (const TCase& c : cases) {
    // PrintToString shows control bytes escaped, so a failing case can be told apart in the trace.
    SCOPED_TRACE(testing::PrintToString(c.Typed));
    TInput t({"ab"});
    t.Editor.SetCaretPosition(1, 2);
    t.Host.SendChars(c.Typed);
    EXPECT_EQ(t.Text(), Lines{c.After});
  }
}

TEST(EditorInput, ClaimsKeyFollowsTheActiveTablesAndAWaitingSequence) {
  struct TCase {
    bool Ctrl, Shift;
    uint16_t Vk;
    bool Claimed;
  };
  const std::vector<TCase> defaultCases = {
      {true, false, 'Z', true},        // undo
      {true, true, 'Z', true},         // redo
      {false, false, vkLeft, true},    // an arrow
      {false, true, vkDown, true},     // Shift+arrow
      {false, false, 'A', false},      // a plain letter
      {true, false, 'Y', false},       // no Default entry
      {true, false, vkControl, false}  // the modifier itself
  };
  // One editor serves every case, because ClaimsKey only answers and changes nothing. The last
  // part of the test checks this for a waiting sequence.
  TInput t({"abcdef"});
  for (const TCase& c : defaultCases) {
    SCOPED_TRACE(testing::Message() << "vk " << c.Vk << " ctrl " << c.Ctrl << " shift " << c.Shift);
    // Shift and Ctrl come from the case, with Alt off. The Default table is active and WordStar is
    // not.
    t.Keys().SetModifiers(c.Shift, c.Ctrl, false);
    EXPECT_EQ(t.Editor.ClaimsKey(c.Vk), c.Claimed);
  }
  t.Keys().SetModifiers(false, false, false);

  t.UseWordStar();
  EXPECT_FALSE(t.Editor.ClaimsKey('A'));
  EXPECT_FALSE(t.Editor.ClaimsKey(vkLeft));  // WordStar maps no arrows
  t.Keys().SetCtrl(true);
  // Ctrl+Y is a WordStar entry (it deletes the line in the sequence test as Ctrl+Q, Y), so it is
  // claimed once WordStar is the active table.
  EXPECT_TRUE(t.Editor.ClaimsKey('Y'));
  // The Ctrl+Q key-down starts a sequence that waits for its second key.
  t.Host.SendKeyDown('Q');
  t.Keys().SetCtrl(false);
  // While the sequence waits, every key belongs to it, even one that completes nothing.
  for (uint16_t vk : {uint16_t{'A'}, uint16_t{'S'}, uint16_t{vkLeft}, uint16_t{vkF2}})
    EXPECT_TRUE(t.Editor.ClaimsKey(vk)) << vk;
  // Asking changed nothing: the sequence still completes.
  t.Editor.SetCaretPosition(1, 4);
  // Q then S completes the line-start command: the caret goes from (1, 4) to (1, 1), and the 's'
  // is not typed.
  t.Key('S', "s");
  EXPECT_EQ(t.Caret(), (Pos{1, 1}));
  EXPECT_EQ(t.Text(), Lines{"abcdef"});
  // Once the sequence is complete, a plain letter is unclaimed again.
  EXPECT_FALSE(t.Editor.ClaimsKey('A'));
}

// --- Mouse ---------------------------------------------------------------------------------

TEST(EditorInput, TheCursorShowsTheMarginArrowOnlyOverTheLeftMargin) {
  struct TCase {
    TPoint At;
    bool Margin;
  };
  // x from 0 through kLeft counts as the margin and kLeft + 1 does not. A y of -1 or 400 lies
  // outside the 25 rows of 16 pixels, and x = -1 lies outside the window, so none of those is the
  // margin.
  const std::vector<TCase> cases = {
      {{0, 10}, true},    {{kLeft, 10}, true},  {{kLeft + 1, 10}, false}, {{100, 390}, false},
      {{5, -1}, false},   {{-1, 10}, false},    {{5, 400}, false},
  };
  TInput t({"abc"});
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.At.X << ", " << c.At.Y << ")");
    t.Host.SendCursorRequest(c.At);
    EXPECT_EQ(t.Editor.InMargin(), c.Margin);
    // The cursor kind follows InMargin: the margin arrow over the margin, the I-beam everywhere
    // else.
    EXPECT_EQ(t.Host.Cursor(), c.Margin ? ckMarginArrow : ckIBeam);
  }
}

TEST(EditorInput, AClickOnAnEmptyEditorOnlyTakesTheFocus) {
  TInput t({});
  ASSERT_EQ(t.Editor.TextLength(), 0);
  ASSERT_FALSE(t.Host.HasFocus());
  // A press on text with no characters gives focus but starts no capture, so no drag can follow;
  // the caret stays at (1, 1).
  t.Press(TextAt(0, 1));
  EXPECT_TRUE(t.Host.HasFocus());
  EXPECT_FALSE(t.Host.Captured());
  EXPECT_FALSE(t.Editor.MouseCaptured());
  EXPECT_EQ(t.Caret(), (Pos{1, 1}));
}

TEST(EditorInput, ClickShiftClickAndDragPlaceAndExtendTheSelection) {
  TInput t({"abcdefgh", "ijklmnop", "qrstuvwx"});
  t.Press(TextAt(0, 3));
  EXPECT_TRUE(t.Host.HasFocus());
  EXPECT_TRUE(t.Host.Captured());
  EXPECT_TRUE(t.Editor.MouseCaptured());
  EXPECT_EQ(t.Caret(), (Pos{1, 3}));
  EXPECT_EQ(t.Selection(), kNoSel);
  t.Host.SendMouseUp(TextAt(0, 3));
  EXPECT_FALSE(t.Host.Captured());
  EXPECT_FALSE(t.Editor.MouseCaptured());

  // Shift+click extends from the caret.
  t.Press(TextAt(1, 5), true);
  t.Host.SendMouseUp(TextAt(1, 5));
  EXPECT_EQ(t.Selection(), (Sel{1, 3, 2, 5}));
  EXPECT_EQ(t.Caret(), (Pos{2, 5}));
  // Again, above the anchor: the anchor stays.
  t.Press(TextAt(0, 1), true);
  t.Host.SendMouseUp(TextAt(0, 1));
  EXPECT_EQ(t.Selection(), (Sel{1, 1, 1, 3}));
  EXPECT_EQ(t.Caret(), (Pos{1, 1}));

  // A plain click drops the selection; moving with the button down drags one.
  t.Press(TextAt(1, 2));
  EXPECT_EQ(t.Selection(), kNoSel);
  // The press at (2, 2) is the anchor. Dragging below gives (2, 2)-(3, 4); dragging above it
  // reorders the ends to (1, 7)-(2, 2), with the caret on (1, 7).
  t.Host.SendMouseMove(TextAt(2, 4));
  EXPECT_EQ(t.Selection(), (Sel{2, 2, 3, 4}));
  t.Host.SendMouseMove(TextAt(0, 7));
  EXPECT_EQ(t.Selection(), (Sel{1, 7, 2, 2}));
  EXPECT_EQ(t.Caret(), (Pos{1, 7}));
  t.Host.SendMouseUp(TextAt(0, 7));
  EXPECT_FALSE(t.Host.Captured());
  // Without the button the pointer moves nothing.
  t.Host.SendMouseMove(TextAt(2, 2));
  EXPECT_EQ(t.Selection(), (Sel{1, 7, 2, 2}));
}

TEST(EditorInput, TheMarginSelectsWholeLines) {
  using Act = std::function<void(TInput&)>;
  struct TCase {
    const char* What;
    Act Do;
    Sel Selection;
    Pos Caret;
  };
  const auto select = [](int32_t l1, int32_t c1, int32_t l2, int32_t c2) {
    return [=](TInput& t) { t.Editor.SetSelection(l1, c1, l2, c2, true); };
  };
  // Each line "lineN" has 5 characters, and margin row r is line r + 1. A whole line ends at
  // column 1 of the next line, so its break is included. The last line has no next line, so it
  // ends at column 6, past its 5 characters.
  const std::vector<TCase> cases = {
      {"a click selects the line with its line break",
       [](TInput& t) { t.Press(MarginAt(1)); }, Sel{2, 1, 3, 1}, {3, 1}},
      {"a click on the last line selects to its end",
       [](TInput& t) { t.Press(MarginAt(4)); }, Sel{5, 1, 5, 6}, {5, 6}},
      {"a drag down adds whole lines",
       [](TInput& t) {
         t.Press(MarginAt(1));
         t.Host.SendMouseMove(MarginAt(3));
       },
       Sel{2, 1, 5, 1}, {5, 1}},
      {"a drag to the last line ends at its end",
       [](TInput& t) {
         t.Press(MarginAt(1));
         t.Host.SendMouseMove(MarginAt(2));
         t.Host.SendMouseMove(MarginAt(4));
       },
       Sel{2, 1, 5, 6}, {5, 6}},
      {"Shift+click below the selection runs from its start past the clicked line",
       [=](TInput& t) {
         select(2, 3, 2, 5)(t);
         t.Press(MarginAt(3), true);
       },
       Sel{2, 3, 5, 1}, {5, 1}},
      {"Shift+click on the selection's line keeps its start as the anchor",
       [=](TInput& t) {
         select(2, 3, 3, 2)(t);
         t.Press(MarginAt(1), true);
       },
       Sel{2, 3, 3, 1}, {3, 1}},
      {"Shift+click above the selection runs from the clicked line to its end",
       [=](TInput& t) {
         select(2, 3, 3, 2)(t);
         t.Press(MarginAt(0), true);
       },
       Sel{1, 1, 3, 2}, {1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TInput t({"line1", "line2", "line3", "line4", "line5"});
    c.Do(t);
    // Every case's last pointer event was over the margin, so InMargin still reports it when
    // checked here.
    EXPECT_TRUE(t.Editor.InMargin());
    EXPECT_TRUE(t.Host.Captured());
    EXPECT_EQ(t.Selection(), c.Selection);
    EXPECT_EQ(t.Caret(), c.Caret);
    // Releasing the button ends the capture and leaves the selection exactly as the drag or click
    // left it.
    t.Host.SendMouseUp(MarginAt(0));
    EXPECT_FALSE(t.Host.Captured());
    EXPECT_EQ(t.Selection(), c.Selection);
  }
}

TEST(EditorInput, ADoubleClickSelectsTheWordAndTheBlanksAfterIt) {
  struct TCase {
    const char* What;
    int32_t Col;  // the boundary the click is nearest to
    bool Shift;
    Sel Before;
    Sel Selection;
    Pos Caret;
  };
  // "foo  bar\tbaz,qux": foo 1-3, two spaces 4-5, bar 6-8, a tab 9, baz 10-12, comma 13.
  const std::vector<TCase> cases = {
      {"on foo", 2, false, kNoSel, Sel{1, 1, 1, 6}, {1, 6}},
      {"at the start of foo", 1, false, kNoSel, Sel{1, 1, 1, 6}, {1, 6}},
      {"on the first space", 4, false, kNoSel, Sel{1, 1, 1, 6}, {1, 6}},
      {"on the second space", 5, false, kNoSel, Sel{1, 1, 1, 6}, {1, 6}},
      {"on bar, with the tab after it", 7, false, kNoSel, Sel{1, 6, 1, 10}, {1, 10}},
      {"on baz: the comma is not taken", 11, false, kNoSel, Sel{1, 10, 1, 13}, {1, 13}},
      {"on the comma: the word before it", 13, false, kNoSel, Sel{1, 10, 1, 13}, {1, 13}},
      {"after the line's end: its last word", 20, false, kNoSel, Sel{1, 14, 1, 17}, {1, 17}},
      {"Shift on a word after the selection extends to its end", 11, true, Sel{1, 1, 1, 4},
       Sel{1, 1, 1, 13}, {1, 13}},
      {"Shift on a word before the selection extends to its start", 2, true, Sel{1, 10, 1, 13},
       Sel{1, 1, 1, 13}, {1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TInput t({"foo  bar\tbaz,qux", "next"});
    const auto [l1, c1, l2, c2] = c.Before;
    if (l1 != 0) t.Editor.SetSelection(l1, c1, l2, c2, true);
    // The tab is 8 columns wide on the screen; the cells before it are the characters.
    t.DoubleClick(TextAt(0, c.Col <= 9 ? c.Col : c.Col + 7), c.Shift);
    EXPECT_FALSE(t.Editor.InMargin());
    EXPECT_EQ(t.Selection(), c.Selection);
    EXPECT_EQ(t.Caret(), c.Caret);
    // A double click only selects and never edits the text.
    EXPECT_EQ(t.Text(), (Lines{"foo  bar\tbaz,qux", "next"}));
  }
}

TEST(EditorInput, ADoubleClickInTheMarginSelectsTheParagraphWithoutItsLineBreak) {
  // A paragraph wrapped over several lines: the click on any of them takes all of it.
  TInput wrapped({"one", "aaaa bbbb cccc dddd eeee", "two"}, [](TQelTextFileEditor& e) {
    e.SetWordWrap(true);
    e.SetWrapColumn(10);
  });
  const int32_t lastLine = wrapped.Editor.LineCount();
  ASSERT_GE(lastLine, 5) << "the middle paragraph must wrap";
  const int32_t paraEnd = lastLine - 1;  // the last line of the middle paragraph
  wrapped.DoubleClick(MarginAt(2));
  EXPECT_TRUE(wrapped.Editor.InMargin());
  EXPECT_EQ(wrapped.Selection(), (Sel{2, 1, paraEnd, wrapped.Editor.LineLength(paraEnd) + 1}));
  EXPECT_EQ(wrapped.Caret(), (Pos{paraEnd, wrapped.Editor.LineLength(paraEnd) + 1}));

  struct TCase {
    const char* What;
    int32_t Row;
    Sel Before;
    Sel Selection;
    Pos Caret;
  };
  // The lines are "first", "second", "third" and "p4", and row r is line r + 1. For example, row 3
  // is "p4", so extending from (2, 2) ends at (4, 3), just after its 2 characters. Row 0 is before
  // the selection, so the start becomes (1, 1) and the far end (3, 2) stays.
  const std::vector<TCase> cases = {
      {"inside the selected paragraph: the paragraph", 1, Sel{2, 2, 2, 3}, Sel{2, 1, 2, 7},
       {2, 7}},
      {"a paragraph after the selection: on to the end of its text", 3, Sel{2, 2, 2, 3},
       Sel{2, 2, 4, 3}, {4, 3}},
      {"a paragraph before the selection: from its start", 0, Sel{2, 2, 3, 2},
       Sel{1, 1, 3, 2}, {1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TInput t({"first", "second", "third", "p4"});
    // Without Shift the selection before does not matter.
    const auto [l1, c1, l2, c2] = c.Before;
    t.Editor.SetSelection(l1, c1, l2, c2, true);
    t.DoubleClick(MarginAt(c.Row));
    // Without Shift, the clicked paragraph alone is selected: column 1 through one past its last
    // character.
    EXPECT_EQ(t.Selection(),
              (Sel{c.Row + 1, 1, c.Row + 1, t.Editor.LineLength(c.Row + 1) + 1}));
    // With Shift it extends.
    t.Editor.SetSelection(l1, c1, l2, c2, true);
    t.DoubleClick(MarginAt(c.Row), true);
    EXPECT_EQ(t.Selection(), c.Selection);
    EXPECT_EQ(t.Caret(), c.Caret);
  }
}

TEST(EditorInput, DraggingAboveTheWindowScrollsUpOneLinePerStep) {
  TInput t(NumberedLines(100));
  t.Editor.SetTopLine(10);
  ASSERT_EQ(t.Editor.TopLine(), 10);
  t.Press(TextAt(2, 2));
  ASSERT_EQ(t.Caret(), (Pos{12, 2}));
  // x = kLeft + kCell + 1 reads as column 2, the same column as the press. y = -5 lies above the
  // first row.
  const TPoint above{kLeft + kCell + 1, -5};
  for (int32_t top = 9; top >= 1; --top) {
    SCOPED_TRACE(top);
    t.Host.SendMouseMove(above);
    EXPECT_EQ(t.Editor.TopLine(), top);
    EXPECT_EQ(t.Caret(), (Pos{top, 2}));
  }
  // At the top there is nowhere further to go.
  t.Host.SendMouseMove(above);
  t.Host.SendMouseMove(above);
  EXPECT_EQ(t.Editor.TopLine(), 1);
  EXPECT_EQ(t.Caret(), (Pos{1, 2}));
  EXPECT_EQ(t.Selection(), (Sel{1, 2, 12, 2}));
  EXPECT_TRUE(t.Host.Captured());
  t.Host.SendMouseUp(above);
  EXPECT_FALSE(t.Host.Captured());
  EXPECT_FALSE(t.Editor.MouseCaptured());
}

}  // namespace
}  // namespace zrv::test
