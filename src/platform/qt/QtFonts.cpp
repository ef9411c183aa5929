#include "QtFonts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace zrv::qt {

namespace {

// Tried in this order when neither the stored family nor the desktop's fixed font measures
// fixed-pitch.
const char* const kWellKnownFixed[] = {
    "DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono", "Source Code Pro",
    "Ubuntu Mono",      "Hack",           "Courier New",     "FreeMono",
};

// QFontDatabase names a family that several foundries provide "Family [Foundry]";
// QFontInfo reports the family alone.
QString BareFamily(const QString& family) {
  const qsizetype bracket = family.indexOf(QLatin1String(" ["));
  return bracket < 0 ? family : family.left(bracket);
}

bool Measure(const QString& family, int pointSize) {
  if (family.trimmed().isEmpty()) return false;
  QFont f(family);
  f.setPointSize(pointSize);
  f.setKerning(false);
  // Measure this family's own glyphs, never those of a face merged in for a missing one.
  f.setStyleStrategy(QFont::NoFontMerging);
  // A family the machine lacks resolves to a substitute, which says nothing about it.
  if (QFontInfo(f).family().compare(BareFamily(family), Qt::CaseInsensitive) != 0) return false;
  const QFontMetrics fm(f);
  const QString probe = QString::fromLatin1(kPitchProbe);
  const int advance = fm.horizontalAdvance(probe.front());
  if (advance <= 0) return false;
  return std::all_of(probe.begin(), probe.end(),
                     [&](QChar c) { return fm.horizontalAdvance(c) == advance; });
}

}  // namespace

int SizeOrDefault(int pointSize) {
  // Qt refuses (with a warning) sizes below one point; the editor's default stands in.
  return pointSize > 0 ? pointSize : TFontDesc{}.Size;
}

bool MeasuresFixedPitch(const QString& family, int pointSize) {
  static QHash<std::pair<QString, int>, bool> measured;
  const std::pair<QString, int> key{family, SizeOrDefault(pointSize)};
  const auto found = measured.constFind(key);
  if (found != measured.constEnd()) return *found;
  const bool fixed = Measure(key.first, key.second);
  measured.insert(key, fixed);
  return fixed;
}

QStringList MeasuredFixedPitchFamilies(int pointSize) {
  QStringList fixed;
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family) || fixed.contains(family)) continue;
    if (MeasuresFixedPitch(family, pointSize)) fixed.push_back(family);
  }
  return fixed;
}

QString ResolveFixedFamily(const QString& family, int pointSize) {
  if (MeasuresFixedPitch(family, pointSize)) return family;
  // The desktop may name its fixed font by an alias ("monospace"); the face it stands for
  // is what gets measured.
  const QString desktop = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  if (MeasuresFixedPitch(desktop, pointSize)) return desktop;
  for (const char* known : kWellKnownFixed) {
    const QString name = QString::fromLatin1(known);
    if (MeasuresFixedPitch(name, pointSize)) return name;
  }
  const QStringList all = MeasuredFixedPitchFamilies(pointSize);
  return all.isEmpty() ? QString() : all.front();
}

QFont ToQFont(const TFontDesc& font) {
  const int size = SizeOrDefault(font.Size);
  QFont f;
  const QString family = ResolveFixedFamily(QString::fromStdString(font.Name), size);
  // With no fixed-pitch family at all, Qt's own monospace substitution is the last resort.
  f.setFamily(family.isEmpty() ? QString::fromStdString(font.Name) : family);
  f.setPointSize(size);
  f.setBold((font.Style & fsBold) != 0);
  f.setItalic((font.Style & fsItalic) != 0);
  f.setUnderline((font.Style & fsUnderline) != 0);
  f.setStrikeOut((font.Style & fsStrikeOut) != 0);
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
  for (const QString& family : MeasuredFixedPitchFamilies()) {
    families_.push_back(family.toStdString());
  }
}

TFontMetrics TQtFontSystem::Metrics(const TFontDesc& font) const {
  return MetricsOf(ToQFont(font));
}

}  // namespace zrv::qt
