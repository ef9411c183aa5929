#pragma once
// Fonts: the editor's font descriptions as Qt fonts, their metrics and the font system (the
// fixed-pitch families the desktop offers). The Font dialog is in FixedFontDialog.h.
//
// Whether a family is fixed-pitch is measured, never taken from fontconfig's spacing flag:
// many monospaced families (Noto Sans Mono among them) carry no such flag, and Qt then
// calls them proportional.

#include <QFont>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "Platform.h"

namespace zrv::qt {

// The characters whose advances a fixed-pitch face gives alike: narrow, wide, punctuation,
// a space and a digit.
inline constexpr const char* kPitchProbe = "iW.M_ 0";

// `pointSize`, or the editor's default size for a size below one point.
int SizeOrDefault(int pointSize);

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

}  // namespace zrv::qt
