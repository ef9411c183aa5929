// TEditForm: the main menu as the window description has it: every entry by its component
// name, with its caption, keys, initial state and handler.
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenuBar>

#include "EditForm.h"
#include "EventGuard.h"
#include "QelCmd.h"
#include "QtKeyMap.h"
#include "ShellStrings.h"

namespace zrv::shell {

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

// An entry the menu keeps without showing it. Qt neither shows nor fires a hidden action
// (and reports it disabled), so the entry belongs to the menu without being one of its
// items, and its key is the window's.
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

namespace {

// The property under which an entry keeps the desktop's shortcut it may have.
constexpr const char* kDesktopKeys = "desktopKeys";

// The key as the command tables would see it: its number and shift byte.
CommandEntry TableKeyOf(const QKeySequence& keys) {
  const QKeyCombination combination = keys[0];
  const QKeyEvent event(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
  const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
  uint8_t shift = sbNone;
  if (mods.testFlag(Qt::ShiftModifier)) shift += sbShift;
  if (mods.testFlag(Qt::ControlModifier)) shift += sbCtrl;
  if (mods.testFlag(Qt::AltModifier)) shift += sbAlt;
  return {static_cast<uint8_t>(qt::VirtualKeyOf(event)), shift, 0, 0, ccNone};
}

// Qt's key for a standard action on this desktop, or `usual` where the desktop has none.
QKeySequence StandardOr(QKeySequence::StandardKey standard, const QKeySequence& usual) {
  const QKeySequence keys(standard);
  return keys.isEmpty() ? usual : keys;
}

}  // namespace

void TEditForm::AddDesktopKey(QAction* entry, const QKeySequence& keys) {
  entry->setProperty(kDesktopKeys, keys);
}

// A desktop shortcut is the entry's first key, shown in the menu, unless the active command
// tables use the key: then the table's meaning stays (WordStar's Ctrl+S moves left).
void TEditForm::AssignDesktopKeys() {
  const TQelCommandProcessor& processor = DefaultController.EntryCommands();
  for (QAction* entry : findChildren<QAction*>()) {
    const QVariant property = entry->property(kDesktopKeys);
    if (!property.isValid()) continue;
    const auto keys = property.value<QKeySequence>();
    QList<QKeySequence> shortcuts = entry->shortcuts();
    shortcuts.removeAll(keys);
    const CommandEntry key = TableKeyOf(keys);
    if (!processor.ClaimsAtRest(key.Key1, key.Shift1)) shortcuts.prepend(keys);
    entry->setShortcuts(shortcuts);
  }
}

void TEditForm::CreateMenus() {
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  CreateFileMenu();
  CreateEditMenu();
  CreateSearchMenu();
  AddMenu("Insert1", "&Insert");  // filled from the template file at start-up
  CreateOptionsMenu();
  CreateHelpMenu();
  AssignDesktopKeys();
}

void TEditForm::OnOpening(QMenu* menu, void (TEditForm::*handler)()) {
  connect(menu, &QMenu::aboutToShow, this,
          [this, handler] { qt::Guarded(this, [this, handler] { (this->*handler)(); }); });
}

void TEditForm::CreateFileMenu() {
  QMenu* file = AddMenu("FileMenu", "&File");
  OnOpening(file, &TEditForm::FileMenuClick);
  QAction* newEntry = AddEntry(file, "New1", "&New");
  AddDesktopKey(newEntry, StandardOr(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)));
  Connect(newEntry, &TEditForm::New1Click);
  QAction* open = AddEntry(file, "Open1", "&Open...");
  AddDesktopKey(open, StandardOr(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)));
  Connect(open, &TEditForm::Open1Click);
  QAction* save = AddEntry(file, "Save1", "&Save");
  AddDesktopKey(save, StandardOr(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)));
  connect(save, &QAction::triggered, this, [this] { qt::Guarded(this, [this] { Save1Click(); }); });
  QAction* saveAs = AddEntry(file, "SaveAs1", "Save &as...");
  AddDesktopKey(saveAs,
                StandardOr(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
  connect(saveAs, &QAction::triggered, this,
          [this] { qt::Guarded(this, [this] { SaveAs1Click(); }); });
  CreateFormatMenus(file);
  Entry("Save1")->setEnabled(false);
  Entry("SaveAs1")->setEnabled(false);
  AddSeparator(file, "N2");
  QAction* print = AddEntry(file, "Print1", "&Print...");
  AddDesktopKey(print, StandardOr(QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P)));
  print->setEnabled(false);
  Connect(print, &TEditForm::Print1Click);
  Connect(AddEntry(file, "PrintSetup1", "P&rint setup..."), &TEditForm::PrintSetup1Click);
  AddSeparator(file, "FileBreak")->setVisible(false);
  AddSeparator(file, "N9");
  QAction* exit = AddEntry(file, "Exit1", "E&xit", {QKeySequence(Qt::ALT | Qt::Key_F4)});
  AddDesktopKey(exit, StandardOr(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
  Connect(exit, &TEditForm::Exit1Click);
}

void TEditForm::CreateEditMenu() {
  QMenu* edit = AddMenu("Edit1", "&Edit");
  OnOpening(edit, &TEditForm::Edit1Click);
  // Each command with its shown entry and, for most, a hidden second entry with other keys.
  struct TCommand {
    const char* Name;
    const char* Caption;
    QKeySequence Keys;
    const char* SecondName;
    QKeySequence SecondKeys;
    void (TEditForm::*Handler)();
  };
  const TCommand commands[] = {
      {"Undo1", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), "Undo2",
       QKeySequence(Qt::ALT | Qt::Key_Backspace), &TEditForm::UndoClick},
      {"Redo1", "&Redo", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z), "Redo2",
       QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace), &TEditForm::RedoClick},
      {nullptr, nullptr, {}, nullptr, {}, nullptr},  // the separator N6
      {"Cut1", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), "Cut2",
       QKeySequence(Qt::SHIFT | Qt::Key_Delete), &TEditForm::CutClick},
      {"Copy1", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "Copy2",
       QKeySequence(Qt::CTRL | Qt::Key_Insert), &TEditForm::CopyClick},
      {"Paste1", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), "Paste2",
       QKeySequence(Qt::SHIFT | Qt::Key_Insert), &TEditForm::PasteClick},
      {"Delete1", "&Delete", QKeySequence(Qt::Key_Delete), nullptr, {}, &TEditForm::Delete1Click},
  };
  for (const TCommand& c : commands) {
    if (c.Name == nullptr) {
      AddSeparator(edit, "N6");
      continue;
    }
    QAction* entry = AddEntry(edit, c.Name, c.Caption, {c.Keys});
    Connect(entry, c.Handler);
    if (c.SecondName != nullptr) {
      QAction* second = HiddenEntry(edit, c.SecondName, c.Caption, c.SecondKeys);
      connect(second, &QAction::triggered, entry, &QAction::trigger);
    }
  }
  AddSeparator(edit, "N8");
  QAction* selectAll = AddEntry(edit, "SelectAll1", "&Select All");
  AddDesktopKey(selectAll, StandardOr(QKeySequence::SelectAll, QKeySequence(Qt::CTRL | Qt::Key_A)));
  Connect(selectAll, &TEditForm::SelectAll1Click);
  CreateLineEntries(edit);
}

