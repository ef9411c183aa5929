// Tagged values of the form stream, and command tables stored in it.
#include "QelStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zrv {
namespace {

using Entries = std::vector<CommandEntry>;

// Bytes given by their values.
std::string X(std::initializer_list<int> bytes) {
  // Each value is narrowed to char, so bytes from 0x80 to 0xFF become negative chars; they still
  // compare byte for byte with the writer's output.
  std::string s;
  for (int b : bytes)
    s.push_back(static_cast<char>(b));
  return s;
}

// Copies the built-in rows into a vector so a test can edit them with erase, push_back or
// assignment and then compare them with Entries().
Entries Rows(std::span<const CommandEntry> rows) {
  return Entries(rows.begin(), rows.end());
}

template <typename Action>
std::string ReadErrorOf(Action action) {
  // Returns the message of an EReadError thrown by action. If nothing is thrown it returns
  // "(nothing raised)", so a missing throw shows up as a message mismatch. Exceptions of any other
  // type propagate and fail the test.
  try {
    action();
  } catch (const EReadError& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// --- Values ---

TEST(QelStreamValues, WriterUsesTheSmallestFormThatHoldsTheValue) {
  // The integer cases sit at the edges of each width. -128 and 127 fit one byte, 128 and -129 need
  // two, and 32768 needs four. Wider bodies are stored low byte first: 128 is 0x80 0x00 and 32767
  // is 0xFF 0x7F. Strings of up to 255 bytes carry a one-byte length. At 256 the writer switches
  // to the other tag with a four-byte length, 0x00 0x01 0x00 0x00.
  const struct {
    std::function<void(TValueWriter&)> Write;
    std::string Bytes;
  } cases[] = {
      {[](TValueWriter& w) { w.WriteInteger(0); }, X({0x02, 0x00})},
      {[](TValueWriter& w) { w.WriteInteger(-128); }, X({0x02, 0x80})},
      {[](TValueWriter& w) { w.WriteInteger(127); }, X({0x02, 0x7F})},
      {[](TValueWriter& w) { w.WriteInteger(128); }, X({0x03, 0x80, 0x00})},
      {[](TValueWriter& w) { w.WriteInteger(-129); }, X({0x03, 0x7F, 0xFF})},
      {[](TValueWriter& w) { w.WriteInteger(32767); }, X({0x03, 0xFF, 0x7F})},
      {[](TValueWriter& w) { w.WriteInteger(32768); }, X({0x04, 0x00, 0x80, 0x00, 0x00})},
      {[](TValueWriter& w) { w.WriteInteger(-2142043055); }, X({0x04, 0x51, 0x04, 0x53, 0x80})},
      {[](TValueWriter& w) { w.WriteString(""); }, X({0x06, 0x00})},
      {[](TValueWriter& w) { w.WriteString("Grid"); }, X({0x06, 0x04}) + "Grid"},
      {[](TValueWriter& w) { w.WriteString(std::string(255, 'a')); },
       X({0x06, 0xFF}) + std::string(255, 'a')},
      {[](TValueWriter& w) { w.WriteString(std::string(256, 'b')); },
       X({0x0C, 0x00, 0x01, 0x00, 0x00}) + std::string(256, 'b')},
      {[](TValueWriter& w) { w.WriteBoolean(false); }, X({0x08})},
      {[](TValueWriter& w) { w.WriteBoolean(true); }, X({0x09})},
      {[](TValueWriter& w) {
         // An empty list is the begin marker followed directly by the end marker.
         w.WriteListBegin();
         w.WriteListEnd();
       },
       X({0x01, 0x00})},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh writer, so bytes from earlier cases never reach the comparison.
    TValueWriter w;
    c.Write(w);
    EXPECT_EQ(w.Bytes(), c.Bytes);
  }
}

TEST(QelStreamValues, ReaderAcceptsEveryIntegerWidthAndBothStringForms) {
  // The reader also accepts wider forms than the writer would choose, such as -5 stored in one,
  // two or four bytes. AtEnd then proves that exactly the encoded bytes were consumed.
  const struct {
    std::string Bytes;
    int32_t Value;
  } integers[] = {
      {X({0x02, 0xFB}), -5},
      {X({0x03, 0xFB, 0xFF}), -5},
      {X({0x04, 0xFB, 0xFF, 0xFF, 0xFF}), -5},
      {X({0x03, 0x05, 0x00}), 5},
      {X({0x04, 0x00, 0x00, 0x00, 0x80}), INT32_MIN},
  };
  for (const auto& c : integers) {
    TValueReader r(c.Bytes);
    EXPECT_EQ(r.ReadInteger(), c.Value);
    EXPECT_TRUE(r.AtEnd());
  }
  // One buffer holds a short-form string, a long-form string, then true and false. Each read must
  // stop exactly at the end of its own value for the next read to succeed.
  const std::string values =
      X({0x06, 0x02}) + "ab" + X({0x0C, 0x03, 0, 0, 0}) + "cde" + X({0x09, 0x08});
  TValueReader r(values);
  EXPECT_EQ(r.ReadString(), "ab");
  EXPECT_EQ(r.ReadString(), "cde");
  EXPECT_TRUE(r.ReadBoolean());
  EXPECT_FALSE(r.ReadBoolean());
  EXPECT_TRUE(r.AtEnd());
}

TEST(QelStreamValues, WrongKindsAndShortInputRaiseTheReadError) {
  // The cases split the failures between two messages. A tag of the wrong kind gives "Invalid
  // property value". Running out of bytes in a tag, an integer body, a string length or the
  // string's characters gives "Stream read error". A long-form length far beyond the four bytes
  // that follow is reported as short input, and so are EndOfList and ReadBoolean on empty input.
  const struct {
    std::string Bytes;
    std::function<void(TValueReader&)> Read;
    const char* Message;
  } cases[] = {
      {X({0x06, 0x00}), [](TValueReader& r) { r.ReadInteger(); }, "Invalid property value"},
      {X({0x09}), [](TValueReader& r) { r.ReadInteger(); }, "Invalid property value"},
      {X({0x02, 0x01}), [](TValueReader& r) { r.ReadString(); }, "Invalid property value"},
      {X({0x02, 0x01}), [](TValueReader& r) { r.ReadBoolean(); }, "Invalid property value"},
      {X({0x00}), [](TValueReader& r) { r.ReadListBegin(); }, "Invalid property value"},
      {X({0x01}), [](TValueReader& r) { r.ReadListEnd(); }, "Invalid property value"},
      {"", [](TValueReader& r) { r.ReadInteger(); }, "Stream read error"},
      {X({0x03, 0x01}), [](TValueReader& r) { r.ReadInteger(); }, "Stream read error"},
      {X({0x04, 0x01, 0x02, 0x03}), [](TValueReader& r) { r.ReadInteger(); }, "Stream read error"},
      {X({0x06, 0x05}) + "abcd", [](TValueReader& r) { r.ReadString(); }, "Stream read error"},
      {X({0x0C, 0xFF, 0xFF, 0xFF, 0xFF}) + "abcd", [](TValueReader& r) { r.ReadString(); },
       "Stream read error"},
      {X({0x0C, 0x01, 0x00}), [](TValueReader& r) { r.ReadString(); }, "Stream read error"},
      {"", [](TValueReader& r) { r.EndOfList(); }, "Stream read error"},
      {"", [](TValueReader& r) { r.ReadBoolean(); }, "Stream read error"},
  };
  // An index loop rather than a range-for lets each failure name its case.
  for (size_t i = 0; i < std::size(cases); ++i) {
    TValueReader r(cases[i].Bytes);
    EXPECT_EQ(ReadErrorOf([&] { cases[i].Read(r); }), cases[i].Message) << "case " << i;
  }
}

// --- Table records ---

const CommandEntry kCtrlZ{'Z', sbCtrl, 0, 0, ccUndo};
const CommandEntry kCtrlYDelLine{'Y', sbCtrl, 0, 0, ccDelLine};

// The built-in Default table without Ctrl+Z and with Ctrl+Y deleting the line.
TQelCommandTable ChangedDefault() {
  // The table starts empty and receives every built-in Default row except Ctrl+Z, then Ctrl+Y at
  // the end. It therefore differs from the built-in rows by exactly one removed and one added
  // pair.
  TQelCommandTable t("Default", true);
  for (const CommandEntry& e : DefaultCommandRows())
    if (e != kCtrlZ) t.AddEntry(e);
  t.AddEntry(kCtrlYDelLine);
  return t;
}

TEST(QelStreamRecord, BuiltInNamesAreStoredAsDifferences) {
  const TQelCommandTable changed = ChangedDefault();
  // (Ctrl+Z, 0) for the lost row, then (Ctrl+Y, ccDelLine) for the new one.
  const std::string expected =
      X({0x06, 0x07}) + "Default" +
      X({0x09, 0x01, 0x03, 0x5A, 0x04, 0x02, 0x00, 0x03, 0x59, 0x04, 0x02, 0x0D, 0x00});
  // Because the name is a built-in one, only the two differing pairs are written, not the whole
  // Default table.
  EXPECT_EQ(WriteCommandList(changed), expected);

  TQelCommandTable read;
  // The flag is cleared first, so reading back true shows it comes from the stored record.
  read.SetIsActive(false);
  ReadCommandList(read, expected);
  EXPECT_EQ(read.TableName(), "Default");
  EXPECT_TRUE(read.IsActive());
  EXPECT_EQ(read.Entries(), changed.Entries());  // Ctrl+Z gone, Ctrl+Y appended at the end
  // IndexOfKeys gives -1 because no remaining entry has Ctrl+Z's keys.
  EXPECT_EQ(read.IndexOfKeys(kCtrlZ), -1);
  EXPECT_EQ(read.GetEntry(read.Count() - 1), kCtrlYDelLine);
}

TEST(QelStreamRecord, ALowerCaseBuiltInNameAppliesItsPairsToTheBuiltInRows) {
  const CommandEntry leftAsWordRight{vkLeft, 0, 0, 0, ccWordRight};
  const std::string bytes = X({0x06, 0x07}) + "default" +
                            X({0x08, 0x01,                                // inactive, list
                               0x03, 0x5A, 0x04, 0x02, 0x00,              // Ctrl+Z: deleted
                               0x02, 0x25, 0x02, 0x4B,                    // Left: ccWordRight
                               0x04, 0x51, 0x04, 0x53, 0x80, 0x02, 0x01,  // appended
                               0x00});
  TQelCommandTable read;
  ReadCommandList(read, bytes);
  // The built-in rows are adjusted the way the record describes. The changed Left row keeps its
  // place at index 0, Ctrl+Z is removed, and the new pair goes to the end.
  Entries expected = Rows(DefaultCommandRows());
  expected[0] = leftAsWordRight;
  std::erase(expected, kCtrlZ);
  expected.push_back(CommandEntry{'Q', sbCtrl, 'S', sbNoneOrCtrl, ccBack});
  // Matching against the built-in name ignores case, yet the stored name keeps its own case.
  EXPECT_EQ(read.TableName(), "default");
  EXPECT_FALSE(read.IsActive());
  EXPECT_EQ(read.Entries(), expected);
  // Written back it is the same record.
  EXPECT_EQ(WriteCommandList(read), bytes);
}

// Command 0 is how the stored differences say "row deleted", so such an entry for a key of
// the built-in rows does not survive; for other keys it does.
TEST(QelStreamRecord, CommandZeroForABuiltInKeyReadsBackAsADeletedRow) {
  // The Grid table gets all its built-in rows, with the first row's command set to ccNone. A
  // Shift+F2 entry, whose keys are not among the built-in rows, is added with ccNone as well.
  TQelCommandTable t("Grid", true);
  for (const CommandEntry& e : GridCommandRows())
    t.AddEntry(e);
  t.ReplaceEntry(0, CommandEntry{vkLeft, 0, 0, 0, ccNone});
  t.AddEntry(CommandEntry{vkF2, sbShift, 0, 0, ccNone});
  TQelCommandTable read;
  ReadCommandList(read, WriteCommandList(t));
  // The first built-in row is gone after the round trip, because its stored command 0 reads back
  // as a deletion. Shift+F2 keeps ccNone.
  Entries expected = Rows(GridCommandRows());
  expected.erase(expected.begin());
  expected.push_back(CommandEntry{vkF2, sbShift, 0, 0, ccNone});
  EXPECT_EQ(read.Entries(), expected);
}

TEST(QelStreamRecord, OtherNamesStoreEveryEntryInOrder) {
  TQelCommandTable t("Defaults", false);  // not a built-in name
  const Entries entries = {
      CommandEntry{vkLeft, 0, 0, 0, ccLeft},
      CommandEntry{vkLeft, 0, 0, 0, ccRight},  // duplicates are kept
      CommandEntry{'Q', sbCtrl, 'S', sbNoneOrCtrl, ccUserFirst + 40000},
      CommandEntry{'Z', sbCtrl, 0, 0, ccNone},
  };
  for (const CommandEntry& e : entries)
    t.AddEntry(e);
  const std::string bytes = WriteCommandList(t);
  // Every entry is written as its keys and command, in order, with no difference encoding. Both
  // Left rows appear.
  EXPECT_EQ(bytes,
            X({0x06, 0x08}) + "Defaults" +
                X({0x08, 0x01, 0x02, 0x25, 0x02, 0x2E, 0x02, 0x25, 0x02, 0x37, 0x04, 0x51, 0x04,
                   0x53, 0x80, 0x04, 0x40, 0x9D, 0x00, 0x00, 0x03, 0x5A, 0x04, 0x02, 0x00, 0x00}));
  TQelCommandTable read;
  ReadCommandList(read, bytes);
  EXPECT_EQ(read.TableName(), "Defaults");
  EXPECT_FALSE(read.IsActive());
  // The read table equals the written one, including the duplicate Left row and the Ctrl+Z entry
  // that carries ccNone.
  EXPECT_EQ(read.Entries(), entries);
}

TEST(QelStreamRecord, LongNamesAndWideCommandsRoundTrip) {
  TQelCommandTable t(std::string(300, 'n'), true);
  t.AddEntry(CommandEntry{1, 2, 3, 4, 65535});
  const std::string bytes = WriteCommandList(t);
  // A 300-byte name is longer than 255, so it uses the long string form; its length 300 is 0x012C,
  // stored low byte first as 0x2C 0x01 0x00 0x00.
  EXPECT_EQ(bytes.substr(0, 5), X({0x0C, 0x2C, 0x01, 0x00, 0x00}));
  TQelCommandTable read;
  ReadCommandList(read, bytes);
  EXPECT_EQ(read.TableName(), t.TableName());
  EXPECT_EQ(read.Entries(), t.Entries());

  // A stored command keeps only its low 16 bits.
  TQelCommandTable wide;
  // The pair's command is stored in four bytes as 0x0001000D. Only the low 16 bits, 0x000D, are
  // kept, and that is the command the expectation names ccDelLine.
  ReadCommandList(wide,
                  X({0x06, 0x01, 'W', 0x09, 0x01, 0x02, 0x25, 0x04, 0x0D, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(wide.Entries(), (Entries{CommandEntry{vkLeft, 0, 0, 0, ccDelLine}}));
}

TEST(QelStreamRecord, ABrokenRecordLeavesTheTableAsItWas) {
  // The table starts with a known name, flag and entry. Every prefix of a valid record, the empty
  // one included, must throw and leave all three unchanged, so the table may change only once the
  // whole record has been parsed.
  TQelCommandTable t("Kept", false);
  t.AddEntry(kCtrlZ);
  const std::string good = WriteCommandList(ChangedDefault());
  for (size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_THROW(ReadCommandList(t, good.substr(0, cut)), EReadError) << "cut at " << cut;
    EXPECT_EQ(t.TableName(), "Kept");
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(t.Entries(), (Entries{kCtrlZ}));
  }
  // A complete record followed by one extra byte also fails, as a short read, and the name is
  // still untouched.
  EXPECT_EQ(ReadErrorOf([&] { ReadCommandList(t, good + X({0x00})); }), "Stream read error");
  EXPECT_EQ(t.TableName(), "Kept");
}

// --- "TableList" ---

TEST(QelStreamTableList, TheMainFormsTablesLoadAndWriteBackByteForByte) {
  // The main form's stored list holds WordStar, inactive, then Default, active, each with an empty
  // pair list, meaning both are unchanged built-in tables.
  const std::string mainForm = X({0x01, 0x06, 0x08}) + "WordStar" + X({0x08, 0x01, 0x00}) +
                               X({0x06, 0x07}) + "Default" + X({0x09, 0x01, 0x00, 0x00});
  EXPECT_EQ(MainFormTableList(), mainForm);

  TQelCommandProcessor p;
  ReadTableList(p, MainFormTableList());
  ASSERT_EQ(p.Count(), 2);  // "Grid" does not survive
  EXPECT_EQ(p.GetTable(0).TableName(), "WordStar");
  EXPECT_FALSE(p.GetTable(0).IsActive());
  EXPECT_EQ(p.GetTable(0).Entries(), Rows(WordStarCommandRows()));
  EXPECT_EQ(p.GetTable(1).TableName(), "Default");
  EXPECT_TRUE(p.GetTable(1).IsActive());
  EXPECT_EQ(p.GetTable(1).Entries(), Rows(DefaultCommandRows()));
  // Reading and writing again gives the same bytes.
  EXPECT_EQ(WriteTableList(p), mainForm);

  // A fresh processor's tables are all unchanged: three empty pair lists.
  EXPECT_EQ(WriteTableList(TQelCommandProcessor()),
            X({0x01, 0x06, 0x07}) + "Default" + X({0x09, 0x01, 0x00, 0x06, 0x08}) + "WordStar" +
                X({0x08, 0x01, 0x00, 0x06, 0x04}) + "Grid" + X({0x08, 0x01, 0x00, 0x00}));
}

TEST(QelStreamTableList, TablesRoundTripAndNamesStayUnique) {
  TQelCommandProcessor source;
  // ClearTables first, so the processor holds only the three tables added here, in the order they
  // are added.
  source.ClearTables();
  source.AddTable(std::make_unique<TQelCommandTable>(ChangedDefault()));
  source.CreateTable("Mine", false);
  source.AddCommand("Mine", kCtrlYDelLine);
  source.CreateTable("Default", false);  // becomes Default1, stored in full
  source.AddCommand("Default1", kCtrlZ);

  TQelCommandProcessor target;
  // All three tables, including the renamed one, must come back with the same name, flag and
  // entries.
  ReadTableList(target, WriteTableList(source));
  ASSERT_EQ(target.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const TQelCommandTable& a = source.GetTable(i);
    const TQelCommandTable& b = target.GetTable(i);
    EXPECT_EQ(b.TableName(), a.TableName());
    EXPECT_EQ(b.IsActive(), a.IsActive()) << a.TableName();
    EXPECT_EQ(b.Entries(), a.Entries()) << a.TableName();
  }

  // Two records with the same name: the second is renamed when it is added.
  TQelCommandProcessor twice;
  // The list holds two records, both named T.
  ReadTableList(
      twice, X({0x01, 0x06, 0x01, 'T', 0x09, 0x01, 0x00, 0x06, 0x01, 'T', 0x09, 0x01, 0x00, 0x00}));
  ASSERT_EQ(twice.Count(), 2);
  EXPECT_EQ(twice.GetTable(1).TableName(), "T1");
}

// The stored list of three tables and the offsets at which each record ends.
struct TStoredList {
  // Source is the processor whose tables were written. RecordEnds holds the offset in Bytes just
  // after each record, so a test can count which records a cut leaves whole.
  TQelCommandProcessor Source;
  std::string Bytes;
  std::vector<size_t> RecordEnds;
};

// Writes the list by hand with WriteTableRecord, so the writer's size can be recorded after each
// record. The tables are, in order, Mine, the changed Default and Other.
void Store(TStoredList& s) {
  s.Source.ClearTables();
  s.Source.CreateTable("Mine", true);
  s.Source.AddCommand("Mine", kCtrlYDelLine);
  s.Source.AddTable(std::make_unique<TQelCommandTable>(ChangedDefault()));
  s.Source.CreateTable("Other", false);
  s.Source.AddCommand("Other", kCtrlZ);
  TValueWriter w;
  w.WriteListBegin();
  for (int32_t i = 0; i < s.Source.Count(); ++i) {
    WriteTableRecord(w, s.Source.GetTable(i));
    s.RecordEnds.push_back(w.Bytes().size());
  }
  w.WriteListEnd();
  s.Bytes = w.Bytes();
}

TEST(QelStreamTableList, ACutListKeepsExactlyTheRecordsReadCompletely) {
  TStoredList stored;
  Store(stored);
  // For each prefix, the read must fail as short input, and the processor must keep exactly the
  // records whose end offset is at or before the cut. For example, a cut at RecordEnds[0] keeps
  // only Mine, and a record cut part-way is never added.
  for (size_t cut = 0; cut < stored.Bytes.size(); ++cut) {
    TQelCommandProcessor p;
    EXPECT_EQ(ReadErrorOf([&] { ReadTableList(p, std::string_view(stored.Bytes).substr(0, cut)); }),
              "Stream read error")
        << "cut at " << cut;
    int32_t complete = 0;
    for (size_t end : stored.RecordEnds)
      complete += end <= cut ? 1 : 0;
    ASSERT_EQ(p.Count(), complete) << "cut at " << cut;
    for (int32_t i = 0; i < complete; ++i) {
      EXPECT_EQ(p.GetTable(i).TableName(), stored.Source.GetTable(i).TableName());
      EXPECT_EQ(p.GetTable(i).Entries(), stored.Source.GetTable(i).Entries());
    }
  }
}

TEST(QelStreamTableList, AValueOfTheWrongKindStopsAtTheRecordThatHoldsIt) {
  TStoredList stored;
  Store(stored);
  // The second record's first pair begins after its name (Default), flag and list begin.
  std::string bytes = stored.Bytes;
  // The offset adds Mine's end, 2 bytes for the string tag and length of the name, 7 for
  // "Default", 1 for the active flag and 1 for the list begin.
  const size_t firstPair = stored.RecordEnds[0] + 2 + 7 + 1 + 1;
  ASSERT_EQ(static_cast<uint8_t>(bytes[firstPair]), vaInt16);
  // Replacing the pair's integer tag with a string tag turns it into a value of the wrong kind.
  bytes[firstPair] = static_cast<char>(vaString);
  TQelCommandProcessor p;
  EXPECT_EQ(ReadErrorOf([&] { ReadTableList(p, bytes); }), "Invalid property value");
  // Mine, already read, stays. The damaged Default record is dropped, and Other is never reached.
  ASSERT_EQ(p.Count(), 1);
  EXPECT_EQ(p.GetTable(0).TableName(), "Mine");

  // Bytes after the list: every table is read, and the leftover is still reported.
  TQelCommandProcessor q;
  // A trailing byte after the list end still reports a short read, but only after all three tables
  // have been added.
  EXPECT_EQ(ReadErrorOf([&] { ReadTableList(q, stored.Bytes + "x"); }), "Stream read error");
  EXPECT_EQ(q.Count(), 3);
}

}  // namespace
}  // namespace zrv
