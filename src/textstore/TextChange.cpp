// How a position follows a change of the text.
#include "TextChange.h"

#include <algorithm>

namespace zrv {

namespace {

void MoveAcrossCharsDeleted(TParaPos& p, const TTextChange& c, TInDeletedText inDeleted) {
  // Positions before the deleted range, or in another paragraph, keep their place; those at or
  // after its end shift back by Count, e.g. deleting 3 from 5 moves 9 to 6.
  if (p.Para != c.Para || p.Pos < c.Pos) return;
  if (p.Pos >= c.Pos + c.Count)
    p.Pos -= c.Count;
  else if (inDeleted == TInDeletedText::Unset)
    p = {};
  else
    p.Pos = c.Pos;
}

void MoveAcrossParaDeleted(TParaPos& p, const TTextChange& c, TInDeletedText inDeleted) {
  if (p.Para > c.Para)
    --p.Para;
  else if (p.Para == c.Para && inDeleted == TInDeletedText::Unset)
    p = {};
  else if (p.Para == c.Para)
    p.Pos = 1;
}

}  // namespace

void MoveAcross(TParaPos& p, const TTextChange& c, TInDeletedText inDeleted) {
  switch (c.Kind) {
    case TChangeKind::CharsInserted:
      if (p.Para == c.Para && p.Pos >= c.Pos) p.Pos += c.Count;
      return;
    case TChangeKind::CharsDeleted:
      MoveAcrossCharsDeleted(p, c, inDeleted);
      return;
    case TChangeKind::ParaInserted:
      if (p.Para > c.Para)
        ++p.Para;
      else if (p.Para == c.Para && p.Pos >= c.Pos)
        p = {c.Para + 1, p.Pos - c.Pos + 1 + c.Indent};
      return;
    case TChangeKind::ParaDeleted:
      MoveAcrossParaDeleted(p, c, inDeleted);
      return;
    case TChangeKind::ParasJoined:
      // The joined paragraph's text follows Pos - 1 characters of Para, so its position 3 becomes
      // 3 + Pos - 1.
      if (p.Para == c.Para + 1)
        p = {c.Para, p.Pos + c.Pos - 1};
      else if (p.Para > c.Para + 1)
        --p.Para;
      return;
  }
}

void MoveCaretAcross(TParaPos& p, const TTextChange& change, int32_t paraCount) {
  MoveAcross(p, change, TInDeletedText::ToDeletionPoint);
  // Deleting the last paragraph leaves Para one past the end; clamping to paraCount puts it on the
  // new last paragraph.
  if (change.Kind == TChangeKind::ParaDeleted) p.Para = std::min(p.Para, paraCount);
}

}  // namespace zrv
