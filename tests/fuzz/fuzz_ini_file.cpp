// Fuzzes profile files: the input bytes are the file; a few section and key names are read,
// one value is written, and the file is read again.
//
// Checks, aborting on the first violation:
// - a read gives the default or a value of at most 1023 characters without an LF (a lone CR
//   is an ordinary character of a value);
// - reading back the written key gives the written value, blanks around it trimmed;
// - every other name read before the write reads the same after it;
// - the lines of the file before the write are still there in order, except the changed key
//   line: the file differs in one contiguous run of lines that stood for at most one old line;
// - the write leaves no temporary file beside the profile.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "IniFile.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Names the fuzzer can steer towards: letter case and blanks vary, one holds a ']'.
constexpr std::string_view kSections[] = {"A", "a ", "ZRVEdit", "zrvedit", "B", "x]y", ""};
constexpr std::string_view kKeys[] = {"x", "X", " k", "Key", "", "a b", "x]"};
constexpr std::string_view kDefault = "\x01<default>";

struct TName {
  std::string_view Section;
  std::string_view Key;
};

TName NameFrom(uint8_t a, uint8_t b) {
  return {kSections[a % std::size(kSections)], kKeys[b % std::size(kKeys)]};
}

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Line texts, a CR before an LF not counted; a last line without LF counts.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) lf = bytes.size();
    size_t end = lf;
    if (lf < bytes.size() && end > start && bytes[end - 1] == '\r') --end;
    lines.push_back(bytes.substr(start, end - start));
    start = lf + 1;
  }
  return lines;
}

void CheckLinesKept(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> a = Lines(before), b = Lines(after);
  size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
    ++prefix;
  size_t suffix = 0;
  while (prefix + suffix < a.size() && prefix + suffix < b.size() &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
    ++suffix;
  Check(a.size() - prefix - suffix <= 1);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t EntriesIn(const std::string& folder) {
  size_t count = 0;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir))
      count += e->d_name[0] != '.' || e->d_name[1] > '.';
    ::closedir(dir);
  }
  return count;
}

// One folder for the whole run, removed at exit. Every write syncs the file to disk: in
// memory (/dev/shm) that costs nothing, elsewhere it would slow the fuzzer many times over.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = "/dev/shm/zrv-fuzz-ini-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      pattern = "/tmp/zrv-fuzz-ini-XXXXXX";
      Check(::mkdtemp(pattern.data()) != nullptr);
    }
    return pattern;
  }();
  static const bool cleanup = [] {
    std::atexit([] {
      ::unlink((Folder() + "/fuzz.ini").c_str());
      ::rmdir(Folder().c_str());
    });
    return true;
  }();
  (void)cleanup;
  return folder;
}

void CheckRead(const std::string& value) {
  if (value == kDefault) return;
  Check(value.size() <= zrv::kMaxIniValueChars);
  Check(value.find('\n') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string path = Folder() + "/fuzz.ini";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(in.data(), static_cast<std::streamsize>(in.size()));
  }
  zrv::TIniFile ini(path);

  // The name written, three names read, and the value: all steered by the input's bytes.
  const TName written = NameFrom(data[0], data[1]);
  std::vector<TName> others;
  std::vector<std::string> othersBefore;
  for (size_t i = 0; i < 3; ++i) {
    const TName name = NameFrom(data[(2 + 2 * i) % size], data[(3 + 2 * i) % size]);
    if (SameName(name.Section, written.Section) && SameName(name.Key, written.Key)) continue;
    others.push_back(name);
    othersBefore.push_back(ini.ReadString(name.Section, name.Key, kDefault));
    CheckRead(othersBefore.back());
    (void)ini.ReadInteger(name.Section, name.Key, 0);
  }
  std::string value(in.substr(size / 2, 12));
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';

  ini.WriteString(written.Section, written.Key, value);
  const std::string after = ReadAll(path);
  Check(ini.ReadString(written.Section, written.Key, kDefault) == Trim(value));
  for (size_t i = 0; i < others.size(); ++i)
    Check(ini.ReadString(others[i].Section, others[i].Key, kDefault) == othersBefore[i]);
  CheckLinesKept(in, after);
  Check(EntriesIn(Folder()) == 1);
  return 0;
}
