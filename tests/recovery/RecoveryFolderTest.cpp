// The recovery folder: where it is, and which files a start may take. A file is taken only
// when no running program holds it, which a child process that is killed shows.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "JournalFixture.h"
#include "RecoveryFolder.h"

namespace zrv {
namespace {

// Sets an environment variable for one test.
class TEnv {
 public:
  // The previous value is saved before anything is changed, so the destructor can put it back. A
  // null `value` unsets the variable rather than setting it to an empty string.
  TEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Restores the state from before construction. If the variable was absent, it is unset again,
  // even though the test set it in between.
  ~TEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Holds the caller's pointer, not a copy, so the name must outlive this object. Every call here
  // passes a string literal, which does.
  const char* name_;
  // An empty optional means the variable was unset. That is kept apart from a variable that was
  // set to "".
  std::optional<std::string> old_;
};

// An absolute XDG_STATE_HOME is used as given. A null, empty or relative value is ignored, and the
// path falls back to HOME/.local/state. The inner block ends the first TEnv, so the variable is
// restored before the fallback cases run.
TEST(RecoveryFolder, FollowsTheStateHomeOrFallsBackToTheHomeFolder) {
  {
    TEnv state("XDG_STATE_HOME", "/tmp/state");
    EXPECT_EQ(RecoveryFolderPath(), "/tmp/state/zarvin/recovery");
  }
  TEnv home("HOME", "/home/ann");
  // The cast gives the braced list a single element type. Without it, nullptr alone would have
  // type nullptr_t and the list could not be deduced.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/state"}) {
    TEnv state("XDG_STATE_HOME", ignored);
    EXPECT_EQ(RecoveryFolderPath(), "/home/ann/.local/state/zarvin/recovery");
  }
}

// The parents "state/zarvin" do not exist yet, so EnsureRecoveryFolder has to create the whole
// chain. Masking st_mode with 0777 drops the file-type bits and keeps only the permission bits,
// which must be exactly 0700.
TEST(RecoveryFolder, IsMadeForItsOwnerOnly) {
  test::TTempFolder temp("zrv-recovery-folder");
  const std::string folder = (temp.Path() / "state" / "zarvin" / "recovery").string();
  ASSERT_TRUE(EnsureRecoveryFolder(folder));
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

class RecoveryClaims : public ::testing::Test {
 protected:
  test::TTempFolder Temp{"zrv-recovery-claims"};
  std::string Folder() const { return (Temp.Path() / "recovery").string(); }
};

// The pipe carries one byte from the child: '1' when its flush succeeded. The parent blocks on
// read until that byte arrives, so every claim below happens after the file is on disk. The pause
// loop keeps the child alive until SIGKILL, so it never returns into the test body.
TEST_F(RecoveryClaims, AFileIsTakenOnlyOnceItsWriterIsGone) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer: one flushed change, then it waits to be killed.
    test::TJournalled doc(Folder(), {"sphere { 0, 1 }"});
    // Inserting at paragraph 1, position 1 turns "sphere { 0, 1 }" into "// lit\tsphere { 0, 1 }",
    // the snapshot checked after the child is killed.
    static_cast<void>(doc.Text.InsertChars(&doc, 1, 1, "// lit\t"));
    // 42 is the change time that LastChangeMs must report once the file is claimed.
    const bool ok = doc.Journal.Flush(doc.Text, test::Document(true), 42);
    static_cast<void>(::write(ready[1], ok ? "1" : "0", 1));
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1');
  // The writer is still running here, so no file may be claimed yet.
  EXPECT_TRUE(ClaimStaleRecoveryFiles(Folder()).empty()) << "taken from a running writer";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);

  // The writer has now been killed and reaped with waitpid, so its one file is stale and exactly
  // one claim is expected.
  std::vector<TRecoveryClaim> claims = ClaimStaleRecoveryFiles(Folder());
  ASSERT_EQ(claims.size(), 1u);
  const TRecoveryContents& contents = claims[0].Contents();
  ASSERT_TRUE(contents.Usable());
  // The header records the writer's process id, which is the forked child's, not this process's.
  EXPECT_EQ(contents.Header.Pid, static_cast<uint32_t>(child));
  EXPECT_EQ(contents.Header.DocumentPath, "/scenes/scene.zrv");
  EXPECT_EQ(contents.LastChangeMs, 42);
  EXPECT_EQ(contents.Snapshot, std::vector<std::string>{"// lit\tsphere { 0, 1 }"});
  // While this process holds it, another start does not get it.
  EXPECT_TRUE(ClaimStaleRecoveryFiles(Folder()).empty());
  // Release gives up the claim without deleting the file, so the next call can claim the same file
  // again.
  claims[0].Release();
  claims = ClaimStaleRecoveryFiles(Folder());
  ASSERT_EQ(claims.size(), 1u);
  const std::string path = claims[0].Path();
  // The path is copied first because Remove deletes the file that the claim refers to. After that,
  // no claim finds anything.
  claims[0].Remove();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(ClaimStaleRecoveryFiles(Folder()).empty());
}

// Traced: "a" becomes "ab" and is flushed; Discard deletes that file. A flush with nothing pending
// writes no file. Inserting "c" then gives "cab" in a new file. Rebuilding that file over an empty
// base still yields "cab", so the new file carries the whole text, not only the change made since
// the discard.
TEST_F(RecoveryClaims, DiscardRemovesTheFileAndTheNextChangeStartsANewOne) {
  test::TJournalled doc(Folder(), {"a"});
  static_cast<void>(doc.Text.InsertChars(&doc, 1, 2, "b"));
  ASSERT_TRUE(doc.Journal.Flush(doc.Text, test::Document(false), 1));
  const std::string first = doc.Journal.FilePath();
  ASSERT_TRUE(std::filesystem::exists(first));
  doc.Journal.Discard();
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(doc.Journal.HasUnflushed());
  ASSERT_TRUE(doc.Journal.Flush(doc.Text, test::Document(false), 2));
  // The flush reports success even though it wrote nothing.
  EXPECT_TRUE(doc.Journal.FilePath().empty()) << "a file without changes";
  static_cast<void>(doc.Text.InsertChars(&doc, 1, 1, "c"));
  ASSERT_TRUE(doc.Journal.Flush(doc.Text, test::Document(false), 3));
  ASSERT_FALSE(doc.Journal.FilePath().empty());
  EXPECT_NE(doc.Journal.FilePath(), first);
  EXPECT_EQ(test::Rebuild(test::Get(doc.Journal.FilePath()), {}).Paras,
            std::vector<std::string>{"cab"});
  doc.Journal.Discard();
}

}  // namespace
}  // namespace zrv
