// Loading and saving text files: streaming reads, saves through a temporary file, backups.
#include "TextFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "FileDescriptor.h"
#include "QelErrors.h"
#include "SafeFileWrite.h"

namespace zrv {

namespace {

int finalRenameErrorForTesting = 0;

// What a temporary name of a save holds after the target's name.
constexpr std::string_view kTempMark = ".zrvedit-";

[[noreturn]] void RaiseErrno(int error) {
  throw EInOutError::FromErrno(error);
}
[[noreturn]] void RaiseLastError() {
  RaiseErrno(errno);
}

TFileStamp StampOf(const struct stat& st) {
  return {true, static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// The folder part of a path with its final "/", or empty for a bare name.
std::string_view FolderPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view NamePart(std::string_view path) {
  return path.substr(FolderPart(path).size());
}

// The file a save writes to, symbolic links followed (see FinalTarget).
std::string FinalTargetOrRaise(const std::string& path) {
  int error = 0;
  std::optional<std::string> target = FinalTarget(path, error);
  if (!target) RaiseErrno(error);
  return *std::move(target);
}

// Makes the renames in `folder` durable. A folder this user may write but not open cannot
// be synced and is left as it is; file systems that cannot sync a folder say EINVAL.
void SyncFolder(std::string_view folder) {
  const std::string name = folder.empty() ? std::string(".") : std::string(folder);
  TFd fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.Valid()) return;
  if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) RaiseLastError();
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

TLoadResult LoadTextFile(const std::string& path, TParaList& list, bool trim) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; only regular files are
  // read, and on them the flag changes nothing.
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.Valid()) RaiseLastError();
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) RaiseLastError();
  if (S_ISDIR(st.st_mode)) RaiseErrno(EISDIR);
  // A device or a pipe may never end; it is no text file to edit.
  if (!S_ISREG(st.st_mode)) RaiseErrno(EACCES);

  TLoadResult result;
  // Taken before reading: a change made while the file is read then shows as a change.
  result.Stamp = StampOf(st);
  TTextLoader loader(list, trim);
  const auto buffer = std::make_unique_for_overwrite<char[]>(kLoadChunkBytes);
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer.get(), kLoadChunkBytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseLastError();
    }
    if (n == 0) break;
    loader.Feed({buffer.get(), static_cast<size_t>(n)});
  }
  result.Report = loader.Finish();
  return result;
}

TFileStamp SaveTextFile(const std::string& path, const TParaList& list, const TTextFormat& format,
                        bool makeBackup, std::string_view backupExt) {
  if (path.empty()) RaiseErrno(ENOENT);
  const std::string target = FinalTargetOrRaise(path);

  struct stat old;
  bool exists = false;
  if (::stat(target.c_str(), &old) == 0) {
    exists = true;
    // Checked before anything is written. Left to the end, the backup step would move a
    // directory away and the final rename would put a file in its place.
    if (S_ISDIR(old.st_mode)) RaiseErrno(EISDIR);
    if (!S_ISREG(old.st_mode)) RaiseErrno(EACCES);
    // The rename would replace a read-only file as easily as any other (it needs only the
    // folder's permission); a file its owner made read-only is to be kept.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) RaiseLastError();
  } else if (errno != ENOENT) {
    RaiseLastError();
  }

  // The temporary file is created with the existing file's bits, which the umask may narrow
  // but never widen, so the new text is not readable by more users than the old one was even
  // while it is written. A new file gets what any program's new file gets: 0666 less the
  // umask, or the folder's default ACL.
  const mode_t mode = exists ? (old.st_mode & 0777) : 0666;
  TTempFile temp(FolderPart(target), NamePart(target), kTempMark, mode);
  if (!temp.Valid()) RaiseErrno(temp.Error());
  if (exists) {
    // The file keeps its owner and group where this user may give them (root may; a member of
    // the file's group may keep the group).
    if (::fchown(temp.Fd(), old.st_uid, old.st_gid) != 0 &&
        ::fchown(temp.Fd(), static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Neither: the new file is this user's, like any file this user creates.
    }
    // The bits in full, after the chown (which may clear some).
    if (::fchmod(temp.Fd(), mode) != 0) {
      // A file system that cannot (vfat without "quiet") leaves the narrower bits the file
      // was created with, which is the safe side.
    }
  }
  WriteText(list, format, [&](std::string_view chunk) {
    if (!WriteAll(temp.Fd(), chunk)) RaiseLastError();
  });
  if (::fsync(temp.Fd()) != 0) RaiseLastError();
  struct stat written;
  if (::fstat(temp.Fd(), &written) != 0) RaiseLastError();
  if (!temp.Close()) RaiseLastError();

  // The backup step. rename replaces an existing backup in one step, so a rename that fails
  // leaves the previous backup in place rather than deleting it first. A failure is passed
  // over: the save goes on without a backup.
  std::string backup;
  if (makeBackup && exists) {
    std::string name = BackupName(target, backupExt);
    if (name != target && ::rename(target.c_str(), name.c_str()) == 0) backup = std::move(name);
  }

  int renameError = finalRenameErrorForTesting;
  if (renameError == 0 && ::rename(temp.Path().c_str(), target.c_str()) != 0) renameError = errno;
  if (renameError != 0) {
    // Put the old text back under its name.
    if (!backup.empty() && ::rename(backup.c_str(), target.c_str()) != 0) {
      // The old text is still there, under the backup name; the error below is the one
      // that matters.
    }
    RaiseErrno(renameError);
  }
  temp.Keep();
  SyncFolder(FolderPart(target));
  return StampOf(written);
}

void SetFinalRenameErrorForTesting(int error) {
  finalRenameErrorForTesting = error;
}

}  // namespace zrv
