// TParaList: construction, queries, settings and the primitive changes.
#include "ParaList.h"

#include <algorithm>
#include <string>

#include "Columns.h"
#include "TextEncoding.h"

namespace zrv {

namespace {

// Text handed to a change may lie in the very buffer being changed; such text is copied
// first so that a buffer move cannot pull it away.
std::string_view Detach(std::string_view s, const TParaNode& node, std::string& copy) {
  // Text handed in may point into this node's own buffer, which the node may move or reallocate
  // while it changes, so such text is copied into `copy` first.
  const std::string_view text = node.Text();
  // An empty string or an empty paragraph cannot overlap anything, so `s` is returned untouched.
  if (s.empty() || text.empty()) return s;
  const char* b = text.data();
  // The test covers the whole capacity, not just the text length, because a view can point into
  // the spare bytes after the text. Example: a buffer at b with capacity 16 and text length 5, and
  // `s` at b+8 of size 3: `s` overlaps and is copied.
  if (s.data() + s.size() <= b || s.data() >= b + node.Capacity()) return s;
  copy.assign(s);
  return copy;
}

}  // namespace

// lines_ is built over paras_, so paras_ must be constructed first, as the member order in the
// header ensures.
TParaList::TParaList(IParaListClient* owner, bool wordWrap, size_t undoBufferSize,
                     const TStoreGeometry& geometry)
    : alloc_(geometry.FirstChunkBytes),
      lines_(paras_, geometry.ParasPerLineBlock),
      owner_(owner),
      wordWrap_(wordWrap) {
  // The history shares detached_ with the list, which holds deleted paragraphs that undo can put
  // back.
  undo_ = std::make_unique<TUndoBuffer>(undoBufferSize, detached_);
  // The text starts with one empty paragraph. DeletePara never removes the last one, so paragraph
  // 1 always exists.
  paras_.Insert(0, TParaNode::Create(alloc_, {}, TWrapSettings{0, tabSize_}));
  // Every paragraph has one entry in widths_, including this empty one of width 0, so later
  // Replace and Remove calls find their values.
  widths_.Add(0);
  if (wordWrap_) lines_.Rebuild();
}

// The history is emptied before the nodes give their memory back to the allocator.
TParaList::~TParaList() {
  undo_.reset();
  if (alloc_.HeapBlocks() > 0)
    paras_.ForEach([this](TParaNode& node) { node.ReleaseBeforeAllocator(alloc_); });
}

// --- Queries ---------------------------------------------------------------------------

TLineInfo TParaList::FindLine(int32_t line) const {
  // Out of range gives a default TLineInfo whose Node is null and whose Text is empty.
  if (line < 1 || line > LineCount()) return {};
  if (!wordWrap_) {
    const TParaNode& node = Node(line);
    return {&node, node.Text(), line, 1};
  }
  // The line index counts lines from 0, while the caller's `line` counts from 1.
  const TLineIndex::TLineAt at = lines_.ParaOfLine(line - 1);
  const TParaNode& node = paras_[at.Para];
  return {&node, node.LineText(at.Index), at.Para + 1, at.Index};
}

uint16_t TParaList::LineLength(int32_t line) const {
  // An out-of-range line has empty Text and so length 0.
  return static_cast<uint16_t>(FindLine(line).Text.size());
}

TLineOfPara TParaList::ParaToLine(int32_t para, int32_t pos) const {
  // The paragraph is clamped into 1..ParaCount, so any input gives a real node.
  para = std::clamp(para, 1, ParaCount());
  const TLineColumn lc = Node(para).LineOfOffset(pos);
  return {FirstLineOf(para) + lc.Index - 1, lc.Column};
}

TParaOfLine TParaList::LineToPara(int32_t line) const {
  // With wrap off, lines are paragraphs and position 0 is returned as the line's offset.
  if (!wordWrap_) return {line, 0};
  const TLineInfo info = FindLine(std::clamp(line, 1, LineCount()));
  // The offset is where the found line begins inside its paragraph.
  return {info.Para, info.Node->LineStart(info.Index)};
}

int32_t TParaList::PosToColumn(std::string_view line, int32_t pos) const {
  return zrv::PosToColumn(line, pos, tabSize_);
}

int32_t TParaList::ColumnToPos(std::string_view line, int32_t col) const {
  return zrv::ColumnToPos(line, col, tabSize_);
}

int32_t TParaList::LineDisplayWidth(int32_t line) const {
  const std::string_view text = FindLine(line).Text;
  return LineWidth(text, static_cast<int32_t>(text.size()), tabSize_);
}

// --- Settings --------------------------------------------------------------------------

void TParaList::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  // Relayout rewraps every node, rebuilds or clears the line index and tells the owner.
  Relayout();
}

