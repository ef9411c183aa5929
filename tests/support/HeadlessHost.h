#pragma once
// A window without a display, for tests and benchmarks.
//
// THeadlessHost is an editor window whose screen is a grid of character cells: what the
// editor paints lands in the cells as characters with their text and background colours,
// and the bookmark glyph copied into the left margin of a row is remembered by its index.
// Tests look at the grid the way a user looks at the screen. The host records what the
// editor asks of its window (invalidations, pixel scrolls, scroll bars, cursor, capture,
// beeps), keeps posted messages until the test pumps them, and paints only when asked,
// the way an event loop would.
//
// Geometry. Text rows are LineHeight pixels high from the top of the client area; grid
// column 0 starts at GridLeft (the editor's left margin) and columns are CharWidth wide.
// The grid has as many rows and columns as fit whole into the client area. A drawing
// operation reaches a cell when the cell's centre lies inside what is drawn (after
// clipping), so anything drawn on the cell grid lands exactly, and stray pixels do not.
// The left margin of each row is one more "cell" whose centre is halfway to GridLeft.
//
// THeadlessClipboard and THeadlessApplication stand in for the process-wide clipboard and
// application; THeadlessPlatform installs them, the keyboard and the other fakes at once.
//
// Rows and columns of the grid count from 0.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FakeKeyboard.h"
#include "FakePlatform.h"
#include "Platform.h"

namespace zrv::test {

class THeadlessHost;

// The colour of a cell nothing has painted yet.
inline constexpr TColor kNoColor = 0xFFFFFFFFu;

struct THeadlessCell {
  char Ch = ' ';
  TColor Text = kNoColor;
  TColor Back = kNoColor;
  bool Painted() const { return Back != kNoColor; }
  friend bool operator==(const THeadlessCell&, const THeadlessCell&) = default;
};

struct THeadlessGeometry {
  // The window's size; a shown scroll bar takes ScrollBarSize pixels of it off the client
  // area. The defaults give 80 columns between the editor's default margins and 25 rows.
  int32_t Width = 15 + 80 * 8 + 5;
  int32_t Height = 25 * 16;
  int32_t CharWidth = 8;
  int32_t LineHeight = 16;
  int32_t GridLeft = 15;
  int32_t ScrollBarSize = 0;
};

// The metrics a headless window reports for every font: CharWidth wide, and one pixel
// less than a row high, since the editor puts a pixel between rows.
inline TFontMetrics CellMetrics(const THeadlessGeometry& geometry) {
  const int32_t height = geometry.LineHeight - 1;
  return {geometry.CharWidth, height, height * 3 / 4, 0};
}

struct TScrollRecord {
  TRect Rect;
  int32_t Dx = 0;
  int32_t Dy = 0;
  TRect Clip;
  // The parts of Rect inside Clip that nothing moved into, marked for painting.
  std::vector<TRect> Exposed;
};

struct TScrollBarState {
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Position = 0;
  bool Visible = false;
  int32_t RangeCalls = 0;
  int32_t PositionCalls = 0;
};

struct TBitmapDraw {
  TRect Dest;
  TRect Source;
};

// The canvas of a headless paint; it draws into its host's grid.
class THeadlessCanvas final : public ICanvas {
 public:
  explicit THeadlessCanvas(THeadlessHost& host) : host_(host) {}

  void SetFont(const TFontDesc& font) override { font_ = font; }
  void SetTextColor(TColor rgb) override { text_ = rgb; }
  void SetBackColor(TColor rgb) override { back_ = rgb; }
  void FillRect(const TRect& rect) override;
  void TextRect(const TRect& rect, TPoint at, std::string_view text) override;
  void TextRuns(const TRect& rect, TPoint at, std::string_view text,
                std::span<const TColourRun> runs) override;
  void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source) override;
  TRect ClipBox() const override { return clip_; }

  const TFontDesc& Font() const { return font_; }
  TColor TextColor() const { return text_; }
  TColor BackColor() const { return back_; }

 private:
  friend class THeadlessHost;
  THeadlessHost& host_;
  TRect clip_;
  TFontDesc font_;
  TColor text_ = 0x000000;
  TColor back_ = 0xFFFFFF;
};

class THeadlessHost final : public IControlHost {
 public:
  explicit THeadlessHost(const THeadlessGeometry& geometry = {});
  ~THeadlessHost() override;
  THeadlessHost(const THeadlessHost&) = delete;
  THeadlessHost& operator=(const THeadlessHost&) = delete;