// The edits of whole lines, with the keys code editors give them.
void TEditForm::CreateLineEntries(QMenu* edit) {
  AddSeparator(edit, "N10");
  const struct {
    const char* Name;
    std::string_view Caption;
    QKeySequence Keys;
    void (TEditForm::*Handler)();
  } entries[] = {
      {"ToggleComment1", kToggleCommentCaption, QKeySequence(Qt::CTRL | Qt::Key_Slash),
       &TEditForm::ToggleComment1Click},
      {"DuplicateLine1", kDuplicateLineCaption, QKeySequence(Qt::CTRL | Qt::Key_D),
       &TEditForm::DuplicateLine1Click},
      {"MoveLineUp1", kMoveLineUpCaption, QKeySequence(Qt::ALT | Qt::Key_Up),
       &TEditForm::MoveLineUp1Click},
      {"MoveLineDown1", kMoveLineDownCaption, QKeySequence(Qt::ALT | Qt::Key_Down),
       &TEditForm::MoveLineDown1Click},
  };
  for (const auto& e : entries) {
    QAction* entry = AddEntry(edit, e.Name, std::string(e.Caption).c_str());
    AddDesktopKey(entry, e.Keys);
    Connect(entry, e.Handler);
  }
}

void TEditForm::CreateSearchMenu() {
  QMenu* search = AddMenu("Search1", "&Search");
  OnOpening(search, &TEditForm::Search1Click);
  QAction* find = AddEntry(search, "Find1", "&Find...");
  AddDesktopKey(find, StandardOr(QKeySequence::Find, QKeySequence(Qt::CTRL | Qt::Key_F)));
  Connect(find, &TEditForm::Find1Click);
  QAction* replace = AddEntry(search, "Replace1", "&Replace...");
  // Desktops disagree on Replace (Ctrl+H, Ctrl+R) and on Find next (GNOME adds Ctrl+G, the
  // key of Go to line): these keys are fixed here. Ctrl+R is shown, Ctrl+H works as well;
  // WordStar keeps both (page up, backspace).
  AddDesktopKey(replace, QKeySequence(Qt::CTRL | Qt::Key_R));
  Connect(replace, &TEditForm::Replace1Click);
  QAction* replaceByH = HiddenEntry(search, "Replace2", "&Replace...", {});
  AddDesktopKey(replaceByH, QKeySequence(Qt::CTRL | Qt::Key_H));
  connect(replaceByH, &QAction::triggered, replace, &QAction::trigger);
  QAction* findNext = AddEntry(search, "FindNext1", "Find &next", {QKeySequence(Qt::Key_F3)});
  Connect(findNext, &TEditForm::FindNext1Click);
  QAction* findPrevious =
      AddEntry(search, "FindPrevious1", std::string(kFindPreviousCaption).c_str(),
               {QKeySequence(Qt::SHIFT | Qt::Key_F3)});
  Connect(findPrevious, &TEditForm::FindPrevious1Click);
  AddSeparator(search, "N3");
  QAction* gotoLine = AddEntry(search, "GotoLine1", "&Go to line...", {QKeySequence(Qt::Key_F4)});
  AddDesktopKey(gotoLine, QKeySequence(Qt::CTRL | Qt::Key_G));
  Connect(gotoLine, &TEditForm::GotoLine1Click);
  for (QAction* entry : {find, replace, findNext, findPrevious, gotoLine})
    entry->setEnabled(false);
}

