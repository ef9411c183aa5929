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

// The undo history of the main window, in MiB: a value that is no number, or below 1, reads
// as the default; a larger one than the history can take as the largest it can.
inline constexpr std::string_view kUndoHistoryKey = "UndoHistoryMiB";
inline constexpr int32_t kDefaultUndoHistoryMiB = 64;
inline constexpr int32_t kMaxUndoHistoryMiB = 4095;
inline std::string UndoLossQuestion(size_t historyMiB) {
  return "This change cannot be undone: it is larger than the undo history (" +
         std::to_string(historyMiB) + " MiB). Make it anyway?";
}

// The Options menu's Zoom submenu.
inline constexpr std::string_view kZoomMenuCaption = "&Zoom";
inline constexpr std::string_view kZoomInCaption = "Zoom &In";
inline constexpr std::string_view kZoomOutCaption = "Zoom &Out";
inline constexpr std::string_view kResetZoomCaption = "&Reset Zoom";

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

// The file dialogs: shown text and pattern pairs. Scenes and the files they include come
// first, together, then each kind, then everything.
inline constexpr std::string_view kFileFilter =
    "Scene files (*.zrv *.inc)|*.zrv;*.inc|"
    "Zarvin Source (*.zrv)|*.zrv|Include Files (*.inc)|*.inc|Text Files (*.txt)|*.txt|"
    "All Files (*.*)|*.*";
inline constexpr std::string_view kDefaultExt = "ZRV";

// The window title: the document's name, '*' while it has unsaved changes, the product.
inline constexpr std::string_view kProductName = "ZRVEdit";
inline constexpr std::string_view kTitleSeparator = " \u2014 ";  // an em dash between spaces

// The offer of documents left with unsaved changes by a program that did not close.
inline constexpr std::string_view kRecoveryTitle = "Recover unsaved changes";
inline constexpr std::string_view kRecoveryIntro =
    "ZRVEdit did not close properly. These documents had unsaved changes:";
inline constexpr std::string_view kRecoveryFileColumn = "File";
inline constexpr std::string_view kRecoveryTimeColumn = "Last change";
inline constexpr std::string_view kRecoveryDiskColumn = "Changed on disk since";
inline constexpr std::string_view kRecoverButton = "Recover";
inline constexpr std::string_view kDiscardButton = "Discard";
inline constexpr std::string_view kLaterButton = "Later";
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";
// After the document's name.
inline constexpr std::string_view kRecoveryDamaged =
    ": the recovery file is damaged. The changes up to the last one it could prove were "
    "recovered; later ones are lost.";
inline constexpr std::string_view kRecoveryNeedsFile =
    ": the changes were kept as changes of the file as it was then, and the file has been "
    "changed or removed since. They cannot be recovered until the file is as it was.";
inline constexpr std::string_view kRecoveryUnreadable =
    ": the recovery file is damaged and holds nothing that can be recovered.";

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

// Printing: the number at the foot of every page, and the answer to a choice of pages
// that are all past the end.
inline std::string PageOfText(int page, int pages) {
  return Concat({"page ", std::to_string(page), " of ", std::to_string(pages)});
}
inline std::string NoSuchPagesText(int pages) {
  return Concat({"Nothing was printed: the document has ", std::to_string(pages),
                 pages == 1 ? " page." : " pages."});
}

// Menu entries for whole lines and for searching backwards.
inline constexpr std::string_view kToggleCommentCaption = "Toggle co&mment";
inline constexpr std::string_view kDuplicateLineCaption = "Dup&licate line";
inline constexpr std::string_view kMoveLineUpCaption = "M&ove line up";
inline constexpr std::string_view kMoveLineDownCaption = "Move line do&wn";
inline constexpr std::string_view kFindPreviousCaption = "Find &previous";

// The Options menu's entries for the left margin and the current line, and their keys in the
// settings file (both on by default).
inline constexpr std::string_view kLineNumbersCaption = "&Line numbers";
inline constexpr std::string_view kHighlightCurrentLineCaption = "&Highlight current line";
inline constexpr std::string_view kLineNumbersKey = "LineNumbers";
inline constexpr std::string_view kHighlightCurrentLineKey = "HighlightCurrentLine";

// The Find dialog's switch for starting at the top rather than at the caret.
inline constexpr std::string_view kWholeTextCaption = "&Whole text";
// The status line's notice after a search went on from the other end of the text.
inline constexpr std::string_view kWrappedToTop = "Search wrapped to the top";
inline constexpr std::string_view kWrappedToBottom = "Search wrapped to the bottom";
// How many rows of text a place jumped to keeps above and below it.
inline constexpr int32_t kContextRows = 3;

