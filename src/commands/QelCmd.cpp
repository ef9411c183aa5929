#include "QelCmd.h"

#include <utility>

#include "FileAccess.h"
#include "Platform.h"
#include "QelErrors.h"
#include "QelMsgs.h"

namespace zrv {

namespace {

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The keys that only change how other keys are read. They never take part in a sequence,
// so a user may press and release them between the two keys of one.
bool IsModifierOrLockKey(uint16_t key) {
  switch (key) {
    case vkShift:
    case vkControl:
    case vkMenu:
    case vkCapital:
    case vkNumLock:
    case vkScroll:
      return true;
    default:
      return false;
  }
}

// The shift byte of the modifiers held right now; with no keyboard service, none is held.
uint8_t CurrentShift() {
  const IKeyboard* keyboard = Services().Keyboard;
  if (keyboard == nullptr) return sbNone;
  uint8_t shift = sbNone;
  if (keyboard->CtrlDown()) shift += sbCtrl;
  if (keyboard->ShiftDown()) shift += sbShift;
  if (keyboard->AltDown()) shift += sbAlt;
  return shift;
}

bool SecondShiftMatches(uint8_t entryShift, uint8_t shift) {
  return entryShift == shift ||
         (entryShift == sbNoneOrCtrl && (shift == sbNone || shift == sbCtrl));
}

// --- The table text file ---

// Classic text-file reading reported its failures with these numbers and texts; a table file
// that cannot be read is reported the same way as any other unreadable text file.
constexpr int32_t kReadBeyondEof = 100;
constexpr int32_t kInvalidNumericInput = 106;

[[noreturn]] void ThrowInvalidNumber(int32_t lineNumber, std::string_view detail = {}) {
  std::string message = "Invalid numeric input in line " + std::to_string(lineNumber);
  if (!detail.empty()) message.append(": ").append(detail);
  throw EInOutError(std::move(message), kInvalidNumericInput);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Cuts the next line (without its CR LF, LF or CR end) off `text`; false at the end.
bool NextLine(std::string_view& text, std::string_view& line) {
  if (text.empty()) return false;
  const size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    line = text;
    text = {};
    return true;
  }
  line = text.substr(0, end);
  size_t next = end + 1;
  if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  text.remove_prefix(next);
  return true;
}

// The next white-space separated word of `line`; empty when none is left.
std::string_view NextWord(std::string_view& line) {
  size_t from = 0;
  while (from < line.size() && IsBlank(line[from]))
    ++from;
  size_t to = from;
  while (to < line.size() && !IsBlank(line[to]))
    ++to;
  const std::string_view word = line.substr(from, to - from);
  line.remove_prefix(to);
  return word;
}

// A decimal integer in [0, max], optionally signed; the whole word must be the number.
uint32_t ParseField(std::string_view word, uint32_t max, int32_t lineNumber) {
  size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  if (i == word.size()) ThrowInvalidNumber(lineNumber);
  uint64_t value = 0;
  for (; i < word.size(); ++i) {
    if (!IsDigit(word[i])) ThrowInvalidNumber(lineNumber);
    // Saturate: anything this large is out of range anyway.
    if (value <= 0xFFFFFFFFu) value = value * 10 + static_cast<uint64_t>(word[i] - '0');
  }
  if (value > max || (negative && value != 0)) {
    ThrowInvalidNumber(lineNumber,
                       std::string(word) + " is out of range 0.." + std::to_string(max));
  }
  return static_cast<uint32_t>(value);
}

// What a temporary name of a table being written holds after the table file's name.
constexpr std::string_view kTableTempMark = ".tbl-";

std::string ReadTableFile(const std::string& path) {
  TFileBytes file = ReadWholeFile(path);
  if (file.Error != 0) throw EInOutError::FromErrno(file.Error);
  return std::move(file.Bytes);
}

// A table file holds either its old text or the whole new one, never a part: a full disk
// leaves the old table in place.
void WriteTableFile(const std::string& path, std::string_view data) {
  if (const int error = WriteFileThroughTemp(path, data, kTableTempMark); error != 0)
    throw EInOutError::FromErrno(error);
}

}  // namespace

bool SameTableName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// --- TQelCommandTable ---

TQelCommandTable::TQelCommandTable()
    : TQelCommandTable(std::string(LoadMessage(msgTableUnknown)), true) {}

TQelCommandTable::TQelCommandTable(std::string name, bool active)
    : isActive_(active), tableName_(std::move(name)) {}

CommandEntry TQelCommandTable::GetEntry(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(index);
  return entries_[static_cast<size_t>(index)];
}

int32_t TQelCommandTable::AddEntry(const CommandEntry& entry) {
  entries_.push_back(entry);
  return Count() - 1;
}

void TQelCommandTable::InsertEntry(int32_t index, const CommandEntry& entry) {
  if (index < 0 || index > Count()) throw EListError(index);
  entries_.insert(entries_.begin() + index, entry);
}

void TQelCommandTable::DeleteEntry(int32_t index) {
  if (index < 0 || index >= Count()) throw EListError(index);
  entries_.erase(entries_.begin() + index);
}

void TQelCommandTable::ReplaceEntry(int32_t index, const CommandEntry& entry) {
  if (index < 0 || index >= Count()) throw EListError(index);
  entries_[static_cast<size_t>(index)] = entry;
}

int32_t TQelCommandTable::IndexOfKeys(const CommandEntry& entry) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (SameKeys(entries_[i], entry)) return static_cast<int32_t>(i);
  return -1;
}

