// Scrolling: pixel scrolls against full repaints, TopLine clamping, both scroll bars with
// their ranges and the scale for long texts, scroll-bar requests, deferred bar updates,
// invalidation of lines, and the metrics after a size or margin change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "QelErrors.h"

namespace zrv::test {
namespace {

// 10 columns, 5 rows and half a row; 20 lines "L1".."L20" of which 5 show.
struct TScrolled : TEditorFixture {
  // Tops collects every value passed to OnTopLineChanged. ClearRecords runs after setup, so the
  // records start empty.
  TScrolled() : TEditorFixture(SmallWindow()) {
    Window.Create();
    Window.SetText(NumberedLines(20));
    Editor.OnTopLineChanged = [this](TQelCustomEditor&, int32_t line) { Tops.push_back(line); };
    Host.ClearRecords();
  }
  std::vector<int32_t> Tops;
};

// The text area is the client width of 100 less the 15-pixel left margin and 5-pixel right margin,
// times 5 rows of 16 pixels. kClient adds the extra half row: 80 + 8 = 88.
constexpr TRect kTextArea{15, 0, 95, 80};
constexpr TRect kMargin{0, 0, 15, 80};
constexpr TRect kClient{0, 0, 100, 88};

// A small scroll moves the pixels already shown and paints only the uncovered strip. One line down
// moves the text area and the bookmark margin up 16 pixels and repaints the bottom row, y 64 to
// 80. Three columns move 3 * 8 = 24 pixels and repaint x 71 to 95. A diagonal scroll, or one of a
// whole window's rows or columns, repaints the full client area instead.
TEST(EditorScroll, SmallScrollsMoveThePixelsAndPaintOnlyWhatIsUncovered) {
  struct TCase {
    const char* What;
    bool Bookmarks;
    int32_t Dx, Dy;
    std::vector<std::string> Moves;  // "rect dx dy" of each pixel scroll
    std::vector<TRect> Paints;
    int32_t Top, Offset;
  };
  auto move = [](const TRect& r, int32_t dx, int32_t dy) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom) + " " + std::to_string(dx) + " " + std::to_string(dy);
  };
  const std::vector<TCase> cases = {
      {"one line down, margin along",
       true,
       0,
       1,
       {move(kTextArea, 0, -16), move(kMargin, 0, -16)},
       {{0, 64, 95, 80}},
       2,
       0},
      {"one line down without bookmarks",
       false,
       0,
       1,
       {move(kTextArea, 0, -16)},
       {{15, 64, 95, 80}},
       2,
       0},
      {"two lines up from line 5",
       true,
       0,
       -2,
       {move(kTextArea, 0, 32), move(kMargin, 0, 32)},
       {{0, 0, 95, 32}},
       3,
       0},
      {"three columns right", true, 3, 0, {move(kTextArea, -24, 0)}, {{71, 0, 95, 80}}, 1, 3},
      {"both at once repaints everything", true, 1, 1, {}, {kClient}, 2, 1},
      {"a whole window of lines repaints everything", true, 0, 5, {}, {kClient}, 6, 0},
      {"a whole width of columns repaints everything", true, 10, 0, {}, {kClient}, 1, 10},
  };
  for (const TCase& c : cases) {
    TScrolled s;
    s.Editor.SetShowBookmarks(c.Bookmarks);
    if (c.Dy < 0) s.Editor.SetTopLine(5);
    s.Host.ClearRecords();
    s.Tops.clear();
    s.Editor.ScrollBy(c.Dx, c.Dy);
    std::vector<std::string> moves;
    for (const TScrollRecord& r : s.Host.Scrolls()) {
      EXPECT_EQ(r.Clip, r.Rect) << c.What;
      moves.push_back(move(r.Rect, r.Dx, r.Dy));
    }
    EXPECT_EQ(moves, c.Moves) << c.What;
    EXPECT_EQ(s.Host.Paints(), c.Paints) << c.What;
    EXPECT_EQ(s.Editor.TopLine(), c.Top) << c.What;
    EXPECT_EQ(s.Editor.HorzOffset(), c.Offset) << c.What;
    EXPECT_EQ(s.Tops,
              c.Top == (c.Dy < 0 ? 5 : 1) ? std::vector<int32_t>{} : std::vector<int32_t>{c.Top})
        << c.What;
    // Whatever way it got there, the screen shows the lines from the new top.
    std::string first = "L" + std::to_string(c.Top);
    // Padding to Offset + 10 and dropping the first Offset characters gives the 10 visible cells.
    // For offset 3, "L1" pads to 13 characters and leaves 10 spaces.
    first.resize(static_cast<size_t>(c.Offset + 10), ' ');
    EXPECT_EQ(s.Host.RowText(0), first.substr(static_cast<size_t>(c.Offset))) << c.What;
  }
}

