// TQelCustomEditor: construction, properties, events, queries, the sharing ring and the
// store's reports.
#include "QelEdit.h"
#include "ParaList.h"

#include <algorithm>

#include "QelErrors.h"
#include "TextFileFormat.h"

namespace zrv {

// The text of one ring of editors. The store reports to the object it was built with and
// that can never change, so this holder stands in for it and passes the reports on to the
// editor that currently has the role; when that editor leaves the ring, the next takes it.
class TQelSharedText final : public IParaListClient {
 public:
  TQelSharedText(TQelCustomEditor& reporter, bool wordWrap, size_t undoBufferSize)
      : Reporter(&reporter), List(this, wordWrap, undoBufferSize) {}

  TQelCustomEditor* Reporter;
  // Set while an editor builds a new store, whose first re-wrap nobody needs to follow.
  bool Quiet = false;
  TParaList List;

  void TextChanged(const TTextChange& change) override { Client().TextChanged(change); }
  void LayoutChanged() override {
    if (!Quiet) Client().LayoutChanged();
  }
  void ShowBusy(bool busy) override { Client().ShowBusy(busy); }

 private:
  IParaListClient& Client() const { return *Reporter; }
};

namespace {

// Tab, apostrophe, CR, LF, space and the punctuation that ends a word.
constexpr std::string_view kWordDelimiters = "\t'\r\n ,./?;:`\"<>[]{}-=\\+|()%@&^$#!~*";

}  // namespace

std::string ExpandTabs(std::string_view src, int32_t tabSize) {
  if (tabSize < 1) tabSize = 1;
  std::string out;
  out.reserve(src.size());
  for (char c : src) {
    if (c == '\t') {
      out.append(static_cast<size_t>(tabSize - static_cast<int32_t>(out.size() % tabSize)), ' ');
    } else {
      out += c;
    }
  }
  return out;
}

// --- Construction ------------------------------------------------------------------------

TQelCustomEditor::TQelCustomEditor(TQelComponentOwner* owner)
    : TQelEditBase(owner),
      wordDelimiters_(kWordDelimiters),
      text_(std::make_shared<TQelSharedText>(*this, false, TParaList::kDefaultUndoBufferSize)),
      store_(&text_->List),
      caret_(*this),
      colors_(clHighlightText, clHighlight) {
  colors_.OnChange = [this](TQelColors&) { InvalidateAll(true); };
  font_.OnChange = [this](TQelFixedFont&) { FontChanged(); };
}

TQelCustomEditor::~TQelCustomEditor() {
  // The base class would detach the window too, but by then this class's part of the
  // detaching could no longer run.
  DestroyWindow();
  LeaveRing();
}

// --- Window creation ---------------------------------------------------------------------

void TQelCustomEditor::WindowCreated() {
  IControlHost& host = *Host();
  host.SetClient(this);
  host.SetBorder(borderStyle_ == bsSingle);
  hasHorzBar_ = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  hasVertBar_ = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  UpdateVertRange();
  UpdateVertPos();
  UpdateHorzRange();
  UpdateHorzPos();
  // Before the metrics, whose repaint is the window's first picture.
  if (showBookmarks_) LoadBookmarkGlyphs();
  RecomputeMetrics();
  ApplyWrapToWindow();
}

void TQelCustomEditor::WindowDestroying() {
  caret_.SetLinked(false);
  Host()->SetClient(nullptr);
  glyphs_ = {};
  // The next window starts with nothing painted and gets painted whole anyway.
  repaintPending_ = false;
}

void TQelCustomEditor::RecreateWindow() {
  if (!HandleAllocated()) return;
  IControlHost& host = *Host();
  DestroyWindow();
  CreateWindow(host);
}

// --- Properties ----------------------------------------------------------------------------

void TQelCustomEditor::SetBorderStyle(TBorderStyle value) {
  if (value == borderStyle_ || value > bsSingle) return;
  borderStyle_ = value;
  RecreateWindow();
}

int32_t TQelCustomEditor::ByteLimit() const {
  return store_->ByteLimit();
}

void TQelCustomEditor::SetByteLimit(int32_t value) {
  // No check against the text: a lower limit only refuses what would grow the text.
  if (value >= 0) store_->SetByteLimit(value);
}

void TQelCustomEditor::SetHideSelection(bool value) {
  if (value == hideSelection_) return;
  hideSelection_ = value;
  InvalidateAll(true);
}

void TQelCustomEditor::SetInsertMode(bool value) {
  if (value == insertMode_) return;
  insertMode_ = value;
  caret_.SetInsertMode(value);
  PlaceCaret();
}

void TQelCustomEditor::SetLeftMargin(int32_t value) {
  if (value < 0 || value == leftMargin_) return;
  leftMargin_ = value;
  if (!HandleAllocated()) return;
  RecomputeMetrics();
  ApplyWrapToWindow();
  InvalidateAll(true);
}

void TQelCustomEditor::SetRightMargin(int32_t value) {
  if (value < 0 || value == rightMargin_) return;
  rightMargin_ = value;
  if (!HandleAllocated()) return;
  RecomputeMetrics();
  ApplyWrapToWindow();
  InvalidateAll(true);
}

int32_t TQelCustomEditor::ParaLengthLimit() const {
  return store_->ParaLengthLimit();
}

void TQelCustomEditor::SetParaLengthLimit(int32_t value) {
  if (value <= 0 || value == ParaLengthLimit()) return;
  store_->SetParaLengthLimit(value);
  UpdateHorzRange();
  UpdateHorzPos();
}

int32_t TQelCustomEditor::ParaLimit() const {
  return store_->ParaLimit();
}

void TQelCustomEditor::SetParaLimit(int32_t value) {
  if (value > 0) store_->SetParaLimit(value);
}

void TQelCustomEditor::SetScrollBars(TScrollStyle value) {
  if (value == scrollBars_ || value > ssBoth) return;
  scrollBars_ = value;
  if (value == ssNone) scrollBarsAlways_ = false;
  RecreateWindow();
}

void TQelCustomEditor::SetScrollBarsAlways(bool value) {
  if (value == scrollBarsAlways_ || (value && scrollBars_ == ssNone)) return;
  scrollBarsAlways_ = value;
  RecreateWindow();
}

void TQelCustomEditor::SetScrollPastEnd(bool value) {
  if (value == scrollPastEnd_) return;
  scrollPastEnd_ = value;
  // A caret beyond the line's end has no place on a wrapped line.
  if (value) SetWordWrap(false);
}

void TQelCustomEditor::SetShowBookmarks(bool value) {
  if (value == showBookmarks_) return;
  showBookmarks_ = value;
  if (!value)
    glyphs_ = {};
  else if (HandleAllocated())
    LoadBookmarkGlyphs();
  InvalidateAll(true);
}

void TQelCustomEditor::SetShowLineNumbers(bool value) {
  if (value == showLineNumbers_) return;
  showLineNumbers_ = value;
  numberDigits_ = WantedNumberDigits();
  if (!HandleAllocated()) return;
  RecomputeMetrics();
  ApplyWrapToWindow();
  PlaceCaret();
}

void TQelCustomEditor::SetHighlightCurrentLine(bool value) {
  if (value == highlightCurrentLine_) return;
  highlightCurrentLine_ = value;
  InvalidateAll(true);
}

void TQelCustomEditor::SetTabSize(uint8_t value) {
  if (value == 0 || value == tabSize_) return;
  store_->SetTabSize(value);
  tabSize_ = static_cast<uint8_t>(store_->TabSize());
  // The tab size belongs to the text, so every editor showing it draws it anew.
  ForEachInRing([](TQelCustomEditor& e) { e.InvalidateAll(true); });
}

void TQelCustomEditor::SetTabType(TTabType value) {
  if (value == tabType_ || value > ttSmart) return;
  tabType_ = value;
  InvalidateAll(true);
}

uint16_t TQelCustomEditor::UndoBufferSize() const {
  return static_cast<uint16_t>(std::min<uint32_t>(store_->UndoBuffer().Size(), 0xFFFF));
}

void TQelCustomEditor::SetUndoBufferSize(uint16_t value) {
  // Also for the same size: assigning it is how a caller drops the history.
  store_->SetUndoBufferSize(value);
}

size_t TQelCustomEditor::UndoHistoryBytes() const {
  return store_->UndoBuffer().Size();
}

void TQelCustomEditor::SetUndoHistoryBytes(size_t value) {
  store_->SetUndoHistoryBytes(value);
}

bool TQelCustomEditor::ConfirmStepSize(int64_t stepBytes) {
  const TUndoBuffer& undo = store_->UndoBuffer();
  if (stepBytes <= int64_t{undo.Size()} || undo.Grouping() || !OnConfirmUndoLoss) return true;
  return OnConfirmUndoLoss(*this, undo.Size());
}

bool TQelCustomEditor::WordWrap() const {
  return store_->WordWrap();
}

void TQelCustomEditor::SetWordWrap(bool value) {
  if (value == WordWrap()) return;
  store_->SetWordWrap(value);
  if (WordWrap()) {
    wrapAtLeft_ = true;
    scrollPastEnd_ = false;
  }
}

void TQelCustomEditor::SetWrapAtLeft(bool value) {
  // Left at the start of a wrapped continuation line always goes up.
  if (!WordWrap()) wrapAtLeft_ = value;
}

int32_t TQelCustomEditor::WrapColumn() const {
  return store_->WrapColumn();
}

void TQelCustomEditor::SetWrapColumn(int32_t value) {
  if (value > 0) store_->SetWrapColumn(value);
}

void TQelCustomEditor::SetWrapToWindow(bool value) {
  if (value == wrapToWindow_) return;
  wrapToWindow_ = value;
  if (HandleAllocated()) ApplyWrapToWindow();
}

void TQelCustomEditor::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  InvalidateAll(true);
}

