// Search and replace through the editor over the mesh file: the forward search for the one
// rare word near the end, with and without letter case, next to memmem over the same bytes
// in the same run; and replacing a token that occurs on most lines.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "EditorBenchSetup.h"

namespace zrv::bench {
namespace {

using E = TQelCustomEditor;

// The mesh file loaded into the main window's arrangement.
struct TMeshEditor : TEditorWindow {
  TMeshEditor() { Load(); }
  void Load() { LoadFile(MeshPath()); }
};

TMeshEditor& MeshEditor() {
  static TMeshEditor editor;
  return editor;
}

const std::string& MeshBytes() {
  static const std::string text = MeshText();
  return text;
}

void SearchFromTheStart(benchmark::State& state, E::TSearchFlags options) {
  TMeshEditor& m = MeshEditor();
  const std::string pattern(kMeshMarker);
  for (auto _ : state) {
    m.Editor.SetCaretPosition(1, 1);
    const bool found = m.Editor.Search(pattern, options);
    if (!found) state.SkipWithError("marker not found");
    benchmark::DoNotOptimize(found);
  }
  int32_t col = 0;
  state.counters["hit_line"] = m.Editor.GetCaretPosition(col);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MeshBytes().size()));
  m.Host.ClearRecords();
}

void BM_SearchMarkerMatchCase(benchmark::State& state) {
  SearchFromTheStart(state, E::sfMatchCase);
}
BENCHMARK(BM_SearchMarkerMatchCase)->Unit(benchmark::kMillisecond);

void BM_SearchMarkerIgnoreCase(benchmark::State& state) {
  SearchFromTheStart(state, 0);
}
BENCHMARK(BM_SearchMarkerIgnoreCase)->Unit(benchmark::kMillisecond);

// The floor: the C library's memmem over the whole file's bytes, line ends included.
void BM_MemmemMarker(benchmark::State& state) {
  const std::string& text = MeshBytes();
  for (auto _ : state) {
    const void* hit = memmem(text.data(), text.size(), kMeshMarker.data(), kMeshMarker.size());
    if (hit == nullptr) state.SkipWithError("marker not found");
    benchmark::DoNotOptimize(hit);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MemmemMarker)->Unit(benchmark::kMillisecond);

// "  <" opens every vertex and face line; each iteration replaces all of them in a freshly
// loaded text.
void BM_ReplaceAllCommonToken(benchmark::State& state) {
  TMeshEditor& m = MeshEditor();
  int32_t count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    m.Load();
    state.ResumeTiming();
    count =
        m.Editor.Replace("  <", "  [<", E::sfGlobal | E::sfMatchCase | E::sfReplaceAll).Replaced;
    benchmark::DoNotOptimize(count);
  }
  state.counters["replacements"] = count;
  m.Host.ClearRecords();
  m.Load();
}
BENCHMARK(BM_ReplaceAllCommonToken)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace zrv::bench
