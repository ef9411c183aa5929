// The headless window itself: its screen grid, scrolling, paints, posted messages, scroll
// bars, focus, and the clipboard and application stand-ins. The editor's tests rely on
// all of it showing what a real window would.

#include "HeadlessHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zrv::test {
namespace {

constexpr TColor kInk = 0x000000;
constexpr TColor kPaper = 0xFFFFFF;
constexpr TColor kMarked = 0x00FF0000;

// 10 columns of 8 pixels between a 15-pixel left margin and a 5-pixel right one, 5 whole
// rows of 16 pixels and half a row below them.
THeadlessGeometry Small() {
  THeadlessGeometry g;
  // The width works out to 100 and the height to 88, the client rectangle
  // GridSizeFollowsClientAreaAndCell expects.
  g.Width = 15 + 10 * 8 + 5;
  g.Height = 5 * 16 + 8;
  return g;
}
// Ten 8-pixel columns from x 15 to 95 and five whole rows down to y 80, leaving out the margin,
// the 5-pixel strip on the right and the half row.
constexpr TRect kTextArea{15, 0, 95, 80};

// Covers the cells from firstColumn up to, but not including, endColumn of one row; RowRect(1, 3,
// 5) is {39, 16, 55, 32}.
TRect RowRect(int32_t row, int32_t firstColumn = 0, int32_t endColumn = 10) {
  return {15 + firstColumn * 8, row * 16, 15 + endColumn * 8, (row + 1) * 16};
}

// A client that paints whatever the test gives it and notes what it is told.
class TClient : public IControlHostClient {
 public:
  // Hooks that let each test script the client; when they are empty, the calls are only recorded.
  std::function<void(ICanvas&, const TRect&)> OnPaint;
  std::function<void(const TPostedMessage&)> OnMessage;
  std::vector<TRect> PaintClips;
  std::vector<TPostedMessage> Messages;
  std::vector<std::string> Events;

  // Checking that the canvas reports the clip it was painted with makes every test that paints
  // also check the host's clip handling.
  void Paint(ICanvas& canvas, const TRect& clipBox) override {
    PaintClips.push_back(clipBox);
    EXPECT_EQ(canvas.ClipBox(), clipBox);
    if (OnPaint) OnPaint(canvas, clipBox);
  }
  void MessagePosted(const TPostedMessage& message) override {
    Messages.push_back(message);
    if (OnMessage) OnMessage(message);
  }
  void Resized(int32_t width, int32_t height) override {
    Events.push_back("Resized " + std::to_string(width) + "x" + std::to_string(height));
  }
  void FocusGained() override { Events.push_back("FocusGained"); }
  void FocusLost() override { Events.push_back("FocusLost"); }
  void ScrollRequest(TScrollBarKind bar, TScrollCode code, int32_t position) override {
    // Bar and code print as their integer values, so sbHorizontal with scTrack is expected as
    // "Scroll 0 5 12" in WindowStateCallsAreRecorded.
    Events.push_back("Scroll " + std::to_string(bar) + " " + std::to_string(code) + " " +
                     std::to_string(position));
  }
};

// Each line in its row, opaque over the whole text width, in ink on paper.
void DrawRows(ICanvas& canvas, const std::vector<std::string>& lines) {
  // TextRect fills its whole rectangle in the back colour, so a full-width RowRect makes each row
  // opaque. The text origin sits one pixel below the row's top edge: y is r * 16 + 1.
  canvas.SetTextColor(kInk);
  canvas.SetBackColor(kPaper);
  for (int32_t r = 0; r < static_cast<int32_t>(lines.size()); ++r)
    canvas.TextRect(RowRect(r), {15, r * 16 + 1}, lines[r]);
}

class HeadlessHostTest : public ::testing::Test {
 protected:
  HeadlessHostTest() {
    // Attaching the client leaves the whole window waiting for a paint, which is consumed here.
    // The records are then cleared so tests can assert exact paint counts from zero.
    host_.SetClient(&client_);
    host_.PaintPending();  // the first paint of a new window
    client_.PaintClips.clear();
    host_.ClearRecords();
  }

