// TQelCustomTextFileEditor: the editor bound to a file, its loading, saving and backups.
#include "QelCmd.h"
#include "QelTextFileEditor.h"
#include "QelErrors.h"

namespace zrv {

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
  fileName_ = FileNameWithoutTrailingDot(name);
  stamp_ = {};
  TBusyCursor busy;
  try {
    CheckReadable(fileName_);
    Clear(false);
    loadReport_ = {};
    const TLoadResult result = LoadTextFile(fileName_, Store(), TrimWhiteSpace());
    loadReport_ = result.Report;
    format_ = result.Report.Format();
    stamp_ = result.Stamp;
    RefreshView(true);
    isOpen_ = true;
  } catch (...) {
    // Lines read before a failure stay (unless the file was being opened through IsOpen,
    // which clears them); either way the window shows what there is.
    RefreshView(true);
    SetIsOpen(false);
    if (Loading()) return;
    throw;
  }
}

void TQelCustomTextFileEditor::SaveFile(std::string_view name) {
  if (name.empty()) return;
  TBusyCursor busy;
  const std::string path(name);
  const TFileStamp stamp = SaveTextFile(path, Store(), format_, makeBackup_, backupExt_);
  if (path == fileName_) {
    stamp_ = stamp;
    // The file now holds this text exactly; what the load left out is no longer in it.
    ForgetLoadReport();
  }
  SetModified(false);
}

void TQelCustomTextFileEditor::SaveFileAs(std::string_view name) {
  std::string path = FileNameWithoutTrailingDot(name);
  if (path.empty()) return;
  TBusyCursor busy;
  const TFileStamp stamp = SaveTextFile(path, Store(), format_, makeBackup_, backupExt_);
  // Written: from now on the text is this file's.
  fileName_ = std::move(path);
  isOpen_ = true;
  stamp_ = stamp;
  ForgetLoadReport();
  SetModified(false);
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
    if (HandleAllocated()) Host()->Beep();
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
