// Search and replace through the editor over the mesh file: the forward search for the one
// rare word near the end and the backward search for a word of the header at the top, with
// and without letter case, each next to memmem over the same bytes (the x_memmem counter:
// the search's CPU time over memmem's, measured between the searches); and replacing a
// token that occurs on most lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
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

// A word of the header comment on the first line: the far end for a backward search.
constexpr std::string_view kMeshHeaderWord = "scanned statue";

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The floor: the C library's memmem for the marker over the whole file's bytes, line ends
// included.
const void* MemmemMarker() {
  const std::string& text = MeshBytes();
  return memmem(text.data(), text.size(), kMeshMarker.data(), kMeshMarker.size());
}

// memmem's CPU time next to a benchmark's, both measured in every iteration, so that a
// machine shared with other work slows both alike; x_memmem is the one over the other.
class TMemmemFloor {
 public:
  // Runs memmem outside the benchmark's timing.
  void Measure(benchmark::State& state) {
    state.PauseTiming();
    const double start = ThreadCpuSeconds();
    benchmark::DoNotOptimize(MemmemMarker());
    floor_ += ThreadCpuSeconds() - start;
    state.ResumeTiming();
  }
  // Times f, the benchmark's work.
  template <typename F>
  void Time(F&& f) {
    const double start = ThreadCpuSeconds();
    f();
    work_ += ThreadCpuSeconds() - start;
  }
  // The ratio, and both CPU times per iteration in milliseconds.
  void Report(benchmark::State& state) const {
    const double perIteration = 1e3 / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["x_memmem"] = work_ / floor_;
    state.counters["work_ms"] = work_ * perIteration;
    state.counters["memmem_ms"] = floor_ * perIteration;
  }

 private:
  double floor_ = 0;
  double work_ = 0;
};

// Searches the whole text for `word`: forward from the top, or backward from the bottom.
void SearchAcross(benchmark::State& state, std::string_view word, E::TSearchFlags options) {
  TMeshEditor& m = MeshEditor();
  const bool backward = (options & E::sfBackward) != 0;
  const std::string pattern(word);
  TMemmemFloor floor;
  for (auto _ : state) {
    floor.Measure(state);
    if (!backward) m.Editor.SetCaretPosition(1, 1);
    bool found = false;
    floor.Time([&] { found = m.Editor.Search(pattern, options); });
    if (!found) state.SkipWithError("word not found");
    benchmark::DoNotOptimize(found);
  }
  int32_t col = 0;
  state.counters["hit_line"] = m.Editor.GetCaretPosition(col);
  floor.Report(state);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MeshBytes().size()));
  m.Host.ClearRecords();
}

void BM_SearchMarkerMatchCase(benchmark::State& state) {
  SearchAcross(state, kMeshMarker, E::sfMatchCase);
}
BENCHMARK(BM_SearchMarkerMatchCase)->Unit(benchmark::kMillisecond);

void BM_SearchMarkerIgnoreCase(benchmark::State& state) {
  SearchAcross(state, kMeshMarker, 0);
}
BENCHMARK(BM_SearchMarkerIgnoreCase)->Unit(benchmark::kMillisecond);

void BM_SearchHeaderBackwardMatchCase(benchmark::State& state) {
  SearchAcross(state, kMeshHeaderWord, E::sfGlobal | E::sfBackward | E::sfMatchCase);
}
BENCHMARK(BM_SearchHeaderBackwardMatchCase)->Unit(benchmark::kMillisecond);

void BM_SearchHeaderBackwardIgnoreCase(benchmark::State& state) {
  SearchAcross(state, kMeshHeaderWord, E::sfGlobal | E::sfBackward);
}
BENCHMARK(BM_SearchHeaderBackwardIgnoreCase)->Unit(benchmark::kMillisecond);

void BM_MemmemMarker(benchmark::State& state) {
  TMemmemFloor floor;
  for (auto _ : state) {
    floor.Measure(state);
    const void* hit = nullptr;
    floor.Time([&] { hit = MemmemMarker(); });
    if (hit == nullptr) state.SkipWithError("marker not found");
    benchmark::DoNotOptimize(hit);
  }
  floor.Report(state);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MeshBytes().size()));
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
