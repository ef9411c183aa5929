#include "StateCopy.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "FileAccess.h"

namespace zrv {

namespace {

constexpr size_t kMaxNameBytes = 255;
// Copies made within one second of each other are told apart by a number; this many are
// enough for anyone who is not trying to fill the folder.
constexpr int kMaxSameSecond = 1000;

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // No HOME (a service, a bare environment): the account's own entry still knows.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

// Makes `folder` and every missing folder above it. The folders made here are private:
// they hold copies of whatever this user edits.
bool MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

// The local time to the second, in a form that sorts and that any file system takes.
std::string TimeMark() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "";
  if (::localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Opens a new file `stem` (or `stem-2`, `stem-3`, ...) in `folder` that did not exist before
// into `fd`, its name into `path`; 0, or the errno.
int CreateUnique(const std::string& folder, const std::string& stem, std::string& path, TFd& fd) {
  for (int n = 1; n <= kMaxSameSecond; ++n) {
    path = folder + "/" + stem;
    if (n > 1) path += "-" + std::to_string(n);
    if (const int error = CreateNewFile(path, 0600, fd); error != EEXIST) return error;
  }
  return EEXIST;
}

}  // namespace

std::string StateFolder() {
  // The base-directory rules: only an absolute path counts.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
    return std::string(state) + "/zarvin";
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  return home + "/.local/state/zarvin";
}

std::optional<std::string> MakeStateCopy(int fd, std::string_view name, int& error) {
  const std::string folder = StateFolder();
  if (folder.empty()) {
    error = ENOENT;
    return std::nullopt;
  }
  if (!MakeFolders(folder)) {
    error = errno;
    return std::nullopt;
  }
  const std::string mark = "." + TimeMark();
  // Room for the mark and a number after the name, within the bytes a name may have.
  const size_t room = kMaxNameBytes - mark.size() - 1 - std::to_string(kMaxSameSecond).size();
  const std::string stem = std::string(name.substr(0, room)) + mark;
  std::string path;
  TFd copy;
  if (const int createError = CreateUnique(folder, stem, path, copy); createError != 0) {
    error = createError;
    return std::nullopt;
  }
  const int copyError = CopyBytes(fd, copy.Get()) ? FlushAndClose(copy) : errno;
  if (copyError != 0) {
    error = copyError;
    ::unlink(path.c_str());
    return std::nullopt;
  }
  if (const int syncError = SyncFolder(folder); syncError != 0) {
    error = syncError;
    ::unlink(path.c_str());
    return std::nullopt;
  }
  return path;
}

}  // namespace zrv
