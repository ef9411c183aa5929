#pragma once
// TQelCustomEditor, the control in which the user edits a text. QelTextFileEditor.h binds
// it to a file on disk.
//
// The editor holds no copy of the text. It owns the caret, the selection and the view
// position, and it reaches the text only through its paragraph store (TParaList) and the
// store's line mapping. Several editors may show one store; they form a ring, and the
// store's reports reach every editor of it.
//
// The methods are spread over files by concern: QelEdit.cpp (properties, events, queries,
// the ring and the store's reports), EditorCaret.cpp (caret movement and selection),
// EditorChanges.cpp (text changes), EditorCommands.cpp (the command switch),
// EditorSearch.cpp, EditorClipboard.cpp, EditorInput.cpp (keyboard and mouse), and
// EditorPaint.cpp, EditorScroll.cpp and EditorCaretPlace.cpp (pixels, scrolling, the
// caret's place and the focus).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BraceMatch.h"
#include "ParaListClient.h"
#include "Platform.h"
#include "QelBase.h"
#include "QelCaret.h"
#include "QelColor.h"
#include "QelFxFnt.h"
#include "SceneKeywords.h"
#include "SceneTokens.h"
#include "StoreTypes.h"
#include "TextChangeObserver.h"
#include "SyntaxTheme.h"
#include "TextChange.h"

namespace zrv {

class TParaList;
class TQelCustomEditor;
struct TEditorSyntax;
class TQelSharedText;
class TUndoBuffer;

enum TBorderStyle : uint8_t { bsNone, bsSingle };
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TTabType : uint8_t { ttReal, ttFixed, ttSmart };

// The message an editor posts to itself to report the caret (line, display column) once the
// current operation is over.
inline constexpr uint32_t kShowStatusMessage = 0x0401;

using TShowStatusEvent =
    std::function<void(TQelCustomEditor& sender, int32_t lineNum, int32_t colNum)>;
using TTopLineChangedEvent = std::function<void(TQelCustomEditor& sender, int32_t line)>;
using TUserCommandEvent = std::function<void(TQelCustomEditor& sender, uint16_t command)>;
// The handler may change errorCode; the editor does not look at it afterwards.
using TEditorErrorEvent = std::function<void(TQelCustomEditor& sender, uint16_t& errorCode)>;
// Called for every row before the editor draws it. S is the row's line with tabs expanded
// and Len its length; Pos is HorzOffset and Count VisibleColumns; HBLine..HECol the shown
// selection (all 0 when none is shown). Setting wasDrawn leaves the row to the handler.
using TEditorDrawLineEvent = std::function<void(
    TQelCustomEditor& sender, ICanvas& editorCanvas, const TRect& rect, std::string_view s,
    int32_t len, int32_t line, int32_t pos, int32_t count, int32_t hbLine, int32_t hbCol,
    int32_t heLine, int32_t heCol, bool& wasDrawn)>;

// How MoveCaret moves the caret.
struct TCaretMove {
  bool Absolute = false;  // the distances are a line and a column to go to
  bool Extend = false;    // the selection grows to the caret instead of collapsing
  bool KeepRow = false;   // the caret keeps its row in the window; the text scrolls under it
};

// How NewLine ends a line.
struct TNewLineOptions {
  bool Split = true;         // the paragraph breaks at the caret; otherwise nothing changes
  bool CaretFollows = true;  // the caret goes to the start of the next line
};

// What a search or a replacement did.
struct TSearchResult {
  bool Found = false;          // a hit was found and is selected
  int32_t Replaced = 0;        // replacements made
  TEditResult Refused = ecOk;  // what the store said to the replacement it refused
  // The user stopped the scan: nothing was found, and a replace-all keeps the Replaced
  // replacements it made before, as one step of the history.
  bool Stopped = false;
  friend bool operator==(const TSearchResult&, const TSearchResult&) = default;
};

// `src` with every tab replaced by spaces up to the next multiple of tabSize columns.
std::string ExpandTabs(std::string_view src, int32_t tabSize);

class TQelCustomEditor : public TQelEditBase, public IParaListClient, public IControlHostClient {
 public:
  explicit TQelCustomEditor(TQelComponentOwner* owner);
  ~TQelCustomEditor() override;

