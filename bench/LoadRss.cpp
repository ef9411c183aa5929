// Memory taken by loading the 50 MB mesh include file: peak and current resident set before
// and after loading it into a paragraph list, read in 1 MiB pieces the way the editor reads.
//
// The file is generated (when it is not cached already) by a child process that streams it
// to disk, so this process never holds the whole text and starts loading from a clean heap.
//
// Usage: zrv_load_rss [file]   (default: the cached benchmark mesh)

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ParaList.h"
#include "TextFileFormat.h"
#include "TextGenerators.h"

namespace {

struct TMemory {
  long HwmKiB = -1;  // VmHWM: peak resident set so far
  long RssKiB = -1;  // VmRSS: resident set now
};

TMemory ReadMemory() {
  TMemory m;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0)
      m.HwmKiB = std::strtol(line.c_str() + 6, nullptr, 10);
    else if (line.rfind("VmRSS:", 0) == 0)
      m.RssKiB = std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return m;
}

double MiB(double bytes) {
  return bytes / (1024.0 * 1024.0);
}

// Generates the mesh file in a child process; returns false when that failed.
bool GenerateInChild(const std::string& path) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    try {
      zrv::bench::EnsureMeshFile(path);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zrv_load_rss: %s\n", e.what());
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  if (argc > 1) {
    path = argv[1];
  } else {
    path = zrv::bench::BenchDataDir() + "/" + zrv::bench::MeshFileName();
    if (!GenerateInChild(path)) {
      std::fprintf(stderr, "zrv_load_rss: cannot generate %s\n", path.c_str());
      return 1;
    }
  }

  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "zrv_load_rss: cannot open %s\n", path.c_str());
    return 1;
  }
  std::fseek(f, 0, SEEK_END);
  const long fileSize = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);

  const TMemory before = ReadMemory();
  const auto t0 = std::chrono::steady_clock::now();
  auto list = std::make_unique<zrv::TParaList>(nullptr, false);
  zrv::TTextReadReport report;
  {
    std::vector<char> buf(size_t{1} << 20);
    zrv::TTextLoader loader(*list, false);
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
      loader.Feed({buf.data(), n});
    report = loader.Finish();
  }
  const auto t1 = std::chrono::steady_clock::now();
  std::fclose(f);
  const TMemory after = ReadMemory();

  const int64_t lines = report.LinesRead;
  const double size = static_cast<double>(fileSize);
  const double avgLine = lines ? size / static_cast<double>(lines) : 0;
  const double perLine = lines ? (static_cast<double>(after.RssKiB - before.RssKiB) * 1024.0) /
                                     static_cast<double>(lines)
                               : 0;
  const double peakRatio = static_cast<double>(after.HwmKiB) * 1024.0 / size;

  std::printf("zrv_load_rss: %s\n", path.c_str());
  std::printf("  file size                 %ld bytes (%.1f MiB)\n", fileSize, MiB(size));
  std::printf("  lines read                %lld\n", static_cast<long long>(lines));
  std::printf("  paragraphs                %d\n", list->ParaCount());
  std::printf("  load time                 %.3f s\n",
              std::chrono::duration<double>(t1 - t0).count());
  std::printf("  VmHWM before / after      %ld KiB / %ld KiB\n", before.HwmKiB, after.HwmKiB);
  std::printf("  VmRSS before / after      %ld KiB / %ld KiB\n", before.RssKiB, after.RssKiB);
  std::printf("  peak RSS / file size      %.3f (target at most 1.4)\n", peakRatio);
  std::printf("  RSS growth / file size    %.3f\n",
              static_cast<double>(after.RssKiB - before.RssKiB) * 1024.0 / size);
  std::printf("  RSS growth per line       %.1f bytes\n", perLine);
  std::printf("  average line (with CR LF) %.1f bytes\n", avgLine);
  std::printf("  overhead per line         %.1f bytes (RSS growth per line - average line)\n",
              perLine - avgLine);
  if (report.LeftOut() || report.MixedLineEnds)
    std::printf("  note: the file did not load exactly (left out, split or mixed line ends)\n");
  return 0;
}
