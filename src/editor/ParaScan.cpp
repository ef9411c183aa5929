// The pattern scanner: a filter on two probe bytes in 16-byte loads, a full compare of each
// place the filter lets through, and the walks over the store's nodes in memory order.
#include "ParaScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "ParaList.h"
#include "TextSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The per-paragraph steps must melt into the walks: a call per paragraph costs as much as
// the scan of a short line.
#if defined(__GNUC__)
#define ZRV_SCAN_INLINE [[gnu::always_inline]] inline
#else
#define ZRV_SCAN_INLINE inline
#endif

namespace zrv {

namespace {

constexpr int32_t kLanes = 16;  // bytes of one load
constexpr int32_t kBlock = 32;  // places a hit may start that one step tests

// How often a byte turns up in scene and mesh files, roughly: the scanner probes the
// pattern's rarest bytes so that few places need a full compare.
constexpr std::array<uint8_t, 256> MakeCommonness() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<size_t>(c)] = c < 0x80 ? 3 : 1;
  for (int c = 'A'; c <= 'Z'; ++c)
    t[static_cast<size_t>(c)] = 2;
  for (int c = 'a'; c <= 'z'; ++c)
    t[static_cast<size_t>(c)] = 4;
  for (const char c : std::string_view("etaoinsr"))
    t[static_cast<uint8_t>(c)] = 5;
  for (const char c : std::string_view("<>{}-\t"))
    t[static_cast<uint8_t>(c)] = 6;
  for (const char c : std::string_view(",."))
    t[static_cast<uint8_t>(c)] = 7;
  for (int c = '0'; c <= '9'; ++c)
    t[static_cast<size_t>(c)] = 8;
  t[' '] = 9;
  return t;
}

constexpr std::array<uint8_t, 256> kCommonness = MakeCommonness();

#if defined(__SSE2__)
using TByteVector = __m128i;
inline TByteVector Broadcast(uint8_t byte) {
  return _mm_set1_epi8(static_cast<char>(byte));
}
#else
using TByteVector = uint8_t;
inline TByteVector Broadcast(uint8_t byte) {
  return byte;
}
#endif

// Bit k: whether p[k] is a or (Folded) b, for k in 0..15.
template <bool Folded>
ZRV_SCAN_INLINE uint32_t Mask16(const char* p, TByteVector a, TByteVector b) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i eq = _mm_cmpeq_epi8(v, a);
  if constexpr (Folded) eq = _mm_or_si128(eq, _mm_cmpeq_epi8(v, b));
  return static_cast<uint32_t>(_mm_movemask_epi8(eq));
#else
  uint32_t mask = 0;
  for (int32_t k = 0; k < kLanes; ++k) {
    const auto c = static_cast<uint8_t>(p[k]);
    if (c == a || (Folded && c == b)) mask |= 1u << k;
  }
  return mask;
#endif
}

// Bit k, for k below `count` (1..32): whether text[at + k] is a or (Folded) b. The span
// lies within the text, and the text has at least 16 bytes: every load ends at or before
// the span's end or within the first 16 bytes.
template <bool Folded>
ZRV_SCAN_INLINE uint32_t MaskSpan(const char* text, int32_t at, int32_t count, TByteVector a,
                                  TByteVector b) {
  const int32_t end = at + count;
  if (count > kLanes)
    return Mask16<Folded>(text + at, a, b) | Mask16<Folded>(text + end - kLanes, a, b)
                                                 << (count - kLanes);
  if (end >= kLanes) return Mask16<Folded>(text + end - kLanes, a, b) >> (kLanes - count);
  return (Mask16<Folded>(text, a, b) >> at) & ((1u << count) - 1);
}

}  // namespace

