// Model-based property test of TParaList.
//
// Random edits run on the store and, side by side, on a plain model: a vector of strings
// plus the ten markers, moved by the model's own reading of the report rules. After every
// step the store must hold the model's text, report what the model expects, keep its
// counts and its line layout right (the incremental re-wrap must equal a full one) and
// find lines and positions consistently. Undo and redo are checked against snapshots of
// the text taken before each change. Some runs edit under small paragraph, byte and length
// limits: the model decides which changes they refuse, and a refused change must leave the
// text, the reports and the history exactly as they were.
//
// A failure prints the seed, the configuration, the step and the last operations, so a
// run can be repeated exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Columns.h"
#include "ParaList.h"
#include "ParaNode.h"
#include "RecordingClient.h"
#include "StoreText.h"
#include "TextAllocator.h"

namespace zrv {
namespace {

using test::TRecordingClient;
using test::TReport;

using TMarkers = std::array<TParaPos, kMarkerCount>;

// --- Helpers ---------------------------------------------------------------------------

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

std::string Describe(const TReport& r) {
  std::ostringstream s;
  s << r.What << "(" << r.A;
  if (r.What != "ParaDeleted") s << ", " << r.B;
  if (r.What == "CharsDeleted" || r.What == "ParaInserted" || r.What == "CharsInserted")
    s << ", " << r.C;
  s << ")";
  return s.str();
}

std::string Describe(const std::vector<TReport>& reports) {
  std::string out = "[";
  for (size_t i = 0; i < reports.size(); ++i)
    out += (i ? ", " : "") + Describe(reports[i]);
  return out + "]";
}

std::string Describe(const TMarkers& markers) {
  std::ostringstream s;
  for (int i = 0; i < kMarkerCount; ++i) {
    const TParaPos& m = markers[static_cast<size_t>(i)];
    s << i << ":(" << m.Para << "," << m.Pos << ") ";
  }
  return s.str();
}

std::string Describe(const std::vector<std::string>& paras) {
  std::string out;
  for (size_t i = 0; i < paras.size() && i < 60; ++i)
    out += "  " + std::to_string(i + 1) + ": " + Quote(paras[i]) + "\n";
  if (paras.size() > 60) out += "  ...\n";
  return out;
}

std::string Indentation(int32_t width, int32_t tabSize) {
  if (tabSize <= 0) return std::string(static_cast<size_t>(width), ' ');
  return std::string(static_cast<size_t>(width / tabSize), '\t') +
         std::string(static_cast<size_t>(width % tabSize), ' ');
}

// A small deterministic generator (the same numbers on every standard library).
class TRandom {
 public:
  explicit TRandom(uint32_t seed) : gen_(seed) {}
  // Uniform in lo..hi (inclusive).
  int32_t Int(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(gen_() % static_cast<uint32_t>(hi - lo + 1));
  }
  bool Chance(int32_t percent) { return Int(1, 100) <= percent; }

  // Text heavy in blanks and hyphens, so that line breaks fall in varied places.
  std::string Text(int32_t maxLen) {
    static constexpr std::string_view kAlphabet = "    \t\t---abcdefghijklmnopqrstuvwxyzAB";
    std::string s(static_cast<size_t>(Int(0, maxLen)), ' ');
    for (char& c : s)
      c = kAlphabet[static_cast<size_t>(Int(0, int32_t(kAlphabet.size()) - 1))];
    return s;
  }

  // A block for InsertBlock: pieces joined by CR LF, lone CR, LF and runs of them.
  std::string Block() {
    static constexpr std::string_view kEnds[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\n", "\r\n\r\n"};
    std::string s;
    const int32_t pieces = Int(1, 4);
    for (int32_t i = 0; i < pieces; ++i) {
      s += Text(6);
      if (Chance(15)) s += "\r" + Text(3);  // a CR inside a line stays a character
      if (i + 1 < pieces || Chance(50)) s += kEnds[Int(0, 5)];
    }
    return s;
  }

 private:
  std::mt19937 gen_;
};

// --- The model ---------------------------------------------------------------------------

// The text as a vector of paragraphs, the markers, and the reports a change should send.
// Each operation is written from what it means to the user; compound operations are
// composed of the primitive ones in the order the store documents, because that order
// decides the reports. Each returns the code of the limit it would break (0: none), and a
// refused operation changes nothing.
class TModel {
 public:
  std::vector<std::string> Paras;
  TMarkers Markers{};
  std::vector<TReport> Reports;  // expected reports of the current operation
  int32_t ParaLimit = kMaxInt32;
  int32_t ByteLimit = kMaxInt32;
  int32_t LengthLimit = kDefaultParaLengthLimit;

  int32_t Count() const { return static_cast<int32_t>(Paras.size()); }
  bool Exists(int32_t p) const { return p >= 1 && p <= Count(); }
  std::string& Text(int32_t p) { return Paras[static_cast<size_t>(p - 1)]; }
  int32_t Len(int32_t p) const {
    return static_cast<int32_t>(Paras[static_cast<size_t>(p - 1)].size());
  }
  int64_t Bytes() const {
    int64_t n = 2 * int64_t{Count() - 1};
    for (const std::string& p : Paras)
      n += static_cast<int64_t>(p.size());
    return n;
  }

  // --- The limits ---
  // New paragraphs may not take the text past the paragraph limit, an empty last paragraph
  // (the line after the last line break) not counted; nor may a paragraph past the limit
  // grow while the text has more than it may. A text may not grow past the byte limit (it
  // may shrink when it is over), nor a paragraph grow past the length limit.
  TEditResult Verdict(int64_t count, int32_t para, int32_t newParas, int64_t byteGrowth,
                      int64_t newLength) const {
    if (newParas > 0) {
      const bool lastEmpty = Paras.back().empty() && ParaLimit != kMaxInt32;
      if (count + newParas > int64_t{ParaLimit} + (lastEmpty ? 1 : 0)) return ecTooManyParagraphs;
    } else if (para > ParaLimit && count > ParaLimit) {
      return ecTooManyParagraphs;
    }
    if (byteGrowth > 0 && Bytes() + byteGrowth > ByteLimit) return ecTextTooLarge;
    if (newLength > std::min(LengthLimit, kParaLengthCeiling)) return ecParaTooLong;
    return ecOk;
  }
  TEditResult Verdict(int32_t para, int32_t newParas, int64_t byteGrowth, int64_t newLength) const {
    return Verdict(Count(), para, newParas, byteGrowth, newLength);
  }
  // A join takes a line break away and appends `n` characters after `pad` blanks.
  TEditResult JoinVerdict(int64_t count, int32_t para, int32_t len, int32_t pad, int32_t n) const {
    const int64_t grown = int64_t{pad} + n;
    return Failed(Verdict(count, para, 0, pad - 2, grown > 0 ? len + grown : -1)) ? ecJoinTooLong
                                                                                  : ecOk;
  }

  // --- Reports and the marker moves they stand for ---
  void ParaDeleted(int32_t para) {
    if (quiet_) return;
    for (TParaPos& m : Markers) {
      if (m.Para == para)
        m = {};
      else if (m.Para > para)
        --m.Para;
    }
    Reports.push_back({"ParaDeleted", para});
  }
  void CharsDeleted(int32_t para, int32_t pos, int32_t n) {
    if (quiet_) return;
    for (TParaPos& m : Markers) {
      if (m.Para != para || m.Pos < pos) continue;
      if (m.Pos < pos + n)
        m = {};
      else
        m.Pos -= n;
    }
    Reports.push_back({"CharsDeleted", para, pos, n});
  }
  void ParaInserted(int32_t para, int32_t pos, int32_t indent) {
    if (quiet_) return;
    for (TParaPos& m : Markers) {
      if (m.Para > para)
        ++m.Para;
      else if (m.Para == para && m.Pos >= pos)
        m = {para + 1, m.Pos - pos + 1 + indent};
    }
    Reports.push_back({"ParaInserted", para, pos, indent});
  }
  void CharsInserted(int32_t para, int32_t pos, int32_t n) {
    if (quiet_) return;
    for (TParaPos& m : Markers)
      if (m.Para == para && m.Pos >= pos) m.Pos += n;
    Reports.push_back({"CharsInserted", para, pos, n});
  }
  void ParasJoined(int32_t para, int32_t pos) {
    if (quiet_) return;
    for (TParaPos& m : Markers) {
      if (m.Para == para + 1)
        m = {para, m.Pos + pos - 1};
      else if (m.Para > para + 1)
        --m.Para;
    }
    Reports.push_back({"ParasJoined", para, pos});
  }

