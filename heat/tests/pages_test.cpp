// Every data page offscreen, driven as a user would through scripted answers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "grid/sgrid.hpp"
#include "heat/main_dialog.hpp"
#include "heat/page_texts.hpp"
#include "heat/pages.hpp"
#include "jobs.hpp"
#include "talvtest/temp_dir.hpp"
#include "uigraphics/graph.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace heat {
namespace {

using uilib::dlgtest::Type;
using talvtest::TempDir;

enum PagePos { kParams, kPipes, kFluids, kTransients, kArbTrans, kArbVel, kInsulation, kProfiles, kTimes, kRuns, kPairs };

class Pages : public testing::Test {
 protected:
  Pages() {
    Job().Clear();
    old_shower_ = SetGraphShower([this](QWidget*, const uilib::GraphData& d, uilib::GraphSettings& s) {
      graphs.push_back({uilib::WideToUtf8(s.title), d.points.size()});
      graph_points = d.points;
      // The horizontal axis as the graph dialog scales it.
      graph_x_ticks.clear();
      uilib::GraphSettings scaled = s;
      if (uilib::AutoScaleGraph(d, scaled))
        for (int i = 0; i < scaled.x_ticks; ++i)
          graph_x_ticks.push_back(scaled.x_min + i * (scaled.x_max - scaled.x_min) / (scaled.x_ticks - 1));
    });
    dlg = std::make_unique<CHeatDlg>();
    uilib::dlgtest::ShowDialog(*dlg);
  }
  ~Pages() override {
    dlg.reset();
    SetGraphShower(old_shower_);
    Job().Clear();
  }
  template <class P = CBtnDlg>
  P& Show(int pos) {
    dlg->ChooseCategory(pos);
    return *dynamic_cast<P*>(dlg->Page(pos));
  }
  // The control loses the keyboard focus, as when the user moves on.
  static void Leave(uilib::CTableDialog& page, int id) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(page.Control(id), &out);
  }
  static void Choose(uilib::CTableDialog& page, int id, int index) {
    QComboBox* c = page.Combo(id);
    c->setCurrentIndex(index);
    emit c->activated(index);
  }
  static void SetCell(uilib::SGrid* g, int column, int row, const std::string& text) {
    g->SetCellText(column, row, text, true);
    emit g->cellChanged(g->ControlId(), column, row);
  }
  static std::vector<std::string> ListLines(uilib::CTableDialog& page) {
    std::vector<std::string> l;
    for (int i = 0; i < page.List(kIdList)->count(); ++i) l.push_back(page.List(kIdList)->item(i)->text().toStdString());
    return l;
  }

  uilib::dlgtest::DialogTestEnv env;
  std::unique_ptr<CHeatDlg> dlg;
  std::vector<std::pair<std::string, std::size_t>> graphs;
  std::vector<uilib::GraphPoint> graph_points;
  std::vector<double> graph_x_ticks;
  GraphShower old_shower_;
};

// The unit texts of the pages: the pipe's outside diameter, Young's modulus and number of points,
// the fluid's film coefficient, the transient's initial temperature, the velocity table's two
// headings and the initial profile's heading.
std::vector<std::string> UnitTexts(CHeatDlg& dlg) {
  CBtnDlg& pipe = *dlg.Page(kPipes);
  auto* arb = dynamic_cast<CArbitraryDlg*>(dlg.Page(kArbVel));
  return {pipe.LabelOf(1017)->text().toStdString(),
          pipe.LabelOf(1024)->text().toStdString(),
          pipe.LabelOf(1019)->text().toStdString(),
          dlg.Page(kFluids)->LabelOf(1035)->text().toStdString(),
          dlg.Page(kTransients)->LabelOf(1039)->text().toStdString(),
          arb->Grid()->GetColumnHeading(0),
          arb->Grid()->GetColumnHeading(1),
          dynamic_cast<CInitialTempDlg*>(dlg.Page(kProfiles))->Grid()->GetColumnHeading(0)};
}

