// The main window's printing: the whole document or the selection, printed to a PDF file
// and read back with poppler's tools.
#include <stdio.h>

#include <QApplication>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "EditFormFixture.h"

namespace zrv::test {
namespace {

namespace fs = std::filesystem;

// A printed word: its text, its row on the page (0 = first) and its character column from
// the printable area's left edge (0 = first).
struct TWord {
  std::string Text;
  int Row = 0;
  int Col = 0;
  friend bool operator==(const TWord&, const TWord&) = default;
};

void PrintTo(const TWord& w, std::ostream* os) {
  *os << "{\"" << w.Text << "\" row " << w.Row << " col " << w.Col << "}";
}

// What a command writes to its standard output.
std::string RunTool(const std::string& command) {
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

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

std::vector<std::string> SplitLines(const std::string& text) {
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

std::string Trimmed(const std::string& s) {
  const size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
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
  // Runs File > Print with the dialog choosing `range` and a PDF file as the printer.
  void Print(QPrinter::PrintRange range, bool answer = true) {
    Dialogs.PrintAnswer = [this, range, answer](QPrinter& printer, bool selectionAvailable) {
      Offered.push_back(selectionAvailable);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(Pdf().string()));
      printer.setPrintRange(range);
      return answer;
    };
    qt::Guarded(Form.get(), [this] { Form->Print1Click(); });
  }

  // The printed text, page layout kept, or nothing when no file was written.
  std::string PrintedText() const {
    if (!fs::exists(Pdf())) return "";
    return RunTool("pdftotext -layout " + Quoted(Pdf()) + " -");
  }
  // The printed lines without their surrounding blanks, blank lines left out.
  std::vector<std::string> PrintedLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(PrintedText()))
      if (!Trimmed(line).empty()) lines.push_back(Trimmed(line));
    return lines;
  }
  int PageCount() const {
    const std::string info = RunTool("pdfinfo " + Quoted(Pdf()));
    std::smatch m;
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : 0;
  }
  // The words of the first page where the printer put them.
  std::vector<TWord> PrintedWords() const;

  std::vector<bool> Offered;
};

std::vector<TWord> TPrintTest::PrintedWords() const {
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
  int row = 0;
  for (auto& [top, index] : rows)
    index = row++;
  std::vector<TWord> words;
  for (const TBox& b : boxes)
    words.push_back({b.Text, rows[b.Top], b.Col});
  return words;
}

TEST_F(TPrintTest, TheWholeDocumentPrintsEveryLineInOrder) {
  Open("sphere {\n  <0, 0, 0>, 1\n}");
  Print(QPrinter::AllPages);
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"sphere {", "<0, 0, 0>, 1", "}"}));
  EXPECT_EQ(PageCount(), 1);
}

