// Painting, as the user sees it in the cell grid: rows, tabs, the selection highlight, the
// rows below the text, the bookmark glyphs in the margin, and the draw-line event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BookmarkGlyphs.h"
#include "EditorFixture.h"
#include "QelCmd.h"
#include "QelColor.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;

// Rows of the grid: their characters and, for each, '#' where highlighted.
struct TRowsSeen {
  Lines Text;
  Lines Mask;
};

// Returns `count` consecutive rows starting at row `first`. Text and Mask are filled in step, so
// index 0 of each always describes row `first`.
TRowsSeen Rows(const THeadlessHost& host, int32_t first, int32_t count) {
  TRowsSeen seen;
  for (int32_t r = first; r < first + count; ++r) {
    seen.Text.push_back(host.RowText(r));
    seen.Mask.push_back(host.HighlightMask(r));
  }
  return seen;
}

TEST(EditorPaint, TheSelectionHighlightCoversSelectedCharactersOnly) {
  struct TCase {
    const char* What;
    Lines Text;
    int32_t HorzOffset;
    int32_t Line1, Col1, Line2, Col2;
    int32_t FirstRow;
    Lines Shown;
    Lines Mask;
  };
  // In the tab case, selecting columns 1 to 3 takes 'a' and the tab. The tab spreads over cells 2
  // to 8, so eight cells are marked. In the "from the left" case the offset is 5 and the selection
  // is b to h, so only f, g and h are visible and marked.
  const std::vector<TCase> cases = {
      {"from column 3 of line 5 to column 2 of line 7",
       {"1", "2", "3", "4", "abcdef", "ghij", "klmnop", "x"},
       0,
       5,
       3,
       7,
       2,
       4,
       {"abcdef    ", "ghij      ", "klmnop    "},
       {"..####....", "####......", "#........."}},
      {"an empty line inside a selection shows nothing",
       {"abc", "", "def"},
       0,
       1,
       2,
       3,
       2,
       0,
       {"abc       ", "          ", "def       "},
       {".##.......", "..........", "#........."}},
      {"a one-line selection left of HorzOffset",
       {"abcdefghijklmnopqrst"},
       5,
       1,
       2,
       1,
       5,
       0,
       {"fghijklmno"},
       {".........."}},
      {"a one-line selection right of the visible part",
       {"abcdefghijklmnopqrst"},
       0,
       1,
       13,
       1,
       16,
       0,
       {"abcdefghij"},
       {".........."}},
      {"a selection reaching into view from the left",
       {"abcdefghijklmnopqrst"},
       5,
       1,
       2,
       1,
       9,
       0,
       {"fghijklmno"},
       {"###......."}},
      {"a, tab, b: from the line start to just after the tab",
       {"a\tb"},
       0,
       1,
       1,
       1,
       3,
       0,
       {"a       b "},
       {"########.."}},
  };
  for (const TCase& c : cases) {
    // Every expected row is 10 characters wide, so only the first 10 columns of a line are ever
    // checked.
    TEditorFixture f(SmallWindow(10, 8));
    f.Window.Create();
    f.Window.SetText(c.Text);
    // With hiding off, the highlight shows even though the headless window never gets the focus.
    f.Editor.SetHideSelection(false);
    f.Editor.SetSelection(c.Line1, c.Col1, c.Line2, c.Col2, true);
    // The view follows the caret; the case's offset is set afterwards.
    f.Editor.ScrollBy(c.HorzOffset - f.Editor.HorzOffset(), 0);
    // The ScrollBy just above is relative. Subtracting the current HorzOffset lands exactly on the
    // case's offset before this paint, wherever following the caret left the view.
    f.Host.PaintPending();
    const TRowsSeen seen = Rows(f.Host, c.FirstRow, static_cast<int32_t>(c.Shown.size()));
    EXPECT_EQ(seen.Text, c.Shown) << c.What;
    EXPECT_EQ(seen.Mask, c.Mask) << c.What;
  }
}

