/*
 * Locates the per-user recovery folder, names new files, records the writer's process identity and
 * claims leftover files. A file whose exclusive flock can be taken is read whole and wrapped in a
 * TRecoveryClaim. The claim keeps the descriptor, and with it the lock, until Remove or Release.
 * Claims are move-only, and a moved-from claim holds -1, so a descriptor is closed by just one of
 * them.
 */
#include "RecoveryFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zrv {

namespace {

std::string FirstLineOf(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Field 22 of /proc/self/stat: when the process started, in clock ticks after boot. With
// the pid and the boot id it names one process run.
uint64_t ProcessStartTicks() {
  const std::string stat = FirstLineOf("/proc/self/stat");
  // The command name (field 2) may hold blanks and parentheses; the fields after it follow
  // the last ')'.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 1));
  std::string field;
  // Counting starts at 3 because the first token after ')' is field 3; a line with fewer than 22
  // fields gives 0.
  for (int i = 3; i <= 22 && rest >> field; ++i)
    if (i == 22) return std::strtoull(field.c_str(), nullptr, 10);
  return 0;
}

// Reads to end of file and retries reads interrupted by a signal. On a read error it returns
// false, leaving what was already read in out.
bool ReadWhole(int fd, std::string& out) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

std::string RecoveryFolderPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // The base directory specification ignores relative paths.
  if (state != nullptr && state[0] == '/') return std::string(state) + "/zarvin/recovery";
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset.
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.local/state/zarvin/recovery";
}

bool EnsureRecoveryFolder(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  // An existing folder is accepted as it is; its mode is not changed.
  if (std::filesystem::is_directory(folder, error)) return true;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  // Unsaved text is nobody else's business.
  return ::chmod(folder.c_str(), 0700) == 0;
}

void FillWriterIdentity(TRecoveryHeader& header) {
  header.Pid = static_cast<uint32_t>(::getpid());
  header.ProcessStart = ProcessStartTicks();
  header.BootId = FirstLineOf("/proc/sys/kernel/random/boot_id");
  char host[256] = {};
  // Passing one byte less than the buffer keeps a terminator even if the name is truncated; on
  // failure Host is left as it was.
  if (::gethostname(host, sizeof host - 1) == 0) header.Host = host;
}

std::string NewRecoveryFileName(const std::string& folder) {
  // The pid, wall-clock milliseconds and a per-process counter together keep two names made in the
  // same millisecond apart.
  static std::atomic<uint32_t> counter{0};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return folder + "/" + std::to_string(::getpid()) + "-" + std::to_string(ms) + "-" +
         std::to_string(++counter) + std::string(kRecoveryFileExtension);
}

// --- Claims ----------------------------------------------------------------------------------

TRecoveryClaim::TRecoveryClaim(std::string path, int fd, TRecoveryContents contents)
    : path_(std::move(path)), fd_(fd), contents_(std::move(contents)) {}

TRecoveryClaim::~TRecoveryClaim() { Release(); }

TRecoveryClaim::TRecoveryClaim(TRecoveryClaim&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), contents_(std::move(other.contents_)) {
  // The moved-from claim must not close the descriptor it no longer owns.
  other.fd_ = -1;
}

TRecoveryClaim& TRecoveryClaim::operator=(TRecoveryClaim&& other) noexcept {
  if (this != &other) {
    // Closing the old descriptor first keeps its lock from outliving this claim.
    Release();
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    contents_ = std::move(other.contents_);
    other.fd_ = -1;
  }
  return *this;
}

void TRecoveryClaim::Remove() {
  // Unlinked while still locked, so that nobody reads it half gone.
  if (fd_ >= 0) ::unlink(path_.c_str());
  Release();
}

void TRecoveryClaim::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::vector<TRecoveryClaim> ClaimStaleRecoveryFiles(const std::string& folder) {
  std::vector<TRecoveryClaim> claims;
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return claims;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".") || !name.ends_with(kRecoveryFileExtension)) continue;
    const std::string path = entry.path().string();
    // O_NOFOLLOW makes open fail on a symbolic link, so only a regular entry of the folder is
    // read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    struct stat st;
    std::string bytes;
    // The lock is taken before anything else. The access check after it confirms the path still
    // exists once the lock is held, so a file its previous holder unlinked while locked is
    // dropped.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(path.c_str(), F_OK) != 0 || !ReadWhole(fd, bytes)) {
      // Held by a running program, gone meanwhile, or not ours to read.
      ::close(fd);
      continue;
    }
    claims.emplace_back(path, fd, ReadRecoveryFile(bytes));
  }
  // std::sort moves the claims, and the descriptors go with them.
  std::sort(claims.begin(), claims.end(), [](const TRecoveryClaim& a, const TRecoveryClaim& b) {
    return a.Contents().LastChangeMs < b.Contents().LastChangeMs;
  });
  return claims;
}

}  // namespace zrv