void TQelCustomEditor::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  InvalidateAll(true);
}

// --- Events ------------------------------------------------------------------------------

void TQelCustomEditor::DoError(uint16_t code) {
  if (code == 0) return;
  if (OnError) {
    uint16_t reported = code;
    OnError(*this, reported);
    return;
  }
  throw EEditorError::FromCode(code);
}

void TQelCustomEditor::DoShowStatus(int32_t line, int32_t col) {
  if (OnShowStatus) OnShowStatus(*this, line, col);
}

void TQelCustomEditor::DoTopLineChanged(int32_t line) {
  if (OnTopLineChanged) OnTopLineChanged(*this, line);
}

void TQelCustomEditor::DoUserCommand(uint16_t command) {
  if (OnUserCommand) OnUserCommand(*this, command);
}

// --- Queries -------------------------------------------------------------------------------

namespace {

void CheckLine(const TParaList& store, int32_t line) {
  if (line < 1 || line > store.LineCount()) throw EInvalidLineOrPara();
}

}  // namespace

int32_t TQelCustomEditor::LineCount() const {
  return store_->LineCount();
}

int32_t TQelCustomEditor::LineLength(int32_t line) const {
  CheckLine(*store_, line);
  return store_->LineLength(line);
}

void TQelCustomEditor::GetLine(int32_t line, std::string& dest, uint16_t destLen) const {
  dest.clear();
  CheckLine(*store_, line);
  const std::string_view text = store_->FindLine(line).Text;
  dest.assign(text.substr(0, destLen));
}

