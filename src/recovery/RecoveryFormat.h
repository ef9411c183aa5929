#pragma once
// What a recovery file says: who wrote it, which document it belongs to and what the text
// is built from, then the text's changes in batches. Each piece is one framed record
// (RecoveryBytes.h), so that a file cut short or damaged is good up to its first bad record.
//
//   file     := header, [snapshot], batch*
//   header   := 'H' u32 version, u32 pid, u64 process start, str boot id, str host,
//               str document path ("" untitled), u8 base, stamp, u32 base paragraphs,
//               u64 created (ms since the epoch)
//   stamp    := u8 exists, u64 size, u64 mtime ns, u64 device, u64 inode, u64 ctime ns
//   snapshot := 'S' u64 time, u8 line end, u8 encoding, u32 count, str paragraph * count
//   batch    := 'B' u64 time, u8 line end, u8 encoding, u32 count, op * count
//   op       := 'I' u32 para, str text   a paragraph inserted as paragraph `para`
//             | 'D' u32 para             paragraph `para` deleted
//             | 'T' u32 para, str text   paragraph `para` now holds `text`
//
// A batch is what one flush wrote; the text is known exactly only at the end of a batch,
// which is why a batch is one record: it is taken whole or not at all. Its line end and
// encoding are the document's at the flush, and a batch without operations records a
// change of them alone; the last proved batch (or the snapshot) gives the format to save.

#include <cstdint>
#include <string>
#include <vector>

#include "TextFileFormat.h"

namespace zrv {

inline constexpr uint32_t kRecoveryFormatVersion = 1;
inline constexpr std::string_view kRecoveryFileExtension = ".zrvrec";

// What the recorded changes apply to.
enum class TRecoveryBase : uint8_t {
  Snapshot = 0,  // the snapshot record after the header
  File = 1,      // the document's file, as long as it is still the one the stamp describes
};

// The document's file as the writer saw it when the text was last read or written.
struct TRecoveryStamp {
  bool Exists = false;
  int64_t Size = 0;
  int64_t ModifiedNs = 0;
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t ChangedNs = 0;
  friend bool operator==(const TRecoveryStamp&, const TRecoveryStamp&) = default;
};

struct TRecoveryHeader {
  uint32_t Version = kRecoveryFormatVersion;
  uint32_t Pid = 0;
  uint64_t ProcessStart = 0;  // clock ticks after boot, from /proc/<pid>/stat
  std::string BootId;
  std::string Host;
  std::string DocumentPath;  // empty for an untitled document
  TRecoveryBase Base = TRecoveryBase::Snapshot;
  TRecoveryStamp Stamp;
  uint32_t BaseParas = 0;  // paragraphs of the base text (File base)
  int64_t CreatedMs = 0;
};

enum class TRecoveryOpKind : uint8_t { InsertPara = 'I', DeletePara = 'D', SetPara = 'T' };

struct TRecoveryOp {
  TRecoveryOpKind Kind = TRecoveryOpKind::SetPara;
  int32_t Para = 0;
  std::string Text;
  friend bool operator==(const TRecoveryOp&, const TRecoveryOp&) = default;
};

inline constexpr uint8_t kHeaderRecord = 'H';
inline constexpr uint8_t kSnapshotRecord = 'S';
inline constexpr uint8_t kBatchRecord = 'B';

std::string EncodeHeader(const TRecoveryHeader& header);
// False when `payload` is no header this version can read.
bool DecodeHeader(std::string_view payload, TRecoveryHeader& header);

}  // namespace zrv
