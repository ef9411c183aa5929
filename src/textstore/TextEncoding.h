#pragma once
// The character encodings of text files. The store always holds Windows-1252 bytes, one
// byte a character, so that columns, search and the clipboard work on bytes; a file's
// encoding is a property of the document, applied when it is read and when it is written.
//
// - Windows1252: the file's bytes are the store's bytes.
// - Utf8: the file is UTF-8 whose characters all exist in Windows-1252; reading decodes
//   them to their bytes and writing encodes them back, so that an unchanged text is
//   written as the same bytes.
// - Utf8Bytes: the file is UTF-8 with characters Windows-1252 does not have (Greek, CJK,
//   emoji). The store keeps the file's bytes as they are (such a character shows as
//   several cells) and writes them back unchanged; the editor refuses to put any other
//   non-ASCII byte into such a text, so that it never becomes invalid UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zrv {

enum class TTextEncoding : uint8_t { Windows1252, Utf8, Utf8Bytes };

// The name the status line and the menus show: "Windows-1252", "UTF-8".
std::string_view EncodingName(TTextEncoding encoding);

// The Unicode character a Windows-1252 byte stands for. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// number, so that every byte survives a round trip.
char16_t CharOfWindows1252(uint8_t byte);

// The Windows-1252 byte of a Unicode character, or nothing when the code page has none.
std::optional<uint8_t> Windows1252OfChar(char32_t ch);

// What a run of bytes is as UTF-8.
enum class TUtf8Kind : uint8_t {
  Within1252,  // valid UTF-8, every character has a Windows-1252 byte
  Beyond1252,  // valid UTF-8 with at least one character outside Windows-1252
  Invalid,     // not UTF-8 (a stray byte, a cut or overlong sequence, a surrogate)
};
TUtf8Kind ClassifyUtf8(std::string_view bytes);

// Decodes UTF-8 that ClassifyUtf8 found Within1252 into its Windows-1252 bytes.
std::string DecodeUtf8To1252(std::string_view utf8);

// The most bytes one Windows-1252 byte takes as UTF-8.
inline constexpr size_t kMaxUtf8PerByte = 3;

// Writes `bytes` as UTF-8 to `out`, which holds at least kMaxUtf8PerByte * bytes.size()
// bytes; returns how many were written.
size_t EncodeUtf8From1252(std::string_view bytes, char* out);

// The bytes that writing Windows-1252 text as UTF-8 adds: one for each character UTF-8 writes
// in two bytes, two for each it writes in three.
int64_t Utf8Growth(std::string_view bytes);

// Whether any byte has its top bit set (is not ASCII).
bool HasHighBytes(std::string_view bytes);

}  // namespace zrv
