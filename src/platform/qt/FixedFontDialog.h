#pragma once
// The Font dialog: it offers the families that measure fixed-pitch (see QtFonts.h), which
// Qt's own dialog cannot, since it filters by fontconfig's spacing flag.

#include <QDialog>

#include "Platform.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace zrv::qt {

// The Font dialog: the measured fixed-pitch families, a point size, bold and italic, and a
// sample. Starts on the family the editor actually draws `current` with.
class TFixedFontDialog final : public QDialog {
 public:
  explicit TFixedFontDialog(const TFontDesc& current, QWidget* parent = nullptr);
  // The chosen font; the colour is carried over from the one the dialog started with.
  TFontDesc Font() const;
  // Whether Font() differs from the font the dialog opened showing. OK on a dialog left as
  // it opened is no choice: the stored family name may differ from the drawn one it shows
  // (a substitute), and a family whose italic face is named "Oblique" or whose regular face
  // is named "Book" still shows the style it was given.
  bool Changed() const { return !(Font() == shown_); }

  QListWidget* FamilyList() const { return families_; }
  QSpinBox* SizeBox() const { return size_; }
  QCheckBox* BoldBox() const { return bold_; }
  QCheckBox* ItalicBox() const { return italic_; }

 private:
  void ShowSample();

  TFontDesc start_;
  TFontDesc shown_;
  QListWidget* families_;
  QSpinBox* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QLabel* sample_;
};

}  // namespace zrv::qt
