// The main window's Search menu: find, find next and go to line.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <functional>
#include <string>
#include <vector>

#include "EditFormFixture.h"
#include "FakeWorkProgress.h"
#include "TextRange.h"

namespace zrv::test {
namespace {

using shell::TMsgButtons;

// The find dialog as the user leaves it.
struct TFind {
  // Cases give these in order, {text, backward, match case, whole text}, so {"beta", true}
  // searches backward in any case from the caret. Global is the dialog's CheckBox2, labelled Whole
  // text.
  std::string Text;
  bool Backward = false;
  bool MatchCase = false;
  bool Global = false;
};

// Most tests here call the form's click handlers directly and script the dialogs, so no window
// need be shown; those that press keys show the window first.
class TSearchTest : public TEditFormTest {
 protected:
  // Starts with `text` and the caret at (line, col).
  void StartWith(const std::string& text, int32_t line = 1, int32_t col = 1) {
    Start();
    EXPECT_EQ(Form->Editor1.InsertText(text), ecOk);
    // The caret is placed once the text is in, so every search starts from (line, col).
    Form->Editor1.SetCaretPosition(line, col);
  }
  // Fills in the find dialog as the user would and presses OK.
  void AnswerFind(const TFind& find) {
    // The answer stays with the fixture and runs each time the find dialog is shown modally, until
    // another replaces it; find is captured by value, so the caller's TFind may go out of scope
    // before that.
    Dialogs.ModalAnswer = [find](QDialog& dialog) {
      auto& dlg = dynamic_cast<shell::TFindDlg&>(dialog);
      dlg.Edit1->setText(QString::fromStdString(find.Text));
      (find.Backward ? dlg.RadioButton2 : dlg.RadioButton1)->setChecked(true);
      dlg.CheckBox1->setChecked(find.MatchCase);
      dlg.CheckBox2->setChecked(find.Global);
      // Accepted is OK, which starts the search with these fields.
      return int(QDialog::Accepted);
    };
  }
  // The selection, or the caret as an empty range.
  TRange Selection() const { return SelectionOf(Form->Editor1); }
  std::string Notice() const { return Form->NoticePanel->text().toStdString(); }
  TRange Caret() const {
    int32_t col = 0;
    // GetCaretPosition returns the line and writes the column into col.
    const int32_t line = Form->Editor1.GetCaretPosition(col);
    return {line, col, line, col};
  }
};

constexpr const char* kText = "alpha beta alpha\nBeta gamma\n";

// --- The menu ---------------------------------------------------------------------------------

TEST_F(TSearchTest, OpeningTheMenuEnablesItsEntriesByTheTextAndTheLastSearch) {
  // The three text entries need text; Find next needs text and a last search, so only the fourth
  // case enables it.
  struct TCase {
    const char* Text;
    const char* FindText;
    bool TextEntries;  // Find1, Replace1, GotoLine1
    bool FindNext;
  };
  const TCase cases[] = {
      {"", "", false, false},
      {"", "alpha", false, false},
      {"alpha", "", true, false},
      {"alpha", "beta", true, true},
  };
  for (const TCase& c : cases) {
    Start();
    EXPECT_EQ(Form->Editor1.InsertText(c.Text), ecOk);
    Form->FindDlg->Edit1->setText(QString::fromUtf8(c.FindText));
    // The opposite of the expected states first, so that every one must be set.
    for (const char* name : {"Find1", "Replace1", "GotoLine1"})
      Form->Entry(name)->setEnabled(!c.TextEntries);
    Form->Entry("FindNext1")->setEnabled(!c.FindNext);
    // Search1Click is the update run when the Search menu opens; it must set every entry both
    // ways.
    Form->Search1Click();
    const std::string where = std::string("text \"") + c.Text + "\", find \"" + c.FindText + "\"";
    for (const char* name : {"Find1", "Replace1", "GotoLine1"})
      EXPECT_EQ(Form->Entry(name)->isEnabled(), c.TextEntries) << name << " with " << where;
    EXPECT_EQ(Form->Entry("FindNext1")->isEnabled(), c.FindNext) << "FindNext1 with " << where;
  }
}

// Emitting aboutToShow is what opening the menu does, so this shows the update is tied to the menu
// and not only called directly.
TEST_F(TSearchTest, OpeningTheMenuRunsTheUpdate) {
  StartWith("alpha");
  Form->FindDlg->Edit1->setText("alpha");
  ASSERT_FALSE(Form->Entry("FindNext1")->isEnabled());
  emit Form->Menu("Search1")->aboutToShow();
  EXPECT_TRUE(Form->Entry("Find1")->isEnabled());
  EXPECT_TRUE(Form->Entry("FindNext1")->isEnabled());
}

// --- Find ---------------------------------------------------------------------------------------

TEST_F(TSearchTest, FindSelectsTheHitByTheDialogsOptions) {
  // From (1, 2), inside the first alpha, forward finds the second alpha at column 12; backward
  // with match case from (2, 11) passes Beta for beta at {1, 7, 1, 11}; the whole-text cases
  // ignore the caret and take the first hit, or for backward the last, which for beta is Beta at
  // (2, 1).
  struct TCase {
    const char* Why;
    TFind Find;
    int32_t CaretLine, CaretCol;
    TRange Hit;
  };
  const TCase cases[] = {
      {"forward, any case", {"BETA"}, 1, 1, {1, 7, 1, 11}},
      {"forward from the caret", {"alpha"}, 1, 2, {1, 12, 1, 17}},
      {"match case skips the other case", {"Beta", false, true}, 1, 1, {2, 1, 2, 5}},
      {"backward from the caret", {"alpha", true}, 2, 5, {1, 12, 1, 17}},
      {"backward, match case", {"beta", true, true}, 2, 11, {1, 7, 1, 11}},
      {"global starts at the text's start", {"alpha", false, false, true}, 2, 5, {1, 1, 1, 6}},
      {"global backward starts at the text's end", {"beta", true, false, true}, 1, 1, {2, 1, 2, 5}},
  };
  for (const TCase& c : cases) {
    Dialogs.Messages.clear();
    StartWith(kText, c.CaretLine, c.CaretCol);
    AnswerFind(c.Find);
    Form->Find1Click();
    // ModalRuns names each dialog run modally, the find dialog as FindDlg.
    EXPECT_EQ(Dialogs.ModalRuns.back(), "FindDlg") << c.Why;
    EXPECT_EQ(Selection(), c.Hit) << c.Why;
    EXPECT_TRUE(Dialogs.Messages.empty()) << c.Why;
    EXPECT_EQ(Text(), "alpha beta alpha\nBeta gamma\n") << c.Why;
  }
}

// Match case with BETA fails both over the whole text and from the caret round it; each failure
// gives one Information box with OK, and caret and notice stay as they were.
TEST_F(TSearchTest, ATextNotFoundIsReportedAndNothingMoves) {
  struct TCase {
    const char* Why;
    TFind Find;
    int32_t CaretLine, CaretCol;
  };
  const TCase cases[] = {
      {"not in the text", {"delta"}, 1, 1},
      {"not in the text, searching backward", {"delta", true}, 2, 3},
      {"only in the other case", {"BETA", false, true, true}, 1, 1},
      {"only in the other case, from the caret round the text", {"BETA", false, true}, 2, 3},
  };
  for (const TCase& c : cases) {
    Dialogs.Messages.clear();
    StartWith(kText, c.CaretLine, c.CaretCol);
    AnswerFind(c.Find);
    Form->Find1Click();
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << c.Why;
    EXPECT_EQ(Dialogs.Messages[0].Text, "Search string '" + c.Find.Text + "' not found") << c.Why;
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Information") << c.Why;
    EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::Ok) << c.Why;
    EXPECT_EQ(Selection(), (TRange{c.CaretLine, c.CaretCol, c.CaretLine, c.CaretCol})) << c.Why;
    EXPECT_EQ(Notice(), "") << c.Why;
  }
}

// Escape during a long search: no "not found", no search round from the other end, and
// caret and selection stay.
TEST_F(TSearchTest, ASearchTheUserStopsSaysNothingAndMovesNothing) {
  // "delta" is not there, so a search left to finish would end with a "not found" box;
  // StopAtUpdate = 1 ends it at the first progress update.
  std::string text;
  for (int k = 0; k < 40000; ++k)
    text += "alpha beta\n";
  StartWith(text, 2, 1);
  TFakeWorkProgress progress;
  progress.StopAtUpdate = 1;
  AnswerFind({"delta"});
  Form->Find1Click();
  EXPECT_EQ(progress.Begins.size(), 1u);
  EXPECT_EQ(progress.Updates.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Selection(), (TRange{2, 1, 2, 1}));
  EXPECT_EQ(Notice(), "");
}

// Forward from (2, 1) no alpha follows, so the search goes on from the top to {1, 1, 1, 6};
// backward from (1, 5) no gamma comes before; with the caret at (2, 7), inside gamma, the hit is
// found only after wrapping to the top.
TEST_F(TSearchTest, PastTheLastHitTheSearchGoesOnFromTheOtherEndAndSaysSo) {
  struct TCase {
    const char* Why;
    TFind Find;
    int32_t CaretLine, CaretCol;
    TRange Hit;
    const char* Notice;
  };
  const TCase cases[] = {
      {"forward, only before the caret",
       {"alpha"},
       2,
       1,
       {1, 1, 1, 6},
       "Search wrapped to the top"},
      {"backward, only after the caret",
       {"gamma", true},
       1,
       5,
       {2, 6, 2, 11},
       "Search wrapped to the bottom"},
      {"forward, the caret inside the only hit",
       {"gamma"},
       2,
       7,
       {2, 6, 2, 11},
       "Search wrapped to the top"},
      {"forward, a hit after the caret: no wrap", {"beta"}, 1, 1, {1, 7, 1, 11}, ""},
  };
  for (const TCase& c : cases) {
    Dialogs.Messages.clear();
    StartWith(kText, c.CaretLine, c.CaretCol);
    AnswerFind(c.Find);
    Form->Find1Click();
    EXPECT_EQ(Selection(), c.Hit) << c.Why;
    EXPECT_TRUE(Dialogs.Messages.empty()) << c.Why << ": no question, no message box";
    Events();  // the status report after the search must not take the notice away
    EXPECT_EQ(Notice(), c.Notice) << c.Why;
  }
}

TEST_F(TSearchTest, F3AndShiftF3WrapRoundTheTextAndTheNoticeGoesWhenTheCaretMoves) {
  // In "one two\nthree two\nfour\n" two lies at {1, 5, 1, 8} and {2, 7, 2, 10}; from (2, 1) Find
  // takes the second.
  Start({Scene("words.zrv", "one two\nthree two\nfour\n")});
  Form->resize(900, 500);  // room on the status line for the notice
  ShowActive();
  Form->Editor1.SetCaretPosition(2, 1);
  AnswerFind({"two"});
  ASSERT_EQ(ChooseFromMenu(Qt::Key_S, Qt::Key_F), "");  // Search, Find
  ASSERT_EQ(Selection(), (TRange{2, 7, 2, 10}));
  EXPECT_EQ(Notice(), "");
  struct TStep {
    Qt::KeyboardModifiers Modifiers;
    TRange Hit;
    const char* Notice;
  };
  // F3 from the last hit wraps to the first and says so; F3 again finds the second with no wrap,
  // and the notice goes; Shift+F3 goes back to the first, and Shift+F3 once more wraps to the
  // bottom.
  const TStep steps[] = {
      {Qt::NoModifier, {1, 5, 1, 8}, "Search wrapped to the top"},
      {Qt::NoModifier, {2, 7, 2, 10}, ""},
      {Qt::ShiftModifier, {1, 5, 1, 8}, ""},
      {Qt::ShiftModifier, {2, 7, 2, 10}, "Search wrapped to the bottom"},
  };
  for (const TStep& step : steps) {
    QTest::keyClick(Form->EditorWidget, Qt::Key_F3, step.Modifiers);
    Events();
    EXPECT_EQ(Selection(), step.Hit) << step.Notice;
    EXPECT_EQ(Notice(), step.Notice);
    const QLabel* notice = Form->NoticePanel;
    EXPECT_GE(notice->width(), notice->fontMetrics().horizontalAdvance(notice->text()))
        << "the notice is shown whole: " << step.Notice;
  }
  // Moving the caret away from the hit takes the notice off.
  QTest::keyClick(Form->EditorWidget, Qt::Key_Down);
  Events();
  EXPECT_EQ(Notice(), "") << "the caret moved on";
  EXPECT_TRUE(Dialogs.Messages.empty());
  // One modal run in all: F3 and Shift+F3 reuse the search without showing the dialog.
  EXPECT_EQ(Dialogs.ModalRuns.size(), 1u);
}

// --- What the dialog offers ------------------------------------------------------------------

TEST_F(TSearchTest, TheDialogOffersTheSelectionOrTheWordAtTheCaretOrTheLastSearch) {
  struct TCase {
    const char* Why;
    TRange Select;  // an empty range puts the caret there
    const char* Offered;
  };
  const TCase cases[] = {
      {"a selection on one line", {1, 7, 1, 13}, "beta a"},
      {"a selection over two lines: the word at the caret", {1, 12, 2, 3}, "Beta"},
      {"no selection: the word at the caret", {2, 8, 2, 8}, "gamma"},
      {"right after a word", {1, 11, 1, 11}, "beta"},
      {"no word at the caret: the last search", {3, 1, 3, 1}, "last"},
  };
  for (const TCase& c : cases) {
    // The added line of two spaces gives the case with no word at the caret.
    StartWith(std::string(kText) + "  \n", 1, 1);
    // Edit1's text is the last search, offered when nothing else is.
    Form->FindDlg->Edit1->setText("last");
    Form->Editor1.SetSelection(c.Select.Line1, c.Select.Col1, c.Select.Line2, c.Select.Col2, true);
    std::string offered;
    bool allSelected = false;
    Dialogs.ModalAnswer = [&](QDialog& dialog) {
      const QLineEdit* edit = dynamic_cast<shell::TFindDlg&>(dialog).Edit1;
      offered = edit->text().toStdString();
      allSelected = edit->selectedText() == edit->text();
      // Rejected, so only what was offered is checked and nothing is searched.
      return int(QDialog::Rejected);
    };
    Form->Find1Click();
    EXPECT_EQ(offered, c.Offered) << c.Why;
    EXPECT_TRUE(allSelected) << c.Why << ": typing replaces what is offered";
  }
}

TEST_F(TSearchTest, TheWholeTextSwitchIsNamedForWhatItDoes) {
  Start();
  // The label says Whole text while the object keeps the name CheckBox2, which the tests and
  // TFind.Global use.
  EXPECT_EQ(Form->FindDlg->CheckBox2->text().toStdString(), "&Whole text");
  EXPECT_EQ(Form->FindDlg->CheckBox2->objectName().toStdString(), "CheckBox2");
}

TEST_F(TSearchTest, ACharacterTheTextCannotHoldIsNotFoundEvenWhereAQuestionMarkIs) {
  // A pattern character the text's character set lacks must not turn into '?' and match "why?";
  // the search reports it not found instead.
  StartWith("why? \x80 5\n");
  AnswerFind({"\u2192", false, false, true});  // a right arrow has no byte in the text
  Form->Find1Click();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Search string '\u2192' not found");
  EXPECT_EQ(Selection(), (TRange{1, 1, 1, 1}));
  AnswerFind({"\u20ac 5", false, false, true});  // the euro sign is byte 0x80
  Form->Find1Click();
  // "why? " takes columns 1 to 5, so the byte is column 6, the space 7 and 5 column 8, giving {1,
  // 6, 1, 9}.
  EXPECT_EQ(Selection(), (TRange{1, 6, 1, 9}));
}

TEST_F(TSearchTest, AnEmptyPatternSaysNothingAndMovesNothing) {
  StartWith(kText, 1, 3);
  AnswerFind({""});
  // Find with an empty pattern and then Find next both do nothing; Find next does not even open
  // the dialog, as ModalRuns holds one run.
  Form->Find1Click();
  Form->FindNext1Click();
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Selection(), (TRange{1, 3, 1, 3}));
  EXPECT_EQ(Dialogs.ModalRuns, std::vector<std::string>{"FindDlg"});
}

