#pragma once
// The caret: shape descriptions, one shape bound to a window, and the insert/overwrite pair.
//
// The platform has one system caret, owned by the focused window. A TQelCaret only
// describes a shape; a TQelSingleCaret fits one shape into the character cell and drives
// the system caret while it is linked (that is, while its window has the focus); a
// TQelCaretPair switches between an insert shape and an overwrite shape.
//
// Shapes are shared: every holder counts itself in the shape's usage count, and the shape
// destroys itself when the last holder lets go. TQelCaretRef is the holder to use; Hold()
// and Release() are there for holders that cannot be one.

#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "Platform.h"

namespace zrv {

class TQelBase;
class TQelSingleCaret;

enum TQelCaretShape : uint8_t {
  csBlock = 0,
  csHalfBlock = 1,
  csVertLine = 2,
  csHorzLine = 3,
  csCustom = 4,
  csBitmap = 5,
};

// Where the caret sits inside the character cell.
enum TQelCaretAlign : uint8_t {
  caLeft = 0,
  caTop = 1,
  caRight = 2,
  caBottom = 3,
  caCenter = 4,
};

class TQelCaretRef;

// A caret shape. Lives on the heap only (see MakeCaret) because it deletes itself when its
// usage count drops to 0; the protected destructor keeps it off the stack.
class TQelCaret {
 public:
  TQelCaret() = default;
  TQelCaret(const TQelCaret&) = delete;
  TQelCaret& operator=(const TQelCaret&) = delete;

  TQelCaretAlign Align() const { return align_; }
  void SetAlign(TQelCaretAlign align);

  const TBitmap& Bitmap() const { return bitmap_; }
  // Copies `bitmap` into the caret's own image and always calls back, even for an equal
  // image, so that handing over an image always rebuilds the system caret from it.
  // A null pointer (no image at all) is ignored.
  void SetBitmap(const TBitmap* bitmap);

  // The point of the bitmap that lands on the cell's alignment point. Only a bitmap caret
  // looks different when these change, so only then is the owner told.
  int32_t BitmapHotSpotX() const { return hotSpotX_; }
  void SetBitmapHotSpotX(int32_t x);
  int32_t BitmapHotSpotY() const { return hotSpotY_; }
  void SetBitmapHotSpotY(int32_t y);

  // Milliseconds; 0 leaves the system's blink time alone.
  uint16_t BlinkTime() const { return blinkTime_; }
  void SetBlinkTime(uint16_t milliseconds);

  // Pixels; values of 0 or less are ignored.
  int32_t CaretHeight() const { return height_; }
  void SetCaretHeight(int32_t height);
  int32_t CaretWidth() const { return width_; }
  void SetCaretWidth(int32_t width);

  bool IsGray() const { return isGray_; }
  void SetIsGray(bool isGray);

  // Choosing a shape also picks the alignment and the sizes that suit it, all with a single
  // call back: csBlock and csVertLine sit left, csHalfBlock and csHorzLine at the bottom;
  // csVertLine is 2 wide, csHorzLine 2 high; csBitmap takes the bitmap's size.
  TQelCaretShape Shape() const { return shape_; }
  void SetShape(TQelCaretShape shape);

  // Called after every change; set by the single caret that currently shows this shape.
  std::function<void(TQelCaret&)> OnChange;

  // The number of holders.
  uint16_t UsageCount() const { return usageCount_; }
  void Hold();
  // Lets go of one holding; the last one destroys the caret.
  void Release();

 protected:
  virtual ~TQelCaret() = default;

 private:
  void Changed();
  // Sizes set by SetShape and by fitting, which call back once for all of them or not at all.
  void StoreHeight(int32_t height);
  void StoreWidth(int32_t width);

