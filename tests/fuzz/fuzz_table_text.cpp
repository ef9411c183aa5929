// Fuzzes reading the command table text file.
//
// Checks, aborting on the first violation:
// - reading fails only with the file error for unreadable numbers (naming a line that
//   exists) or, for empty input, for reading beyond the end;
// - a table that was read has a one-line name and no more entries than lines;
// - what it writes reads back to the same name and entries, and writes the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "QelCmd.h"
#include "QelErrors.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Lines as the reader counts them: CR LF, LF and CR each end one.
size_t CountLines(std::string_view in) {
  size_t lines = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ++i;
    if (in[i] == '\r' || in[i] == '\n') ++lines;
  }
  const bool partialLast = !in.empty() && in.back() != '\r' && in.back() != '\n';
  return lines + (partialLast ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t lines = CountLines(in);
  try {
    const zrv::TQelCommandTable t = zrv::ParseTableText(in);
    Check(!in.empty());
    Check(t.TableName().find_first_of("\r\n") == std::string::npos);
    Check(static_cast<size_t>(t.Count()) + 1 <= lines);

    const std::string text = zrv::FormatTableText(t);
    const zrv::TQelCommandTable back = zrv::ParseTableText(text);
    Check(back.TableName() == t.TableName());
    Check(back.Entries() == t.Entries());
    Check(zrv::FormatTableText(back) == text);
  } catch (const zrv::EInOutError& e) {
    const std::string_view message = e.what();
    if (in.empty()) {
      Check(message == "Read beyond end of file");
    } else {
      constexpr std::string_view kPrefix = "Invalid numeric input in line ";
      Check(message.substr(0, kPrefix.size()) == kPrefix);
      const size_t line = std::stoul(std::string(message.substr(kPrefix.size())));
      Check(line >= 2 && line <= lines);
    }
  }
  return 0;
}
