// The editor object: its properties and their side effects, errors, queries, clearing and
// appending, re-wrapping, and two editors sharing one text.
#include "QelEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "QelErrors.h"

namespace zrv::test {
namespace {

// --- Properties ---------------------------------------------------------------------------

TEST(QelEdit, PropertiesStartWithTheirInitialValues) {
  // An editor with no owner and no window, so only the stored starting values are read.
  THeadlessPlatform platform;
  TQelCustomEditor e(nullptr);
  EXPECT_FALSE(e.AutoIndent());
  EXPECT_EQ(e.BorderStyle(), bsSingle);
  // 2147483647 is the largest int32_t, so the byte and paragraph limits start out effectively
  // unlimited.
  EXPECT_EQ(e.ByteLimit(), 2147483647);
  EXPECT_EQ(e.CaretIns().Shape(), csVertLine);
  EXPECT_EQ(e.CaretOvr().Shape(), csBlock);
  EXPECT_TRUE(e.HideSelection());
  EXPECT_EQ(e.HighlightColors().BackColor(), clHighlight);
  EXPECT_EQ(e.HighlightColors().TextColor(), clHighlightText);
  EXPECT_TRUE(e.InsertMode());
  EXPECT_EQ(e.LeftMargin(), 15);
  EXPECT_EQ(e.ParaLengthLimit(), 32767);
  EXPECT_EQ(e.ParaLimit(), 2147483647);
  EXPECT_FALSE(e.ReadOnly());
  EXPECT_EQ(e.RightMargin(), 5);
  EXPECT_EQ(e.ScrollBars(), ssBoth);
  EXPECT_FALSE(e.ScrollBarsAlways());
  EXPECT_FALSE(e.ScrollPastEnd());
  EXPECT_TRUE(e.ShowBookmarks());
  EXPECT_EQ(e.TabSize(), 8);
  EXPECT_EQ(e.TabType(), ttReal);
  EXPECT_TRUE(e.TrimWhiteSpace());
  EXPECT_EQ(e.UndoBufferSize(), 8192);
  EXPECT_TRUE(e.WantEnter());
  EXPECT_FALSE(e.WantTab());
  EXPECT_FALSE(e.WordWrap());
  EXPECT_TRUE(e.WrapAtLeft());
  EXPECT_EQ(e.WrapColumn(), 80);
  EXPECT_FALSE(e.WrapToWindow());
  // The view before any window: one line, caret and top at its start.
  EXPECT_EQ(e.LineCount(), 1);
  EXPECT_EQ(e.TopLine(), 1);
  EXPECT_EQ(e.HorzOffset(), 0);
  EXPECT_EQ(e.VisibleRows(), 0);
  EXPECT_EQ(e.CharWidth(), 1);
  EXPECT_EQ(e.LineHeight(), 1);
  int32_t col = 0;
  // GetCaretPosition returns the line and writes the column through its argument; both count from
  // 1.
  EXPECT_EQ(e.GetCaretPosition(col), 1);
  EXPECT_EQ(col, 1);
  EXPECT_FALSE(e.Modified());
}

// Each case prepares the editor, assigns one property and describes what it sees then.
struct TPropertyRule {
  const char* Rule;
  // Prepare puts the editor into the state the rule starts from, and Assign sets the one property
  // under test.
  std::function<void(TQelTextFileEditor&)> Prepare;
  std::function<void(TQelTextFileEditor&)> Assign;
  // Observe turns what the editor shows afterwards into a string that can be compared with
  // Expected.
  std::function<std::string(TQelTextFileEditor&)> Observe;
  std::string Expected;
};

// Builds the text that every wrap rule compares against; for example Flags(true, true, false)
// gives "WordWrap=1 WrapAtLeft=1 ScrollPastEnd=0".
std::string Flags(bool wordWrap, bool wrapAtLeft, bool scrollPastEnd) {
  return std::string("WordWrap=") + (wordWrap ? "1" : "0") +
         " WrapAtLeft=" + (wrapAtLeft ? "1" : "0") +
         " ScrollPastEnd=" + (scrollPastEnd ? "1" : "0");
}
std::string WrapFlags(TQelTextFileEditor& e) {
  return Flags(e.WordWrap(), e.WrapAtLeft(), e.ScrollPastEnd());
}
void Nothing(TQelTextFileEditor&) {}

TEST(QelEdit, PropertySideEffectsAndSilentRangeRules) {
  // WordWrap and ScrollPastEnd exclude each other, WrapAtLeft is held on while wrapping, and
  // ScrollBarsAlways is held off under ssNone. Values out of range are dropped without an error.
  // In the ByteLimit rule, -1 is ignored and 0 is then accepted.
  const std::vector<TPropertyRule> rules = {
      {"WordWrap on turns ScrollPastEnd off and WrapAtLeft on",
       [](TQelTextFileEditor& e) {
         // WrapAtLeft off and ScrollPastEnd on first, so the rule can show that turning WordWrap
         // on changes both of them.
         e.SetWrapAtLeft(false);
         e.SetScrollPastEnd(true);
       },
       [](TQelTextFileEditor& e) { e.SetWordWrap(true); }, WrapFlags, Flags(true, true, false)},
      {"ScrollPastEnd on turns WordWrap off", [](TQelTextFileEditor& e) { e.SetWordWrap(true); },
       [](TQelTextFileEditor& e) { e.SetScrollPastEnd(true); }, WrapFlags,
       Flags(false, true, true)},
      {"WrapAtLeft stays on while wrapping", [](TQelTextFileEditor& e) { e.SetWordWrap(true); },
       [](TQelTextFileEditor& e) { e.SetWrapAtLeft(false); }, WrapFlags, Flags(true, true, false)},
      {"WrapAtLeft takes its value without wrapping", Nothing,
       [](TQelTextFileEditor& e) { e.SetWrapAtLeft(false); }, WrapFlags,
       Flags(false, false, false)},
      {"ScrollBars ssNone clears ScrollBarsAlways",
       [](TQelTextFileEditor& e) { e.SetScrollBarsAlways(true); },
       [](TQelTextFileEditor& e) { e.SetScrollBars(ssNone); },
       [](TQelTextFileEditor& e) { return std::to_string(e.ScrollBarsAlways()); }, "0"},
      {"ScrollBarsAlways stays off while ScrollBars is ssNone",
       [](TQelTextFileEditor& e) { e.SetScrollBars(ssNone); },
       [](TQelTextFileEditor& e) { e.SetScrollBarsAlways(true); },
       [](TQelTextFileEditor& e) { return std::to_string(e.ScrollBarsAlways()); }, "0"},
      {"TabSize 0 is ignored", [](TQelTextFileEditor& e) { e.SetTabSize(4); },
       [](TQelTextFileEditor& e) { e.SetTabSize(0); },
       [](TQelTextFileEditor& e) { return std::to_string(e.TabSize()); }, "4"},
      {"LeftMargin -1 is ignored", [](TQelTextFileEditor& e) { e.SetLeftMargin(20); },
       [](TQelTextFileEditor& e) { e.SetLeftMargin(-1); },
       [](TQelTextFileEditor& e) { return std::to_string(e.LeftMargin()); }, "20"},
      {"RightMargin -1 is ignored", Nothing, [](TQelTextFileEditor& e) { e.SetRightMargin(-1); },
       [](TQelTextFileEditor& e) { return std::to_string(e.RightMargin()); }, "5"},
      {"WrapColumn 0 is ignored", Nothing, [](TQelTextFileEditor& e) { e.SetWrapColumn(0); },
       [](TQelTextFileEditor& e) { return std::to_string(e.WrapColumn()); }, "80"},
      {"ParaLimit 0 is ignored", Nothing, [](TQelTextFileEditor& e) { e.SetParaLimit(0); },
       [](TQelTextFileEditor& e) { return std::to_string(e.ParaLimit()); }, "2147483647"},
      {"ParaLengthLimit 0 is ignored", Nothing,
       [](TQelTextFileEditor& e) { e.SetParaLengthLimit(0); },
       [](TQelTextFileEditor& e) { return std::to_string(e.ParaLengthLimit()); }, "32767"},
      {"ByteLimit -1 is ignored, 0 is taken", [](TQelTextFileEditor& e) { e.SetByteLimit(-1); },
       [](TQelTextFileEditor& e) { e.SetByteLimit(0); },
       [](TQelTextFileEditor& e) { return std::to_string(e.ByteLimit()); }, "0"},
      {"UndoBufferSize set to its own value empties the history",
       [](TQelTextFileEditor& e) { ASSERT_EQ(InsertChars(e, 1, 1, "abc"), ecOk); },
       [](TQelTextFileEditor& e) { e.SetUndoBufferSize(e.UndoBufferSize()); },
       [](TQelTextFileEditor& e) {
         // CanUndo comes out false while the size is unchanged: setting the size, even to its
         // current value, throws away the undo history.
         return std::to_string(e.CanUndo()) + " " + std::to_string(e.UndoBufferSize());
       },
       "0 8192"},
      {"ReadOnly forbids undoing",
       [](TQelTextFileEditor& e) { ASSERT_EQ(InsertChars(e, 1, 1, "abc"), ecOk); },
       [](TQelTextFileEditor& e) { e.SetReadOnly(true); },
       [](TQelTextFileEditor& e) { return std::to_string(e.CanUndo()); }, "0"},
      {"BackupExt longer than three characters is ignored", Nothing,
       [](TQelTextFileEditor& e) { e.SetBackupExt("BACK"); },
       [](TQelTextFileEditor& e) { return e.BackupExt(); }, "BAK"},
  };
  for (const TPropertyRule& rule : rules) {
    // A fresh fixture with a created window for each rule, so no rule's settings leak into the
    // next one.
    TEditorFixture f;
    f.Window.Create();
    rule.Prepare(f.Editor);
    rule.Assign(f.Editor);
    EXPECT_EQ(rule.Observe(f.Editor), rule.Expected) << rule.Rule;
  }
}

TEST(QelEdit, BorderAndScrollBarsRecreateTheWindow) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  std::vector<std::string> lines = NumberedLines(20);
  lines[4] += " is wider than the window";
  f.Window.SetText(lines);
  EXPECT_TRUE(f.Host.Border());
  EXPECT_TRUE(f.Host.ScrollBar(sbVertical).Visible);

