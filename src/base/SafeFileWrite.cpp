/*
 * Implements the pieces of a safe write. FinalTarget follows symbolic links one hop at a time
 * through ReadLink. TTempFile creates a fresh file with O_EXCL under a random name and unlinks it
 * when destroyed unless Keep cleared its path. WriteAll and CopyBytes fill a descriptor, and
 * SyncFolder flushes a folder so that its renames are made durable.
 */
#include "SafeFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>

namespace zrv {

namespace {

// Linux gives up on a chain of symbolic links at the same depth.
constexpr int kMaxLinkHops = 40;
// A limit on one name, not on a whole path.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kRandomChars = 6;
constexpr int kTempAttempts = 100;

std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// The buffer is the reported size plus one, so a result that fills it exactly may be cut short and
// is tried again. Example: size 0 and link text "abc" read 1 of 1 bytes, then 2 of 2, then 3 of 4,
// which fits.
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

// Each of the 6 characters is one of 62 letters and digits; the generator is seeded once per
// thread, so threads do not share its state.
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

}  // namespace

// The loop stops at the first name that lstat cannot find or that is not a link, so a dangling
// link yields the missing name it points at.
std::optional<std::string> FinalTarget(const std::string& path, int& error) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    // The 41st link in a chain gives ELOOP.
    if (hops == kMaxLinkHops) {
      error = ELOOP;
      return std::nullopt;
    }
    const std::optional<std::string> link = ReadLink(current, st.st_size);
    // A link with empty text names nothing, which is reported as ENOENT; a failed readlink keeps
    // its own errno.
    if (!link || link->empty()) {
      error = link ? ENOENT : errno;
      return std::nullopt;
    }
    // Example: "/a/b/l" pointing at "x" gives "/a/b/x"; a bare "l" pointing at "x" gives "x",
    // which is read from the current folder.
    current = link->front() == '/' ? *link : std::string(FolderOf(current)) + *link;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // An interrupted write is tried again rather than reported.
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

bool CopyBytes(int from, int to) {
  constexpr size_t kPieceBytes = size_t{1} << 20;
  // The buffer is left uninitialised, since every byte that is used is first filled by pread.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceBytes);
  for (off_t offset = 0;;) {
    // pread reads at its own offset, so the copy starts at byte 0 and the offset of `from` is left
    // where it was.
    const ssize_t n = ::pread(from, buffer.get(), kPieceBytes, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, {buffer.get(), static_cast<size_t>(n)})) return false;
    offset += n;
  }
}

int SyncFolder(std::string_view folder) {
  const std::string name = folder.empty() ? std::string(".") : std::string(folder);
  TFd fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be opened counts as success, as the header says.
  if (!fd.Valid()) return 0;
  // EINVAL and ENOTSUP mean that the file system cannot flush a folder, not that a flush failed.
  if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) return errno;
  return 0;
}

TTempFile::TTempFile(std::string_view folder, std::string_view name, std::string_view mark,
                     mode_t mode) {
  // Example: a mark of 4 bytes leaves 255 − 1 − 4 − 6 = 244 bytes of the name, so '.' + 244 + 4 +
  // 6 makes exactly 255.
  const size_t maxStem = kMaxNameBytes - 1 - mark.size() - kRandomChars;
  std::string prefix(folder);
  prefix += '.';
  prefix += name.substr(0, maxStem);
  prefix += mark;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    std::string candidate = prefix + RandomSuffix();
    // O_EXCL makes the open fail on any name that is already taken, so no existing file is ever
    // opened or replaced.
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      fd_ = TFd(fd);
      path_ = std::move(candidate);
      return;
    }
    // Only a name collision is worth another try; any other failure ends the attempts at once.
    if (errno != EEXIST) {
      error_ = errno;
      return;
    }
  }
  // All 100 names were taken.
  error_ = EEXIST;
}

TTempFile::~TTempFile() {
  // path_ is empty when creation failed or after Keep, so no file is removed in those cases.
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace zrv
