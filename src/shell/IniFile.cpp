// Profile files: reading a value, and changing one line of the file on disk safely.
#include "IniFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "DecimalText.h"
#include "FileAccess.h"
#include "ShellPaths.h"

namespace zrv {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kHexPrefix = "0x";

// What a temporary name of a write holds after the file's name.
constexpr std::string_view kTempMark = ".ini-";

// --- Names and lines ----------------------------------------------------------------------

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsBlank(std::string_view text) {
  return Trim(text).empty();
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compare without ASCII letter case; other bytes must be equal.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// One line of the file: its text, and the line end that follows it ("\r\n", "\n", or "" for
// a last line without one). Both view the file's bytes.
struct TLine {
  std::string_view Text;
  std::string_view End;
};

std::vector<TLine> SplitLines(std::string_view bytes) {
  std::vector<TLine> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back({bytes.substr(start), {}});
      break;
    }
    const size_t textEnd = lf > start && bytes[lf - 1] == '\r' ? lf - 1 : lf;
    lines.push_back(
        {bytes.substr(start, textEnd - start), bytes.substr(textEnd, lf + 1 - textEnd)});
    start = lf + 1;
  }
  return lines;
}

// The line end new lines get: that of the file's first line, LF when it has none.
std::string_view FileLineEnd(std::string_view bytes) {
  const size_t lf = bytes.find('\n');
  return lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
}

enum class TLineKind { Other, Header, Key };

struct TParsedLine {
  TLineKind Kind = TLineKind::Other;
  std::string_view Name;   // section or key, trimmed
  std::string_view Value;  // trimmed
};

TParsedLine ParseLine(std::string_view text) {
  const std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';' || t.front() == '#') return {};
  if (t.front() == '[') {
    const size_t close = t.rfind(']');
    if (close == std::string_view::npos) return {};  // a damaged header, which names nothing
    return {TLineKind::Header, Trim(t.substr(1, close - 1)), {}};
  }
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  return {TLineKind::Key, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// Where a key is, or would go, in the lines of a file (line indexes; npos for none).
struct TKeyPlace {
  size_t Header = std::string_view::npos;      // the first header of the section
  size_t Key = std::string_view::npos;         // the first line of the key in that section
  size_t LastFilled = std::string_view::npos;  // the section's last non-blank line
};

TKeyPlace FindKey(const std::vector<TLine>& lines, std::string_view section, std::string_view key) {
  TKeyPlace place;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TParsedLine line = ParseLine(lines[i].Text);
    if (place.Header == std::string_view::npos) {
      if (line.Kind == TLineKind::Header && SameName(line.Name, section))
        place.Header = place.LastFilled = i;
      continue;
    }
    if (line.Kind == TLineKind::Header) break;
    if (!IsBlank(lines[i].Text)) place.LastFilled = i;
    if (line.Kind == TLineKind::Key && place.Key == std::string_view::npos &&
        SameName(line.Name, key))
      place.Key = i;
  }
  return place;
}

size_t OffsetOf(std::string_view bytes, std::string_view part) {
  return static_cast<size_t>(part.data() - bytes.data());
}

// The line end to put after a last line that has none. A line ending in a lone CR gets
// CR LF, so that the CR stays part of its text rather than joining a new LF.
std::string_view EndFor(const TLine& line, std::string_view fileEnd) {
  return !line.Text.empty() && line.Text.back() == '\r' ? "\r\n" : fileEnd;
}

// The file's bytes with `key` in `section` set to `value`; everything else as it was.
std::string WithValue(std::string_view old, std::string_view section, std::string_view key,
                      std::string_view value) {
  const std::vector<TLine> lines = SplitLines(old);
  const std::string_view eol = FileLineEnd(old);
  const TKeyPlace place = FindKey(lines, section, key);
  std::string out;
  if (place.Key != std::string_view::npos) {
    const TLine& line = lines[place.Key];
    const size_t start = OffsetOf(old, line.Text);
    out.append(old.substr(0, start));
    out.append(ParseLine(line.Text).Name).append("=").append(value);
    out.append(old.substr(start + line.Text.size()));  // the line end and what follows
    return out;
  }
  if (place.Header != std::string_view::npos) {
    const TLine& last = lines[place.LastFilled];
    const size_t after = OffsetOf(old, last.Text) + last.Text.size() + last.End.size();
    out.append(old.substr(0, after));
    if (last.End.empty()) out.append(EndFor(last, eol));
    out.append(key).append("=").append(value).append(eol);
    out.append(old.substr(after));
    return out;
  }
  out.append(old);
  if (!lines.empty()) {
    if (lines.back().End.empty()) out.append(EndFor(lines.back(), eol));
    if (!IsBlank(lines.back().Text)) out.append(eol);
  }
  out.append("[").append(section).append("]").append(eol);
  out.append(key).append("=").append(value).append(eol);
  return out;
}

