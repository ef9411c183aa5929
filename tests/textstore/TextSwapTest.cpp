// TParaList::SwapText: two lists trade their texts whole, each keeping its settings and
// laying the new text out for them; the undo histories go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParaList.h"
#include "StoreText.h"

namespace zrv::test {
namespace {

using Paras = std::vector<std::string>;

// A list with some history: `paras`, then one typed change.
void WithHistory(TParaList& list, const Paras& paras) {
  Fill(list, paras);
  ASSERT_EQ(list.InsertChars(nullptr, 1, 0, ">"), ecOk);
  ASSERT_GT(list.UndoBuffer().UndoCount(), 0u);
}

TEST(TextSwapTest, TheTextsChangePlacesAndEachIsLaidOutForItsNewList) {
  struct TCase {
    const char* Name;
    bool WrapA, WrapB;
    int32_t ColumnA, ColumnB;
    int32_t TabA, TabB;
  };
  const TCase cases[] = {
      {"the same layout", false, false, 80, 80, 8, 8},
      {"word wrap on one side", true, false, 10, 80, 8, 8},
      {"other wrap columns", true, true, 10, 25, 8, 8},
      {"other tab sizes", false, false, 80, 80, 2, 8},
  };
  const std::string longLine = "a long paragraph that wraps at ten or twenty-five columns";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TParaList a(nullptr, c.WrapA);
    TParaList b(nullptr, c.WrapB);
    a.SetWrapColumn(c.ColumnA);
    b.SetWrapColumn(c.ColumnB);
    a.SetTabSize(c.TabA);
    b.SetTabSize(c.TabB);
    WithHistory(a, {"first\tof a", longLine, ""});
    Fill(b, {"only b", "\t\tx", longLine, "end", ""});
    a.PutMarker(2, 2, 5);
    a.SetModified(false);
    b.SetModified(true);

    // What each text looks like laid out by the other list, made the slow way.
    TParaList expectA(nullptr, c.WrapA);
    TParaList expectB(nullptr, c.WrapB);
    expectA.SetWrapColumn(c.ColumnA);
    expectB.SetWrapColumn(c.ColumnB);
    expectA.SetTabSize(c.TabA);
    expectB.SetTabSize(c.TabB);
    Fill(expectA, Paragraphs(b));
    Fill(expectB, Paragraphs(a));

    a.SwapText(b);

    EXPECT_EQ(Paragraphs(a), Paragraphs(expectA));
    EXPECT_EQ(Paragraphs(b), Paragraphs(expectB));
    for (const auto& [got, expected] : {std::pair{&a, &expectA}, std::pair{&b, &expectB}}) {
      EXPECT_EQ(got->LineCount(), expected->LineCount());
      for (int32_t line = 1; line <= expected->LineCount(); ++line)
        EXPECT_EQ(got->FindLine(line).Text, expected->FindLine(line).Text) << "line " << line;
      EXPECT_EQ(got->TotalBytes(), expected->TotalBytes());
      EXPECT_EQ(got->WidestPara(), expected->WidestPara());
      EXPECT_EQ(got->UndoBuffer().UndoCount(), 0u) << "the history went with its text";
    }
    EXPECT_EQ(a.WrapColumn(), c.ColumnA) << "the settings stay";
    EXPECT_EQ(a.TabSize(), c.TabA);
    EXPECT_TRUE(a.Modified()) << "the modified state goes with its text";
    EXPECT_FALSE(b.Modified());
    EXPECT_EQ(b.Markers()[2], (TParaPos{2, 5})) << "so do the markers";

    // Both texts stay fully editable, and undo records changes to the new text.
    EXPECT_EQ(a.InsertChars(nullptr, 1, 0, "+"), ecOk);
    EXPECT_EQ(a.ParaText(1), "+only b");
    int32_t para = 0;
    int32_t pos = 0;
    a.UndoGroup(nullptr, para, pos);
    EXPECT_EQ(a.ParaText(1), "only b");
    b.DeletePara(nullptr, 1);
    EXPECT_EQ(b.ParaText(1), longLine);
  }
}

}  // namespace
}  // namespace zrv::test
