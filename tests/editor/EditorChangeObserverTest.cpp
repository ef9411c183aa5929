// The observer of an editor's text: told of every change after the store made it, with the
// text as the change left it, whichever editor of the ring made it, undo and redo too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "TextChangeObserver.h"

namespace zrv {
namespace {

using test::TEditorFixture;
using test::TEditorWindow;

// Keeps a copy of the text next to the editor's, moved by the reported changes alone.
struct TCopyingObserver final : ITextChangeObserver {
  std::vector<TChangeKind> Kinds;
  std::vector<std::string> TextSeen;  // the changed paragraph's text when told
  void TextChanged(const TParaList& text, const TTextChange& change) override {
    Kinds.push_back(change.Kind);
    TextSeen.emplace_back(text.ParaText(change.Para));
  }
};

TEST(EditorChangeObserver, IsToldOfTypingUndoAndRedoWithTheTextAfterEach) {
  TEditorFixture t;
  t.Window.Create();
  t.Window.SetText({"ab"});
  TCopyingObserver observer;
  t.Editor.SetChangeObserver(&observer);
  t.Editor.SetCaretPosition(1, 2);
  t.Editor.InsertChar('x');
  ASSERT_EQ(observer.Kinds.size(), 1u);
  EXPECT_EQ(observer.Kinds[0], TChangeKind::CharsInserted);
  EXPECT_EQ(observer.TextSeen[0], "axb");
  t.Editor.NewLine({.Split = true, .CaretFollows = true});
  ASSERT_EQ(observer.Kinds.size(), 2u);
  EXPECT_EQ(observer.Kinds[1], TChangeKind::ParaInserted);
  EXPECT_EQ(observer.TextSeen[1], "ax");
  // Undo and redo replay the store's steps, each told.
  t.Editor.Undo();
  const size_t afterUndo = observer.Kinds.size();
  EXPECT_GT(afterUndo, 2u);
  EXPECT_EQ(t.Editor.Store().ParaCount(), 1);
  t.Editor.Redo();
  EXPECT_GT(observer.Kinds.size(), afterUndo);
  EXPECT_EQ(test::Paragraphs(t.Editor.Store()), (std::vector<std::string>{"ax", "b"}));
  const size_t told = observer.Kinds.size();
  t.Editor.SetChangeObserver(nullptr);
  t.Editor.InsertChar('y');
  EXPECT_EQ(observer.Kinds.size(), told);
}

TEST(EditorChangeObserver, HearsTheChangesOfAnotherEditorOfTheSameText) {
  TEditorFixture t;
  t.Window.Create();
  t.Window.SetText({"abc"});
  TEditorWindow other(t.Form);
  other.Create();
  other.Editor.ShareTextWith(&t.Editor);
  TCopyingObserver observer;
  t.Editor.SetChangeObserver(&observer);
  other.Editor.SetCaretPosition(1, 4);
  other.Editor.InsertChar('d');
  ASSERT_EQ(observer.Kinds.size(), 1u);
  EXPECT_EQ(observer.TextSeen[0], "abcd");
}

}  // namespace
}  // namespace zrv