  // --- Primitive changes ---
  TEditResult InsertChars(int32_t para, int32_t pos, std::string_view s) {
    if (!Exists(para)) return ecOk;
    pos = std::max(pos, 1);
    std::string& t = Text(para);
    // A position beyond the end is reached by padding with spaces.
    const bool pads = pos - 1 > Len(para);
    if (!pads && s.empty()) return ecOk;
    const int64_t grown = std::max(pos - 1, Len(para)) - Len(para) + int64_t(s.size());
    if (checking_) {
      if (const TEditResult rc = Verdict(para, 0, grown, Len(para) + grown); Failed(rc)) return rc;
    }
    Touched = true;
    if (pads) t.append(static_cast<size_t>(pos - 1 - Len(para)), ' ');
    t.insert(static_cast<size_t>(pos - 1), s);
    CharsInserted(para, pos, static_cast<int32_t>(s.size()));
    return ecOk;
  }

  void DeleteChars(int32_t para, int32_t pos, int32_t count) {
    if (!Exists(para) || pos < 1) return;
    count = std::min(count, Len(para) - pos + 1);
    if (count <= 0) return;
    Touched = true;
    Text(para).erase(static_cast<size_t>(pos - 1), static_cast<size_t>(count));
    CharsDeleted(para, pos, count);
  }

  TEditResult ReplaceChars(int32_t para, int32_t pos, int32_t oldLen, std::string_view s) {
    if (!Exists(para)) return ecOk;
    pos = std::max(pos, 1);
    const int32_t len = Len(para);
    if (pos - 1 > len) return InsertChars(para, pos, s);
    oldLen = std::clamp(oldLen, 0, len - pos + 1);
    const auto newLen = static_cast<int32_t>(s.size());
    if (oldLen == 0 && newLen == 0) return ecOk;
    if (checking_ && newLen > oldLen) {
      if (const TEditResult rc = Verdict(para, 0, newLen - oldLen, len + newLen - oldLen);
          Failed(rc))
        return rc;
    }
    Touched = true;  // even a replacement by the same text is an edit
    Text(para).replace(static_cast<size_t>(pos - 1), static_cast<size_t>(oldLen), s);
    // The characters in common are overwritten in place; the rest is an insertion or a
    // deletion just after them.
    const int32_t d = newLen - oldLen;
    if (d == 0)
      CharsInserted(para, pos, 0);
    else if (d > 0)
      CharsInserted(para, pos + oldLen, d);
    else
      CharsDeleted(para, pos + newLen, -d);
    return ecOk;
  }

  TEditResult NewParaVerdict(std::string_view s) const {
    const auto n = static_cast<int64_t>(s.size());
    return checking_ ? Verdict(0, 1, n + 2, n) : ecOk;
  }

  TEditResult InsertParaBefore(int32_t para, std::string_view s) {
    if (!Exists(para)) return ecOk;
    if (const TEditResult rc = NewParaVerdict(s); Failed(rc)) return rc;
    Touched = true;
    Paras.insert(Paras.begin() + (para - 1), std::string(s));
    ParaInserted(para, 1, 0);
    return ecOk;
  }

  TEditResult InsertParaAfter(int32_t para, std::string_view s) {
    if (!Exists(para)) return ecOk;
    if (const TEditResult rc = NewParaVerdict(s); Failed(rc)) return rc;
    Touched = true;
    Paras.insert(Paras.begin() + para, std::string(s));
    ParaInserted(para + 1, 1, 0);
    return ecOk;
  }

  void DeletePara(int32_t para) {
    if (!Exists(para) || Count() == 1) return;
    Touched = true;
    Paras.erase(Paras.begin() + (para - 1));
    ParaDeleted(para);
  }

  // --- Compound changes ---
  // A split and a join are one step to the views: their inner steps are quiet and one
  // report comes at the end. A range deletion and a block insertion report their steps
  // (primitive changes, splits and joins) one by one.
  TEditResult SplitPara(int32_t para, int32_t pos, int32_t indentTabSize, int32_t& indent,
                        bool trim) {
    if (!Exists(para)) return ecOk;
    pos = std::clamp(pos, 1, Len(para) + 1);
    if (pos == 1) {
      // Breaking before the first character adds an empty paragraph in front.
      indent = 0;
      return InsertParaBefore(para, {});
    }
    std::string& t = Text(para);
    const bool textFollows = pos <= Len(para);
    std::string head = t.substr(0, static_cast<size_t>(pos - 1));
    std::string tail = t.substr(static_cast<size_t>(pos - 1));
    // Trimming: the blanks left before the break go, when the break moved text away.
    if (trim && textFollows)
      while (!head.empty() && IsBlank(head.back()))
        head.pop_back();
    std::string lead = indent > 0 ? Indentation(indent, indentTabSize) : std::string();
    if (checking_) {
      // The line break, less the blanks trimmed; the indentation only if it fits as well.
      const int64_t grown = 2 - int64_t(t.size() - head.size() - tail.size());
      const auto leadLen = static_cast<int64_t>(lead.size());
      if (Failed(Verdict(0, 1, grown + leadLen, int64_t(tail.size()) + leadLen))) lead.clear();
      if (const TEditResult rc = Verdict(0, 1, grown, -1); Failed(rc)) return rc;
    }
    Touched = true;
    t = head;
    indent = static_cast<int32_t>(lead.size());
    Paras.insert(Paras.begin() + para, lead + tail);
    ParaInserted(para, pos, indent);
    return ecOk;
  }

  TEditResult JoinParas(int32_t para, int32_t pos) {
    if (!Exists(para) || para == Count()) return ecOk;
    pos = std::max(pos, 1);
    if (pos == 1 && Len(para) == 0) {
      // Joining onto an empty paragraph: the empty one goes.
      Touched = true;
      Paras.erase(Paras.begin() + (para - 1));
      ParasJoined(para, 1);
      return ecOk;
    }
    const std::string next = Paras[static_cast<size_t>(para)];
    if (checking_) {
      const int32_t pad = std::max(pos - 1 - Len(para), 0);
      if (const TEditResult rc =
              JoinVerdict(Count(), para, Len(para), pad, static_cast<int32_t>(next.size()));
          Failed(rc))
        return rc;
    }
    Touched = true;
    {
      Quiet q(*this);
      Unchecked u(*this);
      // An empty next paragraph brings nothing, so nothing is padded either.
      // Judged above as a whole; the unchecked step cannot be refused.
      if (!next.empty()) static_cast<void>(InsertChars(para, pos, next));
      DeletePara(para + 1);
    }
    ParasJoined(para, pos);
    return ecOk;
  }

