#include "QelCaret.h"

#include <algorithm>

#include "QelBase.h"

namespace zrv {

namespace {

// The callback a single caret installs in the shape it shows. A type of its own lets the
// caret recognise its callback later and take it away when it lets go of the shape, so that
// a shape outliving the caret never calls into a destroyed object.
struct TChangeLink {
  TQelSingleCaret* Owner;
  void operator()(TQelCaret&) const { Owner->CaretTypeHasChanged(); }
};

int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

// --- TQelCaret ---------------------------------------------------------------------------

void TQelCaret::Changed() {
  if (OnChange) OnChange(*this);
}

void TQelCaret::SetAlign(TQelCaretAlign align) {
  if (align == align_) return;
  align_ = align;
  Changed();
}

void TQelCaret::SetBitmap(const TBitmap* bitmap) {
  if (!bitmap) return;
  bitmap_ = *bitmap;
  Changed();
}

void TQelCaret::SetBitmapHotSpotX(int32_t x) {
  if (x == hotSpotX_) return;
  hotSpotX_ = x;
  if (shape_ == csBitmap) Changed();
}

void TQelCaret::SetBitmapHotSpotY(int32_t y) {
  if (y == hotSpotY_) return;
  hotSpotY_ = y;
  if (shape_ == csBitmap) Changed();
}

void TQelCaret::SetBlinkTime(uint16_t milliseconds) {
  if (milliseconds == blinkTime_) return;
  blinkTime_ = milliseconds;
  Changed();
}

void TQelCaret::StoreHeight(int32_t height) {
  if (height > 0) height_ = height;
}

void TQelCaret::StoreWidth(int32_t width) {
  if (width > 0) width_ = width;
}

void TQelCaret::SetCaretHeight(int32_t height) {
  if (height <= 0 || height == height_) return;
  height_ = height;
  Changed();
}

void TQelCaret::SetCaretWidth(int32_t width) {
  if (width <= 0 || width == width_) return;
  width_ = width;
  Changed();
}

void TQelCaret::SetIsGray(bool isGray) {
  if (isGray == isGray_) return;
  isGray_ = isGray;
  Changed();
}

void TQelCaret::SetShape(TQelCaretShape shape) {
  if (shape == shape_) return;
  shape_ = shape;
  switch (shape) {
    case csBlock: align_ = caLeft; break;
    case csHalfBlock: align_ = caBottom; break;
    case csVertLine:
      align_ = caLeft;
      StoreWidth(2);
      break;
    case csHorzLine:
      align_ = caBottom;
      StoreHeight(2);
      break;
    case csCustom: break;
    case csBitmap:
      // An empty image keeps the previous sizes: a caret is never 0 pixels in either
      // direction, which would make the fitting below meaningless.
      StoreHeight(bitmap_.Height);
      StoreWidth(bitmap_.Width);
      break;
  }
  Changed();
}

void TQelCaret::Hold() { ++usageCount_; }

void TQelCaret::Release() {
  // A caret nobody holds has nothing to release; counting below 0 would only hide the
  // mistake until the count wrapped.
  if (usageCount_ == 0) return;
  if (--usageCount_ == 0) delete this;
}

// --- TQelSingleCaret -------------------------------------------------------------------

TQelSingleCaret::TQelSingleCaret(TQelBase& owner) : current_(MakeCaret()), owner_(owner) {
  Attach(*current_);
  Fit();
}

TQelSingleCaret::~TQelSingleCaret() {
  SetVisible(false);
  SetLinked(false);
  Detach(*current_);
}

void TQelSingleCaret::Attach(TQelCaret& caret) { caret.OnChange = TChangeLink{this}; }

void TQelSingleCaret::Detach(TQelCaret& caret) {
  const TChangeLink* link = caret.OnChange.target<TChangeLink>();
  if (link && link->Owner == this) caret.OnChange = nullptr;
}

void TQelSingleCaret::SetCaret(TQelCaret& caret) {
  if (&caret == current_.Get()) return;
  Detach(*current_);
  current_ = TQelCaretRef(caret);
  Attach(caret);
  CaretTypeHasChanged();
}

void TQelSingleCaret::SetCellWidth(int32_t width) {
  if (width <= 0 || width == cellWidth_) return;
  cellWidth_ = width;
  CaretTypeHasChanged();
}

void TQelSingleCaret::SetCellHeight(int32_t height) {
  if (height <= 0 || height == cellHeight_) return;
  cellHeight_ = height;
  CaretTypeHasChanged();
}

void TQelSingleCaret::CaretTypeHasChanged() {
  // The system caret's size and image are fixed when it is created, so a new form means a
  // new system caret.
  const bool wasLinked = linked_;
  SetLinked(false);
  Fit();
  if (wasLinked) SetLinked(true);
}

void TQelSingleCaret::Fit() {
  TQelCaret& caret = *current_;
  // The sizes below are our own doing; calling back would only bring us here again.
  std::function<void(TQelCaret&)> callback = std::move(caret.OnChange);
  caret.OnChange = nullptr;
  switch (caret.Shape()) {
    case csBlock:
      caret.SetCaretHeight(cellHeight_);
      caret.SetCaretWidth(cellWidth_);
      break;
    case csHalfBlock:
      caret.SetCaretHeight(cellHeight_ / 2);
      caret.SetCaretWidth(cellWidth_);
      break;
    case csVertLine: caret.SetCaretHeight(cellHeight_); break;
    case csHorzLine: caret.SetCaretWidth(cellWidth_); break;
    case csCustom:
    case csBitmap: break;
  }
  caret.OnChange = std::move(callback);

  // Halves truncate toward zero, also when the caret is larger than the cell.
  const int64_t dw = int64_t{cellWidth_} - caret.CaretWidth();
  const int64_t dh = int64_t{cellHeight_} - caret.CaretHeight();
  int64_t x = 0;
  int64_t y = 0;
  switch (caret.Align()) {
    case caLeft: y = dh / 2; break;
    case caTop: x = dw / 2; break;
    case caRight:
      x = dw;
      y = dh / 2;
      break;
    case caBottom:
      x = dw / 2;
      y = dh;
      break;
    case caCenter:
      x = dw / 2;
      y = dh / 2;
      break;
  }
  if (caret.Shape() == csBitmap) {
    x -= caret.BitmapHotSpotX();
    y -= caret.BitmapHotSpotY();
  }
  // Fitting happens only while unlinked; linking places the new system caret with the
  // offset, so there is nothing to move here.
  offsetX_ = Saturate(x);
  offsetY_ = Saturate(y);
}

void TQelSingleCaret::MoveSystemCaret() const {
  ISystemCaret* system = Services().Caret;
  if (!system) return;
  // A caret outside the window stays outside whatever its offset.
  auto shifted = [](int32_t at, int32_t offset) {
    return at == kOutside ? kOutside : Saturate(int64_t{at} + offset);
  };
  system->Move(shifted(x_, offsetX_), shifted(y_, offsetY_));
}

void TQelSingleCaret::SetLinked(bool linked) {
  if (linked == linked_) return;
  ISystemCaret* system = Services().Caret;
  if (!linked) {
    linked_ = false;
    if (!system) return;
    system->SetBlinkTime(savedBlinkTime_);
    system->Destroy();
    return;
  }
  if (!owner_.HandleAllocated() || !system) return;
  savedBlinkTime_ = system->BlinkTime();
  const TQelCaret& caret = *current_;
  if (caret.Shape() == csBitmap)
    system->CreateFromBitmap(*owner_.Host(), caret.Bitmap());
  else
    system->Create(*owner_.Host(), caret.CaretWidth(), caret.CaretHeight(), caret.IsGray());
  linked_ = true;
  if (visible_) system->Show();
  MoveSystemCaret();
  if (caret.BlinkTime() != 0 && caret.BlinkTime() != savedBlinkTime_)
    system->SetBlinkTime(caret.BlinkTime());
}

void TQelSingleCaret::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!linked_) return;
  ISystemCaret* system = Services().Caret;
  if (!system) return;
  if (visible)
    system->Show();
  else
    system->Hide();
}

