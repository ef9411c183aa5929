#pragma once
// TEditForm, the main window: the editor, its controller, the menus, the status line, and
// the shell's state (settings file, installation folders, recent files, templates).
//
// The methods are spread over files by concern: EditForm.cpp (the components, closing,
// dropped files, resizing), EditFormMenus.cpp (the main menu), EditFormStartup.cpp
// (start-up and the command line), EditFormFiles.cpp (the File menu and recent files),
// EditFormTemplates.cpp (the Insert menu), EditFormEdit.cpp (the Edit menu and the status
// line), EditFormOptions.cpp (the Options menu), EditFormSearch.cpp (the Search menu),
// EditFormPrint.cpp (printing) and EditFormHelp.cpp (the user guide, keyword help and the
// About box).

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPrinter>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FindDlg.h"
#include "HelpViewer.h"
#include "IniFile.h"
#include "QelBase.h"
#include "QelTextFileEditor.h"
#include "QelEditorWidget.h"
#include "ReplaceDlg.h"
#include "ShellDialogs.h"
#include "TemplateFile.h"

class QFileSystemWatcher;

namespace zrv {
class TRecoveryClaim;
}

namespace zrv::shell {

// What the program hands the main window when it starts.
class TRecoveryKeeper;
class TWorkProgressBar;

struct TStartup {
  std::vector<std::string> Arguments;  // the command line without the program's name
  std::string ProgramFolder;           // where the template file lies, ending in '/'
};

class TEditForm : public QMainWindow, public TQelComponentOwner {
  Q_OBJECT

 public:
  // Builds the window's components, then runs FormCreate. An error of start-up is shown
  // and ends start-up at its step; the window is usable all the same.
  TEditForm(IShellDialogs& dialogs, TStartup startup);
  ~TEditForm() override;

  // --- Components -------------------------------------------------------------------
  TQelController DefaultController{this};
  TQelTextFileEditor Editor1{this};
  qt::QelEditorWidget* EditorWidget = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Panel2 = nullptr;
  QLabel* Panel3 = nullptr;
  QLabel* Panel4 = nullptr;
  QLabel* Panel5 = nullptr;
  QLabel* Panel6 = nullptr;
  QLabel* Panel7 = nullptr;
  // A notice about the last action, such as a search that wrapped round the text.
  QLabel* NoticePanel = nullptr;
  // The document's line ends and encoding; a click offers the other forms.
  QToolButton* LineEndPanel = nullptr;
  QToolButton* EncodingPanel = nullptr;
  TFileDialogRequest OpenDialog1;
  TFileDialogRequest SaveDialog1;
  // Made right after the window and kept as long as it lives, with the last search.
  std::unique_ptr<TFindDlg> FindDlg;
  // Made when first asked for and kept as long as the window lives, with its fields.
  std::unique_ptr<TReplaceDlg> ReplaceDlg;

  // A menu entry or menu by its component name ("Save1", "FileMenu"), or null.
  QAction* Entry(const char* name) const;
  QMenu* Menu(const char* name) const;

  // --- Shared state -------------------------------------------------------------------
  TIniFile* IniFile() const { return iniFile_.get(); }
  const std::string& HomeDir() const { return homeDir_; }
  const std::string& IniDir() const { return iniDir_; }
  const std::string& HelpDir() const { return helpDir_; }
  const std::vector<std::string>& RecentFiles() const { return recentFiles_; }
  const TTemplateFile& Templates() const { return templates_; }
  // The text that names the document on the task bar, beside the window caption.
  const std::string& ApplicationTitle() const { return applicationTitle_; }
  // Start-up asked for the open dialog ("/O"); the program runs it once the window shows.
  bool OpenAtStart() const { return openAtStart_; }

  // --- Handlers ---------------------------------------------------------------------
  void FormCreate();
  // Asks about unsaved changes. Answering Yes saves first; if that save does not happen
  // (the dialog is cancelled, the write fails) the answer is false, so nothing is lost.
  void FormCloseQuery(bool& canClose);
  void FormClose();
  void FormResize();
  // A file dropped on the window (or handed over by the desktop): opened like a file of
  // the Open dialog, after the question about unsaved changes.
  void DropFile(const std::string& path);

