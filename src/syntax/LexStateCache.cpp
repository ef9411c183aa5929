/*
 * Grows the cache one paragraph at a time on demand and cuts it back on change.
 */
#include "LexStateCache.h"

#include <algorithm>

namespace zrv {

TLexState TLexStateCache::StateBefore(int32_t para, const TSceneLexer& lexer,
                                      const IParaTexts& text) {
  const int32_t wanted = std::clamp(para, 1, text.ParaCount() + 1);
  if (before_.capacity() < static_cast<size_t>(wanted)) before_.reserve(static_cast<size_t>(wanted));
  while (KnownCount() < wanted) {
    const int32_t above = KnownCount();
    // The next state is the end state of paragraph KnownCount: when one state is known and 3 is
    // wanted, paragraphs 1 and 2 are lexed.
    before_.push_back(lexer.EndState(before_.back(), text.ParaText(above)));
  }
  return before_[static_cast<size_t>(wanted - 1)];
}

void TLexStateCache::InvalidateFrom(int32_t para) {
  // Keeping `para` states keeps the start state of `para` itself, and the clamp always keeps the
  // first.
  const auto keep = static_cast<size_t>(std::max(para, 1));
  if (keep < before_.size()) before_.resize(keep);
}

}  // namespace zrv
