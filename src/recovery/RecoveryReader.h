#pragma once
// Reading a recovery file (RecoveryFormat.h) back: every record is checked, and reading
// stops at the first one that is cut short, fails its checksum or does not make sense.
// What came before it is proved and usable; the rest is reported as lost. No input makes
// the reader fail in any other way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RecoveryFormat.h"
#include "TextFileFormat.h"

namespace zrv {

struct TRecoveryContents {
  bool HeaderRead = false;
  TRecoveryHeader Header;
  bool HasSnapshot = false;
  std::vector<std::string> Snapshot;  // the snapshot's paragraphs
  std::vector<std::vector<TRecoveryOp>> Batches;  // the proved batches, in order
  int64_t LastChangeMs = 0;  // time of the last proved snapshot or batch
  // The document's format at that time; nothing when neither was proved (a file base with
  // no batch), so that the file's own format stays.
  std::optional<TTextFormat> Format;
  size_t ProvedBytes = 0;    // bytes of the whole, proved records
  size_t FileBytes = 0;
  // Whether the text can be rebuilt: a header, and the snapshot when that is the base.
  bool Usable() const { return HeaderRead && (Header.Base == TRecoveryBase::File || HasSnapshot); }
  // Whether bytes after the proved records had to be left out.
  bool Damaged() const { return ProvedBytes < FileBytes; }
};

TRecoveryContents ReadRecoveryFile(std::string_view bytes);

// Decodes the operations of one batch payload (without its record kind byte, time and
// format); false on anything malformed.
bool DecodeOps(std::string_view ops, uint32_t count, std::vector<TRecoveryOp>& out);

}  // namespace zrv
