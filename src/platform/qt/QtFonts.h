#pragma once
// Fonts: the editor's font descriptions as Qt fonts, their metrics, the font system (the
// fixed-pitch families the desktop offers) and the Font dialog that chooses among them.
//
// Whether a family is fixed-pitch is measured, never taken from fontconfig's spacing flag:
// many monospaced families (Noto Sans Mono among them) carry no such flag, and Qt then
// calls them proportional.

#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "Platform.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace zrv::qt {

// The characters whose advances a fixed-pitch face gives alike: narrow, wide, punctuation,
// a space and a digit.
inline constexpr const char* kPitchProbe = "iW.M_ 0";

// True when this machine has `family` (not a substitute for it) and its regular face at
// `pointSize` gives every character of kPitchProbe the same advance in whole pixels.
// Results are remembered per family and size (GUI thread only).
bool MeasuresFixedPitch(const QString& family, int pointSize = TFontDesc{}.Size);

// Every family of QFontDatabase, in its order, that measures fixed-pitch at `pointSize`.
QStringList MeasuredFixedPitchFamilies(int pointSize = TFontDesc{}.Size);

// The family the editor draws with for a stored family name: the name itself when it
// measures fixed-pitch; else the desktop's fixed font; else the first of a few well-known
// monospaced families; else the first measured fixed-pitch family. Empty only when the
// machine has no fixed-pitch family at all.
QString ResolveFixedFamily(const QString& family, int pointSize = TFontDesc{}.Size);

// Family (resolved as above), point size and styles; the colour is the canvas's business.
QFont ToQFont(const TFontDesc& font);
// Whole pixels: the character width is the advance of one character rounded to a pixel,
// which is the cell the canvas draws every character into.
TFontMetrics MetricsOf(const QFont& font);

class TQtFontSystem final : public IFontSystem {
 public:
  // The measured fixed-pitch families at the editor's default size, in QFontDatabase's
  // order (needs a QGuiApplication).
  TQtFontSystem();
  const std::vector<std::string>& FixedPitchFamilies() const override { return families_; }
  TFontMetrics Metrics(const TFontDesc& font) const override;

 private:
  std::vector<std::string> families_;
};

// The Font dialog: the measured fixed-pitch families, a point size, the four styles and a
// sample. Starts on the family the editor actually draws `current` with.
class TFixedFontDialog final : public QDialog {
 public:
  explicit TFixedFontDialog(const TFontDesc& current, QWidget* parent = nullptr);
  // The chosen font; the colour is carried over from the one the dialog started with.
  TFontDesc Font() const;

  QListWidget* FamilyList() const { return families_; }
  QSpinBox* SizeBox() const { return size_; }
  QCheckBox* BoldBox() const { return bold_; }
  QCheckBox* ItalicBox() const { return italic_; }
  QCheckBox* UnderlineBox() const { return underline_; }
  QCheckBox* StrikeOutBox() const { return strikeOut_; }

 private:
  void ShowSample();

  TFontDesc start_;
  QListWidget* families_;
  QSpinBox* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* strikeOut_;
  QLabel* sample_;
};

}  // namespace zrv::qt
