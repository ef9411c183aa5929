// TQelCustomEditor: the command switch. Every key the command processor translates, and the
// Edit menu's Delete, arrive here as a command code; each code maps onto one of the caret,
// text, clipboard or bookmark operations, which update the caret, the view and the status
// themselves.
#include <algorithm>
#include <cstdint>

#include "QelCmd.h"
#include "QelEdit.h"
#include "ParaList.h"

namespace zrv {

namespace {

// The bookmark commands carry the digit key that completed them; '0'..'9' give 0..9, any
// other key an index above 9, which the bookmark operations ignore.
uint8_t MarkerIndex(uint8_t key) {
  return static_cast<uint8_t>(key - '0');
}

}  // namespace

bool TQelCustomEditor::ExecuteCommand(uint16_t command, uint8_t data) {
  if (command >= ccUserFirst) {
    DoUserCommand(command);
    return true;
  }
  // A page is the window less one row, so that one line stays in sight; a window of one
  // row (or none yet) moves by one line.
  const int32_t page = visibleRows_ > 1 ? visibleRows_ - 1 : 1;
  const bool caretVisible = caretLine_ >= topLine_ && caretLine_ <= topLine_ + visibleRows_ - 1;
  const bool readOnly = ReadOnly();

  switch (command) {
    // --- Caret movement ---------------------------------------------------------------
    case ccLeft:
      MoveLeft(false);
      break;
    case ccRight:
      MoveRight(false);
      break;
    case ccUp:
      MoveCaret(0, -1);
      break;
    case ccDown:
      MoveCaret(0, 1);
      break;
    case ccWordLeft:
      WordLeft(false);
      break;
    case ccWordRight:
      WordRight(false);
      break;
    case ccHome:
      MoveCaretTo(caretLine_, 1, false);
      break;
    case ccEnd:
      LineEnd(false);
      break;
    case ccPrevPage:
      MoveCaret(0, -page, {.KeepRow = true});
      break;
    case ccNextPage:
      MoveCaret(0, page, {.KeepRow = true});
      break;
    case ccFirstPage:
      MoveCaretTo(1, 1, false);
      break;
    case ccLastPage: {
      const int32_t last = LineCount();
      MoveCaretTo(last, LineLength(last) + 1, false);
      break;
    }
    case ccTopOfPage:
      if (caretVisible)
        MoveCaret(0, topLine_ - caretLine_);
      else
        SetTopLine(caretLine_);
      break;
    case ccBotOfPage:
      if (caretVisible)
        MoveCaret(0, topLine_ + visibleRows_ - 1 - caretLine_);
      else
        SetTopLine(std::max(1, caretLine_ - visibleRows_ + 1));
      break;

    // --- The same, extending the selection -----------------------------------------------
    case ccExtendLeft:
      MoveLeft(true);
      break;
    case ccExtendRight:
      MoveRight(true);
      break;
    case ccExtendUp:
      MoveCaret(0, -1, {.Extend = true});
      break;
    case ccExtendDown:
      MoveCaret(0, 1, {.Extend = true});
      break;
    case ccExtWordLeft:
      WordLeft(true);
      break;
    case ccExtWordRight:
      WordRight(true);
      break;
    case ccExtendHome:
      MoveCaretTo(caretLine_, 1, true);
      break;
    case ccExtendEnd:
      LineEnd(true);
      break;
    case ccExtendPgUp:
      MoveCaret(0, -page, {.Extend = true, .KeepRow = true});
      break;
    case ccExtendPgDn:
      MoveCaret(0, page, {.Extend = true, .KeepRow = true});
      break;
    case ccExtFirstPage:
      MoveCaretTo(1, 1, true);
      break;
    case ccExtLastPage: {
      const int32_t last = LineCount();
      MoveCaretTo(last, LineLength(last) + 1, true);
      break;
    }
    case ccExtTopOfPage:
      if (caretVisible) MoveCaret(0, topLine_ - caretLine_, {.Extend = true});
      break;
    case ccExtBotOfPage:
      if (caretVisible) MoveCaret(0, topLine_ + visibleRows_ - 1 - caretLine_, {.Extend = true});
      break;

    // --- The view --------------------------------------------------------------------------
    case ccScrollDown:
      ScrollBy(0, 1);
      break;
    case ccScrollUp:
      ScrollBy(0, -1);
      break;
    case ccIns:
      SetInsertMode(!InsertMode());
      break;

    // --- Text changes; a read-only text refuses them quietly ----------------------------------
    case ccInsertChar:
      if (!readOnly) InsertChar(static_cast<char>(data));
      break;
    case ccBack:
      // In a read-only text Backspace only moves the caret left.
      if (readOnly)
        MoveLeft(false);
      else
        Backspace();
      break;
    case ccDel:
      if (!readOnly) DeleteAtCaret();
      break;
    case ccDelWord:
      if (!readOnly) DeleteWord();
      break;
    case ccDelEol:
      if (!readOnly) DeleteToLineEnd();
      break;
    case ccDelLine:
      if (!readOnly) DeleteLine();
      break;
    case ccNewLine:
      // In overwrite mode, and in a read-only text, Enter only goes to the next paragraph.
      NewLine({.Split = !readOnly && InsertMode(), .CaretFollows = true});
      break;
    case ccTab:
      if (!readOnly) TabKey(false);
      break;
    case ccUndo:
      if (readOnly) {
        if (HandleAllocated()) Host()->Beep();
      } else {
        Undo();
      }
      break;
    case ccRedo:
      if (readOnly) {
        if (HandleAllocated()) Host()->Beep();
      } else {
        Redo();
      }
      break;

    // --- Clipboard -----------------------------------------------------------------------------
    case ccCopy:
      if (HasSelection()) CopyToClipboard();
      break;
    case ccCut:
      if (!readOnly) CutToClipboard();
      break;
    case ccPaste:
      if (!readOnly) PasteFromClipboard();
      break;

    // --- Bookmarks -------------------------------------------------------------------------------
    case ccSetMarker0:
    case ccSetMarker1:
    case ccSetMarker2:
    case ccSetMarker3:
    case ccSetMarker4:
    case ccSetMarker5:
    case ccSetMarker6:
    case ccSetMarker7:
    case ccSetMarker8:
    case ccSetMarker9:
      SetMarker(MarkerIndex(data));
      break;
    case ccGotoMarker0:
    case ccGotoMarker1:
    case ccGotoMarker2:
    case ccGotoMarker3:
    case ccGotoMarker4:
    case ccGotoMarker5:
    case ccGotoMarker6:
    case ccGotoMarker7:
    case ccGotoMarker8:
    case ccGotoMarker9:
      GotoMarker(MarkerIndex(data));
      break;

    case ccMatchBrace:
      GoToMatchingBrace(false);
      break;
    case ccExtMatchBrace:
      GoToMatchingBrace(true);
      break;

    // The command processor takes the key after this one literally; nothing to do here.
    case ccCtrlChar:
      break;

    // Left to the caller: the cell and sideways-page codes, date and time completion,
    // ccRestore, ccDelBol, ccInc/ccDec, unnamed codes and the processor's own codes.
    default:
      return false;
  }
  return true;
}

}  // namespace zrv
