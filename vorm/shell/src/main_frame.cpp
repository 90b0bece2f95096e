#include "vormshell/main_frame.hpp"

#include <QAction>
#include <cctype>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMenuBar>
#include <QLabel>
#include <QScreen>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStatusBar>
#include "plat/settings.hpp"
#include <QToolBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "dyndlgs/entry_points.hpp"
#include "editops/editops.hpp"
#include "editops/exchange.hpp"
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
#include "rt/system.hpp"
#include "uilib/filename.hpp"
#include "uilib/view.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/job_reader.hpp"
#include "vormimport/import_command.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/frame_support.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormshell/new_job_wizard.hpp"
#include "vormshell/panes.hpp"
#include "vormbase/undo_options.hpp"
#include "vormbase/property_grid.hpp"
#include "vormviews/child_view.hpp"
#include "vormviews/opengl_view.hpp"
#include "vormviews/gfx_interface.hpp"
#include "vormdoc/vorm_reg.hpp"

namespace vormshell {

namespace {

// A status pane of fixed size. A label that may change size makes the status bar lay itself out
// and repaint whole on every new text, and Qt then composes and uploads the bounding box of the
// view and the whole bar; a fixed label repaints only itself. It is as wide as its widest sample
// text, grows for a wider text (a long coordinate) and keeps that width; it is as high as the
// bar's row (the size grip sets it), as the bar's layout made the labels before.
class FixedStatusPane : public QLabel {
 public:
  FixedStatusPane(const char* sample, QStatusBar* bar) : QLabel(bar), sample_(QString::fromLatin1(sample)) { Fit(); }
  void Show(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    if (sizeHint().width() > minimumWidth()) Fit();
  }

 protected:
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Fit();
  }

