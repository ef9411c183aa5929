// The dialogs of the main window, as Qt offers them.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "FixedFontDialog.h"
#include "QtFonts.h"
#include "ShellDialogs.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

// Room in a title bar for the icon and the buttons beside the title.
constexpr int kTitleBarButtonsWidth = 160;

QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}

// "Shown text|patterns|..." as Qt's filter list. "*.*" becomes "*", which also matches
// names without a dot.
QString QtFilter(const std::string& filter) {
  const QStringList parts = ToQ(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString shown = parts[i];
    const qsizetype paren = shown.lastIndexOf(QLatin1String(" ("));
    if (paren >= 0) shown.truncate(paren);
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns)
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    filters << shown + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> RunFileDialog(QWidget* parent, const TFileDialogRequest& request,
                                         bool save) {
  QFileDialog dialog(parent, ToQ(request.Title), ToQ(request.InitialDir), QtFilter(request.Filter));
  // Qt's own dialog on every desktop: it matches the patterns in any letter case, as
  // scenes named on systems where case did not matter need, and shows the filters exactly
  // as written.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Extensions are written in lower case here, as Linux scene files are named.
  dialog.setDefaultSuffix(ToQ(request.DefaultExt).toLower());
  if (!request.FileName.empty()) dialog.selectFile(ToQ(request.FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace

std::optional<std::string> TQtShellDialogs::OpenFile(const TFileDialogRequest& request) {
  return RunFileDialog(parent_, request, false);
}

std::optional<std::string> TQtShellDialogs::SaveFile(const TFileDialogRequest& request) {
  return RunFileDialog(parent_, request, true);
}

TMsgAnswer TQtShellDialogs::Message(const std::string& text, const std::string& caption,
                                    TMsgButtons buttons, TMsgIcon icon) {
  return Ask({text, caption, buttons, icon, std::nullopt});
}

namespace {

struct TButton {
  QMessageBox::StandardButton Standard;
  TMsgAnswer Answer;
  std::string_view Text;  // empty: the standard button's own text
};

std::vector<TButton> ButtonsOf(TMsgButtons buttons) {
  switch (buttons) {
    case TMsgButtons::Ok: return {{QMessageBox::Ok, TMsgAnswer::Ok, {}}};
    case TMsgButtons::YesNo:
      return {{QMessageBox::Yes, TMsgAnswer::Yes, {}}, {QMessageBox::No, TMsgAnswer::No, {}}};
    case TMsgButtons::YesNoCancel:
      return {{QMessageBox::Yes, TMsgAnswer::Yes, {}},
              {QMessageBox::No, TMsgAnswer::No, {}},
              {QMessageBox::Cancel, TMsgAnswer::Cancel, {}}};
    case TMsgButtons::SaveDontSaveCancel:
      return {{QMessageBox::Save, TMsgAnswer::Yes, kSaveButton},
              {QMessageBox::Discard, TMsgAnswer::No, kDontSaveButton},
              {QMessageBox::Cancel, TMsgAnswer::Cancel, kCancelButton}};
    case TMsgButtons::ReloadKeepMine:
      return {{QMessageBox::Yes, TMsgAnswer::Yes, kReloadButton},
              {QMessageBox::No, TMsgAnswer::No, kKeepMineButton}};
  }
  return {};
}

QMessageBox::Icon IconOf(TMsgIcon icon) {
  switch (icon) {
    case TMsgIcon::Information: return QMessageBox::Information;
    case TMsgIcon::Warning: return QMessageBox::Warning;
    case TMsgIcon::Error: return QMessageBox::Critical;
    case TMsgIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

TMsgAnswer TQtShellDialogs::Ask(const TQuestion& question) {
  QMessageBox box(parent_);
  box.setWindowTitle(ToQ(question.Caption));
  box.setText(ToQ(question.Text));
  box.setIcon(IconOf(question.Icon));
  const std::vector<TButton> buttons = ButtonsOf(question.Buttons);
  QMessageBox::StandardButtons all;
  for (const TButton& b : buttons)
    all |= b.Standard;
  box.setStandardButtons(all);
  for (const TButton& b : buttons) {
    // The first letter with Alt presses the button, as on the desktop's own boxes.
    if (!b.Text.empty())
      box.button(b.Standard)->setText(QStringLiteral("&") + ToQ(std::string(b.Text)));
    if (question.Default == b.Answer) box.setDefaultButton(b.Standard);
    if (b.Answer == TMsgAnswer::Cancel) box.setEscapeButton(b.Standard);
  }
  const int clicked = box.exec();
  for (const TButton& b : buttons)
    if (clicked == b.Standard) return b.Answer;
  // Closed without a button.
  return question.Buttons == TMsgButtons::Ok ? TMsgAnswer::Ok
         : question.Buttons == TMsgButtons::ReloadKeepMine ? TMsgAnswer::No
                                                            : TMsgAnswer::Cancel;
}

std::optional<std::string> TQtShellDialogs::InputBox(const std::string& caption,
                                                     const std::string& prompt,
                                                     const std::string& value) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(ToQ(caption));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setLabelText(ToQ(prompt));
  dialog.setTextValue(ToQ(value));
  // The window manager cuts a title that does not fit beside its buttons and the icon; the
  // title bar's font may be larger than the dialog's. The dialog's layout fixes its own
  // minimum size, so the width goes to the field it lays out.
  const int titleWidth = dialog.fontMetrics().horizontalAdvance(ToQ(caption));
  if (auto* field = dialog.findChild<QLineEdit*>())
    field->setMinimumWidth(titleWidth * 3 / 2 + kTitleBarButtonsWidth);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

std::optional<TFontDesc> TQtShellDialogs::ChooseFont(const TFontDesc& current) {
  // Offers the families that measure fixed-pitch, which Qt's own dialog, trusting
  // fontconfig's spacing flag, would partly hide.
  qt::TFixedFontDialog dialog(current, parent_);
  // OK on the font as it was is no choice, so that nothing is stored for it.
  if (RunModal(dialog) != QDialog::Accepted || !dialog.Changed()) return std::nullopt;
  return dialog.Font();
}

bool TQtShellDialogs::Print(QPrinter& printer, bool selectionAvailable) {
  // The dialog starts on the range chosen last time, even on a choice it does not show
  // now: a selection that is gone, or the current page, would print nothing unseen.
  const QPrinter::PrintRange last = printer.printRange();
  if (last == QPrinter::CurrentPage || (last == QPrinter::Selection && !selectionAvailable))
    printer.setPrintRange(QPrinter::AllPages);
  QPrintDialog dialog(&printer, parent_);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionAvailable);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  return dialog.exec() == QDialog::Accepted;
}

bool TQtShellDialogs::PrinterSetup(QPrinter& printer) {
  QPageSetupDialog dialog(&printer, parent_);
  return dialog.exec() == QDialog::Accepted;
}

int TQtShellDialogs::RunModal(QDialog& dialog) {
  return dialog.exec();
}

TRecoveryChoice TQtShellDialogs::ChooseRecovery(const std::vector<TRecoveryOffer>& offers) {
  QDialog dialog(parent_);
  dialog.setObjectName(QStringLiteral("RecoveryDialog"));
  dialog.setWindowTitle(ToQ(std::string(kRecoveryTitle)));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(ToQ(std::string(kRecoveryIntro)), &dialog));
  auto* list = new QTreeWidget(&dialog);
  list->setRootIsDecorated(false);
  list->setHeaderLabels({ToQ(std::string(kRecoveryFileColumn)),
                         ToQ(std::string(kRecoveryTimeColumn)),
                         ToQ(std::string(kRecoveryDiskColumn))});
  for (const TRecoveryOffer& offer : offers)
    list->addTopLevelItem(new QTreeWidgetItem(
        {ToQ(offer.Name), ToQ(offer.LastChange),
         ToQ(std::string(offer.ChangedOnDisk ? kYes : kNo))}));
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list->setCurrentItem(list->topLevelItem(0));
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&dialog);
  TRecoveryChoice choice;
  const auto add = [&](std::string_view caption, TRecoveryAnswer answer) {
    QPushButton* button = buttons->addButton(ToQ(std::string(caption)), QDialogButtonBox::ActionRole);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &choice, list, answer] {
      choice.Answer = answer;
      choice.Index = static_cast<size_t>(std::max(0, list->indexOfTopLevelItem(list->currentItem())));
      dialog.accept();
    });
    return button;
  };
  // Enter recovers the chosen document: the answer the dialog is there for.
  add(kRecoverButton, TRecoveryAnswer::Recover)->setDefault(true);
  add(kDiscardButton, TRecoveryAnswer::Discard);
  add(kLaterButton, TRecoveryAnswer::Later);
  layout->addWidget(buttons);
  dialog.resize(640, dialog.sizeHint().height());
  if (RunModal(dialog) != QDialog::Accepted) return {};
  return choice;
}

}  // namespace zrv::shell
