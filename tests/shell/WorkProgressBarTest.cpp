// Long work in the main window: after a moment the status line shows it with a progress bar
// and a Cancel button; Escape, Cancel and the close button stop cancellable work; what the
// user types or clicks meanwhile never reaches the text or the menus.
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "EditFormFixture.h"
#include "WorkProgressBar.h"

namespace zrv::test {
namespace {

using namespace std::chrono_literals;

class TWorkProgressBarTest : public TEditFormTest {
 protected:
  void SetUp() override {
    Start({Scene("work.zrv", "sphere { 0, 1 }\n")});
    Form->resize(600, 300);
    ShowActive();
  }

  QWidget* Bar() const { return Form->findChild<QWidget*>(QStringLiteral("WorkProgress")); }
  QToolButton* CancelButton() const {
    return Form->findChild<QToolButton*>(QStringLiteral("WorkCancel"));
  }

  struct TRun {
    bool Stopped = false;
    int64_t Updates = 0;
    bool BarShown = false;     // as the user's action came
    bool MenusEnabled = true;  // likewise
    int ProgressValue = -1;    // likewise
  };
  // Runs work of `total` updates of a millisecond each; `action` comes once the bar shows.
  TRun Work(int64_t total, bool cancellable, const std::function<void()>& action) {
    TRun run;
    bool acted = false;
    TWorkScope work("Loading big.inc", total, cancellable);
    for (int64_t i = 0; i < total; ++i) {
      if (!work.Update(i)) {
        run.Stopped = true;
        break;
      }
      ++run.Updates;
      std::this_thread::sleep_for(1ms);
      if (!acted && Bar()->isVisible()) {
        acted = true;
        run.BarShown = true;
        run.MenusEnabled = Form->menuBar()->isEnabled();
        run.ProgressValue = Bar()->findChild<QProgressBar*>()->value();
        // Sent now, taken when the work next lets the window repaint.
        QTimer::singleShot(0, Form.get(), action);
      }
    }
    return run;
  }
};

TEST_F(TWorkProgressBarTest, EscapeCancelAndTheCloseButtonStopWorkThatCanStop) {
  struct TCase {
    const char* What;
    std::function<void()> Action;
    bool Cancellable;
    bool Stops;
  };
  const TCase cases[] = {
      {"Escape", [this] { QTest::keyClick(Form->EditorWidget, Qt::Key_Escape); }, true,
       true},
      {"Cancel", [this] { QTest::mouseClick(CancelButton(), Qt::LeftButton); }, true,
       true},
      {"close button", [this] { Form->close(); }, true, true},
      {"Escape, work that cannot stop",
       [this] { QTest::keyClick(Form->EditorWidget, Qt::Key_Escape); }, false, false},
      {"close button, work that cannot stop", [this] { Form->close(); }, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const int64_t total = 1500;
    const TRun run = Work(total, c.Cancellable, c.Action);
    EXPECT_TRUE(run.BarShown);
    EXPECT_FALSE(run.MenusEnabled) << "the menus wait for the work";
    EXPECT_GT(run.ProgressValue, 0) << "the bar shows how far the work has come";
    EXPECT_EQ(run.Stopped, c.Stops);
    if (c.Stops) {
      EXPECT_LT(run.Updates, total);
    }
    EXPECT_EQ(CancelButton()->isVisibleTo(Bar()), c.Cancellable);
    Events();
    EXPECT_FALSE(Bar()->isVisible()) << "the bar goes with the work";
    EXPECT_TRUE(Form->menuBar()->isEnabled());
    EXPECT_TRUE(Form->isVisible()) << "the window stays open";
  }
}

TEST_F(TWorkProgressBarTest, TypingShortcutsAndClicksDuringTheWorkAreDropped) {
  const std::string before = Text();
  const TRun run = Work(1000, true, [&] {
    QTest::keyClicks(Form->EditorWidget, "typed");
    QTest::keyClick(Form->EditorWidget, Qt::Key_Return);
    // Save As and the Options menu would act on the text during the work.
    QTest::keyClick(Form->EditorWidget, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(Form.get(), Qt::Key_O, Qt::AltModifier);
    QTest::mouseClick(Form->EditorWidget->viewport(), Qt::LeftButton, {}, QPoint(200, 40));
  });
  EXPECT_TRUE(run.BarShown);
  EXPECT_FALSE(run.Stopped);
  Events();
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(Form->Editor1.Modified());
  EXPECT_TRUE(Dialogs.SaveRequests.empty()) << "no shortcut fired";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
  // After the work, the keys work as ever.
  QTest::keyClicks(Form->EditorWidget, "x");
  Events();
  EXPECT_NE(Text(), before);
}

TEST_F(TWorkProgressBarTest, ShortWorkIsNeverShown) {
  const TRun run = Work(20, true, [] {});
  EXPECT_FALSE(run.BarShown);
  EXPECT_EQ(run.Updates, 20);
}

}  // namespace
}  // namespace zrv::test
