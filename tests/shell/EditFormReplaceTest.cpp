// The Replace dialog as the user works it: Ctrl+R opens it over the editor, its access keys
// fill it in and press its buttons, and it stays open while the text changes. Whole words,
// which it shares with the Find dialog, is tried in the Find dialog too.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "EditFormFixture.h"
#include "FakeWorkProgress.h"
#include "TextRange.h"

namespace zrv::test {
namespace {

class TReplaceTest : public TEditFormTest {
 protected:
  // A scene with `bytes`, shown and active, the caret at its start.
  std::string OpenScene(const std::string& bytes) {
    const std::string path = Scene("replace.zrv", bytes);
    Start({path});
    Form->resize(700, 400);
    ShowActive();
    return path;
  }
  shell::TReplaceDlg* Dlg() const { return Form->ReplaceDlg.get(); }
  // Keys in the editor.
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Events();
    QTest::keyClick(Form->EditorWidget, key, mods);
    Events();
  }
  // Ctrl+R in the editor; the dialog comes up active.
  void OpenDialog() {
    Press(Qt::Key_R, Qt::ControlModifier);
    // An ASSERT here ends only this helper, not the test that called it, so the test goes on and
    // later steps may fail on a dialog that never came.
    ASSERT_NE(Dlg(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dlg()));
    Events();
  }
  // Keys in the active dialog, to the widget that has the focus. A button's access key
  // presses it and lets it go a moment later, when it acts; the key returns after that.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    // Keys go to the focused widget, as a real key press would, so an access key acts in the
    // dialog that holds the focus; the dialog itself takes them when nothing is focused.
    QTest::keyClick(focus != nullptr ? focus : Dlg(), key, mods);
    Events();
    QWidget* window = QApplication::activeWindow();
    // No active window leaves no button to wait for.
    if (window == nullptr) return;
    // The wait ends when no button in the active window is held down. qWaitFor gives up after its
    // default timeout, and the EXPECT then fails instead of the test hanging.
    EXPECT_TRUE(QTest::qWaitFor([window] {
      const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
      return std::none_of(buttons.begin(), buttons.end(),
                          [](const QAbstractButton* b) { return b->isDown(); });
    }));
    Events();
  }
  // The access key of a field, then the text typed over what it offers.
  void Type(Qt::Key field, const QString& text) {
    Key(field, Qt::AltModifier);
    // Each character goes as text with no key code, so a character that no key makes, such as the
    // arrow in AReplacementTheTextCannotHoldIsRefused, still reaches the field as typed text.
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                          Qt::NoModifier);
    Events();
  }
  void Fill(const QString& find, const QString& replacement) {
    // Alt+T is the find field and Alt+W the replacement field; every test fills the dialog through
    // these two keys.
    Type(Qt::Key_T, find);
    Type(Qt::Key_W, replacement);
  }
  TRange Selection() const { return SelectionOf(Form->Editor1); }
  // The main window active again, its editor focused.
  void BackToEditor() {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Events();
    Form->EditorWidget->setFocus();
    Events();
  }
  // Ctrl+S in the editor, after the dialog was left with Escape.
  void CloseAndSave() {
    Key(Qt::Key_Escape);
    // Dlg() is still read after Escape, so Escape hides the dialog but keeps the object for the
    // next OpenDialog.
    EXPECT_FALSE(Dlg()->isVisible());
    BackToEditor();
    Press(Qt::Key_S, Qt::ControlModifier);
  }
};

