#pragma once
// A store client that records every report it receives, for tests.

#include <cstdint>
#include <string>
#include <vector>

#include "ParaListClient.h"

namespace zrv::test {

struct TReport {
  std::string What;  // "ParaDeleted", "CharsDeleted", ...
  int32_t A = 0, B = 0, C = 0;
  friend bool operator==(const TReport&, const TReport&) = default;
};

// A change as the tests write it: its kind by name and the numbers it carries.
inline TReport Report(const TTextChange& c) {
  switch (c.Kind) {
    case TChangeKind::CharsInserted:
      return {"CharsInserted", c.Para, c.Pos, c.Count};
    case TChangeKind::CharsDeleted:
      return {"CharsDeleted", c.Para, c.Pos, c.Count};
    case TChangeKind::ParaInserted:
      return {"ParaInserted", c.Para, c.Pos, c.Indent};
    case TChangeKind::ParaDeleted:
      return {"ParaDeleted", c.Para};
    case TChangeKind::ParasJoined:
      return {"ParasJoined", c.Para, c.Pos};
  }
  return {"?", c.Para, c.Pos, c.Count};
}

class TRecordingClient : public IParaListClient {
 public:
  std::vector<TReport> Reports;
  std::vector<TTextChange> Changes;  // the same reports as the store sent them
  int LayoutChanges = 0;
  int BusyCalls = 0;

  void TextChanged(const TTextChange& c) override {
    Reports.push_back(Report(c));
    Changes.push_back(c);
  }
  void LayoutChanged() override { ++LayoutChanges; }
  void ShowBusy(bool busy) override {
    if (busy) ++BusyCalls;
  }
};

}  // namespace zrv::test
