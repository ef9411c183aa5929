// Options, Line numbers and Options, Highlight current line: on in a new settings file,
// switched by their entries, kept in [ZRVEdit] across starts.
#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "EditFormFixture.h"
#include "IniFile.h"

namespace zrv::test {
namespace {

// Tests the Line numbers and Highlight current line switches. Both are on when the settings file
// lacks them, each entry toggles the editor and writes 1 or 0 under [ZRVEdit], and the next Start
// reads the stored value back. kSwitches pairs each entry with its key and a pointer to the
// editor's getter, so each test runs the same checks over both. A final test follows how the
// number column's width moves the wrap column when wrapping to the window.
class TMarginOptionsTest : public TEditFormTest {
 protected:
  std::string Ini(const std::string& key) const {
    return TIniFile(IniPath().string()).ReadString("ZRVEdit", key, "<none>");
  }
  bool Checked(const char* name) const { return Form->Entry(name)->isChecked(); }
};

struct TSwitch {
  const char* Entry;
  const char* Key;
  // A pointer to the editor's const getter, called as (Form->Editor1.*s.State)().
  bool (TQelCustomEditor::*State)() const;
};
const std::vector<TSwitch> kSwitches = {
    {"LineNumbers1", "LineNumbers", &TQelCustomEditor::ShowLineNumbers},
    {"HighlightCurrentLine1", "HighlightCurrentLine", &TQelCustomEditor::HighlightCurrentLine},
};

TEST_F(TMarginOptionsTest, BothAreOnInANewSettingsFileAndShowTheirCaptions) {
  Start();
  EXPECT_EQ(Form->Entry("LineNumbers1")->text().toStdString(), "&Line numbers");
  EXPECT_EQ(Form->Entry("HighlightCurrentLine1")->text().toStdString(), "&Highlight current line");
  for (const TSwitch& s : kSwitches) {
    EXPECT_TRUE(Checked(s.Entry)) << s.Entry;
    EXPECT_TRUE((Form->Editor1.*s.State)()) << s.Entry;
    EXPECT_EQ(Ini(s.Key), "<none>") << s.Entry;  // a default is not written
  }
  EXPECT_GT(Form->Editor1.TextLeft(), Form->Editor1.LeftMargin());
}

TEST_F(TMarginOptionsTest, EachEntrySwitchesTheEditorAndIsStoredAndReadAtTheNextStart) {
  Start();
  for (const TSwitch& s : kSwitches) {
    for (const bool on : {false, true, false}) {
      Form->Entry(s.Entry)->trigger();
      EXPECT_EQ(Checked(s.Entry), on) << s.Entry;
      EXPECT_EQ((Form->Editor1.*s.State)(), on) << s.Entry;
      EXPECT_EQ(Ini(s.Key), on ? "1" : "0") << s.Entry;
    }
  }
  EXPECT_EQ(Form->Editor1.TextLeft(), Form->Editor1.LeftMargin());
  Form.reset();
  Start();
  for (const TSwitch& s : kSwitches) {
    EXPECT_FALSE(Checked(s.Entry)) << s.Entry;
    EXPECT_FALSE((Form->Editor1.*s.State)()) << s.Entry;
  }
}

TEST_F(TMarginOptionsTest, AValueThatCannotBeReadCountsAsOn) {
  // Neither "yes" nor "7" is a stored 0 or 1, and both still come out on.
  Settings("[ZRVEdit]\r\nLineNumbers=yes\r\nHighlightCurrentLine=7\r\n");
  Start();
  for (const TSwitch& s : kSwitches)
    EXPECT_TRUE((Form->Editor1.*s.State)()) << s.Entry;
}

TEST_F(TMarginOptionsTest, TheKeyboardReachesTheLineNumbersEntry) {
  Start();
  ShowActive();
  ASSERT_EQ(ChooseFromMenu(Qt::Key_O, Qt::Key_L), "");  // Options, Line numbers
  EXPECT_FALSE(Form->Editor1.ShowLineNumbers());
  ASSERT_EQ(ChooseFromMenu(Qt::Key_O, Qt::Key_H), "");  // Options, Highlight current line
  EXPECT_FALSE(Form->Editor1.HighlightCurrentLine());
  EXPECT_EQ(Ini("LineNumbers"), "0");
  EXPECT_EQ(Ini("HighlightCurrentLine"), "0");
}

TEST_F(TMarginOptionsTest, AWrapToTheWindowFollowsTheNumberColumn) {
  Start();
  Form->resize(500, 300);
  ShowActive();
  Form->Entry("WraptoWindow1")->trigger();
  const int32_t withNumbers = Form->Editor1.VisibleColumns();
  EXPECT_EQ(Form->Editor1.WrapColumn(), withNumbers);
  Form->Entry("LineNumbers1")->trigger();
  const int32_t without = Form->Editor1.VisibleColumns();
  // Turning numbers off gives three columns back: two digits and the gap.
  EXPECT_EQ(without, withNumbers + 3);  // two digits and the gap
  EXPECT_EQ(Form->Editor1.WrapColumn(), without);

  // Typed past line 99, the column takes a third digit and the wrap follows.
  Form->Entry("LineNumbers1")->trigger();
  ASSERT_TRUE(Form->Editor1.WordWrap()) << "wrapping to the window turned wrapping on";
  // 98 Returns add 98 lines to the one there, making 99, the last count that fits in two digits.
  for (int i = 1; i < 99; ++i)
    QTest::keyClick(Form->EditorWidget, Qt::Key_Return);
  Events();
  // 99 lines: two digits still, and the vertical scroll bar takes its share.
  const int32_t twoDigits = Form->Editor1.VisibleColumns();
  // At 99 lines the vertical scroll bar appears and takes columns away, though the digits are
  // unchanged.
  ASSERT_LT(twoDigits, withNumbers);
  EXPECT_EQ(Form->Editor1.WrapColumn(), twoDigits);
  QTest::keyClick(Form->EditorWidget, Qt::Key_Return);
  Events();
  EXPECT_EQ(Form->Editor1.VisibleColumns(), twoDigits - 1);
  EXPECT_EQ(Form->Editor1.WrapColumn(), twoDigits - 1);
}

}  // namespace
}  // namespace zrv::test
