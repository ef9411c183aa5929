// Fuzzes reading stored command tables: the "TableList" of a processor and the
// "CommandList" of one table.
//
// Checks, aborting on the first violation:
// - reading never fails other than with the stream's read error;
// - whatever a processor holds after reading, also after a failed read, is a set of complete
//   tables: they store and read back without error, to the same names and switches and the
//   same entries (a built-in name keeps each key once, possibly in another order, and loses
//   the entries with command 0 for keys of its built-in rows: the stored differences say
//   "row deleted" that way), and a second round gives exactly the same tables and bytes;
// - a table record that fails to read leaves its table as it was;
// - the built-in tables, edited by a script taken from the same bytes (so that the stored
//   differences are exercised without the fuzzer having to guess the built-in names), store
//   and read back to the same entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QelCmd.h"
#include "QelStream.h"

namespace {

using zrv::CommandEntry;
using zrv::TQelCommandProcessor;
using zrv::TQelCommandTable;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::vector<CommandEntry> Sorted(std::vector<CommandEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const CommandEntry& a, const CommandEntry& b) {
    return zrv::KeySequence(a) != zrv::KeySequence(b)
               ? static_cast<uint32_t>(zrv::KeySequence(a)) <
                     static_cast<uint32_t>(zrv::KeySequence(b))
               : a.Command < b.Command;
  });
  return entries;
}

bool KeysUnique(const TQelCommandTable& t) {
  for (int32_t i = 0; i < t.Count(); ++i)
    if (t.IndexOfKeys(t.GetEntry(i)) != i) return false;
  return true;
}

bool SameTables(const TQelCommandProcessor& a, const TQelCommandProcessor& b) {
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i) {
    const TQelCommandTable& x = a.GetTable(i);
    const TQelCommandTable& y = b.GetTable(i);
    if (x.TableName() != y.TableName() || x.IsActive() != y.IsActive() ||
        x.Entries() != y.Entries())
      return false;
  }
  return true;
}

// The entries of `t` that its stored form can hold.
std::vector<CommandEntry> Storable(const TQelCommandTable& t) {
  const auto rows = zrv::BuiltInCommandRows(t.TableName());
  std::vector<CommandEntry> kept;
  for (const CommandEntry& e : t.Entries()) {
    const bool builtInKeys = std::any_of(
        rows.begin(), rows.end(), [&](const CommandEntry& r) { return zrv::SameKeys(r, e); });
    if (!(builtInKeys && e.Command == zrv::ccNone)) kept.push_back(e);
  }
  return kept;
}

// Checks that `p` stores and reads back as described above.
void CheckRoundTrip(const TQelCommandProcessor& p) {
  const std::string once = zrv::WriteTableList(p);
  TQelCommandProcessor again;
  zrv::ReadTableList(again, once);  // any exception here ends the run as a crash
  Check(again.Count() == p.Count());
  for (int32_t i = 0; i < p.Count(); ++i) {
    const TQelCommandTable& x = p.GetTable(i);
    const TQelCommandTable& y = again.GetTable(i);
    Check(x.TableName() == y.TableName() && x.IsActive() == y.IsActive());
    if (zrv::BuiltInCommandRows(x.TableName()).empty())
      Check(x.Entries() == y.Entries());
    else
      Check(Sorted(Storable(x)) == Sorted(y.Entries()));
  }
  const std::string twice = zrv::WriteTableList(again);
  TQelCommandProcessor third;
  zrv::ReadTableList(third, twice);
  Check(SameTables(again, third));
  Check(zrv::WriteTableList(third) == twice);
}

// Edits the built-in tables of a fresh processor, six bytes per step, keeping each key
// sequence once per table as AddCommand does.
void EditBuiltInTables(TQelCommandProcessor& p, std::string_view script) {
  for (size_t i = 0; i + 6 <= script.size(); i += 6) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(script[i + k]); };
    TQelCommandTable& t = p.GetTable(b(1) % p.Count());
    const CommandEntry entry{b(2), b(3), b(4), b(5), static_cast<uint16_t>(b(0) >> 2)};
    const int32_t at = t.Count() > 0 ? b(2) % t.Count() : -1;
    switch (b(0) % 4) {
      case 0:
        if (at >= 0) t.DeleteEntry(at);
        break;
      case 1:
        if (t.IndexOfKeys(entry) < 0) t.AddEntry(entry);
        break;
      case 2:
        if (at >= 0) {
          // Another command for the same keys.
          CommandEntry changed = t.GetEntry(at);
          changed.Command = entry.Command;
          t.ReplaceEntry(at, changed);
        }
        break;
      default:
        t.SetIsActive(!t.IsActive());
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  // --- "TableList" ---
  TQelCommandProcessor read;
  try {
    zrv::ReadTableList(read, in);
  } catch (const zrv::EReadError&) {
  }
  for (int32_t i = 0; i < read.Count(); ++i) {
    const TQelCommandTable& t = read.GetTable(i);
    if (!zrv::BuiltInCommandRows(t.TableName()).empty()) Check(KeysUnique(t));
  }

  CheckRoundTrip(read);

  // --- Edited built-in tables ---
  TQelCommandProcessor edited;
  EditBuiltInTables(edited, in);
  CheckRoundTrip(edited);

  // --- "CommandList" of one table ---
  TQelCommandTable table("Kept", false);
  table.AddEntry(CommandEntry{37, 0, 0, 0, 46});
  const TQelCommandTable before = table;
  try {
    zrv::ReadCommandList(table, in);
    TQelCommandTable back;
    zrv::ReadCommandList(back, zrv::WriteCommandList(table));
    Check(back.TableName() == table.TableName() && back.IsActive() == table.IsActive());
    Check(Sorted(back.Entries()) == Sorted(Storable(table)));
  } catch (const zrv::EReadError&) {
    Check(table.TableName() == before.TableName() && table.IsActive() == before.IsActive() &&
          table.Entries() == before.Entries());
  }
  return 0;
}
