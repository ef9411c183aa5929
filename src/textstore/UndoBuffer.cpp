/*
 * Keeps the undo and redo history as variable-size records packed into one growable byte block.
 * Undo records run from offset 0 to the newest one at current_, and the redo records that undo has
 * stepped back over follow it, oldest first. Each record has a header (the size of the record
 * before it, flags, an 8-bit group number, paragraph, position, data length), then its data and a
 * trailing 16-bit field, so PopUndo walks backward by the stored size and PopRedo forward. Write
 * appends records or, outside groups, merges typing into the newest one. MakeRoom keeps the block
 * within size_ by dropping the oldest whole groups, or whole parts of the open group between
 * MarkCut points; paragraph records refer to nodes in paras_, which are destroyed when an owning
 * record is dropped.
 */
#include "UndoBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zrv {

namespace {
// Header layout: back link to the previous record's size at 0, flags at 2, group number at 3,
// paragraph at 4, position at 8, data length at 12, data from 14.
constexpr uint32_t kFlagsAt = 2, kGroupAt = 3, kParaAt = 4, kPosAt = 8, kLenAt = 12, kDataAt = 14;
// The modified bit keeps the caller's modified state per record; the sealed bit marks records
// written inside a group, which ungrouped typing never merges into.
constexpr uint8_t kModifiedBit = 0x80;
constexpr uint8_t kSealedBit = 0x40;

// Position records carry no text, and an empty view may have no address at all.
void CopyBytes(char* to, std::string_view from) {
  if (!from.empty()) std::memcpy(to, from.data(), from.size());
}
}  // namespace

// size_ is the budget the history may grow to, capped at kMaxSize, and free_ starts as all of it;
// the block itself is allocated by Reserve as records need room.
TUndoBuffer::TUndoBuffer(size_t size, TDetachedParas& paras)
    : paras_(paras),
      size_(static_cast<uint32_t>(std::min(size, kMaxSize))),
      free_(size_) {}

// Reset releases the paragraph nodes that the remaining records own.
TUndoBuffer::~TUndoBuffer() { Reset(); }

// Records start at any byte offset, so their integers may be unaligned and are read and written
// with memcpy.
uint16_t TUndoBuffer::U16(uint32_t off) const {
  uint16_t v;
  std::memcpy(&v, block_.get() + off, sizeof v);
  return v;
}
int32_t TUndoBuffer::I32(uint32_t off) const {
  int32_t v;
  std::memcpy(&v, block_.get() + off, sizeof v);
  return v;
}
void TUndoBuffer::PutU16(uint32_t off, uint16_t v) { std::memcpy(block_.get() + off, &v, sizeof v); }
void TUndoBuffer::PutI32(uint32_t off, int32_t v) { std::memcpy(block_.get() + off, &v, sizeof v); }

// A record owns its node when it is a paragraph deletion on the undo side or a paragraph insertion
// on the redo side; DropRecord destroys only owned nodes.
bool TUndoBuffer::OwnsNode(uint32_t off, bool undoSide) const {
  const TUndoKind kind = KindAt(off);
  return undoSide ? kind == ukDeletePara : (kind == ukInsertParaBefore || kind == ukInsertParaAfter);
}

void TUndoBuffer::DropRecord(uint32_t off, bool undoSide) noexcept {
  if (!OwnsNode(off, undoSide)) return;
  uint32_t ref;
  std::memcpy(&ref, block_.get() + off + kDataAt, sizeof ref);
  paras_.Destroy(ref);
}

// Redo bytes already count as free, so abandoning them changes only the count after releasing
// owned nodes.
void TUndoBuffer::AbandonRedo() noexcept {
  uint32_t off = FirstRedo();
  for (uint32_t i = 0; i < redoCount_; ++i) {
    DropRecord(off, false);
    off += RecordSize(off);
  }
  redoCount_ = 0;
}

void TUndoBuffer::Reset() {
  uint32_t off = 0;
  // The index tells each record which side it is on, which OwnsNode depends on.
  for (uint32_t i = 0; i < undoCount_ + redoCount_; ++i) {
    DropRecord(off, i < undoCount_);
    off += RecordSize(off);
  }
  free_ = size_;
  undoCount_ = 0;
  redoCount_ = 0;
  current_ = 0;
  groupCounter_ = 0;
  groupHasRecords_ = false;
  cuts_.clear();
}

