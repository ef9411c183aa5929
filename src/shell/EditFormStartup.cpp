// TEditForm: start-up, step by step, and the command line.
#include <sys/stat.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "DecimalText.h"
#include "EditForm.h"
#include "EventGuard.h"
#include "ShellPaths.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Whether nothing at all is there under `path` (a folder, an unreadable file and a pipe
// are something), so that a save would make the file.
bool NothingThere(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

void TEditForm::FormCreate() {
  // Queued once the steps here are over, however they end: a message one of them shows runs
  // the event loop, in which the steps that wait for the window must not start yet.
  const struct TQueueFinish {
    TEditForm* Form;
    ~TQueueFinish() { QTimer::singleShot(0, Form, [form = Form] { form->FinishStartup(); }); }
  } queueFinish{this};
  FindInstallation();
  Editor1.SetFileName(kUntitled);
  ShowDocumentName();
  // Dropped files: setAcceptDrops in the window description; nothing more to install.
  iniFile_ = std::make_unique<TIniFile>(iniDir_.empty() ? ProfilePath(kIniFileName)
                                                        : iniDir_ + std::string(kIniFileName));
  ApplyHelpSettings();
  ApplyWindowBounds();
  ApplyFontSettings();
  ApplyTabSettings();
  ApplyFileSettings();
  ApplySwitchSettings();
  ApplyUndoHistorySetting();
  const int32_t backup = iniFile_->ReadInteger(kSection, "CreateBackup", 0);
  Entry("CreateBackupFile1")->setChecked((backup & 0xFF) != 0);
  Editor1.SetMakeBackup((backup & 0xFF) != 0);
  ReadTemplates();
  ReadRecentFiles();
  // "/O" is acted on only when start-up got through the command line.
  openAtStart_ = RunCommandLine();
}

void TEditForm::FindInstallation() {
  const TIniFile system(ProfilePath(kSystemProfile));
  homeDir_ = system.ReadString(kHomeSection, kHomeKey, "");
  if (homeDir_.empty() || !DirectoryExists(homeDir_)) {
    homeDir_.clear();
    iniDir_.clear();
    helpDir_.clear();
    return;
  }
  if (homeDir_.back() != '/') homeDir_ += '/';
  const std::string ini = homeDir_ + std::string(kIniSubfolder);
  const std::string help = homeDir_ + std::string(kHelpSubfolder);
  iniDir_ = DirectoryExists(ini) ? ini : homeDir_;
  helpDir_ = DirectoryExists(help) ? help : homeDir_;
}

void TEditForm::ApplyHelpSettings() {
  // A folder named in the settings wins over the one of the renderer's installation.
  std::string folder = iniFile_->ReadString(kSection, kHelpDirKey, "");
  if (folder.empty()) return;
  if (folder.back() != '/') folder += '/';
  helpDir_ = folder;
}

void TEditForm::ApplyWindowBounds() {
  const int32_t width = iniFile_->ReadInteger(kSection, "WindowWidth", -1);
  const int32_t height = iniFile_->ReadInteger(kSection, "WindowHeight", -1);
  const int32_t left = iniFile_->ReadInteger(kSection, "WindowLeft", -1);
  const int32_t top = iniFile_->ReadInteger(kSection, "WindowTop", -1);
  if (width == -1 && height == -1 && left == -1 && top == -1) {
    PlaceFirstWindow();
    return;
  }
  if (width != -1) resize(width, this->height());
  if (height != -1) resize(this->width(), height);
  if (left != -1) move(left, y());
  if (top != -1) move(x(), top);
  KeepOnAScreen();
}

void TEditForm::PlaceFirstWindow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  QRect bounds(0, 0, area.width() * 2 / 3, area.height() * 2 / 3);
  bounds.moveCenter(area.center());
  setGeometry(bounds);
}

void TEditForm::KeepOnAScreen() {
  const QRect bounds = geometry();
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(bounds)) return;
  // Stored on a screen that is gone (a monitor unplugged): the window comes back on the
  // main screen, as large as it was where that fits.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  QRect moved(0, 0, std::min(bounds.width(), area.width()),
              std::min(bounds.height(), area.height()));
  moved.moveCenter(area.center());
  setGeometry(moved);
}

void TEditForm::ApplyFontSettings() {
  TQelFixedFont& font = Editor1.FixedFont();
  font.SetName(iniFile_->ReadString(kSection, "FontName", "Courier"));
  font.SetSize(ReadSetting("FontSize", 9, 4, 200));
  // Exact values only: any other spelling leaves the style as it was.
  const std::string style = iniFile_->ReadString(kSection, "FontStyle", "Regular");
  if (style == "Italic")
    font.SetStyle(fsItalic);
  else if (style == "Bold Italic")
    font.SetStyle(fsBold | fsItalic);
  else if (style == "Bold")
    font.SetStyle(fsBold);
}

