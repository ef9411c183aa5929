// TParaList::SwapText: a text loaded into a list of its own becomes the text of the list
// the views share, which must stay the same object.
#include <utility>

#include "ParaList.h"

namespace zrv {

// What makes up the text body, and so what is swapped here; a member added to the body
// belongs in this list:
//   alloc_        the memory of every node's text and line starts
//   paras_        the paragraph nodes
//   lines_        the display-line index (each stays bound to its paras_ and keeps its
//                 block sizes: the loader makes its list with the default geometry)
//   widths_       the census of paragraph widths
//   totalBytes_, utf8Growth_, markers_, modified_
// Emptied rather than swapped: undo_ and the nodes it keeps in detached_, which live in
// alloc_. Kept by each list: owner_, the wrap and tab settings, the limits, alloc_'s limit.
void TParaList::SwapText(TParaList& other) {
  if (&other == this) return;
  // The records point at paragraphs by number, and the nodes they keep lie in the memory
  // about to change hands.
  undo_->Reset();
  other.undo_->Reset();
  const bool sameLayout = wordWrap_ == other.wordWrap_ && Wrap().Width == other.Wrap().Width &&
                          tabSize_ == other.tabSize_;

  alloc_.Swap(other.alloc_);
  paras_.Swap(other.paras_);
  lines_.Swap(other.lines_);
  widths_.Swap(other.widths_);
  std::swap(totalBytes_, other.totalBytes_);
  std::swap(utf8Growth_, other.utf8Growth_);
  std::swap(markers_, other.markers_);
  std::swap(modified_, other.modified_);

  for (TParaList* list : {this, &other}) {
    list->changedFirstLine_ = 1;
    list->changedLastLine_ = kToEndOfText;
    if (sameLayout) continue;
    list->CountWidths();
    list->RewrapAll();
  }
}

}  // namespace zrv