 private:
  void Fit() {
    int height = std::max(sizeHint().height(), fontMetrics().height());
    if (const auto* grip = parentWidget() ? parentWidget()->findChild<QSizeGrip*>() : nullptr)
      height = std::max(height, grip->sizeHint().height());
    setFixedSize(std::max({fontMetrics().horizontalAdvance(sample_), sizeHint().width(), minimumWidth()}), height);
  }
  QString sample_;
};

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
        {0, nullptr}, {105, "&Run analysis"}, {106, "Run &hanger selection..."}, {0, nullptr},
        {32846, "&Print view..."}, {32849, "Save view as &DXF..."}, {32864, "Save view as &bitmap..."},
        {51689, "Open bro&wser"}, {0, nullptr}, {1500, ""}, {1501, ""}, {1502, ""}, {1503, ""}, {1504, ""},
        {0, nullptr}, {57665, "E&xit"}}},
      {"&Edit",
       {{201, "&Undo"}, {0, nullptr}, {206, "&Analysis parameters..."}, {32911, "&Model notes..."},
        {207, "Default &bend..."}, {208, "&Input units..."}, {209, "&Nozzle table..."},
        {51687, "&Remove all hanger selection points"}, {210, "&Hanger selection parameters..."},
        {32925, "Apply &point force change file..."}, {211, "&Code compliance..."}}},
      {"&Libraries",
       {{204, "&Materials..."}, {203, "&Pipe sizes..."}, {32893, "&Flanges..."}, {32889, "&Valves..."},
        {32917, "R&igid parts..."}, {32890, "&Special parts..."}, {32891, "&Reducers..."}, {32924, "&Bends..."}}},
      {"&Point",
       {{300, "&Transfer (change co-ordinates)..."}, {51682, "&SIF/Marker..."}, {32883, "Remove SI&F/marker"},
        {301, "&Bend..."}, {302, "S&plit bend..."}, {303, "&Remove bend"}, {304, "&Cold pull..."},
        {305, "Remove c&old pull"}, {32906, "&Note..."}, {306, "&Delete"}}},
      {"L&abel",
       {{400, "&Add label..."}, {401, "&Edit label..."}, {408, "&Remove label"}, {402, "&Support..."},
        {404, "&Point force..."}, {407, "Automatic &hanger selection point..."}, {405, "&Free end"},
        {406, "Anchor/nozzle &displacement..."}, {32861, "Restore &label text positions"}}},
      {"P&ipe",
       {{500, "&Data..."}, {501, "&Add pipe..."}, {509, "S&plit pipe..."}, {502, "&Flange..."},
        {503, "F&lange pair..."}, {504, "&Valve..."}, {505, "Flanged v&alve..."}, {506, "&Reducer..."},
        {507, "R&igid part..."}, {508, "&Special part..."}, {510, "R&emove fitting"}, {511, "D&elete"}}},
      {"&Branch", {{600, "&Data..."}, {601, "&Copy..."}, {603, "&Renumber branches"}, {602, "D&elete"}}},
      {"L&oadcase",
       {{700, "&Loadcase names..."}, {32875, "&Copy existing loadcase..."},
        {32834, "Override dead &weight directions..."}, {701, "&Override live weight directions..."},
        {702, "&Data..."}, {32876, "&ASME III thermal and transient data..."}}},
      {"&Substructure",
       {{800, "&Define/select..."}, {801, "C&opy..."}, {802, "&Transfer..."}, {804, "&Rotate..."},
        {803, "&Mirror..."}, {32918, "&Export"}, {32921, "&Import"}, {51683, "&Cancel selection"},
        {805, "D&elete branches"}}},
      {"&Move",
       {{901, "To &label..."}, {902, "To &branch number..."}, {904, "&Jump"}, {903, "Jump (do&n't include)"},
        {905, "&Change"}}},
      {"&View",
       {{51688, "&Centre current point"}, {1003, "&Zoom by dragging"}, {1004, "Zoom &in"}, {1005, "Zoom &out"},
        {1006, "&Fit to screen"}, {32915, "&Notes index..."}, {1007, "Colour co&ding..."},
        {51690, "C&ancel colour coding"}, {32878, "&Select view..."}, {1001, "Edit user &views..."},
        {0, nullptr}, {32844, "Centre-line representation"}, {32837, "3D visualisation (OpenGL)"},
        {0, nullptr}, {kSubmenu, "Toolbars and windows"}, {32830, "&File"}, {32831, "&View"}, {32832, "&Move"},
        {32833, "&Add/edit"}, {32877, "&Model data"}, {32903, "Display options"}, {0, nullptr},
        {32874, "&Restore positions"}, {kSubmenuEnd, nullptr}}},
      {"&Dynamics",
       {{1102, "&Parameters..."}, {1103, "&Response spectra..."}, {1104, "&SRS loadcases..."},
        {1105, "SRS &combinations"}, {1106, "Seismic r&afts..."}, {1107, "&MRS loadcases..."},
        {1108, "&Forcing functions..."}, {1109, "&Load definitions..."}, {32926, "F&ile management..."}}},
      {"&Reports", {{32865, "&Springs in the system..."}, {32916, "&Locations"}, {32923, "&Nozzles"}}},
      {"Op&tions",
       {{1201, "&Autosave..."}, {1203, "Data &generation..."}, {32913, "&Undo..."},
        {32856, "Attributes for current &fitting"}}},
      {"&Help",
       {{1301, "&Contents"}, {1304, "&Troubleshooting..."}, {32872, "Check for &updates"},
        {32933, "&TALV User Manual"}, {1303, "&About"}}},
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

// How often the command states are applied at idle.
constexpr int kIdleStatePeriodMs = 100;

}  // namespace

