// Text changes as the user makes them: typing in both modes, new lines with indentation,
// the three tab types, the deletions, and undo and redo of each; the limits, the caret and
// the history at their edges.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "EditorFixture.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;
using Action = std::function<void(TQelTextFileEditor&)>;

// Same window as the caret tests, 10 columns and 5 rows: the settings are applied before the
// window is created, then the text is set.
struct TChanged : TEditorFixture {
  explicit TChanged(const Lines& text, const Action& settings = {})
      : TEditorFixture(SmallWindow()) {
    if (settings) settings(Editor);
    Window.Create();
    Window.SetText(text);
  }
  // Reads the store's paragraphs 1 to ParaCount, so the result is the text as paragraphs,
  // unaffected by wrapping or scrolling.
  Lines Text() const {
    Lines out;
    for (int32_t p = 1; p <= Editor.Store().ParaCount(); ++p)
      out.emplace_back(Editor.Store().ParaText(p));
    return out;
  }
  std::pair<int32_t, int32_t> Caret() const {
    int32_t col = 0;
    const int32_t line = Editor.GetCaretPosition(col);
    return {line, col};
  }
};

// One row serves two tests: the change test checks After and the caret, and the undo test takes
// the change back and repeats it.
struct TCase {
  const char* What;
  Lines Text;
  Action Settings;
  int32_t Line, Col;  // the caret before the action
  Action Act;
  Lines After;
  int32_t ToLine, ToCol;
  // Where undo puts the caret when not at (Line, Col): the place of the change.
  int32_t UndoLine = 0, UndoCol = 0;
  // The undo steps the action makes.
  int32_t Steps = 1;
};

