// TEditForm: the window description (components, menus, status line), closing, dropped
// files and resizing.
#include "EditForm.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include "EventGuard.h"
#include "QelStream.h"
#include "ShellPaths.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

// The designed bounds of the window, for settings that hold none.
constexpr int kDesignedLeft = 138;
constexpr int kDesignedTop = 107;
constexpr int kDesignedWidth = 554;
constexpr int kDesignedHeight = 382;
constexpr int kStatusLineHeight = 22;

}  // namespace

TEditForm::TEditForm(IShellDialogs& dialogs, TStartup startup)
    : dialogs_(dialogs), startup_(std::move(startup)) {
  CreateComponents();
  qt::Guarded(this, [this] { FormCreate(); });
  FindDlg = std::make_unique<TFindDlg>(this);
}

TEditForm::~TEditForm() {
  // The editor's window goes before the editor, which is a member and dies first.
  delete EditorWidget;
  EditorWidget = nullptr;
}

// --- The window description ----------------------------------------------------------------

void TEditForm::CreateComponents() {
  setObjectName(QStringLiteral("EditForm"));
  setGeometry(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);
  setAcceptDrops(true);

  DefaultController.SetName("DefaultController");
  ReadTableList(DefaultController.EntryCommands(), MainFormTableList());

  Editor1.SetName("Editor1");
  Editor1.SetBackupExt("BAK");
  Editor1.SetMakeBackup(true);
  Editor1.SetBorderStyle(bsNone);
  Editor1.CaretOvr().SetShape(csBlock);
  TQelFixedFont font;
  font.SetName("Fixedsys");
  font.SetSize(10);
  font.SetStyle(0);
  Editor1.SetFixedFont(font);
  Editor1.SetRightMargin(5);
  Editor1.SetWantTab(true);
  Editor1.SetController(&DefaultController);
  Editor1.OnShowStatus = [this](TQelCustomEditor&, int32_t lineNum, int32_t colNum) {
    Editor1ShowStatus(lineNum, colNum);
  };

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  EditorWidget = new qt::QelEditorWidget(Editor1, central);
  EditorWidget->setObjectName(QStringLiteral("Editor1"));
  layout->addWidget(EditorWidget, 1);
  setCentralWidget(central);
  CreateStatusLine();
  layout->addWidget(Panel1);
  CreateMenus();

  OpenDialog1.Filter = SaveDialog1.Filter = std::string(kFileFilter);
  OpenDialog1.DefaultExt = SaveDialog1.DefaultExt = std::string(kDefaultExt);
  EditorWidget->setFocus();
}

void TEditForm::CreateStatusLine() {
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(kStatusLineHeight);
  // Fixed places from the left, as the panels always had; a narrow window cuts the last
  // ones off rather than growing to fit them.
  const std::pair<QLabel**, int> panels[] = {{&Panel2, 95},  {&Panel3, 65},  {&Panel4, 95},
                                             {&Panel5, 105}, {&Panel6, 105}, {&Panel7, 65}};
  int number = 2;
  int left = 2;
  for (const auto& [panel, width] : panels) {
    *panel = new QLabel(Panel1);
    (*panel)->setObjectName(QStringLiteral("Panel%1").arg(number++));
    (*panel)->setGeometry(left, 2, width, kStatusLineHeight - 4);
    (*panel)->setFrameStyle(QFrame::Panel | QFrame::Sunken);  // the lowered inner bevel
    left += width + 2;
  }
}

QMenu* TEditForm::AddMenu(const char* name, const char* caption) {
  QMenu* menu = menuBar()->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(QString::fromUtf8(name));
  menu->menuAction()->setObjectName(QString::fromUtf8(name));
  return menu;
}

QAction* TEditForm::AddEntry(QMenu* menu, const char* name, const char* caption,
                             const QList<QKeySequence>& shortcuts) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromUtf8(name));
  action->setShortcuts(shortcuts);
  return action;
}

QAction* TEditForm::HiddenEntry(QMenu* menu, const char* name, const char* caption,
                                const QKeySequence& keys) {
  auto* entry = new QAction(QString::fromUtf8(caption), menu);
  entry->setObjectName(QString::fromUtf8(name));
  entry->setShortcut(keys);
  // The editor leaves the key of an enabled menu entry to the menu, shown or not.
  entry->setProperty("menuEntry", true);
  addAction(entry);
  return entry;
}

void TEditForm::Connect(QAction* entry, void (TEditForm::*handler)()) {
  connect(entry, &QAction::triggered, this,
          [this, handler] { qt::Guarded(this, [this, handler] { (this->*handler)(); }); });
}

QAction* TEditForm::AddSeparator(QMenu* menu, const char* name) {
  QAction* separator = menu->addSeparator();
  separator->setObjectName(QString::fromUtf8(name));
  return separator;
}

