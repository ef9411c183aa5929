#pragma once
// Where each paragraph's display lines begin, while word wrap is on.
//
// Paragraphs are grouped in consecutive blocks of at most maxBlock. Each block knows its
// paragraph and line counts, and a Fenwick tree over the blocks sums them, so that finding
// the block of a paragraph or of a line, and changing one paragraph's line count, cost
// O(log n); within a block the nodes' own line counts are scanned. A change far away from
// the previous one costs the same as one next to it, and the index needs well under one
// byte per paragraph.
//
// Painting and caret moves ask for the lines next to the one asked for last, so the index
// remembers the last paragraph it found and steps a few paragraphs from there before it
// searches the tree. Any change forgets it.

#include <cstdint>
#include <utility>
#include <vector>

#include "GapArray.h"
#include "ParaNode.h"

namespace zrv {

class TLineIndex {
 public:
  static constexpr int32_t kMaxBlock = 64;

  // The paragraph of a display line and the line's 1-based index within it.
  struct TLineAt {
    int32_t Para = 0;  // 0-based
    int32_t Index = 1;
  };

  // `maxBlock`: most paragraphs in one block (at least 2).
  explicit TLineIndex(const TGapArray<TParaNode>& paras, int32_t maxBlock = kMaxBlock);

  // Lays the index out anew from every node; Clear frees it.
  void Rebuild();
  void Clear();
  // The two indexes trade their layouts; each stays bound to its own node array, which the
  // caller swaps along with it.
  void Swap(TLineIndex& other) noexcept {
    Forget();
    other.Forget();
    blocks_.swap(other.blocks_);
    tree_.swap(other.tree_);
    std::swap(totalParas_, other.totalParas_);
    std::swap(totalLines_, other.totalLines_);
  }

  int32_t TotalLines() const { return totalLines_; }
  // Display lines before paragraph `para` (0-based, 0..ParaCount).
  int32_t StartOf(int32_t para) const;
  // The paragraph holding 0-based display line `line` (0..TotalLines - 1).
  TLineAt ParaOfLine(int32_t line) const;

  // The node array changed first; these bring the index up to date with it.
  void InsertPara(int32_t para, int32_t lines);  // a paragraph now stands at `para`
  void RemovePara(int32_t para, int32_t lines);  // the paragraph at `para` has gone
  void AddLines(int32_t para, int32_t delta);    // paragraph `para` has `delta` more lines

 private:
  struct TCounts {
    int32_t Paras = 0;
    int32_t Lines = 0;
  };
  static const TCounts kPadding;
  // A block found by paragraph: its index and the paragraphs and lines before it.
  struct TBlockAt {
    int32_t Block = 0;
    TCounts Before;
  };

  // The paragraph found last and its first display line; Para < 0: none.
  struct TRecent {
    int32_t Para = -1;
    int32_t FirstLine = 0;
  };
  // Lines from the recent paragraph's first one, and paragraphs stepped over from it, that
  // are looked for by stepping rather than by searching the tree.
  static constexpr int32_t kNearLines = 16;
  static constexpr int32_t kNearSteps = 4;

  void Forget() { recent_.Para = -1; }
  // The paragraph holding `line` found by stepping from the recent one; false when it lies
  // further away.
  bool FindNear(int32_t line, TLineAt& at) const;
  TBlockAt BlockOfPara(int32_t para) const;
  // The last block before which fewer than `limit` paragraphs (or lines) lie.
  template <int32_t TCounts::*Field>
  TBlockAt Descend(int32_t limit) const;
  void Add(int32_t block, int32_t paras, int32_t lines);
  void Split(int32_t block, int32_t firstPara);
  void AppendBlock(TCounts block);
  void BuildTree();

  const TGapArray<TParaNode>& paras_;
  const int32_t maxBlock_;
  // Blocks built in one go are left partly empty, so that insertions do not split at once.
  const int32_t buildBlock_;
  std::vector<TCounts> blocks_;
  // Fenwick tree over blocks_, 1-based, padded to a power of two with entries so large
  // that a descent never steps onto them: the descent then needs no bounds test.
  std::vector<TCounts> tree_;
  int32_t totalParas_ = 0;
  int32_t totalLines_ = 0;
  mutable TRecent recent_;
};

}  // namespace zrv
