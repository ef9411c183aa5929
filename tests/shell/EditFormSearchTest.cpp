// The main window's Search menu: find, find next and go to line.
#include <QApplication>
#include <QMenu>
#include <functional>
#include <string>
#include <vector>

#include "EditFormFixture.h"

namespace zrv::test {
namespace {

using shell::TMsgButtons;

// The find dialog as the user leaves it.
struct TFind {
  std::string Text;
  bool Backward = false;
  bool MatchCase = false;
  bool Global = false;
};

// A selection or a caret: (Line1, Col1) to (Line2, Col2), the second end exclusive.
struct TRange {
  int32_t Line1, Col1, Line2, Col2;
  friend bool operator==(const TRange&, const TRange&) = default;
};

std::ostream& operator<<(std::ostream& out, const TRange& r) {
  return out << "(" << r.Line1 << "," << r.Col1 << ")-(" << r.Line2 << "," << r.Col2 << ")";
}

class TSearchTest : public TEditFormTest {
 protected:
  // Starts with `text` and the caret at (line, col).
  void StartWith(const std::string& text, int32_t line = 1, int32_t col = 1) {
    Start();
    EXPECT_EQ(Form->Editor1.InsertText(text), ecOk);
    Form->Editor1.SetCaretPosition(line, col);
  }
  // Fills in the find dialog as the user would and presses OK.
  void AnswerFind(const TFind& find) {
    Dialogs.ModalAnswer = [find](QDialog& dialog) {
      auto& dlg = dynamic_cast<shell::TFindDlg&>(dialog);
      dlg.Edit1->setText(QString::fromStdString(find.Text));
      (find.Backward ? dlg.RadioButton2 : dlg.RadioButton1)->setChecked(true);
      dlg.CheckBox1->setChecked(find.MatchCase);
      dlg.CheckBox2->setChecked(find.Global);
      return int(QDialog::Accepted);
    };
  }
  // The selection, or the caret as an empty range.
  TRange Selection() const {
    TRange r{};
    if (!Form->Editor1.GetSelection(r.Line1, r.Col1, r.Line2, r.Col2)) {
      r.Line1 = r.Line2 = Form->Editor1.GetCaretPosition(r.Col1);
      r.Col2 = r.Col1;
    }
    return r;
  }
  TRange Caret() const {
    int32_t col = 0;
    const int32_t line = Form->Editor1.GetCaretPosition(col);
    return {line, col, line, col};
  }
};

constexpr const char* kText = "alpha beta alpha\nBeta gamma\n";

// --- The menu ---------------------------------------------------------------------------------

TEST_F(TSearchTest, OpeningTheMenuEnablesItsEntriesByTheTextAndTheLastSearch) {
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
    Form->Search1Click();
    const std::string where = std::string("text \"") + c.Text + "\", find \"" + c.FindText + "\"";
    for (const char* name : {"Find1", "Replace1", "GotoLine1"})
      EXPECT_EQ(Form->Entry(name)->isEnabled(), c.TextEntries) << name << " with " << where;
    EXPECT_EQ(Form->Entry("FindNext1")->isEnabled(), c.FindNext) << "FindNext1 with " << where;
  }
}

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
    EXPECT_EQ(Dialogs.ModalRuns.back(), "FindDlg") << c.Why;
    EXPECT_EQ(Selection(), c.Hit) << c.Why;
    EXPECT_TRUE(Dialogs.Messages.empty()) << c.Why;
    EXPECT_EQ(Text(), "alpha beta alpha\nBeta gamma\n") << c.Why;
  }
}

TEST_F(TSearchTest, ATextNotFoundIsReportedAndNothingMoves) {
  struct TCase {
    const char* Why;
    TFind Find;
    int32_t CaretLine, CaretCol;
  };
  const TCase cases[] = {
      {"not in the text", {"delta"}, 1, 1},
      {"only before the caret", {"alpha", false}, 2, 1},
      {"only after the caret, searching backward", {"gamma", true}, 1, 5},
      {"only in the other case", {"BETA", false, true, true}, 1, 1},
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
  }
}

TEST_F(TSearchTest, ACharacterTheTextCannotHoldIsNotFoundEvenWhereAQuestionMarkIs) {
  StartWith("why? \x80 5\n");
  AnswerFind({"\u2192", false, false, true});  // a right arrow has no byte in the text
  Form->Find1Click();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Search string '\u2192' not found");
  EXPECT_EQ(Selection(), (TRange{1, 1, 1, 1}));
  AnswerFind({"\u20ac 5", false, false, true});  // the euro sign is byte 0x80
  Form->Find1Click();
  EXPECT_EQ(Selection(), (TRange{1, 6, 1, 9}));
}

TEST_F(TSearchTest, AnEmptyPatternSaysNothingAndMovesNothing) {
  StartWith(kText, 1, 3);
  AnswerFind({""});
  Form->Find1Click();
  Form->FindNext1Click();
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Selection(), (TRange{1, 3, 1, 3}));
  EXPECT_EQ(Dialogs.ModalRuns, std::vector<std::string>{"FindDlg"});
}

TEST_F(TSearchTest, ACancelledDialogSearchesNothing) {
  StartWith(kText, 1, 3);
  Dialogs.ModalAnswer = [](QDialog& dialog) {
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
  ASSERT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"Search string 'alpha' not found"})
      << "no wrapping round to the start";
  EXPECT_EQ(Selection(), (TRange{2, 1, 2, 6}));
  EXPECT_EQ(Dialogs.ModalRuns.size(), runs) << "find next shows no dialog";
}

TEST_F(TSearchTest, FindNextKeepsDirectionAndCase) {
  StartWith("beta Beta BETA beta\n", 1, 20);
  AnswerFind({"beta", true, true, false});
  Form->Find1Click();
  ASSERT_EQ(Selection(), (TRange{1, 16, 1, 20}));
  Form->FindNext1Click();
  EXPECT_EQ(Selection(), (TRange{1, 1, 1, 5})) << "backward, skipping Beta and BETA";
  Form->FindNext1Click();
  EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"Search string 'beta' not found"});
}

TEST_F(TSearchTest, TheFindNextEntryCarriesF3AndSearchesOn) {
  StartWith("one two one two\n");
  Form->FindDlg->Edit1->setText("two");
  EXPECT_TRUE(Form->Entry("FindNext1")->shortcuts().contains(QKeySequence(Qt::Key_F3)));
  Form->Entry("FindNext1")->setEnabled(true);
  Form->Entry("FindNext1")->trigger();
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
  QTest::keyClick(Form->EditorWidget, Qt::Key_F3);
  Events();
  EXPECT_EQ(Selection(), (TRange{1, 13, 1, 16}));
  EXPECT_EQ(Dialogs.ModalRuns.size(), 1u) << "find next shows no dialog";
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// --- Go to line -----------------------------------------------------------------------------------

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
  for (const std::optional<std::string>& answer : answers) {
    Dialogs.Messages.clear();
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
  EXPECT_TRUE(Form->Entry("GotoLine1")->shortcuts().contains(QKeySequence(Qt::Key_F4)));
  Form->Search1Click();
  Dialogs.InputAnswers = {"3"};
  Form->Entry("GotoLine1")->trigger();
  EXPECT_EQ(Caret(), (TRange{3, 1, 3, 1}));
}

TEST_F(TSearchTest, F4GoesToALineWithoutTheMenuHavingBeenOpened) {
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
