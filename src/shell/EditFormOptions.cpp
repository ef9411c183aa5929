// TEditForm: the Options menu and the settings it stores.
#include <algorithm>
#include <cctype>
#include <cstddef>

#include "DecimalText.h"
#include "EditForm.h"
#include "QelCmd.h"
#include "SceneKeywords.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), name.end() - static_cast<ptrdiff_t>(ending.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

int32_t TEditForm::ReadSetting(std::string_view key, int32_t def, int32_t min, int32_t max) const {
  // Text where a number belongs, or a number out of range, reads as the default: a settings
  // file edited by hand or by an older version never stops the start.
  const int32_t value = iniFile_->ReadInteger(kSection, key, def);
  return value < min || value > max ? def : value;
}

bool TEditForm::ReadSwitch(std::string_view key, bool def) const {
  return ReadSetting(key, def ? 1 : 0, 0, 1) != 0;
}

void TEditForm::StoreSwitch(std::string_view key, bool on) {
  WriteSettings([&] { iniFile_->WriteInteger(kSection, key, on ? 1 : 0); });
}

void TEditForm::ApplySwitchSettings() {
  const auto apply = [this](const char* entry, std::string_view key, bool def) {
    Entry(entry)->setChecked(ReadSwitch(key, def));
  };
  apply("AutoIndentation1", kAutoIndentKey, true);
  Editor1.SetAutoIndent(Entry("AutoIndentation1")->isChecked());
  // Before the wrap to the window, which counts the columns the line numbers leave.
  apply("LineNumbers1", kLineNumbersKey, true);
  Editor1.SetShowLineNumbers(Entry("LineNumbers1")->isChecked());
  apply("HighlightCurrentLine1", kHighlightCurrentLineKey, true);
  Editor1.SetHighlightCurrentLine(Entry("HighlightCurrentLine1")->isChecked());
  apply("WordWrap1", kWordWrapKey, false);
  Editor1.SetWordWrap(Entry("WordWrap1")->isChecked());
  Editor1.SetWrapColumn(ReadSetting(kWrapColumnKey, Editor1.WrapColumn(), 1, kMaxWrapColumn));
  apply("WraptoWindow1", kWrapToWindowKey, false);
  Entry("WrapAtColumn1")->setEnabled(!Entry("WraptoWindow1")->isChecked());
  FormResize();
  apply("WordStarCommands1", kWordStarKey, false);
  DefaultController.EntryCommands().GetTable(0).SetIsActive(
      Entry("WordStarCommands1")->isChecked());
  apply("SyntaxColouring1", kSyntaxColouringKey, true);
  // The keyword list is read once, like the templates beside it.
  Editor1.SetSyntaxKeywords(std::make_shared<const TSceneKeywords>(
      TSceneKeywords::FromFileOrBuiltIn(startup_.ProgramFolder + std::string(kKeywordFileName))));
  Editor1.OnBraceNotMatched = [this](TQelCustomEditor&, TBraceFound found) {
    ShowBraceNotMatched(found);
  };
  ApplySyntaxColouring();
}