CMainFrame::CMainFrame(std::filesystem::path data_folder)
    : data_folder_(data_folder.empty() ? std::filesystem::path(plat::GetDataFolder()) : std::move(data_folder)),
      recent_(std::make_unique<uilib::CPreviousJobs>("VORM")),
      colour_maps_(std::make_unique<uilib::ColourMapList>()) {
  vormdoc::SetDocumentHost(this);
  previous_host_ = vormviews::SetViewHost(this);
  if (!colour_maps_->Problem().empty())
    plat::Ui().MessageBox(this, "The colour maps are damaged: " + colour_maps_->Problem(), "VORM", plat::MB_ICONWARNING);
  editops::SetMainWindow(this);
  editops::SetJobOpenQuery([this] { return job_loaded_; });
  CreateDocument();
  // The drawing interface's display settings as the user left them (the panes store them).
  vormviews::GetGfxInterface().LoadDisplaySettings();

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
    auto* pane = new FixedStatusPane(width, statusBar());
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
  // The toolbars, menus and status panes follow the job and the view at idle as well, not
  // only after the frame's own commands (a drag in the view, a modeless dialog).
  auto* idle_states = new QTimer(this);
  connect(idle_states, &QTimer::timeout, this, [this] {
    if (QApplication::activeModalWidget() == nullptr) UpdateCommandStates();
  });
  idle_states->start(kIdleStatePeriodMs);
}

namespace {
// The job file's extension as the file is spelled (".VWB" or ".vwb"); ".vwb" for any other name.
std::string JobExtensionOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::string lower = ext;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == ".vwb" ? ext : std::string(".vwb");
}
}  // namespace

