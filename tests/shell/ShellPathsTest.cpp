// The shell's path rules on Linux: folder and name parts, existence, finding a file by
// pattern, the program's folder, and file-name comparison.
#include "ShellPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace zrv {
namespace {

namespace fs = std::filesystem;
using test::Put;

struct TPartsCase {
  const char* Path;
  const char* Folder;
  const char* Name;
};

// The split is at the last '/', and the folder part keeps it. So the two parts joined always give
// the path back, and a backslash is an ordinary name character.
TEST(ShellPathsTest, FolderPartEndsAtTheLastSlashAndNamePartFollowsIt) {
  const TPartsCase cases[] = {
      {"/home/ann/scenes/ball.pov", "/home/ann/scenes/", "ball.pov"},
      {"scenes/ball.pov", "scenes/", "ball.pov"},
      {"ball.pov", "", "ball.pov"},
      {"/home/ann/", "/home/ann/", ""},
      {"/", "/", ""},
      {"", "", ""},
      {"C:\\scenes\\ball.pov", "", "C:\\scenes\\ball.pov"},  // a backslash is a name character
  };
  for (const TPartsCase& c : cases) {
    EXPECT_EQ(FolderPart(c.Path), c.Folder) << c.Path;
    EXPECT_EQ(NamePart(c.Path), c.Name) << c.Path;
    EXPECT_EQ(FolderPart(c.Path) + NamePart(c.Path), c.Path);
  }
}

// Names are compared byte for byte, so letter case and a trailing blank both make a difference.
TEST(ShellPathsTest, SameFileNameComparesExactly) {
  EXPECT_TRUE(SameFileName("ball.pov", "ball.pov"));
  EXPECT_FALSE(SameFileName("ball.pov", "Ball.pov"));
  EXPECT_FALSE(SameFileName("BALL.POV", "ball.pov"));
  EXPECT_FALSE(SameFileName("ball.pov", "ball.pov "));
}

// The shared folder is two levels above the program folder, followed by "share/zrvedit/":
// "/usr/lib/zrvedit/" gives "/usr/share/zrvedit/". The program folder itself is the second place.
TEST(ShellPathsTest, DataFilesAreLookedForInTheSharedFolderThenBesideTheProgram) {
  struct TCase {
    const char* ProgramFolder;
    std::vector<std::string> Places;
  };
  const TCase cases[] = {
      {"/usr/lib/zrvedit/", {"/usr/share/zrvedit/guide.md", "/usr/lib/zrvedit/guide.md"}},
      {"/home/u/.local/lib/zrvedit/",
       {"/home/u/.local/share/zrvedit/guide.md", "/home/u/.local/lib/zrvedit/guide.md"}},
      {"/src/build/src/shell/",
       {"/src/build/share/zrvedit/guide.md", "/src/build/src/shell/guide.md"}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DataFilePlaces(c.ProgramFolder, "guide.md"), c.Places) << c.ProgramFolder;
}

// The test program itself must be found inside the folder, which ends in '/'.
TEST(ShellPathsTest, ProgramFolderHoldsTheRunningProgram) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(DirectoryExists(folder));
  EXPECT_TRUE(FileExists(folder + "zrv_shell_core_tests"));
}

class ShellFilesTest : public ::testing::Test {
 protected:
  // Every file holds its own name. Names with a '/' first get their folder, made literally, so
  // "star*dir" is a real folder name. a.ini and sub.pov are folders, and the three links lead to a
  // file, to a folder and to nothing.
  void SetUp() override {
    for (const char* name : {"scene.pov", "Scene.POV", "b.pov", "a[1].pov", ".hidden.txt", "b.ini",
                             "star*dir/x.pov", "starXdir/a.pov", "q?[d]/z.inc"}) {
      fs::create_directories((folder_.Path() / name).parent_path());
      Put(folder_.Path() / name, name);
    }
    fs::create_directory(folder_.Path() / "a.ini");
    fs::create_directory(folder_.Path() / "sub.pov");
    fs::create_symlink("scene.pov", folder_.Path() / "link.inc");
    fs::create_symlink("sub.pov", folder_.Path() / "dirlink.inc");
    fs::create_symlink("missing", folder_.Path() / "dangling.inc");
  }

  std::string At(const std::string& name) const { return (folder_.Path() / name).string(); }

  test::TTempFolder folder_{"zrv-paths"};
};

struct TExistsCase {
  const char* Name;
  bool File;
  bool Directory;
};

// Both checks follow links, so a dangling link is neither. A path through a file ("scene.pov/x")
// is neither as well.
TEST_F(ShellFilesTest, FileAndDirectoryExistFollowLinks) {
  const TExistsCase cases[] = {
      {"scene.pov", true, false},    {"sub.pov", false, true},       {"link.inc", true, false},
      {"dirlink.inc", false, true},  {"dangling.inc", false, false}, {"missing.pov", false, false},
      {"scene.pov/x", false, false},
  };
  for (const TExistsCase& c : cases) {
    EXPECT_EQ(FileExists(At(c.Name)), c.File) << c.Name;
    EXPECT_EQ(DirectoryExists(At(c.Name)), c.Directory) << c.Name;
  }
}

struct TFindCase {
  const char* Pattern;
  std::optional<std::string> Expected;
};

// A name without wildcards is looked up as written, so brackets are plain characters. Only '*' and
// '?' match more than themselves, and only in the name part. The folder part is taken literally,
// so "star?dir/?.pov" finds nothing even though starXdir/a.pov exists. Only regular files, reached
// through links, count. The first match in byte order is returned, as a bare name.
TEST_F(ShellFilesTest, FindFirstFileLooksUpNamesAndMatchesPatterns) {
  const TFindCase cases[] = {
      {"scene.pov", "scene.pov"},
      {"Scene.POV", "Scene.POV"},
      {"SCENE.POV", std::nullopt},  // names differ by letter case here
      {"sub.pov", std::nullopt},    // a directory is no file
      {"missing.pov", std::nullopt},
      {"link.inc", "link.inc"},
      {"a[1].pov", "a[1].pov"},
      {"*.pov", "a[1].pov"},  // the first in byte order
      {"?.pov", "b.pov"},
      {"s*.pov", "scene.pov"},  // sub.pov sorts later and is a folder anyway
      {"*.ini", "b.ini"},       // a.ini is a folder
      {"a[1].*", "a[1].pov"},   // '[' is a name character
      {"[ab].pov", std::nullopt},
      {"*.POV", "Scene.POV"},
      {"*.txt", std::nullopt},  // a wildcard leaves hidden files alone
      {"*.inc", "link.inc"},    // dangling.inc leads nowhere, dirlink.inc to a folder
      {"*.zrv", std::nullopt},
      {"star*dir/*.pov", "x.pov"},
      {"star*dir/x.pov", "x.pov"},
      {"star?dir/?.pov", std::nullopt},
      {"q?[d]/*.inc", "z.inc"},
  };
  for (const TFindCase& c : cases)
    EXPECT_EQ(FindFirstFile(At(c.Pattern)), c.Expected) << c.Pattern;
}

}  // namespace
}  // namespace zrv
