#pragma once
// The system clipboard for the editor: CR LF and Windows-1252 bytes on the editor's side,
// Unicode text with LF line ends on the desktop's. On X11 the same adapter serves the
// primary selection, the text a middle click pastes.

#include <QClipboard>
#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform.h"

namespace zrv::qt {

// The editor's text (Windows-1252 bytes, paragraphs ended by CR LF) as the desktop's:
// CR LF becomes LF.
QString TextForDesktop(std::string_view bytes);
// The desktop's text as the editor takes it: LF, CR LF and lone CR all become CR LF, and a
// character without a byte becomes '?', counted in `unmapped`.
std::string TextFromDesktop(const QString& text, int32_t& unmapped);

class TQtClipboard final : public IClipboard {
 public:
  explicit TQtClipboard(QClipboard::Mode mode = QClipboard::Clipboard);
  ~TQtClipboard() override;
  TQtClipboard(const TQtClipboard&) = delete;
  TQtClipboard& operator=(const TQtClipboard&) = delete;

  bool Open() override;
  void Close() override;
  void Empty() override;
  // CR LF becomes LF; bytes become their Windows-1252 characters.
  void SetText(std::string_view bytes) override;
  // Asked after every status report of the editor: the answer is kept until the clipboard
  // changes, since asking another program that holds the clipboard can take long.
  bool HasText() const override;
  // LF, CR LF and lone CR all become CR LF; characters without a byte become '?'.
  std::optional<std::string> ReadText(int32_t& unmapped) const override;

 private:
  QClipboard::Mode mode_;
  bool open_ = false;
  mutable std::optional<bool> hasText_;
  QMetaObject::Connection changed_;
};

}  // namespace zrv::qt