// Every cell is first filled with '?', so any cell the paint skipped would still read '?'. The
// whole grid must get the window colour as background. Every cell right of column 3 or below row 1
// must become a space, not only the rows that hold text.
TEST(EditorPaint, RowsBelowTheTextAndTheMarginsAreCleared) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  f.Window.SetText({"one", "two"});
  f.Host.ResetScreen('?');
  f.Host.PaintAll();
  const TColor paper = ResolveColor(clWindow);
  for (int32_t r = 0; r < f.Host.Rows(); ++r) {
    for (int32_t c = 0; c < f.Host.Columns(); ++c) {
      const THeadlessCell& cell = f.Host.CellAt(r, c);
      EXPECT_EQ(cell.Back, paper) << r << "," << c;
      if (r >= 2 || c >= 3) {
        EXPECT_EQ(cell.Ch, ' ') << r << "," << c;
      }
    }
  }
  EXPECT_EQ(f.Host.RowText(1), "two       ");
  // The text itself is drawn in the resolved window-text colour, not left in some earlier colour.
  EXPECT_EQ(f.Host.CellAt(0, 0).Text, ResolveColor(clWindowText));
}

// A 100000-line text checks that a paint touches only the invalidated rows. ClearRecords runs
// first, so TextRuns counts this one paint only.
TEST(EditorPaint, OnlyTheRowsInTheClipBoxAreDrawn) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  f.Window.SetText(NumberedLines(100000));
  f.Host.ResetScreen('?');
  f.Host.ClearRecords();
  // Pixels 16 to 32 are exactly the second 16-pixel row. Rows 0 and 2 must keep the '?' fill.
  f.Host.Invalidate({0, 16, 95, 32});  // the second row
  f.Host.PaintPending();
  EXPECT_EQ(f.Host.RowText(0), "??????????");
  EXPECT_EQ(f.Host.RowText(1), "L2        ");
  EXPECT_EQ(f.Host.RowText(2), "??????????");
  // A row is at most three runs of text.
  EXPECT_LE(f.Host.TextRuns(), 3);
}

// The selection covers columns 1 to 3, so the shown mask is "###". With hiding on, the highlight
// appears only while the window has the focus and disappears again when it loses it. With hiding
// off, it stays in all three states.
TEST(EditorPaint, TheSelectionHidesWithTheFocusWhileHideSelectionIsOn) {
  for (const bool hide : {true, false}) {
    TEditorFixture f(SmallWindow());
    f.Window.Create();
    f.Window.SetText({"abcdef"});
    f.Editor.SetHideSelection(hide);
    f.Editor.SetSelection(1, 1, 1, 4, true);
    f.Host.PaintPending();
    const std::string shown = "###.......";
    const std::string hidden = "..........";
    EXPECT_EQ(f.Host.HighlightMask(0), hide ? hidden : shown) << "hide " << hide;
    f.Host.SetFocus(true);
    f.Host.PaintPending();
    EXPECT_EQ(f.Host.HighlightMask(0), shown) << "hide " << hide;
    f.Host.SetFocus(false);
    f.Host.PaintPending();
    EXPECT_EQ(f.Host.HighlightMask(0), hide ? hidden : shown) << "hide " << hide;
  }
}

// The selection is set with hiding off, yet the disabled editor must mark no cell. Its text is
// drawn in the resolved grey-text colour instead of the normal one.
TEST(EditorPaint, ADisabledEditorShowsGreyTextAndNoSelection) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  f.Window.SetText({"abcdef"});
  f.Editor.SetHideSelection(false);
  f.Editor.SetSelection(1, 1, 1, 4, true);
  f.Editor.SetEnabled(false);
  EXPECT_EQ(f.Host.HighlightMask(0), "..........");
  EXPECT_EQ(f.Host.CellAt(0, 0).Text, ResolveColor(clGrayText));
}

