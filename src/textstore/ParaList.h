#pragma once
// The whole text: paragraphs, their display lines, counts, limits, markers and undo.
//
// Paragraph nodes sit in one gap array in text order, so paragraph n is found in O(1) and
// changes near the previous change move the gap only a little. Without word wrap a
// paragraph is a display line; with it, a line index over blocks of paragraphs finds a
// display line in O(log n).
//
// Every change goes through the operations here. Each one checks the limits, changes a
// node, records the change for undo (unless undo or redo is replaying), keeps the counts
// and the changed-line range, moves the markers and reports to the editor that made it.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "DetachedParas.h"
#include "GapArray.h"
#include "LineIndex.h"
#include "ParaListClient.h"
#include "ParaNode.h"
#include "StoreGeometry.h"
#include "StoreTypes.h"
#include "TextAllocator.h"
#include "TextChange.h"
#include "UndoBuffer.h"
#include "WidthCensus.h"

namespace zrv {

// A display line as FindLine returns it.
struct TLineInfo {
  const TParaNode* Node = nullptr;
  std::string_view Text;  // the line's characters
  int32_t Para = 0;       // paragraph holding the line
  int32_t Index = 0;      // 1-based line index within the paragraph
};

class TParaList {
 public:
  static constexpr uint16_t kDefaultUndoBufferSize = 8192;

  TParaList(IParaListClient* owner, bool wordWrap, size_t undoBufferSize = kDefaultUndoBufferSize,
            const TStoreGeometry& geometry = {});
  ~TParaList();
  TParaList(const TParaList&) = delete;
  TParaList& operator=(const TParaList&) = delete;

  // --- Queries -----------------------------------------------------------------------
  int32_t ParaCount() const { return paras_.Size(); }
  int32_t LineCount() const { return wordWrap_ ? lines_.TotalLines() : ParaCount(); }
  int32_t TotalBytes() const { return totalBytes_; }
  // What the text's non-ASCII characters add when it is written as UTF-8 (Utf8Growth of
  // every paragraph), kept with every change so that the saved size costs nothing to tell.
  int64_t Utf8GrowthOfText() const { return utf8Growth_; }
  bool Modified() const { return modified_; }
  int32_t ChangedFirstLine() const { return changedFirstLine_; }
  int32_t ChangedLastLine() const { return changedLastLine_; }
  IParaListClient* Owner() const { return owner_; }

  // The node of paragraph `para`, or null when there is none. Valid until the next change.
  // Inline: search and the editor walk paragraphs by number in tight loops.
  const TParaNode* FindPara(int32_t para) const { return Exists(para) ? &Node(para) : nullptr; }
  std::string_view ParaText(int32_t para) const {
    return Exists(para) ? Node(para).Text() : std::string_view();
  }
  uint16_t ParaLength(int32_t para) const { return Exists(para) ? Node(para).TextLen() : 0; }
  // Display line `line` (1..LineCount); an empty result (Node null) out of range.
  TLineInfo FindLine(int32_t line) const;
  uint16_t LineLength(int32_t line) const;
  // First display line of paragraph `para` (1..ParaCount).
  int32_t FirstLineOf(int32_t para) const {
    return wordWrap_ ? lines_.StartOf(para - 1) + 1 : para;
  }

  // --- Reading nodes in bulk ----------------------------------------------------------
  // The nodes that lie next to each other in memory around paragraph `para`
  // (1..ParaCount): Nodes[k] is paragraph FirstPara + k. For scans over many paragraphs,
  // which read only Text() and TextLen(). Valid until the next change.
  struct TNodeRun {
    std::span<const TParaNode> Nodes;
    int32_t FirstPara = 0;
  };
  TNodeRun NodeRunOf(int32_t para) const {
    int32_t first = 0;
    const std::span<const TParaNode> nodes = paras_.RunOf(para - 1, first);
    return {nodes, first + 1};
  }