  void New1Click();
  void Open1Click();
  // Both return whether the text was written.
  bool Save1Click();
  bool SaveAs1Click();
  void Exit1Click();
  void FileMenuClick();
  void UpdateHistory();
  void UpdateFileMenu();
  void ReopenFile(QAction* sender);
  void InsertMenuClicked(QAction* sender);

  // Edit menu and status line (EditFormEdit.cpp).
  void Edit1Click();
  void UndoClick();
  void RedoClick();
  void CutClick();
  void CopyClick();
  void PasteClick();
  void Delete1Click();
  void SelectAll1Click();
  void ToggleComment1Click();
  void DuplicateLine1Click();
  void MoveLineUp1Click();
  void MoveLineDown1Click();
  void FindPrevious1Click();
  void Editor1ShowStatus(int32_t lineNum, int32_t colNum);

  // Options menu (EditFormOptions.cpp).
  void AutoIndentation1Click();
  void CreateBackupFile1Click();
  void Font1Click();
  void TabTypeClick(QAction* sender);
  void TabSize1Click();
  void WordWrap1Click();
  void WraptoWindow1Click();
  void WrapAtColumn1Click();
  void WordStarCommands1Click();
  void LineNumbers1Click();
  void HighlightCurrentLine1Click();

  // Zoom (EditFormZoom.cpp): the view's font size only; the font of the settings stays.
  void ZoomIn1Click();
  void ZoomOut1Click();
  // Back to the font of the settings.
  void ResetZoom1Click();
  // Larger (steps > 0) or smaller by as many steps, within the zoom's range.
  void ZoomBy(int steps);

  void SyntaxColouring1Click();

  // Search menu (EditFormSearch.cpp).
  void Search1Click();
  void Find1Click();
  void FindNext1Click();
  // Shows the replace dialog, which stays open while the user edits.
  void Replace1Click();
  void GotoLine1Click();
  // Line numbers as the file and a renderer's messages count them: a paragraph is one line
  // however word wrap shows it, and the column is the display column within it.
  struct TFilePosition {
    int32_t Line = 1;
    int32_t Column = 1;
  };
  TFilePosition CaretFilePosition() const;
  // The lines a save writes: the empty paragraph after a final line end is none of them.
  int32_t FileLineCount() const;

  // Keyword help, the user guide and the About box (EditFormHelp.cpp).
  void ZarvinContextHelpClick();
  // Shows the guide installed with the program, or says where it was looked for.
  void UserGuide1Click();
  void About1Click();
  // Who shows the guide and keyword help; without one, neither does anything.
  void SetHelpViewer(IHelpViewer* viewer) { helpViewer_ = viewer; }

  // Printing (EditFormPrint.cpp).
  void Print1Click();
  void PrintSetup1Click();
  // The printer the dialogs set up; it keeps their choices between print jobs.
  QPrinter& Printer();

  // The window title and the task-bar text for the current file name and its changes:
  // "ball.zrv* — ZRVEdit".
  void ShowDocumentName();
  // The title's mark of unsaved changes, after the text changed or was saved.
  void ShowModifiedState();

  // The document's format (EditFormFormat.cpp): the line ends and the encoding the next save
  // writes; choosing another one counts as a change of the text.
  void ChooseLineEnd(TLineEnd form);
  void ChooseEncoding(TTextEncoding encoding);
  void RemoveTrailingBlanks1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Activation looks for a change of the document's file by another program; a new
  // palette (the desktop switched between a light and a dark scheme) recolours the text.
  void changeEvent(QEvent* event) override;

