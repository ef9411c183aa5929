// TQelCustomEditor: syntax colouring. A row is drawn in runs of cells of one style: a token
// kind, a brace of the pair at the caret, or the selection, which wins over the rest. The
// lexer states of the paragraphs above the row come from the cache, worked out only as far
// down as the rows painted.
#include <algorithm>

#include "EditorSyntax.h"
#include "QelEdit.h"
#include "ParaList.h"

namespace zrv {

namespace {

// Cell styles beyond the token kinds.
constexpr uint8_t kMatchedBrace = kTokenKindCount;
constexpr uint8_t kUnmatchedBrace = kTokenKindCount + 1;
constexpr uint8_t kSelected = kTokenKindCount + 2;

std::shared_ptr<const TSceneLexer> BuiltInLexer() {
  static const auto lexer = std::make_shared<const TSceneLexer>();
  return lexer;
}

// Marks the bytes of the line [lineStart, lineStart + styles.size()) that `spans` cover.
void StyleBytes(const std::vector<TTokenSpan>& spans, int32_t lineStart,
                std::vector<uint8_t>& styles) {
  const auto lineEnd = lineStart + static_cast<int32_t>(styles.size());
  for (const TTokenSpan& s : spans) {
    const int32_t from = std::max(s.Start, lineStart);
    const int32_t to = std::min(s.Start + s.Length, lineEnd);
    for (int32_t i = from; i < to; ++i)
      styles[static_cast<size_t>(i - lineStart)] = static_cast<uint8_t>(s.Kind);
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

  // The style of every byte of the line, then of every visible cell.
  std::vector<uint8_t>& bytes = syntax.Styles;
  bytes.assign(raw.size(), static_cast<uint8_t>(TTokenKind::Plain));
  StyleBytes(syntax.Spans, at.Offset, bytes);
  const TBraceMatch& pair = syntax.Shown;
  const auto markBrace = [&](TTextPlace place, uint8_t style) {
    const int32_t i = place.Pos - at.Offset;
    if (place.Para == at.Para && i >= 0 && i < static_cast<int32_t>(bytes.size()))
      bytes[static_cast<size_t>(i)] = style;
  };
  if (pair.Found == TBraceFound::Matched) {
    markBrace(pair.Brace, kMatchedBrace);
    markBrace(pair.Partner, kMatchedBrace);
  } else if (pair.Found == TBraceFound::Unmatched) {
    markBrace(pair.Brace, kUnmatchedBrace);
  }
  const auto visible = static_cast<int32_t>(chars.size());
  std::vector<uint8_t>& cells = syntax.Cells;
  cells.assign(static_cast<size_t>(visible), static_cast<uint8_t>(TTokenKind::Plain));
  const int32_t tabSize = store_->TabSize();
  for (int32_t i = 0, col = 0; i < static_cast<int32_t>(raw.size()) && col < horzOffset_ + visible; ++i) {
    const int32_t width = raw[static_cast<size_t>(i)] == '\t' ? tabSize - col % tabSize : 1;
    for (int32_t c = std::max(col, horzOffset_); c < std::min(col + width, horzOffset_ + visible); ++c)
      cells[static_cast<size_t>(c - horzOffset_)] = bytes[static_cast<size_t>(i)];
    col += width;
  }
  // A blank shows no ink: it joins the token before it, so that a row takes fewer runs.
  for (int32_t c = 1; c < visible; ++c)
    if (chars[static_cast<size_t>(c)] == ' ' && cells[static_cast<size_t>(c - 1)] < kMatchedBrace &&
        cells[static_cast<size_t>(c)] < kMatchedBrace)
      cells[static_cast<size_t>(c)] = cells[static_cast<size_t>(c - 1)];
  std::fill_n(cells.begin() + normal, highlighted, kSelected);

  // Runs of one style; the last one reaches the row's right end.
  const TSyntaxTheme& theme = syntax.Theme;
  const int32_t y = rect.Top + 1;
  int32_t x = rect.Left;
  for (int32_t run = 0; run < visible;) {
    const uint8_t style = cells[static_cast<size_t>(run)];
    int32_t end = run + 1;
    while (end < visible && cells[static_cast<size_t>(end)] == style)
      ++end;
    TColor text = colours.Text;
    TColor back = colours.Back;
    if (style == kSelected) {
      text = colours.HiText;
      back = colours.HiBack;
    } else if (style == kUnmatchedBrace) {
      text = theme.UnmatchedText;
      back = theme.UnmatchedBack;
    } else if (style == kMatchedBrace) {
      text = theme.Of(TTokenKind::Brace);
      back = theme.BraceBack;
    } else if (style != static_cast<uint8_t>(TTokenKind::Plain)) {
      text = theme.Of(static_cast<TTokenKind>(style));
    }
    const int32_t right = end == visible ? rect.Right : x + (end - run) * charWidth_;
    canvas.SetTextColor(text);
    canvas.SetBackColor(back);
    // The row's blank end keeps the window's background, whatever the last run's is.
    const int32_t textRight = std::min(x + (end - run) * charWidth_, rect.Right);
    canvas.TextRect({x, rect.Top, textRight, rect.Bottom}, {x, y},
                    chars.substr(static_cast<size_t>(run), static_cast<size_t>(end - run)));
    if (right > textRight) {
      canvas.SetBackColor(colours.Back);
      canvas.FillRect({textRight, rect.Top, right, rect.Bottom});
    }
    x = right;
    run = end;
  }
  canvas.SetTextColor(colours.Text);
  canvas.SetBackColor(colours.Back);
}

}  // namespace zrv
