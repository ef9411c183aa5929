// Profile files: what a read finds, what a write changes on disk and what it keeps, and
// where the system profiles live.
#include "IniFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "WithoutRoot.h"

namespace zrv {
namespace {

namespace fs = std::filesystem;
using test::Get;
using test::Put;

// The names in a folder, to see that a write leaves no temporary file behind.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  // Only the folder's direct entries are listed, which is enough to spot a temporary file left
  // beside the profile.
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// Every test gets a fresh temporary folder. The members are built in declaration order, and path_
// calls At, which reads folder_, so folder_ must stay declared first.
class IniFileTest : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return (folder_.Path() / name).string(); }

  test::TTempFolder folder_{"zrv-ini"};
  const std::string path_ = At("zvengine.ini");
  // The profile does not exist until a test puts or writes it, so a test that expects a file must
  // call Put first.
  TIniFile ini_{path_};
};

// --- Reading ------------------------------------------------------------------------------

constexpr const char* kSettings =
    "Orphan=before any section\n"
    "; FontName=in a comment\n"
    "[ZRVEDIT]\n"
    "#Empty=in a comment\n"
    "  FontName =  Courier New  \n"
    "Empty=\n"
    "Blanks=   \n"
    " Spaced Key \t= a = b\t\n"
    "FONTNAME=second of the key\n"
    "[Broken\n"
    "Broken=under a damaged header\n"
    "[ Other ]\r\n"
    "FontName=Other\n"
    "[zrvedit]\n"
    "Later=in the second copy of the section\n";

struct TReadCase {
  const char* Section;
  const char* Key;
  const char* Expected;
};

// Section and key names match regardless of letter case and surrounding blanks, and values are
// trimmed. Everything after the first '=' is the value, so " Spaced Key \t= a = b\t" gives "a =
// b". Lines starting with ';' or '#' are skipped. For a repeated key, the first line counts
// ("Courier New", not "second of the key"). Keys above the first header are out of reach, even for
// the section "".
TEST_F(IniFileTest, ReadFindsSectionsAndKeysWithoutLetterCaseAndTrimmed) {
  Put(path_, kSettings);
  const TReadCase cases[] = {
      {"ZRVEdit", "FontName", "Courier New"},
      {"zrvedit", "FONTNAME", "Courier New"},
      {" ZRVEdit\t", "  fontname ", "Courier New"},
      {"ZRVEdit", "Empty", ""},
      {"ZRVEdit", "Blanks", ""},
      {"ZRVEdit", "spaced key", "a = b"},
      {"ZRVEdit", "Broken", "under a damaged header"},  // a header without ']' names nothing
      {"other", "fontname", "Other"},
      {"ZRVEdit", "Missing", "<default>"},
      {"Missing", "FontName", "<default>"},
      {"ZRVEdit", "Later", "<default>"},  // only the first copy of a section counts
      {"", "Orphan", "<default>"},
  };
  for (const TReadCase& c : cases)
    EXPECT_EQ(ini_.ReadString(c.Section, c.Key, "<default>"), c.Expected)
        << "[" << c.Section << "] " << c.Key;
}

// Neither a missing file nor a folder with the profile's name is an error: both give the caller's
// default.
TEST_F(IniFileTest, ReadGivesTheDefaultWhenThereIsNoFileToRead) {
  EXPECT_EQ(ini_.ReadString("ZRVEdit", "FontName", "Fixedsys"), "Fixedsys");
  fs::create_directory(At("folder.ini"));
  EXPECT_EQ(TIniFile(At("folder.ini")).ReadString("ZRVEdit", "FontName", "Fixedsys"), "Fixedsys");
}

// The second read sees 14, so each read goes back to the file and does not keep what it read
// before.
TEST_F(IniFileTest, ReadSeesWhatAnotherProgramWroteMeanwhile) {
  Put(path_, "[ZRVEdit]\nFontSize=10\n");
  ASSERT_EQ(ini_.ReadString("ZRVEdit", "FontSize", ""), "10");
  Put(path_, "[ZRVEdit]\nFontSize=14\n");
  EXPECT_EQ(ini_.ReadString("ZRVEdit", "FontSize", ""), "14");
}