// Only the outermost call opens a group and takes a new group number; the returned flag goes to
// EndGroup so that nested groups end with the outermost one.
bool TUndoBuffer::BeginGroup() {
  const bool was = grouping_;
  if (!was) {
    grouping_ = true;
    groupHasRecords_ = false;
    cuts_.clear();
    NextGroup();
  }
  return was;
}

void TUndoBuffer::NextGroup() {
  // Group numbers are 8 bits and wrap; after undo the newest record may carry any number,
  // and a new group must never share it, or one undo would take both back.
  ++groupCounter_;
  // Example: after undo the newest record has group 7 while the counter stands at 6; stepping to 7
  // would join it, so the counter goes on to 8.
  if (undoCount_ > 0 && groupCounter_ == GroupAt(current_)) ++groupCounter_;
}

void TUndoBuffer::EndGroup(bool wasGrouping) {
  grouping_ = wasGrouping;
  if (grouping_) return;
  // Leaving the outermost group lifts the overflow that refused the rest of it.
  overflow_ = false;
  groupHasRecords_ = false;
  cuts_.clear();
}

void TUndoBuffer::MarkCut() {
  // A cut is the offset just past the open group's records so far; FreeRoom may drop the group up
  // to a cut and keep the rest. Offsets only grow within a group, so the list stays sorted and a
  // repeat is skipped.
  if (!grouping_ || !groupHasRecords_ || overflow_ || undoCount_ == 0) return;
  const uint32_t at = FirstRedo();
  if (cuts_.empty() || cuts_.back() < at) cuts_.push_back(at);
}

bool TUndoBuffer::AddRecord(TUndoKind kind, bool modified, int32_t para, int32_t pos,
                            std::string_view data) {
  return Write(kind, modified, para, pos, data, {}, false);
}

bool TUndoBuffer::AddParaRecord(TUndoKind kind, bool modified, int32_t para, uint32_t nodeRef) {
  // The node reference is the record's four data bytes; the position is always 1.
  char ref[sizeof nodeRef];
  std::memcpy(ref, &nodeRef, sizeof nodeRef);
  return Write(kind, modified, para, 1, {ref, sizeof ref}, {}, false);
}

bool TUndoBuffer::AddReplaceRecord(bool modified, int32_t para, int32_t pos,
                                   std::string_view oldText, std::string_view newText) {
  // The 2 counts the NUL after each of the two texts.
  if (oldText.size() + newText.size() + 2 > kMaxRecordData)
    return WriteSplitReplacement(modified, para, pos, oldText, newText);
  return Write(ukReplaceChars, modified, para, pos, oldText, newText, true);
}

bool TUndoBuffer::WriteSplitReplacement(bool modified, int32_t para, int32_t pos,
                                        std::string_view oldText, std::string_view newText) {
  // Undone in reverse, the insertion goes first and the deletion puts the old text back.
  const bool was = BeginGroup();
  // Each half becomes a record of its own in one group; the insertion is marked modified because
  // the deletion before it has already changed the text.
  bool kept = oldText.empty() || Write(ukDeleteChars, modified, para, pos, oldText, {}, false);
  if (kept && !newText.empty()) kept = Write(ukInsertChars, true, para, pos, newText, {}, false);
  EndGroup(was);
  return kept;
}

