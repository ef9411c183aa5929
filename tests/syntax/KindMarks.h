#pragma once
// The token kinds of a paragraph as one mark per byte, so that a test reads as the line it
// lexes: K keyword, C comment, S string, N number, D directive, V vector bracket, O operator,
// B brace, w a plain word, and a blank for bytes of no token.

#include <string>
#include <string_view>
#include <vector>

#include "SceneLexer.h"

namespace zrv::test {

inline char MarkOf(TTokenKind kind) {
  switch (kind) {
    case TTokenKind::Plain: return 'w';
    case TTokenKind::Comment: return 'C';
    case TTokenKind::String: return 'S';
    case TTokenKind::Number: return 'N';
    case TTokenKind::Directive: return 'D';
    case TTokenKind::Keyword: return 'K';
    case TTokenKind::Vector: return 'V';
    case TTokenKind::Operator: return 'O';
    case TTokenKind::Brace: return 'B';
  }
  return '?';
}

inline std::string Marks(std::string_view text, const std::vector<TTokenSpan>& spans) {
  std::string marks(text.size(), ' ');
  for (const TTokenSpan& s : spans)
    for (int32_t i = s.Start; i < s.Start + s.Length; ++i)
      marks[static_cast<size_t>(i)] = MarkOf(s.Kind);
  return marks;
}

// Lexes the paragraphs one after another, each from the state the one above left.
inline std::vector<std::string> MarksOfParagraphs(const TSceneLexer& lexer,
                                                  const std::vector<std::string>& paras,
                                                  TLexState state = {}) {
  std::vector<std::string> result;
  for (const std::string& p : paras) {
    std::vector<TTokenSpan> spans;
    state = lexer.Lex(state, p, spans);
    result.push_back(Marks(p, spans));
  }
  return result;
}

}  // namespace zrv::test
