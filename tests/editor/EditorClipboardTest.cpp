// Copy, cut and paste against the headless clipboard, and the bookmarks as the user sets
// them, goes to them and edits around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "QelErrors.h"

namespace zrv::test {
namespace {

// Each test builds its own fixture from a list of paragraphs, so this is a plain struct
// constructed inside the test body rather than a gtest fixture class, and the window is created
// before the text is set into it.
struct TClipboardFixture : TEditorFixture {
  explicit TClipboardFixture(const std::vector<std::string>& text) {
    Window.Create();
    Window.SetText(text);
  }
  // The headless clipboard keeps the text it holds in Contents, which has no value until something
  // is written, and the clipboard calls made, in order, in Calls.
  THeadlessClipboard& Clipboard() { return Platform.Clipboard; }
  std::vector<std::string> Text() const { return Paragraphs(Editor.Store()); }
  // UndoGroup takes two int32_t arguments for a paragraph and a position; the tests check only the
  // text, so these locals are discarded.
  void Undo() {
    int32_t para = 0, pos = 0;
    Editor.Store().UndoGroup(&Editor, para, pos);
  }
};

TEST(EditorClipboard, ACopyOverThreeParagraphsSeparatesThemWithCrLf) {
  TClipboardFixture f({"one two", "three", "four five"});
  // Columns are 1-based and the end column is not included: column 5 of "one two" is the t and
  // column 5 of "four five" is the blank, so the copy is "two", "three" and "four" joined with CR
  // LF.
  f.Editor.SetSelection(1, 5, 3, 5, true);
  f.Editor.CopyToClipboard();
  EXPECT_EQ(f.Clipboard().Contents, std::string("two\r\nthree\r\nfour"));
  EXPECT_EQ(f.Clipboard().Calls, (std::vector<std::string>{"Open", "Empty", "SetText", "Close"}));
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"one two", "three", "four five"}));
}

// Without a selection nothing is opened or written, so text put there earlier survives.
TEST(EditorClipboard, CopyWithoutASelectionLeavesTheClipboardAlone) {
  TClipboardFixture f({"abc"});
  f.Clipboard().Contents = "before";
  f.Editor.CopyToClipboard();
  EXPECT_EQ(f.Clipboard().Contents, std::string("before"));
  EXPECT_TRUE(f.Clipboard().Calls.empty());
}

// Paragraphs of 998 characters take 1000 bytes each with their line end; 65 of them and
// a last part of 520 make exactly 65520.
struct TSizeCase {
  // Characters selected in paragraph 66, and whether that many still fit under the limit.
  int32_t LastPart;
  bool Copied;
};

class EditorClipboardSize : public testing::TestWithParam<TSizeCase> {};

TEST_P(EditorClipboardSize, SixtyFiveThousandFiveHundredTwentyBytesAtMost) {
  std::vector<std::string> text(66, std::string(998, 'x'));
  TClipboardFixture f(text);
  // The end column is exclusive, so LastPart + 1 selects LastPart characters of the last
  // paragraph: 65 × 1000 + 520 = 65520 bytes is copied, and one more character is refused.
  f.Editor.SetSelection(1, 1, 66, GetParam().LastPart + 1, true);
  if (GetParam().Copied) {
    f.Editor.CopyToClipboard();
    ASSERT_TRUE(f.Clipboard().Contents.has_value());
    EXPECT_EQ(f.Clipboard().Contents->size(), 65520u);
  } else {
    try {
      f.Editor.CopyToClipboard();
      ADD_FAILURE() << "no error";
    } catch (const EEditorError& e) {
      EXPECT_STREQ(e.what(), "Region is too large to copy to clipboard (> 64K)");
      EXPECT_EQ(e.ErrorCode(), 264);
    }
    // The refusal leaves the clipboard without contents, so no part of the region was written.
    EXPECT_FALSE(f.Clipboard().Contents.has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditorClipboardSize,
                         testing::Values(TSizeCase{520, true}, TSizeCase{521, false}));

TEST(EditorClipboard, ACutWhoseCopyWasRefusedKeepsTheText) {
  // Seventy paragraphs selected up to column 999 make 69 × 1000 + 998 = 69998 bytes, above 65520.
  std::vector<std::string> text(70, std::string(998, 'x'));
  TClipboardFixture f(text);
  std::vector<uint16_t> errors;
  // With OnError set, the refused copy inside the cut reaches the handler with code 264 and no
  // exception escapes; the deletion is skipped too, so the text and the selection stay.
  f.Editor.OnError = [&](TQelCustomEditor&, uint16_t& code) { errors.push_back(code); };
  f.Editor.SetSelection(1, 1, 70, 999, true);
  f.Editor.CutToClipboard();
  EXPECT_EQ(errors, (std::vector<uint16_t>{264}));
  EXPECT_EQ(f.Text(), text);
  EXPECT_TRUE(f.Editor.HasSelection());
}

TEST(EditorClipboard, CutCopiesAndDeletesButNotWhenReadOnly) {
  TClipboardFixture f({"abc def"});
  // Columns 1 to 4 are "abc " with its blank; in read-only text the cut copies nothing as well as
  // deleting nothing.
  f.Editor.SetSelection(1, 1, 1, 5, true);
  f.Editor.SetReadOnly(true);
  f.Editor.CutToClipboard();
  EXPECT_FALSE(f.Clipboard().Contents.has_value());
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"abc def"}));

  f.Editor.SetReadOnly(false);
  f.Editor.CutToClipboard();
  EXPECT_EQ(f.Clipboard().Contents, std::string("abc "));
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"def"}));
  // After the cut the caret sits where the selection began.
  EXPECT_EQ(f.Editor.CaretParaPos(), (TParaPos{1, 1}));
}