void TParaList::SetWrapColumn(int32_t value) {
  // A column of zero or less is ignored. Without wrap, nodes are laid out with column 0, so only a
  // wrapped text needs a relayout.
  if (value <= 0 || value == wrapColumn_) return;
  wrapColumn_ = value;
  if (wordWrap_) Relayout();
}

void TParaList::SetTabSize(int32_t value) {
  // Tab sizes outside 1..255 are ignored.
  if (value < 1 || value > 255 || value == tabSize_) return;
  tabSize_ = value;
  // Display widths depend on the tab size, so every paragraph is measured again.
  CountWidths();
  if (wordWrap_) Relayout();
}

void TParaList::SetUndoHistoryBytes(size_t size) {
  // The old history is released before the new one is allocated, so the two never hold memory at
  // the same time.
  undo_.reset();
  undo_ = std::make_unique<TUndoBuffer>(size, detached_);
}

void TParaList::SetModified(bool value) {
  modified_ = value;
  // Every step of the history is marked as a change, as the header explains.
  undo_->MarkAllModified();
}

int32_t TParaList::WidthOf(const TParaNode& node) const {
  return LineWidth(node.Text(), node.TextLen(), tabSize_);
}

void TParaList::CountWidths() {
  // widths_ is rebuilt from scratch with one entry per paragraph.
  widths_.Clear();
  paras_.ForEach([this](TParaNode& node) { widths_.Add(WidthOf(node)); });
}

void TParaList::Relayout() {
  RewrapAll();
  if (owner_) owner_->LayoutChanged();
}

void TParaList::RewrapAll() {
  // The guard's destructor turns the busy display off even when a Rewrap throws. Texts of 10000
  // bytes or less get no busy display at all.
  struct BusyGuard {
    IParaListClient* client;
    ~BusyGuard() {
      if (client) client->ShowBusy(false);
    }
  } busy{totalBytes_ > 10000 ? owner_ : nullptr};
  if (busy.client) busy.client->ShowBusy(true);

  const TWrapSettings wrap = Wrap();
  // Wrap() gives column 0 while wrap is off, so this pass also unwraps every node.
  paras_.ForEach([&](TParaNode& node) { node.Rewrap(alloc_, wrap); });
  if (wordWrap_) lines_.Rebuild();
  else lines_.Clear();
}

// --- Primitive changes -----------------------------------------------------------------

TParaList::TTextSize TParaList::Size() const {
  // LastEmpty is true when the last paragraph has no characters.
  return {ParaCount(), totalBytes_, Node(ParaCount()).TextLen() == 0};
}

TEditResult TParaList::Judge(const TTextSize& size, int32_t para, int32_t newParas,
                             int64_t byteGrowth, int64_t newLength) const {
  // Changes within a paragraph beyond the limit count as well: the text holds more
  // paragraphs than it may, and such a paragraph is one too many.
  if (newParas != 0 || para > paraLimit_) {
    // The paragraph count is checked whenever paragraphs are added, or when the change lies beyond
    // the limit.
    int64_t allowed = paraLimit_;
    // An empty last paragraph earns one extra paragraph of allowance, but not while the limit is
    // unset. Example: limit 100 with 100 paragraphs, the last one empty: allowed is 101, so one
    // new paragraph passes and two are refused.
    if (para <= paraLimit_ && size.LastEmpty && paraLimit_ != kMaxInt32) ++allowed;
    // The sum is done in 64 bits so a huge count cannot overflow.
    if (int64_t{newParas} + size.Paras > allowed) return ecTooManyParagraphs;
  }
  // A text already larger than the limit (loaded so, or the limit lowered) may still shrink.
  if (byteGrowth > 0 && size.Bytes + byteGrowth > byteLimit_) return ecTextTooLarge;
  // The length limit in force is the smaller of the setting and the hard ceiling. A negative
  // newLength never exceeds it.
  if (newLength > std::min(paraLengthLimit_, kParaLengthCeiling)) return ecParaTooLong;
  return ecOk;
}

TEditResult TParaList::CheckLimits(int32_t para, int32_t newParas, int64_t newBytes) const {
  // Only an existing paragraph that gains characters, with no new paragraphs, has a new length to
  // judge. Otherwise -1 means no paragraph grows.
  const bool grows = para != 0 && newParas == 0 && Exists(para);
  return Judge(Size(), para, newParas, newBytes, grows ? Node(para).TextLen() + newBytes : -1);
}

