#pragma once
// Command tables in the form stream: the tagged values of a stored form, and the two
// stored properties of the command objects, "EntryCommands.TableList" of a controller
// (every table of its processor) and "CommandList" of one table.
//
// A stored table called "Default", "WordStar" or "Grid" holds only its differences from the
// built-in table of that name, so an unchanged table costs a few bytes and a table stored
// before a built-in row was added still gets that row.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "QelCmd.h"

namespace zrv {

// A stream that cannot be read: "Stream read error" when it ends too early or a length
// runs past its end, "Invalid property value" when a value of another kind comes.
class EReadError : public std::exception {
 public:
  explicit EReadError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Value tags of the form stream.
enum TValueTag : uint8_t {
  vaNull = 0x00,  // end of a list
  vaList = 0x01,
  vaInt8 = 0x02,
  vaInt16 = 0x03,
  vaInt32 = 0x04,
  vaString = 0x06,  // length byte, then the characters
  vaFalse = 0x08,
  vaTrue = 0x09,
  vaLString = 0x0C,  // 32-bit length, then the characters
};

// Appends tagged values; integers are little-endian in the smallest form that holds them.
class TValueWriter {
 public:
  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(int32_t value);
  void WriteString(std::string_view text);
  void WriteBoolean(bool value);

  const std::string& Bytes() const { return bytes_; }

 private:
  void Put(uint8_t byte) { bytes_.push_back(static_cast<char>(byte)); }
  void PutLittleEndian(uint32_t value, int size);

  std::string bytes_;
};

// Reads tagged values from bytes it does not own; raises EReadError.
class TValueReader {
 public:
  explicit TValueReader(std::string_view bytes) : bytes_(bytes) {}

  void ReadListBegin();
  void ReadListEnd();
  // True when the next value is the end of a list (which is not consumed).
  bool EndOfList();
  // Any of the three integer forms.
  int32_t ReadInteger();
  // Either string form.
  std::string ReadString();
  bool ReadBoolean();

  size_t Position() const { return position_; }
  bool AtEnd() const { return position_ == bytes_.size(); }

 private:
  uint8_t NextByte();
  uint32_t ReadLittleEndian(int size);
  void Expect(TValueTag tag);

  std::string_view bytes_;
  size_t position_ = 0;
};

// One table: name, IsActive, then a list of (key sequence, command) integer pairs; for the
// built-in names only the differences from the built-in rows. In those differences command 0
// means "row deleted", so an entry with command 0 for keys of the built-in rows reads back
// as missing (such an entry yields no command; at most it hides a later entry with the same
// first key).
void WriteTableRecord(TValueWriter& writer, const TQelCommandTable& table);
// Reads a record into `table`. When reading fails, `table` is left as it was.
void ReadTableRecord(TValueReader& reader, TQelCommandTable& table);

// "TableList": a list of the records of every table in search order. A form stores it only
// when the processor has a table.
void WriteTableList(TValueWriter& writer, const TQelCommandProcessor& processor);
std::string WriteTableList(const TQelCommandProcessor& processor);
// Destroys all tables of the processor, then adds one table per record. A record that
// cannot be read raises EReadError; the tables read before it stay, the broken one is not
// added. The bytes version also refuses bytes left over after the list.
void ReadTableList(TValueReader& reader, TQelCommandProcessor& processor);
void ReadTableList(TQelCommandProcessor& processor, std::string_view bytes);

// "CommandList": the record of one table on its own.
std::string WriteCommandList(const TQelCommandTable& table);
void ReadCommandList(TQelCommandTable& table, std::string_view bytes);

// The "EntryCommands.TableList" value stored with the main form: "WordStar" (inactive) and
// "Default" (active), both unchanged from the built-in rows.
std::string_view MainFormTableList();

}  // namespace zrv
