// Paths as the program shell uses them on Linux.
#include "ShellPaths.h"

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace zrv {

namespace {

// '[' is left out, so it never makes FindFirstFile match rather than look up.
constexpr std::string_view kWildcards = "*?";

// Owns the result of glob().
class TGlob {
 public:
  // Any nonzero return, no match included, leaves ok_ false, so Paths gives an empty list.
  explicit TGlob(const std::string& pattern) {
    // Sorted below by bytes: glob's own order follows the locale the GUI may have set.
    ok_ = ::glob(pattern.c_str(), GLOB_NOSORT, nullptr, &result_) == 0;
  }
  ~TGlob() { ::globfree(&result_); }
  TGlob(const TGlob&) = delete;
  TGlob& operator=(const TGlob&) = delete;

  std::vector<std::string> Paths() const {
    if (!ok_) return {};
    return {result_.gl_pathv, result_.gl_pathv + result_.gl_pathc};
  }

 private:
  glob_t result_{};
  bool ok_ = false;
};

// `text` with every character glob would treat specially quoted by a backslash, except those
// in `keep`.
std::string GlobEscaped(std::string_view text, std::string_view keep) {
  // The backslash is in the set, so a literal backslash in a name is doubled.
  constexpr std::string_view kSpecial = "*?[]\\";
  std::string out;
  for (char c : text) {
    // Example: GlobEscaped("a*[b", "*?") gives "a*\[b".
    if (kSpecial.find(c) != std::string_view::npos && keep.find(c) == std::string_view::npos)
      out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> FirstMatch(const std::string& pattern) {
  const std::string folder = FolderPart(pattern);
  std::vector<std::string> paths =
      TGlob(GlobEscaped(folder, {}) + GlobEscaped(NamePart(pattern), kWildcards)).Paths();
  std::sort(paths.begin(), paths.end());
  // Entries that are directories are passed over.
  for (const std::string& path : paths)
    if (FileExists(path)) return NamePart(path);
  return std::nullopt;
}

}  // namespace

std::string FolderPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  // The slash is kept: "/a/b.txt" gives "/a/".
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string NamePart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> FindFirstFile(const std::string& pattern) {
  const std::string name = NamePart(pattern);
  if (name.find_first_of(kWildcards) != std::string::npos) return FirstMatch(pattern);
  // A pattern ending in '/' has an empty name part and finds nothing.
  if (name.empty() || !FileExists(pattern)) return std::nullopt;
  return name;
}

std::string ProgramFolder() {
  std::string path(256, '\0');
  for (;;) {
    // readlink writes no terminating NUL and cuts a long target without saying so. A result that
    // fills the whole buffer may be cut, so the buffer doubles and the read repeats until n is
    // smaller.
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return FolderPart(path);
    }
    path.resize(path.size() * 2);
  }
}

std::vector<std::string> DataFilePlaces(const std::string& programFolder, std::string_view name) {
  const std::filesystem::path shared =
      std::filesystem::path(programFolder + "../../share/zrvedit/").lexically_normal() / name;
  return {shared.string(), programFolder + std::string(name)};
}

bool SameFileName(std::string_view a, std::string_view b) {
  return a == b;
}

}  // namespace zrv
