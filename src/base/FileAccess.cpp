// Opening, reading and safely writing files; every errno goes back to the caller.
#include "FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <random>

namespace zrv {

namespace {

// Linux gives up on a chain of symbolic links at the same depth.
constexpr int kMaxLinkHops = 40;
// The temp file's whole name is kept within this many bytes: TTempFile shortens the target's name
// so that the dot, stem, mark and random suffix fit.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kRandomChars = 6;
constexpr int kTempAttempts = 100;

// Returns the folder with its trailing slash, so a name can be appended directly: "a/b/c.txt"
// gives "a/b/", and a bare "c.txt" gives an empty view.
std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// The buffer is one byte larger than the hint, because readlink gives no terminator and a result
// that fills the buffer may have been cut. For example, a hint of 0 gives a 1-byte buffer; a
// result of 1 byte doubles it to 2, and so on until the text fits.
std::optional<std::string> ReadLink(const std::string& path, off_t sizeHint) {
  // Some links (those in /proc) report size 0; grow until the text fits.
  std::string text(static_cast<size_t>(std::max<off_t>(sizeHint, 0)) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return std::nullopt;
    if (static_cast<size_t>(n) < text.size()) {
      text.resize(static_cast<size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// Draws kRandomChars characters uniformly from the 62 letters and digits; each thread seeds its
// own generator once, on first use.
std::string RandomSuffix() {
  static constexpr std::string_view kChars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, kChars.size() - 1);
  std::string suffix(kRandomChars, '\0');
  for (char& c : suffix)
    c = kChars[pick(generator)];
  return suffix;
}

// Only regular files are read and written: 0 for one, EISDIR for a directory, EACCES for
// any other kind.
int KindRefusal(mode_t mode) {
  if (S_ISDIR(mode)) return EISDIR;
  return S_ISREG(mode) ? 0 : EACCES;
}

// Whether a write may go to `target`: 0 when there is no file there yet (`exists` false) or
// a regular file this user may write over (`old` holds its stat), else the errno.
int CheckWriteTarget(const std::string& target, struct stat& old, bool& exists) {
  // Any error other than ENOENT counts as an existing file, so it is reported rather than treated
  // as absent; a directory, for example, returns EISDIR.
  const int error = StatRegularFile(target, old);
  exists = error != ENOENT;
  if (!exists) return 0;
  if (error != 0) return error;
  return WriteRefusal(target, old.st_mode);
}

}  // namespace

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer before the kind check refuses it.
// file.Stat is filled even when the kind is refused, but file.Fd is set only when every step
// succeeds.
int OpenRegularFile(const std::string& path, TOpenFile& file, TOpenFor purpose) {
  const int access = purpose == TOpenFor::Reading ? O_RDONLY : O_RDWR;
  TFd fd(::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) return errno;
  if (::fstat(fd.Get(), &file.Stat) != 0) return errno;
  if (const int refusal = KindRefusal(file.Stat.st_mode); refusal != 0) return refusal;
  file.Fd = std::move(fd);
  return 0;
}

int StatRegularFile(const std::string& path, struct stat& st) {
  if (::stat(path.c_str(), &st) != 0) return errno;
  return KindRefusal(st.st_mode);
}

// Reads until end of file, retrying on EINTR. The view handed to take points into one reused
// buffer, so it is valid only during that call, and pieces may be shorter than pieceBytes.
int ReadPieces(int fd, size_t pieceBytes, const std::function<void(std::string_view)>& take) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(pieceBytes);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.get(), pieceBytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    take({buffer.get(), static_cast<size_t>(n)});
  }
}

// A read error leaves the bytes read so far in Bytes, with Error set.
TFileBytes ReadWholeFile(const std::string& path) {
  constexpr size_t kPieceBytes = size_t{64} << 10;
  TFileBytes result;
  TOpenFile file;
  result.Error = OpenRegularFile(path, file);
  if (result.Error != 0) return result;
  result.Stat = file.Stat;
  result.Error = ReadPieces(file.Fd.Get(), kPieceBytes,
                            [&](std::string_view piece) { result.Bytes.append(piece); });
  return result;
}

// A file with no write bit at all is refused before faccessat, which for a privileged user could
// allow the write anyway; AT_EACCESS checks with the effective IDs.
int WriteRefusal(const std::string& path, mode_t mode) {
  if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

// Follows links by hand, so the write replaces the file at the end of the chain and not the link
// itself. A relative link is resolved against the link's folder: "/a/l" holding "b/f" gives
// "/a/b/f". A path that lstat cannot see is returned as it is, so the end of a dangling link
// becomes the file to create.
std::optional<std::string> FinalTarget(const std::string& path, int& error) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    if (hops == kMaxLinkHops) {
      error = ELOOP;
      return std::nullopt;
    }
    const std::optional<std::string> link = ReadLink(current, st.st_size);
    if (!link || link->empty()) {
      error = link ? ENOENT : errno;
      return std::nullopt;
    }
    current = link->front() == '/' ? *link : std::string(FolderOf(current)) + *link;
  }
}

// A write that makes no progress is reported as ENOSPC, so that callers returning errno still give
// a cause.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// pread with its own offset copies from the start of the file to its end, whatever the current
// position of from, and leaves that position unmoved.
bool CopyBytes(int from, int to) {
  constexpr size_t kPieceBytes = size_t{1} << 20;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceBytes);
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(from, buffer.get(), kPieceBytes, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, {buffer.get(), static_cast<size_t>(n)})) return false;
    offset += n;
  }
}

