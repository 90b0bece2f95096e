#include "main_frame.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>
#include <span>

#include "centre_line_view.hpp"
#include "opengl_view.hpp"
#include "word_export.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/result_window.hpp"
#include "oxel/framework/selection_dialogs.hpp"
#include "oxel/framework/shapes_params.hpp"
#include "plat/ui_services.hpp"
#include "uilib/filename.hpp"
#include "uilib/help.hpp"
#include "uilib/view.hpp"
#include "uiviews/bitmap_file.hpp"
#include "oxel/framework/oxel_reg.hpp"
#include "plat/settings.hpp"
#include "uilib/window_placement.hpp"
#include "uiwidgets/tool_icons.hpp"

namespace oxel {

CMainFrame::CMainFrame() {
  RegisterResultFamilies();
  RegisterReports();
  uilib::SetHelpFile("oxel");
  setWindowTitle("Oxel");
  // The views draw with the open job's camera (the views' own while no job is open).
  uilib::ShowCamera([] { return oxfw::Data::JobCamera.get(); });
  previousJobs_ = std::make_unique<uilib::CPreviousJobs>("OXEL");
  oxfw::GetGfxInterface().LoadDisplaySettings();
  // The background colour the user last chose (Options > Background colour...), black by default.
  uilib::ViewBackgroundColour = static_cast<uilib::ColourRef>(oxfw::COxelReg("Background").GetInt("Colour", 0));
  programFolder_ = uilib::GetProgramFolder();
  while (programFolder_.size() > 1 && programFolder_.back() == '/') programFolder_.pop_back();
  SwitchView(kCmdCentreLine);
  BuildMenus();
  BuildToolbars();
  BuildStatusBar();
  InstallGlue();
  if (!colourMaps_.Problem().empty())
    plat::Ui().MessageBox(this, "The colour maps are damaged: " + colourMaps_.Problem(), "OXEL", plat::MB_ICONWARNING);
  resize(1000, 700);
  RestorePlacement();
  LoadBarLayout();
  UpdateTitle();
  UpdateCommandStates();
  connect(&stateTimer_, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
  stateTimer_.start(200);
  // Held view buttons repeat their command.
  connect(&repeatTimer_, &QTimer::timeout, this, [this] {
    bool released = false;
    const int command = repeat_.Tick(
        [this](int c) {
          QAction* a = Action(c);
          const auto* button = a && viewBar_ ? qobject_cast<QAbstractButton*>(viewBar_->widgetForAction(a)) : nullptr;
          return button && button->isDown();
        },
        released);
    if (released) view_->RepaintNow();
    if (command != 0) RunCommand(command);
  });
  repeatTimer_.start(HeldButtonRepeat::kPeriodMs);
}

CMainFrame::~CMainFrame() {
  auto& gfx = oxfw::GetGfxInterface();
  gfx.SetPositionListener(nullptr);
  gfx.SetColourSource(nullptr);
  oxfw::SetMainWindowRepaint(nullptr);
  oxfw::SetResultWindowShortcuts(nullptr);
  uilib::ShowCamera({});
  if (manager_) manager_->DestroyAllForms();
}

bool CMainFrame::SwitchView(int viewCommand) {
  const bool want3D = viewCommand == kCmd3D;
  if (view_ && (dynamic_cast<COpenGLView*>(view_) != nullptr) == want3D) return true;
  CResultView* view = nullptr;
  if (want3D)
    view = new COpenGLView(this);
  else
    view = new CChildView(this);
  view->colourMapSelector = [this](const std::string& name) { return colourMaps_.SetCurrentMap(name); };
  // The new view takes the old one's place; the frame deletes the old one.
  setCentralWidget(view->Widget());
  view_ = view;
  view->Widget()->show();
  const QSize size = view->ClientSize();
  if (size.width() > 0 && size.height() > 0) uilib::SetViewportSize(size.width(), size.height());
  return true;
}

void CMainFrame::SwitchToView(int viewCommand) {
  const bool ok = SwitchView(viewCommand);
  if (viewCommand == kCmd3D) {
    auto* gl = dynamic_cast<COpenGLView*>(view_);
    if (!ok || !gl) {
      ShowCatalogueMessage(10, "");
    } else if (!gl->HasContext()) {
      // No usable context: message 16, and the program goes on with the centre-line view.
      if (!gl->NoContextReported()) ShowCatalogueMessage(16, "");
      SwitchView(kCmdCentreLine);
    }
  }
  view_->Rebuild();
  update();
  view_->RepaintNow();
}

void CMainFrame::InstallGlue() {
  auto& gfx = oxfw::GetGfxInterface();
  gfx.SetPositionListener([this] { OnCurrentPositionChanged(); });
  colourMaps_.SetCurrentMap("Screen");
  // The map's colours as they read on the background in force (a black screen's map on white).
  gfx.SetColourSource([this](int index) { return uilib::ViewColourOfEntry(index, colourMaps_.GetColour(index)); });
  oxfw::SetMainWindowRepaint([this] { view_->Redraw(false); });
  oxfw::InstallResultWindows(this);
  oxfw::InstallResultDialogs();
  oxfw::SetResultWindowShortcuts([this](QKeyEvent* e) {
    switch (e->key()) {
      case Qt::Key_J: RunCommand(kCmdJump); return true;
      case Qt::Key_C: RunCommand(kCmdChange); return true;
      default: return false;
    }
  });
}

QAction* CMainFrame::AddCommand(QMenu* menu, int command, const QString& text) {
  // Without a menu the command belongs to the frame (keys and toolbars only).
  QAction* a = menu ? menu->addAction(text) : new QAction(text, this);
  if (!menu) addAction(a);
  a->setData(command);
  // A tool bar button shows the item's text without its keys ("Open", not "Open Ctrl+O").
  if (const int tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
    QString button = text.left(tab);
    button.remove(QLatin1Char('&'));
    if (button.endsWith(QLatin1String("..."))) button.chop(3);
    a->setIconText(button);
  }
  actions_[command] = a;
  connect(a, &QAction::triggered, this, [this, command] { RunCommand(command); });
  return a;
}

QAction* CMainFrame::Action(int command) const {
  const auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  AddCommand(file, kCmdOpen, "&Open...\tCtrl+O")->setShortcut(QKeySequence("Ctrl+O"));
  AddCommand(file, kCmdPrintView, "&Print view...");
  AddCommand(file, kCmdPrintAll, "Print &all...");
  AddCommand(file, kCmdSaveBitmap, "&Save view as bitmap...");
  // Shown once the word processor's wrapper is installed.
  AddCommand(file, kCmdSaveAllWord, "Save all to &Word...")->setVisible(HasWordProcessor());
  file->addSeparator();
  for (int n = 0; n < 5; ++n) AddCommand(file, kCmdPrevious1 + n, QString("&%1. ").arg(n + 1));
  file->addSeparator();
  AddCommand(file, kCmdExit, "E&xit");
  QMenu* results = menuBar()->addMenu("&Results");
  AddCommand(results, kCmdPipePointResults, "&Pipe/point results");
  AddCommand(results, kCmdAnchorResults, "&Anchor reactions");
  AddCommand(results, kCmdConstraintResults, "&Constraint reactions");
  AddCommand(results, kCmdStressResults, "&Stress results");
  results->addSeparator();
  AddCommand(results, kCmdHighTable, "&High table...");
  highTableMenu_ = results->addMenu("High &tables");
  results->addSeparator();
  AddCommand(results, kCmdDisplacedShapes, "&Displaced shapes...");
  QMenu* move = menuBar()->addMenu("&Move");
  AddCommand(move, kCmdToLabel, "To &label...");
  AddCommand(move, kCmdToBranch, "To &branch number...\tCtrl+Shift+B")->setShortcut(QKeySequence("Ctrl+Shift+B"));
  AddCommand(move, kCmdJump, "&Jump\tCtrl+Shift+J")
      ->setShortcuts({QKeySequence("Ctrl+Shift+J"), QKeySequence(Qt::KeypadModifier | Qt::Key_Slash)});
  AddCommand(move, kCmdChange, "&Change\tCtrl+Shift+C")
      ->setShortcuts({QKeySequence("Ctrl+Shift+C"), QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk)});
  QMenu* labels = menuBar()->addMenu("&Labels");
  AddCommand(labels, kCmdJumpTo, "&Jump to...");
  AddCommand(labels, kCmdAddUserLabel, "&Add to current point...");
  AddCommand(labels, kCmdEditUserLabels, "&Edit user labels...");
  AddCommand(labels, kCmdHideLabels, "&Hide labels on current point");
  AddCommand(labels, kCmdShowHideLabels, "&Show/hide labels...");
  AddCommand(labels, kCmdRestoreLabelPositions, "Restore &label positions");
  QMenu* output = menuBar()->addMenu("&Output");
  AddCommand(output, kCmdValidationOutput, "&Validation output");
  AddCommand(output, kCmdStaticsOutput, "&Statics output");
  AddCommand(output, kCmdDynamicsOutput, "&Dynamics output");
  AddCommand(output, kCmdStressOutput, "Stress &output");
  QMenu* view = menuBar()->addMenu("&View");
  AddCommand(view, kCmdCentre, "&Centre current point");
  AddCommand(view, kCmdZoomDrag, "&Zoom by dragging")->setCheckable(true);
  AddCommand(view, kCmdZoomIn, "Zoom &in");
  AddCommand(view, kCmdZoomOut, "Zoom &out");
  AddCommand(view, kCmdFit, "&Fit to screen");
  // Keys and toolbar only.
  AddCommand(nullptr, kCmdElevDown, "Decrease view elevation")->setShortcut(QKeySequence(Qt::Key_Up));
  AddCommand(nullptr, kCmdElevUp, "Increase view elevation")->setShortcut(QKeySequence(Qt::Key_Down));
  AddCommand(nullptr, kCmdRotLeft, "Rotate Left")->setShortcut(QKeySequence(Qt::Key_Left));
  AddCommand(nullptr, kCmdRotRight, "Rotate Right")->setShortcut(QKeySequence(Qt::Key_Right));
  AddCommand(nullptr, kCmdViewDirection, "Viewing Direction");
  AddCommand(nullptr, kCmdConfigureResults, "Configure results windows");
  Action(kCmdZoomIn)->setShortcuts({QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)});
  Action(kCmdZoomOut)->setShortcuts({QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)});
  // The nudges of the view centre.
  const std::pair<Qt::Key, void (uilib::CGfxView::*)()> nudges[] = {{Qt::Key_Up, &uilib::CGfxView::NudgeUp},
                                                                    {Qt::Key_Down, &uilib::CGfxView::NudgeDown},
                                                                    {Qt::Key_Left, &uilib::CGfxView::NudgeLeft},
                                                                    {Qt::Key_Right, &uilib::CGfxView::NudgeRight}};
  for (const auto& [key, nudge] : nudges) {
    QAction* a = new QAction(this);
    a->setShortcut(QKeySequence(Qt::ShiftModifier | key));
    addAction(a);
    connect(a, &QAction::triggered, this, [this, nudge = nudge] {
      if (oxfw::GetGfxInterface().IsJobLoaded()) (view_->*nudge)();
    });
  }
  view->addSeparator();
  AddCommand(view, kCmdSelectView, "&Select view...");
  QMenu* directions = view->addMenu("Viewing &direction");
  AddCommand(directions, kCmdViewIsometric, "Isometric");
  AddCommand(directions, kCmdViewAlongPlusX, "View along +X");
  AddCommand(directions, kCmdViewAlongMinusX, "View along -X");
  AddCommand(directions, kCmdViewAlongPlusY, "View along +Y");
  AddCommand(directions, kCmdViewAlongMinusY, "View along -Y (plan)");
  AddCommand(directions, kCmdViewAlongPlusZ, "View along +Z");
  AddCommand(directions, kCmdViewAlongMinusZ, "View along -Z");
  userViewMenu_ = view->addMenu("&User views");
  AddCommand(view, kCmdEditUserViews, "Edit user &views...");
  view->addSeparator();
  AddCommand(view, kCmdCentreLine, "&Centre-line representation")->setCheckable(true);
  AddCommand(view, kCmd3D, "&3D visualisation (OpenGL)")->setCheckable(true);
  QMenu* reports = menuBar()->addMenu("Re&ports");
  AddCommand(reports, kCmdAnchorReport, "&Anchor...");
  AddCommand(reports, kCmdConstraintReport, "&Constraint...");
  AddCommand(reports, kCmdPointForceReport, "&Point forces...");
  AddCommand(reports, kCmdSupportCheckReport, "&Support check...");
  AddCommand(reports, kCmdAppendixHReport, "Appendix &H...");
  AddCommand(reports, kCmdLocationsReport, "&Locations...");
  AddCommand(reports, kCmdDynamicsReport, "&Dynamics");
  AddCommand(reports, kCmdHighTableReport, "H&igh table");
  reports->addSeparator();
  AddCommand(reports, kCmdOutputWarnings, "&Output warnings");
  QMenu* options = menuBar()->addMenu("Op&tions");
  AddCommand(options, kCmdSteppingMode, "&Stepping mode...");
  AddCommand(options, kCmdBranchesDisplayed, "&Branches displayed...");
  AddCommand(options, kCmdVerticalDirection, "&Vertical direction...");
  AddCommand(options, kCmdBackgroundColour, "Background &colour...");
  AddCommand(options, kCmdLabelFont, "Label &font...");
  options->addSeparator();
  AddCommand(options, kCmdRestoreAllSettings, "Restore &all settings");
  AddCommand(options, kCmdRestoreToolbars, "&Restore toolbar positions");
  options->addSeparator();
  AddCommand(options, kCmdTile, "&Tile");
  AddCommand(options, kCmdTilingPreferences, "Tiling &preferences...");
  QMenu* help = menuBar()->addMenu("&Help");
  AddCommand(help, kCmdHelpContents, "&Contents");
  AddCommand(help, kCmdAbout, "&About");
  BuildMoreMenus();
}

