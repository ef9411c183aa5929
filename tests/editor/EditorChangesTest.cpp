// Text changes as the user makes them: typing in both modes, new lines with indentation,
// the three tab types, the deletions, and undo and redo of each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;
using Action = std::function<void(TTestEditor&)>;

struct TChanged : TEditorFixture {
  explicit TChanged(const Lines& text, const Action& settings = {})
      : TEditorFixture(SmallWindow()) {
    if (settings) settings(Editor);
    Window.Create();
    Window.SetText(text);
  }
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
  return [](TTestEditor& e) { e.SetInsertMode(false); };
}
Action Tabs(TTabType type, uint8_t size, bool autoIndent = false, bool insert = true) {
  return [=](TTestEditor& e) {
    e.SetTabType(type);
    e.SetTabSize(size);
    e.SetAutoIndent(autoIndent);
    e.SetInsertMode(insert);
  };
}
Action Type(char ch) {
  return [ch](TTestEditor& e) { e.InsertChar(ch); };
}
Action Enter() {
  return [](TTestEditor& e) { e.NewLine(true, true); };
}
Action Tab() {
  return [](TTestEditor& e) { e.InsertTab(); };
}
Action Select(int32_t l1, int32_t c1, int32_t l2, int32_t c2, const Action& then) {
  return [=](TTestEditor& e) {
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
       [](TTestEditor& e) { e.SetScrollPastEnd(true); },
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
       [](TTestEditor& e) { e.SetScrollPastEnd(true); },
       1,
       5,
       [](TTestEditor& e) { e.DeleteAtCaret(); },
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
       [](TTestEditor& e) { e.DeleteAtCaret(); },
       {"ac"},
       1,
       2},
      {"delete at a paragraph end joins",
       {"ab", "cd"},
       {},
       1,
       3,
       [](TTestEditor& e) { e.DeleteAtCaret(); },
       {"abcd"},
       1,
       3},
      {"delete a selection over two paragraphs",
       {"abc", "def"},
       {},
       1,
       1,
       Select(1, 2, 2, 2, [](TTestEditor& e) { e.DeleteAtCaret(); }),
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
       [](TTestEditor& e) { e.DeleteWord(); },
       {"bar"},
       1,
       1},
      {"DeleteWord on a comma takes only the comma",
       {"a,b"},
       {},
       1,
       2,
       [](TTestEditor& e) { e.DeleteWord(); },
       {"ab"},
       1,
       2},
      {"DeleteToLineEnd after the last character joins nothing",
       {"abc", "def"},
       {},
       1,
       4,
       [](TTestEditor& e) { e.DeleteToLineEnd(); },
       {"abc", "def"},
       1,
       4},
      {"DeleteToLineEnd inside the line",
       {"abc", "def"},
       {},
       1,
       2,
       [](TTestEditor& e) { e.DeleteToLineEnd(); },
       {"a", "def"},
       1,
       2},
      {"DeleteLine on the last line keeps an empty line",
       {"abc", "def"},
       {},
       2,
       2,
       [](TTestEditor& e) { e.DeleteLine(); },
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
       [](TTestEditor& e) { e.DeleteLine(); },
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
       [](TTestEditor& e) { e.Backspace(); },
       {"abc"},
       1,
       1},
      {"Backspace at the start of paragraph 5 joins it to paragraph 4",
       {"1", "2", "3", "four", "five"},
       {},
       5,
       1,
       [](TTestEditor& e) { e.Backspace(); },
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
       [](TTestEditor& e) { e.Backspace(); },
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
       [](TTestEditor& e) { e.InsertText("x\r\ny"); },
       {"abx", "ycd"},
       2,
       2},
  };
  return cases;
}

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
    t.Editor.SetModified(false);
    c.Act(t.Editor);
    EXPECT_TRUE(t.Editor.Modified()) << c.What;
    for (int32_t i = 0; i < c.Steps; ++i)
      t.Editor.Undo();
    EXPECT_EQ(t.Text(), c.Text) << c.What;
    EXPECT_FALSE(t.Editor.Modified()) << c.What;
    EXPECT_FALSE(t.Editor.HasSelection()) << c.What;
    const auto undoCaret =
        c.UndoLine == 0 ? std::make_pair(c.Line, c.Col) : std::make_pair(c.UndoLine, c.UndoCol);
    EXPECT_EQ(t.Caret(), undoCaret) << c.What;
    for (int32_t i = 0; i < c.Steps; ++i)
      t.Editor.Redo();
    EXPECT_EQ(t.Text(), c.After) << c.What;
    EXPECT_TRUE(t.Editor.Modified()) << c.What;
  }
}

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
    if (c.Typed) t.Editor.InsertChar('x');
    t.Editor.SetReadOnly(c.ReadOnly);
    const Lines before = t.Text();
    t.Editor.Undo();
    t.Editor.Redo();
    EXPECT_EQ(t.Host.Beeps(), 2) << c.What;
    EXPECT_EQ(t.Text(), before) << c.What;
  }
}

