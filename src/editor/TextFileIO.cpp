// Loading and saving text files: streaming reads, saves through a temporary file or over the
// file itself, backups.
#include "TextFileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "FileAccess.h"
#include "Platform.h"
#include "QelErrors.h"
#include "StateCopy.h"

namespace zrv {

namespace {

int finalRenameErrorForTesting = 0;

// What a temporary name of a save holds after the target's name.
constexpr std::string_view kTempMark = ".zrvedit-";

[[noreturn]] void RaiseErrno(int error) {
  throw EInOutError::FromErrno(error);
}

int64_t Nanoseconds(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

TFileStamp StampOf(const struct stat& st) {
  return {true,
          static_cast<int64_t>(st.st_size),
          Nanoseconds(st.st_mtim),
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          Nanoseconds(st.st_ctim)};
}

// The folder part of a path with its final "/", or empty for a bare name.
std::string_view FolderPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view NamePart(std::string_view path) {
  return path.substr(FolderPart(path).size());
}

// Whether a file of the folder other than `target` has `classic` as its backup name too: a
// file of the same base name with another extension, or with none. Temporary files of
// saves do not count; a folder that cannot be read counts as shared, since the whole name
// is the one that overwrites no other file's backup.
bool BackupNameShared(const std::string& target, std::string_view classic, std::string_view ext) {
  const std::string folder(FolderPart(target));
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return true;
  const std::string_view own = NamePart(target);
  const std::string_view classicName = NamePart(classic);
  bool shared = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == own || name == classicName || name.find(kTempMark) != std::string_view::npos)
      continue;
    if (BackupName(name, ext) == classicName) {
      shared = true;
      break;
    }
  }
  ::closedir(dir);
  return shared;
}

// The backup of `target`: the classic name (ball.zrv -> ball.BAK) while no other file of the
// folder would take that name too, else the whole name with the extension added
// (ball.zrv.BAK), so that one file's backup never replaces another's. The target's own name
// when the classic name is that (no backup then).
std::string BackupNameBeside(const std::string& target, std::string_view ext) {
  std::string classic = BackupName(target, ext);
  if (classic == target || !BackupNameShared(target, classic, ext)) return classic;
  std::string whole = target;
  whole += '.';
  whole += ext;
  return whole;
}

// Bytes written between two reports to the progress service.
constexpr int64_t kSaveReportBytes = int64_t{1} << 20;

// Raised through the writing when the user stops a save that may be stopped.
struct TSaveStopped {};

// A save's report of the bytes written so far.
class TSaveProgress {
 public:
  TSaveProgress(std::string_view name, int64_t total, bool cancellable)
      : work_(std::string("Saving ").append(name), total, cancellable),
        cancellable_(cancellable) {}

  void Wrote(size_t bytes) {
    written_ += static_cast<int64_t>(bytes);
    if (written_ < nextReport_) return;
    // At every megabyte crossed, wherever the chunks end.
    while (nextReport_ <= written_) nextReport_ += kSaveReportBytes;
    if (!work_.Update(written_) && cancellable_) throw TSaveStopped{};
  }

 private:
  TWorkScope work_;
  bool cancellable_;
  int64_t written_ = 0;
  int64_t nextReport_ = kSaveReportBytes;
};

// One save: what to write and where, and how its failures are raised.
struct TSave {
  const std::string& Path;  // as the caller named it, which is how the user knows it
  const TParaList& List;
  const TTextFormat& Format;
  bool MakeBackup;
  std::string_view BackupExt;
  TSaveProgress* Progress = nullptr;  // set once the way of saving is known

  // Writes the text through `write`, which takes one chunk of bytes.
  template <class F>
  void WriteTextThrough(F&& write) const {
    WriteText(List, Format, [&](std::string_view chunk) {
      write(chunk);
      Progress->Wrote(chunk.size());
    });
  }