namespace {

using uilib::ToolShape;

// A tool bar button: its drawn glyph, its status-bar prompt and its tool tip.
struct ToolButton {
  uilib::ToolGlyph glyph;
  const char* prompt;
  const char* tip;
};

constexpr ToolButton kFileButtons[] = {
    {{kCmdOpen, ToolShape::Folder, "", 0}, "Open a results file", "Open"},
    {{kCmdPrintView, ToolShape::Printer, "", 0}, "Print the current view", "Print View"},
    {{kCmdBrowser, ToolShape::Box, "B", 0}, "Open the Browser", "Browser"},
};
constexpr ToolButton kViewButtons[] = {
    {{kCmdZoomDrag, ToolShape::Magnifier, "[]", 0}, "Zoom by left-dragging a focus rectangle", "Area Zoom"},
    {{kCmdZoomIn, ToolShape::Magnifier, "+", 0}, "Zoom In", "Zoom In"},
    {{kCmdZoomOut, ToolShape::Magnifier, "-", 0}, "Zoom Out", "Zoom Out"},
    {{kCmdFit, ToolShape::Box, "F", 0}, "Fit To Screen", "Fit To Screen"},
    {{kCmdCentre, ToolShape::Circle, "", 0}, "Centre view on current point", "Centre Current Point"},
    {{kCmdElevDown, ToolShape::Arrow, "", 90}, "Decrease view elevation", "Up"},
    {{kCmdElevUp, ToolShape::Arrow, "", 270}, "Increase view elevation", "Down"},
    {{kCmdRotLeft, ToolShape::Arrow, "", 180}, "Rotate Left", "Left"},
    {{kCmdRotRight, ToolShape::Arrow, "", 0}, "Rotate Right", "Right"},
    {{kCmdViewDirection, ToolShape::Box, "V", 0}, "Change to a predefined viewing direction", "Viewing Direction"},
    {{kCmdCentreLine, ToolShape::Box, "2D", 0}, "Centre-line representation", "Centre-line View"},
    {{kCmd3D, ToolShape::Box, "3D", 0}, "3D Visualisation of the pipework", "3D View"},
    {{kCmdTile, ToolShape::Box, "T", 0}, "Tile OXEL windows", "Tile"},
    {{kCmdConfigureResults, ToolShape::Box, "Cf", 0}, "Configure", "Configure results windows"},
};
constexpr ToolButton kMoveButtons[] = {
    {{kCmdToLabel, ToolShape::Box, "L", 0}, "Jump to an existing label without adding pipe", "Move To Label"},
    {{kCmdJump, ToolShape::Arrow, "J", 0}, "Jump to the next pipe", "Jump"},
    {{kCmdChange, ToolShape::Arrow, "C", 90}, "Change the highlight direction", "Change"},
};

// A tool bar of the frame's commands, each button showing its glyph with its tip.
QToolBar* AddToolBar(CMainFrame& frame, const char* name, std::span<const ToolButton> buttons) {
  QToolBar* bar = frame.addToolBar(name);
  bar->setObjectName(name);
  bar->setIconSize(QSize(uilib::kToolIconSize, uilib::kToolIconSize));
  for (const ToolButton& b : buttons) {
    QAction* a = frame.Action(b.glyph.command);
    a->setIcon(uilib::DrawToolIcon(b.glyph));
    a->setToolTip(QString::fromUtf8(b.tip));
    a->setStatusTip(QString::fromUtf8(b.prompt));
    bar->addAction(a);
  }
  return bar;
}

}  // namespace