  TEditResult DeleteRange(int32_t p1, int32_t pos1, int32_t p2, int32_t pos2) {
    // Two ends that remain are joined at last; a join the limits refuse leaves it all.
    if (checking_ && p1 != p2 && !(pos1 == 1 && pos2 == 1)) {
      const int32_t head = std::min(pos1 - 1, Len(p1));
      const int32_t tail = Len(p2) - std::clamp(pos2 - 1, 0, Len(p2));
      if (head > 0) {
        if (const TEditResult rc = JoinVerdict(Count() - (p2 - p1 - 1), p1, head, 0, tail);
            Failed(rc))
          return rc;
      }
    }
    Unchecked u(*this);
    const std::vector<std::string> before = Paras;
    if (p1 == p2) {
      DeleteChars(p1, pos1, pos2 - pos1);
    } else if (pos1 == 1 && pos2 == 1) {
      for (int32_t i = p1; i < p2; ++i)
        DeletePara(p1);
    } else {
      const int32_t len1 = Len(p1);
      if (pos1 <= len1) DeleteChars(p1, pos1, len1 - pos1 + 1);
      if (pos2 > 1) DeleteChars(p2, 1, pos2 - 1);
      for (int32_t i = p1 + 1; i < p2; ++i)
        DeletePara(p1 + 1);
      // The join was judged with the whole range above.
      static_cast<void>(JoinParas(p1, Len(p1) + 1));
    }
    // The steps above decide the reports; the text they leave must be the range cut out.
    std::vector<std::string> cut = before;
    const std::string& a = before[static_cast<size_t>(p1 - 1)];
    const std::string& b = before[static_cast<size_t>(p2 - 1)];
    if (p1 == p2) {
      const size_t from = std::min<size_t>(static_cast<size_t>(pos1 - 1), a.size());
      const size_t to =
          std::min<size_t>(static_cast<size_t>(std::max(pos2 - 1, pos1 - 1)), a.size());
      cut[static_cast<size_t>(p1 - 1)] = a.substr(0, from) + a.substr(to);
    } else {
      cut[static_cast<size_t>(p1 - 1)] =
          a.substr(0, std::min<size_t>(static_cast<size_t>(pos1 - 1), a.size())) +
          b.substr(std::min<size_t>(static_cast<size_t>(pos2 - 1), b.size()));
      cut.erase(cut.begin() + p1, cut.begin() + p2);
    }
    if (cut != Paras) ModelError = "model DeleteRange disagrees with itself";
    return ecOk;
  }

  // A block is refused whole when any of its steps would be.
  TEditResult InsertBlock(int32_t& para, int32_t& pos, std::string_view s) {
    const std::vector<std::string> paras = Paras;
    const TMarkers markers = Markers;
    const size_t reports = Reports.size();
    const bool touched = Touched;
    const int32_t para0 = para, pos0 = pos;
    const TEditResult rc = InsertBlockSteps(para, pos, s);
    if (Failed(rc)) {
      Paras = paras;
      Markers = markers;
      Reports.resize(reports);
      Touched = touched;
      para = para0;
      pos = pos0;
    }
    return rc;
  }

  TEditResult InsertBlockSteps(int32_t& para, int32_t& pos, std::string_view s) {
    // Lines are cut at LF; a trailing run of CR and LF ends a line.
    auto contentOf = [](std::string_view seg) {
      size_t n = seg.size();
      while (n > 0 && (seg[n - 1] == '\r' || seg[n - 1] == '\n'))
        --n;
      return seg.substr(0, n);
    };
    if (s.find('\n') == std::string_view::npos && contentOf(s).size() == s.size()) {
      if (const TEditResult rc = InsertChars(para, pos, s); Failed(rc)) return rc;
      pos += static_cast<int32_t>(s.size());
      return ecOk;
    }
    size_t i = 0;
    while (i < s.size()) {
      const size_t lf = s.find('\n', i);
      const size_t end = lf == std::string_view::npos ? s.size() : lf + 1;
      const std::string_view seg = s.substr(i, end - i);
      const std::string_view content = contentOf(seg);
      const bool endsLine = content.size() < seg.size();
      if (endsLine && pos == 1) {
        // A whole line at the start of a paragraph goes in as a paragraph of its own.
        if (const TEditResult rc = InsertParaBefore(para, content); Failed(rc)) return rc;
      } else {
        if (!content.empty()) {
          if (const TEditResult rc = InsertChars(para, pos, content); Failed(rc)) return rc;
          pos += static_cast<int32_t>(content.size());
        }
        if (endsLine) {
          int32_t indent = 0;
          if (const TEditResult rc = SplitPara(para, pos, 0, indent, true); Failed(rc)) return rc;
        }
      }
      if (endsLine) {
        ++para;
        pos = 1;
      }
      i = end;
    }
    return ecOk;
  }

  std::string ModelError;
  bool Touched = false;  // the current operation edited the text (if only to the same)

 private:
  struct Quiet {
    explicit Quiet(TModel& m) : model(m) { model.quiet_ = true; }
    ~Quiet() { model.quiet_ = false; }
    TModel& model;
  };
  // The steps of a compound change are not judged one by one.
  struct Unchecked {
    explicit Unchecked(TModel& m) : model(m), was(m.checking_) { model.checking_ = false; }
    ~Unchecked() { model.checking_ = was; }
    TModel& model;
    bool was;
  };
  bool quiet_ = false;
  bool checking_ = true;
};

// --- The run ------------------------------------------------------------------------------

enum TOp {
  kInsertChars,
  kDeleteChars,
  kReplaceChars,
  kInsertParaBefore,
  kInsertParaAfter,
  kDeletePara,
  kSplitPara,
  kJoinParas,
  kDeleteRange,
  kInsertBlock,
  kPutMarker,
  kUndo,
  kRedo,
  kSettings,
  kSave,
  kOpCount
};

struct TConfig {
  bool Wrap = true;
  int32_t WrapColumn = 9;
  int32_t TabSize = 4;
  uint32_t UndoSize = 65535;
  uint32_t Seed = 1;
  int32_t Steps = 300;
  // The whole history must fit: at the end everything is undone and redone.
  bool WholeHistory = false;
  // Small limits: a few paragraphs more than at the start, some bytes more, short lines.
  bool Limits = false;
  TStoreGeometry Geometry;
};

// Blocks so small that a few dozen paragraphs span many of them.
constexpr TStoreGeometry kSmallGeometry{3, 512};

constexpr int32_t kLimitedLength = 12;

std::string Describe(const TConfig& c) {
  std::ostringstream s;
  s << "seed " << c.Seed << ", wrap " << (c.Wrap ? "on" : "off") << ", column " << c.WrapColumn
    << ", tab " << c.TabSize << ", undo buffer " << c.UndoSize << ", steps " << c.Steps
    << (c.WholeHistory ? ", whole history" : "") << (c.Limits ? ", limits" : "")
    << ", line blocks of " << c.Geometry.ParasPerLineBlock << ", first chunk "
    << c.Geometry.FirstChunkBytes;
  return s.str();
}

struct TSnapshot {
  std::vector<std::string> Paras;
  bool Modified = false;  // the modified state the text had then
};

// Enough of the undo buffer to tell whether an operation wrote to it: a record dropped to
// make room for one of the same size leaves counts and free space alike, but the newest
// record then belongs to another group.
struct TBufferState {
  uint32_t Undo, Redo, Free;
  uint32_t Current;
  int32_t NewestGroup;
  friend bool operator==(const TBufferState&, const TBufferState&) = default;
};

TBufferState StateOf(const TUndoBuffer& u) {
  const int32_t group = u.UndoCount() > 0 ? u.RecordAt(u.CurrentOffset()).Group : -1;
  return {u.UndoCount(), u.RedoCount(), u.Free(), u.CurrentOffset(), group};
}

class TRun {
 public:
  explicit TRun(const TConfig& config)
      : cfg_(config), rnd_(config.Seed), list_(&owner_, config.Wrap, config.UndoSize, config.Geometry) {}