std::string TQelCustomEditor::GetLine(int32_t line) const {
  std::string dest;
  GetLine(line, dest, 0xFFFF);
  return dest;
}

int32_t TQelCustomEditor::GetExpandedLine(int32_t line, std::string& dest, int32_t destLen) const {
  dest.clear();
  CheckLine(*store_, line);
  dest = ExpandTabs(store_->FindLine(line).Text, store_->TabSize());
  if (static_cast<int64_t>(dest.size()) > destLen)
    dest.resize(static_cast<size_t>(std::max(destLen, 0)));
  return static_cast<int32_t>(dest.size());
}

int32_t TQelCustomEditor::TextLength() const {
  return store_->TotalBytes();
}

bool TQelCustomEditor::Modified() const {
  return store_->Modified();
}

int32_t TQelCustomEditor::GetCaretPosition(int32_t& col) const {
  col = caretCol_;
  return caretLine_;
}

bool TQelCustomEditor::GetSelection(int32_t& line1, int32_t& col1, int32_t& line2,
                                    int32_t& col2) const {
  if (!HasSelection()) return false;
  line1 = selStartLine_.Line;
  col1 = selStartLine_.Col;
  line2 = selEndLine_.Line;
  col2 = selEndLine_.Col;
  return true;
}

bool TQelCustomEditor::CanUndo() const {
  return !ReadOnly() && store_->UndoBuffer().UndoCount() > 0;
}

bool TQelCustomEditor::CanRedo() const {
  return !ReadOnly() && store_->UndoBuffer().RedoCount() > 0;
}

// --- The text as a whole ---------------------------------------------------------------------

void TQelCustomEditor::SetModified(bool value) {
  // The store hears of it even when the state stays: setting it again is what keeps undo
  // from going back to an unmodified text.
  const bool same = value == Modified();
  store_->SetModified(value);
  if (same) return;
  // Every window showing the text shows its state somewhere (the status line, the caption).
  ForEachInRing([](TQelCustomEditor& e) { e.InvalidateAll(false); });
}