void CMainFrame::BuildToolbars() {
  // The browser's command has no menu item: the File tool bar alone carries it.
  AddCommand(nullptr, kCmdBrowser, "Browser");
  AddToolBar(*this, "File", kFileButtons);
  viewBar_ = AddToolBar(*this, "View", kViewButtons);
  AddToolBar(*this, "Move", kMoveButtons);
}

void CMainFrame::BuildStatusBar() {
  const QFontMetrics fm(statusBar()->font());
  for (int k = 0; k < 10; ++k) {
    panes_[k] = new QLabel(this);
    panes_[k]->setMinimumWidth(fm.horizontalAdvance(QString::fromStdString(PaneWidthTexts()[k])) + 6);
    if (k < 8) statusBar()->addPermanentWidget(panes_[k]);
  }
  // The message pane stretches between the stepping mode and the two angles.
  statusBar()->addPermanentWidget(new QLabel(this), 1);
  statusBar()->addPermanentWidget(panes_[8]);
  statusBar()->addPermanentWidget(panes_[9]);
}

FrameState CMainFrame::CurrentFrameState() const {
  FrameState s;
  s.job_loaded = oxfw::GetGfxInterface().IsJobLoaded();
  s.listing_present = oxfw::Data::ListingPresent;
  s.appendix_h = s.job_loaded && oxfw::Data::HasAppHResults();
  s.dynamics_kind = s.job_loaded && oxfw::Data::HasDynamicResults() ? 1 : 0;
  s.stepping_mode = oxfw::GetGfxInterface().GetSteppingMode();
  s.centre_line_active = dynamic_cast<CChildView*>(view_) != nullptr;
  for (int n = 0; n < previousJobs_->GetCount() && n < 5; ++n) s.previous_jobs[n] = previousJobs_->GetEntry(n).GetFullName();
  return s;
}