  // Runs the configuration; returns an empty string or the failure with its context.
  std::string Go() {
    list_.SetWrapColumn(cfg_.WrapColumn);
    list_.SetTabSize(cfg_.TabSize);
    std::vector<std::string> start;
    const int32_t n = rnd_.Int(1, 8);
    for (int32_t i = 0; i < n; ++i)
      start.push_back(rnd_.Text(cfg_.Limits ? kLimitedLength : 30));
    test::Fill(list_, start);
    model_.Paras = start;
    original_ = start;
    if (cfg_.Limits) {
      model_.ParaLimit = n + 3;
      model_.ByteLimit = static_cast<int32_t>(model_.Bytes()) + 40;
      model_.LengthLimit = kLimitedLength;
      list_.SetParaLimit(model_.ParaLimit);
      list_.SetByteLimit(model_.ByteLimit);
      list_.SetParaLengthLimit(model_.LengthLimit);
    }
    if (std::string e = Check(); !e.empty()) return Fail("initial text", e);

    for (step_ = 1; step_ <= cfg_.Steps; ++step_) {
      if (std::string e = Step(); !e.empty()) return Fail(log_.empty() ? "" : log_.back(), e);
    }
    if (cfg_.WholeHistory) return UndoAndRedoEverything();
    return {};
  }

  int32_t Undos() const { return undos_; }
  int32_t Redos() const { return redos_; }
  int32_t Refusals() const { return refusals_; }

 private:
  // --- One random step ---
  std::string Step() {
    const bool manyParas = model_.Count() > 30;
    const bool longText = list_.TotalBytes() > 1500;
    int32_t weights[kOpCount] = {};
    weights[kInsertChars] = longText ? 6 : 16;
    weights[kDeleteChars] = longText ? 16 : 10;
    weights[kReplaceChars] = 8;
    weights[kInsertParaBefore] = manyParas ? 1 : 3;
    weights[kInsertParaAfter] = manyParas ? 1 : 3;
    weights[kDeletePara] = model_.Count() > 1 ? (manyParas ? 8 : 3) : 0;
    weights[kSplitPara] = manyParas ? 2 : 6;
    weights[kJoinParas] = model_.Count() > 1 ? 5 : 0;
    weights[kDeleteRange] = longText || manyParas ? 8 : 4;
    weights[kInsertBlock] = manyParas || longText ? 1 : 5;
    weights[kPutMarker] = 5;
    weights[kUndo] = list_.UndoBuffer().UndoCount() > 0 ? 8 : 0;
    weights[kRedo] = list_.UndoBuffer().RedoCount() > 0 ? 14 : 0;
    weights[kSettings] = 1;
    weights[kSave] = 1;
    int32_t total = 0;
    for (int32_t w : weights)
      total += w;
    int32_t pick = rnd_.Int(1, total);
    int op = 0;
    while (pick > weights[op])
      pick -= weights[op++];
    const auto chosen = static_cast<TOp>(op);

    switch (chosen) {
      case kUndo:
        return Undo();
      case kRedo:
        return Redo();
      case kSettings:
        return Settings();
      case kSave: {
        Log("SetModified(false)");
        list_.SetModified(false);
        for (TSnapshot& s : undoStack_)
          s.Modified = true;  // undoing past the save is a change
        modified_ = false;
        return Check();
      }
      case kPutMarker: {
        const int32_t index = rnd_.Int(0, kMarkerCount - 1);
        const int32_t para = rnd_.Chance(10) ? 0 : rnd_.Int(1, model_.Count());
        const int32_t pos = para ? rnd_.Int(1, model_.Len(para) + 3) : 0;
        Log("PutMarker(" + std::to_string(index) + ", " + std::to_string(para) + ", " +
            std::to_string(pos) + ")");
        list_.PutMarker(index, para, pos);
        model_.Markers[static_cast<size_t>(index)] = {para, pos};
        return Check();
      }
      default:
        return Change(chosen);
    }
  }

  // Where the next edit goes: often where the previous one left off, as typing does, so
  // that history records merge.
  void Place(int32_t& para, int32_t& pos, int32_t beyond) {
    if (rnd_.Chance(40) && model_.Exists(caret_.Para)) {
      para = caret_.Para;
      pos = std::max(caret_.Pos, 1);
    } else {
      para = rnd_.Int(1, model_.Count());
      pos = rnd_.Int(1, model_.Len(para) + 1 + beyond);
    }
  }

