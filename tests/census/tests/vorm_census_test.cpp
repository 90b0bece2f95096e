// The window census of the model editor: the main frame on the sample job, every command of its
// menus and tool bars, and through hooks the windows those windows open in turn, each checked on
// the 1280 x 800 screen and grabbed into the gallery (gallery/vorm).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "census/census.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "sample_job.hpp"
#include "talvtest/scoped_env.hpp"
#include "uiwidgets/dialog.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/undo.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/new_job_wizard.hpp"
#include "vormshell/panes.hpp"
#include "vormshell/program_services.hpp"
#include "report/report.hpp"
#include "vormbase/property_grid.hpp"
#include "editops/editops.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormviews/addable_item.hpp"
#include "vormviews/child_view.hpp"
#include "vormviews/gfx_interface.hpp"
#include "fittingdlgs/add_pipe_dlg.hpp"
#include "fittingdlgs/label_window.hpp"
#include "fittingdlgs/support_dialogs.hpp"
#include "modeldlgs/analysis_params_dlg.hpp"
#include "vormgroups/nozzle_dialogs.hpp"
#include "vormgroups/substructures_dlg.hpp"
#include "dyndlgs/spectra_dlg.hpp"
#include "dyndlgs/time_history_dialogs.hpp"
#include "vormdoc/record_io.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kAsme3Code = 4;  // the design code ASME Section III
constexpr int kEN13480Code = 9;  // the design code BS EN 13480

