#pragma once
// Command codes, command tables and the command processor that turns keystrokes into
// command codes.
//
// Every key that reaches an editor is offered to the processor of its controller first. The
// processor walks its active tables in order and answers with a command code, with
// ccSequencePending while it waits for the second key of a two-key entry, or with
// ccPlainKey when the key is no command and belongs to the ordinary key handling.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

// --- Command codes -----------------------------------------------------------------------

// The numbers are part of the stored tables and must never change.
enum TCommandCode : uint16_t {
  ccNone = 0,
  ccBack = 1,
  ccBotOfPage = 2,
  ccBotRightCell = 3,
  ccCompleteDate = 4,
  ccCompleteTime = 5,
  ccCopy = 6,
  ccCtrlChar = 7,
  ccCut = 8,
  ccDec = 9,
  ccDel = 10,
  ccDelBol = 11,
  ccDelEol = 12,
  ccDelLine = 13,
  ccDelWord = 14,
  ccDown = 15,
  ccEnd = 16,
  ccExtendDown = 17,
  ccExtendEnd = 18,
  ccExtendHome = 19,
  ccExtendLeft = 20,
  ccExtendPgDn = 21,
  ccExtendPgUp = 22,
  ccExtendRight = 23,
  ccExtendUp = 24,
  ccExtBotOfPage = 25,
  ccExtFirstPage = 26,
  ccExtLastPage = 27,
  ccExtTopOfPage = 28,
  ccExtWordLeft = 29,
  ccExtWordRight = 30,
  ccFirstPage = 31,
  ccGotoMarker0 = 32,
  ccGotoMarker1 = 33,
  ccGotoMarker2 = 34,
  ccGotoMarker3 = 35,
  ccGotoMarker4 = 36,
  ccGotoMarker5 = 37,
  ccGotoMarker6 = 38,
  ccGotoMarker7 = 39,
  ccGotoMarker8 = 40,
  ccGotoMarker9 = 41,
  ccHome = 42,
  ccInc = 43,
  ccIns = 44,
  ccLastPage = 45,
  ccLeft = 46,
  ccNewLine = 47,
  ccNextPage = 48,
  ccPageLeft = 49,
  ccPageRight = 50,
  ccPaste = 51,
  ccPrevPage = 52,
  ccRedo = 53,
  ccRestore = 54,
  ccRight = 55,
  ccScrollDown = 56,
  ccScrollUp = 57,
  ccSetMarker0 = 58,
  ccSetMarker1 = 59,
  ccSetMarker2 = 60,
  ccSetMarker3 = 61,
  ccSetMarker4 = 62,
  ccSetMarker5 = 63,
  ccSetMarker6 = 64,
  ccSetMarker7 = 65,
  ccSetMarker8 = 66,
  ccSetMarker9 = 67,
  ccTab = 68,
  ccTableEdit = 69,
  ccTopLeftCell = 70,
  ccTopOfPage = 71,
  ccUndo = 72,
  ccUp = 73,
  ccWordLeft = 74,
  ccWordRight = 75,
  // The caret to the partner of the brace next to it, and the same growing the selection.
  ccMatchBrace = 76,
  ccExtMatchBrace = 77,

  // Insert the character that comes with the command; sent by the character handler,
  // never produced by a table.
  ccInsertChar = 249,
  // The key is no command: it goes on to the ordinary key and character handling.
  ccPlainKey = 252,
  // The previous key began a two-key sequence and this key completes none.
  ccSequenceFailed = 254,
  // This key is the first of a two-key sequence; the processor waits for the second.
  ccSequencePending = 255,
  // From here on: user commands, handed to the editor's OnUserCommand unchanged.
  ccUserFirst = 256,
};

// --- Keys --------------------------------------------------------------------------------

// Shift byte: the modifiers held with a key, as a sum.
inline constexpr uint8_t sbNone = 0;
inline constexpr uint8_t sbShift = 2;
inline constexpr uint8_t sbCtrl = 4;
inline constexpr uint8_t sbAlt = 8;
// Only in the second key of an entry: no modifier or Ctrl alone, so that a sequence typed
// with Ctrl still held for the second key completes as well.
inline constexpr uint8_t sbNoneOrCtrl = 128;

