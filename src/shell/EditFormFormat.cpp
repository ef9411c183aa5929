// TEditForm: the document's format — its line ends and its encoding — shown in the status
// line and chosen from the File menu or by clicking the status line; the trailing-blank
// option; and what a load that could not take the file exactly as it is tells the user.
#include <QEvent>
#include <QMenu>
#include <QToolButton>
#include <utility>

#include "EditForm.h"
#include "EventGuard.h"
#include "ShellPaths.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

// Fixed pixel widths for the two status-line panels. The encoding panel is wider because its text
// can read "UTF-8 (as bytes)".
constexpr int kLineEndPanelWidth = 56;
constexpr int kEncodingPanelWidth = 110;

struct TLineEndEntry {
  const char* Name;
  const char* Caption;
  TLineEnd Form;
};
// One table drives both the menu entries built in CreateFormatMenus and the check marks set in
// ShowDocumentFormat. Name becomes the action's object name, and ShowDocumentFormat finds the
// entry again by that name.
constexpr TLineEndEntry kLineEndEntries[] = {
    {"LineEndCrLf1", "CR LF (&Windows)", TLineEnd::CrLf},
    {"LineEndLf1", "LF (&Linux)", TLineEnd::Lf},
    {"LineEndCr1", "CR (classic &Mac)", TLineEnd::Cr},
};

struct TEncodingEntry {
  const char* Name;
  const char* Caption;
  TTextEncoding Encoding;
};
// There is no entry for Utf8Bytes. That state is shown by checking the UTF-8 entry.
constexpr TEncodingEntry kEncodingEntries[] = {
    {"EncodingUtf81", "&UTF-8", TTextEncoding::Utf8},
    {"EncodingWindows12521", "&Windows-1252", TTextEncoding::Windows1252},
};

// With InstantPopup, a click anywhere on the button opens the menu. The status-line panel
// therefore opens the same File submenu and the same actions.
QToolButton* MakeFormatPanel(QWidget* parent, const char* name, QMenu* menu, int width,
                             int height) {
  auto* panel = new QToolButton(parent);
  panel->setObjectName(QString::fromUtf8(name));
  panel->setAutoRaise(true);
  panel->setPopupMode(QToolButton::InstantPopup);
  panel->setMenu(menu);
  panel->resize(width, height);
  return panel;
}

}  // namespace

// --- Menus and panels --------------------------------------------------------------------------

void TEditForm::CreateFormatMenus(QMenu* file) {
  QMenu* lineEnds = file->addMenu(QStringLiteral("&Line ends"));
  lineEnds->setObjectName(QStringLiteral("LineEnds1"));
  lineEnds->menuAction()->setObjectName(QStringLiteral("LineEnds1"));
  for (const TLineEndEntry& e : kLineEndEntries) {
    QAction* entry = AddEntry(lineEnds, e.Name, e.Caption);
    entry->setCheckable(true);
    // The form is copied out of the entry so that the lambda captures a plain value.
    const TLineEnd form = e.Form;
    connect(entry, &QAction::triggered, this,
            [this, form] { qt::Guarded(this, [&] { ChooseLineEnd(form); }); });
  }
  QMenu* encodings = file->addMenu(QStringLiteral("&Encoding"));
  encodings->setObjectName(QStringLiteral("Encoding1"));
  encodings->menuAction()->setObjectName(QStringLiteral("Encoding1"));
  for (const TEncodingEntry& e : kEncodingEntries) {
    QAction* entry = AddEntry(encodings, e.Name, e.Caption);
    entry->setCheckable(true);
    const TTextEncoding encoding = e.Encoding;
    connect(entry, &QAction::triggered, this,
            [this, encoding] { qt::Guarded(this, [&] { ChooseEncoding(encoding); }); });
  }
}

