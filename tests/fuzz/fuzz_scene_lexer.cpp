// The scene lexer on arbitrary bytes: it never crashes, its spans stay inside the paragraph
// and in order, the quick end state agrees with the full lex, and the state after a
// paragraph depends only on the state before it and its text. Brace matching runs from
// every brace of the first paragraphs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "BraceMatch.h"
#include "LexStateCache.h"
#include "SceneLexer.h"

namespace {

struct TLines : zrv::IParaTexts {
  std::vector<std::string_view> Paras;
  int32_t ParaCount() const override { return static_cast<int32_t>(Paras.size()); }
  std::string_view ParaText(int32_t para) const override {
    return Paras[static_cast<size_t>(para - 1)];
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TLines text;
  for (size_t start = 0;;) {
    const size_t end = bytes.find('\n', start);
    text.Paras.push_back(bytes.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  static const zrv::TSceneLexer lexer;
  zrv::TLexState state;
  std::vector<zrv::TTokenSpan> spans;
  std::vector<zrv::TTokenSpan> again;
  for (const std::string_view para : text.Paras) {
    spans.clear();
    const zrv::TLexState after = lexer.Lex(state, para, spans);
    int32_t end = 0;
    for (const zrv::TTokenSpan& s : spans) {
      Check(s.Start >= end && s.Length > 0);
      end = s.Start + s.Length;
    }
    Check(end <= static_cast<int32_t>(para.size()));
    Check(lexer.EndState(state, para) == after);
    // The paragraph alone, in a copy of its own, from the same state.
    const std::string copy(para);
    again.clear();
    Check(lexer.Lex(state, copy, again) == after && again == spans);
    state = after;
  }
  zrv::TLexStateCache cache;
  Check(cache.StateBefore(text.ParaCount() + 1, lexer, text) == state);
  for (int32_t p = 1; p <= std::min(text.ParaCount(), 4); ++p)
    for (int32_t i = 0; i < static_cast<int32_t>(text.Paras[static_cast<size_t>(p - 1)].size()); ++i) {
      const zrv::TBraceMatch m = zrv::FindBracePartner(lexer, cache, text, {p, i}, 4096);
      if (m.Found == zrv::TBraceFound::Matched) {
        // Back from the partner, with room for the whole text.
        const zrv::TBraceMatch back = zrv::FindBracePartner(lexer, cache, text, m.Partner,
                                                            static_cast<int64_t>(size) + 1);
        Check(back.Found == zrv::TBraceFound::Matched && back.Partner == m.Brace);
      }
    }
  return 0;
}
