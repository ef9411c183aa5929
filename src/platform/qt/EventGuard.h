#pragma once
// The one way in from the Qt event loop: whatever an event handler or slot raises is shown
// to the user in an error box and goes no further, since an exception must never cross the
// event loop.

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

namespace zrv::qt {

// Shows an error message; by default an error box over `parent`. Tests replace it.
using TErrorReporter = std::function<void(QWidget* parent, const QString& message)>;
void SetErrorReporter(TErrorReporter reporter);
void ReportError(QWidget* parent, const QString& message);

// Runs `action`; an exception it raises is reported and swallowed. Returns whether the
// action finished.
template <class F>
bool Guarded(QWidget* parent, F&& action) {
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    ReportError(parent, QString::fromUtf8(e.what()));
  } catch (...) {
    ReportError(parent, QStringLiteral("An unexpected error occurred."));
  }
  return false;
}

}  // namespace zrv::qt