Action Overwrite() {
  return [](TQelTextFileEditor& e) { e.SetInsertMode(false); };
}
// Sets the tab type and size together with auto-indent and insert mode, so each row states every
// option a tab depends on; insert mode stays on unless asked otherwise.
Action Tabs(TTabType type, uint8_t size, bool autoIndent = false, bool insert = true) {
  return [=](TQelTextFileEditor& e) {
    e.SetTabType(type);
    e.SetTabSize(size);
    e.SetAutoIndent(autoIndent);
    e.SetInsertMode(insert);
  };
}
Action Type(char ch) {
  return [ch](TQelTextFileEditor& e) { e.InsertChar(ch); };
}
// Split breaks the paragraph at the caret and CaretFollows moves the caret onto the new line,
// where the rows expect it at the start or after the indent.
Action Enter() {
  return [](TQelTextFileEditor& e) { e.NewLine({.Split = true, .CaretFollows = true}); };
}
Action Tab() {
  return [](TQelTextFileEditor& e) { e.InsertTab(); };
}
// The final true leaves the caret at the second point, (l2, c2); the action then runs on that
// selection.
Action Select(int32_t l1, int32_t c1, int32_t l2, int32_t c2, const Action& then) {
  return [=](TQelTextFileEditor& e) {
    e.SetSelection(l1, c1, l2, c2, true);
    then(e);
  };
}

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"overwrite before the b", {"abc"}, Overwrite(), 1, 2, Type('x'), {"axc"}, 1, 3},
      {"overwrite after the c appends", {"abc"}, Overwrite(), 1, 4, Type('x'), {"abcx"}, 1, 5},
      {"typing over a selection in overwrite mode inserts",
       {"abcde"},
       Overwrite(),
       1,
       1,
       Select(1, 2, 1, 4, Type('x')),
       {"axde"},
       1,
       3,
       1,
       2},
      {"typing beyond the paragraph end fills the gap with blanks",
       {"abc"},
       [](TQelTextFileEditor& e) { e.SetScrollPastEnd(true); },
       1,
       6,
       Type('x'),
       {"abc  x"},
       1,
       7,
       1,
       4},
      {"Delete beyond the paragraph end pulls the next one up to the caret",
       {"ab", "cd"},
       [](TQelTextFileEditor& e) { e.SetScrollPastEnd(true); },
       1,
       5,
       [](TQelTextFileEditor& e) { e.DeleteAtCaret(); },
       {"ab  cd"},
       1,
       5,
       1,
       3},
      {"typing inserts", {"abc"}, {}, 1, 2, Type('x'), {"axbc"}, 1, 3},
      {"auto-indent with spaces",
       {"    x"},
       Tabs(ttFixed, 8, true),
       1,
       6,
       Enter(),
       {"    x", "    "},
       2,
       5},
      {"auto-indent with a real tab",
       {"    x"},
       Tabs(ttReal, 4, true),
       1,
       6,
       Enter(),
       {"    x", "\t"},
       2,
       2},
      {"Enter at column 1 opens an empty line above",
       {"    x"},
       Tabs(ttFixed, 8, true),
       1,
       1,
       Enter(),
       {"", "    x"},
       2,
       1},
      {"Enter over a selection replaces it",
       {"abcdef"},
       {},
       1,
       1,
       Select(1, 2, 1, 4, Enter()),
       {"a", "def"},
       2,
       1,
       1,
       2,
       2},
      {"smart tab under the next word above",
       {"int  value;", ""},
       Tabs(ttSmart, 8),
       2,
       1,
       Tab(),
       {"int  value;", "     "},
       2,
       6},
      {"smart tab to just past the end above",
       {"int  value;", "abcde"},
       Tabs(ttSmart, 8),
       2,
       6,
       Tab(),
       {"int  value;", "abcde      "},
       2,
       12},
      {"smart tab beyond the line above is a fixed tab",
       {"int  value;", "abcdefghijklmnopqrs"},
       Tabs(ttSmart, 8),
       2,
       20,
       Tab(),
       {"int  value;", "abcdefghijklmnopqrs     "},
       2,
       25},
      {"fixed tab at column 1",
       {"abcdefgh"},
       Tabs(ttFixed, 8),
       1,
       1,
       Tab(),
       {"        abcdefgh"},
       1,
       9},
      {"fixed tab at column 5",
       {"abcdefgh"},
       Tabs(ttFixed, 8),
       1,
       5,
       Tab(),
       {"abcd    efgh"},
       1,
       9},
      {"fixed tab at column 8", {"abcdefgh"}, Tabs(ttFixed, 8), 1, 8, Tab(), {"abcdefg h"}, 1, 9},
      {"fixed tab in overwrite mode covers the letters",
       {"abcdefgh"},
       Tabs(ttFixed, 8, false, false),
       1,
       1,
       Tab(),
       {"        "},
       1,
       9},
      {"real tab", {"ab"}, Tabs(ttReal, 8), 1, 2, Tab(), {"a\tb"}, 1, 3},
      {"delete a character",
       {"abc"},
       {},
       1,
       2,
       [](TQelTextFileEditor& e) { e.DeleteAtCaret(); },
       {"ac"},
       1,
       2},
      {"delete at a paragraph end joins",
       {"ab", "cd"},
       {},
       1,
       3,
       [](TQelTextFileEditor& e) { e.DeleteAtCaret(); },
       {"abcd"},
       1,
       3},
      {"delete a selection over two paragraphs",
       {"abc", "def"},
       {},
       1,
       1,
       Select(1, 2, 2, 2, [](TQelTextFileEditor& e) { e.DeleteAtCaret(); }),
       {"aef"},
       1,
       2,
       1,
       2},
      {"DeleteWord takes the word and its blanks",
       {"foo  bar"},
       {},
       1,
       1,
       [](TQelTextFileEditor& e) { e.DeleteWord(); },
       {"bar"},
       1,
       1},
      {"DeleteWord on a comma takes only the comma",
       {"a,b"},
       {},
       1,
       2,
       [](TQelTextFileEditor& e) { e.DeleteWord(); },
       {"ab"},
       1,
       2},
      {"DeleteToLineEnd after the last character joins nothing",
       {"abc", "def"},
       {},
       1,
       4,
       [](TQelTextFileEditor& e) { e.DeleteToLineEnd(); },
       {"abc", "def"},
       1,
       4},
      {"DeleteToLineEnd inside the line",
       {"abc", "def"},
       {},
       1,
       2,
       [](TQelTextFileEditor& e) { e.DeleteToLineEnd(); },
       {"a", "def"},
       1,
       2},
      {"DeleteLine on the last line keeps an empty line",
       {"abc", "def"},
       {},
       2,
       2,
       [](TQelTextFileEditor& e) { e.DeleteLine(); },
       {"abc", ""},
       2,
       1,
       2,
       1},
      {"DeleteLine elsewhere moves the next line up",
       {"abc", "def"},
       {},
       1,
       2,
       [](TQelTextFileEditor& e) { e.DeleteLine(); },
       {"def"},
       1,
       1,
       1,
       1},
      {"Backspace at line 1, column 1 does nothing",
       {"abc"},
       {},
       1,
       1,
       [](TQelTextFileEditor& e) { e.Backspace(); },
       {"abc"},
       1,
       1},
      {"Backspace at the start of paragraph 5 joins it to paragraph 4",
       {"1", "2", "3", "four", "five"},
       {},
       5,
       1,
       [](TQelTextFileEditor& e) { e.Backspace(); },
       {"1", "2", "3", "fourfive"},
       4,
       5,
       4,
       5},
      {"Backspace inside a line",
       {"abc"},
       {},
       1,
       3,
       [](TQelTextFileEditor& e) { e.Backspace(); },
       {"ac"},
       1,
       2,
       1,
       2},
      {"InsertText splits at CR LF",
       {"abcd"},
       {},
       1,
       3,
       [](TQelTextFileEditor& e) { EXPECT_EQ(e.InsertText("x\r\ny"), ecOk); },
       {"abx", "ycd"},
       2,
       2},
  };
  return cases;
}

