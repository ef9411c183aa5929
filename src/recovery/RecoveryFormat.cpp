/*
 * Writes and reads the header record's payload field by field, in the order the format lays out.
 * DecodeHeader rejects a wrong tag, version or base before going on, and may leave h partly filled
 * when it returns false.
 */
#include "RecoveryFormat.h"

#include "RecoveryBytes.h"

namespace zrv {

std::string EncodeHeader(const TRecoveryHeader& h) {
  TByteWriter w;
  w.U8(kHeaderRecord);
  w.U32(h.Version);
  w.U32(h.Pid);
  w.U64(h.ProcessStart);
  w.Bytes(h.BootId);
  w.Bytes(h.Host);
  w.Bytes(h.DocumentPath);
  w.U8(static_cast<uint8_t>(h.Base));
  w.U8(h.Stamp.Exists ? 1 : 0);
  w.U64(static_cast<uint64_t>(h.Stamp.Size));
  w.U64(static_cast<uint64_t>(h.Stamp.ModifiedNs));
  w.U64(h.Stamp.Device);
  w.U64(h.Stamp.Inode);
  w.U64(static_cast<uint64_t>(h.Stamp.ChangedNs));
  w.U32(h.BaseParas);
  w.U64(static_cast<uint64_t>(h.CreatedMs));
  // Moving out of the writer's buffer returns the payload without copying it.
  return std::move(w.Data());
}

bool DecodeHeader(std::string_view payload, TRecoveryHeader& h) {
  TByteReader r(payload);
  if (r.U8() != kHeaderRecord) return false;
  h.Version = r.U32();
  if (h.Version != kRecoveryFormatVersion) return false;
  h.Pid = r.U32();
  h.ProcessStart = r.U64();
  h.BootId = r.Bytes();
  h.Host = r.Bytes();
  h.DocumentPath = r.Bytes();
  const uint8_t base = r.U8();
  // Only 0 and 1 name a base; any larger byte means this is no header this version writes.
  if (base > static_cast<uint8_t>(TRecoveryBase::File)) return false;
  h.Base = static_cast<TRecoveryBase>(base);
  h.Stamp.Exists = r.U8() != 0;
  h.Stamp.Size = static_cast<int64_t>(r.U64());
  h.Stamp.ModifiedNs = static_cast<int64_t>(r.U64());
  h.Stamp.Device = r.U64();
  h.Stamp.Inode = r.U64();
  h.Stamp.ChangedNs = static_cast<int64_t>(r.U64());
  h.BaseParas = r.U32();
  h.CreatedMs = static_cast<int64_t>(r.U64());
  // AtEnd is false after any short read and also when bytes follow the last field, so a payload
  // that is either truncated or too long is refused.
  return r.AtEnd();
}

}  // namespace zrv
