// Typing through the editor on the headless window, word wrap on at column 80: 10,000
// characters with an Enter after every 10 (11,000 keystrokes) at a line in the middle of the
// 50 MB mesh file, and the same typing in a 100-line file of the same line shape; then
// undoing the whole session step by step.
//
// Each keystroke goes through the editor's own operations (InsertChar, NewLine) and is
// followed by one turn of the event loop: the pending area painted, the posted messages
// delivered. Each undo step is followed by the same turn.
//
// The undo history is set to its largest size (65535 bytes). The undo benchmarks count the
// steps Undo takes until CanUndo is false and compare the text afterwards with the text as
// loaded: "restored" is 1 when the whole session was taken back; otherwise "paras_left" and
// "bytes_left" tell how much of it stayed. "history_bytes" is what the history held when the
// typing was over (a full history drops its oldest steps a sixteenth of its size at a time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "EditorBenchSetup.h"

namespace zrv::bench {
namespace {


constexpr int32_t kWrapColumn = 80;
constexpr uint16_t kUndoBufferSize = 65535;
constexpr int32_t kChars = 10'000;
constexpr int32_t kCharsPerLine = 10;
constexpr int32_t kKeystrokes = kChars + kChars / kCharsPerLine;
// What is typed between two Enters: no blank at either end, so that nothing is trimmed.
constexpr std::string_view kTyped = "wxyz 0.125";
static_assert(kTyped.size() == kCharsPerLine);

// The mesh generator's shape cut down to 100 lines: 11 fixed lines, 84 vertices, 5 faces.
const TMeshShape kSmallShape{84, 5};

const std::string& SmallPath() {
  static const std::string path = [] {
    std::string p = BenchDataDir() + "/typing_" + MeshFileName(kSmallShape);
    EnsureFileHolds(p, MeshText(kSmallShape));
    return p;
  }();
  return path;
}

// FNV-1a over every paragraph and its end: enough to tell the text came back unchanged.
uint64_t TextHash(const TParaList& store) {
  uint64_t h = 0xCBF29CE484222325ull;
  auto add = [&h](unsigned char c) {
    h ^= c;
    h *= 0x100000001B3ull;
  };
  for (int32_t p = 1; p <= store.ParaCount(); ++p) {
    for (char c : store.ParaText(p))
      add(static_cast<unsigned char>(c));
    add('\n');
  }
  return h;
}

// The main window's arrangement with one file loaded, word wrap on and the largest undo
// history; remembers the loaded text to compare with after undoing.
struct TTypingEditor : TEditorWindow {
  std::string Path;
  int32_t ParaCount = 0;
  int32_t TotalBytes = 0;
  uint64_t Hash = 0;

  // The text as the editor reads it (the non-const Store is the editor's own).
  const TParaList& Text() const { return std::as_const(Editor).Store(); }

  explicit TTypingEditor(std::string path) : TEditorWindow(BigScreen()), Path(std::move(path)) {
    Editor.SetWrapColumn(kWrapColumn);
    Editor.SetWordWrap(true);
    Editor.SetUndoBufferSize(kUndoBufferSize);
    Load();
  }

  void Load() {
    LoadFile(Path);
    Host.ClearRecords();
    ParaCount = Text().ParaCount();
    TotalBytes = Text().TotalBytes();
    Hash = TextHash(Text());
  }


  bool Restored() const {
    const TParaList& s = Text();
    return s.ParaCount() == ParaCount && s.TotalBytes() == TotalBytes && TextHash(s) == Hash;
  }

  // The caret at the start of the middle line's coordinates, after its "  <".
  void PlaceCaret() {
    Editor.SetCaretPosition((Editor.LineCount() + 1) / 2, 4);
    Turn();
    Host.ClearRecords();
  }

  void TypeSession() {
    for (int32_t i = 0; i < kChars; ++i) {
      Editor.InsertChar(kTyped[static_cast<size_t>(i % kCharsPerLine)]);
      Turn();
      if (i % kCharsPerLine == kCharsPerLine - 1) {
        Editor.NewLine({.Split = true, .CaretFollows = true});
        Turn();
      }
    }
  }

  // Returns the number of steps.
  int32_t UndoAll() {
    int32_t steps = 0;
    while (Editor.CanUndo()) {
      Editor.Undo();
      Turn();
      ++steps;
    }
    return steps;
  }

  // Back to the loaded text for the next round: undone where the history allows, read
  // again otherwise.
  void Reset() {
    UndoAll();
    if (!Restored()) Load();
    Host.ClearRecords();
  }
};

TTypingEditor& MeshEditor() {
  static TTypingEditor editor(MeshPath());
  return editor;
}

TTypingEditor& SmallEditor() {
  static TTypingEditor editor(SmallPath());
  return editor;
}

void SetupCounters(benchmark::State& state, const TTypingEditor& t) {
  state.counters["lines_loaded"] = t.ParaCount;
  state.counters["wrap"] = t.Editor.WordWrap() ? t.Editor.WrapColumn() : 0;
  state.counters["undo_size"] = t.Editor.UndoBufferSize();
}

void TypeAt(benchmark::State& state, TTypingEditor& t) {
  for (auto _ : state) {
    state.PauseTiming();
    t.PlaceCaret();
    state.ResumeTiming();
    t.TypeSession();
    state.PauseTiming();
    if (t.Text().ParaCount() != t.ParaCount + kChars / kCharsPerLine)
      state.SkipWithError("the typing did not land");
    t.Reset();
    state.ResumeTiming();
  }
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kKeystrokes,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SetupCounters(state, t);
}

void BM_TypeInMesh(benchmark::State& state) { TypeAt(state, MeshEditor()); }
BENCHMARK(BM_TypeInMesh)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_TypeInSmallFile(benchmark::State& state) { TypeAt(state, SmallEditor()); }
BENCHMARK(BM_TypeInSmallFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void UndoAt(benchmark::State& state, TTypingEditor& t) {
  int32_t steps = 0;
  bool restored = true;
  int32_t parasLeft = 0;
  int32_t bytesLeft = 0;
  int32_t historyBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.PlaceCaret();
    t.TypeSession();
    const TUndoBuffer& history = t.Text().UndoBuffer();
    historyBytes = history.Size() - history.Free();
    t.Host.ClearRecords();
    state.ResumeTiming();
    steps = t.UndoAll();
    state.PauseTiming();
    parasLeft = t.Text().ParaCount() - t.ParaCount;
    bytesLeft = t.Text().TotalBytes() - t.TotalBytes;
    restored = t.Restored();
    if (!restored) t.Load();
    t.Host.ClearRecords();
    state.ResumeTiming();
  }
  state.counters["undo_steps"] = steps;
  state.counters["restored"] = restored ? 1 : 0;
  state.counters["paras_left"] = parasLeft;
  state.counters["history_bytes"] = historyBytes;
  state.counters["bytes_left"] = bytesLeft;
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (steps > 0 ? steps : 1),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SetupCounters(state, t);
}

void BM_UndoAllInMesh(benchmark::State& state) { UndoAt(state, MeshEditor()); }
BENCHMARK(BM_UndoAllInMesh)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_UndoAllInSmallFile(benchmark::State& state) { UndoAt(state, SmallEditor()); }
BENCHMARK(BM_UndoAllInSmallFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
}  // namespace zrv::bench
