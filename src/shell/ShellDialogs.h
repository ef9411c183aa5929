#pragma once
// The dialogs the main window runs, behind a small interface: the program answers them
// with Qt's dialogs, the tests with scripted answers.

#include <optional>
#include <string>
#include <vector>

#include "Platform.h"

class QDialog;
class QPrinter;
class QWidget;

namespace zrv::shell {

struct TFileDialogRequest {
  std::string Title;       // empty: the dialog's usual title
  std::string InitialDir;  // empty: wherever the dialog starts by itself
  std::string FileName;
  std::string Filter;      // shown text and pattern pairs, separated by '|'
  std::string DefaultExt;  // added to a name typed without an extension
};

// SaveDontSaveCancel answers Yes for Save and No for Don't Save; ReloadKeepMine answers
// Yes for Reload and No for Keep mine.
enum class TMsgButtons { Ok, YesNo, YesNoCancel, SaveDontSaveCancel, ReloadKeepMine };
enum class TMsgIcon { Information, Warning, Error, Question };
enum class TMsgAnswer { Ok, Yes, No, Cancel };

// A question with the button that Enter presses; without one, the box's usual default.
struct TQuestion {
  std::string Text;
  std::string Caption;
  TMsgButtons Buttons = TMsgButtons::Ok;
  TMsgIcon Icon = TMsgIcon::Question;
  std::optional<TMsgAnswer> Default;
};

// One document whose unsaved changes a program that ended without closing left behind, as
// the recovery offer lists it.
struct TRecoveryOffer {
  std::string Name;        // the file's name, or the untitled document's
  std::string LastChange;  // the time of the last change kept, as shown
  bool ChangedOnDisk = false;  // the file is no longer the one the changes were made on
};
enum class TRecoveryAnswer { Recover, Discard, Later };
struct TRecoveryChoice {
  TRecoveryAnswer Answer = TRecoveryAnswer::Later;
  size_t Index = 0;  // the offer chosen, for Recover and Discard
};

class IShellDialogs {
 public:
  virtual ~IShellDialogs() = default;
  // The chosen file's full name, or nothing when the user cancelled. Open insists on an
  // existing file; Save asks before an existing file is overwritten.
  virtual std::optional<std::string> OpenFile(const TFileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const TFileDialogRequest& request) = 0;
  // Closing the box without a button answers Cancel (or Ok when that is the only one).
  virtual TMsgAnswer Message(const std::string& text, const std::string& caption,
                             TMsgButtons buttons, TMsgIcon icon) = 0;
  // The same with a chosen default button.
  virtual TMsgAnswer Ask(const TQuestion& question) {
    return Message(question.Text, question.Caption, question.Buttons, question.Icon);
  }
  // The text entered, or nothing when cancelled.
  virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                              const std::string& value) = 0;
  // A fixed-pitch font, or nothing when cancelled.
  virtual std::optional<TFontDesc> ChooseFont(const TFontDesc& current) = 0;
  // The print dialog on `printer` (range, copies, printer or file); false when cancelled.
  virtual bool Print(QPrinter& printer, bool selectionAvailable) = 0;
  virtual bool PrinterSetup(QPrinter& printer) = 0;
  // Runs one of the program's own dialogs (find, About) modally; its result code.
  virtual int RunModal(QDialog& dialog) = 0;
  // Lists the documents that can be recovered; closing the dialog answers Later.
  virtual TRecoveryChoice ChooseRecovery(const std::vector<TRecoveryOffer>& offers) = 0;
};

// The dialogs of Qt, over `parent`.
class TQtShellDialogs final : public IShellDialogs {
 public:
  explicit TQtShellDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::optional<std::string> OpenFile(const TFileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const TFileDialogRequest& request) override;
  TMsgAnswer Message(const std::string& text, const std::string& caption, TMsgButtons buttons,
                     TMsgIcon icon) override;
  TMsgAnswer Ask(const TQuestion& question) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& value) override;
  std::optional<TFontDesc> ChooseFont(const TFontDesc& current) override;
  bool Print(QPrinter& printer, bool selectionAvailable) override;
  bool PrinterSetup(QPrinter& printer) override;
  int RunModal(QDialog& dialog) override;
  TRecoveryChoice ChooseRecovery(const std::vector<TRecoveryOffer>& offers) override;

 private:
  QWidget* parent_;
};

}  // namespace zrv::shell