// Values are kept to their first 1023 characters. Lengths 1022 and 1023 come back whole, while for
// 1024 and 5000 the closing 'z' is cut off.
TEST_F(IniFileTest, ReadCutsValuesAfter1023Characters) {
  for (const size_t length : {size_t{1022}, size_t{1023}, size_t{1024}, size_t{5000}}) {
    std::string value(length, 'v');
    value.back() = 'z';  // so that a cut shows
    Put(path_, "[Paths]\nLibrary=" + value + "\n");
    const std::string got = ini_.ReadString("Paths", "Library", "");
    EXPECT_EQ(got, value.substr(0, 1023)) << length;
  }
}

struct TIntegerCase {
  const char* Text;
  int32_t Expected;
};

// A decimal number may have one sign and must fit in int32_t. A "0x" or "0X" number takes up to 32
// bits, read as unsigned and then as int32_t, so 0x80000000 gives INT32_MIN and 0xFFFFFFFF gives
// -1. Text after the digits, a blank inside the number, a decimal point, a lone sign or a second
// sign all give the default.
TEST_F(IniFileTest, ReadIntegerTakesDecimalAndHexadecimalNumbers) {
  constexpr int32_t kDef = -99;
  const TIntegerCase cases[] = {
      {"42", 42},
      {"-17", -17},
      {"+5", 5},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", kDef},
      {"-2147483649", kDef},
      {"99999999999999999999", kDef},
      {"0x1F", 31},
      {"0XfF", 255},
      {"0x7FFFFFFF", INT32_MAX},
      {"0x80000000", INT32_MIN},
      {"0xFFFFFFFF", -1},
      {"0x100000000", kDef},
      {"0x", kDef},
      {"0x-1", kDef},
      {"0x1G", kDef},
      {"12abc", kDef},
      {"1 2", kDef},
      {"", kDef},
      {"-", kDef},
      {"+", kDef},
      {"+-1", kDef},
      {"--1", kDef},
      {"1.5", kDef},
  };
  // Each case goes under its own key (N0, N1, …) with a blank on both sides of the value. So the
  // trimming done by reads also applies before the number is parsed.
  std::string file = "[Numbers]\n";
  for (size_t i = 0; i < std::size(cases); ++i)
    file += "N" + std::to_string(i) + "= " + cases[i].Text + " \n";
  Put(path_, file);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ini_.ReadInteger("Numbers", "N" + std::to_string(i), kDef), cases[i].Expected)
        << '"' << cases[i].Text << '"';
  EXPECT_EQ(ini_.ReadInteger("Numbers", "Missing", kDef), kDef);
}

// --- Writing ------------------------------------------------------------------------------

TEST_F(IniFileTest, WriteChangesOnlyTheKeyLineAndKeepsEveryOtherByte) {
  // The file mixes CR LF lines, comments, a line without '=', a blank-only line and a last line
  // with no line end. The write may only replace the one key line. The key is found through a
  // differently cased section name, and "# FontSize=8" in [Renderer] must not be taken for it.
  const std::string before =
      "; ZRVEdit settings\r\n"
      "\r\n"
      "[Renderer]\r\n"
      "Quality = 9 \r\n"
      "# FontSize=8\r\n"
      "not a setting at all\r\n"
      "   \r\n"
      "[zrvEDIT]\r\n"
      "  FontName=Courier\t\r\n"
      "\tFontSize  =  10   \r\n"
      "Tabs=4\r\n"
      "\r\n"
      "[Last]\r\n"
      "X=1";
  const std::string changedLine = "\tFontSize  =  10   \r\n";
  Put(path_, before);
  ini_.WriteString("ZRVEdit", "fontsize", "12");
  std::string expected = before;
  // The new line keeps the key as spelled in the file ("FontSize", not the argument's "fontsize")
  // and the line's own CR LF. The leading tab and the blanks around '=' are dropped.
  expected.replace(expected.find(changedLine), changedLine.size(), "FontSize=12\r\n");
  EXPECT_EQ(Get(path_), expected);
  EXPECT_EQ(ini_.ReadString("zrvedit", "FONTSIZE", ""), "12");
}

struct TWriteCase {
  const char* Name;
  const char* Before;
  const char* Section;
  const char* Key;
  const char* After;
};