  // A message with id 99 is posted to the current window; its absence after the border change
  // shows the window was destroyed and created anew.
  f.Host.PostMessage({99, 0, 0});
  f.Editor.SetBorderStyle(bsNone);
  EXPECT_FALSE(f.Host.Border());
  // A new window: what was queued for the old one is gone, and it is painted whole.
  for (const TPostedMessage& m : f.Host.QueuedMessages())
    EXPECT_NE(m.Id, 99u);
  // The first row shows "L1", so the new window is painted from the top of the text.
  EXPECT_EQ(f.Host.RowText(0).substr(0, 2), "L1");

  f.Editor.SetScrollBars(ssHorizontal);
  EXPECT_FALSE(f.Host.ScrollBar(sbVertical).Visible);
  EXPECT_TRUE(f.Host.ScrollBar(sbHorizontal).Visible);
  f.Editor.SetScrollBars(ssNone);
  EXPECT_FALSE(f.Host.ScrollBar(sbHorizontal).Visible);
  // Even with no scroll bars the editor still has a window after being recreated.
  EXPECT_TRUE(f.Editor.HandleAllocated());
}

// --- Errors -------------------------------------------------------------------------------

TEST(QelEdit, DoErrorRaisesOrTellsTheHandler) {
  THeadlessPlatform platform;
  TQelCustomEditor e(nullptr);
  // Code 0 means no error and is ignored. Any other code throws EEditorError, which carries the
  // code and a message chosen by it; 300 gets the fallback text.
  EXPECT_NO_THROW(e.DoError(0));
  try {
    e.DoError(300);
    FAIL() << "expected EEditorError";
  } catch (const EEditorError& error) {
    EXPECT_STREQ(error.what(), "Unknown Error condition");
    EXPECT_EQ(error.ErrorCode(), 300);
  }

  std::vector<uint16_t> told;
  // Once OnError is set, nonzero codes go to the handler instead of throwing, and code 0 is still
  // never reported.
  e.OnError = [&](TQelCustomEditor& sender, uint16_t& code) {
    EXPECT_EQ(&sender, &e);
    told.push_back(code);
    code = 0;  // not looked at
  };
  e.DoError(0);
  e.DoError(268);
  EXPECT_EQ(told, std::vector<uint16_t>{268});
}

TEST(QelEdit, ALowerByteLimitRefusesTheNextInsertionWith267) {
  TEditorFixture f;
  f.Window.Create();
  f.Window.SetText({std::string(49, 'a'), std::string(49, 'b')});  // 49 + 2 + 49 bytes
  ASSERT_EQ(f.Editor.TextLength(), 100);

  // A limit below the current length is accepted as it stands; only later insertions are checked
  // against it.
  f.Editor.SetByteLimit(10);
  EXPECT_EQ(f.Editor.ByteLimit(), 10);
  EXPECT_EQ(f.Editor.TextLength(), 100);  // nothing checked against the text
  const TEditResult rc = InsertChars(f.Editor, 1, 1, "x");
  EXPECT_EQ(rc, ecTextTooLarge);
  try {
    // DoError turns the result code returned by the insertion into the exception and its message.
    f.Editor.DoError(rc);
    FAIL() << "expected EEditorError";
  } catch (const EEditorError& error) {
    EXPECT_STREQ(error.what(), "Current operation will exceed the maximum editor text size");
  }
  // The refused insertion leaves the line as it was.
  EXPECT_EQ(f.Editor.GetLine(1), std::string(49, 'a'));
  // Deleting is still allowed.
  DeleteChars(f.Editor, 1, 1, 8);
  // 49 characters minus the 8 deleted from column 1 leaves 41.
  EXPECT_EQ(f.Editor.LineLength(1), 41);
}

// --- Queries ------------------------------------------------------------------------------

TEST(QelEdit, LinesAsStoredAndWithTabsExpanded) {
  THeadlessPlatform platform;
  TQelTextFileEditor e(nullptr);
  Fill(e.Store(), {"a\tb", "\t\tx", "plain"});
  struct TCase {
    int32_t Line;
    uint8_t TabSize;
    int32_t DestLen;
    std::string Expanded;
  };
  // Tab stops fall every TabSize columns. "a\tb" at size 8 fills columns 2 to 8, giving "a", seven
  // blanks, then "b". At size 4 there are three blanks. A DestLen of 4 keeps only the first 4
  // characters. Two tabs at size 3 give six blanks before "x". The return value is the length
  // written.
  const std::vector<TCase> cases = {
      {1, 8, 100, "a       b"}, {1, 4, 100, "a   b"}, {1, 8, 4, "a   "},
      {2, 3, 100, "      x"},   {3, 8, 100, "plain"}, {3, 8, 0, ""},
  };
  for (const TCase& c : cases) {
    e.SetTabSize(c.TabSize);
    // Starts out non-empty to show that dest is replaced, not appended to.
    std::string dest = "old";
    const int32_t n = e.GetExpandedLine(c.Line, dest, c.DestLen);
    EXPECT_EQ(dest, c.Expanded) << c.Line << " tab " << int(c.TabSize) << " len " << c.DestLen;
    EXPECT_EQ(n, static_cast<int32_t>(c.Expanded.size()));
  }
  std::string dest;
  // GetLine returns the stored text: with a length of 2 the tab stays a raw tab character.
  e.GetLine(1, dest, 2);
  EXPECT_EQ(dest, "a\t");
  EXPECT_EQ(e.GetLine(2), "\t\tx");
  EXPECT_EQ(e.LineLength(3), 5);
}

TEST(QelEdit, LineArgumentsOutsideTheTextAreRefused) {
  THeadlessPlatform platform;
  TQelTextFileEditor e(nullptr);
  Fill(e.Store(), {"one", "two", "three"});
  for (const int32_t bad : {0, -1, 4}) {
    std::string dest = "old";
    EXPECT_THROW(e.LineLength(bad), EInvalidLineOrPara) << bad;
    EXPECT_THROW(e.GetLine(bad, dest, 10), EInvalidLineOrPara) << bad;
    // Checked after GetLine has thrown: dest has already been emptied.
    EXPECT_EQ(dest, "");
    EXPECT_THROW(e.GetExpandedLine(bad, dest, 10), EInvalidLineOrPara) << bad;
    EXPECT_THROW(e.SetTopLine(bad), EInvalidLineOrPara) << bad;
  }
  try {
    e.LineLength(4);
  } catch (const EInvalidLineOrPara& error) {
    // The exception carries a fixed message whatever the bad index was.
    EXPECT_STREQ(error.what(), "Invalid line or paragraph index");
  }
}

TEST(QelEdit, SetCaretPositionChecksTheLineAndLimitsTheColumn) {
  THeadlessPlatform platform;
  TQelTextFileEditor e(nullptr);
  Fill(e.Store(), {"one", "two", "three"});
  // The caret starts at (2, 2), so each refused case can show that it did not move.
  e.SetCaretPosition(2, 2);
  struct TCase {
    int32_t Line, Col;
    bool Refused;
    int32_t ExpectLine, ExpectCol;
  };
  // A refused call throws and leaves the caret alone. A column past the end of the line is not
  // refused but limited: "three" has 5 characters, so 500 becomes column 6.
  const std::vector<TCase> cases = {
      {4, 1, true, 2, 2},     // line count + 1
      {1, 0, true, 2, 2},     // column 0
      {0, 1, true, 2, 2},     // line 0
      {3, 500, false, 3, 6},  // after the last character of line 3
      {1, 2, false, 1, 2},
  };
  for (const TCase& c : cases) {
    if (c.Refused)
      EXPECT_THROW(e.SetCaretPosition(c.Line, c.Col), EInvalidLineOrPara);
    else
      e.SetCaretPosition(c.Line, c.Col);
    int32_t col = 0;
    EXPECT_EQ(e.GetCaretPosition(col), c.ExpectLine) << c.Line << "," << c.Col;
    EXPECT_EQ(col, c.ExpectCol) << c.Line << "," << c.Col;
    EXPECT_FALSE(e.HasSelection());
  }
}

TEST(QelEdit, SelectionQueriesGiveLinePositions) {
  THeadlessPlatform platform;
  TQelTextFileEditor e(nullptr);
  Fill(e.Store(), {"one", "two", "three"});
  int32_t l1 = -1, c1 = -1, l2 = -1, c2 = -1;
  // With no selection, GetSelection returns false and leaves all four outputs untouched.
  EXPECT_FALSE(e.GetSelection(l1, c1, l2, c2));
  EXPECT_EQ(l1, -1);  // left untouched

  e.SetSelection(3, 2, 1, 3, true);
  ASSERT_TRUE(e.GetSelection(l1, c1, l2, c2));
  // Returned in text order, start first, whatever order the two positions were given in.
  EXPECT_EQ(std::vector<int32_t>({l1, c1, l2, c2}), std::vector<int32_t>({1, 3, 3, 2}));
  int32_t col = 0;
  EXPECT_EQ(e.GetCaretPosition(col), 1);  // the caret ends at the second position given
  EXPECT_EQ(col, 3);
  EXPECT_TRUE(e.HasSelection());

  // Moving the caret removes the selection.
  e.SetCaretPosition(2, 1);
  EXPECT_FALSE(e.HasSelection());
}

// --- Clear, SetModified, AppendParagraph ----------------------------------------------------

TEST(QelEdit, ClearKeepsTheLimitsAndStartsOver) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  f.Window.SetText(NumberedLines(30));
  f.Editor.SetParaLengthLimit(100);
  f.Editor.SetByteLimit(5000);
  f.Editor.SetParaLimit(400);
  f.Editor.SetWrapColumn(40);
  f.Editor.SetTabSize(4);
  f.Editor.SetUndoBufferSize(1024);
  f.Editor.SetTopLine(10);
  f.Editor.SetCaretPosition(12, 2);
  // A marker is placed so the test can show Clear resets it.
  PutMarker(f.Editor, 3, 12, 1);
  // The insertion marks the text modified and gives it undo history, so Clear has both to throw
  // away.
  ASSERT_EQ(InsertChars(f.Editor, 12, 1, "x"), ecOk);
  std::vector<int32_t> tops;
  f.Editor.OnTopLineChanged = [&](TQelCustomEditor&, int32_t line) { tops.push_back(line); };