TEST_F(Pages, LabelsCarryTheUnitsOfTheJob) {
  Show(kPipes);
  EXPECT_EQ(UnitTexts(*dlg), (std::vector<std::string>{"Outside diameter (m):", "Young's modulus (N/m2):",
                                                       "Number of points:", "Film coefficient (W/m2/K):",
                                                       "Initial temperature (\u00B0C):", "Time (s)", "Velocity (m/s)",
                                                       "Temp (\u00B0C)"}));
}

// The labels follow the job's output units: what the user types goes into the thermal input under
// the UNITS card of the job, so a label must never name another system's unit. Chosen on the
// analysis parameters page, and read from an opened job, the units reach every page the next time
// a page shows; each label carries one unit, never the old one as well.
TEST_F(Pages, LabelsFollowAChangeOfTheOutputUnits) {
  auto& params = Show<CParamsDlg>(kParams);
  Choose(params, CParamsDlg::kUnits, 0);
  ASSERT_EQ(Job().units, "FPS");
  Show(kPipes);
  EXPECT_EQ(UnitTexts(*dlg), (std::vector<std::string>{"Outside diameter (in):", "Young's modulus (lbf/in2):",
                                                       "Number of points:", "Film coefficient (BThU/ft2/hr/\u00B0F):",
                                                       "Initial temperature (\u00B0F):", "Time (s)", "Velocity (ft/hr)",
                                                       "Temp (\u00B0F)"}));
  // A job of other units, as Open or Import leave it, shows its own at the next page.
  Job().units = "MKS";
  Show(kTransients);
  EXPECT_EQ(UnitTexts(*dlg), (std::vector<std::string>{"Outside diameter (mm):", "Young's modulus (kg/mm2):",
                                                       "Number of points:", "Film coefficient (kcal/m2/hr/\u00B0C):",
                                                       "Initial temperature (\u00B0C):", "Time (s)", "Velocity (m/hr)",
                                                       "Temp (\u00B0C)"}));
}

TEST_F(Pages, AddingARecordStoresItWhenTheFirstFieldIsLeft) {
  auto& pipe = Show<CPipeDlg>(kPipes);
  EXPECT_FALSE(pipe.Control(kIdDescription)->isEnabled());
  ASSERT_TRUE(uilib::dlgtest::Click(pipe, kIdAdd));
  EXPECT_EQ(pipe.Caption(), "Create Pipe Description - Number 1");
  Type(pipe, kIdDescription, std::string(100, 'p'));
  Leave(pipe, kIdDescription);
  ASSERT_EQ(Job().pipes.size(), 1u);
  EXPECT_EQ(Job().pipes[0].description, std::string(79, 'p'));
  EXPECT_EQ(pipe.List(kIdList)->currentRow(), 0);
  EXPECT_TRUE(Job().modified);
  Type(pipe, 1017, "0.2");
  Leave(pipe, 1017);
  ASSERT_EQ(Job().pipes.size(), 1u);
  EXPECT_EQ(Job().pipes[0].outside_diameter, 0.2);
  EXPECT_EQ(ListLines(pipe), std::vector<std::string>{"1: " + std::string(79, 'p')});
  // Choosing the line shows the record under its edit caption.
  pipe.List(kIdList)->setCurrentRow(0);
  EXPECT_EQ(pipe.Caption(), "Edit Pipe Description - Number 1");
  EXPECT_EQ(pipe.GetText(1017), "0.2");
  EXPECT_EQ(pipe.GetText(1023), "");
}

TEST_F(Pages, PipeChecks) {
  auto& pipe = Show<CPipeDlg>(kPipes);
  uilib::dlgtest::Click(pipe, kIdAdd);
  for (auto [id, text] : std::vector<std::pair<int, std::string>>{
           {kIdDescription, "p"}, {1017, "0.2"}, {1018, "0.01"}, {1019, "11"}, {1020, "45"},
           {1021, "7800"}, {1022, "480"}, {1023, "1.2e-5"}}) {
    Type(pipe, id, text);
    Leave(pipe, id);
  }
  EXPECT_FALSE(pipe.Validate());
  EXPECT_EQ(env.Texts().back(), CheckMessageText(22));
  EXPECT_EQ(env.ui.shown().back().caption, "Input data check found issues");
  EXPECT_EQ(QApplication::focusWidget(), pipe.Control(1021));
  Type(pipe, 1023, "", true);
  pipe.Edit(1023)->clear();
  Leave(pipe, 1023);
  env.ui.Clear();
  EXPECT_TRUE(pipe.Validate());
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].caption, "WARNING");
  EXPECT_EQ(env.ui.shown()[0].text, CheckMessageText(23) + "\n" + CheckMessageText(24));
}

