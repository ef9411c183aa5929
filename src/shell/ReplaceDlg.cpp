/*
 * Builds the Replace dialog's widgets and layout, and keeps its action buttons in step with the
 * find text and the scope. The constructor creates the two text edits, the options box, two radio
 * groups and four buttons, and gives each an object name. It stores them in public fields for the
 * owner to read and connect; only Close is wired here. Any change to the find text, or to the
 * Selection only switch, reruns EnableButtons, which enables the buttons from those two values
 * alone.
 */
#include "ReplaceDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ShellStrings.h"

namespace zrv::shell {

namespace {

// Converts by pointer and length, so the view need not end in a NUL.
QString Caption(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names the widget and hands the same pointer back, so creating it, naming it and storing it fit
// in one expression.
template <class TWidget>
TWidget* Named(TWidget* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

// A group of two radio buttons, the first one checked.
QGroupBox* RadioPair(QWidget* parent, std::string_view title, QRadioButton*& first,
                     const char* firstName, std::string_view firstCaption, QRadioButton*& second,
                     const char* secondName, std::string_view secondCaption) {
  // Both buttons are children of this box, and Qt's radio buttons are exclusive only among
  // siblings, so the scope pair and the direction pair do not uncheck each other.
  auto* group = new QGroupBox(Caption(title), parent);
  first = Named(new QRadioButton(Caption(firstCaption), group), firstName);
  second = Named(new QRadioButton(Caption(secondCaption), group), secondName);
  first->setChecked(true);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(first);
  layout->addWidget(second);
  return group;
}

}  // namespace

TReplaceDlg::TReplaceDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReplaceDlg"));
  setWindowTitle(Caption(kReplaceTitle));

  FindEdit = Named(new QLineEdit(this), "FindEdit");
  ReplaceEdit = Named(new QLineEdit(this), "ReplaceEdit");
  auto* findLabel = new QLabel(Caption(kReplaceFindLabel), this);
  findLabel->setBuddy(FindEdit);
  auto* replaceLabel = new QLabel(Caption(kReplaceWithLabel), this);
  replaceLabel->setBuddy(ReplaceEdit);
  auto* texts = new QGridLayout;
  texts->addWidget(findLabel, 0, 0);
  texts->addWidget(FindEdit, 0, 1);
  texts->addWidget(replaceLabel, 1, 0);
  texts->addWidget(ReplaceEdit, 1, 1);
  // Only the find edit gets a minimum width; the replace edit sits in the same grid column and
  // takes that column's width.
  FindEdit->setMinimumWidth(FindEdit->fontMetrics().averageCharWidth() * 36);

  auto* options = new QGroupBox(Caption(kReplaceOptionsTitle), this);
  MatchCase = Named(new QCheckBox(Caption(kMatchCaseCaption), options), "MatchCase");
  WholeWords = Named(new QCheckBox(Caption(kWholeWordsCaption), options), "WholeWords");
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(MatchCase);
  optionsLayout->addWidget(WholeWords);
  QGroupBox* scope = RadioPair(this, kReplaceScopeTitle, EntireText, "EntireText",
                               kEntireTextCaption, SelectionOnly, "SelectionOnly",
                               kSelectionOnlyCaption);
  QGroupBox* direction =
      RadioPair(this, kDirectionTitle, Forward, "Forward", kForwardCaption, Backward, "Backward",
                kBackwardCaption);

  FindNextButton = Named(new QPushButton(Caption(kFindNextButton), this), "FindNextButton");
  ReplaceButton = Named(new QPushButton(Caption(kReplaceButton), this), "ReplaceButton");
  ReplaceAllButton = Named(new QPushButton(Caption(kReplaceAllButton), this), "ReplaceAllButton");
  CloseButton = Named(new QPushButton(Caption(kCloseButton), this), "CloseButton");
  // Enter looks for the next hit; the dialog stays open for the next step.
  FindNextButton->setDefault(true);
  // A focused auto-default button would take Enter in a dialog, so these three are kept from
  // taking it away from Find next.
  for (QPushButton* button : {ReplaceButton, ReplaceAllButton, CloseButton})
    button->setAutoDefault(false);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(FindEdit, &QLineEdit::textChanged, this, [this] { EnableButtons(); });
  // Watching one button is enough: checking Entire text unchecks Selection only, which emits
  // toggled as well.
  connect(SelectionOnly, &QRadioButton::toggled, this, [this] { EnableButtons(); });

  auto* groups = new QHBoxLayout;
  groups->addWidget(options);
  groups->addWidget(scope);
  groups->addWidget(direction);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {FindNextButton, ReplaceButton, ReplaceAllButton, CloseButton})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(texts);
  layout->addLayout(groups);
  layout->addLayout(buttons);
  // Fixes the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Sets the starting state: the find edit is still empty, so all three action buttons start
  // disabled.
  EnableButtons();
  FindEdit->setFocus();
}

void TReplaceDlg::EnableButtons() {
  const bool hasText = !FindEdit->text().isEmpty();
  const bool wholeText = !SelectionOnly->isChecked();
  // Example: with "foo" to find and Selection only checked, only Replace all is enabled; with
  // nothing to find, none are.
  FindNextButton->setEnabled(hasText && wholeText);
  ReplaceButton->setEnabled(hasText && wholeText);
  ReplaceAllButton->setEnabled(hasText);
}

}  // namespace zrv::shell
