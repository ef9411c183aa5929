#pragma once
// Reading a text file into a paragraph list and writing one back, as the text-file editor
// does it: streaming loads, saves that never lose the old text, one backup generation,
// and the stamp that tells whether someone else has changed the file since.
//
// File errors raise EInOutError with the classic messages ("File not found", "File access
// denied", "Disk full", else the system's text for the error); a failed save raises the
// ESaveError kind of it, which knows the file and what became of it.

#include <cstddef>
#include <cstdint>
#include <optional>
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
//
// Size and modification time alone miss a file replaced by another of the same size whose
// modification time was set back to the old one (copies and archives that keep times do
// this). The identity of the file and its change time, which no program can set, catch
// those; the change time also moves when someone changes the file's bits, owner or links,
// which is reason enough to ask before overwriting.
struct TFileStamp {
  bool Exists = false;
  int64_t Size = 0;
  int64_t ModifiedNs = 0;  // modification time, nanoseconds since the epoch
  uint64_t Device = 0;     // with Inode, which file it is
  uint64_t Inode = 0;
  int64_t ChangedNs = 0;  // change time of the file's data or attributes, nanoseconds

  friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// The stamp of the file `path` names now (links followed); Exists is false when there is no
// file there or it cannot be looked at.
TFileStamp FileStampOf(const std::string& path);

// Whether the file on disk is no longer the one `stamp` describes: another file stands under
// the name, its size, modification or change time differ, or it has gone (or appeared, for a
// default stamp). A file that cannot be looked at counts as changed, so that the caller asks
// rather than overwrites.
bool FileChangedOnDisk(const std::string& path, const TFileStamp& stamp);

// Whether the folder `path` names a file in exists (the current folder for a bare name). A
// file whose folder is gone has gone too, but what the user is to hear is that the folder
// is gone, not that someone changed the file.
bool FolderExists(const std::string& path);

struct TLoadResult {
  TTextReadReport Report;  // line-end form, left-out bytes, refused and split lines
  TFileStamp Stamp;        // the file as it was opened
  // The user stopped the read: the list holds the lines of the part read, and the report
  // says nothing.
  bool Stopped = false;
};

// Raises the error that reading `path` would meet at once (no such file, no permission, a
// folder or a device), so that a caller can find out before it gives up what it has.
void CheckReadable(const std::string& path);

// Bytes read from the file at a time: the file is never held in memory as a whole.
inline constexpr size_t kLoadChunkBytes = size_t{1} << 20;

// Adds the lines of the file `path` to `list` (before its last paragraph, as TTextLoader
// does) and reports what the reader found. Only regular files are read: a directory raises
// "Is a directory", other special files "File access denied". When reading fails part-way
// the lines read so far stay in `list`; the file is closed in every case.
//
// The read is long work called "Loading <name>" with the file's size as its total: after
// every chunk it tells the progress service the bytes read, and when the user asks to stop
// it ends there with Stopped set. Slicing changes nothing of the result: a line, a CR LF or
// a UTF-8 character cut by a chunk's end reads as it would in one piece.
TLoadResult LoadTextFile(const std::string& path, TParaList& list, bool trim);

// Writes the text of `list` to `path` in the given format and returns the stamp of the
// file as written, taken after the last step that changes it, so that the file a save leaves
// does not look changed on disk to the next one. A symbolic link is followed to its final
// target: the link stays as it is and the target gets the new text, with the backup and any
// temporary file beside it.
//
// An existing target that is read-only for this user is refused with "File access denied",
// a directory with "Is a directory", any other kind of file with "File access denied". Every
// failure raises ESaveError, which tells whether the file on disk is as it was and where a
// copy of its old bytes is when it may not be.
//
// The usual way is a rename. The text goes to a new temporary file beside the target, which
// is flushed to disk and given the target's permission bits (and owner, where this user may)
// before it is renamed onto the target's name, so that the name always holds either the old
// text or the whole new one. With `makeBackup`, an existing target is first renamed to
// the backup name (unless that is the target's own name; see below), replacing the
// previous backup; when that rename fails the save goes on without a backup. When anything
// fails before the final rename, the target and any backup are as they were and the
// temporary file is gone. When the final rename itself fails, a backup made for this save is
// renamed back to the target's name (the previous backup generation, which it replaced, is
// lost). After the rename the folder is flushed too; should that fail, the error is raised
// although the new text is already in place.
//
// A rename cannot keep the file when it has other hard links (they would go on holding the
// old text) or stands in a folder this user may not write although the file is writable
// (there is no renaming there at all). Such a file is written over in place, which keeps its
// inode, owner, bits and every link, but cannot keep the old text under the name while the
// new one is written. So a full copy of the old bytes is made first and flushed to disk: the
// backup file, where backups are on and the folder allows one, else a new file in
// StateFolder() named after the file and the time (see StateCopy.h). Then the new text is
// written from the start of the file and flushed, and the file is cut to its length and
// flushed again. When the copy cannot be made the file is left as it was; when writing over
// the file fails, the error names the copy. After a save that succeeds a copy made only for
// safety is removed; one that serves as the backup (backups on, but the folder had no room
// for one) stays.
//
// The backup name is BackupName(target, backupExt) (ball.zrv -> ball.BAK) while no other file
// of the folder has that backup name too; when one has (ball.inc beside ball.zrv), it is the
// whole name with the extension added (ball.zrv.BAK), so that a backup never replaces the
// backup of another file.
//
// The save is long work called "Saving <name>" with the bytes to write as its total. A save
// through a temporary file can be stopped by the user while the text is written: the
// temporary file is removed, the target and its backup are untouched, and the result is
// empty. A save over the file itself cannot be stopped once begun (its progress offers no
// Cancel): half of it would leave neither the old text nor the new one.
std::optional<TFileStamp> SaveTextFile(const std::string& path, const TParaList& list,
                                       const TTextFormat& format, bool makeBackup,
                                       std::string_view backupExt);

// Test seam: while `error` is not 0, SaveTextFile's final rename fails with that errno
// instead of being made. Nothing else may call it.
void SetFinalRenameErrorForTesting(int error);

}  // namespace zrv
