#pragma once
// What one editor keeps for syntax colouring and matching braces (EditorSyntaxPaint.cpp,
// EditorBraceMatch.cpp): the lexer, the lexer states of its text's paragraphs, the theme and
// the brace pair shown at the caret. Each editor of a ring keeps its own and follows the
// ring's change reports.

#include <cstdint>
#include <memory>
#include <vector>

#include "BraceMatch.h"
#include "EditorSyntaxRuns.h"
#include "LexStateCache.h"
#include "ParaList.h"
#include "ParaTexts.h"
#include "SceneLexer.h"
#include "SyntaxTheme.h"

namespace zrv {

// The store's paragraphs as the syntax code reads them.
class TStoreParaTexts final : public IParaTexts {
 public:
  explicit TStoreParaTexts(const TParaList& store) : store_(store) {}
  int32_t ParaCount() const override { return store_.ParaCount(); }
  std::string_view ParaText(int32_t para) const override { return store_.ParaText(para); }

 private:
  const TParaList& store_;
};

// The styles a painted cell can take: the token kinds, a brace of the matched pair, a brace
// without a partner, the selection.
inline constexpr int kSyntaxCellStyles = kTokenKindCount + 3;

struct TEditorSyntax {
  bool On = false;
  std::shared_ptr<const TSceneLexer> Lexer;
  TLexStateCache States;
  TSyntaxTheme Theme = TSyntaxTheme::Light();
  // The brace next to the caret and its partner as painted; NoBrace when none is.
  TBraceMatch Shown;
  // Scratch for painting a row, kept to spare an allocation per row.
  std::vector<TTokenSpan> Spans;
  std::vector<uint8_t> Styles;
  std::vector<uint8_t> Cells;
  std::vector<TColourRun> Runs;
};

}  // namespace zrv