  std::string Change(TOp op) {
    const TBufferState bufferBefore = StateOf(list_.UndoBuffer());
    if (cfg_.WholeHistory) {
      // No change may push old history out, or undoing everything could not reach the start.
      const int64_t need =
          16 * (int64_t{list_.ParaCount()} + 40) + 2 * int64_t{list_.TotalBytes()} + 256;
      if (list_.UndoBuffer().Free() < need)
        return "whole-history run outgrew its undo buffer (free " +
               std::to_string(list_.UndoBuffer().Free()) + ", a change may need " +
               std::to_string(need) + "); use fewer steps";
    }
    undoStack_.push_back({model_.Paras, modified_});
    const std::vector<std::string> textBefore = model_.Paras;
    editor_.Reports.clear();
    model_.Reports.clear();
    model_.Touched = false;

    // Edits within paragraphs (and blocks) tell the views which display lines to redraw.
    const bool tracksLines =
        op == kInsertChars || op == kDeleteChars || op == kReplaceChars || op == kInsertBlock;
    const std::vector<std::string> linesBefore =
        tracksLines ? DisplayLines() : std::vector<std::string>();

    TEditResult rc = ecOk;
    TEditResult expected = ecOk;  // the limit the model says the change breaks
    std::string extra;      // further expectations on out-parameters
    std::ostringstream d;
    switch (op) {
      case kInsertChars: {
        int32_t para, pos;
        Place(para, pos, 2);
        const std::string s = rnd_.Text(6);
        d << "InsertChars(" << para << ", " << pos << ", " << Quote(s) << ")";
        Log(d.str());
        rc = list_.InsertChars(&editor_, para, pos, s);
        expected = model_.InsertChars(para, pos, s);
        caret_ = {para, pos + static_cast<int32_t>(s.size())};
        break;
      }
      case kDeleteChars: {
        int32_t para, pos, count;
        Place(para, pos, 2);
        count = rnd_.Chance(15) ? rnd_.Int(0, model_.Len(para) + 3) : rnd_.Int(0, 3);
        if (para == caret_.Para && pos == caret_.Pos && rnd_.Chance(50) && pos > 1) {
          count = rnd_.Int(1, std::min(3, pos - 1));  // backspace
          pos -= count;
        }
        d << "DeleteChars(" << para << ", " << pos << ", " << count << ")";
        Log(d.str());
        list_.DeleteChars(&editor_, para, pos, count);
        model_.DeleteChars(para, pos, count);
        caret_ = {para, pos};
        break;
      }
      case kReplaceChars: {
        int32_t para, pos;
        Place(para, pos, 2);
        const int32_t oldLen = rnd_.Int(0, 4);
        const std::string s = rnd_.Text(4);
        d << "ReplaceChars(" << para << ", " << pos << ", " << oldLen << ", " << Quote(s) << ")";
        Log(d.str());
        rc = list_.ReplaceChars(&editor_, para, pos, oldLen, s);
        expected = model_.ReplaceChars(para, pos, oldLen, s);
        // Overwrite typing goes on after the new text; sometimes after the old one.
        caret_ = {para, pos + (rnd_.Chance(70) ? static_cast<int32_t>(s.size()) : oldLen)};
        break;
      }
      case kInsertParaBefore:
      case kInsertParaAfter: {
        const int32_t para = rnd_.Int(1, model_.Count());
        const std::string s = rnd_.Text(20);
        const bool before = op == kInsertParaBefore;
        d << (before ? "InsertParaBefore(" : "InsertParaAfter(") << para << ", " << Quote(s) << ")";
        Log(d.str());
        if (before) {
          rc = list_.InsertParaBefore(&editor_, para, s);
          expected = model_.InsertParaBefore(para, s);
        } else {
          rc = list_.InsertParaAfter(&editor_, para, s);
          expected = model_.InsertParaAfter(para, s);
        }
        caret_ = {before ? para : para + 1, 1};
        break;
      }
      case kDeletePara: {
        const int32_t para = rnd_.Int(1, model_.Count());
        d << "DeletePara(" << para << ")";
        Log(d.str());
        list_.DeletePara(&editor_, para);
        model_.DeletePara(para);
        caret_ = {std::min(para, model_.Count()), 1};
        break;
      }
      case kSplitPara: {
        int32_t para, pos;
        Place(para, pos, 2);
        const bool trim = rnd_.Chance(50);
        const int32_t indentTabSize = rnd_.Chance(50) ? 0 : 4;
        const int32_t indentIn = rnd_.Chance(40) ? 0 : rnd_.Int(0, 10);
        d << "SplitPara(" << para << ", " << pos << ", " << indentTabSize << ", indent " << indentIn
          << ", " << (trim ? "trim" : "no trim") << ")";
        Log(d.str());
        int32_t indent = indentIn, modelIndent = indentIn;
        rc = list_.SplitPara(&editor_, para, pos, indentTabSize, indent, trim);
        expected = model_.SplitPara(para, pos, indentTabSize, modelIndent, trim);
        if (indent != modelIndent)
          extra =
              "indent out " + std::to_string(indent) + ", expected " + std::to_string(modelIndent);
        caret_ = {para + 1, modelIndent + 1};
        break;
      }
      case kJoinParas: {
        const int32_t para =
            model_.Exists(caret_.Para) && caret_.Para < model_.Count() && rnd_.Chance(30)
                ? caret_.Para
                : rnd_.Int(1, model_.Count() - 1);
        const int32_t pos = model_.Len(para) + 1 + (rnd_.Chance(25) ? rnd_.Int(1, 4) : 0);
        d << "JoinParas(" << para << ", " << pos << ")";
        Log(d.str());
        rc = list_.JoinParas(&editor_, para, pos);
        expected = model_.JoinParas(para, pos);
        caret_ = {para, pos};
        break;
      }
      case kDeleteRange: {
        int32_t p1 = rnd_.Int(1, model_.Count());
        int32_t p2 = rnd_.Chance(40) ? p1 : std::min(model_.Count(), p1 + rnd_.Int(0, 4));
        int32_t pos1 = rnd_.Chance(20) ? 1 : rnd_.Int(1, model_.Len(p1) + 2);
        int32_t pos2 = rnd_.Chance(20) ? 1 : rnd_.Int(1, model_.Len(p2) + 2);
        if (p1 == p2 && pos1 > pos2) std::swap(pos1, pos2);
        d << "DeleteRange(" << p1 << ", " << pos1 << ", " << p2 << ", " << pos2 << ")";
        Log(d.str());
        rc = list_.DeleteRange(&editor_, p1, pos1, p2, pos2);
        expected = model_.DeleteRange(p1, pos1, p2, pos2);
        caret_ = {p1, pos1};
        break;
      }
      case kInsertBlock: {
        int32_t para, pos;
        Place(para, pos, 3);
        const std::string s = rnd_.Block();
        d << "InsertBlock(" << para << ", " << pos << ", " << Quote(s) << ")";
        Log(d.str());
        int32_t sp = para, spos = pos, mp = para, mpos = pos;
        rc = list_.InsertBlock(&editor_, sp, spos, s);
        expected = model_.InsertBlock(mp, mpos, s);
        if (sp != mp || spos != mpos)
          extra = "end of block at (" + std::to_string(sp) + ", " + std::to_string(spos) +
                  "), expected (" + std::to_string(mp) + ", " + std::to_string(mpos) + ")";
        caret_ = {mp, mpos};
        break;
      }
      default:
        return "not a change";
    }
    if (!model_.ModelError.empty()) return model_.ModelError;
    if (rc != expected)
      return "returned " + std::string(EditResultName(rc)) + ", expected " +
             std::string(EditResultName(expected));
    // A refused change leaves everything as it was: the model kept the text as before.
    if (Failed(rc)) ++refusals_;
    if (!extra.empty()) return extra;
    if (editor_.Reports != model_.Reports)
      return "reports " + Describe(editor_.Reports) + ", expected " + Describe(model_.Reports);

    const bool changed = model_.Touched;
    if (!changed && model_.Paras != textBefore) return "model changed the text without an edit";
    if (tracksLines && changed) {
      if (std::string e = CheckChangedLines(linesBefore); !e.empty()) {
        const int32_t p = std::min(caret_.Para, model_.Count());
        return e + "\n(width " + std::to_string(list_.WrapWidth()) + ", tab " +
               std::to_string(list_.TabSize()) + "; paragraph " + std::to_string(p) +
               " at the caret was " +
               (p <= static_cast<int32_t>(textBefore.size())
                    ? Quote(textBefore[static_cast<size_t>(p - 1)])
                    : "") +
               ", is " + Quote(model_.Text(p)) + ")";
      }
    }
    const TBufferState bufferAfter = StateOf(list_.UndoBuffer());
    if (changed) modified_ = true;
    if (bufferAfter == bufferBefore) {
      // Nothing went into the history, so there is no step to undo to this text.
      undoStack_.pop_back();
      if (changed && bufferAfter.Undo > 0) return "the change left no trace in the undo history";
    }
    if (changed && list_.UndoBuffer().RedoCount() != 0) return "a change kept the redo history";
    if (cfg_.WholeHistory && changed && list_.UndoBuffer().UndoCount() == 0)
      return "a change was not recorded although the buffer had room";
    SyncStacks();
    return Check();
  }

  std::string Undo() {
    Log("UndoGroup");
    const std::vector<std::string> before = model_.Paras;
    const bool modifiedBefore = modified_;
    int32_t para = -1, pos = -1;
    const bool result = list_.UndoGroup(&editor_, para, pos);
    ++undos_;
    if (list_.Modified() != result)
      return "UndoGroup returned " + std::to_string(result) + " but Modified() is " +
             std::to_string(list_.Modified());
    const std::vector<std::string> now = test::Paragraphs(list_);
    // Merged typing makes one group of several changes: search from the newest back. An
    // edit that replaced text by the same text leaves two equal snapshots, which may differ
    // in their modified state; then the newest one that agrees with the store is taken.
    auto matches = [&](const TSnapshot& s) { return s.Paras == now; };
    auto it = std::find_if(undoStack_.rbegin(), undoStack_.rend(), matches);
    if (it == undoStack_.rend())
      return "undo gave a text that was never there:\n" + Describe(now) + "before the undo:\n" +
             Describe(before);
    if (it->Modified != result) {
      auto agreeing = std::find_if(it, undoStack_.rend(), [&](const TSnapshot& s) {
        return matches(s) && s.Modified == result;
      });
      if (agreeing != undoStack_.rend()) it = agreeing;
    }
    const bool expectModified = it->Modified;
    undoStack_.erase(std::next(it).base(), undoStack_.end());
    redoStack_.push_back({before, modifiedBefore});
    model_.Paras = now;
    model_.Markers = list_.Markers();
    modified_ = expectModified;
    if (result != expectModified)
      return "modified after undo " + std::to_string(result) + ", expected " +
             std::to_string(expectModified);
    if (para < 1 || para > list_.ParaCount())
      return "undo put the caret in paragraph " + std::to_string(para);
    caret_ = {para, pos};
    SyncStacks();
    return Check();
  }

