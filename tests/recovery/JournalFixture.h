#pragma once
// A paragraph list whose every change goes to a recovery journal, as the editor's observer
// hands it on, and a format whose changes go there as the main window hands them on, with
// the journal's file in a private folder.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ParaList.h"
#include "ParaListClient.h"
#include "RecoveryJournal.h"
#include "RecoveryReader.h"
#include "RecoveryReplay.h"
#include "StoreText.h"
#include "TestFiles.h"

namespace zrv::test {

class TJournalled final : public IParaListClient {
 public:
  TJournalled(const std::string& folder, const std::vector<std::string>& base)
      : Journal(folder), Text(this, false) {
    Fill(Text, base);
  }
  void TextChanged(const TTextChange& change) override { Journal.Record(Text, change); }
  void LayoutChanged() override {}
  void ChangeFormat(const TTextFormat& format) {
    Format = format;
    Journal.RecordFormatChange(Text);
  }

  TRecoveryJournal Journal;
  TParaList Text;
  TTextFormat Format;
};

// A private folder in memory where there is one (/dev/shm), so that the many syncs of a
// long run cost nothing; elsewhere in the temporary folder.
class TMemoryFolder {
 public:
  explicit TMemoryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::is_directory("/dev/shm")
                               ? std::filesystem::path("/dev/shm")
                               : std::filesystem::temp_directory_path()) /
                          (prefix + "-XXXXXX");
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder");
    path_ = pattern;
  }
  ~TMemoryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TMemoryFolder(const TMemoryFolder&) = delete;
  TMemoryFolder& operator=(const TMemoryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A document named "scene.zrv" whose file the journal may take as its base (when the
// snapshot limit is below its size), or an untitled one; saved in `format`.
inline TRecoveryDocument Document(bool named, const TTextFormat& format = {}) {
  TRecoveryDocument d;
  d.Format = format;
  if (!named) return d;
  d.Path = "/scenes/scene.zrv";
  d.Stamp = TRecoveryStamp{true, 1000, 5, 1, 2, 6};
  return d;
}

// The text rebuilt from `bytes`: on `base` for a file base, on an empty text otherwise.
struct TRebuilt {
  TRecoveryContents Contents;
  TReplayResult Replay;
  std::vector<std::string> Paras;
};

inline TRebuilt Rebuild(std::string_view bytes, const std::vector<std::string>& base) {
  TRebuilt out;
  out.Contents = ReadRecoveryFile(bytes);
  if (!out.Contents.Usable()) return out;
  TParaList text(nullptr, false);
  if (out.Contents.Header.Base == TRecoveryBase::File) Fill(text, base);
  out.Replay = ReplayRecovery(text, nullptr, out.Contents);
  out.Paras = Paragraphs(text);
  return out;
}

}  // namespace zrv::test
