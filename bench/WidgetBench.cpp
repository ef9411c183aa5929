// Benchmarks of the real Qt editor widget on the offscreen platform, set up as the program
// sets it up: a full repaint of a big window over the mesh file, Page Down as the user
// presses it, and a one-line scroll through the vertical scroll bar. The headless window
// measures the editor alone; these add what Qt costs on top (QPainter, text drawing, the
// backing store and the event loop).
#include <benchmark/benchmark.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <cstdint>
#include <memory>
#include <string>

#include "QelBase.h"
#include "QelTextFileEditor.h"
#include "QelEditorWidget.h"
#include "QelStream.h"
#include "QtPlatform.h"
#include "TextGenerators.h"

namespace zrv::bench {
namespace {

using qt::QelEditorWidget;

// The generated mesh file, written once into the benchmark data folder (the same file the
// headless editor benchmarks use).
const std::string& MeshPath() {
  static const std::string path = [] {
    std::string p = BenchDataDir() + "/" + MeshFileName();
    EnsureMeshFile(p);
    return p;
  }();
  return path;
}

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 1000;

// Sees every paint of the viewport before the widget does, so that the measurements can
// tell the exact region painted from its bounding rectangle, which is what the widget hands
// to the editor to draw.
class TPaintWatcher final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const auto* paint = static_cast<QPaintEvent*>(event);
      int64_t area = 0;
      for (const QRect& r : paint->region()) area += int64_t{r.width()} * r.height();
      Area += area;
      BoundArea += int64_t{paint->rect().width()} * paint->rect().height();
      ++Paints;
    }
    return QObject::eventFilter(watched, event);
  }
  void Reset() {
    Area = 0;
    BoundArea = 0;
    Paints = 0;
  }

  int64_t Area = 0;       // pixels in the paint regions since the last Reset
  int64_t BoundArea = 0;  // pixels in their bounding rectangles
  int64_t Paints = 0;
};

// The program's arrangement: the Qt services, a form with a controller that reads the main
// form's key tables, a text-file editor, and the widget on it. Members go in reverse order,
// so the widget leaves before the editor and the services.
struct TWidgetWindow {
  TWidgetWindow() {
    ReadTableList(Controller.EntryCommands(), MainFormTableList());
    Editor.SetWantTab(true);
    Widget = std::make_unique<QelEditorWidget>(Editor);
    Widget->viewport()->installEventFilter(&Watcher);
    Widget->resize(kWindowWidth, kWindowHeight);
    Widget->show();
    Widget->activateWindow();
    Widget->setFocus(Qt::ActiveWindowFocusReason);
    focused = QTest::qWaitForWindowActive(Widget.get());
    for (int i = 0; i < 100 && !Widget->hasFocus(); ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(10);
    }
    focused = focused && Widget->hasFocus();
    Editor.LoadFile(MeshPath());
    Settle();
  }

  // Lets every posted message, pending paint and scroll-bar change through.
  void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Caret and top line in the middle of the file, everything painted.
  void ToMiddle() {
    const int32_t middle = Editor.LineCount() / 2;
    Editor.SetCaretPosition(middle, 10);
    Editor.SetTopLine(middle - Editor.VisibleRows() / 2);
    Settle();
  }

  void ToTop() {
    Editor.SetCaretPosition(1, 1);
    Editor.SetTopLine(1);
    Settle();
  }

  int32_t CaretLine() const {
    int32_t col = 0;
    return Editor.GetCaretPosition(col);
  }

  qt::TQtPlatform Platform;
  TQelComponentOwner Form;
  TQelController Controller{&Form};
  TQelTextFileEditor Editor{&Form};
  TPaintWatcher Watcher;
  std::unique_ptr<QelEditorWidget> Widget;
  bool focused = false;
};

// Made on first use, after the QApplication, and gone before it (main resets it).
std::unique_ptr<TWidgetWindow> gWindow;

TWidgetWindow& Window() {
  if (!gWindow) gWindow = std::make_unique<TWidgetWindow>();
  return *gWindow;
}

// Common checks; false (with the run skipped) when the window is not as in real use.
bool Ready(benchmark::State& state, TWidgetWindow& w) {
  if (!w.focused) {
    state.SkipWithError("the widget did not get the keyboard focus");
    return false;
  }
  return true;
}

void SetWindowCounters(benchmark::State& state, TWidgetWindow& w) {
  const QSize vp = w.Widget->viewport()->size();
  state.counters["vp_w"] = vp.width();
  state.counters["vp_h"] = vp.height();
  state.counters["rows"] = w.Editor.VisibleRows();
}

