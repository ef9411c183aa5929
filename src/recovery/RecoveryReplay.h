#pragma once
// Rebuilding a text from a recovery file's contents: the base (a snapshot, or the file as
// it was read) and then the batches, through the store's own operations, so that the
// editor that is named follows every step as it follows its own changes.

#include <string>
#include <vector>

#include "ParaList.h"
#include "ParaListClient.h"
#include "RecoveryReader.h"

namespace zrv {

struct TReplayResult {
  bool BaseMatched = true;  // the text held the base the batches were recorded on
  size_t BatchesApplied = 0;
  size_t Batches = 0;  // in the contents
  bool Complete() const { return BaseMatched && BatchesApplied == Batches; }
};

// Applies one operation; false when it does not fit the text (a paragraph that is not
// there, a limit that refuses it).
bool ApplyRecoveryOp(TParaList& text, IParaListClient* client, const TRecoveryOp& op);

// Makes `text` hold `paras` with the fewest operations: the paragraphs both share at the
// start and the end stay.
bool ApplySnapshot(TParaList& text, IParaListClient* client, const std::vector<std::string>& paras);

// Brings `text` to the recovered state. For a File base `text` must hold the file as read
// (its paragraph count is checked); for a Snapshot base it may hold anything. Stops at the
// first batch that does not fit, keeping the batches before it.
TReplayResult ReplayRecovery(TParaList& text, IParaListClient* client,
                             const TRecoveryContents& contents);

}  // namespace zrv
