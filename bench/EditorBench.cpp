// Benchmarks of the editor on the headless window: painting a full screen of the mesh file,
// scrolling through it line by line, and loading it through the editor against the store's
// own loader.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EditorBenchSetup.h"
#include "TextFileFormat.h"

namespace zrv::bench {
namespace {

using test::THeadlessHost;
using test::THeadlessPlatform;

// The mesh file loaded into the main window's arrangement on a big screen.
struct TMeshEditor : TEditorWindow {
  TMeshEditor() : TEditorWindow(BigScreen()) { LoadFile(MeshPath()); }
};

TMeshEditor& MeshEditor() {
  static TMeshEditor editor;
  return editor;
}

void BM_PaintScreenAtEnd(benchmark::State& state) {
  TMeshEditor& m = MeshEditor();
  m.Editor.SetTopLine(m.Editor.LineCount());  // clamped so the last line is on the bottom row
  m.Host.PaintPending();
  for (auto _ : state) {
    m.Editor.InvalidateAll(true);
    m.Host.PumpMessages();
  }
  state.counters["rows"] = 60;
  state.counters["top_line"] = m.Editor.TopLine();
  m.Host.ClearRecords();
}
BENCHMARK(BM_PaintScreenAtEnd)->Unit(benchmark::kMicrosecond);

// Scrolling down one line at a time, each step painted: the window moves its pixels and the
// editor draws the one new row.
void BM_ScrollLineByLine(benchmark::State& state) {
  TMeshEditor& m = MeshEditor();
  constexpr int32_t kLines = 10'000;
  for (auto _ : state) {
    state.PauseTiming();
    m.Editor.SetTopLine(1);
    m.Host.PaintPending();
    m.Host.ClearRecords();
    state.ResumeTiming();
    for (int32_t i = 0; i < kLines; ++i) {
      m.Editor.ScrollBy(0, 1);
      m.Host.PaintPending();
      m.Host.PumpMessages();
    }
  }
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kLines,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  m.Host.ClearRecords();
}
BENCHMARK(BM_ScrollLineByLine)->Unit(benchmark::kMillisecond);

// Loading the mesh file through the editor (LoadFile) ...
void BM_EditorLoadFile(benchmark::State& state) {
  THeadlessPlatform platform;
  TQelComponentOwner form;
  TQelController controller(&form);
  THeadlessHost host(BigScreen());
  for (auto _ : state) {
    auto editor = std::make_unique<TQelTextFileEditor>(&form);
    editor->CreateWindow(host);
    editor->LoadFile(MeshPath());
    state.PauseTiming();
    benchmark::DoNotOptimize(editor->LineCount());
    editor.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditorLoadFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// ... against the store's own loader reading the same file in the same chunks.
void BM_StoreLoadFile(benchmark::State& state) {
  std::vector<char> buf(size_t{1} << 20);
  for (auto _ : state) {
    auto list = std::make_unique<TParaList>(nullptr, false);
    TTextLoader loader(*list, true);
    std::FILE* f = std::fopen(MeshPath().c_str(), "rb");
    if (!f) {
      state.SkipWithError("cannot open the mesh file");
      break;
    }
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) loader.Feed({buf.data(), n});
    std::fclose(f);
    benchmark::DoNotOptimize(loader.Finish());
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreLoadFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace zrv::bench
