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

// A paragraph node is a compact value (12 bytes) so that the paragraph index can hold
// millions of them in one array. It does not free its memory by itself: the containers
// that own nodes (the paragraph index and the store of detached paragraphs) call Release.
//
// The text is either shared or owned. A loaded paragraph that fits on one display line
// points into the allocator's loaded text, unpadded and without a NUL; the first change
// copies it into a buffer of its own. An owned buffer holds the text NUL-terminated in
// `Capacity` bytes; a paragraph created empty has no buffer. Owned buffers follow fixed
// capacity steps: created with length + 1 rounded up to 8, grown to the needed size
// rounded up to 16, never shrunk.
//
// A paragraph of one display line stores no line starts. Once it has more, the starts
// (0-based offsets of each display line's first character) sit in the same block in
// front of the text, in an array sized in steps of 8 from an estimate of the line count,
// followed by that array's size:
//
//   [ line starts: LineCapacity x uint16 ][ LineCapacity: uint16 ][ text: Capacity bytes ]
//
// The text pointer is kept in 48 bits, which hold every user-space address of the
// platforms the program runs on (checked where a pointer is stored).
class TParaNode {
 public:
  // Creates a node holding `text` (empty: no buffer) in a buffer of its own and wraps it.
  // Throws std::bad_alloc.
  static TParaNode Create(TTextAllocator& alloc, std::string_view text, const TWrapSettings& wrap);
  // The same for loading: a text that stays on one display line is shared, not copied
  // into a buffer of its own.
  static TParaNode CreateLoaded(TTextAllocator& alloc, std::string_view text,
                                const TWrapSettings& wrap);
  void Release(TTextAllocator& alloc) noexcept;
  // Frees only what the allocator would not free by itself: for a whole text that goes
  // away together with its allocator, without touching every small block.
  void ReleaseBeforeAllocator(TTextAllocator& alloc) noexcept;

  std::string_view Text() const { return {textLen_ ? TextPtr() : "", textLen_}; }
  uint16_t TextLen() const { return textLen_; }
  // Bytes of the owned buffer; 0 for a shared text or none.
  uint16_t Capacity() const { return capacity_ & kCapacityMask; }
  bool HasBuffer() const { return TextPtr() != nullptr; }
  bool OwnsText() const { return Capacity() != 0; }
  int32_t LineCount() const { return lineCount_; }
  uint16_t LineCapacity() const { return HasLineArray() ? StoredLineCapacity() : 1; }
  // 0-based offset of display line `index` (1-based, 1..LineCount).
  uint16_t LineStart(int32_t index) const { return index == 1 ? 0 : Starts()[index - 1]; }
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
  // A shared text is copied out first, even past the allocator's limit: it is held already.
  TLineRange DeleteAt(TTextAllocator& alloc, int32_t pos, int32_t count, const TWrapSettings& wrap);
  TEditResult ReplaceAt(TTextAllocator& alloc, int32_t pos, int32_t oldLen, std::string_view s,
                        const TWrapSettings& wrap, TLineRange& changed);
  // Makes sure an owned buffer can hold `bytes` bytes (text and NUL); ecOutOfMemory when it
  // cannot grow.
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
  // Capacities are multiples of 8; the low bit tells that a line array precedes the text.
  static constexpr uint16_t kLineArrayFlag = 1;
  static constexpr uint16_t kCapacityMask = static_cast<uint16_t>(~7u);
  static constexpr size_t kLineCapacityBytes = sizeof(uint16_t);

  // Inline: search and painting read every paragraph's text through it.
  char* TextPtr() const {
    return reinterpret_cast<char*>((uint64_t{textHigh_} << 32) | textLow_);
  }
  void SetTextPtr(const char* p);
  bool HasLineArray() const { return (capacity_ & kLineArrayFlag) != 0; }
  uint16_t StoredLineCapacity() const;
  // The line starts: the stored array, or the single start of a one-line paragraph.
  const uint16_t* Starts() const;
  uint16_t* MutableStarts();  // only with a line array
  // The owned block: where it begins and how many bytes it has.
  char* BlockStart() const;
  size_t BlockBytes() const;
  // Moves the text (and the line starts) into a new owned block with room for `lineCap`
  // starts and `cap` text bytes; `unlimited` for a copy of text already held.
  void MoveToBlock(TTextAllocator& alloc, int32_t lineCap, int32_t cap, bool unlimited);
  // Makes room for `count` line starts, keeping the existing ones.
  void EnsureLines(TTextAllocator& alloc, int32_t count, int32_t estimate);
  int32_t EstimateLines(int32_t width) const;
  void SetLineStart(TTextAllocator& alloc, int32_t index, int32_t start);
  void Terminate() {
    if (OwnsText()) TextPtr()[textLen_] = '\0';
  }

  uint32_t textLow_ = 0;
  uint16_t textHigh_ = 0;
  uint16_t textLen_ = 0;
  uint16_t capacity_ = 0;  // owned text bytes, and kLineArrayFlag
  uint16_t lineCount_ = 1;
};

static_assert(sizeof(TParaNode) == 12, "paragraph nodes must stay compact");

}  // namespace zrv
