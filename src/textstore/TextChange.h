#pragma once
// What one change did to the text, as the store reports it, and how a position follows it.
//
// Markers and the editors' positions (caret, selection ends, top of a window) follow every
// change by the same arithmetic; they differ only in what becomes of a position inside text
// that went away, which the caller names.

#include <cstdint>

#include "StoreTypes.h"

namespace zrv {

enum class TChangeKind : uint8_t {
  CharsInserted,  // Count characters at (Para, Pos)
  CharsDeleted,   // Count characters from (Para, Pos)
  ParaInserted,   // Para split before Pos; the text from Pos goes to Para + 1 after Indent blanks
  ParaDeleted,    // paragraph Para went
  ParasJoined,    // Para + 1 appended to Para at Pos
};

struct TTextChange {
  TChangeKind Kind = TChangeKind::CharsInserted;
  int32_t Para = 0;
  int32_t Pos = 0;
  int32_t Count = 0;
  int32_t Indent = 0;

  static constexpr TTextChange CharsInserted(int32_t para, int32_t pos, int32_t count) {
    return {TChangeKind::CharsInserted, para, pos, count, 0};
  }
  static constexpr TTextChange CharsDeleted(int32_t para, int32_t pos, int32_t count) {
    return {TChangeKind::CharsDeleted, para, pos, count, 0};
  }
  // Inserting a whole paragraph before `para` is a split of `para` at 1 without indent.
  static constexpr TTextChange ParaInserted(int32_t para, int32_t pos, int32_t indent) {
    return {TChangeKind::ParaInserted, para, pos, 0, indent};
  }
  static constexpr TTextChange ParaDeleted(int32_t para) {
    return {TChangeKind::ParaDeleted, para, 0, 0, 0};
  }
  static constexpr TTextChange ParasJoined(int32_t para, int32_t pos) {
    return {TChangeKind::ParasJoined, para, pos, 0, 0};
  }

  friend bool operator==(const TTextChange&, const TTextChange&) = default;
};

// What becomes of a position inside deleted characters or in a deleted paragraph. A marker
// pointed at text that is gone and is unset; a caret has to stay somewhere, and stays where
// the text went: at the first character after the deleted ones, or at the start of the
// paragraph that took the deleted one's place.
enum class TInDeletedText : uint8_t { Unset, ToDeletionPoint };

// Moves `p` so that it stays on the same character across `change`. An unset position
// (Para 0) stays unset, as changes name paragraphs from 1.
void MoveAcross(TParaPos& p, const TTextChange& change, TInDeletedText inDeleted);

// For a position that must stay in the text (caret, selection end, top of a window): moves
// it as MoveAcross with ToDeletionPoint and, when the deleted paragraph was the last one,
// onto the text's last paragraph; `paraCount` is the number of paragraphs after the change.
void MoveCaretAcross(TParaPos& p, const TTextChange& change, int32_t paraCount);

}  // namespace zrv