// Every row gets a fresh editor; What labels each failing expectation.
TEST(EditorChanges, TypingAndDeletingChangeTheTextAndPlaceTheCaret) {
  for (const TCase& c : Cases()) {
    TChanged t(c.Text, c.Settings);
    t.Editor.SetCaretPosition(c.Line, c.Col);
    c.Act(t.Editor);
    EXPECT_EQ(t.Text(), c.After) << c.What;
    EXPECT_EQ(t.Caret(), std::make_pair(c.ToLine, c.ToCol)) << c.What;
  }
}

TEST(EditorChanges, UndoRestoresTextCaretAndModifiedAndRedoRepeats) {
  for (const TCase& c : Cases()) {
    if (c.After == c.Text) continue;  // nothing changed, nothing to take back
    TChanged t(c.Text, c.Settings);
    t.Editor.SetCaretPosition(c.Line, c.Col);
    // Marking the text unmodified first lets the test see that undoing the action's steps takes
    // Modified back to false and that redoing sets it again.
    t.Editor.SetModified(false);
    c.Act(t.Editor);
    EXPECT_TRUE(t.Editor.Modified()) << c.What;
    // Steps says how many undo steps the action made: the Enter over a selection row needs two,
    // and every other row one.
    for (int32_t i = 0; i < c.Steps; ++i)
      t.Editor.Undo();
    EXPECT_EQ(t.Text(), c.Text) << c.What;
    EXPECT_FALSE(t.Editor.Modified()) << c.What;
    EXPECT_FALSE(t.Editor.HasSelection()) << c.What;
    // An explicit undo place is where the change happened. For example, after typing at column 6
    // of "abc" with ScrollPastEnd, undo puts the caret at column 4, where the blanks began.
    const auto undoCaret =
        c.UndoLine == 0 ? std::make_pair(c.Line, c.Col) : std::make_pair(c.UndoLine, c.UndoCol);
    EXPECT_EQ(t.Caret(), undoCaret) << c.What;
    // Redoing the same number of steps must rebuild After exactly and mark the text modified
    // again.
    for (int32_t i = 0; i < c.Steps; ++i)
      t.Editor.Redo();
    EXPECT_EQ(t.Text(), c.After) << c.What;
    EXPECT_TRUE(t.Editor.Modified()) << c.What;
  }
}

// Each case calls Undo and then Redo once, and both have nothing they may do, so each case expects
// two beeps and an unchanged text.
TEST(EditorChanges, UndoAndRedoWithNothingToDoBeepAndChangeNothing) {
  struct TBeepCase {
    const char* What;
    bool ReadOnly;
    bool Typed;
  };
  const std::vector<TBeepCase> cases = {{"an empty history", false, false},
                                        {"read-only with a history", true, true}};
  for (const TBeepCase& c : cases) {
    TChanged t({"abc"});
    // Typing x before going read-only gives the history a step, so the beep in that case comes
    // from the read-only state and not from an empty history.
    if (c.Typed) t.Editor.InsertChar('x');
    t.Editor.SetReadOnly(c.ReadOnly);
    const Lines before = t.Text();
    t.Editor.Undo();
    t.Editor.Redo();
    EXPECT_EQ(t.Host.Beeps(), 2) << c.What;
    EXPECT_EQ(t.Text(), before) << c.What;
  }
}

// Each action starts from the caret at (1, 2), and once the editor is read-only each must leave
// both paragraphs as they were.
TEST(EditorChanges, ReadOnlyRefusesEveryChangeThatChecksIt) {
  // InsertText is expected to return ecOk even when read-only keeps the text unchanged.
  const std::vector<Action> actions = {
      Tab(),
      [](TQelTextFileEditor& e) { e.DeleteAtCaret(); },
      [](TQelTextFileEditor& e) { e.Backspace(); },
      [](TQelTextFileEditor& e) { e.DeleteWord(); },
      [](TQelTextFileEditor& e) { e.DeleteToLineEnd(); },
      [](TQelTextFileEditor& e) { e.DeleteLine(); },
      [](TQelTextFileEditor& e) { EXPECT_EQ(e.InsertText("xy"), ecOk); },
  };
  for (const Action& a : actions) {
    TChanged t({"abc def", "ghi"});
    t.Editor.SetCaretPosition(1, 2);
    t.Editor.SetReadOnly(true);
    a(t.Editor);
    EXPECT_EQ(t.Text(), (Lines{"abc def", "ghi"}));
  }
}