  // `unchanged` says whether the file on disk still holds what it held before this save;
  // `copy` names a file that holds those bytes when the file itself may not.
  [[noreturn]] void Raise(int error, bool unchanged = true, std::string copy = {}) const {
    throw ESaveError(error, Path, unchanged, std::move(copy));
  }
};

// The file under `target` when there is one, after the checks that come before anything is
// written.
std::optional<struct stat> ExistingTarget(const TSave& save, const std::string& target) {
  struct stat old;
  // Left to the end, the backup step would move a directory away and the final rename would
  // put a file in its place: only a regular file is saved over.
  if (const int error = StatRegularFile(target, old); error != 0) {
    if (error != ENOENT) save.Raise(error);
    return std::nullopt;
  }
  // A rename would replace a read-only file as easily as any other (it needs only the
  // folder's permission); a file its owner made read-only is to be kept.
  if (const int error = WriteRefusal(target, old.st_mode); error != 0) save.Raise(error);
  return old;
}

bool FolderWritable(std::string_view folder) {
  const std::string name = folder.empty() ? std::string(".") : std::string(folder);
  return ::faccessat(AT_FDCWD, name.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// A rename puts a new file under one name. Another hard link of the old file would go on
// holding the old text, and in a folder this user may not write there is no renaming at all,
// although the file itself may be written.
bool RenameWouldNotKeepFile(const std::string& target, const struct stat& old) {
  return old.st_nlink > 1 || !FolderWritable(FolderPart(target));
}

// --- Saving through a temporary file and a rename ---------------------------------------------

// The temporary file of a save, holding the new text and flushed to disk.
struct TWritten {
  std::unique_ptr<TTempFile> Temp;
  struct stat Stat;
};

TWritten WriteTemporaryFile(const TSave& save, const std::string& target,
                            const std::optional<struct stat>& old) {
  // The temporary file is created with the existing file's bits, which the umask may narrow
  // but never widen, so the new text is not readable by more users than the old one was even
  // while it is written. A new file gets what any program's new file gets: 0666 less the
  // umask, or the folder's default ACL.
  const mode_t mode = old ? (old->st_mode & 0777) : 0666;
  TWritten written{std::make_unique<TTempFile>(target, kTempMark, mode), {}};
  TTempFile& temp = *written.Temp;
  if (!temp.Valid()) save.Raise(temp.Error());
  if (old) {
    // The file keeps its owner and group where this user may give them, then its bits in
    // full (the chown may clear some).
    temp.TakeOwnerOf(*old);
    temp.TakeBits(mode);
  }
  save.WriteTextThrough([&](std::string_view chunk) {
    if (!WriteAll(temp.Fd(), chunk)) save.Raise(errno);
  });
  if (const int error = temp.Finish(&written.Stat); error != 0) save.Raise(error);
  return written;
}

// The stamp of the file a rename has just put under `target`. The rename itself changed the
// file's change time, so the stamp is taken now; should another file already stand under
// the name, the stamp of the file written makes the next look see a change, which it is.
TFileStamp StampAfterRename(const std::string& target, const struct stat& written) {
  struct stat now;
  if (::stat(target.c_str(), &now) == 0 && now.st_dev == written.st_dev &&
      now.st_ino == written.st_ino) {
    return StampOf(now);
  }
  return StampOf(written);
}

TFileStamp SaveByRename(const TSave& save, const std::string& target,
                        const std::optional<struct stat>& old) {
  const TWritten written = WriteTemporaryFile(save, target, old);

  // The backup step. rename replaces an existing backup in one step, so a rename that fails
  // leaves the previous backup in place rather than deleting it first. A failure is passed
  // over: the save goes on without a backup.
  std::string backup;
  if (save.MakeBackup && old) {
    std::string name = BackupNameBeside(target, save.BackupExt);
    if (name != target && ::rename(target.c_str(), name.c_str()) == 0) backup = std::move(name);
  }

  int renameError = finalRenameErrorForTesting;
  if (renameError == 0) renameError = written.Temp->RenameOnto(target);
  if (renameError != 0) {
    // Put the old text back under its name. Should that fail too, the old text is still
    // there, under the backup name, and the user is told so.
    if (!backup.empty() && ::rename(backup.c_str(), target.c_str()) != 0)
      save.Raise(renameError, false, backup);
    save.Raise(renameError);
  }
  // The new text is in place: a failure from here on no longer leaves the file as it was.
  if (const int error = SyncFolder(FolderPart(target)); error != 0) save.Raise(error, false);
  return StampAfterRename(target, written.Stat);
}

// --- Saving over the file itself ---------------------------------------------------------------

// A copy of the bytes a file held before a save writes over it.
struct TOldCopy {
  std::string Path;
  // Whether the copy stays after a save that succeeds: it is the backup the user asked for.
  bool IsBackup = false;
};

// Copies the file to BackupNameBeside(target, ext) beside it, through a temporary file that
// replaces an earlier backup only once it is complete. Nothing when the name is the target's
// own or the folder does not let the copy be made.
std::optional<std::string> BackupCopyBeside(int fd, const struct stat& old,
                                            const std::string& target, std::string_view ext) {
  std::string name = BackupNameBeside(target, ext);
  if (name == target) return std::nullopt;
  TTempFile temp(name, kTempMark, old.st_mode & 0777);
  if (!temp.Valid()) return std::nullopt;
  temp.TakeBits(old.st_mode & 0777);
  if (!CopyBytes(fd, temp.Fd()) || temp.Finish() != 0) return std::nullopt;
  if (temp.RenameOnto(name) != 0) return std::nullopt;
  if (SyncFolder(FolderPart(name)) != 0) return std::nullopt;
  return name;
}

// The copy that comes first in a save over the file itself: the backup beside the file
// where backups are on and the folder allows it, else a copy in the state folder, which
// serves as the backup when the user wants one. No copy, no save: the file is then as it was.
TOldCopy CopyOldBytes(const TSave& save, int fd, const struct stat& old,
                      const std::string& target) {
  const bool backupWanted = save.MakeBackup && BackupNameBeside(target, save.BackupExt) != target;
  if (backupWanted) {
    if (std::optional<std::string> beside = BackupCopyBeside(fd, old, target, save.BackupExt))
      return {*std::move(beside), true};
  }
  int error = 0;
  std::optional<std::string> copy = MakeStateCopy(fd, NamePart(target), error);
  if (!copy) save.Raise(error);
  return {*std::move(copy), backupWanted};
}

// Writes the new text from the start of the file and cuts it to the new length. The text
// goes to disk before the file is cut, so that a failure leaves at worst the new text
// followed by the end of the old one, never a file shorter than what was written.
void WriteOver(const TSave& save, int fd, const TOldCopy& copy) {
  const auto fail = [&](int error) { save.Raise(error, false, copy.Path); };
  off_t length = 0;
  save.WriteTextThrough([&](std::string_view chunk) {
    if (!WriteAll(fd, chunk)) fail(errno);
    length += static_cast<off_t>(chunk.size());
  });
  // Flushed here, not through a temporary file: writing over the file in place is this
  // save's own way, with its own order of steps, for the files a rename cannot keep.
  if (::fsync(fd) != 0) fail(errno);
  if (::ftruncate(fd, length) != 0) fail(errno);
  if (::fsync(fd) != 0) fail(errno);
}

TFileStamp SaveInPlace(const TSave& save, const std::string& target) {
  // From here on the open file is the one saved, whatever happens to its name.
  TOpenFile file;
  if (const int error = OpenRegularFile(target, file, TOpenFor::Update); error != 0)
    save.Raise(error);
  TFd& fd = file.Fd;
  const struct stat& old = file.Stat;
  const TOldCopy copy = CopyOldBytes(save, fd.Get(), old, target);
  WriteOver(save, fd.Get(), copy);
  struct stat written;
  if (::fstat(fd.Get(), &written) != 0) save.Raise(errno, false, copy.Path);
  if (!fd.Close()) save.Raise(errno, false, copy.Path);
  // A copy made only for safety has done its work.
  if (!copy.IsBackup) ::unlink(copy.Path.c_str());
  return StampOf(written);
}

}  // namespace

std::string FileNameWithoutTrailingDot(std::string_view name) {
  if (name.size() >= 2 && name.back() == '.') name.remove_suffix(1);
  return std::string(name);
}

TFileStamp FileStampOf(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return StampOf(st);
}

bool FileChangedOnDisk(const std::string& path, const TFileStamp& stamp) {
  return FileStampOf(path) != stamp;
}

bool FolderExists(const std::string& path) {
  const std::string folder(FolderPart(path));
  struct stat st;
  return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Opens a text file for reading. Only regular files are text files to edit: a directory
// raises "Is a directory", a device or a pipe (which may never end) "File access denied".
TOpenFile OpenTextFile(const std::string& path) {
  TOpenFile file;
  if (const int error = OpenRegularFile(path, file); error != 0) RaiseErrno(error);
  return file;
}

}  // namespace

void CheckReadable(const std::string& path) {
  OpenTextFile(path);
}

TLoadResult LoadTextFile(const std::string& path, TParaList& list, bool trim) {
  const TOpenFile file = OpenTextFile(path);

  TLoadResult result;
  // Taken before reading: a change made while the file is read then shows as a change.
  result.Stamp = StampOf(file.Stat);
  TTextLoader loader(list, trim);
  TWorkScope work(std::string("Loading ").append(NamePart(path)), file.Stat.st_size);
  struct TStopped {};
  int64_t read = 0;
  try {
    const int error = ReadPieces(file.Fd.Get(), kLoadChunkBytes, [&](std::string_view piece) {
      loader.Feed(piece);
      read += static_cast<int64_t>(piece.size());
      if (!work.Update(read)) throw TStopped{};
    });
    if (error != 0) RaiseErrno(error);
  } catch (const TStopped&) {
    result.Stopped = true;
    return result;
  }
  result.Report = loader.Finish();
  return result;
}

std::optional<TFileStamp> SaveTextFile(const std::string& path, const TParaList& list,
                                       const TTextFormat& format, bool makeBackup,
                                       std::string_view backupExt) {
  TSave save{path, list, format, makeBackup, backupExt};
  if (path.empty()) save.Raise(ENOENT);
  int error = 0;
  const std::optional<std::string> target = FinalTarget(path, error);
  if (!target) save.Raise(error);
  const std::optional<struct stat> old = ExistingTarget(save, *target);
  const bool inPlace = old && RenameWouldNotKeepFile(*target, *old);
  TSaveProgress progress(NamePart(path), SavedSize(list, format), !inPlace);
  save.Progress = &progress;
  try {
    if (inPlace) return SaveInPlace(save, *target);
    return SaveByRename(save, *target, old);
  } catch (const TSaveStopped&) {
    // The temporary file went with the stack; nothing else was touched yet.
    return std::nullopt;
  }
}

void SetFinalRenameErrorForTesting(int error) {
  finalRenameErrorForTesting = error;
}

}  // namespace zrv
