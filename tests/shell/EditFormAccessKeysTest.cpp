// The access keys of the menus: within one menu (and the menu bar) no two visible entries
// share the letter after their '&', or Alt and that letter would only move between them.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <string>

#include "EditFormFixture.h"

namespace zrv::test {
namespace {

using TAccessKeysTest = TEditFormTest;

// The letter after a single '&' of `caption`, lower case; 0 when it has none.
QChar AccessKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return caption[i + 1].toLower();
  }
  return QChar();
}

// "menu: key taken by A and B" for every clash among `entries`, and so on down the submenus.
std::string Clashes(const QString& where, const QList<QAction*>& entries) {
  std::string found;
  std::map<QChar, QString> taken;
  for (const QAction* entry : entries) {
    if (entry->isSeparator() || !entry->isVisible()) continue;
    const QChar key = AccessKey(entry->text());
    if (!key.isNull()) {
      const auto [at, fresh] = taken.emplace(key, entry->text());
      if (!fresh)
        found += (where + ": " + key + " taken by \"" + at->second + "\" and \"" +
                  entry->text() + "\"\n")
                     .toStdString();
    }
    if (entry->menu()) found += Clashes(entry->text(), entry->menu()->actions());
  }
  return found;
}

TEST_F(TAccessKeysTest, NoTwoEntriesOfAMenuShareTheirAccessKey) {
  Start();
  EXPECT_EQ(Clashes(QStringLiteral("menu bar"), Form->menuBar()->actions()), "");
}

// The same within a dialog, among its labels, boxes and buttons.
std::string DialogClashes(const QWidget& dialog) {
  QStringList captions;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) captions << label->text();
  for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) captions << box->title();
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    captions << button->text();
  std::string found;
  std::map<QChar, QString> taken;
  for (const QString& caption : captions) {
    const QChar key = AccessKey(caption);
    if (key.isNull()) continue;
    const auto [at, fresh] = taken.emplace(key, caption);
    if (!fresh)
      found += (dialog.objectName() + ": " + key + " taken by \"" + at->second + "\" and \"" +
                caption + "\"\n")
                   .toStdString();
  }
  return found;
}

TEST_F(TAccessKeysTest, NoTwoControlsOfTheSearchDialogsShareTheirAccessKey) {
  Start({Scene("keys.zrv")});
  Form->Search1Click();
  Form->Entry("Replace1")->trigger();
  ASSERT_NE(Form->ReplaceDlg, nullptr);
  EXPECT_EQ(DialogClashes(*Form->FindDlg), "");
  EXPECT_EQ(DialogClashes(*Form->ReplaceDlg), "");
  EXPECT_EQ(Form->ReplaceDlg->findChildren<QAbstractButton*>().size(), 10) << "all were seen";
}

}  // namespace
}  // namespace zrv::test