TEST(EditorChanges, TypingThatWrapsTheParagraphScrollsBackToTheLeft) {
  TChanged t({"abcdefghijkl"}, [](TQelTextFileEditor& e) {
    e.SetWordWrap(true);
    e.SetWrapColumn(12);
  });
  t.Editor.SetCaretPosition(1, 13);
  ASSERT_GT(t.Editor.HorzOffset(), 0);
  t.Editor.InsertChar('m');
  EXPECT_EQ(t.Caret().first, 2);
  EXPECT_EQ(t.Editor.HorzOffset(), 0);
}

// These are two places with nothing to delete before the caret. At a paragraph start with
// WrapAtLeft off, no join happens. At column 7, past the end of "abc" with ScrollPastEnd,
// Backspace only steps left to 6.
TEST(EditorChanges, BackspaceWhereThereIsNothingBeforeTheCaretOnlyMoves) {
  struct TBackCase {
    const char* What;
    Action Settings;
    int32_t Line, Col;
    int32_t ToLine, ToCol;
  };
  const std::vector<TBackCase> cases = {
      {"a paragraph start without WrapAtLeft", [](TQelTextFileEditor& e) { e.SetWrapAtLeft(false); }, 2, 1,
       2, 1},
      {"the blank space beyond a paragraph's end", [](TQelTextFileEditor& e) { e.SetScrollPastEnd(true); },
       1, 7, 1, 6},
  };
  for (const TBackCase& c : cases) {
    TChanged t({"abc", "def"}, c.Settings);
    t.Editor.SetCaretPosition(c.Line, c.Col);
    t.Editor.Backspace();
    EXPECT_EQ(t.Text(), (Lines{"abc", "def"})) << c.What;
    EXPECT_EQ(t.Caret(), std::make_pair(c.ToLine, c.ToCol)) << c.What;
  }
}

// The limit equals the current count of two. A split that would make a third paragraph is
// therefore refused with ecTooManyParagraphs, and the caret stays at (1, 2).
TEST(EditorChanges, ANewLineBeyondTheParagraphLimitIsReported) {
  TChanged t({"abc", "def"});
  t.Editor.SetParaLimit(t.Editor.Store().ParaCount());
  std::vector<uint16_t> codes;
  // OnError receives the code by reference; this handler only records it.
  t.Editor.OnError = [&codes](TQelCustomEditor&, uint16_t& code) { codes.push_back(code); };
  t.Editor.SetCaretPosition(1, 2);
  t.Editor.NewLine({.Split = true, .CaretFollows = true});
  EXPECT_EQ(codes, (std::vector<uint16_t>{ErrorNumber(ecTooManyParagraphs)}));
  EXPECT_EQ(t.Text(), (Lines{"abc", "def"}));
  EXPECT_EQ(t.Caret(), std::make_pair(1, 2));
}

// The join would make "abcdefghijkl", 12 characters against a limit of 10, so Delete at the end of
// paragraph 1 reports ecJoinTooLong and changes nothing.
TEST(EditorChanges, AJoinTooLongIsReportedAndLeavesBothParagraphs) {
  TChanged t({"abcdef", "ghijkl"});
  t.Editor.SetParaLengthLimit(10);
  std::vector<uint16_t> codes;
  t.Editor.OnError = [&codes](TQelCustomEditor&, uint16_t& code) { codes.push_back(code); };
  t.Editor.SetCaretPosition(1, 7);
  t.Editor.DeleteAtCaret();
  EXPECT_EQ(codes, (std::vector<uint16_t>{ErrorNumber(ecJoinTooLong)}));
  EXPECT_EQ(t.Text(), (Lines{"abcdef", "ghijkl"}));
}

