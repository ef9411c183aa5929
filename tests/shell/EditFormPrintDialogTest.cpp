// Printing through Qt's own print dialog, worked as the user works it: File > Print from the
// keyboard, the dialog's radio buttons and fields, its Print button; the PDF read back.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "PrintFixture.h"
#include "ShellDialogs.h"

namespace zrv::test {
namespace {

class TPrintDialogTest : public TPrintTest {
 protected:
  // Chooses File > Print. In the dialog, printing to the file Pdf() is chosen, `work` does
  // the rest, and Print is pressed. Returns what went wrong, or "".
  std::string PrintThroughTheDialog(const std::function<void(QPrintDialog&)>& work) {
    shell::TQtShellDialogs qtDialogs(Form.get());
    std::string problem = "the print dialog did not open";
    Dialogs.PrintAnswer = [&](QPrinter& printer, bool selectionAvailable) {
      QTimer::singleShot(0, [&] {
        QPrintDialog* dialog = ShownPrintDialog();
        if (dialog == nullptr) return;
        problem.clear();
        FileShown = dialog->findChild<QLineEdit*>("filename")->text().toStdString();
        ChooseTheFile(*dialog);
        work(*dialog);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      });
      return qtDialogs.Print(printer, selectionAvailable);
    };
    const std::string menu = ChooseFromMenu(Qt::Key_F, Qt::Key_P);
    return menu.empty() ? problem : menu;
  }
  static void Choose(QPrintDialog& dialog, const char* radio) {
    dialog.findChild<QRadioButton*>(radio)->click();
  }

  // The output file the dialog showed when it opened.
  std::string FileShown;

 private:
  static QPrintDialog* ShownPrintDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible())
        return dialog;
    return nullptr;
  }
  // "Print to File (PDF)" is the last printer of the list.
  void ChooseTheFile(QPrintDialog& dialog) const {
    auto* printers = dialog.findChild<QComboBox*>("printers");
    printers->setCurrentIndex(printers->count() - 1);
    auto* file = dialog.findChild<QLineEdit*>("filename");
    file->selectAll();
    QTest::keyClicks(file, QString::fromStdString(Pdf().string()));
  }
};

TEST_F(TPrintDialogTest, PagesChosenInTheDialogArePrinted) {
  Open(NumberedLines(300));
  ShowActive();
  ASSERT_EQ(PrintThroughTheDialog([](QPrintDialog& dialog) {
              Choose(dialog, "printRange");
              dialog.findChild<QSpinBox*>("to")->setValue(3);
              dialog.findChild<QSpinBox*>("from")->setValue(2);
            }),
            "");
  EXPECT_TRUE(Errors.empty());
  const std::vector<std::vector<std::string>> pages = PrintedPages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0].back().starts_with("page 2 of ")) << pages[0].back();
  EXPECT_TRUE(pages[1].back().starts_with("page 3 of ")) << pages[1].back();
}

TEST_F(TPrintDialogTest, TheSelectionChosenInTheDialogIsPrintedAndNotKeptWhenThereIsNone) {
  Open("first\nsecond\nthird");
  ShowActive();
  Form->Editor1.SetSelection(2, 1, 2, 7, true);
  ASSERT_EQ(PrintThroughTheDialog([](QPrintDialog& dialog) { Choose(dialog, "printSelection"); }),
            "");
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"second"});
  // Without a selection the dialog cannot show the choice, so it does not keep it either.
  Form->Editor1.SetSelection(1, 1, 1, 1, true);
  fs::remove(Pdf());
  ShowActive();
  ASSERT_EQ(PrintThroughTheDialog([](QPrintDialog&) {}), "");
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TPrintDialogTest, TheDialogOffersAPdfBesideTheScene) {
  Open("sphere { 0, 1 }");
  ShowActive();
  ASSERT_EQ(PrintThroughTheDialog([](QPrintDialog&) {}), "");
  EXPECT_EQ(FileShown, (Scenes() / "print.pdf").string());
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"sphere { 0, 1 }"});
}

}  // namespace
}  // namespace zrv::test
