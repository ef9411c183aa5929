#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "CodePage1252.h"

namespace zrv::qt {

// Qt has no clipboard to lock: Open always succeeds, and Open/Close only keep the books so
// that the editor's sequence of calls reads the same as on any other desktop.
bool TQtClipboard::Open() {
  open_ = true;
  return true;
}

void TQtClipboard::Close() {
  open_ = false;
}

void TQtClipboard::Empty() {
  QGuiApplication::clipboard()->clear(mode_);
}

void TQtClipboard::SetText(std::string_view bytes) {
  QGuiApplication::clipboard()->setText(TextForDesktop(bytes), mode_);
}

QString TextForDesktop(std::string_view bytes) {
  std::string lf;
  lf.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    lf.push_back(bytes[i]);
  }
  return DecodeBytes(lf);
}

TQtClipboard::TQtClipboard(QClipboard::Mode mode)
    : mode_(mode),
      changed_(QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed,
                                [this](QClipboard::Mode changed) {
                                  if (changed == mode_) hasText_.reset();
                                })) {}

TQtClipboard::~TQtClipboard() {
  QObject::disconnect(changed_);
}

bool TQtClipboard::HasText() const {
  if (!hasText_) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode_);
    hasText_ = data && data->hasText();
  }
  return *hasText_;
}

std::optional<std::string> TQtClipboard::ReadText(int32_t& unmapped) const {
  unmapped = 0;
  if (!HasText()) return std::nullopt;
  return TextFromDesktop(QGuiApplication::clipboard()->text(mode_), unmapped);
}

std::string TextFromDesktop(const QString& from, int32_t& unmapped) {
  // Only CR and LF encode to 13 and 10, so the line ends can be mended on the bytes.
  const std::string bytes = EncodeText(from, &unmapped);
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      text += "\r\n";
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      text.push_back(c);
    }
  }
  return text;
}

}  // namespace zrv::qt