  // --- Published properties ---------------------------------------------------------
  bool AutoIndent() const { return autoIndent_; }
  void SetAutoIndent(bool value) { autoIndent_ = value; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  int32_t ByteLimit() const;
  virtual void SetByteLimit(int32_t value);
  TQelCaret& CaretIns() const { return caret_.CaretIns(); }
  void SetCaretIns(TQelCaret& caret) { caret_.SetCaretIns(caret); }
  TQelCaret& CaretOvr() const { return caret_.CaretOvr(); }
  void SetCaretOvr(TQelCaret& caret) { caret_.SetCaretOvr(caret); }
  const TQelFixedFont& FixedFont() const { return font_; }
  TQelFixedFont& FixedFont() { return font_; }
  void SetFixedFont(const TQelFixedFont& font) { font_.Assign(font); }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  const TQelColors& HighlightColors() const { return colors_; }
  TQelColors& HighlightColors() { return colors_; }
  void SetHighlightColors(const TQelColors& colors) { colors_.Assign(colors); }
  bool InsertMode() const { return insertMode_; }
  void SetInsertMode(bool value);
  int32_t LeftMargin() const { return leftMargin_; }
  void SetLeftMargin(int32_t value);
  int32_t ParaLengthLimit() const;
  void SetParaLengthLimit(int32_t value);
  int32_t ParaLimit() const;
  void SetParaLimit(int32_t value);
  virtual bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  int32_t RightMargin() const { return rightMargin_; }
  void SetRightMargin(int32_t value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  bool ScrollBarsAlways() const { return scrollBarsAlways_; }
  void SetScrollBarsAlways(bool value);
  bool ScrollPastEnd() const { return scrollPastEnd_; }
  void SetScrollPastEnd(bool value);
  bool ShowBookmarks() const { return showBookmarks_; }
  void SetShowBookmarks(bool value);
  uint8_t TabSize() const { return tabSize_; }
  void SetTabSize(uint8_t value);
  TTabType TabType() const { return tabType_; }
  void SetTabType(TTabType value);
  bool TrimWhiteSpace() const { return trimWhiteSpace_; }
  void SetTrimWhiteSpace(bool value) { trimWhiteSpace_ = value; }
  // The history's size in bytes; a history beyond 16 bits reads as 65535.
  uint16_t UndoBufferSize() const;
  void SetUndoBufferSize(uint16_t value);
  bool WantEnter() const { return wantEnter_; }
  void SetWantEnter(bool value) { wantEnter_ = value; }
  bool WantTab() const { return wantTab_; }
  void SetWantTab(bool value) { wantTab_ = value; }
  bool WordWrap() const;
  void SetWordWrap(bool value);
  bool WrapAtLeft() const { return wrapAtLeft_; }
  void SetWrapAtLeft(bool value);
  int32_t WrapColumn() const;
  void SetWrapColumn(int32_t value);
  bool WrapToWindow() const { return wrapToWindow_; }
  void SetWrapToWindow(bool value);

  // The control's own background and whether it takes input; both repaint on change.
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);

  // Old stored forms carry one "Margin" for both sides; it is taken as it is, without the
  // setters' consequences, since the window does not exist yet while a form is read.
  void ReadLegacyMargin(int32_t value) { leftMargin_ = rightMargin_ = value; }

  // --- Events -------------------------------------------------------------------------
  TEditorDrawLineEvent OnDrawLine;
  TEditorErrorEvent OnError;
  TShowStatusEvent OnShowStatus;
  TTopLineChangedEvent OnTopLineChanged;
  TUserCommandEvent OnUserCommand;
  // After a paste that could not keep every character: how many went in as '?'.
  std::function<void(TQelCustomEditor& sender, int32_t lost)> OnPasteUnmapped;
  // After a typed character was refused (with a beep) because the text cannot hold it.
  std::function<void(TQelCustomEditor& sender, char32_t character)> OnCharRefused;

  // --- An undo history beyond 16 bits ---------------------------------------------------
  // The history's size in bytes, up to TUndoBuffer::kMaxSize; setting it, to any value,
  // empties the history.
  size_t UndoHistoryBytes() const;
  void SetUndoHistoryBytes(size_t value);
  // Asked before a change whose undo step would not fit into the history of historyBytes:
  // true makes the change anyway, which then cannot be undone (nor can what came before
  // it); false leaves the text as it is. Without a handler the change is made.
  std::function<bool(TQelCustomEditor& sender, size_t historyBytes)> OnConfirmUndoLoss;
  // Whether a step that writes `stepBytes` of history may go ahead: it fits, or the handler
  // says so. A step inside an open undo group was judged with the group.
  bool ConfirmStepSize(int64_t stepBytes);

  virtual void DoError(uint16_t code);
  // A change the store refused, reported by its number; ecOk reports nothing.
  void DoError(TEditResult result) { DoError(ErrorNumber(result)); }
  virtual void DoShowStatus(int32_t line, int32_t col);
  virtual void DoTopLineChanged(int32_t line);
  virtual void DoUserCommand(uint16_t command);

  // --- Queries (none changes anything) ---------------------------------------------
  int32_t LineCount() const;
  // Lines outside 1..LineCount raise EInvalidLineOrPara.
  int32_t LineLength(int32_t line) const;
  // The line's characters as stored (tabs unexpanded), at most destLen of them. `dest` is
  // emptied first, so it is empty when the line is refused.
  void GetLine(int32_t line, std::string& dest, uint16_t destLen) const;
  std::string GetLine(int32_t line) const;
  // The line with its tabs expanded, cut to destLen characters; returns how many are kept.
  int32_t GetExpandedLine(int32_t line, std::string& dest, int32_t destLen) const;
  int32_t TextLength() const;
  int32_t TopLine() const { return topLine_; }
  int32_t VisibleColumns() const { return visibleColumns_; }
  bool Modified() const;
  int32_t GetCaretPosition(int32_t& col) const;
  bool GetSelection(int32_t& line1, int32_t& col1, int32_t& line2, int32_t& col2) const;
  bool HasSelection() const { return selStart_ != selEnd_; }
  // The selected text, paragraphs ended by CR LF as on the clipboard; empty without a
  // selection (EditorInput.cpp).
  std::string SelectedText() const;
  bool CanUndo() const;
  bool CanRedo() const;

  // View metrics.
  int32_t HorzOffset() const { return horzOffset_; }
  int32_t VisibleRows() const { return visibleRows_; }
  int32_t CharWidth() const { return charWidth_; }
  int32_t LineHeight() const { return lineHeight_; }
  int32_t VertScrollScale() const { return vertScrollScale_; }
  int32_t VertScrollMax() const { return vertScrollMax_; }
  int32_t HorzScrollMax() const { return horzScrollMax_; }
  bool RepaintPending() const { return repaintPending_; }

  // The text, for reading (printing, saving, tests).
  const TParaList& Store() const { return *store_; }
  // The text for changing. The store reports a change to the client named in the call:
  // naming this editor (or another of its ring) makes the ring follow the change as it
  // follows the editor's own; the editing operations above are the usual way in.
  TParaList& Store() { return *store_; }
  // The caret's place in its paragraph.
  TParaPos CaretParaPos() const { return {caretPara_, caretLineStart_ + caretCol_}; }

  // --- Operations --------------------------------------------------------------------
  // Raises EInvalidLineOrPara for a line outside 1..LineCount or a column below 1;
  // otherwise puts the caret there (the column limited to the line) without selecting.
  void SetCaretPosition(int32_t line, int32_t col);
  // Selects from (line1, col1) to (line2, col2), lines and columns limited to the text; with
  // caretAtEnd the caret ends at the second position, otherwise at the first.
  void SetSelection(int32_t line1, int32_t col1, int32_t line2, int32_t col2, bool caretAtEnd);

  // --- Caret movement, selection and text changes -------------------------------------
  // Every caret move goes through MoveCaret: lines and columns relative to the caret (or
  // the target when `how.Absolute`), extending the selection or collapsing it, and
  // scrolling the caret into view.
  void MoveCaret(int32_t dCol, int32_t dLine, TCaretMove how = {});
  void MoveCaretTo(int32_t line, int32_t col, bool extend);
  void MoveCaretToPos(int32_t para, int32_t pos, bool extend);
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void WordLeft(bool extend);
  void WordRight(bool extend);
  void LineEnd(bool extend);
  // Moves the selection end the caret is at onto the caret.
  void ExtendSelection(bool repaint);
  void SelectAll(bool caretAtEnd);
  // The line and column under a point of the client area (the mouse's position).
  void PositionFromMouse(TPoint at, int32_t& line, int32_t& col) const;
  bool IsWordDelimiter(char ch) const;
  // The largest column the caret may take in a line.
  int32_t ColumnLimit(int32_t line) const;
  // Text changes at the caret or on the selection (EditorChanges.cpp).
  void InsertChar(char ch);
  // Replaces the selection by `s` (line feeds, with or without a carriage return before
  // them, end paragraphs); returns the store's verdict and reports nothing itself. Text
  // the limits refuse changes nothing: the selection stays.
  TEditResult InsertText(std::string_view s);
  void NewLine(TNewLineOptions options = {});
  void InsertTab();
  void InsertSpaces(int32_t n);
  void DeleteAtCaret();
  void Backspace();
  void DeleteWord();
  void DeleteToLineEnd();
  void DeleteLine();
  // Changes made while an object of this class lives are taken back by one undo.
  class TUndoStep {
   public:
    explicit TUndoStep(TQelCustomEditor& editor);
    ~TUndoStep();
    TUndoStep(const TUndoStep&) = delete;
    TUndoStep& operator=(const TUndoStep&) = delete;

   private:
    TUndoBuffer& undo_;
    bool wasGrouping_;
  };
  // Both beep when there is nothing to take back or repeat.
  virtual void Undo();
  virtual void Redo();
  // The indentation, in display columns, that a new line started at (line, col) gets.
  int32_t AutoIndentWidth(int32_t line, int32_t col) const;
  // Carries out one command code (EditorCommands.cpp). `data` is the character for
  // ccInsertChar and the key that completed a bookmark command. False when the editor does
  // not handle the code, so that the caller may treat the key otherwise; true otherwise,
  // also when the command found nothing to do.
  virtual bool ExecuteCommand(uint16_t command, uint8_t data);

 private:
  void ShowCharsChanged();
  void ShowParasChanged();
  void PaintNow();
  void SelectInPara(int32_t para, int32_t from, int32_t to);
  // Spaces from column `col` to the next fixed tab stop.
  int32_t FixedTabSpaces(int32_t col) const;
  int32_t SmartTabStop(int32_t line, int32_t col) const;
  void ShowReplayedStep(TParaPos at);

 public:
  // --- End of caret movement, selection and text changes ------------------------------

  void SetModified(bool value);
  // A new empty store with the old one's limits and settings; caret and view to the start.
  void Clear(bool refresh);
  // Adds `s` as one or more paragraphs before the last one, without undo (loading).
  TEditResult AppendParagraph(std::string_view s);
  // Shows `other`'s text from now on. An editor that already shares its text leaves its
  // old ring first, so that the others keep theirs.
  virtual void ShareTextWith(TQelCustomEditor* other);
  // The editors of this editor's ring, this one first.
  template <class F>
  void ForEachInRing(F&& f) {
    TQelCustomEditor* e = this;
    do {
      TQelCustomEditor* next = e->next_;
      f(*e);
      e = next;
    } while (e != this);
  }
  bool SharesTextWith(const TQelCustomEditor& other) const { return text_ == other.text_; }

  // --- The observer of the text's changes ---------------------------------------------
  // Told of every change of the text, whichever editor of the ring made it (null: none).
  void SetChangeObserver(ITextChangeObserver* observer) { changeObserver_ = observer; }

 private:
  void TellChangeObservers(const TTextChange& change);
  ITextChangeObserver* changeObserver_ = nullptr;

 public:
  // --- Painting and scrolling ----------------------------------------------------------
  void Paint(ICanvas& canvas, const TRect& clipBox) override;
  void RecomputeMetrics();
  void InvalidateAll(bool update);
  void InvalidateLines(int32_t first, int32_t last);
  void ScrollBy(int32_t dx, int32_t dy);
  // Raises EInvalidLineOrPara for a line outside 1..LineCount.
  void SetTopLine(int32_t line);
  // Scrolls as little as it takes to leave `rows` rows of text above and below the caret's
  // line (fewer in a window too low for them, none past the ends of the text), so that a
  // place jumped to is seen with what surrounds it.
  void ShowCaretWithContext(int32_t rows);
  void RefreshView(bool update);
  // Puts the system caret over the caret's cell and posts the status report. `column` is
  // the caret's display column, or 0 to work it out.
  void PlaceCaret(int32_t column = 0);

  // --- The window's side (IControlHostClient) -----------------------------------------
  // The window's creation and destruction (CreateWindow, DestroyWindow); DetachFrom leaves
  // a window other than the editor's own alone.
  void AttachTo(IControlHost& host) override { CreateWindow(host); }
  void DetachFrom(IControlHost& host) override;
  void Resized(int32_t width, int32_t height) override;
  void ScrollRequest(TScrollBarKind bar, TScrollCode code, int32_t position) override;
  void FocusGained() override;
  void FocusLost() override;
  void MessagePosted(const TPostedMessage& message) override;
  // Keyboard and mouse (EditorInput.cpp).
  bool KeyDown(uint16_t virtualKey) override;
  bool SysKeyDown(uint16_t virtualKey) override;
  void CharTyped(uint8_t character) override;
  void CharRefused(char32_t character) override;
  void MouseDown(TPoint at) override;
  void MouseUp(TPoint at) override;
  void MouseMove(TPoint at) override;
  void DoubleClick(TPoint at) override;
  void CursorRequested(TPoint at) override;
  // Caret to the point, without selecting; then the paste, with `source` as the clipboard.
  void PasteAt(TPoint at, IClipboard& source) override;
  // The vertical page counts scroll positions of VertScrollScale lines each, the
  // horizontal one columns (VisibleColumns).
  int32_t PageStep(TScrollBarKind bar) const override;
  // Whether the controller's command tables make a command of this key now, so that the
  // window keeps it from the application's shortcuts.
  bool ClaimsKey(uint16_t virtualKey) const override;
  bool TakesTab() const override { return wantTab_; }
  // The character of the last key that started a sequence is not inserted.
  bool SuppressNextChar() const override { return suppressNextChar_; }
  TFontDesc TextFont() const override { return font_.Font(); }
  // The caret's line; past its end the caret stands right after its text.
  TCaretLine CaretLine() const override;
  TSelectionEnds SelectionEnds() const override;
  std::string SelectionText() const override { return SelectedText(); }
  // A drag is going on: the mouse is captured until the button comes up.
  bool MouseCaptured() const { return mouseCaptured_; }
  // The pointer was over the left margin at the last cursor request.
  bool InMargin() const { return inMargin_; }

  // --- Search, clipboard and bookmarks (EditorSearch.cpp, EditorClipboard.cpp) ------------
  // Search and replace options, combined as a bit set (1 is not used).
  enum TSearchFlag : uint8_t {
    sfBackward = 2,
    sfMatchCase = 4,
    sfGlobal = 8,
    sfReplace = 16,
    sfReplaceAll = 32,
    sfWholeWord = 64,
    sfSelectionOnly = 128,
  };
  using TSearchFlags = uint8_t;
  // True when a hit was found and selected. Patterns are cut to 255 characters.
  bool Search(std::string_view s, TSearchFlags options);
  // SearchReplace with both strings cut to 255 characters.
  TSearchResult Replace(std::string_view s, std::string_view r, TSearchFlags options);
  // Finds the next hit and selects it, or replaces: the selected hit and the next one is
  // selected (sfReplace), or every hit (sfReplaceAll). A replacement the store refuses ends
  // the scan and is reported through DoError too. A null or empty `s`, or a null `r` with a
  // replace option, does nothing.
  TSearchResult SearchReplace(const char* s, const char* r, TSearchFlags options);

  virtual void CopyToClipboard();
  virtual void CutToClipboard();
  virtual void PasteFromClipboard();
  // How many characters of the last paste the text could not hold; each went in as '?'.
  int32_t LastPasteUnmapped() const { return lastPasteUnmapped_; }
  // Bookmarks 0..9; other indexes do nothing. SetMarkerAt raises EInvalidLineOrCol for a
  // line outside 1..LineCount or a column below 1.
  void SetMarker(uint8_t index);
  void SetMarkerAt(uint8_t index, int32_t line, int32_t col);
  void GotoMarker(uint8_t index);

 protected:
  // Makes clipboard text fit the text before it is pasted; returns how many characters it
  // had to replace by '?'.
  virtual int32_t AdaptPastedText(std::string& text);

 private:
  // Copies the selection; false when it was refused (too large), so that a cut keeps it.
  bool CopySelection();
  // Caret at a paragraph position with no selection, or the hit selected.
  void MoveCaretToParaPos(TParaPos at);
  void SelectParaRange(TParaPos from, TParaPos to, bool caretAtEnd);

 private:
  // --- The store's reports (IParaListClient) ------------------------------------------
  // The store tells the editor that made a change; it passes the report on to its ring.
  void TextChanged(const TTextChange& change) override;
  void LayoutChanged() override;
  void ShowBusy(bool busy) override;

 protected:
  // Window creation and destruction (the host attached and detached).
  void WindowCreated() override;
  void WindowDestroying() override;

  virtual bool DoOnDrawLine(ICanvas& canvas, const TRect& rect, std::string_view s, int32_t len,
                            int32_t line, int32_t hbLine, int32_t hbCol, int32_t heLine,
                            int32_t heCol);

 private:
  // Detach and attach again, for a new border or new scroll bars.
  void RecreateWindow();

  // --- Caret and selection state (EditorCaret.cpp) --------------------------------------
  // The caret's line position from its paragraph position; with `clampToLine` a column
  // beyond the line's end + 1 comes back to it.
  void DeriveCaretLine(TParaPos at, bool clampToLine);
  // The line positions of both selection ends from their paragraph positions.
  void DeriveSelectionLines();
  // Collapses the selection onto the caret; with `repaint`, the lines of a selection that
  // existed are repainted.
  void ResetSelection(bool repaint);
  // The caret, selection and view back at the start of the text, without painting.
  void ResetPositions();

  // --- The store's reports, as one editor of the ring follows them ---------------------
  // One editor's part in a change report: its paragraph positions move the way `change`
  // moved the text. The editor that made the change keeps only its view on the same text
  // (it places its own caret afterwards); the others follow with everything.
  void FollowChange(const TTextChange& change, bool madeHere);
  void FollowRewrap();
  // TopLine from the top paragraph position, firing OnTopLineChanged on a change.
  void DeriveTopLine(TParaPos top);

  // --- View helpers (EditorPaint.cpp, EditorScroll.cpp) -------------------------------
  TRect ClientRect() const;
  int32_t TextRight() const { return TextLeft() + visibleColumns_ * charWidth_; }
  // Whole columns between the left margin with its line numbers and the right margin.
  int32_t ColumnsThatFit() const;
  int32_t MaxTopLine() const;
  void UpdateVertRange();
  void UpdateVertPos();
  void UpdateHorzRange();
  // Whether the horizontal bar belongs on screen: a line is wider than the window, the view
  // is scrolled sideways, or the bars always show.
  bool HorzBarWanted() const;
  void UpdateHorzPos();
  void ApplyWrapToWindow();
  void FontChanged();
  // Requests every scroll-bar value anew at the next paint and repaints there.
  void DeferScrollBars();
  void CarryOutDeferredUpdates();
  void LoadBookmarkGlyphs();
  void DrawBookmarkGlyphs(ICanvas& canvas);
  struct TShownSelection {
    int32_t BLine = 0, BCol = 0, ELine = 0, ECol = 0;
    bool Shown() const { return BLine != 0; }
  };
  TShownSelection ShownSelection() const;
  void DrawRow(ICanvas& canvas, int32_t row, const TShownSelection& sel, TColor text, TColor back,
               TColor hiText, TColor hiBack);
  TRect RowRect(int32_t row) const;
  // Moves the text area's pixels after a scroll, or repaints when moving does not pay.
  void ShiftPixels(int64_t sx, int64_t sy);
  void ScrollVertical(TScrollCode code, int32_t position);
  void ScrollHorizontal(TScrollCode code, int32_t position);

  // --- Input helpers (EditorInput.cpp) -------------------------------------------------
  // One step of a drag: the selection follows the pointer.
  void DragStep(TPoint at);
  void SelectWholeLinesTo(int32_t line, bool pointerAbove);
  void DoubleClickMargin(int32_t line, bool shift);
  void DoubleClickText(int32_t line, int32_t col, bool shift);
  void EndDrag();

  // --- State ----------------------------------------------------------------------------
  // Caret as a line position, and as paragraph + offset of its line's first character.
  int32_t caretLine_ = 1;
  int32_t caretCol_ = 1;
  int32_t caretPara_ = 1;
  int32_t caretLineStart_ = 0;
  // Selection ends (SelStart <= SelEnd, SelEnd exclusive), the end the caret is at, and
  // the ends again as line positions for painting.
  TParaPos selStart_{1, 1};
  TParaPos selEnd_{1, 1};
  TParaPos selActive_{1, 1};
  TLineOfPara selStartLine_;
  TLineOfPara selEndLine_;
  // First visible line and where it begins in its paragraph.
  int32_t topLine_ = 1;
  int32_t topPara_ = 1;
  int32_t topLineStart_ = 0;
  int32_t horzOffset_ = 0;
  int32_t visibleRows_ = 0;
  int32_t visibleColumns_ = 0;
  int32_t charWidth_ = 1;
  int32_t lineHeight_ = 1;
  std::string wordDelimiters_;

  bool repaintPending_ = false;
  bool pendingVertRange_ = false;
  bool pendingVertPos_ = false;
  bool pendingHorzPos_ = false;
  bool hasHorzBar_ = false;
  bool hasVertBar_ = false;
  int32_t vertScrollScale_ = 1;
  int32_t vertScrollMax_ = 0;
  int32_t horzScrollMax_ = 0;
  bool horzBarShown_ = false;
  TBitmap glyphs_;  // empty while not loaded

  // Input state.
  bool suppressNextChar_ = false;
  bool mouseCaptured_ = false;
  bool inMargin_ = false;
  // The drag under way: whole lines from the margin or characters, where it is anchored
  // (margin mode), whether steps extend the selection, and the last position it went to.
  struct TDrag {
    bool MarginMode = false;
    bool Extend = false;
    int32_t AnchorLine = 1;
    int32_t AnchorCol = 1;
    int32_t LastLine = 0;
    int32_t LastCol = 0;
  };
  TDrag drag_;

 private:
  void JoinTextOf(TQelCustomEditor& other);
  void LeaveRing();
  void ForwardChange(const TTextChange& change);

  // Properties.
  bool autoIndent_ = false;
  TBorderStyle borderStyle_ = bsSingle;
  bool hideSelection_ = true;
  bool insertMode_ = true;
  int32_t leftMargin_ = 15;
  bool readOnly_ = false;
  int32_t rightMargin_ = 5;
  TScrollStyle scrollBars_ = ssBoth;
  bool scrollBarsAlways_ = false;
  bool scrollPastEnd_ = false;
  bool showBookmarks_ = true;
  uint8_t tabSize_ = 8;
  TTabType tabType_ = ttReal;
  bool trimWhiteSpace_ = true;
  bool wantEnter_ = true;
  bool wantTab_ = false;
  bool wrapAtLeft_ = true;
  bool wrapToWindow_ = false;
  TColor color_ = clWindow;
  bool enabled_ = true;

  // The text, shared by the ring; store_ is its paragraph list.
  std::shared_ptr<TQelSharedText> text_;
  TParaList* store_ = nullptr;
  int32_t lastPasteUnmapped_ = 0;
  TQelCustomEditor* prev_ = this;
  TQelCustomEditor* next_ = this;

  mutable TQelCaretPair caret_;
  TQelColors colors_;
  TQelFixedFont font_;

  // --- Line numbers and the current line (EditorPaint.cpp) --------------------------------
 public:
  // File line numbers, right-aligned in the left margin between the bookmark glyphs and the
  // text; a wrapped paragraph shows its number on its first row. The column is as wide as
  // the largest number and follows the text's paragraph count.
  bool ShowLineNumbers() const { return showLineNumbers_; }
  void SetShowLineNumbers(bool value);
  // The rows of the caret's paragraph on a tint of the background a few percent toward the
  // text colour; selected characters keep the selection colours.
  bool HighlightCurrentLine() const { return highlightCurrentLine_; }
  void SetHighlightCurrentLine(bool value);
  // Where the text area begins: LeftMargin, then the line-number column.
  int32_t TextLeft() const;
  // The message an editor posts to itself when its line-number column changed width during a
  // text change: the scroll bars and the wrap to the window follow once the change is over.
  static constexpr uint32_t kFitMarginMessage = 0x0402;

 private:
  struct TLineSpan {
    int32_t First = 0;
    int32_t Last = 0;  // First 0: no lines
    friend bool operator==(const TLineSpan&, const TLineSpan&) = default;
  };
  int32_t WantedNumberDigits() const;
  // The column takes the digits the paragraph count needs (during a change report).
  void FollowParaCount();
  void DrawLineNumbers(ICanvas& canvas, int32_t firstRow, int32_t lastRow, TColor text,
                       TColor back);
  // The display lines of the caret's paragraph while they are highlighted.
  TLineSpan CurrentLines() const;
  // Repaints the rows the highlight leaves and the rows it goes to.
  void FollowCurrentLine();
  TColor RowBack(int32_t line, TColor back, TColor currentBack) const;

  bool showLineNumbers_ = false;
  bool highlightCurrentLine_ = false;
  int32_t numberDigits_ = 0;  // 0 while line numbers are off
  bool marginFitPosted_ = false;
  TLineSpan shownCurrent_;  // the lines the highlight was last painted on

  // --- Dragging text (EditorDragDrop.cpp) ------------------------------------------------
 public:
  bool SelectionContains(TPoint at) const override;
  bool DragOver(TPoint at) override;
  void DragLeft() override;
  bool DropSelection(TPoint at, bool copy) override;
  // The selected text moves to `to` (or a copy goes there), as one undo step, and is
  // selected there. A place inside the selection, or at one of its ends, changes nothing;
  // neither does a move the limits refuse, which is reported. True when the text changed.
  bool MoveSelectionTo(TParaPos to, bool copy);

 private:
  // The text position a drop at the point goes to: the nearest character boundary, at
  // most the end of its line.
  TParaPos DropPosition(TPoint at) const;
  // Puts the system caret over a cell: the caret's own, or a drop's place.
  void ShowCaretAt(int32_t line, int32_t column);

  // --- Whole-line edits (EditorChanges.cpp) ----------------------------------------------
  // Each works on the paragraphs the selection touches (one the selection reaches only at
  // its first column is not touched), or on the caret's paragraph without a selection; each
  // is one undo step and keeps the selection over the same text.
 public:
  // Tab and Shift+Tab: over a selection Tab indents; Shift+Tab always unindents.
  void TabKey(bool shift);
  // One level more: a tab with real tabs, tab-size spaces otherwise. Empty lines stay empty.
  void IndentLines();
  // One level less: a leading tab, or leading spaces up to the tab size (and a tab after them).
  void UnindentLines();
  // "// " before every line, or the "//" (and one space after it) taken away when every
  // line already starts with it after its leading blanks. Blank lines count only when all
  // lines are blank.
  void ToggleLineComment();
  // The lines again below themselves; the caret or selection goes with the copy.
  void DuplicateLines();
  // The lines swap places with the line above (delta -1) or below (+1).
  void MoveLines(int32_t delta);

 private:
  struct TParaSpan {
    int32_t First;
    int32_t Last;
  };
  // A change at the start of a paragraph: `Removed` characters at `At` deleted, or
  // `Inserted` put in there.
  struct TLineEdit {
    int32_t Para;
    int32_t At;
    int32_t Removed;
    std::string Inserted;
  };
  TParaSpan LineEditParas() const;
  void EditLines(const std::vector<TLineEdit>& edits);
  void ShiftLinesBy(int32_t paras, bool (TQelCustomEditor::*change)(TParaSpan), TParaSpan span);
  bool SwapWithAbove(TParaSpan span);
  bool SwapWithBelow(TParaSpan span);
  bool CopyBelow(TParaSpan span);

  // --- Syntax colouring and matching braces (EditorSyntaxPaint.cpp, EditorBraceMatch.cpp) ---
 public:
  // Colours the text by the token kinds of the scene language; off by default. The
  // selection, the caret and the bookmark glyphs show over the colours as they are.
  bool SyntaxColouring() const;
  void SetSyntaxColouring(bool value);
  // The words coloured as keywords; null gives the built-in list.
  void SetSyntaxKeywords(std::shared_ptr<const TSceneKeywords> words);
  const TSyntaxTheme& SyntaxTheme() const;
  void SetSyntaxTheme(const TSyntaxTheme& theme);
  // The lexer state at the start of paragraph `para` (1..ParaCount + 1), worked out the way
  // painting works it out.
  TLexState SyntaxStateBefore(int32_t para);
  // How many paragraphs' start states are known: painting works them out only as far down
  // as it shows, and a change forgets those below it.
  int32_t SyntaxStatesKnown() const;
  // The brace next to the caret and its partner as they are highlighted; NoBrace while
  // colouring is off or the caret is next to no brace.
  TBraceMatch BraceAtCaret() const;
  // The caret goes to the partner of the brace next to it; with `extend` the selection grows
  // over both braces. Without a partner it beeps and reports through OnBraceNotMatched.
  TBraceFound GoToMatchingBrace(bool extend);
  std::function<void(TQelCustomEditor& sender, TBraceFound found)> OnBraceNotMatched;

 private:
  struct TRowColours {
    TColor Text, Back, HiText, HiBack;
  };
  TEditorSyntax& Syntax() const;
  // The states from the changed paragraph down are forgotten.
  void SyntaxFollowChange(const TTextChange& change);
  // A new text, or one loaded without reports: every state is forgotten.
  void SyntaxTextReplaced();
  // The brace pair at the caret after a caret move or a change; rows that change repaint.
  void FollowCaretForBraces();
  void InvalidateBracePair(const TBraceMatch& pair);
  // After a change in `line`: with colouring on, the rows below it may change colour too.
  void InvalidateSyntaxBelow(int32_t line);
  // A row's visible characters (`chars`, `raw` the line as stored) in the colours of their
  // tokens; `normal` cells come before the `highlighted` (selected) ones.
  void DrawSyntaxRow(ICanvas& canvas, const TRect& rect, int32_t line, std::string_view raw,
                     std::string_view chars, int32_t normal, int32_t highlighted,
                     const TRowColours& colours);
  mutable std::shared_ptr<TEditorSyntax> syntax_;
};

}  // namespace zrv