// The numbers heat writes (2e+11) are typed back as they stand, with or without the exponent's
// sign; a text that is no number is refused whole when the field is left, and the record keeps
// the value it had, never a part of the text (2e11 once read as 211, 1.2e-5 as 1.25).
TEST_F(Pages, NumberFieldsTakeTheExponentFormsAndRefuseOtherText) {
  auto& pipe = Show<CPipeDlg>(kPipes);
  uilib::dlgtest::Click(pipe, kIdAdd);
  Type(pipe, kIdDescription, "steel");
  Leave(pipe, kIdDescription);
  for (auto [id, text] : std::vector<std::pair<int, std::string>>{{1024, "2e11"}, {1025, "1.2e-5"}, {1017, "2e+11"}}) {
    Type(pipe, id, text);
    Leave(pipe, id);
  }
  ASSERT_EQ(Job().pipes.size(), 1u);
  EXPECT_DOUBLE_EQ(Job().pipes[0].youngs_modulus, 2e11);
  EXPECT_DOUBLE_EQ(Job().pipes[0].expansion, 1.2e-5);
  EXPECT_DOUBLE_EQ(Job().pipes[0].outside_diameter, 2e11);
  EXPECT_TRUE(env.ui.shown().empty());
  // Shown again, the record's values read back as the same numbers.
  pipe.List(kIdList)->setCurrentRow(0);
  EXPECT_EQ(pipe.GetText(1024), "2e+11");
  EXPECT_EQ(pipe.GetText(1025), "1.2e-05");
  Type(pipe, 1024, "3e", true);
  Leave(pipe, 1024);
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_NE(env.Texts()[0].find("\"3e\" is not a number"), std::string::npos) << env.Texts()[0];
  EXPECT_EQ(pipe.GetText(1024), "2e+11");
  EXPECT_DOUBLE_EQ(Job().pipes[0].youngs_modulus, 2e11);
  // The number of points takes a whole number only.
  Type(pipe, 1019, "1a0", true);
  Leave(pipe, 1019);
  EXPECT_NE(Job().pipes[0].points, 1);
}

TEST_F(Pages, FluidAndTransientChecks) {
  auto& fluid = Show<CFluidDlg>(kFluids);
  uilib::dlgtest::Click(fluid, kIdAdd);
  Type(fluid, kIdDescription, "water");
  Type(fluid, 1035, "1000");
  Leave(fluid, 1035);
  EXPECT_TRUE(fluid.Validate());
  Type(fluid, 1036, "2");
  Leave(fluid, 1036);
  EXPECT_FALSE(fluid.Validate());
  EXPECT_EQ(env.Texts().back(), CheckMessageText(5));
  // A failed check keeps the page on show.
  dlg->ChooseCategory(kTransients);
  EXPECT_TRUE(fluid.isVisible());
  EXPECT_EQ(dlg->CurrentPage(), &fluid);
  EXPECT_EQ(dlg->Tree()->currentItem(), dlg->Tree()->topLevelItem(kFluids));
  fluid.Edit(1036)->clear();
  Leave(fluid, 1036);

  auto& flt = Show<CFluidTransientDlg>(kTransients);
  uilib::dlgtest::Click(flt, kIdAdd);
  EXPECT_EQ(flt.Combo(1042)->currentText().toStdString(), "STEP");
  Type(flt, kIdDescription, "step");
  Type(flt, 1039, "20");
  Type(flt, 1040, "100");
  Leave(flt, 1040);
  EXPECT_TRUE(flt.Validate());
  Choose(flt, 1042, 1);
  EXPECT_EQ(Job().transients[0].type, 1);
  EXPECT_FALSE(flt.Validate());
  EXPECT_EQ(env.Texts().back(), CheckMessageText(13));
}

