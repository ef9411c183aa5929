#pragma once
// CRC-32 (the polynomial of zip and PNG), for the checksums of recovery records.

#include <cstdint>
#include <string_view>

namespace zrv {

// The checksum of `bytes`; pass an earlier result as `crc` to go on over more bytes.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace zrv
