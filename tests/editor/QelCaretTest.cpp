// Caret shapes, their fitting into the character cell, and driving the system caret.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "QelBase.h"
#include "QelCaret.h"

namespace zrv {
namespace {

using Calls = std::vector<std::string>;

// Every pixel gets the same value, so only the width and height matter to the tests. The size_t
// product keeps a large width times height from overflowing int32_t.
TBitmap Image(int32_t width, int32_t height) {
  return TBitmap{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), 0xFF000000)};
}

// A shape that tells when it is destroyed.
class TTrackedCaret : public TQelCaret {
 public:
  // The flag behind the pointer must outlive the caret, since the destructor writes to it.
  explicit TTrackedCaret(bool* destroyed) : destroyed_(destroyed) {}

 protected:
  // The destructor is protected, so code outside the class cannot delete the shape;
  // ASharedShapeLivesAsLongAsAnyHolderHoldsIt watches it run once the last holder lets go.
  ~TTrackedCaret() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

// A control on a form with a controller; the window is created by the tests that need it.
class QelCaretTest : public ::testing::Test {
 protected:
  // Gives the control its window and links `caret` as on gaining the focus.
  void Focus(TQelSingleCaret& caret) {
    // The window comes first because linking without a window leaves the pair unlinked
    // (LinkingNeedsAWindowAndTheCaretService).
    control_.CreateWindow(host_);
    caret.SetLinked(true);
  }
  // The calls since the last look.
  Calls Take() { return std::exchange(platform_.Caret.Calls, {}); }

