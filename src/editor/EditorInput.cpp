// TQelCustomEditor: what the keyboard and the mouse do to the editor.
//
// Keys go through the controller's command processor and then the command switch; what
// neither uses falls back to Tab and Enter. Characters are inserted as ccInsertChar, unless
// the key that typed them belongs to a command sequence.
// The mouse places the caret, drags a selection (the window repeats the last pointer
// position while the button is held outside, so that a drag there scrolls on), selects
// words and paragraphs on double clicks, and whole lines in the left margin.
// The window's questions (page steps, the caret's line for an input method, the selection
// it offers other programs) are answered here too.
#include <algorithm>
#include <string>
#include <string_view>

#include "QelCmd.h"
#include "QelEdit.h"
#include "ParaList.h"

namespace zrv {

namespace {

bool ShiftHeld() {
  const IKeyboard* keyboard = Services().Keyboard;
  return keyboard != nullptr && keyboard->ShiftDown();
}

// The editor pastes from "the clipboard"; for a paste at a point that is the source the
// window names, for as long as this object lives.
class TPasteSource {
 public:
  explicit TPasteSource(IClipboard& source) : previous_(Services().Clipboard) {
    Services().Clipboard = &source;
  }
  ~TPasteSource() { Services().Clipboard = previous_; }
  TPasteSource(const TPasteSource&) = delete;
  TPasteSource& operator=(const TPasteSource&) = delete;