PaneState CMainFrame::CurrentPaneState() const {
  const auto& gfx = oxfw::GetGfxInterface();
  PaneState s;
  s.job_loaded = gfx.IsJobLoaded();
  if (!s.job_loaded) return s;
  if (const auto* job = oxfw::Data::JobParameters) {
    s.calculation_id = job->ncalc;
    s.design_code = job->design_code;
    s.code_year = job->code_year;
  }
  results::ResultLabel label;
  if (gfx.GetLabel(gfx.FindLabelIndex(gfx.GetCurrentPoint()), label)) s.label = label.text;
  results::ResultPipe pipe;
  s.pipe_valid = gfx.GetPipe(gfx.GetCurrentPipe(), pipe);
  int branch = -1, position = 0, number = 0;
  bool atStart = false;
  gfx.LocateCurrentPipe(branch, position, number, atStart);
  s.point_number = number;
  if (s.pipe_valid) {
    s.branch = pipe.branch;
    s.pipe_type = pipe.type;
    s.at_first_point = gfx.GetCurrentPoint() == pipe.point1;
  }
  s.stepping_mode = gfx.GetSteppingMode();
  s.elevation = uilib::ViewCamera().orientation.GetElevation();
  s.rotation = uilib::ViewCamera().orientation.GetRotation();
  return s;
}

