// The Insert-menu template file: line ends, line kinds, the menu tree and its numbers, the
// template texts, menu captions, reading from disk, and the template file we ship.
#include "TemplateFile.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QelErrors.h"

namespace zrv {
namespace {

using namespace std::literals;
namespace fs = std::filesystem;

// The tree as "Title=Number{children}, ...", short enough to write expectations by hand.
std::string MenuText(const std::vector<TTemplateItem>& items) {
  // Titles are joined with ", " in menu order, each followed by "=" and its number; children
  // recurse inside braces, so a leaf never shows "{}" and "A=0{B=1}" means B sits under A.
  std::string out;
  for (const TTemplateItem& item : items) {
    if (!out.empty()) out += ", ";
    out += item.Title + "=" + std::to_string(item.Number);
    if (!item.Children.empty()) out += "{" + MenuText(item.Children) + "}";
  }
  return out;
}

// The store as "Number:[line|line] ...".
std::string StoreText(const std::vector<TTemplateRecord>& store) {
  std::string out;
  for (const TTemplateRecord& record : store) {
    if (!out.empty()) out += " ";
    out += std::to_string(record.Number) + ":[";
    // Lines are joined with "|" and nothing goes before the first, so empty lines stay visible as
    // adjacent bars: the lines "", "first", "" give "[|first|]".
    for (size_t i = 0; i < record.Lines.size(); ++i) out += (i ? "|" : "") + record.Lines[i];
    out += "]";
  }
  return out;
}

// One parse case: Name labels the test, Bytes is the raw file content, and Menu and Store are the
// expected results in the MenuText and StoreText forms.
struct TParseCase {
  const char* Name;
  std::string_view Bytes;
  std::string_view Menu;
  std::string_view Store;
};

// gtest uses this overload to print the parameter, so a failing case shows its name rather than
// the struct's bytes.
void PrintTo(const TParseCase& c, std::ostream* os) {
  *os << c.Name;
}

class TemplateParseTest : public testing::TestWithParam<TParseCase> {};

// Both the tree and the store must match, so a text line that goes to the wrong record fails even
// when the tree is right.
TEST_P(TemplateParseTest, BuildsMenuAndStore) {
  const TParseCase& c = GetParam();
  const TTemplateFile file = ParseTemplateText(c.Bytes);
  EXPECT_EQ(MenuText(file.Menu), c.Menu);
  EXPECT_EQ(StoreText(file.Store), c.Store);
}

// Numbers count items in file order across all levels (NumbersAcrossLevels: Shapes 0, Sphere 1,
// Box 2), and only items followed by text get a record. Text with no item before it goes to -1. A
// level outside 1 to 4, a bare "@mt", or a tag not at the line start is plain text. In
// DeeperLevelNotCleared, "@mt3 Late" after B still hangs under A1, the last level-2 item seen, and
// takes number 4.
const TParseCase kLineKinds[] = {
    {"Empty", ""sv, "", ""},
    {"OnlyEndMark", "@@@@\n"sv, "", ""},
    {"NumbersAcrossLevels",
     "@com Shapes we insert\n@mt1 Shapes\n@mt2 Sphere\nsphere { <0,0,0>, 1 }\n@mt2 Box\n"
     "box { <0,0,0>, <1,1,1> }\n@@@@\n"sv,
     "Shapes=0{Sphere=1, Box=2}", "1:[sphere { <0,0,0>, 1 }] 2:[box { <0,0,0>, <1,1,1> }]"},
    {"KeyInUpperCase", "@MT1 Shapes\n@Mt2 Ball\nsphere\n@COM skipped\n@@@@ done\nafter\n"sv,
     "Shapes=0{Ball=1}", "1:[sphere]"},
    {"LevelFiveIsText", "@mt1 A\n@mt5 X\n@MT0 Y\n"sv, "A=0", "0:[@mt5 X|@MT0 Y]"},
    {"LevelFiveBeforeAnyItem", "@mt5 X\n"sv, "", "-1:[@mt5 X]"},
    {"ShortLinesAreText", "@mt1 A\n@mt\n@\n@@@\n@co\n"sv, "A=0", "0:[@mt|@|@@@|@co]"},
    {"OrphanAtTheTop", "@mt2 Lost\nlost text\n@mt1 A\nbody\n"sv, "A=0", "-1:[lost text] 0:[body]"},
    {"OrphanLevel3AfterItems", "@mt1 A\nfirst\n@mt3 Lost\nsecond\n@mt1 B\n"sv, "A=0, B=1",
     "0:[first|second]"},
    {"OrphanLevel4AfterItems", "@mt1 A\n@mt2 A1\none\n@mt4 Lost\nstill one\n"sv, "A=0{A1=1}",
     "1:[one|still one]"},
    {"TitleAlone", "@mt1\nx\n"sv, "=0", "0:[x]"},
    {"TitleSeparatorOnly", "@mt1 \nx\n"sv, "=0", "0:[x]"},
    {"TitleAfterAnySeparator", "@mt1\tTab\n@mt1:Colon\n@mt1  Two blanks \n"sv,
     "Tab=0, Colon=1,  Two blanks =2", ""},
    {"EmptyLinesKept", "@mt1 A\n\nfirst\n\n\nlast\n\n"sv, "A=0", "0:[|first|||last|]"},
    {"BlanksAndTabsKept", "@mt1 A\n  two\n\tone tab\t\n  @mt1 B\n"sv, "A=0",
     "0:[  two|\tone tab\t|  @mt1 B]"},
    {"CommentsInsideText", "@mt1 A\nx\n@com between\ny\n@Com\n"sv, "A=0", "0:[x|y]"},
    {"ItemsWithoutText", "@mt1 A\n@mt2 B\n@mt3 C\n@mt4 D\n"sv, "A=0{B=1{C=2{D=3}}}", ""},
    {"TextBeforeFirstItem", "free\n@com c\nfree too\n@mt1 A\n"sv, "A=0", "-1:[free|free too]"},
    {"DeeperLevelNotCleared",
     "@mt1 A\n@mt2 A1\n@mt3 A11\n@mt1 B\n@mt3 Late\nlate\n@mt2 B1\n@mt3 B11\nb\n"sv,
     "A=0{A1=1{A11=2, Late=4}}, B=3{B1=5{B11=6}}", "4:[late] 6:[b]"},
    {"LevelFourUnderOldLevelThree", "@mt1 A\n@mt2 A1\n@mt3 A11\n@mt2 A2\n@mt4 Deep\nd\n"sv,
     "A=0{A1=1{A11=2{Deep=4}}, A2=3}", "4:[d]"},
    {"EndMarkStopsEverything", "@mt1 A\nx\n@@@@\n@mt1 B\ny\n"sv, "A=0", "0:[x]"},
    {"EndMarkWithTextAfterIt", "@mt1 A\nx\n@@@@ rest is ignored\ny\n"sv, "A=0", "0:[x]"},
};
// The test name is taken from Name, so each Name must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(LineKinds, TemplateParseTest, testing::ValuesIn(kLineKinds),
                         [](const auto& info) { return std::string(info.param.Name); });

// CR, LF and CRLF each end one line, LF followed by CR counts as two ends, and Ctrl-Z ends the
// whole file. The OtherControlBytesKept expectation is a string_view literal because a plain
// literal would be cut at its embedded NUL.
const TParseCase kLineEnds[] = {
    {"Cr", "@mt1 A\rx\ry\r"sv, "A=0", "0:[x|y]"},
    {"CrLf", "@mt1 A\r\nx\r\ny\r\n"sv, "A=0", "0:[x|y]"},
    {"Lf", "@mt1 A\nx\ny\n"sv, "A=0", "0:[x|y]"},
    {"NoEndOnLastLine", "@mt1 A\nx\ny"sv, "A=0", "0:[x|y]"},
    {"CrCrIsEmptyLine", "@mt1 A\rx\r\ry"sv, "A=0", "0:[x||y]"},
    {"LfCrIsTwoEnds", "@mt1 A\nx\n\ry"sv, "A=0", "0:[x||y]"},
    {"CrLfLfIsTwoEnds", "@mt1 A\r\nx\r\n\ny"sv, "A=0", "0:[x||y]"},
    {"Mixed", "@mt1 A\r\nx\ry\nz\r\n"sv, "A=0", "0:[x|y|z]"},
    {"CtrlZEndsFile", "@mt1 A\nx\x1Ay\n@mt1 B\nz\n"sv, "A=0", "0:[x]"},
    {"CtrlZAfterLineEnd", "@mt1 A\r\nx\r\n\x1A\r\n@mt1 B\n"sv, "A=0", "0:[x]"},
    {"CtrlZFirst", "\x1A@mt1 A\nx\n"sv, "", ""},
    {"OtherControlBytesKept", "@mt1 A\nx\ty\0z\x7F\n"sv, "A=0", "0:[x\ty\0z\x7F]"sv},
};
INSTANTIATE_TEST_SUITE_P(LineEnds, TemplateParseTest, testing::ValuesIn(kLineEnds),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TemplateParse, LongLineKeptWhole) {
  const std::string line(300000, 'x');
  // The title is everything after "@mt1 " and the body line follows a CRLF, so neither may be cut
  // to a fixed length.
  const TTemplateFile file = ParseTemplateText("@mt1 " + line + "\r\n" + line + "y\r\n");
  ASSERT_EQ(file.Menu.size(), 1u);
  EXPECT_EQ(file.Menu[0].Title, line);
  ASSERT_EQ(file.Store.size(), 1u);
  EXPECT_EQ(file.Store[0].Lines, std::vector<std::string>{line + "y"});
}

TEST(TemplateParse, FindsTextByNumber) {
  // The numbers here are: lead is -1, A is 0, B is 1, C is 2 and D is 3. A and C have no text, and
  // -2, 4 and INT32_MAX name nothing.
  const TTemplateFile file =
      ParseTemplateText("lead\n@mt1 A\n@mt2 B\nb1\nb2\n@mt2 C\n@mt2 D\nd\n"sv);
  const struct {
    int32_t Number;
    std::vector<std::string> Lines;  // empty: no text
  } cases[] = {{-2, {}}, {-1, {"lead"}}, {0, {}}, {1, {"b1", "b2"}},
               {2, {}},  {3, {"d"}},     {4, {}}, {INT32_MAX, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Number);
    const TTemplateRecord* record = file.Find(c.Number);
    if (c.Lines.empty()) {
      EXPECT_EQ(record, nullptr);
    } else {
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->Number, c.Number);
      EXPECT_EQ(record->Lines, c.Lines);
    }
  }
}

