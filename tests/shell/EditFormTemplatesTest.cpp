// The Insert menu: built from the template file beside the program, and a chosen template
// inserted at the caret.
#include <QMenu>
#include <string>
#include <vector>

#include "EditFormFixture.h"

namespace zrv::test {
namespace {

// Text of the message expected when a chosen entry has no lines of its own.
constexpr const char* kNoTemplateText = "Error: No text for this template.";

class TTemplatesTest : public TEditFormTest {
 protected:
  // Starts with this template file in the program folder.
  shell::TEditForm& StartWith(const std::string& templates) {
    // The file is written before Start so that the new form builds its Insert menu from it.
    // Messages and errors are cleared so that each case sees only its own.
    Put(Program() / "zrv3tmpl.txt", templates);
    Dialogs.Messages.clear();
    Errors.clear();
    return Start();
  }
  // Every Insert-menu entry as "title", an entry of a sub-menu as "parent/title".
  static void Describe(const QMenu* menu, const std::string& prefix,
                       std::vector<std::string>& out) {
    // Depth first, each entry before its sub-menu's entries, so "Shapes" comes before
    // "Shapes/Sphere".
    for (QAction* action : menu->actions()) {
      const std::string path = prefix + action->text().toStdString();
      out.push_back(path);
      if (action->menu()) Describe(action->menu(), path + "/", out);
    }
  }
  std::vector<std::string> InsertMenu() const {
    std::vector<std::string> entries;
    Describe(Form->Menu("Insert1"), "", entries);
    return entries;
  }
  // The entry at this path of titles, or null.
  QAction* Template(const std::vector<std::string>& path) const {
    // Walks the titles level by level: it matches each title exactly among the current menu's
    // entries, then descends into the match's sub-menu. A missing title, or a title past an entry
    // with no sub-menu, gives null. For {"Shapes", "Sphere"} it finds Shapes, then Sphere in its
    // sub-menu.
    const QMenu* menu = Form->Menu("Insert1");
    QAction* found = nullptr;
    for (const std::string& title : path) {
      if (!menu) return nullptr;
      found = nullptr;
      for (QAction* action : menu->actions())
        if (action->text().toStdString() == title) {
          found = action;
          break;
        }
      if (!found) return nullptr;
      menu = found->menu();
    }
    return found;
  }
  std::pair<int32_t, int32_t> Caret() const {
    int32_t col = 0;
    const int32_t line = Form->Editor1.GetCaretPosition(col);
    return {line, col};
  }
};

TEST_F(TTemplatesTest, TheMenuIsBuiltFromTheTemplateFile) {
  struct TCase {
    const char* Name;
    std::string File;
    std::vector<std::string> Menu;
  };
  // By these cases: menu lines are read without regard to case, and a fifth level stays text. A
  // second level before any first is dropped, and "@com" lines are skipped. Nothing after "@@@@"
  // is read, and a file without the end mark is read to its end.
  const TCase cases[] = {
      {"only the end mark", "@@@@\n", {}},
      {"upper-case menu lines", "@MT1 Shapes\n@MT2 Sphere\nsphere {}\n@@@@\n",
       {"Shapes", "Shapes/Sphere"}},
      {"a fifth level is text", "@mt1 A\n@mt5 X\n@@@@\n", {"A"}},
      {"an orphan second level first", "@mt2 Orphan\n@mt1 A\ntext\n@@@@\n", {"A"}},
      {"a menu line without a title", "@mt1\ntext\n@@@@\n", {""}},
      {"comments and what follows the end mark",
       "@com my templates\n@mt1 A\na\n@mt1 B\nb\n@@@@\n@mt1 C\nc\n", {"A", "B"}},
      {"nested levels", "@mt1 Objects\n@mt2 Finite\n@mt3 Box\nbox {}\n@mt2 Infinite\nplane {}\n",
       {"Objects", "Objects/Finite", "Objects/Finite/Box", "Objects/Infinite"}},
  };
  for (const TCase& c : cases) {
    StartWith(c.File);
    EXPECT_TRUE(Errors.empty()) << c.Name;
    EXPECT_EQ(InsertMenu(), c.Menu) << c.Name;
  }
}

TEST_F(TTemplatesTest, AChosenTemplateInsertsItsLinesAsWritten) {
  struct TCase {
    const char* Name;
    std::string File;
    std::vector<std::string> Entry;
    std::string Text;
  };
  // A template's text is the lines between its menu line and the next marker, inserted with LF
  // line ends. Blanks and empty lines, inner or at either end, are kept, and no newline follows
  // the last line.
  const TCase cases[] = {
      {"a fifth level is text", "@mt1 A\n@mt5 X\n@@@@\n", {"A"}, "@mt5 X"},
      {"upper case, nested", "@MT1 Shapes\n@MT2 Sphere\nsphere {}\n@@@@\n",
       {"Shapes", "Sphere"}, "sphere {}"},
      {"no title", "@mt1\ntext\n@@@@\n", {""}, "text"},
      {"an empty line", "@mt1 T\nfirst\n\nthird\n@@@@\n", {"T"}, "first\n\nthird"},
      {"empty lines at both ends", "@mt1 T\n\nmiddle\n\n@@@@\n", {"T"}, "\nmiddle\n"},
      {"CR LF line ends", "@mt1 T\r\nline one\r\nline two\r\n@@@@\r\n", {"T"},
       "line one\nline two"},
      {"blanks kept", "@mt1 T\n  indented  \n\tTab\n@@@@\n", {"T"}, "  indented  \n\tTab"},
  };
  for (const TCase& c : cases) {
    StartWith(c.File);
    QAction* entry = Template(c.Entry);
    ASSERT_NE(entry, nullptr) << c.Name;
    // The action is passed straight to the handler, so no menu has to be opened.
    Form->InsertMenuClicked(entry);
    EXPECT_EQ(Text(), c.Text) << c.Name;
    EXPECT_TRUE(Dialogs.Messages.empty()) << c.Name;
    EXPECT_TRUE(Form->Editor1.Modified()) << c.Name;
  }
}

TEST_F(TTemplatesTest, AnEntryWithoutTextSaysSo) {
  // "Empty" is followed at once by another menu line and "Last" by the end mark, so neither has
  // text.
  StartWith("@mt1 Empty\n@mt1 Full\nfull text\n@mt1 Last\n@@@@\n");
  for (const char* title : {"Empty", "Last"}) {
    Dialogs.Messages.clear();
    QAction* entry = Template({title});
    ASSERT_NE(entry, nullptr) << title;
    Form->InsertMenuClicked(entry);
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << title;
    EXPECT_EQ(Dialogs.Messages[0].Text, kNoTemplateText) << title;
    EXPECT_EQ(Text(), "") << title;
    EXPECT_FALSE(Form->Editor1.Modified()) << title;
  }
  Form->InsertMenuClicked(Template({"Full"}));
  EXPECT_EQ(Text(), "full text");
}

TEST_F(TTemplatesTest, AThreeLineTemplateSplitsTheParagraphAtTheCaret) {
  StartWith("@mt1 Three\nL1\nL2\nL3\n@@@@\n");
  struct TCase {
    std::string Before;
    int32_t Line;
    int32_t Col;
    std::string After;
    std::pair<int32_t, int32_t> Caret;
  };
  const TCase cases[] = {
      {"abcdef", 1, 4, "abcL1\nL2\nL3def", {3, 3}},
      {"first\nabcdef\nlast", 2, 2, "first\naL1\nL2\nL3bcdef\nlast", {4, 3}},
      {"abc", 1, 1, "L1\nL2\nL3abc", {3, 3}},
      {"abc", 1, 4, "abcL1\nL2\nL3", {3, 3}},
  };
  int number = 0;
  for (const TCase& c : cases) {
    // The text comes from a file, so that the template is the only change to take back.
    const std::filesystem::path scene =
        Temp.Path() / ("scene" + std::to_string(++number) + ".zrv");
    Put(scene, c.Before + "\n");
    Form->Editor1.SetModified(false);
    Form->DropFile(scene.string());
    ASSERT_EQ(Text(), c.Before + "\n");
    // Loading adds no undo step, so the count below measures only the template.
    ASSERT_FALSE(Form->Editor1.CanUndo());
    Form->Editor1.SetCaretPosition(c.Line, c.Col);
    Form->InsertMenuClicked(Template({"Three"}));
    EXPECT_EQ(Text(), c.After + "\n") << c.Before;
    EXPECT_EQ(Caret(), c.Caret) << c.Before;
    // The insertion is one change: one undo takes the whole template back.
    int undos = 0;
    // The cap of 10 ends the loop if the text never comes back; the count must still come out as
    // 1.
    do {
      Form->Editor1.Undo();
      ++undos;
    } while (Text() != c.Before + "\n" && undos < 10);
    EXPECT_EQ(Text(), c.Before + "\n") << c.Before;
    EXPECT_EQ(undos, 1) << c.Before;
  }
}

TEST_F(TTemplatesTest, ASelectionIsKeptAndTheTemplateGoesInAtTheCaret) {
  // "X" inserts the single line "[X]", and "Two" the lines "A" and "B".
  StartWith("@mt1 X\n[X]\n@mt1 Two\nA\nB\n@@@@\n");
  struct TCase {
    const char* Template;
    bool CaretAtEnd;
    std::string After;
  };
  // "two" is selected in "one two three".
  const TCase cases[] = {
      {"X", true, "one two[X] three"},
      {"X", false, "one [X]two three"},
      {"Two", true, "one twoA\nB three"},
      {"Two", false, "one A\nBtwo three"},
  };
  for (const TCase& c : cases) {
    Form->Editor1.SetModified(false);
    Form->New1Click();
    EXPECT_EQ(Form->Editor1.InsertText("one two three"), ecOk);
    Form->Editor1.SetSelection(1, 5, 1, 8, c.CaretAtEnd);
    ASSERT_TRUE(Form->Editor1.HasSelection());
    Form->InsertMenuClicked(Template({c.Template}));
    EXPECT_EQ(Text(), c.After) << c.Template << (c.CaretAtEnd ? " at end" : " at start");
  }
}

}  // namespace
}  // namespace zrv::test
