// Typing in the middle of the 50 MB mesh file through the editor, without and with the
// recovery journal observing it, in the same run: what the journal adds to a keystroke.
//
// Each iteration types 1,100 keystrokes (an Enter after every 10 characters), each followed
// by one turn of the event loop as the program takes it. "flush_every" is how many
// keystrokes go between two flushes of the journal (0: none): a flush a second at ten keys
// a second is 10, a fast typist's 20. "file_bytes_per_key" is what the recovery file grew
// by per keystroke: the journal writes the changed paragraphs, never the 50 MB.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "EditorBenchSetup.h"
#include "RecoveryJournal.h"
#include "TextChangeObserver.h"

namespace zrv::bench {
namespace {

constexpr int32_t kChars = 1'000;
constexpr int32_t kCharsPerLine = 10;
constexpr std::string_view kTyped = "wxyz 0.125";

struct TJournalObserver final : ITextChangeObserver {
  explicit TJournalObserver(std::string folder) : Journal(std::move(folder)) {}
  void TextChanged(const TParaList& text, const TTextChange& change) override {
    Journal.Record(text, change);
  }
  TRecoveryJournal Journal;
};

TEditorWindow& MeshWindow() {
  static TEditorWindow& window = [] () -> TEditorWindow& {
    auto* w = new TEditorWindow(BigScreen());
    w->LoadFile(MeshPath());
    return *w;
  }();
  return window;
}

// The mesh file as the journal's base: larger than any snapshot, so never copied.
TRecoveryDocument MeshDocument() {
  struct stat st {};
  ::stat(MeshPath().c_str(), &st);
  TRecoveryDocument d;
  d.Path = MeshPath();
  d.Stamp = TRecoveryStamp{true, st.st_size, 0, 0, 0, 0};
  return d;
}

int64_t FileSize(const std::string& path) {
  struct stat st {};
  return path.empty() || ::stat(path.c_str(), &st) != 0 ? 0 : st.st_size;
}

void BM_TypingInMesh(benchmark::State& state) {
  const bool recovery = state.range(0) != 0;
  const int64_t flushEvery = state.range(1);
  TEditorWindow& w = MeshWindow();
  TJournalObserver observer(BenchDataDir() + "/recovery");
  if (recovery) w.Editor.SetChangeObserver(&observer);
  const TRecoveryDocument document = MeshDocument();
  w.Editor.SetCaretPosition((w.Editor.LineCount() + 1) / 2, 4);
  int64_t keys = 0;
  int64_t now = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < kChars; ++i) {
      w.Editor.InsertChar(kTyped[static_cast<size_t>(i % kCharsPerLine)]);
      w.Turn();
      ++keys;
      if (i % kCharsPerLine == kCharsPerLine - 1) {
        w.Editor.NewLine({.Split = true, .CaretFollows = true});
        w.Turn();
        ++keys;
      }
      if (recovery && flushEvery > 0 && keys % flushEvery == 0)
        observer.Journal.Flush(w.Editor.Store(), document, ++now);
    }
  }
  state.SetItemsProcessed(keys);
  state.counters["file_bytes_per_key"] =
      static_cast<double>(FileSize(observer.Journal.FilePath())) / static_cast<double>(keys);
  w.Editor.SetChangeObserver(nullptr);
  observer.Journal.Discard();
}

BENCHMARK(BM_TypingInMesh)
    ->ArgNames({"recovery", "flush_every"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 20})
    ->Args({1, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zrv::bench
