#pragma once
// The printer as a text device: lines of the editor's bytes written one under the other in
// the editor's font, a new page whenever the next line does not fit.

#include <QFont>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <string_view>

#include "Platform.h"

class QPrinter;

namespace zrv::shell {

class TTextPrinter {
 public:
  // Starts a job on `printer` in `font`; raises std::runtime_error when the printer cannot
  // be opened.
  TTextPrinter(QPrinter& printer, const TFontDesc& font);
  // Ends the job if Close did not.
  ~TTextPrinter();
  TTextPrinter(const TTextPrinter&) = delete;
  TTextPrinter& operator=(const TTextPrinter&) = delete;

  // One line of Windows-1252 bytes. A line wider than the page is wrapped onto the next
  // rows at the page's width, so nothing of it is lost on paper.
  void WriteLine(std::string_view bytes);
  // Ends the job; raises std::runtime_error when the printer does not finish it.
  void Close();

  // Whole characters that fit across the printable area (at least one).
  int32_t Columns() const { return columns_; }

 private:
  void WriteRow(const QString& row);

  QPrinter& printer_;
  QPainter painter_;
  QFont font_;
  int32_t columns_ = 1;
  int32_t lineHeight_ = 1;
  int32_t ascent_ = 0;
  int32_t pageHeight_ = 0;
  int32_t y_ = 0;  // top of the next row, from the top of the printable area
};

}  // namespace zrv::shell
