/*
 * Turns each text change reported by the store into paragraph operations gathered in memory, and
 * writes them to the recovery file on Flush. Record calls NoteChange first, which fixes the base
 * paragraph count on the first change since the base. It then either notes a paragraph as dirty or
 * adds an InsertPara or DeletePara operation, renumbering the dirty list so it matches the current
 * text. The first Flush creates the file through Create; later flushes append one batch through
 * Append. Discard removes the file and resets everything, so the next change starts a new base.
 */
#include "RecoveryJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "RecoveryFolder.h"

namespace zrv {

namespace {

// How many paragraphs `change` added to the text (negative: took away).
int32_t ParaDelta(const TTextChange& change) {
  switch (change.Kind) {
    case TChangeKind::ParaInserted:
      return 1;
    case TChangeKind::ParaDeleted:
    // A join merges the following paragraph into `change.Para`, so the text loses one paragraph.
    case TChangeKind::ParasJoined:
      return -1;
    default:
      return 0;
  }
}

// Loops because write may store fewer bytes than asked. An interrupted call is retried; an error
// or a zero-byte write returns false and leaves whatever part was already written.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Syncing the folder itself makes a new or renamed entry in it durable. A folder that cannot be
// opened is passed over silently.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void PutFormat(TByteWriter& w, const TTextFormat& format) {
  w.U8(static_cast<uint8_t>(format.LineEnd));
  w.U8(static_cast<uint8_t>(format.Encoding));
}

// Layout: kind byte, 8-byte time, two format bytes, 4-byte paragraph count, then each paragraph's
// bytes from paragraph 1 on. ReadSnapshot expects exactly this layout.
std::string SnapshotRecord(const TParaList& text, const TTextFormat& format, int64_t nowMs) {
  TByteWriter w;
  w.U8(kSnapshotRecord);
  w.U64(static_cast<uint64_t>(nowMs));
  PutFormat(w, format);
  w.U32(static_cast<uint32_t>(text.ParaCount()));
  for (int32_t p = 1; p <= text.ParaCount(); ++p) w.Bytes(text.ParaText(p));
  return std::move(w.Data());
}

}  // namespace

TRecoveryJournal::TRecoveryJournal(std::string folder) : folder_(std::move(folder)) {}

// Closing the descriptor also gives up the flock.
TRecoveryJournal::~TRecoveryJournal() {
  if (fd_ >= 0) ::close(fd_);
}

// --- Recording -----------------------------------------------------------------------------

void TRecoveryJournal::Record(const TParaList& text, const TTextChange& change) {
  // The delta lets the first change work out the count before it: 10 paragraphs after an insertion
  // with delta +1 gives a base of 9.
  NoteChange(text, ParaDelta(change));
  switch (change.Kind) {
    case TChangeKind::CharsInserted:
    case TChangeKind::CharsDeleted:
      MarkDirty(change.Para);
      break;
    case TChangeKind::ParaInserted: {
      // A split leaves the new paragraph after the one split; a paragraph inserted whole
      // (a split at its first character) takes the reported place.
      const bool split = change.Pos > 1;
      // For example, a split of paragraph 4 at Pos 3 adds paragraph 5; with Pos 1 the new one is 4
      // and the old one moves to 5.
      const int32_t added = split ? change.Para + 1 : change.Para;
      // Shifts the noted paragraphs at or after the new one: dirty {5} becomes {6}. The split
      // paragraph is below `added`, so it keeps its number.
      Renumber(added, 1);
      // The new paragraph's whole text goes in the operation now, so it is not marked dirty.
      AddOp(TRecoveryOpKind::InsertPara, added, text.ParaText(added));
      if (split) MarkDirty(change.Para);
      break;
    }
    case TChangeKind::ParaDeleted:
      // Removed from the list first so that no SetPara is written for a paragraph that is gone;
      // the notes after it move down by one.
      DropDirty(change.Para);
      AddOp(TRecoveryOpKind::DeletePara, change.Para, {});
      break;
    case TChangeKind::ParasJoined:
      DropDirty(change.Para + 1);
      AddOp(TRecoveryOpKind::DeletePara, change.Para + 1, {});
      MarkDirty(change.Para);
      break;
  }
  // Taking the texts at 32 keeps the searches in MarkDirty short.
  if (dirty_.size() >= kMaxDirty) TakeDirtyTexts(text);
}

void TRecoveryJournal::RecordFormatChange(const TParaList& text) {
  NoteChange(text, 0);
}

void TRecoveryJournal::NoteChange(const TParaList& text, int32_t paraDelta) {
  if (!started_) {
    started_ = true;
    baseParas_ = text.ParaCount() - paraDelta;
  }
  unflushed_ = true;
}

void TRecoveryJournal::MarkDirty(int32_t para) {
  // The last one noted is almost always the one typed in again.
  if (!dirty_.empty() && dirty_.back() == para) return;
  // Duplicates are kept out, so each paragraph's text is taken once per batch.
  if (std::find(dirty_.begin(), dirty_.end(), para) == dirty_.end()) dirty_.push_back(para);
}

void TRecoveryJournal::Renumber(int32_t from, int32_t delta) {
  for (int32_t& p : dirty_)
    if (p >= from) p += delta;
}

void TRecoveryJournal::DropDirty(int32_t para) {
  std::erase(dirty_, para);
  Renumber(para + 1, -1);
}