  // Declared first, so it is built before and destroyed after every control whose caret reports
  // calls to it while going away.
  test::TFakePlatform platform_;
  // The controller and the control both take the form's address, so the form must be declared
  // above them.
  TQelComponentOwner form_;
  TQelController controller_{&form_};
  TQelBase control_{&form_};
  test::TFakeHost host_;
};

// --- the shape --------------------------------------------------------------------------

TEST(QelCaretShape, StartsAsAThinVerticalLineHeldByNobody) {
  TQelCaretRef caret = MakeCaret();
  // A fresh caret holds the defaults that the fitting tests below overwrite from the cell.
  EXPECT_EQ(caret->Shape(), csVertLine);
  EXPECT_EQ(caret->Align(), caLeft);
  EXPECT_EQ(caret->CaretWidth(), 2);
  EXPECT_EQ(caret->CaretHeight(), 10);
  // A blink time of 0 leaves the system's time alone when linked
  // (SetsTheBlinkTimeWhileLinkedAndRestoresItAfterwards).
  EXPECT_EQ(caret->BlinkTime(), 0);
  EXPECT_FALSE(caret->IsGray());
  EXPECT_TRUE(caret->Bitmap().Empty());
  EXPECT_EQ(caret->BitmapHotSpotX(), 0);
  EXPECT_EQ(caret->BitmapHotSpotY(), 0);
  EXPECT_EQ(caret->UsageCount(), 1);  // the reference above is its one holder
}

// The table shows the rules: a block aligns left, a half block and a horizontal line align to the
// bottom, and the two lines force one side to 2 while keeping the other. A bitmap takes the
// image's size, a custom shape keeps everything, and one call back covers all the changes.
TEST(QelCaretShape, ChoosingAShapeSetsAlignmentAndSizesWithOneCallBack) {
  struct Case {
    TQelCaretShape From, To;
    bool WithBitmap;
    TQelCaretAlign Align;
    int32_t Width, Height, CallBacks;
  };
  // Each case starts from a 5 x 7 caret aligned caCenter, with a 3 x 4 image if asked.
  const Case cases[] = {
      {csCustom, csBlock, true, caLeft, 5, 7, 1},
      {csCustom, csHalfBlock, true, caBottom, 5, 7, 1},
      {csCustom, csVertLine, true, caLeft, 2, 7, 1},
      {csCustom, csHorzLine, true, caBottom, 5, 2, 1},
      {csCustom, csBitmap, true, caCenter, 3, 4, 1},
      {csCustom, csBitmap, false, caCenter, 5, 7, 1},  // an empty image leaves the sizes
      {csBlock, csCustom, true, caCenter, 5, 7, 1},
      {csCustom, csCustom, true, caCenter, 5, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << int(c.From) << " to " << int(c.To));
    TQelCaretRef caret = MakeCaret();
    if (c.WithBitmap) {
      const TBitmap image = Image(3, 4);
      caret->SetBitmap(&image);
    }
    // The shape is set before the alignment and the sizes, so every case starts from 5 x 7
    // caCenter whatever the starting shape would choose.
    caret->SetShape(c.From);
    caret->SetAlign(caCenter);
    caret->SetCaretWidth(5);
    caret->SetCaretHeight(7);
    int callBacks = 0;
    // The callback is attached only now, so the setup steps above are not counted.
    caret->OnChange = [&](TQelCaret&) { ++callBacks; };
    caret->SetShape(c.To);
    EXPECT_EQ(caret->Shape(), c.To);
    EXPECT_EQ(caret->Align(), c.Align);
    EXPECT_EQ(caret->CaretWidth(), c.Width);
    EXPECT_EQ(caret->CaretHeight(), c.Height);
    EXPECT_EQ(callBacks, c.CallBacks);
  }
}

// Zero or negative sizes and hot spots on a non-bitmap shape are refused without a call back.
// Setting an image calls back even when the image is the same one, while a null image on an empty
// one does not.
TEST(QelCaretShape, SettersCallBackOnlyWhenSomethingChanged) {
  using Step = std::function<void(TQelCaret&)>;
  const TBitmap image = Image(4, 6);
  struct Case {
    const char* Name;
    Step Prepare, Act;
    int CallBacks;
  };
  const Step none = [](TQelCaret&) {};
  const Case cases[] = {
      {"same alignment", none, [](TQelCaret& c) { c.SetAlign(caLeft); }, 0},
      {"new alignment", none, [](TQelCaret& c) { c.SetAlign(caRight); }, 1},
      {"same blink time", none, [](TQelCaret& c) { c.SetBlinkTime(0); }, 0},
      {"new blink time", none, [](TQelCaret& c) { c.SetBlinkTime(300); }, 1},
      {"same grey", none, [](TQelCaret& c) { c.SetIsGray(false); }, 0},
      {"grey", none, [](TQelCaret& c) { c.SetIsGray(true); }, 1},
      {"same height", none, [](TQelCaret& c) { c.SetCaretHeight(10); }, 0},
      {"new height", none, [](TQelCaret& c) { c.SetCaretHeight(12); }, 1},
      {"zero height", none, [](TQelCaret& c) { c.SetCaretHeight(0); }, 0},
      {"same width", none, [](TQelCaret& c) { c.SetCaretWidth(2); }, 0},
      {"new width", none, [](TQelCaret& c) { c.SetCaretWidth(3); }, 1},
      {"negative width", none, [](TQelCaret& c) { c.SetCaretWidth(-4); }, 0},
      {"hot spot of a line", none, [](TQelCaret& c) { c.SetBitmapHotSpotX(1); }, 0},
      {"hot spot of a line", none, [](TQelCaret& c) { c.SetBitmapHotSpotY(1); }, 0},
      {"hot spot of a bitmap", [](TQelCaret& c) { c.SetShape(csBitmap); },
       [](TQelCaret& c) { c.SetBitmapHotSpotX(1); }, 1},
      {"same hot spot of a bitmap", [](TQelCaret& c) { c.SetShape(csBitmap); },
       [](TQelCaret& c) { c.SetBitmapHotSpotY(0); }, 0},
      {"no image", none, [](TQelCaret& c) { c.SetBitmap(nullptr); }, 0},
      {"the same image twice", none,
       [&](TQelCaret& c) {
         // Each of the two calls counts, giving the 2 in the table.
         c.SetBitmap(&image);
         c.SetBitmap(&image);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TQelCaretRef caret = MakeCaret();
    c.Prepare(*caret);
    int callBacks = 0;
    caret->OnChange = [&](TQelCaret&) { ++callBacks; };
    c.Act(*caret);
    EXPECT_EQ(callBacks, c.CallBacks);
  }
}

// 0 and -1 are refused, so the defaults 2 and 10 stay.
TEST(QelCaretShape, KeepsItsValuesWhereNobodyIsTold) {
  TQelCaretRef caret = MakeCaret();
  caret->SetCaretWidth(0);
  caret->SetCaretHeight(-1);
  EXPECT_EQ(caret->CaretWidth(), 2);
  EXPECT_EQ(caret->CaretHeight(), 10);
  // A hot spot set while the caret is a line is still there once it becomes a bitmap.
  caret->SetBitmapHotSpotX(3);
  caret->SetBitmapHotSpotY(4);
  EXPECT_EQ(caret->BitmapHotSpotX(), 3);
  EXPECT_EQ(caret->BitmapHotSpotY(), 4);
  const TBitmap image = Image(4, 6);
  caret->SetBitmap(&image);
  EXPECT_EQ(caret->Bitmap(), image);
}

// --- fitting ------------------------------------------------------------------------------

TEST_F(QelCaretTest, FitsEveryShapeAndAlignmentIntoAnEightBySixteenCell) {
  struct Case {
    TQelCaretShape Shape;
    TQelCaretAlign Align;
    int32_t Width, Height, HotX, HotY;  // for csCustom and csBitmap (the image's size)
    int32_t FitWidth, FitHeight, OffsetX, OffsetY;
  };
  const Case cases[] = {
      {csBlock, caLeft, 0, 0, 0, 0, 8, 16, 0, 0},
      {csHalfBlock, caBottom, 0, 0, 0, 0, 8, 8, 0, 8},
      {csVertLine, caLeft, 0, 0, 0, 0, 2, 16, 0, 0},
      {csHorzLine, caBottom, 0, 0, 0, 0, 8, 2, 0, 14},
      {csCustom, caLeft, 6, 10, 0, 0, 6, 10, 0, 3},
      {csCustom, caTop, 6, 10, 0, 0, 6, 10, 1, 0},
      {csCustom, caRight, 6, 10, 0, 0, 6, 10, 2, 3},
      {csCustom, caBottom, 6, 10, 0, 0, 6, 10, 1, 6},
      {csCustom, caCenter, 6, 10, 0, 0, 6, 10, 1, 3},
      {csCustom, caCenter, 11, 19, 0, 0, 11, 19, -1, -1},  // halves truncate toward zero
      {csBitmap, caLeft, 4, 6, 1, 2, 4, 6, -1, 3},
      {csBitmap, caCenter, 4, 6, 1, 2, 4, 6, 1, 3},
      {csBitmap, caBottom, 4, 6, 0, 6, 4, 6, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << int(c.Shape) << " align " << int(c.Align));
    TQelSingleCaret single(control_);
    single.SetCellWidth(8);
    single.SetCellHeight(16);
    TQelCaretRef shape = MakeCaret();
    // The image is set before the shape, so csBitmap finds it and takes its 4 x 6 size.
    if (c.Shape == csBitmap) {
      const TBitmap image = Image(c.Width, c.Height);
      shape->SetBitmap(&image);
    }
    shape->SetShape(c.Shape);
    shape->SetAlign(c.Align);
    if (c.Shape == csCustom) {
      shape->SetCaretWidth(c.Width);
      shape->SetCaretHeight(c.Height);
    }
    shape->SetBitmapHotSpotX(c.HotX);
    shape->SetBitmapHotSpotY(c.HotY);
    single.SetCaret(*shape);
    EXPECT_EQ(shape->CaretWidth(), c.FitWidth);
    EXPECT_EQ(shape->CaretHeight(), c.FitHeight);
    EXPECT_EQ(single.OffsetX(), c.OffsetX);
    EXPECT_EQ(single.OffsetY(), c.OffsetY);
  }
}

// The single caret hears the shape's change through its callback and refits: a half block becomes
// 8 x 8, lowered by 16 - 8 = 8.
TEST_F(QelCaretTest, ASingleCaretRefitsItsShapeWhenTheShapeChanges) {
  TQelSingleCaret single(control_);
  single.SetCellWidth(8);
  single.SetCellHeight(16);
  EXPECT_EQ(single.Caret().CaretHeight(), 16);
  single.Caret().SetShape(csHalfBlock);
  EXPECT_EQ(single.Caret().CaretWidth(), 8);
  EXPECT_EQ(single.Caret().CaretHeight(), 8);
  EXPECT_EQ(single.OffsetY(), 8);
}

// Sizes of zero or less are ignored without any call. Setting the width back to 8 is no change
// either, so nothing reaches the system caret until the height really changes.
TEST_F(QelCaretTest, ChangingTheCellRefitsTheShapeAndIgnoresSizesOfZeroOrLess) {
  TQelCaretPair pair(control_);
  pair.SetCellWidth(8);
  pair.SetCellHeight(16);
  pair.SetInsertMode(false);  // the block follows the cell in both directions
  pair.SetVisible(true);
  pair.SetPosition(16, 32);
  Focus(pair);
  Take();

  for (int32_t bad : {0, -1}) {
    pair.SetCellWidth(bad);
    pair.SetCellHeight(bad);
  }
  pair.SetCellWidth(8);
  EXPECT_EQ(Take(), Calls{});
  EXPECT_EQ(pair.CellWidth(), 8);
  EXPECT_EQ(pair.CellHeight(), 16);

  pair.SetCellHeight(20);
  EXPECT_EQ(pair.CaretOvr().CaretHeight(), 20);
  // A new size recreates the linked system caret: the blink time is restored, the caret destroyed,
  // created at the new size, shown and moved.
  EXPECT_EQ(Take(), (Calls{"SetBlinkTime 530", "Destroy", "Create 8x20", "Show", "Move 16,32"}));
}

// --- linking ------------------------------------------------------------------------------

TEST_F(QelCaretTest, LinkingNeedsAWindowAndTheCaretService) {
  struct Case {
    bool Window, Service;
  };
  // Each case lacks exactly one of the two needs: a window or the caret service.
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "window " << c.Window << " service " << c.Service);
    if (c.Window) control_.CreateWindow(host_);
    // A null service takes the caret service away for the scope of this object.
    test::TInstalledServices services(c.Service ? &platform_.Caret : nullptr, nullptr, nullptr);
    TQelCaretPair pair(control_);
    pair.SetVisible(true);
    pair.SetLinked(true);
    EXPECT_FALSE(pair.Linked());
    EXPECT_EQ(Take(), Calls{});
    // Ends the window so that the next case decides for itself whether one exists.
    control_.DestroyWindow();
  }
}

// Linking creates the caret at the fitted size, shows it only when visible, and moves it to the
// position plus the offset. The centred 6 x 10 shape at (40, 32) moves to (41, 35). The bitmap
// keeps the vertical line's left alignment, and its hot spot (1, 2) gives (39, 35).
TEST_F(QelCaretTest, LinkingCreatesShowsAndPlacesTheSystemCaretForTheShape) {
  using Step = std::function<void(TQelCaret&)>;
  struct Case {
    const char* Name;
    Step Setup;
    bool Visible;
    Calls Expected;
  };
  const TBitmap image = Image(4, 6);
  const Case cases[] = {
      {"vertical line", [](TQelCaret&) {}, true, {"Create 2x16", "Show", "Move 40,32"}},
      {"hidden grey block",
       [](TQelCaret& c) {
         c.SetShape(csBlock);
         c.SetIsGray(true);
       },
       false,
       {"Create 8x16 gray", "Move 40,32"}},
      {"centred custom",
       [](TQelCaret& c) {
         c.SetShape(csCustom);
         c.SetAlign(caCenter);
         c.SetCaretWidth(6);
         c.SetCaretHeight(10);
       },
       true,
       {"Create 6x10", "Show", "Move 41,35"}},
      {"bitmap with hot spot",
       [&](TQelCaret& c) {
         // The image goes in before the shape changes, so csBitmap takes the 4 x 6 size from it.
         c.SetBitmap(&image);
         c.SetShape(csBitmap);
         c.SetBitmapHotSpotX(1);
         c.SetBitmapHotSpotY(2);
       },
       true,
       {"CreateFromBitmap 4x6", "Show", "Move 39,35"}},
  };
  control_.CreateWindow(host_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      TQelCaretPair pair(control_);
      c.Setup(pair.CaretIns());
      pair.SetCellWidth(8);
      pair.SetCellHeight(16);
      pair.SetPosition(40, 32);
      pair.SetVisible(c.Visible);
      // Drops anything recorded during setup, so only the calls caused by linking are compared.
      Take();
      pair.SetLinked(true);
      EXPECT_TRUE(pair.Linked());
      EXPECT_EQ(Take(), c.Expected);
      EXPECT_EQ(platform_.Caret.Window, &host_);
      EXPECT_EQ(platform_.Caret.Shown, c.Visible);
    }
    // Going away with the system caret still linked hides it, restores and destroys it.
    EXPECT_EQ(Take(), c.Visible ? (Calls{"Hide", "SetBlinkTime 530", "Destroy"})
                                : (Calls{"SetBlinkTime 530", "Destroy"}));
    EXPECT_FALSE(platform_.Caret.Exists);
  }
}

