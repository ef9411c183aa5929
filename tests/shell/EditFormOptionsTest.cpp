// The main window's Edit menu, Options menu and status line.
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "EditFormFixture.h"
#include "IniFile.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

// Tests the main window's Edit menu enabling and commands, the Options entries for tab size and
// kind, font, backup, indentation, wrapping and WordStar keys, and the status line's panels.
// StartWith inserts text and drains events, so the menus reflect it before a test looks. Ini and
// WriteIni open the settings file anew on each call, so a test can plant a value such as 77 and
// then see whether the window wrote over it. TWordStarKeyTest adds a 200-line focused document,
// and TStatusTest adds a reader of the six status panels.
class TOptionsTest : public TEditFormTest {
 protected:
  // The clipboard is the desktop session's own and outlives the form, so it is cleared after every
  // test.
  ~TOptionsTest() override { QGuiApplication::clipboard()->clear(); }

  void StartWith(const std::string& text) {
    Start();
    // ecOk means the insert succeeded. The menus check below depends on the text being there.
    EXPECT_EQ(Form->Editor1.InsertText(text), ecOk);
    Form->Editor1.SetCaretPosition(1, 1);
    // The menus follow the text once the window has heard of the change.
    Events();
  }
  // The settings the window wrote, read anew from the file.
  std::string Ini(const std::string& key) const {
    return TIniFile(IniPath().string()).ReadString("ZRVEdit", key, "<none>");
  }
  void WriteIni(const std::string& key, const std::string& value) {
    TIniFile(IniPath().string()).WriteString("ZRVEdit", key, value);
  }
  static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
  int32_t CaretLine() const {
    int32_t col = 0;
    return Form->Editor1.GetCaretPosition(col);
  }
  bool Checked(const char* name) const { return Form->Entry(name)->isChecked(); }
  bool Enabled(const char* name) const { return Form->Entry(name)->isEnabled(); }
};

// --- The Edit menu ---------------------------------------------------------------------------

// Runs the Edit menu's update over documents with and without text, history, selection and
// clipboard text, and checks the entries named with `suffix`: "1" for the shown entries,
// "2" for their hidden second entries with the other keys.
void CheckEditMenu(const std::function<shell::TEditForm&()>& start, const std::string& suffix) {
  // One document state and clipboard, with the expected enabling of each entry.
  struct TCase {
    const char* Why;
    std::function<void(TQelTextFileEditor&)> Arrange;
    const char* Clipboard;  // null: empty
    bool SelectAll, Undo, Redo, CutCopy, Paste;
  };
  // For example, "typed text taken back" leaves an empty document with one redo step, so only Redo
  // is on.
  const TCase cases[] = {
      {"an empty document, an empty clipboard", [](TQelTextFileEditor&) {}, nullptr, false, false,
       false, false, false},
      {"an empty document, text on the clipboard", [](TQelTextFileEditor&) {}, "clip", false, false,
       false, false, true},
      {"typed text, no selection",
       [](TQelTextFileEditor& e) { EXPECT_EQ(e.InsertText("sphere"), ecOk); }, nullptr, true, true,
       false, false, false},
      {"typed text, selected",
       [](TQelTextFileEditor& e) {
         EXPECT_EQ(e.InsertText("sphere"), ecOk);
         e.SetSelection(1, 1, 1, 4, true);
       },
       "clip", true, true, false, true, true},
      {"typed text taken back",
       [](TQelTextFileEditor& e) {
         EXPECT_EQ(e.InsertText("sphere"), ecOk);
         e.Undo();
       },
       nullptr, false, false, true, false, false},
      {"all of an undone and redone text selected",
       [](TQelTextFileEditor& e) {
         EXPECT_EQ(e.InsertText("sphere"), ecOk);
         e.Undo();
         e.Redo();
         e.SelectAll(true);
       },
       nullptr, true, true, false, true, false},
  };
  for (const TCase& c : cases) {
    // start() gives a new form for each case, so history from earlier cases does not carry over.
    shell::TEditForm& form = start();
    c.Arrange(form.Editor1);
    if (c.Clipboard)
      QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Clipboard));
    else
      QGuiApplication::clipboard()->clear();
    // Delete1 is disabled by hand, so its expected state can only come from the update that
    // follows.
    form.Entry("Delete1")->setEnabled(false);
    // Edit1Click runs the menu's update directly, without showing the menu.
    form.Edit1Click();
    const auto enabled = [&](const char* base) {
      return form.Entry((base + suffix).c_str())->isEnabled();
    };
    // Select All and Delete are checked only in the run over the shown entries.
    if (suffix == "1") {
      EXPECT_EQ(form.Entry("SelectAll1")->isEnabled(), c.SelectAll) << c.Why;
      // Delete has something to delete wherever there is text, and nothing in an empty one.
      EXPECT_EQ(form.Entry("Delete1")->isEnabled(), c.SelectAll) << c.Why;
    }
    EXPECT_EQ(enabled("Undo"), c.Undo) << "Undo" << suffix << ": " << c.Why;
    EXPECT_EQ(enabled("Redo"), c.Redo) << "Redo" << suffix << ": " << c.Why;
    EXPECT_EQ(enabled("Cut"), c.CutCopy) << "Cut" << suffix << ": " << c.Why;
    EXPECT_EQ(enabled("Copy"), c.CutCopy) << "Copy" << suffix << ": " << c.Why;
    EXPECT_EQ(enabled("Paste"), c.Paste) << "Paste" << suffix << ": " << c.Why;
  }
}