  // Paints `lines` over the whole window now.
  void Show(const std::vector<std::string>& lines) {
    // The lines are captured by value, so the hook still works after the argument is gone.
    client_.OnPaint = [lines](ICanvas& canvas, const TRect&) { DrawRows(canvas, lines); };
    host_.PaintAll();
  }

  // Declared before host_, so the platform is constructed before the host and destroyed after it,
  // and its services are installed for the host's whole life.
  THeadlessPlatform platform_;
  THeadlessHost host_{Small()};
  TClient client_;
};

TEST_F(HeadlessHostTest, GridSizeFollowsClientAreaAndCell) {
  // Rows are whole 16-pixel rows: 88 / 16 gives 5, remainder 8. Columns are (width - 15) / 8, so
  // 85 / 8 gives 10.
  EXPECT_EQ(host_.ClientRect(), (TRect{0, 0, 100, 88}));
  EXPECT_EQ(host_.Rows(), 5);  // the half row below is not a text row
  EXPECT_EQ(host_.Columns(), 10);
  const TFontMetrics m = host_.FontMetrics(TFontDesc{});
  EXPECT_EQ(m.CharWidth, 8);
  // The editor's row: character height, leading and one pixel.
  EXPECT_EQ(m.Height + m.ExternalLeading + 1, 16);
}

TEST_F(HeadlessHostTest, TextRunFillsItsRectangleAndClipsCharactersToIt) {
  // Filling the screen with '~' makes any cell that no run touched stand out in RowText.
  host_.ResetScreen('~');
  client_.OnPaint = [](ICanvas& canvas, const TRect&) {
    canvas.SetTextColor(kInk);
    canvas.SetBackColor(kPaper);
    // Five cells wide, text longer than that, and a second run wider than its text.
    canvas.TextRect(RowRect(1, 0, 5), {15, 17}, "abcdefgh");
    canvas.TextRect(RowRect(2, 2, 8), {15 + 2 * 8, 33}, "xy");
  };
  host_.PaintAll();
  EXPECT_EQ(host_.RowText(1), "abcde~~~~~");
  EXPECT_EQ(host_.RowText(2), "~~xy    ~~");
  EXPECT_EQ(host_.RowText(0), "~~~~~~~~~~");
  EXPECT_EQ(host_.CellAt(1, 0).Back, kPaper);
  EXPECT_EQ(host_.CellAt(1, 0).Text, kInk);
  EXPECT_TRUE(host_.CellAt(2, 7).Painted());
  EXPECT_FALSE(host_.CellAt(2, 8).Painted());
  EXPECT_EQ(host_.TextRuns(), 2);
}

TEST_F(HeadlessHostTest, DrawingStaysInsideTheClipBoxOfThePaint) {
  // The screen is reset after a full paint, so anything visible afterwards must come from the
  // clipped repaint. DrawRows draws whole rows, but only columns 3 and 4 of row 1 may change.
  Show({"0123456789", "0123456789"});
  host_.ResetScreen('~');
  client_.PaintClips.clear();
  host_.Invalidate(RowRect(1, 3, 5));
  ASSERT_TRUE(host_.PaintPending());
  ASSERT_EQ(client_.PaintClips.size(), 1u);
  EXPECT_EQ(client_.PaintClips[0], RowRect(1, 3, 5));
  EXPECT_EQ(host_.RowText(0), "~~~~~~~~~~");
  EXPECT_EQ(host_.RowText(1), "~~~34~~~~~");
}

TEST_F(HeadlessHostTest, CellsRememberTheirColoursForHighlightChecks) {
  // Tells the host which back colour counts as highlighted in HighlightMask and IsHighlighted.
  host_.SetHighlightBack(kMarked);
  client_.OnPaint = [](ICanvas& canvas, const TRect&) {
    canvas.SetTextColor(kInk);
    canvas.SetBackColor(kPaper);
    canvas.TextRect(RowRect(0, 0, 2), {15, 1}, "ab");
    canvas.SetTextColor(kPaper);
    canvas.SetBackColor(kMarked);
    // The run starts at x 31, which is column 2, and covers columns 2 to 4. The last run covers
    // columns 5 to 9, so "f" is followed by four paper blanks.
    canvas.TextRect(RowRect(0, 2, 5), {15 + 16, 1}, "cde");
    canvas.SetTextColor(kInk);
    canvas.SetBackColor(kPaper);
    canvas.TextRect(RowRect(0, 5, 10), {15 + 40, 1}, "f");
  };
  host_.PaintAll();
  EXPECT_EQ(host_.RowText(0), "abcdef    ");
  EXPECT_EQ(host_.HighlightMask(0), "..###.....");
  EXPECT_TRUE(host_.IsHighlighted(0, 4));
  EXPECT_FALSE(host_.IsHighlighted(0, 5));
  EXPECT_EQ(host_.CellAt(0, 3).Text, kPaper);
}

TEST_F(HeadlessHostTest, HighlightBackDefaultsToTheResolvedSystemHighlight) {
  // The fake colour service resolves every reference to a value of its own.
  EXPECT_EQ(host_.HighlightBack(), platform_.Fakes.Colors.Resolve(clHighlight));
  host_.SetHighlightBack(kMarked);
  EXPECT_EQ(host_.HighlightBack(), kMarked);
}

// A 12 x 12 glyph from a 120 x 12 strip, centred in a 16-pixel row, as bookmark glyphs are.
void DrawGlyph(ICanvas& canvas, const TBitmap& strip, int32_t row, int32_t index) {
  // The 12-pixel glyph starts 2 pixels below the top of the 16-pixel row and lies at x 1 to 13,
  // inside the 15-pixel margin. Glyph `index` comes from source x index * 12, so the strip holds
  // indices 0 to 9.
  const int32_t y = row * 16 + 2;
  canvas.DrawBitmap({1, y, 13, y + 12}, strip, {index * 12, 0, index * 12 + 12, 12});
}

TBitmap Strip() {
  // Every pixel is the same, so the glyph the host reports for a row can only follow from the
  // source rectangle.
  return {120, 12, std::vector<uint32_t>(120 * 12, 0xFF000000u)};
}

TEST_F(HeadlessHostTest, MarginRemembersWhichGlyphWasCopiedIntoEachRow) {
  const TBitmap strip = Strip();
  client_.OnPaint = [&](ICanvas& canvas, const TRect&) {
    DrawGlyph(canvas, strip, 0, 3);
    DrawGlyph(canvas, strip, 2, 0);
    DrawGlyph(canvas, strip, 4, 9);
    canvas.DrawBitmap({1, 18, 13, 30}, TBitmap{}, {24, 0, 36, 12});  // no image: nothing
    canvas.DrawBitmap({40, 18, 52, 30}, strip, {24, 0, 36, 12});     // not in the margin
  };
  host_.PaintAll();
  // MarginGlyph gives -1 for a row with no glyph. Row 1 stays at -1 because its only draw had an
  // empty bitmap.
  EXPECT_EQ(host_.MarginGlyph(0), 3);
  EXPECT_EQ(host_.MarginGlyph(1), -1);
  EXPECT_EQ(host_.MarginGlyph(2), 0);
  EXPECT_EQ(host_.MarginGlyph(3), -1);
  EXPECT_EQ(host_.MarginGlyph(4), 9);
  // All five DrawBitmap calls are recorded, including the two that set no glyph.
  EXPECT_EQ(host_.BitmapDraws().size(), 5u);
}

TEST_F(HeadlessHostTest, FillingTheMarginWipesItsGlyph) {
  const TBitmap strip = Strip();
  client_.OnPaint = [&](ICanvas& canvas, const TRect&) {
    DrawGlyph(canvas, strip, 0, 1);
    DrawGlyph(canvas, strip, 1, 2);
  };
  host_.PaintAll();
  client_.OnPaint = [](ICanvas& canvas, const TRect&) {
    canvas.FillRect({0, 16, 15, 32});  // the margin of row 1 only
  };
  host_.PaintAll();
  // Only row 1's margin was filled, so row 0 keeps glyph 1.
  EXPECT_EQ(host_.MarginGlyph(0), 1);
  EXPECT_EQ(host_.MarginGlyph(1), -1);
}

TEST_F(HeadlessHostTest, InvalidationsWaitAndMergeIntoOnePaint) {
  // RowRect(1, 2, 4) is {31, 16, 47, 32} and RowRect(3, 6, 8) is {63, 48, 79, 64}. The third
  // rectangle is cut to {90, 70, 100, 88}. Their bounding union is the {31, 16, 100, 88} expected
  // below, while Invalidations keeps the three calls as made.
  host_.Invalidate(RowRect(1, 2, 4));
  host_.Invalidate(RowRect(3, 6, 8));
  host_.Invalidate({90, 70, 500, 500});  // reaches outside the window
  EXPECT_TRUE(client_.PaintClips.empty());
  EXPECT_EQ(host_.Invalidations().size(), 3u);
  EXPECT_EQ(host_.PendingArea(), (TRect{31, 16, 100, 88}));

  // PaintPending returns whether it painted, so the second call returns false once nothing is
  // left.
  EXPECT_TRUE(host_.PaintPending());
  ASSERT_EQ(client_.PaintClips.size(), 1u);
  EXPECT_EQ(client_.PaintClips[0], (TRect{31, 16, 100, 88}));
  EXPECT_TRUE(host_.PendingArea().IsEmpty());
  EXPECT_FALSE(host_.PaintPending());  // nothing left
  EXPECT_EQ(client_.PaintClips.size(), 1u);
}

TEST_F(HeadlessHostTest, UpdateNowPaintsAtOnceUnlessRedrawIsOff) {
  host_.Invalidate(RowRect(0));
  host_.UpdateNow();
  EXPECT_EQ(client_.PaintClips.size(), 1u);

  // With redraw off, UpdateNow leaves the area pending. Turning redraw back on and updating paints
  // just row 2.
  host_.SetRedraw(false);
  host_.Invalidate(RowRect(2));
  host_.UpdateNow();
  EXPECT_EQ(client_.PaintClips.size(), 1u);
  host_.SetRedraw(true);
  host_.UpdateNow();
  ASSERT_EQ(client_.PaintClips.size(), 2u);
  EXPECT_EQ(client_.PaintClips[1], RowRect(2));
}

TEST_F(HeadlessHostTest, AnInvalidationDuringAPaintWaitsForTheNextPaint) {
  client_.OnPaint = [this](ICanvas&, const TRect&) {
    // Only the first paint invalidates, so the nested UpdateNow is the one under test. The second
    // paint does not invalidate again.
    if (client_.PaintClips.size() == 1) {
      host_.Invalidate(RowRect(4));
      host_.UpdateNow();  // must not paint inside this paint
    }
  };
  host_.Invalidate(RowRect(0));
  host_.UpdateNow();
  EXPECT_EQ(client_.PaintClips.size(), 1u);
  // The area invalidated during the paint is kept for the next update and not swallowed by the
  // paint in progress.
  EXPECT_EQ(host_.PendingArea(), RowRect(4));
  host_.UpdateNow();
  EXPECT_EQ(client_.PaintClips.size(), 2u);
}

struct TScrollCase {
  const char* Name;
  int32_t Dx, Dy;
  // Exposed is the strip the scroll uncovers, which the host records and leaves pending.
  std::vector<std::string> Rows;  // the screen right after the scroll, before any paint
  TRect Exposed;
  // Gives each instantiation its case name in gtest output.
  friend void PrintTo(const TScrollCase& c, std::ostream* os) { *os << c.Name; }
};

class HeadlessScrollTest : public HeadlessHostTest,
                           public ::testing::WithParamInterface<TScrollCase> {};

TEST_P(HeadlessScrollTest, ScrollShiftsTheGridAndMarksTheUncoveredStrip) {
  const TScrollCase& c = GetParam();
  Show({"aaaaaaaaa0", "bbbbbbbbb1", "ccccccccc2", "ddddddddd3", "eeeeeeeee4"});
  // For LeftThreeColumns, columns 0 to 6 take old columns 3 to 9 ("aaaaaa0"). Columns 7 to 9 keep
  // their stale "aa0", and the uncovered strip is x 71 to 95. RightOneColumn likewise keeps a
  // stale 'a' in column 0.
  host_.ScrollRect(kTextArea, c.Dx, c.Dy, kTextArea);
  for (int32_t r = 0; r < 5; ++r)
    EXPECT_EQ(host_.RowText(r), c.Rows[r]) << "row " << r;
  ASSERT_EQ(host_.Scrolls().size(), 1u);
  EXPECT_EQ(host_.Scrolls()[0].Exposed, std::vector<TRect>{c.Exposed});
  EXPECT_EQ(host_.PendingArea(), c.Exposed);
  host_.PaintPending();
  ASSERT_EQ(client_.PaintClips.size(), 2u);  // Show's paint, then the strip
  EXPECT_EQ(client_.PaintClips[1], c.Exposed);
}

// The uncovered strip keeps its old picture until it is painted, as on a real screen.
INSTANTIATE_TEST_SUITE_P(
    Directions, HeadlessScrollTest,
    ::testing::Values(
        TScrollCase{"UpOneRow",
                    0,
                    -16,
                    {"bbbbbbbbb1", "ccccccccc2", "ddddddddd3", "eeeeeeeee4", "eeeeeeeee4"},
                    {15, 64, 95, 80}},
        TScrollCase{"DownTwoRows",
                    0,
                    32,
                    {"aaaaaaaaa0", "bbbbbbbbb1", "aaaaaaaaa0", "bbbbbbbbb1", "ccccccccc2"},
                    {15, 0, 95, 32}},
        TScrollCase{"RightOneColumn",
                    8,
                    0,
                    {"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee"},
                    {15, 0, 23, 80}},
        TScrollCase{"LeftThreeColumns",
                    -24,
                    0,
                    {"aaaaaa0aa0", "bbbbbb1bb1", "cccccc2cc2", "dddddd3dd3", "eeeeee4ee4"},
                    {71, 0, 95, 80}}),
    [](const ::testing::TestParamInfo<TScrollCase>& info) { return info.param.Name; });

TEST_F(HeadlessHostTest, ScrollingTheMarginMovesItsGlyphs) {
  const TBitmap strip = Strip();
  client_.OnPaint = [&](ICanvas& canvas, const TRect&) {
    DrawGlyph(canvas, strip, 1, 5);
    DrawGlyph(canvas, strip, 3, 7);
  };
  host_.PaintAll();
  // Scrolls only the 15-pixel margin column up one row, so the glyphs in rows 1 and 3 move to rows
  // 0 and 2.
  host_.ScrollRect({0, 0, 15, 80}, 0, -16, {0, 0, 15, 80});
  EXPECT_EQ(host_.MarginGlyph(0), 5);
  EXPECT_EQ(host_.MarginGlyph(1), -1);  // row 2's empty margin moved up over it
  EXPECT_EQ(host_.MarginGlyph(2), 7);
  EXPECT_EQ(host_.MarginGlyph(3), -1);
}

TEST_F(HeadlessHostTest, ScrollOutsideTheClipDropsThePixelsAndKeepsThoseOutside) {
  Show({"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee"});
  // Rows 1 to 3 scroll up within themselves; rows 0 and 4 are not touched.
  const TRect band{15, 16, 95, 64};
  // Row 2 of the band is scrolled out of the band and dropped. The band's bottom row, y 48 to 64,
  // is uncovered and becomes the pending area.
  host_.ScrollRect(band, 0, -16, band);
  EXPECT_EQ(host_.RowText(0), "aaaaaaaaaa");
  EXPECT_EQ(host_.RowText(1), "cccccccccc");
  EXPECT_EQ(host_.RowText(2), "dddddddddd");
  EXPECT_EQ(host_.RowText(4), "eeeeeeeeee");
  EXPECT_EQ(host_.PendingArea(), (TRect{15, 48, 95, 64}));
}

TEST_F(HeadlessHostTest, AreaWaitingForPaintMovesWithTheScroll) {
  host_.Invalidate(RowRect(3));
  host_.ScrollRect(kTextArea, 0, -16, kTextArea);
  // Row 3's stale picture is now in row 2; the bottom row was uncovered.
  EXPECT_TRUE(host_.PendingArea().Contains(RowRect(2)));
  EXPECT_TRUE(host_.PendingArea().Contains(RowRect(4)));
  EXPECT_FALSE(host_.PendingArea().Contains(RowRect(1)));
}

// With redraw off, the scroll copies no pixels; the whole scrolled rectangle is marked for
// painting instead.
TEST_F(HeadlessHostTest, ScrollWithRedrawOffMovesNothingAndMarksTheArea) {
  Show({"aaaaaaaaaa", "bbbbbbbbbb"});
  host_.SetRedraw(false);
  host_.ScrollRect(kTextArea, 0, -16, kTextArea);
  EXPECT_EQ(host_.RowText(0), "aaaaaaaaaa");
  EXPECT_EQ(host_.PendingArea(), kTextArea);
}

TEST_F(HeadlessHostTest, PostedMessagesWaitForThePumpAndArriveInOrder) {
  host_.PostMessage({1, 10, 20});
  host_.PostMessage({2, 30, 40});
  EXPECT_TRUE(client_.Messages.empty());
  EXPECT_EQ(host_.QueuedMessages().size(), 2u);
  // A message posted while another is handled comes in the same pump, after the rest.
  client_.OnMessage = [this](const TPostedMessage& m) {
    if (m.Id == 1) host_.PostMessage({3, 0, 0});
  };
  // The count includes the message posted from the handler; a second pump with an empty queue
  // delivers 0.
  EXPECT_EQ(host_.PumpMessages(), 3);
  const std::vector<TPostedMessage> expected{{1, 10, 20}, {2, 30, 40}, {3, 0, 0}};
  EXPECT_EQ(client_.Messages, expected);
  EXPECT_TRUE(host_.QueuedMessages().empty());
  EXPECT_EQ(host_.PumpMessages(), 0);
}

TEST_F(HeadlessHostTest, ProcessEventsDeliversMessagesBeforeThePaint) {
  std::vector<std::string> order;
  client_.OnMessage = [&](const TPostedMessage&) { order.push_back("message"); };
  client_.OnPaint = [&](ICanvas&, const TRect&) { order.push_back("paint"); };
  host_.Invalidate(RowRect(0));
  host_.PostMessage({7, 0, 0});
  // Both the invalidation and the message are pending here, and the message is delivered first.
  host_.ProcessEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"message", "paint"}));
}

