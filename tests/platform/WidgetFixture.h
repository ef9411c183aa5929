#pragma once
// The editor widget in a window of its own, on the Qt services, for tests that type and
// click as a user does (QTest). A line edit beside the editor can take the focus away.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <initializer_list>
#include <string>
#include <vector>

#include "EventGuard.h"
#include "LayoutKeys.h"
#include "QelBase.h"
#include "QelCmd.h"
#include "QelTextFileEditor.h"
#include "QelEditorWidget.h"
#include "QelStream.h"
#include "QtPlatform.h"

namespace zrv::test {

// The widget, counting its beeps instead of sounding them.
class TCountingWidget : public qt::QelEditorWidget {
 public:
  using QelEditorWidget::QelEditorWidget;
  void Beep() override { ++Beeps; }
  int Beeps = 0;
};

class TWidgetTest : public ::testing::Test {
 protected:
  TWidgetTest() {
    ReadTableList(Controller.EntryCommands(), MainFormTableList());
    qt::SetErrorReporter([this](QWidget*, const QString& message) {
      Errors.push_back(message.toStdString());
    });
    auto* layout = new QHBoxLayout(&Window);
    layout->addWidget(&Other);
    layout->addWidget(&Widget, 1);
    Window.resize(640, 400);
  }
  ~TWidgetTest() override { qt::SetErrorReporter({}); }

  // Shows the window and waits until it is active, with the focus in the editor unless
  // `focusEditor` is false.
  void Show(bool focusEditor = true) {
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    (focusEditor ? static_cast<QWidget&>(Widget) : static_cast<QWidget&>(Other)).setFocus();
    QApplication::processEvents();
  }

  // The text as paragraphs (without the empty one after the last line end).
  void SetText(const std::vector<std::string>& paras) {
    std::string all;
    for (size_t i = 0; i < paras.size(); ++i)
      all += paras[i] + (i + 1 < paras.size() ? "\n" : "");
    EXPECT_EQ(Editor.InsertText(all), ecOk);
    Editor.SetCaretPosition(1, 1);
    Editor.SetModified(false);
    QApplication::processEvents();
  }

  std::string Line(int32_t line) const { return Editor.GetLine(line); }
  std::pair<int32_t, int32_t> Caret() const {
    int32_t col = 0;
    const int32_t line = Editor.GetCaretPosition(col);
    return {line, col};
  }
  // (line1, col1, line2, col2), all 0 without a selection.
  std::vector<int32_t> Selection() const {
    int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    if (!Editor.GetSelection(l1, c1, l2, c2)) return {0, 0, 0, 0};
    return {l1, c1, l2, c2};
  }

  // The centre of the character cell at (line, col) of the window, in viewport pixels.
  QPoint CellCentre(int32_t line, int32_t col) const {
    const int32_t x = Editor.TextLeft() + (col - 1 - Editor.HorzOffset()) * Editor.CharWidth() +
                      Editor.CharWidth() / 2;
    const int32_t y = (line - Editor.TopLine()) * Editor.LineHeight() + Editor.LineHeight() / 2;
    return {x, y};
  }
  // A point just right of the boundary before (line, col): a click there puts the caret
  // at col.
  QPoint CaretPoint(int32_t line, int32_t col) const {
    return {CellCentre(line, col).x() - Editor.CharWidth() / 2 + 1, CellCentre(line, col).y()};
  }
  // A point in the left margin beside a line.
  QPoint MarginPoint(int32_t line) const {
    return {Editor.LeftMargin() / 2, CellCentre(line, 1).y()};
  }

  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(Widget.viewport(), Qt::LeftButton, modifiers, at);
  }
  void DoubleClick(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseDClick(Widget.viewport(), Qt::LeftButton, modifiers, at);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Widget, key, modifiers);
  }
  // Types text as key presses that carry it, one character each.
  void Type(const QString& text) {
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, &Widget, Qt::Key_unknown, ch, Qt::NoModifier);
  }

  // A key press as Qt's X11 platform delivers it, with its keycode and keysym: the focus
  // widget may claim the key first (ShortcutOverride); if it does not, Qt's shortcut map
  // tries the window's shortcuts, matching them by the Qt key as it does on X11; if none
  // takes it, the press and the release reach the widget.
  void Press(const TLayoutKey& key) {
    QKeyEvent override = key.Event(QEvent::ShortcutOverride);
    override.setAccepted(false);
    QApplication::sendEvent(&Widget, &override);
    if (!override.isAccepted() &&
        qt_sendShortcutOverrideEvent(&Widget, 0, key.Key, key.Modifiers, key.Text))
      return;
    QKeyEvent press = key.Event(QEvent::KeyPress);
    QApplication::sendEvent(&Widget, &press);
    QKeyEvent release = key.Event(QEvent::KeyRelease);
    QApplication::sendEvent(&Widget, &release);
  }
  void Press(std::initializer_list<const TLayoutKey*> keys) {
    for (const TLayoutKey* key : keys)
      Press(*key);
  }

  void UseWordStar() { Controller.EntryCommands().GetTable(0).SetIsActive(true); }

  qt::TQtPlatform Platform;
  TQelComponentOwner Form;
  TQelController Controller{&Form};
  TQelTextFileEditor Editor{&Form};
  std::vector<std::string> Errors;
  QWidget Window;
  QLineEdit Other{&Window};
  TCountingWidget Widget{Editor, &Window};
};

}  // namespace zrv::test
