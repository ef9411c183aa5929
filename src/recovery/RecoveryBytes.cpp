/*
 * Encodes little-endian integers and length-prefixed strings, and frames records with their length
 * and CRC-32. ReadRecord checks both before handing back a view into the input.
 */
#include "RecoveryBytes.h"

#include "Crc32.h"

namespace zrv {

void TByteWriter::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

void TByteWriter::U64(uint64_t v) {
  for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

void TByteWriter::Bytes(std::string_view s) {
  U32(static_cast<uint32_t>(s.size()));
  out_.append(s);
}

bool TByteReader::Take(size_t n) {
  // Written as a subtraction so that a huge n cannot overflow at_ + n; at_ never passes
  // in_.size(), so the difference cannot wrap.
  if (!ok_ || in_.size() - at_ < n) {
    ok_ = false;
    return false;
  }
  return true;
}

uint8_t TByteReader::U8() {
  if (!Take(1)) return 0;
  return static_cast<uint8_t>(in_[at_++]);
}

uint32_t TByteReader::U32() {
  if (!Take(4)) return 0;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(in_[at_++])} << (8 * i);
  return v;
}

uint64_t TByteReader::U64() {
  if (!Take(8)) return 0;
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t{static_cast<uint8_t>(in_[at_++])} << (8 * i);
  return v;
}

// If the length read fails it yields 0, and Take(0) still fails because ok_ is already false, so
// the result is empty.
std::string_view TByteReader::Bytes() {
  const uint32_t n = U32();
  if (!Take(n)) return {};
  const std::string_view s = in_.substr(at_, n);
  at_ += n;
  return s;
}

void AppendRecord(std::string& out, std::string_view payload) {
  TByteWriter frame;
  frame.U32(static_cast<uint32_t>(payload.size()));
  frame.U32(Crc32(payload));
  out += frame.Data();
  out.append(payload);
}

std::optional<TFramedRecord> ReadRecord(std::string_view in) {
  // Reading from at most eight bytes makes a short input fail the reader rather than overrun. The
  // size test that follows runs only once the frame is whole, so its subtraction cannot wrap.
  TByteReader frame(in.substr(0, kRecordFrameBytes));
  const uint32_t length = frame.U32();
  const uint32_t crc = frame.U32();
  if (!frame.Ok() || length > kMaxRecordBytes || in.size() - kRecordFrameBytes < length)
    return std::nullopt;
  const std::string_view payload = in.substr(kRecordFrameBytes, length);
  if (Crc32(payload) != crc) return std::nullopt;
  return TFramedRecord{payload, kRecordFrameBytes + length};
}

}  // namespace zrv
