// A new user's first job, driven through the real windows offscreen: the new-job wizard, the Add
// Pipe window, the label and support dialogs and the Run dialog. The job (an anchor, 5 m along X
// with a rest in the first leg, a bend, 4 m along Y, an anchor; 6 in schedule 40 A106B, 200 C,
// 10 bar) runs through the analysis programs of the build and its results file opens in the
// results library.
#include <gtest/gtest.h>

// Before Qt, whose "slots" keyword would take a member's name.
#include "oxel/results/results.hpp"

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
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fittingdlgs/add_pipe_dlg.hpp"
#include "grid/sgrid.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormshell/main_frame.hpp"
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

// Types the text into the cell: a click on the cell, then the keys.
void TypeIntoCell(uilib::SGrid& grid, int column, int row, const std::string& text) {
  const uilib::GridRect g = grid.GetCellRect(column, row, grid.HorizontalPosition(), grid.VerticalPosition());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
  QTest::keyClicks(grid.Editor(), QString::fromStdString(text));
  QTest::keyClick(grid.Editor(), Qt::Key_Tab);
}

class NewUserRoad : public vormshell_test::RealFrameTest {
 protected:
  NewUserRoad() : RealFrameTest("vorm_road") {}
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
        if (!v.empty()) TypeIntoCell(*grid, c, r, v);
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
  bool finished = false;
  std::string messages;
  int errors = -1;
  driver.On(14, [&](uilib::CTableDialog& d) {
    auto& run = static_cast<vormdatagenui::TDatagenDlg&>(d);
    vormshell_test::RunWithTheBuildsPrograms(run);
    finished = true;
    messages = run.Run().Messages().Text();
    errors = run.Run().Messages().Errors();
    run.grab().toImage().save(QString::fromStdString(shots.string() + "/run_dialog.png"));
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
  // The corner got the job's default long-radius bend: 1.5 x 6 in = 228.6 mm on the projection
  // card of the pipe that ends at the corner.
  const std::string inp = talvtest::read_file(dir_.file("ROAD.INP"));
  EXPECT_NE(inp.find("\n4,2500.0,0.0,0.0,,228.6\n"), std::string::npos) << inp;
  // The results file opens in the results library with the job's labels.
  std::string sv1;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    if (e.path().extension() == ".SV1" || e.path().extension() == ".sv1") sv1 = e.path().string();
  ASSERT_FALSE(sv1.empty()) << messages;
  ASSERT_TRUE(oxres::InitialiseJob(sv1, false));
  std::vector<std::string> labels;
  for (const auto& l : oxres::GetResultModel().labels) labels.push_back(l.text);
  oxres::CloseJob();
  for (const char* name : {"A1", "R1", "A2"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << name;
  for (const auto& p : driver.problems) ADD_FAILURE() << p << " (windows so far: " << ::testing::PrintToString(driver.seen) << ")";
}

}  // namespace