void TEditForm::CreateFormatPanels() {
  // The panel buttons are a little shorter than Panel1, so they sit inside it.
  const int height = Panel1->height() - 4;
  // Menu("LineEnds1") and Menu("Encoding1") find the submenus that CreateFormatMenus made, so that
  // method must have run before this one.
  LineEndPanel = MakeFormatPanel(Panel1, "LineEndPanel", Menu("LineEnds1"), kLineEndPanelWidth, height);
  LineEndPanel->setToolTip(QStringLiteral("The line ends the next save writes"));
  EncodingPanel = MakeFormatPanel(Panel1, "EncodingPanel", Menu("Encoding1"), kEncodingPanelWidth, height);
  EncodingPanel->setToolTip(QStringLiteral("The encoding the next save writes"));
  // With this filter in place, eventFilter places the panels again each time Panel1 is resized.
  Panel1->installEventFilter(this);
  PlaceStatusPanels();
  // ShowDocumentFormat does nothing while LineEndPanel is null, so this is the first call that
  // fills the panels.
  ShowDocumentFormat();
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::Resize) PlaceStatusPanels();
  // The resize is only observed: the event still goes on to the base class.
  return QMainWindow::eventFilter(watched, event);
}

void TEditForm::ShowDocumentFormat() {
  // Guards against calls made before CreateFormatPanels has created the panels.
  if (LineEndPanel == nullptr) return;
  const TTextFormat& format = Editor1.Format();
  LineEndPanel->setText(QString::fromUtf8(LineEndName(format.LineEnd)));
  const bool asBytes = format.Encoding == TTextEncoding::Utf8Bytes;
  EncodingPanel->setText(asBytes ? QStringLiteral("UTF-8 (as bytes)")
                                 : QString::fromUtf8(EncodingName(format.Encoding)));
  for (const TLineEndEntry& e : kLineEndEntries)
    Entry(e.Name)->setChecked(e.Form == format.LineEnd);
  // A text kept as UTF-8 bytes is written as UTF-8 too.
  const TTextEncoding shown = asBytes ? TTextEncoding::Utf8 : format.Encoding;
  for (const TEncodingEntry& e : kEncodingEntries)
    Entry(e.Name)->setChecked(e.Encoding == shown);
}

// --- Choosing ----------------------------------------------------------------------------------

void TEditForm::ChooseLineEnd(TLineEnd form) {
  // Choosing the current form again changes nothing and does not mark the text modified.
  if (form != Editor1.LineEnd()) {
    Editor1.SetLineEnd(form);
    // The file on disk no longer has the form the text will be saved in.
    Editor1.SetModified(true);
    KeepFormatChange();
  }
  // Runs even when nothing changed: triggering a checkable action toggles its check, so choosing
  // the entry that is already checked would otherwise leave it unchecked.
  ShowDocumentFormat();
  Editor1.PlaceCaret();  // the status line says "Modified"
}

void TEditForm::ChooseEncoding(TTextEncoding encoding) {
  const TTextEncoding now = Editor1.Encoding();
  // UTF-8 kept as bytes is UTF-8 already.
  const bool same = now == encoding || (now == TTextEncoding::Utf8Bytes && encoding == TTextEncoding::Utf8);
  if (!same) {
    Editor1.SetEncoding(encoding);
    Editor1.SetModified(true);
    KeepFormatChange();
  }
  ShowDocumentFormat();
  Editor1.PlaceCaret();
}

void TEditForm::RemoveTrailingBlanks1Click() {
  // By the time the handler runs, the action has already toggled, so isChecked reads the new
  // choice.
  const bool on = Entry("RemoveTrailingBlanks1")->isChecked();
  Editor1.SetTrimWhiteSpace(on);
  // The choice is stored as 1 or 0 under kTrimKey, the key ApplyFileSettings reads.
  WriteSettings([&] { iniFile_->WriteInteger(kSection, kTrimKey, on ? 1 : 0); });
}

void TEditForm::ApplyFileSettings() {
  // Off unless the user asked for it: a load changes nothing the user did not edit.
  const bool trim = iniFile_->ReadInteger(kSection, kTrimKey, 0) != 0;
  Editor1.SetTrimWhiteSpace(trim);
  // Keeps the menu check in step with the setting read from the file.
  Entry("RemoveTrailingBlanks1")->setChecked(trim);
}

// --- What a load tells the user ----------------------------------------------------------------