// The insulation and time pages ask for their fields in order.
TEST_F(Pages, InsulationAndTimeChecks) {
  struct Step {
    int id;
    const char* text;
    int message;  // shown before the field is filled; 0: valid afterwards
  };
  const struct {
    int page;
    std::vector<Step> steps;
  } cases[] = {
      {kInsulation, {{kIdDescription, "wool", 1}, {1018, "0.05", 14}, {1020, "0.04", 15}, {1035, "8", 16},
                     {1054, "0", 17}, {1055, "20", 18}}},
      {kTimes, {{kIdDescription, "t", 1}, {1056, "0", 29}, {1057, "100", 30}}},
  };
  for (const auto& c : cases) {
    CBtnDlg& page = Show(c.page);
    ASSERT_TRUE(page.isVisible());
    ASSERT_TRUE(uilib::dlgtest::Click(page, kIdAdd));
    for (const Step& s : c.steps) {
      page.Store();
      EXPECT_FALSE(page.Validate());
      EXPECT_EQ(env.Texts().back(), CheckMessageText(s.message));
      EXPECT_EQ(QApplication::focusWidget(), page.Control(s.id));
      Type(page, s.id, s.text);
      Leave(page, s.id);
    }
    EXPECT_TRUE(page.Validate());
  }
  EXPECT_EQ(Job().insulations.size(), 1u);
  EXPECT_EQ(Job().insulations[0].heat_flux, 0);
  EXPECT_EQ(Job().times.size(), 1u);
}

// A record that a run uses stays; deleting another moves the run's references with it.
TEST_F(Pages, DeletingRecords) {
  test::LumpedWallJob(Job());
  Job().pipes.insert(Job().pipes.begin(), test::SteelPipe(0.003, 5));
  Job().pipes[0].description = "spare";
  Job().runs[0].pipe = 1;
  Job().runs[0].description = "heat-up";
  dlg->SendCommand(kCmdNew);  // refreshes; the job is then empty again
  test::LumpedWallJob(Job());
  Job().pipes.insert(Job().pipes.begin(), test::SteelPipe(0.003, 5));
  Job().runs[0].pipe = 1;
  Job().runs[0].description = "heat-up";
  auto& pipe = Show<CPipeDlg>(kPipes);
  pipe.Refresh();
  pipe.List(kIdList)->setCurrentRow(1);
  ASSERT_TRUE(uilib::dlgtest::Click(pipe, kIdDelete));
  EXPECT_EQ(env.Texts().back(), "This item is in use in Run \"heat-up\"");
  EXPECT_EQ(Job().pipes.size(), 2u);
  pipe.List(kIdList)->setCurrentRow(0);
  ASSERT_TRUE(uilib::dlgtest::Click(pipe, kIdDelete));
  ASSERT_EQ(Job().pipes.size(), 1u);
  EXPECT_EQ(Job().runs[0].pipe, 0);  // still the same pipe
  EXPECT_FALSE(pipe.Control(kIdDelete)->isEnabled());
  EXPECT_EQ(pipe.Caption(), "Create Pipe Description - Number 2");
  EXPECT_EQ(pipe.GetText(kIdDescription), "");
  // A run used by a pair stays too.
  Job().runs.push_back(Job().runs[0]);
  Job().pairs.push_back({"p1", 0, 1});
  auto& run = Show<CRunDlg>(kRuns);
  run.List(kIdList)->setCurrentRow(1);
  uilib::dlgtest::Click(run, kIdDelete);
  EXPECT_EQ(env.Texts().back(), "This item is in use in Discontinuity Pair \"p1\"");
  EXPECT_EQ(Job().runs.size(), 2u);
}

