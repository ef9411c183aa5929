// Loading and saving text files: streaming reads, saves through a temporary file, backups.
#include "TextFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>

#include "FileDescriptor.h"
#include "QelErrors.h"

namespace zrv {

namespace {

int finalRenameErrorForTesting = 0;

// Linux gives up on a chain of symbolic links at the same depth.
constexpr int kMaxLinkHops = 40;

// A temporary name is "." + stem + ".zrvedit-" + 6 characters and has to stay within the
// 255 bytes a name may have, even when the target's own name is that long.
constexpr std::string_view kTempMark = ".zrvedit-";
constexpr size_t kTempRandomChars = 6;
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxTempStem = kMaxNameBytes - 1 - kTempMark.size() - kTempRandomChars;
constexpr int kTempAttempts = 100;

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

std::string ReadLink(const std::string& path, off_t sizeHint) {
  // Some links (those in /proc) report size 0; grow until the text fits.
  std::string text(static_cast<size_t>(std::max<off_t>(sizeHint, 0)) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) RaiseLastError();
    if (static_cast<size_t>(n) < text.size()) {
      text.resize(static_cast<size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// The file a path finally names: symbolic links followed, a relative link read from the
// folder of the link. A dangling link gives the name it points at, which a save creates.
std::string FinalTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    if (hops == kMaxLinkHops) RaiseErrno(ELOOP);
    const std::string link = ReadLink(current, st.st_size);
    if (link.empty()) RaiseErrno(ENOENT);
    current = link.front() == '/' ? link : std::string(FolderPart(current)) + link;
  }
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseLastError();
    }
    // A write that takes nothing and reports no error would loop forever; it is what a
    // full device looks like.
    if (n == 0) RaiseErrno(ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string RandomSuffix() {
  static constexpr std::string_view kChars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, kChars.size() - 1);
  std::string suffix(kTempRandomChars, '\0');
  for (char& c : suffix)
    c = kChars[pick(generator)];
  return suffix;
}

// The file a save writes before it takes the target's name. It is created beside the target
// (a rename does not cross file systems) under a fresh hidden name that no other file holds,
// and removed again unless Keep says its name now belongs to the target.
class TTempFile {
 public:
  TTempFile(std::string_view folder, std::string_view name, mode_t mode) {
    const std::string prefix = std::string(folder) + "." +
                               std::string(name.substr(0, kMaxTempStem)) + std::string(kTempMark);
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
      std::string candidate = prefix + RandomSuffix();
      const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd >= 0) {
        fd_ = TFd(fd);
        path_ = std::move(candidate);
        return;
      }
      if (errno != EEXIST) RaiseLastError();
    }
    RaiseErrno(EEXIST);
  }
  ~TTempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  int Fd() const { return fd_.Get(); }
  const std::string& Path() const { return path_; }
  bool Close() { return fd_.Close(); }
  void Keep() { path_.clear(); }

 private:
  TFd fd_;
  std::string path_;
};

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

TFileStamp SaveTextFile(const std::string& path, const TParaList& list, TLineEnd lineEnd,
                        bool makeBackup, std::string_view backupExt) {
  if (path.empty()) RaiseErrno(ENOENT);
  const std::string target = FinalTarget(path);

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
  TTempFile temp(FolderPart(target), NamePart(target), mode);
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
  WriteText(list, lineEnd, [&](std::string_view chunk) { WriteAll(temp.Fd(), chunk); });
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
