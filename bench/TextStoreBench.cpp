// Benchmarks of the text store: loading and saving a large mesh include file against the
// floor of merely reading its bytes, display-line and paragraph lookups in small and huge
// texts, typing at random places, pasting and undoing, and re-wrapping long paragraphs.
//
// Fixtures are built once, on first use, outside the timed loops. The mesh file is cached
// in the benchmark data directory; reads of it come from the page cache after the first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ParaList.h"
#include "TextFileFormat.h"
#include "TextGenerators.h"

namespace zrv::bench {
namespace {

// The benchmarks' lists have no limits and their memory is not capped: nothing they load or
// type is refused, and the tests judge the results; a benchmark only measures.
void Loaded(TEditResult) {}
void Typed(TEditResult) {}

constexpr size_t kReadChunk = size_t{1} << 20;  // the loader's read size
constexpr size_t kRandomCount = size_t{1} << 20;
constexpr int32_t kKeystrokes = 10'000;

// --- Fixtures --------------------------------------------------------------------------

struct TMeshFixture {
  std::string Text;
  std::string Path;
  int64_t Lines = 0;
};

const TMeshFixture& Mesh() {
  static const TMeshFixture fixture = [] {
    TMeshFixture f;
    f.Text = MeshText();
    f.Path = BenchDataDir() + "/" + MeshFileName();
    EnsureFileHolds(f.Path, f.Text);
    for (char c : f.Text)
      f.Lines += c == '\n';
    return f;
  }();
  return fixture;
}

// Random 32-bit values, the same on every run.
const std::vector<uint32_t>& RandomTable() {
  static const std::vector<uint32_t> table = [] {
    TRandom rnd(0x52414E44ull);
    std::vector<uint32_t> t(kRandomCount);
    for (uint32_t& v : t)
      v = static_cast<uint32_t>(rnd.Next() >> 32);
    return t;
  }();
  return table;
}

// Calls f(line) for every line of `text`; a CR before the LF is not part of the line.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = lf ? lf : end;
    const char* lineEnd = stop > p && stop[-1] == '\r' ? stop - 1 : stop;
    f(std::string_view(p, static_cast<size_t>(lineEnd - p)));
    p = lf ? lf + 1 : end;
  }
}

// A list holding `text`, filled the way loading fills it (AppendPara, no undo).
std::unique_ptr<TParaList> BuildList(std::string_view text, bool wordWrap, int32_t wrapColumn) {
  auto list = std::make_unique<TParaList>(nullptr, false);
  list->SetWrapColumn(wrapColumn);
  ForEachLine(text, [&](std::string_view line) { Loaded(list->AppendPara(line, false)); });
  list->SetWordWrap(wordWrap);
  return list;
}

// Texts of short lines (24 to 64 characters, so that they wrap at column 20), by line count.
TParaList& ShortLinesList(int32_t lines) {
  static std::map<int32_t, std::unique_ptr<TParaList>> lists;
  std::unique_ptr<TParaList>& slot = lists[lines];
  if (!slot) slot = BuildList(ShortLinesText(lines, 24, 64), false, 20);
  return *slot;
}

// The mesh, loaded once, for saving and re-wrapping.
TParaList& LoadedMesh() {
  static const std::unique_ptr<TParaList> list = BuildList(Mesh().Text, false, 80);
  return *list;
}

// 1-based targets in [1, count], spread by the random table.
std::vector<int32_t> Targets(int32_t count) {
  const std::vector<uint32_t>& rnd = RandomTable();
  std::vector<int32_t> t(rnd.size());
  for (size_t i = 0; i < rnd.size(); ++i)
    t[i] = 1 + static_cast<int32_t>(rnd[i] % static_cast<uint32_t>(count));
  return t;
}

