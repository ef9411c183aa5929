// Command tables, the processor's key translation, table names and the table text file.
#include "QelCmd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "FakeKeyboard.h"
#include "QelErrors.h"

namespace zrv {
namespace {

namespace fs = std::filesystem;
using State = TProcessorState;
using Entries = std::vector<CommandEntry>;

// This copies a span of built-in rows into a vector, so it can be compared with Entries() using ==
// and printed by gtest.
Entries Rows(std::span<const CommandEntry> rows) {
  return Entries(rows.begin(), rows.end());
}

// The message of the exception `action` raises, or "(nothing raised)".
template <typename Exception, typename Action>
std::string MessageOf(Action action) {
  // Only Exception and the classes derived from it are caught here. Any other exception leaves the
  // test as a failure, and a call that raises nothing returns the sentinel text.
  try {
    action();
  } catch (const Exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// --- The fresh processor and the built-in tables ---

TEST(QelCmdProcessor, StartsWithTheThreeBuiltInTablesOfWhichOnlyDefaultIsActive) {
  TQelCommandProcessor p;
  ASSERT_EQ(p.Count(), 3);
  struct TExpected {
    const char* Name;
    bool Active;
    int32_t Count;
    std::span<const CommandEntry> Rows;
  };
  // The counts sum to 66 + 44 + 38 = 148, and only Default starts active.
  const TExpected expected[] = {{"Default", true, 66, DefaultCommandRows()},
                                {"WordStar", false, 44, WordStarCommandRows()},
                                {"Grid", false, 38, GridCommandRows()}};
  int32_t total = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const TQelCommandTable& t = p.GetTable(i);
    EXPECT_EQ(t.TableName(), expected[i].Name);
    EXPECT_EQ(t.IsActive(), expected[i].Active) << t.TableName();
    EXPECT_EQ(t.Count(), expected[i].Count) << t.TableName();
    // Each built-in table holds exactly its rows, in their order.
    EXPECT_EQ(t.Entries(), Rows(expected[i].Rows)) << t.TableName();
    total += t.Count();
  }
  EXPECT_EQ(total, 148);
  EXPECT_EQ(p.State(), State::Idle);
  // An index outside 0..2 raises EListError with the index in the text, negative indexes included.
  EXPECT_EQ(MessageOf<EListError>([&] { p.GetTable(3); }), "List index out of bounds (3)");
  EXPECT_EQ(MessageOf<EListError>([&] { p.GetTable(-1); }), "List index out of bounds (-1)");
}

// Lookup by name ignores letter case but not length, so "Default1" and "Defaul" find nothing.
// "(Unknown)", the name of an unnamed table, is not a built-in name either.
TEST(QelCmdBuiltIn, TablesAreFoundByNameWithoutRegardToLetterCase) {
  const struct {
    const char* Name;
    std::span<const CommandEntry> Rows;
  } cases[] = {
      {"Default", DefaultCommandRows()},
      {"DEFAULT", DefaultCommandRows()},
      {"wordstar", WordStarCommandRows()},
      {"WordStar", WordStarCommandRows()},
      {"gRID", GridCommandRows()},
      {"Default1", {}},
      {"Defaul", {}},
      {"", {}},
      {"(Unknown)", {}},
  };
  for (const auto& c : cases) {
    const auto rows = BuiltInCommandRows(c.Name);
    // Comparing data() shows that the result points into the same rows DefaultCommandRows() gives,
    // not into a copy of them.
    EXPECT_EQ(rows.data(), c.Rows.data()) << c.Name;
    EXPECT_EQ(rows.size(), c.Rows.size()) << c.Name;
  }
}

// A few rows whose stored values other programs rely on, read back through the key
// sequence value under which they are stored.
TEST(QelCmdBuiltIn, KeySequenceValuesOfSampleRows) {
  // KeySequence packs Key, Shift, Key2 and Shift2 into bytes 0 to 3 of an int32. For example,
  // Ctrl+Left is 37 + 4 * 256 = 1061.
  const struct {
    std::span<const CommandEntry> Rows;
    int Row;  // 1-based
    // A Shift2 byte of 128 sets the sign bit. WordStar row 11 (81, 4, 83, 128) packs to 81 + 1024
    // + 83 * 65536 + 128 * 16777216 = 2152924241, which as an int32 is 2152924241 − 4294967296 =
    // -2142043055. The file test writes the same row as "81 4 83 128 42".
    int32_t Sequence;
    uint16_t Command;
  } cases[] = {
      {DefaultCommandRows(), 3, 37 + 4 * 256, ccWordLeft},  // Ctrl+Left
      {DefaultCommandRows(), 13, 90 + 4 * 256, ccUndo},     // Ctrl+Z
      {DefaultCommandRows(), 64, 57 + 6 * 256, ccSetMarker9},
      {WordStarCommandRows(), 11, -2142043055, ccHome},  // Ctrl+Q, (Ctrl+)S
      {WordStarCommandRows(), 40, static_cast<int32_t>(0x80390000u + 75 + 4 * 256), ccSetMarker9},
      {DefaultCommandRows(), 65, 221 + 4 * 256, ccMatchBrace},                     // Ctrl+]
      {WordStarCommandRows(), 44, 81 + 4 * 256 + 221 * 65536 + 2 * 16777216, ccExtMatchBrace},
      {GridCommandRows(), 38, 113, ccTableEdit},  // F2
  };
  for (const auto& c : cases) {
    // Row is counted from 1, so one is subtracted to get the index.
    const CommandEntry& e = c.Rows[static_cast<size_t>(c.Row - 1)];
    EXPECT_EQ(KeySequence(e), c.Sequence) << "row " << c.Row;
    EXPECT_EQ(e.Command, c.Command) << "row " << c.Row;
    // EntryFromSequence must undo KeySequence, giving back the same four keys and the command.
    EXPECT_EQ(EntryFromSequence(c.Sequence, c.Command), e) << "row " << c.Row;
  }
}

// --- Translation ---

enum class TSetup {
  FreshProcessor,       // Default active, WordStar and Grid inactive
  FreshWithWordStarOn,  // the same with WordStar switched on (searched after Default)
  MainFormWordStarOn,   // WordStar then Default, both active
  MainFormWordStarOff,  // WordStar (inactive) then Default
  Custom,               // two small tables, see below
};

// Translate searches the active tables in list order, so the order set up here decides which
// meaning wins. ClearTables drops the three built-in tables so the main-form setups can put
// WordStar ahead of Default. Custom is built so that each rule of the search has one key to show
// it.
void Arrange(TQelCommandProcessor& p, TSetup setup) {
  switch (setup) {
    case TSetup::FreshProcessor:
      return;
    case TSetup::FreshWithWordStarOn:
      // WordStar is table 1 of a fresh processor, after Default, so where both tables have a key,
      // Default's meaning is found first.
      p.FindTable("WordStar")->SetIsActive(true);
      return;
    case TSetup::MainFormWordStarOn:
    case TSetup::MainFormWordStarOff:
      p.ClearTables();
      // The second argument of CreateTable sets the table's switch, so this setup differs from the
      // other main-form setup only in whether WordStar is active.
      p.CreateTable("WordStar", setup == TSetup::MainFormWordStarOn);
      for (const CommandEntry& e : WordStarCommandRows())
        p.AddCommand("WordStar", e);
      p.CreateTable("Default", true);
      for (const CommandEntry& e : DefaultCommandRows())
        p.AddCommand("Default", e);
      return;
    case TSetup::Custom:
      p.ClearTables();
      p.CreateTable("First", true);
      p.CreateTable("Off", false);
      p.CreateTable("Second", true);
      for (const CommandEntry& e :
           {CommandEntry{'J', sbCtrl, 0, 0, ccNone}, CommandEntry{'K', sbCtrl, 0, 0, ccDel},
            CommandEntry{'K', sbCtrl, '1', 0, ccUndo}, CommandEntry{'M', sbCtrl, '1', 0, ccNone}})
        p.AddCommand("First", e);
      // Entries hidden by the first match above: its command 0 ends this table's search.
      p.FindTable("First")->AddEntry(CommandEntry{'J', sbCtrl, 0, 0, ccCut});
      // These go through the table's own AddEntry, which does not check for duplicates; AddCommand
      // would raise EDuplicateCommand because First already holds these keys.
      p.FindTable("First")->AddEntry(CommandEntry{'M', sbCtrl, '1', 0, ccUndo});
      // Off is inactive, so its Ctrl+J never answers, and the Ctrl+J case reaches Second's ccTab.
      p.AddCommand("Off", CommandEntry{'J', sbCtrl, 0, 0, ccCut});
      for (const CommandEntry& e :
           {CommandEntry{'J', sbCtrl, 0, 0, ccTab}, CommandEntry{'M', sbCtrl, '1', 0, ccRedo},
            CommandEntry{'M', sbCtrl, '2', sbShift, ccUserFirst + 5}})
        p.AddCommand("Second", e);
      return;
  }
}

// Result is what Translate returns for the key, and After is the processor's state once it has
// returned.
struct TStep {
  uint16_t Key;
  uint8_t Shift;  // the modifiers held while the key goes down
  uint16_t Result;
  State After;
};

struct TSequenceCase {
  const char* Name;
  TSetup Setup;
  std::vector<TStep> Steps;
};

// Short names for the modifier bits keep the rows of steps readable; they are combined with |, as
// in C | S.
constexpr uint8_t C = sbCtrl;
constexpr uint8_t S = sbShift;
constexpr uint8_t A = sbAlt;
constexpr State kIdle = State::Idle;
constexpr State kAwaiting = State::AwaitingSecondKey;
constexpr State kLiteral = State::LiteralNext;

// The case list is built once, on the first call, and kept as a static local.
const std::vector<TSequenceCase>& SequenceCases() {
  // These cases show that a pending sequence survives modifier and lock keys pressed alone; that
  // Ctrl+P answers ccCtrlChar and then returns the next real key as ccPlainKey, with a lone
  // modifier not ending the literal state; and that a second key held with the wrong modifiers
  // gives ccSequenceFailed and drops back to Idle.
  static const std::vector<TSequenceCase> cases = {
      {"Ctrl+Q is no command with Default alone",
       TSetup::FreshProcessor,
       {{'Q', C, ccPlainKey, kIdle}}},
      {"Ctrl+Q then S",
       TSetup::FreshWithWordStarOn,
       {{'Q', C, ccSequencePending, kAwaiting}, {'S', 0, ccHome, kIdle}}},
      {"Ctrl+Q then Ctrl+S",
       TSetup::FreshWithWordStarOn,
       {{'Q', C, ccSequencePending, kAwaiting}, {'S', C, ccHome, kIdle}}},
      {"Ctrl+Q then Shift+S fails, and S is plain again",
       TSetup::FreshWithWordStarOn,
       {{'Q', C, ccSequencePending, kAwaiting},
        {'S', S, ccSequenceFailed, kIdle},
        {'S', 0, ccPlainKey, kIdle}}},
      {"Ctrl+Q then Alt+S or Ctrl+Shift+S fail",
       TSetup::MainFormWordStarOn,
       {{'Q', C, ccSequencePending, kAwaiting},
        {'S', A, ccSequenceFailed, kIdle},
        {'Q', C, ccSequencePending, kAwaiting},
        {'S', C | S, ccSequenceFailed, kIdle}}},
      {"Shift alone between the keys keeps the sequence",
       TSetup::FreshWithWordStarOn,
       {{'Q', C, ccSequencePending, kAwaiting},
        {vkShift, S, ccSequencePending, kAwaiting},
        {'S', 0, ccHome, kIdle}}},
      {"S still held with Shift after Shift alone fails",
       TSetup::FreshWithWordStarOn,
       {{'Q', C, ccSequencePending, kAwaiting},
        {vkShift, S, ccSequencePending, kAwaiting},
        {'S', S, ccSequenceFailed, kIdle}}},
      {"lock keys keep the sequence too",
       TSetup::MainFormWordStarOn,
       {{'Q', C, ccSequencePending, kAwaiting},
        {vkCapital, 0, ccSequencePending, kAwaiting},
        {vkNumLock, 0, ccSequencePending, kAwaiting},
        {vkScroll, 0, ccSequencePending, kAwaiting},
        {vkMenu, A, ccSequencePending, kAwaiting},
        {vkControl, C, ccSequencePending, kAwaiting},
        {'D', C, ccEnd, kIdle}}},
      {"modifier and lock keys alone are plain",
       TSetup::FreshProcessor,
       {{vkShift, S, ccPlainKey, kIdle},
        {vkControl, C, ccPlainKey, kIdle},
        {vkMenu, A, ccPlainKey, kIdle},
        {vkCapital, 0, ccPlainKey, kIdle},
        {vkNumLock, 0, ccPlainKey, kIdle},
        {vkScroll, 0, ccPlainKey, kIdle}}},
      {"WordStar ahead of Default takes Ctrl+C, X, V, Z",
       TSetup::MainFormWordStarOn,
       {{'C', C, ccNextPage, kIdle},
        {'X', C, ccDown, kIdle},
        {'V', C, ccIns, kIdle},
        {'Z', C, ccScrollDown, kIdle},
        {vkLeft, 0, ccLeft, kIdle},
        {'5', C, ccGotoMarker5, kIdle}}},
      {"WordStar switched off leaves Default's meanings",
       TSetup::MainFormWordStarOff,
       {{'C', C, ccCopy, kIdle}, {'Q', C, ccPlainKey, kIdle}, {'Z', C, ccUndo, kIdle}}},
      {"Default ahead of WordStar keeps Ctrl+C",
       TSetup::FreshWithWordStarOn,
       {{'C', C, ccCopy, kIdle}, {'A', C, ccWordLeft, kIdle}}},
      {"Ctrl+P passes the next key through whatever it is",
       TSetup::MainFormWordStarOn,
       {{'P', C, ccCtrlChar, kLiteral},
        {vkControl, C, ccPlainKey, kLiteral},
        {'Q', C, ccPlainKey, kIdle},
        {'Q', C, ccSequencePending, kAwaiting},
        {'L', 0, ccRestore, kIdle},
        {'P', C, ccCtrlChar, kLiteral},
        {vkLeft, 0, ccPlainKey, kIdle},
        {vkLeft, 0, ccLeft, kIdle}}},
      {"markers of the main form",
       TSetup::MainFormWordStarOn,
       {{'Q', C, ccSequencePending, kAwaiting},
        {'5', 0, ccGotoMarker5, kIdle},
        {'K', C, ccSequencePending, kAwaiting},
        {'5', C, ccSetMarker5, kIdle},
        {'5', C | S, ccSetMarker5, kIdle}}},
      {"Default's own keys",
       TSetup::FreshProcessor,
       {{'Z', C | S, ccRedo, kIdle},
        {'Z', C, ccUndo, kIdle},
        {vkBack, S, ccBack, kIdle},
        {vkBack, 0, ccBack, kIdle},
        {vkBack, A, ccRestore, kIdle},
        {'A', 0, ccPlainKey, kIdle},
        {vkReturn, 0, ccPlainKey, kIdle},
        {vkReturn, C, ccNewLine, kIdle}}},
      {"a table whose first match has command 0 leaves the key to the next table",
       TSetup::Custom,
       {{'J', C, ccTab, kIdle}}},
      {"a single-key entry hides a later two-key entry with the same first key",
       TSetup::Custom,
       {{'K', C, ccDel, kIdle}, {'1', 0, ccPlainKey, kIdle}}},
      {"a sequence is completed by a later table, and user codes pass",
       TSetup::Custom,
       {{'M', C, ccSequencePending, kAwaiting},
        {'1', 0, ccRedo, kIdle},
        {'M', C, ccSequencePending, kAwaiting},
        {'2', S, ccUserFirst + 5, kIdle},
        {'M', C, ccSequencePending, kAwaiting},
        {'2', 0, ccSequenceFailed, kIdle}}},
  };
  return cases;
}

// Translate reads the held modifiers from the installed keyboard service, because the message
// carries only the key. Each case gets a fresh processor, so no pending state carries over from
// one case to the next.
TEST(QelCmdTranslate, KeySequences) {
  test::TFakeKeyboard keyboard;
  test::TInstalledKeyboard installed(keyboard);
  for (const TSequenceCase& c : SequenceCases()) {
    SCOPED_TRACE(c.Name);
    TQelCommandProcessor p;
    Arrange(p, c.Setup);
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      const TStep& step = c.Steps[i];
      // The step's Shift byte is split into the three flags the fake keyboard takes.
      keyboard.SetModifiers(step.Shift & sbShift, step.Shift & sbCtrl, step.Shift & sbAlt);
      EXPECT_EQ(p.Translate(TKeyMessage{step.Key}), step.Result) << "step " << i + 1;
      EXPECT_EQ(p.State(), step.After) << "step " << i + 1;
    }
  }
}

// While a sequence waits, the first key and its modifiers are kept. ResetState clears both and
// returns to Idle, so a '5' pressed afterwards is plain instead of finishing Ctrl+K 5.
TEST(QelCmdTranslate, PendingKeyAndShiftAreRemembered) {
  test::TFakeKeyboard keyboard;
  test::TInstalledKeyboard installed(keyboard);
  TQelCommandProcessor p;
  Arrange(p, TSetup::MainFormWordStarOn);
  keyboard.SetCtrl(true);
  ASSERT_EQ(p.Translate(TKeyMessage{'K'}), ccSequencePending);
  EXPECT_EQ(p.PendingKey(), 'K');
  EXPECT_EQ(p.PendingShift(), sbCtrl);
  p.ResetState();
  EXPECT_EQ(p.State(), State::Idle);
  EXPECT_EQ(p.PendingKey(), 0);
  EXPECT_EQ(p.PendingShift(), 0);
  keyboard.SetCtrl(false);
  EXPECT_EQ(p.Translate(TKeyMessage{'5'}), ccPlainKey);  // the sequence is gone
}

TEST(QelCmdTranslate, WithoutAKeyboardServiceNoModifierIsHeld) {
  test::TFakeKeyboard keyboard;
  keyboard.SetModifiers(true, true, true);
  test::TInstalledKeyboard installed(keyboard);
  // With no keyboard service every modifier counts as up, even though the fake keyboard holds all
  // three. vkLeft therefore still gives ccLeft, and 'Z' is a plain key, not Undo.
  Services().Keyboard = nullptr;  // the guard puts the previous keyboard back
  TQelCommandProcessor p;
  EXPECT_EQ(p.Translate(TKeyMessage{vkLeft}), ccLeft);
  EXPECT_EQ(p.Translate(TKeyMessage{'Z'}), ccPlainKey);
}

// Which keys the tables leave to menu shortcuts: asked with given modifiers, whatever the
// keyboard holds and whatever sequence is pending.
TEST(QelCmdProcessor, ClaimsAtRestAsksTheActiveTablesOnly) {
  // ClaimsAtRest takes the modifiers as arguments and ignores an inactive table, so in the first
  // setup only Default answers.
  test::TFakeKeyboard keyboard;
  test::TInstalledKeyboard installed(keyboard);
  struct TCase {
    uint16_t Key;
    uint8_t Shift;
    bool Default, WordStar;
  };
  const TCase cases[] = {
      {'S', sbCtrl, false, true},            // WordStar: character left
      {'K', sbCtrl, false, true},            // WordStar: starts a block sequence
      {'Z', sbCtrl, true, true},             // Undo in the default table
      {'S', sbNone, false, false},           // a plain letter is typed, not claimed
      {'N', sbCtrl | sbShift, false, false}, // no table has it
      {vkShift, sbShift, false, false},      // a modifier on its own never is
  };
  for (const TSetup setup : {TSetup::MainFormWordStarOff, TSetup::MainFormWordStarOn}) {
    TQelCommandProcessor p;
    Arrange(p, setup);
    const bool wordStar = setup == TSetup::MainFormWordStarOn;
    // A pending sequence and held modifiers change nothing of the answer.
    keyboard.SetModifiers(true, true, true);
    if (wordStar) {
      keyboard.SetModifiers(false, true, false);
      ASSERT_EQ(p.Translate(TKeyMessage{'Q'}), ccSequencePending);
    }
    for (const TCase& c : cases)
      EXPECT_EQ(p.ClaimsAtRest(c.Key, c.Shift), wordStar ? c.WordStar : c.Default)
          << "key " << c.Key << " shift " << int(c.Shift) << (wordStar ? " WordStar" : "");
  }
}

// --- Table names ---

TEST(QelCmdProcessor, AddedTablesGetUniqueNames) {
  // When the added name is taken, its base, the name without its trailing digits ("X7" gives "X"),
  // is numbered from 1. For example, with Default and Default1 both taken, adding "Default" gives
  // Default2. When the base is free, the name is kept as given. Names are compared without regard
  // to case, and the added name keeps its own case.
  const struct {
    std::vector<const char*> Existing;
    const char* Added;
    const char* Expected;
  } cases[] = {
      {{"Default"}, "Default", "Default1"},
      {{"Default", "Default1"}, "Default1", "Default2"},
      {{"Default", "Default1"}, "Default", "Default2"},
      {{"WordStar"}, "wordstar", "wordstar1"},
      {{"X"}, "X7", "X1"},                     // the base is taken, so the number starts again at 1
      {{"Default1"}, "Default1", "Default1"},  // the base is free: the name stays
      {{}, "Default1", "Default1"},
      {{"5"}, "5", "51"},  // a one-character name is its own base
      {{"Default"}, "Other", "Other"},
  };
  for (const auto& c : cases) {
    TQelCommandProcessor p;
    p.ClearTables();
    for (const char* name : c.Existing)
      p.CreateTable(name, true);
    const int32_t index = p.CreateTable(c.Added, false);
    // A new table is appended, so its index equals the number of tables already there.
    EXPECT_EQ(index, static_cast<int32_t>(c.Existing.size()));
    EXPECT_EQ(p.GetTable(index).TableName(), c.Expected) << c.Added;
    EXPECT_FALSE(p.GetTable(index).IsActive());
  }

  // A fresh processor holds Default, WordStar and Grid at indexes 0 to 2, so the new table gets
  // index 3. FindTable returns the same object GetTable(1) gives, and null for an unknown name.
  TQelCommandProcessor fresh;
  EXPECT_EQ(fresh.CreateTable("WordStar", true), 3);
  EXPECT_EQ(fresh.GetTable(3).TableName(), "WordStar1");
  EXPECT_EQ(fresh.FindTable("wordSTAR"), &fresh.GetTable(1));
  EXPECT_EQ(fresh.FindTable("WordStar2"), nullptr);
}

// ctrlZ has the same keys as Default's row 13 but a different command, so the duplicate check
// compares keys only. Neither failed call changes Default's 66 rows.
TEST(QelCmdProcessor, AddCommandRefusesUnknownTablesAndDuplicateKeys) {
  TQelCommandProcessor p;
  const CommandEntry ctrlZ{'Z', sbCtrl, 0, 0, ccDelLine};  // keys of Default's row 13
  EXPECT_EQ(MessageOf<ETableNotFound>([&] { p.AddCommand("Nowhere", ctrlZ); }),
            "Command table not found or command table index out of range");
  EXPECT_EQ(MessageOf<EDuplicateCommand>([&] { p.AddCommand("Default", ctrlZ); }),
            "Duplicate command found while adding a new command to the table");
  EXPECT_EQ(p.GetTable(0).Count(), 66);

  // The same keys in another table, and new keys through a differently cased name.
  EXPECT_EQ(p.AddCommand("Grid", CommandEntry{'Z', sbCtrl, 'Z', 0, ccDelLine}), 38);
  const CommandEntry ctrlY{'Y', sbCtrl, 0, 0, ccDelLine};
  // "default" finds Default, and the entry is appended after its 66 rows, at index 66.
  EXPECT_EQ(p.AddCommand("default", ctrlY), 66);
  EXPECT_EQ(p.GetTable(0).GetEntry(66), ctrlY);
}

// --- Table entries ---

TEST(QelCmdTable, EntriesAreEditedByIndexAndFoundByKeys) {
  // A table built without arguments is named "(Unknown)" and starts active.
  TQelCommandTable t;
  EXPECT_EQ(t.TableName(), "(Unknown)");
  EXPECT_TRUE(t.IsActive());
  const CommandEntry a{vkLeft, 0, 0, 0, ccLeft}, b{vkRight, 0, 0, 0, ccRight},
      c{'Q', sbCtrl, 'S', sbNoneOrCtrl, ccHome}, d{'Q', sbCtrl, 'S', 0, ccEnd};
  EXPECT_EQ(t.AddEntry(a), 0);
  EXPECT_EQ(t.AddEntry(a), 1);  // no duplicate check at this level
  t.InsertEntry(1, b);
  // Inserting at Count() appends. One index past that raises EListError, as the next test shows.
  t.InsertEntry(3, c);  // at Count(): appends
  EXPECT_EQ(t.Entries(), (Entries{a, b, a, c}));
  // Only the four key fields are compared; the command is ignored.
  EXPECT_EQ(t.IndexOfKeys(CommandEntry{vkLeft, 0, 0, 0, ccUndo}), 0);  // commands not compared
  // d differs from c only in Shift2 (0 against sbNoneOrCtrl), so there is no match and the result
  // is -1.
  EXPECT_EQ(t.IndexOfKeys(d), -1);                                     // Shift2 differs
  t.ReplaceEntry(2, d);
  t.DeleteEntry(0);
  // Traced: {a,b,a,c} becomes {a,b,d,c} after replacing index 2, then {b,d,c} after deleting index
  // 0.
  EXPECT_EQ(t.Entries(), (Entries{b, d, c}));
  EXPECT_EQ(t.IndexOfKeys(d), 1);
  EXPECT_EQ(t.GetEntry(2), c);
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
}

TEST(QelCmdTable, IndexesOutsideTheListRaiseTheListError) {
  TQelCommandTable t("T", true);
  t.AddEntry(CommandEntry{vkLeft, 0, 0, 0, ccLeft});
  const CommandEntry e{vkRight, 0, 0, 0, ccRight};
  const struct {
    const char* Operation;
    int32_t Index;
    std::function<void()> Call;
  } cases[] = {
      {"GetEntry", 1, [&] { t.GetEntry(1); }},
      {"GetEntry", -1, [&] { t.GetEntry(-1); }},
      {"DeleteEntry", 1, [&] { t.DeleteEntry(1); }},
      {"ReplaceEntry", 1, [&] { t.ReplaceEntry(1, e); }},
      {"InsertEntry", 2, [&] { t.InsertEntry(2, e); }},
      {"InsertEntry", -1, [&] { t.InsertEntry(-1, e); }},
  };
  // GetEntry, DeleteEntry and ReplaceEntry accept 0 to Count()-1, while InsertEntry also accepts
  // Count(). With one entry, InsertEntry(2) fails where InsertEntry(1) would append.
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf<EListError>(c.Call),
              "List index out of bounds (" + std::to_string(c.Index) + ")")
        << c.Operation;
  }
  // Every failed call leaves the single entry in place.
  EXPECT_EQ(t.Entries(), (Entries{CommandEntry{vkLeft, 0, 0, 0, ccLeft}}));
}

