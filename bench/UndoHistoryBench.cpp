// Undo and redo of large changes in the mesh file with the main window's history of 64 MiB:
// a paste of 1 MiB of vertex lines in the middle of the file, and a replace-all that changes
// every vertex and face line. Each iteration makes the change, undoes it, redoes it and
// undoes it again (so that the next one starts from the same text). The counters give the
// milliseconds of each step, and of marking the history saved as a save does, and the bytes
// the history holds for the change: its records (history_bytes) and the block they lie in
// (block_bytes). Paragraphs taken out of the text by undo are kept apart from the block, as
// the text's own nodes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "EditorBenchSetup.h"
#include "ParaList.h"

namespace zrv::bench {
namespace {

using E = TQelCustomEditor;
using TClock = std::chrono::steady_clock;

constexpr size_t kHistoryBytes = size_t{64} << 20;

struct TMeshEditor : TEditorWindow {
  TMeshEditor() {
    Editor.SetUndoHistoryBytes(kHistoryBytes);
    LoadFile(MeshPath());
  }
};

TMeshEditor& MeshEditor() {
  static TMeshEditor editor;
  return editor;
}

// 1 MiB of vertex lines, cut after the last whole line.
const std::string& PasteBlock() {
  static const std::string block = [] {
    const std::string mesh = MeshText();
    size_t from = 0;
    for (int i = 0; i < 4; ++i)
      from = mesh.find('\n', from) + 1;
    std::string s = mesh.substr(from, size_t{1} << 20);
    s.resize(s.rfind('\n') + 1);
    return s;
  }();
  return block;
}

double Ms(TClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The steps' times, summed over the iterations.
struct TSteps {
  TClock::duration Change{}, MarkSaved{}, Undo{}, Redo{};
  double HistoryBytes = 0, BlockBytes = 0;
};

// Makes the change, then undo, redo and undo again; checks that the text came back.
void Measure(benchmark::State& state, TMeshEditor& m, const std::function<void()>& change,
             TSteps& steps) {
  const TUndoBuffer& undo = m.Editor.Store().UndoBuffer();
  const int32_t lines = m.Editor.LineCount();
  const int32_t bytes = m.Editor.TextLength();
  const auto t0 = TClock::now();
  change();
  const auto t1 = TClock::now();
  steps.HistoryBytes = undo.Size() - undo.Free();
  steps.BlockBytes = undo.Capacity();
  // A save marks every step of the history.
  m.Editor.SetModified(false);
  const auto t1b = TClock::now();
  m.Editor.Undo();
  const auto t2 = TClock::now();
  m.Editor.Redo();
  const auto t3 = TClock::now();
  m.Editor.Undo();
  steps.Change += t1 - t0;
  steps.MarkSaved += t1b - t1;
  steps.Undo += t2 - t1b;
  steps.Redo += t3 - t2;
  if (m.Editor.LineCount() != lines || m.Editor.TextLength() != bytes)
    state.SkipWithError("undo did not give the text back");
}

void Report(benchmark::State& state, const TSteps& steps, const char* change) {
  const auto n = static_cast<double>(state.iterations());
  state.counters[change] = Ms(steps.Change) / n;
  state.counters["saved_ms"] = Ms(steps.MarkSaved) / n;
  state.counters["undo_ms"] = Ms(steps.Undo) / n;
  state.counters["redo_ms"] = Ms(steps.Redo) / n;
  state.counters["history_bytes"] = steps.HistoryBytes;
  state.counters["block_bytes"] = steps.BlockBytes;
}

void BM_UndoRedoPaste1MiB(benchmark::State& state) {
  TMeshEditor& m = MeshEditor();
  m.Platform.Clipboard.Contents = PasteBlock();
  TSteps steps;
  for (auto _ : state) {
    m.Editor.SetCaretPosition(750'000, 1);
    Measure(state, m, [&] { m.Editor.PasteFromClipboard(); }, steps);
  }
  Report(state, steps, "paste_ms");
  state.counters["text_lines"] = m.Editor.LineCount();
  m.Host.ClearRecords();
}
BENCHMARK(BM_UndoRedoPaste1MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ">," ends every vertex line but the last; the faces end the same way.
void BM_UndoRedoReplaceAllMesh(benchmark::State& state) {
  TMeshEditor& m = MeshEditor();
  TSteps steps;
  int32_t hits = 0;
  for (auto _ : state) {
    Measure(state, m, [&] {
      hits = m.Editor.Replace(">,", ">;", E::sfGlobal | E::sfMatchCase | E::sfReplaceAll).Replaced;
    }, steps);
  }
  Report(state, steps, "replace_ms");
  state.counters["hits"] = hits;
  m.Host.ClearRecords();
}
BENCHMARK(BM_UndoRedoReplaceAllMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace zrv::bench
