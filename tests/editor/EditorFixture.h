#pragma once
// An editor in a headless window, with the platform fakes, a form and a controller around
// it, for the editor's tests.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessHost.h"
#include "QelBase.h"
#include "QelTextFileEditor.h"
#include "StoreText.h"

namespace zrv::test {

// A selection's ends as (line, column) pairs; the caret twice when nothing is selected.
struct TSel {
  int32_t Line1, Col1, Line2, Col2;
  friend bool operator==(const TSel&, const TSel&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const TSel& s) {
  return os << "(" << s.Line1 << "," << s.Col1 << ")-(" << s.Line2 << "," << s.Col2 << ")";
}

inline TSel SelectionOf(const TQelCustomEditor& editor) {
  TSel s{};
  if (editor.GetSelection(s.Line1, s.Col1, s.Line2, s.Col2)) return s;
  s.Line1 = s.Line2 = editor.GetCaretPosition(s.Col1);
  s.Col2 = s.Col1;
  return s;
}

// Changes made the way the editing operations make them: through the store, with the
// editor as the one that made them, so that its ring follows.
inline TEditResult InsertChars(TQelCustomEditor& editor, int32_t para, int32_t pos,
                               std::string_view s) {
  return editor.Store().InsertChars(&editor, para, pos, s);
}
inline TEditResult InsertParaBefore(TQelCustomEditor& editor, int32_t para, std::string_view s) {
  return editor.Store().InsertParaBefore(&editor, para, s);
}
inline void DeletePara(TQelCustomEditor& editor, int32_t para) {
  editor.Store().DeletePara(&editor, para);
}
inline void DeleteChars(TQelCustomEditor& editor, int32_t para, int32_t pos, int32_t count) {
  editor.Store().DeleteChars(&editor, para, pos, count);
}
inline void PutMarker(TQelCustomEditor& editor, int32_t index, int32_t para, int32_t pos) {
  editor.Store().PutMarker(index, para, pos);
}

// 10 columns of 8 pixels between the default margins, and 5 whole rows of 16 pixels with
// half a row below them.
inline THeadlessGeometry SmallWindow(int32_t columns = 10, int32_t rows = 5) {
  THeadlessGeometry g;
  g.Width = 15 + columns * 8 + 5;
  g.Height = rows * 16 + 8;
  return g;
}

struct TEditorWindow {
  explicit TEditorWindow(TQelComponentOwner& form, const THeadlessGeometry& geometry = {})
      : Host(geometry), Editor(&form) {}

  // The window is created here, so that a test can set properties before it exists.
  void Create() { Editor.CreateWindow(Host); }

  // The text as loading leaves it, minus the empty paragraph after the last line, then
  // the view brought up to date.
  void SetText(const std::vector<std::string>& paras) {
    Fill(Editor.Store(), paras);
    Editor.RefreshView(true);
  }

  THeadlessHost Host;
  TQelTextFileEditor Editor;
};

// Declared first, the platform outlives every window of the test.
struct TEditorFixture {
  explicit TEditorFixture(const THeadlessGeometry& geometry = {}) : Window(Form, geometry) {}

  THeadlessPlatform Platform;
  TQelComponentOwner Form;
  TQelController Controller{&Form};
  TEditorWindow Window;
  THeadlessHost& Host = Window.Host;
  TQelTextFileEditor& Editor = Window.Editor;
};

// Lines "L1", "L2", ... "Ln".
inline std::vector<std::string> NumberedLines(int32_t n) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i)
    lines.push_back("L" + std::to_string(i));
  return lines;
}

}  // namespace zrv::test