// On linking, a blink time of its own is set after the move, and 0 or the system's own 530 sends
// nothing. Unlinking always restores 530 and then destroys, even when nothing was changed.
TEST_F(QelCaretTest, SetsTheBlinkTimeWhileLinkedAndRestoresItAfterwards) {
  struct Case {
    uint16_t BlinkTime;
    Calls OnLink;
    uint32_t WhileLinked;
  };
  const Case cases[] = {
      {300, {"Create 2x10", "Move 0,0", "SetBlinkTime 300"}, 300},
      {0, {"Create 2x10", "Move 0,0"}, 530},    // leaves the system's time alone
      {530, {"Create 2x10", "Move 0,0"}, 530},  // already the system's time
  };
  control_.CreateWindow(host_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.BlinkTime);
    TQelCaretPair pair(control_);
    pair.CaretIns().SetBlinkTime(c.BlinkTime);
    pair.SetPosition(0, 0);
    Take();
    pair.SetLinked(true);
    EXPECT_EQ(Take(), c.OnLink);
    EXPECT_EQ(platform_.Caret.SystemBlinkTime, c.WhileLinked);
    pair.SetLinked(false);
    EXPECT_FALSE(pair.Linked());
    EXPECT_EQ(Take(), (Calls{"SetBlinkTime 530", "Destroy"}));
    EXPECT_EQ(platform_.Caret.SystemBlinkTime, 530u);
  }
}

