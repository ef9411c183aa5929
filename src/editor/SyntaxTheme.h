#pragma once
// The colours of syntax colouring: one per token kind, and those of a matched brace pair and
// of a brace without a partner. Two themes, one for light window backgrounds and one for
// dark ones; the window's palette picks between them.

#include <array>

#include "PlatformTypes.h"
#include "SceneTokens.h"

namespace zrv {

struct TSyntaxTheme {
  // By TTokenKind; plain words take the editor's text colour instead of their entry.
  std::array<TColor, kTokenKindCount> Text{};
  TColor BraceBack = 0;        // behind both braces of a matched pair
  TColor UnmatchedText = 0;    // a brace without a partner
  TColor UnmatchedBack = 0;

  TColor Of(TTokenKind kind) const { return Text[static_cast<size_t>(kind)]; }

  static TSyntaxTheme Light();
  static TSyntaxTheme Dark();
  // The theme readable on `background`, an RGB value.
  static TSyntaxTheme For(TColor background);
};

}  // namespace zrv