TEST_F(TOptionsTest, TheEditMenuFollowsTextHistorySelectionAndClipboard) {
  CheckEditMenu([this]() -> shell::TEditForm& { return Start(); }, "1");
}

TEST_F(TOptionsTest, TheHiddenSecondEditEntriesAreEnabledWithTheirFirst) {
  CheckEditMenu([this]() -> shell::TEditForm& { return Start(); }, "2");
}

TEST_F(TOptionsTest, TheKeysOfTheHiddenEntriesReachTheirCommands) {
  Start();
  ShowActive();
  QTest::keyClicks(Form->EditorWidget, "ab");
  Events();
  ASSERT_EQ(Text(), "ab");
  // Alt+Backspace is Undo2's key; the editor's own table would take it for a command it
  // does not carry out.
  QTest::keyClick(Form->EditorWidget, Qt::Key_Backspace, Qt::AltModifier);
  Events();
  EXPECT_EQ(Text(), "");
  QTest::keyClick(Form->EditorWidget, Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
  Events();
  EXPECT_EQ(Text(), "ab") << "Shift+Alt+Backspace is Redo2's";
}

TEST_F(TOptionsTest, OpeningTheEditMenuRunsTheUpdate) {
  StartWith("sphere");
  Form->Editor1.SelectAll(true);
  // Copy1 is disabled by hand, so only the update that aboutToShow starts can turn it on again.
  Form->Entry("Copy1")->setEnabled(false);
  emit Form->Menu("Edit1")->aboutToShow();
  EXPECT_TRUE(Enabled("Copy1"));
  EXPECT_TRUE(Enabled("SelectAll1"));
}

TEST_F(TOptionsTest, TheEditCommandsDoWhatTheySay) {
  struct TCase {
    const char* Entry;
    std::function<void()> Arrange;
    std::string Text;
    std::string Clipboard;
  };
  // The Delete cases: at the caret (1,4) the space goes, giving "boxsphere". With 1,5 to 1,11
  // selected, "sphere" goes, leaving "box ". A Clipboard of "before" means the command left the
  // clipboard alone.
  const TCase cases[] = {
      {"Copy1", [this] { Form->Editor1.SetSelection(1, 1, 1, 4, true); }, "box sphere", "box"},
      {"Cut1", [this] { Form->Editor1.SetSelection(1, 1, 1, 5, true); }, "sphere", "box "},
      {"Paste1",
       [this] {
         QGuiApplication::clipboard()->setText("cone ");
         Form->Editor1.SetCaretPosition(1, 5);
       },
       "box cone sphere", "cone "},
      {"Delete1", [this] { Form->Editor1.SetCaretPosition(1, 4); }, "boxsphere", "before"},
      {"Delete1", [this] { Form->Editor1.SetSelection(1, 5, 1, 11, true); }, "box ", "before"},
      {"Undo1", [this] { EXPECT_EQ(Form->Editor1.InsertText("x"), ecOk); }, "box sphere", "before"},
      {"Redo1",
       [this] {
         EXPECT_EQ(Form->Editor1.InsertText("x"), ecOk);
         Form->Editor1.Undo();
       },
       "xbox sphere", "before"},
  };
  for (const TCase& c : cases) {
    StartWith("box sphere");
    QGuiApplication::clipboard()->setText("before");
    c.Arrange();
    // A disabled QAction ignores trigger(), so the update runs first and the assertion checks that
    // the entry can act.
    Form->Edit1Click();
    ASSERT_TRUE(Enabled(c.Entry)) << c.Entry;
    Form->Entry(c.Entry)->trigger();
    EXPECT_EQ(Text(), c.Text) << c.Entry;
    EXPECT_EQ(Clipboard(), c.Clipboard) << c.Entry;
    EXPECT_TRUE(Errors.empty()) << c.Entry;
  }
}

TEST_F(TOptionsTest, SelectAllSelectsTheWholeText) {
  StartWith("box\nsphere {}");
  Form->Editor1.SetCaretPosition(2, 3);
  Form->Entry("SelectAll1")->trigger();
  int32_t line1 = 0, col1 = 0, line2 = 0, col2 = 0;
  ASSERT_TRUE(Form->Editor1.GetSelection(line1, col1, line2, col2));
  EXPECT_EQ(line1, 1);
  EXPECT_EQ(col1, 1);
  EXPECT_EQ(line2, 2);
  // Column 10 is just past the 9 characters of "sphere {}": the end is exclusive.
  EXPECT_EQ(col2, 10);
  // No update runs between Select All and Copy here, so Copy1 is enabled by hand.
  Form->Entry("Copy1")->setEnabled(true);
  Form->Entry("Copy1")->trigger();
  EXPECT_EQ(Clipboard(), "box\nsphere {}");
}

// --- Tabs ---------------------------------------------------------------------------------------

TEST_F(TOptionsTest, TabSizeAsksWithTheCurrentSizeAndStoresWhatTheEditorTook) {
  Settings("[ZRVEdit]\nTabSize=8\n");
  Start();
  ASSERT_EQ(Form->Editor1.TabSize(), 8);
  struct TCase {
    std::optional<std::string> Answer;
    std::string Shown;   // the value the box offers
    int Editor;          // the size afterwards
  };
  // Shown is the size before each answer. "264" keeps its low eight bits, 264 - 256 = 8. "256"
  // gives 0, which the editor refuses, so 3 stays and is written.
  const TCase cases[] = {
      {"4", "8", 4},
      {"264", "4", 8},   // the low eight bits
      {"3", "8", 3},
      {"256", "3", 3},   // 0: refused by the editor, the old size kept and written
      {"+5", "3", 5},
  };
  for (const TCase& c : cases) {
    // 77 is planted before each case, so the stored value must come from this answer.
    WriteIni("TabSize", "77");
    Dialogs.Inputs.clear();
    Dialogs.InputAnswers = {c.Answer};
    Form->Entry("TabSize1")->trigger();
    ASSERT_EQ(Dialogs.Inputs.size(), 1u);
    EXPECT_EQ(Dialogs.Inputs[0].Caption, "Tab Size");
    EXPECT_EQ(Dialogs.Inputs[0].Prompt, "Enter Tab Size");
    EXPECT_EQ(Dialogs.Inputs[0].Value, c.Shown) << *c.Answer;
    EXPECT_EQ(Form->Editor1.TabSize(), c.Editor) << *c.Answer;
    EXPECT_EQ(Ini("TabSize"), std::to_string(c.Editor)) << *c.Answer;
  }
}

TEST_F(TOptionsTest, TabSizeCancelStoresTheSizeAndLettersStoreNothing) {
  Start();
  Dialogs.InputAnswers = {"6"};
  Form->TabSize1Click();
  ASSERT_EQ(Form->Editor1.TabSize(), 6);

  WriteIni("TabSize", "77");
  Dialogs.InputAnswers = {std::nullopt};
  Form->TabSize1Click();
  EXPECT_EQ(Form->Editor1.TabSize(), 6);
  // Cancel writes the current size, 6, over the planted 77.
  EXPECT_EQ(Ini("TabSize"), "6") << "Cancel writes the size as it is";

  // Answers that are not numbers, the empty one among them, neither change the editor nor write
  // the file.
  for (const char* letters : {"abc", "4x", "", "four"}) {
    WriteIni("TabSize", "77");
    Dialogs.InputAnswers = {letters};
    Form->TabSize1Click();
    EXPECT_EQ(Form->Editor1.TabSize(), 6) << '"' << letters << '"';
    EXPECT_EQ(Ini("TabSize"), "77") << '"' << letters << '"';
  }
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(TOptionsTest, ExactlyOneTabKindIsCheckedAndStored) {
  Start();
  struct TCase {
    const char* Entry;
    TTabType Type;
    const char* Stored;
  };
  // The same entry twice: retriggering the checked member of the exclusive group leaves it
  // checked.
  const TCase cases[] = {
      {"RealTabs1", ttReal, "Real"},   {"SmartTabs1", ttSmart, "Smart"},
      {"SmartTabs1", ttSmart, "Smart"},  // the checked one again stays checked
      {"FixedTabs1", ttFixed, "Fixed"}, {"RealTabs1", ttReal, "Real"},
  };
  for (const TCase& c : cases) {
    Form->Entry(c.Entry)->trigger();
    for (const char* name : {"FixedTabs1", "RealTabs1", "SmartTabs1"})
      EXPECT_EQ(Checked(name), std::string(name) == c.Entry) << name << " after " << c.Entry;
    EXPECT_EQ(Form->Editor1.TabType(), c.Type) << c.Entry;
    EXPECT_EQ(Ini("TabType"), c.Stored) << c.Entry;
  }
  // A choice of one, in plain words.
  QActionGroup* kinds = Form->Entry("RealTabs1")->actionGroup();
  ASSERT_NE(kinds, nullptr);
  EXPECT_TRUE(kinds->isExclusive());
  QStringList captions;
  for (const QAction* kind : kinds->actions()) captions << kind->text();
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Insert a &tab character"),
                                   QStringLiteral("Insert &spaces to the next tab stop"),
                                   QStringLiteral("&Align with the line above")}));
  // A new Start reads the stored kind, Real, back.
  Start();
  EXPECT_TRUE(Checked("RealTabs1")) << "the next start takes the stored kind";
  EXPECT_EQ(Form->Editor1.TabType(), ttReal);
}