// The virtual-key codes the built-in tables and the processor name. Letter keys are 'A'..'Z'
// and digit keys '0'..'9'; the platform maps its own key codes onto these numbers.
inline constexpr uint8_t vkBack = 8;
inline constexpr uint8_t vkTab = 9;
inline constexpr uint8_t vkReturn = 13;
inline constexpr uint8_t vkShift = 16;
inline constexpr uint8_t vkControl = 17;
inline constexpr uint8_t vkMenu = 18;     // Alt
inline constexpr uint8_t vkCapital = 20;  // Caps Lock
inline constexpr uint8_t vkPrior = 33;    // PgUp
inline constexpr uint8_t vkNext = 34;     // PgDn
inline constexpr uint8_t vkEnd = 35;
inline constexpr uint8_t vkHome = 36;
inline constexpr uint8_t vkLeft = 37;
inline constexpr uint8_t vkUp = 38;
inline constexpr uint8_t vkRight = 39;
inline constexpr uint8_t vkDown = 40;
inline constexpr uint8_t vkInsert = 45;
inline constexpr uint8_t vkDelete = 46;
inline constexpr uint8_t vkF2 = 113;
// The keys of '[' and ']' on a US keyboard; other layouts name the keys in those places so.
inline constexpr uint8_t vkOpenBracket = 219;
inline constexpr uint8_t vkCloseBracket = 221;
inline constexpr uint8_t vkNumLock = 144;
inline constexpr uint8_t vkScroll = 145;  // Scroll Lock

// One row of a command table. Key2 = 0 makes it a single-key entry (Shift2 is then 0).
struct CommandEntry {
  uint8_t Key1 = 0;
  uint8_t Shift1 = 0;
  uint8_t Key2 = 0;
  uint8_t Shift2 = 0;
  uint16_t Command = ccNone;

  friend bool operator==(const CommandEntry&, const CommandEntry&) = default;
};

// The four key bytes as the one 32-bit value under which they are stored:
// Key1 + 256 Shift1 + 65536 Key2 + 16777216 Shift2 (negative when Shift2 is 128).
constexpr int32_t KeySequence(const CommandEntry& entry) {
  return static_cast<int32_t>(uint32_t{entry.Key1} | uint32_t{entry.Shift1} << 8 |
                              uint32_t{entry.Key2} << 16 | uint32_t{entry.Shift2} << 24);
}

// The entry for a stored key-sequence value and command.
constexpr CommandEntry EntryFromSequence(int32_t sequence, uint16_t command) {
  const auto bits = static_cast<uint32_t>(sequence);
  return CommandEntry{static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                      static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24), command};
}

// True when the two entries have the same four key bytes; the command is not compared.
constexpr bool SameKeys(const CommandEntry& a, const CommandEntry& b) {
  return KeySequence(a) == KeySequence(b);
}

// Table names are compared with ASCII letters folded to upper case; other bytes as they are.
bool SameTableName(std::string_view a, std::string_view b);

// --- Built-in tables (QelCmdTables.cpp) --------------------------------------------------

// The rows of the three tables a processor is born with. Their rows, their order and every
// value in them are part of the stored format: a stored table with one of these names is
// kept as its differences from these rows.
std::span<const CommandEntry> DefaultCommandRows();   // 66 rows
std::span<const CommandEntry> WordStarCommandRows();  // 44 rows
std::span<const CommandEntry> GridCommandRows();      // 38 rows

// The rows of the built-in table called `name` ("Default", "WordStar" or "Grid", letter case
// aside); empty for any other name (no built-in table is empty).
std::span<const CommandEntry> BuiltInCommandRows(std::string_view name);

// --- Tables ------------------------------------------------------------------------------

// A named, ordered list of command entries that can be switched on and off. Duplicate keys
// are not prevented here; the processor's AddCommand checks them.
class TQelCommandTable {
 public:
  // An active, empty table named "(Unknown)".
  TQelCommandTable();
  TQelCommandTable(std::string name, bool active);

  bool IsActive() const { return isActive_; }
  void SetIsActive(bool active) { isActive_ = active; }
  const std::string& TableName() const { return tableName_; }
  void SetTableName(std::string name) { tableName_ = std::move(name); }

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  const std::vector<CommandEntry>& Entries() const { return entries_; }

  // Indexes are 0-based; one outside the list raises EListError. InsertEntry accepts
  // Count() and then appends.
  CommandEntry GetEntry(int32_t index) const;
  int32_t AddEntry(const CommandEntry& entry);
  void InsertEntry(int32_t index, const CommandEntry& entry);
  void DeleteEntry(int32_t index);
  void ReplaceEntry(int32_t index, const CommandEntry& entry);
  // The first entry with the four key bytes of `entry`, or -1.
  int32_t IndexOfKeys(const CommandEntry& entry) const;
  void Clear() { entries_.clear(); }

