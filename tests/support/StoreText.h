#pragma once
// Small helpers to fill a paragraph list and read it back in tests and benchmarks.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ParaList.h"

namespace zrv::test {

// The paragraphs of `list`, in order.
inline std::vector<std::string> Paragraphs(const TParaList& list) {
  std::vector<std::string> out;
  for (int32_t p = 1; p <= list.ParaCount(); ++p) out.emplace_back(list.ParaText(p));
  return out;
}

// Replaces the initial empty paragraph of a fresh list by `paras` (loading-style, no undo):
// the list then holds exactly `paras` (at least one paragraph).
inline void Fill(TParaList& list, const std::vector<std::string>& paras) {
  for (const std::string& p : paras) {
    if (Failed(list.AppendPara(p, false)))
      throw std::logic_error("the fixture's text breaks a limit");
  }
  // The empty paragraph that a fresh list starts with is now last; remove it without a trace.
  list.SetUndoHistoryBytes(list.UndoBuffer().Size());
  if (list.ParaCount() > 1) list.DeletePara(nullptr, list.ParaCount());
  list.SetUndoHistoryBytes(list.UndoBuffer().Size());
  list.SetModified(false);
}

}  // namespace zrv::test
