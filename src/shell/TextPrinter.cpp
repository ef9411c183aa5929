// TTextPrinter: the editor's lines on a QPrinter.
#include "TextPrinter.h"

#include <QColor>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "CodePage1252.h"
#include "QtCanvas.h"
#include "QtFonts.h"

namespace zrv::shell {
namespace {

// System colours are the screen's business; on paper they print black.
QColor TextColorOf(const TFontDesc& font) {
  return IsSystemColor(font.Color) ? QColor(Qt::black) : qt::ToQColor(font.Color);
}

}  // namespace

TTextPrinter::TTextPrinter(QPrinter& printer, const TFontDesc& font)
    : printer_(printer), font_(qt::ToQFont(font), &printer) {
  if (!painter_.begin(&printer_))
    throw std::runtime_error("Unable to print: the printer could not be opened.");
  painter_.setFont(font_);
  painter_.setPen(TextColorOf(font));
  // Metrics at the printer's resolution; the painter's origin is the printable area's
  // top-left corner, inside the margins the page layout gives.
  const QFontMetrics metrics(font_, &printer_);
  const QFontMetricsF exact(font_, &printer_);
  const QRect area = printer_.pageLayout().paintRectPixels(printer_.resolution());
  lineHeight_ = std::max(metrics.lineSpacing(), 1);
  ascent_ = metrics.ascent();
  pageHeight_ = area.height();
  const qreal charWidth = exact.horizontalAdvance(QLatin1Char('M'));
  if (charWidth > 0)
    columns_ = std::max(static_cast<int32_t>(std::floor(area.width() / charWidth)), 1);
}

TTextPrinter::~TTextPrinter() {
  if (painter_.isActive()) painter_.end();
}

void TTextPrinter::WriteLine(std::string_view bytes) {
  const QString text = qt::DecodeBytes(bytes);
  if (text.isEmpty()) {
    WriteRow(text);
    return;
  }
  for (qsizetype from = 0; from < text.size(); from += columns_)
    WriteRow(text.mid(from, columns_));
}

void TTextPrinter::WriteRow(const QString& row) {
  // A page always takes its first row, even one taller than the page.
  if (y_ > 0 && y_ + lineHeight_ > pageHeight_) {
    printer_.newPage();
    y_ = 0;
  }
  if (!row.isEmpty()) painter_.drawText(0, y_ + ascent_, row);
  y_ += lineHeight_;
}

void TTextPrinter::Close() {
  if (painter_.isActive() && !painter_.end())
    throw std::runtime_error("Unable to print: the print job could not be finished.");
}

}  // namespace zrv::shell
