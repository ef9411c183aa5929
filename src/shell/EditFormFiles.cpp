// TEditForm: the File menu, the recent files and the folder the file dialogs start in.
#include <QMenu>
#include <algorithm>

#include "EditForm.h"
#include <cerrno>
#include <stdexcept>

#include "EventGuard.h"
#include "FileErrorText.h"
#include "QelErrors.h"
#include "ShellPaths.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

// Runs a save; a failure reaches the user naming the file, the reason, and what became of
// the file on disk.
template <class F>
void SaveExplained(F&& save) {
  try {
    save();
  } catch (const ESaveError& e) {
    throw std::runtime_error(SaveErrorText(e));
  }
}

constexpr size_t kMaxRecentFiles = 9;
// The full caption of a recent-file or template entry, the part after the NUL included;
// the menu shows the part before it.
constexpr const char* kCaptionProperty = "zrvCaption";

std::string FullCaption(const QAction* action) {
  return action->property(kCaptionProperty).toByteArray().toStdString();
}

}  // namespace

// --- Helpers ---------------------------------------------------------------------------------

bool TEditForm::IsUntitled() const {
  std::string upper = Editor1.FileName();
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper == "UNTITLED";
}

std::string TEditForm::LastPath() const {
  return iniFile_ ? iniFile_->ReadString(kLastPathSection, kLastPathKey, "") : std::string();
}

void TEditForm::SetLastPath(const std::string& fileName) {
  WriteSettings([&] { iniFile_->WriteString(kLastPathSection, kLastPathKey, FolderPart(fileName)); });
}

void TEditForm::WriteSettings(const std::function<void()>& write) {
  if (!iniFile_) return;
  // A settings file that cannot be written is told, and the command that wanted to note
  // something in it goes on: the user's file matters more than the note.
  qt::Guarded(this, write);
}

void TEditForm::OpenDocument(const std::string& fileName) {
  Editor1.SetFileName(fileName);
  Editor1.SetIsOpen(true);
  // Before anything else can fail, and before the user can save over the file.
  WarnIfLoadedInexactly();
}

bool TEditForm::MayOverwriteChangedFile() {
  if (!Editor1.FileChangedOnDisk()) return true;
  const std::string& name = Editor1.FileName();
  const std::string text =
      FileExists(name)
          ? Concat({"\"", name, "\" has been changed on disk since it was read.\n\n"
                    "Do you want to overwrite it with the text in the editor?"})
          : Concat({"\"", name, "\" has been deleted or moved since it was read.\n\n"
                    "Do you want to save the text in the editor under this name again?"});
  return dialogs_.Message(text, std::string(kInformation), TMsgButtons::YesNo,
                          TMsgIcon::Warning) == TMsgAnswer::Yes;
}

// --- The commands ----------------------------------------------------------------------------

void TEditForm::New1Click() {
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose) return;
  Editor1.NewFile(kUntitled);
  ShowDocumentName(kCaptionPrefix);
  UpdateFileMenu();
}

void TEditForm::Open1Click() {
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose) return;
  TFileDialogRequest request = OpenDialog1;
  if (const std::string last = LastPath(); !last.empty()) request.InitialDir = last;
  const std::optional<std::string> chosen = dialogs_.OpenFile(request);
  if (!chosen) return;
  SetLastPath(*chosen);
  const std::optional<std::string> found = FindFirstFile(*chosen);
  if (!found) return;
  OpenDocument(FolderPart(*chosen) + *found);
  ShowDocumentName(kOpenedCaptionPrefix);
  UpdateHistory();
}

bool TEditForm::Save1Click() {
  if (IsUntitled()) return SaveAs1Click();
  const std::string name = Editor1.FileName();
  // A folder that was removed is the reason to give, not a file "changed on disk".
  if (!FolderExists(name)) throw std::runtime_error(FileErrorText(TFileAction::Save, name, ENOENT));
  if (!MayOverwriteChangedFile() || !MayWriteBrokenUtf8()) return false;
  SaveExplained([&] { Editor1.SaveFile(name); });
  SetLastPath(Editor1.FileName());
  return true;
}

bool TEditForm::SaveAs1Click() {
  TFileDialogRequest request = SaveDialog1;
  if (const std::string last = LastPath(); !last.empty()) request.InitialDir = last;
  request.Title = Concat({"Save ", NamePart(Editor1.FileName())});
  request.FileName = IsUntitled() ? std::string() : Editor1.FileName();
  const std::optional<std::string> chosen = dialogs_.SaveFile(request);
  if (!chosen) return false;
  // The dialog asked before replacing another existing file; the document's own file
  // may have been changed by someone else since it was read.
  if (SameFileName(*chosen, Editor1.FileName()) && !MayOverwriteChangedFile()) return false;
  // A failed write leaves the document under its old name, so that the next Save asks
  // for a name again instead of failing on the same one.
  if (!MayWriteBrokenUtf8()) return false;
  SaveExplained([&] { Editor1.SaveFileAs(*chosen); });
  SetLastPath(Editor1.FileName());
  ShowDocumentName(kCaptionPrefix);
  UpdateHistory();
  return true;
}

