#pragma once
// The texts the program shows and the names it stores, letter for letter, in one place.

#include <initializer_list>
#include <string>
#include <string_view>

namespace zrv::shell {

// Captions and titles of the document.
inline constexpr std::string_view kUntitled = "Untitled";
inline constexpr std::string_view kCaptionPrefix = "Zarvin Editor - ";
inline constexpr std::string_view kOpenedCaptionPrefix = "ZRV Editor - ";
inline constexpr std::string_view kTitlePrefix = "ZRVEDIT:";
// After the name of a document whose file is made by its first save.
inline constexpr std::string_view kNewFileMark = " (new file)";

// Messages.
inline constexpr std::string_view kDataChanged = "Data has changed, do you wish to save?";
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

// Folders below the installation folder, and the template file beside the program.
inline constexpr std::string_view kIniSubfolder = "INI/";
inline constexpr std::string_view kHelpSubfolder = "HELP/";
inline constexpr std::string_view kTemplateFileName = "zrv3tmpl.txt";

// The file dialogs: shown text and pattern pairs.
inline constexpr std::string_view kFileFilter =
    "Zarvin Source (*.zrv)|*.zrv|Include Files (*.inc)|*.inc|Text Files (*.txt)|*.txt|"
    "All Files (*.*)|*.*";
inline constexpr std::string_view kDefaultExt = "ZRV";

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

// Menu entries for whole lines and for searching backwards.
inline constexpr std::string_view kToggleCommentCaption = "Toggle co&mment";
inline constexpr std::string_view kDuplicateLineCaption = "Dup&licate line";
inline constexpr std::string_view kMoveLineUpCaption = "M&ove line up";
inline constexpr std::string_view kMoveLineDownCaption = "Move line do&wn";
inline constexpr std::string_view kFindPreviousCaption = "Find &previous";

}  // namespace zrv::shell
