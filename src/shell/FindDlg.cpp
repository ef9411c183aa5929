/*
 * Builds the find dialog in code: a search text box, three option check boxes and two direction
 * radio buttons in group boxes, with OK and Cancel below. OK accepts the dialog and Cancel rejects
 * it. The widgets stay reachable through the public fields set here.
 */
#include "FindDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ShellStrings.h"

namespace zrv::shell {

TFindDlg::TFindDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindDlg"));
  setWindowTitle(QStringLiteral("Find"));

  auto* textGroup = new QGroupBox(QStringLiteral("&Search Text"), this);
  Edit1 = new QLineEdit(textGroup);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  (new QVBoxLayout(textGroup))->addWidget(Edit1);
  // The group's access key goes to the edit box.
  textGroup->setFocusProxy(Edit1);

  auto* options = new QGroupBox(QStringLiteral("Options"), this);
  CheckBox1 = new QCheckBox(QStringLiteral("&Match Case"), options);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox2 = new QCheckBox(QString::fromStdString(std::string(kWholeTextCaption)), options);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox3 = new QCheckBox(QString::fromStdString(std::string(kWholeWordsCaption)), options);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(CheckBox1);
  optionsLayout->addWidget(CheckBox2);
  optionsLayout->addWidget(CheckBox3);

  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  RadioButton1 = new QRadioButton(QStringLiteral("&Forward"), direction);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  // Forward starts checked. The two radio buttons share the Direction box as parent, so Qt's
  // auto-exclusivity unchecks one when the other is checked.
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton(QStringLiteral("&Backward"), direction);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  auto* directionLayout = new QVBoxLayout(direction);
  directionLayout->addWidget(RadioButton1);
  directionLayout->addWidget(RadioButton2);

  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // As the default button, OK is pressed when Enter is hit in the search box, so Enter accepts the
  // dialog.
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  auto* groups = new QHBoxLayout;
  groups->addWidget(options);
  groups->addWidget(direction);
  auto* buttons = new QHBoxLayout;
  // The stretch takes up the free width on the left, which keeps OK and Cancel at the right edge.
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(textGroup);
  layout->addLayout(groups);
  layout->addLayout(buttons);
  // A fixed size; the window system centres a dialog over its parent.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The focus is set before the dialog is shown, so the search box holds it when the window first
  // appears.
  Edit1->setFocus();
}

}  // namespace zrv::shell