// Where characters land: tabs expanded, the selection's edges where the user sees them.
TEST_F(TPrintTest, PrintedCharactersStandInTheirColumns) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    QPrinter::PrintRange Range;
    int Line1, Col1, Line2, Col2;  // the selection; 0: none
    std::vector<TWord> Expected;
  };
  const TCase cases[] = {
      {"a tab expands to the next stop",
       "a\tb\nabcdefgh",
       QPrinter::AllPages,
       0,
       0,
       0,
       0,
       {{"a", 0, 0}, {"b", 0, 8}, {"abcdefgh", 1, 0}}},
      {"selection within one line",
       "xyz\nabcdefgh\nuvw",
       QPrinter::Selection,
       2,
       3,
       2,
       6,
       {{"cde", 0, 2}}},
      {"selection over lines",
       "abcdef\nghij\nklmnop",
       QPrinter::Selection,
       1,
       3,
       3,
       3,
       {{"cdef", 0, 2}, {"ghij", 1, 0}, {"kl", 2, 0}}},
      {"selection after a tab", "a\tbcdef", QPrinter::Selection, 1, 4, 1, 6, {{"cd", 0, 9}}},
      {"selection spanning a tab",
       "ab\tcd\tef",
       QPrinter::Selection,
       1,
       2,
       1,
       6,
       {{"b", 0, 1}, {"cd", 0, 8}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(Pdf());
    Open(c.Bytes);
    if (c.Line1 > 0) Form->Editor1.SetSelection(c.Line1, c.Col1, c.Line2, c.Col2, true);
    Print(c.Range);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(PrintedWords(), c.Expected);
  }
}

TEST_F(TPrintTest, APageRangePrintsNothing) {
  Open("sphere {\n  <0, 0, 0>, 1\n}");
  for (const QPrinter::PrintRange range : {QPrinter::PageRange, QPrinter::CurrentPage}) {
    Print(range);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(PrintedText(), "") << "range " << range;
  }
}

TEST_F(TPrintTest, ThePrintDialogIsToldWhetherASelectionExistsAndCancellingPrintsNothing) {
  Open("abcdef\nghij");
  Print(QPrinter::AllPages, false);
  Form->Editor1.SetSelection(1, 2, 2, 3, true);
  Print(QPrinter::Selection, false);
  EXPECT_EQ(Offered, (std::vector<bool>{false, true}));
  EXPECT_FALSE(fs::exists(Pdf())) << "a cancelled dialog starts no job";
  Dialogs.PrintAnswer = nullptr;  // the dialog closed without an answer
  Form->Print1Click();
  EXPECT_FALSE(fs::exists(Pdf()));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TPrintTest, ThePrinterUsesTheEditorsFont) {
  struct TCase {
    TFontStyles Style;
    const char* FontName;
    bool Bold;
  };
  for (const TCase& c :
       {TCase{0, "DejaVuSansMono", false}, TCase{fsBold, "DejaVuSansMono-Bold", true}}) {
    SCOPED_TRACE(c.FontName);
    fs::remove(Pdf());
    Open("sphere { 0, 1 }");
    Form->Editor1.FixedFont().SetStyle(c.Style);
    Print(QPrinter::AllPages);
    const std::string fonts = RunTool("pdffonts " + Quoted(Pdf()));
    EXPECT_NE(fonts.find(c.FontName), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Bold") != std::string::npos, c.Bold) << fonts;
  }
}

TEST_F(TPrintTest, ALongDocumentGoesOnToNewPagesWithEveryLineOnce) {
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 1; i <= 200; ++i) {
    expected.push_back("line " + std::to_string(i));
    bytes += expected.back() + (i < 200 ? "\n" : "");
  }
  Open(bytes);
  Print(QPrinter::AllPages);
  EXPECT_TRUE(Errors.empty());
  EXPECT_GT(PageCount(), 1);
  EXPECT_EQ(PrintedLines(), expected);
}

TEST_F(TPrintTest, ALineWiderThanThePageWrapsWithNothingLost) {
  std::string wide;
  for (int i = 0; i < 300; ++i)
    wide += static_cast<char>('a' + i % 26);
  Open("before\n" + wide + "\nafter");
  Print(QPrinter::AllPages);
  const std::vector<std::string> lines = PrintedLines();
  ASSERT_GT(lines.size(), 3u) << "the wide line takes more than one row";
  EXPECT_EQ(lines.front(), "before");
  EXPECT_EQ(lines.back(), "after");
  std::string joined;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    joined += lines[i];
    if (i + 2 < lines.size()) {
      EXPECT_EQ(lines[i].size(), lines[1].size()) << "every row but the last is full";
    }
  }
  EXPECT_EQ(joined, wide);
}

TEST_F(TPrintTest, TheBusyCursorGoesAwayWhenTheJobEndsOrFails) {
  struct TCase {
    const char* Name;
    fs::path Output;
    bool Fails;
  };
  const TCase cases[] = {
      {"printed", Pdf(), false},
      {"printer cannot be opened", Temp.Path() / "no such folder" / "out.pdf", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Errors.clear();
    Open("sphere { 0, 1 }");
    Dialogs.PrintAnswer = [&c](QPrinter& printer, bool) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(c.Output.string()));
      printer.setPrintRange(QPrinter::AllPages);
      return true;
    };
    // As the menu runs it: an error goes to the window's error box.
    qt::Guarded(Form.get(), [this] { Form->Print1Click(); });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (c.Fails) {
      ASSERT_EQ(Errors.size(), 1u);
      EXPECT_NE(Errors[0].find("Unable to print"), std::string::npos) << Errors[0];
    } else {
      EXPECT_TRUE(Errors.empty());
      EXPECT_EQ(PrintedLines(), std::vector<std::string>{"sphere { 0, 1 }"});
    }
  }
}

}  // namespace
}  // namespace zrv::test
