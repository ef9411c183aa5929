// Fuzzes reading recovery files and replaying what was read onto a text.
//
// Checks, aborting on the first violation:
// - the proved bytes are a prefix of the input, and reading that prefix alone proves the
//   same records and finds no damage;
// - a usable file has its header (and its snapshot, when that is the base);
// - replaying never fails in any other way than by stopping at a batch that does not fit,
//   and leaves a text of at least one paragraph.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ParaList.h"
#include "RecoveryReader.h"
#include "RecoveryReplay.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const zrv::TRecoveryContents contents = zrv::ReadRecoveryFile(in);
  Check(contents.FileBytes == size && contents.ProvedBytes <= size);
  const zrv::TRecoveryContents prefix = zrv::ReadRecoveryFile(in.substr(0, contents.ProvedBytes));
  Check(!prefix.Damaged() || !prefix.HeaderRead);
  Check(prefix.Batches == contents.Batches && prefix.Snapshot == contents.Snapshot);
  if (!contents.Usable()) return 0;
  Check(contents.HeaderRead);
  Check(contents.Header.Base == zrv::TRecoveryBase::File || contents.HasSnapshot);

  zrv::TParaList text(nullptr, false);
  if (contents.Header.Base == zrv::TRecoveryBase::File) {
    // A base of as many paragraphs as the header names, within reason.
    const uint32_t paras = std::min<uint32_t>(contents.Header.BaseParas, 1000);
    for (uint32_t i = 1; i < paras; ++i) static_cast<void>(text.AppendPara("base", false));
  }
  const zrv::TReplayResult result = zrv::ReplayRecovery(text, nullptr, contents);
  Check(result.BatchesApplied <= contents.Batches.size());
  Check(text.ParaCount() >= 1);
  return 0;
}
