#pragma once
// A fixture holding one unwrapped paragraph list edited by a recording client.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParaList.h"
#include "RecordingClient.h"

namespace zrv::test {

using Texts = std::vector<std::string>;

class TStoreTest : public ::testing::Test {
 protected:
  // Undo or redo one group; returns where the caret belongs.
  TParaPos Undo() {
    TParaPos at;
    list_.UndoGroup(&editor_, at.Para, at.Pos);
    return at;
  }
  TParaPos Redo() {
    TParaPos at;
    list_.RedoGroup(&editor_, at.Para, at.Pos);
    return at;
  }

  TRecordingClient editor_;
  TParaList list_{&editor_, false};
};

}  // namespace zrv::test
