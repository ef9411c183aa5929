#pragma once
// Reading a text file into a paragraph list and writing one back, as the text-file editor
// does it: streaming loads, saves that never leave a damaged file, one backup generation,
// and the size and time stamp that tell whether someone else has changed the file since.
//
// File errors raise EInOutError with the classic messages ("File not found", "File access
// denied", "Disk full", else the system's text for the error).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ParaList.h"
#include "TextFileFormat.h"

namespace zrv {

// A file name as the editor keeps it: a name of two or more characters ending in "." loses
// that one character ("ball." is "ball"; "." stays ".").
std::string FileNameWithoutTrailingDot(std::string_view name);

// What the editor remembers of the file it read or last wrote. A default stamp stands for
// "no file": it matches a name under which nothing exists.
struct TFileStamp {
  bool Exists = false;
  int64_t Size = 0;
  int64_t ModifiedNs = 0;  // modification time, nanoseconds since the epoch

  friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// The stamp of the file `path` names now (links followed); Exists is false when there is no
// file there or it cannot be looked at.
TFileStamp FileStampOf(const std::string& path);

// Whether the file on disk is no longer the one `stamp` describes: its size or modification
// time differ, or it has gone (or appeared, for a default stamp). A file that cannot be looked
// at counts as changed, so that the caller asks rather than overwrites.
bool FileChangedOnDisk(const std::string& path, const TFileStamp& stamp);

struct TLoadResult {
  TTextReadReport Report;  // line-end form, left-out bytes, refused and split lines
  TFileStamp Stamp;        // the file as it was opened
};

// Bytes read from the file at a time: the file is never held in memory as a whole.
inline constexpr size_t kLoadChunkBytes = size_t{1} << 20;

// Adds the lines of the file `path` to `list` (before its last paragraph, as TTextLoader
// does) and reports what the reader found. Only regular files are read: a directory raises
// "Is a directory", other special files "File access denied". When reading fails part-way
// the lines read so far stay in `list`; the file is closed in every case.
TLoadResult LoadTextFile(const std::string& path, TParaList& list, bool trim);

// Writes the text of `list` to `path` in the given format and returns the stamp of the
// file as written.
//
// The text goes to a new temporary file beside the target, which is flushed to disk and
// given the target's permission bits before it is renamed onto the target's name, so that
// the name always holds either the old text or the whole new one. A symbolic link is
// followed to its final target: the link stays as it is and the target gets the new text,
// with the backup and the temporary file beside it.
//
// With `makeBackup`, an existing target is first renamed to BackupName(target, backupExt)
// (unless that is the target's own name), replacing the previous backup; when that rename
// fails the save goes on without a backup.
//
// When anything fails before the final rename, the target and any backup are as they were
// and the temporary file is gone. When the final rename itself fails, a backup made for this
// save is renamed back to the target's name (the previous backup generation, which it
// replaced, is lost). After the rename the folder is flushed too; should that fail, the error
// is raised although the new text is already in place. An existing target that is read-only
// for this user is refused with "File access denied" rather than replaced, a directory with
// "Is a directory", any other kind of file with "File access denied".
TFileStamp SaveTextFile(const std::string& path, const TParaList& list, const TTextFormat& format,
                        bool makeBackup, std::string_view backupExt);

// Test seam: while `error` is not 0, SaveTextFile's final rename fails with that errno
// instead of being made. Nothing else may call it.
void SetFinalRenameErrorForTesting(int error);

}  // namespace zrv
