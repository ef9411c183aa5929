#pragma once
// Text dropped on the editor from another program, offered to it as a clipboard: a drop
// is pasted at the place it lands, with what a paste does to line ends and characters.

#include <QString>
#include <utility>

#include "Platform.h"
#include "QtClipboard.h"

namespace zrv::qt {

class TDroppedText final : public IClipboard {
 public:
  explicit TDroppedText(QString text) : text_(std::move(text)) {}

  bool Open() override { return true; }
  void Close() override {}
  // The dropped text is only read.
  void Empty() override {}
  void SetText(std::string_view) override {}
  bool HasText() const override { return true; }
  std::optional<std::string> ReadText(int32_t& unmapped) const override {
    unmapped = 0;
    return TextFromDesktop(text_, unmapped);
  }

 private:
  QString text_;
};

}  // namespace zrv::qt