// --- Font -----------------------------------------------------------------------------------------

TEST_F(TOptionsTest, TheFontDialogStartsFromTheEditorsFontAndTheChoiceIsStored) {
  Settings("[ZRVEdit]\nFontName=DejaVu Sans Mono\nFontSize=10\nFontStyle=Italic\n");
  Start();
  ASSERT_EQ(Form->Editor1.FixedFont().Name(), "DejaVu Sans Mono");
  const TFontDesc before = Form->Editor1.FixedFont().Font();

  Dialogs.FontAnswers = {TFontDesc{"DejaVu Sans Mono", 14, fsBold}};
  Form->Entry("Font1")->trigger();
  ASSERT_EQ(Dialogs.FontRequests.size(), 1u);
  // The dialog is offered the editor's font, with the size and style read from the settings.
  EXPECT_EQ(Dialogs.FontRequests[0], before);
  EXPECT_EQ(Dialogs.FontRequests[0].Size, 10);
  EXPECT_EQ(Dialogs.FontRequests[0].Style, fsItalic);
  EXPECT_EQ(Form->Editor1.FixedFont().Size(), 14);
  EXPECT_EQ(Form->Editor1.FixedFont().Style(), fsBold);
  EXPECT_EQ(Ini("FontName"), "DejaVu Sans Mono");
  EXPECT_EQ(Ini("FontSize"), "14");
  EXPECT_EQ(Ini("FontStyle"), "Bold");

  Start();
  EXPECT_EQ(Form->Editor1.FixedFont().Style(), fsBold) << "the next start is bold";
  EXPECT_EQ(Form->Editor1.FixedFont().Size(), 14);

  Dialogs.FontRequests.clear();
  // Style 0 is regular, stored as "Regular".
  Dialogs.FontAnswers = {TFontDesc{"DejaVu Sans Mono", 11, 0}};
  Form->Entry("Font1")->trigger();
  ASSERT_EQ(Dialogs.FontRequests.size(), 1u);
  EXPECT_EQ(Dialogs.FontRequests[0].Style, fsBold);
  EXPECT_EQ(Dialogs.FontRequests[0].Size, 14);
  EXPECT_EQ(Ini("FontStyle"), "Regular");
  EXPECT_EQ(Ini("FontSize"), "11");

  Start();
  EXPECT_EQ(Form->Editor1.FixedFont().Style(), 0) << "the next start is regular";
  EXPECT_EQ(Form->Editor1.FixedFont().Size(), 11);
  EXPECT_EQ(Form->Editor1.FixedFont().Name(), "DejaVu Sans Mono");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TOptionsTest, EveryFontStyleIsStoredByItsName) {
  Start();
  struct TCase {
    TFontStyles Style;
    const char* Stored;
  };
  const TCase cases[] = {{fsItalic, "Italic"},
                         {fsBold | fsItalic, "Bold Italic"},
                         {fsBold | fsUnderline, "Bold"},
                         {0, "Regular"}};
  for (const TCase& c : cases) {
    Dialogs.FontAnswers = {TFontDesc{"DejaVu Sans Mono", 9, c.Style}};
    Form->Font1Click();
    EXPECT_EQ(Ini("FontStyle"), c.Stored) << int(c.Style);
  }
}