void TEditForm::ApplyTabSettings() {
  Editor1.SetTabSize(static_cast<uint8_t>(ReadSetting(kTabSizeKey, kDefaultTabSize, 1, 255)));
  QAction* fixed = Entry("FixedTabs1");
  QAction* real = Entry("RealTabs1");
  QAction* smart = Entry("SmartTabs1");
  fixed->setChecked(false);
  real->setChecked(false);
  smart->setChecked(false);
  // Any other spelling reads as the default, fixed tabs.
  const std::string type = iniFile_->ReadString(kSection, "TabType", "Fixed");
  if (type == "Real") {
    Editor1.SetTabType(ttReal);
    real->setChecked(true);
  } else if (type == "Smart") {
    Editor1.SetTabType(ttSmart);
    smart->setChecked(true);
  } else {
    Editor1.SetTabType(ttFixed);
    fixed->setChecked(true);
  }
}

void TEditForm::ReadRecentFiles() {
  recentFiles_.clear();
  for (int k = 1; k <= 9; ++k) {
    std::string entry = iniFile_->ReadString(kSection, std::string(kRecentKey) + std::to_string(k), "");
    // Earlier versions stored the untitled document's name, which names no file.
    if (!entry.empty() && Upper(entry) != Upper(kUntitled))
      recentFiles_.push_back(std::move(entry));
  }
  recentFilesRead_ = true;
  UpdateFileMenu();
}

bool TEditForm::RunCommandLine() {
  const std::vector<std::string>& args = startup_.Arguments;
  std::string file;
  // Whether `file` was named as it is, not taken from the recent files.
  bool named = false;
  bool openDialog = false;
  for (const std::string& arg : args) {
    if (Upper(arg.substr(0, 2)) == "/N") {
      if (!file.empty()) continue;
      std::optional<int32_t> index;
      if (arg.size() == 2) {
        index = 0;
      } else if (const std::optional<int32_t> k = ParseDecimal(std::string_view(arg).substr(2))) {
        index = int64_t{*k} - 1 >= 0 ? std::optional<int32_t>(*k - 1) : std::nullopt;
      }
      if (index && *index < static_cast<int32_t>(recentFiles_.size()) &&
          !recentFiles_[static_cast<size_t>(*index)].empty())
        file = recentFiles_[static_cast<size_t>(*index)];
    } else if (Upper(arg) == "/O") {
      openDialog = true;
    } else if (file.empty()) {
      file = arg;
      named = true;
    }
  }
  if (!file.empty()) {
    // Recent files are full paths, so a name given relative to the working folder is
    // made full before it goes anywhere.
    file = std::filesystem::absolute(file).lexically_normal().string();
    if (const std::optional<std::string> found = FindFirstFile(file)) {
      startupFile_ = FolderPart(file) + *found;
    } else if (named && !HasWildcards(NamePart(file)) && NothingThere(file)) {
      StartNewFile(file);
    }
  }
  if (args.size() >= 2) startupLine_ = ParseDecimal(args[1]);
  return openDialog;
}

void TEditForm::FinishStartup() {
  // An error of these steps ends start-up there as an error of the others does, but the
  // recovery offer comes all the same.
  if (!qt::Guarded(this, [this] { OpenStartupDocument(); })) openAtStart_ = false;
  qt::Guarded(this, [this] { OfferRecovery(); });
  if (openAtStart_) qt::Guarded(this, [this] { Open1Click(); });
}

void TEditForm::OpenStartupDocument() {
  const std::string file = std::exchange(startupFile_, std::string());
  const std::optional<int32_t> line = std::exchange(startupLine_, std::nullopt);
  if (!file.empty()) {
    // A read the user stopped leaves the untitled document, with no line to go to.
    if (!OpenDocument(file)) return;
    SetLastPath(Editor1.FileName());
    ShowDocumentName();
    UpdateHistory();
  }
  if (line) Editor1.SetCaretPosition(*line, 1);
}

void TEditForm::StartNewFile(const std::string& fileName) {
  // What editors on Linux do with a name that is not there yet: the document gets the name
  // now, and the file is made when the document is first saved.
  Editor1.NewFile(fileName);
  newFile_ = Editor1.FileName();
  ShowDocumentName();
}

}  // namespace zrv::shell
