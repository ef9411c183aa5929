#pragma once
// The pieces the scene lexer cuts a paragraph into, and the state it carries from one
// paragraph to the next.

#include <cstdint>

namespace zrv {

enum class TTokenKind : uint8_t {
  Plain,      // words that are no keyword, and anything not named below
  Comment,    // "// ..." to the paragraph's end, "/* ... */" across paragraphs
  String,     // "..." with backslash escapes; it ends at the paragraph's end at the latest
  Number,     // 1, -0.5, 1e-3, .25
  Directive,  // a word that starts with '#': #include, #declare
  Keyword,    // a word of the keyword list
  Vector,     // the angle brackets of a vector: < and >
  Operator,   // punctuation and the comparison signs
  Brace,      // { } ( ) [ ]
};
inline constexpr int kTokenKindCount = 9;

// Start and Length count bytes of the paragraph's text, Start from 0.
struct TTokenSpan {
  int32_t Start = 0;
  int32_t Length = 0;
  TTokenKind Kind = TTokenKind::Plain;
  friend bool operator==(const TTokenSpan&, const TTokenSpan&) = default;
};

// What a paragraph inherits from the text above it. Block comments nest in the scene
// language, so the state is the depth of the block comments open at the paragraph's start.
struct TLexState {
  uint16_t CommentDepth = 0;
  friend bool operator==(const TLexState&, const TLexState&) = default;
};

}  // namespace zrv
