#pragma once
// The find dialog: the search text, match case, whole text (from the top rather than from
// the caret), whole words and the direction. One dialog lives as long as the main window, so it keeps
// the last search between uses.

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zrv::shell {

class TFindDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TFindDlg(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // "&Match Case"
  QCheckBox* CheckBox2 = nullptr;  // "&Whole text"
  QCheckBox* CheckBox3 = nullptr;  // "Whole w&ords"
  QRadioButton* RadioButton1 = nullptr;  // "&Forward"
  QRadioButton* RadioButton2 = nullptr;  // "&Backward"
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel
};

}  // namespace zrv::shell
