// The fixed-pitch font: which families it accepts and how it is assigned.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "QelColor.h"
#include "QelErrors.h"
#include "QelFxFnt.h"

namespace zrv {
namespace {

// Each test starts with a platform listing three fixed-pitch families and a font whose OnChange
// raises callBacks_, so tests can count change notices.
class QelFxFntTest : public ::testing::Test {
 protected:
  QelFxFntTest() {
    // The families are set before the font is made, so the new font starts as "Courier New", the
    // first of them, as later tests expect.
    platform_.Fonts.Families = {"Courier New", "Fixedsys", "Terminal"};
    font_ = std::make_unique<TQelFixedFont>();
    font_->OnChange = [this](TQelFixedFont&) { ++callBacks_; };
  }

  test::TFakePlatform platform_;
  std::unique_ptr<TQelFixedFont> font_;
  int callBacks_ = 0;
};

TEST(QelFxFnt, StartsWithTheFirstFixedFamilyOrMonospaceWithoutOne) {
  struct Case {
    bool Service;
    std::vector<std::string> Families;
    const char* Expected;
  };
  const Case cases[] = {
      {true, {"Terminal", "Courier New"}, "Terminal"},
      {true, {}, "monospace"},
      {false, {}, "monospace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    test::TFakeFontSystem fonts;
    fonts.Families = c.Families;
    // The last case installs no font system at all; like an empty family list, that leaves the
    // name "monospace".
    test::TInstalledServices services(nullptr, c.Service ? &fonts : nullptr, nullptr);
    TQelFixedFont font;
    EXPECT_EQ(font.Name(), c.Expected);
    EXPECT_EQ(font.Font(), (TFontDesc{c.Expected}));  // the platform font's defaults otherwise
  }
}

TEST_F(QelFxFntTest, NameTakesOnlyAFamilyOfTheFixedPitchListLetterForLetter) {
  struct Case {
    const char* Name;
    const char* Result;
    int CallBacks;
  };
  const Case cases[] = {
      {"Arial", "Courier New", 0},        // proportional: ignored, no error
      {"fixedsys", "Courier New", 0},     // letter case counts
      {"Courier New", "Courier New", 0},  // unchanged
      {"", "Courier New", 0},
      {"Fixedsys", "Fixedsys", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Resetting to "Courier New" before zeroing the counter means only the call with c.Name is
    // counted; the "Courier New" case then shows that an unchanged name gives no call back.
    font_->SetName("Courier New");
    callBacks_ = 0;
    font_->SetName(c.Name);
    EXPECT_EQ(font_->Name(), c.Result);
    EXPECT_EQ(callBacks_, c.CallBacks);
  }
  // The family check matches exact letter case, which is why "fixedsys" is ignored above.
  EXPECT_TRUE(IsFixedFamily("Terminal"));
  EXPECT_FALSE(IsFixedFamily("TERMINAL"));
}

TEST_F(QelFxFntTest, ColourSizeAndStyleCallBackWhenTheyChange) {
  font_->SetColor(clWindowText);
  font_->SetSize(10);
  font_->SetStyle(0);
  font_->SetSize(0);
  font_->SetSize(-12);  // a size is a positive number of points
  // A new font already holds size 10, no style and clWindowText, and sizes of zero or below are
  // ignored, so none of these five calls changes anything.
  EXPECT_EQ(callBacks_, 0);
  EXPECT_EQ(font_->Font(), (TFontDesc{"Courier New", 10, 0, clWindowText}));

  font_->SetColor(0x000000FF);
  font_->SetSize(12);
  font_->SetStyle(fsBold | fsItalic);
  // Each setter that changes a value calls back once: three changes, three calls.
  EXPECT_EQ(callBacks_, 3);
  EXPECT_EQ(font_->Font(), (TFontDesc{"Courier New", 12, fsBold | fsItalic, 0x000000FF}));
}

TEST_F(QelFxFntTest, APlatformFontOfAFixedFamilyIsTakenWholeWithOneCallBack) {
  const TFontDesc chosen{"Fixedsys", 14, fsBold | fsUnderline, 0x00FF0000};
  // All four values come over in one step, so there is a single call back rather than one per
  // value.
  font_->Assign(chosen);
  EXPECT_EQ(font_->Font(), chosen);
  EXPECT_EQ(callBacks_, 1);
}

TEST_F(QelFxFntTest, APlatformFontOfAnyOtherFamilyIsRefusedAndChangesNothing) {
  // A state differing from the defaults is set first, so that a refused assignment visibly leaves
  // it untouched.
  font_->Assign(TFontDesc{"Terminal", 12, fsBold, 0x000000FF});
  const TFontDesc before = font_->Font();
  callBacks_ = 0;
  for (const char* family : {"Arial", "courier new", ""}) {
    SCOPED_TRACE(family);
    try {
      font_->Assign(TFontDesc{family, 16, fsItalic, 0x00FF0000});
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidFixedFont& e) {
      EXPECT_STREQ(e.what(), "Invalid font assignment. Font must be a fixed font");
    }
    EXPECT_EQ(font_->Font(), before);
    EXPECT_EQ(callBacks_, 0);
  }
}

TEST_F(QelFxFntTest, AnotherFixedFontIsTakenWholeUnlessItsFamilyLeftTheList) {
  TQelFixedFont other;
  other.SetName("Terminal");
  other.SetSize(9);
  other.SetStyle(fsItalic);
  other.SetColor(0x00123456);

  font_->Assign(other);
  EXPECT_EQ(font_->Font(), other.Font());
  EXPECT_EQ(callBacks_, 1);

  // The list no longer has the other font's family: the rest still comes over.
  font_->SetName("Fixedsys");
  other.SetSize(11);
  // "Terminal" leaves the list after other took it, so Assign keeps this font's "Fixedsys" and
  // still copies size 11, italic and the colour, with one call back.
  platform_.Fonts.Families = {"Courier New", "Fixedsys"};
  callBacks_ = 0;
  font_->Assign(other);
  EXPECT_EQ(font_->Font(), (TFontDesc{"Fixedsys", 11, fsItalic, 0x00123456}));
  EXPECT_EQ(callBacks_, 1);
}

TEST_F(QelFxFntTest, AnythingThatIsNotAFontRaisesEInvalidFontParam) {
  const TFontDesc before = font_->Font();
  // A generic lambda lets each source type reach its own Assign overload.
  auto expectRefused = [&](auto&& source) {
    try {
      font_->Assign(source);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidFontParam& e) {
      EXPECT_STREQ(e.what(), "Invalid font assignemnt. Font must be a TFont or TQelFixedFont");
    }
    EXPECT_EQ(font_->Font(), before);
    EXPECT_EQ(callBacks_, 0);
  };
  expectRefused(TQelColors(clHighlightText, clHighlight));
  expectRefused(std::string("Fixedsys"));
}

}  // namespace
}  // namespace zrv