  // --- Positions and columns ---------------------------------------------------------
  TLineOfPara ParaToLine(int32_t para, int32_t pos) const;
  TParaOfLine LineToPara(int32_t line) const;
  int32_t PosToColumn(std::string_view line, int32_t pos) const;
  int32_t ColumnToPos(std::string_view line, int32_t col) const;
  int32_t LineDisplayWidth(int32_t line) const;
  // Display columns of the widest paragraph (at the present tab size).
  int32_t WidestPara() const { return widths_.Widest(); }

  // --- Settings ----------------------------------------------------------------------
  bool WordWrap() const { return wordWrap_; }
  int32_t WrapColumn() const { return wrapColumn_; }
  int32_t TabSize() const { return tabSize_; }
  int32_t WrapWidth() const { return wordWrap_ ? wrapColumn_ : kNoWrapWidth; }
  void SetWordWrap(bool value);
  void SetWrapColumn(int32_t value);
  void SetTabSize(int32_t value);
  int32_t ParaLimit() const { return paraLimit_; }
  int32_t ByteLimit() const { return byteLimit_; }
  int32_t ParaLengthLimit() const { return paraLengthLimit_; }
  void SetParaLimit(int32_t value) { paraLimit_ = value; }
  void SetByteLimit(int32_t value) { byteLimit_ = value; }
  void SetParaLengthLimit(int32_t value) { paraLengthLimit_ = value; }
  // Replaces the undo history by an empty one of `size` bytes (or less, when memory is short).
  void SetUndoBufferSize(uint16_t size) { SetUndoHistoryBytes(size); }
  // The same for a history of any size up to TUndoBuffer::kMaxSize.
  void SetUndoHistoryBytes(size_t size);
  // No fewer bytes of history than ReplaceRange(from, to, s) writes, and not many more, so
  // that a change too large for the history can be told before it is made: whole lines are
  // counted exactly, the two ends as if whole paragraphs went into the history.
  int64_t HistoryBytesOfReplace(TParaPos from, TParaPos to, std::string_view s) const;
  const TUndoBuffer& UndoBuffer() const { return *undo_; }
  TUndoBuffer& UndoBuffer() { return *undo_; }
  bool NotifyEnabled() const { return notifyEnabled_; }

  // Clears the modified state (after saving) or sets it. Either way every step of the
  // history is marked as a change: undoing past a save shows the text modified again, and a
  // text set modified by hand (its line ends or encoding changed, which undo does not take
  // back) stays modified whatever is undone.
  void SetModified(bool value);

  // Caps the memory the text may take (nodes' text and line arrays).
  void SetMemoryLimit(size_t bytes) { alloc_.SetLimit(bytes); }

  // --- Primitive changes (ecOk, or what refused the change) ---------------------------
  // Whether `newParas` new paragraphs, or `newBytes` more characters in paragraph `para`,
  // stay within the limits. A change that does not grow the text is never refused for its
  // size in bytes.
  TEditResult CheckLimits(int32_t para, int32_t newParas, int64_t newBytes) const;
  // Loading: adds a paragraph before the last one; no undo, no report, Modified unchanged.
  TEditResult AppendPara(std::string_view s, bool trim);
  // Loading: gives paragraph `para` the text `s`, no longer than its present one (a load
  // that decodes what it read); no undo, no report, Modified unchanged.
  void ReplaceLoadedPara(int32_t para, std::string_view s);
  TEditResult InsertParaBefore(IParaListClient* editor, int32_t para, std::string_view s);
  TEditResult InsertParaAfter(IParaListClient* editor, int32_t para, std::string_view s);
  void DeletePara(IParaListClient* editor, int32_t para);
  TEditResult InsertChars(IParaListClient* editor, int32_t para, int32_t pos, std::string_view s);
  void DeleteChars(IParaListClient* editor, int32_t para, int32_t pos, int32_t count);
  TEditResult ReplaceChars(IParaListClient* editor, int32_t para, int32_t pos, int32_t oldLen,
                           std::string_view s);
  void RewrapAll();

