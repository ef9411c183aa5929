// TParaList: compound edits, markers and the change reports.
#include "ParaList.h"

#include <algorithm>
#include <string>

namespace zrv {

namespace {

// One undo group around a compound edit (groups nest: only the outermost counts).
class TGroupScope {
 public:
  // BeginGroup's result is kept and handed back to EndGroup, and the destructor runs on every
  // return path, so SplitPara and JoinParas can leave early on a failed step and still close the
  // group they opened.
  explicit TGroupScope(TUndoBuffer& undo) : undo_(undo), was_(undo.BeginGroup()) {}
  ~TGroupScope() { undo_.EndGroup(was_); }
  TGroupScope(const TGroupScope&) = delete;
  TGroupScope& operator=(const TGroupScope&) = delete;

 private:
  TUndoBuffer& undo_;
  bool was_;
};

// Reports are held back while the inner steps of a compound edit run.
class TQuietScope {
 public:
  // While the flag is false Notify returns at once, so neither the markers nor the editor see the
  // inner steps; the destructor sets it back to true, and the caller then sends the single report
  // for the whole edit.
  explicit TQuietScope(bool& enabled) : enabled_(enabled) { enabled_ = false; }
  ~TQuietScope() { enabled_ = true; }
  TQuietScope(const TQuietScope&) = delete;
  TQuietScope& operator=(const TQuietScope&) = delete;