TEST_F(HeadlessHostTest, ANewWindowStartsBareAndIsPaintedWhole) {
  host_.PostMessage({1, 0, 0});
  host_.SetFocus(true);
  host_.SetScrollRange(sbVertical, 1, 50, true);
  TClient other;
  // Detaching and attaching another client drops the queue, focus and scroll bar state, and leaves
  // the whole client area waiting for a paint.
  host_.SetClient(nullptr);
  host_.SetClient(&other);
  EXPECT_TRUE(host_.QueuedMessages().empty());
  EXPECT_FALSE(host_.HasFocus());
  EXPECT_FALSE(host_.ScrollBar(sbVertical).Visible);
  EXPECT_EQ(host_.PendingArea(), host_.ClientRect());
  // The queue was dropped, so neither client receives message 1.
  host_.PumpMessages();
  EXPECT_TRUE(other.Messages.empty());
  EXPECT_TRUE(client_.Messages.empty());
  // Without a client nothing is queued or painted.
  host_.SetClient(nullptr);
  host_.PostMessage({2, 0, 0});
  EXPECT_TRUE(host_.QueuedMessages().empty());
  // PaintAll returns false because there is no client to paint.
  EXPECT_FALSE(host_.PaintAll());
}

TEST_F(HeadlessHostTest, ScrollBarShowsForARangeAndKeepsItsThumbInside) {
  const TScrollBarState& bar = host_.ScrollBar(sbVertical);
  EXPECT_FALSE(bar.Visible);
  host_.SetScrollRange(sbVertical, 1, 100, true);
  EXPECT_TRUE(bar.Visible);
  host_.SetScrollPos(sbVertical, 40, true);
  EXPECT_EQ(bar.Position, 40);
  // Positions are clamped to the range: 500 becomes 100. Shrinking the range to 1..20 then pulls
  // 100 down to 20.
  host_.SetScrollPos(sbVertical, 500, true);
  EXPECT_EQ(bar.Position, 100);
  host_.SetScrollRange(sbVertical, 1, 20, false);
  EXPECT_EQ(bar.Position, 20);
  // A range of 1..1 hides the bar and leaves the position at 1. The call counts include every
  // range and position call, even this one.
  host_.SetScrollRange(sbVertical, 1, 1, true);
  EXPECT_FALSE(bar.Visible);
  EXPECT_EQ(bar.Position, 1);
  EXPECT_EQ(bar.RangeCalls, 3);
  EXPECT_EQ(bar.PositionCalls, 2);
  EXPECT_FALSE(host_.ScrollBar(sbHorizontal).Visible);
}

