/*
 * Turns command tables into the tagged byte stream of a stored form and reads them back.
 * TValueWriter appends a tag byte and its little-endian payload to a string, while TValueReader
 * walks a borrowed byte view by position and throws EReadError on a short stream or an unexpected
 * tag. A record holds a table's name, its active flag and a list of (key sequence, command) pairs;
 * tables named like a built-in table store only their differences from BuiltInCommandRows. The
 * record reader builds into a copy, ReadCommandList also refuses leftover bytes, and ReadTableList
 * empties the processor before adding tables one by one.
 */
#include "QelStream.h"

#include <memory>
#include <span>

namespace zrv {

namespace {

[[noreturn]] void ThrowReadError() {
  throw EReadError("Stream read error");
}
[[noreturn]] void ThrowInvalidValue() {
  throw EReadError("Invalid property value");
}

// A linear search using CommandEntry's ==; a table entry found among the built-in rows counts as
// no difference and is not written.
bool HasEntry(std::span<const CommandEntry> rows, const CommandEntry& entry) {
  for (const CommandEntry& row : rows)
    if (row == entry) return true;
  return false;
}

// The keys travel as one integer built by KeySequence and unpacked on reading by
// EntryFromSequence. The command is passed separately so that a deleted row can be written with
// ccNone.
void WritePair(TValueWriter& writer, const CommandEntry& entry, uint16_t command) {
  writer.WriteInteger(KeySequence(entry));
  writer.WriteInteger(command);
}

}  // namespace

// --- TValueWriter ---

void TValueWriter::PutLittleEndian(uint32_t value, int size) {
  // Low byte first: 0x1234 with size 2 gives 0x34 then 0x12.
  for (int i = 0; i < size; ++i)
    Put(static_cast<uint8_t>(value >> (8 * i)));
}

void TValueWriter::WriteListBegin() {
  Put(vaList);
}
void TValueWriter::WriteListEnd() {
  Put(vaNull);
}

// Uses the smallest form that holds the value: 100 gives vaInt8 then 0x64, 200 gives vaInt16 then
// 0xC8 0x00, and -5 gives vaInt8 then 0xFB.
void TValueWriter::WriteInteger(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  if (value >= INT8_MIN && value <= INT8_MAX) {
    Put(vaInt8);
    PutLittleEndian(bits, 1);
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    Put(vaInt16);
    PutLittleEndian(bits, 2);
  } else {
    Put(vaInt32);
    PutLittleEndian(bits, 4);
  }
}

// Up to 255 characters take a one-byte length; longer text takes vaLString and four length bytes.
// No terminator follows the characters.
void TValueWriter::WriteString(std::string_view text) {
  if (text.size() <= 255) {
    Put(vaString);
    Put(static_cast<uint8_t>(text.size()));
  } else {
    Put(vaLString);
    PutLittleEndian(static_cast<uint32_t>(text.size()), 4);
  }
  bytes_.append(text);
}

void TValueWriter::WriteBoolean(bool value) {
  Put(value ? vaTrue : vaFalse);
}

// --- TValueReader ---

uint8_t TValueReader::NextByte() {
  if (position_ >= bytes_.size()) ThrowReadError();
  return static_cast<uint8_t>(bytes_[position_++]);
}

uint32_t TValueReader::ReadLittleEndian(int size) {
  // position_ never passes the size, so the subtraction cannot wrap; a value cut short fails here
  // before any of its bytes is taken.
  if (bytes_.size() - position_ < static_cast<size_t>(size)) ThrowReadError();
  uint32_t value = 0;
  for (int i = 0; i < size; ++i)
    value |= uint32_t{NextByte()} << (8 * i);
  return value;
}

void TValueReader::Expect(TValueTag tag) {
  if (NextByte() != tag) ThrowInvalidValue();
}

void TValueReader::ReadListBegin() {
  Expect(vaList);
}
void TValueReader::ReadListEnd() {
  Expect(vaNull);
}

bool TValueReader::EndOfList() {
  // A stream that ends inside a list is broken, not finished.
  if (position_ >= bytes_.size()) ThrowReadError();
  return static_cast<uint8_t>(bytes_[position_]) == vaNull;
}

int32_t TValueReader::ReadInteger() {
  switch (NextByte()) {
    case vaInt8:
      // The casts to the narrow signed types restore the sign, so the byte 0xFB reads as -5.
      return static_cast<int8_t>(ReadLittleEndian(1));
    case vaInt16:
      return static_cast<int16_t>(ReadLittleEndian(2));
    case vaInt32:
      return static_cast<int32_t>(ReadLittleEndian(4));
    default:
      ThrowInvalidValue();
  }
}

std::string TValueReader::ReadString() {
  size_t length;
  switch (NextByte()) {
    case vaString:
      length = ReadLittleEndian(1);
      break;
    case vaLString:
      length = ReadLittleEndian(4);
      break;
    default:
      ThrowInvalidValue();
  }
  // Checked before anything is allocated: a corrupt length must not ask for gigabytes.
  if (bytes_.size() - position_ < length) ThrowReadError();
  std::string text(bytes_.substr(position_, length));
  position_ += length;
  return text;
}

bool TValueReader::ReadBoolean() {
  switch (NextByte()) {
    case vaFalse:
      return false;
    case vaTrue:
      return true;
    default:
      ThrowInvalidValue();
  }
}

// --- Table records ---

void WriteTableRecord(TValueWriter& writer, const TQelCommandTable& table) {
  writer.WriteString(table.TableName());
  writer.WriteBoolean(table.IsActive());
  writer.WriteListBegin();
  const std::span<const CommandEntry> builtIn = BuiltInCommandRows(table.TableName());
  if (builtIn.empty()) {
    for (const CommandEntry& e : table.Entries())
      WritePair(writer, e, e.Command);
  } else {
    // Built-in rows the table lost are stored with command 0, then every entry the built-in
    // table does not hold as it is.
    for (const CommandEntry& row : builtIn)
      if (table.IndexOfKeys(row) < 0) WritePair(writer, row, ccNone);
    for (const CommandEntry& e : table.Entries())
      if (!HasEntry(builtIn, e)) WritePair(writer, e, e.Command);
  }
  writer.WriteListEnd();
}

void ReadTableRecord(TValueReader& reader, TQelCommandTable& table) {
  // Read into a copy so that a broken record changes nothing.
  TQelCommandTable read(reader.ReadString(), table.IsActive());
  read.SetIsActive(reader.ReadBoolean());
  reader.ReadListBegin();
  const std::span<const CommandEntry> builtIn = BuiltInCommandRows(read.TableName());
  // The built-in rows come first, and then each stored pair is applied on top of them in stream
  // order.
  for (const CommandEntry& row : builtIn)
    read.AddEntry(row);
  while (!reader.EndOfList()) {
    const int32_t sequence = reader.ReadInteger();
    // Commands were written from 16-bit values, so taking the low 16 bits restores them; for
    // example, 40000 travels in the vaInt32 form.
    const auto command = static_cast<uint16_t>(reader.ReadInteger());
    const CommandEntry entry = EntryFromSequence(sequence, command);
    if (builtIn.empty()) {
      read.AddEntry(entry);
      continue;
    }
    // A pair whose keys the table lacks is added. A pair whose keys it has replaces that entry, or
    // deletes it when the command is ccNone, which is how a built-in row the table lost is
    // written.
    const int32_t at = read.IndexOfKeys(entry);
    if (at < 0)
      read.AddEntry(entry);
    else if (command != ccNone)
      read.ReplaceEntry(at, entry);
    else
      read.DeleteEntry(at);
  }
  reader.ReadListEnd();
  table = std::move(read);
}

void WriteTableList(TValueWriter& writer, const TQelCommandProcessor& processor) {
  writer.WriteListBegin();
  for (int32_t i = 0; i < processor.Count(); ++i)
    WriteTableRecord(writer, processor.GetTable(i));
  writer.WriteListEnd();
}

std::string WriteTableList(const TQelCommandProcessor& processor) {
  TValueWriter writer;
  WriteTableList(writer, processor);
  return writer.Bytes();
}

void ReadTableList(TValueReader& reader, TQelCommandProcessor& processor) {
  processor.ClearTables();
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    auto table = std::make_unique<TQelCommandTable>();
    ReadTableRecord(reader, *table);
    processor.AddTable(std::move(table));
  }
  reader.ReadListEnd();
}

