#pragma once
// All the Qt services installed into Services() for as long as this object lives: the
// program (or a test) makes one right after its QApplication.

#include "Platform.h"
#include "QtClipboard.h"
#include "QtFonts.h"
#include "QtServices.h"
#include "QtSystemCaret.h"

namespace zrv::qt {

class TQtPlatform {
 public:
  TQtPlatform();
  ~TQtPlatform();
  TQtPlatform(const TQtPlatform&) = delete;
  TQtPlatform& operator=(const TQtPlatform&) = delete;

  TQtSystemCaret& Caret() { return caret_; }

 private:
  TPlatformServices previous_;
  TQtKeyboard keyboard_;
  TQtSystemCaret caret_;
  TQtFontSystem fonts_;
  TQtSystemColors colors_;
  TQtClipboard clipboard_;
  TQtApplication app_;
};

}  // namespace zrv::qt
