// TQelCustomEditor: the brace next to the caret and its partner. While colouring is on the
// pair is highlighted, followed at every placing of the caret; the go-to command works with
// colouring off as well.
#include "EditorSyntax.h"
#include "QelEdit.h"
#include "ParaList.h"

namespace zrv {

namespace {

TBraceMatch FindAtCaret(TEditorSyntax& syntax, const TParaList& store, TParaPos caret) {
  return FindBraceNextTo(*syntax.Lexer, syntax.States, TStoreParaTexts(store),
                         {caret.Para, caret.Pos - 1});
}

}  // namespace

TBraceMatch TQelCustomEditor::BraceAtCaret() const {
  return SyntaxColouring() ? syntax_->Shown : TBraceMatch{};
}

void TQelCustomEditor::InvalidateBracePair(const TBraceMatch& pair) {
  if (pair.Found == TBraceFound::NoBrace) return;
  for (const TTextPlace place : {pair.Brace, pair.Partner}) {
    if (place.Para < 1 || place.Para > store_->ParaCount()) continue;
    const int32_t line = store_->ParaToLine(place.Para, place.Pos + 1).Line;
    InvalidateLines(line, line);
  }
}

void TQelCustomEditor::FollowCaretForBraces() {
  if (!SyntaxColouring()) return;
  TEditorSyntax& syntax = Syntax();
  const TBraceMatch now = FindAtCaret(syntax, *store_, CaretParaPos());
  const TBraceMatch& was = syntax.Shown;
  if (now.Found == was.Found && now.Brace == was.Brace && now.Partner == was.Partner) return;
  InvalidateBracePair(was);
  syntax.Shown = now;
  InvalidateBracePair(now);
}

TBraceFound TQelCustomEditor::GoToMatchingBrace(bool extend) {
  const TBraceMatch m = FindAtCaret(Syntax(), *store_, CaretParaPos());
  if (m.Found != TBraceFound::Matched) {
    if (HandleAllocated()) Host()->Beep();
    if (OnBraceNotMatched) OnBraceNotMatched(*this, m.Found);
    return m.Found;
  }
  // Forward, a growing selection takes the closing brace in as well.
  const bool forward = m.Partner.Para > m.Brace.Para ||
                       (m.Partner.Para == m.Brace.Para && m.Partner.Pos > m.Brace.Pos);
  const int32_t pos = m.Partner.Pos + (extend && forward ? 2 : 1);
  MoveCaretToPos(m.Partner.Para, pos, extend);
  return m.Found;
}

}  // namespace zrv
