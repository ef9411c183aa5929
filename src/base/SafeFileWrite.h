#pragma once
// The pieces of writing a file safely, shared by the text files and the settings file: find
// the file a path finally names, write the new bytes to a temporary file beside it, and
// rename that over it. Failures come back as errno values, so that each caller reports them
// its own way.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "FileDescriptor.h"

namespace zrv {

// The file a path finally names: symbolic links followed, a relative link read from the
// folder of the link. A dangling link gives the name it points at, which a write creates.
// Nothing, with `error` set, for a chain of links that does not end or a link that cannot
// be read.
std::optional<std::string> FinalTarget(const std::string& path, int& error);

// Writes all of `bytes`; false with errno set when it cannot (ENOSPC for a write that takes
// nothing, which is what a full device looks like).
bool WriteAll(int fd, std::string_view bytes);

// Copies all bytes of `from`, read from its start whatever its offset, to `to` at its
// offset; false with errno set when it cannot. The file is read a piece at a time.
bool CopyBytes(int from, int to);

// Makes the renames and new names in `folder` (empty for the current folder) durable; 0, or
// the errno of a flush that failed. A folder this user may write but not open cannot be
// flushed and is left as it is; file systems that cannot flush a folder do not count as
// failing.
int SyncFolder(std::string_view folder);

// A new file in `folder` under a fresh hidden name made of `name`, `mark` and random
// characters that no other file holds, within the 255 bytes a name may have. It is removed
// again when this object goes, unless Keep says its name now belongs to the target.
class TTempFile {
 public:
  TTempFile(std::string_view folder, std::string_view name, std::string_view mark, mode_t mode);
  ~TTempFile();
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  bool Valid() const { return fd_.Valid(); }
  // Why the file could not be made (an errno value); 0 when it was.
  int Error() const { return error_; }
  int Fd() const { return fd_.Get(); }
  const std::string& Path() const { return path_; }
  bool Close() { return fd_.Close(); }
  void Keep() { path_.clear(); }

 private:
  TFd fd_;
  std::string path_;
  int error_ = 0;
};

}  // namespace zrv