TEditResult TParaList::CheckNewPara(std::string_view s) const {
  const auto len = static_cast<int64_t>(s.size());
  // The byte growth is the text plus 2, the same amount that linking a paragraph adds to
  // totalBytes_. Para 0 means no existing paragraph grows.
  return Judge(Size(), 0, 1, len + 2, len);
}

TEditResult TParaList::AppendPara(std::string_view s, bool trim) {
  // Loading skips the limits but still refuses a paragraph no node can hold.
  if (s.size() > kParaLengthCeiling) return ecParaTooLong;
  TParaNode node = TParaNode::CreateLoaded(alloc_, s, Wrap());
  if (trim) node.TrimTrailingBlanks();
  // `at` is the 0-based index of the last paragraph, so loaded paragraphs go in before it and the
  // last paragraph stays at the end.
  const int32_t at = ParaCount() - 1;
  // If the line index insert throws, the node is taken back out of paras_ and its memory released,
  // so nothing is left half added.
  try {
    paras_.Insert(at, node);
    if (wordWrap_) {
      try {
        lines_.InsertPara(at, node.LineCount());
      } catch (...) {
        paras_.Erase(at);
        throw;
      }
    }
  } catch (...) {
    node.Release(alloc_);
    throw;
  }
  // The counts change only after both inserts have succeeded.
  totalBytes_ += node.TextLen() + 2;
  utf8Growth_ += Utf8Growth(node.Text());
  widths_.Add(WidthOf(node));
  return ecOk;
}

void TParaList::ReplaceLoadedPara(int32_t para, std::string_view s) {
  // A longer text is refused, so byteDelta is never positive.
  if (!Exists(para) || s.size() > Node(para).TextLen()) return;
  TParaNode& old = Node(para);
  TParaNode node = TParaNode::CreateLoaded(alloc_, s, Wrap());
  const int32_t oldLines = old.LineCount();
  const int32_t byteDelta = node.TextLen() - old.TextLen();
  utf8Growth_ += Utf8Growth(node.Text()) - Utf8Growth(old.Text());
  widths_.Replace(WidthOf(old), WidthOf(node));
  // The old node's memory goes back before its slot is overwritten with the new node.
  old.Release(alloc_);
  old = node;
  // The line index numbers paragraphs from 0, hence para - 1.
  if (wordWrap_ && node.LineCount() != oldLines) lines_.AddLines(para - 1, node.LineCount() - oldLines);
  totalBytes_ += byteDelta;
}

void TParaList::Link(const TParaNode& node, int32_t at, IParaListClient* editor,
                     int32_t reported) {
  // The copy is rewrapped for the present wrap column and tab size before it is placed.
  TParaNode placed = node;
  placed.Rewrap(alloc_, Wrap());
  // `at` is 1-based, while paras_ and lines_ index from 0.
  paras_.Insert(at - 1, placed);
  if (wordWrap_) lines_.InsertPara(at - 1, placed.LineCount());
  totalBytes_ += placed.TextLen() + 2;
  utf8Growth_ += Utf8Growth(placed.Text());
  widths_.Add(WidthOf(placed));
  Notify(editor, TTextChange::ParaInserted(reported, 1, 0));
  modified_ = true;
}

// A copy is taken before the erase. Its memory belongs to the caller afterwards.
TParaNode TParaList::Unlink(IParaListClient* editor, int32_t para) {
  const TParaNode node = Node(para);
  utf8Growth_ -= Utf8Growth(node.Text());
  widths_.Remove(WidthOf(node));
  paras_.Erase(para - 1);
  if (wordWrap_) lines_.RemovePara(para - 1, node.LineCount());
  totalBytes_ -= node.TextLen() + 2;
  Notify(editor, TTextChange::ParaDeleted(para));
  modified_ = true;
  return node;
}

TEditResult TParaList::InsertParaBefore(IParaListClient* editor, int32_t para, std::string_view s) {
  // A paragraph that does not exist is quietly accepted with ecOk and nothing changes.
  if (!Exists(para)) return ecOk;
  if (s.size() > kParaLengthCeiling) return ecParaTooLong;
  // A new paragraph may not start out longer than any paragraph may grow.
  if (Checked()) {
    if (const TEditResult rc = CheckNewPara(s); Failed(rc)) return rc;
  }
  const TParaNode node = TParaNode::Create(alloc_, s, Wrap());
  // The record is written before the change, with the modified state as it was. Nothing is kept
  // aside, hence kNoHandle.
  if (Recording()) undo_->AddParaRecord(ukInsertParaBefore, modified_, para, TDetachedParas::kNoHandle);
  Link(node, para, editor, para);
  return ecOk;
}

