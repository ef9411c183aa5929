#pragma once
// The texts the program shows and the names it stores, letter for letter, in one place.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zrv::shell {

// Captions and titles of the document.
inline constexpr std::string_view kUntitled = "Untitled";
// After the name of a document whose file is made by its first save.
inline constexpr std::string_view kNewFileMark = " (new file)";

// Messages.
inline constexpr std::string_view kInformation = "Information";
inline constexpr std::string_view kFileGone = "Error: This file no longer exists.";
inline constexpr std::string_view kNoTemplateText = "Error: No text for this template.";

// The settings file and its keys.
inline constexpr std::string_view kIniFileName = "ZVENGINE.INI";
inline constexpr std::string_view kSystemProfile = "WIN.INI";
inline constexpr std::string_view kHomeSection = "Zarvin v3.0 for Windows";
inline constexpr std::string_view kHomeKey = "Home";
inline constexpr std::string_view kSection = "ZRVEdit";
inline constexpr std::string_view kLastPathSection = "ZRVEDIT";
inline constexpr std::string_view kLastPathKey = "LastPath";
inline constexpr std::string_view kRecentKey = "Recent";
inline constexpr std::string_view kTrimKey = "RemoveTrailingBlanks";

// The Options menu's switches and numbers in the settings file.
inline constexpr std::string_view kAutoIndentKey = "AutoIndent";
inline constexpr std::string_view kWordWrapKey = "WordWrap";
inline constexpr std::string_view kWrapToWindowKey = "WrapToWindow";
inline constexpr std::string_view kWrapColumnKey = "WrapColumn";
inline constexpr std::string_view kWordStarKey = "WordStar";
inline constexpr std::string_view kSyntaxColouringKey = "SyntaxColouring";
inline constexpr std::string_view kTabSizeKey = "TabSize";
inline constexpr int32_t kDefaultTabSize = 2;
inline constexpr int32_t kMaxWrapColumn = 10000;

// Folders below the installation folder, and the template file beside the program.
inline constexpr std::string_view kIniSubfolder = "INI/";
inline constexpr std::string_view kHelpSubfolder = "HELP/";
inline constexpr std::string_view kTemplateFileName = "zrv3tmpl.txt";
// The words syntax colouring shows as keywords, beside the templates.
inline constexpr std::string_view kKeywordFileName = "zrv-keywords.txt";
// The files syntax colouring is for, besides documents without a name.
inline constexpr std::string_view kColouredExtensions[] = {".zrv", ".inc"};
// The status line when the brace at the caret has no partner.
inline constexpr std::string_view kNoMatchingBrace = "No matching brace";
inline constexpr std::string_view kNoMatchWithin = "No match within 1 MB";

// The file dialogs: shown text and pattern pairs.
inline constexpr std::string_view kFileFilter =
    "Zarvin Source (*.zrv)|*.zrv|Include Files (*.inc)|*.inc|Text Files (*.txt)|*.txt|"
    "All Files (*.*)|*.*";
inline constexpr std::string_view kDefaultExt = "ZRV";

// The window title: the document's name, '*' while it has unsaved changes, the product.
inline constexpr std::string_view kProductName = "ZRVEdit";
inline constexpr std::string_view kTitleSeparator = " \u2014 ";  // an em dash between spaces

// The questions about the document, with the desktop's words on their buttons.
inline constexpr std::string_view kSaveChangesTo = "Save changes to ";
inline constexpr std::string_view kBeforeClosing = " before closing?";
inline constexpr std::string_view kSaveButton = "Save";
inline constexpr std::string_view kDontSaveButton = "Don't Save";
inline constexpr std::string_view kCancelButton = "Cancel";
inline constexpr std::string_view kReloadButton = "Reload";
inline constexpr std::string_view kKeepMineButton = "Keep mine";
inline constexpr std::string_view kChangedByOther = " has been changed by another program.";
inline constexpr std::string_view kReloadOffer = "\n\nReload it from the disk?";
inline constexpr std::string_view kReloadOrKeep =
    "\n\nReload it from the disk, or keep the text with your unsaved changes?";
inline constexpr std::string_view kLoseChangesQuestion =
    "Reloading discards your unsaved changes. Reload all the same?";

// The parts one after another, for the messages built from names and numbers.
inline std::string Concat(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (const std::string_view part : parts)
    size += part.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view part : parts)
    text.append(part);
  return text;
}

// Go to line: the dialog's title and its prompt with the range of the file's lines, and
// the answer to a line past the end.
inline constexpr std::string_view kGotoLineCaption = "Go to Line Number";
inline std::string GotoLinePrompt(int lines) {
  return Concat({"Enter Line Number (1 to ", std::to_string(lines), ")"});
}
inline std::string LinePastEndMessage(int line, int lines) {
  return Concat({"Line ", std::to_string(line), " is past the end (", std::to_string(lines),
                 " lines)"});
}

// Menu entries for whole lines and for searching backwards.
inline constexpr std::string_view kToggleCommentCaption = "Toggle co&mment";
inline constexpr std::string_view kDuplicateLineCaption = "Dup&licate line";
inline constexpr std::string_view kMoveLineUpCaption = "M&ove line up";
inline constexpr std::string_view kMoveLineDownCaption = "Move line do&wn";
inline constexpr std::string_view kFindPreviousCaption = "Find &previous";

}  // namespace zrv::shell
