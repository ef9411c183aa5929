#pragma once
// The main window printing to a PDF file, which poppler's tools read back: the printed
// pages' lines, and where the words of the first page stand.
#include <stdio.h>

#include <QApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "EditFormFixture.h"

namespace zrv::test {

namespace fs = std::filesystem;

// A printed word: its text, its row on the page (0 = first) and its character column from
// the printable area's left edge (0 = first).
struct TWord {
  std::string Text;
  int Row = 0;
  int Col = 0;
  friend bool operator==(const TWord&, const TWord&) = default;
};

inline void PrintTo(const TWord& w, std::ostream* os) {
  *os << "{\"" << w.Text << "\" row " << w.Row << " col " << w.Col << "}";
}

// What a command writes to its standard output.
inline std::string RunTool(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

inline std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\f') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

inline std::string Trimmed(const std::string& s) {
  const size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// A document of `count` numbered lines ("line 1" ...).
inline std::string NumberedLines(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i)
    bytes += "line " + std::to_string(i) + (i < count ? "\n" : "");
  return bytes;
}

class TPrintTest : public TEditFormTest {
 protected:
  fs::path Pdf() const { return Temp.Path() / "out.pdf"; }

  // Opens a document with these bytes in the editor's font.
  void Open(const std::string& bytes) {
    Start({Scene("print.pov", bytes)});
    ASSERT_TRUE(Errors.empty());
    Form->Editor1.FixedFont().SetName("DejaVu Sans Mono");
    Form->Editor1.SetTabSize(8);
  }
  // Runs File > Print with the dialog choosing `range` (pages `from` to `to` of a page
  // range) and a PDF file as the printer.
  void Print(QPrinter::PrintRange range, bool answer = true, int from = 0, int to = 0) {
    Dialogs.PrintAnswer = [this, range, answer, from, to](QPrinter& printer,
                                                          bool selectionAvailable) {
      Offered.push_back(selectionAvailable);
      OfferedFiles.push_back(printer.outputFileName().toStdString());
      OfferedMargins.push_back(printer.pageLayout().margins(QPageLayout::Millimeter));
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(Pdf().string()));
      printer.setPrintRange(range);
      if (range == QPrinter::PageRange) printer.setFromTo(from, to);
      return answer;
    };
    qt::Guarded(Form.get(), [this] { Form->Print1Click(); });
  }
  void PrintPages(int from, int to) { Print(QPrinter::PageRange, true, from, to); }

  // The printed text, page layout kept, or nothing when no file was written.
  std::string PrintedText() const {
    if (!fs::exists(Pdf())) return "";
    return RunTool("pdftotext -layout " + Quoted(Pdf()) + " -");
  }
  // Every printed page's lines without their surrounding blanks, blank lines left out; the
  // first is the page's heading, the last its footing.
  std::vector<std::vector<std::string>> PrintedPages() const {
    std::vector<std::vector<std::string>> pages;
    std::string text = PrintedText();
    for (size_t from = 0; from < text.size();) {
      size_t end = text.find('\f', from);
      if (end == std::string::npos) end = text.size();
      std::vector<std::string> page;
      for (const std::string& line : SplitLines(text.substr(from, end - from)))
        if (!Trimmed(line).empty()) page.push_back(Trimmed(line));
      if (!page.empty()) pages.push_back(page);
      from = end + 1;
    }
    return pages;
  }
  // The document's printed lines, the pages' headings and footings left out.
  std::vector<std::string> PrintedLines() const {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& page : PrintedPages()) {
      EXPECT_GE(page.size(), 2u) << "every page has a heading and a footing";
      for (size_t i = 1; i + 1 < page.size(); ++i)
        lines.push_back(page[i]);
    }
    return lines;
  }
  int PageCount() const {
    const std::string info = RunTool("pdfinfo " + Quoted(Pdf()));
    std::smatch m;
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : 0;
  }
  // The words of the first page's text where the printer put them: rows counted from the
  // first row below the heading, the footing left out.
  std::vector<TWord> PrintedWords() const;

  // What the dialog was offered: whether there is a selection, the output file, the margins.
  std::vector<bool> Offered;
  std::vector<std::string> OfferedFiles;
  std::vector<QMarginsF> OfferedMargins;
};

inline std::vector<TWord> TPrintTest::PrintedWords() const {
  const std::string html = RunTool("pdftotext -f 1 -l 1 -bbox " + Quoted(Pdf()) + " -");
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  const double left = Form->Printer().pageLayout().paintRect(QPageLayout::Point).left();
  std::map<long, int> rows;  // a row by its top, in hundredths of a point
  struct TBox {
    std::string Text;
    long Top;
    int Col;
  };
  std::vector<TBox> boxes;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    const double xMin = std::stod(m[1]);
    const double charWidth = (std::stod(m[3]) - xMin) / static_cast<double>(m[4].length());
    const long top = std::lround(std::stod(m[2]) * 100);
    boxes.push_back({m[4], top, static_cast<int>(std::lround((xMin - left) / charWidth))});
    rows[top] = 0;
  }
  if (rows.size() < 2) return {};
  const long headingTop = rows.begin()->first;
  const long footingTop = rows.rbegin()->first;
  int row = -1;
  for (auto& [top, index] : rows)
    index = row++;
  std::vector<TWord> words;
  for (const TBox& b : boxes)
    if (b.Top != headingTop && b.Top != footingTop) words.push_back({b.Text, rows[b.Top], b.Col});
  return words;
}

}  // namespace zrv::test