TEST(EditorPaint, BookmarkGlyphsShowTheLowestNumberOfTheirLine) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  f.Window.SetText({"one", "two", "three", "four", "five", "six", "seven", "eight"});
  PutMarker(f.Editor, 3, 2, 1);
  PutMarker(f.Editor, 1, 2, 3);  // the same line: 1 wins over 3
  PutMarker(f.Editor, 7, 4, 2);
  PutMarker(f.Editor, 9, 0, 0);  // not set
  f.Editor.InvalidateAll(true);
  std::vector<int32_t> glyphs;
  for (int32_t r = 0; r < 5; ++r)
    glyphs.push_back(f.Host.MarginGlyph(r));
  EXPECT_EQ(glyphs, (std::vector<int32_t>{-1, 1, -1, 7, -1}));
  // Centred in the 16-pixel row, one pixel from the window's edge.
  ASSERT_FALSE(f.Host.BitmapDraws().empty());
  EXPECT_EQ(f.Host.BitmapDraws().back().Dest, (TRect{1, 3 * 16 + 2, 13, 3 * 16 + 14}));
  // The source is tile 7 of the strip: 7 * 12 = 84 to 96.
  EXPECT_EQ(f.Host.BitmapDraws().back().Source, (TRect{84, 0, 96, 12}));

  // Scrolled, the glyphs go with their lines.
  f.Editor.ScrollBy(0, 1);
  EXPECT_EQ(f.Host.MarginGlyph(0), 1);
  EXPECT_EQ(f.Host.MarginGlyph(2), 7);
  EXPECT_EQ(f.Host.MarginGlyph(3), -1);
}

TEST(EditorPaint, NoGlyphsInANarrowMarginOrWithBookmarksOff) {
  for (const bool narrow : {true, false}) {
    TEditorFixture f(SmallWindow());
    f.Window.Create();
    f.Window.SetText({"one", "two"});
    PutMarker(f.Editor, 0, 1, 1);
    if (narrow)
      f.Editor.SetLeftMargin(10);
    else
      f.Editor.SetShowBookmarks(false);
    f.Host.ClearRecords();
    f.Host.PaintAll();
    EXPECT_TRUE(f.Host.BitmapDraws().empty()) << narrow;
    EXPECT_EQ(f.Host.MarginGlyph(0), -1) << narrow;
    // With bookmarks on again (and a wide margin), the glyph is back.
    f.Editor.SetLeftMargin(15);
    f.Editor.SetShowBookmarks(true);
    EXPECT_EQ(f.Host.MarginGlyph(0), 0) << narrow;
  }
}

// The strip is ten 12-pixel tiles side by side, read row-major with index y * 120 + x. Each tile
// has white top and left edges, dark grey bottom and right edges and a light grey face. Its 10 x
// 10 inside may hold only black or light grey, needs at least 10 black pixels, and must differ
// from every other tile.
TEST(EditorPaint, TheGlyphStripHoldsTenRaisedDigitTiles) {
  const TBitmap& strip = BookmarkGlyphs();
  ASSERT_EQ(strip.Width, 120);
  ASSERT_EQ(strip.Height, 12);
  auto at = [&](int32_t x, int32_t y) { return strip.Pixels[static_cast<size_t>(y * 120 + x)]; };
  std::vector<std::vector<uint32_t>> tiles;
  for (int32_t i = 0; i < 10; ++i) {
    const int32_t left = i * 12;
    EXPECT_EQ(at(left, 0), 0xFFFFFFFFu) << i;        // white top-left
    EXPECT_EQ(at(left + 5, 0), 0xFFFFFFFFu) << i;    // white top edge
    EXPECT_EQ(at(left, 5), 0xFFFFFFFFu) << i;        // white left edge
    EXPECT_EQ(at(left + 11, 11), 0xFF808080u) << i;  // dark grey bottom-right
    EXPECT_EQ(at(left + 5, 11), 0xFF808080u) << i;   // dark grey bottom edge
    EXPECT_EQ(at(left + 11, 5), 0xFF808080u) << i;   // dark grey right edge
    EXPECT_EQ(at(left + 1, 1), 0xFFC0C0C0u) << i;    // light grey inside
    std::vector<uint32_t> inside;
    int32_t black = 0;
    for (int32_t y = 1; y < 11; ++y) {
      for (int32_t x = 1; x < 11; ++x) {
        const uint32_t p = at(left + x, y);
        EXPECT_TRUE(p == 0xFF000000u || p == 0xFFC0C0C0u) << i << " " << x << "," << y;
        black += p == 0xFF000000u;
        inside.push_back(p);
      }
    }
    EXPECT_GE(black, 10) << i;
    tiles.push_back(inside);
  }
  // Ten different digits.
  for (size_t i = 0; i < tiles.size(); ++i)
    for (size_t j = i + 1; j < tiles.size(); ++j)
      EXPECT_NE(tiles[i], tiles[j]) << i << " " << j;
}

