#pragma once
// The bounded undo history: one block of variable-length records.
//
// The history may take up to Size() bytes, anything from none to nearly 4 GiB; the block
// grows to that size as records arrive, so a short history holds little memory. When it is
// full, the oldest whole groups go, and the block moves what remains to its start in one go
// only after at least a sixteenth of it was freed, so that each byte written is moved a
// bounded number of times however large the history is.
//
// Records lie back to back from the start of the block: the undo records, oldest first,
// ending with the current one, and right after them the redo records, most recently undone
// first. A record takes 16 bytes plus its data:
//
//   offset 0  PrevSize  u16  size of the previous record (0 for the first)
//          2  Flags     u8   bits 0-5 the kind; bit 6 written inside a group (such a record
//                            never takes a later merge); bit 7 the text was modified before
//                            this step
//          3  Group     u8   group number
//          4  Para      i32
//          8  Pos       i32
//         12  Len       u16  data length
//         14  data      Len bytes
//   14 + Len  spare     2 bytes (for a replacement: the length of the old text)
//
// A replacement's data is the old text, a NUL, the new text and a NUL. Text may itself hold
// NUL bytes, so the old length is kept in the spare bytes rather than found by scanning.
// Records of whole paragraphs hold a 4-byte handle into TDetachedParas. Such a record owns
// its paragraph exactly while the paragraph is out of the text: a deleted-paragraph record
// on the undo side, an inserted-paragraph record on the redo side.
//
// A record's size fits its 16 bits: the data of a paragraph's characters stays within
// kMaxRecordData, and a replacement whose old and new text together would not is written as
// a deletion and an insertion in one group.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "DetachedParas.h"

namespace zrv {

enum TUndoKind : uint8_t {
  ukPosition = 0,
  ukInsertChars = 1,
  ukInsertParaBefore = 2,
  ukInsertParaAfter = 3,
  ukDeleteChars = 4,
  ukDeletePara = 5,
  ukReplaceChars = 6,
};

// A record as PopUndo and PopRedo hand it back. The views point into the block and stay
// valid until the next record is written.
struct TUndoRecord {
  TUndoKind Kind = ukPosition;
  uint8_t Group = 0;
  bool Modified = false;
  int32_t Para = 0;
  int32_t Pos = 0;
  std::string_view Data;
  std::string_view OldText;  // replacements only
  std::string_view NewText;  // replacements only
  uint32_t NodeRef = TDetachedParas::kNoHandle;  // whole-paragraph records only
  uint32_t Offset = 0;                           // where the record lies in the block
};

class TUndoBuffer {
 public:
  static constexpr int kHeaderSize = 16;
  static constexpr uint32_t kMaxRecordData = 0xFFFF - kHeaderSize;
  // Offsets are 32 bits.
  static constexpr size_t kMaxSize = 0xFFFF'FFF0u;

  // A history of up to `size` bytes (at most kMaxSize). The block grows on demand; when
  // memory refuses it more, the history keeps to the block it has (none at worst).
  TUndoBuffer(size_t size, TDetachedParas& paras);
  ~TUndoBuffer();
  TUndoBuffer(const TUndoBuffer&) = delete;
  TUndoBuffer& operator=(const TUndoBuffer&) = delete;

  uint32_t Size() const { return size_; }
  uint32_t Free() const { return free_; }
  // Bytes the block holds in memory now.
  uint32_t Capacity() const { return capacity_; }
  uint32_t UndoCount() const { return undoCount_; }
  uint32_t RedoCount() const { return redoCount_; }
  uint8_t GroupCounter() const { return groupCounter_; }
  bool Grouping() const { return grouping_; }
  bool Overflow() const { return overflow_; }

  void Reset();
  // Opens a group unless one is open; returns whether one was open already.
  bool BeginGroup();
  void EndGroup(bool wasGrouping);
  // Says that the open group may be cut before the next record: what the group holds so far
  // is a whole change of its own. A group too large for the block then loses its oldest
  // parts, cut by cut, as older groups are lost, and its newest part stays undoable; a group
  // without cuts is refused whole. For the hits of a replace-all, each a change by itself.
  void MarkCut();