 private:
  // The window description: components, menus and their initial states.
  void CreateComponents();
  // Runs a handler from a menu entry through the event guard.
  void Connect(QAction* entry, void (TEditForm::*handler)());
  void CreateMenus();
  void CreateFileMenu();
  void CreateEditMenu();
  void CreateSearchMenu();
  void CreateOptionsMenu();
  void CreateHelpMenu();
  // Runs `handler` whenever `menu` opens.
  void OnOpening(QMenu* menu, void (TEditForm::*handler)());
  QAction* AddCheckEntry(QMenu* menu, const char* name, const char* caption,
                         void (TEditForm::*handler)());
  QMenu* AddMenu(const char* name, const char* caption);
  QAction* AddEntry(QMenu* menu, const char* name, const char* caption,
                    const QList<QKeySequence>& shortcuts = {});
  QAction* AddSeparator(QMenu* menu, const char* name);
  // An entry of `menu` that the menu does not show; its key works all the same.
  QAction* HiddenEntry(QMenu* menu, const char* name, const char* caption,
                       const QKeySequence& keys);
  void CreateLineEntries(QMenu* edit);
  void CreateZoomMenu(QMenu* options);
  // A desktop's key for an entry, given it by AssignDesktopKeys where the active command
  // tables leave the key free; run again whenever the tables change.
  void AddDesktopKey(QAction* entry, const QKeySequence& keys);
  void AssignDesktopKeys();
  void CreateStatusLine();
  void CreateFormatMenus(QMenu* file);
  void CreateFormatPanels();
  // Lays out the status line's panels for its width and their texts.
  void PlaceStatusPanels();
  // The width a status panel needs to show its text whole.
  static int TextRoom(const QLabel& panel);
  void ShowDocumentFormat();
  // Tells how many pasted characters the text could not hold.
  void WarnIfPasteLostCharacters();
  // A typed character the text cannot hold: the beep gets its reason on the status line.
  void NoteRefusedCharacter(char32_t ch);

  // Start-up steps.
  void FindInstallation();
  // The folder of the renderer's help file as the settings name it (HelpDir).
  void ApplyHelpSettings();
  void ApplyWindowBounds();
  // Without stored bounds: two thirds of the main screen's available area, centred.
  void PlaceFirstWindow();
  // Stored bounds that lie on no screen any more are brought onto the main one.
  void KeepOnAScreen();
  void ApplyFontSettings();
  void ApplyTabSettings();
  void ApplyFileSettings();
  // The Options menu's switches (auto-indentation, wrapping, WordStar) as stored.
  void ApplySwitchSettings();
  // The size of Editor1's undo history as stored, and the question before a change it
  // cannot hold.
  void ApplyUndoHistorySetting();
  // Colouring on when the option is and the document is a scene, an include file or
  // untitled; the colours follow the window's palette.
  void ApplySyntaxColouring();
  // The syntax colours readable on the window's background as the palette has it now, and
  // the text painted again in them.
  void ApplySyntaxTheme();
  void ShowBraceNotMatched(TBraceFound found);
  // A stored number; a missing, broken or out-of-range value reads as `def`.
  int32_t ReadSetting(std::string_view key, int32_t def, int32_t min, int32_t max) const;
  bool ReadSwitch(std::string_view key, bool def) const;
  void StoreSwitch(std::string_view key, bool on);
  void ReadTemplates();
  void BuildInsertMenu(QMenu* parent, const std::vector<TTemplateItem>& items);
  void ReadRecentFiles();
  // Whether the command line asked for the open dialog. The file it names is read later,
  // by FinishStartup.
  bool RunCommandLine();
  // The start-up steps that wait until the window shows, so that it shows at once: the
  // command line's file and line, the recovery offer, then the open dialog ("/O").
  void FinishStartup();
  void OpenStartupDocument();

