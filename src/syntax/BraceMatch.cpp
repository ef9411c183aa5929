/*
 * Finds a brace's partner by lexing paragraph by paragraph. TBraceWalk takes the brace spans of
 * the brace's own paragraph and then of each next paragraph in the search direction, lexing each
 * from the state the cache gives. It counts nesting among spans of the starting brace's kind and
 * stops at the partner, at the end of the text, or once the bytes read pass the window.
 */
#include "BraceMatch.h"

#include <algorithm>
#include <vector>

namespace zrv {

namespace {

// Only one-character spans of these two kinds count as braces.
bool IsBraceSpan(const TTokenSpan& s) {
  return s.Length == 1 && (s.Kind == TTokenKind::Brace || s.Kind == TTokenKind::Vector);
}

// The partner character of a brace, and whether the search goes forward from it.
struct TPair {
  char Open;
  char Close;
  bool Forward;
};

// Both characters of a pair give the same Open and Close; the default case stands for '>'.
TPair PairOf(char c) {
  switch (c) {
    case '{': return {'{', '}', true};
    case '}': return {'{', '}', false};
    case '(': return {'(', ')', true};
    case ')': return {'(', ')', false};
    case '[': return {'[', ']', true};
    case ']': return {'[', ']', false};
    case '<': return {'<', '>', true};
    default: return {'<', '>', false};
  }
}

class TBraceWalk {
 public:
  TBraceWalk(const TSceneLexer& lexer, TLexStateCache& states, const IParaTexts& text,
             int64_t window)
      : lexer_(lexer), states_(states), text_(text), window_(window) {}

  // The brace spans of a paragraph, in text order.
  std::vector<TTokenSpan> Braces(int32_t para) {
    // spans_ is reused, so its storage is kept from one paragraph to the next.
    spans_.clear();
    // The cache may lex every paragraph above this one the first time it is asked.
    lexer_.Lex(states_.StateBefore(para, lexer_, text_), text_.ParaText(para), spans_);
    std::vector<TTokenSpan> braces;
    std::copy_if(spans_.begin(), spans_.end(), std::back_inserter(braces), IsBraceSpan);
    return braces;
  }

  TBraceMatch Find(TTextPlace at, const std::vector<TTokenSpan>& braces, const TTokenSpan& brace) {
    const std::string_view first = text_.ParaText(at.Para);
    const TPair pair = PairOf(first[static_cast<size_t>(at.Pos)]);
    // same deepens the nesting and other closes it: searching back from ')', a ')' raises the
    // depth and a '(' can match.
    const char same = pair.Forward ? pair.Open : pair.Close;
    const char other = pair.Forward ? pair.Close : pair.Open;
    int32_t depth = 0;
    int64_t read = 0;
    const auto step = [&](int32_t para, const TTokenSpan& s) {
      const std::string_view t = text_.ParaText(para);
      // Spans of a kind other than the starting brace's are passed over.
      if (s.Kind != brace.Kind) return false;
      const char c = t[static_cast<size_t>(s.Start)];
      if (c == same) ++depth;
      // Post-decrement: the partner is the closing character met at depth zero. After '(' the text
      // "( ) )" goes to depth 1, back to 0, then matches the last ')'.
      if (c == other && depth-- == 0) return true;
      return false;
    };
    // The rest of the brace's own paragraph, then paragraph after paragraph.
    std::vector<TTokenSpan> current = braces;
    for (int32_t para = at.Para;;) {
      // Spans arrive in text order, so a backward search walks them from last to first.
      if (!pair.Forward) std::reverse(current.begin(), current.end());
      for (const TTokenSpan& s : current) {
        const bool ahead = pair.Forward ? s.Start > at.Pos : s.Start < at.Pos;
        // In the brace's own paragraph only spans beyond it count, which skips the brace itself.
        if (para == at.Para && !ahead) continue;
        if (step(para, s)) return {TBraceFound::Matched, at, {para, s.Start}};
      }
      // The +1 is the line end. The whole starting paragraph is counted, not only the part past
      // the brace.
      read += static_cast<int64_t>(text_.ParaText(para).size()) + 1;
      para += pair.Forward ? 1 : -1;
      // The end of the text is tested before the window, so running off the text reports
      // Unmatched.
      if (para < 1 || para > text_.ParaCount()) return {TBraceFound::Unmatched, at, {}};
      if (read > window_) return {TBraceFound::BeyondWindow, at, {}};
      current = Braces(para);
    }
  }

 private:
  const TSceneLexer& lexer_;
  TLexStateCache& states_;
  const IParaTexts& text_;
  int64_t window_;
  std::vector<TTokenSpan> spans_;
};

}  // namespace

TBraceMatch FindBracePartner(const TSceneLexer& lexer, TLexStateCache& states,
                             const IParaTexts& text, TTextPlace at, int64_t windowBytes) {
  if (at.Para < 1 || at.Para > text.ParaCount()) return {};
  TBraceWalk walk(lexer, states, text, windowBytes);
  const std::vector<TTokenSpan> braces = walk.Braces(at.Para);
  const auto brace = std::find_if(braces.begin(), braces.end(),
                                  [&](const TTokenSpan& s) { return s.Start == at.Pos; });
  // No brace span starts exactly at at.Pos, so the result is NoBrace.
  if (brace == braces.end()) return {};
  return walk.Find(at, braces, *brace);
}

TBraceMatch FindBraceNextTo(const TSceneLexer& lexer, TLexStateCache& states,
                            const IParaTexts& text, TTextPlace caret, int64_t windowBytes) {
  const TBraceMatch right = FindBracePartner(lexer, states, text, caret, windowBytes);
  // Only NoBrace falls back to the byte on the left; an Unmatched or BeyondWindow brace on the
  // right is returned as it is.
  if (right.Found != TBraceFound::NoBrace || caret.Pos == 0) return right;
  return FindBracePartner(lexer, states, text, {caret.Para, caret.Pos - 1}, windowBytes);
}

}  // namespace zrv
