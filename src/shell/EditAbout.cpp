#include "EditAbout.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zrv::shell {

namespace {

// "Zarvin Editor" in bold italic Arial, drawn twice: a white copy behind a grey one two
// pixels up and left, which makes the white one its shadow.
class TShadowTitle : public QWidget {
 public:
  explicit TShadowTitle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Title"));
    font_ = QFont(QStringLiteral("Arial"), 20, QFont::Bold, true);
    const QFontMetrics metrics(font_);
    setFixedSize(metrics.horizontalAdvance(Text()) + 8, metrics.height() + 6);
  }
  static QString Text() { return QStringLiteral("Zarvin Editor"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font_);
    const int baseline = QFontMetrics(font_).ascent() + 2;
    painter.setPen(Qt::white);
    painter.drawText(4, baseline + 2, Text());
    painter.setPen(Qt::gray);
    painter.drawText(2, baseline, Text());
  }

 private:
  QFont font_;
};

}  // namespace

QString ReleaseNumber() {
  return QStringLiteral(ZRV_RELEASE);
}

TEditAbout::TEditAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EditAbout"));
  setWindowTitle(QStringLiteral("About ZRVEdit"));
  auto* title = new TShadowTitle(this);
  auto* release = new QLabel(QStringLiteral("Release %1").arg(ReleaseNumber()), this);
  release->setObjectName(QStringLiteral("Release"));
  release->setAlignment(Qt::AlignCenter);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title, 0, Qt::AlignCenter);
  layout->addWidget(release);
  layout->addWidget(ok, 0, Qt::AlignCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zrv::shell
