/*
 * Converts between Windows-1252 bytes and Qt characters with the tables of TextEncoding.h.
 * Decoding gives one character per byte, and encoding writes '?' for each character that has no
 * byte and counts those characters.
 */
#include "CodePage1252.h"

#include "TextEncoding.h"

namespace zrv::qt {

QChar CharOfByte(uint8_t byte) {
  return QChar(CharOfWindows1252(byte));
}

std::optional<uint8_t> ByteOfChar(QChar ch) {
  return Windows1252OfChar(ch.unicode());
}

QString DecodeBytes(std::string_view bytes) {
  // There is exactly one character per byte, so the string is sized once and written through a
  // pointer, and the loop overwrites every uninitialized slot.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char b : bytes)
    *out++ = QChar(CharOfWindows1252(static_cast<uint8_t>(b)));
  return text;
}

std::string EncodeText(const QString& text, int32_t* unmapped) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  int32_t missing = 0;
  const QChar* p = text.constData();
  const QChar* const end = p + text.size();
  while (p != end) {
    const QChar ch = *p++;
    if (const std::optional<uint8_t> b = ByteOfChar(ch)) {
      bytes.push_back(static_cast<char>(*b));
      continue;
    }
    // A character beyond the 16-bit plane is one character, not two.
    if (ch.isHighSurrogate() && p != end && p->isLowSurrogate()) ++p;
    // A surrogate pair therefore gives a single '?' and adds one to the count.
    bytes.push_back('?');
    ++missing;
  }
  if (unmapped) *unmapped = missing;
  return bytes;
}

}  // namespace zrv::qt
