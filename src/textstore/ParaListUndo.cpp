// TParaList: replaying the undo history.
#include "ParaList.h"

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

}  // namespace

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