// A caption as the menu holds it: the part before the NUL and the part after it.
std::string WithNul(std::string_view title, std::string_view rest) {
  // The NUL is appended as a char to a std::string, since a NUL inside a C string literal would
  // end it.
  return std::string(title) + '\0' + std::string(rest);
}

TEST(TemplateCaption, TitleNulNumber) {
  EXPECT_EQ(TemplateCaption({"Sphere", 12, {}}), WithNul("Sphere", "12"));
  EXPECT_EQ(TemplateCaption({"", 0, {}}), WithNul("", "0"));
}

// The number is read from after the last NUL, as the "a\0b" title shows. It must be an optional
// minus followed by digits that fit in int32_t, and leading zeros are accepted. A plus, a blank, a
// fraction, an overflow, an empty rest or a caption without a NUL all give nullopt.
TEST(TemplateCaption, NumberReadBack) {
  const struct {
    std::string Caption;
    std::optional<int32_t> Number;
  } cases[] = {
      {WithNul("Sphere", "12"), 12},
      {WithNul("", "0"), 0},
      {WithNul("a\0b"sv, "3"), 3},  // a title may hold a NUL of its own
      {WithNul("S", "007"), 7},
      {WithNul("S", "-1"), -1},
      {WithNul("S", "2147483647"), INT32_MAX},
      {WithNul("S", "-2147483648"), INT32_MIN},
      {"", std::nullopt},
      {"Sphere", std::nullopt},
      {WithNul("Sphere", ""), std::nullopt},
      {WithNul("", ""), std::nullopt},
      {WithNul("S", "12x"), std::nullopt},
      {WithNul("S", " 12"), std::nullopt},
      {WithNul("S", "+12"), std::nullopt},
      {WithNul("S", "-"), std::nullopt},
      {WithNul("S", "1.5"), std::nullopt},
      {WithNul("S", "2147483648"), std::nullopt},
      {WithNul("S", "-2147483649"), std::nullopt},
      {WithNul("S", "12\0"sv), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Caption));
    EXPECT_EQ(NumberFromCaption(c.Caption), c.Number);
  }
}

