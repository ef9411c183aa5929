#pragma once
// The byte level of recovery files: numbers in little-endian order, strings with their
// length before them, and records framed with their length and checksum.
//
//   record := u32 payload length, u32 CRC-32 of the payload, payload

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zrv {

// Appends values to a byte string.
class TByteWriter {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(uint32_t v);
  void U64(uint64_t v);
  void Bytes(std::string_view s);  // u32 length, then the bytes
  const std::string& Data() const { return out_; }
  std::string& Data() { return out_; }
  void Clear() { out_.clear(); }

 private:
  std::string out_;
};

// Reads values back; any read past the end fails the reader for good, so that a caller
// checks once, at the end.
class TByteReader {
 public:
  explicit TByteReader(std::string_view in) : in_(in) {}
  uint8_t U8();
  uint32_t U32();
  uint64_t U64();
  std::string_view Bytes();
  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == in_.size(); }

 private:
  bool Take(size_t n);
  std::string_view in_;
  size_t at_ = 0;
  bool ok_ = true;
};

inline constexpr size_t kRecordFrameBytes = 8;
// No record of a recovery file is larger; a length beyond it is damage.
inline constexpr uint32_t kMaxRecordBytes = 1u << 30;

// `payload` with its frame, appended to `out`.
void AppendRecord(std::string& out, std::string_view payload);

// The payload of the record at the start of `in` and the bytes the record takes, or
// nothing when the record is cut short, too long or fails its checksum.
struct TFramedRecord {
  std::string_view Payload;
  size_t Size = 0;
};
std::optional<TFramedRecord> ReadRecord(std::string_view in);

}  // namespace zrv
