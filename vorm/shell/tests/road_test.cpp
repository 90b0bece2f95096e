// A new user's first job, driven through the real windows offscreen: the new-job wizard, the Add
// Pipe window, the label and support dialogs and the Run dialog. The job (an anchor, 5 m along X
// with a rest in the first leg, a bend, 4 m along Y, an anchor; 6 in schedule 40 A106B, 200 C,
// 10 bar) runs through the analysis programs of the build and its results file opens in the
// results library.
#include <gtest/gtest.h>

// Before Qt, whose "slots" keyword would take a member's name.
#include "results/results.hpp"

namespace {

// The results file these tests read.
results::ResultsJob results_job;
// The piece of each slot of a results branch, named before Qt's keyword takes the word.
const std::vector<int>& BranchSlots(const results::ResultBranch& b) { return b.slots; }
}  // namespace

#include <array>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fittingdlgs/add_pipe_dlg.hpp"
#include "fittingdlgs/tee_dlg.hpp"
#include "modeldlgs/copy_merge_dialogs.hpp"
#include "modeldlgs/label_dialogs.hpp"
#include "uiwidgets/tree_ctrl.hpp"
#include "vormdoc/undo.hpp"
#include "grid/sgrid.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "textconv/match_materials_dialog.hpp"
#include "textconv/textconv_dialog.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormimport/import_command.hpp"
#include "vormshell/main_frame.hpp"
#include "vormviews/child_view.hpp"
#include "real_frame.hpp"

namespace {

namespace dt = uilib::dlgtest;

// Acts on every modal table dialog that comes up, once per showing, by its template id; a
// dialog without a handler, or one that stays open after its handler, is recorded and cancelled
// so that the road ends with a failure instead of waiting.
class ModalDriver {
 public:
  using Handler = std::function<void(uilib::CTableDialog&)>;
  ModalDriver(std::string shots, plat::ScriptedUiServices& ui) : shots_(std::move(shots)), ui_(ui) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(20);
  }
  void On(int template_id, Handler h) { handlers_[template_id] = std::move(h); }

  std::vector<std::string> seen;      // "<id> <title>" of each dialog handled, in order
  std::vector<std::string> problems;  // dialogs without a handler or stuck

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* d = dynamic_cast<uilib::CTableDialog*>(modal);
    if (!d) return;
    const bool handled = std::any_of(handled_.begin(), handled_.end(),
                                     [d](const QPointer<uilib::CTableDialog>& h) { return h == d; });
    if (!handled) {
      handled_.emplace_back(d);
      last_ = d;
      ticks_ = 0;
      const int id = d->TemplateId();
      seen.push_back(std::to_string(id) + " " + d->windowTitle().toStdString());
      d->grab().toImage().save(QString::fromStdString(shots_ + "/" + std::to_string(seen.size()) + "_" +
                                                      std::to_string(id) + ".png"));
      auto it = handlers_.find(id);
      if (it == handlers_.end()) {
        problems.push_back("no handler for dialog " + seen.back());
        ui_.QueueAnswer(6);  // a wizard page's Cancel asks whether to give up the job: yes
        d->SendCommand(uilib::kIdCancel);
        return;
      }
      // Outside the timer's call, so that a window the handler opens is handled in its turn.
      QPointer<uilib::CTableDialog> dialog(d);
      Handler h = it->second;
      QTimer::singleShot(0, [dialog, h] {
        if (dialog) h(*dialog);
      });
      return;
    }
    if (d != last_) {
      last_ = d;
      ticks_ = 0;
    }
    // Still open long after its handler: it refused what was entered.
    if (++ticks_ == 250) {
      problems.push_back("dialog stayed open: " + std::to_string(d->TemplateId()) + " " +
                         d->windowTitle().toStdString());
      ui_.QueueAnswer(6);
      d->SendCommand(uilib::kIdCancel);
    }
  }

  QTimer timer_;
  std::map<int, Handler> handlers_;
  std::vector<QPointer<uilib::CTableDialog>> handled_;
  QPointer<uilib::CTableDialog> last_;
  int ticks_ = 0;
  std::string shots_;
  plat::ScriptedUiServices& ui_;
};

