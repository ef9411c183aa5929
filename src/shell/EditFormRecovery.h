#pragma once
// TRecoveryKeeper: the recovery file of the main window's document. Every change of the
// text, and of the line ends or encoding it is saved with, goes to the journal as it
// happens; the journal is written and synced about a second after the first change that
// waits, so that a crash loses at most that second.

#include <QObject>
#include <functional>
#include <string>

#include "QelTextFileEditor.h"
#include "RecoveryJournal.h"
#include "TextChangeObserver.h"

class QTimer;

namespace zrv::shell {

class TRecoveryKeeper final : public ITextChangeObserver {
 public:
  // How long a change may wait before it is written.
  static constexpr int kFlushDelayMs = 1000;

  // Observes `editor` until destroyed; `documentPath` tells the document's file ("" for
  // an untitled document). The timer is a child of `parent`.
  TRecoveryKeeper(QObject* parent, TQelTextFileEditor& editor, std::string folder,
                  std::function<std::string()> documentPath);
  ~TRecoveryKeeper() override;
  TRecoveryKeeper(const TRecoveryKeeper&) = delete;
  TRecoveryKeeper& operator=(const TRecoveryKeeper&) = delete;

  void TextChanged(const TParaList& text, const TTextChange& change) override;
  // After the editor's line ends or encoding changed.
  void FormatChanged();
  // Writes what waits, now.
  void Flush();
  // Removes the file: the document has no unsaved changes, or they were given up.
  void Discard();
  const std::string& FilePath() const { return journal_.FilePath(); }

 private:
  TRecoveryDocument Document() const;
  void FlushSoon();

  TQelTextFileEditor& editor_;
  std::function<std::string()> documentPath_;
  TRecoveryJournal journal_;
  QTimer* timer_;
};

// A file stamp as a recovery file keeps it, and the other way round.
TRecoveryStamp RecoveryStampOf(const TFileStamp& stamp);
// Whether the file `path` names now is still the one `stamp` describes.
bool SameFileAsRecorded(const std::string& path, const TRecoveryStamp& stamp);

}  // namespace zrv::shell
