// The editor's undo history beyond 16 bits: large changes taken back and repeated by the
// commands, and the question before a change the history cannot hold.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "QelCmd.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;

constexpr size_t kMiB = size_t{1} << 20;

struct TUndoFixture : TEditorFixture {
  explicit TUndoFixture(const Lines& text, size_t historyBytes) {
    Window.Create();
    Editor.SetUndoHistoryBytes(historyBytes);
    Window.SetText(text);
    Editor.OnConfirmUndoLoss = [this](TQelCustomEditor&, size_t bytes) {
      Asked.push_back(bytes);
      return Answer;
    };
  }
  Lines Text() const { return Paragraphs(Editor.Store()); }
  void Run(uint16_t command, uint8_t data = 0) { EXPECT_TRUE(Editor.ExecuteCommand(command, data)); }

  std::vector<size_t> Asked;
  bool Answer = false;
};

// 2,000 lines of a mesh.
std::string MeshLines(int n = 2000) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += "  <" + std::to_string(i) + ", 0.25, -1>,\r\n";
  return s;
}

Lines ManyLines(int n) {
  Lines lines;
  for (int i = 0; i < n; ++i)
    lines.push_back("<" + std::to_string(i) + ", 0.25, -1>");
  return lines;
}

// A change as the user makes it, on the text `Start`.
struct TLargeChange {
  const char* Name;
  Lines Start;
  std::function<void(TUndoFixture&)> Make;
};

std::vector<TLargeChange> LargeChanges() {
  const auto selectAll = [](TUndoFixture& f) { f.Editor.SelectAll(true); };
  return {
      {"paste of 2000 lines", {"first", "last"},
       [](TUndoFixture& f) {
         f.Platform.Clipboard.Contents = MeshLines();
         f.Run(ccPaste);
       }},
      {"cut of 3000 lines", ManyLines(3000),
       [=](TUndoFixture& f) {
         selectAll(f);
         f.Run(ccCut);
       }},
      {"delete of 3000 selected lines", ManyLines(3000),
       [=](TUndoFixture& f) {
         selectAll(f);
         f.Run(ccDel);
       }},
      {"typing over 3000 selected lines", ManyLines(3000),
       [=](TUndoFixture& f) {
         selectAll(f);
         f.Run(ccInsertChar, 'x');
       }},
      {"replace-all of 3000 hits", ManyLines(3000),
       [](TUndoFixture& f) {
         f.Editor.Replace("0.25", "0.5", TQelCustomEditor::sfGlobal | TQelCustomEditor::sfReplaceAll);
       }},
      {"text inserted over 3000 selected lines", ManyLines(3000),
       [=](TUndoFixture& f) {
         selectAll(f);
         EXPECT_EQ(f.Editor.InsertText(MeshLines(10)), ecOk);
       }},
  };
}

TEST(EditorUndoHistory, ALargeHistoryTakesLargeChangesBackInOneUndoAndRepeatsThem) {
  for (const TLargeChange& c : LargeChanges()) {
    TUndoFixture f(c.Start, 64 * kMiB);
    c.Make(f);
    const Lines changed = f.Text();
    ASSERT_NE(changed, c.Start) << c.Name;
    f.Run(ccUndo);
    EXPECT_EQ(f.Text(), c.Start) << c.Name;
    EXPECT_FALSE(f.Editor.Modified()) << c.Name;
    EXPECT_FALSE(f.Editor.CanUndo()) << c.Name;
    f.Run(ccRedo);
    EXPECT_EQ(f.Text(), changed) << c.Name;
    EXPECT_TRUE(f.Asked.empty()) << c.Name;
  }
}

TEST(EditorUndoHistory, AChangeTooLargeForTheHistoryIsMadeOnlyWhenTheAnswerIsYes) {
  for (const bool yes : {false, true}) {
    for (const TLargeChange& c : LargeChanges()) {
      const std::string name = std::string(c.Name) + (yes ? ", yes" : ", no");
      TUndoFixture f(c.Start, 8192);
      // Something to undo before: typing, which a Yes gives up with the change.
      f.Editor.SetCaretPosition(1, 1);
      f.Run(ccInsertChar, '#');
      const Lines before = f.Text();
      f.Answer = yes;
      c.Make(f);
      EXPECT_EQ(f.Asked, std::vector<size_t>{8192}) << name;
      if (!yes) {
        EXPECT_EQ(f.Text(), before) << name;
        f.Run(ccUndo);
        EXPECT_EQ(f.Text(), c.Start) << name;
        continue;
      }
      EXPECT_NE(f.Text(), before) << name;
      // Neither the change nor the typing before it comes back (a replace-all keeps its
      // newest hits undoable, as far as the history holds them).
      for (int undos = 0; f.Editor.CanUndo() && undos < 10; ++undos)
        f.Run(ccUndo);
      EXPECT_FALSE(f.Editor.CanUndo()) << name;
      EXPECT_NE(f.Text(), before) << name;
      EXPECT_NE(f.Text(), c.Start) << name;
    }
  }
}

TEST(EditorUndoHistory, ChangesTheHistoryHoldsAreNotAskedAbout) {
  TUndoFixture f({"one 0.25", "two 0.25"}, 8192);
  f.Editor.SelectAll(true);
  f.Run(ccInsertChar, 'x');
  f.Platform.Clipboard.Contents = MeshLines(10);
  f.Run(ccPaste);
  f.Editor.Replace("0.25", "0.5", TQelCustomEditor::sfGlobal | TQelCustomEditor::sfReplaceAll);
  EXPECT_TRUE(f.Asked.empty());
  EXPECT_EQ(f.Text().size(), 11u);
  // Without a handler a change too large is made, as it always was.
  f.Editor.OnConfirmUndoLoss = nullptr;
  f.Platform.Clipboard.Contents = MeshLines();
  f.Run(ccPaste);
  EXPECT_EQ(f.Text().size(), 2011u);
}

TEST(EditorUndoHistory, TheSixteenBitPropertyAndTheWideSizeTellTheSameHistory) {
  TUndoFixture f({"abc"}, 64 * kMiB);
  EXPECT_EQ(f.Editor.UndoHistoryBytes(), 64 * kMiB);
  EXPECT_EQ(f.Editor.UndoBufferSize(), 65535);
  // A new document keeps the size.
  f.Editor.Clear(false);
  EXPECT_EQ(f.Editor.UndoHistoryBytes(), 64 * kMiB);
  f.Editor.SetUndoBufferSize(8192);
  EXPECT_EQ(f.Editor.UndoHistoryBytes(), 8192u);
  EXPECT_EQ(f.Editor.UndoBufferSize(), 8192);
  // Setting either empties the history.
  f.Run(ccInsertChar, 'x');
  ASSERT_TRUE(f.Editor.CanUndo());
  f.Editor.SetUndoHistoryBytes(kMiB);
  EXPECT_FALSE(f.Editor.CanUndo());
}

}  // namespace
}  // namespace zrv::test