// TRange is {line, column, line, column}, the end one past the hit: after "sphere " (7 characters)
// the next ball runs from column 8 to 11, so {1, 8, 1, 12}. The first Alt+R only selects a hit;
// each later one replaces the selected hit and selects the next.
TEST_F(TReplaceTest, ReplaceSelectsAHitThenReplacesItAndSelectsTheNext) {
  struct TStep {
    const char* Text;
    TRange Selected;
  };
  struct TCase {
    const char* Why;
    bool Backward;
    TStep Steps[3];
    const char* Saved;
  };
  const TCase cases[] = {
      {"forward",
       false,
       {{"ball ball ball", {1, 1, 1, 5}},
        {"sphere ball ball", {1, 8, 1, 12}},
        {"sphere sphere ball", {1, 15, 1, 19}}},
       "sphere sphere ball\n"},
      {"backward, from the end of the line",
       true,
       {{"ball ball ball", {1, 11, 1, 15}},
        {"ball ball sphere", {1, 6, 1, 10}},
        {"ball sphere sphere", {1, 1, 1, 5}}},
       "ball sphere sphere\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    const std::string path = OpenScene("ball ball ball\n");
    // End puts the caret after the last ball, so the backward search meets it first, at {1, 11, 1,
    // 15}.
    if (c.Backward) Press(Qt::Key_End);
    OpenDialog();
    Fill("ball", "sphere");
    // Alt+B turns the direction to backward before the first Replace press.
    if (c.Backward) Key(Qt::Key_B, Qt::AltModifier);
    for (const TStep& step : c.Steps) {
      // Alt+R is the Replace button.
      Key(Qt::Key_R, Qt::AltModifier);
      EXPECT_EQ(Form->Editor1.GetLine(1), step.Text);
      EXPECT_EQ(Selection(), step.Selected);
    }
    EXPECT_TRUE(Dlg()->isVisible()) << "the dialog stays for the next step";
    EXPECT_FALSE(Form->Editor1.HideSelection()) << "the hit shows while the dialog has the focus";
    EXPECT_TRUE(Dialogs.Messages.empty());
    CloseAndSave();
    EXPECT_TRUE(Form->Editor1.HideSelection());
    EXPECT_EQ(Get(path), c.Saved);
    // The window goes at the end of each case, so the next case opens the scene afresh, with no
    // selection and no dialog left from the case before.
    Form.reset();
  }
}

// Worked counts in "ball balls\nBall #declare ball_r\n": any case finds ball, balls, Ball and
// ball_r, 4; match case drops Ball, 3; whole words drops balls and ball_r, so the underscore
// counts as part of a word, 2; both together leave only the first ball, 1.
TEST_F(TReplaceTest, ReplaceAllCountsTheReplacementsByTheOptionsAndOneUndoTakesThemBack) {
  struct TCase {
    const char* Why;
    std::vector<Qt::Key> Switches;  // access keys pressed with Alt
    const char* After;
    const char* Message;
  };
  const char* before = "ball balls\nBall #declare ball_r\n";
  const TCase cases[] = {
      {"any case, in words", {}, "orb orbs\norb #declare orb_r\n", "4 replacements"},
      {"match case", {Qt::Key_M}, "orb orbs\nBall #declare orb_r\n", "3 replacements"},
      {"whole words", {Qt::Key_O}, "orb balls\norb #declare ball_r\n", "2 replacements"},
      {"match case, whole words", {Qt::Key_M, Qt::Key_O}, "orb balls\nBall #declare ball_r\n",
       "1 replacement"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    Dialogs.Messages.clear();
    const std::string path = OpenScene(before);
    OpenDialog();
    Fill("ball", "orb");
    // Alt+M is Match case and Alt+O Whole words; each press turns its switch on in the new
    // window's dialog.
    for (const Qt::Key key : c.Switches)
      Key(key, Qt::AltModifier);
    // Alt+A is Replace All; its count comes as one Information message, "1 replacement" in the
    // singular.
    Key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{c.Message});
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Information");
    CloseAndSave();
    EXPECT_EQ(Get(path), c.After);
    Press(Qt::Key_Z, Qt::ControlModifier);
    // The text came from the file and nothing else was typed into the editor, so no undo left
    // after one Ctrl+Z shows the whole Replace All is a single step.
    EXPECT_FALSE(Form->Editor1.CanUndo()) << "one step";
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Get(path), before);
    Form.reset();
  }
}

