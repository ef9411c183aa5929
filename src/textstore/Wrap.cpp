#include "Wrap.h"

#include "Columns.h"
#include "StoreTypes.h"

namespace zrv {

namespace {

inline bool IsBreak(char c) { return c == ' ' || c == '\t' || c == '-'; }

// Characters of the line from `start` that fit in `width`; more than what remains when the
// whole rest fits.
int32_t FitCount(std::string_view text, int32_t start, int32_t width, int32_t tabSize,
                 bool hasTab) {
  const auto remaining = static_cast<int32_t>(text.size()) - start;
  if (!hasTab) return remaining < width ? remaining : width;
  int32_t col = 0;
  for (int32_t i = start; i < static_cast<int32_t>(text.size()); ++i) {
    col = AdvanceColumn(col, text[i], tabSize);
    if (col >= width) return i - start + 1;
  }
  return remaining + 1;
}

int32_t FirstNonBlankAfter(std::string_view text, int32_t i) {
  const auto len = static_cast<int32_t>(text.size());
  ++i;
  while (i < len && IsBlank(text[i])) ++i;
  return i;
}

}  // namespace

int32_t NextLineStart(std::string_view text, int32_t start, int32_t width, int32_t tabSize,
                      bool hasTab) {
  const auto len = static_cast<int32_t>(text.size());
  const int32_t fit = FitCount(text, start, width, tabSize, hasTab);
  if (fit >= len - start) return -1;
  const int32_t p = start + fit;  // first character that does not fit; p < len
  int32_t next = p;
  for (int32_t i = p; i >= start; --i) {
    if (IsBreak(text[i])) {
      next = FirstNonBlankAfter(text, i);
      break;
    }
  }
  return next >= len ? -1 : next;
}

}  // namespace zrv