// The census's run over the editor: the frame, the sample job's file and the job state.
class VormCensus {
 public:
  VormCensus() {
    census::App();
    previous_store_ = plat::SetSettingsBackend(store_);
    // Reports show in report windows, as in the program.
    vormshell::InstallProgramServices();
    vormdoc::CVormReg("ModelNotes").SetInt("ShowOnLoad", 0);
    dir_ = fs::temp_directory_path() / ("vorm_census_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // A home folder of its own, as the other programs' censuses have: no other test's user
    // libraries or files reach the windows while they are checked.
    fs::create_directories(dir_ / "home");
    home_env_.emplace("HOME", (dir_ / "home").string());
    // The program's data folder a copy of its own, laid out as installed (the suite's folder
    // under the one named): the substructure export writes its exchange file there, which the
    // import then reads, and the DXF export reads its template there.
    const fs::path data = dir_ / "data";
    const fs::path suite = data / fs::path(LIBFILES_SHARE_DIR).filename();
    fs::create_directories(suite);
    fs::copy(LIBFILES_SHARE_DIR, suite, fs::copy_options::recursive);
    fs::remove(suite / "geometry.dat");
    data_env_.emplace("TALV_DATA_DIR", data.string());
    job_ = (dir_ / "SAMPLE.VWB").string();
    vormdoc::TDoc doc{fs::path(LIBFILES_SHARE_DIR)};
    vormtool::BuildSampleJob(doc, "SAMPLE");
    EXPECT_TRUE(vormdoc::SaveJobFile(doc, job_, true));
    frame_ = std::make_unique<vormshell::CMainFrame>(fs::path(LIBFILES_SHARE_DIR));
    frame_->resize(census::kScreenWidth, census::kScreenHeight - 40);
    frame_->move(0, 0);
    frame_->show();
    Reopen();
  }
  ~VormCensus() {
    frame_.reset();
    data_env_.reset();
    home_env_.reset();
    fs::remove_all(dir_);
    rep::SetReportBackend(nullptr);
    plat::SetSettingsBackend(previous_store_);
  }

  vormshell::CMainFrame& Frame() { return *frame_; }
  // The census's own folder (the sample's file, the files the windows write and read).
  const fs::path& Folder() const { return dir_; }
  plat::ScriptedUiServices& Ui() { return ui_; }

  // The sample job as saved, whatever the commands before did to the one open.
  void Reopen() {
    frame_->Document().SetModified(false);
    EXPECT_TRUE(frame_->OpenJob(job_));
    frame_->Document().SetModified(false);
    QApplication::processEvents();
  }

  // The open job as it stands, and what puts it back so (in place: the windows open keep their
  // document).
  std::function<void()> KeepJob() {
    auto kept = std::make_shared<vormdoc::TDoc>(frame_->Document());
    return [this, kept] {
      frame_->Document() = *kept;
      frame_->RedrawView();
    };
  }
  // An export's file dialog answered with a file of the census's folder; the file's bytes once
  // written, the answer withdrawn when no dialog took it.
  void AnswerExport() {
    fs::remove(dir_ / "EXPORT.OUT");
    ui_.QueueFile((dir_ / "EXPORT.OUT").string());
    export_answered_ = true;
  }
  std::string Exported() {
    if (!export_answered_) return {};
    export_answered_ = false;
    std::ifstream in(dir_ / "EXPORT.OUT", std::ios::binary);
    if (!in) {
      ui_.ChooseFile(nullptr, {});  // takes the answer back
      return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The open job's saved bytes.
  std::string JobState() {
    const std::string path = (dir_ / "STATE.VWB").string();
    if (!vormdoc::SaveJobFile(frame_->Document(), path, false)) return "(not saved)";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::shared_ptr<plat::SettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  plat::ScriptedUiServices ui_;
  plat::ScopedUiServices use_{ui_};
  fs::path dir_;
  std::optional<talvtest::ScopedEnv> data_env_;
  std::optional<talvtest::ScopedEnv> home_env_;
  std::string job_;
  std::unique_ptr<vormshell::CMainFrame> frame_;
  bool export_answered_ = false;
};


std::string Plain(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return t.trimmed().toStdString();
}

// Commands that end the program or start programs outside it.
const std::map<std::string, std::string> kSkipped = {
    {"Exit", "ends the program"},
    {"Open browser", "starts the output browser, a program of its own"},
    {"Contents", "opens the help pages in the desktop's browser"},
    {"TALV User Manual", "opens the manual in the desktop's viewer"},
    {"Check for updates", "asks the update server over the network"},
};
// Commands that change the job at once (or replace it): run after the walk, each on a fresh copy
// of the sample, so that the windows before them see the sample whole.
const std::map<std::string, std::string> kLater = {
    {"New...", "replaces the job: run after the walk"},
    {"Undo", "undoes the last step: run after the walk"},
    {"Undo last command", "undoes the last step: run after the walk"},
    {"Delete", "deletes at once: run after the walk"},
    {"Remove label", "removes at once: run after the walk"},
    {"Remove bend", "removes at once: run after the walk"},
    {"Remove cold pull", "removes at once: run after the walk"},
    {"Remove SIF/marker", "removes at once: run after the walk"},
    {"Remove fitting", "removes at once: run after the walk"},
    {"Remove all hanger selection points", "removes at once: run after the walk"},
    {"Renumber branches", "renumbers at once: run after the walk"},
    {"Delete branches", "deletes at once: run after the walk"},
    {"Restore label text positions", "moves the label texts at once: run after the walk"},
    {"Free end", "adds a free end at once: run after the walk"},
};

// Buttons of the editor's windows that the census does not press, with the reason.
const std::map<std::string, std::string> kButtonsLeft = {
    {"Run analysis", "runs the analysis programs"},
    {"Select Hangers", "runs the hanger selection programs"},
    {"Print", "prints: through the output browser, a program of its own, or the print dialog of the desktop"},
    {"View", "opens an output file in a program of its own"},
    {"< Back", "goes back a page of the new-job wizard, which the census walks forward"},
};

// Gives every branch of the job the ASME III class (`first` for the first branch, when given).
void SetBranchClasses(vormdoc::TDoc& doc, int cls, int first = 0) {
  for (int i = 0; i < doc.GetBranchCount(); ++i) {
    vormdoc::CBranch b;
    if (!doc.GetBranch(i, b)) continue;
    vormdoc::CBranchData data;
    doc.GetBranchData(b.branch_data, data);
    data.asme3_class = i == 0 && first != 0 ? first : cls;
    b.branch_data = doc.AddBranchData(data);
    doc.SetBranch(i, b);
  }
}

// The EN 13480 job's combinations: the first sustained loadcase alone, which the code's window
// needs before its OK takes the window.
void GiveSustainedOnlyCombination() {
  vormdoc::TEN13480Block block;
  for (const vormdoc::CLoadcase& lc : editops::GetLoadcases())
    if (lc.type == 1 && block.count == 0) {
      block.count = 1;
      block.combinations[0].count = 1;
      block.combinations[0].loads[0].kind = 1;
      block.combinations[0].loads[0].loadcase.assign(lc.name.str());
    }
  const std::vector<char> image = vormdoc::EncodeRecord(block);
  editops::SetComplianceBlock(image.data(), image.size());
}

// A place of the centre-line view where a right click finds a point of the pipework.
bool FindPointInView(QWidget& view, QPoint& at) {
  vormviews::GfxInterface& gfx = vormviews::GetGfxInterface();
  for (int y = 4; y < view.height(); y += 4)
    for (int x = 4; x < view.width(); x += 4) {
      int pipe = -1, point = -1;
      gfx.HitTest(1, x, y, pipe, point);
      if (point != -1) {
        at = QPoint(x, y);
        return true;
      }
    }
  return false;
}

// Findings the system's own rules give, listed as accepted, not failed: keyboard letters used
// twice in menus and windows whose texts are the system's own, given as they stand (a letter used
// twice moves between its items in turn), and the damping function's slot that opening the
// response spectra makes when the job has none (a record the job keeps).
const char* const kSystemTexts[] = {
    "menu Pipe: item \"Flanged valve...\": the keyboard letter",
    "menu Pipe: item \"Delete\": the keyboard letter",
    "menu Substructure: item \"Delete branches\": the keyboard letter",
    "menu View > Toolbars and windows: item \"Model data\": the keyboard letter",
    "menu Help: item \"TALV User Manual\": the keyboard letter",
    "Substructures: ctl1570 QPushButton \"Off\": the keyboard letter",
    "Nozzles: ctl1 QPushButton \"Next\": the keyboard letter",
};
void AcceptSystemRules(census::Census& census) {
  for (const char* words : kSystemTexts) census.Accept(words, "the system's own texts");
  census.Accept("Dynamics > Response spectra...: closing its window with Escape changed the job",
                "opening the response spectra makes the damping function's slot");
  census.Accept("Dynamics > File management...: closing its window with Escape changed the job",
                "the file management window's only way out, Close, stores the folder and choices made in it");
}

// Acts on the modal window of the class once it is open (looked for every 10 ms, for five
// seconds), as the user does in it.
template <class Window>
void WhenOpens(std::function<void(Window&)> act, int tries = 500) {
  QTimer::singleShot(10, [act, tries] {
    if (auto* w = dynamic_cast<Window*>(QApplication::activeModalWidget())) return act(*w);
    if (tries > 0) WhenOpens<Window>(act, tries - 1);
  });
}

void Click(uilib::CTableDialog& d, int id) {
  if (QAbstractButton* b = d.Button(id)) b->click();
}

// Substructure > Define/select... with the user's steps in the Substructures window.
void InSubstructuresWindow(vormshell::CMainFrame& frame, std::function<void(vormgroups::TSubstructuresDlg&)> steps) {
  WhenOpens<vormgroups::TSubstructuresDlg>(std::move(steps));
  frame.RunCommand(800);
}

// Ends the visual definition of a substructure as the user does: Finished, then Cancel in the
// Substructures window that it opens again.
void EndVisualDefinition(vormshell::CMainFrame& frame) {
  auto* finished = dynamic_cast<uilib::CTableDialog*>(frame.VisualGroupWindow());
  if (!finished) return;
  auto back = std::make_shared<bool>(false);
  WhenOpens<vormgroups::TSubstructuresDlg>([back](vormgroups::TSubstructuresDlg& d) {
    *back = true;
    Click(d, uilib::kIdCancel);
  });
  Click(*finished, uilib::kIdOk);
  for (int i = 0; i < 500 && (frame.VisualGroupWindow() || !*back); ++i) QTest::qWait(10);
}

// Moves the current point to the point (its first pipe) and lets the frame follow.
void MoveTo(vormshell::CMainFrame& frame, int point) {
  vormdoc::TDoc& doc = frame.Document();
  doc.SetCurrentPoint(point, doc.GetFirstPipeAtPoint(point));
  frame.RefreshView();
  frame.UpdateCommandStates();
  QApplication::processEvents();
}

// The windows the editor's windows open in turn, and the states that change their layout.
struct Hooks {
  vormshell::CMainFrame* frame = nullptr;
  plat::ScriptedUiServices* ui = nullptr;
  census::Census::WindowHook all;
  // The label window's items seen, and those offered at some label (listed at the end).
  std::shared_ptr<std::map<std::string, bool>> label_items = std::make_shared<std::map<std::string, bool>>();

  void operator()(QWidget* w, census::Census& census) const {
    if (auto* d = dynamic_cast<modeldlgs::TAnalysisParamsDlg*>(w)) return AnalysisParams(*d, census);
    if (auto* d = dynamic_cast<vormgroups::TNozzleDlg*>(w)) return NozzleTable(*d, census);
    if (auto* d = dynamic_cast<vormgroups::TNozzleEditDlg*>(w)) return NozzleEdit(*d, census);
    if (auto* d = dynamic_cast<fittingdlgs::TAddPipeDlg*>(w)) return AddPipe(*d, census);
    if (auto* d = dynamic_cast<fittingdlgs::CWrapLabelDlg*>(w)) return LabelWindow(*d, census);
    if (auto* d = dynamic_cast<fittingdlgs::CSupportDlg*>(w)) return Supports(*d, census);
    if (auto* d = dynamic_cast<dyndlgs::TSpectraDlg*>(w)) return Spectra(*d, census);
  }

  // The spectrum editor's controls take a spectrum: its switches clicked on a new one (New), the
  // editor then left as the window opened, with no spectrum.
  void Spectra(dyndlgs::TSpectraDlg& d, census::Census& census) const {
    d.SendCommand(dyndlgs::TSpectraDlg::kNew);
    QApplication::processEvents();
    census.WalkSwitches(&d);
    d.Editor().SendCommand(dyndlgs::CEditSpectraDlg::kReset);
    d.Editor().SetActive(false);
    QApplication::processEvents();
  }

  // Each kind of support in the list shows its own page, with buttons of its own (the definable
  // support's Edit).
  void Supports(fittingdlgs::CSupportDlg& d, census::Census& census) const {
    QListWidget* list = d.List(fittingdlgs::CSupportDlg::kList);
    const int first = list->currentRow();
    for (int row = 0; row < list->count(); ++row) {
      if (row == first || list->item(row)->isHidden()) continue;
      list->setCurrentRow(row);
      QApplication::processEvents();
      census.Check(&d, "support " + list->item(row)->text().toStdString());
      census.PressButtons(&d, all);
    }
    list->setCurrentRow(first);
  }

  // Each design code the dialog offers changes the options it shows.
  void AnalysisParams(modeldlgs::TAnalysisParamsDlg& d, census::Census& census) const {
    QComboBox* codes = d.Combo(modeldlgs::TAnalysisParamsDlg::kDesignCode);
    const int first = codes->currentIndex();
    for (int i = 0; i < codes->count(); ++i) {
      if (i == first) continue;
      codes->setCurrentIndex(i);
      emit codes->activated(i);
      census.Check(&d, "design code " + codes->itemText(i).toStdString());
    }
    codes->setCurrentIndex(first);
    emit codes->activated(first);
  }

  void NozzleTable(vormgroups::TNozzleDlg& d, census::Census& census) const {
    census.Reach(census::WindowName(&d) + " > New", [&d] { d.SendCommand(vormgroups::TNozzleDlg::kNew); }, all);
  }

  // The flexibility section, then each code of it.
  void NozzleEdit(vormgroups::TNozzleEditDlg& d, census::Census& census) const {
    auto* flexible = d.Button(vormgroups::TNozzleEditDlg::kFlexible);
    if (!flexible->isChecked()) QTest::mouseClick(flexible, Qt::LeftButton, Qt::NoModifier, QPoint(6, flexible->height() / 2));
    QApplication::processEvents();
    census.Check(&d, "flexibility ticked");
    QComboBox* code = d.Combo(vormgroups::TNozzleEditDlg::kCode);
    const int first = code->currentIndex();
    for (int i = 0; i < code->count(); ++i) {
      if (i == first) continue;
      code->setCurrentIndex(i);
      emit code->activated(i);
      QApplication::processEvents();  // the labels' new units laid out
      census.Check(&d, "flexibility code " + code->itemText(i).toStdString());
    }
  }

  void AddPipe(fittingdlgs::TAddPipeDlg& d, census::Census& census) const {
    const std::string name = census::WindowName(&d);
    census.Reach(name + " > Data", [&d] { d.SendCommand(fittingdlgs::TAddPipeDlg::kData); }, all);
    census.Reach(name + " > Add to label", [&d] { d.SendCommand(fittingdlgs::TAddPipeDlg::kToLabel); }, all);
  }

  // Each of the label's seven items, every command of it ("<window> > <item> > <command>"): the
  // windows they open; those that act at once, or an item the label does not offer, listed with
  // the reason.
  void LabelWindow(fittingdlgs::CWrapLabelDlg& d, census::Census& census) const {
    fittingdlgs::CLabelDlg& page = d.LabelPage();
    if (!page.isVisibleTo(&d)) return;
    const std::string window = census::WindowName(&d);
    for (int id = fittingdlgs::CLabelDlg::kNozzle; id <= fittingdlgs::CLabelDlg::kSelectionPoint; ++id) {
      vormviews::CAddableItem* item = page.ItemOf(id);
      if (!item) continue;
      const std::string what = window + " > " + item->Title();
      (*label_items)[what] = (*label_items)[what] || item->isEnabled();
      if (!item->isEnabled()) continue;
      // A copy: a command's window may refill the item's commands.
      const std::vector<vormviews::CAddableCommand> item_commands = item->Commands();
      for (const vormviews::CAddableCommand& c : item_commands) {
        const std::string command = what + " > " + c.caption;
        if (c.commandId == fittingdlgs::CLabelDlg::kDelete) {
          census.NotReached(command, "deletes at once without a window");
          continue;
        }
        if (c.commandId == fittingdlgs::CLabelDlg::kAdd &&
            (id == fittingdlgs::CLabelDlg::kNozzle || id == fittingdlgs::CLabelDlg::kFreeEnd)) {
          census.NotReached(command, "adds at once without a window (the nozzle window is the nozzle table's)");
          continue;
        }
        const int command_id = c.commandId;
        census.Reach(command, [&page, id, command_id] { page.OnItemCommand(id, command_id); }, all);
      }
    }
  }
};

// The states of a job that the sample lacks and some commands need, each set on the sample as
// saved: at a point (a cold pull, a SIF marker, a fitting on its first pipe, a hanger selection
// point at its label) or on the whole job (a substructure selected and one being defined
// visually, each through the Substructures window as the user does; colour coding on, an SRS job
// of two loadcases, the undo step of a substructure change).
struct SetState {
  const char* name;
  bool at_point;
  std::function<void(vormshell::CMainFrame&, int point)> set;
};
const SetState kStates[] = {
    {"a cold pull", true, [](vormshell::CMainFrame& f, int p) {
       vormdoc::TVormPoint point;
       if (!f.Document().GetPoint(p, point)) return;
       point.cold_pull = f.Document().AddColdPull(vormdoc::CColdPull{});
       f.Document().SetPoint(p, point);
     }},
    {"a SIF marker", true, [](vormshell::CMainFrame& f, int p) {
       vormdoc::TVormPoint point;
       if (!f.Document().GetPoint(p, point)) return;
       vormdoc::CSIFMarker marker;
       marker.code = "CENSUS";
       point.sif_marker = f.Document().AddSIFMarker(marker);
       f.Document().SetPoint(p, point);
     }},
    {"a fitting", true, [](vormshell::CMainFrame& f, int p) {
       const int i = f.Document().GetFirstPipeAtPoint(p);
       vormdoc::TPipe pipe;
       if (i < 0 || !f.Document().GetPipe(i, pipe)) return;
       vormdoc::TFittingKey key;
       key.code = "CENSUS";
       key.kind = "F";
       pipe.fitting = f.Document().AddFittingKey(key);
       f.Document().SetPipe(i, pipe);
     }},
    {"a hanger selection point", true, [](vormshell::CMainFrame& f, int p) {
       const int i = f.Document().FindLabelAtPoint(p);
       vormdoc::TBranchEndLabel label;
       if (i < 0 || !f.Document().Labels().Get(i, label)) return;
       label.selection_point = f.Document().AddSelectionPoint(vormdoc::TSelectionPoint{});
       f.Document().Labels().Set(i, label);
     }},
    // A new fixed substructure of the first branch in the list (a branch at an end of the sample,
    // one point of attachment to the rest: rotate and mirror take it), in the editing mode.
    {"a substructure selected", false, [](vormshell::CMainFrame& f, int) {
       InSubstructuresWindow(f, [](vormgroups::TSubstructuresDlg& d) {
         Click(d, vormgroups::TSubstructuresDlg::kNew);
         QListWidget* branches = d.FixedPage()->List(vormgroups::TGroupDefineDlg::kBranches);
         if (branches->count() > 0) branches->item(0)->setCheckState(Qt::Checked);
         Click(d, vormgroups::TSubstructuresDlg::kEditing);
         Click(d, uilib::kIdOk);
       });
     }},
    {"a substructure being defined visually", false, [](vormshell::CMainFrame& f, int) {
       InSubstructuresWindow(f, [](vormgroups::TSubstructuresDlg& d) {
         Click(d, vormgroups::TSubstructuresDlg::kNew);
         Click(*d.FixedPage(), vormgroups::TGroupDefineDlg::kVisually);
       });
     }},
    {"colour coding on", false, [](vormshell::CMainFrame& f, int) { f.SetColourCoding(true); }},
    {"an SRS job", false, [](vormshell::CMainFrame& f, int) {
       vormdoc::TAnalysisParams ap = f.Document().GetAnalysisParams();
       ap.dynamics = 1;
       f.Document().SetAnalysisParams(ap);
       vormdoc::TDynamicsParams dp;
       f.Document().GetDynamicsParams(dp);
       dp.type = 1;
       f.Document().SetDynamicsParams(dp);
       for (const char* direction : {"X", "Y"}) {
         vormdoc::TSRSCase c;
         c.direction = direction;
         f.Document().SpectrumCases().Add(c);
       }
     }},
    {"the undo step of a substructure change", false,
     [](vormshell::CMainFrame&, int) { vormdoc::PushUndo("change substructure definitions"); }},
};

// The state in which each choice of Time History File Management changes what its Load does:
// the folder chosen through Browse holds a functions file (FUNCTIONS.CSV, for the job's first
// label) and the second label's own file (its .TXT), and the job holds a pointwise function and
// a load definition at a third label that neither file names.
void TimeHistoryLoadState(VormCensus& run, QWidget* w) {
  auto* d = dynamic_cast<dyndlgs::CTimeHistoryManagementDlg*>(w);
  vormdoc::TDoc& doc = run.Frame().Document();
  std::vector<std::string> labels;
  for (int i = 0; i < doc.Labels().Count() && labels.size() < 3; ++i)
    if (doc.Labels().InUse(i)) labels.push_back(doc.Labels().Slot(i).name.str());
  if (!d || labels.size() < 3) return;
  const fs::path folder = run.Folder() / "functions";
  fs::create_directories(folder);
  std::ofstream(folder / "FUNCTIONS.CSV") << "Time," << labels[0] << "\n,F\n0,0\n1,10\n";
  std::ofstream(folder / (labels[1] + ".TXT")) << "F\n0,0\n1,20\n";
  vormdoc::TForcingFunction f;
  f.description.assign("census function");
  f.number = doc.NextFreeForcingFunctionNumber();
  f.points = {{0.0, 0.0}, {5.0, 1.0}};
  doc.AddForcingFunction(f);
  vormdoc::TTimeHistDef def;
  def.label.assign(labels[2]);
  def.function = f.number;
  def.pointwise = 1;
  doc.TimeHistoryDefinitions().Add(def);
  run.Ui().QueueFile(folder.string());
  d->SendCommand(dyndlgs::CTimeHistoryManagementDlg::kBrowse);
}

// A fitting on the first pipe and, at the two first points without a label, a label with a
// nozzle and a label of nothing else with a SIF marker.
void SetEveryDxfKind(vormdoc::TDoc& doc) {
  vormdoc::TPipe pipe;
  if (doc.GetPipe(0, pipe)) {
    vormdoc::TFittingKey key;
    key.code = "CENSUS";
    key.kind = "F";
    pipe.fitting = doc.AddFittingKey(key);
    doc.SetPipe(0, pipe);
  }
  std::vector<int> free;
  for (int p = 0; p < doc.Points().Count() && free.size() < 2; ++p)
    if (doc.Points().InUse(p) && doc.FindLabelAtPoint(p) == -1) free.push_back(p);
  if (free.size() < 2) return;
  vormdoc::TBranchEndLabel nozzle;
  nozzle.point = free[0];
  nozzle.name = "NOZ";
  nozzle.nozzle = doc.AddNozzle(vormdoc::TNozzle{});
  doc.AddLabel(nozzle);
  vormdoc::TBranchEndLabel plain;
  plain.point = free[1];
  plain.name = "LOCAL";
  doc.AddLabel(plain);
  vormdoc::TVormPoint point;
  if (doc.GetPoint(free[1], point)) {
    vormdoc::CSIFMarker marker;
    marker.code = "CENSUS";
    point.sif_marker = doc.AddSIFMarker(marker);
    doc.SetPoint(free[1], point);
  }
}

TEST(WindowCensus, Vorm) {
  VormCensus run;
  vormshell::CMainFrame& frame = run.Frame();
  census::Census census("vorm");
  AcceptSystemRules(census);
  census.SetJobState([&run] { return run.JobState(); });
  census.SetJobKeeping([&run] { return run.KeepJob(); });
  census.SetOkFiles([&run] { run.AnswerExport(); }, [&run] { return run.Exported(); });
  census.JudgeWith("Time History File Management", "Load...", [&run](QWidget* w) { TimeHistoryLoadState(run, w); });
  // The spectrum editor's choices, judged by what its Apply stores of a new spectrum (New, and
  // its description typed).
  census.JudgeWith("Response Spectra", "Apply", [](QWidget* w) {
    auto* d = dynamic_cast<dyndlgs::TSpectraDlg*>(w);
    if (!d) return;
    d->SendCommand(dyndlgs::TSpectraDlg::kNew);
    d->Editor().SetText(dyndlgs::CEditSpectraDlg::kDescription, "Census spectrum");
  });
  census.Accept("Save View as Bitmap: ctl3013", "the page's orientation is the print's: the bitmap form of Print View disables it");
  census.Accept("Save View as Bitmap: ctl3014", "the page's orientation is the print's: the bitmap form of Print View disables it");
  census.ExpectWindow("Reports > ", "its report window");
  // The substructure commands that a selected substructure offers open their windows.
  for (const char* command : {"Substructure > Copy...", "Substructure > Transfer...", "Substructure > Rotate...",
                              "Substructure > Mirror...", "Substructure > Import"})
    census.ExpectWindow(command, "its window");
  census.WalkButtons(kButtonsLeft);
  census.Check(&frame, "sample job");

  auto hooks = std::make_shared<Hooks>();
  hooks->frame = &frame;
  hooks->ui = &run.Ui();
  const census::Census::WindowHook hook = [hooks](QWidget* w, census::Census& c) { (*hooks)(w, c); };
  hooks->all = hook;

  std::map<std::string, std::string> skip = kSkipped;
  skip.insert(kLater.begin(), kLater.end());
  census.WalkMenus(frame, skip, hook);

  // The commands the sample's first point leaves disabled, at each point of the sample and in
  // the states that enable them.
  // The commands are found by name in each state, as a state may change a command's text (the
  // Undo command names its step).
  const std::map<std::string, QAction*> commands = census::Census::MenuCommands(frame, frame.menuBar());
  // Each state (at each point, for a state at a point), set on the sample as saved.
  std::vector<std::pair<std::string, std::function<void()>>> states;
  for (const SetState& st : kStates) {
    const int count = st.at_point ? frame.Document().Points().Count() : 1;
    for (int p = 0; p < count; ++p) {
      if (st.at_point && !frame.Document().Points().InUse(p)) continue;
      states.emplace_back(st.name, [&run, &frame, &st, p] {
        EndVisualDefinition(frame);
        frame.SetColourCoding(false);
        run.Reopen();
        MoveTo(frame, st.at_point ? p : 0);
        st.set(frame, p);
        frame.Document().SetModified(false);
        if (st.at_point) MoveTo(frame, p);  // the point's new record in the frame's view
        frame.OnGroupChanged();
        frame.RefreshView();
        frame.UpdateCommandStates();
      });
    }
  }
  const auto leave_states = [&] {
    EndVisualDefinition(frame);
    frame.SetColourCoding(false);
    run.Reopen();
  };
  // The panes' dialogs: the font and colour items' choosers (a colour's "other" entry). The
  // items are found again by their place for each, as a pane may rebuild its grid meanwhile.
  using Item = vormshell::CPropertyItem;
  for (vormshell::CPropertyGrid* grid : {frame.ModelDataPane()->Grid(), frame.DisplayOptionsPane()->Grid()}) {
    std::vector<std::vector<int>> places;
    std::function<void(Item*, std::vector<int>)> collect = [&](Item* item, std::vector<int> place) {
      for (int i = 0; i < item->GetSubItemsCount(); ++i) {
        std::vector<int> sub = place;
        sub.push_back(i);
        collect(item->GetSubItem(i), sub);
      }
      const auto kind = item->GetKind();
      if (kind == Item::Kind::Font || kind == Item::Kind::Colour || kind == Item::Kind::Button) places.push_back(place);
    };
    for (int i = 0; i < grid->GetPropertyCount(); ++i) collect(grid->GetProperty(i), {i});
    for (const auto& place : places) {
      Item* item = place[0] < grid->GetPropertyCount() ? grid->GetProperty(place[0]) : nullptr;
      for (std::size_t k = 1; item && k < place.size(); ++k)
        item = place[k] < item->GetSubItemsCount() ? item->GetSubItem(place[k]) : nullptr;
      if (!item) continue;
      grid->BeginEdit(item);
      QWidget* editor = grid->InPlaceEditor();
      if (!editor) continue;
      const std::string name = "pane item " + item->GetName();
      if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        census.Reach(name, [combo] {
          combo->setCurrentIndex(combo->count() - 1);
          emit combo->activated(combo->count() - 1);
        }, hook);
      } else if (auto* button = editor->findChild<QToolButton*>()) {
        census.Reach(name, [button] { button->click(); }, hook);
      }
      grid->EndEdit(false);
    }
  }

  const int points = frame.Document().Points().Count();
  for (int p = 0; p < points; ++p)
    if (frame.Document().Points().InUse(p)) census.ReachInState(frame, [&frame, p] { MoveTo(frame, p); }, hook);
  // The label window at every label of the sample: each offers the items of its kind (the tee at
  // a junction, a support, a point force).
  if (auto edit = commands.find("Label > Edit label..."); edit != commands.end())
    for (int p = 0; p < points; ++p) {
      if (!frame.Document().Points().InUse(p)) continue;
      // The window closed at the point before goes, as the program's event loop deletes it
      // between the user's steps, before the command opens a new one.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      MoveTo(frame, p);
      if (QAction* a = edit->second; a->isEnabled()) census.Reach(edit->first, [a] { a->trigger(); }, hook);
    }
  for (const auto& [item, offered] : *hooks->label_items)
    if (!offered) census.NotReached(item, "not offered at any label of the sample");
  // Dynamics of each kind.
  for (int type = 1; type <= 3; ++type)
    census.ReachInState(frame, [&run, &frame, type] {
      run.Reopen();
      vormdoc::TAnalysisParams ap = frame.Document().GetAnalysisParams();
      ap.dynamics = 1;
      frame.Document().SetAnalysisParams(ap);
      vormdoc::TDynamicsParams dp;
      frame.Document().GetDynamicsParams(dp);
      dp.type = type;
      frame.Document().SetDynamicsParams(dp);
      frame.UpdateCommandStates();
    }, hook);
  for (const auto& [state, set] : states) census.ReachInState(frame, set, hook);
  leave_states();
  // The DXF export of a job with one of each thing its check boxes name, which the sample lacks
  // (a fitting, a SIF marker, a nozzle, a label of nothing else): each box changes the drawing.
  // The boxes start from the view's settings: with no label shown there, each box alone draws
  // its labels.
  SetEveryDxfKind(frame.Document());
  uilib::DisplaySettings& shown = vormviews::GetGfxInterface().GetDisplaySettings();
  const uilib::DisplaySettings view_settings = shown;
  shown.local_labels = shown.support_labels = shown.point_force_labels = shown.nozzle_labels = shown.tee_labels =
      shown.bend_codes = shown.sifs = shown.fitting_codes = false;
  frame.RefreshView();
  frame.UpdateCommandStates();
  if (QAction* dxf = frame.Action(32849); dxf && dxf->isEnabled())
    census.Reach("File > Save view as DXF... (a fitting, a SIF marker, a nozzle and a plain label)",
                 [dxf] { dxf->trigger(); }, hook);
  vormviews::GetGfxInterface().GetDisplaySettings() = view_settings;
  leave_states();
  // The window that the visual definition of a substructure shows while the user picks branches.
  for (const auto& [state, set] : states)
    if (state == "a substructure being defined visually") set();
  if (QWidget* w = frame.VisualGroupWindow()) census.Check(w, "a substructure being defined visually");
  else census.NotReached("Visual Group Define", "Select Visually in the Substructures window showed no window");
  leave_states();

  // A job of each design code (B31.1 also in its 1980 edition, which has windows of its own; ASME
  // III with its branches in class 1, 2, 3, and in classes 1 and 2 at once): its code compliance
  // window, then every command of the menus and tool bars again, as the code changes what they
  // open.
  struct CodeJob {
    int code, slot;
    int asme_class = 0, first_class = 0;
  };
  std::vector<CodeJob> code_jobs;
  const std::vector<std::string> code_names = vormdoc::ListDesignCodeNames();
  for (int code = 1; code < static_cast<int>(code_names.size()) && code < vormdoc::kDesignCodes; ++code) {
    const auto editions = vormdoc::CDesignCode(code).GetEditions();
    int first = -1;
    for (int e = 0; e < static_cast<int>(editions.size()) && first < 0; ++e)
      if (!editions[static_cast<std::size_t>(e)].empty()) first = e;
    if (first < 0) continue;
    if (code == kAsme3Code) {
      for (const auto& [cls, first_cls] : {std::pair{1, 0}, {2, 0}, {3, 0}, {2, 1}}) code_jobs.push_back({code, first, cls, first_cls});
    } else {
      code_jobs.push_back({code, first});
    }
    if (code == 1) code_jobs.push_back({code, 29});
  }
  for (const CodeJob& job : code_jobs) {
    const auto editions = vormdoc::CDesignCode(job.code).GetEditions();
    const auto set = [&run, &frame, job] {
      run.Reopen();
      editops::SetDesignCodeAndEdition(job.code, job.slot);
      if (job.asme_class != 0) SetBranchClasses(frame.Document(), job.asme_class, job.first_class);
      if (job.code == kEN13480Code) GiveSustainedOnlyCombination();
      frame.Document().SetModified(false);
      frame.UpdateCommandStates();
    };
    set();
    std::string state = code_names[static_cast<std::size_t>(job.code)] + " " +
                        (job.slot < static_cast<int>(editions.size()) ? editions[static_cast<std::size_t>(job.slot)] : "");
    if (job.asme_class != 0) {
      state += job.first_class != 0 ? ", branches of classes " + std::to_string(job.first_class) + " and " +
                                          std::to_string(job.asme_class)
                                    : ", branches of class " + std::to_string(job.asme_class);
    }
    const std::string name = "Edit > Code compliance... (" + state + ")";
    census.Reach(name, [&frame] { frame.RunCommand(211); }, hook);
    census.WalkMenus(frame, skip, hook);
    census.ReachInState(frame, set, hook);
  }
  run.Reopen();
  census.ListNotAvailable(frame, "not available in any state of the sample the census sets");

  // The commands that change the job at once, each on the sample as saved (at the first point
  // where it is offered), else in the first state that offers it.
  for (const auto& [name, a] : commands) {
    const std::string text = Plain(a->text());
    if (!kLater.count(text) || text == "New...") continue;
    run.Reopen();
    for (int p = 0; p < points && !a->isEnabled(); ++p) {
      if (!frame.Document().Points().InUse(p)) continue;
      MoveTo(frame, p);
    }
    bool reached = false;
    const auto reach = [&](const std::string&) {
      frame.UpdateCommandStates();
      if (reached || !a->isEnabled()) return;
      reached = true;
      census.Reach(name, [a] { a->trigger(); }, hook);
    };
    reach("the sample as saved");
    for (std::size_t k = 0; k < states.size() && !reached; ++k) {
      states[k].second();
      reach("");
    }
    leave_states();
    if (!reached) census.NotReached(name, "not available in any state of the sample the census sets");
  }

  // The point menu of the centre-line view, each of its items on the sample as saved.
  run.Reopen();
  QWidget* view = frame.CentreLineView();
  QPoint at;
  if (!view || !FindPointInView(*view, at))
    census.Add({"centre-line view", "", "no point of the sample found in the view for its context menu"});
  else
    // The right click makes the point under it the current one: the job is opened with it so.
    census.WalkContextMenu("centre-line view > point menu", view, at, [&run, &frame, at] {
      run.Reopen();
      int pipe = -1, point = -1;
      vormviews::GetGfxInterface().HitTest(1, at.x(), at.y(), pipe, point);
      vormviews::GetGfxInterface().SelectHit(pipe, point, false);
      frame.RefreshView();
      frame.Document().SetModified(false);
      QApplication::processEvents();
    }, hook);
  census.NotReached("3D view > point menu",
                    "Qt's offscreen platform has no OpenGL widget (shown there, the 3D view stops the program); "
                    "ViewCheck.EditorThreeDimensionalViewPointMenu opens it on a virtual display: the items "
                    "Label... and Note... of the centre-line view's point menu, walked above");

  // The new-job wizard, page by page (the job is replaced, so Escape is not compared with it).
  run.Reopen();
  census.SetJobState({});
  census.SetJobKeeping({});
  int page = 0;
  const census::Census::WindowHook wizard = [&](QWidget* w, census::Census& c) {
    auto* d = dynamic_cast<vormshell::TNewJobDialog*>(w);
    if (!d || !d->IsWizardMode()) return hook(w, c);
    hook(w, c);
    if (++page == vormshell::kWizardPages) {
      run.Ui().QueueAnswer(6);  // give the job up on Escape
      return;
    }
    if (auto* nozzles = dynamic_cast<vormgroups::TNozzleDlg*>(d)) {
      // The job needs a nozzle before the wizard goes on: one made through the table's New.
      using E = vormgroups::TNozzleEditDlg;
      c.Reach("File > New... > Nozzles > New (filled in)", [nozzles] { nozzles->SendCommand(vormgroups::TNozzleDlg::kNew); },
              [](QWidget* ew, census::Census&) {
                auto* e = dynamic_cast<E*>(ew);
                if (!e) return;
                for (int id : {int(E::kNominal), int(E::kSchedule)}) {
                  QComboBox* box = e->Combo(id);
                  if (box->count() > 0) {
                    box->setCurrentIndex(0);
                    emit box->activated(0);
                  }
                }
                e->SetText(1025, "1");
                e->SendCommand(uilib::kIdOk);
                QApplication::processEvents();
              });
    }
    if (page == 1) {
      d->SetText(modeldlgs::TAnalysisParamsDlg::kModelName, "CENSUS");
      d->SetText(modeldlgs::TAnalysisParamsDlg::kCalculationId, "CENSUS");
      QComboBox* codes = d->Combo(modeldlgs::TAnalysisParamsDlg::kDesignCode);
      codes->setCurrentIndex(3);
      emit codes->activated(3);
      QComboBox* editions = d->Combo(modeldlgs::TAnalysisParamsDlg::kCodeYear);
      if (editions->currentIndex() < 0 && editions->count() > 0) {
        editions->setCurrentIndex(0);
        emit editions->activated(0);
      }
    }
    // Lists the page leaves without a choice take their first entry, as a user would pick one.
    for (QComboBox* box : d->findChildren<QComboBox*>())
      if (box->isVisibleTo(d) && box->isEnabled() && !box->isEditable() && box->currentIndex() < 0 && box->count() > 0) {
        box->setCurrentIndex(0);
        emit box->activated(0);
      }
    d->SendCommand(uilib::kIdOk);
    QApplication::processEvents();
    if (d->isVisible()) {
      const auto& boxes = run.Ui().shown();
      c.NotReached("File > New... page " + std::to_string(page + 1),
                   "the page before it stayed open after Next" + (boxes.empty() ? std::string() : ": \"" + boxes.back().text + "\""));
      run.Ui().QueueAnswer(6);
    }
  };
  census.Reach("File > New...", [&frame] { frame.RunCommand(101); }, wizard);
  EXPECT_EQ(page, vormshell::kWizardPages);

  std::printf("%s", census.Summary().c_str());
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
}

}  // namespace
