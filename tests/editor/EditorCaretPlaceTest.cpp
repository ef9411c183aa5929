// Where the caret shows, the status report that follows every placement, and what gaining
// and losing the focus does to the caret and the insert mode.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"

namespace zrv::test {
namespace {

using Calls = std::vector<std::string>;

struct TCaretFixture : TEditorFixture {
  TCaretFixture() : TEditorFixture(SmallWindow()) {
    Window.Create();
    Window.SetText({"\tx", "abc", "", "L4", "L5", "L6", "L7"});
    Editor.OnShowStatus = [this](TQelCustomEditor&, int32_t line, int32_t col) {
      Status.emplace_back(line, col);
    };
    Host.PumpMessages();
    Status.clear();
  }
  Calls TakeCaretCalls() { return std::exchange(Platform.Fakes.Caret.Calls, {}); }

  std::vector<std::pair<int32_t, int32_t>> Status;
};

TEST(EditorCaretPlace, TheStatusArrivesAfterTheOperationWithTheDisplayColumn) {
  TCaretFixture f;
  f.Editor.SetCaretPosition(1, 3);  // after the x that follows a tab
  EXPECT_TRUE(f.Status.empty());    // not during the operation
  f.Host.PumpMessages();
  ASSERT_EQ(f.Status.size(), 1u);
  EXPECT_EQ(f.Status[0], std::make_pair(1, 10));
  int32_t col = 0;
  EXPECT_EQ(f.Editor.GetCaretPosition(col), 1);
  EXPECT_EQ(col, 3);

  // Every placement reports, also one that changes nothing, and a paint places the caret.
  f.Status.clear();
  f.Editor.ScrollBy(0, 0);
  f.Editor.InvalidateAll(true);
  f.Host.PumpMessages();
  EXPECT_EQ(f.Status, (std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {1, 10}}));
}

TEST(EditorCaretPlace, TheFocusBringsTheCaretAndTakesItAway) {
  TCaretFixture f;
  f.Editor.SetCaretPosition(2, 2);
  f.TakeCaretCalls();
  f.Host.SetFocus(true);
  // A 2 x 16 line in the 8 x 16 cell, one pixel left of the cell's edge, made once.
  EXPECT_EQ(f.TakeCaretCalls(),
            (Calls{"Create 2x16", "Move 2147483647,2147483647", "Move 22,16", "Show"}));
  EXPECT_TRUE(f.Platform.Fakes.Caret.Shown);
  EXPECT_EQ(f.Platform.Fakes.Caret.Window, &f.Host);

  f.Host.SetFocus(false);
  EXPECT_EQ(f.TakeCaretCalls(), (Calls{"SetBlinkTime 530", "Destroy"}));
  EXPECT_FALSE(f.Platform.Fakes.Caret.Exists);
}

TEST(EditorCaretPlace, TheInsertModeTravelsWithTheFocusThroughTheController) {
  TCaretFixture f;
  TEditorWindow other(f.Form, SmallWindow());
  other.Create();
  f.Host.SetFocus(true);
  f.Editor.SetInsertMode(false);
  f.Host.SetFocus(false);
  EXPECT_FALSE(f.Controller.InsertMode());
  f.TakeCaretCalls();
  other.Host.SetFocus(true);
  EXPECT_FALSE(other.Editor.InsertMode());
  // The overwrite block covers the cell exactly.
  const Calls calls = f.TakeCaretCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "Create 8x16");
  bool atCell = false;
  for (const std::string& call : calls)
    atCell |= call == "Move 15,0";
  EXPECT_TRUE(atCell);
}

TEST(EditorCaretPlace, SwitchingTheInsertModeReplacesTheCaretAtOnceInTheSameCell) {
  TCaretFixture f;
  f.Editor.SetCaretPosition(2, 3);
  f.Host.SetFocus(true);
  f.Host.PumpMessages();
  f.Status.clear();
  f.TakeCaretCalls();
  f.Editor.SetInsertMode(false);
  // The line caret goes and the block comes, then moves onto the cell's edge.
  EXPECT_EQ(f.TakeCaretCalls(), (Calls{"SetBlinkTime 530", "Destroy", "Create 8x16", "Show",
                                       "Move 30,16", "Move 31,16"}));
  f.Host.PumpMessages();
  EXPECT_EQ(f.Status, (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
}

TEST(EditorCaretPlace, ACaretOutOfViewGoesOffScreenButStillReports) {
  TCaretFixture f;
  f.Host.SetFocus(true);
  f.Editor.SetCaretPosition(7, 1);
  f.Editor.SetTopLine(1);  // the caret below the five rows
  f.TakeCaretCalls();
  f.Host.PumpMessages();
  f.Status.clear();
  f.Editor.PlaceCaret();
  f.Editor.ScrollBy(0, 2);  // line 7 comes into view at row 4
  f.Editor.ScrollBy(3, 0);  // and out of view to the left
  const Calls calls = f.TakeCaretCalls();
  EXPECT_EQ(calls, (Calls{"Move 14,64", "Move 32766,32767"}));
  f.Host.PumpMessages();
  EXPECT_EQ(f.Status.size(), 3u);
  EXPECT_EQ(f.Status.back(), std::make_pair(7, 1));
}

TEST(EditorCaretPlace, ACustomCaretWiderThanFourPixelsSitsOnItsCell) {
  TCaretFixture f;
  TQelCaretRef custom = MakeCaret();
  custom->SetShape(csCustom);
  custom->SetCaretWidth(6);
  custom->SetCaretHeight(10);
  custom->SetAlign(caCenter);
  f.Editor.SetCaretIns(*custom);
  f.Editor.SetCaretPosition(2, 2);
  f.Host.SetFocus(true);
  const Calls calls = f.TakeCaretCalls();
  // Offset (1, 3) inside the 8 x 16 cell at (23, 16), not a pixel to the left.
  bool placed = false;
  for (const std::string& call : calls)
    placed |= call == "Move 24,19";
  EXPECT_TRUE(placed);
}

TEST(EditorCaretPlace, AFontChangeWhileFocusedRefitsTheCaret) {
  TCaretFixture f;
  f.Host.SetFocus(true);
  f.Host.SetCellSize(10, 20);
  f.TakeCaretCalls();
  f.Editor.FixedFont().SetSize(12);
  EXPECT_EQ(f.Editor.CharWidth(), 10);
  EXPECT_EQ(f.Editor.LineHeight(), 20);
  const Calls calls = f.TakeCaretCalls();
  bool refitted = false;
  for (const std::string& call : calls)
    refitted |= call == "Create 2x20";
  EXPECT_TRUE(refitted);
}

}  // namespace
}  // namespace zrv::test
