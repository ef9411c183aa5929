/*
 * Installs this object's Qt services into Services() and puts the earlier set back when destroyed.
 */
#include "QtPlatform.h"

namespace zrv::qt {

TQtPlatform::TQtPlatform() : previous_(Services()) {
  Services() = {&keyboard_, &caret_, &fonts_, &colors_, &clipboard_, &app_};
}

TQtPlatform::~TQtPlatform() {
  Services() = previous_;
}

}  // namespace zrv::qt
