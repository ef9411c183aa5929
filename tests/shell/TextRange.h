#pragma once
// A selection or a caret as the shell tests compare them: (Line1, Col1) to (Line2, Col2),
// the second end exclusive.

#include <cstdint>
#include <ostream>

namespace zrv::test {

struct TRange {
  int32_t Line1, Col1, Line2, Col2;
  friend bool operator==(const TRange&, const TRange&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const TRange& r) {
  return out << "(" << r.Line1 << "," << r.Col1 << ")-(" << r.Line2 << "," << r.Col2 << ")";
}

// The editor's selection, or its caret as an empty range.
template <typename TEditor>
TRange SelectionOf(const TEditor& editor) {
  TRange r{};
  if (!editor.GetSelection(r.Line1, r.Col1, r.Line2, r.Col2)) {
    r.Line1 = r.Line2 = editor.GetCaretPosition(r.Col1);
    r.Col2 = r.Col1;
  }
  return r;
}

}  // namespace zrv::test