void TQelCommandTable::LoadFromFile(const std::string& path) {
  // Parsed aside first, so that a bad file leaves this table as it was.
  TQelCommandTable loaded = ParseTableText(ReadTableFile(path));
  tableName_ = std::move(loaded.tableName_);
  entries_ = std::move(loaded.entries_);
}

void TQelCommandTable::SaveToFile(const std::string& path) const {
  WriteTableFile(path, FormatTableText(*this));
}

std::string FormatTableText(const TQelCommandTable& table) {
  std::string text = table.TableName();
  text += "\r\n";
  char line[32];
  for (const CommandEntry& e : table.Entries()) {
    const int n = std::snprintf(line, sizeof line, "%4u%4u%4u%4u%6u\r\n", unsigned{e.Key1},
                                unsigned{e.Shift1}, unsigned{e.Key2}, unsigned{e.Shift2},
                                unsigned{e.Command});
    text.append(line, static_cast<size_t>(n));
  }
  return text;
}

TQelCommandTable ParseTableText(std::string_view text) {
  std::string_view line;
  if (!NextLine(text, line)) throw EInOutError("Read beyond end of file", kReadBeyondEof);
  TQelCommandTable table(std::string(line), true);
  int32_t lineNumber = 1;
  while (NextLine(text, line)) {
    ++lineNumber;
    std::string_view rest = line;
    std::string_view word = NextWord(rest);
    // A blank line holds no entry; one at the end is what an editor often leaves there.
    if (word.empty()) continue;
    uint32_t fields[5];
    for (int i = 0; i < 5; ++i) {
      if (i > 0) word = NextWord(rest);
      if (word.empty()) ThrowInvalidNumber(lineNumber);
      fields[i] = ParseField(word, i < 4 ? 0xFFu : 0xFFFFu, lineNumber);
    }
    // Whatever follows the fifth number is not read, as in files written by hand with notes.
    table.AddEntry(CommandEntry{static_cast<uint8_t>(fields[0]), static_cast<uint8_t>(fields[1]),
                                static_cast<uint8_t>(fields[2]), static_cast<uint8_t>(fields[3]),
                                static_cast<uint16_t>(fields[4])});
  }
  return table;
}

// --- TQelCommandProcessor ---

TQelCommandProcessor::TQelCommandProcessor() {
  struct TBuiltIn {
    int32_t NameMessage;
    bool Active;
    std::span<const CommandEntry> Rows;
  };
  const TBuiltIn builtIns[] = {
      {msgTableDefault, true, DefaultCommandRows()},
      {msgTableWordStar, false, WordStarCommandRows()},
      {msgTableGrid, false, GridCommandRows()},
  };
  for (const TBuiltIn& b : builtIns) {
    const std::string name(LoadMessage(b.NameMessage));
    CreateTable(name, b.Active);
    for (const CommandEntry& row : b.Rows)
      AddCommand(name, row);
  }
  ResetState();
}

TQelCommandProcessor::~TQelCommandProcessor() = default;

TQelCommandTable& TQelCommandProcessor::GetTable(int32_t index) {
  if (index < 0 || index >= Count()) throw EListError(index);
  return *tables_[static_cast<size_t>(index)];
}

const TQelCommandTable& TQelCommandProcessor::GetTable(int32_t index) const {
  return const_cast<TQelCommandProcessor*>(this)->GetTable(index);
}

TQelCommandTable* TQelCommandProcessor::FindTable(std::string_view name) {
  for (const auto& table : tables_)
    if (SameTableName(table->TableName(), name)) return table.get();
  return nullptr;
}

