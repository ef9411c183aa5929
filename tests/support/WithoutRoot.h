#pragma once
// Running part of a test as a user whom permission bits stop. The tests run as root in CI,
// and root reads and writes whatever the bits say; a read-only folder or an unreadable file
// shows its effect only to another user.

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zrv::test {

// The user root becomes in these tests, and that user's group.
inline constexpr uid_t kNobody = 65534;

// Gives `folder` and everything under it to kNobody when the tests run as root; what went
// wrong, or "".
inline std::string GiveToNobody(const std::filesystem::path& folder) {
  if (::geteuid() != 0 || folder.empty()) return {};
  std::error_code ec;
  if (::lchown(folder.c_str(), kNobody, kNobody) != 0)
    return "cannot give " + folder.string() + " away";
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (::lchown(e.path().c_str(), kNobody, kNobody) != 0)
      return "cannot give " + e.path().string() + " away";
  }
  return {};
}

// Runs `attempt` in a child process as kNobody when the tests run as root (as the user
// itself otherwise), after giving everything under `folder` (none for an empty path) to
// that user. The child's answer comes back: "" when all was as the attempt expected, else
// what was not. Nothing else comes back from the child: what it changed in memory stays
// there. Not for the window's tests: see TActingWithoutRoot.
inline std::string InChildWithoutRoot(const std::filesystem::path& folder,
                                      const std::function<std::string()>& attempt) {
  constexpr int kCannotDropRoot = 2;
  // A child that hangs must not hold up the whole run.
  constexpr unsigned kChildSeconds = 60;
  if (std::string given = GiveToNobody(folder); !given.empty()) return given;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::alarm(kChildSeconds);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0)) {
      ::_exit(kCannotDropRoot);
    }
    std::string answer;
    try {
      answer = attempt();
    } catch (const std::exception& e) {
      answer = std::string("exception: ") + e.what();
    }
    const bool written =
        ::write(pipeFds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    // No exit handlers or destructors: the parent's test runner owns them.
    ::_exit(answer.empty() && written ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return "fork or wait failed";
  if (!WIFEXITED(status)) return "the child ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) == kCannotDropRoot) return "the child could not become another user";
  if (WEXITSTATUS(status) != 0 && answer.empty()) return "the child failed without a word";
  return answer;
}

// Makes this process act as kNobody while the object lives, when the tests run as root
// (and changes nothing otherwise), after giving everything under `folder` to that user.
// For the tests of the window: a forked child of a Qt program cannot paint, since Qt's
// painting threads are not there in the child. So only the effective ids change, in this
// process, and root's are taken back at the end.
class TActingWithoutRoot {
 public:
  explicit TActingWithoutRoot(const std::filesystem::path& folder) {
    if (::geteuid() != 0) return;
    error_ = GiveToNobody(folder);
    if (!error_.empty()) return;
    groups_.resize(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    if (::getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0 ||
        ::setgroups(0, nullptr) != 0 || ::setresgid(-1, kNobody, -1) != 0 ||
        ::setresuid(-1, kNobody, -1) != 0) {
      error_ = "cannot act as another user";
      Restore();
      return;
    }
    dropped_ = true;
  }
  ~TActingWithoutRoot() {
    if (dropped_) Restore();
  }
  TActingWithoutRoot(const TActingWithoutRoot&) = delete;
  TActingWithoutRoot& operator=(const TActingWithoutRoot&) = delete;

  // What went wrong in taking the other user's place, or "".
  const std::string& Error() const { return error_; }

 private:
  void Restore() {
    // The user first: only root may take the group and the supplementary groups back.
    if (::setresuid(-1, 0, -1) != 0 || ::setresgid(-1, 0, -1) != 0 ||
        ::setgroups(groups_.size(), groups_.data()) != 0) {
      std::abort();  // the rest of the run would not be root's
    }
  }

  std::vector<gid_t> groups_;
  std::string error_;
  bool dropped_ = false;
};

}  // namespace zrv::test
