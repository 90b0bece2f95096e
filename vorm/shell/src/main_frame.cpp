#include "vormshell/main_frame.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMenuBar>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include "plat/settings.hpp"
#include <QToolBar>
#include <QTimer>
#include <chrono>

#include "dyndlgs/entry_points.hpp"
#include "editops/editops.hpp"
#include "editops/pipe_addition.hpp"
#include "fittingdlgs/entry_points.hpp"
#include "libdlg/entry_points.hpp"
#include "vormgroups/entry_points.hpp"
#include "modeldlgs/autosave.hpp"
#include "modeldlgs/entry_points.hpp"
#include "modeldlgs/dxf_reduce_dialogs.hpp"
#include "modeldlgs/notes_dialogs.hpp"
#include "modeldlgs/frame_services.hpp"
#include "plat/folders.hpp"
#include "plat/ui_services.hpp"
#include "uilib/filename.hpp"
#include "uilib/view.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/job_reader.hpp"
#include "vormimport/import_command.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/frame_support.hpp"
#include "vormshell/message_catalogue.hpp"
#include "vormshell/new_job_wizard.hpp"
#include "vormshell/panes.hpp"
#include "vormshell/undo_options.hpp"
#include "vormshell/property_grid.hpp"
#include "vormviews/child_view.hpp"
#include "vormviews/opengl_view.hpp"
#include "vormviews/gfx_interface.hpp"
#include "vormdoc/vorm_reg.hpp"