void TQelCustomEditor::Clear(bool refresh) {
  const TParaList& old = *store_;
  const int32_t byteLimit = old.ByteLimit();
  const int32_t paraLimit = old.ParaLimit();
  const int32_t paraLengthLimit = old.ParaLengthLimit();
  const bool wordWrap = old.WordWrap();
  const int32_t wrapColumn = old.WrapColumn();
  const size_t undoSize = old.UndoBuffer().Size();
  LeaveRing();

  text_ = std::make_shared<TQelSharedText>(*this, false, undoSize);
  store_ = &text_->List;
  store_->SetByteLimit(byteLimit);
  store_->SetParaLimit(paraLimit);
  store_->SetParaLengthLimit(paraLengthLimit);
  store_->SetWrapColumn(wrapColumn);
  store_->SetTabSize(tabSize_);
  text_->Quiet = true;
  store_->SetWordWrap(wordWrap);
  text_->Quiet = false;

  ResetPositions();
  if (refresh) RefreshView(true);
}

TEditResult TQelCustomEditor::AppendParagraph(std::string_view s) {
  const int32_t before = LineCount();
  int32_t pieces = 0;
  const TEditResult rc = AppendLine(*store_, s, trimWhiteSpace_, pieces);
  SyntaxTextReplaced();
  // The bar appears with the first line that does not fit; after that, loading is left
  // alone until its final refresh.
  if (before <= visibleRows_ && LineCount() > visibleRows_) {
    UpdateVertRange();
    UpdateHorzRange();
    InvalidateAll(true);
  }
  return rc;
}

// --- The sharing ring ------------------------------------------------------------------------

void TQelCustomEditor::ShareTextWith(TQelCustomEditor* other) {
  if (!other || other == this || SharesTextWith(*other)) return;
  LeaveRing();
  JoinTextOf(*other);
  // Positions in the old text mean nothing in the new one.
  ResetPositions();
  RefreshView(true);
}

void TQelCustomEditor::JoinTextOf(TQelCustomEditor& other) {
  text_ = other.text_;
  store_ = other.store_;
  next_ = other.next_;
  prev_ = &other;
  other.next_->prev_ = this;
  other.next_ = this;
}

void TQelCustomEditor::LeaveRing() {
  if (next_ != this) {
    prev_->next_ = next_;
    next_->prev_ = prev_;
    if (text_->Reporter == this) text_->Reporter = next_;
  }
  next_ = prev_ = this;
  // The last editor to leave frees the text.
  text_.reset();
  store_ = nullptr;
}

// --- The store's reports ---------------------------------------------------------------------

void TQelCustomEditor::ForwardChange(const TTextChange& change) {
  ForEachInRing([&](TQelCustomEditor& e) { e.FollowChange(change, &e == this); });
}

void TQelCustomEditor::TextChanged(const TTextChange& change) {
  ForwardChange(change);
  TellChangeObservers(change);
}

void TQelCustomEditor::FollowChange(const TTextChange& change, bool madeHere) {
  // Every editor of the ring reads the one store, already changed.
  SyntaxFollowChange(change);
  const int32_t paras = store_->ParaCount();
  const auto follow = [&](TParaPos& p) { MoveCaretAcross(p, change, paras); };
  TParaPos top{topPara_, topLineStart_ + 1};
  follow(top);
  TParaPos caret = CaretParaPos();
  if (!madeHere) {
    follow(caret);
    follow(selStart_);
    follow(selEnd_);
    follow(selActive_);
  }
  DeriveTopLine(top);
  FollowParaCount();
  if (madeHere) return;
  DeriveCaretLine(caret, false);
  DeriveSelectionLines();
  DeferScrollBars();
}

void TQelCustomEditor::LayoutChanged() {
  ForEachInRing([](TQelCustomEditor& e) { e.FollowRewrap(); });
}

void TQelCustomEditor::FollowRewrap() {
  DeriveCaretLine(CaretParaPos(), WordWrap());
  DeriveTopLine({topPara_, topLineStart_ + 1});
  DeriveSelectionLines();
  UpdateHorzRange();
  if (horzOffset_ > horzScrollMax_) horzOffset_ = std::max(horzScrollMax_, 0);
  RefreshView(true);
}

void TQelCustomEditor::DeriveTopLine(TParaPos top) {
  const int32_t old = topLine_;
  topLine_ = store_->ParaToLine(top.Para, top.Pos).Line;
  const TParaOfLine start = store_->LineToPara(topLine_);
  topPara_ = start.Para;
  topLineStart_ = start.Offset;
  if (topLine_ == old) return;
  pendingVertPos_ = true;
  DoTopLineChanged(topLine_);
}

void TQelCustomEditor::ShowBusy(bool busy) {
  IApplication* app = Services().App;
  if (!app) return;
  if (busy)
    app->BeginBusy();
  else
    app->EndBusy();
}

}  // namespace zrv
