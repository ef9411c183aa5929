#pragma once
// TRecoveryJournal: keeps one document's recovery file while its text has unsaved changes.
//
// Every change the store reports is turned into the paragraph operations of the file
// format (RecoveryFormat.h) as it happens, at the cost of the change: a paragraph inserted
// or deleted is one operation; a paragraph whose characters changed is only noted, and its
// text is taken once, when the batch is flushed (or when many such notes have gathered),
// however many keys changed it. A flush appends one batch and syncs it; the first flush
// creates the file with the header and, for a small or untitled text, a snapshot of the
// text, which the batches after it change. A large file is not copied: the batches change
// the file as it was read, which the header identifies (RecoveryFormat.h).
//
// The file is locked (flock) from its creation until the journal lets go of it: a lock
// that can be taken is the proof that the writer is gone (RecoveryFolder.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ParaList.h"
#include "RecoveryBytes.h"
#include "RecoveryFormat.h"
#include "TextChange.h"
#include "TextFileFormat.h"

namespace zrv {

// What the journal needs to know of the document when it flushes.
struct TRecoveryDocument {
  std::string Path;  // empty for an untitled document
  TTextFormat Format;
  // The file as the text was read from it or last written to it; nothing when there is
  // none or it has changed on disk since (then only a snapshot can be the base).
  std::optional<TRecoveryStamp> Stamp;
};

class TRecoveryJournal {
 public:
  // Texts up to this size are copied into the file when it is made.
  static constexpr int64_t kDefaultSnapshotLimit = int64_t{4} << 20;

  explicit TRecoveryJournal(std::string folder);
  // Closes the file and leaves it where it is: only Discard removes it.
  ~TRecoveryJournal();
  TRecoveryJournal(const TRecoveryJournal&) = delete;
  TRecoveryJournal& operator=(const TRecoveryJournal&) = delete;

  void SetSnapshotLimit(int64_t bytes) { snapshotLimit_ = bytes; }

  // After each change of the text, with the text as the change left it.
  void Record(const TParaList& text, const TTextChange& change);
  // After a change of the line ends or the encoding the text is saved with: the next
  // flush writes a batch even when the text is as it was, since every batch carries the
  // document's format.
  void RecordFormatChange(const TParaList& text);
  // Whether changes wait for the next flush.
  bool HasUnflushed() const { return unflushed_; }
  // Writes what was recorded since the last flush and syncs it; the file is made by the
  // first flush. False when the file could not be written: the changes stay for the next
  // flush and the file keeps only whole batches.
  bool Flush(const TParaList& text, const TRecoveryDocument& document, int64_t nowMs);
  // Removes the file and forgets the changes: the next change starts a new file on the
  // text as it is then (after a save, a close without changes, or discarding them).
  void Discard();

  // The file, once the first flush made it; empty before.
  const std::string& FilePath() const { return path_; }

 private:
  // A change waits; the first since the base tells how many paragraphs the base had.
  void NoteChange(const TParaList& text, int32_t paraDelta);
  void MarkDirty(int32_t para);
  void Renumber(int32_t from, int32_t delta);
  void DropDirty(int32_t para);
  void AddOp(TRecoveryOpKind kind, int32_t para, std::string_view text);
  // The texts of the noted paragraphs, as operations.
  void TakeDirtyTexts(const TParaList& text);
  bool Create(const TParaList& text, const TRecoveryDocument& document, int64_t nowMs);
  std::string BatchRecord(const TParaList& text, const TTextFormat& format, int64_t nowMs);
  bool Append(const std::string& bytes);
  void ForgetChanges();

  std::string folder_;
  int64_t snapshotLimit_ = kDefaultSnapshotLimit;
  std::string path_;
  int fd_ = -1;
  int64_t fileSize_ = 0;  // bytes of whole records in the file
  bool started_ = false;  // a change was recorded since the base
  bool unflushed_ = false;
  int32_t baseParas_ = 0;
  TByteWriter ops_;  // the operations of the batch being gathered
  uint32_t opCount_ = 0;
  // Paragraphs whose characters changed since their text was last taken, numbered as the
  // text is now. Kept short: at kMaxDirty their texts are taken at once.
  std::vector<int32_t> dirty_;
  static constexpr size_t kMaxDirty = 32;
};

}  // namespace zrv
