#pragma once
// Long work on the user-interface thread (a search through a large text, loading, saving,
// printing): it says how far it has come, the window stays painted meanwhile, and the user
// can ask it to stop. Include Platform.h rather than this file.

#include <cstdint>
#include <string_view>

namespace zrv {

class IWorkProgress {
 public:
  virtual ~IWorkProgress() = default;
  // Work called `what` ("Loading mesh.inc") starts; it has `total` units (0: not known).
  // `cancellable`: whether Escape and a Cancel button may stop it. Calls nest: inside
  // running work, Begin only counts, and the outer work goes on showing.
  virtual void Begin(std::string_view what, int64_t total, bool cancellable) = 0;
  // `done` of the total units are done. Cheap: callers report every few thousand lines or
  // few hundred kilobytes. Once the work has run for a moment it shows the busy cursor, a
  // little later the progress; each call lets the window repaint, and user input meanwhile
  // is dropped, apart from what asks to stop. Returns false once the user has asked to stop
  // cancellable work; the work then ends as soon as it can, leaving what it promises.
  virtual bool Update(int64_t done) = 0;
  virtual void End() = 0;
};

}  // namespace zrv