void CMainFrame::UpdateCommandStates() {
  const FrameState s = CurrentFrameState();
  for (auto& [command, action] : actions_) {
    CommandUi ui = CommandState(command, s);
    if (IsReportCommand(command) && !HasReportHandler(command)) ui.enabled = false;
    if (command == kCmdZoomDrag) ui.checked = view_->IsZoomByDragging();
    if (command == kCmdSaveAllWord) action->setVisible(HasWordProcessor());
    action->setEnabled(ui.enabled);
    if (command >= kCmdPrevious1 && command < kCmdPrevious1 + 5) action->setVisible(ui.visible);
    if (action->isCheckable()) action->setChecked(ui.checked);
    if (!ui.text.empty()) action->setText(QString::fromStdString(ui.text));
  }
  const auto texts = PaneTexts(CurrentPaneState());
  for (int k = 0; k < 10; ++k) panes_[k]->setText(QString::fromStdString(texts[k]));
}

void CMainFrame::RunCommand(int command) {
  auto& gfx = oxfw::GetGfxInterface();
  const CommandUi state = CommandState(command, CurrentFrameState());
  if (!state.enabled || (IsReportCommand(command) && !HasReportHandler(command))) return;
  switch (command) {
    case kCmdOpen: {
      const QString path = QFileDialog::getOpenFileName(this, "Open", QString(), "Results files (*.SV1 *.sv1)");
      if (!path.isEmpty()) OpenResultsFile(path.toStdString(), true);
      break;
    }
    case kCmdExit: close(); break;
    case kCmdAbout: plat::Ui().MessageBox(this, "OXEL", "About OXEL", plat::MB_OK); break;
    case kCmdJump: gfx.Jump(); break;
    case kCmdChange: gfx.Change(); break;
    case kCmdZoomIn: gfx.ZoomInAtCurrentPoint(); view_->Refresh(true); break;
    case kCmdZoomOut: gfx.ZoomOut(); view_->Refresh(true); break;
    case kCmdFit: {
      const QSize legend = view_->LegendCorner(view_->ClientSize());
      gfx.FitToView(legend.width(), legend.height());
      view_->Refresh(true);
      break;
    }
    case kCmdCentre: gfx.CentreCurrentPoint(); view_->Refresh(true); break;
    case kCmdElevUp: gfx.RaiseViewpoint(5); view_->Refresh(true); break;
    case kCmdElevDown: gfx.LowerViewpoint(5); view_->Refresh(true); break;
    case kCmdRotLeft: gfx.RotateViewLeft(5); view_->Refresh(true); break;
    case kCmdRotRight: gfx.RotateViewRight(5); view_->Refresh(true); break;
    case kCmdPrintView:
    case kCmdPrintAll:
    case kCmdSaveBitmap:
      RunOutputCommand(command);
      break;
    case kCmdSaveAllWord: SaveAllToWord(); break;
    case kCmdBrowser: StartBrowser(""); break;
    case kCmdCentreLine: SwitchToView(kCmdCentreLine); break;
    case kCmd3D: SwitchToView(kCmd3D); break;
    case kCmdValidationOutput: StartBrowser(".tl1"); break;
    case kCmdStaticsOutput: StartBrowser(".tl2"); break;
    case kCmdStressOutput: StartBrowser(".tl3"); break;
    case kCmdDynamicsOutput: StartBrowser(".tl4"); break;
    default:
      if (command >= kCmdPrevious1 && command < kCmdPrevious1 + 5)
        OpenResultsFile(CurrentFrameState().previous_jobs[command - kCmdPrevious1], true);
      else
        RunMoreCommand(command);
      break;
  }
  UpdateCommandStates();
}

