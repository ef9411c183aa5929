#pragma once
// Access to files on disk, for every part of the program that reads or writes one: opening a
// regular file (and refusing anything else), reading it whole or piece by piece, finding the
// file a path finally names, writing a file through a temporary file beside it that is
// renamed over it, and flushing a folder. Failures come back as errno values, so that each
// caller reports them its own way.

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "FileDescriptor.h"

namespace zrv {

// --- Reading ---------------------------------------------------------------------------------

// An open file and what fstat said of it when it was opened.
struct TOpenFile {
  TFd Fd;
  struct stat Stat{};
};

enum class TOpenFor { Reading, Update };

// Opens the file `path` names (links followed) for reading, or for reading and writing.
// Only regular files are opened: a directory gives EISDIR, anything else (a device, a FIFO,
// a socket) EACCES. O_NONBLOCK keeps the open of a FIFO from waiting for a writer; on a
// regular file the flag changes nothing. 0 when `file` holds the open file, else the errno.
[[nodiscard]] int OpenRegularFile(const std::string& path, TOpenFile& file,
                                  TOpenFor purpose = TOpenFor::Reading);

// What stat says of the file `path` names (links followed), judged as OpenRegularFile judges
// it: 0 for a regular file, EISDIR for a directory, EACCES for any other kind, or the errno
// of the stat (ENOENT when there is nothing under the name).
[[nodiscard]] int StatRegularFile(const std::string& path, struct stat& st);

// Reads `fd` from its offset to its end, `pieceBytes` at a time, and gives each piece to
// `take`; 0, or the errno of a read that failed (the pieces before it were given).
[[nodiscard]] int ReadPieces(int fd, size_t pieceBytes,
                             const std::function<void(std::string_view)>& take);

// A whole file read into memory: its bytes and what fstat said of it, or the errno of what
// failed (OpenRegularFile's refusals included).
struct TFileBytes {
  int Error = 0;
  struct stat Stat{};
  std::string Bytes;
};

[[nodiscard]] TFileBytes ReadWholeFile(const std::string& path);

// --- Writing ---------------------------------------------------------------------------------

// The file a path finally names: symbolic links followed, a relative link read from the
// folder of the link. A dangling link gives the name it points at, which a write creates.
// Nothing, with `error` set, for a chain of links that does not end or a link that cannot
// be read.
std::optional<std::string> FinalTarget(const std::string& path, int& error);

// Whether the existing file `path` with permission bits `mode` may be written over: 0, or
// EACCES for a file with no write bit at all (root's writes are not stopped by the bits, so
// the bits are looked at themselves: a file its owner made read-only is kept), or the errno
// of the access check for this user.
[[nodiscard]] int WriteRefusal(const std::string& path, mode_t mode);

// Writes all of `bytes`; false with errno set when it cannot (ENOSPC for a write that takes
// nothing, which is what a full device looks like).
bool WriteAll(int fd, std::string_view bytes);

// Copies all bytes of `from`, read from its start whatever its offset, to `to` at its
// offset; false with errno set when it cannot. The file is read a piece at a time.
bool CopyBytes(int from, int to);

// Makes the renames and new names in `folder` (empty for the current folder) durable; 0, or
// the errno of a flush that failed. A folder that cannot be opened (gone, or one this user
// may write but not open) cannot be flushed and is left as it is; file systems that cannot
// flush a folder do not count as failing.
[[nodiscard]] int SyncFolder(std::string_view folder);

// Flushes the file just written to disk, takes its fstat into `written` when asked, and
// closes it (a close that fails can mean the data did not reach the disk); 0, or the errno
// of the step that failed. `fd` is closed in every case.
[[nodiscard]] int FlushAndClose(TFd& fd, struct stat* written = nullptr);

// Opens a new file `path` for reading and writing with `mode` (less the umask); EEXIST when
// the name is taken already, so that no file is ever replaced. 0, or the errno.
[[nodiscard]] int CreateNewFile(const std::string& path, mode_t mode, TFd& fd);

// A new file beside `target` under a fresh hidden name made of the target's name, `mark`
// and random characters that no other file holds, within the 255 bytes a name may have. It
// is removed again when this object goes, unless RenameOnto made it the target.
class TTempFile {
 public:
  TTempFile(std::string_view target, std::string_view mark, mode_t mode);
  ~TTempFile();
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  bool Valid() const { return fd_.Valid(); }
  // Why the file could not be made (an errno value); 0 when it was.
  int Error() const { return error_; }
  int Fd() const { return fd_.Get(); }
  const std::string& Path() const { return path_; }

  // Gives the file the owner and group of `old` where this user may (root may; a member of
  // the file's group may keep the group); otherwise it stays this user's, like any file
  // this user makes.
  void TakeOwnerOf(const struct stat& old);
  // Gives the file exactly the bits `mode`, which the umask narrowed at its making. A file
  // system that cannot (vfat without "quiet") leaves the narrower bits, the safe side.
  void TakeBits(mode_t mode);
  // FlushAndClose for this file.
  [[nodiscard]] int Finish(struct stat* written = nullptr) { return FlushAndClose(fd_, written); }
  // Renames the file onto `target`, whose name it then is; 0, or the errno of the rename
  // (the file is then still removed at the end).
  [[nodiscard]] int RenameOnto(const std::string& target);

 private:
  TFd fd_;
  std::string path_;
  int error_ = 0;
};

// Writes `bytes` to the file `path` finally names (see FinalTarget), all of it or nothing:
// through a TTempFile marked `mark`, flushed and renamed over the target. An existing target
// keeps its permission bits; one that WriteRefusal refuses is not written (EACCES), nor a
// directory (EISDIR) or any other file that is not regular (EACCES). A new file gets what any
// program's new file gets: 0666 less the umask. Once the rename is made the new bytes are in
// place, and a folder that cannot be flushed is passed over (the next write tries again).
// 0, or the errno of what failed; no temporary file is left behind either way.
[[nodiscard]] int WriteFileThroughTemp(const std::string& path, std::string_view bytes,
                                       std::string_view mark);

}  // namespace zrv
