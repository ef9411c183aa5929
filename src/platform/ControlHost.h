#pragma once
// One editor window: what the editor asks of it (IControlHost) and what it tells the
// editor (IControlHostClient). Include Platform.h rather than this file.

#include <cstdint>
#include <string>

#include "Canvas.h"
#include "PlatformTypes.h"
#include "SystemServices.h"

namespace zrv {

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

// What the user did to a scroll bar. On the horizontal bar "up" is left and "down" right.
// scTrack comes while the thumb is dragged, scPosition when it is let go, scEndScroll
// after every action.
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll,
};

enum TCursorKind : uint8_t {
  ckArrow,
  ckIBeam,        // over the text
  ckMarginArrow,  // over the left margin, pointing up and to the right
  ckBusy,
};

// A message a window posts to itself, to be handled once the event loop comes round to it.
struct TPostedMessage {
  uint32_t Id = 0;
  int32_t Param1 = 0;
  int32_t Param2 = 0;
  friend bool operator==(const TPostedMessage&, const TPostedMessage&) = default;
};

class IControlHost;

// The line the caret is on, for an input method that reads the text around the caret.
struct TCaretLine {
  std::string Text;    // as stored: bytes of the 8-bit code page, tabs unexpanded
  int32_t Offset = 0;  // characters of Text before the caret
};

// Where the selection lies, as line and column of both ends; all 0 without a selection.
// Comparing two answers tells whether the selection changed in between.
struct TSelectionEnds {
  bool Held = false;
  int32_t Line1 = 0, Col1 = 0, Line2 = 0, Col2 = 0;
  friend bool operator==(const TSelectionEnds&, const TSelectionEnds&) = default;
};

// The editor's side of its window: the window calls these as things happen to it, and
// asks them what it needs to know. All calls come from the event loop (or from the host's
// own operations where a real window would react at once, such as taking the focus).
// Apart from Paint, a client that has no use for a call may leave it alone.
class IControlHostClient {
 public:
  virtual ~IControlHostClient() = default;

  // The window `host` was made for this client, which attaches itself to it
  // (IControlHost::SetClient), or raises when it cannot have a window: then the window is
  // not made either.
  virtual void AttachTo(IControlHost& host);
  // `host` is about to go. A client attached to it detaches, and calls it no more.
  virtual void DetachFrom(IControlHost& host);

  // Draw `clipBox` (client pixels, the same as canvas.ClipBox()). Whatever lies there now
  // is stale: the whole box has to be covered.
  virtual void Paint(ICanvas& canvas, const TRect& clipBox) = 0;
  // The client area has a new size; ClientRect() already gives it.
  virtual void Resized(int32_t /*width*/, int32_t /*height*/) {}
  // The user worked a scroll bar; `position` is the thumb's for scTrack and scPosition.
  virtual void ScrollRequest(TScrollBarKind /*bar*/, TScrollCode /*code*/, int32_t /*position*/) {}
  virtual void FocusGained() {}
  virtual void FocusLost() {}
  // A message posted with IControlHost::PostMessage has come round.
  virtual void MessagePosted(const TPostedMessage& /*message*/) {}

  // Keyboard input. Key codes are the classic virtual-key numbers; the modifiers are read
  // from the live keyboard state (Services().Keyboard). KeyDown and SysKeyDown (keys with
  // Alt, and F10) return true when they used the key, so the window does not pass it on.
  virtual bool KeyDown(uint16_t /*virtualKey*/) { return false; }
  virtual bool SysKeyDown(uint16_t /*virtualKey*/) { return false; }
  // A typed character, as a byte of the 8-bit code page.
  virtual void CharTyped(uint8_t /*character*/) {}
  // A typed character (a Unicode code point) that the 8-bit code page has no byte for.
  virtual void CharRefused(char32_t /*character*/) {}

  // The primary mouse button and the pointer, in client pixels.
  virtual void MouseDown(TPoint /*at*/) {}
  virtual void MouseUp(TPoint /*at*/) {}
  virtual void DoubleClick(TPoint /*at*/) {}
  virtual void MouseMove(TPoint /*at*/) {}
  // The pointer is over the window and the cursor is wanted: answer with SetCursor.
  virtual void CursorRequested(TPoint /*at*/) {}
  // The user pastes the text of `source` at `at` (X11's middle click): the caret goes
  // there, and the text goes in there rather than over the selection.
  virtual void PasteAt(TPoint /*at*/, IClipboard& /*source*/) {}