namespace vormshell {

namespace {

struct MenuItem {
  int id;  // 0: separator; kSubmenu starts a pop-up titled text, kSubmenuEnd ends it
  const char* text;
};
constexpr int kSubmenu = -1, kSubmenuEnd = -2;
struct MenuDef {
  const char* title;
  std::vector<MenuItem> items;
};

const std::vector<MenuDef>& Menu128() {
  static const std::vector<MenuDef> menus = {
      {"&File",
       {{101, "&New..."}, {102, "&Open..."}, {51684, "&Import..."}, {103, "&Save"}, {104, "Save &as..."},
        {0, nullptr}, {105, "&Run analysis"}, {106, "Run &hanger selection"}, {0, nullptr},
        {32846, "&Print view..."}, {32849, "Save view as &DXF..."}, {32864, "Save view as &bitmap..."},
        {51689, "Open &browser"}, {0, nullptr}, {1500, ""}, {1501, ""}, {1502, ""}, {1503, ""}, {1504, ""},
        {0, nullptr}, {57665, "E&xit"}}},
      {"&Edit",
       {{201, "&Undo last command"}, {0, nullptr}, {206, "&Analysis parameters..."}, {32911, "&Model notes..."},
        {207, "&Default bend..."}, {208, "&Input units..."}, {209, "&Nozzle table..."},
        {210, "&Hanger selection parameters..."}, {51687, "&Remove all hanger selection points"},
        {211, "Code Compliance..."}, {32925, "Apply &point force change file..."}}},
      {"&Point",
       {{300, "&Transfer (change co-ordinates)..."}, {51682, "&SIF/Marker..."}, {32883, "Remove SIF/marker"},
        {301, "&Bend..."}, {302, "S&plit bend..."}, {303, "&Remove bend"}, {304, "&Cold pull..."},
        {305, "Remove c&old pull"}, {32906, "&Note..."}, {306, "&Delete"}}},
      {"&Label",
       {{400, "&Add label..."}, {401, "&Edit label..."}, {408, "&Remove label"}, {402, "&Support..."},
        {404, "&Point force..."}, {407, "Automatic &hanger selection point..."}, {405, "&Free end"},
        {406, "Anchor/&nozzle displacement..."}, {32861, "Restore label &text positions"}}},
      {"P&ipe",
       {{500, "&Data..."}, {501, "&Add pipe..."}, {509, "S&plit pipe..."}, {502, "&Flange..."},
        {503, "Flange p&air..."}, {504, "&Valve..."}, {505, "Flanged va&lve..."}, {506, "&Reducer..."},
        {507, "R&igid part..."}, {508, "&Special part..."}, {510, "Remove &fitting"}, {511, "D&elete"}}},
      {"&Branch", {{600, "&Data..."}, {601, "&Copy..."}, {603, "&Renumber branches"}, {602, "&Delete"}}},
      {"Load&case",
       {{700, "Loadcase &names..."}, {32875, "&Copy existing loadcase..."},
        {32834, "Override &dead weight directions..."}, {701, "Override &live weight directions..."},
        {702, "&Data..."}, {32876, "ASME III &thermal and transient data..."}}},
      {"&Substructure",
       {{800, "&Define/select..."}, {801, "&Copy..."}, {802, "&Transfer..."}, {804, "&Rotate..."},
        {803, "&Mirror..."}, {32918, "&Export"}, {32921, "&Import"}, {51683, "C&ancel selection"},
        {805, "De&lete branches"}}},
      {"&Move",
       {{901, "To &label..."}, {902, "To &branch number..."}, {904, "&Jump"}, {903, "Jump (&don't include)"},
        {905, "&Change"}}},
      {"&View",
       {{51688, "C&entre current point"}, {1003, "Zoom by &dragging"}, {1004, "Zoom &in"}, {1005, "Zoom &out"},
        {1006, "&Fit to screen"}, {32915, "&Notes index..."}, {1007, "Colour &coding..."},
        {51690, "Cancel colour codin&g"}, {32878, "&Select view..."}, {1001, "Edit &user views..."},
        {0, nullptr}, {32844, "Centre-line &representation"}, {32837, "&3D visualisation (OpenGL)"},
        {0, nullptr}, {kSubmenu, "&Toolbars and windows"}, {32830, "&File"}, {32831, "&View"}, {32832, "&Move"},
        {32833, "&Add/edit"}, {32877, "&Model data"}, {32903, "Display options"}, {0, nullptr},
        {32874, "&Restore positions"}, {kSubmenuEnd, nullptr}}},
      {"&Dynamics",
       {{1102, "&Parameters..."}, {1103, "&Response spectra..."}, {1104, "&SRS loadcases..."},
        {1105, "SRS &combinations"}, {1106, "Seismic &rafts..."}, {1107, "&MRS loadcases..."},
        {1108, "&Forcing functions..."}, {1109, "&Load definitions..."}, {32926, "File &management..."}}},
      {"&Reports", {{32865, "&Springs in the system..."}, {32916, "&Locations"}, {32923, "&Nozzles"}}},
      {"&Libraries",
       {{204, "&Materials..."}, {203, "&Pipe sizes..."}, {32893, "&Flanges..."}, {32889, "&Valves..."},
        {32917, "R&igid parts..."}, {32890, "&Special parts..."}, {32891, "&Reducers..."}, {32924, "&Bends..."}}},
      {"&Options",
       {{1201, "&Autosave..."}, {1203, "&Data generation..."}, {32913, "&Undo..."},
        {32856, "Attributes for current &fitting"}}},
      {"&Help",
       {{1301, "&Contents"}, {1304, "&Troubleshooting..."}, {32872, "Check for &updates"},
        {32933, "User &manual"}, {1303, "&About..."}}},
  };
  return menus;
}

constexpr int kFileToolbar[] = {101, 102, 103, 0, 32846, 0, 105, 106, 51689, 0, 201};
constexpr int kViewToolbar[] = {1003, 1004, 1005, 1006, 0, 51688, 0, 32800, 32803, 32801, 32802,
                                32878, 0, 32856, 0, 32844, 32837, 32927};
constexpr int kMoveToolbar[] = {904, 905, 901};
constexpr int kAddEditToolbar[] = {300, 0, 501, 509, 502, 503, 504, 505, 506, 508, 507, 0, 400, 403, 402, 404, 407, 405};

// Commands that show a check mark.
bool IsToggleCommand(int id) {
  switch (id) {
    case 1003: case 32844: case 32837: case 32856: case 32927:
    case 32830: case 32831: case 32832: case 32833: case 32877: case 32903:
      return true;
    default:
      return false;
  }
}

std::string FileTitle(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

CMainFrame::CMainFrame(std::filesystem::path data_folder)
    : data_folder_(data_folder.empty() ? std::filesystem::path(plat::GetDataFolder()) : std::move(data_folder)),
      recent_(std::make_unique<uilib::CPreviousJobs>("VORM")),
      colour_maps_(std::make_unique<uilib::ColourMapList>()) {
  vormdoc::SetDocumentHost(this);
  previous_host_ = vormviews::SetViewHost(this);
  editops::SetMainWindow(this);
  editops::SetJobOpenQuery([this] { return job_loaded_; });
  CreateDocument();

  views_ = new QStackedWidget(this);
  view_ = new vormviews::CChildView(views_);
  views_->addWidget(view_);
  setCentralWidget(views_);
  model_data_ = new CDataWnd(this);
  addDockWidget(Qt::RightDockWidgetArea, model_data_);
  display_options_ = new CDisplayOptionsWnd(this);
  addDockWidget(Qt::LeftDockWidgetArea, display_options_);

  BuildMenus();
  BuildToolbars();
  InstallFrameKeys(*this);
  for (const char* width : {"Elevation:-901", "Rotation:-1801", "X:9999999.9", "Y:9999999.9", "Z:9999999.9"}) {
    auto* pane = new QLabel(this);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(width)));
    statusBar()->addPermanentWidget(pane);
    status_panes_.push_back(pane);
  }
  InstallFrameServices();
  modeldlgs::InstallModelDialogs();
  fittingdlgs::InstallFittingDialogs();
  libdlg::InstallLibraryDialogs();
  dyndlgs::InstallDynamicsDialogs();
  vormgroups::InstallGroupDialogs();
  InstallShellCommands();
  InstallNewJobPages();
  UpdateTitle();
  resize(1000, 700);
  StartWindowMechanics();
  RestorePlacement();
  UpdateCommandStates();

