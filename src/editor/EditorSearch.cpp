// TQelCustomEditor: search and replace. The scanner reads each paragraph where the store
// keeps it, so a hit never spans a line end and nothing is copied. A long scan reports its
// progress every few thousand paragraphs and ends as soon as the user asks it to stop.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "QelEdit.h"
#include "ParaList.h"
#include "ParaScan.h"
#include "SystemServices.h"
#include "TextSearch.h"

namespace zrv {

namespace {

// Paragraphs scanned between two progress reports: a few hundred kilobytes of short lines.
constexpr int32_t kParasPerUpdate = 8192;

constexpr std::string_view kSearchingWork = "Searching";
constexpr std::string_view kReplacingWork = "Replacing";

std::string_view Cut255(std::string_view s) {
  return s.substr(0, std::min(s.size(), kMaxSearchPattern));
}

// Reports the paragraphs a scan has passed to its work scope, once every kParasPerUpdate;
// false once the user has asked to stop.
class TScanProgress {
 public:
  TScanProgress(std::string_view what, int32_t from, int32_t paras)
      : work_(what, std::max(paras, 0)), from_(from), paras_(std::max(paras, 0)) {}
  bool At(int32_t para) {
    const int32_t passed = std::min(std::abs(para - from_), paras_);
    if (passed >= next_) {
      next_ = passed + kParasPerUpdate;
      work_.Update(passed);
    }
    return !work_.Stopped();
  }
  bool Stopped() const { return work_.Stopped(); }

