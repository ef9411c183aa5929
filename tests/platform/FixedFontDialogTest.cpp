// The Font dialog worked through its own widgets: OK on the dialog as it opened is no choice,
// whatever the family calls its faces.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "FixedFontDialog.h"
#include "QtFonts.h"

namespace zrv::qt {
namespace {

// Presses the dialog's OK button as a user would.
void PressOk(TFixedFontDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  buttons->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

bool HasStyleNamed(const QString& family, const QString& style) {
  return QFontDatabase::styles(family).contains(style);
}

TEST(FixedFontDialog, OkOnTheFontAsItOpenedReturnsItUnchanged) {
  const QStringList families = MeasuredFixedPitchFamilies(11);
  // DejaVu Sans Mono names its faces Book and Oblique; it comes with the build's dependencies.
  ASSERT_TRUE(HasStyleNamed(QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Oblique")));
  ASSERT_TRUE(families.contains(QStringLiteral("DejaVu Sans Mono")));
  const TFontStyles styles[] = {0, fsItalic, fsBold, fsBold | fsItalic, fsUnderline | fsStrikeOut};
  int obliqueFamilies = 0;
  for (const QString& family : families) {
    if (HasStyleNamed(family, QStringLiteral("Oblique"))) ++obliqueFamilies;
    for (const TFontStyles style : styles) {
      SCOPED_TRACE(family.toStdString() + " style " + std::to_string(style));
      const TFontDesc current{family.toStdString(), 11, style, 0x123456};
      TFixedFontDialog dialog(current);
      EXPECT_EQ(dialog.BoldBox()->isChecked(), (style & fsBold) != 0);
      EXPECT_EQ(dialog.ItalicBox()->isChecked(), (style & fsItalic) != 0);
      PressOk(dialog);
      EXPECT_EQ(dialog.Font(), current);
      EXPECT_FALSE(dialog.Changed());
    }
  }
  EXPECT_GE(obliqueFamilies, 1);
}

TEST(FixedFontDialog, OnlyAChangeTheUserLeavesInPlaceCounts) {
  // A stored family this machine lacks opens on the family drawn in its place; showing it
  // is no choice of the user's.
  struct TCase {
    const char* Name;
    TFontDesc Current;
  };
  const TCase cases[] = {
      {"installed family", {"DejaVu Sans Mono", 10, 0, 0}},
      {"missing family", {"No Such Family Anywhere", 10, fsItalic, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFixedFontDialog dialog(c.Current);
    EXPECT_FALSE(dialog.Changed());
    const bool italic = dialog.ItalicBox()->isChecked();
    dialog.ItalicBox()->setChecked(!italic);
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ((dialog.Font().Style & fsItalic) != 0, !italic);
    dialog.ItalicBox()->setChecked(italic);
    EXPECT_FALSE(dialog.Changed());
    dialog.SizeBox()->setValue(14);
    EXPECT_TRUE(dialog.Changed());
    dialog.SizeBox()->setValue(10);
    ASSERT_GE(dialog.FamilyList()->count(), 1);
    const int shown = dialog.FamilyList()->currentRow();
    dialog.FamilyList()->setCurrentRow(shown == 0 ? dialog.FamilyList()->count() - 1 : 0);
    EXPECT_EQ(dialog.Changed(), dialog.FamilyList()->count() > 1);
    dialog.FamilyList()->setCurrentRow(shown);
    PressOk(dialog);
    EXPECT_FALSE(dialog.Changed());
  }
}

TEST(FixedFontDialog, OffersBoldAndItalicOnly) {
  TFixedFontDialog dialog({"DejaVu Sans Mono", 10, fsUnderline, 0});
  QStringList offered;
  for (const QCheckBox* box : dialog.findChildren<QCheckBox*>()) offered << box->text();
  EXPECT_EQ(offered, (QStringList{QStringLiteral("&Bold"), QStringLiteral("&Italic")}));
  dialog.BoldBox()->setChecked(true);
  EXPECT_EQ(dialog.Font().Style, fsBold | fsUnderline) << "a stored underline is kept";
}

}  // namespace
}  // namespace zrv::qt
