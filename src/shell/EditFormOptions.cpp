// TEditForm: the Options menu and the settings it stores.
#include "DecimalText.h"
#include "EditForm.h"
#include "QelCmd.h"
#include "ShellStrings.h"

namespace zrv::shell {

void TEditForm::AutoIndentation1Click() {
  Editor1.SetAutoIndent(Entry("AutoIndentation1")->isChecked());
}

void TEditForm::CreateBackupFile1Click() {
  const bool on = Entry("CreateBackupFile1")->isChecked();
  Editor1.SetMakeBackup(on);
  WriteSettings([&] { iniFile_->WriteInteger(kSection, "CreateBackup", on ? 1 : 0); });
}

void TEditForm::Font1Click() {
  const std::optional<TFontDesc> chosen = dialogs_.ChooseFont(Editor1.FixedFont().Font());
  if (!chosen) return;
  Editor1.FixedFont().Assign(*chosen);
  const bool bold = (chosen->Style & fsBold) != 0;
  const bool italic = (chosen->Style & fsItalic) != 0;
  const char* style = bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : "Regular";
  WriteSettings([&] {
    iniFile_->WriteString(kSection, "FontName", chosen->Name);
    iniFile_->WriteInteger(kSection, "FontSize", chosen->Size);
    iniFile_->WriteString(kSection, "FontStyle", style);
  });
}

void TEditForm::TabTypeClick(QAction* sender) {
  QAction* fixed = Entry("FixedTabs1");
  QAction* real = Entry("RealTabs1");
  QAction* smart = Entry("SmartTabs1");
  for (QAction* entry : {fixed, real, smart})
    entry->setChecked(false);
  sender->setChecked(true);
  Editor1.SetTabType(sender == fixed ? ttFixed : sender == real ? ttReal : ttSmart);
  const TTabType type = Editor1.TabType();
  WriteSettings([&] {
    iniFile_->WriteString(kSection, "TabType",
                          type == ttFixed ? "Fixed" : type == ttReal ? "Real" : "Smart");
  });
}

void TEditForm::TabSize1Click() {
  const std::optional<std::string> value =
      dialogs_.InputBox("Tab Size", "Enter Tab Size", std::to_string(Editor1.TabSize()));
  if (value) {
    const std::optional<int32_t> size = ParseDecimal(*value);
    if (!size) return;  // not a number: nothing happens, nothing is stored
    Editor1.SetTabSize(static_cast<uint8_t>(*size & 0xFF));
  }
  // Cancel stores the size too, as it is.
  WriteSettings([&] { iniFile_->WriteInteger(kSection, "TabSize", Editor1.TabSize()); });
}

void TEditForm::WordWrap1Click() {
  Editor1.SetWordWrap(Entry("WordWrap1")->isChecked());
}

void TEditForm::WraptoWindow1Click() {
  const bool on = Entry("WraptoWindow1")->isChecked();
  Entry("WrapAtColumn1")->setEnabled(!on);
  if (on) Editor1.SetWrapColumn(Editor1.VisibleColumns());
}

void TEditForm::WrapAtColumn1Click() {
  const std::optional<std::string> value = dialogs_.InputBox(
      "Word Wrap Column", "Word Wrap at Column:", std::to_string(Editor1.WrapColumn()));
  if (!value) return;
  // The editor ignores a column of 0 or less.
  if (const std::optional<int32_t> column = ParseDecimal(*value)) Editor1.SetWrapColumn(*column);
}

void TEditForm::WordStarCommands1Click() {
  DefaultController.EntryCommands().GetTable(0).SetIsActive(
      Entry("WordStarCommands1")->isChecked());
}

}  // namespace zrv::shell