// A folder that cannot be opened counts as success, and so do EINVAL and ENOTSUP from filesystems
// that cannot sync a directory.
int SyncFolder(std::string_view folder) {
  const std::string name = folder.empty() ? std::string(".") : std::string(folder);
  TFd fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.Valid()) return 0;
  if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) return errno;
  return 0;
}

// fsync runs before fstat, so `written` describes the flushed file; the error from close is
// reported too.
int FlushAndClose(TFd& fd, struct stat* written) {
  TFd file = std::move(fd);
  if (::fsync(file.Get()) != 0) return errno;
  if (written && ::fstat(file.Get(), written) != 0) return errno;
  if (!file.Close()) return errno;
  return 0;
}

// O_EXCL fails with EEXIST if anything, even a link, already has the name; the mode is narrowed by
// the umask.
int CreateNewFile(const std::string& path, mode_t mode, TFd& fd) {
  TFd created(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!created.Valid()) return errno;
  fd = std::move(created);
  return 0;
}

// The temp name is a dot file in the target's folder, so the later rename stays on one filesystem.
// With a 4-byte mark, up to 244 bytes of the name are kept. Only EEXIST leads to another attempt.
TTempFile::TTempFile(std::string_view target, std::string_view mark, mode_t mode) {
  const std::string_view folder = FolderOf(target);
  const std::string_view name = target.substr(folder.size());
  const size_t maxStem = kMaxNameBytes - 1 - mark.size() - kRandomChars;
  std::string prefix(folder);
  prefix += '.';
  prefix += name.substr(0, maxStem);
  prefix += mark;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    std::string candidate = prefix + RandomSuffix();
    const int error = CreateNewFile(candidate, mode, fd_);
    if (error == 0) {
      path_ = std::move(candidate);
      return;
    }
    if (error != EEXIST) {
      error_ = error;
      return;
    }
  }
  error_ = EEXIST;
}

// RenameOnto clears path_ on success, so only an unrenamed temp file is removed here.
TTempFile::~TTempFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

// If both the owner and the group cannot be set, the group alone is tried (-1 leaves the owner as
// it is).
void TTempFile::TakeOwnerOf(const struct stat& old) {
  if (::fchown(fd_.Get(), old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd_.Get(), static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither: the file stays this user's.
  }
}

void TTempFile::TakeBits(mode_t mode) {
  if (::fchmod(fd_.Get(), mode) != 0) {
    // The narrower bits the file was made with stay.
  }
}

int TTempFile::RenameOnto(const std::string& target) {
  if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
  path_.clear();
  return 0;
}

// Resolves links, checks the target, writes a temp file beside it, then renames it over the
// target. Any return before the rename leaves the target untouched, and the temp's destructor
// removes the temp file.
int WriteFileThroughTemp(const std::string& path, std::string_view bytes, std::string_view mark) {
  int error = 0;
  const std::optional<std::string> target = FinalTarget(path, error);
  if (!target) return error;
  struct stat old;
  bool exists = false;
  if ((error = CheckWriteTarget(*target, old, exists)) != 0) return error;
  // All the bits of the old file, setuid and sticky ones included; the umask, which narrowed
  // them at the making, has no say over an existing file's bits.
  const mode_t bits = exists ? old.st_mode & 07777 : 0666;
  TTempFile temp(*target, mark, bits);
  if (!temp.Valid()) return temp.Error();
  // fchmod is not narrowed by the umask, so this restores the old file's bits; a new file keeps
  // 0666 less the umask.
  if (exists) temp.TakeBits(bits);
  if (!WriteAll(temp.Fd(), bytes)) return errno;
  if ((error = temp.Finish()) != 0 || (error = temp.RenameOnto(*target)) != 0) return error;
  if (SyncFolder(FolderOf(*target)) != 0) {
    // The new bytes are in place already; nothing to undo.
  }
  return 0;
}

}  // namespace zrv
