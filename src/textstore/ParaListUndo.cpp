// TParaList: replaying the undo history.
#include "ParaList.h"

#include <algorithm>

namespace zrv {

namespace {

// Replays write no history; the flag is cleared however the replay ends.
class TReplayScope {
 public:
  explicit TReplayScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TReplayScope() { flag_ = false; }
  TReplayScope(const TReplayScope&) = delete;
  TReplayScope& operator=(const TReplayScope&) = delete;

 private:
  bool& flag_;
};

int32_t Length(std::string_view s) { return static_cast<int32_t>(s.size()); }

// A replay repeats a change the limits allowed once, unchecked; only memory can refuse it,
// and the history goes on with the steps that remain, as the text shows them.
void Replayed(TEditResult) {}

// Bytes of the records that the steps of ReplaceRange write.
constexpr int64_t kRecord = TUndoBuffer::kHeaderSize;
constexpr int64_t kParaRecord = kRecord + 4;
// SplitPara: two positions, the new paragraph, the characters that move into it.
constexpr int64_t kSplit = 3 * kRecord + kParaRecord;

}  // namespace

int64_t TParaList::HistoryBytesOfReplace(TParaPos from, TParaPos to, std::string_view s) const {
  const int64_t len1 = ParaLength(from.Para);
  const int64_t len2 = from.Para == to.Para ? 0 : ParaLength(to.Para);
  const int64_t paras = std::max(to.Para - from.Para, 0);
  // DeleteRange: the ends' characters, the paragraphs between, and the join (which moves the
  // last paragraph's rest and records a position).
  int64_t bytes = 4 * kRecord + kParaRecord * paras + len1 + 2 * len2;
  // InsertBlock: a line ending at a paragraph's start is a paragraph of its own; the first
  // line break splits the paragraph, whose rest (at most what is left of both ends) moves;
  // characters of the first and the last line go in with the paragraph they join.
  const auto lineEnds = static_cast<int64_t>(std::count(s.begin(), s.end(), '\n'));
  const size_t firstEnd = std::min(s.find('\n'), s.size());
  const size_t lastStart = lineEnds > 0 ? s.rfind('\n') + 1 : s.size();
  const auto firstLine = static_cast<int64_t>(firstEnd);
  const auto lastLine = static_cast<int64_t>(s.size() - lastStart);
  const int64_t padding = std::max<int64_t>(from.Pos - 1 - len1, 0);
  bytes += 2 * kRecord + padding + firstLine + lastLine;
  if (lineEnds > 0) bytes += kParaRecord * lineEnds + kSplit + len1 + len2;
  return bytes;
}

bool TParaList::UndoGroup(IParaListClient* editor, int32_t& para, int32_t& pos) {
  if (undo_->UndoCount() == 0) return modified_;
  TReplayScope replay(replaying_);
  const int32_t group = undo_->PeekUndoGroup();
  bool modified = modified_;
  do {
    const TUndoRecord r = undo_->PopUndo();
    para = r.Para;
    pos = r.Pos;
    modified = r.Modified;
    ReplayUndo(editor, r);
  } while (undo_->PeekUndoGroup() == group);
  KeepInText(para, pos);
  modified_ = modified;
  return modified;
}

void TParaList::RedoGroup(IParaListClient* editor, int32_t& para, int32_t& pos) {
  if (undo_->RedoCount() == 0) return;
  TReplayScope replay(replaying_);
  const int32_t group = undo_->PeekRedoGroup();
  do {
    TUndoRecord r = undo_->PopRedo(modified_);
    para = r.Para;
    pos = r.Pos;
    ReplayRedo(editor, r, para, pos);
  } while (undo_->PeekRedoGroup() == group);
  KeepInText(para, pos);
}

void TParaList::KeepInText(int32_t& para, int32_t& pos) const {
  // Redoing the deletion of the last paragraph leaves its number past the end.
  if (para > ParaCount()) {
    para = ParaCount();
    pos = ParaLength(para) + 1;
  }
}

void TParaList::ReplayUndo(IParaListClient* editor, const TUndoRecord& r) {
  switch (r.Kind) {
    case ukPosition:
      break;
    case ukInsertChars:
      DeleteChars(editor, r.Para, r.Pos, Length(r.Data));
      break;
    case ukInsertParaBefore:
    case ukInsertParaAfter: {
      // The paragraph leaves the text; the record, now on the redo side, keeps it.
      const int32_t para = r.Kind == ukInsertParaBefore ? r.Para : r.Para + 1;
      if (!Exists(para) || ParaCount() == 1) break;
      undo_->SetNodeRef(r.Offset, detached_.Keep(Node(para)));
      Unlink(editor, para);
      break;
    }
    case ukDeleteChars:
      Replayed(InsertChars(editor, r.Para, r.Pos, r.Data));
      break;
    case ukDeletePara:
      Link(detached_.Take(r.NodeRef), r.Para, editor, r.Para);
      undo_->SetNodeRef(r.Offset, TDetachedParas::kNoHandle);
      break;
    case ukReplaceChars:
      Replayed(ReplaceChars(editor, r.Para, r.Pos, Length(r.NewText), r.OldText));
      break;
  }
}

void TParaList::ReplayRedo(IParaListClient* editor, TUndoRecord& r, int32_t& para, int32_t& pos) {
  switch (r.Kind) {
    case ukPosition:
      break;
    case ukInsertChars:
      Replayed(InsertChars(editor, r.Para, r.Pos, r.Data));
      pos += Length(r.Data);
      break;
    case ukInsertParaBefore:
    case ukInsertParaAfter: {
      const int32_t at = r.Kind == ukInsertParaBefore ? r.Para : r.Para + 1;
      Link(detached_.Take(r.NodeRef), at, editor, at);
      undo_->SetNodeRef(r.Offset, TDetachedParas::kNoHandle);
      para = r.Para + 1;
      pos = 1;
      break;
    }
    case ukDeleteChars:
      DeleteChars(editor, r.Para, r.Pos, Length(r.Data));
      break;
    case ukDeletePara:
      if (!Exists(r.Para) || ParaCount() == 1) break;
      undo_->SetNodeRef(r.Offset, detached_.Keep(Node(r.Para)));
      Unlink(editor, r.Para);
      break;
    case ukReplaceChars:
      Replayed(ReplaceChars(editor, r.Para, r.Pos, Length(r.OldText), r.NewText));
      pos += Length(r.NewText);
      break;
  }
}

}  // namespace zrv