TEST(EditorChanges, TheScreenShowsEachChangeAndUndoBringsTheCaretBackIntoView) {
  TChanged t(NumberedLines(20));
  t.Editor.InsertChar('x');
  t.Editor.InsertChar('y');
  // PaintPending paints what the changes invalidated, so RowText shows the screen after them.
  t.Host.PaintPending();
  EXPECT_EQ(t.Host.RowText(0), "xyL1      ");
  t.Editor.SetCaretPosition(3, 1);
  t.Editor.DeleteLine();
  t.Host.PaintPending();
  EXPECT_EQ(t.Host.RowText(2), "L4        ");
  t.Editor.SetTopLine(12);
  t.Editor.Undo();
  t.Host.PaintPending();
  EXPECT_EQ(t.Editor.TopLine(), 3);
  EXPECT_EQ(t.Host.RowText(0), "L3        ");
  EXPECT_EQ(t.Caret(), std::make_pair(3, 1));
}

TEST(EditorChanges, AnotherEditorOfTheTextKeepsItsCaretOnTheSameCharacter) {
  TChanged t({"abc", "def"});
  TEditorWindow other(t.Form, SmallWindow());
  other.Create();
  other.Editor.ShareTextWith(&t.Editor);
  other.Editor.SetCaretPosition(2, 2);
  t.Editor.SetCaretPosition(1, 2);
  t.Editor.NewLine({.Split = true, .CaretFollows = true});
  t.Editor.InsertChar('x');
  int32_t col = 0;
  EXPECT_EQ(other.Editor.GetCaretPosition(col), 3);
  EXPECT_EQ(col, 2);
}

// --- The limits, the caret and the history at their edges ----------------------------------

using FixtureAction = std::function<void(TChanged&)>;

Lines Repeated(int32_t n, const std::string& line) {
  return Lines(static_cast<size_t>(n), line);
}
// Takes the left list by value and appends the right one, leaving both operands unchanged; the
// history row joins 200 b lines to 400 a lines this way.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Act takes the whole fixture, so a row can reach the fake clipboard and the store, not only the
// editor.
struct TEdgeCase {
  const char* What;
  Lines Text;
  Action Settings;  // before the window is created
  int32_t Line, Col;
  FixtureAction Act;
  Lines After;
  int32_t ToLine, ToCol;
  std::vector<TEditResult> Errors;  // reported through OnError, in order
};

FixtureAction Edit(const Action& a) {
  return [a](TChanged& t) { a(t.Editor); };
}
// Puts the text on the fake platform clipboard and pastes it through the editor.
FixtureAction Paste(const std::string& clip) {
  return [clip](TChanged& t) {
    t.Platform.Clipboard.Contents = clip;
    t.Editor.PasteFromClipboard();
  };
}
// InsertText hands its code back; the callers report it.
FixtureAction Insert(std::string_view s) {
  // The lambda holds the view, not a copy of the characters; the rows pass string literals, which
  // outlive it.
  return [s](TChanged& t) { t.Editor.DoError(t.Editor.InsertText(s)); };
}
// A value of zero or less leaves that limit as the editor had it, so a row sets only the limits it
// tests.
Action Limits(int32_t paras, int32_t bytes, int32_t length) {
  return [=](TQelTextFileEditor& e) {
    if (paras > 0) e.SetParaLimit(paras);
    if (bytes > 0) e.SetByteLimit(bytes);
    if (length > 0) e.SetParaLengthLimit(length);
  };
}

