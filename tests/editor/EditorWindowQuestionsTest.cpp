// The editor as its window sees it, through IControlHostClient alone: attaching to a window
// and leaving it, the page steps of the scroll bars, the keys it claims, what an input
// method reads at the caret, the selection it offers to other programs, and a paste at a
// point from a clipboard the window names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "QelCmd.h"
#include "QelErrors.h"

namespace zrv::test {
namespace {

using Lines = std::vector<std::string>;

struct TWindowQuestions : TEditorFixture {
  explicit TWindowQuestions(const Lines& text, const THeadlessGeometry& geometry = {})
      : TEditorFixture(geometry) {
    Window.Create();
    Window.SetText(text);
  }
  IControlHostClient& Client() { return Editor; }
};

// A point in the cell of column `col` on the first row of the default window.
TPoint FirstRowAt(int32_t col) {
  return {15 + (col - 1) * 8 + 1, 8};
}

TEST(EditorWindowQuestions, AttachingIsTheWindowsCreationAndDetachingItsDestruction) {
  TEditorFixture f;
  IControlHostClient& client = f.Editor;
  client.AttachTo(f.Host);
  EXPECT_EQ(f.Host.Client(), &client);
  EXPECT_EQ(f.Editor.Host(), &f.Host);

  THeadlessHost other;
  client.DetachFrom(other);
  EXPECT_EQ(f.Editor.Host(), &f.Host) << "another window's going leaves the editor's own";
  client.DetachFrom(f.Host);
  EXPECT_EQ(f.Host.Client(), nullptr);
  EXPECT_FALSE(f.Editor.HandleAllocated());
}

TEST(EditorWindowQuestions, AttachingWithoutAControllerRaisesAndLeavesTheWindowEmpty) {
  THeadlessPlatform platform;
  TQelComponentOwner form;  // without a controller
  TQelTextFileEditor editor(&form);
  THeadlessHost host;
  EXPECT_THROW(static_cast<IControlHostClient&>(editor).AttachTo(host), ENoControllerAssigned);
  EXPECT_EQ(host.Client(), nullptr);
  EXPECT_FALSE(editor.HandleAllocated());
}

TEST(EditorWindowQuestions, APageIsWhatTheWindowShowsInScrollPositions) {
  struct TCase {
    int32_t Lines;
    int32_t VerticalPage;
  };
  // 20 rows; 100000 lines scroll at a scale of 6 lines per position.
  for (const TCase c : {TCase{100, 20}, TCase{100000, 20 / 6}}) {
    TWindowQuestions q(NumberedLines(c.Lines), SmallWindow(10, 20));
    EXPECT_EQ(q.Client().PageStep(sbVertical), c.VerticalPage) << c.Lines << " lines";
    EXPECT_EQ(q.Client().PageStep(sbHorizontal), 10) << c.Lines << " lines";
  }
}

TEST(EditorWindowQuestions, KeysTabAndSwallowedCharactersAreTheEditors) {
  TWindowQuestions q({"abc"});
  EXPECT_TRUE(q.Client().ClaimsKey(vkLeft));
  EXPECT_FALSE(q.Client().ClaimsKey('A'));
  for (const bool wantTab : {false, true}) {
    q.Editor.SetWantTab(wantTab);
    EXPECT_EQ(q.Client().TakesTab(), wantTab);
  }
  // The WordStar table's Ctrl+Q begins a sequence, whose key types nothing.
  q.Controller.EntryCommands().GetTable(0).SetIsActive(false);
  q.Controller.EntryCommands().FindTable("WordStar")->SetIsActive(true);
  q.Platform.Keyboard.SetCtrl(true);
  q.Host.SendKeyDown('Q');
  q.Platform.Keyboard.SetCtrl(false);
  EXPECT_TRUE(q.Client().SuppressNextChar());
}

TEST(EditorWindowQuestions, TheInputMethodReadsTheCaretsLineAndOffset) {
  struct TCase {
    int32_t Line, Col;
    const char* Text;
    int32_t Offset;
  };
  const std::vector<TCase> cases = {
      {1, 1, "ab\tcd", 0},  // before the first character
      {1, 4, "ab\tcd", 3},  // the tab counts as one character
      {2, 3, "xyz", 2},
      {3, 1, "", 0},  // an empty line
  };
  TWindowQuestions q({"ab\tcd", "xyz", ""});
  for (const TCase& c : cases) {
    q.Editor.SetCaretPosition(c.Line, c.Col);
    const TCaretLine at = q.Client().CaretLine();
    EXPECT_EQ(at.Text, c.Text) << c.Line << ":" << c.Col;
    EXPECT_EQ(at.Offset, c.Offset) << c.Line << ":" << c.Col;
  }
  q.Editor.FixedFont().SetSize(17);
  EXPECT_EQ(q.Client().TextFont(), q.Editor.FixedFont().Font());
  EXPECT_EQ(q.Client().TextFont().Size, 17);
}

TEST(EditorWindowQuestions, TheSelectionsEndsChangeWithItAndItsTextEndsParagraphsWithCrLf) {
  TWindowQuestions q({"abc", "def"});
  EXPECT_EQ(q.Client().SelectionEnds(), TSelectionEnds{});
  EXPECT_EQ(q.Client().SelectionText(), "");

  q.Editor.SetSelection(1, 2, 2, 3, true);
  const TSelectionEnds ends = q.Client().SelectionEnds();
  EXPECT_EQ(ends, (TSelectionEnds{true, 1, 2, 2, 3}));
  EXPECT_EQ(q.Client().SelectionText(), "bc\r\nde");
  EXPECT_EQ(q.Client().SelectionEnds(), ends) << "asking changes nothing";

  q.Editor.SetSelection(1, 2, 2, 2, true);
  EXPECT_NE(q.Client().SelectionEnds(), ends);
  EXPECT_EQ(q.Client().SelectionText(), "bc\r\nd");
}

TEST(EditorWindowQuestions, APasteAtAPointTakesTheNamedClipboardThereAndKeepsTheOther) {
  struct TCase {
    const char* What;
    bool ReadOnly;
    std::string After;
  };
  for (const TCase& c : {TCase{"editable", false, "one Xtwo"}, TCase{"read-only", true, "one two"}}) {
    TWindowQuestions q({"one two"});
    q.Editor.SetReadOnly(c.ReadOnly);
    q.Platform.Clipboard.Contents = "Y";
    THeadlessClipboard source;
    source.Contents = "X";
    q.Editor.SetSelection(1, 1, 1, 4, true);

    q.Client().PasteAt(FirstRowAt(5), source);
    EXPECT_EQ(q.Editor.GetLine(1), c.After) << c.What;
    int32_t col = 0;
    EXPECT_EQ(q.Editor.GetCaretPosition(col), 1) << c.What;
    EXPECT_EQ(col, c.ReadOnly ? 5 : 6) << c.What;
    EXPECT_FALSE(q.Editor.HasSelection()) << c.What;
    EXPECT_EQ(Services().Clipboard, &q.Platform.Clipboard) << c.What;
    EXPECT_EQ(q.Platform.Clipboard.Contents, std::string("Y")) << c.What;
  }
}

}  // namespace
}  // namespace zrv::test