TEST_F(HeadlessHostTest, ShownScrollBarsTakeTheirRoomFromTheClientArea) {
  THeadlessGeometry g = Small();
  g.ScrollBarSize = 16;
  THeadlessHost host(g);
  TClient client;
  host.SetClient(&client);
  // The vertical bar takes 16 pixels of width, leaving 84; (84 - 15) / 8 gives 8 columns.
  host.SetScrollRange(sbVertical, 1, 10, true);
  EXPECT_EQ(host.ClientRect(), (TRect{0, 0, 84, 88}));
  EXPECT_EQ(host.Columns(), 8);
  // The horizontal bar takes 16 pixels of height, leaving 72; 72 / 16 gives 4 rows.
  host.SetScrollRange(sbHorizontal, 0, 10, true);
  EXPECT_EQ(host.ClientRect(), (TRect{0, 0, 84, 72}));
  EXPECT_EQ(host.Rows(), 4);
  host.SetScrollRange(sbVertical, 1, 10, true);  // no change: no news
  // Hiding the vertical bar gives the width back, which reports 100x72. Resized is sent only for
  // real changes.
  host.SetScrollRange(sbVertical, 1, 1, true);
  EXPECT_EQ(client.Events,
            (std::vector<std::string>{"Resized 84x88", "Resized 84x72", "Resized 100x72"}));
}

