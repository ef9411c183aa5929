/*
 * Simulates a window with no screen. Each host keeps a grid of character cells, sized from its
 * geometry and client rectangle, plus one margin glyph index per row, and THeadlessCanvas paints
 * fills, text and bitmaps into that grid, clipped to the paint area. Invalidations, scrolls,
 * paints, bitmap draws and text-run counts are recorded for tests, and areas that need painting
 * are merged into one pending rectangle. Posted messages wait in a queue that PumpMessages
 * delivers; PaintPending then calls the client's Paint once, and the Send methods pass simulated
 * input straight to the client. Every live host is listed in a static registry, so
 * THeadlessApplication::ProcessPendingEvents can run each one.
 */
#include "HeadlessHost.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "QelColor.h"

namespace zrv::test {

namespace {

// Rounds toward minus infinity, so that pixels left of or above the grid map to cells
// before the first rather than onto it.
int32_t FloorDiv(int32_t a, int32_t b) {
  // Example: FloorDiv(-1, 16) gives -1 where plain division gives 0. q starts at 0, the remainder
  // -1 is not zero and the signs differ, so q drops by one.
  int32_t q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

// The parts of `a` outside `b`: at most a band above, a band below and the two pieces
// beside `b` in between.
std::vector<TRect> Subtract(const TRect& a, const TRect& b) {
  // Example: a = {0,0,10,10} and b = {2,3,5,6} give a top band {0,0,10,3}, a bottom band
  // {0,6,10,10} and side pieces {0,3,2,6} and {5,3,10,6}, none overlapping. An empty a gives
  // nothing and a disjoint b gives a whole.
  if (a.IsEmpty()) return {};
  const TRect i = Intersect(a, b);
  if (i.IsEmpty()) return {a};
  std::vector<TRect> out;
  if (i.Top > a.Top) out.push_back({a.Left, a.Top, a.Right, i.Top});
  if (a.Bottom > i.Bottom) out.push_back({a.Left, i.Bottom, a.Right, a.Bottom});
  if (i.Left > a.Left) out.push_back({a.Left, i.Top, i.Left, i.Bottom});
  if (a.Right > i.Right) out.push_back({i.Right, i.Top, a.Right, i.Bottom});
  return out;
}

TPoint Centre(const TRect& r) {
  return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

std::vector<THeadlessHost*>& Hosts() {
  // A function-local static created on first use. Hosts add themselves in their constructor and
  // remove themselves in their destructor.
  static std::vector<THeadlessHost*> hosts;
  return hosts;
}

}  // namespace

// --- Canvas ---------------------------------------------------------------------------

void THeadlessCanvas::FillRect(const TRect& rect) {
  host_.Fill(Intersect(Intersect(rect, clip_), host_.ClientRect()), text_, back_);
}

void THeadlessCanvas::TextRect(const TRect& rect, TPoint at, std::string_view text) {
  // One TextRect counts as one text run, whereas TextRuns adds one for each colour run.
  ++host_.textRuns_;
  host_.PutText(Intersect(Intersect(rect, clip_), host_.ClientRect()), at, text, text_, back_);
}

void THeadlessCanvas::TextRuns(const TRect& rect, TPoint at, std::string_view text,
                               std::span<const TColourRun> runs) {
  host_.textRuns_ += static_cast<int32_t>(runs.size());
  host_.PutRuns(Intersect(Intersect(rect, clip_), host_.ClientRect()), at, text, runs, text_,
                back_);
}

void THeadlessCanvas::DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source) {
  host_.bitmapDraws_.push_back({dest, source});
  // The draw is recorded even for an empty bitmap, but only a non-empty one can change a margin
  // glyph.
  if (bitmap.Empty()) return;
  host_.PutGlyph(Intersect(clip_, host_.ClientRect()), dest, source);
}

// --- Host -----------------------------------------------------------------------------

THeadlessHost::THeadlessHost(const THeadlessGeometry& geometry) : geometry_(geometry) {
  // Rejected before registering, so a host whose constructor throws never enters the live list.
  if (geometry_.CharWidth < 1 || geometry_.LineHeight < 2)
    throw std::invalid_argument("THeadlessHost: a cell needs a width and a height");
  Rebuild();
  Hosts().push_back(this);
}

THeadlessHost::~THeadlessHost() {
  std::erase(Hosts(), this);
}

const std::vector<THeadlessHost*>& THeadlessHost::LiveHosts() {
  return Hosts();
}

void THeadlessHost::SetClient(IControlHostClient* client) {
  // Setting the same client again leaves the queue, the pending area and the scroll bars as they
  // were.
  if (client == client_) return;
  // Whatever the old window had goes with it; the new one starts bare.
  client_ = client;
  queue_.clear();
  pending_ = {};
  focused_ = captured_ = false;
  cursor_ = ckArrow;
  redraw_ = true;
  // Clearing the bars hides them, which can widen the client rectangle, so the grid is rebuilt
  // before the new client's whole area is marked. The cells keep their old characters.
  for (TScrollBarState& bar : bars_)
    bar = {};
  Rebuild();
  if (client_) MarkPending(ClientRect());
}

TRect THeadlessHost::ClientRect() const {
  // Example: width 100 with a visible vertical bar of size 16 leaves 84; a size below zero becomes
  // 0.
  const int32_t width = geometry_.Width - (bars_[sbVertical].Visible ? geometry_.ScrollBarSize : 0);
  const int32_t height =
      geometry_.Height - (bars_[sbHorizontal].Visible ? geometry_.ScrollBarSize : 0);
  return {0, 0, std::max(width, 0), std::max(height, 0)};
}

void THeadlessHost::Invalidate(const TRect& rect) {
  invalidations_.push_back(rect);
  MarkPending(rect);
}

void THeadlessHost::MarkPending(const TRect& rect) {
  // The pending area is one rectangle formed with Union and clipped to the client, so two
  // far-apart invalidations lead to one larger paint.
  pending_ = Union(pending_, Intersect(rect, ClientRect()));
}

void THeadlessHost::ScrollRect(const TRect& rect, int32_t dx, int32_t dy, const TRect& clip) {
  const TRect client = ClientRect();
  const TRect from = Intersect(rect, client);  // pixels that move
  const TRect to = Intersect(clip, client);    // where moved pixels may land
  const TRect area = Intersect(from, to);      // what can change on the screen
  // A record is kept whether redraw is on or off. Its Exposed list names what must be painted
  // afterwards and is also added to the pending area.
  TScrollRecord record{rect, dx, dy, clip, {}};

  if (!redraw_) {
    // Nothing reaches the screen; the whole area will have to be painted.
    if (!area.IsEmpty()) record.Exposed.push_back(area);
  } else {
    // Move cell by cell, reading each source before anything lands on it: sources are
    // visited from the side the picture moves towards.
    const int32_t cols = columns_;
    // A cell moves only when its centre lies in from and the point it moves to lies in to and on
    // the grid; the other cells keep their contents.
    auto move = [&](int32_t r, int32_t c) {
      const TPoint p = CellCentre(r, c);
      if (!from.Contains(p)) return;
      const TPoint q{p.X + dx, p.Y + dy};
      int32_t r2, c2;
      if (to.Contains(q) && CellOf(q, r2, c2)) cells_[r2 * cols + c2] = cells_[r * cols + c];
    };
    auto moveMargin = [&](int32_t r) {
      const TPoint p = MarginCentre(r);
      if (!from.Contains(p)) return;
      const TPoint q{p.X + dx, p.Y + dy};
      const int32_t r2 = FloorDiv(q.Y, geometry_.LineHeight);
      // A margin glyph moves only to a row whose destination point is still left of GridLeft.
      if (to.Contains(q) && q.X < geometry_.GridLeft && r2 >= 0 && r2 < rows_)
        glyphs_[r2] = glyphs_[r];
    };
    for (int32_t i = 0; i < rows_; ++i) {
      // Example: with dy > 0 the rows are visited from the bottom, so row 3 is copied into row 4
      // only after row 4 has already gone to row 5.
      const int32_t r = dy > 0 ? rows_ - 1 - i : i;
      moveMargin(r);
      for (int32_t j = 0; j < cols; ++j)
        move(r, dx > 0 ? cols - 1 - j : j);
    }
    // Example: with area = from = {0,0,W,160} and dy = -16, the picture moves to {0,-16,W,144},
    // leaving {0,144,W,160} exposed.
    record.Exposed = Subtract(area, from.Offset(dx, dy));
    // Areas waiting for a paint move with their pixels, and still wait where they were.
    const TRect waiting = Intersect(pending_, from);
    // The old pending mark is not removed, so both the source and the moved copy get painted.
    if (!waiting.IsEmpty()) MarkPending(Intersect(waiting.Offset(dx, dy), to));
  }
  for (const TRect& r : record.Exposed)
    MarkPending(r);
  scrolls_.push_back(std::move(record));
}

void THeadlessHost::SetScrollRange(TScrollBarKind bar, int32_t min, int32_t max, bool) {
  TScrollBarState& s = bars_[bar];
  ++s.RangeCalls;
  s.Min = min;
  s.Max = max;
  // The clamp orders min and max first, so a reversed range still clamps. The bar shows only when
  // min differs from max.
  s.Position = std::clamp(s.Position, std::min(min, max), std::max(min, max));
  const bool wasVisible = s.Visible;
  s.Visible = min != max;
  // Showing or hiding a bar changes the client size and may resize the grid.
  if (s.Visible != wasVisible) ClientSizeMaybeChanged();
}

void THeadlessHost::SetScrollPos(TScrollBarKind bar, int32_t position, bool) {
  TScrollBarState& s = bars_[bar];
  ++s.PositionCalls;
  s.Position = std::clamp(position, std::min(s.Min, s.Max), std::max(s.Min, s.Max));
}

void THeadlessHost::PostMessage(const TPostedMessage& message) {
  if (client_) queue_.push_back(message);  // no window, nobody to receive it
}

// --- Event loop ------------------------------------------------------------------------

int32_t THeadlessHost::PumpMessages() {
  int32_t delivered = 0;
  // client_ is tested on every pass because a handler may detach the client, which also empties
  // the queue. Messages posted during delivery go out in this same call.
  while (client_ && !queue_.empty()) {
    // Copied before the erase, as the handler may push more messages into the queue.
    const TPostedMessage message = queue_.front();
    queue_.erase(queue_.begin());
    ++delivered;
    client_->MessagePosted(message);
  }
  return delivered;
}

bool THeadlessHost::PaintPending() {
  // A paint asked for during a paint waits for the next one, as its canvas is in use.
  if (!client_ || !redraw_ || painting_) return false;
  const TRect clip = Intersect(pending_, ClientRect());
  // Cleared before Paint, so anything invalidated during the paint waits for the next
  // PaintPending.
  pending_ = {};
  if (clip.IsEmpty()) return false;
  paints_.push_back(clip);
  canvas_.clip_ = clip;
  canvas_.font_ = {};
  canvas_.text_ = 0x000000;
  canvas_.back_ = 0xFFFFFF;
  painting_ = true;
  // The guard clears painting_ even if Paint throws, so later paints are not blocked.
  struct TPaintEnd {
    bool& flag;
    ~TPaintEnd() { flag = false; }
  } paintEnd{painting_};
  client_->Paint(canvas_, clip);
  return true;
}

bool THeadlessHost::PaintAll() {
  // Still returns false when there is no client, redraw is off, a paint is running or the client
  // area is empty.
  MarkPending(ClientRect());
  return PaintPending();
}

void THeadlessHost::ProcessEvents() {
  PumpMessages();
  PaintPending();
}

// --- The user --------------------------------------------------------------------------

void THeadlessHost::SetFocus(bool focused) {
  // Focus cannot be given without a client; losing it without one only updates the flag.
  if (focused == focused_ || (focused && !client_)) return;
  focused_ = focused;
  if (!client_) return;
  if (focused)
    client_->FocusGained();
  else
    client_->FocusLost();
}

void THeadlessHost::Resize(int32_t width, int32_t height) {
  geometry_.Width = width;
  geometry_.Height = height;
  ClientSizeMaybeChanged();
}

void THeadlessHost::SetCellSize(int32_t charWidth, int32_t lineHeight) {
  if (charWidth < 1 || lineHeight < 2)
    throw std::invalid_argument("THeadlessHost: a cell needs a width and a height");
  geometry_.CharWidth = charWidth;
  geometry_.LineHeight = lineHeight;
  Rebuild();
  ResetScreen();  // the old pixels do not fall on the new cells
  MarkPending(ClientRect());
}

void THeadlessHost::ClientSizeMaybeChanged() {
  // The old client rectangle comes from lastClient_, which Rebuild overwrites, so it is read
  // first. The client hears of a resize only when the rectangle or the grid size changed.
  const int32_t rows = rows_, columns = columns_;
  const TRect before = lastClient_;
  Rebuild();
  const TRect now = ClientRect();
  if (now == before && rows == rows_ && columns == columns_) return;
  MarkPending(now);
  if (client_) client_->Resized(now.Width(), now.Height());
}

void THeadlessHost::SendScroll(TScrollBarKind bar, TScrollCode code, int32_t position) {
  if (client_) client_->ScrollRequest(bar, code, position);
}
bool THeadlessHost::SendKeyDown(uint16_t virtualKey) {
  // False without a client; otherwise whatever the client's KeyDown returns.
  return client_ && client_->KeyDown(virtualKey);
}
bool THeadlessHost::SendSysKeyDown(uint16_t virtualKey) {
  return client_ && client_->SysKeyDown(virtualKey);
}
void THeadlessHost::SendChars(std::string_view bytes) {
  for (char ch : bytes)
    if (client_) client_->CharTyped(static_cast<uint8_t>(ch));
}
void THeadlessHost::SendMouseDown(TPoint at) {
  if (client_) client_->MouseDown(at);
}
void THeadlessHost::SendMouseUp(TPoint at) {
  if (client_) client_->MouseUp(at);
}
void THeadlessHost::SendDoubleClick(TPoint at) {
  if (client_) client_->DoubleClick(at);
}
void THeadlessHost::SendMouseMove(TPoint at) {
  if (client_) client_->MouseMove(at);
}
void THeadlessHost::SendCursorRequest(TPoint at) {
  if (client_) client_->CursorRequested(at);
}

// --- The screen ------------------------------------------------------------------------

void THeadlessHost::Rebuild() {
  const TRect client = ClientRect();
  lastClient_ = client;
  // Partial rows and columns are dropped: a height of 100 with LineHeight 16 gives 6 rows, and
  // columns count only the width right of GridLeft.
  const int32_t rows = client.Height() / geometry_.LineHeight;
  const int32_t columns = std::max(0, (client.Width() - geometry_.GridLeft) / geometry_.CharWidth);
  // lastClient_ is updated even when the grid size stays the same.
  if (rows == rows_ && columns == columns_) return;
  // What stays on the screen keeps its picture, as a window's pixels do.
  std::vector<THeadlessCell> cells(static_cast<size_t>(rows) * columns);
  // Only the top-left block common to both sizes keeps its cells. New cells start
  // default-constructed, and new rows get no margin glyph (-1).
  for (int32_t r = 0; r < std::min(rows, rows_); ++r)
    for (int32_t c = 0; c < std::min(columns, columns_); ++c)
      cells[r * columns + c] = cells_[r * columns_ + c];
  cells_ = std::move(cells);
  glyphs_.resize(rows, -1);
  rows_ = rows;
  columns_ = columns;
}

TPoint THeadlessHost::CellCentre(int32_t row, int32_t column) const {
  // Example: GridLeft 20, CharWidth 8 and LineHeight 16 put cell (2,3) at (20 + 24 + 4, 32 + 8) =
  // (48, 40).
  return {geometry_.GridLeft + column * geometry_.CharWidth + geometry_.CharWidth / 2,
          row * geometry_.LineHeight + geometry_.LineHeight / 2};
}

TPoint THeadlessHost::MarginCentre(int32_t row) const {
  return {geometry_.GridLeft / 2, row * geometry_.LineHeight + geometry_.LineHeight / 2};
}

bool THeadlessHost::CellOf(TPoint p, int32_t& row, int32_t& column) const {
  // FloorDiv keeps points above or left of the grid at negative indices, which then fail the range
  // test.
  row = FloorDiv(p.Y, geometry_.LineHeight);
  column = FloorDiv(p.X - geometry_.GridLeft, geometry_.CharWidth);
  return row >= 0 && row < rows_ && column >= 0 && column < columns_;
}

void THeadlessHost::Fill(const TRect& area, TColor text, TColor back) {
  if (area.IsEmpty()) return;
  const int32_t lh = geometry_.LineHeight, cw = geometry_.CharWidth;
  const int32_t r0 = std::max(0, FloorDiv(area.Top, lh));
  // Right and Bottom are exclusive, hence the -1. Inside this range a cell changes only when its
  // centre lies in area.
  const int32_t r1 = std::min(rows_ - 1, FloorDiv(area.Bottom - 1, lh));
  const int32_t c0 = std::max(0, FloorDiv(area.Left - geometry_.GridLeft, cw));
  const int32_t c1 = std::min(columns_ - 1, FloorDiv(area.Right - 1 - geometry_.GridLeft, cw));
  for (int32_t r = r0; r <= r1; ++r) {
    if (area.Contains(MarginCentre(r))) glyphs_[r] = -1;
    for (int32_t c = c0; c <= c1; ++c)
      if (area.Contains(CellCentre(r, c))) cells_[r * columns_ + c] = {' ', text, back};
  }
}

void THeadlessHost::PutText(const TRect& area, TPoint at, std::string_view text, TColor textColor,
                            TColor back) {
  const TColourRun whole{static_cast<int32_t>(text.size()), textColor, back};
  PutRuns(area, at, text, {&whole, 1}, textColor, back);
}

void THeadlessHost::PutRuns(const TRect& area, TPoint at, std::string_view text,
                            std::span<const TColourRun> runs, TColor textColor, TColor back) {
  // The area is filled first, so any cell it covers that gets no character ends up blank in the
  // back colour.
  Fill(area, textColor, back);
  if (area.IsEmpty() || text.empty()) return;
  const int32_t cw = geometry_.CharWidth;
  // A character's cell is the one under its own centre; it shows if that cell's centre
  // is inside the area drawn.
  const int32_t y = at.Y + (geometry_.LineHeight - 1) / 2;
  // first and last bound the character indices worth testing, widened by one before and two after
  // so that no character whose centre falls in area is skipped. For example, area.Left 40, at.X 20
  // and cw 8 give first = 2 - 1 = 1.
  const int32_t first = std::max(0, FloorDiv(area.Left - at.X, cw) - 1);
  const int32_t last =
      std::min(static_cast<int32_t>(text.size()), FloorDiv(area.Right - at.X, cw) + 2);
  int32_t from = 0;
  for (const TColourRun& run : runs) {
    // Runs take characters from the left in order; characters past the runs' total length, or past
    // last, are not drawn.
    const int32_t to = std::min(from + run.Length, last);
    for (int32_t i = std::max(from, first); i < to; ++i) {
      int32_t r, c;
      // Character i is centred at at.X + i*cw + cw/2. It lands in the cell under that point, and
      // only if that cell's own centre is in area.
      if (CellOf({at.X + i * cw + cw / 2, y}, r, c) && area.Contains(CellCentre(r, c)))
        cells_[r * columns_ + c] = {text[i], run.Text, run.Back};
    }
    from = to;
    if (from >= last) break;
  }
}

void THeadlessHost::PutGlyph(const TRect& clip, const TRect& dest, const TRect& source) {
  const TPoint centre = Centre(dest);
  const int32_t width = source.Width();
  // A zero-width source is skipped before the division below. A glyph is taken only when the
  // destination's centre is inside clip and left of GridLeft.
  if (width <= 0 || !clip.Contains(centre) || centre.X >= geometry_.GridLeft) return;
  const int32_t row = FloorDiv(centre.Y, geometry_.LineHeight);
  // The glyph index is source.Left in units of the source width: Left 32 with width 16 gives 2.
  if (row >= 0 && row < rows_) glyphs_[row] = source.Left / width;
}

const THeadlessCell& THeadlessHost::CellAt(int32_t row, int32_t column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
    throw std::out_of_range("THeadlessHost::CellAt: no such cell");
  return cells_[row * columns_ + column];
}

std::string THeadlessHost::RowText(int32_t row) const {
  std::string text;
  text.reserve(columns_);
  for (int32_t c = 0; c < columns_; ++c)
    text += CellAt(row, c).Ch;
  return text;
}

std::string THeadlessHost::ScreenText() const {
  std::string text;
  for (int32_t r = 0; r < rows_; ++r)
    text += RowText(r) + '\n';
  return text;
}

int32_t THeadlessHost::MarginGlyph(int32_t row) const {
  if (row < 0 || row >= rows_) throw std::out_of_range("THeadlessHost::MarginGlyph: no such row");
  return glyphs_[row];
}

TColor THeadlessHost::HighlightBack() const {
  // An explicitly set highlight colour wins; otherwise it is clHighlight as resolved by
  // ResolveColor.
  return highlightBack_ ? *highlightBack_ : ResolveColor(clHighlight);
}

bool THeadlessHost::IsHighlighted(int32_t row, int32_t column) const {
  return CellAt(row, column).Back == HighlightBack();
}

std::string THeadlessHost::HighlightMask(int32_t row) const {
  std::string mask;
  mask.reserve(columns_);
  for (int32_t c = 0; c < columns_; ++c)
    mask += IsHighlighted(row, c) ? '#' : '.';
  return mask;
}

void THeadlessHost::ResetScreen(char ch) {
  // Cells get ch with kNoColor for both colours, and every margin glyph becomes -1.
  std::fill(cells_.begin(), cells_.end(), THeadlessCell{ch, kNoColor, kNoColor});
  std::fill(glyphs_.begin(), glyphs_.end(), -1);
}

void THeadlessHost::ClearRecords() {
  // Only the records are cleared; the screen, the pending area and the scroll-bar call counts
  // stay.
  invalidations_.clear();
  scrolls_.clear();
  paints_.clear();
  bitmapDraws_.clear();
  textRuns_ = 0;
}

// --- Clipboard ---------------------------------------------------------------------------

bool THeadlessClipboard::Open() {
  // While HeldElsewhere is set, Open fails and is recorded as "Open refused".
  if (HeldElsewhere) {
    Calls.push_back("Open refused");
    return false;
  }
  Calls.push_back("Open");
  open_ = true;
  return true;
}

void THeadlessClipboard::Close() {
  Calls.push_back("Close");
  open_ = false;
}

void THeadlessClipboard::Empty() {
  Calls.push_back("Empty");
  // Empty and SetText are recorded even while the clipboard is closed, but they change Contents
  // only while it is open.
  if (open_) Contents.reset();
}

void THeadlessClipboard::SetText(std::string_view bytes) {
  Calls.push_back("SetText");
  if (open_) Contents = std::string(bytes);
}

std::optional<std::string> THeadlessClipboard::ReadText(int32_t& unmapped) const {
  Calls.push_back("GetText");
  // unmapped stays 0 unless the clipboard is open and holds text. The read is recorded as
  // "GetText".
  unmapped = 0;
  if (!open_) return std::nullopt;
  if (Contents) unmapped = Unmapped;
  return Contents;
}

// --- Application -------------------------------------------------------------------------

void THeadlessApplication::BeginBusy() {
  ++busyDepth_;
  // busyBegins_ counts every BeginBusy, while busyDepth_ follows the nesting and never drops below
  // zero.
  ++busyBegins_;
}

void THeadlessApplication::EndBusy() {
  if (busyDepth_ > 0) --busyDepth_;
}

void THeadlessApplication::ProcessPendingEvents() {
  ++processCalls_;
  if (OnProcessEvents) OnProcessEvents();
  // By index: a host may go away while another one's client runs.
  const std::vector<THeadlessHost*>& hosts = THeadlessHost::LiveHosts();
  // size() is read on every pass, so hosts created during the loop are processed too.
  for (size_t i = 0; i < hosts.size(); ++i)
    hosts[i]->ProcessEvents();
}

}  // namespace zrv::test
