#pragma once
// The replace dialog: the text to find and its replacement, match case, whole words, the
// scope (the entire text or the selection only) and the direction, with buttons that act at
// once. It stays open while the user edits (it is not modal) and lives as long as the main
// window, so it keeps its fields between uses. The main window connects the buttons.

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zrv::shell {

class TReplaceDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TReplaceDlg(QWidget* parent = nullptr);

  QLineEdit* FindEdit = nullptr;
  QLineEdit* ReplaceEdit = nullptr;
  QCheckBox* MatchCase = nullptr;
  QCheckBox* WholeWords = nullptr;
  QRadioButton* EntireText = nullptr;
  QRadioButton* SelectionOnly = nullptr;
  QRadioButton* Forward = nullptr;
  QRadioButton* Backward = nullptr;
  QPushButton* FindNextButton = nullptr;
  QPushButton* ReplaceButton = nullptr;
  QPushButton* ReplaceAllButton = nullptr;
  QPushButton* CloseButton = nullptr;

 private:
  // Find next and Replace move from hit to hit across the whole text, so they are offered
  // only for the entire text; the selection as scope is for Replace all. Nothing is offered
  // without a text to find.
  void EnableButtons();
};

}  // namespace zrv::shell