  // --- Dragging text ----------------------------------------------------------------------
  // Text dropped from another program goes in through PasteAt, with the dropped text as
  // the source.
  // Text is dragged over the window: the caret shows where a drop at `at` would put it,
  // while the selection stays as it is. False when the client takes no drop (read-only).
  virtual bool DragOver(TPoint /*at*/) { return false; }
  // The drag left the window or ended: the caret goes back to its place.
  virtual void DragLeft() {}
  // The client's own selection, dragged from this window, is dropped at `at`: it moves
  // there, or with `copy` a copy goes there, as one step of the undo history. A drop onto
  // the selection itself changes nothing. True when the text changed.
  virtual bool DropSelection(TPoint /*at*/, bool /*copy*/) { return false; }

  // --- Questions of the window; none changes anything -----------------------------------
  // How many positions of the bar's range the window shows at once (the bar's page step);
  // 0 when the client does not say.
  virtual int32_t PageStep(TScrollBarKind /*bar*/) const { return 0; }
  // Whether the key, with the modifiers held now, is one of the client's commands: the
  // window then keeps it from the application's shortcuts.
  virtual bool ClaimsKey(uint16_t /*virtualKey*/) const { return false; }
  // Whether Tab is the client's key; otherwise it moves the focus on.
  virtual bool TakesTab() const { return false; }
  // Whether the next typed character is swallowed (its key belongs to a key sequence), so
  // that the window does not complain about it either.
  virtual bool SuppressNextChar() const { return false; }
  // For an input method: the font the text is drawn in, and the caret's line.
  virtual TFontDesc TextFont() const { return {}; }
  virtual TCaretLine CaretLine() const { return {}; }
  // Cheap enough to ask after every event.
  virtual TSelectionEnds SelectionEnds() const { return {}; }
  // The selected text as the clipboard takes it (paragraphs ended by CR LF); empty without
  // a selection.
  virtual std::string SelectionText() const { return {}; }
  // Whether `at` lies on selected text, so that a press there may start dragging it.
  virtual bool SelectionContains(TPoint /*at*/) const { return false; }
};

// One editor window. Attaching a host to an editor is the creation of its window,
// detaching it the window's destruction; re-creating the window (new border or scroll
// bars) is a detach and an attach.
//
// The defaults below are those of a window that is never shown, so that a stand-in needs
// to override only what it is used for.
class IControlHost {
 public:
  virtual ~IControlHost() = default;

  // Who is told of paints, input and the rest; null detaches. A newly attached client has
  // a fresh window: no messages waiting for it, and the whole client area due for a paint.
  virtual void SetClient(IControlHostClient* /*client*/) {}

  // Whether the window has a one-pixel border around its client area.
  virtual void SetBorder(bool /*single*/) {}

  // The drawable area, with (0, 0) at its top-left corner; it excludes border and bars.
  virtual TRect ClientRect() const { return {}; }

  // Marks `rect` for painting at the next paint, without erasing it first.
  virtual void Invalidate(const TRect& /*rect*/) {}
  // Paints everything marked, before returning.
  virtual void UpdateNow() {}
  // Moves the pixels of `rect` by (dx, dy); what lands outside `clip` is dropped, and the
  // part of `rect` inside `clip` that nothing moved into is marked for painting.
  virtual void ScrollRect(const TRect& /*rect*/, int32_t /*dx*/, int32_t /*dy*/,
                          const TRect& /*clip*/) {}
  // While off, nothing is drawn on the screen; marked areas wait until it is on again.
  virtual void SetRedraw(bool /*on*/) {}

  // A scroll bar's range and thumb position. A range with min equal to max hides the bar,
  // any other range shows it; positions outside the range are moved into it. `redraw`
  // false leaves the bar's picture to a later change.
  virtual void SetScrollRange(TScrollBarKind /*bar*/, int32_t /*min*/, int32_t /*max*/,
                              bool /*redraw*/) {}
  virtual void SetScrollPos(TScrollBarKind /*bar*/, int32_t /*position*/, bool /*redraw*/) {}

  virtual bool HasFocus() const { return false; }
  // Asks for the keyboard focus; the client hears of it through FocusGained.
  virtual void TakeFocus() {}

  // Queues `message` for this window's client; it arrives through MessagePosted once the
  // event loop gets to it, never during this call.
  virtual void PostMessage(const TPostedMessage& /*message*/) {}

  // Mouse events go to this window, wherever the pointer is, until released.
  virtual void CaptureMouse() {}
  virtual void ReleaseMouse() {}
  virtual void SetCursor(TCursorKind /*cursor*/) {}

  virtual void Beep() {}

  // The metrics of `font` as this window draws it. The font system's answer unless the
  // window knows better (a headless window has its own cell size).
  virtual TFontMetrics FontMetrics(const TFontDesc& font) const {
    if (const IFontSystem* fonts = Services().Fonts) return fonts->Metrics(font);
    return {};
  }
};

inline void IControlHostClient::AttachTo(IControlHost& host) {
  host.SetClient(this);
}

inline void IControlHostClient::DetachFrom(IControlHost& host) {
  host.SetClient(nullptr);
}

}  // namespace zrv
