// TEditForm: the window description (components, menus, status line), closing, dropped
// files and resizing.
#include "EditForm.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "EditFormRecovery.h"
#include "EventGuard.h"
#include "QelStream.h"
#include "ShellPaths.h"
#include "ShellStrings.h"
#include "WorkProgressBar.h"

namespace zrv::shell {

namespace {

// The designed bounds of the window, for settings that hold none.
constexpr int kDesignedLeft = 138;
constexpr int kDesignedTop = 107;
constexpr int kDesignedWidth = 554;
constexpr int kDesignedHeight = 382;
constexpr int kStatusLineHeight = 22;

}  // namespace

TEditForm::TEditForm(IShellDialogs& dialogs, TStartup startup)
    : dialogs_(dialogs), startup_(std::move(startup)) {
  CreateComponents();
  StartRecovery();
  qt::Guarded(this, [this] { FormCreate(); });
  FindDlg = std::make_unique<TFindDlg>(this);
}

TEditForm::~TEditForm() {
  // The editor's window goes before the editor, which is a member and dies first.
  delete EditorWidget;
  EditorWidget = nullptr;
}

// --- The window description ----------------------------------------------------------------

void TEditForm::CreateComponents() {
  setObjectName(QStringLiteral("EditForm"));
  setGeometry(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);
  setAcceptDrops(true);

  DefaultController.SetName("DefaultController");
  ReadTableList(DefaultController.EntryCommands(), MainFormTableList());

  Editor1.SetName("Editor1");
  Editor1.SetBackupExt("BAK");
  Editor1.SetMakeBackup(true);
  Editor1.SetBorderStyle(bsNone);
  Editor1.CaretOvr().SetShape(csBlock);
  TQelFixedFont font;
  font.SetName("Fixedsys");
  font.SetSize(10);
  font.SetStyle(0);
  Editor1.SetFixedFont(font);
  Editor1.SetRightMargin(5);
  Editor1.SetWantTab(true);
  // Opening a file changes none of its bytes; see the Options menu for trimming.
  Editor1.SetTrimWhiteSpace(false);
  Editor1.SetController(&DefaultController);
  // The editor reports display lines, which word wrap multiplies; the status line counts
  // the file's lines.
  Editor1.OnShowStatus = [this](TQelCustomEditor&, int32_t, int32_t) {
    // The line numbers widen or narrow the text area as the line count crosses a power of
    // ten; a wrap to the window follows once the change is over.
    FormResize();
    const TFilePosition at = CaretFilePosition();
    Editor1ShowStatus(at.Line, at.Column);
    ShowModifiedState();
  };
  Editor1.OnPasteUnmapped = [this](TQelCustomEditor&, int32_t) { WarnIfPasteLostCharacters(); };
  Editor1.OnCharRefused = [this](TQelCustomEditor&, char32_t ch) { NoteRefusedCharacter(ch); };

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  EditorWidget = new qt::QelEditorWidget(Editor1, central);
  EditorWidget->setObjectName(QStringLiteral("Editor1"));
  layout->addWidget(EditorWidget, 1);
  setCentralWidget(central);
  CreateStatusLine();
  layout->addWidget(Panel1);
  workProgress_ = std::make_unique<TWorkProgressBar>(*this, *Panel1);
  CreateMenus();
  CreateFormatPanels();

  OpenDialog1.Filter = SaveDialog1.Filter = std::string(kFileFilter);
  OpenDialog1.DefaultExt = SaveDialog1.DefaultExt = std::string(kDefaultExt);
  EditorWidget->setFocus();
}

void TEditForm::CreateStatusLine() {
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(kStatusLineHeight);
  QLabel** panels[] = {&Panel2, &Panel3, &Panel4, &Panel5, &Panel6, &Panel7};
  int number = 2;
  for (QLabel** panel : panels) {
    *panel = new QLabel(Panel1);
    (*panel)->setObjectName(QStringLiteral("Panel%1").arg(number++));
    (*panel)->setFrameStyle(QFrame::Panel | QFrame::Sunken);  // the lowered inner bevel
  }
  NoticePanel = new QLabel(Panel1);
  NoticePanel->setObjectName(QStringLiteral("NoticePanel"));
}

void TEditForm::PlaceStatusPanels() {
  // The classic panels have fixed places from the left; the format panels stay at the
  // right end. A notice takes what lies between: the classic panels give it their spare
  // room, never going below what their text needs. A line too narrow even then cuts the
  // notice (its tooltip holds it whole), then the last classic panels under the format
  // panels, rather than growing to fit them.
  constexpr int kGap = 2;
  const std::pair<QLabel*, int> panels[] = {{Panel2, 95},  {Panel3, 65},  {Panel4, 95},
                                            {Panel5, 105}, {Panel6, 105}, {Panel7, 65}};
  const int height = kStatusLineHeight - 4;
  int formatLeft = Panel1->width();
  for (QToolButton* panel : {EncodingPanel, LineEndPanel}) {
    if (panel == nullptr) continue;
    formatLeft -= kGap + panel->width();
    panel->move(formatLeft, kGap);
    panel->raise();
  }
  int designed = 0;
  int needed = 0;
  for (const auto& [panel, width] : panels) {
    designed += width;
    needed += std::min(width, TextRoom(*panel));
  }
  const int notice = NoticePanel->text().isEmpty() ? 0 : TextRoom(*NoticePanel);
  const int gaps = kGap * (static_cast<int>(std::size(panels)) + 3);
  const int spare = formatLeft - gaps - notice - needed;
  // The share of its spare room each classic panel keeps.
  const double kept = std::clamp(double(spare) / std::max(1, designed - needed), 0.0, 1.0);
  int left = kGap;
  for (const auto& [panel, width] : panels) {
    const int least = std::min(width, TextRoom(*panel));
    const int w = least + static_cast<int>((width - least) * kept);
    panel->setGeometry(left, kGap, w, height);
    left += w + kGap;
  }
  const int noticeWidth = std::max(0, formatLeft - left - 2 * kGap);
  NoticePanel->setGeometry(left + kGap, kGap, noticeWidth, height);
  const bool cut = NoticePanel->fontMetrics().horizontalAdvance(NoticePanel->text()) > noticeWidth;
  NoticePanel->setToolTip(cut ? NoticePanel->text() : QString());
}

int TEditForm::TextRoom(const QLabel& panel) {
  // The text and the bevel with a little air on both sides.
  constexpr int kPadding = 8;
  return panel.text().isEmpty() ? 0
                                : panel.fontMetrics().horizontalAdvance(panel.text()) + kPadding;
}

QAction* TEditForm::Entry(const char* name) const {
  return findChild<QAction*>(QString::fromUtf8(name));
}

QMenu* TEditForm::Menu(const char* name) const {
  return findChild<QMenu*>(QString::fromUtf8(name));
}

// --- Closing ---------------------------------------------------------------------------------

void TEditForm::FormCloseQuery(bool& canClose) {
  canClose = true;
  if (!Editor1.Modified()) return;
  const TQuestion question{
      Concat({kSaveChangesTo, NamePart(Editor1.FileName()), kBeforeClosing}),
      std::string(kProductName), TMsgButtons::SaveDontSaveCancel, TMsgIcon::Warning,
      TMsgAnswer::Yes};
  switch (dialogs_.Ask(question)) {
    case TMsgAnswer::Yes: {
      bool saved = false;
      qt::Guarded(this, [&] { saved = Save1Click(); });
      canClose = saved && !Editor1.Modified();
      break;
    }
    case TMsgAnswer::No: break;
    default: canClose = false; break;
  }
}

void TEditForm::FormClose() {
  // Saved, or the changes given up when asked.
  DiscardRecovery();
  templates_ = {};
  WriteSettings([&] {
    iniFile_->WriteInteger(kSection, "WindowLeft", x());
    iniFile_->WriteInteger(kSection, "WindowTop", y());
    iniFile_->WriteInteger(kSection, "WindowWidth", width());
    iniFile_->WriteInteger(kSection, "WindowHeight", height());
  });
  iniFile_.reset();
}

void TEditForm::closeEvent(QCloseEvent* event) {
  bool canClose = false;
  if (!qt::Guarded(this, [&] { FormCloseQuery(canClose); }) || !canClose) {
    event->ignore();
    return;
  }
  qt::Guarded(this, [this] { FormClose(); });
  event->accept();
}

// --- Size and dropped files ----------------------------------------------------------------

void TEditForm::FormResize() {
  if (const QAction* wrapToWindow = Entry("WraptoWindow1"); wrapToWindow && wrapToWindow->isChecked())
    Editor1.SetWrapColumn(Editor1.VisibleColumns());
}

void TEditForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  qt::Guarded(this, [this] { FormResize(); });
}