// A full repaint of the viewport, synchronous: every visible row drawn once per iteration;
// range(0): syntax colouring off (0) or on (1), on the real Qt canvas.
void BM_WidgetPaintFullWindow(benchmark::State& state) {
  TWidgetWindow& w = Window();
  if (!Ready(state, w)) return;
  w.Editor.SetSyntaxColouring(state.range(0) != 0);
  w.ToMiddle();
  QWidget* viewport = w.Widget->viewport();
  const int32_t before = w.Widget->PaintCount();
  w.Watcher.Reset();
  for (auto _ : state) {
    viewport->repaint();
  }
  const int32_t paints = w.Widget->PaintCount() - before;
  if (paints < static_cast<int32_t>(state.iterations())) {
    state.SkipWithError("repaint() did not paint the viewport every time");
    return;
  }
  if (w.Widget->LastPaintRect() != viewport->rect()) {
    state.SkipWithError("the last paint did not cover the whole viewport");
    return;
  }
  SetWindowCounters(state, w);
  const double rows = w.Editor.VisibleRows();
  state.counters["rows_per_s"] = benchmark::Counter(
      rows * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["paints_per_iter"] = static_cast<double>(paints) / state.iterations();
  w.Editor.SetSyntaxColouring(false);  // the other benchmarks measure plain text
}
BENCHMARK(BM_WidgetPaintFullWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One Page Down as the user presses it: the key event to the widget, then the event loop
// runs until idle, which is where the pending paint happens.
void BM_WidgetPageDown(benchmark::State& state) {
  TWidgetWindow& w = Window();
  if (!Ready(state, w)) return;
  w.ToMiddle();
  QelEditorWidget& widget = *w.Widget;
  int64_t pages = 0;
  int64_t wraps = 0;
  w.Watcher.Reset();
  for (auto _ : state) {
    const int32_t paintsBefore = widget.PaintCount();
    const int32_t topBefore = w.Editor.TopLine();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    QCoreApplication::processEvents();
    if (widget.PaintCount() == paintsBefore && w.Editor.TopLine() != topBefore) {
      state.SkipWithError("Page Down scrolled but nothing was painted within the iteration");
      return;
    }
    ++pages;
    // At the end of the file the page no longer moves: back to the top, untimed.
    if (w.Editor.TopLine() == topBefore || w.CaretLine() >= w.Editor.LineCount()) {
      state.PauseTiming();
      w.ToTop();
      ++wraps;
      state.ResumeTiming();
    }
  }
  SetWindowCounters(state, w);
  state.counters["wraps"] = static_cast<double>(wraps);
  state.counters["paint_px"] =
      static_cast<double>(w.Watcher.Area) / widget.viewport()->width() / pages;
  state.counters["bound_px"] =
      static_cast<double>(w.Watcher.BoundArea) / widget.viewport()->width() / pages;
  state.counters["paints_per_iter"] = static_cast<double>(w.Watcher.Paints) / pages;
}
BENCHMARK(BM_WidgetPageDown)->Unit(benchmark::kMicrosecond);

// One line down through the scroll bar's arrow action, then the event loop. The window
// moves its pixels, so the paint should cover only the uncovered strip at the bottom (and
// the caret's cell, which moves with the text). With argument 0 the caret stays on its line
// and leaves the window after half a screen, as when the user scrolls away from it; with 1
// it is put back into the middle of the window (untimed) whenever it has left, so that
// every step also moves a visible caret.
void BM_WidgetScrollOneLine(benchmark::State& state) {
  TWidgetWindow& w = Window();
  if (!Ready(state, w)) return;
  const bool keepCaretInView = state.range(0) != 0;
  w.ToMiddle();
  QelEditorWidget& widget = *w.Widget;
  QScrollBar* bar = widget.verticalScrollBar();
  int64_t steps = 0;
  int64_t painted = 0;    // steps with at least one paint
  int64_t rectPx = 0;     // height of LastPaintRect over the painted steps
  int64_t maxRectPx = 0;
  int64_t wraps = 0;
  w.Watcher.Reset();
  for (auto _ : state) {
    const int32_t paintsBefore = widget.PaintCount();
    const int32_t topBefore = w.Editor.TopLine();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCoreApplication::processEvents();
    ++steps;
    if (widget.PaintCount() != paintsBefore) {
      ++painted;
      const int h = widget.LastPaintRect().height();
      rectPx += h;
      maxRectPx = std::max<int64_t>(maxRectPx, h);
    } else if (w.Editor.TopLine() != topBefore) {
      state.SkipWithError("the view scrolled but nothing was painted within the iteration");
      return;
    }
    if (w.Editor.TopLine() == topBefore) {
      state.PauseTiming();
      w.ToTop();
      ++wraps;
      state.ResumeTiming();
    } else if (keepCaretInView && w.CaretLine() < w.Editor.TopLine()) {
      state.PauseTiming();
      // The paints of the caret's jump are not the scroll's.
      const int64_t area = w.Watcher.Area, bound = w.Watcher.BoundArea;
      const int64_t paints = w.Watcher.Paints;
      w.Editor.SetCaretPosition(w.Editor.TopLine() + w.Editor.VisibleRows() / 2, 10);
      w.Settle();
      w.Watcher.Area = area;
      w.Watcher.BoundArea = bound;
      w.Watcher.Paints = paints;
      state.ResumeTiming();
    }
  }
  SetWindowCounters(state, w);
  state.counters["line_h"] = w.Editor.LineHeight();
  // The last paint's bounding rectangle, averaged over the steps that painted.
  state.counters["paint_px"] = painted > 0 ? static_cast<double>(rectPx) / painted : 0.0;
  state.counters["paint_px_max"] = static_cast<double>(maxRectPx);
  // All paint regions of a step, as exact pixel rows of the viewport's width.
  state.counters["region_px"] =
      static_cast<double>(w.Watcher.Area) / widget.viewport()->width() / steps;
  // The bounding rectangles of all paints of a step, in the same rows: what the editor was
  // asked to draw, as the widget hands it event->rect() rather than the region.
  state.counters["bound_px"] =
      static_cast<double>(w.Watcher.BoundArea) / widget.viewport()->width() / steps;
  state.counters["paints_per_iter"] = static_cast<double>(w.Watcher.Paints) / steps;
  state.counters["wraps"] = static_cast<double>(wraps);
}
BENCHMARK(BM_WidgetScrollOneLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zrv::bench

int main(int argc, char** argv) {
  // The offscreen platform unless the caller chose another (a run under Xvfb, say).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zrv::bench::gWindow.reset();
  return 0;
}
