#include "main_frame.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogs.hpp"
#include "document.hpp"
#include "plat/ui_services.hpp"
#include "printing.hpp"
#include "plat/version.hpp"
#include "rt/system.hpp"
#include "uilib/help.hpp"
#include "uilib/recent_jobs.hpp"
#include "uiwidgets/one_call.hpp"
#include "view.hpp"

namespace browser {

namespace {

// The file can be read and is not empty (the frame's own Open refuses the rest silently).
bool CanOpenListing(const std::string& path) {
  const std::string found = rt::find_file(path).value_or(path);
  const int fd = ::open(found.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a pipe must not block
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  ::close(fd);
  return ok;
}

}  // namespace

CMainFrame::CMainFrame(const CBrowser2CLI& cli) : cli_(cli) {
  uilib::SetHelpFile("browser");
  settings_.talvMode = cli.m_bTALV;
  settings_.ReadSettings();
  setWindowTitle("QRN Browser");
  const WindowPlacement& w = settings_.windowPlacement;
  setGeometry(w.left, w.top, std::max(200, w.width), std::max(150, w.height));

  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
    UpdateMenus();
    if (CBrowser2View* v = ActiveView()) PositionDisplay(v);
    setWindowTitle(ActiveView() ? "QRN Browser - " + QFileInfo(QString::fromStdString(ActiveView()->Doc().Path())).fileName()
                                : QString("QRN Browser"));
  });

  progress_ = new QProgressBar(this);
  progress_->setFixedWidth(100);
  progress_->setTextVisible(false);
  progress_->setRange(0, 100);
  progress_->hide();
  lineLabel_ = new QLabel(this);
  lineLabel_->setMinimumWidth(150);
  pageLabel_ = new QLabel(this);
  pageLabel_->setMinimumWidth(150);
  statusBar()->addPermanentWidget(progress_);
  statusBar()->addPermanentWidget(lineLabel_);
  statusBar()->addPermanentWidget(pageLabel_);
  BuildMenus();
  UpdateMenus();
}

CMainFrame::~CMainFrame() {
  if (findDialog_) delete findDialog_.data();
  // The child windows go while the frame's members still stand (their ends update them).
  // (closed ones wait for their deferred deletion and are no longer listed).
  for (QMdiSubWindow* s : mdi_->findChildren<QMdiSubWindow*>()) delete s;
}