  // --- Compound changes, each one undo group ------------------------------------------
  // Each is judged against the limits as a whole before any of it is done: one that would
  // break a limit is refused with its code and leaves the text, the history and the views
  // as they were.
  // SplitPara leaves the new paragraph's indentation out (indent 0) when that alone would
  // break a limit.
  TEditResult SplitPara(IParaListClient* editor, int32_t para, int32_t pos, int32_t indentTabSize,
                        int32_t& indent, bool trim);
  // ecJoinTooLong for a join the limits refuse.
  TEditResult JoinParas(IParaListClient* editor, int32_t para, int32_t pos);
  // ecJoinTooLong when the two ends that remain could not be joined.
  TEditResult DeleteRange(IParaListClient* editor, int32_t para1, int32_t pos1, int32_t para2,
                          int32_t pos2);
  // Inserts `s` at (para, pos), a line feed (with the carriage returns before it) ending a
  // paragraph; (para, pos) receives the place after the inserted text.
  TEditResult InsertBlock(IParaListClient* editor, int32_t& para, int32_t& pos, std::string_view s);
  // Deletes the range from (para, pos) to (para2, pos2) as DeleteRange does and inserts `s`
  // there as InsertBlock does, judged as one change; (para, pos) receives the place after
  // the new text.
  TEditResult ReplaceRange(IParaListClient* editor, int32_t& para, int32_t& pos, int32_t para2,
                           int32_t pos2, std::string_view s);
  // What the limits say to deleting the range from `from` to `to` as DeleteRange does and
  // inserting `s` where it was: as InsertBlock reads it, or with `lines` false as
  // InsertChars puts it into one paragraph. For changes made in steps that must be taken
  // or refused whole.
  TEditResult CheckReplace(TParaPos from, TParaPos to, std::string_view s, bool lines = true) const;
  // The blanks of an indentation `width` columns wide: tabs as far as they reach (tabSize 0:
  // spaces only), then spaces.
  static std::string Indentation(int32_t width, int32_t tabSize);
  // Whether InsertBlock puts `s` into one paragraph: no line feed, no closing carriage return.
  static bool IsOneLine(std::string_view s);

  // --- Undo and redo -----------------------------------------------------------------
  // Replay one group; (para, pos) receives where the caret belongs. UndoGroup returns the
  // modified state the text had before the group.
  bool UndoGroup(IParaListClient* editor, int32_t& para, int32_t& pos);
  void RedoGroup(IParaListClient* editor, int32_t& para, int32_t& pos);

  // --- Markers -----------------------------------------------------------------------
  const std::array<TParaPos, kMarkerCount>& Markers() const { return markers_; }
  void PutMarker(int32_t index, int32_t para, int32_t pos);
  void PutMarkerAt(int32_t index, int32_t line, int32_t col);

  // --- Taking over a text read on the side (ParaListTextSwap.cpp) ----------------------
  // This list and `other` trade their texts: paragraphs, counts, markers, the modified
  // state and the memory behind them, in a few pointer swaps whatever the size. Both undo
  // histories are emptied (their records belong to the text they were made on). Each list
  // keeps its owner, settings and limits, and lays its new text out for them where the
  // other's differed. Nothing is reported: the owner shows the new text when it is ready.
  void SwapText(TParaList& other);

 private:
  TParaNode& Node(int32_t para) { return paras_[para - 1]; }
  const TParaNode& Node(int32_t para) const { return paras_[para - 1]; }
  // Nodes are not wrapped at all while word wrap is off, so that a paragraph longer than
  // the nominal wrap width (possible when the length limit is raised) still has one line.
  TWrapSettings Wrap() const { return {wordWrap_ ? wrapColumn_ : 0, tabSize_}; }
  bool Exists(int32_t para) const { return para >= 1 && para <= ParaCount(); }
  bool Recording() const { return !replaying_; }
  // Replays repeat what was allowed once; the inner steps of a compound change were judged
  // with the change as a whole.
  bool Checked() const { return !replaying_ && !unchecked_; }

