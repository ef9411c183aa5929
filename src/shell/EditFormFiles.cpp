// TEditForm: the File menu, the recent files and the folder the file dialogs start in.
#include <QEvent>
#include <QFileSystemWatcher>
#include <QFontMetrics>
#include <QMenu>
#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "EditForm.h"
#include "EventGuard.h"
#include "FileErrorText.h"
#include "QelErrors.h"
#include "ShellPaths.h"
#include "ShellStrings.h"
#include "WorkProgressBar.h"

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

// How much of a recent file's folder its entry shows, in characters of the menu's font; a
// longer folder loses its middle, where paths are least telling.
constexpr int kRecentFolderChars = 40;

// Text shown as it is in a menu entry, where '&' would mark the access key.
QString MenuText(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// "&n name — folder": the shortcut, the name, and the folder it is in, short enough for
// the menu.
QString RecentEntryText(int n, const std::string& file, const QFontMetrics& metrics) {
  std::string folder = FolderPart(file);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const QString shownFolder =
      metrics.elidedText(QString::fromStdString(folder), Qt::ElideMiddle,
                         metrics.horizontalAdvance(QLatin1Char('x')) * kRecentFolderChars);
  return QStringLiteral("&%1 ").arg(n) + MenuText(NamePart(file)) +
         QString::fromUtf8(kTitleSeparator.data(), static_cast<qsizetype>(kTitleSeparator.size())) +
         MenuText(shownFolder.toStdString());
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
  // After one failed write the settings are left alone for the rest of the session, as the
  // message said: a read-only file or folder would fail every write the same way, and the
  // user was told once, not at every command.
  if (!iniFile_ || !settingsWritable_) return;
  // A settings file that cannot be written is told, and the command that wanted to note
  // something in it goes on: the user's file matters more than the note.
  qt::Guarded(this, [&] {
    try {
      write();
    } catch (const EIniFileError& e) {
      settingsWritable_ = false;
      dialogs_.Message(Concat({"Could not save the settings in ", e.FileName(), ": ", e.Reason(),
                               ".\n\nChanges to the settings are not kept in this session."}),
                       std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Warning);
    }
  });
}

bool TEditForm::OpenDocument(const std::string& fileName) {
  try {
    // Before the editor is given the name: it takes a new name before it reads, and an open
    // that fails at once should leave the document as it was.
    CheckReadable(fileName);
    if (!Editor1.OpenFile(fileName)) {
      ShowNotice(kLoadStopped);
      return false;
    }
  } catch (const EInOutError& e) {
    throw std::runtime_error(FileErrorText(TFileAction::Open, fileName, e.ErrorCode()));
  }
  // Before anything else can fail, and before the user can save over the file.
  WarnIfLoadedInexactly();
  return true;
}

void TEditForm::NoteNewFileWritten() {
  if (newFile_.empty()) return;
  // Saved under another name, Save As has listed that one itself.
  const bool written = SameFileName(newFile_, Editor1.FileName());
  newFile_.clear();
  if (!written) return;
  ShowDocumentName();
  UpdateHistory();
}

bool TEditForm::IsUnwrittenNewFile() const {
  return !newFile_.empty() && SameFileName(newFile_, Editor1.FileName()) && !FileExists(newFile_);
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
  // Not overwriting is the safe answer, and the one Enter gives.
  return dialogs_.Ask({text, std::string(kInformation), TMsgButtons::YesNo, TMsgIcon::Warning,
                       TMsgAnswer::No}) == TMsgAnswer::Yes;
}

// --- Changes by other programs ---------------------------------------------------------------

void TEditForm::WatchDocumentFile() {
  if (fileWatcher_ == nullptr) {
    fileWatcher_ = new QFileSystemWatcher(this);
    connect(fileWatcher_, &QFileSystemWatcher::fileChanged, this, [this] {
      // A file replaced by a rename is no longer watched; the new one is.
      WatchDocumentFile();
      if (isActiveWindow()) qt::Guarded(this, [this] { CheckFileOnDisk(); });
    });
  }
  const QString name = QString::fromStdString(Editor1.FileName());
  const QStringList watched = fileWatcher_->files();
  if (!watched.isEmpty() && watched != QStringList{name}) fileWatcher_->removePaths(watched);
  if (!IsUntitled() && FileExists(Editor1.FileName()) && !fileWatcher_->files().contains(name))
    fileWatcher_->addPath(name);
}

void TEditForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    qt::Guarded(this, [this] { CheckFileOnDisk(); });
  if (event->type() == QEvent::PaletteChange) qt::Guarded(this, [this] { ApplySyntaxTheme(); });
}

void TEditForm::CheckFileOnDisk() {
  // Long work runs first; the next activation looks again.
  if (checkingFile_ || workProgress_->Running() || IsUntitled() || IsUnwrittenNewFile() ||
      !Editor1.FileChangedOnDisk())
    return;
  const std::string name = Editor1.FileName();
  const TFileStamp now = FileStampOf(name);
  // A file that is gone (or a folder in its place) has nothing to reload; the next save
  // asks about it.
  if (!now.Exists || !FileExists(name) || now == askedAbout_) return;
  askedAbout_ = now;
  checkingFile_ = true;
  const struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{checkingFile_};
  const bool modified = Editor1.Modified();
  const std::string text =
      Concat({NamePart(name), kChangedByOther, modified ? kReloadOrKeep : kReloadOffer});
  if (dialogs_.Ask({text, std::string(kProductName), TMsgButtons::ReloadKeepMine,
                    TMsgIcon::Question, modified ? TMsgAnswer::No : TMsgAnswer::Yes}) !=
      TMsgAnswer::Yes)
    return;
  if (modified && dialogs_.Ask({std::string(kLoseChangesQuestion), std::string(kProductName),
                                TMsgButtons::YesNo, TMsgIcon::Warning, TMsgAnswer::No}) !=
                      TMsgAnswer::Yes)
    return;
  ReloadDocument();
}