TEST_F(Pages, ArbitraryTableLoadSaveAndGraph) {
  TempDir dir;
  auto& page = Show<CArbitraryDlg>(kArbTrans);
  EXPECT_EQ(page.GetText(kIdHeader), "Arbitrary Fluid Transient");
  uilib::dlgtest::Click(page, kIdAdd);
  EXPECT_EQ(page.Caption(), "Create Arbitrary Fluid Transient Data - Number 1");
  Type(page, kIdDescription, "ramp");
  Leave(page, kIdDescription);
  // Three points; the heading and the mistyped time ("1a0") give none (neither 0,0 nor 1,30).
  dir.write("three.txt", "Time Temp\n0,100\n10 150\n1a0,30\n5\t120\n1 2 3\n4\n");
  env.ui.QueueFile(dir.file("three.txt"));
  uilib::dlgtest::Click(page, kIdLoad);
  uilib::SGrid* g = page.Grid();
  EXPECT_EQ(g->GetCellText(0, 0), "0");
  EXPECT_EQ(g->GetCellText(1, 0), "100");
  EXPECT_EQ(g->GetCellText(0, 1), "5");
  EXPECT_EQ(g->GetCellText(1, 1), "120");
  EXPECT_EQ(g->GetCellText(0, 2), "10");
  EXPECT_EQ(g->GetCellText(1, 2), "150");
  EXPECT_EQ(g->GetCellText(0, 3), "");
  // The list record changes with the next cell change.
  EXPECT_EQ(Job().arbitrary_transients[0].count, 0);
  SetCell(g, 1, 0, "90");
  EXPECT_EQ(Job().arbitrary_transients[0].count, 3);

  // Merge: 45 + 10 pairs keep 50, message 3.
  std::string many;
  for (int k = 0; k < 60; ++k) many += std::to_string(k) + ",20\n";
  dir.write("many.txt", many);
  env.ui.QueueFile(dir.file("many.txt"));
  env.ui.QueueAnswer(plat::IDNO);  // overwrite
  uilib::dlgtest::Click(page, kIdLoad);
  EXPECT_EQ(env.Texts().back(), CheckMessageText(3));
  EXPECT_EQ(env.ui.shown()[env.ui.shown().size() - 2].text,
            "Merge with existing data?\nPress Yes to merge or No to overwrite");
  EXPECT_EQ(g->GetCellText(0, 49), "49");
  env.ui.QueueFile(dir.file("missing.txt"));
  env.ui.QueueAnswer(plat::IDNO);
  uilib::dlgtest::Click(page, kIdLoad);
  EXPECT_EQ(env.Texts().back(), CheckMessageText(4));
  EXPECT_EQ(g->GetCellText(0, 0), "");

  // Save writes "time,value" lines that load back.
  SetCell(g, 0, 0, "0");
  SetCell(g, 1, 0, "20");
  SetCell(g, 0, 2, "30");  // a row without a value does not count
  SetCell(g, 0, 3, "60");
  SetCell(g, 1, 3, "80.5");
  env.ui.QueueFile(dir.file("out.txt"));
  uilib::dlgtest::Click(page, kIdSave);
  EXPECT_EQ(dir.read("out.txt"), "0,20\n60,80.5\n");
  uilib::dlgtest::Click(page, kIdGraph);
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs[0].first, "Arbitrary Fluid Transient Data: ramp");
  EXPECT_EQ(graph_points[1].x, 60);
  // Times 0 and 60 keep the plain rule: unit 10, 0..60 in 6 steps.
  EXPECT_EQ(graph_x_ticks, (std::vector<double>{0, 10, 20, 30, 40, 50, 60}));
  EXPECT_TRUE(page.Validate());
  SetCell(g, 1, 3, "");
  uilib::dlgtest::Click(page, kIdGraph);
  EXPECT_EQ(graphs.size(), 1u);  // one pair: no graph
  EXPECT_FALSE(page.Validate());
  EXPECT_EQ(env.Texts().back(), CheckMessageText(2));
}