  modeldlgs::LoadAutosaveSettings();
  clock_ = [] {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  };
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { IdleAutosave(); });
  idle->start(1000);
}

std::string CMainFrame::JobFile() const {
  const std::string name = JobName();
  if (!job_loaded_ || job_folder_.empty() || name.empty()) return {};
  return (std::filesystem::path(job_folder_) / (name + ".vwb")).string();
}

namespace {
// Commands being run, nested ones counted: the autosave never saves in the middle of one, also
// when a command lets the event loop run meanwhile (while it waits for a child program).
int commands_running = 0;
}  // namespace

bool CMainFrame::IdleAutosave() {
  if (QApplication::activeModalWidget() != nullptr || commands_running > 0) return false;
  const std::string file = JobFile();
  if (file.empty()) return false;
  return modeldlgs::RunIdleAutosave(clock_(), file, [this](const std::filesystem::path& p) {
    return SaveJob(p.string());
  });
}

CMainFrame::~CMainFrame() {
  SetPropertyCommandHandler(nullptr);
  modeldlgs::ResetFrameServices();
  editops::SetJobOpenQuery({});
  editops::SetMainWindow(nullptr);
  vormviews::SetViewHost(previous_host_);
  editops::SetCurrentDocument(nullptr);
  vormdoc::SetDocumentHost(nullptr);
  vormdoc::ClearUndoList();
}

void CMainFrame::CreateDocument() {
  auto doc = std::make_unique<vormdoc::TDoc>(data_folder_);
  doc->SetModified(false);
  doc_ = std::move(doc);
  editops::SetCurrentDocument(doc_.get());
  job_folder_.clear();
  editops::LoadReducerLibrary(data_folder_);
  editops::CreateDefaultJobData();
  vormdoc::ClearUndoList();
  LoadUndoLimit();
  job_loaded_ = false;
}

void CMainFrame::ReplaceDocument(std::unique_ptr<vormdoc::TDoc> doc) {
  doc_ = std::move(doc);
  editops::SetCurrentDocument(doc_.get());
  UpdatePanes();
}

std::string CMainFrame::JobName() const { return std::string{doc_->GetAnalysisParams().model_name.view()}; }

void CMainFrame::UpdateTitle() {
  std::string caption = kFrameCaption;
  if (doc_ && job_loaded_) caption += " : " + JobName();
  setWindowTitle(QString::fromStdString(caption));
}

