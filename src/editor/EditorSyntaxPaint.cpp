// TQelCustomEditor: syntax colouring. A row is drawn in runs of cells of one style: a token
// kind, a brace of the pair at the caret, or the selection, which wins over the rest. The
// lexer states of the paragraphs above the row come from the cache, worked out only as far
// down as the rows painted.
#include <algorithm>
#include <array>

#include "EditorSyntax.h"
#include "QelEdit.h"
#include "ParaList.h"

namespace zrv {

namespace {

// Cell styles beyond the token kinds.
constexpr uint8_t kMatchedBrace = kTokenKindCount;
constexpr uint8_t kUnmatchedBrace = kTokenKindCount + 1;
constexpr uint8_t kSelected = kTokenKindCount + 2;
static_assert(kSelected + 1 == kSyntaxCellStyles);

std::shared_ptr<const TSceneLexer> BuiltInLexer() {
  static const auto lexer = std::make_shared<const TSceneLexer>();
  return lexer;
}

// Marks the bytes [first, first + styles.size()) of a paragraph that `spans` cover.
void StyleBytes(const std::vector<TTokenSpan>& spans, int32_t first, std::vector<uint8_t>& styles) {
  const auto last = first + static_cast<int32_t>(styles.size());
  for (const TTokenSpan& s : spans) {
    const int32_t from = std::max(s.Start, first);
    const int32_t to = std::min(s.Start + s.Length, last);
    if (from < to)
      std::fill(styles.begin() + (from - first), styles.begin() + (to - first),
                static_cast<uint8_t>(s.Kind));
  }
}

// Marks the braces of the pair shown that fall among the bytes [first, ...) of `para`.
void StyleBraces(const TBraceMatch& pair, int32_t para, int32_t first,
                 std::vector<uint8_t>& styles) {
  const auto mark = [&](TTextPlace place, uint8_t style) {
    const int32_t i = place.Pos - first;
    if (place.Para == para && i >= 0 && i < static_cast<int32_t>(styles.size()))
      styles[static_cast<size_t>(i)] = style;
  };
  if (pair.Found == TBraceFound::Matched) {
    mark(pair.Brace, kMatchedBrace);
    mark(pair.Partner, kMatchedBrace);
  } else if (pair.Found == TBraceFound::Unmatched) {
    mark(pair.Brace, kUnmatchedBrace);
  }
}

// The styles of the cells [offset, offset + cells.size()) of a line with tabs, from those
// of its bytes: a tab's cells all take its style.
void ExpandStyles(std::string_view raw, const std::vector<uint8_t>& bytes, int32_t tabSize,
                  int32_t offset, std::vector<uint8_t>& cells) {
  const auto end = offset + static_cast<int32_t>(cells.size());
  for (int32_t i = 0, col = 0; i < static_cast<int32_t>(raw.size()) && col < end; ++i) {
    const int32_t width = raw[static_cast<size_t>(i)] == '\t' ? tabSize - col % tabSize : 1;
    for (int32_t c = std::max(col, offset); c < std::min(col + width, end); ++c)
      cells[static_cast<size_t>(c - offset)] = bytes[static_cast<size_t>(i)];
    col += width;
  }
}

}  // namespace

TEditorSyntax& TQelCustomEditor::Syntax() const {
  if (!syntax_) {
    syntax_ = std::make_shared<TEditorSyntax>();
    syntax_->Lexer = BuiltInLexer();
  }
  return *syntax_;
}

bool TQelCustomEditor::SyntaxColouring() const {
  return syntax_ && syntax_->On;
}

void TQelCustomEditor::SetSyntaxColouring(bool value) {
  if (value == SyntaxColouring()) return;
  Syntax().On = value;
  Syntax().Shown = {};
  if (value) FollowCaretForBraces();
  InvalidateAll(false);
}

void TQelCustomEditor::SetSyntaxKeywords(std::shared_ptr<const TSceneKeywords> words) {
  Syntax().Lexer = words ? std::make_shared<const TSceneLexer>(std::move(words)) : BuiltInLexer();
  SyntaxTextReplaced();
  if (SyntaxColouring()) InvalidateAll(false);
}

const TSyntaxTheme& TQelCustomEditor::SyntaxTheme() const {
  return Syntax().Theme;
}

void TQelCustomEditor::SetSyntaxTheme(const TSyntaxTheme& theme) {
  Syntax().Theme = theme;
  if (SyntaxColouring()) InvalidateAll(false);
}

TLexState TQelCustomEditor::SyntaxStateBefore(int32_t para) {
  TEditorSyntax& syntax = Syntax();
  return syntax.States.StateBefore(para, *syntax.Lexer, TStoreParaTexts(*store_));
}

int32_t TQelCustomEditor::SyntaxStatesKnown() const {
  return syntax_ ? syntax_->States.KnownCount() : 0;
}

void TQelCustomEditor::SyntaxFollowChange(const TTextChange& change) {
  if (syntax_) syntax_->States.InvalidateFrom(change.Para);
}

void TQelCustomEditor::SyntaxTextReplaced() {
  if (!syntax_) return;
  syntax_->States.Clear();
  syntax_->Shown = {};
}

void TQelCustomEditor::InvalidateSyntaxBelow(int32_t line) {
  // An opened or closed comment recolours everything below; only the rows in view repaint.
  if (SyntaxColouring()) InvalidateLines(line, topLine_ + visibleRows_);
}

void TQelCustomEditor::DrawSyntaxRow(ICanvas& canvas, const TRect& rect, int32_t line,
                                     std::string_view raw, std::string_view chars,
                                     int32_t normal, int32_t highlighted,
                                     const TRowColours& colours) {
  TEditorSyntax& syntax = Syntax();
  const TParaOfLine at = store_->LineToPara(line);
  syntax.Spans.clear();
  syntax.Lexer->Lex(SyntaxStateBefore(at.Para), store_->ParaText(at.Para), syntax.Spans);

  // The style of every visible cell. Without a tab, cell c shows byte horzOffset_ + c of the
  // line, and the styles go straight into the cells.
  const auto visible = static_cast<int32_t>(chars.size());
  std::vector<uint8_t>& cells = syntax.Cells;
  const bool tabs = raw.find('\t') != std::string_view::npos;
  std::vector<uint8_t>& styled = tabs ? syntax.Styles : cells;
  const int32_t first = tabs ? at.Offset : at.Offset + horzOffset_;
  styled.assign(tabs ? raw.size() : static_cast<size_t>(visible),
                static_cast<uint8_t>(TTokenKind::Plain));
  StyleBytes(syntax.Spans, first, styled);
  StyleBraces(syntax.Shown, at.Para, first, styled);
  if (tabs) {
    cells.resize(static_cast<size_t>(visible));
    ExpandStyles(raw, styled, store_->TabSize(), horzOffset_, cells);
  }
  std::fill_n(cells.begin() + normal, highlighted, kSelected);

  // The colours of each style, for this row.
  const TSyntaxTheme& theme = syntax.Theme;
  std::array<TCellColours, kSyntaxCellStyles> palette;
  for (int k = 0; k < kTokenKindCount; ++k)
    palette[static_cast<size_t>(k)] = {theme.Text[static_cast<size_t>(k)], colours.Back};
  palette[static_cast<size_t>(TTokenKind::Plain)].Text = colours.Text;
  palette[kMatchedBrace] = {theme.Of(TTokenKind::Brace), theme.BraceBack};
  palette[kUnmatchedBrace] = {theme.UnmatchedText, theme.UnmatchedBack};
  palette[kSelected] = {colours.HiText, colours.HiBack};
  FuseColourRuns(chars, cells, palette, colours.Back, syntax.Runs);

  // The row's blank end keeps the window's background, whatever the last run's is.
  canvas.SetTextColor(colours.Text);
  canvas.SetBackColor(colours.Back);
  canvas.TextRuns(rect, {rect.Left, rect.Top + 1}, chars, syntax.Runs);
}

}  // namespace zrv
