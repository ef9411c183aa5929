/*
 * Builds the Font dialog: a list of families that measure fixed-pitch at the starting size, a size
 * box, bold and italic boxes, and a sample that is redrawn from Font() whenever any of them
 * changes. Font() reads the controls over a copy of the starting description, so fields the dialog
 * does not show pass through unchanged. The constructor records the font first shown in shown_,
 * which Changed() compares against, so that record must come after every control has its initial
 * value.
 */
#include "FixedFontDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include "QtFonts.h"

namespace zrv::qt {

TFixedFontDialog::TFixedFontDialog(const TFontDesc& current, QWidget* parent)
    : QDialog(parent),
      start_(current),
      families_(new QListWidget(this)),
      size_(new QSpinBox(this)),
      bold_(new QCheckBox(tr("&Bold"), this)),
      italic_(new QCheckBox(tr("&Italic"), this)),
      sample_(new QLabel(QStringLiteral("AaBbYyZz iW.M_ 0123"), this)) {
  setWindowTitle(tr("Font"));
  // The same size both measures the families and seeds the size box.
  const int size = SizeOrDefault(current.Size);
  families_->addItems(MeasuredFixedPitchFamilies(size));
  // The row chosen is the family actually drawn for the stored name, which may be a substitute. If
  // that family is not listed, the first row is taken, and an empty list leaves no current item.
  const QString shown = ResolveFixedFamily(QString::fromStdString(current.Name), size);
  const QList<QListWidgetItem*> match = families_->findItems(shown, Qt::MatchExactly);
  if (!match.isEmpty())
    families_->setCurrentItem(match.front());
  else if (families_->count() > 0)
    families_->setCurrentRow(0);

  // QSpinBox clamps the starting value into 1..144, so a stored size of 200 shows as 144.
  size_->setRange(1, 144);
  size_->setValue(size);
  bold_->setChecked((current.Style & fsBold) != 0);
  italic_->setChecked((current.Style & fsItalic) != 0);
  sample_->setMinimumHeight(48);
  sample_->setFrameShape(QFrame::StyledPanel);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* styles = new QVBoxLayout;
  auto* sizeRow = new QHBoxLayout;
  auto* sizeLabel = new QLabel(tr("&Size:"), this);
  sizeLabel->setBuddy(size_);
  sizeRow->addWidget(sizeLabel);
  sizeRow->addWidget(size_);
  styles->addLayout(sizeRow);
  for (QCheckBox* box : {bold_, italic_})
    styles->addWidget(box);
  styles->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(families_, 1);
  top->addLayout(styles);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(sample_);
  layout->addWidget(buttons);

  connect(families_, &QListWidget::currentRowChanged, this, [this] { ShowSample(); });
  connect(size_, &QSpinBox::valueChanged, this, [this] { ShowSample(); });
  for (QCheckBox* box : {bold_, italic_})
    connect(box, &QCheckBox::toggled, this, [this] { ShowSample(); });
  ShowSample();
  // Taken last, so it matches exactly what the dialog opens showing, including a substitute family
  // or a clamped size.
  shown_ = Font();
}

TFontDesc TFixedFontDialog::Font() const {
  TFontDesc font = start_;
  // With no current item (an empty list), the stored name is kept.
  if (const QListWidgetItem* item = families_->currentItem())
    font.Name = item->text().toStdString();
  font.Size = size_->value();
  // Underlined or struck-out text would only hide underscores and minus signs in a scene:
  // the dialog does not offer them, and a stored font keeps what it had.
  font.Style = (bold_->isChecked() ? fsBold : 0) | (italic_->isChecked() ? fsItalic : 0) |
               (start_.Style & (fsUnderline | fsStrikeOut));
  return font;
}

void TFixedFontDialog::ShowSample() {
  // Each change rebuilds the whole font, so the sample shows family, size, bold and italic
  // together.
  sample_->setFont(ToQFont(Font()));
}

}  // namespace zrv::qt