QAction* TEditForm::AddCheckEntry(QMenu* menu, const char* name, const char* caption,
                                  void (TEditForm::*handler)()) {
  QAction* entry = AddEntry(menu, name, caption);
  entry->setCheckable(true);
  Connect(entry, handler);
  return entry;
}

void TEditForm::CreateOptionsMenu() {
  QMenu* options = AddMenu("Options1", "&Options");
  AddCheckEntry(options, "AutoIndentation1", "&Auto-indentation", &TEditForm::AutoIndentation1Click);
  AddCheckEntry(options, "CreateBackupFile1", "Create &backup file",
                &TEditForm::CreateBackupFile1Click);
  AddCheckEntry(options, "RemoveTrailingBlanks1", "Remove tra&iling blanks",
                &TEditForm::RemoveTrailingBlanks1Click);
  AddCheckEntry(options, "SyntaxColouring1", "Syntax c&olouring", &TEditForm::SyntaxColouring1Click);
  Connect(AddEntry(options, "Font1", "&Font..."), &TEditForm::Font1Click);
  AddCheckEntry(options, "LineNumbers1", kLineNumbersCaption.data(), &TEditForm::LineNumbers1Click);
  AddCheckEntry(options, "HighlightCurrentLine1", kHighlightCurrentLineCaption.data(),
                &TEditForm::HighlightCurrentLine1Click);
  AddSeparator(options, "N5");
  QMenu* tabs = options->addMenu(QStringLiteral("&Tabs"));
  tabs->setObjectName(QStringLiteral("Tabs1"));
  tabs->menuAction()->setObjectName(QStringLiteral("Tabs1"));
  // One kind at a time: radio items, named by what Tab then does.
  auto* kinds = new QActionGroup(tabs);
  for (const auto& [name, caption] :
       {std::pair{"RealTabs1", "Insert a &tab character"},
        std::pair{"FixedTabs1", "Insert &spaces to the next tab stop"},
        std::pair{"SmartTabs1", "&Align with the line above"}}) {
    QAction* entry = AddEntry(tabs, name, caption);
    entry->setCheckable(true);
    kinds->addAction(entry);
    connect(entry, &QAction::triggered, this,
            [this, entry] { qt::Guarded(this, [&] { TabTypeClick(entry); }); });
  }
  AddSeparator(tabs, "N7");
  Connect(AddEntry(tabs, "TabSize1", "Tab Si&ze..."), &TEditForm::TabSize1Click);
  AddSeparator(options, "N4");
  // Wrapping starts off, and the entry shows it so.
  AddCheckEntry(options, "WordWrap1", "&Wordwrap", &TEditForm::WordWrap1Click);
  AddCheckEntry(options, "WraptoWindow1", "W&rap to Window", &TEditForm::WraptoWindow1Click);
  Connect(AddEntry(options, "WrapAtColumn1", "Wrap at &Column..."), &TEditForm::WrapAtColumn1Click);
  QAction* wordStar = AddCheckEntry(options, "WordStarCommands1", "Word&Star Commands",
                                    &TEditForm::WordStarCommands1Click);
  // After the handler has switched the tables: connected later, called later.
  connect(wordStar, &QAction::triggered, this,
          [this] { qt::Guarded(this, [this] { AssignDesktopKeys(); }); });
  CreateZoomMenu(options);
}