void TEditForm::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
    event->acceptProposedAction();
}

void TEditForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  // Only the first of several dropped files is opened. It is opened once the drop is
  // over, so that the program the file came from is not held in its drag while this
  // window asks about unsaved changes.
  const std::string path = urls.first().toLocalFile().toStdString();
  QMetaObject::invokeMethod(
      this, [this, path] { qt::Guarded(this, [&] { DropFile(path); }); }, Qt::QueuedConnection);
}

void TEditForm::DropFile(const std::string& path) {
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose) return;
  if (!OpenDocument(path)) return;
  ShowDocumentName();
  UpdateHistory();
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

// --- Document name ---------------------------------------------------------------------------

void TEditForm::ShowDocumentName() {
  const std::string name =
      NamePart(Editor1.FileName()) + std::string(IsUnwrittenNewFile() ? kNewFileMark : "");
  // Qt puts the '*' in place of "[*]" while the window is marked modified.
  setWindowTitle(QString::fromStdString(Concat({name, "[*]", kTitleSeparator, kProductName})));
  ShowModifiedState();
  ShowDocumentFormat();
  WatchDocumentFile();
  ApplySyntaxColouring();
}

void TEditForm::ShowModifiedState() {
  const bool modified = Editor1.Modified();
  KeepRecoveryWhileModified();
  setWindowModified(modified);
  QString shown = windowTitle();
  shown.replace(QStringLiteral("[*]"), modified ? QStringLiteral("*") : QString());
  SetApplicationTitle(shown.toStdString());
}

void TEditForm::SetApplicationTitle(std::string title) {
  applicationTitle_ = std::move(title);
  // The desktop shows the icon text for the program's entry on the task bar.
  setWindowIconText(QString::fromStdString(applicationTitle_));
}

}  // namespace zrv::shell
