// The line-number column of the left margin and the current line's highlight, as the user
// sees them in the cell grid. The grid here starts at the window's left edge, so that the
// margin's characters land in cells too: two cells of bookmark room, the digits, a gap, then
// the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "LineNumberMargin.h"
#include "QelCmd.h"
#include "QelColor.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;

constexpr int32_t kCell = 8;
constexpr int32_t kRow = 16;
constexpr int32_t kBookmarkRoom = 15;  // the editor's default LeftMargin

// 25 cells across, 5 whole rows.
THeadlessGeometry WholeWindow() {
  THeadlessGeometry g;
  g.Width = 25 * kCell;
  g.Height = 5 * kRow + 8;
  g.GridLeft = 0;
  return g;
}

struct TMarginFixture : TEditorFixture {
  explicit TMarginFixture(const Lines& text, bool wrap = false) : TEditorFixture(WholeWindow()) {
    Editor.SetShowLineNumbers(true);
    Editor.SetWordWrap(wrap);
    Window.Create();
    Window.SetText(text);
    Host.ProcessEvents();
  }
  // What the row shows from the window's edge on, `n` cells of it.
  std::string Shown(int32_t row, size_t n) const { return Host.RowText(row).substr(0, n); }
  void Key(uint16_t vk) {
    Host.SendKeyDown(vk);
    Host.ProcessEvents();
  }
  std::string LastCaretMove() const {
    const auto& calls = Platform.Fakes.Caret.Calls;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->rfind("Move ", 0) == 0) return *it;
    return {};
  }
};

// "  " (bookmark room), the number right-aligned in `digits` cells, a gap, the text.
std::string MarginRow(const std::string& number, int32_t digits, const std::string& text) {
  return "  " + std::string(static_cast<size_t>(digits) - number.size(), ' ') + number + " " + text;
}

TEST(LineNumberMargin, TheColumnHoldsTheDigitsOfTheLargestNumber) {
  struct TCase {
    int32_t Lines;
    int32_t Digits;
  };
  const std::vector<TCase> cases = {{1, 2},          {9, 2},          {10, 2},      {99, 2},
                                    {100, 3},        {999, 3},        {1000, 4},    {99999, 5},
                                    {100000, 6},     {1000000, 7},    {9999999, 7}, {0, 2}};
  for (const TCase& c : cases)
    EXPECT_EQ(LineNumberDigits(c.Lines), c.Digits) << c.Lines;
  EXPECT_EQ(LineNumberColumnWidth(0, kCell), 0);
  EXPECT_EQ(LineNumberColumnWidth(3, kCell), 4 * kCell);
  EXPECT_EQ(RightAlignedNumber(7, 3), "  7");
  EXPECT_EQ(RightAlignedNumber(1234, 3), "1234");
}

TEST(LineNumberMargin, EveryRowShowsItsLineNumberAtEveryWidth) {
  // From a one-digit count to a seven-digit one; the view shows the last lines.
  for (const int32_t n : {3, 42, 100, 1000, 10000, 100000, 1000000}) {
    SCOPED_TRACE(n);
    TMarginFixture f(NumberedLines(n));
    const int32_t digits = LineNumberDigits(n);
    EXPECT_EQ(f.Editor.TextLeft(), kBookmarkRoom + (digits + 1) * kCell);
    f.Editor.SetCaretPosition(n, 1);
    f.Host.ProcessEvents();
    const int32_t lastRow = std::min(n, 5) - 1;
    for (int32_t row = 0; row <= lastRow; ++row) {
      const std::string line = std::to_string(n - lastRow + row);
      const std::string expected = MarginRow(line, digits, "L" + line);
      EXPECT_EQ(f.Shown(row, expected.size() + 1), expected + " ") << row;
    }
  }
}

