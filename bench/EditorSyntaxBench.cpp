// Syntax colouring on the mesh file, each benchmark with colouring off (argument 0) and on
// (1) in one run: a full-window paint, Ctrl+End with no lexer state known, and typing "/*"
// and then "*/" at the top of the file, whose cost must not grow with the file's length
// (argument 2 does the same in a file of 200 lines, for comparison).
#include <benchmark/benchmark.h>

#include <string>

#include "EditorBenchSetup.h"
#include "QelCmd.h"

namespace zrv::bench {
namespace {

struct TMeshEditor : TEditorWindow {
  TMeshEditor() : TEditorWindow(BigScreen()) { LoadFile(MeshPath()); }
};

TMeshEditor& MeshEditor() {
  static TMeshEditor editor;
  return editor;
}

// The first 200 lines of the mesh file, in a window of their own.
struct TShortEditor : TEditorWindow {
  TShortEditor() : TEditorWindow(BigScreen()) {
    const TParaList& mesh = MeshEditor().Editor.Store();
    for (int32_t p = 1; p <= 200; ++p)
      if (Editor.AppendParagraph(mesh.ParaText(p)) != ecOk) break;
    Editor.RefreshView(true);
    Turn();
  }
};

TShortEditor& ShortEditor() {
  static TShortEditor editor;
  return editor;
}

TEditorWindow& Coloured(benchmark::State& state) {
  TEditorWindow& w = state.range(0) == 2 ? static_cast<TEditorWindow&>(ShortEditor())
                                         : static_cast<TEditorWindow&>(MeshEditor());
  w.Editor.SetSyntaxColouring(state.range(0) != 0);
  w.Host.SetFocus(true);
  return w;
}

void BM_PaintFullWindow(benchmark::State& state) {
  TEditorWindow& m = Coloured(state);
  m.Editor.SetTopLine(1000);
  m.Turn();
  for (auto _ : state) {
    m.Editor.InvalidateAll(true);
    m.Host.PumpMessages();
  }
  m.Host.ClearRecords();
}
BENCHMARK(BM_PaintFullWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Ctrl+End from the top, painted, with every lexer state forgotten before.
void BM_CtrlEndColdCache(benchmark::State& state) {
  TEditorWindow& m = Coloured(state);
  for (auto _ : state) {
    state.PauseTiming();
    m.Editor.SetSyntaxKeywords(nullptr);
    m.Editor.SetCaretPosition(1, 1);
    m.Turn();
    state.ResumeTiming();
    m.Editor.ExecuteCommand(ccLastPage, 0);
    m.Turn();
  }
  state.counters["states_known"] = m.Editor.SyntaxStatesKnown();
  m.Host.ClearRecords();
}
BENCHMARK(BM_CtrlEndColdCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "/*" typed at the top (the whole file below turns into a comment), painted, then "*/".
void BM_OpenAndCloseACommentAtTheTop(benchmark::State& state) {
  TEditorWindow& m = Coloured(state);
  for (auto _ : state) {
    state.PauseTiming();
    m.Editor.SetCaretPosition(1, 1);
    m.Turn();
    state.ResumeTiming();
    m.Host.SendChars("/*");
    m.Turn();
    m.Host.SendChars("*/");
    m.Turn();
    state.PauseTiming();
    for (int i = 0; i < 4; ++i)
      m.Editor.Backspace();
    m.Turn();
    state.ResumeTiming();
  }
  state.counters["paras"] = m.Editor.Store().ParaCount();
  state.counters["states_known"] = m.Editor.SyntaxStatesKnown();
  m.Host.ClearRecords();
}
BENCHMARK(BM_OpenAndCloseACommentAtTheTop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zrv::bench
