// Reading the Insert-menu template file.
#include "TemplateFile.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "FileAccess.h"
#include "QelErrors.h"

namespace zrv {

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kKeyChars = 4;
// Four key characters and the one that separates them from the title.
constexpr size_t kTitleStart = kKeyChars + 1;
constexpr int kMaxLevel = 4;

enum class TLineKind { Text, Comment, Menu, End };

struct TLineClass {
  TLineKind Kind = TLineKind::Text;
  int Level = 0;  // 1..4 for a menu line
};

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

TLineClass Classify(std::string_view line) {
  std::string key(line.substr(0, kKeyChars));
  std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
  if (key == "@com") return {TLineKind::Comment, 0};
  if (key == "@@@@") return {TLineKind::End, 0};
  if (key.size() == kKeyChars && key.starts_with("@mt") && key[3] >= '1' &&
      key[3] < '1' + kMaxLevel)
    return {TLineKind::Menu, key[3] - '0'};
  return {TLineKind::Text, 0};
}

// Builds the tree while the lines come in. An entry is remembered by its path of child
// indexes from the top, not by reference: appending to a vector may move its elements, but
// the indexes stay right because entries are only ever appended.
class TBuilder {
 public:
  explicit TBuilder(TTemplateFile& file) : file_(file) {}

  // Returns false at the end of the definitions.
  bool Line(std::string_view line) {
    const TLineClass c = Classify(line);
    switch (c.Kind) {
      case TLineKind::Comment: return true;
      case TLineKind::End: return false;
      case TLineKind::Menu: AddItem(c.Level, line); return true;
      case TLineKind::Text: AddText(line); return true;
    }
    return true;
  }

 private:
  TTemplateItem& At(const std::vector<size_t>& path) {
    TTemplateItem* item = &file_.Menu[path[0]];
    for (size_t i = 1; i < path.size(); ++i) item = &item->Children[path[i]];
    return *item;
  }

  void AddItem(int level, std::string_view line) {
    std::vector<TTemplateItem>* siblings = &file_.Menu;
    std::vector<size_t> path;
    if (level > 1) {
      // No entry on the level above yet: there is nothing to hang this one on.
      const std::vector<size_t>& parentPath = last_[level - 2];
      if (parentPath.empty()) return;
      path = parentPath;
      siblings = &At(parentPath).Children;
    }
    TTemplateItem item;
    item.Title = line.size() > kTitleStart ? std::string(line.substr(kTitleStart)) : "";
    item.Number = counter_++;
    path.push_back(siblings->size());
    siblings->push_back(std::move(item));
    // The last entries of the deeper levels stay as they are, so a deeper line that follows
    // without its own parent line still goes under them: template files written for the
    // menu as it has always been read keep their shape.
    last_[level - 1] = std::move(path);
  }

  void AddText(std::string_view line) {
    const int32_t number = counter_ - 1;
    auto& store = file_.Store;
    if (store.empty() || store.back().Number != number) store.push_back({number, {}});
    store.back().Lines.emplace_back(line);
  }

  TTemplateFile& file_;
  int32_t counter_ = 0;
  std::array<std::vector<size_t>, kMaxLevel> last_;  // empty: no entry of that level yet
};

}  // namespace

const TTemplateRecord* TTemplateFile::Find(int32_t number) const {
  const auto it = std::lower_bound(
      Store.begin(), Store.end(), number,
      [](const TTemplateRecord& record, int32_t n) { return record.Number < n; });
  return it != Store.end() && it->Number == number ? &*it : nullptr;
}

TTemplateFile ParseTemplateText(std::string_view bytes) {
  TTemplateFile file;
  TBuilder builder(file);
  bytes = bytes.substr(0, std::min(bytes.find(kCtrlZ), bytes.size()));
  size_t pos = 0;
  while (pos < bytes.size()) {
    // The file has always been written with CR LF; a lone LF ends a line as well, so that
    // a template file saved by a Linux editor reads the same.
    const size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    if (!builder.Line(bytes.substr(pos, end - pos))) break;
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n' && (pos == end || bytes[end] == '\r')) ++pos;
  }
  return file;
}

TTemplateFile ReadTemplateFile(const std::string& path) {
  const TFileBytes file = ReadWholeFile(path);
  if (file.Error != 0) throw EInOutError::FromErrno(file.Error);
  return ParseTemplateText(file.Bytes);
}

std::string TemplateCaption(const TTemplateItem& item) {
  std::string caption = item.Title;
  caption += '\0';
  caption += std::to_string(item.Number);
  return caption;
}

std::optional<int32_t> NumberFromCaption(std::string_view caption) {
  // The last NUL: a title read from the file may hold one of its own.
  const size_t nul = caption.rfind('\0');
  if (nul == std::string_view::npos) return std::nullopt;
  const std::string_view digits = caption.substr(nul + 1);
  int32_t number = 0;
  const char* const end = digits.data() + digits.size();
  const auto [ptr, error] = std::from_chars(digits.data(), end, number);
  if (digits.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return number;
}

}  // namespace zrv