void CMainFrame::BuildMenus() {
  const auto add = [this](QMenu* m, const QString& text, auto fn, QKeySequence key = {}, bool doc = true) {
    QAction* a = m->addAction(text);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, fn);
    if (doc) docActions_.push_back(a);
    return a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  QAction* open = add(file, "&Open...", [this] { OnFileOpen(); }, QKeySequence("Ctrl+O"), false);
  add(file, "&Close", [this] { if (auto* s = mdi_->currentSubWindow()) s->close(); });
  file->addSeparator();
  QAction* print = add(file, "&Print...", [this] { OnPrint(false); }, QKeySequence("Ctrl+P"));
  add(file, "Print pre&view", [this] { OnPreview(); });
  add(file, "P&rint setup...", [this] { OnPrintSetup(); }, {}, false);
  file->addSeparator();
  recentMenu_ = file->addMenu("Recent &files");
  connect(recentMenu_, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
  file->addSeparator();
  add(file, "E&xit", [this] { close(); }, {}, false);

  QMenu* edit = menuBar()->addMenu("&Edit");
  findAction_ = add(edit, "&Find", [this] { OnFind(); }, QKeySequence("Ctrl+F"));
  QAction* jump = edit->addAction("&Jump");
  jump->setShortcut(QKeySequence("Ctrl+J"));
  connect(jump, &QAction::triggered, this, [this] { OnJump(); });

  QMenu* options = menuBar()->addMenu("&Options");
  QAction* font = add(options, "&Font...", [this] { OnFont(); }, {}, false);
  add(options, "&Margins and scaling...", [this] { OnMargins(); }, {}, false);
  add(options, "&Highlight text...", [this] { OnHighlight(); }, {}, false);
  add(options, "&Colour settings...", [this] { OnColours(); });
  eofAction_ = add(options, "Print EOF line", [this] { OnPrintEOF(); }, {}, false);
  eofAction_->setCheckable(true);
  eofAction_->setChecked(settings_.printEOF != 0);

  QMenu* window = menuBar()->addMenu("&Window");
  QAction* newWin = add(window, "&New window", [this] { NewWindow(); });
  QAction* cascade = add(window, "&Cascade", [this] { mdi_->cascadeSubWindows(); });
  QAction* tile = add(window, "&Tile", [this] { OnTile(); });
  add(window, "&Arrange icons", [this] { mdi_->tileSubWindows(); });
  add(window, "S&plit", [this] { Split(); });

  QMenu* help = menuBar()->addMenu("&Help");
  add(help, "&Help topics", [this] { OnHelpTopics(); }, QKeySequence::HelpContents, false);
  QAction* about = add(help, "&About", [this] { OnAbout(); }, {}, false);

  QToolBar* bar = addToolBar("Toolbar");
  bar->setObjectName("toolbar");
  bar->addAction(open);
  bar->addAction(print);
  bar->addSeparator();
  bar->addAction(findAction_);
  bar->addAction(font);
  bar->addSeparator();
  bar->addAction(newWin);
  bar->addAction(tile);
  bar->addAction(cascade);
  bar->addSeparator();
  bar->addAction(about);
}

void CMainFrame::UpdateMenus() {
  const bool any = ActiveView() != nullptr;
  for (QAction* a : docActions_) a->setEnabled(any);
}

namespace {

// The sub-window, or null when it is being destroyed: a view's destroyed signal comes while its
// sub-window is inside its destructor, no longer a QMdiSubWindow, whose members must not be called.
QMdiSubWindow* Live(QObject* sub) { return sub ? qobject_cast<QMdiSubWindow*>(sub) : nullptr; }

}  // namespace

CBrowser2View* CMainFrame::ActiveView() const {
  QMdiSubWindow* sub = Live(mdi_->currentSubWindow());
  if (!sub) {
    const auto list = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = list.rbegin(); it != list.rend() && !sub; ++it) sub = Live(*it);
  }
  auto* client = sub ? qobject_cast<CChildClient*>(sub->widget()) : nullptr;
  return client ? client->ActiveView() : nullptr;
}

QMdiSubWindow* CMainFrame::AddChild(std::shared_ptr<CBrowser2Doc> doc) {
  const auto make = [this, doc]() {
    auto* view = new CBrowser2View(doc, &settings_);
    connect(view, &CBrowser2View::positionChanged, this, [this, view](const QString& line, const QString& page) {
      if (ActiveView() == view) {
        lineLabel_->setText(line);
        pageLabel_->setText(page);
      }
    });
    connect(view, &CBrowser2View::focused, this, [this, view] {
      lineLabel_->setText(QString::fromStdString(view->LineStatus()));
      pageLabel_->setText(QString::fromStdString(view->PageStatus()));
    });
    // The document closes with its last view.
    connect(view, &QObject::destroyed, this, [this, weak = std::weak_ptr<CBrowser2Doc>(doc)] {
      if (weak.use_count() == 0) --openDocuments;
      UpdateMenus();
    });
    return view;
  };
  auto* client = new CChildClient(make);
  QMdiSubWindow* sub = mdi_->addSubWindow(client);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(QFileInfo(QString::fromStdString(doc->Path())).fileName());
  // A listing is a text file: its window carries the file icon, not the toolkit's own mark.
  sub->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
  lineLabel_->setText("Current Line: 1");
  pageLabel_->setText("Current Page: 1");
  return sub;
}

void CMainFrame::Split() {
  QMdiSubWindow* sub = mdi_->currentSubWindow();
  if (auto* client = sub ? qobject_cast<CChildClient*>(sub->widget()) : nullptr) client->Split();
}

bool CMainFrame::OpenListing(const std::string& path) {
  auto doc = std::make_shared<CBrowser2Doc>();
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->show();
  const bool ok = doc->Open(path, [this](int percent) {
    progress_->setValue(percent);
    progress_->repaint();
  });
  progress_->hide();
  if (!ok) return false;
  // Stored absolute and cleaned, so that the entry opens from any working folder.
  uilib::CPreviousJobs("Browser").AddJob(
      QDir::cleanPath(QFileInfo(QString::fromStdString(doc->Path())).absoluteFilePath()).toStdString());
  ++openDocuments;
  QMdiSubWindow* sub = AddChild(doc);
  // While the command-line files are opened, several are tiled and one is maximised; later a
  // listing that is the only one open is maximised.
  if (!cli_.m_bStarted) {
    if (cli_.m_nFiles > 1) {
      sub->show();
      OnTile();
    } else {
      sub->showMaximized();
    }
  } else if (openDocuments == 1) {
    sub->showMaximized();
  } else {
    sub->show();
  }
  mdi_->setActiveSubWindow(sub);
  UpdateMenus();
  return true;
}

