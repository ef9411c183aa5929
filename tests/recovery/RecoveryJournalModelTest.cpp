// Model-based test of the recovery journal: random edits through every kind of change the
// store reports (undo and redo included), changes of the line ends and the encoding,
// flushes and "saves" at random moments, and "crashes" at random moments, each taking the
// recovery file as it is on disk then. The text rebuilt from that file, and the format it
// gives, must be exactly those of the last flush.
//
// A failure prints the seed and the step, so that a run can be repeated.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "JournalFixture.h"

namespace zrv {
namespace {

using test::Paragraphs;

struct TModelCase {
  const char* Name;
  bool Named;             // a named file, not an untitled text
  int64_t SnapshotLimit;  // 0: the file is the base, never a snapshot
};

class RecoveryJournalModel : public ::testing::TestWithParam<TModelCase> {
 protected:
  test::TMemoryFolder Temp{"zrv-journal-model"};
};

std::string RandomText(std::mt19937& rng, int maxLen) {
  static constexpr char kChars[] = "abcxyz \t{}<>,.0123456789";
  std::uniform_int_distribution<int> len(0, maxLen);
  std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
  std::string s(static_cast<size_t>(len(rng)), ' ');
  for (char& c : s) c = kChars[pick(rng)];
  return s;
}

// One random edit of `text` through the store's operations, reported to `client`.
void RandomEdit(std::mt19937& rng, TParaList& text, IParaListClient* client) {
  const auto any = [&](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, std::max(lo, hi))(rng);
  };
  const int32_t para = any(1, text.ParaCount());
  const int32_t len = text.ParaLength(para);
  int32_t p = para;
  int32_t pos = any(1, len + 1);
  int32_t indent = any(0, 3);
  switch (any(0, 9)) {
    case 0:
    case 1:
      static_cast<void>(text.InsertChars(client, para, pos, RandomText(rng, 4)));
      break;
    case 2:
      text.DeleteChars(client, para, pos, any(1, 5));
      break;
    case 3:
      static_cast<void>(text.ReplaceChars(client, para, pos, any(0, 3), RandomText(rng, 3)));
      break;
    case 4:
      static_cast<void>(text.SplitPara(client, para, pos, any(0, 1) * 4, indent, any(0, 1) == 1));
      break;
    case 5:
      static_cast<void>(text.JoinParas(client, para, any(1, len + 3)));
      break;
    case 6: {
      const int32_t to = any(para, std::min(text.ParaCount(), para + 3));
      static_cast<void>(text.DeleteRange(client, para, pos, to, any(1, text.ParaLength(to) + 1)));
      break;
    }
    case 7:
      static_cast<void>(text.InsertBlock(client, p, pos, RandomText(rng, 5) + "\r\n" + RandomText(rng, 5) + "\n"));
      break;
    case 8:
      static_cast<void>(text.UndoGroup(client, p, pos));
      break;
    default:
      text.RedoGroup(client, p, pos);
      break;
  }
}

TTextFormat RandomFormat(std::mt19937& rng) {
  std::uniform_int_distribution<int> lineEnd(0, 2);
  std::uniform_int_distribution<int> encoding(0, 2);
  return {static_cast<TLineEnd>(lineEnd(rng)), static_cast<TTextEncoding>(encoding(rng))};
}

TEST_P(RecoveryJournalModel, CrashAtAnyMomentRecoversTheLastFlushedText) {
  const TModelCase c = GetParam();
  const std::string folder = (Temp.Path() / "recovery").string();
  int totalFormatOnlyFlushes = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> base = {"sphere { 0, 1 }", "", "\tpigment { Red }", "end"};
    test::TJournalled doc(folder, base);
    doc.Journal.SetSnapshotLimit(c.SnapshotLimit);
    // What a crash must give back: nothing before the first flush after a save, else the
    // text of the last flush.
    std::optional<std::vector<std::string>> flushed;
    TTextFormat flushedFormat;
    int formatOnlyFlushes = 0;  // flushes that wrote a format change and no edit
    bool edited = false;        // since the last flush
    int64_t now = 1000;
    int64_t writtenAt = 0;
    int crashes = 0;
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
      const int what = std::uniform_int_distribution<int>(0, 99)(rng);
      if (what < 12) {
        const bool pending = doc.Journal.HasUnflushed();
        ASSERT_TRUE(doc.Journal.Flush(doc.Text, test::Document(c.Named, doc.Format), ++now));
        if (pending) writtenAt = now;
        if (pending && !edited) ++formatOnlyFlushes;
        edited = false;
        if (!doc.Journal.FilePath().empty()) {
          flushed = Paragraphs(doc.Text);
          flushedFormat = doc.Format;
        }
      } else if (what < 14) {
        // Saved: the saved text is the base from now on, and no recovery file is left.
        doc.Journal.Discard();
        base = Paragraphs(doc.Text);
        flushed.reset();
        edited = false;
      } else if (what < 20) {
        ++crashes;
        const std::string path = doc.Journal.FilePath();
        ASSERT_EQ(path.empty(), !flushed.has_value());
        if (path.empty()) continue;
        const test::TRebuilt rebuilt = test::Rebuild(test::Get(path), base);
        ASSERT_TRUE(rebuilt.Contents.Usable());
        EXPECT_FALSE(rebuilt.Contents.Damaged());
        EXPECT_EQ(rebuilt.Contents.LastChangeMs, writtenAt);
        EXPECT_TRUE(rebuilt.Replay.Complete());
        ASSERT_EQ(rebuilt.Paras, *flushed);
        ASSERT_EQ(rebuilt.Contents.Format, flushedFormat);
      } else if (what < 24) {
        doc.ChangeFormat(RandomFormat(rng));
      } else {
        RandomEdit(rng, doc.Text, &doc);
        edited = true;
      }
    }
    EXPECT_GT(crashes, 0);
    totalFormatOnlyFlushes += formatOnlyFlushes;
    doc.Journal.Discard();
  }
  EXPECT_GT(totalFormatOnlyFlushes, 0) << "no run flushed a change of the format alone";
}

INSTANTIATE_TEST_SUITE_P(Bases, RecoveryJournalModel,
                         ::testing::Values(TModelCase{"Untitled", false, 1 << 20},
                                           TModelCase{"SmallFile", true, 1 << 20},
                                           TModelCase{"LargeFile", true, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zrv
