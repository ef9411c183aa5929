// Copies of old text in the program's state folder: where the folder is, and copies that
// never replace one another.
#include "StateCopy.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileDescriptor.h"
#include "TestFiles.h"

namespace zrv {
namespace {

namespace fs = std::filesystem;
using test::Get;
using test::Put;

// Sets an environment variable (or removes it, for nothing) for the life of this object.
class TEnvironment {
 public:
  // The old value is read before Set changes it. getenv gives null for an unset variable, which
  // leaves old_ empty, so the destructor then removes the variable instead of setting it to an
  // empty string.
  TEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~TEnvironment() { Set(old_); }
  TEnvironment(const TEnvironment&) = delete;
  TEnvironment& operator=(const TEnvironment&) = delete;

 private:
  // An empty optional unsets the variable, while an empty string sets it to empty. The
  // state-folder test relies on that difference.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // string literal.
  const char* name_;
  std::optional<std::string> old_;
};

// XDG_STATE_HOME is used only when it is an absolute path. If it is unset, empty or relative, the
// folder falls back to $HOME/.local/state. "zarvin" is appended in either case.
TEST(StateCopy, StateFolderFollowsTheBaseDirectoryRules) {
  struct TCase {
    std::optional<std::string> StateHome;
    std::string Folder;
  };
  const std::vector<TCase> cases = {
      {"/var/u/state", "/var/u/state/zarvin"},
      {std::nullopt, "/home/u/.local/state/zarvin"},
      {"", "/home/u/.local/state/zarvin"},
      {"relative/state", "/home/u/.local/state/zarvin"},
  };
  // HOME is fixed for the whole loop, and each case's guard puts XDG_STATE_HOME back before the
  // next case sets it again.
  const TEnvironment home("HOME", "/home/u");
  for (const TCase& c : cases) {
    const TEnvironment state("XDG_STATE_HOME", c.StateHome);
    EXPECT_EQ(StateFolder(), c.Folder) << c.StateHome.value_or("(not set)");
  }
}

// The state folder lies two levels under a folder that does not exist yet, so MakeStateCopy has to
// create the missing folders. The copy is read from an open descriptor of the original, not from
// its path.
TEST(StateCopy, CopiesAreMadeInAPrivateFolderAndNeverReplaceEachOther) {
  const test::TTempFolder temp("zrv-statecopy");
  const TEnvironment state("XDG_STATE_HOME", (temp.Path() / "deep" / "state").string());
  const fs::path folder = temp.Path() / "deep" / "state" / "zarvin";

  std::vector<std::string> made;
  for (const char* bytes : {"first\r\n", "second\r\n", "third\r\n"}) {
    Put(temp.Path() / "ball.zrv", bytes);
    const TFd fd(::open((temp.Path() / "ball.zrv").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.Valid());
    int error = 0;
    const std::optional<std::string> copy = MakeStateCopy(fd.Get(), "ball.zrv", error);
    ASSERT_TRUE(copy) << std::strerror(error);
    EXPECT_EQ(fs::path(*copy).parent_path(), folder);
    // rfind with a start position of 0 can only match at the very beginning, so a result of 0
    // means the name starts with "ball.zrv.".
    EXPECT_EQ(fs::path(*copy).filename().string().rfind("ball.zrv.", 0), 0u) << *copy;
    EXPECT_EQ(Get(*copy), bytes);
    made.push_back(*copy);
  }
  // Made within the same second or not, three copies under three names.
  EXPECT_NE(made[0], made[1]);
  EXPECT_NE(made[1], made[2]);
  EXPECT_NE(made[0], made[2]);
  EXPECT_EQ(Get(made[0]), "first\r\n");

  // The mode is masked to its permission bits. 0700 on the folder and 0600 on a copy mean only the
  // owner may enter the folder or read the copy.
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(made[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// 251 letters plus ".zrv" make a 255-byte name, the limit for one name on common Linux file
// systems. Any suffix added to it would go past that limit, so the copy name has to be shortened
// to still be made.
TEST(StateCopy, ALongNameStillMakesAValidCopyName) {
  const test::TTempFolder temp("zrv-statecopy");
  const TEnvironment state("XDG_STATE_HOME", temp.Path().string());
  const std::string name = std::string(251, 'n') + ".zrv";
  Put(temp.Path() / name, "old\r\n");
  const TFd fd(::open((temp.Path() / name).c_str(), O_RDONLY | O_CLOEXEC));
  int error = 0;
  // A second copy from the same descriptor under the same long name must succeed too, rather than
  // collide with the first one.
  for (int i = 0; i < 2; ++i) {
    const std::optional<std::string> copy = MakeStateCopy(fd.Get(), name, error);
    ASSERT_TRUE(copy) << std::strerror(error);
    EXPECT_EQ(Get(*copy), "old\r\n");
  }
}

}  // namespace
}  // namespace zrv
