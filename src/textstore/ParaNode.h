#pragma once
// One paragraph: its text and the starts of its display lines.

#include <cstdint>
#include <string_view>

#include "StoreTypes.h"
#include "TextAllocator.h"

namespace zrv {

// Wrap settings handed to every node operation so that it can keep its layout.
struct TWrapSettings {
  int32_t Width = kDefaultWidth;  // 0 or 2147483647: no wrapping
  int32_t TabSize = 8;
  static constexpr int32_t kDefaultWidth = 32767;
};

// First and last display line (1-based, within the node) whose content changed.
struct TLineRange {
  int32_t First = 1;
  int32_t Last = 1;
};

// A display line of a node and a 1-based character column within it.
struct TLineColumn {
  int32_t Index = 1;
  int32_t Column = 1;
};

// A paragraph node is a compact value (24 bytes) so that the paragraph index can hold
// millions of them in one array. It does not free its memory by itself: the containers
// that own nodes (the paragraph index and the store of detached paragraphs) call Release.
//
// Text is kept NUL-terminated in a buffer of `Capacity` bytes; a paragraph created empty
// has no buffer. Buffers follow fixed capacity steps: created with length + 1 rounded up
// to 8, grown to the needed size rounded up to 16, never shrunk.
//
// Line starts (0-based offsets of each display line's first character) live inline while
// a paragraph has at most kInlineLines lines; beyond that in an array of LineCapacity
// entries, sized in steps of 8 from an estimate of the line count.
class TParaNode {
 public:
  static constexpr int32_t kInlineLines = 4;

  // Creates a node holding `text` (empty: no buffer) and wraps it. Throws std::bad_alloc.
  static TParaNode Create(TTextAllocator& alloc, std::string_view text, const TWrapSettings& wrap);
  void Release(TTextAllocator& alloc) noexcept;
  // Frees only what the allocator would not free by itself: for a whole text that goes
  // away together with its allocator, without touching every small block.
  void ReleaseBeforeAllocator(TTextAllocator& alloc) noexcept;

  std::string_view Text() const { return {text_ ? text_ : "", textLen_}; }
  uint16_t TextLen() const { return textLen_; }
  uint16_t Capacity() const { return capacity_; }
  bool HasBuffer() const { return text_ != nullptr; }
  int32_t LineCount() const { return lineCount_; }
  uint16_t LineCapacity() const { return lineCapacity_ ? lineCapacity_ : kInlineLines; }
  // 0-based offset of display line `index` (1-based, 1..LineCount).
  uint16_t LineStart(int32_t index) const { return Starts()[index - 1]; }
  bool HasTab() const;

  // Text of display line `index`; empty for an index out of range.
  std::string_view LineText(int32_t index) const;
  // The display line holding character position `pos` (1-based) and the column there.
  TLineColumn LineOfOffset(int32_t pos) const;

  // Text changes. They keep the layout with an incremental re-wrap and return the range of
  // lines that changed. InsertAt and ReplaceAt return ecOutOfMemory (and change nothing) when the
  // buffer cannot grow; the caller has checked the length limits.
  TEditResult InsertAt(TTextAllocator& alloc, std::string_view s, int32_t pos,
                       const TWrapSettings& wrap, TLineRange& changed);
  TLineRange DeleteAt(TTextAllocator& alloc, int32_t pos, int32_t count, const TWrapSettings& wrap);
  TEditResult ReplaceAt(TTextAllocator& alloc, int32_t pos, int32_t oldLen, std::string_view s,
                        const TWrapSettings& wrap, TLineRange& changed);
  // Makes sure the buffer can hold `bytes` bytes (text and NUL); ecOutOfMemory when it cannot grow.
  TEditResult Reserve(TTextAllocator& alloc, int32_t bytes);

  // Removes trailing blanks without re-wrapping (trailing blanks never start a line).
  int32_t TrimTrailingBlanks();
  // Number of blanks directly before 1-based position `pos`.
  int32_t CountBlanksBefore(int32_t pos) const;

  // Full wrap.
  void Rewrap(TTextAllocator& alloc, const TWrapSettings& wrap);
  // Re-wrap after the text changed at 0-based `offset` by `delta` characters (+ inserted,
  // - deleted) or, for an overwrite in place, `span` characters replaced.
  TLineRange RewrapFrom(TTextAllocator& alloc, const TWrapSettings& wrap, int32_t offset,
                        int32_t delta, int32_t span);

 private:
  const uint16_t* Starts() const { return lineCapacity_ ? starts_.heap : starts_.inl; }
  uint16_t* Starts() { return lineCapacity_ ? starts_.heap : starts_.inl; }
  // Makes room for `count` line starts, keeping the existing ones.
  void EnsureLines(TTextAllocator& alloc, int32_t count, int32_t estimate);
  int32_t EstimateLines(int32_t width) const;
  void SetLineStart(TTextAllocator& alloc, int32_t index, int32_t start);

  char* text_ = nullptr;
  union {
    uint16_t* heap;
    uint16_t inl[kInlineLines];
  } starts_ = {.inl = {0, 0, 0, 0}};
  uint16_t textLen_ = 0;
  uint16_t capacity_ = 0;
  uint16_t lineCapacity_ = 0;  // entries of the heap array; 0 while the starts are inline
  uint16_t lineCount_ = 1;
};

static_assert(sizeof(TParaNode) == 24, "paragraph nodes must stay compact");

}  // namespace zrv