// The Replace dialog, the switch for whole words it shares with the Find dialog, and what
// a replacement tells the user.
inline constexpr std::string_view kReplaceTitle = "Replace";
inline constexpr std::string_view kReplaceFindLabel = "&Text to find:";
inline constexpr std::string_view kReplaceWithLabel = "Replace &with:";
inline constexpr std::string_view kReplaceOptionsTitle = "Options";
inline constexpr std::string_view kMatchCaseCaption = "&Match Case";
inline constexpr std::string_view kWholeWordsCaption = "Whole w&ords";
inline constexpr std::string_view kReplaceScopeTitle = "Scope";
inline constexpr std::string_view kEntireTextCaption = "&Entire text";
inline constexpr std::string_view kSelectionOnlyCaption = "&Selection only";
inline constexpr std::string_view kDirectionTitle = "Direction";
inline constexpr std::string_view kForwardCaption = "&Forward";
inline constexpr std::string_view kBackwardCaption = "&Backward";
inline constexpr std::string_view kFindNextButton = "Find &next";
inline constexpr std::string_view kReplaceButton = "&Replace";
inline constexpr std::string_view kReplaceAllButton = "Replace &all";
inline constexpr std::string_view kCloseButton = "Close";
inline constexpr std::string_view kNoSelectionToReplaceIn =
    "There is no selection to replace in. Select the text first, or choose Entire text.";
inline std::string ReplacementsMessage(int32_t count) {
  return Concat({std::to_string(count), count == 1 ? " replacement" : " replacements"});
}
// Where a character without a byte in the text has no place.
inline std::string_view UnheldCharactersPlace(bool utf8Bytes) {
  return utf8Bytes ? "this file, which is kept as UTF-8 bytes and takes no other non-ASCII "
                     "characters"
                   : "the editor's character set (Windows-1252)";
}
inline std::string CharacterNotTypedNotice(std::string_view typed, bool utf8Bytes) {
  return Concat({"\"", typed, "\" cannot be typed: ",
                 utf8Bytes ? "this file is kept as UTF-8 bytes"
                           : "the editor holds Windows-1252 characters only"});
}
inline std::string ReplacementNotHeldMessage(int32_t count, bool utf8Bytes) {
  return Concat({"The replacement text has ", std::to_string(count),
                 count == 1 ? " character" : " characters", " that cannot be held in ",
                 UnheldCharactersPlace(utf8Bytes), ". Nothing was replaced."});
}

// The Help menu.
inline constexpr std::string_view kUserGuideCaption = "&User Guide";
inline constexpr std::string_view kKeywordHelpCaption = "&Keyword Help";
inline constexpr std::string_view kUserGuideTitle = "ZRVEdit User Guide";
inline constexpr std::string_view kUserGuideFileName = "user-guide.md";
// The settings key that names the folder of the renderer's help file.
inline constexpr std::string_view kHelpDirKey = "HelpDir";
inline std::string UserGuideMissingMessage(std::string_view paths) {
  return Concat({"The user guide was not found. It was looked for as:\n", paths,
                 "\n\nIt is installed with the program; reinstalling ZRVEdit brings it back."});
}
// `helpFile` is the path looked for, or empty when no folder is known for it.
inline std::string HelpFileMissingMessage(std::string_view helpFile, std::string_view fileName,
                                          std::string_view settingsFile) {
  const std::string what =
      helpFile.empty() ? Concat({"No folder is set for the renderer's help file \"", fileName,
                                 "\"."})
                       : Concat({"The help file \"", helpFile, "\" was not found."});
  return Concat({what, "\n\nKeyword help looks words up in the renderer's help file. To tell "
                       "ZRVEdit where it is, add the line\n  HelpDir=/path/to/the/folder\n"
                       "to the section [ZRVEdit] of the settings file ",
                 settingsFile, " (or name the renderer's installation by its \"Home\" entry "
                               "in the section [Zarvin v3.0 for Windows] of WIN.INI beside it)."});
}

// The About box.
inline constexpr std::string_view kAboutTitle = "About ZRVEdit";
inline constexpr std::string_view kVersionLabel = "Version ";
inline constexpr std::string_view kSettingsFileLabel = "Settings file: ";
inline constexpr std::string_view kTemplateFileLabel = "Template file: ";

// Long work in the status line.
inline constexpr std::string_view kStopWorkCaption = "Cancel";
inline constexpr std::string_view kStopWorkHint = "Stop (Esc)";
// Long work on the document that the user stopped, told on the status line; and the name
// printing shows on the progress bar ("Printing ball.zrv").
inline constexpr std::string_view kLoadStopped = "Loading stopped: nothing was loaded.";
inline constexpr std::string_view kSaveStopped = "Saving stopped: the file on disk is unchanged.";
inline constexpr std::string_view kPrintStopped = "Printing stopped.";
inline constexpr std::string_view kPrintingWork = "Printing ";

}  // namespace zrv::shell
