// Damaged recovery files: a small journal cut short at every length and with every byte
// flipped. The reader proves the whole records before the damage and nothing after it; the
// text rebuilt from them, and the format they give, are exactly those of the last proved
// flush.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "JournalFixture.h"
#include "RecoveryBytes.h"

namespace zrv {
namespace {

using test::Paragraphs;

struct TSmallJournal {
  std::string Bytes;
  std::vector<std::string> Base;
  std::vector<std::vector<std::string>> Flushed;  // the text after each flush
  std::vector<TTextFormat> FlushedFormats;        // and the format
  std::vector<size_t> RecordEnds;                 // where each record of the file ends
  bool FileBase = false;
};

// Three flushes of a few edits each, the second with new line ends, and a fourth of a new
// encoding alone, on a named file taken as the base or as a snapshot.
TSmallJournal WriteSmallJournal(const std::string& folder, bool fileBase) {
  TSmallJournal j;
  j.FileBase = fileBase;
  j.Base = {"camera { }", "sphere { 0, 1 }"};
  test::TJournalled doc(folder, j.Base);
  doc.Journal.SetSnapshotLimit(fileBase ? 0 : 1 << 20);
  const auto flush = [&](int64_t now) {
    EXPECT_TRUE(doc.Journal.Flush(doc.Text, test::Document(true, doc.Format), now));
    j.Flushed.push_back(Paragraphs(doc.Text));
    j.FlushedFormats.push_back(doc.Format);
  };
  static_cast<void>(doc.Text.InsertChars(&doc, 1, 10, "look_at"));
  flush(1);
  int32_t indent = 2;
  static_cast<void>(doc.Text.SplitPara(&doc, 2, 8, 0, indent, false));
  static_cast<void>(doc.Text.InsertChars(&doc, 3, 1, "x"));
  doc.ChangeFormat({TLineEnd::Lf, TTextEncoding::Utf8});
  flush(2);
  doc.Text.DeletePara(&doc, 1);
  flush(3);
  doc.ChangeFormat({TLineEnd::Lf, TTextEncoding::Windows1252});
  flush(4);
  j.Bytes = test::Get(doc.Journal.FilePath());
  doc.Journal.Discard();
  for (size_t at = 0; at < j.Bytes.size();) {
    const auto record = ReadRecord(std::string_view(j.Bytes).substr(at));
    if (!record) break;
    at += record->Size;
    j.RecordEnds.push_back(at);
  }
  return j;
}

// What `provedRecords` whole records give: whether the text can be rebuilt, and from how
// many batches.
struct TExpected {
  bool Usable;
  size_t Batches;
};

TExpected Expect(const TSmallJournal& j, size_t provedRecords) {
  // A file base starts with the header; a snapshot base with the header and the snapshot,
  // which is the text of the first flush.
  const size_t lead = j.FileBase ? 1 : 2;
  if (provedRecords < lead) return {false, 0};
  return {true, provedRecords - lead};
}

std::vector<std::string> TextAfter(const TSmallJournal& j, size_t batches) {
  if (j.FileBase) return batches == 0 ? j.Base : j.Flushed[batches - 1];
  return j.Flushed[batches];
}

// Nothing for the file as read: its own format stays.
std::optional<TTextFormat> FormatAfter(const TSmallJournal& j, size_t batches) {
  if (j.FileBase) {
    if (batches == 0) return std::nullopt;
    return j.FlushedFormats[batches - 1];
  }
  return j.FlushedFormats[batches];
}

void CheckRebuilt(const TSmallJournal& j, std::string_view bytes, size_t provedRecords) {
  const test::TRebuilt rebuilt = test::Rebuild(bytes, j.Base);
  const TExpected expected = Expect(j, provedRecords);
  ASSERT_EQ(rebuilt.Contents.Usable(), expected.Usable);
  const size_t provedBytes = provedRecords == 0 ? 0 : j.RecordEnds[provedRecords - 1];
  if (!expected.Usable) return;
  EXPECT_EQ(rebuilt.Contents.ProvedBytes, provedBytes);
  EXPECT_EQ(rebuilt.Contents.Damaged(), provedBytes < bytes.size());
  ASSERT_EQ(rebuilt.Contents.Batches.size(), expected.Batches);
  EXPECT_TRUE(rebuilt.Replay.Complete());
  EXPECT_EQ(rebuilt.Paras, TextAfter(j, expected.Batches));
  EXPECT_EQ(rebuilt.Contents.Format, FormatAfter(j, expected.Batches));
}

class RecoveryDamage : public ::testing::TestWithParam<bool> {
 protected:
  test::TTempFolder Temp{"zrv-recovery-damage"};
};

TEST_P(RecoveryDamage, EveryCutRecoversTheWholeBatchesBeforeIt) {
  const TSmallJournal j = WriteSmallJournal((Temp.Path() / "r").string(), GetParam());
  ASSERT_EQ(j.RecordEnds.back(), j.Bytes.size());
  ASSERT_EQ(j.RecordEnds.size(), 5u);  // the header, then a snapshot or batch per flush
  for (size_t length = 0; length <= j.Bytes.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    size_t proved = 0;
    while (proved < j.RecordEnds.size() && j.RecordEnds[proved] <= length) ++proved;
    CheckRebuilt(j, std::string_view(j.Bytes).substr(0, length), proved);
  }
}

TEST_P(RecoveryDamage, AFlippedByteLosesItsRecordAndEverythingAfter) {
  const TSmallJournal j = WriteSmallJournal((Temp.Path() / "r").string(), GetParam());
  for (size_t at = 0; at < j.Bytes.size(); ++at) {
    for (const uint8_t mask : {0x01, 0x80, 0xFF}) {
      SCOPED_TRACE("byte " + std::to_string(at) + " mask " + std::to_string(mask));
      std::string damaged = j.Bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ mask);
      size_t record = 0;
      while (j.RecordEnds[record] <= at) ++record;
      CheckRebuilt(j, damaged, record);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bases, RecoveryDamage, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FileBase" : "Snapshot"; });

TEST(RecoveryReader, AFileBaseOnAnotherTextIsRefused) {
  test::TTempFolder temp("zrv-recovery-base");
  const TSmallJournal j = WriteSmallJournal((temp.Path() / "r").string(), true);
  // The file now has a paragraph more than the one the changes were recorded on.
  std::vector<std::string> other = j.Base;
  other.push_back("light_source { }");
  const test::TRebuilt rebuilt = test::Rebuild(j.Bytes, other);
  ASSERT_TRUE(rebuilt.Contents.Usable());
  EXPECT_FALSE(rebuilt.Replay.BaseMatched);
  EXPECT_EQ(rebuilt.Replay.BatchesApplied, 0u);
  EXPECT_EQ(rebuilt.Paras, other);
}

}  // namespace
}  // namespace zrv
