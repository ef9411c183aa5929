// TEditForm: the recovery file of the document, and the offer at start-up of the documents
// that a program which ended without closing left with unsaved changes.
#include "EditFormRecovery.h"

#include <QDateTime>
#include <QTimer>
#include <chrono>

#include "EditForm.h"
#include "EventGuard.h"
#include "RecoveryFolder.h"
#include "RecoveryReplay.h"
#include "ShellPaths.h"
#include "ShellStrings.h"

namespace zrv::shell {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string ShownTime(int64_t ms) {
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
}

std::string ShownName(const TRecoveryClaim& claim) {
  const TRecoveryContents& c = claim.Contents();
  if (!c.HeaderRead) return claim.Path();
  return c.Header.DocumentPath.empty() ? std::string(kUntitled) : c.Header.DocumentPath;
}

TRecoveryOffer OfferOf(const TRecoveryClaim& claim) {
  const TRecoveryContents& c = claim.Contents();
  TRecoveryOffer offer;
  offer.Name = ShownName(claim);
  offer.LastChange = c.HeaderRead ? ShownTime(c.LastChangeMs) : std::string();
  offer.ChangedOnDisk = c.HeaderRead && !c.Header.DocumentPath.empty() &&
                        !SameFileAsRecorded(c.Header.DocumentPath, c.Header.Stamp);
  return offer;
}

}  // namespace

// --- The keeper ------------------------------------------------------------------------------

TRecoveryStamp RecoveryStampOf(const TFileStamp& s) {
  return {s.Exists, s.Size, s.ModifiedNs, s.Device, s.Inode, s.ChangedNs};
}

bool SameFileAsRecorded(const std::string& path, const TRecoveryStamp& stamp) {
  const TRecoveryStamp now = RecoveryStampOf(FileStampOf(path));
  // The change time moves with a new owner or mode too, which leaves the text as it was.
  return now.Exists == stamp.Exists && now.Size == stamp.Size &&
         now.ModifiedNs == stamp.ModifiedNs && now.Device == stamp.Device &&
         now.Inode == stamp.Inode;
}

TRecoveryKeeper::TRecoveryKeeper(QObject* parent, TQelTextFileEditor& editor, std::string folder,
                                 std::function<std::string()> documentPath)
    : editor_(editor),
      documentPath_(std::move(documentPath)),
      journal_(std::move(folder)),
      timer_(new QTimer(parent)) {
  timer_->setSingleShot(true);
  timer_->setInterval(kFlushDelayMs);
  QObject::connect(timer_, &QTimer::timeout, parent, [this] { Flush(); });
  editor_.SetChangeObserver(this);
}

TRecoveryKeeper::~TRecoveryKeeper() {
  editor_.SetChangeObserver(nullptr);
  timer_->stop();
}

void TRecoveryKeeper::TextChanged(const TParaList& text, const TTextChange& change) {
  journal_.Record(text, change);
  FlushSoon();
}

void TRecoveryKeeper::FormatChanged() {
  journal_.RecordFormatChange(editor_.Store());
  FlushSoon();
}

void TRecoveryKeeper::FlushSoon() {
  // Not restarted by later changes: while they keep coming, they are written every second.
  if (!timer_->isActive()) timer_->start();
}

void TRecoveryKeeper::Flush() {
  timer_->stop();
  // A file that cannot be written now (a full disk) is tried again a second later.
  if (!journal_.Flush(editor_.Store(), Document(), NowMs())) timer_->start();
}

void TRecoveryKeeper::Discard() {
  timer_->stop();
  journal_.Discard();
}

TRecoveryDocument TRecoveryKeeper::Document() const {
  TRecoveryDocument d;
  d.Path = documentPath_();
  d.Format = editor_.Format();
  // A file changed on disk since it was read is no base for the changes.
  if (!d.Path.empty() && !editor_.FileChangedOnDisk())
    d.Stamp = RecoveryStampOf(FileStampOf(d.Path));
  return d;
}