TEST_F(TSearchTest, ACancelledDialogSearchesNothing) {
  StartWith(kText, 1, 3);
  Dialogs.ModalAnswer = [](QDialog& dialog) {
    // The field is changed but the dialog is cancelled, so the search must not run with what was
    // typed.
    dynamic_cast<shell::TFindDlg&>(dialog).Edit1->setText("delta");
    return int(QDialog::Rejected);
  };
  Form->Find1Click();
  EXPECT_EQ(Dialogs.ModalRuns, std::vector<std::string>{"FindDlg"});
  EXPECT_TRUE(Dialogs.Messages.empty()) << "a search for \"delta\" would have said so";
  EXPECT_EQ(Selection(), (TRange{1, 3, 1, 3}));
}

TEST_F(TSearchTest, TheDialogKeepsTheLastSearch) {
  StartWith(kText);
  AnswerFind({"Beta", true, true, true});
  Form->Find1Click();
  ASSERT_EQ(Selection(), (TRange{2, 1, 2, 5}));

  // The second run shows what the first one left, in the same dialog.
  TFind seen;
  // The dialog object is the form's own, so the second run must show the same one with the first
  // run's fields.
  const QDialog* first = Form->FindDlg.get();
  const QDialog* second = nullptr;
  Dialogs.ModalAnswer = [&](QDialog& dialog) {
    auto& dlg = dynamic_cast<shell::TFindDlg&>(dialog);
    second = &dialog;
    seen = {dlg.Edit1->text().toStdString(), dlg.RadioButton2->isChecked(),
            dlg.CheckBox1->isChecked(), dlg.CheckBox2->isChecked()};
    EXPECT_FALSE(dlg.RadioButton1->isChecked());
    return int(QDialog::Rejected);
  };
  Form->Find1Click();
  EXPECT_EQ(second, first);
  EXPECT_EQ(seen.Text, "Beta");
  EXPECT_TRUE(seen.Backward);
  EXPECT_TRUE(seen.MatchCase);
  EXPECT_TRUE(seen.Global);
}

