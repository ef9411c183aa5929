// zrvedit FILE: the editor window on one file. Ctrl+S (in the Default key scheme it is not
// an editor key) saves; closing with changes asks first.
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMessageBox>
#include <QShortcut>
#include <memory>

#include "EventGuard.h"
#include "QelBase.h"
#include "QelEdit.h"
#include "QelEditorWidget.h"
#include "QelStream.h"
#include "QtPlatform.h"

namespace {

using zrv::qt::QelEditorWidget;

// The window: the editor widget, with the question before unsaved changes go.
class TFileWindow final : public QelEditorWidget {
 public:
  using QelEditorWidget::QelEditorWidget;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (!Editor().Modified()) return event->accept();
    const auto answer = QMessageBox::question(
        this, QApplication::applicationDisplayName(), QStringLiteral("Save the changes?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !Save()))
      return event->ignore();
    event->accept();
  }

 public:
  bool Save() {
    auto& editor = static_cast<zrv::TQelTextFileEditor&>(Editor());
    return zrv::qt::Guarded(this, [&] { editor.SaveFile(editor.FileName()); });
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("ZRVEdit"));
  const QStringList args = QApplication::arguments();
  if (args.size() != 2) {
    QMessageBox::information(nullptr, QStringLiteral("ZRVEdit"),
                             QStringLiteral("Usage: zrvedit FILE"));
    return 2;
  }
  zrv::qt::TQtPlatform platform;

  zrv::TQelComponentOwner form;
  zrv::TQelController controller(&form);
  zrv::ReadTableList(controller.EntryCommands(), zrv::MainFormTableList());
  zrv::TQelTextFileEditor editor(&form);
  editor.SetWantTab(true);

  TFileWindow window(editor);
  const std::string name = args[1].toStdString();
  zrv::qt::Guarded(&window, [&] {
    editor.SetFileName(name);
    // A name that does not exist yet is a new file, made by the first save.
    if (QFileInfo::exists(args[1])) editor.SetIsOpen(true);
  });
  window.setWindowTitle(args[1]);
  QShortcut save(QKeySequence::Save, &window);
  QObject::connect(&save, &QShortcut::activated, &window, [&] { window.Save(); });
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}