// --- The main window's part ------------------------------------------------------------------

void TEditForm::StartRecovery() {
  recovery_ = std::make_unique<TRecoveryKeeper>(this, Editor1, RecoveryFolderPath(), [this] {
    return IsUntitled() ? std::string() : Editor1.FileName();
  });
}

void TEditForm::KeepRecoveryWhileModified() {
  if (recovery_ && !Editor1.Modified()) recovery_->Discard();
}

void TEditForm::KeepFormatChange() {
  if (recovery_) recovery_->FormatChanged();
}

void TEditForm::DiscardRecovery() {
  if (recovery_) recovery_->Discard();
}

void TEditForm::FlushRecovery() {
  if (recovery_) recovery_->Flush();
}

void TEditForm::OfferRecovery() {
  std::vector<TRecoveryClaim> claims = ClaimStaleRecoveryFiles(RecoveryFolderPath());
  while (!claims.empty()) {
    std::vector<TRecoveryOffer> offers;
    for (const TRecoveryClaim& claim : claims) offers.push_back(OfferOf(claim));
    const TRecoveryChoice choice = dialogs_.ChooseRecovery(offers);
    if (choice.Answer == TRecoveryAnswer::Later || choice.Index >= claims.size()) return;
    TRecoveryClaim& claim = claims[choice.Index];
    if (choice.Answer == TRecoveryAnswer::Recover) {
      bool recovered = false;
      qt::Guarded(this, [&] { recovered = RecoverDocument(claim); });
      if (!recovered) continue;
      claim.Remove();
      // One document at a time: the others wait for a later start.
      return;
    }
    claim.Remove();
    claims.erase(claims.begin() + static_cast<ptrdiff_t>(choice.Index));
  }
}

void TEditForm::TellRecoveryProblem(const std::string& name, std::string_view problem) {
  dialogs_.Message(Concat({name, problem}), std::string(kProductName), TMsgButtons::Ok,
                   TMsgIcon::Warning);
}

bool TEditForm::RecoverDocument(const TRecoveryClaim& claim) {
  const TRecoveryContents& c = claim.Contents();
  const std::string name = ShownName(claim);
  if (!c.Usable()) {
    TellRecoveryProblem(name, kRecoveryUnreadable);
    return false;
  }
  const std::string& path = c.Header.DocumentPath;
  if (c.Header.Base == TRecoveryBase::File && !SameFileAsRecorded(path, c.Header.Stamp)) {
    TellRecoveryProblem(name, kRecoveryNeedsFile);
    return false;
  }
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose) return false;
  if (path.empty())
    Editor1.NewFile(kUntitled);
  else if (FileExists(path)) {
    if (!OpenDocument(path)) return false;
  } else
    StartNewFile(path);
  // The replay goes through the editor like its own changes: the view follows, the journal
  // of this session records them, and undo can take them back to the file.
  const TReplayResult replay = ReplayRecovery(Editor1.Store(), &Editor1, c);
  if (!replay.BaseMatched) {
    TellRecoveryProblem(name, kRecoveryNeedsFile);
    return false;
  }
  // Line ends or an encoding other than the file's are a change of their own, which this
  // session's file must keep even when the text is the file's.
  if (c.Format && Editor1.Format() != *c.Format) {
    Editor1.SetLineEnd(c.Format->LineEnd);
    Editor1.SetEncoding(c.Format->Encoding);
    Editor1.SetModified(true);  // no undo takes it back
    KeepFormatChange();
  }
  // Undo of the replayed changes still reaches the file's text, and then the document is
  // unmodified again.
  if (!Editor1.Modified()) Editor1.SetModified(true);
  Editor1.RefreshView(true);
  ShowDocumentName();
  UpdateHistory();
  // The recovered text is safe in this session's file before the old one goes.
  FlushRecovery();
  if (c.Damaged() || !replay.Complete()) TellRecoveryProblem(name, kRecoveryDamaged);
  return true;
}

}  // namespace zrv::shell
