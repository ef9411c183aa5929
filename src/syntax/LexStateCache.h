#pragma once
// The lexer's state at the start of each paragraph, worked out lazily: asking for paragraph
// n walks from the last state known up to n and keeps what it found. A change to paragraph
// p makes the states after p unknown; the ones up to p stay, since a paragraph's start
// state depends only on the text above it.

#include <cstdint>
#include <vector>

#include "ParaTexts.h"
#include "SceneLexer.h"
#include "SceneTokens.h"

namespace zrv {

class TLexStateCache {
 public:
  // The state at the start of paragraph `para` (1..ParaCount + 1).
  TLexState StateBefore(int32_t para, const TSceneLexer& lexer, const IParaTexts& text);
  // Paragraph `para` changed, went, or was split or joined there.
  void InvalidateFrom(int32_t para);
  // Everything unknown again (a new text, new keywords).
  void Clear() { InvalidateFrom(1); }
  // How many paragraphs' start states are known.
  int32_t KnownCount() const { return static_cast<int32_t>(before_.size()); }

 private:
  // before_[i] is the state at the start of paragraph i + 1; the first is always known.
  std::vector<TLexState> before_{TLexState{}};
};

}  // namespace zrv
