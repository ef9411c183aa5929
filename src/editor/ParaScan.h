#pragma once
// Finding a pattern in the text, exact or with Windows-1252 letters folded to upper case.
//
// Search runs over millions of short paragraphs, so the cost per paragraph is what counts:
// the scanner walks the store's nodes where they lie in memory and tests up to 32 places of
// a paragraph at a time, in 16-byte loads, for two of the pattern's bytes (the rarest two,
// each with its other case when case is ignored) before it compares a place in full. It
// reads nothing past a paragraph's last character, and a hit never spans a line end.

#include <cstdint>
#include <string>
#include <string_view>

#include "StoreTypes.h"

namespace zrv {

class TParaList;

class TParaScanner {
 public:
  // `pattern` is searched as given, cut to kMaxSearchPattern characters; an empty one is
  // never found.
  TParaScanner(std::string_view pattern, bool matchCase);

  int32_t Size() const { return n_; }
  // The 0-based start of the first hit in `text` that starts at or after `from`; -1: none.
  int32_t First(std::string_view text, int32_t from) const;
  // The 0-based start of the last hit in `text` that ends before `end` (a hit at k ends
  // before `end` when k + Size() <= end); -1: none.
  int32_t Last(std::string_view text, int32_t end) const;

  // The first hit in `store` that starts at or after `from` and lies in a paragraph up to
  // `lastPara`; Para 0: none.
  TParaPos FindForward(const TParaList& store, TParaPos from, int32_t lastPara) const;
  // The last hit in `store` that ends at or before position `through` of paragraph
  // through.Para (0: the paragraph has none), or that lies in a paragraph before it down to
  // `firstPara`; Para 0: none.
  TParaPos FindBackward(const TParaList& store, TParaPos through, int32_t firstPara) const;

 private:
  // A byte of the pattern as the text may hold it: itself and, ignoring case, the other
  // byte that folds to the same capital (the same byte when there is none).
  struct TProbe {
    int32_t Offset = 0;
    uint8_t A = 0;
    uint8_t B = 0;
  };
  // The probes as a scan holds them while it runs (vector registers where there are some).
  struct TVectors;
  TVectors Vectors() const;
  template <bool Folded>
  int32_t FirstOf(const TVectors& v, const char* text, int32_t len, int32_t from) const;
  template <bool Folded>
  int32_t LastOf(const TVectors& v, const char* text, int32_t len, int32_t end) const;
  template <bool Folded>
  uint32_t Candidates(const TVectors& v, const char* text, int32_t at, int32_t count) const;
  template <bool Folded>
  bool MatchesAt(const char* text) const;
  template <bool Folded>
  TParaPos Forward(const TParaList& store, TParaPos from, int32_t lastPara) const;
  template <bool Folded>
  TParaPos Backward(const TParaList& store, TParaPos through, int32_t firstPara) const;

  std::string pattern_;  // upper case when folded
  int32_t n_ = 0;
  bool folded_ = false;
  TProbe probe1_, probe2_;
};

}  // namespace zrv
