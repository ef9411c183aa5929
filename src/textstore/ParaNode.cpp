/*
 * A paragraph's text lives in one block from TTextAllocator, laid out as an optional array of
 * 16-bit display-line starts, then a 16-bit count of that array's slots, then the text the node
 * points at through a 48-bit pointer. A one-line loaded text can instead point at what KeepLoaded
 * returns, and InsertAt, DeleteAt and line-array growth first move it into a block the node owns.
 * The edit methods change the bytes and then call RewrapFrom. RewrapFrom lays the text out again
 * from the line before the change until the new line starts meet the old ones shifted by the
 * length change, or until the text ends. It returns the display lines that differ. Release or
 * ReleaseBeforeAllocator gives an owned block back.
 */
#include "ParaNode.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Wrap.h"

namespace zrv {

namespace {

// RoundUp(13, 8) is 16; an exact multiple stays as it is.
constexpr int32_t RoundUp(int32_t n, int32_t step) { return (n + step - 1) / step * step; }

}  // namespace

// --- Representation ---------------------------------------------------------------------

void TParaNode::SetTextPtr(const char* p) {
  const auto bits = reinterpret_cast<uint64_t>(p);
  // Only the low 48 bits are stored, 32 in textLow_ and 16 in textHigh_; a higher address is
  // reported as std::bad_alloc, which Reserve turns into ecOutOfMemory.
  if (bits >> 48) throw std::bad_alloc();  // an address the node cannot hold
  textLow_ = static_cast<uint32_t>(bits);
  textHigh_ = static_cast<uint16_t>(bits >> 32);
}

uint16_t TParaNode::StoredLineCapacity() const {
  uint16_t cap;
  // The line-array capacity sits in the kLineCapacityBytes just before the text; memcpy reads it
  // with no alignment requirement.
  std::memcpy(&cap, TextPtr() - kLineCapacityBytes, sizeof cap);
  return cap;
}

const uint16_t* TParaNode::Starts() const {
  static constexpr uint16_t kFirstLine[1] = {0};
  if (!HasLineArray()) return kFirstLine;
  return reinterpret_cast<const uint16_t*>(BlockStart());
}

uint16_t* TParaNode::MutableStarts() { return reinterpret_cast<uint16_t*>(BlockStart()); }

char* TParaNode::BlockStart() const {
  if (!HasLineArray()) return TextPtr();
  // Block layout: the starts array, then the stored capacity, then the text the node points at.
  return TextPtr() - kLineCapacityBytes - StoredLineCapacity() * sizeof(uint16_t);
}

size_t TParaNode::BlockBytes() const {
  if (!HasLineArray()) return Capacity();
  // This has to match the size MoveToBlock allocated, since Release hands both back to the
  // allocator.
  return StoredLineCapacity() * sizeof(uint16_t) + kLineCapacityBytes + Capacity();
}

void TParaNode::MoveToBlock(TTextAllocator& alloc, int32_t lineCap, int32_t cap, bool unlimited) {
  // A lineCap of zero makes a block of text only. unlimited takes AllocateHeld, which EnsureLines
  // and DeleteAt use for text the node does not own yet.
  const size_t startBytes = lineCap ? lineCap * sizeof(uint16_t) + kLineCapacityBytes : 0;
  const size_t bytes = startBytes + static_cast<size_t>(cap);
  auto* block = static_cast<char*>(unlimited ? alloc.AllocateHeld(bytes) : alloc.Allocate(bytes));
  char* text = block + startBytes;
  if (lineCap) {
    // The old starts are copied, cut short if the new array is smaller, and the new entries are
    // zeroed.
    const int32_t keep = std::min<int32_t>(LineCapacity(), lineCap);
    auto* starts = reinterpret_cast<uint16_t*>(block);
    std::memcpy(starts, Starts(), static_cast<size_t>(keep) * sizeof(uint16_t));
    std::memset(starts + keep, 0, static_cast<size_t>(lineCap - keep) * sizeof(uint16_t));
    const auto stored = static_cast<uint16_t>(lineCap);
    std::memcpy(text - kLineCapacityBytes, &stored, sizeof stored);
  }
  if (textLen_) std::memcpy(text, TextPtr(), textLen_);
  text[textLen_] = '\0';
  // The old block goes back only after everything was copied out of it, and before the pointer and
  // capacity change, since BlockStart and BlockBytes read them.
  if (OwnsText()) alloc.Release(BlockStart(), BlockBytes());
  SetTextPtr(text);
  capacity_ = static_cast<uint16_t>(cap | (lineCap ? kLineArrayFlag : 0));
}

// --- Creation and release -----------------------------------------------------------------

TParaNode TParaNode::Create(TTextAllocator& alloc, std::string_view text,
                            const TWrapSettings& wrap) {
  TParaNode node;
  const auto len = static_cast<int32_t>(std::min<size_t>(text.size(), kParaLengthCeiling));
  if (len > 0) {
    // Room for the text and its terminator, in steps of 8: ten characters get 16 bytes; empty text
    // gets no buffer at all.
    const int32_t cap = RoundUp(len + 1, 8);
    auto* buffer = static_cast<char*>(alloc.Allocate(static_cast<size_t>(cap)));
    node.SetTextPtr(buffer);
    node.capacity_ = static_cast<uint16_t>(cap);
    std::memcpy(buffer, text.data(), static_cast<size_t>(len));
    buffer[len] = '\0';
    node.textLen_ = static_cast<uint16_t>(len);
  }
  if (NoWrap(wrap.Width) || len == 0) return node;  // one line; nothing to lay out
  try {
    node.Rewrap(alloc, wrap);
  } catch (...) {
    node.Release(alloc);
    throw;
  }
  return node;
}

TParaNode TParaNode::CreateLoaded(TTextAllocator& alloc, std::string_view text,
                                  const TWrapSettings& wrap) {
  text = text.substr(0, std::min<size_t>(text.size(), kParaLengthCeiling));
  // The text counts as one line when wrapping is off or no second line start exists from offset 0.
  const bool oneLine = NoWrap(wrap.Width) ||
                       NextLineStart(text, 0, wrap.Width, wrap.TabSize,
                                     text.find('\t') != std::string_view::npos) < 0;
  if (text.empty() || !oneLine) return Create(alloc, text, wrap);
  TParaNode node;
  // A one-line text points at what KeepLoaded returns and has no capacity, so the first insertion
  // reserves and moves it into a block.
  node.SetTextPtr(alloc.KeepLoaded(text));
  node.textLen_ = static_cast<uint16_t>(text.size());
  return node;
}

void TParaNode::Release(TTextAllocator& alloc) noexcept {
  if (OwnsText()) alloc.Release(BlockStart(), BlockBytes());
  *this = TParaNode();
}

void TParaNode::ReleaseBeforeAllocator(TTextAllocator& alloc) noexcept {
  // Blocks the allocator serves from chunks are skipped, and the node's fields stay as they are
  // either way.
  if (OwnsText() && !TTextAllocator::FromChunks(BlockBytes()))
    alloc.Release(BlockStart(), BlockBytes());
}

bool TParaNode::HasTab() const { return Text().find('\t') != std::string_view::npos; }

std::string_view TParaNode::LineText(int32_t index) const {
  // Indexes run from 1 to lineCount_; any other index gives an empty view.
  if (index < 1 || index > lineCount_) return {};
  if (lineCount_ == 1) return Text();
  const uint16_t* starts = Starts();  // read once: it is found through the text block
  const int32_t start = starts[index - 1];
  const int32_t end = index == lineCount_ ? textLen_ : starts[index];
  return {TextPtr() + start, static_cast<size_t>(end - start)};
}

TLineColumn TParaNode::LineOfOffset(int32_t pos) const {
  const uint16_t* starts = Starts();
  // The last line whose start is at or before pos - 1.
  const int32_t target = pos - 1;
  const uint16_t* it = std::upper_bound(starts, starts + lineCount_, target,
                                        [](int32_t t, uint16_t s) { return t < s; });
  const auto index = std::max<int32_t>(1, static_cast<int32_t>(it - starts));
  return {index, pos - starts[index - 1]};
}

TEditResult TParaNode::Reserve(TTextAllocator& alloc, int32_t bytes) {
  if (bytes <= Capacity()) return ecOk;
  // bytes includes the terminator; capacity grows in steps of 16, a capacity above 65535 is
  // refused as out of memory, and the line array keeps its size.
  const int32_t cap = RoundUp(bytes, 16);
  if (cap > 65535) return ecOutOfMemory;
  const int32_t lineCap = HasLineArray() ? StoredLineCapacity() : 0;
  try {
    // An allocation failure comes back as ecOutOfMemory rather than an exception.
    MoveToBlock(alloc, lineCap, cap, false);
  } catch (const std::bad_alloc&) {
    return ecOutOfMemory;
  }
  return ecOk;
}

// --- Text changes -------------------------------------------------------------------------

TEditResult TParaNode::InsertAt(TTextAllocator& alloc, std::string_view s, int32_t pos,
                                const TWrapSettings& wrap, TLineRange& changed) {
  const auto count = static_cast<int32_t>(s.size());
  const int32_t oldLen = textLen_;
  // Padding example: length 3, position 6, s "xy": two blanks fill offsets 3 and 4, "xy" goes at
  // 5, and the length becomes 7.
  const int32_t at = std::max(pos - 1, 0);
  if (const TEditResult rc = Reserve(alloc, std::max(at, oldLen) + count + 1); Failed(rc))
    return rc;
  char* text = TextPtr();
  // Padding blanks when the position lies beyond the end; they are part of the change.
  if (at > oldLen) std::memset(text + oldLen, ' ', static_cast<size_t>(at - oldLen));
  const int32_t base = std::max(at, oldLen);
  std::memmove(text + at + count, text + at, static_cast<size_t>(base - at));
  if (count > 0) std::memcpy(text + at, s.data(), static_cast<size_t>(count));
  textLen_ = static_cast<uint16_t>(base + count);
  Terminate();
  // With padding the re-wrap starts at the old end and delta counts the blanks, 4 in the example,
  // so the padded stretch is laid out too.
  const int32_t from = std::min(at, oldLen);
  changed = RewrapFrom(alloc, wrap, from, textLen_ - oldLen, 0);
  return ecOk;
}

TLineRange TParaNode::DeleteAt(TTextAllocator& alloc, int32_t pos, int32_t count,
                               const TWrapSettings& wrap) {
  const int32_t at = pos - 1;
  // Nothing to delete: the result is just the line holding pos, with the text left as it is.
  if (!HasBuffer() || at < 0 || at >= textLen_ || count <= 0) {
    const int32_t line = LineOfOffset(std::max(pos, 1)).Index;
    return {line, line};
  }
  // Text the node does not own is copied into a block of its own before being written.
  if (!OwnsText()) MoveToBlock(alloc, 0, RoundUp(textLen_ + 1, 8), true);
  // A count running past the end stops at the end.
  count = std::min(count, textLen_ - at);
  char* text = TextPtr();
  std::memmove(text + at, text + at + count, static_cast<size_t>(textLen_ - at - count));
  textLen_ = static_cast<uint16_t>(textLen_ - count);
  Terminate();
  return RewrapFrom(alloc, wrap, at, -count, 0);
}

TEditResult TParaNode::ReplaceAt(TTextAllocator& alloc, int32_t pos, int32_t oldLen,
                                 std::string_view s, const TWrapSettings& wrap,
                                 TLineRange& changed) {
  // The position is clamped into the text, and oldLen to what lies after it.
  const int32_t at = std::clamp(pos - 1, 0, static_cast<int32_t>(textLen_));
  oldLen = std::clamp(oldLen, 0, textLen_ - at);
  const auto newLen = static_cast<int32_t>(s.size());
  const int32_t d = newLen - oldLen;
  if (const TEditResult rc = Reserve(alloc, textLen_ + std::max(d, 0) + 1); Failed(rc)) return rc;
  char* text = TextPtr();
  // The overlap of old and new is overwritten in place and re-wrapped with delta 0; only the rest
  // changes the length. Replacing three characters at position 2 of "012345" with "wxyz"
  // overwrites three bytes, then shifts "45" right by one for the "z": "0wxyz45".
  const int32_t common = std::min(oldLen, newLen);
  bool any = false;
  // unite widens changed to cover each re-wrap's range.
  auto unite = [&](TLineRange r) {
    changed = any ? TLineRange{std::min(changed.First, r.First), std::max(changed.Last, r.Last)}
                  : r;
    any = true;
  };
  const int32_t linesBefore = lineCount_;
  bool lineCountChanged = false;
  if (common > 0) {
    std::memcpy(text + at, s.data(), static_cast<size_t>(common));
    unite(RewrapFrom(alloc, wrap, at, 0, common));
    lineCountChanged = lineCount_ != linesBefore;
    text = TextPtr();  // a re-wrap may have moved the block
  }
  const int32_t tail = at + common;  // where the length change happens
  if (d < 0) {
    std::memmove(text + tail, text + tail - d, static_cast<size_t>(textLen_ - (tail - d)));
  } else if (d > 0) {
    std::memmove(text + tail + d, text + tail, static_cast<size_t>(textLen_ - tail));
    std::memcpy(text + tail, s.data() + common, static_cast<size_t>(d));
  }
  if (d != 0) {
    textLen_ = static_cast<uint16_t>(textLen_ + d);
    Terminate();
    unite(RewrapFrom(alloc, wrap, tail, d, 0));
  }
  if (!any) {
    // With nothing overwritten and no length change, the line holding pos is the result.
    const int32_t line = LineOfOffset(pos).Index;
    changed = {line, line};
  }
  // The first re-wrap may have changed the line count and the second changed it back:
  // the lines in between then moved too, up to the node's last line.
  if (lineCountChanged) changed.Last = lineCount_;
  return ecOk;
}

int32_t TParaNode::TrimTrailingBlanks() {
  const std::string_view text = Text();
  int32_t n = textLen_;
  while (n > 0 && IsBlank(text[static_cast<size_t>(n - 1)])) --n;
  // No re-wrap happens here, so the stored line starts stay as they were; the number of blanks
  // removed is returned.
  const int32_t removed = textLen_ - n;
  if (removed > 0) {
    // A shared text is only cut short: its bytes stay as they are.
    textLen_ = static_cast<uint16_t>(n);
    Terminate();
  }
  return removed;
}

int32_t TParaNode::CountBlanksBefore(int32_t pos) const {
  const std::string_view text = Text();
  // Counts the blanks just before pos; a pos past the end counts back from the end.
  int32_t i = std::min<int32_t>(pos - 1, textLen_);
  int32_t count = 0;
  while (i > 0 && IsBlank(text[static_cast<size_t>(i - 1)])) {
    --i;
    ++count;
  }
  return count;
}

// --- Layout -------------------------------------------------------------------------------

int32_t TParaNode::EstimateLines(int32_t width) const {
  if (NoWrap(width)) return 1;
  // Lines are estimated as bytes per width plus a fifth spare, rounded to 8 and at least 8: 2000
  // bytes at width 80 give 25 + 5, so 32.
  const int32_t q = textLen_ / width;
  return std::max(RoundUp(q + q / 5, 8), 8);
}

void TParaNode::EnsureLines(TTextAllocator& alloc, int32_t count, int32_t estimate) {
  if (count <= LineCapacity()) return;
  // The array grows to a multiple of 8, at least 8 and at least estimate.
  const int32_t lineCap = std::max({RoundUp(count, 8), 8, estimate});
  // A shared text moves into the block as well; it is held already.
  const int32_t cap = OwnsText() ? Capacity() : RoundUp(textLen_ + 1, 8);
  MoveToBlock(alloc, lineCap, cap, !OwnsText());
}

void TParaNode::SetLineStart(TTextAllocator& alloc, int32_t index, int32_t start) {
  if (index == 1) return;  // the first line always starts at 0
  if (index > LineCapacity()) EnsureLines(alloc, index, 0);
  MutableStarts()[index - 1] = static_cast<uint16_t>(start);
}

void TParaNode::Rewrap(TTextAllocator& alloc, const TWrapSettings& wrap) {
  lineCount_ = 1;
  if (NoWrap(wrap.Width) || textLen_ == 0) return;
  const bool tabs = HasTab();
  int32_t count = 1;
  // A full layout from offset 0: NextLineStart gives the next line's start, or a negative value
  // when the rest fits; each start is written after the array has room, since growing it moves the
  // block.
  for (int32_t s = 0;;) {
    const int32_t next = NextLineStart(Text(), s, wrap.Width, wrap.TabSize, tabs);
    if (next < 0) break;
    ++count;
    if (count > LineCapacity()) EnsureLines(alloc, count, EstimateLines(wrap.Width));
    MutableStarts()[count - 1] = static_cast<uint16_t>(next);
    s = next;
  }
  lineCount_ = static_cast<uint16_t>(count);
}

TLineRange TParaNode::RewrapFrom(TTextAllocator& alloc, const TWrapSettings& wrap, int32_t offset,
                                 int32_t delta, int32_t span) {
  // e is the line that held the changed offset in the old layout, which is still stored.
  const int32_t e = LineOfOffset(offset + 1).Index;
  if (NoWrap(wrap.Width) || textLen_ == 0) {
    lineCount_ = 1;
    return {e, e};
  }
  const int32_t oldCount = lineCount_;
  // Layout starts one line before the changed line, since a change can pull text back onto the
  // previous line.
  const int32_t s = e > 1 ? e - 1 : 1;
  // Old starts from line s on; new starts overwrite them as they are computed.
  thread_local std::vector<uint16_t> old;
  old.assign(Starts() + (s - 1), Starts() + oldCount);
  auto oldStart = [&](int32_t line) { return static_cast<int32_t>(old[line - s]); };

  // Text() is read afresh each time: growing the line array moves the text with it.
  const bool tabs = HasTab();
  // The change covers inserted bytes (delta) or overwritten bytes (span); a deletion ends at
  // offset itself, and old and new starts are compared only past this point.
  const int32_t changeEnd = offset + std::max({delta, span, 0});
  int32_t firstMarked = 0, lastMarked = 0;
  auto mark = [&](int32_t line) {
    if (!firstMarked) firstMarked = line;
    lastMarked = std::max(lastMarked, line);
  };

  int32_t k = s;
  int32_t start = oldStart(s);
  for (;;) {
    const int32_t next = NextLineStart(Text(), start, wrap.Width, wrap.TabSize, tabs);
    if (next < 0) {
      lineCount_ = static_cast<uint16_t>(k);
      break;
    }
    ++k;
    const bool existed = k <= oldCount;
    if (!firstMarked && existed && oldStart(k) <= offset && offset < next) {
      // The changed text moved up onto line k - 1.
      mark(k - 1);
      mark(k);
    } else if (next >= changeEnd) {
      // Past the change, an old line whose start shifted by delta equals next means the rest of
      // the layout is as before; k - 1 and k + 1 are tried too, so a line gained or lost still
      // matches.
      int32_t j = 0;
      for (int32_t cand : {k, k - 1, k + 1}) {
        if (cand >= s && cand <= oldCount && next == oldStart(cand) + delta) {
          j = cand;
          break;
        }
      }
      if (j) {
        // From here on the old lines follow unchanged, shifted by delta.
        const int32_t newCount = k + (oldCount - j);
        EnsureLines(alloc, newCount, 0);
        uint16_t* starts = MutableStarts();
        for (int32_t line = j; line <= oldCount; ++line)
          starts[k + (line - j) - 1] = static_cast<uint16_t>(oldStart(line) + delta);
        lineCount_ = static_cast<uint16_t>(newCount);
        break;
      }
      mark(k);
    } else {
      mark(k);
    }
    SetLineStart(alloc, k, next);
    start = next;
  }
  // With no line marked, the range runs from line s to the changed line.
  if (!firstMarked) return {s, e};
  return {std::min(firstMarked, e), lastMarked};
}

}  // namespace zrv
