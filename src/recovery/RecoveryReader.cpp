/*
 * Parses a recovery file record by record: the header, then a snapshot when that is the base, then
 * batches until the bytes end or a record fails. The `next` lambda advances `at` only past records
 * that ReadRecord accepts. ProvedBytes moves forward only after a record has also decoded fully,
 * so it marks the end of the last usable record. Each snapshot or batch read overwrites
 * LastChangeMs and Format, so both end up from the latest proved record.
 */
#include "RecoveryReader.h"

#include "RecoveryBytes.h"

namespace zrv {

namespace {

bool ReadFormat(TByteReader& r, TTextFormat& format) {
  const uint8_t lineEnd = r.U8();
  const uint8_t encoding = r.U8();
  // Rejects bytes above the highest enumerator of each type.
  if (lineEnd > static_cast<uint8_t>(TLineEnd::Lf) ||
      encoding > static_cast<uint8_t>(TTextEncoding::Utf8Bytes))
    return false;
  format = {static_cast<TLineEnd>(lineEnd), static_cast<TTextEncoding>(encoding)};
  return true;
}

bool ReadSnapshot(std::string_view payload, TRecoveryContents& c) {
  TByteReader r(payload);
  if (r.U8() != kSnapshotRecord) return false;
  const auto time = static_cast<int64_t>(r.U64());
  TTextFormat format;
  if (!ReadFormat(r, format)) return false;
  const uint32_t count = r.U32();
  // Every paragraph takes four bytes at least: a count beyond that is damage.
  if (count == 0 || count > payload.size() / 4) return false;
  std::vector<std::string> paras;
  paras.reserve(count);
  // `r.Ok()` ends the loop once a read has failed.
  for (uint32_t i = 0; i < count && r.Ok(); ++i) paras.emplace_back(r.Bytes());
  if (!r.AtEnd()) return false;
  // Nothing in `c` is written before the whole record has checked out.
  c.HasSnapshot = true;
  c.Snapshot = std::move(paras);
  c.LastChangeMs = time;
  c.Format = format;
  return true;
}

bool ReadBatch(std::string_view payload, TRecoveryContents& c) {
  TByteReader r(payload);
  if (r.U8() != kBatchRecord) return false;
  const auto time = static_cast<int64_t>(r.U64());
  TTextFormat format;
  if (!ReadFormat(r, format)) return false;
  const uint32_t count = r.U32();
  if (!r.Ok()) return false;
  constexpr size_t kBatchHead = 1 + 8 + 2 + 4;
  std::vector<TRecoveryOp> ops;
  // Decoded into a local vector, so a bad batch adds nothing to `c`.
  if (!DecodeOps(payload.substr(kBatchHead), count, ops)) return false;
  c.Batches.push_back(std::move(ops));
  c.LastChangeMs = time;
  c.Format = format;
  return true;
}

}  // namespace

bool DecodeOps(std::string_view bytes, uint32_t count, std::vector<TRecoveryOp>& out) {
  // Every operation takes five bytes at least.
  if (count > bytes.size() / 5) return false;
  TByteReader r(bytes);
  out.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    TRecoveryOp op;
    const uint8_t kind = r.U8();
    const uint32_t para = r.U32();
    // Numbers count from 1 and must fit the signed type used for paragraphs.
    if (!r.Ok() || para < 1 || para > static_cast<uint32_t>(INT32_MAX)) return false;
    op.Para = static_cast<int32_t>(para);
    switch (kind) {
      case static_cast<uint8_t>(TRecoveryOpKind::InsertPara):
      case static_cast<uint8_t>(TRecoveryOpKind::SetPara):
        op.Text = r.Bytes();
        break;
      case static_cast<uint8_t>(TRecoveryOpKind::DeletePara):
        break;
      default:
        return false;
    }
    op.Kind = static_cast<TRecoveryOpKind>(kind);
    out.push_back(std::move(op));
  }
  // Bytes left over after the last operation make the batch invalid.
  return r.AtEnd();
}

TRecoveryContents ReadRecoveryFile(std::string_view bytes) {
  TRecoveryContents c;
  c.FileBytes = bytes.size();
  size_t at = 0;
  const auto next = [&]() -> std::optional<std::string_view> {
    const std::optional<TFramedRecord> record = ReadRecord(bytes.substr(at));
    if (!record) return std::nullopt;
    at += record->Size;
    return record->Payload;
  };
  const std::optional<std::string_view> header = next();
  // Without a header nothing else is read; ProvedBytes stays 0, so the whole file counts as
  // damaged.
  if (!header || !DecodeHeader(*header, c.Header)) return c;
  c.HeaderRead = true;
  c.LastChangeMs = c.Header.CreatedMs;
  c.ProvedBytes = at;
  if (c.Header.Base == TRecoveryBase::Snapshot) {
    const std::optional<std::string_view> snapshot = next();
    if (!snapshot || !ReadSnapshot(*snapshot, c)) return c;
    c.ProvedBytes = at;
  }
  while (at < bytes.size()) {
    const std::optional<std::string_view> batch = next();
    // Breaks rather than returns: the batches read before this one stay in `c`.
    if (!batch || !ReadBatch(*batch, c)) break;
    c.ProvedBytes = at;
  }
  return c;
}

}  // namespace zrv
