// TEditForm: the user guide, keyword help and the About box.
#include <filesystem>

#include "EditAbout.h"
#include "EditForm.h"
#include "KeywordHelp.h"
#include "ShellPaths.h"
#include "ShellStrings.h"

namespace zrv::shell {

void TEditForm::ZarvinContextHelpClick() {
  int32_t column = 0;
  const int32_t line = Editor1.GetCaretPosition(column);
  // KeywordAt yields nothing when the caret is not on a keyword. In that case, or when there is no
  // help viewer, the click does nothing at all.
  const std::optional<std::string> word = KeywordAt(Editor1.GetLine(line), column);
  if (!word || helpViewer_ == nullptr) return;
  // Without a known folder there is no path to look in; either way the message says how
  // to name the folder.
  const std::string helpFile =
      helpDir_.empty() ? std::string() : helpDir_ + std::string(kHelpFileName);
  // A missing folder and a missing file get the same message, which names the settings file.
  if (helpFile.empty() || !FileExists(helpFile)) {
    dialogs_.Message(HelpFileMissingMessage(helpFile, kHelpFileName, iniFile_->FileName()),
                     std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Information);
    return;
  }
  helpViewer_->KeywordLookup(helpFile, *word, this);
}

void TEditForm::UserGuide1Click() {
  const std::vector<std::string> places =
      DataFilePlaces(startup_.ProgramFolder, kUserGuideFileName);
  std::string looked;
  // Places are tried in order, and the first existing file is opened. When there is no viewer, a
  // found file is simply not shown, with no message.
  for (const std::string& place : places) {
    const std::string path = std::filesystem::absolute(place).lexically_normal().string();
    if (FileExists(path)) {
      if (helpViewer_ != nullptr) helpViewer_->ShowGuide(path, this);
      return;
    }
    looked += "  " + path + "\n";
  }
  // Drops the newline after the last path that was tried.
  looked.pop_back();
  dialogs_.Message(UserGuideMissingMessage(looked), std::string(kInformation), TMsgButtons::Ok,
                   TMsgIcon::Information);
}

void TEditForm::About1Click() {
  const std::string templates = startup_.ProgramFolder + std::string(kTemplateFileName);
  // The About box shows the settings file and the template file's absolute, normalized path.
  TEditAbout about(
      {.SettingsFile = iniFile_->FileName(),
       .TemplateFile = std::filesystem::absolute(templates).lexically_normal().string()},
      this);
  dialogs_.RunModal(about);
}

}  // namespace zrv::shell