TEST_F(HeadlessHostTest, ResizeRebuildsTheGridAndTellsTheClient) {
  Show({"abcdefghij"});
  // The new size is 47 x 48: (47 - 15) / 8 gives 4 columns and 48 / 16 gives 3 rows.
  host_.Resize(15 + 4 * 8, 3 * 16);
  EXPECT_EQ(host_.Rows(), 3);
  EXPECT_EQ(host_.Columns(), 4);
  EXPECT_EQ(host_.RowText(0), "abcd");  // what remains on the screen keeps its picture
  EXPECT_EQ(client_.Events, std::vector<std::string>{"Resized 47x48"});
  EXPECT_EQ(host_.PendingArea(), host_.ClientRect());
}

TEST_F(HeadlessHostTest, FocusIsScriptedAndReportedOnChange) {
  host_.SetFocus(true);
  // Repeating SetFocus(true) sends no second FocusGained; only changes are reported.
  host_.SetFocus(true);
  EXPECT_TRUE(host_.HasFocus());
  host_.SetFocus(false);
  // TakeFocus after a loss reports a gain like SetFocus(true).
  host_.TakeFocus();
  EXPECT_EQ(client_.Events, (std::vector<std::string>{"FocusGained", "FocusLost", "FocusGained"}));
}

TEST_F(HeadlessHostTest, WindowStateCallsAreRecorded) {
  host_.SetCursor(ckMarginArrow);
  host_.CaptureMouse();
  host_.Beep();
  host_.Beep();
  EXPECT_EQ(host_.Cursor(), ckMarginArrow);
  EXPECT_TRUE(host_.Captured());
  EXPECT_EQ(host_.Beeps(), 2);
  host_.ReleaseMouse();
  EXPECT_FALSE(host_.Captured());
  // SendScroll is delivered straight to the client's ScrollRequest.
  host_.SendScroll(sbHorizontal, scTrack, 12);
  EXPECT_EQ(client_.Events, std::vector<std::string>{"Scroll 0 5 12"});
}