void CMainFrame::FillRecentMenu() {
  recentMenu_->clear();
  const uilib::CPreviousJobs recent("Browser");
  for (int k = 0; k < recent.GetCount(); ++k) {
    const std::string path = recent.GetEntry(k).GetFullName();
    QAction* a = recentMenu_->addAction(QString("&%1 %2").arg(k + 1).arg(QString::fromStdString(path)));
    connect(a, &QAction::triggered, this, [this, path] {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      OpenListing(path);
      QApplication::restoreOverrideCursor();
    });
  }
  recentMenu_->setEnabled(!recentMenu_->isEmpty());
}

std::vector<std::string> CMainFrame::RecentFiles() const {
  const uilib::CPreviousJobs recent("Browser");
  std::vector<std::string> files;
  for (int k = 0; k < recent.GetCount(); ++k) files.push_back(recent.GetEntry(k).GetFullName());
  return files;
}

void CMainFrame::NewWindow() {
  CBrowser2View* v = ActiveView();
  if (!v) return;
  QMdiSubWindow* sub = AddChild(v->DocPtr());
  sub->show();
  mdi_->setActiveSubWindow(sub);
}

void CMainFrame::OnFileOpen() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Open;
  req.title = "Open";
  req.filter = OpenFilter(cli_.m_bTALV, cli_.m_bDRIX);
  req.must_exist = true;
  const auto path = plat::Ui().ChooseFile(this, req);
  if (!path || !CanOpenListing(*path)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  OpenListing(*path);
  QApplication::restoreOverrideCursor();
}

void CMainFrame::PositionDisplay(CBrowser2View* view) {
  view->State().pageNumber = CurrentPage(view->Doc().File().pageStarts, view->State().topLine);
  lineLabel_->setText(QString::fromStdString(view->LineStatus()));
  pageLabel_->setText(QString::fromStdString(view->PageStatus()));
}

QString CMainFrame::StatusLine() const { return lineLabel_->text(); }
QString CMainFrame::StatusPage() const { return pageLabel_->text(); }

void CMainFrame::OnFind() {
  if (!ActiveView() || findDialog_) return;
  auto* dlg = new CFindDialog([this](const std::string& t, bool mc, bool down) { OnFindNext(t, mc, down); },
                              [this] { OnFindClosed(); });
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  findDialog_ = dlg;
  dlg->Open();
  dlg->show();
}

void CMainFrame::OnFindNext(const std::string& text, bool matchCase, bool down) {
  CBrowser2View* v = ActiveView();
  if (!v) return;
  while (SearchListing(v->Doc().File(), v->State(), text, matchCase, down)) {
  }
  v->SyncScrollBars();
  PositionDisplay(v);
  v->viewport()->update();
}

void CMainFrame::OnFindClosed() {
  findDialog_ = nullptr;
  if (CBrowser2View* v = ActiveView()) {
    v->State().foundLine = -1;
    v->SyncScrollBars();
    PositionDisplay(v);
  }
}

void CMainFrame::OnJump() {
  jumpDialog_.reset();
  CBrowser2View* v = ActiveView();
  if (!v) return;
  ListingFile& f = v->Doc().File();
  jumpDialog_ = std::make_unique<CJumpDialog>(f.PageCount(), f.LineCount(),
                                              [this](JumpKind k, std::int64_t n) { OnJumpTo(k, n); });
  jumpDialog_->Open();
  jumpDialog_->show();
}

void CMainFrame::OnJumpTo(JumpKind kind, std::int64_t number) {
  CBrowser2View* v = ActiveView();
  if (!v) return;
  // The jump stays inside the listing that receives it, also when the dialog's maxima came
  // from another one.
  JumpTo(v->State(), kind, number, v->Doc().File().LineCount(), v->Doc().File().pageStarts);
  PositionDisplay(v);
  v->viewport()->update();
}