  f.Editor.Clear(true);
  EXPECT_EQ(tops, std::vector<int32_t>{1});
  EXPECT_EQ(f.Editor.LineCount(), 1);
  EXPECT_EQ(f.Editor.TextLength(), 0);
  EXPECT_FALSE(f.Editor.Modified());
  EXPECT_FALSE(f.Editor.CanUndo());
  EXPECT_EQ(f.Editor.Store().Markers()[3], TParaPos{});
  int32_t col = 0;
  EXPECT_EQ(f.Editor.GetCaretPosition(col), 1);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(std::vector<int32_t>({f.Editor.ParaLengthLimit(), f.Editor.ByteLimit(),
                                  f.Editor.ParaLimit(), f.Editor.WrapColumn(),
                                  f.Editor.Store().TabSize(), f.Editor.UndoBufferSize()}),
            std::vector<int32_t>({100, 5000, 400, 40, 4, 1024}));
  // The window is repainted: the first row is now only blanks.
  EXPECT_EQ(f.Host.RowText(0), std::string(10, ' '));
}

TEST(QelEdit, SetModifiedClearsTheFlagAndRepaintsEveryWindowOfTheText) {
  THeadlessPlatform platform;
  TQelComponentOwner form;
  TQelController controller(&form);
  TEditorWindow a(form, SmallWindow()), b(form, SmallWindow());
  a.Create();
  b.Create();
  // B takes A's text, so both windows show the same store and share its Modified flag.
  b.Editor.ShareTextWith(&a.Editor);
  ASSERT_EQ(InsertChars(a.Editor, 1, 1, "abc"), ecOk);
  // Painting now empties both pending areas, so the checks below see only what SetModified
  // invalidates.
  a.Host.PaintPending();
  b.Host.PaintPending();
  ASSERT_TRUE(b.Editor.Modified());

  // Clearing the flag through A shows in B as well, and both windows are invalidated.
  a.Editor.SetModified(false);
  EXPECT_FALSE(b.Editor.Modified());
  EXPECT_FALSE(a.Host.PendingArea().IsEmpty());
  EXPECT_FALSE(b.Host.PendingArea().IsEmpty());
  // The same value again changes nothing and asks for no paint.
  a.Host.PaintPending();
  b.Host.PaintPending();
  // Setting the value it already has, through either editor, asks no window to repaint.
  b.Editor.SetModified(false);
  EXPECT_TRUE(a.Host.PendingArea().IsEmpty());
}