TEST_F(TOptionsTest, ACancelledFontDialogChangesNothing) {
  Start();
  const TFontDesc before = Form->Editor1.FixedFont().Font();
  const std::string ini = Get(IniPath());
  // No font answer is queued, so the dialog is cancelled. The settings file must come out byte for
  // byte the same.
  Form->Entry("Font1")->trigger();
  EXPECT_EQ(Dialogs.FontRequests.size(), 1u);
  EXPECT_EQ(Form->Editor1.FixedFont().Font(), before);
  EXPECT_EQ(Get(IniPath()), ini);
  EXPECT_EQ(Ini("FontName"), "<none>");
}

// --- Switches ------------------------------------------------------------------------------------

TEST_F(TOptionsTest, BackupIndentationAndWrapFollowTheirEntries) {
  Start();
  struct TCase {
    const char* Entry;
    std::function<bool()> State;
    const char* Key;  // stored under; null: not stored
  };
  const TCase cases[] = {
      {"CreateBackupFile1", [this] { return Form->Editor1.MakeBackup(); }, "CreateBackup"},
      {"AutoIndentation1", [this] { return Form->Editor1.AutoIndent(); }, "AutoIndent"},
      {"WordWrap1", [this] { return Form->Editor1.WordWrap(); }, "WordWrap"},
  };
  for (const TCase& c : cases) {
    const bool initially = Checked(c.Entry);
    ASSERT_EQ(c.State(), initially) << c.Entry;
    // From whatever state an entry starts in, three triggers flip it, flip it back and flip it
    // again.
    for (const bool on : {!initially, initially, !initially}) {
      Form->Entry(c.Entry)->trigger();
      EXPECT_EQ(Checked(c.Entry), on) << c.Entry;
      EXPECT_EQ(c.State(), on) << c.Entry;
      if (c.Key) {
        EXPECT_EQ(Ini(c.Key), on ? "1" : "0") << c.Entry;
      }
    }
  }
}