void TEditForm::ReloadDocument() {
  const std::string name = Editor1.FileName();
  try {
    Editor1.LoadFile(name);
  } catch (const EInOutError& e) {
    throw std::runtime_error(FileErrorText(TFileAction::Open, name, e.ErrorCode()));
  }
  if (Editor1.LoadStopped()) {
    ShowNotice(kLoadStopped);
    return;
  }
  WarnIfLoadedInexactly();
  ShowDocumentName();
}

// --- The commands ----------------------------------------------------------------------------

void TEditForm::New1Click() {
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose) return;
  Editor1.NewFile(kUntitled);
  ShowDocumentName();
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
  if (!OpenDocument(FolderPart(*chosen) + *found)) return;
  ShowDocumentName();
  UpdateHistory();
}

bool TEditForm::Save1Click() {
  if (IsUntitled()) return SaveAs1Click();
  const std::string name = Editor1.FileName();
  // A folder that was removed is the reason to give, not a file "changed on disk".
  if (!FolderExists(name)) throw std::runtime_error(FileErrorText(TFileAction::Save, name, ENOENT));
  if (!MayOverwriteChangedFile() || !MayWriteBrokenUtf8()) return false;
  bool saved = false;
  SaveExplained([&] { saved = Editor1.SaveFile(name); });
  if (!saved) {
    ShowNotice(kSaveStopped);
    return false;
  }
  ShowModifiedState();
  WatchDocumentFile();
  SetLastPath(Editor1.FileName());
  // A new file named on the command line exists from now on.
  NoteNewFileWritten();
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
  bool saved = false;
  SaveExplained([&] { saved = Editor1.SaveFileAs(*chosen); });
  if (!saved) {
    ShowNotice(kSaveStopped);
    return false;
  }
  SetLastPath(Editor1.FileName());
  ShowDocumentName();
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
  // The untitled document and a new file not written yet have no file to open again.
  if (!IsUntitled() && !IsUnwrittenNewFile()) {
    const std::string& current = Editor1.FileName();
    for (size_t i = recentFiles_.size(); i-- > 0;)
      if (SameFileName(recentFiles_[i], current))
        recentFiles_.erase(recentFiles_.begin() + static_cast<ptrdiff_t>(i));
    if (recentFiles_.size() >= kMaxRecentFiles) recentFiles_.resize(kMaxRecentFiles - 1);
    recentFiles_.insert(recentFiles_.begin(), current);
  }
  StoreRecentFiles();
  UpdateFileMenu();
}

void TEditForm::StoreRecentFiles() {
  // A list that was never read (start-up ended before it) would blank the stored one.
  if (!recentFilesRead_) return;
  // Only keys that do not read as their new value are written, each once: a list that did
  // not change writes nothing, so a read-only settings file is no reason for a message,
  // and a missing key is as empty as a blank one.
  WriteSettings([&] {
    for (size_t k = 1; k <= kMaxRecentFiles; ++k) {
      const std::string key = std::string(kRecentKey) + std::to_string(k);
      const std::string value = k <= recentFiles_.size() ? recentFiles_[k - 1] : std::string();
      if (iniFile_->ReadString(kSection, key, "") != value)
        iniFile_->WriteString(kSection, key, value);
    }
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
    // The entry keeps its file's full name rather than its place in the list: whatever
    // happens to the list before the menu is built again, the entry opens its own file.
    caption.append('\0');
    caption.append(QByteArray::fromStdString(recentFiles_[i]));
    // The menu shows the name and its folder; the whole path is the entry's tool tip.
    auto* entry = new QAction(RecentEntryText(n, recentFiles_[i], file->fontMetrics()), file);
    entry->setToolTip(QString::fromStdString(recentFiles_[i]));
    entry->setProperty(kCaptionProperty, caption);
    connect(entry, &QAction::triggered, this, [this, entry] { qt::Guarded(this, [&] { ReopenFile(entry); }); });
    file->insertAction(end, entry);
  }
  file->setToolTipsVisible(true);
  fileBreak->setVisible(n > 0);
}

void TEditForm::ReopenFile(QAction* sender) {
  // Taken before the question: saving under a new name in answer to it changes the list.
  const std::optional<std::string> chosen = RecentFileOf(sender);
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose || !chosen) return;
  if (!FileExists(*chosen)) {
    const auto at = std::find_if(recentFiles_.begin(), recentFiles_.end(),
                                 [&](const std::string& f) { return SameFileName(f, *chosen); });
    if (at != recentFiles_.end()) recentFiles_.erase(at);
    dialogs_.Message(std::string(kFileGone), std::string(kInformation), TMsgButtons::Ok,
                     TMsgIcon::Error);
    UpdateHistory();
    return;
  }
  // The list changes only once the file is open: a file there that cannot be read leaves
  // the document, the list and the menu as they were, and stays listed.
  if (!OpenDocument(*chosen)) return;
  SetLastPath(Editor1.FileName());
  ShowDocumentName();
  UpdateHistory();
}

std::optional<std::string> TEditForm::RecentFileOf(const QAction* entry) const {
  const std::string caption = FullCaption(entry);
  const size_t nul = caption.find('\0');
  if (nul == std::string::npos || nul + 1 >= caption.size()) return std::nullopt;
  return caption.substr(nul + 1);
}

}  // namespace zrv::shell
