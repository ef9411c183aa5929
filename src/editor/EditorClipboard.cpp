// TQelCustomEditor: copy, cut and paste through the system clipboard, and the ten
// bookmarks, which live in the store so that every editor of a ring shares them.
#include <optional>
#include <string>

#include "QelEdit.h"
#include "ParaList.h"
#include "QelErrors.h"
#include "SystemServices.h"

namespace zrv {

namespace {

// Clipboard text once had to fit a 64K block; the limit stays because users know it.
constexpr int64_t kMaxClipboardBytes = 65520;

}  // namespace

bool TQelCustomEditor::CopySelection() {
  if (!HasSelection()) return true;
  const TParaPos from = selStart_;
  const TParaPos to = selEnd_;
  // Count first, so that a selection that is too large is refused before anything is built.
  int64_t size = 0;
  for (int32_t p = from.Para; p <= to.Para && size <= kMaxClipboardBytes; ++p) {
    const int32_t s = p == from.Para ? from.Pos : 1;
    if (p == to.Para)
      size += to.Pos - s;
    else
      size += store_->ParaLength(p) - s + 1 + 2;
  }
  if (size > kMaxClipboardBytes) {
    DoError(ecRegionTooLarge);
    return false;
  }
  std::string text;
  text.reserve(static_cast<size_t>(size));
  for (int32_t p = from.Para; p <= to.Para; ++p) {
    const std::string_view para = store_->ParaText(p);
    const auto s = static_cast<size_t>(p == from.Para ? from.Pos - 1 : 0);
    if (p == to.Para) {
      text.append(para.substr(s, static_cast<size_t>(to.Pos - 1) - s));
    } else {
      text.append(para.substr(s));
      text.append("\r\n");
    }
  }
  IClipboard* clipboard = Services().Clipboard;
  if (clipboard == nullptr) return true;
  // Another program may hold the clipboard; the steps that follow then find it closed.
  clipboard->Open();
  clipboard->Empty();
  clipboard->SetText(text);
  clipboard->Close();
  return true;
}

void TQelCustomEditor::CopyToClipboard() {
  CopySelection();
}

void TQelCustomEditor::CutToClipboard() {
  // A copy that was refused (reported to OnError, which returns) keeps the selection: the
  // user would otherwise lose text believed to be on the clipboard.
  if (HasSelection() && !ReadOnly() &&
      ConfirmStepSize(store_->HistoryBytesOfReplace(selStart_, selEnd_, {})) && CopySelection()) {
    const TParaPos from = selStart_;
    const TParaPos to = selEnd_;
    // Ends too long to join keep the selection too; the clipboard has it all the same.
    if (const TEditResult code = store_->DeleteRange(this, from.Para, from.Pos, to.Para, to.Pos);
        Failed(code)) {
      DoError(code);
    } else {
      MoveCaretToParaPos(from);
      InvalidateAll(false);
    }
  }
  UpdateVertRange();
  ScrollBy(0, 0);
}

void TQelCustomEditor::PasteFromClipboard() {
  if (ReadOnly()) return;
  IClipboard* clipboard = Services().Clipboard;
  if (clipboard == nullptr) return;
  TEditResult code = ecOk;
  clipboard->Open();
  int32_t unmapped = 0;
  std::optional<std::string> text = clipboard->ReadText(unmapped);
  clipboard->Close();
  lastPasteUnmapped_ = unmapped;
  if (text) lastPasteUnmapped_ += AdaptPastedText(*text);
  // The text is not all there; the caller may say more.
  if (lastPasteUnmapped_ > 0 && HandleAllocated()) Host()->Beep();
  if (text && !text->empty()) {
    // Replacing the selection and inserting are one step of the history, and one change
    // for the limits: a paste they refuse leaves the selection in place.
    TParaPos at = CaretParaPos();
    TParaPos to = at;
    if (HasSelection()) {
      at = selStart_;
      to = selEnd_;
    }
    const std::string_view bytes(
        text->data(), text->find('\0') == std::string::npos ? text->size() : text->find('\0'));
    // A paste the user does not want without undo leaves everything as it was.
    const bool wanted = ConfirmStepSize(store_->HistoryBytesOfReplace(at, to, bytes));
    if (wanted) {
      const TUndoStep step(*this);
      code = store_->ReplaceRange(this, at.Para, at.Pos, to.Para, to.Pos, bytes);
    } else {
      lastPasteUnmapped_ = 0;
    }
    if (wanted && !Failed(code)) {
      MoveCaretToParaPos(at);
      InvalidateAll(false);
    }
  }
  DoError(code);
  UpdateVertRange();
  ScrollBy(0, 0);
  if (lastPasteUnmapped_ > 0 && OnPasteUnmapped) OnPasteUnmapped(*this, lastPasteUnmapped_);
}

int32_t TQelCustomEditor::AdaptPastedText(std::string&) {
  return 0;
}

void TQelCustomEditor::SetMarker(uint8_t index) {
  if (index >= kMarkerCount) return;
  const TParaPos at = CaretParaPos();
  store_->PutMarker(index, at.Para, at.Pos);
  InvalidateAll(false);
}

void TQelCustomEditor::SetMarkerAt(uint8_t index, int32_t line, int32_t col) {
  if (index >= kMarkerCount) return;
  if (line < 1 || line > LineCount() || col < 1) throw EInvalidLineOrCol();
  store_->PutMarkerAt(index, line, col);
  InvalidateAll(false);
}

void TQelCustomEditor::GotoMarker(uint8_t index) {
  if (index >= kMarkerCount) return;
  const TParaPos at = store_->Markers()[index];
  if (at.Para == 0 || at.Pos == 0) return;
  MoveCaretToParaPos(at);
}

}  // namespace zrv