TEST_F(QelCaretTest, ChangingTheShownShapeWhileLinkedRecreatesTheSystemCaret) {
  TQelCaretPair pair(control_);
  pair.SetCellWidth(8);
  pair.SetCellHeight(16);
  pair.SetPosition(16, 0);
  pair.SetVisible(true);
  Focus(pair);
  Take();

  // A change to the shown shape while linked recreates the system caret in the same way a new cell
  // size does.
  pair.CaretIns().SetIsGray(true);
  EXPECT_EQ(Take(),
            (Calls{"SetBlinkTime 530", "Destroy", "Create 2x16 gray", "Show", "Move 16,0"}));
  // Setting the same value is no change, so the shape does not call back and nothing is sent.
  pair.CaretIns().SetIsGray(true);
  EXPECT_EQ(Take(), Calls{});
  // The overwrite shape is not shown: changing it leaves the system caret alone.
  pair.CaretOvr().SetIsGray(true);
  EXPECT_EQ(Take(), Calls{});
  EXPECT_TRUE(pair.Linked());
}

// A pair starts in insert mode with a vertical line, and overwrite mode uses a block. Switching
// mode recreates the linked caret at the other shape's size; switching to the current mode sends
// nothing.
TEST_F(QelCaretTest, TogglingInsertModeSwitchesTheShapeAtOnceInTheSameCell) {
  TQelCaretPair pair(control_);
  EXPECT_TRUE(pair.InsertMode());
  EXPECT_EQ(&pair.Caret(), &pair.CaretIns());
  EXPECT_EQ(pair.CaretIns().Shape(), csVertLine);
  EXPECT_EQ(pair.CaretOvr().Shape(), csBlock);
  pair.SetCellWidth(8);
  pair.SetCellHeight(16);
  pair.SetPosition(16, 32);
  pair.SetVisible(true);
  Focus(pair);
  Take();

  pair.SetInsertMode(false);
  EXPECT_EQ(&pair.Caret(), &pair.CaretOvr());
  EXPECT_EQ(Take(), (Calls{"SetBlinkTime 530", "Destroy", "Create 8x16", "Show", "Move 16,32"}));
  pair.SetInsertMode(false);
  EXPECT_EQ(Take(), Calls{});
  pair.SetInsertMode(true);
  EXPECT_EQ(&pair.Caret(), &pair.CaretIns());
  EXPECT_EQ(Take(), (Calls{"SetBlinkTime 530", "Destroy", "Create 2x16", "Show", "Move 16,32"}));
}