TEST(QelEdit, AppendParagraphCutsLongLinesAtTheLastBlank) {
  struct TCase {
    const char* What;
    std::string Line;
    bool Trim;
    std::vector<size_t> Lengths;  // of the paragraphs added
  };
  std::string blank90(250, 'x');
  // Index 89 is the 90th character.
  blank90[89] = ' ';
  // With ParaLengthLimit 100, a long line is cut at its last blank within the limit, or at 100 if
  // there is none. The blank at position 90 ends the first paragraph, which is 89 characters if
  // the blank is trimmed and 90 if kept; the remaining 160 characters split into 100 and 60.
  const std::vector<TCase> cases = {
      {"no blank", std::string(250, 'x'), true, {100, 100, 50}},
      {"blank as the 90th character, trimmed", blank90, true, {89, 100, 60}},
      {"blank as the 90th character, kept", blank90, false, {90, 100, 60}},
      {"empty line", "", true, {0}},
  };
  for (const TCase& c : cases) {
    THeadlessPlatform platform;
    TQelTextFileEditor e(nullptr);
    e.SetParaLengthLimit(100);
    e.SetTrimWhiteSpace(c.Trim);
    EXPECT_EQ(e.AppendParagraph(c.Line), ecOk) << c.What;
    std::vector<size_t> lengths;
    // Stops before the last paragraph, which is the empty one after the appended text and is
    // checked on its own below.
    for (int32_t p = 1; p < e.Store().ParaCount(); ++p)
      lengths.push_back(e.Store().ParaLength(p));
    EXPECT_EQ(lengths, c.Lengths) << c.What;
    EXPECT_EQ(e.Store().ParaText(e.Store().ParaCount()), "") << c.What;
    // Appending is loading, not editing: it neither marks the text modified nor records undo.
    EXPECT_FALSE(e.Modified()) << c.What;
    EXPECT_FALSE(e.CanUndo()) << c.What;
  }
}