TEST_F(TOptionsTest, WrapToWindowFollowsTheWindowsWidth) {
  Start();
  Form->resize(500, 300);
  ShowActive();
  Form->Editor1.SetWrapColumn(13);
  ASSERT_FALSE(Checked("WordWrap1"));
  Form->Entry("WraptoWindow1")->trigger();
  EXPECT_TRUE(Checked("WordWrap1")) << "wrapping to the window wraps";
  EXPECT_TRUE(Form->Editor1.WordWrap());
  EXPECT_EQ(Ini("WordWrap"), "1");
  // The fixed wrap column cannot be set while wrapping follows the window.
  EXPECT_FALSE(Enabled("WrapAtColumn1"));
  const int32_t narrow = Form->Editor1.VisibleColumns();
  ASSERT_GT(narrow, 13);
  EXPECT_EQ(Form->Editor1.WrapColumn(), narrow);

  Form->resize(900, 300);
  Events();
  const int32_t wide = Form->Editor1.VisibleColumns();
  ASSERT_GT(wide, narrow);
  EXPECT_EQ(Form->Editor1.WrapColumn(), wide) << "resizing moves the wrap column";

  Form->Entry("WraptoWindow1")->trigger();
  EXPECT_TRUE(Enabled("WrapAtColumn1"));
  Form->resize(500, 300);
  Events();
  // With wrapping to the window off, a resize no longer moves the column.
  EXPECT_EQ(Form->Editor1.WrapColumn(), wide) << "off: the column stays where it was";
}