bool TUndoBuffer::Write(TUndoKind kind, bool modified, int32_t para, int32_t pos,
                        std::string_view first, std::string_view second, bool replacement) {
  if (!grouping_) {
    // Typing goes on in the newest record, unless that one belongs to a group: what comes
    // after a paste or a replacement is a step of its own.
    if (undoCount_ > 0 && KindAt(current_) == kind && !SealedAt(current_)) {
      switch (TryMerge(kind, para, pos, first, second)) {
        case Merge::Done: return true;
        case Merge::Lost: return false;
        case Merge::None: break;
      }
    }
    // An ungrouped record that did not merge gets a group number of its own.
    NextGroup();
  }
  const size_t dataLen = replacement ? first.size() + second.size() + 2 : first.size();
  if (dataLen > kMaxRecordData) {
    // No paragraph holds that much; a history that cannot tell its size keeps nothing.
    Reset();
    // Inside a group the rest of it is refused until EndGroup, so no part of it stays in the
    // history.
    overflow_ = grouping_;
    return false;
  }
  const auto bytes = static_cast<uint32_t>(dataLen + kHeaderSize);
  if (!MakeRoom(bytes)) return false;
  AbandonRedo();
  // The offset is read only now, because making room can move the kept records to the block's
  // start.
  const uint32_t off = FirstRedo();
  if (grouping_ && !groupHasRecords_) {
    groupHasRecords_ = true;
    // groupStart_ lets FreeRoom and DroppableEnd tell the open group from older ones.
    groupStart_ = off;
  }
  // Back link: the size of the record before, 0 for the first, which PopUndo subtracts to step
  // back.
  PutU16(off, undoCount_ ? static_cast<uint16_t>(RecordSize(current_)) : 0);
  block_[off + kFlagsAt] =
      std::byte(kind | (modified ? kModifiedBit : 0) | (grouping_ ? kSealedBit : 0));
  block_[off + kGroupAt] = std::byte(groupCounter_);
  PutI32(off + kParaAt, para);
  PutI32(off + kPosAt, pos);
  PutU16(off + kLenAt, static_cast<uint16_t>(dataLen));
  char* data = Bytes(off + kDataAt);
  CopyBytes(data, first);
  uint16_t spare = 0;
  // Replacement data is old text, NUL, new text, NUL, and the trailing field keeps the old length.
  // Example: old "ab" and new "xyz" give the 7 bytes "ab\0xyz\0" with 2 stored.
  if (replacement) {
    data[first.size()] = '\0';
    CopyBytes(data + first.size() + 1, second);
    data[dataLen - 1] = '\0';
    spare = static_cast<uint16_t>(first.size());
  }
  PutU16(off + kDataAt + static_cast<uint32_t>(dataLen), spare);
  current_ = off;
  ++undoCount_;
  free_ -= bytes;
  return true;
}

TUndoBuffer::Merge TUndoBuffer::TryMerge(TUndoKind kind, int32_t para, int32_t pos,
                                         std::string_view first, std::string_view second) {
  if (I32(current_ + kParaAt) != para) return Merge::None;
  const int32_t curPos = I32(current_ + kPosAt);
  const int32_t curLen = U16(current_ + kLenAt);
  bool prepend = false;
  switch (kind) {
    case ukInsertChars:
      // Typing merges when it continues right after the recorded text: a record at 10 holding 3
      // bytes takes an insertion at 13.
      if (curPos + curLen != pos) return Merge::None;
      break;
    case ukDeleteChars:
      // A forward delete at the same position appends; a backspace ending at the record's position
      // prepends, e.g. a record at 5 holding "c" and a deletion of "b" at 4.
      if (curPos == pos) break;
      if (curPos != pos + static_cast<int32_t>(first.size())) return Merge::None;
      prepend = true;
      break;
    case ukReplaceChars: {
      // Overtyping goes on right after the text typed so far (its new text; for a
      // replacement of another length the old length would point into the wrong place).
      const int32_t oldLen = U16(current_ + kDataAt + curLen);
      // Example: a record at 10 with old "ab" and new "xyz" takes the next overtype at 13.
      if (curPos + (curLen - oldLen - 2) != pos) return Merge::None;
      break;
    }
    default:
      return Merge::None;
  }
  const size_t extra = first.size() + second.size();
  // A merge that would pass the record limit starts a new record instead.
  if (curLen + extra > kMaxRecordData) return Merge::None;
  // Making room can drop every record, the one to merge into included; the change is then lost.
  if (!MakeRoom(static_cast<uint32_t>(extra)) || undoCount_ == 0) return Merge::Lost;
  AbandonRedo();
  Extend(first, second, prepend, pos);
  return Merge::Done;
}

void TUndoBuffer::Extend(std::string_view first, std::string_view second, bool prepend,
                         int32_t pos) {
  const uint32_t off = current_;
  const uint32_t len = U16(off + kLenAt);
  char* data = Bytes(off + kDataAt);
  const auto f = static_cast<uint32_t>(first.size());
  const auto s = static_cast<uint32_t>(second.size());
  uint16_t spare = 0;
  if (KindAt(off) == ukReplaceChars) {
    // old | NUL | new | NUL  becomes  old first | NUL | new second | NUL
    const uint32_t oldLen = U16(off + kDataAt + len);
    // Shifting NUL, new text and NUL right by the first text's length opens room after the old
    // text; the second text then overwrites the last NUL, which is written again after it.
    std::memmove(data + oldLen + f, data + oldLen, len - oldLen);
    CopyBytes(data + oldLen, first);
    CopyBytes(data + len + f - 1, second);
    data[len + f + s - 1] = '\0';
    spare = static_cast<uint16_t>(oldLen + f);
  } else if (prepend) {
    // The earlier byte goes in front, and the record's position moves back to it.
    std::memmove(data + f, data, len);
    CopyBytes(data, first);
    PutI32(off + kPosAt, pos);
  } else {
    CopyBytes(data + len, first);
  }
  // The trailing field moves to follow the new length; it stays 0 for insertions and deletions.
  PutU16(off + kLenAt, static_cast<uint16_t>(len + f + s));
  PutU16(off + kDataAt + len + f + s, spare);
  free_ -= f + s;
}