oxfw::FrameWindow CMainFrame::FrameCallbacks() {
  oxfw::FrameWindow f;
  f.get_rect = [this] {
    const QRect r = geometry();
    return oxfw::FrameRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  };
  f.set_rect = [this](const oxfw::FrameRect& r) {
    if (r.right > r.left && r.bottom > r.top) setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  };
  f.desktop_bottom = [this] {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().bottom() + 1 : 0;
  };
  return f;
}

void CMainFrame::OpenResultsFile(const std::string& given, bool save) {
  const std::string path = CompleteResultsPath(given);
  CloseResultsFile(save);
  if (!oxfw::Data::LoadJobResults(path)) {
    UpdateTitle();
    UpdateCommandStates();
    view_->Redraw(false);
    return;
  }
  previousJobs_->AddJob(path);
  auto& gfx = oxfw::GetGfxInterface();
  gfx.SetVerticalAxis(oxfw::Data::GetVerticalAxisName());
  const QSize size = view_->ClientSize();
  uilib::SetViewportSize(std::max(1, size.width()), std::max(1, size.height()));
  gfx.MakePositionValid();
  gfx.FitToView();
  if (oxfw::Data::ShapesParams) oxfw::Data::ShapesParams->Initialise();
  oxfw::Data::LoadDynamicResults();
  if (manager_) manager_->DestroyAllForms();
  manager_ = std::make_unique<oxfw::CResManager>();
  if (!LoadJobSettings()) {
    manager_->OpenResultSet(0);
    manager_->OpenStressResults();
  }
  AutoTile();
  if (auto* centreLine = dynamic_cast<CChildView*>(view_)) centreLine->BuildShapes();
  view_->Rebuild();
  FillHighTableMenu();
  ShowModelAnalysisWarnings();
  if (path.find('/') != std::string::npos) {
    const std::string folder = uilib::FolderOfPath(path);
    std::error_code ec;
    std::filesystem::current_path(folder.empty() ? std::string("/") : folder, ec);  // a failure leaves the folder as it was
  }
  UpdateTitle();
  UpdateCommandStates();
}

