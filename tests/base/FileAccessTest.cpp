// Access to files on disk: which files are read and which refused, and writes through a
// temporary file that keep the target's bits and links and leave nothing behind.
#include "FileAccess.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "WithoutRoot.h"
#include "TestFiles.h"

namespace zrv {
namespace {

namespace fs = std::filesystem;
using test::Get;
using test::Put;

// The names in `folder`, sorted: a temporary file left behind shows up here.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t BitsOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return static_cast<mode_t>(-1);
  return st.st_mode & 07777;
}

std::string ErrorName(int error) {
  return std::to_string(error) + " (" + std::strerror(error) + ")";
}

class FileAccessTest : public ::testing::Test {
 protected:
  test::TTempFolder temp_{"zrv-file-access"};
  const fs::path& Folder() const { return temp_.Path(); }
  std::string PathOf(const std::string& name) const { return (Folder() / name).string(); }
};

// Every case is read by a child that is not root, with an alarm: an unreadable file then
// stops the reader, and an open that waits on a FIFO ends the child instead of the run.
TEST_F(FileAccessTest, ReadWholeFileReadsRegularFilesAndRefusesTheRest) {
  struct TCase {
    std::string Name;
    int Error;
    std::string Bytes;
  };
  Put(Folder() / "text.zrv", std::string("sphere 1\r\n\0\xff end", 16));
  Put(Folder() / "empty.zrv", "");
  Put(Folder() / "secret.zrv", "hidden");
  fs::permissions(Folder() / "secret.zrv", fs::perms::owner_write);
  fs::create_directory(Folder() / "folder");
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0666), 0) << std::strerror(errno);
  const std::vector<TCase> cases = {
      {"text.zrv", 0, std::string("sphere 1\r\n\0\xff end", 16)},
      {"empty.zrv", 0, ""},
      {"folder", EISDIR, ""},
      {"pipe", EACCES, ""},
      {"absent.zrv", ENOENT, ""},
      {"secret.zrv", EACCES, ""},
  };
  for (const TCase& c : cases) {
    const std::string path = PathOf(c.Name);
    const std::string answer = test::InChildWithoutRoot(Folder(), [&]() -> std::string {
      const TFileBytes file = ReadWholeFile(path);
      if (file.Error != c.Error) return "error " + ErrorName(file.Error);
      if (file.Bytes != c.Bytes) return "bytes \"" + file.Bytes + "\"";
      if (c.Error == 0 && file.Stat.st_size != static_cast<off_t>(c.Bytes.size()))
        return "size " + std::to_string(file.Stat.st_size);
      return {};
    });
    if (answer == "the child could not become another user") {
      GTEST_SKIP() << answer;
    }
    EXPECT_EQ(answer, "") << c.Name;
  }
}

// The open descriptor of OpenRegularFile is the caller's to read in pieces of its choosing.
TEST_F(FileAccessTest, OpenRegularFileGivesTheFileToReadInPieces) {
  const std::string bytes = "abcdefghij";
  Put(Folder() / "ten.txt", bytes);
  TOpenFile file;
  ASSERT_EQ(OpenRegularFile(PathOf("ten.txt"), file), 0);
  EXPECT_EQ(file.Stat.st_size, 10);
  std::vector<std::string> pieces;
  EXPECT_EQ(ReadPieces(file.Fd.Get(), 4, [&](std::string_view p) { pieces.emplace_back(p); }), 0);
  EXPECT_EQ(pieces, (std::vector<std::string>{"abcd", "efgh", "ij"}));

  TOpenFile folder;
  EXPECT_EQ(OpenRegularFile(Folder().string(), folder, TOpenFor::Update), EISDIR);
  EXPECT_FALSE(folder.Fd.Valid());
}

TEST_F(FileAccessTest, StatRegularFileJudgesAsTheOpenDoes) {
  struct TCase {
    std::string Name;
    int Error;
  };
  Put(Folder() / "file", "x");
  fs::create_directory(Folder() / "folder");
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0666), 0);
  const std::vector<TCase> cases = {
      {"file", 0}, {"folder", EISDIR}, {"pipe", EACCES}, {"absent", ENOENT}};
  for (const TCase& c : cases) {
    struct stat st {};
    EXPECT_EQ(StatRegularFile(PathOf(c.Name), st), c.Error) << c.Name;
  }
}

