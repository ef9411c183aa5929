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

class TRecordingClient : public IParaListClient {
 public:
  std::vector<TReport> Reports;
  int LayoutChanges = 0;
  int BusyCalls = 0;

  void ParaDeleted(int32_t para) override { Reports.push_back({"ParaDeleted", para}); }
  void CharsDeleted(int32_t para, int32_t pos, int32_t count) override {
    Reports.push_back({"CharsDeleted", para, pos, count});
  }
  void ParaInserted(int32_t para, int32_t pos, int32_t indent) override {
    Reports.push_back({"ParaInserted", para, pos, indent});
  }
  void CharsInserted(int32_t para, int32_t pos, int32_t count) override {
    Reports.push_back({"CharsInserted", para, pos, count});
  }
  void ParasJoined(int32_t para, int32_t pos) override {
    Reports.push_back({"ParasJoined", para, pos});
  }
  void LayoutChanged() override { ++LayoutChanges; }
  void ShowBusy(bool busy) override {
    if (busy) ++BusyCalls;
  }
};

}  // namespace zrv::test