TEST(QelEdit, AppendParagraphStopsAtALimitAndShowsTheBarOnceTheLinesOverflow) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  EXPECT_FALSE(f.Host.ScrollBar(sbVertical).Visible);
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(f.Editor.AppendParagraph("line"), ecOk);
  // The editor starts with one line, so four appends make 5 lines, which exactly fill the 5 rows.
  EXPECT_FALSE(f.Host.ScrollBar(sbVertical).Visible);  // 5 lines in 5 rows
  ASSERT_EQ(f.Editor.AppendParagraph("line"), ecOk);
  EXPECT_TRUE(f.Host.ScrollBar(sbVertical).Visible);

  // The empty paragraph after the last line does not count.
  f.Editor.SetParaLimit(5);
  // Five text paragraphs already exist, so a limit of 5 refuses the sixth and the line count stays
  // at 6.
  EXPECT_EQ(f.Editor.AppendParagraph("one too many"), ecTooManyParagraphs);
  EXPECT_EQ(f.Editor.LineCount(), 6);
}

// --- Re-wrapping --------------------------------------------------------------------------

TEST(QelEdit, ReWrappingKeepsTheCaretAndTheTopOnTheSameText) {
  // 20 columns by 5 rows.
  TEditorFixture f(SmallWindow(20, 5));
  f.Window.Create();
  // Six paragraphs of 25 characters: two lines each at wrap column 20.
  std::vector<std::string> text;
  for (char c = 'a'; c <= 'f'; ++c)
    text.push_back(std::string(12, c) + " " + std::string(12, c));
  f.Window.SetText(text);
  f.Editor.SetWrapColumn(20);
  f.Editor.SetTopLine(2);            // paragraph 2
  f.Editor.SetCaretPosition(4, 16);  // in the second half of paragraph 4
  std::vector<int32_t> tops;
  f.Editor.OnTopLineChanged = [&](TQelCustomEditor&, int32_t line) { tops.push_back(line); };

  f.Editor.SetWordWrap(true);
  EXPECT_EQ(f.Editor.LineCount(), 12);
  EXPECT_EQ(f.Editor.TopLine(), 3);  // paragraph 2 now begins on line 3
  EXPECT_EQ(tops, std::vector<int32_t>{3});
  int32_t col = 0;
  // Column 16 of paragraph 4 lies past the 13 characters of its first line, so it lands on column
  // 16 - 13 = 3 of line (4 - 1) * 2 + 2 = 8.
  EXPECT_EQ(f.Editor.GetCaretPosition(col), 8);  // the second line of paragraph 4
  EXPECT_EQ(col, 3);
  // The caret is still at the same place in the paragraph; only its line position changed.
  EXPECT_EQ(f.Editor.CaretParaPos(), (TParaPos{4, 16}));
  EXPECT_EQ(f.Host.RowText(0).substr(0, 13), "bbbbbbbbbbbb ");
  EXPECT_EQ(f.Host.RowText(1).substr(0, 13), "bbbbbbbbbbbb ");

  f.Editor.SetWordWrap(false);
  // Turning wrapping off maps the top and the caret back through their paragraph positions.
  EXPECT_EQ(f.Editor.TopLine(), 2);
  EXPECT_EQ(f.Editor.GetCaretPosition(col), 4);
  EXPECT_EQ(col, 16);
}

