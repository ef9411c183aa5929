/*
 * Keeps the replaceable error reporter and shows errors through it; with none set, it falls back
 * to a critical message box.
 */
#include "EventGuard.h"

#include <QApplication>
#include <QMessageBox>

namespace zrv::qt {

namespace {

// As a function-local static, the reporter exists and starts empty before any caller sets it.
TErrorReporter& Reporter() {
  static TErrorReporter reporter;
  return reporter;
}

}  // namespace

void SetErrorReporter(TErrorReporter reporter) {
  Reporter() = std::move(reporter);
}

void ReportError(QWidget* parent, const QString& message) {
  if (Reporter()) {
    Reporter()(parent, message);
    return;
  }
  QString title = QApplication::applicationDisplayName();
  if (title.isEmpty()) title = QStringLiteral("Error");
  QMessageBox::critical(parent, title, message);
}

}  // namespace zrv::qt