// The budget is checked first, then memory; when memory refuses, size_ shrinks to the block
// already held and old records are dropped to fit it.
bool TUndoBuffer::MakeRoom(uint32_t bytes) {
  if (!FreeRoom(bytes)) return false;
  if (Reserve(Used() + bytes)) return true;
  // Memory refuses a larger block: the history keeps to the one it has.
  const uint32_t used = Used();
  size_ = capacity_;
  free_ = size_ - used;
  return FreeRoom(bytes);
}

bool TUndoBuffer::Reserve(uint32_t bytes) noexcept {
  if (bytes <= capacity_) return true;
  constexpr uint32_t kFirstBlock = 4096;
  // Doubling keeps the copies of a growing history to a constant per byte written.
  const uint64_t doubled = std::max<uint64_t>(uint64_t{capacity_} * 2, kFirstBlock);
  // The doubled size never passes the budget: capacity 4096 with a size_ of 6000 gives 6000.
  const auto grown = static_cast<uint32_t>(std::min<uint64_t>(doubled, size_));
  std::unique_ptr<std::byte[]> block;
  // The grown size is tried first, then exactly what is needed; when both fail the old block
  // stays.
  for (const uint32_t n : {std::max(grown, bytes), bytes}) {
    block.reset(new (std::nothrow) std::byte[n]);
    if (!block) continue;
    if (capacity_ > 0) std::memcpy(block.get(), block_.get(), capacity_);
    block_ = std::move(block);
    capacity_ = n;
    return true;
  }
  return false;
}

bool TUndoBuffer::FreeRoom(uint32_t bytes) {
  if (overflow_) return false;
  // A record larger than the whole budget can never fit, so the history is cleared.
  if (bytes > size_) {
    Reset();
    overflow_ = grouping_;
    return false;
  }
  if (bytes <= free_) return true;
  // Room is made by a sixteenth of the history at least, so that the block moves seldom;
  // but the open group is not given up whole while the record finds room without that.
  const uint32_t target = std::max<uint32_t>(size_ / 16, bytes);
  uint32_t off = 0;
  uint32_t dropped = 0;
  // Free space already includes the redo records, which are given up below.
  uint32_t freed = free_;
  while (dropped < undoCount_ && freed < target) {
    const uint32_t end = DroppableEnd(off);
    // Once the record fits, the rest of the open group is not dropped as a whole.
    if (freed >= bytes && grouping_ && groupHasRecords_ && off >= groupStart_ && end == FirstRedo())
      break;
    while (off < end) {
      const uint32_t size = RecordSize(off);
      DropRecord(off, true);
      freed += size;
      off += size;
      ++dropped;
    }
  }
  // The open group lost all it had, but only whole parts of it: it goes on with the next.
  const bool endsAtCut = grouping_ && std::binary_search(cuts_.begin(), cuts_.end(), off);
  if (dropped == undoCount_) {
    // The dropped records have released their nodes; Reset must not see them again.
    AbandonRedo();
    undoCount_ = 0;
    current_ = 0;
    Reset();
    // Only at a cut does the open group survive losing everything; otherwise a group refuses the
    // rest of its records, while an ungrouped record may go into the empty history.
    if (endsAtCut) return true;
    overflow_ = grouping_;
    return !grouping_;
  }
  AbandonRedo();
  const uint32_t end = current_ + RecordSize(current_);
  // The kept undo records move to offset 0; the first one's back link becomes 0, and current_,
  // cuts_ and groupStart_ shift down by off.
  std::memmove(block_.get(), block_.get() + off, end - off);
  PutU16(0, 0);
  undoCount_ -= dropped;
  current_ -= off;
  free_ = freed;
  ForgetDropped(off);
  return true;
}