  std::string Redo() {
    Log("RedoGroup");
    if (redoStack_.empty()) return "the store offers a redo the model does not know of";
    const std::vector<std::string> before = model_.Paras;
    int32_t para = -1, pos = -1;
    list_.RedoGroup(&editor_, para, pos);
    ++redos_;
    const std::vector<std::string> now = test::Paragraphs(list_);
    if (now != redoStack_.back().Paras)
      return "redo gave\n" + Describe(now) + "expected\n" + Describe(redoStack_.back().Paras);
    redoStack_.pop_back();
    undoStack_.push_back({before, modified_});
    model_.Paras = now;
    model_.Markers = list_.Markers();
    modified_ = true;
    if (!list_.Modified()) return "not modified after a redo";
    if (para < 1 || para > list_.ParaCount())
      return "redo put the caret in paragraph " + std::to_string(para);
    caret_ = {para, pos};
    SyncStacks();
    return Check();
  }

  std::string Settings() {
    const int32_t layoutsBefore = owner_.LayoutChanges;
    bool relayout = false;
    switch (rnd_.Int(0, 2)) {
      case 0: {
        const bool v = !list_.WordWrap();
        Log(std::string("SetWordWrap(") + (v ? "true" : "false") + ")");
        list_.SetWordWrap(v);
        relayout = true;
        break;
      }
      case 1: {
        const int32_t v = rnd_.Int(7, 12);
        Log("SetWrapColumn(" + std::to_string(v) + ")");
        relayout = v != list_.WrapColumn() && list_.WordWrap();
        list_.SetWrapColumn(v);
        if (list_.WrapColumn() != v) return "wrap column not taken";
        break;
      }
      case 2: {
        const int32_t v = rnd_.Chance(50) ? 4 : 8;
        Log("SetTabSize(" + std::to_string(v) + ")");
        relayout = v != list_.TabSize() && list_.WordWrap();
        list_.SetTabSize(v);
        if (list_.TabSize() != v) return "tab size not taken";
        break;
      }
    }
    if (owner_.LayoutChanges != layoutsBefore + (relayout ? 1 : 0))
      return "owner saw " + std::to_string(owner_.LayoutChanges - layoutsBefore) +
             " layout changes, expected " + std::to_string(relayout ? 1 : 0);
    return Check();
  }

  std::vector<std::string> DisplayLines() const {
    std::vector<std::string> out;
    for (int32_t p = 1; p <= list_.ParaCount(); ++p) {
      const TParaNode* node = list_.FindPara(p);
      for (int32_t i = 1; i <= node->LineCount(); ++i)
        out.emplace_back(node->LineText(i));
    }
    return out;
  }

  // Every display line that differs from before lies in the changed range; when the
  // number of lines changed, the range runs to the end of the text.
  std::string CheckChangedLines(const std::vector<std::string>& before) const {
    const std::vector<std::string> after = DisplayLines();
    const int32_t first = list_.ChangedFirstLine(), last = list_.ChangedLastLine();
    if (after.size() != before.size() && last != kToEndOfText)
      return "the line count went from " + std::to_string(before.size()) + " to " +
             std::to_string(after.size()) + " but the changed lines end at " + std::to_string(last);
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
      const auto line = static_cast<int32_t>(i + 1);
      const bool same = i < before.size() && i < after.size() && before[i] == after[i];
      if (!same && (line < first || line > last))
        return "display line " + std::to_string(line) + " changed (" +
               (i < before.size() ? Quote(before[i]) : std::string("none")) + " -> " +
               (i < after.size() ? Quote(after[i]) : std::string("none")) +
               ") outside the changed lines " + std::to_string(first) + ".." + std::to_string(last);
    }
    return {};
  }

  // The model's stacks follow the store's: history dropped there is gone here too.
  void SyncStacks() {
    if (list_.UndoBuffer().UndoCount() == 0) undoStack_.clear();
    if (list_.UndoBuffer().RedoCount() == 0) redoStack_.clear();
  }

  std::string UndoAndRedoEverything() {
    // Groups undone in the random steps are redone at the end as well.
    const std::vector<std::string> final =
        redoStack_.empty() ? model_.Paras : redoStack_.front().Paras;
    int32_t guard = 0;
    while (list_.UndoBuffer().UndoCount() > 0) {
      if (++guard > 100000) return Fail("UndoGroup", "undo does not come to an end");
      if (std::string e = Undo(); !e.empty()) return Fail("UndoGroup (undoing everything)", e);
    }
    if (model_.Paras != original_)
      return Fail("UndoGroup (undoing everything)", "undoing everything gave\n" +
                                                        Describe(model_.Paras) + "expected\n" +
                                                        Describe(original_));
    while (list_.UndoBuffer().RedoCount() > 0) {
      if (++guard > 200000) return Fail("RedoGroup", "redo does not come to an end");
      if (std::string e = Redo(); !e.empty()) return Fail("RedoGroup (redoing everything)", e);
    }
    if (model_.Paras != final)
      return Fail(
          "RedoGroup (redoing everything)",
          "redoing everything gave\n" + Describe(model_.Paras) + "expected\n" + Describe(final));
    return {};
  }

  // --- Invariants after every step ---
  std::string Check() {
    const int32_t count = list_.ParaCount();
    if (count != model_.Count())
      return "ParaCount " + std::to_string(count) + ", expected " + std::to_string(model_.Count()) +
             "\nstore:\n" + Describe(test::Paragraphs(list_)) + "model:\n" + Describe(model_.Paras);
    int64_t bytes = 0;
    for (int32_t p = 1; p <= count; ++p) {
      if (list_.ParaText(p) != model_.Text(p))
        return "paragraph " + std::to_string(p) + " is " + Quote(list_.ParaText(p)) +
               ", expected " + Quote(model_.Text(p)) + "\nstore:\n" +
               Describe(test::Paragraphs(list_)) + "model:\n" + Describe(model_.Paras);
      if (list_.ParaLength(p) != model_.Len(p)) return "ParaLength of " + std::to_string(p);
      bytes += model_.Len(p);
    }
    bytes += 2 * int64_t{count - 1};
    int32_t widest = 0;
    for (int32_t p = 1; p <= count; ++p) {
      const std::string_view text = list_.ParaText(p);
      widest = std::max(widest, LineWidth(text, static_cast<int32_t>(text.size()), list_.TabSize()));
    }
    if (list_.WidestPara() != widest)
      return "WidestPara " + std::to_string(list_.WidestPara()) + ", expected " +
             std::to_string(widest);
    if (list_.TotalBytes() != bytes)
      return "TotalBytes " + std::to_string(list_.TotalBytes()) + ", expected " +
             std::to_string(bytes);
    if (!list_.NotifyEnabled()) return "reports left disabled";
    if (list_.Markers() != model_.Markers)
      return "markers " + Describe(list_.Markers()) + "\nexpected " + Describe(model_.Markers);
    if (modified_ && !list_.Modified()) return "not modified after a change";
    if (!modified_ && list_.Modified()) return "modified although the text is as saved";
    if (std::string e = CheckLayout(); !e.empty()) return e;
    return {};
  }