TEST_F(TOptionsTest, WrapAtColumnAsksWithTheCurrentColumnAndStoresWhatItTook) {
  Start();
  Form->Editor1.SetWrapColumn(60);
  struct TCase {
    std::optional<std::string> Answer;
    int32_t Shown;
    int32_t Column;
  };
  // Each case's Shown is the previous case's Column. "abc", "0", "-3", Cancel and "12x" keep 40 or
  // 72, while "+72" is taken.
  const TCase cases[] = {
      {"40", 60, 40}, {"abc", 40, 40}, {"0", 40, 40}, {"-3", 40, 40},
      {std::nullopt, 40, 40}, {"+72", 40, 72}, {"12x", 72, 72},
  };
  for (const TCase& c : cases) {
    Dialogs.Inputs.clear();
    Dialogs.InputAnswers = {c.Answer};
    Form->Entry("WrapAtColumn1")->trigger();
    const std::string what = c.Answer ? *c.Answer : "Cancel";
    ASSERT_EQ(Dialogs.Inputs.size(), 1u) << what;
    EXPECT_EQ(Dialogs.Inputs[0].Caption, "Word Wrap Column");
    EXPECT_EQ(Dialogs.Inputs[0].Prompt, "Word Wrap at Column:");
    EXPECT_EQ(Dialogs.Inputs[0].Value, std::to_string(c.Shown)) << what;
    EXPECT_EQ(Form->Editor1.WrapColumn(), c.Column) << what;
    EXPECT_EQ(Ini("WrapColumn"), std::to_string(c.Column)) << what;
  }
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// --- WordStar commands ---------------------------------------------------------------------------

TEST_F(TOptionsTest, TheWordStarEntrySwitchesTheWordStarTable) {
  Start();
  // Table 0 is WordStar and table 1 the default one.
  const TQelCommandProcessor& commands = Form->DefaultController.EntryCommands();
  ASSERT_EQ(commands.GetTable(0).TableName(), "WordStar");
  for (const bool on : {true, false, true}) {
    Form->Entry("WordStarCommands1")->trigger();
    EXPECT_EQ(Checked("WordStarCommands1"), on);
    EXPECT_EQ(commands.GetTable(0).IsActive(), on);
    EXPECT_TRUE(commands.GetTable(1).IsActive()) << "the default table stays";
  }
}

class TWordStarKeyTest : public TOptionsTest {
 protected:
  void SetUp() override {
    // 200 lines are more than the 300-pixel-high window shows, so a page down has room to move.
    std::string text;
    for (int line = 1; line <= 200; ++line)
      text += "line " + std::to_string(line) + "\n";
    StartWith(text);
    Form->resize(500, 300);
    ShowActive();
    QGuiApplication::clipboard()->setText("before");
  }
  void CtrlC() {
    // The update leaves Copy1 disabled or enabled, and that state decides whether the entry's
    // shortcut or WordStar's table gets Ctrl+C.
    Events();  // the status report brings the Copy entries up to date
    QTest::keyClick(Form->EditorWidget, Qt::Key_C, Qt::ControlModifier);
    Events();
  }
};

TEST_F(TWordStarKeyTest, WithoutASelectionCtrlCPagesDown) {
  const std::string text = Text();
  Form->Entry("WordStarCommands1")->trigger();
  ASSERT_FALSE(Form->Editor1.HasSelection());
  const int32_t rows = Form->Editor1.VisibleRows();
  ASSERT_GT(rows, 2);
  CtrlC();
  // With no selection, Copy is disabled, so Ctrl+C falls to the WordStar table and pages down.
  EXPECT_FALSE(Enabled("Copy1"));
  EXPECT_GE(CaretLine(), rows) << "a page down";
  // A page down lands the caret on line rows or rows + 1.
  EXPECT_LE(CaretLine(), rows + 1);
  EXPECT_GT(Form->Editor1.TopLine(), 1);
  EXPECT_EQ(Clipboard(), "before");
  EXPECT_EQ(Text(), text);
  const int32_t afterOne = CaretLine();
  CtrlC();
  EXPECT_GT(CaretLine(), afterOne) << "and another";
}

TEST_F(TWordStarKeyTest, WithASelectionTheMenusCopyTakesCtrlC) {
  Form->Entry("WordStarCommands1")->trigger();
  Form->Editor1.SetSelection(3, 1, 3, 7, true);
  Events();
  // With a selection, Copy is enabled and its shortcut takes Ctrl+C first.
  ASSERT_TRUE(Enabled("Copy1"));
  CtrlC();
  EXPECT_EQ(Clipboard(), "line 3");
  EXPECT_EQ(CaretLine(), 3) << "no page down";
}

TEST_F(TWordStarKeyTest, WithoutWordStarCtrlCWithoutASelectionDoesNothing) {
  ASSERT_FALSE(Checked("WordStarCommands1"));
  CtrlC();
  EXPECT_EQ(CaretLine(), 1);
  EXPECT_EQ(Form->Editor1.TopLine(), 1);
  EXPECT_EQ(Clipboard(), "before");
  // Only the head of the text is checked: it is unchanged and still has LF line ends.
  EXPECT_EQ(Text().substr(0, 14), "line 1\nline 2\n");
}

// --- The status line ----------------------------------------------------------------------------

class TStatusTest : public TOptionsTest {
 protected:
  std::vector<std::string> Panels() const {
    std::vector<std::string> texts;
    // The order is Panel2 to Panel7: caret line:column, modified, total lines, top line, bytes,
    // insert mode.
    for (const QLabel* panel : {Form->Panel2, Form->Panel3, Form->Panel4, Form->Panel5,
                                Form->Panel6, Form->Panel7})
      texts.push_back(panel->text().toStdString());
    return texts;
  }
};

TEST_F(TStatusTest, TypingIntoAnEmptyDocumentIsReported) {
  Start();
  Form->Editor1.ExecuteCommand(ccInsertChar, 'x');
  Events();
  // "1:2" puts the caret just past the one typed character.
  EXPECT_EQ(Panels(), (std::vector<std::string>{"1:2", "Modified", "Total: 1", "Top: 1",
                                                "Bytes: 3", "Insert"}));
}

TEST_F(TStatusTest, KeysTypedIntoTheWindowAreReported) {
  Start();
  ShowActive();
  QTest::keyClicks(Form->EditorWidget, "abc");
  Events();
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(Panels(), (std::vector<std::string>{"1:4", "Modified", "Total: 1", "Top: 1",
                                                "Bytes: 5", "Insert"}));
}

TEST_F(TStatusTest, TheReportShowsOverwriteAndAfterSavingNoChange) {
  Start();
  ShowActive();
  Form->Editor1.ExecuteCommand(ccInsertChar, 'x');
  Events();
  Form->Editor1.ExecuteCommand(ccIns, 0);
  Events();
  EXPECT_EQ(Form->Panel7->text().toStdString(), "Overwrite");
  EXPECT_EQ(Form->Panel3->text().toStdString(), "Modified");

  const std::string file = (Scenes() / "typed.zrv").string();
  Dialogs.SaveAnswers = {file};
  ASSERT_TRUE(Form->Save1Click());
  Events();
  EXPECT_EQ(Get(file).substr(0, 1), "x");
  // After saving, the modified panel is empty.
  EXPECT_EQ(Form->Panel3->text().toStdString(), "");

  Form->Editor1.ExecuteCommand(ccIns, 0);
  Events();
  EXPECT_EQ(Form->Panel7->text().toStdString(), "Insert");
}

TEST_F(TStatusTest, TheReportBringsTheEditMenuUpToDate) {
  StartWith("sphere");
  QGuiApplication::clipboard()->clear();
  Form->Editor1.SelectAll(true);
  Form->Entry("Copy1")->setEnabled(false);
  // Only draining events runs the status report, and that alone brings Copy1 back: no menu is
  // opened.
  Events();
  EXPECT_TRUE(Enabled("Copy1"));
  EXPECT_TRUE(Enabled("Cut1"));
  EXPECT_FALSE(Enabled("Paste1"));
  EXPECT_EQ(Form->Panel2->text().toStdString(), "1:7");
}

}  // namespace
}  // namespace zrv::test
