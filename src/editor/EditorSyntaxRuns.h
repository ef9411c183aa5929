#pragma once
// The runs a coloured row is drawn in: neighbouring cells of the same colours make one run,
// and so does a blank with the run beside it, since a blank shows no ink unless its
// background differs. Every run costs the canvas a colour change and a piece of text.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "Platform.h"

namespace zrv {

struct TCellColours {
  TColor Text = 0;
  TColor Back = 0;
  friend bool operator==(const TCellColours&, const TCellColours&) = default;
};

// Cuts the cells showing `chars` into runs. Cell c is drawn in palette[styles[c]]; a blank
// on `windowBack` may take the colours of the run before it, or, when none can take it, of
// the one after it.
void FuseColourRuns(std::string_view chars, std::span<const uint8_t> styles,
                    std::span<const TCellColours> palette, TColor windowBack,
                    std::vector<TColourRun>& runs);

}  // namespace zrv