TParaScanner::TParaScanner(std::string_view pattern, bool matchCase)
    : pattern_(pattern.substr(0, std::min(pattern.size(), kMaxSearchPattern))),
      n_(static_cast<int32_t>(pattern_.size())),
      folded_(!matchCase) {
  if (folded_)
    for (char& ch : pattern_)
      ch = UpperChar(ch);
  auto probeAt = [&](int32_t offset) {
    TProbe probe{offset, static_cast<uint8_t>(pattern_[static_cast<size_t>(offset)]), 0};
    probe.B = probe.A;
    if (folded_)
      for (int c = 0; c < 256; ++c)
        if (c != probe.A && kUpperCase[static_cast<size_t>(c)] == probe.A)
          probe.B = static_cast<uint8_t>(c);
    return probe;
  };
  auto commonness = [&](int32_t offset) {
    const TProbe p = probeAt(offset);
    return std::max(kCommonness[p.A], kCommonness[p.B]);
  };
  if (n_ == 0) return;
  // The rarest byte, the last of equals; then the rarest of the others, the first of equals,
  // so that the two probes lie apart. The rarest is tested first.
  int32_t rarest = n_ - 1;
  for (int32_t k = n_ - 1; k >= 0; --k)
    if (commonness(k) < commonness(rarest)) rarest = k;
  int32_t other = rarest == 0 ? std::min(1, n_ - 1) : 0;
  for (int32_t k = 0; k < n_; ++k)
    if (k != rarest && commonness(k) < commonness(other)) other = k;
  probe1_ = probeAt(rarest);
  probe2_ = probeAt(other);
}

struct TParaScanner::TVectors {
  TByteVector A1, B1, A2, B2;
};

TParaScanner::TVectors TParaScanner::Vectors() const {
  return {Broadcast(probe1_.A), Broadcast(probe1_.B), Broadcast(probe2_.A), Broadcast(probe2_.B)};
}

template <bool Folded>
ZRV_SCAN_INLINE bool TParaScanner::MatchesAt(const char* text) const {
  if constexpr (!Folded) {
    return std::memcmp(text, pattern_.data(), static_cast<size_t>(n_)) == 0;
  } else {
    for (int32_t k = 0; k < n_; ++k)
      if (kUpperCase[static_cast<uint8_t>(text[k])] !=
          static_cast<uint8_t>(pattern_[static_cast<size_t>(k)]))
        return false;
    return true;
  }
}

// Bit k: whether both probes agree with a hit starting at `at + k`, for k below `count`
// (1..32) places where a hit fits in the text (of 16 bytes or more). The rarer probe goes
// first; a block where it finds nothing costs one or two loads.
template <bool Folded>
ZRV_SCAN_INLINE uint32_t TParaScanner::Candidates(const TVectors& v, const char* text, int32_t at,
                                                  int32_t count) const {
  const uint32_t rare = MaskSpan<Folded>(text, at + probe1_.Offset, count, v.A1, v.B1);
  if (rare == 0) return 0;
  return rare & MaskSpan<Folded>(text, at + probe2_.Offset, count, v.A2, v.B2);
}

template <bool Folded>
ZRV_SCAN_INLINE int32_t TParaScanner::FirstOf(const TVectors& v, const char* text, int32_t len,
                                              int32_t from) const {
  const int32_t places = len - n_ + 1;  // where a hit may start: 0..places-1
  if (n_ == 0 || from >= places) return -1;
  // A text shorter than one load is scanned in a copy, padded with bytes no hit reaches.
  char padded[kLanes] = {};
  if (len < kLanes) {
    std::memcpy(padded, text, static_cast<size_t>(len));
    text = padded;
    len = kLanes;
  }
  for (int32_t at = std::max(from, 0); at < places; at += kBlock) {
    const int32_t count = std::min(places - at, kBlock);
    for (uint32_t c = Candidates<Folded>(v, text, at, count); c != 0; c &= c - 1) {
      const int32_t k = at + std::countr_zero(c);
      if (MatchesAt<Folded>(text + k)) return k;
    }
  }
  return -1;
}