TEditResult TParaList::InsertParaAfter(IParaListClient* editor, int32_t para, std::string_view s) {
  if (!Exists(para)) return ecOk;
  if (s.size() > kParaLengthCeiling) return ecParaTooLong;
  if (Checked()) {
    if (const TEditResult rc = CheckNewPara(s); Failed(rc)) return rc;
  }
  const TParaNode node = TParaNode::Create(alloc_, s, Wrap());
  if (Recording()) undo_->AddParaRecord(ukInsertParaAfter, modified_, para, TDetachedParas::kNoHandle);
  // The new node becomes paragraph para + 1 and is reported there.
  Link(node, para + 1, editor, para + 1);
  return ecOk;
}

void TParaList::DeletePara(IParaListClient* editor, int32_t para) {
  // The text always keeps one paragraph.
  if (!Exists(para) || ParaCount() == 1) return;
  // The node is kept aside so undo can restore it. If the history did not take the record, the
  // kept copy is destroyed once the paragraph is unlinked.
  const uint32_t handle = detached_.Keep(Node(para));
  const bool kept = undo_->AddParaRecord(ukDeletePara, modified_, para, handle);
  Unlink(editor, para);
  if (!kept) detached_.Destroy(handle);
}

void TParaList::AfterNodeChange(int32_t para, int32_t oldLines, TLineRange changed,
                                int32_t byteDelta) {
  totalBytes_ += byteDelta;
  const int32_t newLines = Node(para).LineCount();
  // The line index needs updating only when the paragraph's line count changed.
  if (newLines != oldLines && wordWrap_) lines_.AddLines(para - 1, newLines - oldLines);
  const int32_t first = FirstLineOf(para);
  changedFirstLine_ = first - 1 + changed.First;
  // A changed line count shifts every later line, so the range runs to the end of the text.
  changedLastLine_ = newLines != oldLines ? kToEndOfText : first - 1 + changed.Last;
  modified_ = true;
}

TEditResult TParaList::InsertChars(IParaListClient* editor, int32_t para, int32_t pos,
                                   std::string_view s) {
  if (!Exists(para)) return ecOk;
  // The ceiling is checked before any limits, since no paragraph can take more.
  if (s.size() > kParaLengthCeiling) return ecParaTooLong;  // no paragraph can take it
  pos = std::max(pos, 1);
  TParaNode& node = Node(para);
  const int32_t oldLen = node.TextLen();
  const auto count = static_cast<int32_t>(s.size());
  // Blanks fill the gap when the position lies beyond the end; they count as growth.
  const int64_t wanted = int64_t{std::max(pos - 1, oldLen)} - oldLen + count;
  // Zero means an empty string at a position within reach, so there is nothing to do.
  if (wanted == 0) return ecOk;
  if (Checked()) {
    if (const TEditResult rc = CheckLimits(para, 0, wanted); Failed(rc)) return rc;
  }
  // The ceiling holds even for replays and unchecked steps.
  if (oldLen + wanted > kParaLengthCeiling) return ecParaTooLong;
  const auto growth = static_cast<int32_t>(wanted);
  std::string copy;
  s = Detach(s, node, copy);
  const bool modifiedBefore = modified_;
  const int32_t oldLines = node.LineCount();
  TLineRange changed;
  // Only `s` is measured, because padding blanks are ASCII and add nothing in UTF-8.
  const int64_t utf8Growth = Utf8Growth(s);
  const int32_t widthBefore = WidthOf(node);
  // A refusal by the node returns before any counts, history or reports change.
  if (const TEditResult rc = node.InsertAt(alloc_, s, pos, Wrap(), changed); Failed(rc)) return rc;
  utf8Growth_ += utf8Growth;
  widths_.Replace(widthBefore, WidthOf(node));
  if (Recording()) {
    // When padding was added, the record starts at oldLen + 1 so that it covers the blanks as
    // well. In the example above, it records 6 bytes from position 6.
    const bool padded = pos - 1 > oldLen;
    const int32_t at = padded ? oldLen + 1 : pos;
    undo_->AddRecord(ukInsertChars, modifiedBefore, para, at,
                     node.Text().substr(static_cast<size_t>(at - 1), static_cast<size_t>(growth)));
  }
  AfterNodeChange(para, oldLines, changed, growth);
  // The report carries the caller's position and count, not the padded growth.
  Notify(editor, TTextChange::CharsInserted(para, pos, count));
  return ecOk;
}

