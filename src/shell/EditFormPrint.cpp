// TEditForm: printing the document, some of its pages, or its selection.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <algorithm>
#include <string>

#include "EditForm.h"
#include "ShellPaths.h"
#include "ShellStrings.h"
#include "SystemServices.h"
#include "TextPrinter.h"

namespace zrv::shell {
namespace {

// The longest stretch of one line that goes to paper, tabs expanded.
constexpr int32_t kPrintLineLength = 1024;
// The printer's own minimum margins put the text a few millimetres from the edge, where most
// printers cut it off; this is the margin of a typed page.
constexpr qreal kPageMarginMm = 15;

struct TSelectionRange {
  int32_t Line1 = 0;
  int32_t Col1 = 0;
  int32_t Line2 = 0;
  int32_t Col2 = 0;
};

// Lines laid out between two reports to the progress service.
constexpr int32_t kLinesPerReport = 4096;

// Lays out lines `first` to `last` with `lineText`, as long work the user may stop; false
// when he did.
template <class F>
bool LayOutLines(int32_t first, int32_t last, std::string_view what, TTextPrinter& out,
                 F&& lineText) {
  TWorkScope work(what, int64_t{last} - first + 1);
  for (int32_t line = first; line <= last; ++line) {
    out.WriteLine(lineText(line));
    if ((line - first + 1) % kLinesPerReport == 0 && !work.Update(line - first + 1)) return false;
  }
  return true;
}

bool PrintAll(const TQelCustomEditor& editor, std::string_view what, TTextPrinter& out) {
  std::string text;
  return LayOutLines(1, editor.LineCount(), what, out, [&](int32_t line) -> const std::string& {
    editor.GetExpandedLine(line, text, kPrintLineLength);
    return text;
  });
}

// The selection's columns count characters, the printed line has its tabs expanded: the
// columns go through the tab stops first, so that the blanks and the cut fall where the
// user sees the selection's edges.
int32_t DisplayColumn(const TQelCustomEditor& editor, int32_t line, int32_t col) {
  return editor.Store().PosToColumn(editor.GetLine(line), col);
}

// The selected part of `line` in its place: the text before the selection on the first
// line becomes blanks, the text after it on the last line is cut off.
std::string SelectedPart(const TQelCustomEditor& editor, const TSelectionRange& sel, int32_t line) {
  std::string text;
  editor.GetExpandedLine(line, text, kPrintLineLength);
  if (line == sel.Line2) {
    const auto keep = static_cast<size_t>(std::max(DisplayColumn(editor, line, sel.Col2) - 1, 0));
    if (text.size() > keep) text.resize(keep);
  }
  if (line == sel.Line1) {
    const auto blanks = static_cast<size_t>(std::max(DisplayColumn(editor, line, sel.Col1) - 1, 0));
    std::fill_n(text.begin(), std::min(blanks, text.size()), ' ');
  }
  return text;
}

bool PrintSelection(const TQelCustomEditor& editor, const TSelectionRange& sel,
                    std::string_view what, TTextPrinter& out) {
  return LayOutLines(sel.Line1, sel.Line2, what, out,
                     [&](int32_t line) { return SelectedPart(editor, sel, line); });
}

// The file "print to file" offers: the scene's name with ".pdf" in the scene's folder, or
// in the current folder for a document without a file.
QString DefaultPdfName(const std::string& fileName, bool untitled) {
  const QFileInfo scene(QString::fromStdString(fileName));
  const QDir folder = untitled ? QDir::current() : scene.absoluteDir();
  return folder.absoluteFilePath(scene.completeBaseName() + QStringLiteral(".pdf"));
}

// Offers `name` for printing to a file and leaves the printer printing where it did: a file
// name with ".pdf" would otherwise turn the job away from a real printer.
void OfferOutputFile(QPrinter& printer, const QString& name) {
  const QPrinter::OutputFormat format = printer.outputFormat();
  printer.setOutputFileName(name);
  if (format == QPrinter::NativeFormat) printer.setOutputFormat(QPrinter::NativeFormat);
}

// The pages the dialog chose, empty for every page.
QPageRanges ChosenPages(const QPrinter& printer) {
  return printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
}

}  // namespace

QPrinter& TEditForm::Printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Once, so that margins the user sets in the dialogs stay his.
    printer_->setPageMargins(QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                             QPageLayout::Millimeter);
  }
  return *printer_;
}

void TEditForm::Print1Click() {
  TSelectionRange sel;
  const bool hasSelection = Editor1.GetSelection(sel.Line1, sel.Col1, sel.Line2, sel.Col2);
  QPrinter& printer = Printer();
  OfferOutputFile(printer, DefaultPdfName(Editor1.FileName(), IsUntitled()));
  if (!dialogs_.Print(printer, hasSelection)) return;
  // A job for a real printer writes no file, whatever name was offered for one.
  if (printer.outputFormat() == QPrinter::NativeFormat) printer.setOutputFileName(QString());
  const QPrinter::PrintRange range = printer.printRange();
  // The current page is not offered; a selection that does not exist prints nothing. The
  // printer is not even opened then, so no empty sheet comes out either.
  if (range == QPrinter::CurrentPage || (range == QPrinter::Selection && !hasSelection)) return;
  TBusyCursor busy;
  const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  TTextPrinter out(printer, Editor1.FixedFont().Font(),
                   {QString::fromStdString(NamePart(Editor1.FileName())), date});
  // Laying the pages out and printing them are both long work for a long document: the
  // progress counts lines, then pages.
  const std::string what = Concat({kPrintingWork, NamePart(Editor1.FileName())});
  const bool laidOut = range == QPrinter::Selection ? PrintSelection(Editor1, sel, what, out)
                                                     : PrintAll(Editor1, what, out);
  const TPrintEnd end = laidOut ? out.Print(ChosenPages(printer), what) : TPrintEnd::Stopped;
  if (end == TPrintEnd::Stopped) ShowNotice(kPrintStopped);
  if (end == TPrintEnd::NoSuchPages)
    dialogs_.Message(NoSuchPagesText(out.PageCount()), std::string(kInformation), TMsgButtons::Ok,
                     TMsgIcon::Information);
}

void TEditForm::PrintSetup1Click() {
  dialogs_.PrinterSetup(Printer());
}

}  // namespace zrv::shell