// The highest top line is 20 - 5 + 1 = 16. Scrolling or SetTopLine(20) clamps to it.
// SetTopLine(21) and SetTopLine(0) throw instead, and change neither the top line, the scroll
// records nor the paint records. The horizontal ScrollBy adds nothing to Tops.
TEST(EditorScroll, TopLineStaysBetweenTheFirstLineAndTheLastWindowful) {
  TScrolled s;
  s.Editor.ScrollBy(0, 100);
  EXPECT_EQ(s.Editor.TopLine(), 16);  // the last line on the bottom row
  EXPECT_EQ(s.Host.RowText(4).substr(0, 3), "L20");
  s.Editor.ScrollBy(0, -100);
  EXPECT_EQ(s.Editor.TopLine(), 1);
  s.Editor.SetTopLine(20);
  EXPECT_EQ(s.Editor.TopLine(), 16);
  s.Editor.ScrollBy(-5, 0);  // never left of the first column
  EXPECT_EQ(s.Editor.HorzOffset(), 0);
  EXPECT_EQ(s.Tops, (std::vector<int32_t>{16, 1, 16}));

  s.Host.ClearRecords();
  EXPECT_THROW(s.Editor.SetTopLine(21), EInvalidLineOrPara);
  EXPECT_THROW(s.Editor.SetTopLine(0), EInvalidLineOrPara);
  EXPECT_EQ(s.Editor.TopLine(), 16);
  EXPECT_TRUE(s.Host.Scrolls().empty());
  EXPECT_TRUE(s.Host.Paints().empty());

  // A text shorter than the window does not scroll at all.
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  f.Window.SetText({"a", "b"});
  f.Editor.ScrollBy(0, 3);
  EXPECT_EQ(f.Editor.TopLine(), 1);
}

TEST(EditorScroll, TheVerticalBarSpansTheTopLines) {
  struct TCase {
    const char* What;
    int32_t Lines;
    bool Always;
    int32_t Min, Max;
  };
  const std::vector<TCase> cases = {
      {"a text shorter than the window", 3, false, 1, 1},
      {"the same, bars always shown", 3, true, 1, 2},
      {"a text as long as the window", 5, false, 1, 1},
      {"20 lines in 5 rows", 20, false, 1, 16},
      {"20 lines, bars always shown", 20, true, 1, 16},
  };
  for (const TCase& c : cases) {
    TEditorFixture f(SmallWindow());
    f.Editor.SetScrollBarsAlways(c.Always);
    f.Window.Create();
    f.Window.SetText(NumberedLines(c.Lines));
    const TScrollBarState& bar = f.Host.ScrollBar(sbVertical);
    EXPECT_EQ(bar.Min, c.Min) << c.What;
    EXPECT_EQ(bar.Max, c.Max) << c.What;
    EXPECT_EQ(bar.Visible, c.Min != c.Max) << c.What;
  }
  TScrolled s;
  s.Editor.SetTopLine(9);
  EXPECT_EQ(s.Host.ScrollBar(sbVertical).Position, 9);
  s.Editor.SetScrollBars(ssHorizontal);
  EXPECT_FALSE(s.Host.ScrollBar(sbVertical).Visible);
}