// --- The table text file ---

class QelCmdFile : public ::testing::Test {
 protected:
  // The process id and the test name keep each test's folder apart from the others, and remove_all
  // first clears anything a previous run left behind.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("zrv-qelcmd-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const char* name) const { return (dir_ / name).string(); }
  // Both helpers use binary mode, so the CR LF line ends are written and read back exactly.
  void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

// The file starts with the name line, then each entry on its own line as four numbers
// right-aligned to width 4 and a command right-aligned to width 6, each line ending in CR LF. The
// row of 255s and 65535 shows that the widths hold the largest values.
TEST_F(QelCmdFile, EachEntryIsOneLineOfRightAlignedFields) {
  TQelCommandTable t("Mine", false);
  t.AddEntry(DefaultCommandRows()[2]);    // Ctrl+Left
  t.AddEntry(WordStarCommandRows()[10]);  // Ctrl+Q, (Ctrl+)S
  t.AddEntry(CommandEntry{255, 255, 255, 255, 65535});
  const std::string expected =
      "Mine\r\n"
      "  37   4   0   0    74\r\n"
      "  81   4  83 128    42\r\n"
      " 255 255 255 255 65535\r\n";
  EXPECT_EQ(FormatTableText(t), expected);
  const std::string path = PathOf("mine.tbl");
  t.SaveToFile(path);
  EXPECT_EQ(Read(path), expected);

  // Loading replaces the name and all the entries, so the earlier entry {1,0,0,0,1} is gone
  // afterwards.
  TQelCommandTable loaded("Before", false);
  loaded.AddEntry(CommandEntry{1, 0, 0, 0, 1});
  loaded.LoadFromFile(path);
  EXPECT_EQ(loaded.TableName(), "Mine");
  EXPECT_EQ(loaded.Entries(), t.Entries());
  EXPECT_FALSE(loaded.IsActive());  // loading does not touch the switch
}

// SaveTableToFile finds the table regardless of letter case. LoadTableFromFile appends the loaded
// table under a unique name and makes it active, even though the saved WordStar was inactive; the
// file holds only the name and the entries.
TEST_F(QelCmdFile, ProcessorSavesByNameAndLoadsAsANewTable) {
  TQelCommandProcessor p;
  const std::string path = PathOf("wordstar.tbl");
  p.SaveTableToFile("wordSTAR", path);
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(p.LoadTableFromFile(path), 3);
  const TQelCommandTable& loaded = p.GetTable(3);
  EXPECT_EQ(loaded.TableName(), "WordStar1");
  EXPECT_TRUE(loaded.IsActive());
  EXPECT_EQ(loaded.Entries(), Rows(WordStarCommandRows()));

  // An unknown table name writes no file and, as this test stands, raises nothing.
  const std::string nowhere = PathOf("none.tbl");
  p.SaveTableToFile("NoSuchTable", nowhere);
  EXPECT_FALSE(fs::exists(nowhere));
}

// The first line is always the name, kept exactly, even when empty or padded with spaces. The
// parser accepts LF, CR or CR LF line ends, skips blank lines, separates fields by spaces or tabs,
// allows a leading +, and ignores text after the fifth number.
TEST(QelCmdText, ReadsWhatPeopleWriteByHand) {
  const CommandEntry left{37, 4, 0, 0, 74}, home{81, 4, 83, 128, 42};
  const struct {
    const char* Why;
    std::string Text;
    const char* Name;
    Entries Expected;
  } cases[] = {
      {"no entries, no line end", "Empty", "Empty", {}},
      {"an empty name", "\r\n  37   4   0   0    74", "", {left}},
      {"LF line ends", "T\n37 4 0 0 74\n81 4 83 128 42\n", "T", {left, home}},
      {"CR line ends", "T\r37 4 0 0 74\r81 4 83 128 42", "T", {left, home}},
      {"blank lines and tabs", "T\r\n\r\n \t\r\n\t37\t4 0  0 +74 \r\n\r\n", "T", {left}},
      {"notes after the fifth number", "T\r\n37 4 0 0 74 Ctrl+Left, word left\r\n", "T", {left}},
      {"the name keeps its spaces", " My table \r\n81 4 83 128 42\r\n", " My table ", {home}},
  };
  for (const auto& c : cases) {
    const TQelCommandTable t = ParseTableText(c.Text);
    EXPECT_EQ(t.TableName(), c.Name) << c.Why;
    EXPECT_EQ(t.Entries(), c.Expected) << c.Why;
  }
}

const struct {
  const char* Text;
  const char* Message;
} kBadTexts[] = {
    {"", "Read beyond end of file"},
    {"T\r\n37 4 0 0\r\n", "Invalid numeric input in line 2"},
    {"T\r\n37 4 0 0 74\r\n37 4 0 0 x\r\n", "Invalid numeric input in line 3"},
    {"T\r\n37 4 0 0 74x\r\n", "Invalid numeric input in line 2"},
    {"T\r\n37 4 0 0 -\r\n", "Invalid numeric input in line 2"},
    {"T\r\n37 4 0\r\n0 74\r\n", "Invalid numeric input in line 2"},
    {"T\r\n\r\n256 0 0 0 1\r\n", "Invalid numeric input in line 3: 256 is out of range 0..255"},
    {"T\r\n1 2 3 -1 1\r\n", "Invalid numeric input in line 2: -1 is out of range 0..255"},
    {"T\r\n1 2 3 4 65536\r\n", "Invalid numeric input in line 2: 65536 is out of range 0..65535"},
    {"T\r\n1 2 3 4 99999999999999999999999\r\n",
     "Invalid numeric input in line 2: 99999999999999999999999 is out of range 0..65535"},
};

// Every unreadable text raises EInOutError with the line named.
TEST(QelCmdText, UnreadableTextsNameTheLine) {
  for (const auto& c : kBadTexts)
    EXPECT_EQ(MessageOf<EInOutError>([&] { ParseTableText(c.Text); }), c.Message) << c.Text;
}

// A failed load changes nothing: the table keeps its name and its entry, and the processor still
// has its 3 tables.
TEST_F(QelCmdFile, ABadFileLeavesTheTableAndTheProcessorAsTheyWere) {
  const std::string path = PathOf("bad.tbl");
  for (const auto& c : kBadTexts) {
    Write(path, c.Text);
    TQelCommandTable t("Kept", false);
    t.AddEntry(CommandEntry{vkLeft, 0, 0, 0, ccLeft});
    EXPECT_EQ(MessageOf<EInOutError>([&] { t.LoadFromFile(path); }), c.Message) << c.Text;
    EXPECT_EQ(t.TableName(), "Kept");
    EXPECT_EQ(t.Entries(), (Entries{CommandEntry{vkLeft, 0, 0, 0, ccLeft}}));

    TQelCommandProcessor p;
    EXPECT_THROW(p.LoadTableFromFile(path), EInOutError) << c.Text;
    EXPECT_EQ(p.Count(), 3);
  }
}

// Both a missing file on load and a missing folder on save give the classic "File not found" text,
// and the table's name stays as it was.
TEST_F(QelCmdFile, MissingFilesAndFoldersAreFileErrors) {
  TQelCommandTable t("Kept", true);
  EXPECT_EQ(MessageOf<EInOutError>([&] { t.LoadFromFile(PathOf("absent.tbl")); }),
            "File not found");
  EXPECT_EQ(t.TableName(), "Kept");
  // The folder chain "no/such/dir" does not exist, so the save cannot create the file.
  EXPECT_EQ(MessageOf<EInOutError>([&] { t.SaveToFile(PathOf("no/such/dir/t.tbl")); }),
            "File not found");
  // A folder opens but cannot be read as a file.
  EXPECT_THROW(t.LoadFromFile(dir_.string()), EInOutError);
  EXPECT_EQ(t.TableName(), "Kept");
}

}  // namespace
}  // namespace zrv