  TQelCaretAlign align_ = caLeft;
  TBitmap bitmap_;
  int32_t hotSpotX_ = 0;
  int32_t hotSpotY_ = 0;
  uint16_t blinkTime_ = 0;
  int32_t height_ = 10;
  int32_t width_ = 2;
  bool isGray_ = false;
  TQelCaretShape shape_ = csVertLine;
  uint16_t usageCount_ = 0;
};

// One holding of a caret shape: holds on construction and copy, releases on destruction.
class TQelCaretRef {
 public:
  TQelCaretRef() = default;
  explicit TQelCaretRef(TQelCaret& caret) : caret_(&caret) { caret_->Hold(); }
  TQelCaretRef(const TQelCaretRef& other) : caret_(other.caret_) {
    if (caret_) caret_->Hold();
  }
  TQelCaretRef(TQelCaretRef&& other) noexcept : caret_(std::exchange(other.caret_, nullptr)) {}
  TQelCaretRef& operator=(TQelCaretRef other) noexcept {
    std::swap(caret_, other.caret_);
    return *this;
  }
  ~TQelCaretRef() {
    if (caret_) caret_->Release();
  }

  TQelCaret* Get() const { return caret_; }
  TQelCaret& operator*() const { return *caret_; }
  TQelCaret* operator->() const { return caret_; }
  explicit operator bool() const { return caret_ != nullptr; }

 private:
  TQelCaret* caret_ = nullptr;
};

// A new shape (a TQelCaret or a kind of it) in its first holding.
template <class T = TQelCaret, class... Args>
TQelCaretRef MakeCaret(Args&&... args) {
  static_assert(std::is_base_of_v<TQelCaret, T>);
  return TQelCaretRef(*new T(std::forward<Args>(args)...));
}

// One shape bound to a control's window and fitted into its character cell.
class TQelSingleCaret {
 public:
  // A position outside every window.
  static constexpr int32_t kOutside = std::numeric_limits<int32_t>::max();

  // Starts with a default shape fitted into a 10 x 10 cell, unlinked, hidden and outside.
  explicit TQelSingleCaret(TQelBase& owner);
  virtual ~TQelSingleCaret();
  TQelSingleCaret(const TQelSingleCaret&) = delete;
  TQelSingleCaret& operator=(const TQelSingleCaret&) = delete;

  TQelBase& Owner() const { return owner_; }

  // The shape shown now.
  TQelCaret& Caret() const { return *current_; }
  void SetCaret(TQelCaret& caret);

  // The character cell in pixels; values of 0 or less are ignored.
  int32_t CellWidth() const { return cellWidth_; }
  void SetCellWidth(int32_t width);
  int32_t CellHeight() const { return cellHeight_; }
  void SetCellHeight(int32_t height);

  // Whether the system caret exists for the owner's window. Linking needs the window (and
  // the platform's caret service); without them it is refused and Linked stays false.
  bool Linked() const { return linked_; }
  void SetLinked(bool linked);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // The cell's top-left corner in client pixels; a negative coordinate is kOutside.
  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }
  void SetPosition(int32_t x, int32_t y);

  // From the cell's top-left corner to the caret's.
  int32_t OffsetX() const { return offsetX_; }
  int32_t OffsetY() const { return offsetY_; }

  // Refits the current shape and, when linked, recreates the system caret in its new form.
  void CaretTypeHasChanged();

 private:
  void Fit();
  void MoveSystemCaret() const;
  // Installs this caret's CaretTypeHasChanged as the shape's callback, or removes it again
  // (only if it is still this caret's: another single caret may have taken the shape over).
  void Attach(TQelCaret& caret);
  void Detach(TQelCaret& caret);

  TQelCaretRef current_;
  int32_t cellHeight_ = 10;
  bool linked_ = false;
  int32_t x_ = kOutside;
  int32_t y_ = kOutside;
  bool visible_ = false;
  int32_t cellWidth_ = 10;
  uint32_t savedBlinkTime_ = 0;
  TQelBase& owner_;
  int32_t offsetX_ = 0;
  int32_t offsetY_ = 0;
};

// An insert shape and an overwrite shape; the insert mode picks the one shown.
class TQelCaretPair : public TQelSingleCaret {
 public:
  // Insert mode, a vertical line for inserting and a block for overwriting.
  explicit TQelCaretPair(TQelBase& owner);
  ~TQelCaretPair() override;

  bool InsertMode() const { return insertMode_; }
  void SetInsertMode(bool insertMode);

  TQelCaret& CaretIns() const { return *ins_; }
  void SetCaretIns(TQelCaret& caret);
  TQelCaret& CaretOvr() const { return *ovr_; }
  void SetCaretOvr(TQelCaret& caret);

 private:
  bool insertMode_ = true;
  TQelCaretRef ins_;
  TQelCaretRef ovr_;
};

}  // namespace zrv