void TEditForm::WarnIfLoadedInexactly() {
  const TTextReadReport& report = Editor1.LoadReport();
  const bool asBytes = report.Encoding == TTextEncoding::Utf8Bytes;
  // An exact load returns here without a message. A Utf8Bytes load alone is not inexact, but it
  // still gets the message with the "one limit" heading.
  if (!report.Inexact() && !asBytes) return;
  // For example, an inexact load with BytesLeftOut 12 reads: heading, then "the 12 bytes from
  // there on were not loaded".
  std::string text = Concat({"\"", NamePart(Editor1.FileName()), "\"",
                             report.Inexact() ? " could not be loaded exactly as it is:"
                                              : " is loaded as it is, with one limit:"});
  if (report.BytesLeftOut > 0)
    text += Concat({"\n- the text ends at a Ctrl-Z; the ", std::to_string(report.BytesLeftOut),
                    " bytes from there on were not loaded"});
  if (report.LinesRefused > 0)
    text += Concat({"\n- ", std::to_string(report.LinesRefused),
                    " lines did not fit the editor's limits and were not loaded"});
  if (report.LinesSplit > 0)
    text += Concat({"\n- ", std::to_string(report.LinesSplit),
                    " lines were too long and were split into several lines"});
  if (report.MixedLineEnds)
    text += Concat({"\n- mixed line ends; saving writes ", LineEndName(report.LineEnd)});
  if (report.LinesTrimmed > 0)
    text += Concat({"\n- trailing blanks were removed from ", std::to_string(report.LinesTrimmed),
                    " lines (Options, Remove trailing blanks)"});
  if (asBytes)
    text += "\n- the file is UTF-8 with characters that Windows-1252 does not have: each of them "
            "shows as several characters and is saved unchanged, and typing non-ASCII "
            "characters into this file is refused, so that it stays valid UTF-8";
  // The closing sentence appears only for an inexact load, never for a Utf8Bytes load that is
  // otherwise exact.
  if (report.Inexact())
    text += "\n\nSaving writes the text as the editor shows it, and the file will not be the "
            "same as before.";
  dialogs_.Message(text, std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Warning);
}

bool TEditForm::MayWriteBrokenUtf8() {
  // Only a text held as Utf8Bytes can hold broken UTF-8, so every other encoding may be written
  // without asking.
  if (Editor1.Encoding() != TTextEncoding::Utf8Bytes) return true;
  const int32_t para = FirstParaNotUtf8(std::as_const(Editor1).Store());
  // Zero means every line is still valid UTF-8; any other value is the line named in the question.
  if (para == 0) return true;
  const std::string text =
      Concat({"\"", NamePart(Editor1.FileName()), "\" is UTF-8, but line ", std::to_string(para),
              " no longer is: part of a character that shows as several was deleted or "
              "replaced.\n\nOther programs may not read the file. Save it all the same?"});
  // Returns true only when the user answers Yes.
  return dialogs_.Message(text, std::string(kInformation), TMsgButtons::YesNo,
                          TMsgIcon::Warning) == TMsgAnswer::Yes;
}

void TEditForm::WarnIfPasteLostCharacters() {
  const int32_t lost = Editor1.LastPasteUnmapped();
  // The count is the number of pasted characters that went in as '?'; zero or less shows no
  // message. For example, lost 1 gives "1 character".
  if (lost <= 0) return;
  const std::string_view where =
      UnheldCharactersPlace(Editor1.Encoding() == TTextEncoding::Utf8Bytes);
  dialogs_.Message(Concat({std::to_string(lost), lost == 1 ? " character" : " characters",
                           " of the pasted text cannot be held in ", where,
                           ", and went in as '?'. Undo takes the whole paste back."}),
                   std::string(kInformation), TMsgButtons::Ok, TMsgIcon::Warning);
}

void TEditForm::NoteRefusedCharacter(char32_t ch) {
  // Converts the single code point to a UTF-8 string for the notice.
  const std::string typed = QString::fromUcs4(&ch, 1).toStdString();
  ShowNotice(CharacterNotTypedNotice(typed, Editor1.Encoding() == TTextEncoding::Utf8Bytes));
}

}  // namespace zrv::shell