void CMainFrame::CloseResultsFile(bool save) {
  if (oxfw::GetGfxInterface().IsJobLoaded() && save) {
    SaveJobSettings();
    oxfw::Data::ResetDataModel();
  }
  if (manager_) manager_->DestroyAllForms();
}

bool CMainFrame::LoadJobSettings() {
  return oxfw::LoadJobSettings(oxfw::GetGfxInterface(), FrameCallbacks(), manager_.get());
}

bool CMainFrame::SaveJobSettings() {
  return oxfw::SaveJobSettings(oxfw::GetGfxInterface(), FrameCallbacks(), manager_.get());
}

void CMainFrame::ShowModelAnalysisWarnings() {
  std::vector<AnalysisCase> cases;
  for (const auto& c : oxfw::Data::Loadcases) cases.push_back({c.name, c.ill_conditioned, c.not_converged});
  const results::TeeMarkerWarnings tees = oxfw::Data::Job.GetTeeMarkerWarnings();
  const std::string text = ModelAnalysisWarnings(cases, oxfw::Data::Job.HasDynamicCombinations(), tees.count, tees.labels);
  if (!text.empty()) plat::Ui().MessageBox(this, text, "Model analysis warnings", plat::MB_OK);
}

bool CMainFrame::StartBrowser(const std::string& extension) {
  ProgramCall call;
  if (!BrowserCall(programFolder_, oxfw::Data::ResultsPath, extension, call)) return false;
  last_browser_call = call;
  QStringList args;
  for (const auto& a : call.arguments) args << QString::fromStdString(a);
  if (!QProcess::startDetached(QString::fromStdString(call.program), args)) {
    plat::Ui().MessageBox(this, "Unable to start " + call.program, "TALV Browser", plat::MB_OK);
    return false;
  }
  return true;
}