void TEditForm::CreateMenus() {
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  // A hidden second entry with its own shortcut: an entry of the menu that the menu does
  // not show. Qt neither shows nor fires a hidden action (and reports it disabled), so the
  // entry belongs to the menu without being one of its items, and its shortcut is the
  // window's.
  const auto second = [this](QMenu* menu, QAction* first, const char* name,
                             const QKeySequence& keys) {
    QAction* entry = HiddenEntry(menu, name, first->text().toUtf8().constData(), keys);
    connect(entry, &QAction::triggered, first, &QAction::trigger);
  };

  QMenu* file = AddMenu("FileMenu", "&File");
  connect(file, &QMenu::aboutToShow, this, [this] { qt::Guarded(this, [this] { FileMenuClick(); }); });
  Connect(AddEntry(file, "New1", "&New"), &TEditForm::New1Click);
  Connect(AddEntry(file, "Open1", "&Open..."), &TEditForm::Open1Click);
  connect(AddEntry(file, "Save1", "&Save"), &QAction::triggered, this,
          [this] { qt::Guarded(this, [this] { Save1Click(); }); });
  connect(AddEntry(file, "SaveAs1", "Save &as..."), &QAction::triggered, this,
          [this] { qt::Guarded(this, [this] { SaveAs1Click(); }); });
  Entry("Save1")->setEnabled(false);
  Entry("SaveAs1")->setEnabled(false);
  AddSeparator(file, "N2");
  QAction* print = AddEntry(file, "Print1", "&Print...");
  print->setEnabled(false);
  Connect(print, &TEditForm::Print1Click);
  Connect(AddEntry(file, "PrintSetup1", "P&rint setup..."), &TEditForm::PrintSetup1Click);
  AddSeparator(file, "FileBreak")->setVisible(false);
  AddSeparator(file, "N9");
  Connect(AddEntry(file, "Exit1", "E&xit", {QKeySequence(Qt::ALT | Qt::Key_F4)}),
          &TEditForm::Exit1Click);

  QMenu* edit = AddMenu("Edit1", "&Edit");
  connect(edit, &QMenu::aboutToShow, this, [this] { qt::Guarded(this, [this] { Edit1Click(); }); });
  QAction* undo = AddEntry(edit, "Undo1", "&Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
  second(edit, undo, "Undo2", QKeySequence(Qt::ALT | Qt::Key_Backspace));
  Connect(undo, &TEditForm::UndoClick);
  QAction* redo =
      AddEntry(edit, "Redo1", "&Redo", {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)});
  second(edit, redo, "Redo2", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace));
  Connect(redo, &TEditForm::RedoClick);
  AddSeparator(edit, "N6");
  QAction* cut = AddEntry(edit, "Cut1", "Cu&t", {QKeySequence(Qt::CTRL | Qt::Key_X)});
  second(edit, cut, "Cut2", QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  Connect(cut, &TEditForm::CutClick);
  QAction* copy = AddEntry(edit, "Copy1", "&Copy", {QKeySequence(Qt::CTRL | Qt::Key_C)});
  second(edit, copy, "Copy2", QKeySequence(Qt::CTRL | Qt::Key_Insert));
  Connect(copy, &TEditForm::CopyClick);
  QAction* paste = AddEntry(edit, "Paste1", "&Paste", {QKeySequence(Qt::CTRL | Qt::Key_V)});
  second(edit, paste, "Paste2", QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  Connect(paste, &TEditForm::PasteClick);
  Connect(AddEntry(edit, "Delete1", "&Delete", {QKeySequence(Qt::Key_Delete)}),
          &TEditForm::Delete1Click);
  AddSeparator(edit, "N8");
  Connect(AddEntry(edit, "SelectAll1", "&Select All"), &TEditForm::SelectAll1Click);

  QMenu* search = AddMenu("Search1", "&Search");
  connect(search, &QMenu::aboutToShow, this, [this] { qt::Guarded(this, [this] { Search1Click(); }); });
  QAction* find = AddEntry(search, "Find1", "&Find...");
  Connect(find, &TEditForm::Find1Click);
  AddEntry(search, "Replace1", "&Replace...");  // no action of its own
  QAction* findNext = AddEntry(search, "FindNext1", "Find &next", {QKeySequence(Qt::Key_F3)});
  Connect(findNext, &TEditForm::FindNext1Click);
  AddSeparator(search, "N3");
  QAction* gotoLine = AddEntry(search, "GotoLine1", "&Go to line...", {QKeySequence(Qt::Key_F4)});
  Connect(gotoLine, &TEditForm::GotoLine1Click);
  for (QAction* entry : {find, Entry("Replace1"), findNext, gotoLine})
    entry->setEnabled(false);

  AddMenu("Insert1", "&Insert");

  QMenu* options = AddMenu("Options1", "&Options");
  const auto check = [this](QMenu* menu, const char* name, const char* caption,
                            void (TEditForm::*handler)()) {
    QAction* entry = AddEntry(menu, name, caption);
    entry->setCheckable(true);
    Connect(entry, handler);
    return entry;
  };
  check(options, "AutoIndentation1", "&Auto-indentation", &TEditForm::AutoIndentation1Click);
  check(options, "CreateBackupFile1", "Create &backup file", &TEditForm::CreateBackupFile1Click);
  Connect(AddEntry(options, "Font1", "&Font..."), &TEditForm::Font1Click);
  AddSeparator(options, "N5");
  QMenu* tabs = options->addMenu(QStringLiteral("&Tabs"));
  tabs->setObjectName(QStringLiteral("Tabs1"));
  tabs->menuAction()->setObjectName(QStringLiteral("Tabs1"));
  for (const auto& [name, caption] : {std::pair{"FixedTabs1", "&Fixed tabs"},
                                      std::pair{"RealTabs1", "&Real tabs"},
                                      std::pair{"SmartTabs1", "&Smart tabs"}}) {
    QAction* entry = AddEntry(tabs, name, caption);
    entry->setCheckable(true);
    connect(entry, &QAction::triggered, this,
            [this, entry] { qt::Guarded(this, [&] { TabTypeClick(entry); }); });
  }
  AddSeparator(tabs, "N7");
  Connect(AddEntry(tabs, "TabSize1", "Tab Si&ze..."), &TEditForm::TabSize1Click);
  AddSeparator(options, "N4");
  // Wrapping starts off, and the entry shows it so.
  check(options, "WordWrap1", "&Wordwrap", &TEditForm::WordWrap1Click);
  check(options, "WraptoWindow1", "W&rap to Window", &TEditForm::WraptoWindow1Click);
  Connect(AddEntry(options, "WrapAtColumn1", "Wrap at &Column..."), &TEditForm::WrapAtColumn1Click);
  check(options, "WordStarCommands1", "Word&Star Commands", &TEditForm::WordStarCommands1Click);

  QMenu* help = AddMenu("Help1", "&Help");
  Connect(HiddenEntry(help, "EditorHelp1", "Editor Help", QKeySequence(Qt::Key_F1)),
          &TEditForm::EditorHelp1Click);
  Connect(HiddenEntry(help, "ZarvinContextHelp", "Zarvin Context Help",
                      QKeySequence(Qt::CTRL | Qt::Key_F1)),
          &TEditForm::ZarvinContextHelpClick);
  Connect(AddEntry(help, "About1", "&About..."), &TEditForm::About1Click);
}

QAction* TEditForm::Entry(const char* name) const {
  return findChild<QAction*>(QString::fromUtf8(name));
}

QMenu* TEditForm::Menu(const char* name) const {
  return findChild<QMenu*>(QString::fromUtf8(name));
}

// --- Closing ---------------------------------------------------------------------------------

void TEditForm::FormCloseQuery(bool& canClose) {
  canClose = true;
  if (!Editor1.Modified()) return;
  switch (dialogs_.Message(std::string(kDataChanged), std::string(kInformation),
                           TMsgButtons::YesNoCancel, TMsgIcon::Information)) {
    case TMsgAnswer::Yes: {
      bool saved = false;
      qt::Guarded(this, [&] { saved = Save1Click(); });
      canClose = saved && !Editor1.Modified();
      break;
    }
    case TMsgAnswer::No: break;
    default: canClose = false; break;
  }
}

void TEditForm::FormClose() {
  templates_ = {};
  if (iniFile_) {
    iniFile_->WriteInteger(kSection, "WindowLeft", x());
    iniFile_->WriteInteger(kSection, "WindowTop", y());
    iniFile_->WriteInteger(kSection, "WindowWidth", width());
    iniFile_->WriteInteger(kSection, "WindowHeight", height());
  }
  iniFile_.reset();
}

void TEditForm::closeEvent(QCloseEvent* event) {
  bool canClose = false;
  if (!qt::Guarded(this, [&] { FormCloseQuery(canClose); }) || !canClose) {
    event->ignore();
    return;
  }
  qt::Guarded(this, [this] { FormClose(); });
  event->accept();
}

// --- Size and dropped files ----------------------------------------------------------------

void TEditForm::FormResize() {
  if (const QAction* wrapToWindow = Entry("WraptoWindow1"); wrapToWindow && wrapToWindow->isChecked())
    Editor1.SetWrapColumn(Editor1.VisibleColumns());
}

void TEditForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  qt::Guarded(this, [this] { FormResize(); });
}

void TEditForm::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
    event->acceptProposedAction();
}

void TEditForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  // Only the first of several dropped files is opened.
  const std::string path = urls.first().toLocalFile().toStdString();
  qt::Guarded(this, [&] { DropFile(path); });
}

void TEditForm::DropFile(const std::string& path) {
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose) return;
  OpenDocument(path);
  ShowDocumentName(kOpenedCaptionPrefix);
  UpdateHistory();
  WarnIfLoadedInexactly();
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

// --- Document name ---------------------------------------------------------------------------

void TEditForm::ShowDocumentName(std::string_view captionPrefix) {
  const std::string name = NamePart(Editor1.FileName());
  setWindowTitle(QString::fromStdString(std::string(captionPrefix) + name));
  SetApplicationTitle(std::string(kTitlePrefix) + name);
}

void TEditForm::SetApplicationTitle(std::string title) {
  applicationTitle_ = std::move(title);
  // The desktop shows the icon text for the program's entry on the task bar.
  setWindowIconText(QString::fromStdString(applicationTitle_));
}

}  // namespace zrv::shell