int64_t CountLines(const char* p, size_t n) {
  const char* end = p + n;
  int64_t lines = 0;
  while (const auto* lf =
             static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) {
    ++lines;
    p = lf + 1;
  }
  return lines;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// --- The floor: reading the bytes and finding the lines --------------------------------

void BM_ReadFloorFile(benchmark::State& state) {
  const TMeshFixture& mesh = Mesh();
  std::vector<char> buf(kReadChunk);
  int64_t lines = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen(mesh.Path.c_str(), "rb");
    if (!f) {
      state.SkipWithError("cannot open the mesh file");
      break;
    }
    lines = 0;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
      lines += CountLines(buf.data(), n);
    std::fclose(f);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mesh.Text.size()));
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadFloorFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFloorMemory(benchmark::State& state) {
  const TMeshFixture& mesh = Mesh();
  int64_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    for (size_t at = 0; at < mesh.Text.size(); at += kReadChunk)
      lines += CountLines(mesh.Text.data() + at, std::min(kReadChunk, mesh.Text.size() - at));
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mesh.Text.size()));
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadFloorMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Loading -----------------------------------------------------------------------------

void LoadCounters(benchmark::State& state, int32_t paras, const TTextReadReport& report) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Mesh().Text.size()));
  state.counters["paras"] = paras;
  state.counters["lines"] = static_cast<double>(report.LinesRead);
  if (report.LinesRead != Mesh().Lines || report.LeftOut())
    state.SkipWithError("the loader did not read the mesh as generated");
}

// Loads `text` fed in 1 MiB pieces into a new list; the list is freed outside the timing.
TTextReadReport LoadFromMemory(benchmark::State& state, std::string_view text, int32_t& paras) {
  auto list = std::make_unique<TParaList>(nullptr, false);
  TTextReadReport report;
  {
    TTextLoader loader(*list, false);
    for (size_t at = 0; at < text.size(); at += kReadChunk) loader.Feed(text.substr(at, kReadChunk));
    report = loader.Finish();
  }
  state.PauseTiming();  // freeing the text is not part of loading it
  paras = list->ParaCount();
  list.reset();
  state.ResumeTiming();
  return report;
}

