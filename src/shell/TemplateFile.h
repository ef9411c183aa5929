#pragma once
// The template file behind the Insert menu: a plain text file beside the program that
// defines a tree of menu entries (up to four levels) and, for each entry, the lines it
// inserts into the scene. Users edit it to add their own templates, so the reader accepts
// anything: what it cannot classify becomes template text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

// One Insert-menu entry.
struct TTemplateItem {
  std::string Title;   // what the user sees
  int32_t Number = 0;  // 0, 1, 2, ... in creation order across all levels
  std::vector<TTemplateItem> Children;

  friend bool operator==(const TTemplateItem&, const TTemplateItem&) = default;
};

// The text of one template.
struct TTemplateRecord {
  int32_t Number = 0;
  std::vector<std::string> Lines;  // the file's lines, whole and unchanged, no line ends

  friend bool operator==(const TTemplateRecord&, const TTemplateRecord&) = default;
};

struct TTemplateFile {
  std::vector<TTemplateItem> Menu;     // the items directly under the Insert menu
  std::vector<TTemplateRecord> Store;  // ascending Number; only numbers that got text

  // The template with this number, or null when it has no text.
  const TTemplateRecord* Find(int32_t number) const;

  friend bool operator==(const TTemplateFile&, const TTemplateFile&) = default;
};

// Builds the menu tree and the template texts from the bytes of a template file.
//
// Lines end at CR, a LF right after it belonging to the same line end; a lone LF ends a line
// too. Byte 26 (Ctrl-Z) ends the file. A line is classified by its first four characters in
// lower case: "@com" comment, "@mt1" .. "@mt4" menu entry of that level, "@@@@" end of the
// definitions; any other line is text of the entry created last. A menu line's title starts
// at its sixth character. An entry of level 2..4 goes under the last entry created on the
// level above; when there is none yet, the line is skipped.
TTemplateFile ParseTemplateText(std::string_view bytes);

// Reads and parses the file `path`. A missing or unreadable file raises EInOutError.
TTemplateFile ReadTemplateFile(const std::string& path);

// The caption of a menu entry: the title, a NUL character and the number in decimal. The
// menu carries only text, and the number is how a chosen entry finds its template.
std::string TemplateCaption(const TTemplateItem& item);

// The number read back from such a caption: the decimal number after the last NUL. Nothing
// when there is no NUL, it is the last character, or what follows is not a decimal number
// (digits with an optional leading minus, within the range of int32_t).
std::optional<int32_t> NumberFromCaption(std::string_view caption);

}  // namespace zrv
