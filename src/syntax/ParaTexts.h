#pragma once
// What the state cache and brace matching read of a text: its paragraphs by number.

#include <cstdint>
#include <string_view>

namespace zrv {

class IParaTexts {
 public:
  virtual ~IParaTexts() = default;
  virtual int32_t ParaCount() const = 0;
  // Paragraph `para` (1..ParaCount), without its line end.
  virtual std::string_view ParaText(int32_t para) const = 0;
};

}  // namespace zrv