// Max is the paragraph length limit capped at 512, or the wrap column while wrapping. It is 0 when
// everything fits: "0123456789" fills exactly 10 columns. Two 8-column tabs push "x" past column
// 10, so that line is too wide. In a 50-column window, wrapping at 40 needs no bar unless bars are
// always shown.
TEST(EditorScroll, TheHorizontalBarShowsForALineWiderThanTheWindowAndSpansUpTo512) {
  const std::string wide(60, 'w');
  struct TCase {
    const char* What;
    int32_t Columns;
    bool Wrap;
    int32_t ParaLengthLimit;
    bool Always;
    std::vector<std::string> Text;
    int32_t Max;
  };
  const std::vector<TCase> cases = {
      {"the paragraph length limit, capped", 10, false, 32767, false, {"ab", wide}, 512},
      {"a lower paragraph length limit", 10, false, 100, false, {wide}, 100},
      {"the wrap column while wrapping", 10, true, 32767, false, {wide}, 40},
      {"no bar when every line fits", 10, false, 32767, false, {"0123456789", "ab"}, 0},
      {"a tab makes a line wide", 10, false, 32767, false, {"\t\tx"}, 512},
      {"no bar when every column of the wrap shows", 50, true, 32767, false, {wide}, 0},
      {"unless bars are always shown", 50, true, 32767, true, {}, 40},
  };
  for (const TCase& c : cases) {
    TEditorFixture f(SmallWindow(c.Columns, 5));
    f.Editor.SetScrollBarsAlways(c.Always);
    f.Editor.SetWrapColumn(40);
    f.Editor.SetWordWrap(c.Wrap);
    f.Editor.SetParaLengthLimit(c.ParaLengthLimit);
    f.Editor.SetTabSize(8);
    f.Window.Create();
    // Leaving out SetText checks that an always-shown bar gets its range even for the empty text.
    if (!c.Text.empty()) f.Window.SetText(c.Text);
    f.Host.PaintAll();
    EXPECT_EQ(f.Host.ScrollBar(sbHorizontal).Min, 0) << c.What;
    EXPECT_EQ(f.Host.ScrollBar(sbHorizontal).Max, c.Max) << c.What;
  }
  TScrolled s;
  s.Editor.ScrollBy(7, 0);
  EXPECT_EQ(s.Host.ScrollBar(sbHorizontal).Position, 7);
}

TEST(EditorScroll, TheHorizontalBarComesAndGoesWithTheWidestLine) {
  TEditorFixture f(SmallWindow(10, 5));
  f.Window.Create();
  f.Window.SetText({"0123456789", "short"});
  f.Host.PaintAll();
  ASSERT_EQ(f.Host.ScrollBar(sbHorizontal).Max, 0);

  f.Editor.SetCaretPosition(2, 6);
  f.Host.SendChars("-made-wider");
  f.Host.PaintAll();
  EXPECT_GT(f.Host.ScrollBar(sbHorizontal).Max, 0) << "typing past the window's edge";

  // Undo removes the typed text. The caret is then moved back, so the view's offset can return to
  // 0 before the range is checked.
  f.Editor.Undo();
  f.Editor.SetCaretPosition(1, 1);  // back at the left edge
  f.Host.PaintAll();
  EXPECT_EQ(f.Editor.HorzOffset(), 0);
  EXPECT_EQ(f.Host.ScrollBar(sbHorizontal).Max, 0) << "the wide line is gone again";
}

TEST(EditorScroll, AHundredThousandLinesAreShownAtAScale) {
  TEditorFixture f(SmallWindow(10, 20));
  f.Window.Create();
  f.Window.SetText(NumberedLines(100000));
  ASSERT_EQ(f.Editor.VisibleRows(), 20);
  EXPECT_EQ(f.Editor.VertScrollScale(), 6);  // 99981 top lines
  EXPECT_EQ(f.Editor.VertScrollMax(), 99981 / 6);
  EXPECT_EQ(f.Host.ScrollBar(sbVertical).Max, 99981 / 6);

  f.Host.SendScroll(sbVertical, scTrack, 100);
  EXPECT_EQ(f.Editor.TopLine(), 600);
  EXPECT_EQ(f.Host.RowText(0).substr(0, 5), "L600 ");
  f.Host.SendScroll(sbVertical, scPosition, f.Editor.VertScrollMax());
  EXPECT_EQ(f.Editor.TopLine(), 99981);
  EXPECT_EQ(f.Host.RowText(19).substr(0, 8), "L100000 ");
  EXPECT_EQ(f.Host.ScrollBar(sbVertical).Position, 99981 / 6);
  f.Host.SendScroll(sbVertical, scTrack, 1);
  EXPECT_EQ(f.Editor.TopLine(), 1);
}

TEST(EditorScroll, ScrollBarRequests) {
  struct TCase {
    TScrollBarKind Bar;
    TScrollCode Code;
    int32_t Position;
    int32_t Top, Offset;  // after starting at line 5, offset 5
  };
  const std::vector<TCase> cases = {
      {sbVertical, scLineDown, 0, 6, 5},  {sbVertical, scLineUp, 0, 4, 5},
      {sbVertical, scPageDown, 0, 10, 5}, {sbVertical, scPageUp, 0, 1, 5},
      {sbVertical, scTrack, 12, 12, 5},   {sbVertical, scTop, 0, 5, 5},
      {sbVertical, scEndScroll, 0, 5, 5}, {sbHorizontal, scLineDown, 0, 5, 6},
      {sbHorizontal, scLineUp, 0, 5, 4},  {sbHorizontal, scPageDown, 0, 5, 14},
      {sbHorizontal, scPageUp, 0, 5, 0},  {sbHorizontal, scTrack, 40, 5, 40},
      {sbHorizontal, scBottom, 0, 5, 5},
  };
  for (const TCase& c : cases) {
    TScrolled s;
    s.Editor.ScrollBy(5, 4);
    s.Host.SendScroll(c.Bar, c.Code, c.Position);
    EXPECT_EQ(s.Editor.TopLine(), c.Top) << int(c.Bar) << " " << int(c.Code);
    EXPECT_EQ(s.Editor.HorzOffset(), c.Offset) << int(c.Bar) << " " << int(c.Code);
  }
}