// --- Sharing --------------------------------------------------------------------------------

struct TTwoEditors {
  // Members are built in declaration order: the platform first, then the form, controller and the
  // two windows that depend on it, which are destroyed in reverse order.
  THeadlessPlatform Platform;
  TQelComponentOwner Form;
  TQelController Controller{&Form};
  TEditorWindow A{Form, SmallWindow(20, 5)};
  TEditorWindow B{Form, SmallWindow(20, 5)};

  TTwoEditors() {
    A.Create();
    B.Create();
    A.SetText(NumberedLines(12));
    // B joins A's text after A has been filled with 12 lines, so B sees the same 12 lines.
    B.Editor.ShareTextWith(&A.Editor);
  }
};

TEST(QelEdit, EditorsSharingATextFollowEachOthersEdits) {
  TTwoEditors t;
  TQelTextFileEditor& a = t.A.Editor;
  TQelTextFileEditor& b = t.B.Editor;
  ASSERT_TRUE(b.SharesTextWith(a));
  EXPECT_EQ(b.LineCount(), 12);
  b.SetTopLine(6);
  b.SetCaretPosition(8, 3);  // after "L8"
  a.SetCaretPosition(8, 1);
  std::vector<int32_t> bTops;
  b.OnTopLineChanged = [&](TQelCustomEditor&, int32_t line) { bTops.push_back(line); };

  // Typed in A before B's caret on the same line: B's caret moves along with its text.
  ASSERT_EQ(InsertChars(a, 8, 1, ">>"), ecOk);
  int32_t col = 0;
  EXPECT_EQ(b.GetCaretPosition(col), 8);
  // The two characters inserted before B's column 3 move it to column 5.
  EXPECT_EQ(col, 5);
  // A made the change and places its own caret later: it stays where it was.
  EXPECT_EQ(a.GetCaretPosition(col), 8);
  EXPECT_EQ(col, 1);

  // A paragraph inserted above B's window: B keeps showing the same lines.
  ASSERT_EQ(InsertParaBefore(a, 2, "new"), ecOk);
  EXPECT_EQ(b.TopLine(), 7);
  EXPECT_EQ(bTops, std::vector<int32_t>{7});
  EXPECT_EQ(b.GetCaretPosition(col), 9);
  EXPECT_EQ(col, 5);

  // B's window was invalidated; what it paints now is the new text.
  t.B.Host.PaintPending();
  EXPECT_EQ(t.B.Host.RowText(0).substr(0, 3), "L6 ");
  EXPECT_EQ(t.B.Host.RowText(2).substr(0, 5), ">>L8 ");

  // B's caret line deleted: the caret goes to the start of the line that takes its place.
  DeletePara(a, 9);
  EXPECT_EQ(b.GetCaretPosition(col), 9);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(b.GetLine(9), "L9");

  // And the other way round: B's change reaches A.
  a.SetCaretPosition(9, 3);
  ASSERT_EQ(InsertChars(b, 9, 1, "<"), ecOk);
  EXPECT_EQ(a.GetCaretPosition(col), 9);
  EXPECT_EQ(col, 4);
}

