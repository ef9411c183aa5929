// The main window's printing: the whole document, some of its pages or the selection,
// printed to a PDF file and read back with poppler's tools.
#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "PrintFixture.h"

namespace zrv::test {
namespace {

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
  // Columns count from 0 after tabs expand to stops every 8 columns, and a selection's end column
  // is exclusive. In "a\tbcdef", columns 4 to 6 select c and d. The tab carries b to column 8, so
  // c prints at column 9.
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
    // Removing the previous case's PDF makes sure the words read back come from this case's job
    // alone.
    fs::remove(Pdf());
    Open(c.Bytes);
    if (c.Line1 > 0) Form->Editor1.SetSelection(c.Line1, c.Col1, c.Line2, c.Col2, true);
    Print(c.Range);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(PrintedWords(), c.Expected);
  }
}

// Each page printed from a range must match the same page of the whole printout, and its footer
// must count the whole document's pages. With 300 numbered lines and, say, 5 pages, the second
// sheet ends in "page 3 of 5" and not "page 2 of 2".
TEST_F(TPrintTest, APageRangePrintsThosePagesNumberedAsInTheWholeDocument) {
  Open(NumberedLines(300));
  Print(QPrinter::AllPages);
  const std::vector<std::vector<std::string>> whole = PrintedPages();
  ASSERT_GE(whole.size(), 4u);
  const std::string count = std::to_string(whole.size());
  // Removing the whole printout means PageCount and PrintedPages below read only the range job.
  fs::remove(Pdf());
  PrintPages(2, 3);
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(PageCount(), 2);
  const std::vector<std::vector<std::string>> printed = PrintedPages();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], whole[1]);
  EXPECT_EQ(printed[1], whole[2]);
  EXPECT_EQ(printed[0].back(), "page 2 of " + count);
  EXPECT_EQ(printed[1].back(), "page 3 of " + count);
}

// Three numbered lines fill one page. A range of pages 2 to 5 finds nothing to print and says why.
// The current page is asked for with no page numbers and prints nothing, silently.
TEST_F(TPrintTest, PagesThatDoNotExistOrTheCurrentPagePrintNothing) {
  Open(NumberedLines(3));
  struct TCase {
    const char* Name;
    QPrinter::PrintRange Range;
    int From, To;
    std::vector<std::string> Told;
  };
  const TCase cases[] = {
      {"past the end",
       QPrinter::PageRange,
       2,
       5,
       {"Nothing was printed: the document has 1 page."}},
      {"current page", QPrinter::CurrentPage, 0, 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The messages list is emptied on each pass, so each case is compared only with what it told
    // the user.
    Dialogs.Messages.clear();
    Print(c.Range, true, c.From, c.To);
    EXPECT_TRUE(Errors.empty());
    // Neither case removes the PDF, so its absence also proves the earlier case left none behind.
    EXPECT_FALSE(fs::exists(Pdf())) << "no job, not even an empty sheet";
    EXPECT_EQ(Dialogs.MessageTexts(), c.Told);
  }
}

TEST_F(TPrintTest, EveryPageNamesTheDocumentAndTheDateAtTheTopAndItsNumberAtTheFoot) {
  struct TCase {
    const char* Name;
    bool Untitled;
    std::string Shown;
  };
  for (const TCase& c :
       {TCase{"a scene", false, "print.pov"}, TCase{"untitled", true, "Untitled"}}) {
    SCOPED_TRACE(c.Name);
    fs::remove(Pdf());
    Open(NumberedLines(150));
    // "New1" opens an untitled document, and the numbered lines are typed into it, so the header
    // must fall back to "Untitled".
    if (c.Untitled) {
      Form->Entry("New1")->trigger();
      EXPECT_EQ(Form->Editor1.InsertText(NumberedLines(150)), ecOk);
    }
    Print(QPrinter::AllPages);
    // The expected date is the current locale's short form of today, the same form the header is
    // expected to end with.
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const std::vector<std::vector<std::string>> pages = PrintedPages();
    ASSERT_GE(pages.size(), 2u);
    for (size_t i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      EXPECT_TRUE(pages[i].front().starts_with(c.Shown)) << pages[i].front();
      EXPECT_TRUE(pages[i].front().ends_with(today.toStdString())) << pages[i].front();
      EXPECT_EQ(pages[i].back(),
                "page " + std::to_string(i + 1) + " of " + std::to_string(pages.size()));
    }
  }
}

TEST_F(TPrintTest, TheTextStandsFifteenMillimetresInAndTheUsersMarginsStay) {
  Open("sphere { 0, 1 }");
  Print(QPrinter::AllPages);
  // OfferedMargins collects the margins the printer holds at each print, so one entry is expected
  // after the first job, at the default 15 mm on every side.
  ASSERT_EQ(OfferedMargins.size(), 1u);
  EXPECT_EQ(OfferedMargins[0], QMarginsF(15, 15, 15, 15));
  // Where the first word of the text stands on the paper, in points.
  const std::string boxes = RunTool("pdftotext -bbox " + Quoted(Pdf()) + " -");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(boxes, m, std::regex(R"re(xMin="([\d.]+)"[^>]*>sphere<)re")))
      << boxes;
  // pdftotext gives xMin in points. At 72 points to the inch and 25.4 mm to the inch, an xMin of
  // 42.52 works out to 15.0 mm. A half-millimetre tolerance absorbs rounding in the glyph box.
  const double millimetres = std::stod(m[1]) / 72 * 25.4;
  EXPECT_NEAR(millimetres, 15, 0.5);
  // Margins set in the dialog are there the next time.
  Form->Printer().setPageMargins(QMarginsF(25, 20, 25, 20), QPageLayout::Millimeter);
  Print(QPrinter::AllPages);
  ASSERT_EQ(OfferedMargins.size(), 2u);
  EXPECT_EQ(OfferedMargins[1], QMarginsF(25, 20, 25, 20));
}

