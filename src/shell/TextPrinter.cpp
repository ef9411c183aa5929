// TTextPrinter: the editor's lines on a QPrinter, laid out into pages first so that every
// page can say how many there are.
#include "TextPrinter.h"

#include <QColor>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "CodePage1252.h"
#include "PrintRows.h"
#include "QtCanvas.h"
#include "QtFonts.h"
#include "ShellStrings.h"

namespace zrv::shell {
namespace {

// System colours are the screen's business; on paper they print black.
QColor TextColorOf(const TFontDesc& font) {
  return IsSystemColor(font.Color) ? QColor(Qt::black) : qt::ToQColor(font.Color);
}

// The heading and the footing are set a little smaller than the text, so that they read as
// what they are.
constexpr qreal kHeadingScale = 0.85;

QFont HeadingFontOf(const QFont& text) {
  QFont heading = text;
  heading.setPointSizeF(text.pointSizeF() * kHeadingScale);
  heading.setBold(false);
  heading.setItalic(false);
  return heading;
}

}  // namespace

TTextPrinter::TTextPrinter(QPrinter& printer, const TFontDesc& font, TPageHeading heading)
    : printer_(printer),
      heading_(std::move(heading)),
      font_(qt::ToQFont(font), &printer),
      headingFont_(HeadingFontOf(font_), &printer),
      color_(TextColorOf(font)) {
  // Metrics at the printer's resolution; the painter's origin is the printable area's
  // top-left corner, inside the margins the page layout gives.
  const QFontMetrics metrics(font_, &printer_);
  const QFontMetricsF exact(font_, &printer_);
  const QRect area = printer_.pageLayout().paintRectPixels(printer_.resolution());
  lineHeight_ = std::max(metrics.lineSpacing(), 1);
  ascent_ = metrics.ascent();
  const qreal charWidth = exact.horizontalAdvance(QLatin1Char('M'));
  if (charWidth > 0)
    columns_ = std::max(static_cast<int32_t>(std::floor(area.width() / charWidth)), 1);
  // A line of the heading font, then half a line of room round the rule.
  const int32_t headingLine = QFontMetrics(headingFont_, &printer_).lineSpacing();
  headingHeight_ = headingLine + headingLine / 2;
  rowsPerPage_ = std::max((area.height() - 2 * headingHeight_) / lineHeight_, 1);
}

void TTextPrinter::WriteLine(std::string_view bytes) {
  for (const std::string_view row : BreakIntoRows(bytes, static_cast<size_t>(columns_)))
    rows_.emplace_back(row);
}

int32_t TTextPrinter::PageCount() const {
  const auto rows = static_cast<int32_t>(rows_.size());
  return std::max((rows + rowsPerPage_ - 1) / rowsPerPage_, 1);
}

TPrintEnd TTextPrinter::Print(const QPageRanges& pages, std::string_view what) {
  std::vector<int32_t> chosen;
  for (int32_t page = 1; page <= PageCount(); ++page)
    if (pages.isEmpty() || pages.contains(page)) chosen.push_back(page);
  if (chosen.empty()) return TPrintEnd::NoSuchPages;
  TWorkScope work(what, static_cast<int64_t>(chosen.size()));
  QPainter painter;
  if (!painter.begin(&printer_))
    throw std::runtime_error("Unable to print: the printer could not be opened.");
  int64_t printed = 0;
  for (const int32_t page : chosen) {
    if (page != chosen.front()) printer_.newPage();
    PrintPage(painter, page);
    if (!work.Update(++printed)) break;
  }
  if (work.Stopped()) {
    printer_.abort();
    // What an engine that could not drop the job makes of it is no longer the user's
    // concern: he stopped it.
    painter.end();
    return TPrintEnd::Stopped;
  }
  if (!painter.end())
    throw std::runtime_error("Unable to print: the print job could not be finished.");
  return TPrintEnd::Printed;
}

void TTextPrinter::PrintPage(QPainter& painter, int32_t page) const {
  PrintHeading(painter, page);
  painter.setFont(font_);
  painter.setPen(color_);
  const size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(rowsPerPage_);
  const size_t last = std::min(first + static_cast<size_t>(rowsPerPage_), rows_.size());
  int32_t y = headingHeight_;
  for (size_t i = first; i < last; ++i, y += lineHeight_)
    if (!rows_[i].empty()) painter.drawText(0, y + ascent_, qt::DecodeBytes(rows_[i]));
}

void TTextPrinter::PrintHeading(QPainter& painter, int32_t page) const {
  const QRect area = printer_.pageLayout().paintRectPixels(printer_.resolution());
  const int32_t width = area.width();
  const int32_t bottom = area.height();
  const QFontMetrics metrics(headingFont_, &printer_);
  const int32_t line = metrics.lineSpacing();
  painter.setFont(headingFont_);
  painter.setPen(QPen(Qt::black, std::max(printer_.resolution() / 144, 1)));
  // Name at the left, date at the right, a thin rule under them.
  // A long name gives way to the date in its middle, where a path is least telling.
  const QRect top(0, 0, width, line);
  const int32_t dateWidth = metrics.horizontalAdvance(heading_.Date + QStringLiteral("    "));
  painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(heading_.Name, Qt::ElideMiddle, width - dateWidth));
  painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, heading_.Date);
  const int32_t topRule = line + line / 4;
  painter.drawLine(0, topRule, width, topRule);
  // A thin rule over "page N of M", centred at the bottom.
  const int32_t bottomRule = bottom - line - line / 4;
  painter.drawLine(0, bottomRule, width, bottomRule);
  const QString number = QString::fromStdString(PageOfText(page, PageCount()));
  painter.drawText(QRect(0, bottom - line, width, line), Qt::AlignHCenter | Qt::AlignVCenter,
                   number);
}

}  // namespace zrv::shell