TEST(HeadlessClipboardTest, TextGoesInAndComesOutWhileOpen) {
  THeadlessClipboard clipboard;
  ASSERT_TRUE(clipboard.Open());
  clipboard.Empty();
  clipboard.SetText("one\r\ntwo");
  clipboard.Close();
  EXPECT_TRUE(clipboard.HasText());
  // HasText answers while the clipboard is closed, but GetText does not; the refused GetText still
  // shows up in Calls.
  EXPECT_FALSE(clipboard.GetText().has_value());  // closed
  ASSERT_TRUE(clipboard.Open());
  EXPECT_EQ(clipboard.GetText(), std::optional<std::string>("one\r\ntwo"));
  clipboard.Close();
  EXPECT_EQ(clipboard.Calls, (std::vector<std::string>{"Open", "Empty", "SetText", "Close",
                                                       "GetText", "Open", "GetText", "Close"}));
}

TEST(HeadlessClipboardTest, HeldByAnotherProgramItRefusesEverything) {
  THeadlessClipboard clipboard;
  clipboard.Contents = "theirs";
  clipboard.HeldElsewhere = true;
  // Opening fails while another program holds the clipboard. The writes that follow are ignored,
  // so Contents keeps "theirs".
  EXPECT_FALSE(clipboard.Open());
  clipboard.Empty();
  clipboard.SetText("mine");
  EXPECT_FALSE(clipboard.GetText().has_value());
  EXPECT_FALSE(clipboard.HasText());
  clipboard.Close();
  EXPECT_EQ(clipboard.Contents, std::optional<std::string>("theirs"));
}