void CMainFrame::OnCurrentPositionChanged() {
  auto& gfx = oxfw::GetGfxInterface();
  uilib::Vector3D p;
  if (gfx.GetDisplaySettings().auto_pan && gfx.CurrentPointCoordinates(p)) view_->AutoPanTo(p);
  view_->Refresh(true);
  if (manager_) manager_->RefreshAll();
  UpdateCommandStates();
}

void CMainFrame::UpdateTitle() {
  setWindowTitle(QString::fromStdString(TitleText(oxfw::GetGfxInterface().IsJobLoaded(), oxfw::Data::ResultsPath)));
}

void CMainFrame::RunTestMode(int, int, bool, int) { oxfw::GetGfxInterface().SetSteppingMode(0); }

void CMainFrame::ShowCatalogueMessage(int key, const std::string& caption) {
  plat::Ui().MessageBox(this, GetMessageText(key), caption, plat::MB_OK);
}

QImage CMainFrame::ViewBitmap(int width, double pictureScale, int lineThickness) {
  QSize client = view_->ClientSize();
  if (client.width() > 0 && client.height() > 0) lastUsableSize_ = client;
  client = lastUsableSize_;
  const int height = static_cast<int>(static_cast<long long>(width) * client.height() / client.width());
  const int oldW = client.width(), oldH = client.height();
  const uilib::Camera screen = uilib::ViewCamera();
  uilib::SetViewportSize(width + 1, height + 1);
  const QSize size(width + 1, height + 1);
  {
    // The legend as the picture lays it out (its texts at the picture's font scale).
    QImage probe(1, 1, QImage::Format_RGB32);
    view_->KeepLegendClear(size, &probe);
  }
  const double previousScale = view_->pictureScale;
  view_->pictureScale = pictureScale;
  view_->lineThickness = std::max(1, lineThickness);
  QImage image = view_->RenderImage(size);
  view_->pictureScale = previousScale;
  view_->lineThickness = 1;
  uilib::SetViewportSize(oldW, oldH);
  uilib::ViewCamera() = screen;
  return image;
}

bool CMainFrame::SaveViewBitmap(const std::string& path, int width, bool monochrome) {
  const QImage image = ViewBitmap(width);
  return uilib::SaveBitmapFile(path, image, monochrome, ToQColor(uilib::ViewBackgroundColour).rgb());
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  if (oxfw::GetGfxInterface().IsJobLoaded()) SaveJobSettings();
  oxfw::COxelReg("Display").SetInt("Model View", dynamic_cast<CChildView*>(view_) ? 1 : 0);
  SaveBarLayout();
  SavePlacement();
  userViews_.Save("OXEL");
  e->accept();
  // The result windows, the high table and the report windows belong to the program: they
  // close with the frame, and so the program ends.
  if (manager_) manager_->DestroyAllForms();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) w->close();
  QCoreApplication::quit();
}

void CMainFrame::RestorePlacement() {
  const std::string text = plat::CReg(kProfileSettingsKey).GetString("WindowPos", "");
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int bottom = screen ? screen->geometry().bottom() + 1 : 0;
  const auto p = uilib::ParseWindowPos(text, bottom);
  if (!p || p->Right() <= p->Left() || p->Bottom() <= p->Top()) return;  // the default place
  setGeometry(p->Left(), p->Top(), p->Right() - p->Left(), p->Bottom() - p->Top());
  if (p->show == 3) setWindowState(Qt::WindowMaximized);
}

void CMainFrame::SavePlacement() {
  uilib::WindowPlacement p;
  p.show = isMaximized() ? 3u : 1u;
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  p.values = {-1, -1, -1, -1, r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  plat::CReg(kProfileSettingsKey).SetString("WindowPos", uilib::FormatWindowPos(p));
}

void CMainFrame::SaveBarLayout() {
  plat::CReg(kProfileSettingsKey).SetString("ToolbarLayout", saveState().toBase64().toStdString());
}

void CMainFrame::LoadBarLayout() {
  const std::string text = plat::CReg(kProfileSettingsKey).GetString("ToolbarLayout", "");
  if (!text.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(text)));
}

}  // namespace oxel
