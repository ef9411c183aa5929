// The status line's notice beside the other panels: whole at the window's default width,
// and in its tooltip where the window is too narrow for it.
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <string>

#include "EditFormFixture.h"
#include "FakeWorkProgress.h"
#include "TextFileIO.h"

namespace zrv::test {
namespace {

// Two thirds of a screen 1000 pixels wide, as the first start makes the window.
constexpr int kDefaultWidth = 666;

class TStatusLineTest : public TEditFormTest {
 protected:
  // The window at `width`, after a load the user stopped, which leaves a notice.
  void StopALoad(int width) {
    std::string text;
    for (int n = 1; text.size() < 3 * kLoadChunkBytes; ++n)
      text += "  <" + std::to_string(n) + ", 0, 1>,\n";
    const std::string big = Scene("big.inc", text);
    Start();
    ShowActive();
    Form->resize(width, Form->height());
    Events();
    TFakeWorkProgress progress;
    progress.StopAtUpdate = 2;
    Dialogs.OpenAnswers.push_back(big);
    Form->Entry("Open1")->trigger();
    Events();
    ASSERT_EQ(Notice().text().toStdString(), shell::kLoadStopped);
  }
  const QLabel& Notice() const { return *Form->NoticePanel; }
  static int TextWidth(const QLabel& label) {
    return label.fontMetrics().horizontalAdvance(label.text());
  }
};

TEST_F(TStatusLineTest, AtTheDefaultWidthTheNoticeAndThePanelsShowTheirTextsWhole) {
  StopALoad(kDefaultWidth);
  ASSERT_EQ(Form->Panel1->width(), kDefaultWidth);
  EXPECT_GE(Notice().width(), TextWidth(Notice()));
  EXPECT_TRUE(Notice().toolTip().isEmpty()) << "nothing is cut";
  int right = 0;
  for (const QLabel* panel :
       {Form->Panel2, Form->Panel3, Form->Panel4, Form->Panel5, Form->Panel6, Form->Panel7}) {
    SCOPED_TRACE(panel->objectName().toStdString());
    EXPECT_GE(panel->width(), TextWidth(*panel));
    EXPECT_GE(panel->x(), right) << "after the panel before it";
    right = panel->geometry().right();
  }
  EXPECT_GT(Notice().x(), right);
  EXPECT_LT(Notice().geometry().right(), Form->LineEndPanel->x()) << "clear of the format panels";
}

TEST_F(TStatusLineTest, WhereTheNoticeIsCutItsTooltipHoldsItWhole) {
  StopALoad(kDefaultWidth / 2);
  EXPECT_LT(Notice().width(), TextWidth(Notice()));
  EXPECT_EQ(Notice().toolTip(), Notice().text());
  Form->resize(kDefaultWidth, Form->height());
  Events();
  EXPECT_GE(Notice().width(), TextWidth(Notice()));
  EXPECT_TRUE(Notice().toolTip().isEmpty()) << "shown whole again";
}

}  // namespace
}  // namespace zrv::test