TEST(EditorPaint, TheDrawLineEventSeesEachRowAndMayDrawItItself) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  f.Window.SetText({"a\tb", "plain", "mine"});
  f.Editor.SetHideSelection(false);
  f.Editor.SetSelection(1, 2, 2, 3, true);
  struct TCall {
    std::string S;
    int32_t Len, Line, Pos, Count, HBLine, HBCol, HELine, HECol;
  };
  std::vector<TCall> calls;
  f.Editor.OnDrawLine = [&](TQelCustomEditor&, ICanvas& canvas, const TRect& rect,
                            std::string_view s, int32_t len, int32_t line, int32_t pos,
                            int32_t count, int32_t hbLine, int32_t hbCol, int32_t heLine,
                            int32_t heCol, bool& wasDrawn) {
    calls.push_back({std::string(s), len, line, pos, count, hbLine, hbCol, heLine, heCol});
    // For every other line the handler leaves wasDrawn untouched, so the editor draws those rows
    // itself. Row 1 must still read "plain".
    if (line != 3) return;
    canvas.TextRect(rect, {rect.Left, rect.Top + 1}, "MINE!");
    wasDrawn = true;
  };
  f.Host.PaintAll();
  ASSERT_EQ(calls.size(), 5u);  // every row, also those below the text
  EXPECT_EQ(calls[0].S, "a       b");
  EXPECT_EQ(calls[0].Len, 9);
  EXPECT_EQ(std::vector<int32_t>({calls[0].Line, calls[0].Pos, calls[0].Count, calls[0].HBLine,
                                  calls[0].HBCol, calls[0].HELine, calls[0].HECol}),
            std::vector<int32_t>({1, 0, 10, 1, 2, 2, 3}));
  EXPECT_EQ(calls[3].S, "");
  EXPECT_EQ(calls[3].Line, 4);
  EXPECT_EQ(f.Host.RowText(2), "MINE!     ");
  EXPECT_EQ(f.Host.RowText(1), "plain     ");
}

// --- The current line ------------------------------------------------------------------

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;

// One character per column: '+' on the current line's tint, '#' selected, '.' plain paper.
std::string BackMask(const THeadlessHost& host, int32_t row, TColor tint) {
  std::string mask;
  for (int32_t c = 0; c < host.Columns(); ++c) {
    const TColor back = host.CellAt(row, c).Back;
    mask += back == tint ? '+' : host.IsHighlighted(row, c) ? '#' : '.';
  }
  return mask;
}

