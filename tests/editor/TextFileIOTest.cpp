// Loading and saving text files on disk: round trips, stamps, backups, permissions, links,
// and saves that fail part-way without harming what was there.
#include "TextFileIO.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FileErrorText.h"
#include "QelErrors.h"
#include "StoreText.h"
#include "TestFiles.h"

namespace zrv {
namespace {

namespace fs = std::filesystem;
using test::Fill;
using test::Paragraphs;
using Paras = std::vector<std::string>;
// Every entry below a folder by relative path: a file's bytes, "<dir>" for a folder,
// "-> text" for a symbolic link.
using TContents = std::map<std::string, std::string>;

constexpr uid_t kNobody = 65534;

using test::Get;
using test::Put;

TContents Contents(const fs::path& folder) {
  TContents out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = e.path().lexically_relative(folder).string();
    const fs::file_status st = e.symlink_status();
    if (fs::is_symlink(st)) {
      out[name] = "-> " + fs::read_symlink(e.path()).string();
    } else if (fs::is_directory(st)) {
      out[name] = "<dir>";
    } else {
      out[name] = Get(e.path());
    }
  }
  return out;
}

void SetModifiedTime(const fs::path& path, int64_t ns) {
  const timespec times[2] = {{0, UTIME_OMIT}, {ns / 1'000'000'000, ns % 1'000'000'000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << std::strerror(errno);
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

struct stat StatOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// Waits until a change made now gives a file a later change time than `path` has. File
// systems take that time from a clock that may move in steps of some milliseconds, and a
// test that changes a file right after reading it must not land in the same step.
void WaitUntilChangeTimePasses(const fs::path& path) {
  const fs::path probe = path.parent_path() / ".clock-probe";
  Put(probe, "");
  const timespec before = StatOf(path).st_ctim;
  for (int attempt = 0; attempt < 5000; ++attempt) {
    ASSERT_EQ(::utimensat(AT_FDCWD, probe.c_str(), nullptr, 0), 0);
    const timespec now = StatOf(probe).st_ctim;
    if (now.tv_sec > before.tv_sec ||
        (now.tv_sec == before.tv_sec && now.tv_nsec > before.tv_nsec)) {
      fs::remove(probe);
      return;
    }
    ::usleep(1000);
  }
  FAIL() << "the change time of files does not move";
}

// How an attempt ended: kSaved, or kRaised with the EInOutError's message and, for a failed
// save, what the user reads about it.
enum TEnd : int { kSaved = 0, kRaised = 1, kOtherException = 2, kCannotDropRoot = 3 };
struct TOutcome {
  int End;
  std::string Message;
  std::string Text;  // SaveErrorText for an ESaveError, else empty
};

TOutcome Capture(const std::function<void()>& attempt) {
  try {
    attempt();
  } catch (const ESaveError& e) {
    return {kRaised, e.what(), SaveErrorText(e)};
  } catch (const EInOutError& e) {
    return {kRaised, e.what(), {}};
  } catch (const std::exception& e) {
    return {kOtherException, e.what(), {}};
  } catch (...) {
    return {kOtherException, {}, {}};
  }
  return {kSaved, {}, {}};
}

// A case of a table that cannot run here (a child that cannot give up root, as in some
// containers) is left out on its own and named in the output; the other cases still run.
void LeaveCaseOut(const std::string& why) {
  const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  std::cout << "[ LEFT OUT ] a case of " << name << ": " << why << '\n';
  testing::Test::RecordProperty("case_left_out", why);
}

// Runs `attempt` in a child process, so that limits and a changed user stay there. With
// `withoutRoot`, a child of root first becomes "nobody": permission bits do not stop root.
TOutcome CaptureInChild(const std::function<void()>& attempt, bool withoutRoot) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {-1, "pipe failed", {}};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    if (withoutRoot && ::geteuid() == 0) {
      // Root's extra groups go where that is allowed (a user namespace may refuse); the
      // real, effective and saved ids all change, so that nothing can turn back.
      if (::setgroups(0, nullptr) != 0 && errno != EPERM) ::_exit(kCannotDropRoot);
      if (::setresgid(kNobody, kNobody, kNobody) != 0 ||
          ::setresuid(kNobody, kNobody, kNobody) != 0) {
        ::_exit(kCannotDropRoot);
      }
    }
    const TOutcome outcome = Capture(attempt);
    // The message, a NUL, and the text.
    const std::string report = outcome.Message + '\0' + outcome.Text;
    if (::write(pipeFds[1], report.data(), report.size()) < 0) ::_exit(kOtherException);
    ::_exit(outcome.End);  // no exit handlers: the parent's test runner owns them
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return {-1, "fork or wait failed", {}};
  if (!WIFEXITED(status))
    return {-1, "child ended by signal " + std::to_string(WTERMSIG(status)), {}};
  const size_t nul = std::min(message.find('\0'), message.size());
  return {WEXITSTATUS(status), message.substr(0, nul),
          nul < message.size() ? message.substr(nul + 1) : std::string()};
}

class TextFileIOTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zrv-fileio-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    // Copies of old text that saves in place make go here, not to the state folder of
    // whoever runs the tests.
    if (const char* state = std::getenv("XDG_STATE_HOME")) previousStateHome_ = state;
    ::setenv("XDG_STATE_HOME", StateHome().c_str(), 1);
  }

  void TearDown() override {
    if (previousStateHome_) {
      ::setenv("XDG_STATE_HOME", previousStateHome_->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    // Tests take permissions away from folders; give them back so that all can be removed.
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir_, ec)) {
      if (e.is_directory() && !e.is_symlink())
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir_, ec);
  }

  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  fs::path StateHome() const { return dir_ / "state"; }
  // The copies of old text in the program's state folder.
  TContents StateCopies() const {
    const fs::path folder = StateHome() / "zarvin";
    return fs::exists(folder) ? Contents(folder) : TContents{};
  }

  // The folder `folder` holding ball.zrv (mode 0666) with `bytes`, as `setup` has it; the
  // second link, if any, is `folder` + ".link" beside the folder.
  template <class TSetup>
  fs::path MakeInPlaceFile(const TSetup& setup, const fs::path& folder, const std::string& bytes) {
    fs::create_directory(folder);
    const fs::path path = folder / "ball.zrv";
    Put(path, bytes);
    fs::permissions(path, fs::perms(0666));
    if (setup.SecondLink) fs::create_hard_link(path, folder.string() + ".link");
    fs::permissions(folder, fs::perms(setup.FolderMode));
    return path;
  }

  // A child that gives up root has to reach the folders and make the state folder.
  void LetAChildWithoutRootIn() {
    fs::permissions(dir_, fs::perms(0755));
    fs::create_directory(StateHome());
    fs::permissions(StateHome(), fs::perms(0777));
  }

  fs::path dir_;
  std::optional<std::string> previousStateHome_;
};

// A list holding `lines` and the empty paragraph that follows a final line end.
struct TText {
  explicit TText(const Paras& lines) {
    Paras paras = lines;
    paras.emplace_back();
    Fill(List, paras);
  }
  TParaList List{nullptr, false};
};

TFileStamp SaveLines(const std::string& path, const Paras& lines, bool makeBackup = true,
                     std::string_view ext = "BAK") {
  const TText text(lines);
  return SaveTextFile(path, text.List, TTextFormat{TLineEnd::CrLf, TTextEncoding::Windows1252},
                      makeBackup, ext)
      .value();
}

// --- Loading and saving --------------------------------------------------------------------

TEST_F(TextFileIOTest, LoadThenSaveGivesTheFileInItsOwnLineEnd) {
  using enum TLineEnd;
  struct TCase {
    const char* Name;
    std::string File;
    Paras Text;
    TLineEnd LineEnd;
    std::string Saved;
  };
  const std::vector<TCase> cases = {
      {"CR LF, no final line end", "a\r\nb", {"a", "b", ""}, CrLf, "a\r\nb\r\n"},
      {"CR LF, final line end", "a\r\nb\r\n", {"a", "b", ""}, CrLf, "a\r\nb\r\n"},
      {"empty file", "", {""}, CrLf, ""},
      {"LF", "x\ny\n", {"x", "y", ""}, Lf, "x\ny\n"},
      {"CR, no final line end", "x\ry", {"x", "y", ""}, Cr, "x\ry\r"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = dir_ / c.Name;
    fs::create_directory(folder);
    const std::string path = (folder / "t.zrv").string();
    Put(path, c.File);

    TParaList list(nullptr, false);
    const TLoadResult loaded = LoadTextFile(path, list, false);
    EXPECT_EQ(Paragraphs(list), c.Text);
    EXPECT_EQ(loaded.Report.LineEnd, c.LineEnd);
    EXPECT_FALSE(loaded.Report.LeftOut());

    SaveTextFile(path, list, loaded.Report.Format(), false, "BAK");
    EXPECT_EQ(Contents(folder), (TContents{{"t.zrv", c.Saved}}));
  }
}

TEST_F(TextFileIOTest, LoadReportsWhatWasLeftOutAndStampsTheFileAsOpened) {
  const fs::path path = dir_ / "z.zrv";
  Put(path,
      "abc\x1A"
      "def\r\n");
  SetModifiedTime(path, 1'600'000'000'123'456'789);

  TParaList list(nullptr, false);
  const TLoadResult loaded = LoadTextFile(path.string(), list, false);
  EXPECT_EQ(Paragraphs(list), (Paras{"abc", ""}));
  EXPECT_EQ(loaded.Report.LinesRead, 1);
  EXPECT_EQ(loaded.Report.BytesLeftOut, 6);
  EXPECT_TRUE(loaded.Report.LeftOut());
  EXPECT_TRUE(loaded.Stamp.Exists);
  EXPECT_EQ(loaded.Stamp.Size, 9);
  EXPECT_EQ(loaded.Stamp.ModifiedNs, 1'600'000'000'123'456'789);
  const struct stat st = StatOf(path);
  EXPECT_EQ(loaded.Stamp.Inode, st.st_ino);
  EXPECT_EQ(loaded.Stamp.Device, st.st_dev);
  EXPECT_EQ(loaded.Stamp.ChangedNs, st.st_ctim.tv_sec * 1'000'000'000 + st.st_ctim.tv_nsec);
  EXPECT_EQ(loaded.Stamp, FileStampOf(path.string()));
}

TEST_F(TextFileIOTest, LoadTrimsOnlyWhenAsked) {
  Put(dir_ / "t.zrv", "a \t\r\nb\r\n");
  for (bool trim : {false, true}) {
    TParaList list(nullptr, false);
    LoadTextFile(At("t.zrv"), list, trim);
    EXPECT_EQ(Paragraphs(list), (Paras{trim ? "a" : "a \t", "b", ""})) << trim;
  }
}

TEST_F(TextFileIOTest, LoadReadsAFileOfSeveralChunksExactly) {
  // Lines of changing length, with a CR LF whose CR is the last byte of the first chunk, so
  // that the reader must join it with the LF at the start of the next.
  std::string bytes;
  int32_t lines = 0;
  auto add = [&](size_t length) {
    bytes.append(length, static_cast<char>('a' + lines % 26));
    bytes += "\r\n";
    ++lines;
  };
  while (bytes.size() + 200 < kLoadChunkBytes)
    add(static_cast<size_t>(lines % 97));
  add(kLoadChunkBytes - 1 - bytes.size());
  ASSERT_EQ(bytes.substr(kLoadChunkBytes - 1, 2), "\r\n");
  while (bytes.size() < 5 * kLoadChunkBytes / 2)
    add(static_cast<size_t>(lines % 89));
  Put(dir_ / "big.zrv", bytes);

  TParaList list(nullptr, false);
  const TLoadResult loaded = LoadTextFile(At("big.zrv"), list, false);
  EXPECT_EQ(loaded.Report.LinesRead, lines);
  EXPECT_FALSE(loaded.Report.MixedLineEnds);
  EXPECT_EQ(list.ParaCount(), lines + 1);
  SaveTextFile(At("copy.zrv"), list, loaded.Report.Format(), false, "BAK");
  EXPECT_TRUE(Get(dir_ / "copy.zrv") == bytes);
}

TEST_F(TextFileIOTest, LoadRaisesTheClassicMessages) {
  fs::create_directory(dir_ / "folder");
  Put(dir_ / "plain", "x");
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0644), 0);
  struct TCase {
    const char* Name;
    const char* Message;
  };
  const std::vector<TCase> cases = {
      {"missing.zrv", "File not found"},
      {"plain/inner.zrv", "File not found"},  // a file where a folder should be
      {"folder", "Is a directory"},
      {"pipe", "File access denied"},
  };
  for (const TCase& c : cases) {
    TParaList list(nullptr, false);
    const TOutcome got = Capture([&] { LoadTextFile(At(c.Name), list, false); });
    EXPECT_EQ(got.End, kRaised) << c.Name;
    EXPECT_EQ(got.Message, c.Message) << c.Name;
  }
}

TEST(TextFileIONameTest, FileNameLosesOneTrailingDot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ball.", "ball"}, {".", "."},  {"..", "."}, {"ball..", "ball."},
      {"ball", "ball"},  {"a.", "a"}, {"", ""},    {"/scenes/ball.", "/scenes/ball"},
  };
  for (const auto& [name, kept] : cases)
    EXPECT_EQ(FileNameWithoutTrailingDot(name), kept) << name;
}