bool CMainFrame::ReadJob(const std::string& path) {
  const std::filesystem::path p = std::filesystem::absolute(path);
  job_folder_ = p.parent_path().string();
  std::string error;
  auto fresh = std::make_unique<vormdoc::TDoc>(data_folder_);
  if (!vormdoc::LoadJobFile(p.string(), data_folder_, *fresh, &error)) {
    job_loaded_ = false;
    plat::Ui().MessageBox(this, error.empty() ? "Unable to open file " + p.string() : error, "File Open Failure",
                          plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  recent_->AddJob(p.string());
  vormdoc::TakeModelNameFromFile(*fresh, p.string());
  ReplaceDocument(std::move(fresh));
  job_loaded_ = true;
  return true;
}

bool CMainFrame::OpenJob(const std::string& path) {
  if (doc_->IsModified() && !AskSaveChanges()) return false;
  job_loaded_ = false;
  CreateDocument();
  const bool ok = ReadJob(path);
  UpdateTitle();
  UpdatePanes();
  RefreshView();
  if (modeldlgs::CModelNotesDlg::ShowOnLoad()) modeldlgs::RunModelNotes(this);
  return ok;
}

bool CMainFrame::AskSaveChanges() {
  const int answer = plat::Ui().AskQuestion(this, "You have not yet saved your data.",
                                            {{6, "&Save data"}, {7, "&Discard data"}}, "Warning",
                                            "Unsaved Data", true);
  if (answer == 7) return true;
  // A cancelled or failed Save as keeps the changes: the command that asked stops.
  if (answer == 6) return OnFileSaveAs();
  return false;
}

bool CMainFrame::SaveJob(const std::string& copy_path) {
  std::string path;
  bool clear = false;
  if (!copy_path.empty()) {
    path = copy_path;
  } else {
    const std::string name = JobName();
    if (name.empty()) {
      plat::Ui().MessageBox(this, "This job is currently unnamed. Please choose File Save As to save it.",
                            "File Save", plat::MB_OK | plat::MB_ICONWARNING);
      return false;
    }
    path = (std::filesystem::path(job_folder_) / (name + ".vwb")).string();
    recent_->AddJob(path);
    clear = true;
  }
  std::string error;
  if (!vormdoc::SaveJobFile(*doc_, path, clear, &error)) {
    plat::Ui().MessageBox(this, "Unable to open file", "File Save", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  return true;
}

void CMainFrame::OnFileNew() {
  if (doc_->IsModified() && !AskSaveChanges()) return;
  CreateDocument();
  UpdateTitle();
  UpdatePanes();
  RefreshView();
  if (RunNewJobWizard(this, *doc_)) {
    job_loaded_ = true;
    UpdateTitle();
    UpdatePanes();
    // The first pipe is asked for at once.
    RunCommand(501);
    return;
  }
  CreateDocument();
  UpdateTitle();
  UpdatePanes();
  RefreshView();
}

void CMainFrame::OnFileOpen() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Open;
  req.default_ext = ".vwb";
  req.filter = "VORM jobs version 6.00+ (*.VWB)|*.VWB|VORM backup files (*.VBK)|*.VBK|";
  req.must_exist = true;
  for (;;) {
    const auto chosen = plat::Ui().ChooseFile(this, req);
    if (!chosen) return;
    if (FileTitle(*chosen).size() > 31) {
      plat::Ui().MessageBox(this, MessageCatalogue(142), "VORM", plat::MB_OK | plat::MB_ICONWARNING);
      continue;
    }
    OpenJob(*chosen);
    return;
  }
}

void CMainFrame::OnFileSave() {
  if (job_folder_.empty()) {
    OnFileSaveAs();
    return;
  }
  const int point = Snapshot(103).point;
  if (point >= 0 && doc_->IsBranchEnd(point) && !doc_->HasLabelAtPoint(point)) {
    plat::Ui().MessageBox(this, MessageCatalogue(146), "VORM", plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  SaveJob();
}

bool CMainFrame::OnFileSaveAs() {
  const int point = Snapshot(104).point;
  if (point >= 0 && doc_->IsBranchEnd(point) && !doc_->HasLabelAtPoint(point)) {
    plat::Ui().MessageBox(this, MessageCatalogue(146), "VORM", plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Save;
  req.default_ext = ".VWB";
  req.initial_name = JobName() + ".vwb";
  req.initial_folder = job_folder_;
  req.filter = "VORM saved jobs (*.VWB)|*.VWB|";
  req.overwrite_prompt = true;
  for (;;) {
    const auto chosen = plat::Ui().ChooseFile(this, req);
    if (!chosen) return false;
    const std::string title = FileTitle(*chosen);
    if (title.size() > 31) {
      plat::Ui().MessageBox(this, MessageCatalogue(142), "VORM", plat::MB_OK | plat::MB_ICONWARNING);
      continue;
    }
    auto params = doc_->GetAnalysisParams();
    params.model_name = title;
    doc_->SetAnalysisParams(params);
    doc_->SetModified(true);
    job_folder_ = std::filesystem::absolute(*chosen).parent_path().string();
    const bool saved = SaveJob();
    UpdateTitle();
    return saved;
  }
}

void CMainFrame::OnFileImport() {
  if (doc_->IsModified() && !AskSaveChanges()) return;
  const auto path = vormimport::AskImportFile(this);
  if (!path) return;
  const bool merge = vormimport::AskMergeImport(this, *path, job_loaded_);
  if (!merge) CreateDocument();
  std::string vertical;
  if (!vormimport::RunImport(this, *doc_, *path, merge, &vertical)) {
    plat::Ui().MessageBox(this, MessageCatalogue(219), "VORM", plat::MB_OK | plat::MB_ICONERROR);
    CreateDocument();
  } else {
    job_loaded_ = true;
    // The camera follows the document's vertical axis: one value.
    if (!vertical.empty()) vormdoc::VerticalAxis() = vertical;
    uilib::GlobalViewOrientation.SetVerticalAxis(vormdoc::VerticalAxis());
  }
  UpdateTitle();
  UpdatePanes();
  RefreshView();
}

void CMainFrame::OnRecentJob(int k) {
  if (k < 0 || k >= recent_->GetCount()) return;
  const std::string path = recent_->GetEntry(k).GetFullName();
  if (!path.empty()) OpenJob(path);
}

bool CMainFrame::HasHandler(int command) const {
  return FindViewCommand(command) != nullptr || FindCommand(command) != nullptr ||
         modeldlgs::FindModelDialogEntry(command) != nullptr;
}

CommandSnapshot CMainFrame::Snapshot(int command) const {
  CommandSnapshot s;
  FillSnapshotFromDocument(*doc_, s);
  s.job = job_loaded_;
  s.disjoint = group_disjoint_;
  s.undo_text = vormdoc::GetLastUndoText();
  for (int k = 0; k < 5; ++k)
    if (k < recent_->GetCount()) s.recent[static_cast<std::size_t>(k)] = recent_->GetEntry(k).GetFullName();
  s.centre_line_view = IsCentreLineView();
  s.colour = colour_coding_;
  const auto& coding = vormviews::ColourCoding();
  s.colour_values = !coding.pipe_colours.empty() || !coding.point_colours.empty();
  s.insulation_shown = vormviews::GetGfxInterface().GetDisplaySettings().insulation != 0;
  if (const vormviews::CVormView* v = CurrentView()) {
    s.drag_zoom = v->IsZoomByDragging();
    s.attributes_shown = v->showAttributes;
  }
  for (std::size_t k = 0; k < toolbars_.size(); ++k) s.toolbars[k] = toolbars_[k] && toolbars_[k]->isVisible();
  s.panes = {model_data_ && model_data_->isVisible(), display_options_ && display_options_->isVisible()};
  s.geometry_file = job_loaded_ && std::filesystem::exists(data_folder_ / "geometry.dat");
  s.handled = HasHandler(command);
  return s;
}

void CMainFrame::UpdateCommandStates() {
  for (auto& [id, action] : actions_) {
    CommandState c = ComputeCommandState(id, Snapshot(id));
    if (const CommandHandler* h = FindCommand(id); h && h->update) h->update(*this, c);
    // A command whose dialog has not been built stays disabled.
    if (!HasHandler(id)) c.enabled = false;
    action->setEnabled(c.enabled);
    action->setChecked(c.checked);
    if (c.has_text) action->setText(QString::fromStdString(c.text));
    if (id >= 1500 && id <= 1504) action->setVisible(c.enabled);
  }
  UpdateStatusPanes();
}

void CMainFrame::UpdateStatusPanes() {
  const auto& camera = uilib::GlobalViewOrientation;
  std::array<std::string, 3> xyz;
  vormdoc::TCurrentState cs;
  if (job_loaded_ && doc_->GetCurrentState(cs))
    for (std::size_t i = 0; i < 3; ++i) xyz[i] = doc_->FormatLength(cs.current[i]);
  for (std::size_t i = 0; i < status_panes_.size(); ++i)
    status_panes_[i]->setText(QString::fromStdString(StatusPaneText(
        107 + static_cast<int>(i), job_loaded_, camera.GetElevation(), camera.GetRotation(), xyz)));
}

std::string CMainFrame::StatusPane(int pane) const {
  const std::size_t i = static_cast<std::size_t>(pane - 107);
  return i < status_panes_.size() ? status_panes_[i]->text().toStdString() : std::string{};
}

void CMainFrame::RestorePlacement() {
  const std::string text = plat::CReg(kWindowPosKey).GetString("WindowPos", "");
  const QScreen* screen = QApplication::primaryScreen();
  const int bottom = screen ? screen->availableGeometry().bottom() : 0;
  const auto p = ParseWindowPos(text, bottom);
  if (!p) return;  // the default place
  setGeometry(p->Left(), p->Top(), p->Right() - p->Left(), p->Bottom() - p->Top());
  if (p->show == 3) setWindowState(Qt::WindowMaximized);
}

void CMainFrame::SavePlacement() {
  WindowPlacement p;
  p.show = isMaximized() ? 3u : 1u;
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  p.values = {-1, -1, -1, -1, r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  plat::CReg(kWindowPosKey).SetString("WindowPos", FormatWindowPos(p));
}

QAction* CMainFrame::Action(int command) const {
  const auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus() {
  for (const MenuDef& def : Menu128()) {
    QMenu* top = menuBar()->addMenu(QString::fromUtf8(def.title));
    QMenu* menu = top;
    connect(top, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
    for (const MenuItem& item : def.items) {
      if (item.id == 0) {
        menu->addSeparator();
        continue;
      }
      if (item.id == kSubmenu) {
        menu = top->addMenu(QString::fromUtf8(item.text));
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
        continue;
      }
      if (item.id == kSubmenuEnd) {
        menu = top;
        continue;
      }
      QAction* a = menu->addAction(QString::fromUtf8(item.text));
      const int id = item.id;
      if (IsToggleCommand(id)) a->setCheckable(true);
      connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
      actions_[id] = a;
    }
  }
  // Commands of the toolbars that no menu holds.
  for (const int id : {32800, 32801, 32802, 32803, 32927, 403}) {
    if (actions_.count(id)) continue;
    QAction* a = new QAction(QString::number(id), this);
    if (IsToggleCommand(id)) a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    actions_[id] = a;
  }
}

void CMainFrame::BuildToolbars() {
  std::size_t made = 0;
  auto build = [this, &made](const char* name, const int* ids, std::size_t n, Qt::ToolBarArea area) {
    QToolBar* bar = new QToolBar(name, this);
    toolbars_[made++] = bar;
    bar->setObjectName(name);
    bar->setIconSize(QSize(20, 20));
    for (std::size_t i = 0; i < n; ++i) {
      if (ids[i] == 0) {
        bar->addSeparator();
      } else if (QAction* a = Action(ids[i])) {
        bar->addAction(a);
      }
    }
    addToolBar(area, bar);
  };
  build("File", kFileToolbar, std::size(kFileToolbar), Qt::TopToolBarArea);
  build("View", kViewToolbar, std::size(kViewToolbar), Qt::TopToolBarArea);
  build("Move", kMoveToolbar, std::size(kMoveToolbar), Qt::TopToolBarArea);
  build("Add/Edit", kAddEditToolbar, std::size(kAddEditToolbar), Qt::LeftToolBarArea);
}

void CMainFrame::InstallFrameServices() {
  modeldlgs::FrameServices& f = modeldlgs::Frame();
  f.refresh_view = [this] { RefreshView(); };
  f.check_nozzle_pipe_size = [this] { CheckNozzlePipeSize(); };
  f.display_settings = [this] { return DisplaySettingsInEffect(); };
  f.export_view_to_dxf = [this](const modeldlgs::TDXFOptions& o) { ExportViewToDxf(o); };
  InstallPipeServices();
}

void CMainFrame::RefreshView() {
  if (vormviews::CVormView* v = CurrentView()) v->Rebuild();
}

bool CMainFrame::RefreshModelDataPane() {
  if (!model_data_) return false;
  model_data_->RefreshValues();
  return true;
}

void CMainFrame::UpdatePanes() {
  if (model_data_) model_data_->Update();
  if (display_options_) display_options_->Update();
}

vormviews::CVormView* CMainFrame::CurrentView() const {
  if (three_d_ && view3d_) return view3d_;
  return view_;
}

QWidget* CMainFrame::CurrentViewWidget() const {
  if (three_d_ && view3d_) return view3d_;
  return view_;
}

void CMainFrame::SwitchView(bool three_d) {
  if (three_d && !view3d_) {
    view3d_ = new vormviews::COpenGLView(views_);
    views_->addWidget(view3d_);
  }
  three_d_ = three_d;
  views_->setCurrentWidget(CurrentViewWidget());
  CurrentViewWidget()->setFocus();
  if (!three_d) view_->Rebuild();
  update();
}

void CMainFrame::CurrentPositionChanged(bool extend) {
  HandleViewPick(extend);
  RefreshView();
  UpdateCommandStates();
}

void CMainFrame::RunCommand(int command) {
  ++commands_running;
  struct Ended {
    ~Ended() { --commands_running; }
  } ended;
  // The current view answers its own commands before the frame.
  if (const ViewCommand* v = FindViewCommand(command); v && CurrentView()) {
    (*v)(*CurrentView());
  } else if (const CommandHandler* h = FindCommand(command)) {
    h->run(*this);
  } else if (const auto* entry = modeldlgs::FindModelDialogEntry(command); entry && entry->run) {
    if (entry->run(this)) RefreshView();
  }
  UpdateTitle();
  UpdateCommandStates();
}

void CMainFrame::RunJobAnalysis(bool hanger_selection) {
  if (!job_loaded_) return;
  vormdatagenui::RunDatagenDialog(this, *doc_, hanger_selection, false, [this] { EditComplianceData(); },
                                  JobPathForRuns());
}

std::string CMainFrame::JobPathForRuns() const {
  if (job_folder_.empty()) return {};
  return (std::filesystem::path(job_folder_) / JobName()).string();
}

void CMainFrame::RunBatch(const std::string& path) {
  OpenJob(path);
  if (job_loaded_)
    vormdatagenui::RunDatagenDialog(this, *doc_, false, true, [this] { EditComplianceData(); }, JobPathForRuns());
  QTimer::singleShot(0, this, &QWidget::close);
}

void InstallFrameCommands() {
  RegisterCommand(101, [](CMainFrame& f) { f.OnFileNew(); });
  RegisterCommand(102, [](CMainFrame& f) { f.OnFileOpen(); });
  RegisterCommand(103, [](CMainFrame& f) { f.OnFileSave(); });
  RegisterCommand(104, [](CMainFrame& f) { f.OnFileSaveAs(); });
  RegisterCommand(51684, [](CMainFrame& f) { f.OnFileImport(); });
  RegisterCommand(57665, [](CMainFrame& f) { f.close(); });
  RegisterCommand(105, [](CMainFrame& f) { f.RunJobAnalysis(false); });
  RegisterCommand(106, [](CMainFrame& f) { f.RunJobAnalysis(true); });
  RegisterCommand(32849, [](CMainFrame& f) {
    modeldlgs::TDXFOptionsDlg dlg(&f);
    dlg.DoModal();
  });
  RegisterCommand(32844, [](CMainFrame& f) { f.SwitchView(false); });
  RegisterCommand(32837, [](CMainFrame& f) { f.SwitchView(true); });
  for (int k = 0; k < 5; ++k) RegisterCommand(1500 + k, [k](CMainFrame& f) { f.OnRecentJob(k); });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (doc_ && doc_->IsModified() && !AskSaveChanges()) {
    event->ignore();
    return;
  }
  modeldlgs::StoreAutosaveSettingsAtExit();
  SaveBarState();
  SavePlacement();
  vormdoc::CVormReg("Display").SetInt("Model View", three_d_ ? 0 : 1);
  event->accept();
}

}  // namespace vormshell