TEST(TemplateCaption, RoundTrip) {
  const TTemplateItem items[] = {
      {"Box", 0, {}}, {"", 41, {}}, {"2 spheres", 7, {}}, {WithNul("odd", "9"), INT32_MAX, {}}};
  for (const TTemplateItem& item : items) {
    SCOPED_TRACE(item.Number);
    EXPECT_EQ(NumberFromCaption(TemplateCaption(item)), item.Number);
  }
}

class TemplateFileOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own directory, named after the process id and the test, so parallel runs
    // and neighbouring tests share no files. remove_all first clears anything an earlier run left.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::temp_directory_path() /
           ("zrv_template_test_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(TemplateFileOnDisk, ReadsLikeParse) {
  // The bytes mix CRLF and LF ends, a comment, an indented line, an empty line, and a Ctrl-Z
  // followed by bytes that must be ignored.
  const std::string bytes = "@com x\r\n@mt1 A\r\n  a\r\n\r\n@mt2 B\nb\x1Ajunk"s;
  const fs::path path = dir_ / "zrv3tmpl.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read. Binary mode keeps the CRs as written.
  std::ofstream(path, std::ios::binary) << bytes;
  const TTemplateFile file = ReadTemplateFile(path.string());
  EXPECT_EQ(MenuText(file.Menu), "A=0{B=1}");
  EXPECT_EQ(StoreText(file.Store), "0:[  a|] 1:[b]");
  EXPECT_EQ(file, ParseTemplateText(bytes));
}