TEST(EditorChanges, ReadOnlyRefusesEveryChangeThatChecksIt) {
  const std::vector<Action> actions = {
      Tab(),
      [](TTestEditor& e) { e.DeleteAtCaret(); },
      [](TTestEditor& e) { e.Backspace(); },
      [](TTestEditor& e) { e.DeleteWord(); },
      [](TTestEditor& e) { e.DeleteToLineEnd(); },
      [](TTestEditor& e) { e.DeleteLine(); },
      [](TTestEditor& e) { EXPECT_EQ(e.InsertText("xy"), 0); },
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
  TChanged t({"abcdefghijkl"}, [](TTestEditor& e) {
    e.SetWordWrap(true);
    e.SetWrapColumn(12);
  });
  t.Editor.SetCaretPosition(1, 13);
  ASSERT_GT(t.Editor.HorzOffset(), 0);
  t.Editor.InsertChar('m');
  EXPECT_EQ(t.Caret().first, 2);
  EXPECT_EQ(t.Editor.HorzOffset(), 0);
}

TEST(EditorChanges, BackspaceWhereThereIsNothingBeforeTheCaretOnlyMoves) {
  struct TBackCase {
    const char* What;
    Action Settings;
    int32_t Line, Col;
    int32_t ToLine, ToCol;
  };
  const std::vector<TBackCase> cases = {
      {"a paragraph start without WrapAtLeft", [](TTestEditor& e) { e.SetWrapAtLeft(false); }, 2, 1,
       2, 1},
      {"the blank space beyond a paragraph's end", [](TTestEditor& e) { e.SetScrollPastEnd(true); },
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

TEST(EditorChanges, ANewLineBeyondTheParagraphLimitIsReported) {
  TChanged t({"abc", "def"});
  t.Editor.SetParaLimit(t.Editor.Store().ParaCount());
  std::vector<uint16_t> codes;
  t.Editor.OnError = [&codes](TQelCustomEditor&, uint16_t& code) { codes.push_back(code); };
  t.Editor.SetCaretPosition(1, 2);
  t.Editor.NewLine(true, true);
  EXPECT_EQ(codes, (std::vector<uint16_t>{ecTooManyParagraphs}));
  EXPECT_EQ(t.Text(), (Lines{"abc", "def"}));
  EXPECT_EQ(t.Caret(), std::make_pair(1, 2));
}

TEST(EditorChanges, AJoinTooLongIsReportedAndLeavesBothParagraphs) {
  TChanged t({"abcdef", "ghijkl"});
  t.Editor.SetParaLengthLimit(10);
  std::vector<uint16_t> codes;
  t.Editor.OnError = [&codes](TQelCustomEditor&, uint16_t& code) { codes.push_back(code); };
  t.Editor.SetCaretPosition(1, 7);
  t.Editor.DeleteAtCaret();
  EXPECT_EQ(codes, (std::vector<uint16_t>{ecJoinTooLong}));
  EXPECT_EQ(t.Text(), (Lines{"abcdef", "ghijkl"}));
}

TEST(EditorChanges, TheScreenShowsEachChangeAndUndoBringsTheCaretBackIntoView) {
  TChanged t(NumberedLines(20));
  t.Editor.InsertChar('x');
  t.Editor.InsertChar('y');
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
  t.Editor.NewLine(true, true);
  t.Editor.InsertChar('x');
  int32_t col = 0;
  EXPECT_EQ(other.Editor.GetCaretPosition(col), 3);
  EXPECT_EQ(col, 2);
}

}  // namespace
}  // namespace zrv::test