TEST_F(TReplaceTest, LinesSelectedAreTheScopeOfReplaceAll) {
  const std::string path = OpenScene("ball\nball\nball\nball\n");
  Press(Qt::Key_Down);
  Press(Qt::Key_Down, Qt::ShiftModifier);
  Press(Qt::Key_Down, Qt::ShiftModifier);
  OpenDialog();
  EXPECT_TRUE(Dlg()->SelectionOnly->isChecked()) << "lines selected: the selection only";
  Fill("ball", "box");
  // With the selection as the scope only Replace All acts; Find next and Replace are off.
  EXPECT_FALSE(Dlg()->FindNextButton->isEnabled());
  EXPECT_FALSE(Dlg()->ReplaceButton->isEnabled());
  Key(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"2 replacements"});
  EXPECT_EQ(Selection(), (TRange{2, 1, 4, 1})) << "the selection covers the replaced text";
  CloseAndSave();
  EXPECT_EQ(Get(path), "ball\nbox\nbox\nball\n");

  // Without a selection there is nothing to replace in, and the user is told so.
  Press(Qt::Key_Home, Qt::ControlModifier);
  Dialogs.Messages.clear();
  OpenDialog();
  EXPECT_TRUE(Dlg()->EntireText->isChecked());
  // The fields keep "ball" and "box" from the first run; Alt+S picks the selection scope anyway,
  // so Replace All has nothing to work in and says so, and the text stays as saved.
  Key(Qt::Key_S, Qt::AltModifier);
  Key(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{std::string(shell::kNoSelectionToReplaceIn)});
  EXPECT_EQ(Text(), "ball\nbox\nbox\nball\n");
}

TEST_F(TReplaceTest, ATextNotThereIsReportedAsFindReportsItAndNothingChanges) {
  OpenScene("alpha beta\n");
  OpenDialog();
  Fill("delta", "gamma");
  // Alt+N is Find next; each of the three buttons reports an absent text with the same words Find
  // uses.
  for (const Qt::Key button : {Qt::Key_N, Qt::Key_R, Qt::Key_A}) {
    Dialogs.Messages.clear();
    Key(button, Qt::AltModifier);
    EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"Search string 'delta' not found"});
    EXPECT_EQ(Text(), "alpha beta\n");
  }
  // Match case: only the other case is there.
  Type(Qt::Key_T, "BETA");
  Key(Qt::Key_M, Qt::AltModifier);
  Dialogs.Messages.clear();
  Key(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"Search string 'BETA' not found"});
  EXPECT_FALSE(Form->Editor1.Modified());
}

// Escape during a long Replace All: what it replaced stays and is told; when that is
// nothing, it says nothing, not "not found".
TEST_F(TReplaceTest, AStoppedReplaceAllTellsOnlyWhatItReplaced) {
  // 40000 lines give the Replace All enough work to report progress more than once.
  constexpr int kLines = 40000;
  for (const bool hitsOnEveryLine : {true, false}) {
    SCOPED_TRACE(hitsOnEveryLine ? "hits on every line" : "one hit, on the last line");
    std::string bytes;
    for (int k = 0; k < kLines; ++k)
      bytes += hitsOnEveryLine || k + 1 == kLines ? "ball\n" : "cube\n";
    Dialogs.Messages.clear();
    OpenScene(bytes);
    OpenDialog();
    Fill("ball", "orb");
    TFakeWorkProgress progress;
    // The progress object ends the run at its second update, as Escape does.
    progress.StopAtUpdate = 2;
    Key(Qt::Key_A, Qt::AltModifier);
    const std::string text = Text();
    int replaced = 0;
    // Counting "orb" gives how many were replaced before the stop; more than none and fewer than
    // every line shows it stopped part way.
    for (size_t at = text.find("orb"); at != std::string::npos; at = text.find("orb", at + 1))
      ++replaced;
    if (hitsOnEveryLine) {
      EXPECT_GT(replaced, 0);
      EXPECT_LT(replaced, kLines);
      EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{std::to_string(replaced) +
                                                                 " replacements"});
    } else {
      // The one hit is on the last line, past the point where the run was stopped, so nothing
      // changed and no message comes at all.
      EXPECT_EQ(replaced, 0);
      EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{});
      EXPECT_FALSE(Form->Editor1.Modified());
    }
    Form.reset();
  }
}