TEST(HeadlessApplicationTest, BusyCursorNestsAndEndsWithItsScope) {
  THeadlessPlatform platform;
  {
    // Each TBusyCursor adds a level for its scope. BusyBegins counts both begins, while BusyDepth
    // falls back to 0.
    TBusyCursor outer;
    {
      TBusyCursor inner;
      EXPECT_EQ(platform.App.BusyDepth(), 2);
    }
    EXPECT_EQ(platform.App.BusyDepth(), 1);
  }
  EXPECT_EQ(platform.App.BusyDepth(), 0);
  EXPECT_EQ(platform.App.BusyBegins(), 2);
}

TEST(HeadlessApplicationTest, PlatformInstallsItsServicesForItsLifetime) {
  // Kept so the services can be compared once the platform has gone.
  const TPlatformServices before = Services();
  {
    THeadlessPlatform platform;
    EXPECT_EQ(Services().Keyboard, &platform.Keyboard);
    EXPECT_EQ(Services().Clipboard, &platform.Clipboard);
    EXPECT_EQ(Services().App, &platform.App);
    EXPECT_EQ(Services().Caret, &platform.Fakes.Caret);
    // The font system agrees with the default headless cell.
    const TFontMetrics m = Services().Fonts->Metrics(TFontDesc{});
    EXPECT_EQ(m.Height + m.ExternalLeading + 1, THeadlessGeometry{}.LineHeight);
  }
  EXPECT_EQ(Services().Keyboard, before.Keyboard);
  EXPECT_EQ(Services().Clipboard, before.Clipboard);
  EXPECT_EQ(Services().App, before.App);
}

TEST(HeadlessApplicationTest, ProcessingEventsRunsTheUserFirstThenEveryHost) {
  THeadlessPlatform platform;
  THeadlessHost host(Small());
  TClient client;
  // Attaching leaves a whole-window paint pending, so this host has both a message and a paint to
  // deliver.
  host.SetClient(&client);
  host.PostMessage({5, 0, 0});
  std::vector<std::string> order;
  // The user hook runs first and releases the primary button, which is checked afterwards through
  // the keyboard service.
  platform.App.OnProcessEvents = [&] {
    order.push_back("user");
    platform.Keyboard.SetPrimaryButton(false);
  };
  client.OnMessage = [&](const TPostedMessage&) { order.push_back("message"); };
  client.OnPaint = [&](ICanvas&, const TRect&) { order.push_back("paint"); };
  platform.Keyboard.SetPrimaryButton(true);
  ProcessPendingEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"user", "message", "paint"}));
  EXPECT_FALSE(Services().Keyboard->PrimaryButtonDown());
  // One ProcessPendingEvents call runs the user hook once and then serves every host.
  EXPECT_EQ(platform.App.ProcessCalls(), 1);
}

}  // namespace
}  // namespace zrv::test
