// TEditForm: the Insert menu, built from the template file beside the program, and the
// insertion of a template at the caret.
#include <QMenu>
#include <algorithm>
#include <filesystem>

#include "EditForm.h"
#include "EventGuard.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

constexpr const char* kCaptionProperty = "zrvCaption";

// The blanks (spaces and tabs) a line starts with.
std::string LeadingBlanks(const std::string& line) {
  return line.substr(0, std::min(line.find_first_not_of(" \t"), line.size()));
}

}  // namespace

void TEditForm::ReadTemplates() {
  const std::string path = startup_.ProgramFolder + std::string(kTemplateFileName);
  try {
    templates_ = ReadTemplateFile(path);
  } catch (const std::exception& e) {
    // Start-up goes on without the templates: the file the user named, the recent files
    // and the rest of the settings do not depend on them. The message says which file was
    // missed and where it was looked for, so that nobody takes it for their scene.
    templates_ = {};
    const std::string where = std::filesystem::absolute(path).lexically_normal().string();
    dialogs_.Message(
        Concat({"The templates of the Insert menu could not be read from ", where, ": ", e.what(),
                ".\n\nThe Insert menu has no templates in this session."}),
        Concat({"Insert menu: ", kTemplateFileName}), TMsgButtons::Ok, TMsgIcon::Warning);
    return;
  }
  BuildInsertMenu(Menu("Insert1"), templates_.Menu);
}

void TEditForm::BuildInsertMenu(QMenu* parent, const std::vector<TTemplateItem>& items) {
  for (const TTemplateItem& item : items) {
    const QString title = QString::fromStdString(item.Title);
    QAction* entry = nullptr;
    if (!item.Children.empty()) {
      // An item with items under it opens them; text of its own could not be chosen.
      QMenu* submenu = parent->addMenu(title);
      BuildInsertMenu(submenu, item.Children);
      entry = submenu->menuAction();
    } else {
      entry = parent->addAction(title);
      connect(entry, &QAction::triggered, this,
              [this, entry] { qt::Guarded(this, [&] { InsertMenuClicked(entry); }); });
    }
    entry->setProperty(kCaptionProperty, QByteArray::fromStdString(TemplateCaption(item)));
  }
}

void TEditForm::InsertMenuClicked(QAction* sender) {
  const std::optional<int32_t> number =
      NumberFromCaption(sender->property(kCaptionProperty).toByteArray().toStdString());
  if (!number) return;
  const TTemplateRecord* record = templates_.Find(*number);
  if (record == nullptr) {
    dialogs_.Message(std::string(kNoTemplateText), std::string(kInformation), TMsgButtons::Ok,
                     TMsgIcon::Error);
    return;
  }
  // The template goes in at the caret; a selection is kept, not replaced.
  if (Editor1.HasSelection()) {
    int32_t column = 0;
    const int32_t line = Editor1.GetCaretPosition(column);
    Editor1.SetSelection(line, column, line, column, false);
  }
  // The template's lines after the first line up under the caret line's indentation,
  // so that a template inserted inside a block stays inside it.
  int32_t column = 0;
  const std::string indent = LeadingBlanks(Editor1.GetLine(Editor1.GetCaretPosition(column)));
  // A refused line is not reported; the lines after it still go in, one by one. The
  // whole template is one change, which one undo takes back.
  const TQelCustomEditor::TUndoStep step(Editor1);
  for (size_t i = 0; i < record->Lines.size(); ++i) {
    if (i > 0) static_cast<void>(Editor1.InsertText("\r"));
    static_cast<void>(Editor1.InsertText(i > 0 ? indent + record->Lines[i] : record->Lines[i]));
  }
}

}  // namespace zrv::shell
