// TParaList: compound edits, markers and the change reports.
#include "ParaList.h"

#include <algorithm>
#include <string>

namespace zrv {

namespace {

// One undo group around a compound edit (groups nest: only the outermost counts).
class TGroupScope {
 public:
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
  explicit TQuietScope(bool& enabled) : enabled_(enabled) { enabled_ = false; }
  ~TQuietScope() { enabled_ = true; }
  TQuietScope(const TQuietScope&) = delete;
  TQuietScope& operator=(const TQuietScope&) = delete;

 private:
  bool& enabled_;
};

std::string Indentation(int32_t width, int32_t tabSize) {
  if (tabSize <= 0) return std::string(static_cast<size_t>(width), ' ');
  return std::string(static_cast<size_t>(width / tabSize), '\t') +
         std::string(static_cast<size_t>(width % tabSize), ' ');
}

}  // namespace

uint16_t TParaList::SplitPara(IParaListClient* editor, int32_t para, int32_t pos,
                              int32_t indentTabSize, int32_t& indent, bool trim) {
  if (!Exists(para)) return 0;
  const int32_t len = Node(para).TextLen();
  pos = std::clamp(pos, 1, len + 1);
  if (pos == 1) {
    indent = 0;
    return InsertParaBefore(editor, para, {});
  }
  TGroupScope group(*undo_);
  if (Recording()) undo_->AddRecord(ukPosition, modified_, para, pos, {});
  {
    TQuietScope quiet(notifyEnabled_);
    const std::string_view tail = Node(para).Text().substr(static_cast<size_t>(pos - 1));
    if (const uint16_t rc = InsertParaAfter(editor, para, tail)) return rc;
    if (pos <= len) {
      const int32_t blanks = trim ? Node(para).CountBlanksBefore(pos) : 0;
      DeleteChars(editor, para, pos - blanks, len - (pos - blanks) + 1);
    }
    if (indent > 0) {
      const std::string chars = Indentation(indent, indentTabSize);
      indent = static_cast<int32_t>(chars.size());
      if (InsertChars(editor, para + 1, 1, chars) != 0) indent = 0;
    } else {
      indent = 0;
    }
    if (Recording()) undo_->AddRecord(ukPosition, modified_, para + 1, indent + 1, {});
  }
  NotifyParaInserted(editor, para, pos, indent);
  return 0;
}

uint16_t TParaList::JoinParas(IParaListClient* editor, int32_t para, int32_t pos) {
  if (!Exists(para) || para == ParaCount()) return 0;
  pos = std::max(pos, 1);
  TGroupScope group(*undo_);
  const int32_t len = Node(para).TextLen();
  if (pos == 1 && len == 0) {
    {
      TQuietScope quiet(notifyEnabled_);
      DeletePara(editor, para);
    }
    NotifyParasJoined(editor, para, 1);
    return 0;
  }
  const int32_t n = Node(para + 1).TextLen();
  if (CheckLimits(para, 0, int64_t{n} + (pos - 1 - len)) != 0) return ecJoinTooLong;
  uint16_t rc = 0;
  {
    TQuietScope quiet(notifyEnabled_);
    if (n > 0) rc = InsertChars(editor, para, pos, Node(para + 1).Text());
    if (rc == 0) DeletePara(editor, para + 1);
  }
  if (Recording()) undo_->AddRecord(ukPosition, modified_, para, pos, {});
  if (rc != 0) return ecJoinTooLong;
  NotifyParasJoined(editor, para, pos);
  return 0;
}

void TParaList::DeleteRange(IParaListClient* editor, int32_t para1, int32_t pos1, int32_t para2,
                            int32_t pos2) {
  TGroupScope group(*undo_);
  if (para1 == para2) {
    // Within one paragraph the range is a plain deletion.
    DeleteChars(editor, para1, pos1, pos2 - pos1);
    return;
  }
  if (pos1 == 1 && pos2 == 1) {
    for (int32_t i = para1; i < para2; ++i) DeletePara(editor, para1);
    return;
  }
  const int32_t len1 = ParaLength(para1);
  if (pos1 <= len1) DeleteChars(editor, para1, pos1, len1 - pos1 + 1);
  if (pos2 > 1) DeleteChars(editor, para2, 1, pos2 - 1);
  for (int32_t i = para1 + 1; i < para2; ++i) DeletePara(editor, para1 + 1);
  JoinParas(editor, para1, ParaLength(para1) + 1);
}

uint16_t TParaList::InsertBlock(IParaListClient* editor, int32_t& para, int32_t& pos,
                                std::string_view s) {
  auto contentOf = [](std::string_view segment) {
    size_t n = segment.size();
    while (n > 0 && (segment[n - 1] == '\r' || segment[n - 1] == '\n')) --n;
    return segment.substr(0, n);
  };
  if (s.find('\n') == std::string_view::npos && contentOf(s).size() == s.size()) {
    const uint16_t rc = InsertChars(editor, para, pos, s);
    if (rc == 0) pos += static_cast<int32_t>(s.size());
    return rc;
  }
  const int32_t startPara = para, startPos = pos;
  uint16_t rc = 0;
  {
    TGroupScope group(*undo_);
    size_t i = 0;
    while (rc == 0 && i < s.size()) {
      const size_t lf = s.find('\n', i);
      const size_t end = lf == std::string_view::npos ? s.size() : lf + 1;
      const std::string_view segment = s.substr(i, end - i);
      const std::string_view content = contentOf(segment);
      const bool endsLine = content.size() < segment.size();
      if (endsLine && pos == 1) {
        rc = InsertParaBefore(editor, para, content);
      } else {
        if (!content.empty()) {
          rc = InsertChars(editor, para, pos, content);
          if (rc == 0) pos += static_cast<int32_t>(content.size());
        }
        if (rc == 0 && endsLine) {
          int32_t indent = 0;
          rc = SplitPara(editor, para, pos, 0, indent, true);
        }
      }
      if (rc == 0 && endsLine) {
        ++para;
        pos = 1;
      }
      i = end;
    }
  }
  const int32_t first = ParaToLine(startPara, startPos).Line;
  changedFirstLine_ = first > 1 ? first - 1 : first;
  changedLastLine_ = kToEndOfText;
  return rc;
}

// --- Markers ---------------------------------------------------------------------------

void TParaList::PutMarker(int32_t index, int32_t para, int32_t pos) {
  if (index >= 0 && index < kMarkerCount) markers_[static_cast<size_t>(index)] = {para, pos};
}

void TParaList::PutMarkerAt(int32_t index, int32_t line, int32_t col) {
  if (index < 0 || index >= kMarkerCount) return;
  const TParaOfLine at = LineToPara(line);
  markers_[static_cast<size_t>(index)] = {at.Para, at.Offset + col};
}

void TParaList::AdjustForParaDeleted(TParaPos& p, int32_t para) const {
  if (p.Para == para) p.Pos = 1;
  else if (p.Para > para) --p.Para;
  p.Para = std::min(p.Para, ParaCount());
}

void TParaList::AdjustForCharsDeleted(TParaPos& p, int32_t para, int32_t pos, int32_t count) {
  if (p.Para != para || p.Pos < pos) return;
  p.Pos = p.Pos < pos + count ? pos : p.Pos - count;
}

void TParaList::NotifyParaDeleted(IParaListClient* editor, int32_t para) {
  if (!notifyEnabled_) return;
  for (TParaPos& m : markers_) {
    if (m.Para == para) m = {};
    else if (m.Para > para) --m.Para;
  }
  if (editor) editor->ParaDeleted(para);
}

void TParaList::NotifyCharsDeleted(IParaListClient* editor, int32_t para, int32_t pos,
                                   int32_t count) {
  if (!notifyEnabled_) return;
  for (TParaPos& m : markers_) {
    if (m.Para != para || m.Pos < pos) continue;
    if (m.Pos < pos + count) m = {};
    else m.Pos -= count;
  }
  if (editor) editor->CharsDeleted(para, pos, count);
}

void TParaList::NotifyParaInserted(IParaListClient* editor, int32_t para, int32_t pos,
                                   int32_t indent) {
  if (!notifyEnabled_) return;
  for (TParaPos& m : markers_) {
    if (m.Para > para) ++m.Para;
    else if (m.Para == para && m.Pos >= pos) m = {para + 1, m.Pos - pos + 1 + indent};
  }
  if (editor) editor->ParaInserted(para, pos, indent);
}

void TParaList::NotifyCharsInserted(IParaListClient* editor, int32_t para, int32_t pos,
                                    int32_t count) {
  if (!notifyEnabled_) return;
  for (TParaPos& m : markers_)
    if (m.Para == para && m.Pos >= pos) m.Pos += count;
  if (editor) editor->CharsInserted(para, pos, count);
}

void TParaList::NotifyParasJoined(IParaListClient* editor, int32_t para, int32_t pos) {
  if (!notifyEnabled_) return;
  for (TParaPos& m : markers_) {
    if (m.Para == para + 1) m = {para, m.Pos + pos - 1};
    else if (m.Para > para + 1) --m.Para;
  }
  if (editor) editor->ParasJoined(para, pos);
}

}  // namespace zrv