TEST(EditorScroll, ShowCaretWithContextScrollsJustEnoughToShowRowsAroundTheCaret) {
  struct TCase {
    const char* What;
    int32_t Rows;  // of the window
    int32_t Top, CaretLine, Context;
    int32_t NewTop;
  };
  const TCase cases[] = {
      {"in the middle: no scroll", 20, 1, 10, 3, 1},
      {"on the bottom row", 20, 1, 20, 3, 4},
      {"two rows above the bottom", 20, 1, 18, 3, 2},
      {"on the top row", 20, 40, 40, 3, 37},
      {"one row below the top", 20, 40, 41, 3, 38},
      {"far below the window", 20, 1, 60, 3, 44},
      {"far above the window", 20, 70, 12, 3, 9},
      {"near the start of the text", 20, 5, 2, 3, 1},
      {"near the end of the text", 20, 81, 99, 3, 81},
      {"a low window halves the context", 5, 10, 14, 3, 12},
      {"no context asked", 20, 1, 20, 0, 1},
  };
  for (const TCase& c : cases) {
    TEditorFixture f(SmallWindow(10, c.Rows));
    f.Window.Create();
    f.Window.SetText(NumberedLines(100));
    f.Editor.SetCaretPosition(c.CaretLine, 1);
    f.Editor.SetTopLine(c.Top);
    ASSERT_EQ(f.Editor.TopLine(), c.Top) << c.What;
    // SetTopLine above only sets the view; the caret stays on its line. Scrolling here must not
    // move the caret either.
    f.Editor.ShowCaretWithContext(c.Context);
    EXPECT_EQ(f.Editor.TopLine(), c.NewTop) << c.What;
    f.Host.PaintPending();
    const std::string caretLine = "L" + std::to_string(c.CaretLine) + " ";
    EXPECT_EQ(f.Host.RowText(c.CaretLine - c.NewTop).substr(0, caretLine.size()), caretLine)
        << c.What;
    int32_t col = 0;
    EXPECT_EQ(f.Editor.GetCaretPosition(col), c.CaretLine) << c.What << ": the caret stays";
  }
}

// Editor b shares a's text. Paragraphs inserted through a must not touch b's scroll bar right
// away. They mark b for a repaint, and the next paint sets the range exactly once.
TEST(EditorScroll, ChangesFromAnotherEditorUpdateTheBarsAtTheNextPaintOnce) {
  THeadlessPlatform platform;
  TQelComponentOwner form;
  TQelController controller(&form);
  TEditorWindow a(form, SmallWindow()), b(form, SmallWindow());
  a.Create();
  b.Create();
  a.SetText(NumberedLines(3));
  b.Editor.ShareTextWith(&a.Editor);
  const TScrollBarState& bar = b.Host.ScrollBar(sbVertical);
  ASSERT_FALSE(bar.Visible);
  // RangeCalls already counts the range settings made during Create and SetText. Later counts are
  // compared against this baseline.
  const int32_t calls = bar.RangeCalls;

  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(InsertParaBefore(a.Editor, 1, "new"), ecOk);
  EXPECT_EQ(bar.RangeCalls, calls);  // nothing yet
  EXPECT_TRUE(b.Editor.RepaintPending());
  b.Host.PaintPending();
  EXPECT_EQ(bar.RangeCalls, calls + 1);
  EXPECT_TRUE(bar.Visible);
  // 13 lines in 5 rows give 13 - 5 + 1 = 9.
  EXPECT_EQ(bar.Max, 13 - 5 + 1);
  EXPECT_FALSE(b.Editor.RepaintPending());
  // B's window kept showing the lines it showed: the old first line is now line 11.
  EXPECT_EQ(b.Editor.TopLine(), 11);
  EXPECT_EQ(b.Host.RowText(0).substr(0, 3), "L1 ");
  EXPECT_EQ(bar.Position, 9);  // clamped into the range by the bar
}

