/*
 * Lexes one paragraph per call. TParagraphLexer walks the text once and appends a span for each
 * token, and only the block comment depth enters and leaves through TLexState. It also tracks the
 * kind of the last token, which decides whether a minus starts a number and whether an angle
 * bracket is a vector bracket. It counts open vector brackets too, and both start fresh in each
 * paragraph. EndState reproduces only the depth, so its handling of comments and strings must
 * match Run's.
 */
#include "SceneLexer.h"

#include <limits>

namespace zrv {

namespace {

constexpr size_t kEnd = std::string_view::npos;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Bytes of 0x80 and above count as letters, so a multibyte UTF-8 character stays inside one word.
bool IsWordStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool IsWordChar(char c) {
  return IsWordStart(c) || IsDigit(c);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsBraceChar(char c) {
  return c == '{' || c == '}' || c == '(' || c == ')' || c == '[' || c == ']';
}

// Past the end it gives '\0', which none of the tests here match, so lookahead needs no bounds
// check.
char At(std::string_view t, size_t i) {
  return i < t.size() ? t[i] : '\0';
}

// From inside a block comment (depth > 0) to just after the "*/" that closes the outermost
// one, or to the end. Nested comments count; the depth stops growing at its largest value.
size_t SkipBlockComment(std::string_view t, size_t i, uint16_t& depth) {
  while (depth > 0) {
    i = t.find_first_of("/*", i);
    if (i == kEnd) return t.size();
    if (t[i] == '/' && At(t, i + 1) == '*') {
      if (depth < std::numeric_limits<uint16_t>::max()) ++depth;
      i += 2;
    } else if (t[i] == '*' && At(t, i + 1) == '/') {
      --depth;
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

// From the opening quote to just after the closing one, or to the end.
size_t SkipString(std::string_view t, size_t i) {
  for (size_t j = i + 1;;) {
    j = t.find_first_of("\"\\", j);
    // A backslash as the last character, or a missing closing quote, runs the string to the
    // paragraph's end.
    if (j == kEnd || j + 1 >= t.size()) return t.size();
    if (t[j] == '"') return j + 1;
    j += 2;  // the escaped character
  }
}

size_t SkipDigits(std::string_view t, size_t i) {
  while (i < t.size() && IsDigit(t[i]))
    ++i;
  return i;
}

// A number at i (an optional minus, digits, a fraction, an exponent); returns its end.
size_t SkipNumber(std::string_view t, size_t i) {
  if (t[i] == '-') ++i;
  i = SkipDigits(t, i);
  if (At(t, i) == '.') i = SkipDigits(t, i + 1);
  const char e = At(t, i);
  if (e == 'e' || e == 'E') {
    size_t j = i + 1;
    if (At(t, j) == '+' || At(t, j) == '-') ++j;
    // An exponent counts only with a digit after it: "2ex" gives the number 2 and then the word
    // ex.
    if (IsDigit(At(t, j))) i = SkipDigits(t, j);
  }
  return i;
}

bool StartsNumber(std::string_view t, size_t i) {
  return IsDigit(t[i]) || (t[i] == '.' && IsDigit(At(t, i + 1)));
}

// What the last token was, for the minus sign and the angle brackets.
enum class TBefore : uint8_t { Start, Value, Keyword };

class TParagraphLexer {
 public:
  TParagraphLexer(const TSceneKeywords& words, std::string_view text,
                  std::vector<TTokenSpan>& spans)
      : words_(words), t_(text), spans_(spans) {}

  TLexState Run(TLexState state) {
    uint16_t depth = state.CommentDepth;
    size_t i = 0;
    while (i < t_.size()) {
      if (depth > 0) {
        const size_t end = SkipBlockComment(t_, i, depth);
        Add(i, end, TTokenKind::Comment, TBefore::Start);
        i = end;
        continue;
      }
      const char c = t_[i];
      const char next = At(t_, i + 1);
      if (IsBlank(c)) {
        ++i;
      } else if (c == '/' && next == '/') {
        Add(i, t_.size(), TTokenKind::Comment, before_);
        i = t_.size();
      } else if (c == '/' && next == '*') {
        depth = 1;
        const size_t end = SkipBlockComment(t_, i + 2, depth);
        Add(i, end, TTokenKind::Comment, before_);
        i = end;
      } else {
        i = Token(i);
      }
    }
    return {depth};
  }

 private:
  // One token outside comments, starting at a non-blank i; returns its end.
  size_t Token(size_t i) {
    const char c = t_[i];
    if (c == '"') return Add(i, SkipString(t_, i), TTokenKind::String, TBefore::Value);
    if (c == '#' && IsWordStart(At(t_, i + 1)))
      return Add(i, SkipWord(i + 1), TTokenKind::Directive, TBefore::Start);
    // "x-1" gives x, the operator '-' and 1. "(-1" and "< -1" give the number -1. After ')' or ']'
    // a minus is an operator.
    if (StartsNumber(t_, i) || (c == '-' && before_ != TBefore::Value && i + 1 < t_.size() &&
                                StartsNumber(t_, i + 1)))
      return Add(i, SkipNumber(t_, i), TTokenKind::Number, TBefore::Value);
    if (IsWordStart(c)) {
      const size_t end = SkipWord(i);
      const bool keyword = words_.Contains(t_.substr(i, end - i));
      return Add(i, end, keyword ? TTokenKind::Keyword : TTokenKind::Plain,
                 keyword ? TBefore::Keyword : TBefore::Value);
    }
    if (IsBraceChar(c)) {
      // Only ')' and ']' close a value. '}' and the opening braces leave a place where a value may
      // start.
      const bool closesValue = c == ')' || c == ']';
      return Add(i, i + 1, TTokenKind::Brace, closesValue ? TBefore::Value : TBefore::Start);
    }
    // In "translate <1,2,3>" the '<' follows a keyword and opens a vector. In "a < b" it follows a
    // value and falls through to an operator.
    if (c == '<' && before_ != TBefore::Value) {
      ++openVectors_;
      return Add(i, i + 1, TTokenKind::Vector, TBefore::Start);
    }
    if (c == '>' && openVectors_ > 0) {
      --openVectors_;
      return Add(i, i + 1, TTokenKind::Vector, TBefore::Value);
    }
    // Any other printable ASCII character is an operator. Control characters and DEL are Plain.
    const bool punctuation = static_cast<unsigned char>(c) > ' ' && c < 0x7F;
    return Add(i, i + 1, punctuation ? TTokenKind::Operator : TTokenKind::Plain, TBefore::Start);
  }

  size_t SkipWord(size_t i) const {
    while (i < t_.size() && IsWordChar(t_[i]))
      ++i;
    return i;
  }

  size_t Add(size_t start, size_t end, TTokenKind kind, TBefore after) {
    spans_.push_back({static_cast<int32_t>(start), static_cast<int32_t>(end - start), kind});
    before_ = after;
    return end;
  }

  const TSceneKeywords& words_;
  std::string_view t_;
  std::vector<TTokenSpan>& spans_;
  TBefore before_ = TBefore::Start;
  int32_t openVectors_ = 0;
};

}  // namespace

TSceneLexer::TSceneLexer(std::shared_ptr<const TSceneKeywords> words)
    : words_(words ? std::move(words) : std::make_shared<const TSceneKeywords>()) {}

TLexState TSceneLexer::Lex(TLexState start, std::string_view text,
                           std::vector<TTokenSpan>& spans) const {
  return TParagraphLexer(*words_, text, spans).Run(start);
}

TLexState TSceneLexer::EndState(TLexState start, std::string_view text) const {
  // Only comments and strings can hide a comment's start or end; everything else is skipped.
  uint16_t depth = start.CommentDepth;
  size_t i = 0;
  while (i < text.size()) {
    if (depth > 0) {
      i = SkipBlockComment(text, i, depth);
      continue;
    }
    // Outside a comment only '/' and '"' can change the depth, so everything between them is
    // skipped at once.
    i = text.find_first_of("/\"", i);
    if (i == kEnd) break;
    if (text[i] == '"') {
      i = SkipString(text, i);
    } else if (At(text, i + 1) == '/') {
      break;
    } else if (At(text, i + 1) == '*') {
      depth = 1;
      i += 2;
    } else {
      ++i;
    }
  }
  return {depth};
}

}  // namespace zrv