  // --- IControlHost ---
  void SetClient(IControlHostClient* client) override;
  void SetBorder(bool single) override { border_ = single; }
  TRect ClientRect() const override;
  void Invalidate(const TRect& rect) override;
  void UpdateNow() override { PaintPending(); }
  void ScrollRect(const TRect& rect, int32_t dx, int32_t dy, const TRect& clip) override;
  void SetRedraw(bool on) override { redraw_ = on; }
  void SetScrollRange(TScrollBarKind bar, int32_t min, int32_t max, bool redraw) override;
  void SetScrollPos(TScrollBarKind bar, int32_t position, bool redraw) override;
  bool HasFocus() const override { return focused_; }
  void TakeFocus() override { SetFocus(true); }
  void PostMessage(const TPostedMessage& message) override;
  void CaptureMouse() override { captured_ = true; }
  void ReleaseMouse() override { captured_ = false; }
  void SetCursor(TCursorKind cursor) override { cursor_ = cursor; }
  void Beep() override { ++beeps_; }
  // Every font gets the grid's cell (CellMetrics).
  TFontMetrics FontMetrics(const TFontDesc&) const override { return CellMetrics(geometry_); }

  // --- The event loop, run by the test ---
  // Delivers the queued messages in order, and those posted meanwhile; returns how many.
  int32_t PumpMessages();
  // Has the client paint the area marked since the last paint, clipped to the client
  // area, as one paint whose clip box is the smallest rectangle around it. Returns whether
  // there was a paint (not without a client, with redraw off, or with nothing marked).
  bool PaintPending();
  // The whole client area is uncovered and painted, as when the window is shown.
  bool PaintAll();
  // One turn of the loop: the messages, then the paint.
  void ProcessEvents();

  // --- The user, scripted ---
  // Gives or takes the focus, telling the client on a change.
  void SetFocus(bool focused);
  // A new window size; the whole client area is to be painted and the client is told.
  void Resize(int32_t width, int32_t height);
  // A different font: new cell size and grid, the whole window due for a paint. The client
  // hears of it through its font, as a real window would not resize.
  void SetCellSize(int32_t charWidth, int32_t lineHeight);
  void SendScroll(TScrollBarKind bar, TScrollCode code, int32_t position = 0);
  bool SendKeyDown(uint16_t virtualKey);
  bool SendSysKeyDown(uint16_t virtualKey);
  // Each byte as one typed character.
  void SendChars(std::string_view bytes);
  void SendMouseDown(TPoint at);
  void SendMouseUp(TPoint at);
  void SendDoubleClick(TPoint at);
  void SendMouseMove(TPoint at);
  void SendCursorRequest(TPoint at);

  // --- The screen ---
  int32_t Rows() const { return rows_; }
  int32_t Columns() const { return columns_; }
  const THeadlessGeometry& Geometry() const { return geometry_; }
  const THeadlessCell& CellAt(int32_t row, int32_t column) const;
  std::string RowText(int32_t row) const;
  // All rows, each ended by '\n'.
  std::string ScreenText() const;
  // The bookmark index whose glyph the margin of `row` shows, or -1.
  int32_t MarginGlyph(int32_t row) const;
  // Whether the cell's background is the highlight background.
  bool IsHighlighted(int32_t row, int32_t column) const;
  // One character per column: '#' highlighted, '.' not.
  std::string HighlightMask(int32_t row) const;
  // The highlight background to compare with: the resolved system highlight colour until
  // one is set here.
  TColor HighlightBack() const;
  void SetHighlightBack(TColor rgb) { highlightBack_ = rgb; }
  // Fills every cell with `ch` and no colour and clears the margins, so that a test can
  // see which cells a paint reached.
  void ResetScreen(char ch = ' ');

  // --- The records ---
  IControlHostClient* Client() const { return client_; }
  const std::vector<TRect>& Invalidations() const { return invalidations_; }
  const std::vector<TScrollRecord>& Scrolls() const { return scrolls_; }
  const std::vector<TRect>& Paints() const { return paints_; }
  const std::vector<TBitmapDraw>& BitmapDraws() const { return bitmapDraws_; }
  // The smallest rectangle around everything marked and not yet painted; empty if none.
  TRect PendingArea() const { return pending_; }
  const std::vector<TPostedMessage>& QueuedMessages() const { return queue_; }
  const TScrollBarState& ScrollBar(TScrollBarKind bar) const { return bars_[bar]; }
  TCursorKind Cursor() const { return cursor_; }
  bool Captured() const { return captured_; }
  int32_t Beeps() const { return beeps_; }
  bool Redraw() const { return redraw_; }
  bool Border() const { return border_; }
  int32_t TextRuns() const { return textRuns_; }
  // Forgets the logs above (not the state), so that a long benchmark does not pile them up.
  void ClearRecords();

  // Every host that exists, for the application's event processing.
  static const std::vector<THeadlessHost*>& LiveHosts();

 private:
  friend class THeadlessCanvas;