 private:
  bool& enabled_;
};

// The inner steps of a compound change go unchecked: the change was judged as a whole.
class TUncheckedScope {
 public:
  // The previous value is saved and put back, so ReplaceRange's scope outlasts the scopes that
  // DeleteRange and InsertBlockLines open inside it.
  explicit TUncheckedScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~TUncheckedScope() { flag_ = was_; }
  TUncheckedScope(const TUncheckedScope&) = delete;
  TUncheckedScope& operator=(const TUncheckedScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// A line of a block without the run of carriage returns and line feeds that ends it.
std::string_view ContentOf(std::string_view segment) {
  // Any mix of the two is stripped from the end, so "ab\r\n" gives "ab" and a segment of only
  // "\r\n" gives empty content.
  size_t n = segment.size();
  while (n > 0 && (segment[n - 1] == '\r' || segment[n - 1] == '\n'))
    --n;
  return segment.substr(0, n);
}

// Calls f(content, endsLine) for each line of a block: lines are cut after each line feed.
template <class F>
void ForEachBlockLine(std::string_view s, F&& f) {
  // A segment runs through its line feed, so "a\r\nb" gives ("a", true) then ("b", false), and
  // "a\n" gives a single call with no empty line after it; a last segment ending in a bare
  // carriage return also counts as ending a line.
  size_t i = 0;
  while (i < s.size()) {
    const size_t lf = s.find('\n', i);
    const size_t end = lf == std::string_view::npos ? s.size() : lf + 1;
    const std::string_view segment = s.substr(i, end - i);
    const std::string_view content = ContentOf(segment);
    // f returns false to stop the walk at the first failed step.
    if (!f(content, content.size() < segment.size())) return;
    i = end;
  }
}

// Mirrors TParaNode::CountBlanksBefore on a plain string, for CheckBlock's copy of the paragraph:
// in "ab  cd" with pos 5 it looks at indices 3 and 2, finds two blanks and stops at 'b'.
int32_t BlanksBefore(std::string_view text, int32_t pos) {
  int32_t i = std::min(pos - 1, static_cast<int32_t>(text.size()));
  int32_t count = 0;
  while (i > 0 && IsBlank(text[static_cast<size_t>(i - 1)])) {
    --i;
    ++count;
  }
  return count;
}

}  // namespace

// Whole tab stops first, then spaces for the rest: width 10 with tab size 4 gives two tabs and two
// spaces; a tab size of zero or less gives only spaces.
std::string TParaList::Indentation(int32_t width, int32_t tabSize) {
  if (tabSize <= 0) return std::string(static_cast<size_t>(width), ' ');
  return std::string(static_cast<size_t>(width / tabSize), '\t') +
         std::string(static_cast<size_t>(width % tabSize), ' ');
}

// A carriage return inside the string is allowed, but one at the end counts as a line ending, so
// "ab\r" takes the block path.
bool TParaList::IsOneLine(std::string_view s) {
  return s.find('\n') == std::string_view::npos && ContentOf(s).size() == s.size();
}

TEditResult TParaList::SplitPara(IParaListClient* editor, int32_t para, int32_t pos,
                                 int32_t indentTabSize, int32_t& indent, bool trim) {
  if (!Exists(para)) return ecOk;
  const int32_t len = Node(para).TextLen();
  // Positions past the end are pulled back to just after the last character, so a split never pads
  // the paragraph with blanks.
  pos = std::clamp(pos, 1, len + 1);
  // A split at the start moves no characters: an empty paragraph goes in before this one, which
  // keeps all its text, and there is no indentation.
  if (pos == 1) {
    indent = 0;
    return InsertParaBefore(editor, para, {});
  }
  // Trimming takes the blanks before the break, when the break moves text away.
  const int32_t blanks = trim && pos <= len ? Node(para).CountBlanksBefore(pos) : 0;
  std::string lead = indent > 0 ? Indentation(indent, indentTabSize) : std::string();
  if (Checked()) {
    // A split adds two bytes for the new line break and loses the trimmed blanks; the first check
    // adds the lead and the tail's new length, and if only that one fails the split goes on
    // without indentation, leaving the plain check to decide.
    const int64_t growth = 2 - blanks;
    const auto leadLen = static_cast<int64_t>(lead.size());
    if (!lead.empty() && Failed(Judge(Size(), 0, 1, growth + leadLen, len - pos + 1 + leadLen)))
      lead.clear();
    // The tail is no longer than the paragraph it came from.
    if (const TEditResult rc = Judge(Size(), 0, 1, growth, -1); Failed(rc)) return rc;
  }
  TGroupScope group(*undo_);
  // Replays set para and pos from each record they pass; this one holds the split point, in the
  // same group as the steps.
  if (Recording()) undo_->AddRecord(ukPosition, modified_, para, pos, {});
  {
    TQuietScope quiet(notifyEnabled_);
    TUncheckedScope unchecked(unchecked_);
    // The tail goes into the new paragraph before DeleteChars cuts it, while the view still reads
    // the old text.
    const std::string_view tail = Node(para).Text().substr(static_cast<size_t>(pos - 1));
    if (const TEditResult rc = InsertParaAfter(editor, para, tail); Failed(rc)) return rc;
    // The deletion starts at the trimmed blanks: "ab  cd" split at 5 with two blanks loses four
    // characters from position 3, leaving "ab" and a new paragraph "cd".
    if (pos <= len) DeleteChars(editor, para, pos - blanks, len - (pos - blanks) + 1);
    // indent becomes the lead's byte count, so a tab counts as one; it drops back to zero if the
    // lead could not go in, and the second position record then points just after whatever
    // indentation is there.
    indent = static_cast<int32_t>(lead.size());
    if (!lead.empty() && Failed(InsertChars(editor, para + 1, 1, lead))) indent = 0;
    if (Recording()) undo_->AddRecord(ukPosition, modified_, para + 1, indent + 1, {});
  }
  // Sent after the quiet scope has closed, so markers and views get one ParaInserted for the split
  // and nothing for its inner insertion and deletion.
  Notify(editor, TTextChange::ParaInserted(para, pos, indent));
  return ecOk;
}

TEditResult TParaList::CheckJoin(int32_t paras, int32_t para, int32_t len, int32_t pad,
                                 int32_t n) const {
  // The join removes the two bytes of the line break and adds pad blanks; the new length is passed
  // only when the joined paragraph grows, and -1 otherwise.
  const int64_t grown = int64_t{pad} + n;
  // The paragraph count comes from the caller, so CheckRangeJoin can judge the size once the
  // paragraphs between the ends are gone.
  const TTextSize size{paras, totalBytes_, false};
  const TEditResult verdict = Judge(size, para, 0, int64_t{pad} - 2, grown > 0 ? len + grown : -1);
  // Every refusal from Judge is reported as ecJoinTooLong.
  return Failed(verdict) ? ecJoinTooLong : ecOk;
}

TEditResult TParaList::JoinParas(IParaListClient* editor, int32_t para, int32_t pos) {
  // The last paragraph has nothing after it to join, and that counts as success.
  if (!Exists(para) || para == ParaCount()) return ecOk;
  pos = std::max(pos, 1);
  const int32_t len = Node(para).TextLen();
  // An empty paragraph joined at its start simply goes, and the next paragraph takes its number
  // unchanged.
  if (pos == 1 && len == 0) {
    TGroupScope group(*undo_);
    {
      TQuietScope quiet(notifyEnabled_);
      DeletePara(editor, para);
    }
    Notify(editor, TTextChange::ParasJoined(para, 1));
    return ecOk;
  }
  const int32_t n = Node(para + 1).TextLen();
  // A join point beyond the end pads with blanks: length 3 joined at position 6 gives pad 2, and
  // InsertChars writes those blanks before the next paragraph's text.
  const int32_t pad = std::max(pos - 1 - len, 0);
  if (Checked()) {
    if (const TEditResult rc = CheckJoin(ParaCount(), para, len, pad, n); Failed(rc)) return rc;
  }
  TGroupScope group(*undo_);
  {
    TQuietScope quiet(notifyEnabled_);
    TUncheckedScope unchecked(unchecked_);
    if (n > 0) {
      // The next paragraph's text is copied in before that paragraph is deleted; a failure here
      // returns inside the group with nothing deleted.
      if (Failed(InsertChars(editor, para, pos, Node(para + 1).Text()))) return ecJoinTooLong;
    }
    DeletePara(editor, para + 1);
  }
  if (Recording()) undo_->AddRecord(ukPosition, modified_, para, pos, {});
  Notify(editor, TTextChange::ParasJoined(para, pos));
  return ecOk;
}

TEditResult TParaList::DeleteRange(IParaListClient* editor, int32_t para1, int32_t pos1,
                                   int32_t para2, int32_t pos2) {
  TGroupScope group(*undo_);
  if (para1 == para2) {
    // Within one paragraph the range is a plain deletion.
    DeleteChars(editor, para1, pos1, pos2 - pos1);
    return ecOk;
  }
  if (pos1 == 1 && pos2 == 1) {
    // Deleting para1 over and over works because each deletion moves the following paragraphs down
    // by one; para2's text ends up at para1, whole.
    for (int32_t i = para1; i < para2; ++i) DeletePara(editor, para1);
    return ecOk;
  }
  // The ends that remain are joined at last; a join the limits refuse leaves the whole range.
  if (Checked()) {
    if (const TEditResult rc = CheckRangeJoin(para1, pos1, para2, pos2); Failed(rc)) return rc;
  }
  // Example: "hello" from position 3 and "world" up to position 3 leave "he" and "rld", the
  // paragraphs between go, and the join gives "herld".
  const int32_t len1 = ParaLength(para1);
  TUncheckedScope unchecked(unchecked_);
  if (pos1 <= len1) DeleteChars(editor, para1, pos1, len1 - pos1 + 1);
  if (pos2 > 1) DeleteChars(editor, para2, 1, pos2 - 1);
  // Each deletion at para1 + 1 takes the next middle paragraph, since the rest move down;
  // afterwards para2's rest sits at para1 + 1.
  for (int32_t i = para1 + 1; i < para2; ++i) DeletePara(editor, para1 + 1);
  // Joining at the current end of para1 puts the two remaining ends together with no padding.
  return JoinParas(editor, para1, ParaLength(para1) + 1);
}

TEditResult TParaList::CheckRangeJoin(int32_t para1, int32_t pos1, int32_t para2,
                                      int32_t pos2) const {
  if (para1 == para2 || (pos1 == 1 && pos2 == 1) || !Exists(para1) || !Exists(para2)) return ecOk;
  // head is what stays of the first paragraph: position 3 in a five-character paragraph keeps 2,
  // and a position past the end keeps the whole paragraph.
  const int32_t head = std::min(pos1 - 1, static_cast<int32_t>(ParaLength(para1)));
  // An empty head is not joined: it goes, and the tail's paragraph takes its place.
  if (head <= 0) return ecOk;
  const int32_t len2 = ParaLength(para2);
  const int32_t tail = len2 - std::clamp(pos2 - 1, 0, len2);
  // The count passed leaves out the paragraphs strictly between the ends; tail is what stays of
  // the last paragraph, so "hello" at 3 and "world" at 3 judge a join to length 5.
  return CheckJoin(ParaCount() - (para2 - para1 - 1), para1, head, 0, tail);
}

TEditResult TParaList::CheckReplace(TParaPos from, TParaPos to, std::string_view s,
                                    bool lines) const {
  // The same clamp as ReplaceRange, so the check judges the positions the edit will use.
  if (from.Para != to.Para) from.Pos = std::min<int32_t>(from.Pos, ParaLength(from.Para) + 1);
  if (const TEditResult rc = CheckRangeJoin(from.Para, from.Pos, to.Para, to.Pos); Failed(rc))
    return rc;
  return CheckBlock(from, to, s, lines);
}

TEditResult TParaList::CheckBlock(TParaPos from, TParaPos to, std::string_view s,
                                  bool lines) const {
  if (!Exists(from.Para) || !Exists(to.Para)) return ecOk;
  // Works on copies: it rebuilds the paragraph the block starts in and a TTextSize, then replays
  // InsertBlockLines' steps on them with Judge at each, without touching the nodes.
  TTextSize size = Size();
  // The paragraph the block is writing into, by number and text: what is left of the range's
  // first and last paragraphs.
  int32_t p = from.Para;
  int32_t pos = std::max(from.Pos, 1);
  const std::string_view first = ParaText(from.Para);
  const std::string_view last = ParaText(to.Para);
  const size_t head = std::min(static_cast<size_t>(pos - 1), first.size());
  const size_t tail = std::min(static_cast<size_t>(std::max(to.Pos, 1) - 1), last.size());
  std::string text;
  if (to.Para == from.Para) {
    text.assign(first);
    text.erase(head, std::max(tail, head) - head);
  } else {
    text.assign(first.substr(0, head));
    text.append(last.substr(tail));
    for (int32_t q = from.Para + 1; q < to.Para; ++q)
      size.Bytes -= ParaLength(q) + 2;
    size.Bytes -= 2;
    size.Paras -= to.Para - from.Para;
  }
  // Bytes drop by what the range removes from the first and last paragraphs: their old lengths
  // less the joined text that remains.
  size.Bytes -= static_cast<int64_t>(first.size() + (to.Para == from.Para ? 0 : last.size())) -
                static_cast<int64_t>(text.size());
  // Only when the range reaches the last paragraph can the joined text become the last one, whose
  // emptiness Size tracks in LastEmpty.
  if (to.Para == ParaCount()) size.LastEmpty = text.empty();
  TEditResult rc = ecOk;
  // Mirrors InsertParaBefore: a new paragraph of n bytes costs n + 2, and the paragraph being
  // written, with its text, moves down one number.
  auto newParaBefore = [&](std::string_view content) {
    const auto n = static_cast<int64_t>(content.size());
    rc = Judge(size, 0, 1, n + 2, n);
    ++size.Paras;
    size.Bytes += n + 2;
    ++p;
  };
  auto step = [&](std::string_view content, bool endsLine) {
    if (endsLine && pos == 1) {
      newParaBefore(content);
      return !Failed(rc);
    }
    if (!content.empty()) {
      const auto len = static_cast<int64_t>(text.size());
      // Padding counts as growth: text of length 3 written at position 6 with "xy" grows by two
      // blanks and two characters, 4 in all, to length 7.
      const int64_t grown = std::max<int64_t>(pos - 1, len) - len + int64_t(content.size());
      if (Failed(rc = Judge(size, p, 0, grown, len + grown))) return false;
      if (pos - 1 > len) text.resize(static_cast<size_t>(pos - 1), ' ');
      text.insert(static_cast<size_t>(pos - 1), content);
      size.Bytes += grown;
      if (p == size.Paras) size.LastEmpty = false;
      pos += static_cast<int32_t>(content.size());
    }
    // Mirrors SplitPara with trim and no indentation: at the start it adds an empty paragraph
    // before; elsewhere it adds two bytes less the trimmed blanks, and the text written into
    // becomes the tail.
    if (endsLine) {
      const auto len = static_cast<int32_t>(text.size());
      pos = std::clamp(pos, 1, len + 1);
      if (pos == 1) {
        newParaBefore({});
      } else {
        const int32_t blanks = pos <= len ? BlanksBefore(text, pos) : 0;
        if (Failed(rc = Judge(size, 0, 1, 2 - blanks, -1))) return false;
        const bool wasLast = p == size.Paras;
        ++size.Paras;
        size.Bytes += 2 - blanks;
        text.erase(0, static_cast<size_t>(pos - 1));
        if (wasLast) size.LastEmpty = text.empty();
        ++p;
      }
      pos = 1;
    }
    return !Failed(rc);
  };
  // A block with no line break, or one checked as plain characters, is a single step with no line
  // end.
  if (lines && !IsOneLine(s))
    ForEachBlockLine(s, step);
  else
    step(s, false);
  return rc;
}

TEditResult TParaList::InsertBlockLines(IParaListClient* editor, int32_t& para, int32_t& pos,
                                        std::string_view s) {
  TGroupScope group(*undo_);
  TUncheckedScope unchecked(unchecked_);
  TEditResult rc = ecOk;
  // A whole line that starts a paragraph goes in as its own paragraph before it; otherwise its
  // characters go in at pos and, when a line break follows, the paragraph is split there with
  // trailing blanks trimmed and no indentation.
  ForEachBlockLine(s, [&](std::string_view content, bool endsLine) {
    if (endsLine && pos == 1) {
      rc = InsertParaBefore(editor, para, content);
    } else {
      if (!content.empty()) {
        rc = InsertChars(editor, para, pos, content);
        if (!Failed(rc)) pos += static_cast<int32_t>(content.size());
      }
      if (!Failed(rc) && endsLine) {
        int32_t indent = 0;
        rc = SplitPara(editor, para, pos, 0, indent, true);
      }
    }
    if (!Failed(rc) && endsLine) {
      // After either kind of line end the cursor's text is in the next paragraph, at its start;
      // when a step fails, para and pos stay at the last step that worked.
      ++para;
      pos = 1;
    }
    return !Failed(rc);
  });
  return rc;
}

TEditResult TParaList::InsertBlock(IParaListClient* editor, int32_t& para, int32_t& pos,
                                   std::string_view s) {
  // Text with no line break is one InsertChars, with pos moved past it.
  if (IsOneLine(s)) {
    const TEditResult rc = InsertChars(editor, para, pos, s);
    if (!Failed(rc)) pos += static_cast<int32_t>(s.size());
    return rc;
  }
  if (Checked()) {
    // The whole block is judged before any step runs, as an insertion at an empty range.
    if (const TEditResult rc = CheckBlock({para, pos}, {para, pos}, s, true); Failed(rc)) return rc;
  }
  const int32_t startPara = para, startPos = pos;
  // Only memory can fail a step now; what went in before it stays.
  const TEditResult rc = InsertBlockLines(editor, para, pos, s);
  const int32_t first = ParaToLine(startPara, startPos).Line;
  changedFirstLine_ = first > 1 ? first - 1 : first;
  changedLastLine_ = kToEndOfText;
  return rc;
}

TEditResult TParaList::ReplaceRange(IParaListClient* editor, int32_t& para, int32_t& pos,
                                    int32_t para2, int32_t pos2, std::string_view s) {
  if (!Exists(para) || !Exists(para2)) return ecOk;
  // Across paragraphs the new text goes where the ends meet.
  if (para != para2) pos = std::min<int32_t>(pos, ParaLength(para) + 1);
  if (Checked()) {
    if (const TEditResult rc = CheckReplace({para, pos}, {para2, pos2}, s); Failed(rc)) return rc;
  }
  TGroupScope group(*undo_);
  TUncheckedScope unchecked(unchecked_);
  // CheckReplace judged the join with the whole replacement; the insertion goes where the
  // range began whatever the deletion met.
  if (para != para2 || pos2 > pos) static_cast<void>(DeleteRange(editor, para, pos, para2, pos2));
  // InsertBlock moves para and pos to the end of the inserted text, which is what the caller gets
  // back.
  return InsertBlock(editor, para, pos, s);
}

// --- Markers ---------------------------------------------------------------------------

void TParaList::PutMarker(int32_t index, int32_t para, int32_t pos) {
  // An index outside the marker table is ignored.
  if (index >= 0 && index < kMarkerCount) markers_[static_cast<size_t>(index)] = {para, pos};
}

void TParaList::PutMarkerAt(int32_t index, int32_t line, int32_t col) {
  if (index < 0 || index >= kMarkerCount) return;
  const TParaOfLine at = LineToPara(line);
  // A display line becomes a paragraph position by adding the column to the line's Offset: an
  // Offset of 40 and column 3 give position 43.
  markers_[static_cast<size_t>(index)] = {at.Para, at.Offset + col};
}

void TParaList::Notify(IParaListClient* editor, const TTextChange& change) {
  if (!notifyEnabled_) return;
  // Markers follow each change before the editor hears of it, and they move even when no editor is
  // given.
  for (TParaPos& m : markers_)
    MoveAcross(m, change, TInDeletedText::Unset);
  if (editor) editor->TextChanged(change);
}

}  // namespace zrv