std::string CMainFrame::JobFile() const {
  const std::string name = JobName();
  if (!job_loaded_ || !job_file_known_ || job_folder_.empty() || name.empty()) return {};
  // An existing job file under its own spelling (the autosave's backup copies that file).
  const std::string path = (std::filesystem::path(job_folder_) / (name + job_extension_)).string();
  return rt::find_file(path).value_or(path);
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

bool CMainFrame::CreateDocument() {
  std::unique_ptr<vormdoc::TDoc> doc;
  try {
    doc = std::make_unique<vormdoc::TDoc>(data_folder_);
  } catch (const vormdoc::TDoc::CDocException& e) {
    // While the frame closes the given-up job simply stays until the frame goes.
    if (doc_ && closing_) return false;
    // Without its libraries the editor cannot go on: the program ends.
    plat::Ui().MessageBox(this, e.Text(), "VORM", plat::MB_OK | plat::MB_ICONERROR);
    if (!doc_) {
      // At start the frame is not made: the services it installed are taken back.
      editops::SetJobOpenQuery({});
      editops::SetMainWindow(nullptr);
      vormviews::SetViewHost(previous_host_);
      vormdoc::SetDocumentHost(nullptr);
      throw;
    }
    // The old job was saved or given up before: closing does not ask again.
    doc_->SetModified(false);
    job_loaded_ = false;
    QTimer::singleShot(0, this, &QWidget::close);
    return false;
  }
  doc->SetModified(false);
  doc_ = std::move(doc);
  editops::SetCurrentDocument(doc_.get());
  job_folder_.clear();
  job_extension_ = ".vwb";
  job_file_known_ = false;
  imported_from_.clear();
  editops::LoadReducerLibrary(data_folder_);
  // The user's input units and the first branch's and pipe's data records.
  editops::InitialiseNewDocument();
  vormdoc::ClearUndoList();
  LoadUndoLimit();
  job_loaded_ = false;
  return true;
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
  // The exact name first, else the file whose name matches without regard to case.
  const std::string given = std::filesystem::absolute(path).string();
  const std::filesystem::path p = rt::find_file(given).value_or(given);
  job_folder_ = p.parent_path().string();
  job_extension_ = JobExtensionOf(p.string());
  std::string error;
  const bool opens = std::ifstream(p, std::ios::binary).is_open();
  auto fresh = std::make_unique<vormdoc::TDoc>(data_folder_);
  vormdoc::JobReadReport report;
  if (!opens || !vormdoc::LoadJobFile(p.string(), data_folder_, *fresh, &error, &report)) {
    job_loaded_ = false;
    // A file that cannot be opened, else the reader's own account of what it could not read.
    plat::Ui().MessageBox(this, !opens || error.empty() ? "Unable to open file " + p.string() : error,
                          "File Open Failure", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  // A later release may hold what this one does not know: saving it writes this release's layout.
  if (report.newer)
    plat::Ui().MessageBox(this, vormdoc::LaterReleaseWarning(p.string()), "File Open", plat::MB_OK | plat::MB_ICONWARNING);
  recent_->AddJob(p.string());
  vormdoc::TakeModelNameFromFile(*fresh, p.string());
  // A job stored without a current point opens at one of its points, so the panes show it.
  const bool modified = fresh->IsModified();
  fresh->EnsureValidCurrentPoint();
  fresh->SetModified(modified);
  ReplaceDocument(std::move(fresh));
  job_loaded_ = true;
  job_file_known_ = true;
  return true;
}

bool CMainFrame::OpenJob(const std::string& path) {
  if (doc_->IsModified() && !AskSaveChanges()) return false;
  job_loaded_ = false;
  if (!CreateDocument()) return false;
  const bool ok = ReadJob(path);
  UpdateTitle();
  UpdatePanes();
  RefreshView();
  // Only a job that was read and holds notes shows them.
  if (ok && !doc_->GetModelNotes().empty() && modeldlgs::CModelNotesDlg::ShowOnLoad()) modeldlgs::RunModelNotes(this);
  return ok;
}

bool CMainFrame::AskSaveChanges() {
  const int answer = plat::Ui().AskQuestion(this, "You have not yet saved your data.",
                                            {{6, "&Save data"}, {7, "&Discard data"}}, "Warning",
                                            "Unsaved Data", true);
  if (answer == 7) return true;
  // A job with its own file is saved there, as File Save does; Save as would ask whether to
  // replace that very file. A cancelled or failed save keeps the changes: the command that asked stops.
  if (answer == 6) return JobFile().empty() ? OnFileSaveAs() : OnFileSave();
  return false;
}

bool CMainFrame::SaveJob(const std::string& copy_path) {
  std::string path;
  bool clear = false;
  if (!copy_path.empty()) {
    path = rt::find_file(copy_path).value_or(copy_path);
  } else {
    const std::string name = JobName();
    if (name.empty()) {
      plat::Ui().MessageBox(this, "This job is currently unnamed. Please choose File Save As to save it.",
                            "File Save", plat::MB_OK | plat::MB_ICONWARNING);
      return false;
    }
    path = (std::filesystem::path(job_folder_) / (name + job_extension_)).string();
    // An existing job file is rewritten under its own spelling, so it is not left stale beside
    // a new file whose name differs only in case.
    path = rt::find_file(path).value_or(path);
    recent_->AddJob(path);
    clear = true;
  }
  std::string error;
  // A job file that may not be written stays as it is: the save would replace it by renaming.
  const bool locked = ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
  if (locked || !vormdoc::SaveJobFile(*doc_, path, clear, &error)) {
    plat::Ui().MessageBox(this, path, "File Create", plat::MB_OK | plat::MB_ICONERROR);
    plat::Ui().MessageBox(this, "Unable to open file", "File Save", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  if (copy_path.empty()) job_file_known_ = true;
  return true;
}

void CMainFrame::OnFileNew() {
  if (doc_->IsModified() && !AskSaveChanges()) return;
  if (!CreateDocument()) return;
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
  if (!CreateDocument()) return;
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

bool CMainFrame::OnFileSave() {
  if (job_folder_.empty() || !job_file_known_) return OnFileSaveAs();
  const int point = Snapshot(103).point;
  if (point >= 0 && doc_->IsBranchEnd(point) && !doc_->HasLabelAtPoint(point)) {
    plat::Ui().MessageBox(this, MessageCatalogue(146), "VORM", plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  return SaveJob();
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
    // The dialog asks before it replaces a file of exactly the chosen name. A job file is found
    // without regard to case, so another file whose name differs only in case would be written
    // over: that is asked here, unless it is the open job's own file.
    std::error_code ec;
    if (!std::filesystem::exists(*chosen, ec)) {
      const auto existing = rt::find_file(std::filesystem::absolute(*chosen).string());
      const std::string own = JobFile();
      const bool is_own = existing && !own.empty() && std::filesystem::equivalent(*existing, own, ec);
      if (existing && !is_own &&
          uilib::AskYesNo(*existing + " already exists.\nDo you want to replace it?", this, "Save As") != plat::IDYES)
        continue;
    }
    auto params = doc_->GetAnalysisParams();
    params.model_name = title;
    doc_->SetAnalysisParams(params);
    doc_->SetModified(true);
    job_folder_ = std::filesystem::absolute(*chosen).parent_path().string();
    job_extension_ = JobExtensionOf(*chosen);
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
  if (!merge && !CreateDocument()) return;
  std::string vertical;
  bool imported = false;
  try {
    imported = vormimport::RunImport(this, *doc_, *path, merge, &vertical);
  } catch (const std::exception&) {
    imported = false;  // reported below as every failed import is
  }
  if (!imported) {
    plat::Ui().MessageBox(this, MessageCatalogue(219), "VORM", plat::MB_OK | plat::MB_ICONERROR);
    if (!CreateDocument()) return;
  } else {
    job_loaded_ = true;
    // The imported job belongs to the folder of the file it came from; it has no job file yet.
    if (!merge) {
      job_folder_ = std::filesystem::absolute(*path).parent_path().string();
      imported_from_ = std::filesystem::absolute(*path).string();
    }
    if (!vertical.empty()) doc_->SetVerticalAxis(vertical);
    doc_->FitViewToModel();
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
  // The file the substructure export writes and the import reads.
  s.geometry_file = job_loaded_ && std::filesystem::exists(editops::ExchangeFilePath());
  s.handled = HasHandler(command);
  return s;
}

void CMainFrame::UpdateCommandStates() {
  // One snapshot serves every command of the pass; only whether a command is handled differs.
  CommandSnapshot s = Snapshot(0);
  for (auto& [id, action] : actions_) {
    s.handled = HasHandler(id);
    CommandState c = ComputeCommandState(id, s);
    if (const CommandHandler* h = FindCommand(id); h && h->update) h->update(*this, c);
    // A command whose dialog has not been built stays disabled.
    if (!s.handled) c.enabled = false;
    action->setEnabled(c.enabled);
    action->setChecked(c.checked);
    if (c.has_text) action->setText(QString::fromStdString(c.text));
  }
  // The Undo button's tip names the newest undo step; without one it is the plain "Undo".
  if (QAction* undo = Action(201)) {
    undo->setToolTip(QString::fromStdString(s.undo_text.empty() ? "Undo" : "Undo " + s.undo_text));
    undo->setStatusTip(QStringLiteral("Undo the previous command"));
  }
  UpdateStatusPanes();
}

void CMainFrame::UpdateStatusPanes() {
  const auto& camera = uilib::ViewCamera().orientation;
  std::array<std::string, 3> xyz;
  vormdoc::TCurrentState cs;
  vormdoc::TVormPoint at;
  // Without a current point there is no position to show.
  if (job_loaded_ && doc_->GetCurrentState(cs) && doc_->GetPoint(cs.point, at))
    for (std::size_t i = 0; i < 3; ++i) xyz[i] = doc_->FormatLength(cs.current[i]);
  for (std::size_t i = 0; i < status_panes_.size(); ++i)
    static_cast<FixedStatusPane*>(status_panes_[i])->Show(QString::fromStdString(StatusPaneText(
        107 + static_cast<int>(i), job_loaded_, camera.GetElevation(), camera.GetRotation(), xyz)));
}

std::string CMainFrame::StatusPane(int pane) const {
  const std::size_t i = static_cast<std::size_t>(pane - 107);
  return i < status_panes_.size() ? status_panes_[i]->text().toStdString() : std::string{};
}

void CMainFrame::RestorePlacement() {
  const std::string text = plat::CReg(kWindowPosKey).GetString("WindowPos", "");
  const QScreen* screen = QApplication::primaryScreen();
  // The desktop's bottom edge: the whole screen, the edge itself (y + height).
  const int bottom = screen ? screen->geometry().y() + screen->geometry().height() : 0;
  const auto p = ParseWindowPos(text, bottom);
  if (p) setGeometry(p->Left(), p->Top(), p->Right() - p->Left(), p->Bottom() - p->Top());
  // A frame closed maximised opens maximised whenever the ten numbers convert, also when the
  // stored place lies off the desktop and the default place is taken.
  const auto shown = p ? p : ParseWindowPos(text, std::numeric_limits<int>::max());
  if (shown && shown->show == 3) setWindowState(Qt::WindowMaximized);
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
  // Commands of the toolbars that no menu holds: their status texts name them (and give the tips).
  const std::pair<int, const char*> toolbar_only[] = {
      {32800, "Lower the elevation of the viewpoint"},      {32801, "Rotate the view of the system to the left"},
      {32802, "Rotate the view of the system to the right"}, {32803, "Raise the elevation of the viewpoint"},
      {32927, "Display of cladding/insulation (3D mode)"},   {403, "Add or edit a nozzle at the current point"}};
  for (const auto& [id, status] : toolbar_only) {
    if (actions_.count(id)) continue;
    QAction* a = new QAction(QString::fromUtf8(status), this);
    a->setStatusTip(a->text());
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
  // Both views follow every edit: the one not shown rebuilds its drawing when it is next painted.
  if (view_) view_->Rebuild();
  if (view3d_) view3d_->Rebuild();
}

void CMainFrame::RedrawView() {
  if (vormviews::CVormView* v = CurrentView()) v->Redraw(true);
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
  CurrentView()->Rebuild();
  update();
}

void CMainFrame::CurrentPositionChanged(bool extend) {
  // A pick that defines a visual group changes the colours of branches, one with the modifier
  // may show the point-to-point arrow: both are drawn into the 3D view's lists. Any other pick
  // moves only the marker of the current position, and the view that picked redraws itself and
  // the panes once its pick is done.
  const bool lists = extend || editops::IsVisualGroupActive();
  HandleViewPick(extend);
  if (lists) RefreshView();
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
  // A job never saved has no folder and no name of its own: its files would be written under the
  // model name in whatever folder is current. It is saved first.
  if (job_folder_.empty()) {
    plat::Ui().MessageBox(this, "This job has not been saved yet. Please save it first: the run writes its files "
                                "beside the job file.",
                          "Run", plat::MB_OK | plat::MB_ICONINFORMATION);
    if (!OnFileSaveAs() || job_folder_.empty()) return;
  }
  // The run writes the job's analysis input: the input the job was imported from (renamed to
  // its name by Save as, say) is only written over after a question.
  if (!imported_from_.empty() && !job_folder_.empty()) {
    std::error_code ec;
    const auto input = rt::find_file(JobPathForRuns() + ".INP");
    if (input && std::filesystem::equivalent(*input, imported_from_, ec) &&
        uilib::AskYesNo(*input + " is the input this job was imported from. The run writes the job's analysis "
                                 "input over it.\nReplace it?",
                        this, "Run") != plat::IDYES)
      return;
  }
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
  // The job goes before the bars and the placement are stored; an empty document stands in,
  // as everything that asks the frame expects one.
  closing_ = true;
  CreateDocument();
  closing_ = false;
  UpdatePanes();
  modeldlgs::StoreAutosaveSettingsAtExit();
  SaveBarState();
  SavePlacement();
  vormdoc::CVormReg("Display").SetInt("Model View", three_d_ ? 0 : 1);
  event->accept();
}

}  // namespace vormshell
