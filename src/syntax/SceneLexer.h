#pragma once
// TSceneLexer: cuts one paragraph of a scene file into token spans. A paragraph is lexed
// from the state the paragraphs above it leave (an open block comment), and gives the state
// for the one below; nothing else crosses a paragraph end, so the state after a paragraph
// depends only on the state before it and its own text.
//
// An angle bracket is a vector bracket where a value may start (at the paragraph's start,
// after an operator, an opening brace, a comma or a keyword) and a comparison after a value;
// a '>' closes a vector only while one is open in the same paragraph. A minus sign is part
// of a number in the same places.

#include <memory>
#include <string_view>
#include <vector>

#include "SceneKeywords.h"
#include "SceneTokens.h"

namespace zrv {

class TSceneLexer {
 public:
  // Null words: the built-in keyword list.
  explicit TSceneLexer(std::shared_ptr<const TSceneKeywords> words = nullptr);

  // Appends the spans of `text` to `spans` in text order (blanks belong to none) and returns
  // the state after it.
  TLexState Lex(TLexState start, std::string_view text, std::vector<TTokenSpan>& spans) const;
  // The state after `text` alone, without spans: what walking a long text costs.
  TLexState EndState(TLexState start, std::string_view text) const;

  const TSceneKeywords& Keywords() const { return *words_; }

 private:
  std::shared_ptr<const TSceneKeywords> words_;
};

}  // namespace zrv
