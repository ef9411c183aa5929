/*
 * Builds the About dialog: a painted title with a shadow, the release number compiled in through
 * ZRV_RELEASE, two selectable labels for the settings and template files, and an OK button that
 * accepts. All of these sit in one vertical layout that fixes the dialog's size.
 */
#include "EditAbout.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ShellStrings.h"

namespace zrv::shell {

namespace {

// The product's name in bold italic Arial, drawn twice: a white copy behind a grey one two
// pixels up and left, which makes the white one its shadow.
class TShadowTitle : public QWidget {
 public:
  explicit TShadowTitle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Title"));
    // Drawn, not written: the name is told to screen readers (and tests) this way.
    setAccessibleName(Text());
    font_ = QFont(QStringLiteral("Arial"), 20, QFont::Bold, true);
    const QFontMetrics metrics(font_);
    // The extra 8 pixels across and 6 down leave room for the 2-pixel offset between the two
    // copies and a small margin.
    setFixedSize(metrics.horizontalAdvance(Text()) + 8, metrics.height() + 6);
  }
  static QString Text() { return QString::fromStdString(std::string(kProductName)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font_);
    // The white copy is painted first, so the grey one covers it where they overlap.
    const int baseline = QFontMetrics(font_).ascent() + 2;
    painter.setPen(Qt::white);
    painter.drawText(4, baseline + 2, Text());
    painter.setPen(Qt::gray);
    painter.drawText(2, baseline, Text());
  }

 private:
  QFont font_;
};

QLabel* FactLabel(QWidget* parent, const char* name, std::string_view caption,
                  const std::string& value) {
  auto* label = new QLabel(QString::fromStdString(Concat({caption, value})), parent);
  label->setObjectName(QString::fromUtf8(name));
  // Lets the user select and copy the file paths.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

QString ReleaseNumber() {
  // QStringLiteral needs ZRV_RELEASE to be defined as a string literal by the build.
  return QStringLiteral(ZRV_RELEASE);
}

TEditAbout::TEditAbout(const TAboutFacts& facts, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EditAbout"));
  setWindowTitle(QString::fromStdString(std::string(kAboutTitle)));
  auto* title = new TShadowTitle(this);
  auto* release = new QLabel(
      QString::fromStdString(Concat({kVersionLabel, ReleaseNumber().toStdString()})), this);
  release->setObjectName(QStringLiteral("Release"));
  release->setAlignment(Qt::AlignCenter);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  // As the default button, OK is pressed by Enter.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title, 0, Qt::AlignCenter);
  layout->addWidget(release);
  layout->addSpacing(8);
  layout->addWidget(FactLabel(this, "SettingsFile", kSettingsFileLabel, facts.SettingsFile));
  layout->addWidget(FactLabel(this, "TemplateFile", kTemplateFileLabel, facts.TemplateFile));
  layout->addSpacing(8);
  layout->addWidget(ok, 0, Qt::AlignCenter);
  // The dialog takes the layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zrv::shell