void TEditForm::Exit1Click() {
  close();
}

void TEditForm::FileMenuClick() {
  const bool hasText = Editor1.TextLength() > 0;
  Entry("Save1")->setEnabled(hasText);
  Entry("SaveAs1")->setEnabled(hasText);
  Entry("Print1")->setEnabled(hasText);
}

// --- Recent files ----------------------------------------------------------------------------

void TEditForm::UpdateHistory() {
  const std::string& current = Editor1.FileName();
  for (size_t i = recentFiles_.size(); i-- > 0;)
    if (SameFileName(recentFiles_[i], current)) recentFiles_.erase(recentFiles_.begin() + static_cast<ptrdiff_t>(i));
  if (recentFiles_.size() >= kMaxRecentFiles) recentFiles_.resize(kMaxRecentFiles - 1);
  recentFiles_.insert(recentFiles_.begin(), current);
  StoreRecentFiles();
  UpdateFileMenu();
}

void TEditForm::StoreRecentFiles() {
  WriteSettings([&] {
    for (size_t k = 1; k <= kMaxRecentFiles; ++k)
      iniFile_->WriteString(kSection, std::string(kRecentKey) + std::to_string(k), "");
    for (size_t i = 0; i < recentFiles_.size(); ++i)
      iniFile_->WriteString(kSection, std::string(kRecentKey) + std::to_string(i + 1),
                            recentFiles_[i]);
  });
}

void TEditForm::UpdateFileMenu() {
  QMenu* file = Menu("FileMenu");
  QAction* fileBreak = Entry("FileBreak");
  QAction* end = Entry("N9");
  // The entries between the two separators are the old list's.
  QList<QAction*> actions = file->actions();
  for (qsizetype i = actions.indexOf(fileBreak) + 1; i < actions.size() && actions[i] != end; ++i) {
    file->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
  int n = 0;
  for (size_t i = 0; i < recentFiles_.size(); ++i) {
    if (SameFileName(recentFiles_[i], Editor1.FileName())) continue;
    ++n;
    const std::string name = NamePart(recentFiles_[i]);
    QByteArray caption = "&" + QByteArray::number(n) + " " + QByteArray::fromStdString(name);
    caption.append('\0');
    caption.append(QByteArray::number(static_cast<qulonglong>(i)));
    // The menu shows the caption up to the NUL; an '&' of the name is shown as itself.
    QString shown = QStringLiteral("&%1 ").arg(n) + QString::fromStdString(name).replace(
                                                       QLatin1Char('&'), QStringLiteral("&&"));
    auto* entry = new QAction(shown, file);
    entry->setProperty(kCaptionProperty, caption);
    connect(entry, &QAction::triggered, this, [this, entry] { qt::Guarded(this, [&] { ReopenFile(entry); }); });
    file->insertAction(end, entry);
  }
  fileBreak->setVisible(n > 0);
}

void TEditForm::ReopenFile(QAction* sender) {
  const std::optional<std::string> chosen = RecentFileOf(sender);
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose || !chosen) return;
  // Saving under a new name in answer to the question puts that name first in the list:
  // the entry's file is found again by its name, not by where it stood.
  const std::string s = *chosen;
  const auto at = std::find_if(recentFiles_.begin(), recentFiles_.end(),
                               [&](const std::string& f) { return SameFileName(f, s); });
  if (at != recentFiles_.end()) recentFiles_.erase(at);
  if (!FileExists(s)) {
    dialogs_.Message(std::string(kFileGone), std::string(kInformation), TMsgButtons::Ok,
                     TMsgIcon::Error);
  } else {
    recentFiles_.insert(recentFiles_.begin(), s);
    OpenDocument(s);
    SetLastPath(Editor1.FileName());
    ShowDocumentName(kCaptionPrefix);
  }
  UpdateHistory();
}

std::optional<std::string> TEditForm::RecentFileOf(const QAction* entry) const {
  const std::string caption = FullCaption(entry);
  const size_t nul = caption.find('\0');
  if (nul == std::string::npos || nul + 1 >= caption.size()) return std::nullopt;
  size_t index = 0;
  for (const char c : caption.substr(nul + 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + static_cast<size_t>(c - '0');
    if (index > kMaxRecentFiles) return std::nullopt;
  }
  if (index >= recentFiles_.size()) return std::nullopt;
  return recentFiles_[index];
}

}  // namespace zrv::shell