// Names and values that would not read back as written.
void CheckArguments(std::string_view section, std::string_view key, std::string_view value) {
  constexpr std::string_view kLineBreaks = "\r\n";
  if (section.find_first_of(kLineBreaks) != std::string_view::npos ||
      key.find_first_of(kLineBreaks) != std::string_view::npos ||
      value.find_first_of(kLineBreaks) != std::string_view::npos)
    throw std::invalid_argument("profile names and values must not contain line breaks");
  if (key.find('=') != std::string_view::npos)
    throw std::invalid_argument("a profile key must not contain '='");
  key = Trim(key);
  if (!key.empty() && (key.front() == '[' || key.front() == ';' || key.front() == '#'))
    throw std::invalid_argument("a profile key must not begin with '[', ';' or '#'");
}

// --- Numbers ------------------------------------------------------------------------------

std::optional<int32_t> ParseHex(std::string_view digits) {
  uint32_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value, 16);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return static_cast<int32_t>(value);  // the bits as they are: 0xFFFFFFFF is -1
}

bool HasHexPrefix(std::string_view text) {
  return text.size() > kHexPrefix.size() && SameName(text.substr(0, 2), kHexPrefix);
}

// --- Files --------------------------------------------------------------------------------

// What stood in the way of a write, for the user: errno values in words.
std::string ReasonOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "there is no permission to write in its folder";
    case EROFS: return "the file system is read-only";
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EISDIR: return "it is a folder";
    case ENOTDIR: return "a part of its path is a file, not a folder";
    case ENOENT: return "its folder does not exist";
    case ELOOP: return "it is a link that leads round in a circle";
    default: return std::strerror(error);
  }
}

constexpr const char* kReadOnly = "the file is read-only";

// The errno of a folder that could not be made, or 0.
int MakeFolders(const std::string& target) {
  const std::string folder = FolderPart(target);
  if (folder.empty()) return 0;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return ec.value();
}

std::string WithoutTrailingSlashes(std::string path) {
  while (!path.empty() && path.back() == '/')
    path.pop_back();
  return path;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
  const TFileBytes file = ReadWholeFile(fileName_);
  if (file.Error != 0) return std::string(def);
  const std::vector<TLine> lines = SplitLines(file.Bytes);
  const TKeyPlace place = FindKey(lines, Trim(section), Trim(key));
  if (place.Key == std::string_view::npos) return std::string(def);
  return std::string(ParseLine(lines[place.Key].Text).Value.substr(0, kMaxIniValueChars));
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  const std::string text = ReadString(section, key, {});
  const std::optional<int32_t> value =
      HasHexPrefix(text) ? ParseHex(std::string_view(text).substr(kHexPrefix.size()))
                         : ParseDecimal(text);
  return value.value_or(def);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  CheckArguments(section, key, value);
  if (fileName_.empty()) throw EIniFileError(fileName_, "it has no name");
  int linkError = 0;
  const std::optional<std::string> target = FinalTarget(fileName_, linkError);
  if (!target) throw EIniFileError(fileName_, ReasonOf(linkError));
  const TFileBytes old = ReadWholeFile(*target);
  const bool exists = old.Error == 0;
  if (!exists && old.Error != ENOENT) {
    throw EIniFileError(fileName_,
                        old.Error == EACCES ? "the file cannot be read" : ReasonOf(old.Error));
  }
  const std::string bytes = WithValue(old.Bytes, Trim(section), Trim(key), value);
  // Nothing to change: the file (and its time stamp) is left alone.
  if (exists && bytes == old.Bytes) return;
  if (exists && WriteRefusal(*target, old.Stat.st_mode) != 0)
    throw EIniFileError(fileName_, kReadOnly);
  if (!exists) {
    if (const int error = MakeFolders(*target); error != 0)
      throw EIniFileError(fileName_, ReasonOf(error));
  }
  if (const int error = WriteFileThroughTemp(*target, bytes, kTempMark); error != 0)
    throw EIniFileError(fileName_, ReasonOf(error));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

std::string SystemFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string base = config && config[0] == '/'
                               ? WithoutTrailingSlashes(config)
                               : WithoutTrailingSlashes(HomeFolder()) + "/.config";
  return base + "/zarvin/";
}

std::string ProfilePath(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  return SystemFolder() + std::string(name);
}

}  // namespace zrv