// --- Backups -------------------------------------------------------------------------------

TEST_F(TextFileIOTest, BackupRules) {
  const std::string kOld = "old\r\n";
  const std::string kNew = "new\r\n";
  struct TCase {
    const char* Name;
    std::string File;
    std::string Ext;
    bool MakeBackup;
    bool Exists;
    TContents After;
  };
  const std::vector<TCase> cases = {
      {"new extension", "ball.zrv", "BAK", true, true, {{"ball.zrv", kNew}, {"ball.BAK", kOld}}},
      {"extension added", "readme", "BAK", true, true, {{"readme", kNew}, {"readme.BAK", kOld}}},
      {"name has the extension", "ball.BAK", "BAK", true, true, {{"ball.BAK", kNew}}},
      // Names that differ in case name two files here, so the backup step runs: the old
      // ball.BAK becomes ball.bak, and ball.BAK holds the new text.
      {"differs in case", "ball.BAK", "bak", true, true, {{"ball.BAK", kNew}, {"ball.bak", kOld}}},
      {"backup off", "ball.zrv", "BAK", false, true, {{"ball.zrv", kNew}}},
      {"no file before", "ball.zrv", "BAK", true, false, {{"ball.zrv", kNew}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = dir_ / c.Name;
    fs::create_directory(folder);
    if (c.Exists) Put(folder / c.File, kOld);
    SaveLines((folder / c.File).string(), {"new"}, c.MakeBackup, c.Ext);
    EXPECT_EQ(Contents(folder), c.After);
  }
}

TEST_F(TextFileIOTest, EachSaveKeepsOneBackupGenerationHoldingThePreviousFile) {
  Put(dir_ / "ball.zrv", "v1\r\n");
  SaveLines(At("ball.zrv"), {"v2"});
  SaveLines(At("ball.zrv"), {"v3"});
  EXPECT_EQ(Contents(dir_), (TContents{{"ball.zrv", "v3\r\n"}, {"ball.BAK", "v2\r\n"}}));
}

TEST_F(TextFileIOTest, FilesOfOneBaseNameNeverShareABackup) {
  // Each case: the files in the folder before, then the files saved one after another (each
  // gets "new <name>"), and the folder afterwards.
  struct TCase {
    const char* Name;
    TContents Before;
    std::vector<std::string> Saved;
    TContents After;
  };
  const std::vector<TCase> cases = {
      {"alone keeps the short name", {{"ball.inc", "i\r\n"}}, {"ball.inc"},
       {{"ball.inc", "new ball.inc\r\n"}, {"ball.BAK", "i\r\n"}}},
      {"include then scene",
       {{"ball.inc", "i\r\n"}, {"ball.zrv", "z\r\n"}},
       {"ball.inc", "ball.zrv"},
       {{"ball.inc", "new ball.inc\r\n"},
        {"ball.zrv", "new ball.zrv\r\n"},
        {"ball.inc.BAK", "i\r\n"},
        {"ball.zrv.BAK", "z\r\n"}}},
      {"the scene's short backup stays when the include is saved",
       {{"ball.zrv", "z\r\n"}, {"ball.BAK", "backup of ball.zrv\r\n"}, {"ball.inc", "i\r\n"}},
       {"ball.inc"},
       {{"ball.zrv", "z\r\n"},
        {"ball.BAK", "backup of ball.zrv\r\n"},
        {"ball.inc", "new ball.inc\r\n"},
        {"ball.inc.BAK", "i\r\n"}}},
      {"a file without extension shares the base name",
       {{"ball", "b\r\n"}, {"ball.zrv", "z\r\n"}},
       {"ball.zrv"},
       {{"ball", "b\r\n"}, {"ball.zrv", "new ball.zrv\r\n"}, {"ball.zrv.BAK", "z\r\n"}}},
      {"another base name does not count",
       {{"ball.zrv", "z\r\n"}, {"balls.inc", "s\r\n"}, {"Ball.inc", "c\r\n"}},
       {"ball.zrv"},
       {{"ball.zrv", "new ball.zrv\r\n"},
        {"ball.BAK", "z\r\n"},
        {"balls.inc", "s\r\n"},
        {"Ball.inc", "c\r\n"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = dir_ / c.Name;
    fs::create_directory(folder);
    for (const auto& [name, bytes] : c.Before)
      Put(folder / name, bytes);
    for (const std::string& name : c.Saved)
      SaveLines((folder / name).string(), {"new " + name});
    EXPECT_EQ(Contents(folder), c.After);
  }
}

TEST_F(TextFileIOTest, SaveGoesOnWithoutABackupWhenTheBackupCannotBeMade) {
  // A folder under the backup name cannot be replaced by the old file. As the backup is a
  // convenience, the save still writes the new text; the old text is then gone.
  Put(dir_ / "ball.zrv", "old\r\n");
  fs::create_directory(dir_ / "ball.BAK");
  Put(dir_ / "ball.BAK" / "keep", "k");
  SaveLines(At("ball.zrv"), {"new"});
  EXPECT_EQ(Contents(dir_),
            (TContents{{"ball.zrv", "new\r\n"}, {"ball.BAK", "<dir>"}, {"ball.BAK/keep", "k"}}));
}

// --- What the file keeps -------------------------------------------------------------------

TEST_F(TextFileIOTest, SaveKeepsPermissionBits) {
  // 0666 is wider than the umask lets a new file be: the bits are given back in full.
  const mode_t previousUmask = ::umask(022);
  for (mode_t mode : {0640, 0604, 0600, 0755, 0666}) {
    const fs::path path = dir_ / ("m" + std::to_string(mode));
    Put(path, "old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    SaveLines(path.string(), {"new"});
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    EXPECT_EQ(Get(path), "new\r\n");
  }
  // A new file gets what the umask leaves of 0666, like any program's new file.
  ::umask(027);
  SaveLines(At("fresh.zrv"), {"new"});
  EXPECT_EQ(ModeOf(dir_ / "fresh.zrv"), mode_t{0640});
  ::umask(previousUmask);
}

TEST_F(TextFileIOTest, SaveKeepsOwnerAndGroupWhenRunAsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  Put(dir_ / "ball.zrv", "old\r\n");
  ASSERT_EQ(::chown(At("ball.zrv").c_str(), kNobody, kNobody), 0);
  SaveLines(At("ball.zrv"), {"new"});
  struct stat st {};
  ASSERT_EQ(::stat(At("ball.zrv").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
}

TEST_F(TextFileIOTest, SaveThroughSymbolicLinksWritesTheirFinalTarget) {
  fs::create_directory(dir_ / "real");
  Put(dir_ / "real" / "ball.zrv", "old\r\n");
  fs::create_symlink("real/ball.zrv", dir_ / "link.zrv");
  fs::create_symlink("link.zrv", dir_ / "chain.zrv");
  fs::create_symlink("made.zrv", dir_ / "dangling.zrv");

  const TFileStamp stamp = SaveLines(At("chain.zrv"), {"new"});
  EXPECT_EQ(stamp, FileStampOf(At("real/ball.zrv")));
  SaveLines(At("dangling.zrv"), {"made"});

  // Links unchanged; backup and text beside the final target; the dangling link's name made.
  EXPECT_EQ(Contents(dir_), (TContents{
                                {"chain.zrv", "-> link.zrv"},
                                {"link.zrv", "-> real/ball.zrv"},
                                {"dangling.zrv", "-> made.zrv"},
                                {"made.zrv", "made\r\n"},
                                {"real", "<dir>"},
                                {"real/ball.zrv", "new\r\n"},
                                {"real/ball.BAK", "old\r\n"},
                            }));
}

TEST_F(TextFileIOTest, SaveBesideTheLongestNameKeepsItsTemporaryNameValid) {
  const std::string name = std::string(251, 'n') + ".zrv";
  ASSERT_EQ(name.size(), 255u);
  Put(dir_ / name, "old\r\n");
  SaveLines(At(name), {"new"}, false);
  EXPECT_EQ(Contents(dir_), (TContents{{name, "new\r\n"}}));
}

// --- Saves that fail -----------------------------------------------------------------------

TEST_F(TextFileIOTest, FailedSaveLeavesFileAndBackupAsTheyWere) {
  enum TRun { kHere, kChild, kChildWithoutRoot };
  struct TCase {
    const char* Name;
    std::function<void(const fs::path& folder)> Prepare;
    TRun Run;
    rlim_t FileSizeLimit;   // for the child; 0 for none
    bool StateHomeIsAFile;  // leaves no place for a copy of the old text
    const char* Message;
    const char* Reason;  // as the user reads it
  };
  const std::vector<TCase> cases = {
      // No file to write over, and no new name may be made.
      {"new file in a folder not writable",
       [](const fs::path& folder) {
         fs::remove(folder / "ball.zrv");
         fs::permissions(folder, fs::perms(0555));
       },
       kChildWithoutRoot, 0, false, "File access denied", "permission denied"},
      // The folder would allow replacing the file; its read-only bits must not.
      {"file read-only",
       [](const fs::path& folder) {
         fs::permissions(folder / "ball.zrv", fs::perms(0444));
         fs::permissions(folder, fs::perms(0777));
       },
       kChildWithoutRoot, 0, false, "File access denied", "permission denied"},
      // With no backup in the way, the backup step alone would move the folder away.
      {"target is a folder",
       [](const fs::path& folder) {
         fs::remove(folder / "ball.BAK");
         fs::remove(folder / "ball.zrv");
         fs::create_directory(folder / "ball.zrv");
         Put(folder / "ball.zrv" / "inside", "i");
       },
       kHere, 0, false, "Is a directory", "it is a folder"},
      // The limit cuts the first write short; the next one fails.
      {"write fails part-way", [](const fs::path&) {}, kChild, 4096, false, "File too large",
       "file too large"},
      // A save in place needs a copy of the old text first. The backup name is taken by a
      // folder and the state folder cannot be made, so the file is not touched at all.
      {"no place for a copy of the old text",
       [](const fs::path& folder) {
         fs::remove(folder / "ball.BAK");
         fs::create_directory(folder / "ball.BAK");
         fs::create_hard_link(folder / "ball.zrv", folder / "other.zrv");
       },
       kHere, 0, true, "File not found", "not a directory"},
  };

  Paras lines;
  for (int i = 0; i < 150; ++i)
    lines.push_back(std::string(70, static_cast<char>('a' + i % 26)));
  const TText text(lines);
  // The child that gives up root has to reach the case folders.
  fs::permissions(dir_, fs::perms(0755));

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = dir_ / c.Name;
    fs::create_directory(folder);
    Put(folder / "ball.zrv", "old\r\n");
    Put(folder / "ball.BAK", "previous\r\n");
    c.Prepare(folder);
    if (c.StateHomeIsAFile) Put(StateHome(), "");
    const TContents before = Contents(folder);

    const std::string target = (folder / "ball.zrv").string();
    const rlim_t limit = c.FileSizeLimit;
    const auto save = [&] {
      if (limit != 0) {
        // Beyond the limit a write fails with EFBIG instead of killing the process.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit rl{};
        ::getrlimit(RLIMIT_FSIZE, &rl);
        rl.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) throw std::runtime_error("setrlimit");
      }
      SaveTextFile(target, text.List, TTextFormat{TLineEnd::CrLf, TTextEncoding::Windows1252}, true,
                   "BAK");
    };
    const TOutcome got =
        c.Run == kHere ? Capture(save) : CaptureInChild(save, c.Run == kChildWithoutRoot);
    if (got.End == kCannotDropRoot) {
      LeaveCaseOut("cannot become user " + std::to_string(kNobody));
      continue;
    }
    if (c.StateHomeIsAFile) fs::remove(StateHome());

    EXPECT_EQ(got.End, kRaised) << got.Message;
    EXPECT_EQ(got.Message, c.Message);
    EXPECT_EQ(got.Text,
              "Could not save " + target + ": " + c.Reason + ". The file on disk is unchanged.");
    EXPECT_EQ(Contents(folder), before);  // same bytes, no temporary file
  }
}

TEST_F(TextFileIOTest, FailedFinalRenamePutsTheOldFileBackUnderItsName) {
  struct TCase {
    bool MakeBackup;
    TContents After;
  };
  // With a backup, the backup step has replaced the previous backup by the old file before
  // the rename fails; the old file goes back under its name, so no backup remains.
  const std::vector<TCase> cases = {
      {true, {{"ball.zrv", "old\r\n"}}},
      {false, {{"ball.zrv", "old\r\n"}, {"ball.BAK", "previous\r\n"}}},
  };
  struct TResetSeam {
    ~TResetSeam() { SetFinalRenameErrorForTesting(0); }
  } reset;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.MakeBackup);
    const fs::path folder = dir_ / (c.MakeBackup ? "backup" : "no backup");
    fs::create_directory(folder);
    Put(folder / "ball.zrv", "old\r\n");
    Put(folder / "ball.BAK", "previous\r\n");
    SetFinalRenameErrorForTesting(EIO);
    const TOutcome got =
        Capture([&] { SaveLines((folder / "ball.zrv").string(), {"new"}, c.MakeBackup); });
    SetFinalRenameErrorForTesting(0);
    EXPECT_EQ(got.End, kRaised);
    EXPECT_EQ(got.Message, std::strerror(EIO));
    EXPECT_EQ(got.Text, "Could not save " + (folder / "ball.zrv").string() +
                            ": the disk reported an input/output error. The file on disk is "
                            "unchanged.");
    EXPECT_EQ(Contents(folder), c.After);
  }
}

TEST_F(TextFileIOTest, LoadOfAnUnreadableFileIsAccessDenied) {
  fs::permissions(dir_, fs::perms(0755));
  Put(dir_ / "secret.zrv", "s\r\n");
  fs::permissions(dir_ / "secret.zrv", fs::perms(0200));
  const TOutcome got = CaptureInChild(
      [&] {
        TParaList list(nullptr, false);
        LoadTextFile(At("secret.zrv"), list, false);
      },
      true);
  if (got.End == kCannotDropRoot) GTEST_SKIP() << "cannot become user " << kNobody;
  EXPECT_EQ(got.End, kRaised);
  EXPECT_EQ(got.Message, "File access denied");
}

// --- Changes made by others ----------------------------------------------------------------

TEST_F(TextFileIOTest, FileChangedOnDiskSeesOtherSizesTimesAndDeletion) {
  const fs::path path = dir_ / "ball.zrv";
  constexpr int64_t kSecond = 1'000'000'000;
  struct TCase {
    const char* Name;
    std::function<void(const TFileStamp& stamp)> Change;
    bool Changed;
  };
  // What an unpacker or a copy that keeps times does: a new file, renamed over the old one.
  const auto ReplacedBy = [&](std::string bytes) {
    return [&, bytes](const TFileStamp& s) {
      const fs::path other = dir_ / "other.zrv";
      Put(other, bytes);
      SetModifiedTime(other, s.ModifiedNs);
      fs::rename(other, path);
    };
  };
  const std::vector<TCase> cases = {
      {"untouched", [](const TFileStamp&) {}, false},
      {"same size, later time",
       [&](const TFileStamp& s) {
         Put(path, "ONE\r\n");
         SetModifiedTime(path, s.ModifiedNs + kSecond);
       },
       true},
      {"other size, same time",
       [&](const TFileStamp& s) {
         Put(path, "one\r\ntwo\r\n");
         SetModifiedTime(path, s.ModifiedNs);
       },
       true},
      {"deleted", [&](const TFileStamp&) { fs::remove(path); }, true},
      // What a copy that keeps times does to the file: same size, same modification time.
      {"rewritten, time set back",
       [&](const TFileStamp& s) {
         WaitUntilChangeTimePasses(path);
         Put(path, "ONE\r\n");
         SetModifiedTime(path, s.ModifiedNs);
       },
       true},
      {"replaced by another file of the same size and time", ReplacedBy("ONE\r\n"), true},
      {"replaced by the same bytes and time", ReplacedBy("one\r\n"), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Put(path, "one\r\n");
    SetModifiedTime(path, 1'500'000'000 * kSecond);
    TParaList list(nullptr, false);
    const TFileStamp loaded = LoadTextFile(path.string(), list, false).Stamp;
    EXPECT_FALSE(FileChangedOnDisk(path.string(), loaded));
    c.Change(loaded);
    EXPECT_EQ(FileChangedOnDisk(path.string(), loaded), c.Changed);
  }

  // A save's stamp is the file as written.
  WaitUntilChangeTimePasses(path);
  const TFileStamp saved = SaveLines(path.string(), {"one", "two"});
  EXPECT_EQ(saved.Size, 10);
  EXPECT_FALSE(FileChangedOnDisk(path.string(), saved));
  SetModifiedTime(path, saved.ModifiedNs + 1);
  EXPECT_TRUE(FileChangedOnDisk(path.string(), saved));

  // No stamp stands for no file: only a file appearing under the name is a change.
  EXPECT_FALSE(FileChangedOnDisk(At("none.zrv"), TFileStamp{}));
  EXPECT_TRUE(FileChangedOnDisk(path.string(), TFileStamp{}));
}

TEST_F(TextFileIOTest, TheFileASaveLeavesIsNotChangedOnDisk) {
  // Renames change a file's change time, and so do writes over a file; the stamp is taken
  // after the last of them. Each save waits for the clock first, so that a stamp taken too
  // early would differ.
  struct TCase {
    const char* Name;
    bool MakeBackup;
    bool SecondLink;  // saved in place
  };
  const std::vector<TCase> cases = {
      {"by rename", false, false},
      {"by rename with a backup", true, false},
      {"in place", false, true},
      {"in place with a backup", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = dir_ / c.Name;
    fs::create_directory(folder);
    const fs::path path = folder / "ball.zrv";
    Put(path, "old\r\n");
    if (c.SecondLink) fs::create_hard_link(path, folder / "other.zrv");
    const ino_t inode = StatOf(path).st_ino;
    for (const char* version : {"v2", "v3"}) {
      WaitUntilChangeTimePasses(path);
      const TFileStamp saved = SaveLines(path.string(), {version}, c.MakeBackup);
      EXPECT_FALSE(FileChangedOnDisk(path.string(), saved)) << version;
      EXPECT_EQ(saved, FileStampOf(path.string())) << version;
    }
    EXPECT_EQ(Get(path), "v3\r\n");
    if (c.SecondLink) {
      EXPECT_EQ(StatOf(path).st_ino, inode);
    }
  }
}

TEST_F(TextFileIOTest, FolderExistsLooksAtTheFolderOfThePath) {
  fs::create_directory(dir_ / "gone");
  fs::remove(dir_ / "gone");
  Put(dir_ / "plain", "x");
  struct TCase {
    std::string Path;
    bool Exists;
  };
  const std::vector<TCase> cases = {
      {At("ball.zrv"), true},  // the file need not exist
      {At("gone/ball.zrv"), false},
      {At("plain/ball.zrv"), false},  // a file where the folder should be
      {"ball.zrv", true},             // the current folder
      {"/ball.zrv", true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FolderExists(c.Path), c.Exists) << c.Path;
}

TEST_F(TextFileIOTest, SaveIntoADeletedFolderNamesTheFolder) {
  fs::create_directory(dir_ / "scenes");
  const std::string path = At("scenes/ball.zrv");
  Put(path, "old\r\n");
  TParaList list(nullptr, false);
  const TFileStamp loaded = LoadTextFile(path, list, false).Stamp;
  fs::remove_all(dir_ / "scenes");

  EXPECT_TRUE(FileChangedOnDisk(path, loaded));
  EXPECT_FALSE(FolderExists(path));
  const TOutcome got = Capture([&] { SaveLines(path, {"new"}); });
  EXPECT_EQ(got.End, kRaised);
  EXPECT_EQ(got.Message, "File not found");
  EXPECT_EQ(got.Text,
            "Could not save " + path + ": the folder " + At("scenes") + " does not exist.");
  EXPECT_EQ(Contents(dir_), TContents{});
}

// --- Saves that cannot rename ----------------------------------------------------------------

// A folder holding ball.zrv with the old text, prepared so that a rename cannot keep the
// file: a second hard link, or a folder this user may not write.
struct TInPlaceSetup {
  const char* Name;
  bool SecondLink;
  mode_t FolderMode;
};
const std::vector<TInPlaceSetup> kInPlaceSetups = {
    {"second hard link", true, 0777},
    {"folder not writable", false, 0555},
};

TEST_F(TextFileIOTest, SaveInPlaceKeepsTheFileItsLinksAndItsBits) {
  // The old text is longer than the new, so that the file must be cut.
  const std::string kOld = "the old text, which is longer\r\n";
  struct TCase {
    TInPlaceSetup Setup;
    bool MakeBackup;
    TContents After;     // the folder, without the second link
    size_t StateCopies;  // copies of the old text left in the state folder
  };
  const std::vector<TCase> cases = {
      {kInPlaceSetups[0], false, {{"ball.zrv", "new\r\n"}}, 0},
      {kInPlaceSetups[0], true, {{"ball.zrv", "new\r\n"}, {"ball.BAK", kOld}}, 0},
      {kInPlaceSetups[1], false, {{"ball.zrv", "new\r\n"}}, 0},
      // No backup beside the file: the copy in the state folder is the backup.
      {kInPlaceSetups[1], true, {{"ball.zrv", "new\r\n"}}, 1},
  };
  LetAChildWithoutRootIn();

  for (const TCase& c : cases) {
    const std::string name = std::string(c.Setup.Name) + (c.MakeBackup ? ", backup" : "");
    SCOPED_TRACE(name);
    const fs::path folder = dir_ / name;
    const fs::path path = MakeInPlaceFile(c.Setup, folder, kOld);
    const struct stat before = StatOf(path);

    const TOutcome got = CaptureInChild(
        [&] {
          const TFileStamp saved = SaveLines(path.string(), {"new"}, c.MakeBackup);
          if (FileChangedOnDisk(path.string(), saved)) throw std::runtime_error("stamp differs");
        },
        true);
    if (got.End == kCannotDropRoot) {
      LeaveCaseOut("cannot become user " + std::to_string(kNobody));
      continue;
    }
    ASSERT_EQ(got.End, kSaved) << got.Message << got.Text;

    EXPECT_EQ(Contents(folder), c.After);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (c.Setup.SecondLink) {
      EXPECT_EQ(Get(dir_ / (name + ".link")), "new\r\n");
    }

    const TContents copies = StateCopies();
    ASSERT_EQ(copies.size(), c.StateCopies);
    for (const auto& [copy, bytes] : copies) {
      EXPECT_EQ(copy.rfind("ball.zrv.", 0), 0u) << copy;
      EXPECT_EQ(bytes, kOld);
      fs::remove(StateHome() / "zarvin" / copy);
    }
  }
}

TEST_F(TextFileIOTest, SaveInPlaceThatFailsNamesTheCopyOfTheOldText) {
  const std::string kOld = "old\r\n";
  struct TCase {
    TInPlaceSetup Setup;
    bool MakeBackup;
    bool CopyBeside;  // the backup beside the file, else a copy in the state folder
  };
  const std::vector<TCase> cases = {
      {kInPlaceSetups[0], false, false},
      {kInPlaceSetups[0], true, true},
      {kInPlaceSetups[1], false, false},
      {kInPlaceSetups[1], true, false},
  };
  // More than the limit below, so that writing over the file fails part-way.
  Paras lines;
  for (int i = 0; i < 150; ++i)
    lines.push_back(std::string(70, static_cast<char>('a' + i % 26)));
  LetAChildWithoutRootIn();

  for (const TCase& c : cases) {
    const std::string name = std::string(c.Setup.Name) + (c.MakeBackup ? ", backup" : "");
    SCOPED_TRACE(name);
    const fs::path folder = dir_ / name;
    const fs::path path = MakeInPlaceFile(c.Setup, folder, kOld);

    const TOutcome got = CaptureInChild(
        [&] {
          ::signal(SIGXFSZ, SIG_IGN);
          rlimit rl{};
          ::getrlimit(RLIMIT_FSIZE, &rl);
          rl.rlim_cur = 4096;
          if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) throw std::runtime_error("setrlimit");
          SaveLines(path.string(), lines, c.MakeBackup);
        },
        true);
    if (got.End == kCannotDropRoot) {
      LeaveCaseOut("cannot become user " + std::to_string(kNobody));
      continue;
    }
    EXPECT_EQ(got.End, kRaised) << got.Message;
    EXPECT_EQ(got.Message, "File too large");

    const std::string lead = "Could not save " + path.string() +
                             ": file too large. The text the file held before is kept in ";
    ASSERT_EQ(got.Text.rfind(lead, 0), 0u) << got.Text;
    ASSERT_EQ(got.Text.back(), '.');
    const fs::path copy = got.Text.substr(lead.size(), got.Text.size() - lead.size() - 1);
    EXPECT_EQ(Get(copy), kOld);
    if (c.CopyBeside) {
      EXPECT_EQ(copy, folder / "ball.BAK");
    } else {
      EXPECT_EQ(copy.parent_path(), StateHome() / "zarvin");
    }
    // The file holds the first part of the new text: it was written over.
    EXPECT_EQ(fs::file_size(path), 4096u);
    fs::remove(copy);
  }
}

}  // namespace
}  // namespace zrv