TEST(EditorPaint, TheCurrentLineIsTintedAndTheTintFollowsTheCaret) {
  TEditorFixture f(SmallWindow());
  f.Window.Create();
  f.Window.SetText({"one", "two", "three"});
  f.Editor.SetHideSelection(false);
  f.Editor.SetColor(kWhite);
  f.Editor.FixedFont().SetColor(kBlack);
  f.Editor.SetHighlightCurrentLine(true);
  // The expected tint is computed from the same paper and ink that the editor is given just above.
  const TColor tint = BlendColor(kWhite, kBlack, 8);
  f.Editor.SetCaretPosition(2, 1);
  f.Host.PaintPending();
  const std::string all(10, '+');
  const std::string none(10, '.');
  EXPECT_EQ((Lines{BackMask(f.Host, 0, tint), BackMask(f.Host, 1, tint), BackMask(f.Host, 2, tint)}),
            (Lines{none, all, none}));
  // Down a line: the tint goes with the caret, over the whole row.
  f.Host.SendKeyDown(vkDown);
  f.Host.PaintPending();
  EXPECT_EQ((Lines{BackMask(f.Host, 1, tint), BackMask(f.Host, 2, tint)}), (Lines{none, all}));
  // A selection keeps its colours on the current line.
  f.Editor.SetSelection(3, 2, 3, 4, true);
  f.Host.PaintPending();
  EXPECT_EQ(BackMask(f.Host, 2, tint), "+##+++++++");
  // Off, the rows are plain again.
  f.Editor.SetHighlightCurrentLine(false);
  EXPECT_EQ(BackMask(f.Host, 2, tint), ".##.......");
}

// Wrapping is set before Create. With wrap column 8, "alpha beta gamma" takes three rows, giving 5
// rows in all. The caret's row 3 is the paragraph's second row, and all three of the paragraph's
// rows must be tinted.
TEST(EditorPaint, TheTintCoversEveryRowOfAWrappedParagraph) {
  TEditorFixture f(SmallWindow());
  f.Editor.SetWordWrap(true);
  f.Editor.SetWrapColumn(8);
  f.Window.Create();
  f.Window.SetText({"one", "alpha beta gamma", "two"});
  f.Editor.SetColor(kWhite);
  f.Editor.FixedFont().SetColor(kBlack);
  f.Editor.SetHighlightCurrentLine(true);
  f.Editor.SetCaretPosition(3, 2);  // the paragraph's second row
  f.Host.PaintPending();
  ASSERT_EQ(f.Editor.LineCount(), 5);
  const TColor tint = BlendColor(kWhite, kBlack, 8);
  std::string rows;
  for (int32_t r = 0; r < 5; ++r)
    rows += BackMask(f.Host, r, tint)[0];
  EXPECT_EQ(rows, ".+++.");
}

// Each expected tint matches moving every channel 8/100 of the way toward the ink, rounded. For
// light paper, 255 - 20.4 gives 0xEB. For dark paper, 30 + 15.2 gives 0x2D. In the third case,
// 0x20 becomes 0x32, 0x40 becomes 0x4F and 0xFF stays.
TEST(EditorPaint, TheTintLeansTowardTheTextOnLightAndDarkPaper) {
  struct TCase {
    const char* What;
    TColor Paper;
    TColor Ink;
    TColor Tint;
  };
  const std::vector<TCase> cases = {
      {"light", 0xFFFFFF, 0x000000, 0xEBEBEB},
      {"dark", 0x1E1E1E, 0xDCDCDC, 0x2D2D2D},
      {"each channel on its own", 0x2040FF, 0xFFFFFF, 0x324FFF},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(BlendColor(c.Paper, c.Ink, 8), c.Tint) << c.What;
    TEditorFixture f(SmallWindow());
    f.Window.Create();
    f.Window.SetText({"one", "two"});
    f.Editor.SetColor(c.Paper);
    f.Editor.FixedFont().SetColor(c.Ink);
    f.Editor.SetHighlightCurrentLine(true);
    f.Host.PaintAll();
    EXPECT_EQ(f.Host.CellAt(0, 0).Back, c.Tint) << c.What;
    EXPECT_EQ(f.Host.CellAt(0, 0).Text, c.Ink) << c.What;
    EXPECT_EQ(f.Host.CellAt(1, 0).Back, c.Paper) << c.What;
  }
}

}  // namespace
}  // namespace zrv::test
