#pragma once
// Where recovery files live, who wrote them, and which of them are left over.
//
// The folder is $XDG_STATE_HOME/zarvin/recovery (or ~/.local/state/zarvin/recovery), made
// readable by its owner only. A writer holds an exclusive flock on its file for as long as
// it keeps the file; the lock goes with the process, however the process ends. So a file
// whose lock can be taken has no writer any more, and whoever took the lock has the file
// to itself: two running programs never take each other's files.

#include <cstdint>
#include <string>
#include <vector>

#include "RecoveryReader.h"

namespace zrv {

// The folder from the environment; empty when neither XDG_STATE_HOME nor HOME is set.
std::string RecoveryFolderPath();
// Makes the folder (and its parents) when missing, mode 0700; false when that fails.
bool EnsureRecoveryFolder(const std::string& folder);

// The header fields that name the running process and the machine.
void FillWriterIdentity(TRecoveryHeader& header);

// A name for a new recovery file in `folder`, unique to this process.
std::string NewRecoveryFileName(const std::string& folder);

// A recovery file left by a writer that is gone, locked by this process while it lives.
class TRecoveryClaim {
 public:
  TRecoveryClaim(std::string path, int fd, TRecoveryContents contents);
  ~TRecoveryClaim();
  TRecoveryClaim(TRecoveryClaim&& other) noexcept;
  TRecoveryClaim& operator=(TRecoveryClaim&& other) noexcept;
  TRecoveryClaim(const TRecoveryClaim&) = delete;
  TRecoveryClaim& operator=(const TRecoveryClaim&) = delete;

  const std::string& Path() const { return path_; }
  const TRecoveryContents& Contents() const { return contents_; }
  // Deletes the file (recovered or discarded).
  void Remove();
  // Lets go of the file, which stays for a later start.
  void Release();

 private:
  std::string path_;
  int fd_ = -1;
  TRecoveryContents contents_;
};

// The recovery files of `folder` whose writers are gone, read and locked, oldest change
// first. Files another running program holds are left alone.
std::vector<TRecoveryClaim> ClaimStaleRecoveryFiles(const std::string& folder);

}  // namespace zrv