void CMainFrame::OnHighlight() {
  settings_.ReadSettingsSection();
  eofAction_->setChecked(settings_.printEOF != 0);
  CHighlightDialog dlg(settings_.highlightTexts, this);
  dlg.DoModal();
  settings_.WriteSettingsSection();
  if (CBrowser2View* v = ActiveView()) v->viewport()->update();
}

void CMainFrame::OnMargins() {
  settings_.ReadScreenSection();
  settings_.ReadFontSection();
  BrowserSettings& s = settings_;
  MarginDialog dlg(s.leftMargin, s.topMargin, s.rowDisplacement, s.scaleFactor, this);
  if (dlg.DoModal() == uilib::kIdOk) {
    s.WriteScreenSection();
    s.WriteFontSection();
  }
  if (CBrowser2View* v = ActiveView()) {
    v->ComputePrintMetrics();
    v->viewport()->update();
  }
}

void CMainFrame::OnColours() {
  CBrowser2View* v = ActiveView();
  if (!v) return;
  CListDialog dlg(settings_.talvMode, this);
  dlg.DoModal();
  v->LoadColours();
  v->viewport()->update();
}

void CMainFrame::OnPrintEOF() {
  settings_.printEOF = settings_.printEOF != 0 ? 0 : -1;
  eofAction_->setChecked(settings_.printEOF != 0);
  if (CBrowser2View* v = ActiveView()) v->viewport()->update();
}

void CMainFrame::OnFont() {
  QFont initial(QString::fromStdString(settings_.listingFont.faceName));
  initial.setPointSize(std::max(1, settings_.pointSize));
  initial.setWeight(static_cast<QFont::Weight>(std::clamp(settings_.listingFont.weight, 1, 1000)));
  initial.setItalic(settings_.listingFont.italic != 0);
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, initial, this, "Font", QFontDialog::MonospacedFonts);
  if (!ok) return;
  ListingFont lf;
  lf.faceName = f.family().left(31).toStdString();
  lf.weight = f.weight();
  lf.italic = f.italic() ? 1 : 0;
  lf.underline = f.underline() ? 1 : 0;
  lf.strikeOut = f.strikeOut() ? 1 : 0;
  const int pt = f.pointSize() > 0 ? f.pointSize() : 8;
  lf.height = -static_cast<int>(std::lround(pt * 96 / 72.0));
  settings_.listingFont = lf;
  settings_.pointSize = pt;
  settings_.WriteFontSection();
  if (CBrowser2View* v = ActiveView()) {
    v->ComputePrintMetrics();
    v->viewport()->update();
  }
}

void CMainFrame::OnTile() {
  // One above the other, each the full width.
  const auto list = mdi_->subWindowList();
  if (list.isEmpty()) return;
  const QRect area = mdi_->viewport()->rect();
  const int h = std::max(1, area.height() / static_cast<int>(list.size()));
  int y = 0;
  for (QMdiSubWindow* s : list) {
    s->showNormal();
    s->setGeometry(0, y, area.width(), h);
    y += h;
  }
}

void CMainFrame::OnHelpTopics() { uilib::ShowHelpTopic(this, "intro"); }

void CMainFrame::OnAbout() {
  uilib::ShowAboutBox(this, "About Browser", "Tarvek Verazizud Systems Browser " + plat::GetVersionText(),
                      plat::GetLegalCopyright());
}

void CMainFrame::OnPrint(bool direct) {
  if (CBrowser2View* v = ActiveView()) v->Print(direct);
}

void CMainFrame::OnPrintSetup() {
  if (!RunPrintSetup(this, settings_)) return;
  settings_.WriteOrientation();
  for (QMdiSubWindow* s : mdi_->subWindowList())
    if (auto* client = qobject_cast<CChildClient*>(s->widget()))
      for (CBrowser2View* v : client->findChildren<CBrowser2View*>()) {
        v->ComputePrintMetrics();
        v->viewport()->update();
      }
}

void CMainFrame::OnPreview() {
  if (CBrowser2View* v = ActiveView()) v->Preview();
}

void CMainFrame::SaveOnClose() {
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  const int state = isMaximized() ? 3 : isMinimized() ? 2 : 1;
  settings_.WriteWindowsSection(state, WindowPlacement{r.width(), r.height(), r.top(), r.left()});
  settings_.WriteSettingsSection();
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  SaveOnClose();
  jumpDialog_.reset();
  if (findDialog_) findDialog_->close();
  mdi_->closeAllSubWindows();
  e->accept();
}

}  // namespace browser
