#pragma once
// The printer as a text device: lines of the editor's bytes laid out in the editor's font
// into pages, each with a heading (the document's name and the date) and a footing (its
// page number), then the pages the user chose sent to the printer.

#include <QColor>
#include <QFont>
#include <QPageRanges>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform.h"

class QPainter;
class QPrinter;

namespace zrv::shell {

// What the top and bottom of every page say besides the text.
struct TPageHeading {
  QString Name;  // the document, at the left of the heading
  QString Date;  // at its right
};

// How a print job ended.
enum class TPrintEnd : uint8_t {
  Printed,
  NoSuchPages,  // none of the chosen pages exists: no job was opened
  Stopped,      // the user stopped it after a page
};

class TTextPrinter {
 public:
  // Lays out for `printer` as it is set up now (paper, margins) in `font`.
  TTextPrinter(QPrinter& printer, const TFontDesc& font, TPageHeading heading);
  TTextPrinter(const TTextPrinter&) = delete;
  TTextPrinter& operator=(const TTextPrinter&) = delete;

  // One line of Windows-1252 bytes. A line wider than the page goes on over the next rows
  // (see BreakIntoRows), so that nothing of it is lost on paper.
  void WriteLine(std::string_view bytes);
  // Prints the pages in `pages` (empty: every page), numbered as in the whole document;
  // raises std::runtime_error when the printer cannot be opened or does not finish the job.
  //
  // The job is long work called `what`, counted in pages. The user may stop it: no page
  // follows the one being drawn, and the printer is asked to drop the job (QPrinter::abort).
  // Qt's PDF and CUPS engines cannot drop one, so there the pages drawn so far make the job.
  TPrintEnd Print(const QPageRanges& pages, std::string_view what);

  // Whole characters that fit across the printable area (at least one).
  int32_t Columns() const { return columns_; }
  // The pages laid out so far (at least one).
  int32_t PageCount() const;

 private:
  void PrintPage(QPainter& painter, int32_t page) const;
  void PrintHeading(QPainter& painter, int32_t page) const;

  QPrinter& printer_;
  TPageHeading heading_;
  QFont font_;
  QFont headingFont_;
  QColor color_;
  std::vector<std::string> rows_;
  int32_t columns_ = 1;
  int32_t lineHeight_ = 1;
  int32_t ascent_ = 0;
  int32_t headingHeight_ = 0;  // of the heading and of the footing, each with its rule
  int32_t rowsPerPage_ = 1;
};

}  // namespace zrv::shell