TEST(QelEdit, TheRingOutlivesTheEditorTheStoreReportedTo) {
  TTwoEditors t;
  auto c = std::make_unique<TEditorWindow>(t.Form, SmallWindow(20, 5));
  c->Create();
  c->Editor.ShareTextWith(&t.A.Editor);
  // A, the editor the store was made for, goes; B and C keep the text.
  t.A.Editor.DestroyWindow();
  t.A.Editor.Clear(false);
  EXPECT_EQ(t.A.Editor.LineCount(), 1);
  EXPECT_TRUE(t.B.Editor.SharesTextWith(c->Editor));
  EXPECT_EQ(t.B.Editor.LineCount(), 12);

  // Re-wrapping is reported to one of those left, and reaches both: "L10" to "L12" take
  // two lines each at wrap column 2.
  c->Editor.SetCaretPosition(12, 3);
  t.B.Editor.SetWrapColumn(2);
  t.B.Editor.SetWordWrap(true);
  // "L1" to "L9" fit in two columns, and "L10" to "L12" take two lines each: 9 + 3 * 2 = 15.
  EXPECT_EQ(t.B.Editor.LineCount(), 15);
  EXPECT_EQ(c->Editor.LineCount(), 15);
  int32_t col = 0;
  EXPECT_EQ(c->Editor.GetCaretPosition(col), 15);  // after "L12": the start of its last line
  EXPECT_EQ(col, 1);

  // C goes too; B is left, and the store now reports to it.
  c.reset();
  // Only B is left, and unwrapping through it brings back the 12 original lines.
  t.B.Editor.SetWordWrap(false);
  EXPECT_EQ(t.B.Editor.LineCount(), 12);
  EXPECT_EQ(t.B.Editor.GetLine(12), "L12");
}

