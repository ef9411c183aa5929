// The pattern scanner against std::string::find and rfind (over case-folded copies when case
// is ignored) on random texts and patterns, in one buffer and across the paragraphs of a
// store whose nodes lie in two runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ParaList.h"
#include "ParaScan.h"
#include "RecordingClient.h"
#include "TextSearch.h"

namespace zrv::test {
namespace {

// Few distinct bytes, so that hits and near misses are common: letters with their capitals
// (ASCII and Windows-1252, ÿ/Ÿ among them), ß without one, and a blank.
const std::string kAlphabet = "aAbB \xE0\xC0\xFF\x9F\xDF";

std::string Folded(std::string s) {
  for (char& c : s)
    c = UpperChar(c);
  return s;
}

struct TRandom {
  std::mt19937 Engine;
  explicit TRandom(uint32_t seed) : Engine(seed) {}
  int32_t Below(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(Engine); }
  std::string Text(int32_t maxLen) {
    std::string s(static_cast<size_t>(Below(maxLen + 1)), ' ');
    for (char& c : s)
      c = kAlphabet[static_cast<size_t>(Below(static_cast<int32_t>(kAlphabet.size())))];
    return s;
  }
  // A piece of `text` with some letters' case flipped, or random bytes.
  std::string Pattern(const std::string& text) {
    if (text.empty() || Below(4) == 0) return Text(6) + "a";
    const auto from = static_cast<size_t>(Below(static_cast<int32_t>(text.size())));
    std::string p = text.substr(from, static_cast<size_t>(1 + Below(40)));
    for (char& c : p)
      if (Below(3) == 0) c = c == UpperChar(c) ? static_cast<char>(c ^ 0x20) : UpperChar(c);
    return p;
  }
};

int32_t Expected(size_t at) {
  return at == std::string::npos ? -1 : static_cast<int32_t>(at);
}

TEST(ParaScan, AgreesWithAPlainSearch) {
  const std::string hay = "the quick brown fox jumps over the lazy dog; THE END";
  for (const char* pat : {"the", "dog", "o", "END", "xyz", "the lazy dog; THE END"}) {
    const TParaScanner scanner(pat, true);
    EXPECT_EQ(scanner.First(hay, 0), Expected(hay.find(pat))) << pat;
  }
  EXPECT_EQ(TParaScanner("THE E", false).First("xx the end", 0), 3);
}

// Every start in both directions: the first hit at or after it, the last hit ending before
// it, over texts from empty to several 16-byte loads long.
TEST(ParaScan, OneBufferBothDirectionsAgainstFindAndRfind) {
  TRandom random(20261213);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = random.Text(round % 3 == 0 ? 12 : 80);
    const std::string pattern = random.Pattern(text);
    for (const bool matchCase : {true, false}) {
      const TParaScanner scanner(pattern, matchCase);
      const std::string hay = matchCase ? text : Folded(text);
      const std::string pat = matchCase ? pattern : Folded(pattern);
      for (size_t at = 0; at <= text.size(); ++at) {
        SCOPED_TRACE(testing::Message() << "text '" << text << "' pattern '" << pattern << "' at "
                                        << at << " matchCase " << matchCase);
        ASSERT_EQ(scanner.First(text, static_cast<int32_t>(at)), Expected(hay.find(pat, at)));
        const std::string before = hay.substr(0, at);
        ASSERT_EQ(scanner.Last(text, static_cast<int32_t>(at)), Expected(before.rfind(pat)));
      }
    }
  }
}

// A store of random paragraphs, its nodes in two runs (a paragraph went in at the middle
// after loading), against the same paragraphs joined by line ends: a hit in the joined text
// that holds no line end is a hit of the store, and no other.
class TScanStore {
 public:
  explicit TScanStore(TRandom& random) {
    const int32_t count = 2 + random.Below(60);
    for (int32_t k = 0; k < count; ++k) {
      paras_.push_back(random.Text(k % 5 == 0 ? 70 : 20));
      EXPECT_EQ(store_.AppendPara(paras_.back(), false), ecOk);
    }
    paras_.push_back("");  // the one a new store starts with
    const int32_t mid = 1 + random.Below(count);
    paras_.insert(paras_.begin() + (mid - 1), random.Text(40));
    EXPECT_EQ(store_.InsertParaBefore(&client_, mid, paras_[static_cast<size_t>(mid - 1)]), ecOk);
    for (size_t k = 0; k < paras_.size(); ++k) {
      starts_.push_back(static_cast<int32_t>(joined_.size()));
      joined_ += paras_[k] + (k + 1 < paras_.size() ? "\n" : "");
    }
  }
  const TParaList& Store() const { return store_; }
  const std::vector<std::string>& Paras() const { return paras_; }
  int32_t Count() const { return static_cast<int32_t>(paras_.size()); }
  // The joined offset of a paragraph position and back; Para 0 for none.
  int32_t Offset(TParaPos at) const {
    return starts_[static_cast<size_t>(at.Para - 1)] + at.Pos - 1;
  }
  TParaPos At(size_t offset) const {
    if (offset == std::string::npos) return {};
    int32_t para = 1;
    while (para < Count() && starts_[static_cast<size_t>(para)] <= static_cast<int32_t>(offset))
      ++para;
    return {para, static_cast<int32_t>(offset) - starts_[static_cast<size_t>(para - 1)] + 1};
  }
  std::string Joined(bool matchCase) const { return matchCase ? joined_ : Folded(joined_); }