 private:
  TWorkScope work_;
  int32_t from_;
  int32_t paras_;
  int32_t next_ = kParasPerUpdate;
};

// No fewer bytes of history than replacing every hit of `pattern` by `replacement` writes:
// every place the pattern matches counts, also where hits overlap or a whole word is
// wanted. The text is searched only when its size alone does not settle it. Nothing when
// the user stops the count.
std::optional<int64_t> ReplaceAllHistoryBytes(const TParaList& store, std::string_view pattern,
                                              bool matchCase, std::string_view replacement,
                                              int64_t limit) {
  const auto n = static_cast<int64_t>(pattern.size());
  const bool oneLine = TParaList::IsOneLine(replacement);
  const int64_t perHit = TUndoBuffer::kHeaderSize + n + int64_t(replacement.size()) + 2;
  if (oneLine && (store.TotalBytes() / n + 1) * perHit <= limit) return perHit;
  const TParaScanner scanner(pattern, matchCase);
  const int32_t paras = store.ParaCount();
  TScanProgress progress(kReplacingWork, 1, paras);
  int64_t bytes = 0;
  TParaPos at{1, 1};
  while (at.Para <= paras && bytes <= limit) {
    const int32_t blockLast = std::min(paras, at.Para + kParasPerUpdate - 1);
    const TParaPos hit = scanner.FindForward(store, at, blockLast);
    at = hit.Para == 0 ? TParaPos{blockLast + 1, 1} : TParaPos{hit.Para, hit.Pos + 1};
    if (!progress.At(at.Para)) return std::nullopt;
    if (hit.Para == 0) continue;
    bytes += oneLine ? perHit
                     : store.HistoryBytesOfReplace({hit.Para, 1}, {hit.Para, 1}, replacement) + n;
  }
  return bytes;
}

}  // namespace

bool TQelCustomEditor::Search(std::string_view s, TSearchFlags options) {
  const std::string pattern(Cut255(s));
  // An empty pattern has nothing to look for, so nothing is missing: the caller is not
  // told "not found".
  if (pattern.empty()) return true;
  options &= static_cast<TSearchFlags>(~(sfReplace | sfReplaceAll));
  return SearchReplace(pattern.c_str(), nullptr, options).Found;
}

TSearchResult TQelCustomEditor::Replace(std::string_view s, std::string_view r,
                                        TSearchFlags options) {
  const std::string pattern(Cut255(s));
  const std::string replacement(Cut255(r));
  return SearchReplace(pattern.c_str(), replacement.c_str(), options);
}

void TQelCustomEditor::MoveCaretToParaPos(TParaPos at) {
  const TLineOfPara line = store_->ParaToLine(at.Para, at.Pos);
  SetCaretPosition(line.Line, line.Col);
}

void TQelCustomEditor::SelectParaRange(TParaPos from, TParaPos to, bool caretAtEnd) {
  const TLineOfPara a = store_->ParaToLine(from.Para, from.Pos);
  const TLineOfPara b = store_->ParaToLine(to.Para, to.Pos);
  SetSelection(a.Line, a.Col, b.Line, b.Col, caretAtEnd);
}

TSearchResult TQelCustomEditor::SearchReplace(const char* s, const char* r, TSearchFlags options) {
  if (s == nullptr || *s == '\0') return {};
  if ((options & (sfReplace | sfReplaceAll)) != 0 && r == nullptr) return {};
  // A read-only text is searched, never changed.
  if (ReadOnly()) options &= static_cast<TSearchFlags>(~(sfReplace | sfReplaceAll));
  const bool replacing = (options & (sfReplace | sfReplaceAll)) != 0;
  const bool matchCase = (options & sfMatchCase) != 0;
  const bool backward = (options & sfBackward) != 0;
  const bool replaceAll = (options & sfReplaceAll) != 0;
  const bool wholeWord = (options & sfWholeWord) != 0;
  const bool selectionOnly = (options & sfSelectionOnly) != 0;

  std::string pattern(Cut255(s));
  const std::string replacement = replacing ? std::string(Cut255(r)) : std::string();
  const auto n = static_cast<int32_t>(pattern.size());

  auto equalsPattern = [&](std::string_view text) {
    if (text.size() != pattern.size()) return false;
    if (matchCase) return text == pattern;
    for (size_t k = 0; k < text.size(); ++k)
      if (UpperChar(text[k]) != UpperChar(pattern[k])) return false;
    return true;
  };
  std::array<bool, 256> delimiter{};
  for (char ch : wordDelimiters_)
    delimiter[static_cast<uint8_t>(ch)] = true;
  // Whether the n characters at 1-based position i of `text` stand as a word of their own,
  // when whole words are asked for.
  auto wordAt = [&](std::string_view text, int32_t i) {
    if (!wholeWord) return true;
    const int32_t e = i + n - 1;
    const auto len = static_cast<int32_t>(text.size());
    if (i > 1 && !delimiter[static_cast<uint8_t>(text[static_cast<size_t>(i - 2)])]) return false;
    return e >= len || delimiter[static_cast<uint8_t>(text[static_cast<size_t>(e)])];
  };

  // Every replacement of one call is one step of the history, so that one Undo takes the
  // whole replace-all back, as far as the history holds it: each hit is a place where the
  // step may be cut, so that a replace-all too large for the history keeps its newest part.
  struct TGroup {
    TUndoBuffer& Undo;
    bool Was;
    explicit TGroup(TUndoBuffer& undo) : Undo(undo), Was(undo.BeginGroup()) {}
    ~TGroup() { Undo.EndGroup(Was); }
    TGroup(const TGroup&) = delete;
    TGroup& operator=(const TGroup&) = delete;
  };
  // A replace-all too large for the history is made only when the user wants it so.
  if (replaceAll) {
    const std::optional<int64_t> bytes = ReplaceAllHistoryBytes(
        *store_, pattern, matchCase, replacement, store_->UndoBuffer().Size());
    if (!bytes) return {.Stopped = true};
    if (!ConfirmStepSize(*bytes)) return {};
  }
  std::optional<TGroup> group;
  if (replacing) group.emplace(store_->UndoBuffer());

  int32_t count = 0;
  TEditResult code = ecOk;
  const bool activeAtEnd = selActive_ == selEnd_;

  // A replacement goes in as typed text does: checked against the limits, its line breaks
  // ending paragraphs. `end` receives the place after it.
  const bool oneLine = TParaList::IsOneLine(replacement);
  auto replaceAt = [&](TParaPos at, TParaPos& end) {
    if (oneLine) {
      end = {at.Para, at.Pos + static_cast<int32_t>(replacement.size())};
      return store_->ReplaceChars(this, at.Para, at.Pos, n, replacement);
    }
    end = at;
    return store_->ReplaceRange(this, end.Para, end.Pos, at.Para, at.Pos + n, replacement);
  };

  // The current selection, when it is a hit, is replaced first.
  if (replacing && HasSelection() && selStart_.Para == selEnd_.Para &&
      selEnd_.Pos - selStart_.Pos == n &&
      equalsPattern(store_->ParaText(selStart_.Para)
                        .substr(static_cast<size_t>(selStart_.Pos - 1), static_cast<size_t>(n))) &&
      wordAt(store_->ParaText(selStart_.Para), selStart_.Pos)) {
    const TParaPos at = selStart_;
    TParaPos end;
    code = replaceAt(at, end);
    if (Failed(code)) {
      DoError(code);
      return {.Refused = code};
    }
    count = 1;
    if (selectionOnly) {
      // The selection keeps covering the same text, now with the replacement in it.
      SelectParaRange(at, end, activeAtEnd);
    } else {
      // The search for the next hit goes on beyond the replacement, never into it.
      MoveCaretToParaPos(backward ? at : end);
    }
  }

  int32_t paraCount = store_->ParaCount();
  TParaPos start;
  if (selectionOnly)
    start = backward ? selEnd_ : selStart_;
  else if ((options & sfGlobal) == 0)
    start = CaretParaPos();
  else if (!backward)
    start = {1, 1};
  else
    start = {paraCount, store_->ParaLength(paraCount) + 1};

  TParaPos rangeStart, rangeEnd;
  if (selectionOnly) {
    rangeStart = selStart_;
    rangeEnd = selEnd_;
  } else if ((options & sfGlobal) != 0) {
    rangeStart = {1, 1};
    rangeEnd = {paraCount + 1, 1};
  } else if (!backward) {
    rangeStart = start;
    rangeEnd = {paraCount + 1, 1};
  } else {
    rangeStart = {1, 1};
    rangeEnd = start;
  }

  const TParaScanner scanner(pattern, matchCase);

  auto passes = [&](std::string_view text, int32_t c, int32_t i) {
    const int32_t e = i + n - 1;
    if (!wordAt(text, i)) return false;
    if (rangeStart.Para < c && c < rangeEnd.Para) return true;
    if (rangeStart.Para == rangeEnd.Para) return i >= rangeStart.Pos && e < rangeEnd.Pos;
    if (c == rangeStart.Para) return i >= rangeStart.Pos;
    return e < rangeEnd.Pos;
  };
  // Replaces the hit at (c, i); (c, i) receives the place after the replacement.
  auto replaceHit = [&](int32_t& c, int32_t& i) {
    store_->UndoBuffer().MarkCut();
    TParaPos end;
    code = replaceAt({c, i}, end);
    if (Failed(code)) return false;
    ++count;
    // The end of the range moves with the text after the hit.
    if (rangeEnd.Para == c && rangeEnd.Pos >= i + n)
      rangeEnd = {end.Para, end.Pos + rangeEnd.Pos - (i + n)};
    else if (rangeEnd.Para > c)
      rangeEnd.Para += end.Para - c;
    paraCount = store_->ParaCount();
    c = end.Para;
    i = end.Pos;
    return true;
  };

  bool found = false;
  TParaPos hitAt{};
  const int32_t firstPara = std::max(rangeStart.Para, 1);
  TScanProgress progress(
      replaceAll ? kReplacingWork : kSearchingWork, start.Para,
      backward ? start.Para - firstPara + 1 : std::min(rangeEnd.Para, paraCount) - start.Para + 1);
  int32_t c = start.Para;
  int32_t i = start.Pos;
  if (!backward) {
    for (;;) {
      const int32_t last = std::min(rangeEnd.Para, paraCount);
      if (c > last || found || Failed(code) || !progress.At(c)) break;
      const int32_t blockLast = std::min(last, c + kParasPerUpdate - 1);
      const TParaPos hit = scanner.FindForward(*store_, {c, i}, blockLast);
      if (hit.Para == 0) {
        c = blockLast + 1;
        i = 1;
        continue;
      }
      c = hit.Para;
      i = hit.Pos;
      if (!passes(store_->ParaText(c), c, i)) {
        ++i;
      } else if (replaceAll) {
        if (!replaceHit(c, i)) break;
      } else {
        found = true;
        hitAt = {c, i};
      }
    }
  } else {
    // Hits end at or before position i of paragraph c.
    --i;
    for (;;) {
      if (c < firstPara || found || Failed(code) || !progress.At(c)) break;
      const int32_t blockFirst = std::max(firstPara, c - kParasPerUpdate + 1);
      const TParaPos hit = scanner.FindBackward(*store_, {c, i}, blockFirst);
      if (hit.Para == 0) {
        c = blockFirst - 1;
        i = store_->ParaLength(c);
        continue;
      }
      c = hit.Para;
      i = hit.Pos;
      if (!passes(store_->ParaText(c), c, i)) {
        // A hit that starts before this one may still overlap it, as forwards.
        i += n - 2;
      } else if (replaceAll) {
        // Backwards the text before the hit is what comes next, and it stays as it was.
        const TParaPos replaced{c, i};
        if (!replaceHit(c, i)) break;
        c = replaced.Para;
        i = replaced.Pos - 1;
      } else {
        found = true;
        hitAt = {c, i};
      }
    }
  }

  if (found) SelectParaRange(hitAt, {hitAt.Para, hitAt.Pos + n}, !backward);

  if (replaceAll && count > 0) {
    if (selectionOnly) {
      SelectParaRange(rangeStart, rangeEnd, activeAtEnd);
    } else {
      // The caret stays at its paragraph position, as far as the changed text still has it.
      TParaPos at = CaretParaPos();
      at.Para = std::clamp(at.Para, 1, store_->ParaCount());
      at.Pos = std::clamp(at.Pos, 1, store_->ParaLength(at.Para) + 1);
      MoveCaretToParaPos(at);
    }
    InvalidateAll(true);
  } else if (count > 0) {
    InvalidateAll(true);
  }

  if (Failed(code)) {
    group.reset();
    DoError(code);
  }
  return {.Found = found, .Replaced = count, .Refused = code, .Stopped = progress.Stopped()};
}

}  // namespace zrv
