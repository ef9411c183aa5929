// The colour pair with defaults, and turning colours into RGB values for drawing.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "QelColor.h"

namespace zrv {
namespace {

// Two colours that differ from both clHighlight and clHighlightText, so writing either one always
// counts as a change away from the defaults.
constexpr TColor kRed = 0x000000FF;
constexpr TColor kGreen = 0x0000FF00;

// The selection colours as the editor creates them, with every call back recorded as the
// colours it saw.
class QelColorTest : public ::testing::Test {
 protected:
  QelColorTest() {
    // Each OnChange call records the back and text colour as they stand at that moment, so a test
    // can check how many call backs came and which pair each one saw.
    colors_.OnChange = [this](TQelColors& c) { seen_.emplace_back(c.BackColor(), c.TextColor()); };
  }

  // The constructor takes the text colour first and the back colour second, which is why BackColor
  // reads clHighlight and TextColor reads clHighlightText below.
  TQelColors colors_{clHighlightText, clHighlight};
  std::vector<std::pair<TColor, TColor>> seen_;  // (back, text) at each call back
};

TEST_F(QelColorTest, StartsAtItsDefaults) {
  EXPECT_EQ(colors_.BackColor(), clHighlight);
  EXPECT_EQ(colors_.TextColor(), clHighlightText);
  EXPECT_EQ(colors_.DefaultBackColor(), clHighlight);
  EXPECT_EQ(colors_.DefaultTextColor(), clHighlightText);
  EXPECT_TRUE(colors_.UseDefault());
}

TEST_F(QelColorTest, OnlyAColourOtherThanItsDefaultTurnsUseDefaultOff) {
  struct Case {
    const char* Name;
    bool Back;                    // which colour is written
    std::optional<TColor> First;  // written before, if any
    TColor Value;
    bool UseDefault;
    size_t CallBacks;
  };
  // Writing a colour equal to its own default while UseDefault is on gives no call back and leaves
  // UseDefault on; any other value, including the back's default written as the text colour, gives
  // one call back and turns UseDefault off.
  const Case cases[] = {
      {"back: its default", true, std::nullopt, clHighlight, true, 0},
      {"back: another", true, std::nullopt, kRed, false, 1},
      {"back: its default after another", true, kRed, clHighlight, false, 1},
      {"text: its default", false, std::nullopt, clHighlightText, true, 0},
      {"text: another", false, std::nullopt, kRed, false, 1},
      {"text: its default after another", false, kRed, clHighlightText, false, 1},
      {"text: the back's default", false, std::nullopt, clHighlight, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Puts both colours back to their defaults, since the previous case may have left a colour
    // changed and UseDefault off.
    colors_.SetUseDefault(true);
    auto write = [&](TColor v) { c.Back ? colors_.SetBackColor(v) : colors_.SetTextColor(v); };
    if (c.First) write(*c.First);
    // Cleared after the optional first write, so only the call back of the write under test is
    // counted.
    seen_.clear();
    write(c.Value);
    EXPECT_EQ(c.Back ? colors_.BackColor() : colors_.TextColor(), c.Value);
    EXPECT_EQ(colors_.UseDefault(), c.UseDefault);
    EXPECT_EQ(seen_.size(), c.CallBacks);
  }
}

TEST_F(QelColorTest, TurningUseDefaultOnRestoresBothColoursWithOneCallBack) {
  colors_.SetBackColor(kRed);
  colors_.SetTextColor(kGreen);
  ASSERT_FALSE(colors_.UseDefault());
  seen_.clear();

  colors_.SetUseDefault(true);
  EXPECT_TRUE(colors_.UseDefault());
  // The restore reports once, and that one call back already sees both defaults rather than one
  // colour at a time.
  EXPECT_EQ(seen_, (std::vector<std::pair<TColor, TColor>>{{clHighlight, clHighlightText}}));

  // Turning it off keeps the colours as they are and tells nobody; so does turning it on
  // while it is on.
  seen_.clear();
  colors_.SetUseDefault(true);
  colors_.SetUseDefault(false);
  EXPECT_FALSE(colors_.UseDefault());
  EXPECT_EQ(colors_.BackColor(), clHighlight);
  EXPECT_EQ(colors_.TextColor(), clHighlightText);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(QelColorTest, AssignWritesBackThenTextThroughTheSetters) {
  // The source has different defaults (clWindow for the back), but only its current colours reach
  // the target.
  TQelColors source(clWindowText, clWindow);  // other defaults, which are not copied
  source.SetBackColor(kRed);
  source.SetTextColor(clHighlightText);  // the same as the target's text colour
  colors_.Assign(source);
  // The text setter saw a value equal to the target's own text colour, so the first Assign gives
  // only the back setter's call back.
  EXPECT_EQ(seen_, (std::vector<std::pair<TColor, TColor>>{{kRed, clHighlightText}}));
  EXPECT_FALSE(colors_.UseDefault());
  EXPECT_EQ(colors_.DefaultBackColor(), clHighlight);

  seen_.clear();
  source.SetBackColor(kGreen);
  source.SetTextColor(kRed);
  colors_.Assign(source);
  // Back is written before text: the first call back sees the new back with the old text, and the
  // second sees both new colours.
  EXPECT_EQ(seen_, (std::vector<std::pair<TColor, TColor>>{{kGreen, clHighlightText},
                                                           {kGreen, kRed}}));
}

// With the fake system-colour service installed, each system colour resolves to kBase plus its
// index; without it, to a fixed fallback; plain RGB values pass through unchanged either way.
TEST(QelColor, LooksUpSystemColoursAndPassesRgbValues) {
  struct Case {
    TColor Color;
    TColor WithService;
    TColor WithoutService;
  };
  constexpr TColor base = test::TFakeSystemColors::kBase;
  const Case cases[] = {
      {0x00123456, 0x00123456, 0x00123456},
      {0x00000000, 0x00000000, 0x00000000},
      {clHighlight, base + 0x0D, 0x00D77800},
      {clHighlightText, base + 0x0E, 0x00FFFFFF},
      {clWindowText, base + 0x08, 0x00000000},
      {clWindow, base + 0x05, 0x00FFFFFF},
      {clGrayText, base + 0x11, 0x00808080},
      {kSystemColor | 0x01, base + 0x01, 0x00000000},
  };
  test::TFakeSystemColors system;
  for (const Case& c : cases) {
    // Prints the colour in hex so a failing case can be told apart in the output.
    SCOPED_TRACE(testing::Message() << std::hex << c.Color);
    {
      // The inner block removes the service again before the lookup without it; the third argument
      // is the system-colour service.
      test::TInstalledServices services(nullptr, nullptr, &system);
      EXPECT_EQ(ResolveColor(c.Color), c.WithService);
    }
    test::TInstalledServices services(nullptr, nullptr, nullptr);
    EXPECT_EQ(ResolveColor(c.Color), c.WithoutService);
  }
}

}  // namespace
}  // namespace zrv
