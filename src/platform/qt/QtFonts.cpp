#include "QtFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace zrv::qt {

QFont ToQFont(const TFontDesc& font) {
  QFont f;
  f.setFamily(QString::fromStdString(font.Name));
  // Qt refuses (with a warning) sizes below one point; the editor's default stands in.
  f.setPointSize(font.Size > 0 ? font.Size : TFontDesc{}.Size);
  f.setBold((font.Style & fsBold) != 0);
  f.setItalic((font.Style & fsItalic) != 0);
  f.setUnderline((font.Style & fsUnderline) != 0);
  f.setStrikeOut((font.Style & fsStrikeOut) != 0);
  // A family this machine lacks still falls back to a monospaced face: the editor lays out
  // its text in fixed cells.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setKerning(false);
  return f;
}

TFontMetrics MetricsOf(const QFont& font) {
  const QFontMetrics fm(font);
  const QFontMetricsF fmf(font);
  TFontMetrics m;
  m.CharWidth = std::max(1, qRound(fmf.horizontalAdvance(QLatin1Char('M'))));
  m.Height = fm.height();
  m.Ascent = fm.ascent();
  m.ExternalLeading = std::max(0, fm.leading());
  return m;
}

TQtFontSystem::TQtFontSystem() {
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    if (!QFontDatabase::isFixedPitch(family)) continue;
    std::string name = family.toStdString();
    if (std::find(families_.begin(), families_.end(), name) == families_.end()) {
      families_.push_back(std::move(name));
    }
  }
}

TFontMetrics TQtFontSystem::Metrics(const TFontDesc& font) const {
  return MetricsOf(ToQFont(font));
}

}  // namespace zrv::qt