  // Opens `fileName` as the document: its name, the read, and at once the warning when
  // the read could not take the file exactly as it is. A file that cannot be opened at all
  // raises the error and leaves the document as it was; a read the user stopped leaves it
  // as it was too, says so on the status line and returns false.
  bool OpenDocument(const std::string& fileName);
  // A file named on the command line that is not there yet: an empty document under its
  // name, made by the first save.
  void StartNewFile(const std::string& fileName);
  // Once such a document has been written under its name, it loses the "(new file)" mark
  // and goes among the recent files. Run after anything that may have saved it.
  void NoteNewFileWritten();
  // Whether the document is such a file, not written yet.
  bool IsUnwrittenNewFile() const;
  void WarnIfLoadedInexactly();
  // Whether the user lets a save overwrite a file changed on disk since it was read.
  bool MayOverwriteChangedFile();
  // Watches the document's file (again, after it was replaced by a rename).
  void WatchDocumentFile();
  // Offers to read the document's file again when another program changed it; asks once
  // for each change, and never about this window's own saves.
  void CheckFileOnDisk();
  // Reads the document's file again, dropping the text in the editor.
  void ReloadDocument();
  // Whether the user lets a save write a text kept as UTF-8 bytes that is no longer UTF-8.
  bool MayWriteBrokenUtf8();
  bool IsUntitled() const;
  std::string LastPath() const;
  void SetLastPath(const std::string& fileName);
  // Runs a write to the settings file; a failure is reported and the caller goes on.
  void WriteSettings(const std::function<void()>& write);
  // The file a recent-file entry stands for, or nothing for a caption without one.
  std::optional<std::string> RecentFileOf(const QAction* entry) const;
  void SetApplicationTitle(std::string title);
  void StoreRecentFiles();
  // Searches for the find dialog's text, from the other end of the text when the rest of
  // it holds no hit; tells the user when it is not there at all.
  void SearchFor(uint8_t options);
  // A search from the caret starts beyond the selection, so that the hit a search the
  // other way selected is not found again.
  void StartBeyondSelection(bool backward);
  // The text offered to search for: the selection, the word at the caret or the last search.
  void PrefillSearchText(QLineEdit* edit);
  // The options of the find dialog's switches (not Whole text), for every search of its text.
  uint8_t FindDialogOptions() const;
  // Shows the hit a search from the caret found, or goes on from the other end of the text;
  // tells the user when the text is nowhere.
  void ShowSearchOutcome(const QString& text, bool found, uint8_t options);
  void TellNotFound(const QString& text);
  // The replace dialog: its buttons, and the last search it leaves to the find dialog,
  // Find next and Find previous.
  void CreateReplaceDialog();
  void ShareSearchWithFindDialog();
  void ReplaceDlgFindNext();
  void ReplaceDlgReplace();
  void ReplaceDlgReplaceAll();
  // The replacement as the text's bytes, or nothing (the user told why) when it has a
  // character the text cannot hold.
  std::optional<std::string> ReplacementBytes();
  // A notice on the status line (empty: none), kept until the caret moves on.
  void ShowNotice(std::string_view notice);
  void ClearNoticeWhenCaretMoved();

  // The recovery file of the document (EditFormRecovery.cpp): kept while the text has
  // unsaved changes, removed once it has none or they are given up; and the offer, once
  // the window shows, of what a program that did not close left behind.
  void StartRecovery();
  void KeepRecoveryWhileModified();
  void KeepFormatChange();
  void DiscardRecovery();
  void FlushRecovery();
  void OfferRecovery();
  // Makes the claimed file's text the document, as an unsaved change of its file; false
  // when it could not (the file is kept then).
  bool RecoverDocument(const TRecoveryClaim& claim);
  void TellRecoveryProblem(const std::string& name, std::string_view problem);

  IShellDialogs& dialogs_;
  TStartup startup_;
  std::unique_ptr<TIniFile> iniFile_;
  std::string homeDir_;
  std::string iniDir_;
  std::string helpDir_;
  std::vector<std::string> recentFiles_;
  // Whether the stored recent files were read; until then the list is never stored.
  bool recentFilesRead_ = false;
  // False once a write to the settings file failed: the rest of the session leaves it alone.
  bool settingsWritable_ = true;
  // The name of a document started on a file that did not exist, until it is written.
  std::string newFile_;
  TTemplateFile templates_;
  std::string applicationTitle_;
  bool openAtStart_ = false;
  // What the command line asked start-up to open once the window shows.
  std::string startupFile_;
  std::optional<int32_t> startupLine_;
  std::unique_ptr<QPrinter> printer_;
  IHelpViewer* helpViewer_ = nullptr;
  QFileSystemWatcher* fileWatcher_ = nullptr;
  // The file on disk as it was when the user was last asked about it.
  TFileStamp askedAbout_;
  // While the question about a changed file is shown.
  bool checkingFile_ = false;
  // Where the caret was when the status line's notice was given.
  TParaPos noticeAt_;
  // The size of the font of the settings while the view is zoomed.
  std::optional<int32_t> unzoomedSize_;
  // After Editor1, so that it stops observing the editor before the editor goes.
  std::unique_ptr<TRecoveryKeeper> recovery_;
  // Long work (loading, saving, searching, printing) in the status line.
  std::unique_ptr<TWorkProgressBar> workProgress_;
};

}  // namespace zrv::shell
