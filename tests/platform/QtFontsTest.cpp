// Fonts: the fixed-pitch families of this machine (measured, whatever fontconfig says of
// their spacing), Qt fonts from the editor's descriptions, their metrics and the Font
// dialog. The tests hold whichever fonts the machine has beyond DejaVu.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QListWidget>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "FixedFontDialog.h"
#include "QtFonts.h"

namespace zrv::qt {
namespace {

constexpr const char* kMono = "DejaVu Sans Mono";  // installed with the build's dependencies
constexpr const char* kProportional = "DejaVu Sans";

bool Installed(const QString& family) {
  return QFontDatabase::families().contains(family);
}

// The test's own judgement, independent of the code under test: this very family (not a
// substitute) gives one advance to every character of a wide alphabet, in whole pixels.
bool AdvancesAllAlike(const QString& family, int pointSize = 10) {
  QFont f(family);
  f.setPointSize(pointSize);
  f.setKerning(false);
  f.setStyleStrategy(QFont::NoFontMerging);
  const QString bare = family.section(QLatin1String(" ["), 0, 0);
  if (QFontInfo(f).family().compare(bare, Qt::CaseInsensitive) != 0) return false;
  const QFontMetrics fm(f);
  const QString alphabet = QStringLiteral("iW.M_ 0lmw1|,;:!ABXYZabxyz@#");
  const int advance = fm.horizontalAdvance(alphabet.front());
  return advance > 0 && std::all_of(alphabet.begin(), alphabet.end(),
                                    [&](QChar c) { return fm.horizontalAdvance(c) == advance; });
}

TEST(QtFonts, TheFontSystemListsTheMeasuredFixedPitchFamiliesOnce) {
  const TQtFontSystem fonts;
  const std::vector<std::string>& families = fonts.FixedPitchFamilies();
  auto listed = [&](const std::string& name) {
    return std::find(families.begin(), families.end(), name) != families.end();
  };
  EXPECT_TRUE(listed(kMono));
  for (const std::string& family : families) {
    EXPECT_TRUE(AdvancesAllAlike(QString::fromStdString(family))) << family;
    EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
  }
  // Proportional families are left out.
  for (const char* proportional :
       {kProportional, "DejaVu Serif", "Liberation Sans", "Liberation Serif", "Noto Sans"}) {
    EXPECT_FALSE(listed(proportional)) << proportional;
  }
  // Monospaced families are in whether or not fontconfig flags their spacing (Noto Sans
  // Mono carries no flag); each only where this machine has it.
  for (const char* mono : {"Noto Sans Mono", "Liberation Mono", "DejaVu Sans Mono"}) {
    if (Installed(QString::fromLatin1(mono))) {
      EXPECT_TRUE(listed(mono)) << mono;
    }
  }
  // And none is missed: every family that measures fixed by the test's own rule is listed.
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family) || !AdvancesAllAlike(family)) continue;
    EXPECT_TRUE(listed(family.toStdString())) << family.toStdString();
  }
  // The Font dialog offers exactly the same families.
  const TFixedFontDialog dialog({kMono, 10, 0, 0});
  std::vector<std::string> offered;
  for (int row = 0; row < dialog.FamilyList()->count(); ++row)
    offered.push_back(dialog.FamilyList()->item(row)->text().toStdString());
  EXPECT_EQ(offered, families);
}

