// Fuzzes the Insert-menu template reader with arbitrary bytes.
//
// Checks, aborting on the first violation:
// - the entries are numbered 0 .. count-1, each number once; a child's number is above its
//   parent's and siblings come in ascending order; the tree is at most four levels deep;
// - store numbers ascend strictly, lie in -1 .. count-1, and Find returns each record;
// - no title or text line holds CR, LF or Ctrl-Z, and no text line is a key line;
// - nothing after a "@@@@" line is read: appending such a line and more bytes changes
//   nothing;
// - a lone CR and CR LF end lines alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TemplateFile.h"

namespace {

using zrv::TTemplateFile;
using zrv::TTemplateItem;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n\x1A") != std::string_view::npos;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsKeyLine(std::string_view line) {
  if (line.size() < 4) return false;
  std::string key;
  for (char c : line.substr(0, 4)) key += Lower(c);
  return key == "@com" || key == "@@@@" || key == "@mt1" || key == "@mt2" || key == "@mt3" ||
         key == "@mt4";
}

void Walk(const std::vector<TTemplateItem>& items, int depth, int32_t parent,
          std::vector<int32_t>& numbers) {
  Check(items.empty() || depth <= 4);
  int32_t previous = parent;
  for (const TTemplateItem& item : items) {
    Check(item.Number > previous);
    Check(!HasLineBreak(item.Title));
    previous = item.Number;
    numbers.push_back(item.Number);
    Walk(item.Children, depth + 1, item.Number, numbers);
  }
}

void CheckShape(const TTemplateFile& file) {
  std::vector<int32_t> numbers;
  Walk(file.Menu, 1, -1, numbers);
  const auto count = static_cast<int32_t>(numbers.size());
  std::vector<bool> seen(numbers.size(), false);
  for (int32_t n : numbers) {
    Check(n >= 0 && n < count && !seen[n]);
    seen[n] = true;
  }
  int32_t previous = -2;
  for (const auto& record : file.Store) {
    Check(record.Number > previous && record.Number >= -1 && record.Number < count);
    previous = record.Number;
    Check(!record.Lines.empty());
    Check(file.Find(record.Number) == &record);
    for (const std::string& line : record.Lines) {
      Check(!HasLineBreak(line));
      Check(!IsKeyLine(line));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const TTemplateFile file = zrv::ParseTemplateText(in);
  CheckShape(file);

  // The end mark on a line of its own stops the reader whatever comes after it. The LF in
  // front ends the input's last line (or joins a CR there to one line end).
  std::string ended(in);
  ended += "\n@@@@\n";
  const TTemplateFile endedFile = zrv::ParseTemplateText(ended);
  ended += in;
  ended += "\n@mt1 After the end\ntext\n";
  Check(zrv::ParseTemplateText(ended) == endedFile);

  std::string crlf;
  crlf.reserve(in.size() * 2);
  for (size_t i = 0; i < in.size(); ++i) {
    crlf += in[i];
    if (in[i] == '\r' && (i + 1 == in.size() || in[i + 1] != '\n')) crlf += '\n';
  }
  Check(zrv::ParseTemplateText(crlf) == file);
  return 0;
}
