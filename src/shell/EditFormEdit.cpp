// TEditForm: the Edit menu and the status line.
#include "EditForm.h"
#include "QelCmd.h"

namespace zrv::shell {

// Runs each time the status line is refreshed as well as when the menu opens, so every pair of
// entries (Undo1 and Undo2, and so on) gets the same state from a single query to the editor.
void TEditForm::Edit1Click() {
  Entry("SelectAll1")->setEnabled(Editor1.TextLength() > 0);
  const bool canUndo = Editor1.CanUndo();
  const bool canRedo = Editor1.CanRedo();
  Entry("Undo1")->setEnabled(canUndo);
  Entry("Undo2")->setEnabled(canUndo);
  Entry("Redo1")->setEnabled(canRedo);
  Entry("Redo2")->setEnabled(canRedo);
  const bool selected = Editor1.HasSelection();
  for (const char* name : {"Cut1", "Cut2", "Copy1", "Copy2"})
    Entry(name)->setEnabled(selected);
  bool hasText = false;
  // Without a clipboard service, or when it cannot be opened, Paste stays disabled; it is closed
  // only after a successful Open.
  if (IClipboard* clipboard = Services().Clipboard) {
    if (clipboard->Open()) {
      hasText = clipboard->HasText();
      clipboard->Close();
    }
  }
  Entry("Paste1")->setEnabled(hasText);
  Entry("Paste2")->setEnabled(hasText);
  Entry("Delete1")->setEnabled(Editor1.TextLength() > 0);
}

void TEditForm::UndoClick() {
  Editor1.Undo();
}

void TEditForm::RedoClick() {
  Editor1.Redo();
}

void TEditForm::CutClick() {
  Editor1.CutToClipboard();
}

void TEditForm::CopyClick() {
  Editor1.CopyToClipboard();
}

void TEditForm::PasteClick() {
  Editor1.PasteFromClipboard();
}

void TEditForm::Delete1Click() {
  Editor1.ExecuteCommand(ccDel, 0);
}

void TEditForm::SelectAll1Click() {
  Editor1.SelectAll(false);
}

void TEditForm::ToggleComment1Click() {
  Editor1.ToggleLineComment();
}

void TEditForm::DuplicateLine1Click() {
  Editor1.DuplicateLines();
}

void TEditForm::MoveLineUp1Click() {
  Editor1.MoveLines(-1);
}

void TEditForm::MoveLineDown1Click() {
  Editor1.MoveLines(1);
}

// Refreshes every status panel from the editor's current state, then lays the panels out and
// updates the entries' enabled states.
void TEditForm::Editor1ShowStatus(int32_t lineNum, int32_t colNum) {
  Panel2->setText(QStringLiteral("%1:%2").arg(lineNum).arg(colNum));
  // Paints the position panel at once rather than waiting for the event loop.
  Panel2->repaint();
  Panel3->setText(Editor1.Modified() ? QStringLiteral("Modified") : QString());
  // The file's lines, as the line:column panel counts them, however word wrap shows them.
  Panel4->setText(QStringLiteral("Total: %1").arg(FileLineCount()));
  Panel5->setText(QStringLiteral("Top: %1").arg(Editor1.TopLine()));
  Panel5->repaint();
  // Counts the bytes a save would write in the document's line ends and encoding, not the size
  // held in memory.
  Panel6->setText(QStringLiteral("Bytes: %1").arg(SavedSize(Editor1.Store(), Editor1.Format())));
  Panel7->setText(Editor1.InsertMode() ? QStringLiteral("Insert") : QStringLiteral("Overwrite"));
  ClearNoticeWhenCaretMoved();
  ShowDocumentFormat();
  // Runs after all the panels have their new texts, because the layout sizes each panel to fit its
  // text.
  PlaceStatusPanels();
  // The entries' keys work only while the entries are enabled, menu opened or not.
  FileMenuClick();
  Edit1Click();
  Search1Click();
}

}  // namespace zrv::shell