// Built once, on first use; E shortens the search flag names.
const std::vector<TEdgeCase>& EdgeCases() {
  using E = TQelCustomEditor;
  // The byte-limit rows turn on growth. Enter at column 5 of "ab  cd" trims the two blanks and
  // leaves 4 bytes under the limit of 6, so it goes through. Joining "abc" and "def" against a
  // limit of 4 is allowed because it shrinks the text. A paragraph of exactly 5 letters under a
  // limit of 5 refuses a join with "xy" but accepts one with an empty line.
  static const std::vector<TEdgeCase> cases = {
      {"Up onto a line of tabs wider than the limit stops after its last character",
       {"vvx\t\t\t", std::string(30, 'a')},
       Limits(0, 0, 20),
       2,
       20,
       Edit([](TQelTextFileEditor& e) { e.MoveCaret(0, -1); }),
       {"vvx\t\t\t", std::string(30, 'a')},
       1,
       7,
       {}},
      {"Backspace after a paragraph of exactly the limit would join: refused",
       {"abcde", "xy"},
       Limits(0, 0, 5),
       2,
       1,
       Edit([](TQelTextFileEditor& e) { e.Backspace(); }),
       {"abcde", "xy"},
       1,
       6,
       {ecJoinTooLong}},
      {"Backspace at the start of a short line after a full one joins",
       {"abcde", ""},
       Limits(0, 0, 5),
       2,
       1,
       Edit([](TQelTextFileEditor& e) { e.Backspace(); }),
       {"abcde"},
       1,
       6,
       {}},
      {"a line break typed into a text at its paragraph limit is refused whole",
       {"ab", "cd", "ef"},
       Limits(3, 0, 0),
       1,
       2,
       Insert("x\ny"),
       {"ab", "cd", "ef"},
       1,
       2,
       {ecTooManyParagraphs}},
      {"a line break beyond the byte limit is refused",
       {"abcd", "ef"},
       Limits(0, 8, 0),
       1,
       3,
       Insert("\r\n"),
       {"abcd", "ef"},
       1,
       3,
       {ecTextTooLarge}},
      {"a paste whose last line is too long goes in not at all",
       {"ab", "cd"},
       Limits(0, 0, 5),
       1,
       2,
       Paste("x\r\nlonger"),
       {"ab", "cd"},
       1,
       2,
       {ecParaTooLong}},
      {"a paste over a selection the limits refuse keeps the selection's text",
       {"abc", "def"},
       Limits(2, 0, 0),
       1,
       1,
       [](TChanged& t) {
         // The selection is the single b. Pasting "1", a break and "2" in its place would make
         // three paragraphs against a limit of two. So nothing is deleted or pasted, and the caret
         // stays after the b.
         t.Editor.SetSelection(1, 2, 1, 3, true);
         Paste("1\r\n2")(t);
       },
       {"abc", "def"},
       1,
       3,
       {ecTooManyParagraphs}},
      {"typing over a selection whose ends are too long to join types nothing",
       {"abcde", "x", "fghij"},
       Limits(0, 0, 5),
       1,
       1,
       Edit(Select(1, 4, 3, 3, Type('Z'))),
       {"abcde", "x", "fghij"},
       3,
       3,
       {ecJoinTooLong}},
      {"Enter over a selection at the paragraph limit keeps the selection's text",
       {"abc", "def"},
       Limits(2, 0, 0),
       1,
       1,
       Edit(Select(1, 2, 1, 3, Enter())),
       {"abc", "def"},
       1,
       3,
       {ecTooManyParagraphs}},
      {"Enter after blanks that the break trims is no growth for the byte limit",
       {"ab  cd"},
       Limits(0, 6, 0),
       1,
       5,
       Edit(Enter()),
       {"ab", "cd"},
       2,
       1,
       {}},
      {"a tab over a selection beyond the byte limit keeps the selection's text",
       {"abcdef"},
       [](TQelTextFileEditor& e) {
         // With tab size 4, the tab from column 2 replaces the b with 3 blanks. This adds 2 bytes
         // to the 6-byte text, past its limit of 6.
         Tabs(ttFixed, 4)(e);
         e.SetByteLimit(6);
       },
       1,
       1,
       Edit(Select(1, 2, 1, 3, Tab())),
       {"abcdef"},
       1,
       3,
       {ecTextTooLarge}},
      {"an overwriting tab beyond the byte limit keeps what it would cover",
       {"abcd"},
       [](TQelTextFileEditor& e) {
         // An overwriting tab from column 1 with size 8 writes eight blanks over four letters, so
         // the text would grow from 4 bytes to 8.
         Tabs(ttFixed, 8, false, false)(e);
         e.SetByteLimit(4);
       },
       1,
       1,
       Edit(Tab()),
       {"abcd"},
       1,
       1,
       {ecTextTooLarge}},
      {"Backspace one column past the end only moves",
       {"abc", "def"},
       [](TQelTextFileEditor& e) { e.SetScrollPastEnd(true); },
       1,
       5,
       Edit([](TQelTextFileEditor& e) { e.Backspace(); }),
       {"abc", "def"},
       1,
       4,
       {}},
      {"Replace in a read-only text finds and changes nothing",
       {"abc abc"},
       [](TQelTextFileEditor& e) { e.SetReadOnly(true); },
       1,
       1,
       Edit([](TQelTextFileEditor& e) {
         // Read-only still lets the search run: it reports Found with nothing replaced, and the
         // caret ends after the first hit, at column 4.
         EXPECT_EQ(e.Replace("abc", "x", E::sfReplaceAll | E::sfGlobal),
                   (TSearchResult{.Found = true}));
       }),
       {"abc abc"},
       1,
       4,
       {}},
      {"replacing the selected hit by a line break splits the paragraph",
       {"one two"},
       {},
       1,
       1,
       Edit([](TQelTextFileEditor& e) {
         e.SetSelection(1, 5, 1, 8, true);
         // The selection covers exactly "two", so sfReplace replaces it; the line break splits the
         // paragraph, and the caret ends after the 3.
         EXPECT_EQ(e.Replace("two", "2\r\n3", E::sfReplace), (TSearchResult{.Replaced = 1}));
       }),
       {"one 2", "3"},
       2,
       2,
       {}},
      {"replace-all with line breaks splits at every hit and finds the hits after them",
       {"a-b-c", "d-e"},
       {},
       1,
       1,
       Edit([](TQelTextFileEditor& e) {
         // Each of the three hyphens becomes a paragraph break, the ones after the first split
         // included, giving five paragraphs.
         EXPECT_EQ(e.Replace("-", "\n", E::sfReplaceAll | E::sfGlobal),
                   (TSearchResult{.Replaced = 3}));
       }),
       {"a", "b", "c", "d", "e"},
       1,
       1,
       {}},
      {"a replacement beyond the paragraph limit is refused",
       {"a-b"},
       Limits(1, 0, 0),
       1,
       1,
       Edit([](TQelTextFileEditor& e) { e.Replace("-", "\r\n", E::sfReplaceAll | E::sfGlobal); }),
       {"a-b"},
       1,
       1,
       {ecTooManyParagraphs}},
      {"a zero character is not typed",
       {"abc"},
       {},
       1,
       2,
       Edit([](TQelTextFileEditor& e) { EXPECT_TRUE(e.ExecuteCommand(ccInsertChar, 0)); }),
       {"abc"},
       1,
       2,
       {}},
      {"deleting a selection whose ends are too long to join deletes nothing",
       {"abcde", "x", "fghij"},
       Limits(0, 0, 5),
       1,
       1,
       Edit(Select(1, 4, 3, 3, [](TQelTextFileEditor& e) { e.DeleteAtCaret(); })),
       {"abcde", "x", "fghij"},
       3,
       3,
       {ecJoinTooLong}},
      {"a cut whose ends are too long to join keeps the text",
       {"abcde", "x", "fghij"},
       Limits(0, 0, 5),
       1,
       1,
       Edit(Select(1, 4, 3, 3, [](TQelTextFileEditor& e) { e.CutToClipboard(); })),
       {"abcde", "x", "fghij"},
       3,
       3,
       {ecJoinTooLong}},
      {"a join that makes a text over its byte limit smaller is not refused",
       {"abc", "def"},
       Limits(0, 4, 0),
       1,
       4,
       Edit([](TQelTextFileEditor& e) { e.DeleteAtCaret(); }),
       {"abcdef"},
       1,
       4,
       {}},
      {"deleting across paragraphs of a text over its byte limit is whole",
       {"abc", "def"},
       Limits(0, 6, 0),
       1,
       1,
       Edit(Select(1, 3, 2, 2, [](TQelTextFileEditor& e) { e.DeleteAtCaret(); })),
       {"abef"},
       1,
       3,
       {}},
      {"backward whole-word search finds a hit overlapping a rejected one",
       {"a-a-ax"},
       {},
       1,
       7,
       Edit([](TQelTextFileEditor& e) {
         // In "a-a-ax" the hit at columns 3 to 5 ends inside "ax" and fails the whole-word test.
         // The hit at columns 1 to 3 overlaps it and is still found. Searching backward puts the
         // caret at its start, column 1; the forward row that follows puts it after the hit, at
         // column 4.
         EXPECT_TRUE(e.Search("a-a", E::sfBackward | E::sfWholeWord));
       }),
       {"a-a-ax"},
       1,
       1,
       {}},
      {"and forward finds the same hit",
       {"a-a-ax"},
       {},
       1,
       1,
       Edit([](TQelTextFileEditor& e) { EXPECT_TRUE(e.Search("a-a", E::sfWholeWord)); }),
       {"a-a-ax"},
       1,
       4,
       {}},
      {"undo brings the caret back into view sideways",
       {std::string(60, 'a')},
       {},
       1,
       55,
       Edit([](TQelTextFileEditor& e) {
         // The insert at column 55 lies past the ten visible columns, so the view is scrolled
         // right. Going to (1, 1) scrolls it back. Undo must then scroll right again to show the
         // caret at (1, 55), which the final checks require.
         e.InsertChar('x');
         e.MoveCaretTo(1, 1, false);
         e.Undo();
       }),
       {std::string(60, 'a')},
       1,
       55,
       {}},
      {"typing right after a paste is a step of its own",
       {""},
       {},
       1,
       1,
       [](TChanged& t) {
         // After xy and the paste, undo takes back only z and leaves "xyPP", so z did not merge
         // into the paste's step.
         t.Editor.InsertChar('x');
         t.Editor.InsertChar('y');
         Paste("PP")(t);
         t.Editor.InsertChar('z');
         t.Editor.Undo();
       },
       {"xyPP"},
       1,
       5,
       {}},
      {"a paste that throws leaves no step open: later typing undoes on its own",
       {"abc"},
       {},
       1,
       1,
       [](TChanged& t) {
         // A memory limit of zero makes the store throw std::bad_alloc during the paste.
         t.Editor.Store().SetMemoryLimit(0);
         t.Platform.Clipboard.Contents = "new line\r\n";
         EXPECT_THROW(t.Editor.PasteFromClipboard(), std::bad_alloc);
         // The largest size_t lifts the limit again before the typing.
         t.Editor.Store().SetMemoryLimit(static_cast<size_t>(-1));
         t.Editor.InsertChar('q');
         t.Editor.MoveCaretTo(1, 5, false);
         t.Editor.InsertChar('r');
         // q goes in at (1, 1) and r at the end. Undo takes back r alone, so q and r are separate
         // steps and the failed paste left no group open.
         t.Editor.Undo();
       },
       {"qabc"},
       1,
       5,
       {}},
      // Each hit's record takes 20 bytes, so 8192 bytes hold 409 of them; room is made 512
      // bytes (25 hits) at a time, oldest first: after hit 585 the hits up to 200 are gone.
      {"a replace-all too large for the history keeps its newest part undoable",
       Repeated(600, "a"),
       {},
       1,
       1,
       Edit([](TQelTextFileEditor& e) {
         EXPECT_EQ(e.Replace("a", "b", E::sfReplaceAll | E::sfGlobal).Replaced, 600);
         e.Undo();
         // Undo takes back only the kept part, hits 201 to 600. The older records are gone, so the
         // first 200 paragraphs stay b, no undo is left, and the caret ends at (201, 1).
         EXPECT_FALSE(e.CanUndo());
       }),
       Repeated(200, "b") + Repeated(400, "a"),
       201,
       1,
       {}},
      {"a replace-all that fits keeps the history before it",
       {"a a a"},
       {},
       1,
       1,
       Edit([](TQelTextFileEditor& e) {
         // The x goes in first, so two undos are needed: one takes back the whole replace-all and
         // one the x, which shows the earlier step survived.
         e.InsertChar('x');
         EXPECT_EQ(e.Replace("a", "b", E::sfReplaceAll | E::sfGlobal).Replaced, 3);
         e.Undo();
         e.Undo();
       }),
       {"a a a"},
       1,
       1,
       {}},
  };
  return cases;
}