void TEditForm::ShowBraceNotMatched(TBraceFound found) {
  // Until the next status report, in the place of "Modified".
  if (found == TBraceFound::NoBrace) return;
  const std::string_view text =
      found == TBraceFound::BeyondWindow ? kNoMatchWithin : kNoMatchingBrace;
  Panel3->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TEditForm::SyntaxColouring1Click() {
  StoreSwitch(kSyntaxColouringKey, Entry("SyntaxColouring1")->isChecked());
  ApplySyntaxColouring();
}

void TEditForm::ApplySyntaxColouring() {
  const std::string name = Editor1.FileName();
  const bool scene =
      name.empty() || IsUntitled() ||
      std::any_of(std::begin(kColouredExtensions), std::end(kColouredExtensions),
                                  [&](std::string_view ext) { return EndsWithNoCase(name, ext); });
  ApplySyntaxTheme();
  Editor1.SetSyntaxColouring(scene && Entry("SyntaxColouring1")->isChecked());
}

void TEditForm::ApplySyntaxTheme() {
  Editor1.SetSyntaxTheme(TSyntaxTheme::For(ResolveColor(clWindow)));
  // The background and the current line's tint come from the palette as each row is
  // painted, so every row shown needs painting again, coloured or not.
  Editor1.InvalidateAll(false);
}

void TEditForm::ApplyUndoHistorySetting() {
  int32_t mib = iniFile_->ReadInteger(kSection, kUndoHistoryKey, kDefaultUndoHistoryMiB);
  if (mib < 1) mib = kDefaultUndoHistoryMiB;
  mib = std::min(mib, kMaxUndoHistoryMiB);
  Editor1.SetUndoHistoryBytes(size_t(mib) << 20);
  Editor1.OnConfirmUndoLoss = [this](TQelCustomEditor&, size_t historyBytes) {
    // Not making the change keeps what can be undone; it is what Enter answers.
    const TQuestion question{UndoLossQuestion(historyBytes >> 20), std::string(kProductName),
                             TMsgButtons::YesNo, TMsgIcon::Warning, TMsgAnswer::No};
    return dialogs_.Ask(question) == TMsgAnswer::Yes;
  };
}

void TEditForm::AutoIndentation1Click() {
  const bool on = Entry("AutoIndentation1")->isChecked();
  Editor1.SetAutoIndent(on);
  StoreSwitch(kAutoIndentKey, on);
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
  // The choice is the font of the settings now, zoomed or not before.
  unzoomedSize_.reset();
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
  WriteSettings([&] { iniFile_->WriteInteger(kSection, kTabSizeKey, Editor1.TabSize()); });
}

void TEditForm::WordWrap1Click() {
  const bool on = Entry("WordWrap1")->isChecked();
  Editor1.SetWordWrap(on);
  StoreSwitch(kWordWrapKey, on);
}

void TEditForm::WraptoWindow1Click() {
  const bool on = Entry("WraptoWindow1")->isChecked();
  Entry("WrapAtColumn1")->setEnabled(!on);
  if (on) Editor1.SetWrapColumn(Editor1.VisibleColumns());
  StoreSwitch(kWrapToWindowKey, on);
  // Wrapping to the window is a way of wrapping: asked for, it wraps.
  QAction* wordWrap = Entry("WordWrap1");
  if (on && !wordWrap->isChecked()) {
    wordWrap->setChecked(true);
    WordWrap1Click();
  }
}

void TEditForm::WrapAtColumn1Click() {
  const std::optional<std::string> value = dialogs_.InputBox(
      "Word Wrap Column", "Word Wrap at Column:", std::to_string(Editor1.WrapColumn()));
  if (!value) return;
  // The editor ignores a column of 0 or less.
  const std::optional<int32_t> column = ParseDecimal(*value);
  if (!column || *column <= 0 || *column > kMaxWrapColumn) return;
  Editor1.SetWrapColumn(*column);
  WriteSettings([&] { iniFile_->WriteInteger(kSection, kWrapColumnKey, Editor1.WrapColumn()); });
}

void TEditForm::LineNumbers1Click() {
  const bool on = Entry("LineNumbers1")->isChecked();
  Editor1.SetShowLineNumbers(on);
  // The text area changed width: a wrap to the window follows it.
  FormResize();
  StoreSwitch(kLineNumbersKey, on);
}

void TEditForm::HighlightCurrentLine1Click() {
  const bool on = Entry("HighlightCurrentLine1")->isChecked();
  Editor1.SetHighlightCurrentLine(on);
  StoreSwitch(kHighlightCurrentLineKey, on);
}

void TEditForm::WordStarCommands1Click() {
  const bool on = Entry("WordStarCommands1")->isChecked();
  DefaultController.EntryCommands().GetTable(0).SetIsActive(on);
  StoreSwitch(kWordStarKey, on);
}

}  // namespace zrv::shell