TEST(QtFonts, FixedPitchIsMeasured) {
  struct TCase {
    const char* Family;
    bool Fixed;
  };
  const TCase cases[] = {
      {kMono, true},
      {kProportional, false},
      {"DejaVu Serif", false},
      {"Noto Sans Mono", true},
      {"Liberation Mono", true},
      {"Liberation Sans", false},
      {"Liberation Serif", false},
      {"No Such Family Anywhere", false},  // a substitute is never measured in its place
      {"", false},
  };
  int checked = 0;
  for (const TCase& c : cases) {
    const QString family = QString::fromLatin1(c.Family);
    if (!family.isEmpty() && !family.startsWith(QLatin1String("No Such")) && !Installed(family))
      continue;
    for (const int size : {6, 10, 17}) {
      EXPECT_EQ(MeasuresFixedPitch(family, size), c.Fixed) << c.Family << " at " << size;
    }
    ++checked;
  }
  EXPECT_GE(checked, 4);  // DejaVu's three families and the missing ones at the least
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

TEST(QtFonts, AFixedPitchFamilyIsKept) {
  const TQtFontSystem fonts;
  for (const std::string& family : fonts.FixedPitchFamilies()) {
    const QFont f = ToQFont({family, 10, 0, 0});
    EXPECT_EQ(f.family().toStdString(), family);
    EXPECT_TRUE(AdvancesAllAlike(QFontInfo(f).family())) << family;
  }
}

TEST(QtFonts, AMissingFamilyFallsBackToAFixedPitchFace) {
  // Missing, empty, and present but proportional: each is drawn with a face that measures
  // fixed, never with a proportional substitute.
  for (const char* stored : {"No Such Family Anywhere", "", kProportional, "DejaVu Serif",
                             "Liberation Sans", "Noto Sans", "sans-serif", "serif"}) {
    for (const int size : {8, 10, 15}) {
      const QFont f = ToQFont({stored, size, 0, 0});
      const QString drawn = QFontInfo(f).family();
      EXPECT_TRUE(AdvancesAllAlike(drawn, size)) << stored << " -> " << drawn.toStdString();
      // The chosen family itself, not a substitute for it.
      EXPECT_EQ(drawn.toStdString(), f.family().toStdString()) << stored;
      EXPECT_NE(drawn.toStdString(), stored);
    }
  }
  // The desktop's fixed font comes first when it measures fixed.
  const QString desktop = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  if (AdvancesAllAlike(desktop)) {
    EXPECT_EQ(ToQFont({"No Such Family Anywhere", 10, 0, 0}).family().toStdString(),
              desktop.toStdString());
  }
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

TEST(QtFonts, TheFontDialogStartsOnTheDrawnFamilyAndReturnsTheChoice) {
  const TQtFontSystem fonts;
  ASSERT_FALSE(fonts.FixedPitchFamilies().empty());
  struct TCase {
    TFontDesc Current;
    std::string Shown;  // the family the dialog starts on
  };
  const std::string fallback =
      ToQFont({"No Such Family Anywhere", 12, 0, 0}).family().toStdString();
  const TCase cases[] = {
      {{kMono, 12, fsBold | fsUnderline, 7}, kMono},
      {{"No Such Family Anywhere", 12, fsItalic, 7}, fallback},
      {{kProportional, 12, 0, 7}, ToQFont({kProportional, 12, 0, 0}).family().toStdString()},
  };
  for (const TCase& c : cases) {
    TFixedFontDialog dialog(c.Current);
    ASSERT_NE(dialog.FamilyList()->currentItem(), nullptr) << c.Current.Name;
    EXPECT_EQ(dialog.FamilyList()->currentItem()->text().toStdString(), c.Shown);
    EXPECT_EQ(dialog.SizeBox()->value(), 12);
    EXPECT_EQ(dialog.BoldBox()->isChecked(), (c.Current.Style & fsBold) != 0);
    EXPECT_EQ(dialog.ItalicBox()->isChecked(), (c.Current.Style & fsItalic) != 0);

    // Untouched, it returns the drawn family with the rest as it was.
    EXPECT_EQ(dialog.Font(), (TFontDesc{c.Shown, 12, c.Current.Style, 7}));

    // Choosing the last family, a size and other styles.
    const int last = dialog.FamilyList()->count() - 1;
    dialog.FamilyList()->setCurrentRow(last);
    dialog.SizeBox()->setValue(15);
    dialog.BoldBox()->setChecked(false);
    dialog.ItalicBox()->setChecked(true);
    EXPECT_EQ(dialog.Font(), (TFontDesc{fonts.FixedPitchFamilies().back(), 15,
                                        static_cast<TFontStyles>(fsItalic | (c.Current.Style & fsUnderline)), 7}));
  }
}

}  // namespace
}  // namespace zrv::qt
