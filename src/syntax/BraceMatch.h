#pragma once
// Finding the partner of a brace: { } ( ) [ ] and the angle brackets of vectors. Braces in
// comments and strings do not count, and neither do braces of another kind. The search
// reads at most a window of bytes away from the brace, so that a brace with no partner in
// a huge file costs a bounded time.

#include <cstdint>

#include "LexStateCache.h"
#include "ParaTexts.h"
#include "SceneLexer.h"

namespace zrv {

// A byte of the text: paragraph from 1, offset from 0.
struct TTextPlace {
  int32_t Para = 0;
  int32_t Pos = 0;
  friend bool operator==(const TTextPlace&, const TTextPlace&) = default;
};

enum class TBraceFound : uint8_t {
  NoBrace,       // no brace there
  Matched,       // Partner holds the partner
  Unmatched,     // the text ends before a partner
  BeyondWindow,  // no partner within the window
};

struct TBraceMatch {
  TBraceFound Found = TBraceFound::NoBrace;
  TTextPlace Brace;
  TTextPlace Partner;
};

inline constexpr int64_t kBraceWindowBytes = 1 << 20;

// The partner of the brace at `at`.
TBraceMatch FindBracePartner(const TSceneLexer& lexer, TLexStateCache& states,
                             const IParaTexts& text, TTextPlace at,
                             int64_t windowBytes = kBraceWindowBytes);
// The brace at a caret standing before byte `caret.Pos`: the one right of the caret, or
// else the one left of it.
TBraceMatch FindBraceNextTo(const TSceneLexer& lexer, TLexStateCache& states,
                            const IParaTexts& text, TTextPlace caret,
                            int64_t windowBytes = kBraceWindowBytes);

}  // namespace zrv