  // Canvas operations on the grid, with `area` already clipped.
  void Fill(const TRect& area, TColor text, TColor back);
  void PutText(const TRect& area, TPoint at, std::string_view text, TColor text_color, TColor back);
  // `area` in the given colours, and each character of `text` in its run's colours.
  void PutRuns(const TRect& area, TPoint at, std::string_view text,
               std::span<const TColourRun> runs, TColor textColor, TColor back);
  void PutGlyph(const TRect& clip, const TRect& dest, const TRect& source);

  TPoint CellCentre(int32_t row, int32_t column) const;
  TPoint MarginCentre(int32_t row) const;
  // The cell holding pixel `p`, if the grid has one.
  bool CellOf(TPoint p, int32_t& row, int32_t& column) const;
  void Rebuild();
  void ClientSizeMaybeChanged();
  void MarkPending(const TRect& rect);

  THeadlessGeometry geometry_;
  TRect lastClient_;  // the client area the grid was last built for
  int32_t rows_ = 0;
  int32_t columns_ = 0;
  std::vector<THeadlessCell> cells_;  // row by row
  std::vector<int32_t> glyphs_;       // one per row
  std::optional<TColor> highlightBack_;

  IControlHostClient* client_ = nullptr;
  THeadlessCanvas canvas_{*this};
  bool painting_ = false;
  bool border_ = false;
  bool redraw_ = true;
  bool focused_ = false;
  bool captured_ = false;
  TCursorKind cursor_ = ckArrow;
  int32_t beeps_ = 0;
  int32_t textRuns_ = 0;
  TScrollBarState bars_[2];
  TRect pending_;
  std::vector<TPostedMessage> queue_;
  std::vector<TRect> invalidations_;
  std::vector<TScrollRecord> scrolls_;
  std::vector<TRect> paints_;
  std::vector<TBitmapDraw> bitmapDraws_;
};

// The clipboard as the editor sees it: CR LF text, or nothing.
class THeadlessClipboard : public IClipboard {
 public:
  // What the clipboard holds; a test may set it directly.
  std::optional<std::string> Contents;
  // Another program has the clipboard open: Open fails and nothing can be read or written.
  bool HeldElsewhere = false;
  // Characters of Contents that stand for ones the code page lacks.
  int32_t Unmapped = 0;
  // "Open", "Open refused", "Close", "Empty", "SetText", "GetText", in order.
  mutable std::vector<std::string> Calls;

  bool Open() override;
  void Close() override;
  void Empty() override;
  void SetText(std::string_view bytes) override;
  bool HasText() const override { return !HeldElsewhere && Contents.has_value(); }
  // Reports Unmapped characters as the desktop's clipboard would.
  std::optional<std::string> ReadText(int32_t& unmapped) const override;
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

class THeadlessApplication : public IApplication {
 public:
  // Runs first in every ProcessPendingEvents: what the user does meanwhile (let go of the
  // mouse button during a drag, say).
  std::function<void()> OnProcessEvents;

  void BeginBusy() override;
  void EndBusy() override;
  // OnProcessEvents, then a turn of the event loop of every headless host.
  void ProcessPendingEvents() override;

  int32_t BusyDepth() const { return busyDepth_; }
  int32_t BusyBegins() const { return busyBegins_; }
  int32_t ProcessCalls() const { return processCalls_; }

 private:
  int32_t busyDepth_ = 0;
  int32_t busyBegins_ = 0;
  int32_t processCalls_ = 0;
};

// Installs a clipboard and an application into Services() and puts the previous ones back
// at the end of the scope.
class TInstalledHeadlessServices {
 public:
  TInstalledHeadlessServices(IClipboard* clipboard, IApplication* app)
      : clipboard_(Services().Clipboard), app_(Services().App) {
    Services().Clipboard = clipboard;
    Services().App = app;
  }
  ~TInstalledHeadlessServices() {
    Services().Clipboard = clipboard_;
    Services().App = app_;
  }
  TInstalledHeadlessServices(const TInstalledHeadlessServices&) = delete;
  TInstalledHeadlessServices& operator=(const TInstalledHeadlessServices&) = delete;

 private:
  IClipboard* clipboard_;
  IApplication* app_;
};

// All the process-wide fakes, installed for as long as this object lives. Declare it
// before the hosts and editors that use them. The font system reports the metrics of the
// default headless cell, so that either source of metrics agrees with the grid.
struct THeadlessPlatform {
  THeadlessPlatform() { Fakes.Fonts.FontMetrics = CellMetrics(THeadlessGeometry{}); }

  TFakePlatform Fakes;  // caret, fonts, colours
  TFakeKeyboard Keyboard;
  THeadlessClipboard Clipboard;
  THeadlessApplication App;
  TInstalledKeyboard InstalledKeyboard{Keyboard};
  TInstalledHeadlessServices Installed{&Clipboard, &App};
};

}  // namespace zrv::test