TEST_F(TReplaceTest, TheDialogSharesItsSearchWithF3AndKeepsItsFields) {
  OpenScene("beta Beta beta \n");
  OpenDialog();
  Fill("beta", "pi");
  Key(Qt::Key_M, Qt::AltModifier);
  Key(Qt::Key_N, Qt::AltModifier);  // Find next
  // Match case is on, so from the start Find next takes the first "beta", {1, 1, 1, 5}.
  EXPECT_EQ(Selection(), (TRange{1, 1, 1, 5}));
  Key(Qt::Key_Escape);
  BackToEditor();
  // F3 goes on with the search the Replace dialog left, passing Beta at column 6 for the "beta" at
  // column 11.
  Press(Qt::Key_F3);
  EXPECT_EQ(Selection(), (TRange{1, 11, 1, 15})) << "F3 goes on with the case matched";
  // The Find dialog's fields show the same search, CheckBox1 being its Match case.
  EXPECT_EQ(Form->FindDlg->Edit1->text().toStdString(), "beta");
  EXPECT_TRUE(Form->FindDlg->CheckBox1->isChecked());

  Press(Qt::Key_End);  // no word at the caret
  OpenDialog();
  // With no word at the caret to offer, the dialog comes back with the fields it had.
  EXPECT_EQ(Dlg()->FindEdit->text().toStdString(), "beta") << "the last search";
  EXPECT_EQ(Dlg()->ReplaceEdit->text().toStdString(), "pi");
  EXPECT_TRUE(Dlg()->MatchCase->isChecked());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(TReplaceTest, TheUserEditsWhileTheDialogIsOpen) {
  OpenScene("one\n");
  OpenDialog();
  // The dialog is filled before the text holds any "two".
  Fill("two", "three");
  BackToEditor();
  Press(Qt::Key_End);
  QTest::keyClicks(Form->EditorWidget, " two two");
  Events();
  EXPECT_EQ(Text(), "one two two\n");
  EXPECT_TRUE(Dlg()->isVisible()) << "not modal";
  // The dialog is made active again by hand; Replace All then works on the text typed while it was
  // open.
  Dlg()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Dlg()));
  Events();
  Key(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Text(), "one three three\n");
  EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"2 replacements"});
}

