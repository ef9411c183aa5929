#pragma once
// What the editor benchmarks share: the mesh file on disk, a big screen, and the main
// window's arrangement of a form, a controller and a text-file editor in a headless window.

#include <string>

#include "HeadlessHost.h"
#include "QelBase.h"
#include "QelTextFileEditor.h"
#include "TextGenerators.h"

namespace zrv::bench {

// The generated mesh file, written once into the benchmark data folder.
inline const std::string& MeshPath() {
  static const std::string path = [] {
    std::string p = BenchDataDir() + "/" + MeshFileName();
    EnsureMeshFile(p);
    return p;
  }();
  return path;
}

// A screen of 60 rows of 200 columns of 8 x 16 pixels.
inline test::THeadlessGeometry BigScreen() {
  test::THeadlessGeometry g;
  g.Width = 15 + 200 * 8 + 5;
  g.Height = 60 * 16;
  return g;
}

// A form with a controller and a text-file editor in a headless window. The platform is
// declared first so that it outlives the window.
struct TEditorWindow {
  explicit TEditorWindow(const test::THeadlessGeometry& geometry = {}) : Host(geometry) {
    Editor.CreateWindow(Host);
  }

  // Loads a file and lets the window paint and deliver its messages.
  void LoadFile(const std::string& path) {
    Editor.LoadFile(path);
    Turn();
  }
  // One turn of the event loop: paint what is pending, deliver posted messages.
  void Turn() {
    Host.PaintPending();
    Host.PumpMessages();
  }

  test::THeadlessPlatform Platform;
  TQelComponentOwner Form;
  TQelController Controller{&Form};
  test::THeadlessHost Host;
  TQelTextFileEditor Editor{&Form};
};

}  // namespace zrv::bench