TEST(EditorClipboard, APasteWithLineEndsSplitsTheParagraphAndUndoesInOneStep) {
  TClipboardFixture f({"startend"});
  // Column 6 is just after "start", so the pasted lines split the paragraph there and "end"
  // follows the last pasted line.
  f.Editor.SetCaretPosition(1, 6);
  f.Clipboard().Contents = "one\r\ntwo\r\nthree";
  f.Editor.PasteFromClipboard();
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"startone", "two", "threeend"}));
  // The caret ends after "three", at column 6 of paragraph 3.
  EXPECT_EQ(f.Editor.CaretParaPos(), (TParaPos{3, 6}));
  EXPECT_TRUE(f.Editor.Modified());
  f.Undo();
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"startend"}));
  // One undo removes the whole paste, split included, and leaves nothing more to undo.
  EXPECT_FALSE(f.Editor.CanUndo());
}

TEST(EditorClipboard, APasteReplacesTheSelectionInTheSameStep) {
  TClipboardFixture f({"keep this out"});
  // Columns 6 to 9 hold "this"; removing it and inserting "that" form one undo step.
  f.Editor.SetSelection(1, 6, 1, 10, true);
  f.Clipboard().Contents = "that";
  f.Editor.PasteFromClipboard();
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"keep that out"}));
  f.Undo();
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"keep this out"}));
}

TEST(EditorClipboard, NothingIsPastedFromAnEmptyOrHeldClipboardOrIntoReadOnlyText) {
  TClipboardFixture f({"abc"});
  // The first paste finds no contents at all, the second a clipboard held by another owner, the
  // third read-only text; none of them changes the text or marks it modified.
  f.Editor.PasteFromClipboard();
  f.Clipboard().Contents = "x";
  f.Clipboard().HeldElsewhere = true;
  f.Editor.PasteFromClipboard();
  f.Clipboard().HeldElsewhere = false;
  f.Editor.SetReadOnly(true);
  f.Editor.PasteFromClipboard();
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"abc"}));
  EXPECT_FALSE(f.Editor.Modified());
}

// --- Bookmarks ---------------------------------------------------------------------------

struct TMarkerCase {
  const char* Name;
  // Caret position at which bookmark 3 is set before the edit.
  TParaPos Marker;
  // The edit, through the store as the editing operations make it.
  void (*Edit)(TQelTextFileEditor&);
  TParaPos Expected;  // {0, 0}: unset, GotoMarker leaves the caret alone
};

// The text is "first line", "the word here", "last", and column 5 of paragraph 2 is the w of
// "word". Two characters typed at 2,1 push the bookmark to 2,7; deleting five characters from 2,5
// removes "word " and the bookmark inside it; removing paragraph 1 moves it up to 1,5; removing
// paragraph 2 clears it.
const TMarkerCase kMarkerCases[] = {
    {"TypingBeforeIt",
     {2, 5},
     [](TQelTextFileEditor& e) { EXPECT_EQ(InsertChars(e, 2, 1, "xy"), ecOk); },
     {2, 7}},
    {"DeletingTheWordThatHoldsIt",
     {2, 6},
     [](TQelTextFileEditor& e) { DeleteChars(e, 2, 5, 5); },
     {0, 0}},
    {"DeletingTheParagraphAboveIt",
     {2, 5},
     [](TQelTextFileEditor& e) { DeletePara(e, 1); },
     {1, 5}},
    {"DeletingItsParagraph", {2, 5}, [](TQelTextFileEditor& e) { DeletePara(e, 2); }, {0, 0}},
};

class EditorBookmarks : public testing::TestWithParam<TMarkerCase> {};

TEST_P(EditorBookmarks, FollowTheEdits) {
  const TMarkerCase& c = GetParam();
  TClipboardFixture f({"first line", "the word here", "last"});
  f.Editor.SetCaretPosition(c.Marker.Para, c.Marker.Pos);
  f.Editor.SetMarker(3);
  c.Edit(f.Editor);
  // The caret is moved away first, so a GotoMarker on a cleared bookmark shows by leaving it at
  // 1,1.
  f.Editor.SetCaretPosition(1, 1);
  f.Editor.GotoMarker(3);
  EXPECT_EQ(f.Editor.Store().Markers()[3], c.Expected);
  EXPECT_EQ(f.Editor.CaretParaPos(), (c.Expected.Para == 0 ? TParaPos{1, 1} : c.Expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorBookmarks, testing::ValuesIn(kMarkerCases),
                         [](const testing::TestParamInfo<TMarkerCase>& i) {
                           return std::string(i.param.Name);
                         });

TEST(EditorBookmarks, SetMarkerAtChecksTheLineAndIgnoresIndexesAboveNine) {
  TClipboardFixture f({"abc", "def"});
  // One line past the last one, and column 0, are both rejected with EInvalidLineOrCol.
  EXPECT_THROW(f.Editor.SetMarkerAt(2, f.Editor.LineCount() + 1, 1), EInvalidLineOrCol);
  EXPECT_THROW(f.Editor.SetMarkerAt(2, 1, 0), EInvalidLineOrCol);
  // Indexes 12 and 10 are above nine and are dropped without an error, so every bookmark stays
  // unset.
  f.Editor.SetMarkerAt(12, 1, 1);
  f.Editor.SetMarker(10);
  for (const TParaPos& m : f.Editor.Store().Markers())
    EXPECT_EQ(m, (TParaPos{0, 0}));

  f.Editor.SetMarkerAt(2, 2, 3);
  f.Editor.GotoMarker(2);
  EXPECT_EQ(f.Editor.CaretParaPos(), (TParaPos{2, 3}));
}

}  // namespace
}  // namespace zrv::test