TEST(QelEdit, SharingAgainLeavesTheOldRingToTheOthers) {
  TTwoEditors t;
  TEditorWindow c(t.Form, SmallWindow(20, 5)), d(t.Form, SmallWindow(20, 5));
  c.Create();
  d.Create();
  d.SetText({"other"});
  // C first joins A and B, then D; it leaves the first group and takes D's text.
  c.Editor.ShareTextWith(&t.A.Editor);
  c.Editor.ShareTextWith(&d.Editor);
  EXPECT_TRUE(t.A.Editor.SharesTextWith(t.B.Editor));
  EXPECT_FALSE(c.Editor.SharesTextWith(t.A.Editor));
  EXPECT_EQ(c.Editor.GetLine(1), "other");
  ASSERT_EQ(InsertChars(t.A.Editor, 1, 1, "x"), ecOk);
  EXPECT_EQ(t.B.Editor.GetLine(1), "xL1");
  // A's edit reaches B but not C, which is now on D's text.
  EXPECT_EQ(c.Editor.GetLine(1), "other");
  // Sharing with itself or with nobody changes nothing.
  c.Editor.ShareTextWith(&c.Editor);
  c.Editor.ShareTextWith(nullptr);
  EXPECT_TRUE(c.Editor.SharesTextWith(d.Editor));
}

}  // namespace
}  // namespace zrv::test