const TQelCommandTable* TQelCommandProcessor::FindTable(std::string_view name) const {
  return const_cast<TQelCommandProcessor*>(this)->FindTable(name);
}

void TQelCommandProcessor::AddTable(std::unique_ptr<TQelCommandTable> table) {
  if (!table) return;
  std::string base = table->TableName();
  while (base.size() >= 2 && IsDigit(base.back()))
    base.pop_back();
  if (FindTable(base) != nullptr) {
    for (uint64_t n = 1;; ++n) {
      std::string candidate = base + std::to_string(n);
      if (FindTable(candidate) == nullptr) {
        table->SetTableName(std::move(candidate));
        break;
      }
    }
  }
  tables_.push_back(std::move(table));
}

int32_t TQelCommandProcessor::CreateTable(std::string name, bool active) {
  AddTable(std::make_unique<TQelCommandTable>(std::move(name), active));
  return Count() - 1;
}

int32_t TQelCommandProcessor::AddCommand(std::string_view tableName, const CommandEntry& entry) {
  TQelCommandTable* table = FindTable(tableName);
  if (table == nullptr) throw ETableNotFound();
  if (table->IndexOfKeys(entry) >= 0) throw EDuplicateCommand();
  return table->AddEntry(entry);
}

void TQelCommandProcessor::ResetState() {
  state_ = TProcessorState::Idle;
  pendingKey_ = 0;
  pendingShift_ = 0;
}

TQelCommandProcessor::TLookup TQelCommandProcessor::Lookup(uint16_t key, uint8_t shift,
                                                          TProcessorState state) const {
  if (IsModifierOrLockKey(key))
    return {state == TProcessorState::AwaitingSecondKey ? uint16_t{ccSequencePending}
                                                        : uint16_t{ccPlainKey},
            state, false};
  if (state == TProcessorState::LiteralNext) return {ccPlainKey, TProcessorState::Idle, false};
  // Which kind of entry matches is decided by the state on arrival: an entry that matches
  // with command 0 yields nothing from its table and the search goes on in the same way.
  const bool secondKey = state == TProcessorState::AwaitingSecondKey;
  for (const auto& table : tables_) {
    if (!table->IsActive()) continue;
    for (const CommandEntry& e : table->Entries()) {
      if (secondKey) {
        if (e.Key1 != pendingKey_ || e.Shift1 != pendingShift_ || e.Key2 != key ||
            !SecondShiftMatches(e.Shift2, shift))
          continue;
      } else {
        if (e.Key1 != key || e.Shift1 != shift) continue;
        if (e.Key2 != 0) return {ccSequencePending, TProcessorState::AwaitingSecondKey, true};
      }
      if (e.Command == ccNone) break;  // the first match ends this table's search
      return {e.Command,
              e.Command == ccCtrlChar ? TProcessorState::LiteralNext : TProcessorState::Idle,
              false};
    }
  }
  return {secondKey ? uint16_t{ccSequenceFailed} : uint16_t{ccPlainKey}, TProcessorState::Idle,
          false};
}

uint16_t TQelCommandProcessor::Translate(const TKeyMessage& message) {
  const uint16_t key = message.VirtualKey;
  const TLookup found = Lookup(key, CurrentShift(), state_);
  state_ = found.Next;
  if (found.StartsSequence) {
    pendingKey_ = static_cast<uint8_t>(key);
    pendingShift_ = CurrentShift();
  }
  return found.Command;
}

bool TQelCommandProcessor::Claims(uint16_t virtualKey) const {
  if (IsModifierOrLockKey(virtualKey)) return false;
  // The second key of a sequence, or the key after a literal-next command, is ours
  // whatever it is.
  if (state_ != TProcessorState::Idle) return true;
  return Lookup(virtualKey, CurrentShift(), state_).Command != ccPlainKey;
}

bool TQelCommandProcessor::ClaimsAtRest(uint16_t virtualKey, uint8_t shift) const {
  if (IsModifierOrLockKey(virtualKey)) return false;
  return Lookup(virtualKey, shift, TProcessorState::Idle).Command != ccPlainKey;
}

int32_t TQelCommandProcessor::LoadTableFromFile(const std::string& path) {
  auto table = std::make_unique<TQelCommandTable>();
  table->LoadFromFile(path);
  AddTable(std::move(table));
  return Count() - 1;
}

void TQelCommandProcessor::SaveTableToFile(std::string_view tableName, const std::string& path) {
  if (const TQelCommandTable* table = FindTable(tableName)) table->SaveToFile(path);
}

}  // namespace zrv
