#pragma once
// Profile files: "[section]" headers followed by "key=value" lines, the way the program and
// the renderer keep their settings.
//
// Section and key names match without letter case (ASCII), blanks around names and values
// do not count, and a line whose first non-blank character is ';' or '#' is a comment. A
// header is a line whose first non-blank character is '[' and that has a ']' after it; the
// name lies between the '[' and the last ']'. Lines before the first header belong to no
// section and are never read or changed. When a section or a key appears twice, the first
// one counts, for reading and for writing alike.
//
// The file is read from disk for every read, since another program (the renderer, a second
// editor window) may have changed it meanwhile, and every write goes to disk at once.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zrv {

// A profile file could not be written: "Unable to write to " + the file name. The reason
// says what stood in the way, in words for the user ("the file is read-only").
class EIniFileError : public std::runtime_error {
 public:
  explicit EIniFileError(const std::string& fileName,
                         std::string reason = "it could not be written")
      : std::runtime_error("Unable to write to " + fileName),
        fileName_(fileName),
        reason_(std::move(reason)) {}

  const std::string& FileName() const { return fileName_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string fileName_;
  std::string reason_;
};

// The longest value a read returns; a longer one is cut to this many characters.
inline constexpr size_t kMaxIniValueChars = 1023;

class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& FileName() const { return fileName_; }

  // The value of `key` in `section`, trimmed and cut to kMaxIniValueChars; `def` when the
  // file, the section or the key is missing or the file cannot be read. A key written with
  // nothing after its '=' gives "".
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;

  // The value read as "0x" followed by hexadecimal digits (taken as an unsigned 32-bit
  // number, so 0xFFFFFFFF is -1) or as a decimal number with an optional sign that fits in
  // 32 bits; `def` for anything else.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;

  // Sets `key` in `section` to `value` on disk, creating the file and its missing folders
  // when needed. Only the key's line changes, or a line (and a header) is added; every other
  // byte of the file stays as it was. An existing key keeps the spelling of its name; a new
  // one goes after the last non-blank line of its section; a new section goes at the end of
  // the file, after a blank line. Added lines end the way the file's first line does.
  //
  // The new text is written to a temporary file beside the old one, flushed to disk and
  // renamed over it, so that the file always holds either the old text or the new one. A
  // symbolic link is followed and stays a link.
  //
  // Throws std::invalid_argument for a name or value that would not read back as written (a
  // line break in any of them, an '=' in the key, a key that would read as a header or a
  // comment), and EIniFileError when the file cannot be read or written; the file is then
  // as it was and no temporary file remains.
  //
  // A file that is read-only is never replaced, although the rename would replace it as
  // easily as any other: one this user may not write, and one without any write bit, which
  // root, whom the permission bits do not stop, respects as well. A write that would change
  // nothing in it is no write and succeeds.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Writes the decimal form of `value`.
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);

 private:
  std::string fileName_;
};

// The folder for the settings that the classic program kept in the Windows folder, ending in
// '/': $XDG_CONFIG_HOME/zarvin/ when XDG_CONFIG_HOME is an absolute path, else
// $HOME/.config/zarvin/ (the home folder from the user database when HOME is not set). The
// folder need not exist yet; the first write creates it.
std::string SystemFolder();

// Where the profile `name` lives: a bare name (no '/') in SystemFolder(), any other name as
// it is.
std::string ProfilePath(std::string_view name);

}  // namespace zrv