  // Write a record (merging it into the current one where typing goes on). Return whether
  // the change is in the history; a record that finds no room is not kept.
  bool AddRecord(TUndoKind kind, bool modified, int32_t para, int32_t pos, std::string_view data);
  bool AddParaRecord(TUndoKind kind, bool modified, int32_t para, uint32_t nodeRef);
  bool AddReplaceRecord(bool modified, int32_t para, int32_t pos, std::string_view oldText,
                        std::string_view newText);

  TUndoRecord PopUndo();
  TUndoRecord PopRedo(bool modifiedNow);
  // Group of the record PopUndo / PopRedo would return; a value that matches no group
  // (negative) when there is none.
  int32_t PeekUndoGroup() const;
  int32_t PeekRedoGroup() const;
  void MarkAllModified();

  // Replaying a whole-paragraph record moves the paragraph in or out of the text; the
  // record then refers to where it is kept now.
  void SetNodeRef(uint32_t offset, uint32_t nodeRef);

  // Record at `offset`, for tests and inspection.
  TUndoRecord RecordAt(uint32_t offset) const;
  uint32_t CurrentOffset() const { return current_; }

 private:
  enum class Merge { None, Done, Lost };

  uint16_t U16(uint32_t off) const;
  int32_t I32(uint32_t off) const;
  void PutU16(uint32_t off, uint16_t v);
  void PutI32(uint32_t off, int32_t v);
  uint32_t RecordSize(uint32_t off) const { return kHeaderSize + U16(off + 12); }
  TUndoKind KindAt(uint32_t off) const { return TUndoKind(Byte(off + 2) & 0x3F); }
  bool SealedAt(uint32_t off) const { return (Byte(off + 2) & 0x40) != 0; }
  uint8_t GroupAt(uint32_t off) const { return Byte(off + 3); }
  uint8_t Byte(uint32_t off) const { return static_cast<uint8_t>(block_[off]); }
  char* Bytes(uint32_t off) { return reinterpret_cast<char*>(block_.get() + off); }
  uint32_t FirstRedo() const { return undoCount_ ? current_ + RecordSize(current_) : 0; }
  bool OwnsNode(uint32_t off, bool undoSide) const;

  uint32_t Used() const { return size_ - free_; }
  bool Write(TUndoKind kind, bool modified, int32_t para, int32_t pos, std::string_view first,
             std::string_view second, bool replacement);
  Merge TryMerge(TUndoKind kind, int32_t para, int32_t pos, std::string_view first,
                 std::string_view second);
  void Extend(std::string_view first, std::string_view second, bool prepend, int32_t pos);
  bool WriteSplitReplacement(bool modified, int32_t para, int32_t pos, std::string_view oldText,
                             std::string_view newText);
  // Room for `bytes` more after the undo records, in the history and in the block.
  bool MakeRoom(uint32_t bytes);
  // Room within Size(), dropping the oldest groups as needed.
  bool FreeRoom(uint32_t bytes);
  // Grows the block to hold at least `bytes`; false when memory refuses.
  bool Reserve(uint32_t bytes) noexcept;
  // Where the records from `off` on that room-making may drop together end: the end of their
  // group, or of the open group's oldest part when the group may be cut there.
  uint32_t DroppableEnd(uint32_t off) const;
  void ForgetDropped(uint32_t off) noexcept;
  void NextGroup();
  void DropRecord(uint32_t off, bool undoSide) noexcept;
  void AbandonRedo() noexcept;

  TDetachedParas& paras_;
  std::unique_ptr<std::byte[]> block_;
  uint32_t capacity_ = 0;
  uint32_t size_ = 0;
  uint32_t free_ = 0;
  uint32_t current_ = 0;
  uint32_t undoCount_ = 0;
  uint32_t redoCount_ = 0;
  uint8_t groupCounter_ = 0;
  bool grouping_ = false;
  bool overflow_ = false;
  // The open group's first record, once it has one, and the places it may be cut (offsets of
  // records, oldest first).
  bool groupHasRecords_ = false;
  uint32_t groupStart_ = 0;
  std::deque<uint32_t> cuts_;
};

}  // namespace zrv