TEST_F(TemplateFileOnDisk, MissingFileRaises) {
  const struct {
    std::string Path;
    int Errno;
  } cases[] = {
      {(dir_ / "none.txt").string(), ENOENT},
      {(dir_ / "no folder" / "zrv3tmpl.txt").string(), ENOENT},
      {"", ENOENT},
  };
  // A missing file, a missing folder and an empty path must all raise EInOutError with the text
  // "File not found" and ENOENT as its code.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    try {
      ReadTemplateFile(c.Path);
      // Reached only when nothing was thrown; an exception of another type escapes the loop and
      // fails the test.
      ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), "File not found");
      EXPECT_EQ(e.ErrorCode(), c.Errno);
    }
  }
}

TEST_F(TemplateFileOnDisk, FolderRaises) {
  EXPECT_THROW(ReadTemplateFile(dir_.string()), EInOutError);
}

// The template file we ship must give a usable menu: every entry either opens a submenu or
// inserts text, never both.
TEST(ShippedTemplates, MenuIsWellFormed) {
  const TTemplateFile file = ReadTemplateFile(ZRV_SOURCE_DIR "/data/zrv3tmpl.txt");
  EXPECT_EQ(file.Find(-1), nullptr) << "text before the first menu line";
  int leaves = 0;
  int items = 0;
  // Held in a std::function so the lambda can call itself through the captured reference to walk.
  const std::function<void(const std::vector<TTemplateItem>&, int)> walk =
      [&](const std::vector<TTemplateItem>& level, int depth) {
        for (const TTemplateItem& item : level) {
          SCOPED_TRACE(item.Title);
          ++items;
          // Top-level items have depth 1, so this allows up to three levels.
          EXPECT_LE(depth, 3);
          EXPECT_FALSE(item.Title.empty());
          const TTemplateRecord* text = file.Find(item.Number);
          if (item.Children.empty()) {
            ++leaves;
            ASSERT_NE(text, nullptr) << "leaf without text";
            EXPECT_FALSE(text->Lines.empty());
          } else {
            EXPECT_EQ(text, nullptr) << "submenu with text";
            walk(item.Children, depth + 1);
          }
        }
      };
  walk(file.Menu, 1);
  EXPECT_GE(leaves, 40);
  // Every leaf has a record and no submenu has one, so with distinct numbers an equal count leaves
  // no record whose number belongs to no leaf.
  EXPECT_EQ(file.Store.size(), static_cast<size_t>(leaves));
  EXPECT_GE(file.Menu.size(), 5u);
}

}  // namespace
}  // namespace zrv