  std::string CheckLayout() {
    const TWrapSettings wrap{list_.WrapWidth(), list_.TabSize()};
    const int32_t count = list_.ParaCount();
    const bool allLines = list_.LineCount() <= 400;
    int32_t lines = 0;
    for (int32_t p = 1; p <= count; ++p) {
      const TParaNode* node = list_.FindPara(p);
      if (!node) return "FindPara(" + std::to_string(p) + ") is null";
      // The incrementally kept layout must equal a full wrap of the same text.
      TParaNode fresh = TParaNode::Create(alloc_, node->Text(), wrap);
      std::string e;
      if (fresh.LineCount() != node->LineCount()) {
        e = "paragraph " + std::to_string(p) + " " + Quote(node->Text()) + " has " +
            std::to_string(node->LineCount()) + " lines, a full wrap " +
            std::to_string(fresh.LineCount());
      } else {
        for (int32_t i = 1; i <= node->LineCount() && e.empty(); ++i)
          if (node->LineStart(i) != fresh.LineStart(i))
            e = "paragraph " + std::to_string(p) + " " + Quote(node->Text()) + " line " +
                std::to_string(i) + " starts at " + std::to_string(node->LineStart(i)) +
                ", a full wrap at " + std::to_string(fresh.LineStart(i));
      }
      fresh.Release(alloc_);
      if (!e.empty())
        return e + " (width " + std::to_string(wrap.Width) + ", tab " +
               std::to_string(wrap.TabSize) + ")";
      if (!list_.WordWrap() && node->LineCount() != 1)
        return "paragraph " + std::to_string(p) + " has several lines with word wrap off";

      const int32_t first = list_.FirstLineOf(p);
      if (first != lines + 1)
        return "FirstLineOf(" + std::to_string(p) + ") " + std::to_string(first) + ", expected " +
               std::to_string(lines + 1);
      // The display lines, in order, make up the paragraph.
      std::string joined;
      for (int32_t i = 1; i <= node->LineCount(); ++i) {
        joined += node->LineText(i);
        const int32_t line = first + i - 1;
        if (!allLines && rnd_.Int(1, 8) != 1) continue;
        const TLineInfo info = list_.FindLine(line);
        if (info.Node != node || info.Para != p || info.Index != i ||
            info.Text != node->LineText(i))
          return "FindLine(" + std::to_string(line) + ") gave paragraph " +
                 std::to_string(info.Para) + " line " + std::to_string(info.Index) + " " +
                 Quote(info.Text) + ", expected paragraph " + std::to_string(p) + " line " +
                 std::to_string(i) + " " + Quote(node->LineText(i));
        if (list_.LineLength(line) != node->LineText(i).size())
          return "LineLength(" + std::to_string(line) + ")";
        const TParaOfLine back = list_.LineToPara(line);
        if (back.Para != p || back.Offset != node->LineStart(i))
          return "LineToPara(" + std::to_string(line) + ") gave (" + std::to_string(back.Para) +
                 ", " + std::to_string(back.Offset) + "), expected (" + std::to_string(p) + ", " +
                 std::to_string(node->LineStart(i)) + ")";
      }
      if (joined != node->Text())
        return "the lines of paragraph " + std::to_string(p) + " make " + Quote(joined);
      // Positions map to a line and column and back.
      const int32_t len = node->TextLen();
      const int32_t probes[] = {1, len + 1, rnd_.Int(1, len + 1), rnd_.Int(1, len + 3)};
      for (int32_t pos : probes) {
        const TLineOfPara lp = list_.ParaToLine(p, pos);
        int32_t index = 1;
        while (index < node->LineCount() && node->LineStart(index + 1) <= pos - 1)
          ++index;
        if (lp.Line != first + index - 1 || lp.Col != pos - node->LineStart(index))
          return "ParaToLine(" + std::to_string(p) + ", " + std::to_string(pos) + ") gave (" +
                 std::to_string(lp.Line) + ", " + std::to_string(lp.Col) + "), expected (" +
                 std::to_string(first + index - 1) + ", " +
                 std::to_string(pos - node->LineStart(index)) + ")";
        const TParaOfLine back = list_.LineToPara(lp.Line);
        if (back.Para != p || back.Offset + lp.Col != pos)
          return "LineToPara(ParaToLine(" + std::to_string(p) + ", " + std::to_string(pos) +
                 ")) does not lead back";
      }
      lines += node->LineCount();
    }
    if (list_.LineCount() != lines)
      return "LineCount " + std::to_string(list_.LineCount()) + ", the paragraphs have " +
             std::to_string(lines);
    if (list_.FindLine(0).Node || list_.FindLine(lines + 1).Node)
      return "FindLine out of range found a line";
    return {};
  }

  void Log(std::string op) {
    log_.push_back(std::move(op));
    if (log_.size() > 20) log_.pop_front();
  }

  std::string Fail(const std::string& op, const std::string& what) {
    std::ostringstream s;
    s << Describe(cfg_) << "\nstep " << step_ << ": " << op << "\n"
      << what << "\nlast operations:\n";
    for (const std::string& l : log_)
      s << "  " << l << "\n";
    return s.str();
  }