// From the file, 1 MiB freads, exactly as BM_ReadFloorFile reads it.
void BM_LoadMesh(benchmark::State& state) {
  const TMeshFixture& mesh = Mesh();
  std::vector<char> buf(kReadChunk);
  TTextReadReport report;
  int32_t paras = 0;
  for (auto _ : state) {
    auto list = std::make_unique<TParaList>(nullptr, false);
    {
      TTextLoader loader(*list, false);
      std::FILE* f = std::fopen(mesh.Path.c_str(), "rb");
      if (!f) {
        state.SkipWithError("cannot open the mesh file");
        break;
      }
      size_t n;
      while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
        loader.Feed({buf.data(), n});
      std::fclose(f);
      report = loader.Finish();
    }
    state.PauseTiming();  // freeing the text is not part of loading it
    paras = list->ParaCount();
    list.reset();
    state.ResumeTiming();
  }
  LoadCounters(state, paras, report);
}
BENCHMARK(BM_LoadMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same bytes fed from memory in 1 MiB pieces, to compare with BM_ReadFloorMemory.
void BM_LoadMeshFromMemory(benchmark::State& state) {
  const TMeshFixture& mesh = Mesh();
  TTextReadReport report;
  int32_t paras = 0;
  for (auto _ : state) report = LoadFromMemory(state, mesh.Text, paras);
  LoadCounters(state, paras, report);
}
BENCHMARK(BM_LoadMeshFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The reader's share of loading: the mesh bytes fed in 1 MiB pieces to a reader whose sink
// only counts the lines, to compare with BM_ReadFloorMemory.
void BM_ReaderOnlyMesh(benchmark::State& state) {
  const TMeshFixture& mesh = Mesh();
  TTextReadReport report;
  int64_t sunk = 0;
  for (auto _ : state) {
    sunk = 0;
    TTextFileReader reader([&](std::string_view line, bool) {
      benchmark::DoNotOptimize(line.data());
      ++sunk;
    });
    for (size_t at = 0; at < mesh.Text.size(); at += kReadChunk)
      reader.Feed(std::string_view(mesh.Text).substr(at, kReadChunk));
    reader.Finish();
    report = reader.Report();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mesh.Text.size()));
  state.counters["lines"] = static_cast<double>(sunk);
  if (report.LinesRead != mesh.Lines || sunk != mesh.Lines || report.LeftOut() ||
      report.MixedLineEnds || report.LineEnd != TLineEnd::CrLf)
    state.SkipWithError("the reader did not read the mesh as generated");
}
BENCHMARK(BM_ReaderOnlyMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The store's share of loading: the lines split with memchr and handed straight to
// AppendPara, without the reader.
void BM_AppendParaMesh(benchmark::State& state) {
  const TMeshFixture& mesh = Mesh();
  int32_t paras = 0;
  for (auto _ : state) {
    auto list = std::make_unique<TParaList>(nullptr, false);
    ForEachLine(mesh.Text, [&](std::string_view line) { Loaded(list->AppendPara(line, false)); });
    state.PauseTiming();
    paras = list->ParaCount();
    list.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mesh.Text.size()));
  state.counters["paras"] = paras;
}
BENCHMARK(BM_AppendParaMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// --- Saving ------------------------------------------------------------------------------

void BM_SaveMeshFile(benchmark::State& state) {
  const TParaList& list = LoadedMesh();
  const std::string path = BenchDataDir() + "/save_out.inc";
  int64_t written = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
      state.SkipWithError("cannot create the output file");
      break;
    }
    written = 0;
    WriteText(list, TLineEnd::CrLf, [&](std::string_view chunk) {
      written += static_cast<int64_t>(std::fwrite(chunk.data(), 1, chunk.size(), f));
    });
    std::fclose(f);
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(state.iterations() * written);
  state.counters["written"] = static_cast<double>(written);
  if (written != static_cast<int64_t>(Mesh().Text.size()))
    state.SkipWithError("saving did not give back the bytes that were loaded");
}
BENCHMARK(BM_SaveMeshFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SaveMeshNull(benchmark::State& state) {
  const TParaList& list = LoadedMesh();
  int64_t written = 0;
  size_t chunks = 0;
  for (auto _ : state) {
    written = 0;
    chunks = 0;
    WriteText(list, TLineEnd::CrLf, [&](std::string_view chunk) {
      const char* data = chunk.data();
      benchmark::DoNotOptimize(data);
      written += static_cast<int64_t>(chunk.size());
      ++chunks;
    });
  }
  state.SetBytesProcessed(state.iterations() * written);
  state.counters["written"] = static_cast<double>(written);
  state.counters["chunks"] = static_cast<double>(chunks);
  if (written != static_cast<int64_t>(Mesh().Text.size()))
    state.SkipWithError("saving did not give back the bytes that were loaded");
}
BENCHMARK(BM_SaveMeshNull)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// --- Encodings ---------------------------------------------------------------------------

// The mesh as UTF-8 (range 0: its ASCII bytes as generated) and as Windows-1252 (range 1:
// the same bytes with a Windows-1252 "\xE9" in the first line, which settles the encoding
// at once), loaded from memory. Finding the encoding rides on the reader's pass, so both
// should cost what BM_LoadMeshFromMemory costs.
void BM_LoadMeshEncoding(benchmark::State& state) {
  const bool windows1252 = state.range(0) == 1;
  std::string text = Mesh().Text;
  if (windows1252) text[1] = '\xE9';  // inside the first comment line
  const TTextEncoding expected = windows1252 ? TTextEncoding::Windows1252 : TTextEncoding::Utf8;
  TTextReadReport report;
  int32_t paras = 0;
  for (auto _ : state) report = LoadFromMemory(state, text, paras);
  LoadCounters(state, paras, report);
  if (report.Encoding != expected) state.SkipWithError("the encoding was not found");
}
BENCHMARK(BM_LoadMeshEncoding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Saving the loaded mesh to memory as Windows-1252 (range 0: bytes as they are) and as
// UTF-8 (range 1: every paragraph checked for non-ASCII bytes).
void BM_SaveMeshEncoding(benchmark::State& state) {
  const TParaList& list = LoadedMesh();
  const TTextFormat format{TLineEnd::CrLf,
                           state.range(0) == 1 ? TTextEncoding::Utf8 : TTextEncoding::Windows1252};
  int64_t written = 0;
  for (auto _ : state) {
    written = 0;
    WriteText(list, format, [&](std::string_view chunk) {
      const char* data = chunk.data();
      benchmark::DoNotOptimize(data);
      written += static_cast<int64_t>(chunk.size());
    });
  }
  state.SetBytesProcessed(state.iterations() * written);
  if (written != static_cast<int64_t>(Mesh().Text.size()))
    state.SkipWithError("saving did not give back the bytes that were loaded");
}
BENCHMARK(BM_SaveMeshEncoding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// --- Lookups -----------------------------------------------------------------------------

// range(0): lines of text; range(1): word wrap at column 20 on (1) or off (0).
void BM_FindLine(benchmark::State& state) {
  TParaList& list = ShortLinesList(static_cast<int32_t>(state.range(0)));
  list.SetWrapColumn(20);
  list.SetWordWrap(state.range(1) != 0);
  const std::vector<int32_t> targets = Targets(list.LineCount());
  size_t i = 0;
  for (auto _ : state) {
    TLineInfo info = list.FindLine(targets[i]);
    benchmark::DoNotOptimize(info);
    i = (i + 1) & (kRandomCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["paras"] = list.ParaCount();
  state.counters["display_lines"] = list.LineCount();
}
BENCHMARK(BM_FindLine)->ArgsProduct({{30'000, 3'000'000}, {0, 1}})->ArgNames({"lines", "wrap"});

void BM_FindPara(benchmark::State& state) {
  TParaList& list = ShortLinesList(static_cast<int32_t>(state.range(0)));
  const std::vector<int32_t> targets = Targets(list.ParaCount());
  size_t i = 0;
  for (auto _ : state) {
    // Reading the length makes the lookup touch the node, as every caller does.
    uint16_t length = list.FindPara(targets[i])->TextLen();
    benchmark::DoNotOptimize(length);
    i = (i + 1) & (kRandomCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["paras"] = list.ParaCount();
}
BENCHMARK(BM_FindPara)->Arg(30'000)->Arg(3'000'000)->ArgNames({"lines"});

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs `lookup(list, target)` over random targets in the 30 k and the 3 M paragraph texts
// (word wrap on at column 20), in turns of a batch each within one run so that both see the
// same machine, and reports the nanoseconds of each and their ratio. `count(list)` gives the
// number of targets (1-based). Timed in the thread's CPU time, which other work on a shared
// machine disturbs less than the wall clock.
template <typename Count, typename Lookup>
void TimeInTurns(benchmark::State& state, Count count, Lookup lookup) {
  TParaList* lists[2] = {&ShortLinesList(30'000), &ShortLinesList(3'000'000)};
  std::vector<int32_t> targets[2];
  for (int k = 0; k < 2; ++k) {
    lists[k]->SetWrapColumn(20);
    lists[k]->SetWordWrap(true);
    targets[k] = Targets(count(*lists[k]));
  }
  constexpr size_t kBatch = 4096;
  double seconds[2] = {0, 0};
  size_t i = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const double t0 = ThreadSeconds();
      for (size_t j = 0; j < kBatch; ++j)
        lookup(*lists[k], targets[k][(i + j) & (kRandomCount - 1)]);
      seconds[k] += ThreadSeconds() - t0;
    }
    i = (i + kBatch) & (kRandomCount - 1);
  }
  const double lookups = static_cast<double>(state.iterations()) * kBatch;
  state.counters["ns_30k"] = seconds[0] / lookups * 1e9;
  state.counters["ns_3M"] = seconds[1] / lookups * 1e9;
  state.counters["ratio_3M_30k"] = seconds[0] > 0 ? seconds[1] / seconds[0] : 0;
}

// Random display-line lookups with word wrap on, 3 M against 30 k paragraphs.
void BM_FindLineWrapRatio(benchmark::State& state) {
  TimeInTurns(
      state, [](const TParaList& list) { return list.LineCount(); },
      [](const TParaList& list, int32_t line) {
        TLineInfo info = list.FindLine(line);
        benchmark::DoNotOptimize(info);
      });
}
BENCHMARK(BM_FindLineWrapRatio)->Unit(benchmark::kMicrosecond);

// The floor under the ratio above: what any display-line lookup must read once it knows the
// paragraph, with no index at all — a random paragraph's node and the line starts in front
// of its text. In the 3 M text both lie outside the processor's caches; in the 30 k text
// they mostly lie inside.
void BM_FindLineFloorRatio(benchmark::State& state) {
  TimeInTurns(
      state, [](const TParaList& list) { return list.ParaCount(); },
      [](const TParaList& list, int32_t para) {
        const TParaNode* node = list.FindPara(para);
        std::string_view last = node->LineText(node->LineCount());
        benchmark::DoNotOptimize(last);
      });
}
BENCHMARK(BM_FindLineFloorRatio)->Unit(benchmark::kMicrosecond);

// --- Typing ------------------------------------------------------------------------------

enum class TTypingText { Mesh, Lines3M, Lines3MWrap20, TenLines };

std::unique_ptr<TParaList> TenLines() {
  return BuildList(ShortLinesText(10, 24, 64, 99), false, 80);
}

// One iteration types kKeystrokes characters, one InsertChars each, every one in a random
// paragraph at a random position within it (undo recording as in the editor).
void BM_TypeRandom(benchmark::State& state, TTypingText which) {
  std::unique_ptr<TParaList> own;
  TParaList* list = nullptr;
  switch (which) {
    case TTypingText::Mesh: {
      static const std::unique_ptr<TParaList> mesh = BuildList(Mesh().Text, false, 80);
      list = mesh.get();
      break;
    }
    case TTypingText::Lines3M:
      list = &ShortLinesList(3'000'000);
      list->SetWordWrap(false);
      break;
    case TTypingText::Lines3MWrap20:
      list = &ShortLinesList(3'000'000);
      list->SetWrapColumn(20);
      list->SetWordWrap(true);
      break;
    case TTypingText::TenLines:
      own = TenLines();
      list = own.get();
      break;
  }
  const std::vector<uint32_t>& rnd = RandomTable();
  size_t r = 0;
  for (auto _ : state) {
    for (int32_t k = 0; k < kKeystrokes; ++k) {
      if (r + 3 > rnd.size()) r = 0;
      const int32_t para =
          1 + static_cast<int32_t>(rnd[r] % static_cast<uint32_t>(list->ParaCount()));
      const int32_t pos = 1 + static_cast<int32_t>(rnd[r + 1] % (list->ParaLength(para) + 1u));
      const char ch = static_cast<char>('a' + rnd[r + 2] % 26);
      r += 3;
      Typed(list->InsertChars(nullptr, para, pos, std::string_view(&ch, 1)));
    }
    if (which == TTypingText::TenLines) {
      // Keep the ten paragraphs short, as typing into a small file keeps them.
      state.PauseTiming();
      own = TenLines();
      list = own.get();
      state.ResumeTiming();
    }
  }
  const auto keys = static_cast<double>(state.iterations()) * kKeystrokes;
  state.SetItemsProcessed(state.iterations() * kKeystrokes);
  state.counters["per_key"] =
      benchmark::Counter(keys, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["paras"] = list->ParaCount();
}
BENCHMARK_CAPTURE(BM_TypeRandom, mesh, TTypingText::Mesh)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TypeRandom, lines3M, TTypingText::Lines3M)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TypeRandom, lines3M_wrap20, TTypingText::Lines3MWrap20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TypeRandom, ten_lines, TTypingText::TenLines)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// As a user types: runs of 50 keystrokes one after the other, each run at a random place.
// The random jump costs a cache miss per run, not per key, so this shows what a keystroke
// itself costs in a small and in a huge text.
void BM_TypeInRuns(benchmark::State& state, bool huge, bool wrap) {
  std::unique_ptr<TParaList> own;
  TParaList* list = nullptr;
  auto makeSmall = [&] {
    own = TenLines();
    list = own.get();
    list->SetWrapColumn(20);
    list->SetWordWrap(wrap);
  };
  if (huge) {
    list = &ShortLinesList(3'000'000);
    list->SetWrapColumn(20);
    list->SetWordWrap(wrap);
  } else {
    makeSmall();
  }
  constexpr int32_t kRun = 50;
  const std::vector<uint32_t>& rnd = RandomTable();
  size_t r = 0;
  for (auto _ : state) {
    for (int32_t k = 0; k < kKeystrokes; k += kRun) {
      if (r + 2 > rnd.size()) r = 0;
      const int32_t para =
          1 + static_cast<int32_t>(rnd[r] % static_cast<uint32_t>(list->ParaCount()));
      int32_t pos = 1 + static_cast<int32_t>(rnd[r + 1] % (list->ParaLength(para) + 1u));
      r += 2;
      for (int32_t i = 0; i < kRun; ++i) {
        const char ch = i % 6 == 5 ? ' ' : static_cast<char>('a' + i % 26);
        Typed(list->InsertChars(nullptr, para, pos++, std::string_view(&ch, 1)));
      }
    }
    if (!huge) {
      // Keep the ten paragraphs short, as typing into a small file keeps them.
      state.PauseTiming();
      makeSmall();
      state.ResumeTiming();
    }
  }
  const auto keys = static_cast<double>(state.iterations()) * kKeystrokes;
  state.counters["per_key"] =
      benchmark::Counter(keys, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["paras"] = list->ParaCount();
}
BENCHMARK_CAPTURE(BM_TypeInRuns, lines3M, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeInRuns, ten_lines, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeInRuns, lines3M_wrap20, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeInRuns, ten_lines_wrap20, false, true)->Unit(benchmark::kMillisecond);

// Display lines as painting asks for them: a screenful of consecutive lines from a random
// place.
void BM_FindLineScreenful(benchmark::State& state) {
  TParaList& list = ShortLinesList(static_cast<int32_t>(state.range(0)));
  list.SetWrapColumn(20);
  list.SetWordWrap(true);
  constexpr int32_t kRows = 50;
  const std::vector<int32_t> targets = Targets(list.LineCount() - kRows);
  size_t i = 0;
  for (auto _ : state) {
    for (int32_t row = 0; row < kRows; ++row) {
      TLineInfo info = list.FindLine(targets[i] + row);
      benchmark::DoNotOptimize(info);
    }
    i = (i + 1) & (kRandomCount - 1);
  }
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kRows,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindLineScreenful)->Arg(30'000)->Arg(3'000'000)->ArgNames({"lines"});

// --- Paste and undo ----------------------------------------------------------------------

constexpr uint16_t kMaxUndoBuffer = 65535;
constexpr int32_t kPastePos = 5;  // pasted in the middle of a line

struct TPasteFixture {
  std::unique_ptr<TParaList> List;
  int32_t Para = 0;  // where the paste goes
  std::string Block1MB;
  std::string LargestFit;  // the largest prefix of Block1MB whose undo fits the history
  int32_t LargestFitLines = 0;
};

struct TPasteResult {
  std::chrono::steady_clock::duration Paste{}, Undo{};
  bool Undone = false;
  int32_t UndoRecords = 0;
  TEditResult Rc = ecOk;
};

// Pastes `block` at the fixture's place with an empty history of the largest size, then
// undoes it, and tells whether undo gave back the text; when it did not, the paste is
// removed by other means so that the text is as before.
TPasteResult PasteAndUndo(TPasteFixture& fx, std::string_view block) {
  TParaList& list = *fx.List;
  const int32_t paras = list.ParaCount();
  const std::string before(list.ParaText(fx.Para));
  list.SetUndoBufferSize(kMaxUndoBuffer);
  TPasteResult res;
  int32_t para = fx.Para, pos = kPastePos;
  const auto t0 = std::chrono::steady_clock::now();
  res.Rc = list.InsertBlock(nullptr, para, pos, block);
  const auto t1 = std::chrono::steady_clock::now();
  res.UndoRecords = list.UndoBuffer().UndoCount();
  int32_t up = 0, upos = 0;
  list.UndoGroup(nullptr, up, upos);
  const auto t2 = std::chrono::steady_clock::now();
  res.Paste = t1 - t0;
  res.Undo = t2 - t1;
  res.Undone = list.ParaCount() == paras && list.ParaText(fx.Para) == before;
  // Cleaning up after an undo that fell short; the next run loads the text afresh anyway.
  if (!res.Undone) static_cast<void>(list.DeleteRange(nullptr, fx.Para, kPastePos, para, pos));
  return res;
}

TPasteFixture& PasteFixture() {
  static TPasteFixture fx = [] {
    TPasteFixture f;
    f.List = BuildList(ShortLinesText(30'000, 24, 64, 11), false, 80);
    f.Para = 15'000;
    // 1 MiB of vertex lines, cut after the last whole line.
    const std::string& mesh = Mesh().Text;
    size_t from = 0;
    for (int i = 0; i < 4; ++i)
      from = mesh.find('\n', from) + 1;
    std::string_view block = std::string_view(mesh).substr(from, size_t{1} << 20);
    block = block.substr(0, block.rfind('\n') + 1);
    f.Block1MB = block;
    // The largest number of those lines whose paste the history can still undo.
    std::vector<size_t> ends;
    for (size_t i = 0; i < block.size(); ++i)
      if (block[i] == '\n') ends.push_back(i + 1);
    int32_t lo = 0, hi = static_cast<int32_t>(ends.size());
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo + 1) / 2;
      if (PasteAndUndo(f, block.substr(0, ends[static_cast<size_t>(mid) - 1])).Undone)
        lo = mid;
      else
        hi = mid - 1;
    }
    f.LargestFitLines = lo;
    if (lo > 0) f.LargestFit = block.substr(0, ends[static_cast<size_t>(lo) - 1]);
    return f;
  }();
  return fx;
}

// range(0): 0 pastes 1 MiB (more than the history holds), 1 the largest paste it can undo.
void BM_UndoPaste1MB(benchmark::State& state) {
  TPasteFixture& fx = PasteFixture();
  const std::string& block = state.range(0) == 0 ? fx.Block1MB : fx.LargestFit;
  const int32_t paras = fx.List->ParaCount();
  const std::string before(fx.List->ParaText(fx.Para));
  double paste = 0, undo = 0;
  TPasteResult last;
  for (auto _ : state) {
    last = PasteAndUndo(fx, block);
    paste += Seconds(last.Paste);
    undo += Seconds(last.Undo);
    state.SetIterationTime(Seconds(last.Paste + last.Undo));
  }
  if (fx.List->ParaCount() != paras || fx.List->ParaText(fx.Para) != before)
    state.SkipWithError("the text was not restored after the paste");
  if (Failed(last.Rc)) state.SkipWithError("the paste failed");
  const auto n = static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
  state.counters["block_bytes"] = static_cast<double>(block.size());
  state.counters["block_lines"] = static_cast<double>(std::count(block.begin(), block.end(), '\n'));
  state.counters["paste_us"] = paste / n * 1e6;
  state.counters["undo_us"] = undo / n * 1e6;
  state.counters["undo_records"] = last.UndoRecords;
  state.counters["undone"] = last.Undone ? 1 : 0;
}
BENCHMARK(BM_UndoPaste1MB)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"largest_fit"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Re-wrapping -------------------------------------------------------------------------

void BM_RewrapAll(benchmark::State& state) {
  static const std::string prose = ProseText(4'000'000);
  static const std::unique_ptr<TParaList> list = BuildList(prose, true, 70);
  int32_t column = list->WrapColumn();
  for (auto _ : state) {
    column = column == 70 ? 71 : 70;
    list->SetWrapColumn(column);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(prose.size()));
  state.counters["paras"] = list->ParaCount();
  state.counters["display_lines"] = list->LineCount();
}
BENCHMARK(BM_RewrapAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// Word wrap switched on and off for the whole mesh: every paragraph re-wrapped each time.
void BM_ToggleWrapMesh(benchmark::State& state) {
  TParaList& list = LoadedMesh();
  list.SetWrapColumn(80);
  for (auto _ : state)
    list.SetWordWrap(!list.WordWrap());
  list.SetWordWrap(false);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Mesh().Text.size()));
  state.counters["paras"] = list.ParaCount();
}
BENCHMARK(BM_ToggleWrapMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zrv::bench
