// The dialogs of the main window, as Qt offers them.
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "FixedFontDialog.h"
#include "QtFonts.h"
#include "ShellDialogs.h"

namespace zrv::shell {

namespace {

// Room in a title bar for the icon and the buttons beside the title.
constexpr int kTitleBarButtonsWidth = 160;

QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}

// "Shown text|patterns|..." as Qt's filter list. "*.*" becomes "*", which also matches
// names without a dot, and every pattern also matches its upper-case form, since Linux
// names differ by letter case and scenes come from systems where they did not.
QString QtFilter(const std::string& filter) {
  const QStringList parts = ToQ(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString shown = parts[i];
    const qsizetype paren = shown.lastIndexOf(QLatin1String(" ("));
    if (paren >= 0) shown.truncate(paren);
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      if (p == QLatin1String("*.*")) {
        patterns << QStringLiteral("*");
        continue;
      }
      patterns << p;
      if (p.toUpper() != p) patterns << p.toUpper();
    }
    filters << shown + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> RunFileDialog(QWidget* parent, const TFileDialogRequest& request,
                                         bool save) {
  QFileDialog dialog(parent, ToQ(request.Title), ToQ(request.InitialDir), QtFilter(request.Filter));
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
  QMessageBox box(parent_);
  box.setWindowTitle(ToQ(caption));
  box.setText(ToQ(text));
  switch (icon) {
    case TMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case TMsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case TMsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case TMsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case TMsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case TMsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return TMsgAnswer::Ok;
    case QMessageBox::Yes: return TMsgAnswer::Yes;
    case QMessageBox::No: return TMsgAnswer::No;
    default: return buttons == TMsgButtons::Ok ? TMsgAnswer::Ok : TMsgAnswer::Cancel;
  }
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

}  // namespace zrv::shell