TEST(LineNumberMargin, AWrappedParagraphShowsItsFileLineNumberOnItsFirstRowOnly) {
  TMarginFixture f({"one", "alpha beta gamma", "two"}, true);
  f.Editor.SetWrapColumn(8);
  f.Host.ProcessEvents();
  ASSERT_EQ(f.Editor.LineCount(), 5);
  const Lines margins = {f.Shown(0, 5), f.Shown(1, 5), f.Shown(2, 5), f.Shown(3, 5), f.Shown(4, 5)};
  EXPECT_EQ(margins, (Lines{"   1 ", "   2 ", "     ", "     ", "   3 "}));
  EXPECT_EQ(f.Shown(2, 9), "     beta");
  EXPECT_EQ(f.Shown(4, 8), "   3 two");

  // 99 paragraphs of two rows each: the column counts paragraphs, not rows.
  Lines text(99, "aaaaa bbbbb");
  TMarginFixture g(text, true);
  g.Editor.SetWrapColumn(8);
  g.Host.ProcessEvents();
  ASSERT_EQ(g.Editor.LineCount(), 198);
  EXPECT_EQ(g.Editor.TextLeft(), kBookmarkRoom + 3 * kCell);
  g.Editor.SetCaretPosition(198, 1);
  g.Host.ProcessEvents();
  EXPECT_EQ(g.Shown(3, 5), "  99 ");
  EXPECT_EQ(g.Shown(4, 5), "     ");
}

TEST(LineNumberMargin, TheColumnWidensAndNarrowsAsTheCountCrossesAPowerOfTen) {
  TMarginFixture f(NumberedLines(99));
  f.Editor.SetWrapToWindow(true);
  f.Editor.SetWordWrap(true);
  f.Host.SetFocus(true);
  f.Host.ProcessEvents();
  const int32_t columns = f.Editor.VisibleColumns();
  ASSERT_EQ(f.Editor.WrapColumn(), columns - 2);
  f.Editor.SetCaretPosition(99, 4);

  f.Key(vkReturn);
  EXPECT_EQ(f.Editor.TextLeft(), kBookmarkRoom + 4 * kCell);
  EXPECT_EQ(f.Editor.VisibleColumns(), columns - 1);
  EXPECT_EQ(f.Editor.WrapColumn(), columns - 3);  // the wrap to the window followed
  EXPECT_EQ(f.Shown(3, 9), MarginRow("99", 3, "L99"));
  EXPECT_EQ(f.Shown(4, 6), MarginRow("100", 3, ""));
  // The caret stands at the start of the new line's text, right of the wider column.
  EXPECT_EQ(f.LastCaretMove(), "Move " + std::to_string(f.Editor.TextLeft() - 1) + ",64");

  f.Key(vkBack);
  EXPECT_EQ(f.Editor.TextLeft(), kBookmarkRoom + 3 * kCell);
  EXPECT_EQ(f.Editor.VisibleColumns(), columns);
  EXPECT_EQ(f.Editor.WrapColumn(), columns - 2);
  // The view keeps its top line; line 99 is its fourth row again.
  EXPECT_EQ(f.Shown(3, 8), MarginRow("99", 2, "L99"));
  EXPECT_EQ(f.Shown(4, 8), "        ");
  EXPECT_EQ(f.LastCaretMove(), "Move " + std::to_string(f.Editor.TextLeft() + 3 * kCell - 1) + ",48");
}