void TQelSingleCaret::SetPosition(int32_t x, int32_t y) {
  if (x < 0) x = kOutside;
  if (y < 0) y = kOutside;
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  if (linked_) MoveSystemCaret();
}

// --- TQelCaretPair ---------------------------------------------------------------------

TQelCaretPair::TQelCaretPair(TQelBase& owner)
    : TQelSingleCaret(owner), ins_(MakeCaret()), ovr_(MakeCaret()) {
  ovr_->SetShape(csBlock);
  // Lets go of the default shape the single caret started with, which destroys it.
  SetCaret(*ins_);
}

// The two shapes are released first (as members), then the single caret lets go of the
// one it shows.
TQelCaretPair::~TQelCaretPair() = default;

void TQelCaretPair::SetInsertMode(bool insertMode) {
  if (insertMode == insertMode_) return;
  insertMode_ = insertMode;
  SetCaret(insertMode ? *ins_ : *ovr_);
}

void TQelCaretPair::SetCaretIns(TQelCaret& caret) {
  if (&caret == ins_.Get()) return;
  ins_ = TQelCaretRef(caret);
  if (insertMode_) SetCaret(caret);
}

void TQelCaretPair::SetCaretOvr(TQelCaret& caret) {
  if (&caret == ovr_.Get()) return;
  ovr_ = TQelCaretRef(caret);
  if (!insertMode_) SetCaret(caret);
}

}  // namespace zrv
