// Fonts: the fixed-pitch families of this machine, Qt fonts from the editor's descriptions
// and their metrics.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "QtFonts.h"

namespace zrv::qt {
namespace {

constexpr const char* kMono = "DejaVu Sans Mono";  // installed with the build's dependencies

TEST(QtFonts, TheFontSystemListsTheFixedPitchFamiliesOnce) {
  const TQtFontSystem fonts;
  const std::vector<std::string>& families = fonts.FixedPitchFamilies();
  EXPECT_NE(std::find(families.begin(), families.end(), kMono), families.end());
  for (const std::string& family : families) {
    EXPECT_TRUE(QFontDatabase::isFixedPitch(QString::fromStdString(family))) << family;
    EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
  }
  // A proportional family is left out.
  EXPECT_EQ(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
}

TEST(QtFonts, StylesAndSizeCarryOver) {
  struct TCase {
    TFontStyles Style;
    bool Bold, Italic, Underline, StrikeOut;
  };
  const TCase cases[] = {
      {0, false, false, false, false},
      {fsBold, true, false, false, false},
      {fsItalic | fsUnderline, false, true, true, false},
      {fsBold | fsStrikeOut, true, false, false, true},
  };
  for (const TCase& c : cases) {
    const QFont f = ToQFont({kMono, 13, c.Style, 0});
    EXPECT_EQ(f.family().toStdString(), kMono);
    EXPECT_EQ(f.pointSize(), 13);
    EXPECT_EQ(f.bold(), c.Bold) << int(c.Style);
    EXPECT_EQ(f.italic(), c.Italic) << int(c.Style);
    EXPECT_EQ(f.underline(), c.Underline) << int(c.Style);
    EXPECT_EQ(f.strikeOut(), c.StrikeOut) << int(c.Style);
  }
  EXPECT_TRUE(QFontInfo(ToQFont({kMono, 10, fsBold, 0})).bold());
}

TEST(QtFonts, AMissingFamilyFallsBackToAFixedPitchFace) {
  const QFont f = ToQFont({"No Such Family Anywhere", 10, 0, 0});
  EXPECT_TRUE(QFontInfo(f).fixedPitch()) << QFontInfo(f).family().toStdString();
}

TEST(QtFonts, MetricsAreWholePixelsThatGrowWithTheSize) {
  const TQtFontSystem fonts;
  TFontMetrics previous{0, 0, 0, 0};
  for (const int32_t size : {6, 10, 14, 24}) {
    const TFontMetrics m = fonts.Metrics({kMono, size, 0, 0});
    EXPECT_GT(m.CharWidth, 0) << size;
    EXPECT_GT(m.Ascent, 0) << size;
    EXPECT_LT(m.Ascent, m.Height) << size;
    EXPECT_GE(m.ExternalLeading, 0) << size;
    EXPECT_GE(m.CharWidth, previous.CharWidth) << size;
    EXPECT_GT(m.Height, previous.Height) << size;
    // The cell is the advance rounded: never more than half a pixel away from it.
    const QFontMetricsF fm(ToQFont({kMono, size, 0, 0}));
    EXPECT_LE(std::abs(m.CharWidth - fm.horizontalAdvance(QLatin1Char('x'))), 0.5) << size;
    previous = m;
  }
}

}  // namespace
}  // namespace zrv::qt