TEST_F(TPrintTest, PrintingToAFileOffersAPdfNamedAfterTheScene) {
  const std::string scene = Scene("ball.zrv");
  Start({scene});
  Print(QPrinter::AllPages, false);
  Form->Entry("New1")->trigger();
  EXPECT_EQ(Form->Editor1.InsertText("sphere { 0, 1 }"), ecOk);
  Print(QPrinter::AllPages, false);
  // A scene's PDF goes beside the scene with its extension replaced, and an untitled document's
  // PDF goes to the current directory as Untitled.pdf.
  EXPECT_EQ(OfferedFiles,
            (std::vector<std::string>{(Scenes() / "ball.pdf").string(),
                                      (fs::current_path() / "Untitled.pdf").string()}));
}

TEST_F(TPrintTest, ALongLineBreaksAtABlankNearThePageWidth) {
  // Words of five letters and a blank: there is always one near the page's edge.
  std::string line;
  std::vector<std::string> words;
  for (int i = 0; i < 60; ++i) {
    // Each word is four copies of a letter and a digit. For example, i = 0 gives "aaaa0" and i =
    // 27 gives "bbbb7", so every word is five characters.
    words.push_back(std::string(4, static_cast<char>('a' + i % 26)) + std::to_string(i % 10));
    line += (i > 0 ? " " : "") + words.back();
  }
  Open(line);
  Print(QPrinter::AllPages);
  const std::vector<std::string> rows = PrintedLines();
  ASSERT_GT(rows.size(), 1u);
  std::string joined;
  for (const std::string& row : rows) {
    // A row of k whole words joined by single blanks is 6k - 1 characters long, so its size modulo
    // 6 is 5. Three words give 17, and 17 % 6 = 5. A word split across rows would break this.
    EXPECT_EQ(row.size() % 6, 5u) << "whole words only: " << row;
    joined += (joined.empty() ? "" : " ") + row;
  }
  // Rejoining the rows with single blanks must rebuild the line, which proves every break fell on
  // a blank and nothing was dropped.
  EXPECT_EQ(joined, line);
}

TEST_F(TPrintTest, ThePrintDialogIsToldWhetherASelectionExistsAndCancellingPrintsNothing) {
  Open("abcdef\nghij");
  // Offered records whether the dialog was told a selection exists. It reads false before the
  // selection is set and true after. The test expects no PDF from these calls.
  Print(QPrinter::AllPages, false);
  Form->Editor1.SetSelection(1, 2, 2, 3, true);
  Print(QPrinter::Selection, false);
  EXPECT_EQ(Offered, (std::vector<bool>{false, true}));
  EXPECT_FALSE(fs::exists(Pdf())) << "a cancelled dialog starts no job";
  // With no answer installed, Print1Click itself must still start no job and raise no error.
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
    // Setting the editor's fixed font to bold must change the font embedded in the PDF, which
    // pdffonts lists by name. The regular case checks that "Bold" is absent.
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
    // The last line gets no newline, so the document holds exactly 200 lines and no empty 201st.
    bytes += expected.back() + (i < 200 ? "\n" : "");
  }
  Open(bytes);
  Print(QPrinter::AllPages);
  EXPECT_TRUE(Errors.empty());
  EXPECT_GT(PageCount(), 1);
  EXPECT_EQ(PrintedLines(), expected);
}

// A 300-letter line has no blank to break at, so it wraps by characters. The rows between "before"
// and "after" are the pieces of that line.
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
    // i + 2 < size skips the wide line's last row, which may be short. Every earlier row must be
    // as long as the first.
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
    // Errors is cleared each pass, so the failing case counts only its own error.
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
    // The override cursor must be gone after both the finished job and the failed one.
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