TEST(LineNumberMargin, ScrolledRowsKeepTheirNumbersAndTheTint) {
  TMarginFixture f(NumberedLines(20));
  f.Editor.SetColor(0xFFFFFF);
  f.Editor.FixedFont().SetColor(0x000000);
  f.Editor.SetHighlightCurrentLine(true);
  const TColor tint = BlendColor(0xFFFFFF, 0x000000, 8);
  f.Editor.SetCaretPosition(4, 1);
  f.Host.ProcessEvents();
  for (const int32_t dy : {2, -1, 1}) {
    f.Host.ClearRecords();
    f.Editor.ScrollBy(0, dy);
    f.Host.ProcessEvents();
    SCOPED_TRACE(f.Editor.TopLine());
    ASSERT_FALSE(f.Host.Scrolls().empty());  // the pixels moved, margin and all
    for (int32_t row = 0; row < 5; ++row) {
      const std::string line = std::to_string(f.Editor.TopLine() + row);
      EXPECT_EQ(f.Shown(row, 8), MarginRow(line, 2, "L" + line + "   ").substr(0, 8)) << row;
      const bool current = f.Editor.TopLine() + row == 4;
      EXPECT_EQ(f.Host.CellAt(row, 10).Back, current ? tint : TColor{0xFFFFFF}) << row;
    }
  }
}

TEST(LineNumberMargin, ClicksFindTheTextRightOfTheNumbers) {
  TMarginFixture f({"first", "second", "third"});
  const int32_t left = f.Editor.TextLeft();
  struct TCase {
    int32_t X;
    bool Margin;
  };
  for (const TCase& c : std::vector<TCase>{{5, true}, {left - 4, true}, {left, true},
                                           {left + 1, false}}) {
    f.Host.SendCursorRequest({c.X, kRow + 8});
    EXPECT_EQ(f.Editor.InMargin(), c.Margin) << c.X;
  }
  // On the number of line 2: the whole line.
  f.Host.SendCursorRequest({left - 12, kRow + 8});
  f.Host.SendMouseDown({left - 12, kRow + 8});
  f.Host.SendMouseUp({left - 12, kRow + 8});
  int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
  ASSERT_TRUE(f.Editor.GetSelection(l1, c1, l2, c2));
  EXPECT_EQ(std::vector<int32_t>({l1, c1, l2, c2}), std::vector<int32_t>({2, 1, 3, 1}));
  // In the text: the column under the pointer.
  const TPoint third{left + 2 * kCell + 1, 2 * kRow + 8};
  f.Host.SendCursorRequest(third);
  f.Host.SendMouseDown(third);
  f.Host.SendMouseUp(third);
  int32_t col = 0;
  EXPECT_EQ(f.Editor.GetCaretPosition(col), 3);
  EXPECT_EQ(col, 3);
}

TEST(LineNumberMargin, BookmarkGlyphsStayBesideTheNumbers) {
  TMarginFixture f({"one", "two", "three"});
  PutMarker(f.Editor, 4, 2, 1);
  f.Host.ClearRecords();
  f.Host.PaintAll();
  ASSERT_EQ(f.Host.BitmapDraws().size(), 1u);
  const TRect glyph = f.Host.BitmapDraws().back().Dest;
  EXPECT_EQ(glyph, (TRect{1, kRow + 2, 13, kRow + 14}));
  EXPECT_LE(glyph.Right, kBookmarkRoom);  // left of the first digit
  EXPECT_EQ(f.Shown(1, 8), MarginRow("2", 2, "two"));
}

TEST(LineNumberMargin, NumbersAreOffByDefaultAndTheTextStartsAtTheLeftMargin) {
  TEditorFixture f(WholeWindow());
  EXPECT_FALSE(f.Editor.ShowLineNumbers());
  EXPECT_FALSE(f.Editor.HighlightCurrentLine());
  f.Window.Create();
  f.Window.SetText({"one"});
  EXPECT_EQ(f.Editor.TextLeft(), f.Editor.LeftMargin());
  EXPECT_EQ(f.Host.RowText(0).substr(0, 6), "  one ");
  f.Editor.SetShowLineNumbers(true);
  EXPECT_EQ(f.Host.RowText(0).substr(0, 9), MarginRow("1", 2, "one "));
  f.Editor.SetShowLineNumbers(false);
  EXPECT_EQ(f.Editor.TextLeft(), f.Editor.LeftMargin());
  EXPECT_EQ(f.Host.RowText(0).substr(0, 6), "  one ");
}

}  // namespace
}  // namespace zrv::test