void TEditForm::CreateZoomMenu(QMenu* options) {
  QMenu* zoom = options->addMenu(QString::fromUtf8(kZoomMenuCaption));
  zoom->setObjectName(QStringLiteral("Zoom1"));
  zoom->menuAction()->setObjectName(QStringLiteral("Zoom1"));
  const std::string inCaption(kZoomInCaption);
  QAction* zoomIn = AddEntry(zoom, "ZoomIn1", inCaption.c_str());
  AddDesktopKey(zoomIn, StandardOr(QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus)));
  Connect(zoomIn, &TEditForm::ZoomIn1Click);
  // Where "+" shares its key with "=", Ctrl and that key without Shift zoom in too.
  QAction* zoomInEqual = HiddenEntry(zoom, "ZoomIn2", inCaption.c_str(), {});
  AddDesktopKey(zoomInEqual, QKeySequence(Qt::CTRL | Qt::Key_Equal));
  connect(zoomInEqual, &QAction::triggered, zoomIn, &QAction::trigger);
  QAction* zoomOut = AddEntry(zoom, "ZoomOut1", std::string(kZoomOutCaption).c_str());
  AddDesktopKey(zoomOut,
                StandardOr(QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)));
  Connect(zoomOut, &TEditForm::ZoomOut1Click);
  QAction* reset = AddEntry(zoom, "ResetZoom1", std::string(kResetZoomCaption).c_str());
  AddDesktopKey(reset, QKeySequence(Qt::CTRL | Qt::Key_0));
  Connect(reset, &TEditForm::ResetZoom1Click);
  // Ctrl with the wheel zooms by the same steps.
  connect(EditorWidget, &qt::QelEditorWidget::ZoomRequested, this,
          [this](int steps) { qt::Guarded(this, [this, steps] { ZoomBy(steps); }); });
}

void TEditForm::CreateHelpMenu() {
  QMenu* help = AddMenu("Help1", "&Help");
  Connect(AddEntry(help, "UserGuide1", std::string(kUserGuideCaption).c_str(),
                   {QKeySequence(Qt::Key_F1)}),
          &TEditForm::UserGuide1Click);
  Connect(AddEntry(help, "ZarvinContextHelp", std::string(kKeywordHelpCaption).c_str(),
                   {QKeySequence(Qt::CTRL | Qt::Key_F1)}),
          &TEditForm::ZarvinContextHelpClick);
  AddSeparator(help, "N11");
  Connect(AddEntry(help, "About1", "&About..."), &TEditForm::About1Click);
}

}  // namespace zrv::shell