  // The table text file: the name on line 1, then one entry per line. Loading replaces the
  // name and the entries, keeps IsActive, and leaves the table as it was when the file
  // cannot be read or holds anything but entries. Errors raise EInOutError.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

 private:
  bool isActive_ = true;
  std::vector<CommandEntry> entries_;
  std::string tableName_;
};

// The text-file form of a table, without the file: FormatTableText gives the bytes that
// SaveToFile writes, ParseTableText reads such bytes into a new active table (raising
// EInOutError for anything it cannot read, naming the line).
std::string FormatTableText(const TQelCommandTable& table);
TQelCommandTable ParseTableText(std::string_view text);

// --- The processor -------------------------------------------------------------------------

enum class TProcessorState : uint8_t { Idle = 0, AwaitingSecondKey = 1, LiteralNext = 2 };

// What the processor needs of a key-down message. The modifiers are read from the live
// keyboard state (Services().Keyboard) when the key is translated.
struct TKeyMessage {
  uint16_t VirtualKey = 0;
};

class TQelCommandProcessor {
 public:
  // Starts with the built-in tables "Default" (active), "WordStar" and "Grid" (inactive).
  TQelCommandProcessor();
  virtual ~TQelCommandProcessor();
  TQelCommandProcessor(const TQelCommandProcessor&) = delete;
  TQelCommandProcessor& operator=(const TQelCommandProcessor&) = delete;

  // Tables in search order; GetTable raises EListError for an index outside the list.
  int32_t Count() const { return static_cast<int32_t>(tables_.size()); }
  TQelCommandTable& GetTable(int32_t index);
  const TQelCommandTable& GetTable(int32_t index) const;
  // The first table whose name equals `name`, ASCII letter case aside; null when none.
  TQelCommandTable* FindTable(std::string_view name);
  const TQelCommandTable* FindTable(std::string_view name) const;

  // Appends the table and owns it from then on. When its name (without trailing digits) is
  // already taken, the table is renamed with the first free number: a second "Default"
  // becomes "Default1".
  void AddTable(std::unique_ptr<TQelCommandTable> table);
  // A new empty table added with AddTable; returns its index.
  int32_t CreateTable(std::string name, bool active);
  // Appends `entry` to the table called `tableName` and returns its index. Raises
  // ETableNotFound when there is no such table and EDuplicateCommand when the table already
  // holds the same keys; nothing is added then.
  int32_t AddCommand(std::string_view tableName, const CommandEntry& entry);
  void ClearTables() { tables_.clear(); }

  void ResetState();
  TProcessorState State() const { return state_; }
  uint8_t PendingKey() const { return pendingKey_; }
  uint8_t PendingShift() const { return pendingShift_; }

  // The command code for a key-down; never fails (a key without an entry is ccPlainKey).
  uint16_t Translate(const TKeyMessage& message);
  // Whether Translate would make a command of this key now, with the live modifiers: a
  // key of an entry of an active table, or any key while a sequence or a literal is
  // pending. Changes nothing. The window uses it to keep such keys from application-wide
  // shortcuts.
  bool Claims(uint16_t virtualKey) const;
  // Whether an active table makes a command, or the start of a sequence, of this key
  // pressed with these modifiers (sbShift, sbCtrl, sbAlt added up) when nothing is pending:
  // which keys the tables leave to menu shortcuts. Changes nothing.
  bool ClaimsAtRest(uint16_t virtualKey, uint8_t shift) const;

  // Reads a table from its text file and adds it; returns its index. Nothing is added when
  // reading fails, and the error passes on.
  virtual int32_t LoadTableFromFile(const std::string& path);
  // Writes the table called `tableName` to its text file; does nothing when there is none.
  virtual void SaveTableToFile(std::string_view tableName, const std::string& path);

 private:
  // What Translate does with a key: the code, the state after it, and whether the key
  // starts a sequence (and so becomes the pending key).
  struct TLookup {
    uint16_t Command;
    TProcessorState Next;
    bool StartsSequence;
  };
  TLookup Lookup(uint16_t key, uint8_t shift, TProcessorState state) const;

  std::vector<std::unique_ptr<TQelCommandTable>> tables_;
  TProcessorState state_ = TProcessorState::Idle;
  uint8_t pendingKey_ = 0;
  uint8_t pendingShift_ = 0;
};

}  // namespace zrv
