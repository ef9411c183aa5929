/*
 * Rebuilds a text from recovered contents. ReplayRecovery first checks or establishes the base,
 * then applies each batch's operations in order and counts only the batches that finish.
 * ApplySnapshot compares the current text with the snapshot by their shared first and last
 * paragraphs, then issues the SetPara, InsertPara and DeletePara operations the middle needs. All
 * edits go through ApplyRecoveryOp, so the snapshot and the batches pass the same checks.
 */
#include "RecoveryReplay.h"

#include <algorithm>

namespace zrv {

bool ApplyRecoveryOp(TParaList& text, IParaListClient* client, const TRecoveryOp& op) {
  const int32_t count = text.ParaCount();
  switch (op.Kind) {
    case TRecoveryOpKind::InsertPara:
      // With 3 paragraphs, Para 4 is added after the last one, and Para 5 is refused.
      if (op.Para <= count) return !Failed(text.InsertParaBefore(client, op.Para, op.Text));
      if (op.Para == count + 1) return !Failed(text.InsertParaAfter(client, count, op.Text));
      return false;
    case TRecoveryOpKind::DeletePara:
      // The text always keeps one paragraph: a journal never deletes the last one.
      if (op.Para > count || count == 1) return false;
      text.DeletePara(client, op.Para);
      return true;
    case TRecoveryOpKind::SetPara:
      if (op.Para > count) return false;
      // Equal text is skipped, so the client sees no change for it.
      if (text.ParaText(op.Para) == op.Text) return true;
      // Replaces every character of the paragraph, from the first, with the recorded text.
      return !Failed(text.ReplaceChars(client, op.Para, 1, text.ParaLength(op.Para), op.Text));
  }
  return false;
}

bool ApplySnapshot(TParaList& text, IParaListClient* client, const std::vector<std::string>& paras) {
  if (paras.empty()) return false;
  const auto want = static_cast<int32_t>(paras.size());
  const auto wanted = [&](int32_t i) { return std::string_view(paras[static_cast<size_t>(i - 1)]); };
  int32_t have = text.ParaCount();
  int32_t head = 0;
  while (head < std::min(have, want) && text.ParaText(head + 1) == wanted(head + 1)) ++head;
  int32_t tail = 0;
  // The limit keeps the shared end from counting paragraphs already counted at the start.
  while (tail < std::min(have, want) - head &&
         text.ParaText(have - tail) == wanted(want - tail))
    ++tail;
  // Paragraphs head+1 .. (count - tail) differ: overwrite, then add or take away the rest.
  const int32_t overlap = std::min(have, want) - head - tail;
  for (int32_t i = 1; i <= overlap; ++i)
    if (!ApplyRecoveryOp(text, client, {TRecoveryOpKind::SetPara, head + i, std::string(wanted(head + i))}))
      return false;
  for (int32_t i = head + overlap + 1; i <= want - tail; ++i)
    if (!ApplyRecoveryOp(text, client, {TRecoveryOpKind::InsertPara, i, std::string(wanted(i))}))
      return false;
  // Always deletes at the same number, since each deletion moves the next paragraph into that
  // place.
  for (have = text.ParaCount(); have > want; --have)
    if (!ApplyRecoveryOp(text, client, {TRecoveryOpKind::DeletePara, head + overlap + 1, {}}))
      return false;
  return true;
}

TReplayResult ReplayRecovery(TParaList& text, IParaListClient* client,
                             const TRecoveryContents& contents) {
  TReplayResult result;
  result.Batches = contents.Batches.size();
  if (contents.Header.Base == TRecoveryBase::File) {
    // A File base is only checked by its paragraph count; its text is not compared.
    result.BaseMatched = text.ParaCount() == static_cast<int32_t>(contents.Header.BaseParas);
  } else {
    result.BaseMatched = contents.HasSnapshot && ApplySnapshot(text, client, contents.Snapshot);
  }
  if (!result.BaseMatched) return result;
  for (const std::vector<TRecoveryOp>& batch : contents.Batches) {
    for (const TRecoveryOp& op : batch)
      if (!ApplyRecoveryOp(text, client, op)) return result;
    ++result.BatchesApplied;
  }
  return result;
}

}  // namespace zrv
