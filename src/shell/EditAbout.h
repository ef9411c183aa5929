#pragma once
// The About box: the product's name with its shadow, the version, the files the program
// uses (settings and templates) and OK.

#include <QDialog>
#include <string>

namespace zrv::shell {

// What the About box tells beyond the version.
struct TAboutFacts {
  std::string SettingsFile;
  std::string TemplateFile;
};

class TEditAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TEditAbout(const TAboutFacts& facts, QWidget* parent = nullptr);
};

// The version shown in the About box: the project's version from the build.
QString ReleaseNumber();

}  // namespace zrv::shell