// Each file holds its text in the form the expected message names, Windows-1252 in the first and
// UTF-8 bytes in the second, and each replacement is one character that form cannot hold.
TEST_F(TReplaceTest, AReplacementTheTextCannotHoldIsRefused) {
  struct TCase {
    const char* Why;
    const char* File;
    QString Replacement;
    const char* Where;
  };
  const TCase cases[] = {
      {"an arrow in a Windows-1252 text", "ab ab\n", QStringLiteral("\u2192"),
       "the editor's character set (Windows-1252)"},
      {"an e acute in a text kept as UTF-8 bytes", "\xCE\xB1 ab\n", QStringLiteral("\u00e9"),
       "this file, which is kept as UTF-8 bytes"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    OpenScene(c.File);
    Dialogs.Messages.clear();  // what the open said about the file
    OpenDialog();
    Fill("ab", c.Replacement);
    Key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    // The message need only contain this sentence; more may come around it.
    EXPECT_NE(Dialogs.Messages[0].Text.find("The replacement text has 1 character that cannot be "
                                            "held in " +
                                            std::string(c.Where)),
              std::string::npos)
        << Dialogs.Messages[0].Text;
    // Refused means the text and its modified flag stay as opened.
    EXPECT_EQ(Text(), c.File);
    EXPECT_FALSE(Form->Editor1.Modified());
    Form.reset();
  }
}

TEST_F(TReplaceTest, AReplaceAllTheUserDeclinesForTheUndoHistoryChangesAndReportsNothing) {
  // One MiB of undo history against 100000 lines of "ball N" makes Replace All ask a Yes/No
  // question about the history before it changes anything.
  Settings("[ZRVEdit]\nUndoHistoryMiB=1\n");
  std::string lines;
  for (int i = 0; i < 100000; ++i)
    lines += "ball " + std::to_string(i) + "\n";
  OpenScene(lines);
  Dialogs.Messages.clear();
  // The scripted No answers that question.
  Dialogs.MessageAnswers = {shell::TMsgAnswer::No};
  OpenDialog();
  Fill("ball", "sphere");
  Key(Qt::Key_A, Qt::AltModifier);
  ASSERT_EQ(Dialogs.Messages.size(), 1u) << "the question alone, no count, no \"not found\"";
  EXPECT_EQ(Dialogs.Messages[0].Buttons, shell::TMsgButtons::YesNo);
  EXPECT_FALSE(Form->Editor1.Modified());
  EXPECT_EQ(Form->Editor1.GetLine(1), "ball 0");
}

TEST_F(TReplaceTest, CtrlROrCtrlHOpensTheDialogUnlessWordStarTakesTheKey) {
  OpenScene("a\nb\nc\n");
  for (const Qt::Key key : {Qt::Key_R, Qt::Key_H}) {
    Press(key, Qt::ControlModifier);
    ASSERT_NE(Dlg(), nullptr);
    EXPECT_TRUE(Dlg()->isVisible());
    // Hidden by hand, so the next key must open it anew from the editor.
    Dlg()->hide();
    BackToEditor();
  }
  // With WordStar commands on, the keys go to the editor instead: from (2, 1) Ctrl+H deletes the
  // line end before the caret, joining b onto a, and Ctrl+R pages up, so "a\nb\nc\n" becomes
  // "ab\nc\n" and the dialog stays hidden.
  Form->Entry("WordStarCommands1")->trigger();
  Press(Qt::Key_Down);
  Press(Qt::Key_H, Qt::ControlModifier);  // WordStar: backspace
  Press(Qt::Key_R, Qt::ControlModifier);  // WordStar: page up
  EXPECT_FALSE(Dlg()->isVisible());
  EXPECT_EQ(Text(), "ab\nc\n");
}

// --- Whole words in the Find dialog ---------------------------------------------------------

TEST_F(TReplaceTest, FindWithWholeWordsSkipsTheTextInsideLongerWords) {
  // Whole words finds ball at columns 7 to 10 and 19 to 22, passing balls and ball_r, which hold
  // it inside longer words.
  OpenScene("balls ball ball_r ball\n");
  // The dialog filled in through its keys while it is shown, as the user does.
  Dialogs.ModalAnswer = [this](QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowActive(&dialog)) return int(QDialog::Rejected);
    Events();
    Type(Qt::Key_S, "ball");
    Key(Qt::Key_O, Qt::AltModifier);
    Key(Qt::Key_Return);
    return dialog.result();
  };
  Press(Qt::Key_F, Qt::ControlModifier);
  // CheckBox3 is the Find dialog's Whole words switch, set by the Alt+O above.
  EXPECT_TRUE(Form->FindDlg->CheckBox3->isChecked());
  EXPECT_EQ(Selection(), (TRange{1, 7, 1, 11}));
  BackToEditor();
  Press(Qt::Key_F3);
  EXPECT_EQ(Selection(), (TRange{1, 19, 1, 23})) << "F3 skips ball_r too";
  Press(Qt::Key_F3);
  EXPECT_EQ(Selection(), (TRange{1, 7, 1, 11})) << "round the text, past balls";
  EXPECT_EQ(Form->NoticePanel->text().toStdString(), "Search wrapped to the top");
  EXPECT_TRUE(Dialogs.Messages.empty());
}

}  // namespace
}  // namespace zrv::test