// A 10 x 10 centred shape in an 8 x 16 cell sits at ((8-10)/2, (16-10)/2) = (-1, 3), so every move
// below adds that offset.
TEST_F(QelCaretTest, PositionAndVisibilityReachTheSystemCaretOnlyWhileLinked) {
  TQelCaretPair pair(control_);
  pair.CaretIns().SetShape(csCustom);
  pair.CaretIns().SetAlign(caCenter);
  pair.CaretIns().SetCaretWidth(10);  // wider than the cell
  pair.CaretIns().SetCaretHeight(10);
  pair.SetCellWidth(8);
  pair.SetCellHeight(16);  // offset (-1, 3)
  Take();

  // Position and visibility are only stored while unlinked, and Focus then uses them.
  pair.SetPosition(10, 20);
  pair.SetVisible(true);
  EXPECT_EQ(Take(), Calls{});  // nothing exists to move or show yet

  Focus(pair);
  Take();
  struct Step {
    int32_t X, Y;
    int32_t AtX, AtY;
    Calls Expected;
  };
  // A negative coordinate is stored as kOutside and sent without the offset, while 0 counts as
  // inside.
  const int32_t out = TQelSingleCaret::kOutside;
  const std::string outText = std::to_string(out);
  const Step steps[] = {
      {10, 20, 10, 20, {}},  // unchanged
      {30, 40, 30, 40, {"Move 29,43"}},
      {-5, 40, out, 40, {"Move " + outText + ",43"}},  // outside stays outside
      {30, -1, 30, out, {"Move 29," + outText}},
      {0, 0, 0, 0, {"Move -1,3"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.X << "," << s.Y);
    pair.SetPosition(s.X, s.Y);
    EXPECT_EQ(pair.X(), s.AtX);
    EXPECT_EQ(pair.Y(), s.AtY);
    EXPECT_EQ(Take(), s.Expected);
  }

  // Only real changes reach the system caret: the second false sends nothing.
  pair.SetVisible(false);
  pair.SetVisible(false);
  pair.SetVisible(true);
  EXPECT_EQ(Take(), (Calls{"Hide", "Show"}));
}

// --- sharing ------------------------------------------------------------------------------

TEST_F(QelCaretTest, ASharedShapeLivesAsLongAsAnyHolderHoldsIt) {
  bool destroyed = false;
  auto first = std::make_unique<TQelCaretPair>(control_);
  auto second = std::make_unique<TQelCaretPair>(control_);
  {
    TQelCaretRef shape = MakeCaret<TTrackedCaret>(&destroyed);
    EXPECT_EQ(shape->UsageCount(), 1);
    second->SetCaretIns(*shape);
    first->SetCaretIns(*shape);  // shown by both; the first is the last to take it
    // Each pair holds it as its insert shape and as the shape it shows.
    EXPECT_EQ(shape->UsageCount(), 5);
  }
  TQelCaret& shape = first->CaretIns();
  EXPECT_EQ(shape.UsageCount(), 4);

  first.reset();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(shape.UsageCount(), 2);
  // The destroyed pair took its callback along; the shape no longer calls into it.
  EXPECT_FALSE(shape.OnChange);
  // With OnChange empty, this change calls into no pair, not even the destroyed one.
  shape.SetCaretWidth(5);

  second->SetInsertMode(false);
  EXPECT_EQ(shape.UsageCount(), 1);
  EXPECT_FALSE(destroyed);
  bool replacementDestroyed = false;
  // The temporary reference ends with this statement, so the replacement's count of 1 comes from
  // the pair alone.
  second->SetCaretIns(*MakeCaret<TTrackedCaret>(&replacementDestroyed));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(second->CaretIns().UsageCount(), 1);
  second.reset();
  EXPECT_TRUE(replacementDestroyed);
}

TEST_F(QelCaretTest, APairShowsTheShapeOfItsModeAndHoldsEachShapeOnceMore) {
  TQelCaretPair pair(control_);
  // The insert shape is held twice, as the insert shape and as the shown one; switching mode moves
  // the shown hold to the overwrite shape.
  EXPECT_EQ(pair.CaretIns().UsageCount(), 2);
  EXPECT_EQ(pair.CaretOvr().UsageCount(), 1);
  pair.SetInsertMode(false);
  EXPECT_EQ(pair.CaretIns().UsageCount(), 1);
  EXPECT_EQ(pair.CaretOvr().UsageCount(), 2);

  // A new shape for the current mode is shown at once; one for the other mode waits.
  TQelCaretRef overwrite = MakeCaret();
  TQelCaretRef insert = MakeCaret();
  // The overwrite shape is counted three times: the reference, the overwrite slot and the shown
  // slot in the current mode. The insert shape has only the reference and its slot until the mode
  // switches back.
  pair.SetCaretOvr(*overwrite);
  pair.SetCaretIns(*insert);
  EXPECT_EQ(&pair.Caret(), overwrite.Get());
  EXPECT_EQ(overwrite->UsageCount(), 3);
  EXPECT_EQ(insert->UsageCount(), 2);
  pair.SetInsertMode(true);
  EXPECT_EQ(&pair.Caret(), insert.Get());
}

}  // namespace
}  // namespace zrv