// Afterwards the text, the caret and the reported codes are as a user expects, and the
// caret is in view.
TEST(EditorChanges, TheLimitsTheCaretAndTheHistoryHoldAtTheirEdges) {
  // Every row gets a fresh fixture and its own list of reported codes.
  for (const TEdgeCase& c : EdgeCases()) {
    TChanged t(c.Text, c.Settings);
    std::vector<TEditResult> errors;
    t.Editor.OnError = [&errors](TQelCustomEditor&, uint16_t& code) {
      // The code arrives as a uint16_t and is compared as a TEditResult against the row's expected
      // list.
      errors.push_back(static_cast<TEditResult>(code));
    };
    t.Editor.SetCaretPosition(c.Line, c.Col);
    c.Act(t);
    EXPECT_EQ(t.Text(), c.After) << c.What;
    EXPECT_EQ(t.Caret(), std::make_pair(c.ToLine, c.ToCol)) << c.What;
    EXPECT_EQ(errors, c.Errors) << c.What;
    // No row may leave an undo group open, the paste that throws included.
    EXPECT_FALSE(t.Editor.Store().UndoBuffer().Grouping()) << c.What;
    const auto [line, col] = t.Caret();
    // PosToColumn turns the caret's character column into its display column, the unit the
    // horizontal offset counts in. The caret must lie in rows TopLine to TopLine + VisibleRows - 1
    // and in display columns HorzOffset + 1 to HorzOffset + VisibleColumns.
    const int32_t shown = t.Editor.Store().PosToColumn(t.Editor.GetLine(line), col);
    EXPECT_GE(line, t.Editor.TopLine()) << c.What;
    EXPECT_LT(line, t.Editor.TopLine() + t.Editor.VisibleRows()) << c.What;
    EXPECT_GT(shown, t.Editor.HorzOffset()) << c.What;
    EXPECT_LE(shown, t.Editor.HorzOffset() + t.Editor.VisibleColumns()) << c.What;
  }
}

}  // namespace
}  // namespace zrv::test
