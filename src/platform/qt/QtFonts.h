#pragma once
// Fonts: the editor's font descriptions as Qt fonts, their metrics, and the font system
// (the fixed-pitch families the desktop offers).

#include <QFont>
#include <string>
#include <vector>

#include "Platform.h"

namespace zrv::qt {

// Family, point size and styles; the colour is the canvas's business.
QFont ToQFont(const TFontDesc& font);
// Whole pixels: the character width is the advance of one character rounded to a pixel,
// which is the cell the canvas draws every character into.
TFontMetrics MetricsOf(const QFont& font);

class TQtFontSystem final : public IFontSystem {
 public:
  // Reads the fixed-pitch families from QFontDatabase, in its order (needs a
  // QGuiApplication).
  TQtFontSystem();
  const std::vector<std::string>& FixedPitchFamilies() const override { return families_; }
  TFontMetrics Metrics(const TFontDesc& font) const override;

 private:
  std::vector<std::string> families_;
};

}  // namespace zrv::qt