// --- Find next -----------------------------------------------------------------------------------

TEST_F(TSearchTest, FindNextGoesOnFromTheCaretAfterAGlobalFind) {
  StartWith("alpha beta alpha\nalpha\n", 2, 3);
  AnswerFind({"alpha", false, false, true});
  Form->Find1Click();
  ASSERT_EQ(Selection(), (TRange{1, 1, 1, 6}));
  const size_t runs = Dialogs.ModalRuns.size();
  Form->FindNext1Click();
  EXPECT_EQ(Selection(), (TRange{1, 12, 1, 17})) << "not the first hit again";
  Form->FindNext1Click();
  EXPECT_EQ(Selection(), (TRange{2, 1, 2, 6}));
  EXPECT_TRUE(Dialogs.Messages.empty());
  Form->FindNext1Click();
  EXPECT_EQ(Selection(), (TRange{1, 1, 1, 6})) << "round to the start";
  EXPECT_EQ(Notice(), "Search wrapped to the top");
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Dialogs.ModalRuns.size(), runs) << "find next shows no dialog";
}

TEST_F(TSearchTest, FindNextKeepsDirectionAndCase) {
  // The line is 19 characters, so (1, 20) is its end; backward with match case takes the last
  // beta, {1, 16, 1, 20}, and Find next passes Beta at 6 and BETA at 11.
  StartWith("beta Beta BETA beta\n", 1, 20);
  AnswerFind({"beta", true, true, false});
  Form->Find1Click();
  ASSERT_EQ(Selection(), (TRange{1, 16, 1, 20}));
  Form->FindNext1Click();
  EXPECT_EQ(Selection(), (TRange{1, 1, 1, 5})) << "backward, skipping Beta and BETA";
  Form->FindNext1Click();
  EXPECT_EQ(Selection(), (TRange{1, 16, 1, 20})) << "round to the end, still skipping the others";
  EXPECT_EQ(Notice(), "Search wrapped to the bottom");
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(TSearchTest, TheFindNextEntryCarriesF3AndSearchesOn) {
  StartWith("one two one two\n");
  // Setting Edit1 gives a last search without running the dialog.
  Form->FindDlg->Edit1->setText("two");
  EXPECT_TRUE(Form->Entry("FindNext1")->shortcuts().contains(QKeySequence(Qt::Key_F3)));
  // The menu was never opened to run its update, and trigger does nothing on a disabled QAction,
  // so the entry is enabled by hand.
  Form->Entry("FindNext1")->setEnabled(true);
  Form->Entry("FindNext1")->trigger();
  // two stands at columns 5 to 7 and 13 to 15.
  EXPECT_EQ(Selection(), (TRange{1, 5, 1, 8}));
  Form->Entry("FindNext1")->trigger();
  EXPECT_EQ(Selection(), (TRange{1, 13, 1, 16}));
  EXPECT_TRUE(Dialogs.ModalRuns.empty());
}

TEST_F(TSearchTest, F3FindsTheNextHitRightAfterTheFirstFindThroughTheMenu) {
  Start({Scene("words.zrv", "one two one two\n")});
  ShowActive();
  AnswerFind({"two"});
  ASSERT_EQ(ChooseFromMenu(Qt::Key_S, Qt::Key_F), "");  // Search, Find
  ASSERT_EQ(Selection(), (TRange{1, 5, 1, 8}));
  // The first find went through the menu; F3 right after it must reach Find next and take the next
  // two.
  QTest::keyClick(Form->EditorWidget, Qt::Key_F3);
  Events();
  EXPECT_EQ(Selection(), (TRange{1, 13, 1, 16}));
  EXPECT_EQ(Dialogs.ModalRuns.size(), 1u) << "find next shows no dialog";
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// --- Context round the place jumped to ----------------------------------------------------------

TEST_F(TSearchTest, AHitOrALineJumpedToKeepsThreeRowsOfTextAboveAndBelowIt) {
  std::string lines;
  for (int i = 1; i <= 200; ++i)
    lines += "line " + std::to_string(i) + "\n";
  struct TCase {
    const char* Why;
    std::function<void()> Jump;
    int32_t Line;
  };
  const TCase cases[] = {
      {"Go to line, far down",
       [&] {
         Dialogs.InputAnswers = {"150"};
         Form->Entry("GotoLine1")->trigger();
       },
       150},
      {"Find, far down",
       [&] {
         AnswerFind({"line 120"});
         Form->Entry("Find1")->trigger();
       },
       120},
      {"Find backward, above the window",
       [&] {
         Form->Editor1.SetCaretPosition(190, 1);
         AnswerFind({"line 20", true});
         Form->Entry("Find1")->trigger();
       },
       20},
  };
  for (const TCase& c : cases) {
    Start({Scene("lines.zrv", lines)});
    ShowActive();
    // The menu's update runs first, since trigger does nothing on a disabled QAction and Jump
    // triggers the entries.
    Form->Search1Click();
    const int32_t rows = Form->Editor1.VisibleRows();
    // Seven rows is the least that holds the line with three rows on each side.
    ASSERT_GT(rows, 7) << "a window with room for the context";
    c.Jump();
    Events();
    int32_t col = 0;
    ASSERT_EQ(Form->Editor1.GetCaretPosition(col), c.Line) << c.Why;
    const int32_t top = Form->Editor1.TopLine();
    EXPECT_GE(c.Line - top, 3) << c.Why << ": rows above";
    EXPECT_GE(top + rows - 1 - c.Line, 3) << c.Why << ": rows below";
    EXPECT_TRUE(c.Line - top == 3 || top + rows - 1 - c.Line == 3)
        << c.Why << ": scrolled no further than it takes";
  }
}

// --- Go to line
// -----------------------------------------------------------------------------------

TEST_F(TSearchTest, GoToLineAsksForTheNumberWithTheRange) {
  StartWith("1\n2\n3\n4\n5", 2, 2);
  Dialogs.InputAnswers = {"4"};
  Form->GotoLine1Click();
  ASSERT_EQ(Dialogs.Inputs.size(), 1u);
  EXPECT_EQ(Dialogs.Inputs[0].Caption, "Go to Line Number");
  EXPECT_EQ(Dialogs.Inputs[0].Prompt, "Enter Line Number (1 to 5)");
  EXPECT_EQ(Dialogs.Inputs[0].Value, "1");
  EXPECT_EQ(Caret(), (TRange{4, 1, 4, 1}));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(TSearchTest, GoToLineTakesEveryLineOfTheText) {
  for (const int32_t line : {1, 3, 6}) {
    StartWith("abc\nabc\nabc\nabc\nabc\nabc", 2, 3);
    Dialogs.InputAnswers = {std::to_string(line)};
    Form->GotoLine1Click();
    EXPECT_EQ(Caret(), (TRange{line, 1, line, 1})) << line;
    EXPECT_FALSE(Form->Editor1.HasSelection()) << line;
  }
}

TEST_F(TSearchTest, GoToLinePassesOverWhatIsNoLineOfTheText) {
  // A number past the end is answered (EditFormFileLinesTest.cpp); these are passed over.
  const std::optional<std::string> answers[] = {"0", "99999999999", "-1", "abc",
                                                "2x", "", std::nullopt};
  // Each answer, from zero and an eleven-digit number to a sign, letters, trailing letters,
  // nothing and Cancel (nullopt), must leave the caret at (3, 2) with no message and no error.
  for (const std::optional<std::string>& answer : answers) {
    Dialogs.Messages.clear();
    // Errors is cleared with the messages, so each answer is judged on its own.
    Errors.clear();
    StartWith("1\n2\n3\n4\n5", 3, 2);
    Dialogs.InputAnswers = {answer};
    Form->GotoLine1Click();
    const std::string what = answer ? "\"" + *answer + "\"" : "Cancel";
    EXPECT_EQ(Caret(), (TRange{3, 2, 3, 2})) << what;
    EXPECT_TRUE(Dialogs.Messages.empty()) << what;
    EXPECT_TRUE(Errors.empty()) << what;
  }
}

TEST_F(TSearchTest, TheGoToLineEntryCarriesF4) {
  StartWith("1\n2\n3");
  // Once the menu's update has run, triggering the entry asks for the line, as F4 does.
  EXPECT_TRUE(Form->Entry("GotoLine1")->shortcuts().contains(QKeySequence(Qt::Key_F4)));
  Form->Search1Click();
  Dialogs.InputAnswers = {"3"};
  Form->Entry("GotoLine1")->trigger();
  EXPECT_EQ(Caret(), (TRange{3, 1, 3, 1}));
}

TEST_F(TSearchTest, F4GoesToALineWithoutTheMenuHavingBeenOpened) {
  // F4 must work whether the text came from a file or from typing, with the Search menu never
  // opened; with no text it asks nothing.
  struct TCase {
    const char* Why;
    std::function<void()> StartUp;
    bool Asked;
  };
  const TCase cases[] = {
      {"a file on the command line", [&] { Start({Scene("lines.zrv", "1\n2\n3\n4\n5")}); }, true},
      {"text typed after start-up",
       [&] {
         Start();
         ShowActive();
         // Each \r is a Return, so the typing makes the same five lines as the file.
         QTest::keyClicks(Form->EditorWidget, "1\r2\r3\r4\r5");
       },
       true},
      {"no text", [&] { Start(); }, false},
  };
  for (const TCase& c : cases) {
    Dialogs.Inputs.clear();
    c.StartUp();
    ShowActive();
    if (c.Asked) Form->Editor1.SetCaretPosition(2, 1);
    Events();
    Dialogs.InputAnswers = {"4"};
    QTest::keyClick(Form->EditorWidget, Qt::Key_F4);
    Events();
    EXPECT_EQ(Dialogs.Inputs.size(), c.Asked ? 1u : 0u) << c.Why;
    if (c.Asked) {
      EXPECT_EQ(Caret(), (TRange{4, 1, 4, 1})) << c.Why;
    }
  }
}

}  // namespace
}  // namespace zrv::test
