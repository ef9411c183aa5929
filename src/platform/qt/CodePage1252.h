#pragma once
// The editor's 8-bit code page on a Unicode desktop: Windows-1252, bytes 0x80-0x9F included.
// Our own table, so that every byte has a character to show and the conversion does not
// depend on which codecs the system's Qt was built with.

#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zrv::qt {

// The character a byte stands for. The five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number, as the
// classic platform converted them, so that every byte survives a round trip.
QChar CharOfByte(uint8_t byte);

// The byte of a character, or nothing when the code page has none.
std::optional<uint8_t> ByteOfChar(QChar ch);

QString DecodeBytes(std::string_view bytes);

// Characters without a byte become '?'; `unmapped` (when given) counts them.
std::string EncodeText(const QString& text, int32_t* unmapped = nullptr);

}  // namespace zrv::qt