TEST_F(Pages, InitialProfiles) {
  TempDir dir;
  auto& page = Show<CInitialTempDlg>(kProfiles);
  uilib::dlgtest::Click(page, kIdAdd);
  EXPECT_EQ(page.Caption(), "Create Initial Temperature Profile - Number 1");
  Type(page, kIdDescription, "warm");
  SetCell(page.Grid(), 0, 0, "20");
  SetCell(page.Grid(), 0, 2, "30");
  SetCell(page.Grid(), 0, 4, "40");
  ASSERT_EQ(Job().profiles.size(), 1u);
  EXPECT_EQ(Job().profiles[0].count, 3);
  EXPECT_EQ(Job().profiles[0].temperatures[2], 40);
  EXPECT_EQ(Job().profiles[0].description, "warm");
  // Against the node numbers 1 to 3 the ticks stand at the nodes (the plain rule would step by
  // 0.25: unit 1, 2 steps doubled twice).
  uilib::dlgtest::Click(page, kIdGraph);
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graph_x_ticks, (std::vector<double>{1, 2, 3}));
  graphs.clear();
  std::string thirty;
  for (int k = 0; k < 30; ++k) thirty += std::to_string(k) + "\n";
  dir.write("t.txt", "Temp\n1 2\n2a5\n" + thirty);  // a heading, a pair and a mistyped number: none taken
  for (int k = 3; k < 25; ++k) SetCell(page.Grid(), 0, k + 2, "1");
  EXPECT_EQ(Job().profiles[0].count, 25);
  env.ui.QueueFile(dir.file("t.txt"));
  env.ui.QueueAnswer(plat::IDYES);  // merge
  uilib::dlgtest::Click(page, kIdLoad);
  EXPECT_EQ(env.Texts().back(), CheckMessageText(3));
  EXPECT_EQ(page.Grid()->GetCellText(0, 49), "24");  // 25 + the first 25 of the file
  uilib::dlgtest::Click(page, kIdGraph);
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs[0].first, "Initial Temperature Profile: warm");
  EXPECT_EQ(graphs[0].second, 50u);
  EXPECT_EQ(graph_points[0].x, 1);
}

TEST_F(Pages, RunReferencesAndChecks) {
  test::LumpedWallJob(Job());
  Job().runs.clear();
  Job().insulations.push_back({-1, "wool", 0.05, 0.04, 8, 0, 20});
  Job().arbitrary_transients.push_back(ArbitraryTable{});
  Job().arbitrary_velocities.push_back(ArbitraryTable{});
  auto& run = Show<CRunDlg>(kRuns);
  uilib::dlgtest::Click(run, kIdAdd);
  EXPECT_EQ(run.Caption(), "Create Run Description - Number 1");
  EXPECT_EQ(run.Combo(CRunDlg::kInsulation)->currentText().toStdString(), "Perfect insulation");
  EXPECT_EQ(run.Combo(CRunDlg::kInitial)->currentText().toStdString(), "Uniform at initial fluid temperature");
  Type(run, kIdDescription, "r1");
  Leave(run, kIdDescription);
  ASSERT_EQ(Job().runs.size(), 1u);
  Choose(run, CRunDlg::kInsulation, 0);
  EXPECT_EQ(Job().runs[0].insulation, -2);
  Choose(run, CRunDlg::kInsulation, 2);
  EXPECT_EQ(Job().runs[0].insulation, 0);
  EXPECT_FALSE(run.Validate());
  EXPECT_EQ(env.Texts().back(), CheckMessageText(25));
  Choose(run, CRunDlg::kPipe, 1);
  Choose(run, CRunDlg::kFluid, 1);
  Choose(run, CRunDlg::kTransient, 1);
  Choose(run, CRunDlg::kArbitrary, 1);
  Choose(run, CRunDlg::kVelocity, 1);
  EXPECT_FALSE(run.Validate());
  EXPECT_EQ(env.Texts().back(), CheckMessageText(27));
  Choose(run, CRunDlg::kArbitrary, 0);
  EXPECT_FALSE(run.Validate());  // the fluid has its film coefficient
  EXPECT_EQ(env.Texts().back(), CheckMessageText(28));
  Choose(run, CRunDlg::kVelocity, 0);
  EXPECT_TRUE(run.Validate());
  // A refresh shows the run again; a store keeps its references.
  run.Refresh();
  EXPECT_EQ(run.Combo(CRunDlg::kInsulation)->currentIndex(), 2);
  run.Store();
  EXPECT_EQ(Job().runs[0].insulation, 0);
  EXPECT_EQ(Job().runs[0].pipe, 0);
  EXPECT_EQ(Job().runs[0].transient, 0);
}