void TRecoveryJournal::AddOp(TRecoveryOpKind kind, int32_t para, std::string_view text) {
  ops_.U8(static_cast<uint8_t>(kind));
  ops_.U32(static_cast<uint32_t>(para));
  // An operation without text is five bytes, kind and number, which is the least size DecodeOps
  // allows.
  if (kind != TRecoveryOpKind::DeletePara) ops_.Bytes(text);
  ++opCount_;
}

void TRecoveryJournal::TakeDirtyTexts(const TParaList& text) {
  // These SetPara operations come after the structural operations already gathered and use today's
  // numbering. Replay applies operations in order, so by then the numbers match.
  for (const int32_t p : dirty_) AddOp(TRecoveryOpKind::SetPara, p, text.ParaText(p));
  dirty_.clear();
}

void TRecoveryJournal::ForgetChanges() {
  // `started_` and `baseParas_` stay; only Discard resets them.
  ops_.Clear();
  opCount_ = 0;
  dirty_.clear();
  unflushed_ = false;
}

// --- Writing -------------------------------------------------------------------------------

std::string TRecoveryJournal::BatchRecord(const TParaList& text, const TTextFormat& format,
                                          int64_t nowMs) {
  // Taken first, so that `opCount_` and `ops_` include the SetPara operations.
  TakeDirtyTexts(text);
  TByteWriter w;
  w.U8(kBatchRecord);
  w.U64(static_cast<uint64_t>(nowMs));
  PutFormat(w, format);
  // The head is 1 + 8 + 2 + 4 = 15 bytes, the offset at which ReadBatch starts decoding
  // operations.
  w.U32(opCount_);
  w.Data() += ops_.Data();
  std::string record;
  AppendRecord(record, w.Data());
  return record;
}

bool TRecoveryJournal::Flush(const TParaList& text, const TRecoveryDocument& document,
                             int64_t nowMs) {
  // With nothing recorded, the call succeeds without touching the disk, even when no file exists
  // yet.
  if (!unflushed_) return true;
  if (fd_ < 0) return Create(text, document, nowMs);
  // On failure ForgetChanges is skipped, so the gathered operations are written again with later
  // ones on the next flush.
  if (!Append(BatchRecord(text, document.Format, nowMs))) return false;
  ForgetChanges();
  return true;
}

bool TRecoveryJournal::Create(const TParaList& text, const TRecoveryDocument& document,
                              int64_t nowMs) {
  if (!EnsureRecoveryFolder(folder_)) return false;
  TRecoveryHeader header;
  FillWriterIdentity(header);
  header.DocumentPath = document.Path;
  header.CreatedMs = nowMs;
  // For example, with the 4 MiB limit a saved 5 MiB file becomes a File base, while an untitled
  // text or a 1 MiB file is copied as a snapshot.
  const bool fromFile = !document.Path.empty() && document.Stamp &&
                        document.Stamp->Exists && document.Stamp->Size > snapshotLimit_;
  std::string bytes;
  if (fromFile) {
    header.Base = TRecoveryBase::File;
    header.Stamp = *document.Stamp;
    // The count before the first change; ReplayRecovery compares it with the file as read.
    header.BaseParas = static_cast<uint32_t>(baseParas_);
    AppendRecord(bytes, EncodeHeader(header));
    bytes += BatchRecord(text, document.Format, nowMs);
  } else {
    // The snapshot is the text as it is now: the changes recorded so far are in it.
    header.Base = TRecoveryBase::Snapshot;
    if (document.Stamp) header.Stamp = *document.Stamp;
    AppendRecord(bytes, EncodeHeader(header));
    AppendRecord(bytes, SnapshotRecord(text, document.Format, nowMs));
  }
  // Made under a hidden name and renamed once whole and locked, so that no other program
  // ever sees the file without its writer's lock or without its header.
  const std::string final = NewRecoveryFileName(folder_);
  // A final name ending in N gives the temporary file `<folder>/.new-N`.
  const std::string temp = folder_ + "/.new-" + final.substr(final.rfind('/') + 1);
  // O_EXCL fails if that name already exists, so another file is never reused.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The lock is taken before any byte is written, and the data is synced before the rename, so the
  // visible name always holds the full bytes.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAll(fd, bytes) || ::fdatasync(fd) != 0 ||
      ::rename(temp.c_str(), final.c_str()) != 0) {
    ::unlink(temp.c_str());
    ::close(fd);
    return false;
  }
  SyncFolder(folder_);
  fd_ = fd;
  path_ = final;
  // Append truncates back to this size when a later write fails.
  fileSize_ = static_cast<int64_t>(bytes.size());
  // `started_` stays true, so later changes do not recompute `baseParas_`.
  ForgetChanges();
  return true;
}

bool TRecoveryJournal::Append(const std::string& bytes) {
  // The size grows only once the bytes are synced.
  if (WriteAll(fd_, bytes) && ::fdatasync(fd_) == 0) {
    fileSize_ += static_cast<int64_t>(bytes.size());
    return true;
  }
  // Only whole batches stay in the file; the next flush writes this one again.
  static_cast<void>(::ftruncate(fd_, fileSize_));
  return false;
}

void TRecoveryJournal::Discard() {
  if (fd_ >= 0) {
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
  }
  path_.clear();
  fileSize_ = 0;
  // Cleared so the next change fixes a new base count.
  started_ = false;
  ForgetChanges();
}

}  // namespace zrv
