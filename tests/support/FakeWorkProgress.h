#pragma once
// A progress service for tests: records what long work reported and asks it to stop after
// a given number of updates. Installed into Services() for as long as it lives.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform.h"

namespace zrv::test {

class TFakeWorkProgress final : public IWorkProgress {
 public:
  TFakeWorkProgress() : previous_(Services().Progress) { Services().Progress = this; }
  ~TFakeWorkProgress() override { Services().Progress = previous_; }
  TFakeWorkProgress(const TFakeWorkProgress&) = delete;
  TFakeWorkProgress& operator=(const TFakeWorkProgress&) = delete;

  // The update with this 1-based number, and every later one, answers "stop" to
  // cancellable work; 0 never stops.
  int64_t StopAtUpdate = 0;

  struct TBegin {
    std::string What;
    int64_t Total = 0;
    bool Cancellable = false;
  };
  std::vector<TBegin> Begins;
  std::vector<int64_t> Updates;  // the `done` of every update, in order
  int32_t Depth = 0;             // Begin calls not yet ended
  int32_t Ends = 0;

  void Begin(std::string_view what, int64_t total, bool cancellable) override {
    Begins.push_back({std::string(what), total, cancellable});
    ++Depth;
  }
  bool Update(int64_t done) override {
    Updates.push_back(done);
    const bool cancellable = !Begins.empty() && Begins.front().Cancellable;
    return !(cancellable && StopAtUpdate > 0 &&
             static_cast<int64_t>(Updates.size()) >= StopAtUpdate);
  }
  void End() override {
    --Depth;
    ++Ends;
  }

 private:
  IWorkProgress* previous_;
};

}  // namespace zrv::test