template <bool Folded>
ZRV_SCAN_INLINE int32_t TParaScanner::LastOf(const TVectors& v, const char* text, int32_t len,
                                             int32_t end) const {
  len = std::min(len, end);  // bytes from `end` on take no part
  const int32_t places = len - n_ + 1;
  if (n_ == 0 || places <= 0) return -1;
  char padded[kLanes] = {};
  if (len < kLanes) {
    std::memcpy(padded, text, static_cast<size_t>(len));
    text = padded;
    len = kLanes;
  }
  for (int32_t top = places; top > 0;) {
    const int32_t at = std::max(0, top - kBlock);
    for (uint32_t c = Candidates<Folded>(v, text, at, top - at); c != 0;) {
      const int bit = 31 - std::countl_zero(c);
      if (MatchesAt<Folded>(text + at + bit)) return at + bit;
      c &= ~(1u << bit);
    }
    top = at;
  }
  return -1;
}

int32_t TParaScanner::First(std::string_view text, int32_t from) const {
  const auto len = static_cast<int32_t>(text.size());
  const TVectors v = Vectors();
  return folded_ ? FirstOf<true>(v, text.data(), len, from)
                 : FirstOf<false>(v, text.data(), len, from);
}

int32_t TParaScanner::Last(std::string_view text, int32_t end) const {
  const auto len = static_cast<int32_t>(text.size());
  const TVectors v = Vectors();
  return folded_ ? LastOf<true>(v, text.data(), len, end) : LastOf<false>(v, text.data(), len, end);
}

template <bool Folded>
TParaPos TParaScanner::Forward(const TParaList& store, TParaPos from, int32_t lastPara) const {
  const TVectors v = Vectors();
  lastPara = std::min(lastPara, store.ParaCount());
  int32_t c = std::max(from.Para, 1);
  int32_t start = c == from.Para ? std::max(from.Pos - 1, 0) : 0;
  while (c <= lastPara) {
    const TParaList::TNodeRun run = store.NodeRunOf(c);
    const int32_t runLast =
        std::min(lastPara, run.FirstPara + static_cast<int32_t>(run.Nodes.size()) - 1);
    for (; c <= runLast; ++c) {
      const auto index = static_cast<size_t>(c - run.FirstPara);
      const TParaNode& node = run.Nodes[index];
      const int32_t len = node.TextLen();
      if (len - start >= n_) {
        const int32_t k = FirstOf<Folded>(v, node.Text().data(), len, start);
        if (k >= 0) return {c, k + 1};
      }
      start = 0;
    }
  }
  return {};
}

template <bool Folded>
TParaPos TParaScanner::Backward(const TParaList& store, TParaPos through, int32_t firstPara) const {
  const TVectors v = Vectors();
  firstPara = std::max(firstPara, 1);
  int32_t c = std::min(through.Para, store.ParaCount());
  int32_t end = c == through.Para ? through.Pos : std::numeric_limits<int32_t>::max();
  while (c >= firstPara) {
    const TParaList::TNodeRun run = store.NodeRunOf(c);
    const int32_t runFirst = std::max(firstPara, run.FirstPara);
    for (; c >= runFirst; --c) {
      const auto index = static_cast<size_t>(c - run.FirstPara);
      const TParaNode& node = run.Nodes[index];
      if (std::min<int32_t>(node.TextLen(), end) >= n_) {
        const int32_t k = LastOf<Folded>(v, node.Text().data(), node.TextLen(), end);
        if (k >= 0) return {c, k + 1};
      }
      end = std::numeric_limits<int32_t>::max();
    }
  }
  return {};
}

TParaPos TParaScanner::FindForward(const TParaList& store, TParaPos from, int32_t lastPara) const {
  return folded_ ? Forward<true>(store, from, lastPara) : Forward<false>(store, from, lastPara);
}

TParaPos TParaScanner::FindBackward(const TParaList& store, TParaPos through,
                                    int32_t firstPara) const {
  return folded_ ? Backward<true>(store, through, firstPara)
                 : Backward<false>(store, through, firstPara);
}

}  // namespace zrv
