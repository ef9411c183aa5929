// Opening the mesh files as the program starts on them (zrvedit FILE): the time to the
// window's first paint and to the end of the read, with the progress service the main
// window installs and without one, in one run, against the physical floor of reading the
// file in the load's slices and splitting it into lines, measured in the same run.
//
// The 50 MB file is the benchmark mesh; the 500 MB file is that mesh ten times over, made
// once into the benchmark data folder. Settings and recovery files go to a temporary folder.
//
// Usage: QT_QPA_PLATFORM=offscreen zrv_bench_load_progress [repetitions]   (default 3)

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EditForm.h"
#include "EditorBenchSetup.h"
#include "EventGuard.h"
#include "Platform.h"
#include "QtPlatform.h"
#include "ShellDialogs.h"
#include "TextFileFormat.h"
#include "TextFileIO.h"
#include "TextGenerators.h"

namespace {

namespace fs = std::filesystem;
using namespace zrv;

int64_t FileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// `copies` times the bytes of `source` into `path`, unless it has that size already.
void EnsureRepeated(const std::string& path, const std::string& source, int copies) {
  const int64_t one = FileSize(source);
  if (FileSize(path) == one * copies) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<char> buffer(kLoadChunkBytes);
  for (int i = 0; i < copies; ++i) {
    std::ifstream in(source, std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      out.write(buffer.data(), in.gcount());
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// The floor: the file read in the load's slices and split into lines, nothing kept.
double ReadAndSplitMs(const std::string& path, int64_t& lines) {
  QElapsedTimer timer;
  timer.start();
  lines = 0;
  TTextFileReader reader([&](std::string_view, bool) { ++lines; });
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  std::vector<char> buffer(kLoadChunkBytes);
  ssize_t n = 0;
  while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
    reader.Feed({buffer.data(), static_cast<size_t>(n)});
  ::close(fd);
  reader.Finish();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Notes when the first widget of the program paints.
class TFirstPaint final : public QObject {
 public:
  explicit TFirstPaint(const QElapsedTimer& clock) : clock_(clock) {}
  double Ms = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (Ms < 0 && event->type() == QEvent::Paint) Ms = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    return QObject::eventFilter(watched, event);
  }

 private:
  const QElapsedTimer& clock_;
};

struct TOpenTimes {
  double FirstPaintMs = 0;
  double TotalMs = 0;
};

struct TProgram {
  std::string Folder;  // the program folder, with its template file
  shell::TQtShellDialogs Dialogs{nullptr};
};

// zrvedit FILE: the main window made and shown, then the event loop run until the file is
// the document.
TOpenTimes OpenAtStart(TProgram& program, const std::string& file, bool withProgress) {
  QElapsedTimer clock;
  TFirstPaint paint(clock);
  qApp->installEventFilter(&paint);
  clock.start();
  shell::TStartup startup;
  startup.Arguments = {file};
  startup.ProgramFolder = program.Folder;
  auto form = std::make_unique<shell::TEditForm>(program.Dialogs, std::move(startup));
  IWorkProgress* installed = Services().Progress;
  if (!withProgress) Services().Progress = nullptr;
  form->show();
  while (!form->Editor1.IsOpen() && clock.elapsed() < 600'000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  TOpenTimes times{paint.Ms, static_cast<double>(clock.nsecsElapsed()) / 1e6};
  if (!form->Editor1.IsOpen()) throw std::runtime_error("the file did not open: " + file);
  Services().Progress = installed;
  qApp->removeEventFilter(&paint);
  form.reset();
  QApplication::processEvents();
  return times;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct TRow {
  std::string Name;
  double Megabytes = 0;
  int64_t Lines = 0;
  double FloorMs = 0;
  TOpenTimes Without;
  TOpenTimes With;
};

TRow Measure(TProgram& program, const std::string& name, const std::string& path, int reps) {
  TRow row;
  row.Name = name;
  row.Megabytes = static_cast<double>(FileSize(path)) / 1e6;
  std::vector<double> floor, paintWithout, totalWithout, paintWith, totalWith;
  ReadAndSplitMs(path, row.Lines);  // into the page cache first
  for (int i = 0; i < reps; ++i) {
    // Alternated, so that the machine's other load falls on both alike.
    floor.push_back(ReadAndSplitMs(path, row.Lines));
    const TOpenTimes without = OpenAtStart(program, path, false);
    const TOpenTimes with = OpenAtStart(program, path, true);
    paintWithout.push_back(without.FirstPaintMs);
    totalWithout.push_back(without.TotalMs);
    paintWith.push_back(with.FirstPaintMs);
    totalWith.push_back(with.TotalMs);
    std::fprintf(stderr, "  %s run %d: floor %.0f ms, without %.0f ms, with %.0f ms\n",
                 name.c_str(), i + 1, floor.back(), without.TotalMs, with.TotalMs);
  }
  row.FloorMs = Median(floor);
  row.Without = {Median(paintWithout), Median(totalWithout)};
  row.With = {Median(paintWith), Median(totalWith)};
  return row;
}

void PrintTable(const std::vector<TRow>& rows) {
  std::printf(
      "\n%-10s %8s %10s %10s | %-27s | %-27s | %9s\n", "file", "MB", "lines", "floor ms",
      "without progress", "with progress", "progress");
  std::printf("%-10s %8s %10s %10s | %8s %8s %9s | %8s %8s %9s | %9s\n", "", "", "", "",
              "window", "total", "total/fl", "window", "total", "total/fl", "cost");
  for (const TRow& r : rows) {
    std::printf("%-10s %8.1f %10lld %10.0f | %8.0f %8.0f %9.2f | %8.0f %8.0f %9.2f | %8.1f%%\n",
                r.Name.c_str(), r.Megabytes, static_cast<long long>(r.Lines), r.FloorMs,
                r.Without.FirstPaintMs, r.Without.TotalMs, r.Without.TotalMs / r.FloorMs,
                r.With.FirstPaintMs, r.With.TotalMs, r.With.TotalMs / r.FloorMs,
                100.0 * (r.With.TotalMs - r.Without.TotalMs) / r.Without.TotalMs);
  }
  std::printf(
      "\nwindow: ms from the start of the main window to its first paint; total: to the end of "
      "the read\n(medians). floor: reading the file in 1 MiB slices and splitting it into "
      "lines. cost: the\nprogress machinery's share of the total.\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int reps = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 3;
  // Settings and recovery files of this run stay out of the user's.
  char folder[] = "/tmp/zrv-bench-load-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return 1;
  ::setenv("XDG_CONFIG_HOME", (std::string(folder) + "/config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (std::string(folder) + "/state").c_str(), 1);
  std::ofstream(std::string(folder) + "/zrv3tmpl.txt") << "@com bench\n@mt1 Shapes\n@@@@\n";

  QApplication app(argc, argv);
  qt::TQtPlatform platform;
  qt::SetErrorReporter([](QWidget*, const QString& message) {
    std::fprintf(stderr, "error: %s\n", message.toUtf8().constData());
  });
  TProgram program;
  program.Folder = std::string(folder) + "/";

  const std::string mesh50 = bench::MeshPath();
  const std::string mesh500 = bench::BenchDataDir() + "/mesh_500mb.inc";
  EnsureRepeated(mesh500, mesh50, 10);

  std::vector<TRow> rows;
  rows.push_back(Measure(program, "mesh 50", mesh50, reps));
  rows.push_back(Measure(program, "mesh 500", mesh500, std::max(reps - 1, 1)));
  PrintTable(rows);
  qt::SetErrorReporter({});
  fs::remove_all(folder);
  return 0;
}