// A new key goes after the section's last non-blank line (a comment counts) and before any blank
// lines. It uses the line end of the line before it, and a last line lacking one gets one first. A
// new section is put at the end after exactly one blank line. In the first case, "New=v" lands
// after "; last word", ahead of the two blank lines.
TEST_F(IniFileTest, WritePutsNewKeysAndSectionsWhereTheyBelong) {
  const TWriteCase cases[] = {
      {"key at the end of its section, before the blank lines",
       "[A]\nx=1\n; last word\n\n\n[B]\ny=2\n", "a", "New",
       "[A]\nx=1\n; last word\nNew=v\n\n\n[B]\ny=2\n"},
      {"key into a section with nothing in it", "[A]\n\n[B]\n", "A", "New", "[A]\nNew=v\n\n[B]\n"},
      {"key after a last line without a line end", "[A]\nx=1", "A", "New", "[A]\nx=1\nNew=v\n"},
      {"key into the first copy of a section", "[A]\nx=1\n[B]\n[a]\n", "A", "x2",
       "[A]\nx=1\nx2=v\n[B]\n[a]\n"},
      {"first copy of a key", "[A]\nX=1\nx=2\n", "A", "x", "[A]\nX=v\nx=2\n"},
      {"key with the file's CR LF", "[A]\r\nx=1\r\n[B]\n", "A", "New",
       "[A]\r\nx=1\r\nNew=v\r\n[B]\n"},
      {"section after a blank line", "[A]\nx=1\n", "B", "k", "[A]\nx=1\n\n[B]\nk=v\n"},
      {"section after the blank line there is", "[A]\nx=1\n\n", "B", "k", "[A]\nx=1\n\n[B]\nk=v\n"},
      {"section after a last line without a line end", "[A]\nx=1", "B", "k",
       "[A]\nx=1\n\n[B]\nk=v\n"},
      {"section with the file's CR LF", "[A]\r\nx=1\r\n", "B", "k",
       "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
      {"section into an empty file", "", " B ", " k ", "[B]\nk=v\n"},
      {"lone CR at the end stays in its line", "[A]\nx=1\r", "A", "k", "[A]\nx=1\r\r\nk=v\n"},
  };
  // Each case starts from its own file contents, so no case depends on the one before it.
  for (const TWriteCase& c : cases) {
    Put(path_, c.Before);
    ini_.WriteString(c.Section, c.Key, "v");
    EXPECT_EQ(Get(path_), c.After) << c.Name;
  }
}

// Missing folders on the way are made, and a new file uses LF line ends. WriteInteger writes the
// plain signed decimal, which reads back through a differently cased key.
TEST_F(IniFileTest, WriteCreatesTheFileAndItsFoldersWithLfLineEnds) {
  const std::string path = At("config/zarvin/zvengine.ini");
  TIniFile ini(path);
  ini.WriteString("ZRVEdit", "FontName", "Courier New");
  ini.WriteInteger("ZRVEdit", "FontSize", -12);
  EXPECT_EQ(Get(path), "[ZRVEdit]\nFontName=Courier New\nFontSize=-12\n");
  EXPECT_EQ(ini.ReadInteger("zrvedit", "fontsize", 0), -12);
  // Only the profile is in its folder afterwards, so the write left no temporary file behind.
  EXPECT_EQ(Names(folder_.Path() / "config/zarvin"), std::set<std::string>{"zvengine.ini"});
}

// Comparing inodes rather than contents shows whether the file was replaced at all. The same value
// keeps the inode, and a new value gives a new one.
TEST_F(IniFileTest, WriteOfAnUnchangedValueLeavesTheFileAlone) {
  Put(path_, "[A]\nx=1\n");
  struct stat before;
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);
  ini_.WriteString("a", "X", "1");
  struct stat after;
  ASSERT_EQ(::stat(path_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // a write would have renamed a new file over it
  ini_.WriteString("a", "X", "2");
  ASSERT_EQ(::stat(path_.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
}

// The write goes through the link to the real file and leaves the link as a link. The replaced
// file keeps the mode 0640 that the target had.
TEST_F(IniFileTest, WriteKeepsTheFilesPermissionsAndALinkToIt) {
  const std::string target = At("real.ini");
  Put(target, "[A]\nx=1\n");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  fs::create_symlink("real.ini", path_);
  ini_.WriteString("A", "x", "2");
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(Get(target), "[A]\nx=2\n");
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Each case would break the line-based format: a line break in any part, '=' in a key, or a key
// starting with '[', ';' or '#' once trimmed (" ;x"). Each one throws std::invalid_argument, and
// the file keeps its old bytes.
TEST_F(IniFileTest, WriteRefusesWhatWouldNotReadBack) {
  const std::string before = "[A]\nx=1\n";
  Put(path_, before);
  struct TBad {
    const char* Section;
    const char* Key;
    const char* Value;
  };
  const TBad cases[] = {
      {"A", "x", "two\nlines"}, {"A", "x", "cr\r"}, {"A\n", "x", "1"}, {"A", "x\r\ny", "1"},
      {"A", "a=b", "1"},        {"A", "[B]", "1"},  {"A", " ;x", "1"}, {"A", "#x", "1"},
  };
  for (const TBad& c : cases)
    EXPECT_THROW(ini_.WriteString(c.Section, c.Key, c.Value), std::invalid_argument)
        << c.Section << " " << c.Key << " " << c.Value;
  EXPECT_EQ(Get(path_), before);
}

// A write that cannot be made: what did not go as expected (the exact message and reason,
// the folder as it was), or "". Without test assertions, so that it can run as another user.
std::string WriteFails(const std::string& path, const fs::path& folder, const std::string& reason) {
  // The names are taken before the write, so any file a failed write leaves or removes shows up as
  // a difference.
  const std::set<std::string> before = Names(folder);
  TIniFile ini(path);
  std::string problems;
  try {
    ini.WriteString("ZRVEdit", "FontSize", "12");
    // Reached only when WriteString did not throw, which is itself a problem.
    problems = "no error writing " + path;
  } catch (const EIniFileError& e) {
    if (std::string(e.what()) != "Unable to write to " + path)
      problems += std::string("message: ") + e.what() + "; ";
    if (e.FileName() != path) problems += "file: " + e.FileName() + "; ";
    if (e.Reason() != reason) problems += "reason: " + e.Reason() + "; ";
  }
  // A failed write must add no name to the folder and remove none.
  if (Names(folder) != before) problems += "the folder's names changed";
  return problems;
}

// Writing to a folder, and writing below a plain file, each fail with a reason of their own.
TEST_F(IniFileTest, WriteToADirectoryOrBelowAFileFails) {
  fs::create_directory(At("folder.ini"));
  EXPECT_EQ(WriteFails(At("folder.ini"), folder_.Path(), "it is a folder"), "");
  Put(At("plain"), "not a folder");
  EXPECT_EQ(WriteFails(At("plain/zvengine.ini"), folder_.Path(),
                       "a part of its path is a file, not a folder"),
            "");
  // The plain file in the way keeps its contents.
  EXPECT_EQ(Get(At("plain")), "not a folder");
}

// Runs as another user where the tests run as root, whom a read-only folder does not stop.
TEST_F(IniFileTest, WriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  const std::string before = "[ZRVEdit]\nFontSize=10\n";
  Put(path_, before);
  // With mode 0555 no new file can be made in the folder, so the rename step of a write cannot
  // happen.
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0555), 0);
  // WriteFails uses no test assertions, so its findings come back as text, and an empty string
  // means every check held.
  EXPECT_EQ(test::InChildWithoutRoot(folder_.Path(),
                                     [&] {
                                       return WriteFails(
                                           path_, folder_.Path(),
                                           "there is no permission to write in its folder");
                                     }),
            "");
  EXPECT_EQ(Get(path_), before);
}

// A read-only settings file is kept as scene files are, by root as well: the rename of the
// write would replace it as easily as any other file.
TEST_F(IniFileTest, WriteLeavesAFileWithoutWriteBitsAsItIs) {
  const std::string before = "[ZRVEdit]\nFontSize=10\n";
  // None of these modes has the owner's write bit. Each must fail with "the file is read-only" and
  // leave both the bytes and the mode as they were.
  for (const fs::perms mode : {fs::perms(0444), fs::perms(0400), fs::perms(0555)}) {
    Put(path_, before);
    fs::permissions(path_, mode);
    EXPECT_EQ(WriteFails(path_, folder_.Path(), "the file is read-only"), "") << int(mode);
    EXPECT_EQ(Get(path_), before) << int(mode);
    EXPECT_EQ(fs::status(path_).permissions(), mode);
    // Writing what the file holds already changes nothing, and is no error.
    EXPECT_NO_THROW(ini_.WriteString("ZRVEdit", "FontSize", "10")) << int(mode);
    // The write bit comes back so that the next round's Put and the folder's removal are not
    // stopped.
    fs::permissions(path_, fs::perms(0644));
  }
}

TEST_F(IniFileTest, WriteLeavesAFileThisUserMayNotWriteAsItIs) {
  // Only root can hand the folder to another user, so the test is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
  const std::string before = "[ZRVEdit]\nFontSize=10\n";
  Put(path_, before);
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  // The folder is the other user's, who may put anything in it; the file is root's.
  ASSERT_EQ(::chown(folder_.Path().c_str(), test::kNobody, test::kNobody), 0);
  EXPECT_EQ(test::InChildWithoutRoot(
                {}, [&] { return WriteFails(path_, folder_.Path(), "the file is read-only"); }),
            "");
  EXPECT_EQ(Get(path_), before);
}

// --- Where the profiles live --------------------------------------------------------------

// Sets an environment variable (or unsets it, for nullopt) and puts the old state back.
class TEnvironmentVariable {
 public:
  // The old value is taken before Set changes it. old_ stays empty when the variable was unset, so
  // the destructor unsets it again. name_ is kept as a pointer, so the name must outlive the
  // object (string literals here).
  TEnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~TEnvironmentVariable() { Set(old_); }
  // Copying is deleted so that the old state is put back exactly once.
  TEnvironmentVariable(const TEnvironmentVariable&) = delete;
  TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }

  const char* name_;
  std::optional<std::string> old_;
};

// Gives nullopt for an unset variable, which tells it apart from one set to "".
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

struct TFolderCase {
  std::optional<std::string> ConfigHome;
  const char* Expected;
};

// XDG_CONFIG_HOME counts only when it is an absolute path, and a trailing slash is not doubled. A
// relative, empty or unset value falls back to HOME with ".config". Each result ends in "zarvin/".
TEST(SystemFolderTest, FollowsXdgConfigHomeElseTheHomeFolder) {
  const TFolderCase cases[] = {
      {"/srv/cfg", "/srv/cfg/zarvin/"},
      {"/srv/cfg/", "/srv/cfg/zarvin/"},
      {"relative/cfg", "/home/ann/.config/zarvin/"},
      {"", "/home/ann/.config/zarvin/"},
      {std::nullopt, "/home/ann/.config/zarvin/"},
  };
  // The values before the test, to check afterwards that both variables were put back.
  const std::optional<std::string> home = Environment("HOME");
  const std::optional<std::string> configHome = Environment("XDG_CONFIG_HOME");
  {
    // HOME is set in an inner block, so it is restored when the block ends and before the checks
    // below.
    TEnvironmentVariable homeSet("HOME", "/home/ann");
    for (const TFolderCase& c : cases) {
      // Destroyed at the end of each pass, so every case starts from HOME alone.
      TEnvironmentVariable set("XDG_CONFIG_HOME", c.ConfigHome);
      EXPECT_EQ(SystemFolder(), c.Expected) << c.ConfigHome.value_or("(unset)");
    }
  }
  EXPECT_EQ(Environment("HOME"), home);
  EXPECT_EQ(Environment("XDG_CONFIG_HOME"), configHome);
}

// A name without a slash goes into the system folder with its letter case unchanged. An absolute
// path, and a relative one holding a slash, come back as given.
TEST(SystemFolderTest, BareProfileNamesLiveInTheSystemFolder) {
  TEnvironmentVariable set("XDG_CONFIG_HOME", "/srv/cfg");
  EXPECT_EQ(ProfilePath("WIN.INI"), "/srv/cfg/zarvin/WIN.INI");
  EXPECT_EQ(ProfilePath("ZVENGINE.INI"), "/srv/cfg/zarvin/ZVENGINE.INI");
  EXPECT_EQ(ProfilePath("/opt/zarvin/ZVENGINE.INI"), "/opt/zarvin/ZVENGINE.INI");
  EXPECT_EQ(ProfilePath("conf/zvengine.ini"), "conf/zvengine.ini");
}

}  // namespace
}  // namespace zrv