  TConfig cfg_;
  TRandom rnd_;
  TRecordingClient owner_;
  TRecordingClient editor_;
  TParaList list_;
  TTextAllocator alloc_;
  TModel model_;
  std::vector<std::string> original_;
  std::vector<TSnapshot> undoStack_;
  std::vector<TSnapshot> redoStack_;
  bool modified_ = false;
  TParaPos caret_{1, 1};
  int32_t step_ = 0;
  int32_t undos_ = 0;
  int32_t redos_ = 0;
  int32_t refusals_ = 0;
  std::deque<std::string> log_;
};

// --- Configurations -----------------------------------------------------------------------

std::vector<TConfig> RandomConfigs() {
  std::vector<TConfig> out;
  const uint32_t seeds[] = {1, 20250611, 77};
  // Histories of 16-bit sizes, and ones far beyond them that never drop a group.
  const uint32_t sizes[] = {65535, 8192, 256, 64, 1u << 20, 64u << 20};
  for (uint32_t seed : seeds) {
    for (bool wrap : {true, false}) {
      for (size_t k = 0; k < std::size(sizes); ++k) {
        const uint32_t size = sizes[k];
        TConfig c;
        c.Wrap = wrap;
        c.WrapColumn = 7 + static_cast<int32_t>((seed + size) % 6);
        c.TabSize = (seed + size) % 2 ? 4 : 8;
        c.UndoSize = size;
        c.Seed = seed * 7919u + size + (wrap ? 1u : 0u);
        c.Steps = 3000;
        // Every other history size with small blocks.
        if (k % 2) c.Geometry = kSmallGeometry;
        out.push_back(c);
      }
    }
  }
  return out;
}

std::vector<TConfig> WholeHistoryConfigs() {
  std::vector<TConfig> out;
  for (uint32_t seed : {5u, 606u, 31337u}) {
    for (bool wrap : {true, false}) {
      TConfig c;
      c.Wrap = wrap;
      c.WrapColumn = 8 + static_cast<int32_t>(seed % 4);
      c.TabSize = seed % 2 ? 8 : 4;
      c.UndoSize = 65535;
      c.Seed = seed + (wrap ? 1000u : 0u);
      c.Steps = 1500;
      c.WholeHistory = true;
      out.push_back(c);
      // A large history holds a long session whole.
      c.UndoSize = 16u << 20;
      c.Seed += 2000u;
      c.Steps = 6000;
      c.Geometry = kSmallGeometry;
      out.push_back(c);
    }
  }
  return out;
}

// Small limits, so that many changes meet one of them.
std::vector<TConfig> LimitedConfigs() {
  std::vector<TConfig> out;
  for (uint32_t seed : {3u, 4242u, 90210u}) {
    for (bool wrap : {true, false}) {
      TConfig c;
      c.Wrap = wrap;
      c.WrapColumn = 7 + static_cast<int32_t>(seed % 5);
      c.TabSize = seed % 2 ? 4 : 8;
      c.UndoSize = seed % 2 ? 8192 : 256;
      c.Seed = seed + (wrap ? 500u : 0u);
      c.Steps = 3000;
      c.Limits = true;
      if (wrap) c.Geometry = kSmallGeometry;
      out.push_back(c);
    }
  }
  TConfig whole;
  whole.Seed = 8080;
  whole.UndoSize = 65535;
  whole.Steps = 1500;
  whole.WholeHistory = true;
  whole.Limits = true;
  out.push_back(whole);
  return out;
}

void PrintTo(const TConfig& c, std::ostream* os) {
  *os << Describe(c);
}

std::string ConfigName(const testing::TestParamInfo<TConfig>& info) {
  const TConfig& c = info.param;
  return std::string(c.Wrap ? "Wrap" : "NoWrap") + "_Undo" + std::to_string(c.UndoSize) + "_Seed" +
         std::to_string(c.Seed) + "_Block" + std::to_string(c.Geometry.ParasPerLineBlock);
}

class StoreProperty : public testing::TestWithParam<TConfig> {};

TEST_P(StoreProperty, RandomEditsAgreeWithTheModel) {
  TRun run(GetParam());
  const std::string failure = run.Go();
  if (!failure.empty()) ADD_FAILURE() << failure;
  // The run must have exercised the history, not only forward edits.
  EXPECT_GT(run.Undos(), 0) << Describe(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Random, StoreProperty, testing::ValuesIn(RandomConfigs()), ConfigName);

class StorePropertyWholeHistory : public testing::TestWithParam<TConfig> {};

TEST_P(StorePropertyWholeHistory, UndoingEverythingGivesTheOriginalBack) {
  TRun run(GetParam());
  const std::string failure = run.Go();
  if (!failure.empty()) ADD_FAILURE() << failure;
  EXPECT_GT(run.Redos(), 0) << Describe(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Random, StorePropertyWholeHistory,
                         testing::ValuesIn(WholeHistoryConfigs()), ConfigName);

class StorePropertyLimits : public testing::TestWithParam<TConfig> {};

TEST_P(StorePropertyLimits, RefusedChangesLeaveEverythingAsItWas) {
  TRun run(GetParam());
  const std::string failure = run.Go();
  if (!failure.empty()) ADD_FAILURE() << failure;
  // The limits must have been met often, not only once.
  EXPECT_GT(run.Refusals(), 50) << Describe(GetParam());
  EXPECT_GT(run.Undos(), 0) << Describe(GetParam());
  if (GetParam().WholeHistory) {
    EXPECT_GT(run.Redos(), 0) << Describe(GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Limited, StorePropertyLimits, testing::ValuesIn(LimitedConfigs()),
                         ConfigName);

// --- Cases the random runs found, cut down ---------------------------------------------------

// Trimming takes the blanks before a break that moves text to the next line; Enter at the
// very end of a line leaves the line as it is.
TEST(StorePropertyCases, SplitTrimsOnlyWhenTextFollowsTheBreak) {
  TParaList list(nullptr, false);
  test::Fill(list, {"ab  ", "xy  z"});
  int32_t indent = 0;
  ASSERT_EQ(list.SplitPara(nullptr, 2, 5, 0, indent, true), ecOk);  // in the middle
  EXPECT_EQ(test::Paragraphs(list), (std::vector<std::string>{"ab  ", "xy", "z"}));
  ASSERT_EQ(list.SplitPara(nullptr, 1, 5, 0, indent, true), ecOk);  // at the end
  EXPECT_EQ(test::Paragraphs(list), (std::vector<std::string>{"ab  ", "", "xy", "z"}));
}

// Overwriting with text of another length: typing on right after the new text continues
// the same step, while going back into it starts a new one; either way undo must give the
// first text back.
TEST(StorePropertyCases, UndoOfReplacementsOfOtherLength) {
  TParaList list(nullptr, false);
  test::Fill(list, {"abcdef"});
  ASSERT_EQ(list.ReplaceChars(nullptr, 1, 1, 1, "XY"), ecOk);
  ASSERT_EQ(list.ReplaceChars(nullptr, 1, 3, 1, "Z"), ecOk);  // right after "XY": one step
  ASSERT_EQ(std::string(list.ParaText(1)), "XYZcdef");
  ASSERT_EQ(list.ReplaceChars(nullptr, 1, 2, 1, "Q"), ecOk);  // back inside it: a new step
  ASSERT_EQ(std::string(list.ParaText(1)), "XQZcdef");
  int32_t para = 0, pos = 0;
  list.UndoGroup(nullptr, para, pos);
  EXPECT_EQ(std::string(list.ParaText(1)), "XYZcdef");
  list.UndoGroup(nullptr, para, pos);
  EXPECT_EQ(std::string(list.ParaText(1)), "abcdef");
  EXPECT_EQ(list.UndoBuffer().UndoCount(), 0);
  list.RedoGroup(nullptr, para, pos);
  list.RedoGroup(nullptr, para, pos);
  EXPECT_EQ(std::string(list.ParaText(1)), "XQZcdef");
}

// Undoing 255 groups and then making a change: the new group must stay a group of its own.
TEST(StorePropertyCases, NewGroupAfterManyUndosStaysSeparate) {
  TParaList list(nullptr, false, 65535);
  test::Fill(list, {""});
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(list.InsertChars(nullptr, 1, 1, "x"), ecOk);
  int32_t para = 0, pos = 0;
  for (int i = 0; i < 255; ++i)
    list.UndoGroup(nullptr, para, pos);
  ASSERT_EQ(list.ParaLength(1), 45);
  ASSERT_EQ(list.InsertChars(nullptr, 1, 1, "y"), ecOk);
  list.UndoGroup(nullptr, para, pos);
  EXPECT_EQ(std::string(list.ParaText(1)), std::string(45, 'x'));
}

// Redoing the deletion of the last paragraph must leave the caret in the text.
TEST(StorePropertyCases, RedoOfDeletingTheLastParagraphPutsTheCaretInTheText) {
  TParaList list(nullptr, false);
  test::Fill(list, {"a", "b"});
  list.DeletePara(nullptr, 2);
  int32_t para = 0, pos = 0;
  list.UndoGroup(nullptr, para, pos);
  ASSERT_EQ(list.ParaCount(), 2);
  list.RedoGroup(nullptr, para, pos);
  ASSERT_EQ(list.ParaCount(), 1);
  EXPECT_GE(para, 1);
  EXPECT_LE(para, list.ParaCount());
}

// Overwriting the first character of " abcdefgh" (width 5) with "x-y" changes all three
// lines, " " "abcde" "fgh" -> "x-" "yabcd" "efgh", though their number stays the same: the
// changed lines must take in the last one too.
TEST(StorePropertyCases, ReplacementReportsEveryLineItChanged) {
  TParaList list(nullptr, true);
  list.SetWrapColumn(5);
  test::Fill(list, {" abcdefgh"});
  ASSERT_EQ(list.LineCount(), 3);
  ASSERT_EQ(list.FindLine(3).Text, "fgh");
  ASSERT_EQ(list.ReplaceChars(nullptr, 1, 1, 1, "x-y"), ecOk);
  ASSERT_EQ(list.LineCount(), 3);
  ASSERT_EQ(list.FindLine(3).Text, "efgh");
  EXPECT_LE(list.ChangedFirstLine(), 1);
  EXPECT_GE(list.ChangedLastLine(), 3);
}

// A split records position steps without text; under the undefined-behaviour sanitizer
// that must not hand a null pointer to memcpy.
TEST(StorePropertyCases, SplitRecordsItsPositionSteps) {
  TParaList list(nullptr, false);
  test::Fill(list, {"ab"});
  int32_t indent = 0;
  ASSERT_EQ(list.SplitPara(nullptr, 1, 2, 0, indent, false), ecOk);
  EXPECT_EQ(test::Paragraphs(list), (std::vector<std::string>{"a", "b"}));
  int32_t para = 0, pos = 0;
  list.UndoGroup(nullptr, para, pos);
  EXPECT_EQ(test::Paragraphs(list), (std::vector<std::string>{"ab"}));
}

}  // namespace
}  // namespace zrv