void ReadTableList(TQelCommandProcessor& processor, std::string_view bytes) {
  TValueReader reader(bytes);
  ReadTableList(reader, processor);
  // Bytes after the closing list tag mean the input is not a single table list.
  if (!reader.AtEnd()) ThrowReadError();
}

std::string WriteCommandList(const TQelCommandTable& table) {
  TValueWriter writer;
  WriteTableRecord(writer, table);
  return writer.Bytes();
}

void ReadCommandList(TQelCommandTable& table, std::string_view bytes) {
  TValueReader reader(bytes);
  // The record reader already works on a copy, but this second copy keeps table unchanged when the
  // record reads cleanly yet bytes follow it.
  TQelCommandTable read = table;
  ReadTableRecord(reader, read);
  if (!reader.AtEnd()) ThrowReadError();
  table = std::move(read);
}

// sizeof counts the NUL the literal appends; subtracting 1 keeps only the explicit final zero,
// which closes the list.
std::string_view MainFormTableList() {
  // Split literals keep the hex escapes from running into the names ("\x07D" would be one
  // escape).
  // clang-format off
  static constexpr char kBytes[] =
      "\x01"                                  // the list
      "\x06\x08" "WordStar" "\x08" "\x01\x00"  // inactive, no pairs
      "\x06\x07" "Default" "\x09" "\x01\x00"   // active, no pairs
      "\x00";
  // clang-format on
  return {kBytes, sizeof kBytes - 1};
}

}  // namespace zrv