 private:
  IClipboard* previous_;
};

}  // namespace

// --- The window ----------------------------------------------------------------------------

void TQelCustomEditor::DetachFrom(IControlHost& host) {
  if (Host() == &host) DestroyWindow();
}

int32_t TQelCustomEditor::PageStep(TScrollBarKind bar) const {
  if (bar == sbHorizontal) return visibleColumns_;
  return visibleRows_ / std::max(1, vertScrollScale_);
}

TCaretLine TQelCustomEditor::CaretLine() const {
  return {GetLine(caretLine_), std::clamp(caretCol_ - 1, 0, LineLength(caretLine_))};
}

TSelectionEnds TQelCustomEditor::SelectionEnds() const {
  TSelectionEnds ends;
  ends.Held = GetSelection(ends.Line1, ends.Col1, ends.Line2, ends.Col2);
  return ends;
}

// --- Keyboard ------------------------------------------------------------------------------

bool TQelCustomEditor::KeyDown(uint16_t virtualKey) {
  TQelController* controller = Controller();
  if (controller == nullptr) return false;
  TQelCommandProcessor& processor = controller->EntryCommands();
  const bool secondKey = processor.State() == TProcessorState::AwaitingSecondKey;
  const uint16_t command = processor.Translate({virtualKey});
  // The character of a key that begins a sequence, or completes one, is part of the
  // sequence: it is never typed, whether this editor carries out the command or not
  // (Ctrl+Q L types no "l"). Only a sequence that fails passes its key on as typing.
  suppressNextChar_ = command == ccSequencePending || (secondKey && command != ccSequenceFailed);
  if (ExecuteCommand(command, static_cast<uint8_t>(virtualKey))) return true;

  if (virtualKey == vkTab && wantTab_) {
    TabKey(ShiftHeld());
    return true;
  }
  if (virtualKey == vkReturn && wantEnter_) {
    NewLine({.Split = insertMode_ && !ReadOnly(), .CaretFollows = true});
    return true;
  }
  return false;
}

bool TQelCustomEditor::SysKeyDown(uint16_t virtualKey) {
  TQelController* controller = Controller();
  if (controller == nullptr) return false;
  const uint16_t command = controller->EntryCommands().Translate({virtualKey});
  if (command != ccNone) ExecuteCommand(command, static_cast<uint8_t>(virtualKey));
  // Never used up: the platform's own meaning of the key (menu access) follows.
  return false;
}

void TQelCustomEditor::CharTyped(uint8_t character) {
  if (suppressNextChar_) return;
  // Tab and Enter reach the text through commands or the key-down fallbacks only.
  if (character >= 32) ExecuteCommand(ccInsertChar, character);
}

void TQelCustomEditor::CharRefused(char32_t character) {
  if (suppressNextChar_) return;
  if (HandleAllocated()) Host()->Beep();
  if (OnCharRefused) OnCharRefused(*this, character);
}

bool TQelCustomEditor::ClaimsKey(uint16_t virtualKey) const {
  const TQelController* controller = Controller();
  return controller != nullptr && controller->EntryCommands().Claims(virtualKey);
}

std::string TQelCustomEditor::SelectedText() const {
  std::string text;
  if (!HasSelection()) return text;
  for (int32_t p = selStart_.Para; p <= selEnd_.Para; ++p) {
    const std::string_view para = store_->ParaText(p);
    const auto from = static_cast<size_t>(p == selStart_.Para ? selStart_.Pos - 1 : 0);
    if (p == selEnd_.Para) {
      text.append(para.substr(from, static_cast<size_t>(selEnd_.Pos - 1) - from));
    } else {
      text.append(para.substr(from));
      text.append("\r\n");
    }
  }
  return text;
}

// --- Mouse ---------------------------------------------------------------------------------

void TQelCustomEditor::PasteAt(TPoint at, IClipboard& source) {
  int32_t line = 1;
  int32_t col = 1;
  PositionFromMouse(at, line, col);
  // The text goes where the pointer is, not over the selection.
  MoveCaretTo(line, col, false);
  const TPasteSource paste(source);
  PasteFromClipboard();
}

void TQelCustomEditor::CursorRequested(TPoint at) {
  inMargin_ = false;
  if (!HandleAllocated()) return;
  if (ClientRect().Contains(at) && at.X <= TextLeft()) {
    Host()->SetCursor(ckMarginArrow);
    inMargin_ = true;
    return;
  }
  Host()->SetCursor(ckIBeam);
}

void TQelCustomEditor::MouseDown(TPoint at) {
  if (!HandleAllocated()) return;
  if (!Host()->HasFocus()) Host()->TakeFocus();
  if (TextLength() == 0) return;
  Host()->CaptureMouse();
  mouseCaptured_ = true;

  const bool shift = ShiftHeld();
  drag_ = {};
  drag_.MarginMode = inMargin_;
  drag_.Extend = shift;
  if (drag_.MarginMode) {
    int32_t line = 1;
    int32_t col = 1;
    PositionFromMouse(at, line, col);
    if (shift) {
      int32_t l1 = caretLine_, c1 = caretCol_, l2 = caretLine_, c2 = caretCol_;
      GetSelection(l1, c1, l2, c2);
      drag_.AnchorLine = line < l1 ? l2 : l1;
      drag_.AnchorCol = line < l1 ? c2 : c1;
    } else {
      drag_.AnchorLine = line;
      drag_.AnchorCol = 1;
    }
  }
  DragStep(at);
  drag_.Extend = true;  // every later step extends
}

void TQelCustomEditor::MouseMove(TPoint at) {
  if (mouseCaptured_) DragStep(at);
}

void TQelCustomEditor::MouseUp(TPoint /*at*/) {
  EndDrag();
}

void TQelCustomEditor::EndDrag() {
  if (!mouseCaptured_) return;
  mouseCaptured_ = false;
  if (HandleAllocated()) Host()->ReleaseMouse();
}

void TQelCustomEditor::DragStep(TPoint at) {
  int32_t line = 1;
  int32_t col = 1;
  PositionFromMouse(at, line, col);
  if (line == drag_.LastLine && (drag_.MarginMode || col == drag_.LastCol)) return;
  if (drag_.MarginMode) {
    SelectWholeLinesTo(line, at.Y < 0);
  } else {
    MoveCaretTo(line, col, drag_.Extend);
    if (HandleAllocated()) Host()->UpdateNow();
  }
  drag_.LastLine = line;
  drag_.LastCol = col;
}

void TQelCustomEditor::SelectWholeLinesTo(int32_t line, bool pointerAbove) {
  // Scrolling a whole-line selection would paint twice; the window is drawn once instead.
  const bool shown = line >= topLine_ && line < topLine_ + visibleRows_;
  if (!shown) Host()->SetRedraw(false);
  if (line < drag_.AnchorLine || pointerAbove)
    SetSelection(line, 1, drag_.AnchorLine, drag_.AnchorCol, false);
  else if (line < LineCount())
    SetSelection(drag_.AnchorLine, drag_.AnchorCol, line + 1, 1, true);
  else
    SetSelection(drag_.AnchorLine, drag_.AnchorCol, line, LineLength(line) + 1, true);
  if (!shown) {
    Host()->SetRedraw(true);
    repaintPending_ = false;
    InvalidateAll(true);
  }
}

void TQelCustomEditor::DoubleClick(TPoint at) {
  if (!HandleAllocated()) return;
  const bool shift = ShiftHeld();
  int32_t line = 1;
  int32_t col = 1;
  PositionFromMouse(at, line, col);
  if (inMargin_)
    DoubleClickMargin(line, shift);
  else
    DoubleClickText(line, col, shift);
}

void TQelCustomEditor::DoubleClickMargin(int32_t line, bool shift) {
  const int32_t para = store_->LineToPara(line).Para;
  const TParaPos first{para, 1};
  const TParaPos afterLast{para, store_->ParaLength(para) + 1};
  const bool insidePara = selStart_.Para == para && selEnd_.Para == para;
  if (!shift || insidePara) {
    SelectParaRange(first, afterLast, true);
  } else if (para <= selStart_.Para) {
    SelectParaRange(first, selEnd_, false);
  } else {
    // A paragraph after the selection: the selection runs on to the end of its text, as a
    // plain double click there would select it (its line break stays out).
    SelectParaRange(selStart_, afterLast, true);
  }
}

void TQelCustomEditor::DoubleClickText(int32_t line, int32_t col, bool shift) {
  const TParaOfLine start = store_->LineToPara(line);
  const std::string_view t = store_->ParaText(start.Para);
  const auto m = static_cast<int32_t>(t.size());
  const int32_t s0 = start.Offset;
  // Text positions count from 1, as columns do.
  const auto delimiterAt = [&](int32_t k) { return IsWordDelimiter(t[k - 1]); };

  int32_t k = std::max(std::min(col, LineLength(line)) + s0, s0 + 1);
  if (k > 1 && m > 0) {
    k = std::min(k, m);
    // Clicking on delimiters selects the word before them.
    while (k > 0 && delimiterAt(k))
      --k;
    while (k > 0 && !delimiterAt(k))
      --k;
    ++k;
  }
  const int32_t wordStart = k;
  int32_t wordEnd = wordStart;
  while (wordEnd <= m && !delimiterAt(wordEnd))
    ++wordEnd;
  while (wordEnd <= m && (t[wordEnd - 1] == ' ' || t[wordEnd - 1] == '\t'))
    ++wordEnd;

  const int32_t startCol = wordStart - s0;
  const int32_t endCol = wordEnd - s0;
  if (!shift) {
    SetSelection(line, startCol, line, endCol, true);
    return;
  }
  const bool selectionFirst = selStartLine_.Line < line ||
                              (selStartLine_.Line == line && selStartLine_.Col < startCol);
  if (selectionFirst)
    SetSelection(selStartLine_.Line, selStartLine_.Col, line, endCol, true);
  else
    SetSelection(line, startCol, selEndLine_.Line, selEndLine_.Col, false);
}

}  // namespace zrv