// Writes that succeed: the bytes land in the final target, which keeps its bits (the umask
// narrows only a new file's), a link on the way stays a link, and no temporary file stays.
TEST_F(FileAccessTest, WriteThroughTempReplacesTheFinalTarget) {
  struct TCase {
    std::string Written;  // the name the write is given
    std::string Target;   // the file that gets the bytes
    mode_t Bits;          // the target's bits before, 0 for no target
    mode_t BitsAfter;
  };
  const mode_t oldMask = ::umask(022);
  const std::vector<TCase> cases = {
      {"new.tbl", "new.tbl", 0, 0644},
      {"plain.tbl", "plain.tbl", 0600, 0600},
      {"wide.tbl", "wide.tbl", 0666, 0666},
      {"link.tbl", "real.tbl", 0640, 0640},
      {"chain.tbl", "real2.tbl", 0604, 0604},
      {"dangling.tbl", "made.tbl", 0, 0644},
  };
  fs::create_symlink("real.tbl", Folder() / "link.tbl");
  fs::create_symlink(Folder() / "hop.tbl", Folder() / "chain.tbl");
  fs::create_symlink("real2.tbl", Folder() / "hop.tbl");
  fs::create_symlink("made.tbl", Folder() / "dangling.tbl");
  for (const TCase& c : cases) {
    const fs::path target = Folder() / c.Target;
    if (c.Bits != 0) {
      Put(target, "old text\n");
      ASSERT_EQ(::chmod(target.c_str(), c.Bits), 0);
    }
    const std::vector<std::string> before = NamesIn(Folder());
    EXPECT_EQ(WriteFileThroughTemp(PathOf(c.Written), "new\r\ntext", ".t-"), 0) << c.Written;
    EXPECT_EQ(Get(target), "new\r\ntext") << c.Written;
    EXPECT_EQ(BitsOf(target), c.BitsAfter) << c.Written;
    if (c.Written != c.Target) {
      EXPECT_TRUE(fs::is_symlink(Folder() / c.Written)) << c.Written;
    }
    std::vector<std::string> expected = before;
    if (c.Bits == 0) expected.push_back(c.Target);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(Folder()), expected) << c.Written;
  }
  ::umask(oldMask);
}

// Writes that fail: the errno comes back, the target is as it was and no temporary file
// stays. They run in a child that is not root, so that bits stop it, and whose files may
// not grow past a few bytes, which fails a write after the temporary file is made.
TEST_F(FileAccessTest, FailedWriteThroughTempLeavesEverythingAsItWas) {
  struct TCase {
    std::string Written;
    int Error;
  };
  Put(Folder() / "table.tbl", "old text\n");
  Put(Folder() / "locked.tbl", "old text\n");
  ASSERT_EQ(::chmod(PathOf("locked.tbl").c_str(), 0444), 0);
  fs::create_directory(Folder() / "folder");
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0666), 0);
  fs::create_symlink("loop.tbl", Folder() / "loop.tbl");
  const std::vector<TCase> cases = {
      {"table.tbl", EFBIG},       // the temporary file cannot hold the bytes
      {"locked.tbl", EACCES},     // no write bit
      {"folder", EISDIR},         // a folder is never written over
      {"pipe", EACCES},           // not a regular file
      {"loop.tbl", ELOOP},        // a link that leads to itself
      {"no/such/t.tbl", ENOENT},  // no folder to put it in
  };
  const std::vector<std::string> before = NamesIn(Folder());
  for (const TCase& c : cases) {
    const std::string path = PathOf(c.Written);
    const std::string answer = test::InChildWithoutRoot(Folder(), [&]() -> std::string {
      constexpr rlim_t kMaxFileBytes = 4;
      const rlimit limit{kMaxFileBytes, kMaxFileBytes};
      if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return "cannot limit file sizes";
      const int error = WriteFileThroughTemp(path, "new text that is longer", ".t-");
      return error == c.Error ? "" : "error " + ErrorName(error);
    });
    if (answer == "the child could not become another user") {
      GTEST_SKIP() << answer;
    }
    EXPECT_EQ(answer, "") << c.Written;
    EXPECT_EQ(NamesIn(Folder()), before) << c.Written;
    EXPECT_EQ(Get(Folder() / "table.tbl"), "old text\n");
    EXPECT_EQ(Get(Folder() / "locked.tbl"), "old text\n");
  }
  // Not left to the folder's clean-up, which follows links to see what they are.
  fs::remove(Folder() / "loop.tbl");
}

TEST_F(FileAccessTest, SyncFolderFlushesAFolderAndPassesOverOneThatIsGone) {
  EXPECT_EQ(SyncFolder(Folder().string()), 0);
  EXPECT_EQ(SyncFolder(""), 0);  // the current folder
  const fs::path gone = Folder() / "gone";
  EXPECT_EQ(SyncFolder(gone.string()), 0);
  EXPECT_FALSE(fs::exists(gone));
}

TEST_F(FileAccessTest, CreateNewFileNeverReplacesAFile) {
  Put(Folder() / "taken", "kept");
  TFd fd;
  EXPECT_EQ(CreateNewFile(PathOf("taken"), 0600, fd), EEXIST);
  EXPECT_FALSE(fd.Valid());
  EXPECT_EQ(Get(Folder() / "taken"), "kept");
  EXPECT_EQ(CreateNewFile(PathOf("fresh"), 0600, fd), 0);
  EXPECT_TRUE(fd.Valid());
  EXPECT_EQ(BitsOf(Folder() / "fresh"), 0600u);
}

}  // namespace
}  // namespace zrv
