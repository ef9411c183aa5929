#include "EditorSyntaxRuns.h"

namespace zrv {

void FuseColourRuns(std::string_view chars, std::span<const uint8_t> styles,
                    std::span<const TCellColours> palette, TColor windowBack,
                    std::vector<TColourRun>& runs) {
  runs.clear();
  // Whether the last run holds blanks only, so that the stretch after it may colour them.
  bool blanksOnly = false;
  // Stretches of one style; a blank has no span of its own, so blanks between tokens make
  // stretches of their own.
  for (size_t from = 0; from < styles.size();) {
    const uint8_t style = styles[from];
    size_t to = from + 1;
    while (to < styles.size() && styles[to] == style)
      ++to;
    const auto length = static_cast<int32_t>(to - from);
    const TCellColours& colours = palette[style];
    const bool onWindow = colours.Back == windowBack;
    const bool blank =
        onWindow && chars.substr(from, to - from).find_first_not_of(' ') == std::string_view::npos;
    from = to;
    if (!runs.empty()) {
      TColourRun& last = runs.back();
      const bool same = last.Text == colours.Text && last.Back == colours.Back;
      if (same || (blank && last.Back == windowBack)) {
        last.Length += length;
        blanksOnly = blanksOnly && blank;
        continue;
      }
      if (blanksOnly && onWindow) {
        last.Length += length;
        last.Text = colours.Text;
        last.Back = colours.Back;
        blanksOnly = false;
        continue;
      }
    }
    runs.push_back({length, colours.Text, colours.Back});
    blanksOnly = blank;
  }
}

}  // namespace zrv
