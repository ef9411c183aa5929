// The File menu's Open dialog as Qt shows it: its filters and the files each one lists, and
// the file chosen in it opened.
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "EditFormFixture.h"

namespace zrv::test {
namespace {

class TFileDialogTest : public TEditFormTest {
 protected:
  static QFileDialog* ShownFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
        return dialog;
    return nullptr;
  }
  // The names the dialog lists under `filter`, folders left out, in byte order.
  static std::vector<std::string> Listed(QFileDialog& dialog, const QString& filter) {
    dialog.selectNameFilter(filter);
    auto* view = dialog.findChild<QAbstractItemView*>("listView");
    QAbstractItemModel* model = view->model();
    // The folder is read in the background, and a new filter is applied when the events
    // waiting have been handled.
    if (!QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) > 0; }, 5000)) return {};
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
    }
    std::vector<std::string> names;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
      const QModelIndex index = model->index(row, 0, view->rootIndex());
      if (!model->hasChildren(index)) names.push_back(index.data().toString().toStdString());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(TFileDialogTest, TheFirstFilterListsScenesAndIncludeFilesThenEachKindThenAll) {
  for (const char* name : {"ball.zrv", "LOUD.ZRV", "part.inc", "notes.txt", "image.png"})
    Scene(name);
  Settings("[ZRVEDIT]\nLastPath=" + Scenes().string() + "/\n");
  Start();
  ShowActive();
  shell::TQtShellDialogs qtDialogs(Form.get());
  QStringList filters;
  std::vector<std::vector<std::string>> listed;
  Dialogs.OpenAnswer = [&](const shell::TFileDialogRequest& request) {
    QTimer::singleShot(0, [&] {
      QFileDialog* dialog = ShownFileDialog();
      if (dialog == nullptr) return;
      filters = dialog->nameFilters();
      for (const QString& filter : filters)
        listed.push_back(Listed(*dialog, filter));
      dialog->selectNameFilter(filters.front());
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      QTest::keyClicks(name, QStringLiteral("part.inc"));
      QTest::keyClick(name, Qt::Key_Return);
    });
    return qtDialogs.OpenFile(request);
  };
  ASSERT_EQ(ChooseFromMenu(Qt::Key_F, Qt::Key_O), "");
  EXPECT_EQ(filters, (QStringList{"Scene files (*.zrv *.inc)", "Zarvin Source (*.zrv)",
                                  "Include Files (*.inc)", "Text Files (*.txt)", "All Files (*)"}));
  using TNames = std::vector<std::string>;
  EXPECT_EQ(listed,
            (std::vector<TNames>{{"LOUD.ZRV", "ball.zrv", "part.inc"},
                                 {"LOUD.ZRV", "ball.zrv"},
                                 {"part.inc"},
                                 {"notes.txt"},
                                 {"LOUD.ZRV", "ball.zrv", "image.png", "notes.txt", "part.inc"}}));
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Form->Editor1.FileName(), (Scenes() / "part.inc").string());
  // Save As offers the same choice.
  Form->FileMenuClick();
  Form->Entry("SaveAs1")->trigger();
  ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
  EXPECT_EQ(Dialogs.SaveRequests[0].Filter, Dialogs.OpenRequests[0].Filter);
}

}  // namespace
}  // namespace zrv::test