TEST_F(Pages, DiscontinuityPairsFromTheGrid) {
  auto& disc = Show<CDiscDlg>(kPairs);
  std::vector<uilib::DropItem> items;
  emit disc.Grid()->dropListRequested(0, 0, kIdGrid, &items);
  EXPECT_TRUE(items.empty());
  for (int i = 0; i < 10; ++i) {
    RunData r;
    r.description = "run" + std::to_string(i + 1);
    Job().runs.push_back(r);
  }
  emit disc.Grid()->dropListRequested(0, 0, kIdGrid, &items);
  ASSERT_EQ(items.size(), 10u);
  uilib::SortDropItems(items);
  EXPECT_EQ(items[0].text, "10: run10");  // sorted by text: run 10 before run 1 and 2
  EXPECT_EQ(items[1].text, "1: run1");
  uilib::SGrid* g = disc.Grid();
  g->SetCellText(0, 0, CDiscDlg::RunCaption(1), true);
  g->SetCellText(1, 0, CDiscDlg::RunCaption(2), true);
  g->SetCellText(0, 3, CDiscDlg::RunCaption(0), true);
  g->SetCellText(1, 3, CDiscDlg::RunCaption(1), true);
  g->SetCellText(0, 5, CDiscDlg::RunCaption(0), true);  // one run only: no pair
  g->SetCellText(0, 6, "99: none", true);               // no such run
  g->SetCellText(1, 6, "1", true);
  disc.Store();
  ASSERT_EQ(Job().pairs.size(), 2u);
  EXPECT_EQ(Job().pairs[0].first_run, 1);
  EXPECT_EQ(Job().pairs[0].second_run, 2);
  EXPECT_EQ(Job().pairs[1].first_run, 0);
  disc.Refresh();
  EXPECT_EQ(g->GetCellText(0, 1), "1: run1");
  EXPECT_EQ(g->GetCellText(0, 3), "");
  // A cell chosen goes into the job at once.
  Job().modified = false;
  SetCell(g, 0, 1, CDiscDlg::RunCaption(4));
  SetCell(g, 1, 1, CDiscDlg::RunCaption(5));
  ASSERT_EQ(Job().pairs.size(), 2u);
  EXPECT_EQ(Job().pairs[1].second_run, 5);
  EXPECT_TRUE(Job().modified);
  // More pairs than rows keep every pair.
  Job().pairs.assign(60, {"", 0, 1});
  disc.Refresh();
  disc.Store();
  EXPECT_EQ(Job().pairs.size(), 60u);
}

TEST_F(Pages, AnalysisParameters) {
  auto& params = Show<CParamsDlg>(kParams);
  Type(params, CParamsDlg::kCalculation, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(params.GetText(CParamsDlg::kCalculation), "ABCDEFGHIJKLMNOP");
  EXPECT_FALSE(Job().modified);
  Leave(params, CParamsDlg::kCalculation);
  EXPECT_EQ(Job().calculation, "ABCDEFGHIJKLMNOP");
  EXPECT_TRUE(Job().modified);
  Job().modified = false;
  Leave(params, CParamsDlg::kCalculation);
  EXPECT_FALSE(Job().modified);  // nothing changed
  Choose(params, CParamsDlg::kUnits, 1);
  EXPECT_EQ(Job().units, "MKS");
  Job().units = "SIX";
  params.Refresh();
  EXPECT_EQ(params.Combo(CParamsDlg::kUnits)->currentIndex(), -1);
  params.Store();
  EXPECT_EQ(Job().units, "");
  Type(params, 1009, "fifth title");
  QTest::keyClick(params.Control(1009), Qt::Key_Return);  // Enter keeps the page
  EXPECT_TRUE(params.isVisible());
  Leave(params, 1009);
  EXPECT_EQ(Job().titles[4], "fifth title");
}

}  // namespace
}  // namespace heat
