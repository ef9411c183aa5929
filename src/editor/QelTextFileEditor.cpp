// TQelCustomTextFileEditor: the editor bound to a file, its loading, saving and backups.
#include "QelCmd.h"
#include "QelTextFileEditor.h"
#include "QelErrors.h"

#include <optional>
#include <utility>

namespace zrv {

namespace {

// Gives a list that a file is read into on the side the limits and layout of the text, so
// that the read splits and refuses lines exactly as a read into the text itself would.
void SetUpLike(const TParaList& text, TParaList& side) {
  side.SetByteLimit(text.ByteLimit());
  side.SetParaLimit(text.ParaLimit());
  side.SetParaLengthLimit(text.ParaLengthLimit());
  side.SetWrapColumn(text.WrapColumn());
  side.SetTabSize(text.TabSize());
}

}  // namespace

void TQelCustomTextFileEditor::SetFileName(std::string_view value) {
  std::string name = FileNameWithoutTrailingDot(value);
  if (name == fileName_) return;
  isOpen_ = false;
  fileName_ = std::move(name);
  stamp_ = {};
}

void TQelCustomTextFileEditor::SetIsOpen(bool value) {
  if (value == isOpen_ || fileName_.empty()) return;
  isOpen_ = value;
  // A form being read opens its file once the window exists.
  if (Loading()) return;
  if (value) {
    LoadFile(fileName_);
    if (loadStopped_) isOpen_ = false;
  } else {
    Clear(true);
    stamp_ = {};
    loadReport_ = {};
  }
}

void TQelCustomTextFileEditor::SetBackupExt(std::string_view value) {
  if (value.size() <= 3) backupExt_ = value;
}

void TQelCustomTextFileEditor::WindowCreated() {
  TQelCustomEditor::WindowCreated();
  // The first window reads the file a form asked for. A window made again later reads it
  // anew as well, but never over changes that are not saved.
  if (isOpen_ && !Modified()) LoadFile(fileName_);
}

void TQelCustomTextFileEditor::LoadFile(std::string_view name) {
  if (name.empty()) return;
  loadStopped_ = false;
  std::string previousName = std::exchange(fileName_, FileNameWithoutTrailingDot(name));
  const TFileStamp previousStamp = std::exchange(stamp_, TFileStamp{});
  TBusyCursor busy;
  // The text stays as it is, on screen and for every view, until the read is over. While
  // both are there the memory holds both, the old text usually being the small one.
  TParaList read(nullptr, Store().WordWrap(), 0);
  SetUpLike(Store(), read);
  bool reading = false;
  try {
    CheckReadable(fileName_);
    reading = true;
    const TLoadResult result = LoadTextFile(fileName_, read, TrimWhiteSpace());
    if (result.Stopped) {
      fileName_ = std::move(previousName);
      stamp_ = previousStamp;
      loadStopped_ = true;
      return;
    }
    TakeReadText(read);
    loadReport_ = result.Report;
    format_ = result.Report.Format();
    stamp_ = result.Stamp;
    RefreshView(true);
    isOpen_ = true;
  } catch (...) {
    // Lines read before a failure stay (unless the file was being opened through IsOpen,
    // which clears them); either way the window shows what there is.
    if (reading) TakeReadText(read);
    RefreshView(true);
    SetIsOpen(false);
    if (Loading()) return;
    throw;
  }
}

void TQelCustomTextFileEditor::TakeReadText(TParaList& read) {
  Clear(false);
  Store().SwapText(read);
  loadReport_ = {};
}

bool TQelCustomTextFileEditor::OpenFile(std::string_view name) {
  const std::string previousName = fileName_;
  const bool wasOpen = isOpen_;
  const TFileStamp previousStamp = stamp_;
  loadStopped_ = false;
  SetFileName(name);
  SetIsOpen(true);
  if (!loadStopped_) return true;
  fileName_ = previousName;
  isOpen_ = wasOpen;
  stamp_ = previousStamp;
  return false;
}

bool TQelCustomTextFileEditor::SaveFile(std::string_view name) {
  if (name.empty()) return true;
  TBusyCursor busy;
  const std::string path(name);
  const std::optional<TFileStamp> stamp =
      SaveTextFile(path, Store(), format_, makeBackup_, backupExt_);
  if (!stamp) return false;
  if (path == fileName_) {
    stamp_ = *stamp;
    // The file now holds this text exactly; what the load left out is no longer in it.
    ForgetLoadReport();
  }
  SetModified(false);
  return true;
}

bool TQelCustomTextFileEditor::SaveFileAs(std::string_view name) {
  std::string path = FileNameWithoutTrailingDot(name);
  if (path.empty()) return true;
  TBusyCursor busy;
  const std::optional<TFileStamp> stamp =
      SaveTextFile(path, Store(), format_, makeBackup_, backupExt_);
  if (!stamp) return false;
  // Written: from now on the text is this file's.
  fileName_ = std::move(path);
  isOpen_ = true;
  stamp_ = *stamp;
  ForgetLoadReport();
  SetModified(false);
  return true;
}

void TQelCustomTextFileEditor::NewFile(std::string_view name) {
  Clear(true);
  // The new text is not the file's, whatever the name.
  isOpen_ = false;
  SetFileName(name);
  stamp_ = {};
  loadReport_ = {};
  format_ = {};
}

void TQelCustomTextFileEditor::ForgetLoadReport() {
  loadReport_ = {};
  loadReport_.LineEnd = format_.LineEnd;
  loadReport_.Encoding = format_.Encoding;
}

bool TQelCustomTextFileEditor::ExecuteCommand(uint16_t command, uint8_t data) {
  if (command == ccInsertChar && data >= 0x80 && format_.Encoding == TTextEncoding::Utf8Bytes) {
    CharRefused(CharOfWindows1252(data));
    return true;
  }
  return TQelCustomEditor::ExecuteCommand(command, data);
}

int32_t TQelCustomTextFileEditor::AdaptPastedText(std::string& text) {
  if (format_.Encoding != TTextEncoding::Utf8Bytes) return 0;
  int32_t replaced = 0;
  for (char& c : text) {
    if (static_cast<uint8_t>(c) >= 0x80) {
      c = '?';
      ++replaced;
    }
  }
  return replaced;
}

bool TQelCustomTextFileEditor::FileChangedOnDisk() const {
  return !fileName_.empty() && zrv::FileChangedOnDisk(fileName_, stamp_);
}

void TQelCustomTextFileEditor::ShareTextWith(TQelCustomEditor* other) {
  if (!HandleAllocated()) return;
  TQelCustomEditor::ShareTextWith(other);
  if (!other || other == this || !SharesTextWith(*other)) return;
  // The document comes along with its text: the name, and what is known of the file.
  if (auto* file = dynamic_cast<TQelCustomTextFileEditor*>(other)) {
    fileName_ = file->fileName_;
    isOpen_ = file->isOpen_;
    loadReport_ = file->loadReport_;
    format_ = file->format_;
    stamp_ = file->stamp_;
  }
}

}  // namespace zrv