TEST(EditorScroll, InvalidateLinesMarksTheRowsOfVisibleLines) {
  struct TCase {
    int32_t First, Last;
    std::vector<TRect> Marked;
  };
  // The window shows lines 3 to 7.
  const std::vector<TCase> cases = {
      {4, 5, {{0, 16, 100, 48}}},
      {5, 4, {{0, 16, 100, 48}}},
      {1, 3, {{0, 0, 100, 16}}},
      {6, 30, {{0, 48, 100, 88}}},  // the last row takes the partial row along
      {8, 9, {}},
      {1, 2, {}},
  };
  for (const TCase& c : cases) {
    TScrolled s;
    s.Editor.SetTopLine(3);
    s.Host.PaintPending();
    s.Host.ClearRecords();
    s.Editor.InvalidateLines(c.First, c.Last);
    EXPECT_EQ(s.Host.Invalidations(), c.Marked) << c.First << ".." << c.Last;
  }
  // While the whole window waits for a paint, lines add nothing.
  TScrolled s;
  // A whole-window invalidation is already pending, so marking single lines adds no records.
  s.Editor.InvalidateAll(false);
  s.Host.ClearRecords();
  s.Editor.InvalidateLines(1, 2);
  EXPECT_TRUE(s.Host.Invalidations().empty());
}

// Columns are (width - left margin - right margin) / 8, and rows are height / 16. For example (180
// - 31 - 5) / 8 = 18, and (180 - 31 - 13) / 8 = 17. A 10 x 10 window still reports one row and one
// column.
TEST(EditorScroll, SizeAndMarginsGiveTheMetrics) {
  TScrolled s;
  EXPECT_EQ(s.Editor.CharWidth(), 8);
  EXPECT_EQ(s.Editor.LineHeight(), 16);
  EXPECT_EQ(s.Editor.VisibleRows(), 5);
  EXPECT_EQ(s.Editor.VisibleColumns(), 10);
  s.Host.Resize(15 + 20 * 8 + 5, 7 * 16);
  EXPECT_EQ(s.Editor.VisibleRows(), 7);
  EXPECT_EQ(s.Editor.VisibleColumns(), 20);
  s.Editor.SetLeftMargin(15 + 16);
  EXPECT_EQ(s.Editor.VisibleColumns(), 18);
  s.Editor.SetRightMargin(5 + 8);
  EXPECT_EQ(s.Editor.VisibleColumns(), 17);
  s.Host.Resize(10, 10);  // too small for anything still gives one row and one column
  EXPECT_EQ(s.Editor.VisibleRows(), 1);
  EXPECT_EQ(s.Editor.VisibleColumns(), 1);

  // Wrapping to the window follows its width and its margins.
  s.Editor.SetLeftMargin(15);
  s.Editor.SetRightMargin(5);
  s.Editor.SetWordWrap(true);
  s.Editor.SetWrapToWindow(true);
  // When the window is too narrow to wrap to, the wrap column stays at 80. After that, the
  // expected values are two less than the visible columns: 30 gives 28, and 28 gives 26.
  EXPECT_EQ(s.Editor.WrapColumn(), 80);  // one column is too narrow to wrap to
  s.Host.Resize(15 + 30 * 8 + 5, 7 * 16);
  EXPECT_EQ(s.Editor.WrapColumn(), 28);
  s.Editor.SetLeftMargin(15 + 16);
  EXPECT_EQ(s.Editor.WrapColumn(), 26);
}

// Even a 3-column move by dragging the thumb makes no pixel scroll; the whole client area is
// repainted. The same move through ScrollBy scrolls pixels. The first row then shows the text from
// index 3, "d".
TEST(EditorScroll, ThumbDraggingOfTheHorizontalBarRepaintsTheWholeWindow) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  f.Window.SetText({"abcdefghijklmnopqrstuvwxyz"});
  f.Host.ClearRecords();
  f.Host.SendScroll(sbHorizontal, scTrack, 3);
  EXPECT_EQ(f.Editor.HorzOffset(), 3);
  EXPECT_TRUE(f.Host.Scrolls().empty());
  EXPECT_EQ(f.Host.Paints(), std::vector<TRect>{kClient});
  EXPECT_EQ(f.Host.RowText(0), "defghijklm");
  EXPECT_EQ(f.Host.ScrollBar(sbHorizontal).Position, 3);
}

}  // namespace
}  // namespace zrv::test