uint32_t TUndoBuffer::DroppableEnd(uint32_t off) const {
  const uint32_t last = FirstRedo();
  if (grouping_ && groupHasRecords_ && off >= groupStart_) {
    // Inside the open group, dropping reaches the next cut after off, or the newest record when no
    // cut follows.
    const auto cut = std::upper_bound(cuts_.begin(), cuts_.end(), off);
    return cut == cuts_.end() ? last : *cut;
  }
  // Groups before the open one go whole; they never reach into it.
  const uint32_t stop = grouping_ && groupHasRecords_ ? groupStart_ : last;
  const uint8_t group = GroupAt(off);
  uint32_t end = off;
  while (end < stop && GroupAt(end) == group)
    end += RecordSize(end);
  return end;
}

void TUndoBuffer::ForgetDropped(uint32_t off) noexcept {
  while (!cuts_.empty() && cuts_.front() <= off)
    cuts_.pop_front();
  for (uint32_t& cut : cuts_)
    cut -= off;
  // A group whose start was dropped now begins at offset 0.
  if (groupHasRecords_) groupStart_ = groupStart_ > off ? groupStart_ - off : 0;
}

TUndoRecord TUndoBuffer::RecordAt(uint32_t off) const {
  TUndoRecord r;
  // An offset whose header lies outside the block gives an empty record.
  if (uint64_t{off} + kHeaderSize > capacity_) return r;
  r.Kind = KindAt(off);
  r.Group = GroupAt(off);
  r.Modified = (Byte(off + kFlagsAt) & kModifiedBit) != 0;
  r.Para = I32(off + kParaAt);
  r.Pos = I32(off + kPosAt);
  const uint16_t len = U16(off + kLenAt);
  r.Data = {reinterpret_cast<const char*>(block_.get() + off + kDataAt), len};
  r.Offset = off;
  if (r.Kind == ukReplaceChars && len >= 2) {
    const uint16_t oldLen = U16(off + kDataAt + len);
    r.OldText = r.Data.substr(0, oldLen);
    // The new text skips the NUL after the old text and leaves out the final one.
    r.NewText = r.Data.substr(oldLen + 1, len - oldLen - 2u);
  } else if (r.Kind == ukInsertParaBefore || r.Kind == ukInsertParaAfter ||
             r.Kind == ukDeletePara) {
    std::memcpy(&r.NodeRef, r.Data.data(), sizeof r.NodeRef);
  }
  return r;
}

void TUndoBuffer::SetNodeRef(uint32_t offset, uint32_t nodeRef) {
  std::memcpy(block_.get() + offset + kDataAt, &nodeRef, sizeof nodeRef);
}

TUndoRecord TUndoBuffer::PopUndo() {
  if (undoCount_ == 0) return {};
  const TUndoRecord r = RecordAt(current_);
  --undoCount_;
  ++redoCount_;
  free_ += RecordSize(current_);
  // The first record's back link is 0, so current_ stays 0 when the last undo record is popped.
  current_ -= U16(current_);
  return r;
}

TUndoRecord TUndoBuffer::PopRedo(bool modifiedNow) {
  if (redoCount_ == 0) return {};
  const uint32_t off = FirstRedo();
  // The redone record takes the caller's current modified state in place of the one it was written
  // with.
  auto flags = static_cast<uint8_t>(Byte(off + kFlagsAt) & ~kModifiedBit);
  if (modifiedNow) flags |= kModifiedBit;
  block_[off + kFlagsAt] = std::byte(flags);
  --redoCount_;
  ++undoCount_;
  free_ -= RecordSize(off);
  current_ = off;
  return RecordAt(off);
}

int32_t TUndoBuffer::PeekUndoGroup() const {
  if (undoCount_ + redoCount_ == 0) return -1;
  // With no undo records current_ is 0, the first redo record, whose group comes back complemented
  // and so negative.
  return undoCount_ ? GroupAt(current_) : ~int32_t(GroupAt(current_));
}

int32_t TUndoBuffer::PeekRedoGroup() const {
  if (undoCount_ + redoCount_ == 0) return -1;
  return redoCount_ ? GroupAt(FirstRedo()) : ~int32_t(GroupAt(current_));
}

void TUndoBuffer::MarkAllModified() {
  // Undo and redo records alike get the bit.
  uint32_t off = 0;
  for (uint32_t i = 0; i < undoCount_ + redoCount_; ++i) {
    block_[off + kFlagsAt] |= std::byte(kModifiedBit);
    off += RecordSize(off);
  }
}

}  // namespace zrv