 private:
  TRecordingClient client_;
  TParaList store_{&client_, false};
  std::vector<std::string> paras_;
  std::vector<int32_t> starts_;
  std::string joined_;
};

TEST(ParaScan, NodeRunsHoldEveryParagraphInOrder) {
  TRandom random(7);
  for (int round = 0; round < 50; ++round) {
    const TScanStore s(random);
    int32_t runs = 0;
    for (int32_t para = 1; para <= s.Count();) {
      const TParaList::TNodeRun run = s.Store().NodeRunOf(para);
      ASSERT_LE(run.FirstPara, para);
      ASSERT_GT(run.FirstPara + static_cast<int32_t>(run.Nodes.size()), para);
      for (; para < run.FirstPara + static_cast<int32_t>(run.Nodes.size()); ++para)
        ASSERT_EQ(run.Nodes[static_cast<size_t>(para - run.FirstPara)].Text(),
                  s.Paras()[static_cast<size_t>(para - 1)]);
      ++runs;
    }
    EXPECT_EQ(runs, 2);
  }
}

TEST(ParaScan, ParagraphsBothDirectionsAgainstTheJoinedText) {
  TRandom random(42);
  for (int round = 0; round < 400; ++round) {
    const TScanStore s(random);
    const std::string& sample = s.Paras()[static_cast<size_t>(random.Below(s.Count()))];
    const std::string pattern = random.Pattern(sample);
    for (const bool matchCase : {true, false}) {
      const TParaScanner scanner(pattern, matchCase);
      const std::string joined = s.Joined(matchCase);
      const std::string pat = matchCase ? pattern : Folded(pattern);
      for (int32_t para = 1; para <= s.Count(); ++para) {
        const auto len = static_cast<int32_t>(s.Paras()[static_cast<size_t>(para - 1)].size());
        for (int32_t pos = 1; pos <= len + 1; pos += 1 + random.Below(4)) {
          SCOPED_TRACE(testing::Message() << "round " << round << " pattern '" << pattern << "' at "
                                          << para << ":" << pos);
          const int32_t offset = s.Offset({para, pos});
          // Forward to the end and to a paragraph short of it.
          const TParaPos forward = s.At(joined.find(pat, static_cast<size_t>(offset)));
          ASSERT_EQ(scanner.FindForward(s.Store(), {para, pos}, s.Count()), forward);
          const int32_t lastPara = para + random.Below(s.Count() - para + 1);
          ASSERT_EQ(scanner.FindForward(s.Store(), {para, pos}, lastPara),
                    forward.Para <= lastPara ? forward : TParaPos{});
          // Backward: hits that end at or before position pos - 1 come first.
          const std::string before = joined.substr(0, static_cast<size_t>(offset));
          const TParaPos backward = s.At(before.rfind(pat));
          ASSERT_EQ(scanner.FindBackward(s.Store(), {para, pos - 1}, 1), backward);
          const int32_t firstPara = 1 + random.Below(para);
          ASSERT_EQ(scanner.FindBackward(s.Store(), {para, pos - 1}, firstPara),
                    backward.Para >= firstPara ? backward : TParaPos{});
        }
      }
    }
  }
}

}  // namespace
}  // namespace zrv::test
