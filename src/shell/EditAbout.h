#pragma once
// The About box: the program's title with its shadow, the release number and OK.

#include <QDialog>

namespace zrv::shell {

class TEditAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TEditAbout(QWidget* parent = nullptr);
};

// The release shown in the About box.
QString ReleaseNumber();

}  // namespace zrv::shell