// The entry of a drop-down list chosen as a user does: the list's item by its text, then the
// choice's signal.
bool Choose(QComboBox* box, const QString& text) {
  if (!box) return false;
  const int i = box->findText(text, Qt::MatchStartsWith);
  if (i < 0) return false;
  box->setFocus();
  box->setCurrentIndex(i);
  emit box->activated(i);
  return true;
}

QComboBox* ComboIn(uilib::CTableDialog& d, int id) {
  QWidget* w = d.Control(id);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c;
  return w ? w->findChild<QComboBox*>() : nullptr;
}

class NewUserRoad : public vormshell_test::RealFrameTest {
 protected:
  NewUserRoad() : RealFrameTest("vorm_road") {}

  // Run analysis with the programs of this build, both questions whether to proceed answered
  // Yes, and the run expected to complete without an error; the run's messages. The Run window
  // is grabbed into `shot`.
  std::string RunAnalysis(ModalDriver& driver, const std::string& shot) {
    bool finished = false;
    std::string messages;
    int errors = -1;
    driver.On(14, [&](uilib::CTableDialog& d) {
      auto& run = static_cast<vormdatagenui::TDatagenDlg&>(d);
      vormshell_test::RunWithTheBuildsPrograms(run);
      finished = true;
      messages = run.Run().Messages().Text();
      errors = run.Run().Messages().Errors();
      run.grab().toImage().save(QString::fromStdString(shot));
      dt::Click(d, vormdatagenui::kCloseId);
    });
    frame_->UpdateCommandStates();
    ui_.QueueAnswer(6);  // "Proceed to Validation?"
    ui_.QueueAnswer(6);  // "Proceed to Analysis?"
    frame_->Action(105)->trigger();
    Pump(100);
    EXPECT_TRUE(finished);
    EXPECT_EQ(errors, 0) << messages;
    EXPECT_EQ(messages.find("ERROR:"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Analysis complete"), std::string::npos) << messages;
    return messages;
  }
};

TEST_F(NewUserRoad, AJobFromNothingRunsAndItsResultsOpen) {
  // Each window as it came up, for a look afterwards.
  const std::filesystem::path shots = std::filesystem::temp_directory_path() / "vorm_road_windows";
  std::filesystem::create_directories(shots);
  ModalDriver driver(shots.string(), ui_);
  driver.On(11, [](uilib::CTableDialog& d) {  // Analysis Parameters
    dt::Type(d, 1010, "ROAD", true);
    dt::Type(d, 1011, "ROAD-1", true);
    Choose(ComboIn(d, 501), "ASME B31.3");
    emit ComboIn(d, 501)->activated(ComboIn(d, 501)->currentIndex());
    if (!d.IsChecked(301)) dt::Click(d, 301);
    dt::Click(d, uilib::kIdOk);
  });
  driver.On(42, [](uilib::CTableDialog& d) {  // Nozzles: the job starts at an anchored nozzle A1
    auto* list = d.findChild<QTreeWidget*>();
    if (list && list->topLevelItemCount() == 0) dt::Click(d, 701);
    dt::Click(d, uilib::kIdOk);
  });
  driver.On(43, [](uilib::CTableDialog& d) {  // Create/Edit Nozzle
    dt::Type(d, 1022, "A1", true);
    for (int id : {1019, 1020, 1021}) dt::Type(d, id, "0", true);
    Choose(ComboIn(d, 1023), "6IN");
    Choose(ComboIn(d, 1024), "40");
    dt::Click(d, uilib::kIdOk);
  });
  // The code's combinations (212) as the wizard made them: OK as they stand.
  for (int id : {20, 212, 305, 230}) driver.On(id, [](uilib::CTableDialog& d) { dt::Click(d, uilib::kIdOk); });
  driver.On(12, [](uilib::CTableDialog& d) {  // Branch Data
    Choose(ComboIn(d, 1188), "A106B");
    dt::Click(d, uilib::kIdOk);
  });
  driver.On(26, [](uilib::CTableDialog& d) {  // Pipe Data
    Choose(ComboIn(d, 501), "6IN");
    Choose(ComboIn(d, 502), "40");
    dt::Click(d, uilib::kIdOk);
  });
  driver.On(284, [](uilib::CTableDialog& d) {  // Loadcase Data
    dt::Type(d, 1070, "25", true);
    auto* grid = d.findChild<uilib::SGrid*>();
    ASSERT_NE(grid, nullptr);
    for (int r = 0; r < grid->GetRowCount(); ++r)
      for (int c = 0; c < grid->GetColumnCount(); ++c) {
        const std::string h = grid->GetColumnHeading(c);
        const std::string lc = grid->RowHeading(r);
        std::string v;
        if (h.rfind("Temp", 0) == 0 && c == 0 && lc != "SUS") v = "200";
        else if (h.rfind("Pressure", 0) == 0) v = "10";
        else if (h.find("Allowable") != std::string::npos) v = "137.9";
        else if (h.find("factor") != std::string::npos || h.find("Factor") != std::string::npos) v = lc == "TH" ? "0" : "1";
        if (!v.empty()) vormshell_test::TypeIntoCell(*grid, c, r, v);
      }
    dt::Click(d, uilib::kIdOk);
  });
  // The label at the current point and its support, chosen from the support window's list.
  std::string label_name, support_name;
  driver.On(40, [&label_name](uilib::CTableDialog& d) {  // Label
    dt::Type(d, 401, label_name, true);
    dt::Click(d, uilib::kIdOk);
  });
  driver.On(314, [&support_name](uilib::CTableDialog& d) {  // Support and Constraints
    QListWidget* list = d.List(1035);
    const auto items = list->findItems(QString::fromStdString(support_name), Qt::MatchExactly);
    if (!items.isEmpty()) {
      const QRect r = list->visualItemRect(items.front());
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    dt::Click(d, uilib::kIdOk);
  });

  frame_->Action(101)->trigger();
  Pump(100);
  // The wizard ends with the Add Pipe window open at the nozzle.
  auto* add = dynamic_cast<fittingdlgs::TAddPipeDlg*>(fittingdlgs::AddPipeSlot());
  ASSERT_NE(add, nullptr) << "no Add Pipe window after the wizard";
  // The start point is drawn: the current point's dot and its label beside it.
  {
    frame_->grab().toImage().save(QString::fromStdString(shots.string() + "/after_wizard_frame.png"));
    const QImage view = frame_->CentreLineView()->grab().toImage();
    view.save(QString::fromStdString(shots.string() + "/after_wizard_view.png"));
    vormdoc::TVormPoint start;
    ASSERT_TRUE(frame_->Document().GetPoint(0, start));
    const uilib::ScreenPoint at = uilib::WorldToScreen(start.x, start.y, start.z);
    const QRgb background = view.pixel(0, 0);
    int drawn = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (view.valid(at.x + dx, at.y + dy) && view.pixel(at.x + dx, at.y + dy) != background) ++drawn;
    EXPECT_GT(drawn, 10) << "the start point at (" << at.x << ", " << at.y << ") is not drawn after the wizard";
  }
  auto add_pipe = [&](int axis_edit, const char* length) {
    dt::Type(*add, axis_edit, length, true);
    dt::Click(*add, fittingdlgs::TAddPipeDlg::kAdd);
    Pump(50);
  };
  auto label_and_support = [&](const char* label, const char* support) {
    label_name = label;
    support_name = support;
    frame_->Action(400)->trigger();
    Pump(100);
    frame_->UpdateCommandStates();
    frame_->Action(402)->trigger();
    Pump(100);
  };
  add_pipe(fittingdlgs::TAddPipeDlg::kX, "2500");
  label_and_support("R1", "Support");
  add_pipe(fittingdlgs::TAddPipeDlg::kX, "2500");
  add_pipe(fittingdlgs::TAddPipeDlg::kY, "4000");
  label_and_support("A2", "Anchor");
  dt::Click(*add, uilib::kIdCancel);
  Pump(50);

  const std::string job = dir_.file("ROAD.VWB");
  ui_.QueueFile(job);
  frame_->Action(104)->trigger();
  ASSERT_TRUE(std::filesystem::exists(job));

  // Run analysis with the programs of this build.
  const std::string messages = RunAnalysis(driver, shots.string() + "/run_dialog.png");
  // The corner got the job's default long-radius bend: 1.5 x 6 in = 228.6 mm on the projection
  // card of the pipe that ends at the corner.
  const std::string inp = talvtest::read_file(dir_.file("ROAD.INP"));
  EXPECT_NE(inp.find("\n4,2500.0,0.0,0.0,,228.6\n"), std::string::npos) << inp;
  // The results file opens in the results library with the job's labels.
  std::string sv1;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    if (e.path().extension() == ".SV1" || e.path().extension() == ".sv1") sv1 = e.path().string();
  ASSERT_FALSE(sv1.empty()) << messages;
  ASSERT_TRUE(results_job.InitialiseJob(sv1, false));
  std::vector<std::string> labels;
  for (const auto& l : results_job.GetResultModel().labels) labels.push_back(l.text);
  results_job.CloseJob();
  for (const char* name : {"A1", "R1", "A2"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << name;
  for (const auto& p : driver.problems) ADD_FAILURE() << p << " (windows so far: " << ::testing::PrintToString(driver.seen) << ")";
}

// The sample job (vormtool's) opened in the editor; its drain branch T30 - D70 copied by Branch >
// Copy... to B20, a guided support inside the line A10 - T30: the copy makes a junction there, so
// its tee is asked for ("Additional Tee Data" on B20), and the job with the welding tee chosen
// runs through the analysis programs of the build.
TEST_F(NewUserRoad, ABranchCopiedToALabelInsideTheLineAsksForItsTeeAndRuns) {
  const std::filesystem::path shots = std::filesystem::temp_directory_path() / "vorm_branch_copy_windows";
  std::filesystem::create_directories(shots);
  const std::string job = dir_.file("COPY.VWB");
  {
    std::vector<std::string> argv{std::string(TALV_BIN_DIR) + "/vormtool", "sample", job};
    const auto r = talvtest::run(argv, {dir_.path(), dir_.file("vormtool.out")});
    ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  }
  ASSERT_TRUE(frame_->OpenJob(job));
  ModalDriver driver(shots.string(), ui_);
  driver.On(41, [](uilib::CTableDialog& d) {  // Move To Label
    ASSERT_TRUE(Choose(ComboIn(d, modeldlgs::TExistingLabelDlg::kList), "D70"));
    dt::Click(d, uilib::kIdOk);
  });
  frame_->UpdateCommandStates();
  frame_->Action(901)->trigger();
  Pump(100);
  driver.On(35, [](uilib::CTableDialog& d) {  // Branch Copy: from a copy of T30, at B20
    EXPECT_EQ(d.GetText(modeldlgs::TBranchCopyDlg::kStart), "T30");
    ASSERT_TRUE(Choose(ComboIn(d, modeldlgs::TBranchCopyDlg::kAttachTo), "B20"));
    dt::Type(d, modeldlgs::TBranchCopyDlg::kNewLabel, "D71", true);
    dt::Click(d, uilib::kIdOk);
  });
  std::string tee_title;
  driver.On(234, [&tee_title](uilib::CTableDialog& d) {  // Additional Tee Data: a welding tee
    tee_title = d.windowTitle().toStdString();
    uilib::CTreeCtrl* types = d.Tree(fittingdlgs::CTeeDlg::kTypes);
    for (auto* item : types->Children())
      if (types->GetItemData(item).toInt() == 2) types->SelectItem(item);
    dt::Click(d, uilib::kIdOk);
  });
  frame_->UpdateCommandStates();
  frame_->Action(601)->trigger();
  Pump(100);
  EXPECT_EQ(tee_title, "Additional Tee Data: B20");
  const vormdoc::TDoc& doc = frame_->Document();
  vormdoc::TBranchEndLabel b20;
  vormdoc::CTee tee;
  ASSERT_TRUE(doc.GetLabel(doc.FindLabel("B20"), b20));
  ASSERT_TRUE(doc.GetTee(b20.tee, tee)) << "no tee at B20";
  EXPECT_EQ(tee.type.str(), "T3");
  EXPECT_EQ(doc.CountPipesAtPoint(b20.point), 3);
  ASSERT_NE(doc.FindLabel("D71"), -1);
  // One Undo takes back the copy and its tee.
  EXPECT_EQ(vormdoc::GetLastUndoText(), "copy branch");
  ui_.QueueFile(job);
  frame_->Action(104)->trigger();

  RunAnalysis(driver, shots.string() + "/run_dialog.png");
  for (const auto& p : driver.problems) ADD_FAILURE() << p << " (windows so far: " << ::testing::PrintToString(driver.seen) << ")";
}

}  // namespace

namespace {

// The numbers of one analysed job, by what they are and where: "d|<end>|<case>|k" deflections
// and "f|<end>|<case>|k" forces at each pipe end (the end's point and the pipe's other point, so
// that two jobs that number their branches apart still meet), "a|<label>|<case>|k" the loads on
// anchors and constraints, "s|<end>|<combination>|<category>|k" the B31.3 stresses.
using Results = std::map<std::string, double>;

std::string PointText(const results::ResultPoint& p) {
  char b[80];
  std::snprintf(b, sizeof b, "%.0f,%.0f,%.0f", p.x, p.y, p.z);
  return b;
}

Results ReadResults(const std::string& sv1) {
  Results out;
  if (!results_job.InitialiseJob(sv1, false)) return out;
  const results::ResultModel& m = results_job.GetResultModel();
  std::vector<results::ResultCase> cases;
  results_job.ReadCaseNames(cases);
  std::vector<results::CombinationEntry> combinations;
  results_job.BuildCombinationList(combinations);
  for (std::size_t b = 0; b < m.branches.size(); ++b)
    for (std::size_t s = 0; s < BranchSlots(m.branches[b]).size(); ++s) {
      const int pipe = BranchSlots(m.branches[b])[s];
      if (pipe < 0) continue;
      const results::ResultPipe& p = m.pipes[static_cast<std::size_t>(pipe)];
      for (bool first : {true, false}) {
        const auto& at = m.points[static_cast<std::size_t>(first ? p.point1 : p.point2)];
        const auto& other = m.points[static_cast<std::size_t>(first ? p.point2 : p.point1)];
        const std::string end = PointText(at) + ">" + PointText(other);
        for (std::size_t c = 0; c < cases.size(); ++c) {
          std::string name = cases[c].name;
          while (!name.empty() && name.back() == ' ') name.pop_back();
          double d[6] = {}, f[6] = {};
          results_job.GetDeflections(static_cast<int>(b), static_cast<int>(s), first, static_cast<int>(c), d);
          results_job.GetForces(static_cast<int>(b), static_cast<int>(s), first, static_cast<int>(c), f);
          for (int k = 0; k < 6; ++k) {
            out["d|" + end + "|" + name + "|" + std::to_string(k)] = d[k];
            out["f|" + end + "|" + name + "|" + std::to_string(k)] = f[k];
          }
        }
        for (std::size_t n = 0; n < combinations.size(); ++n)
          for (int category = 0; category <= 4; ++category) {
            float moments[4] = {}, stresses[9] = {};
            results_job.GetB31Stresses(static_cast<int>(b), static_cast<int>(s), first, static_cast<int>(n), category,
                                  moments, stresses);
            for (int k = 0; k < 9; ++k)
              out["s|" + end + "|" + std::to_string(n) + "|" + std::to_string(category) + "|" + std::to_string(k)] =
                  stresses[k];
          }
      }
    }
  for (std::size_t l = 0; l < m.labels.size(); ++l) {
    const int support = m.labels[l].support;
    if (support != 1 && support != 2) continue;
    for (std::size_t c = 0; c < cases.size(); ++c) {
      std::string name = cases[c].name;
      while (!name.empty() && name.back() == ' ') name.pop_back();
      double r[6] = {};
      if (support == 1)
        results_job.GetAnchorForces(static_cast<int>(l), static_cast<int>(c), r);
      else
        results_job.GetConstraintForces(static_cast<int>(l), static_cast<int>(c), r);
      for (int k = 0; k < 6; ++k) out["a|" + m.labels[l].text + "|" + name + "|" + std::to_string(k)] = r[k];
    }
  }
  results_job.CloseJob();
  return out;
}

// The entries that differ by more than the rounding of the numbers written on the way (0.1 % of
// the larger, and 0.005 mm, 2 N or N m, 2 kN/m2 absolute: the temperatures deduced from the
// input's expansions come within a few hundredths of a degree), and those only one side has.
std::vector<std::string> Differences(const Results& want, const Results& got) {
  std::vector<std::string> out;
  for (const auto& [key, a] : want) {
    auto it = got.find(key);
    if (it == got.end()) {
      out.push_back(key + ": missing");
      continue;
    }
    const double b = it->second;
    const double absolute = key[0] == 'd' ? 5e-3 : 2.0;
    if (std::fabs(a - b) > 1e-3 * std::max(std::fabs(a), std::fabs(b)) + absolute)
      out.push_back(key + ": " + std::to_string(a) + " / " + std::to_string(b));
  }
  for (const auto& [key, b] : got)
    if (!want.count(key)) out.push_back(key + ": extra " + std::to_string(b));
  return out;
}

// Runs a program of the build in the folder, to a clean end.
void RunProgram(const talvtest::TempDir& dir, const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv{std::string(TALV_BIN_DIR) + "/" + program};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto r = talvtest::run(argv, {dir.path(), dir.file(program + ".out")});
  ASSERT_TRUE(r.exited && r.status == 0) << program << ": " << r.status << "\n" << r.out;
}
// The validator, statics and the B31.3 check on the job.
void RunChain(const talvtest::TempDir& dir, const std::string& job) {
  for (const char* program : {"free", "statics", "DSGC13"}) ASSERT_NO_FATAL_FAILURE(RunProgram(dir, program, {job}));
}

}  // namespace

// The sample input converted in the free-format converter's windows (materials matched,
// temperatures deduced), imported through File > Import with the loadcase types chosen in the Import Options
// window, saved, its input written by vormtool and analysed: the displacements, forces and
// stresses are those of the sample input analysed directly, once the two things the keyword file
// does not carry (the contents of the pipes and their corroded walls) are taken out of it.
TEST_F(NewUserRoad, TheImportedSampleInputGivesTheResultsOfTheInput) {
  const std::string sample = talvtest::read_file(TALV_SOURCE_DIR "/examples/SAMPLE.INP");
  ASSERT_FALSE(sample.empty());
  talvtest::TempDir direct{"vorm_road_direct"};
  direct.write("SAMPLE.INP", sample);
  ASSERT_NO_FATAL_FAILURE(RunChain(direct, "SAMPLE"));
  const Results want = ReadResults(direct.file("SAMPLE.SV1"));
  ASSERT_FALSE(want.empty());
  // The same input without what the keyword file does not carry: the contents of the pipes
  // (their mass per length 0) and the corroded walls (left blank: the nominal walls).
  std::string without = sample;
  for (const auto& [given, left] : std::vector<std::pair<std::string, std::string>>{
           {",5.221,28.2025,18.64\n", ",,28.2025,0\n"}, {",4.268,16.0407,8.21\n", ",,16.0407,0\n"}}) {
    const std::size_t at = without.find(given);
    ASSERT_NE(at, std::string::npos) << given;
    without.replace(at, given.size(), left);
  }
  talvtest::TempDir drained{"vorm_road_dry"};
  drained.write("SAMPLE.INP", without);
  ASSERT_NO_FATAL_FAILURE(RunChain(drained, "SAMPLE"));
  const Results dry = ReadResults(drained.file("SAMPLE.SV1"));


  const std::filesystem::path shots = std::filesystem::temp_directory_path() / "vorm_import_windows";
  std::filesystem::create_directories(shots);
  ModalDriver driver(shots.string(), ui_);

  // textconv on the input as the editor's import starts it (the input's name only): the options
  // of a first use (all ticked), Go, and the material window, which offers the carbon steels for
  // the one density of the sample's pipes; A106B is chosen.
  dir_.write("SAMPLE.INP", sample);
  talvtest::ScopedEnv library{"TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string()};
  std::vector<std::string> offered, converted;
  driver.On(132, [&offered](uilib::CTableDialog& d) {  // Match Materials
    auto& match = static_cast<textconv::CMatchMaterialsDlg&>(d);
    uilib::SGrid& grid = match.Grid();
    ASSERT_EQ(grid.GetRowCount(), 1);
    EXPECT_NEAR(std::stod(grid.GetCellText(0, 0)), 7833.0, 0.5);
    for (const auto& item : match.DropDownItems(0)) offered.push_back(item.text);
    const uilib::GridRect g = grid.GetCellRect(1, 0, grid.HorizontalPosition(), grid.VerticalPosition());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
    if (grid.DropButton()) QTest::mouseClick(grid.DropButton(), Qt::LeftButton);
    grid.SetTextFromList("A106B");
    dt::Click(d, uilib::kIdOk);
  });
  driver.On(102, [&converted](uilib::CTableDialog& d) {  // FREE Format Import
    for (int id : {textconv::CTextconvDlg::kMatchPipes, textconv::CTextconvDlg::kMatchMaterials,
                   textconv::CTextconvDlg::kDeduce})
      EXPECT_TRUE(d.IsChecked(id)) << id;
    dt::Click(d, textconv::CTextconvDlg::kGo);
    converted = static_cast<textconv::CTextconvDlg&>(d).ListLines();
    dt::Click(d, uilib::kIdOk);
  });
  {
    textconv::CTextconvDlg converter({dir_.file("SAMPLE.INP")});  // makes the input's folder current
    converter.DoModal();
  }
  ASSERT_FALSE(converted.empty());
  EXPECT_EQ(converted.back(), "Finished converting.");
  for (const auto& l : converted) EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
  for (const char* steel : {"Not assigned", "A106B", "A53B", "API5LB", "A333-6"})
    EXPECT_NE(std::find(offered.begin(), offered.end(), steel), offered.end()) << steel;
  const std::string cnv = talvtest::read_file(dir_.file("SAMPLE.CNV"));
  EXPECT_NE(cnv.find("\nBRANCHDATA=A106B\n"), std::string::npos) << cnv;
  EXPECT_NE(cnv.find("\nLCDATA=OPE,194.2452"), std::string::npos) << cnv;  // temperatures deduced
  std::map<std::string, std::string> types = {{"SUS", "Sustained"}, {"OPE", "Operational"}, {"EXP", "Thermal"}};
  std::vector<std::string> warnings;
  driver.On(302, [&types, &warnings](uilib::CTableDialog& d) {  // Import Options: each loadcase's type
    if (auto* list = d.findChild<QListWidget*>())
      for (int i = 0; i < list->count(); ++i) warnings.push_back(list->item(i)->text().toStdString());
    auto* grid = d.findChild<uilib::SGrid*>();
    ASSERT_NE(grid, nullptr);
    for (int r = 0; r < grid->GetRowCount(); ++r) {
      const uilib::GridRect g = grid->GetCellRect(0, r, grid->HorizontalPosition(), grid->VerticalPosition());
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
      if (grid->DropButton()) QTest::mouseClick(grid->DropButton(), Qt::LeftButton);
      grid->SetTextFromList(types[grid->RowHeading(r)]);
    }
    dt::Click(d, uilib::kIdOk);
  });
  ui_.QueueFile(dir_.file("SAMPLE.CNV"));
  frame_->Action(vormimport::kImportCommand)->trigger();
  Pump(100);
  // What the keyword file could not carry is named per branch, with where it is entered, in the
  // Import Options window and in a warning box.
  const std::string first_branch =
      "Branch A10 to B20: contents 18.64 kg/m (enter the contents density 1000.1 kg/m3: Branch > Data, Contents); "
      "corroded wall 5.221 mm (of the 7.112 mm wall of 6IN/40, a corrosion of 1.891 mm with no tolerance: Pipe > "
      "Data, Internal corrosion and Manufacturer's tolerance (%), which set the current pipe, or each pipe of a "
      "substructure selected with Substructure > Define/select)";
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), first_branch), warnings.end());
  bool warned = false;
  for (const auto& box : ui_.shown())
    if (box.caption == "Warning" && box.text.find(first_branch) != std::string::npos) warned = true;
  EXPECT_TRUE(warned);
  const vormdoc::TDoc& doc = frame_->Document();
  for (int i = 0; i < doc.GetLoadcaseCount(); ++i) {
    vormdoc::CLoadcase lc;
    ASSERT_TRUE(doc.GetLoadcase(i, lc));
    const int want_type = lc.name.str() == "SUS" ? 1 : lc.name.str() == "EXP" ? 4 : 6;
    EXPECT_EQ(lc.type, want_type) << lc.name.str();
  }
  // The code's combinations as the input gave them, confirmed in Code Compliance as they stand:
  // the input's cyclic factor 1 on the sustained row and on the thermal row, which the window
  // takes only on a row of both, is not imported.
  driver.On(212, [](uilib::CTableDialog& d) {
    auto* grid = d.findChild<uilib::SGrid*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCellText(0, 0), "SUS");
    EXPECT_EQ(grid->GetCellText(3, 1), "EXP");
    for (int row : {0, 1}) EXPECT_EQ(grid->GetCellText(4, row), "") << row;
    dt::Click(d, uilib::kIdOk);
  });
  frame_->UpdateCommandStates();
  frame_->Action(211)->trigger();
  Pump(100);
  EXPECT_TRUE(doc.IsCodeDataConfirmed());
  const std::string job = dir_.file("IMPORTED.VWB");
  ui_.QueueFile(job);
  frame_->Action(104)->trigger();
  ASSERT_TRUE(std::filesystem::exists(job));
  ASSERT_NO_FATAL_FAILURE(RunProgram(dir_, "vormtool", {"inp", job}));
  ASSERT_NO_FATAL_FAILURE(RunChain(dir_, "IMPORTED"));
  const Results got = ReadResults(dir_.file("IMPORTED.SV1"));
  // The imported job gives the numbers of the input without contents and corroded walls, every
  // one.
  std::string listed;
  for (const auto& d : Differences(dry, got)) listed += d + "\n";
  EXPECT_TRUE(listed.empty()) << "differ from the input without contents and corroded walls:\n" << listed;
  // Against the input itself only the cases with weight (SUS, OPE) and the sustained stresses
  // (weight, and pressure over the corroded wall) differ; the thermal case and the expansion
  // stresses are the same.
  listed.clear();
  int weight_cases = 0;
  for (const auto& d : Differences(want, got)) {
    if (d.find("|SUS|") != std::string::npos || d.find("|OPE|") != std::string::npos ||
        (d[0] == 's' && d.find("|0|0|") != std::string::npos))
      ++weight_cases;
    else
      listed += d + "\n";
  }
  EXPECT_GT(weight_cases, 0);
  EXPECT_TRUE(listed.empty()) << "differ from the input outside the weight cases:\n" << listed;

  // The values the warning named, entered: water (the input's 18.64 kg/m in the 154.08 mm bore
  // is 18.64 / (pi / 4 x 0.15408^2) = 999.7 kg/m3, and 8.21 kg/m in 102.26 mm is 999.6 kg/m3) and
  // a corrosion of 1 mm with a mill tolerance of 12.5 % (7.11 x 0.875 - 1 = 5.221 mm, 6.02 x
  // 0.875 - 1 = 4.268 mm). The job then gives the numbers of the input run directly.
  vormdoc::TDoc& filled = frame_->Document();
  for (int i = 0; i < filled.BranchDataRecords().Count(); ++i) {
    vormdoc::CBranchData bd;
    if (!filled.BranchDataRecords().Get(i, bd)) continue;
    bd.contents_density = 1000.0;
    filled.BranchDataRecords().Set(i, bd);
  }
  for (int i = 0; i < filled.PipeDataRecords().Count(); ++i) {
    vormdoc::CPipeData pd;
    if (!filled.PipeDataRecords().Get(i, pd)) continue;
    pd.corrosion = 1.0;
    pd.tolerance = 12.5;
    filled.PipeDataRecords().Set(i, pd);
  }
  const std::string entered = dir_.file("ENTERED.VWB");
  ui_.QueueFile(entered);
  frame_->Action(104)->trigger();
  ASSERT_TRUE(std::filesystem::exists(entered));
  ASSERT_NO_FATAL_FAILURE(RunProgram(dir_, "vormtool", {"inp", entered}));
  ASSERT_NO_FATAL_FAILURE(RunChain(dir_, "ENTERED"));
  listed.clear();
  for (const auto& d : Differences(want, ReadResults(dir_.file("ENTERED.SV1")))) listed += d + "\n";
  EXPECT_TRUE(listed.empty()) << "differ from the input once its values are entered:\n" << listed;
  for (const auto& p : driver.problems) ADD_FAILURE() << p;
}