void TParaList::DeleteChars(IParaListClient* editor, int32_t para, int32_t pos, int32_t count) {
  if (!Exists(para) || pos < 1) return;
  TParaNode& node = Node(para);
  const int32_t len = node.TextLen();
  // The count is clipped to the paragraph's end. Example: length 10, pos 8, count 5 gives a count
  // of 3.
  if (int64_t{pos} + count - 1 > len) count = len - pos + 1;
  // Nothing to delete: no change, no history step, no report.
  if (count <= 0 || !node.HasBuffer()) return;
  if (Recording()) {
    // The deleted text is recorded while it is still in the node.
    undo_->AddRecord(ukDeleteChars, modified_, para, pos,
                     node.Text().substr(static_cast<size_t>(pos - 1), static_cast<size_t>(count)));
  }
  const int32_t oldLines = node.LineCount();
  // The UTF-8 growth is measured before DeleteAt removes the text.
  utf8Growth_ -=
      Utf8Growth(node.Text().substr(static_cast<size_t>(pos - 1), static_cast<size_t>(count)));
  const int32_t widthBefore = WidthOf(node);
  const TLineRange changed = node.DeleteAt(alloc_, pos, count, Wrap());
  widths_.Replace(widthBefore, WidthOf(node));
  AfterNodeChange(para, oldLines, changed, -count);
  Notify(editor, TTextChange::CharsDeleted(para, pos, count));
}

TEditResult TParaList::ReplaceChars(IParaListClient* editor, int32_t para, int32_t pos,
                                    int32_t oldLen, std::string_view s) {
  if (!Exists(para)) return ecOk;
  if (s.size() > kParaLengthCeiling) return ecParaTooLong;
  pos = std::max(pos, 1);
  TParaNode& node = Node(para);
  const int32_t len = node.TextLen();
  // A position past the end has nothing to replace, so the call becomes a padded insert.
  if (pos - 1 > len) return InsertChars(editor, para, pos, s);
  // Example: length 10, pos 8, oldLen 9 clamps to 3, the characters from 8 to the end.
  oldLen = std::clamp(oldLen, 0, len - pos + 1);
  const auto newLen = static_cast<int32_t>(s.size());
  const int32_t d = newLen - oldLen;
  if (oldLen == 0 && newLen == 0) return ecOk;
  // Only growth is judged, so a replace that shrinks or keeps the length is never refused for
  // size.
  if (d > 0) {
    if (Checked()) {
      if (const TEditResult rc = CheckLimits(para, 0, d); Failed(rc)) return rc;
    } else if (len + d > kParaLengthCeiling) {
      return ecParaTooLong;
    }
  }
  // Grow (or copy a shared text out) first, so that a failure leaves neither a change nor
  // a history step behind.
  if (const TEditResult rc = node.Reserve(alloc_, len + std::max(d, 0) + 1); Failed(rc)) return rc;
  std::string copy;
  s = Detach(s, node, copy);
  // The record holds both the replaced text and the new text, so undo and redo can each swap one
  // for the other.
  if (Recording()) {
    undo_->AddReplaceRecord(modified_, para, pos,
                            node.Text().substr(static_cast<size_t>(pos - 1), static_cast<size_t>(oldLen)),
                            s);
  }
  const int32_t oldLines = node.LineCount();
  TLineRange changed;
  // The UTF-8 growth is adjusted by the new text's growth minus that of the text it replaces, read
  // before ReplaceAt overwrites it.
  utf8Growth_ += Utf8Growth(s) - Utf8Growth(node.Text().substr(static_cast<size_t>(pos - 1),
                                                                static_cast<size_t>(oldLen)));
  const int32_t widthBefore = WidthOf(node);
  // The buffer was reserved above, so the node cannot refuse the change.
  static_cast<void>(node.ReplaceAt(alloc_, pos, oldLen, s, Wrap(), changed));
  widths_.Replace(widthBefore, WidthOf(node));
  AfterNodeChange(para, oldLines, changed, d);
  // Growth is reported as d characters inserted after the kept part. Example: pos 4, old 2, new 5
  // reports 3 inserted at 6. Shrinkage with old 5, new 2 reports 3 deleted at 6. An equal length
  // reports 0 at pos.
  if (d >= 0) Notify(editor, TTextChange::CharsInserted(para, d == 0 ? pos : pos + oldLen, d));
  else Notify(editor, TTextChange::CharsDeleted(para, pos + newLen, -d));
  return ecOk;
}

}  // namespace zrv
