#pragma once
// A text of paragraphs in a vector, for the syntax tests.

#include <string>
#include <vector>

#include "ParaTexts.h"

namespace zrv::test {

struct TVectorText : IParaTexts {
  std::vector<std::string> Paras;
  int32_t ParaCount() const override { return static_cast<int32_t>(Paras.size()); }
  std::string_view ParaText(int32_t para) const override {
    return Paras[static_cast<size_t>(para - 1)];
  }
};

}  // namespace zrv::test