  // What the limits look at: the number of paragraphs, the bytes, and whether the last
  // paragraph is empty (the empty line after the last line break does not count).
  struct TTextSize {
    int64_t Paras = 0;
    int64_t Bytes = 0;
    bool LastEmpty = false;
  };
  TTextSize Size() const;
  // The limits' verdict on a change of a text of `size`: `newParas` new paragraphs, the text
  // `byteGrowth` bytes larger, and paragraph `para` (0: none) now `newLength` characters long
  // (negative: no paragraph grows).
  TEditResult Judge(const TTextSize& size, int32_t para, int32_t newParas, int64_t byteGrowth,
                    int64_t newLength) const;
  TEditResult CheckNewPara(std::string_view s) const;
  // A join of paragraph `para` (`len` characters, in a text of `paras` paragraphs) with `n`
  // characters after `pad` blanks: the line break goes, so only the new length and the
  // paragraph limit may refuse it.
  TEditResult CheckJoin(int32_t paras, int32_t para, int32_t len, int32_t pad, int32_t n) const;
  // The join that closes DeleteRange.
  TEditResult CheckRangeJoin(int32_t para1, int32_t pos1, int32_t para2, int32_t pos2) const;
  // InsertBlock's steps worked out on the side, at `from` once the range up to `to` is gone:
  // the first limit a step would break.
  TEditResult CheckBlock(TParaPos from, TParaPos to, std::string_view s, bool lines) const;
  // The steps of InsertBlock, judged already.
  TEditResult InsertBlockLines(IParaListClient* editor, int32_t& para, int32_t& pos,
                               std::string_view s);

  // Puts a node into the text as paragraph `at` (1..ParaCount + 1) and reports it as
  // inserted at paragraph `reported`.
  void Link(const TParaNode& node, int32_t at, IParaListClient* editor, int32_t reported);
  // Takes paragraph `para` out of the text; the caller owns the node.
  TParaNode Unlink(IParaListClient* editor, int32_t para);
  // Counts, changed lines and report after a node of paragraph `para` changed.
  void AfterNodeChange(int32_t para, int32_t oldLines, TLineRange changed, int32_t byteDelta);
  void Relayout();
  int32_t WidthOf(const TParaNode& node) const;
  void CountWidths();

  void ReplayUndo(IParaListClient* editor, const TUndoRecord& r);
  void KeepInText(int32_t& para, int32_t& pos) const;
  void ReplayRedo(IParaListClient* editor, TUndoRecord& r, int32_t& para, int32_t& pos);

  // Moves the markers across `change` and reports it, only while notifications are enabled.
  void Notify(IParaListClient* editor, const TTextChange& change);

  // Declared first: everything below keeps memory from it.
  TTextAllocator alloc_;
  TDetachedParas detached_{alloc_};
  std::unique_ptr<TUndoBuffer> undo_;
  TGapArray<TParaNode> paras_;
  TLineIndex lines_;  // kept only while word wrap is on
  IParaListClient* owner_;

  int32_t totalBytes_ = 0;
  int64_t utf8Growth_ = 0;
  TWidthCensus widths_;
  int32_t paraLimit_ = kMaxInt32;
  int32_t byteLimit_ = kMaxInt32;
  int32_t paraLengthLimit_ = kDefaultParaLengthLimit;
  bool wordWrap_;
  int32_t wrapColumn_ = 80;
  int32_t tabSize_ = 8;
  bool modified_ = false;
  bool notifyEnabled_ = true;
  bool replaying_ = false;
  bool unchecked_ = false;
  int32_t changedFirstLine_ = 1;
  int32_t changedLastLine_ = 1;
  std::array<TParaPos, kMarkerCount> markers_{};
};

}  // namespace zrv
