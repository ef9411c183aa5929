#pragma once
// The system clipboard for the editor: CR LF and Windows-1252 bytes on the editor's side,
// Unicode text with LF line ends on the desktop's.

#include "Platform.h"

namespace zrv::qt {

class TQtClipboard final : public IClipboard {
 public:
  bool Open() override;
  void Close() override;
  void Empty() override;
  // CR LF becomes LF; bytes become their Windows-1252 characters.
  void SetText(std::string_view bytes) override;
  bool HasText() const override;
  // LF, CR LF and lone CR all become CR LF; characters without a byte become '?'.
  std::optional<std::string> GetText() const override;

 private:
  bool open_ = false;
};

}  // namespace zrv::qt
