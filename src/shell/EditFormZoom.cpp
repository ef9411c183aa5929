// TEditForm: zooming the view. A zoom changes the size of the editor's font on the screen;
// the font of the settings (Options, Font) stays as stored, and Reset Zoom returns to it.
#include <algorithm>

#include "EditForm.h"

namespace zrv::shell {

namespace {

constexpr int32_t kZoomStepPoints = 1;
constexpr int32_t kSmallestZoomPoints = 6;
constexpr int32_t kLargestZoomPoints = 72;

}  // namespace

void TEditForm::ZoomIn1Click() {
  ZoomBy(1);
}

void TEditForm::ZoomOut1Click() {
  ZoomBy(-1);
}

void TEditForm::ResetZoom1Click() {
  if (!unzoomedSize_) return;
  Editor1.FixedFont().SetSize(*unzoomedSize_);
  unzoomedSize_.reset();
}

void TEditForm::ZoomBy(int steps) {
  TQelFixedFont& font = Editor1.FixedFont();
  const int32_t size = font.Size();
  const int32_t zoomed =
      std::clamp(size + steps * kZoomStepPoints, kSmallestZoomPoints, kLargestZoomPoints);
  // A font of the settings outside the range is never moved the wrong way into it.
  if (steps > 0 ? zoomed <= size : zoomed >= size) return;
  if (!unzoomedSize_) unzoomedSize_ = size;
  font.SetSize(zoomed);
}

}  // namespace zrv::shell
