// The Model Data and Display Options panes on a frame with a small job built in code: the grid's
// layout per design code and liner, the values of the current point, pipe and branch, the density
// suggestions, and the display settings the Display Options pane stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "doc_fixture.hpp"
#include "modeldlgs/adapting_dlg.hpp"
#include "modeldlgs/pipe_data_dlg.hpp"
#include "vormdoc/undo.hpp"
#include "editops/editops.hpp"
#include "uilib/geometry.hpp"
#include "uiviews/gfx_view.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/panes.hpp"
#include "vormshell/frame_support.hpp"
#include "vormviews/gfx_interface.hpp"

namespace {

using vormshell::CDataWnd;
using vormshell::CDisplayOptionsWnd;
using vormshell::CMainFrame;
using vormshell::CPropertyItem;

class PanesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uilib::dlgtest::App();
    previous_store_ = plat::SetSettingsBackend(store_);
    vormdoc::CVormReg("ModelNotes").SetInt("ShowOnLoad", 0);
    dir_ = std::filesystem::temp_directory_path() / ("vorm_panes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    frame_ = std::make_unique<CMainFrame>(std::filesystem::path(LIBFILES_SHARE_DIR));
    vormdoc::TDoc doc = vormtest::NewDoc();
    const std::string path = (dir_ / "PANES.VWB").string();
    ASSERT_TRUE(vormdoc::SaveJobFile(doc, path, true));
    ASSERT_TRUE(frame_->OpenJob(path));
  }
  void TearDown() override {
    frame_.reset();
    std::filesystem::remove_all(dir_);
    plat::SetSettingsBackend(previous_store_);
  }
  vormdoc::TDoc& Doc() { return frame_->Document(); }
  // One pipe (0,0,0)-(1.5,0,2) in metres on branch data of `material`, current at `at_end`'s point.
  void OnePipe(int design_code, bool at_end, const std::string& material = "CS") {
    auto a = Doc().GetAnalysisParams();
    a.design_code = design_code;
    a.code_year = 30;  // B31.1 of this year has no liner
    Doc().SetAnalysisParams(a);
    vormdoc::TCurrentState s;
    Doc().GetCurrentState(s);
    s.units[vormdoc::kUnitProjectionLength] = "m";
    s.units[vormdoc::kUnitDiameterThickness] = "mm";
    s.units[vormdoc::kUnitDensity] = "kg/m3";
    const int p0 = Doc().AddPoint(vormdoc::TVormPoint(0, 0, 0));
    const int p1 = Doc().AddPoint(vormdoc::TVormPoint(1.5, 0, 2));
    vormdoc::CPipeData pd;
    pd.nominal = "4";
    pd.schedule = "40";
    pd.corrosion = 1234567.0;
    s.pipe_data = Doc().AddPipeData(pd);
    vormdoc::CBranchData bd;
    bd.material = material;
    bd.contents_density = 1000.0;
    s.branch_data = Doc().AddBranchData(bd);
    vormdoc::CBranch br;
    br.start = p0;
    br.end = p1;
    br.branch_data = s.branch_data;
    s.branch = Doc().AddBranch(br);
    vormdoc::TPipe pipe(p0, p1);
    pipe.pipe_data = s.pipe_data;
    pipe.branch = s.branch;
    s.pipe = Doc().AddPipe(pipe);
    s.point = at_end ? p1 : p0;
    Doc().SetCurrentState(s);
    vormdoc::TBranchEndLabel label;
    label.point = p0;
    label.name = "A100";
    Doc().AddLabel(label);
    frame_->UpdatePanes();
  }
  std::vector<std::string> Names(CPropertyItem* group) {
    std::vector<std::string> out;
    for (int i = 0; i < group->GetSubItemsCount(); ++i) out.push_back(group->GetSubItem(i)->GetName());
    return out;
  }
  std::string Value(CDataWnd::GroupIndex g, int i) {
    return frame_->ModelDataPane()->Group(g)->GetSubItem(i)->GetValue();
  }

  std::shared_ptr<plat::SettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  plat::ScriptedUiServices ui_;
  plat::ScopedUiServices use_{ui_};
  std::filesystem::path dir_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(PanesTest, WithoutAJobTheModelDataGridIsEmpty) {
  CMainFrame empty{std::filesystem::path(LIBFILES_SHARE_DIR)};
  // Both panes hand the keyboard focus to their grid.
  EXPECT_EQ(empty.ModelDataPane()->focusProxy(), empty.ModelDataPane()->Grid());
  EXPECT_EQ(empty.DisplayOptionsPane()->focusProxy(), empty.DisplayOptionsPane()->Grid());
  EXPECT_EQ(empty.ModelDataPane()->Grid()->GetPropertyCount(), 0);
  EXPECT_EQ(empty.ModelDataPane()->Group(CDataWnd::kPipe), nullptr);
  EXPECT_EQ(frame_->ModelDataPane()->Grid()->GetPropertyCount(), 4);
}

TEST_F(PanesTest, PipeAndBranchItemsFollowTheDesignCodeAndTheLiner) {
  struct Case {
    int code;
    std::vector<std::string> pipe;
    std::string branch_last;
    int branch_count;
  };
  const std::vector<Case> cases = {
      {1, {"Length", "Projections", "Nominal", "Schedule", "Rating", "Type"}, "Insulation thickness (mm)", 8},
      {2, {"Length", "Projections", "Nominal", "Schedule", "Rating", "Corrosion (mm)", "Tolerance (%)", "Type"},
       "Insulation thickness (mm)", 8},
      {9, {"Length", "Projections", "Nominal", "Schedule", "Rating", "Corrosion (mm)", "Tolerance (%)", "Type"},
       "Insulation thickness (mm)", 8},
      {4, {"Length", "Projections", "Nominal", "Schedule", "Rating", "Out of roundness", "Type"}, "ASME III class", 9},
      // BS 7159 uses a liner: its two items follow the insulation thickness.
      {6, {"Length", "Projections", "Nominal", "Schedule", "Rating", "Type"}, "Liner thickness (mm)", 10},
  };
  for (const Case& c : cases) {
    frame_->ReplaceDocument(std::make_unique<vormdoc::TDoc>(std::filesystem::path(LIBFILES_SHARE_DIR)));
    OnePipe(c.code, false);
    CDataWnd* pane = frame_->ModelDataPane();
    EXPECT_EQ(Names(pane->Group(CDataWnd::kPipe)), c.pipe) << c.code;
    CPropertyItem* branch = pane->Group(CDataWnd::kBranch);
    EXPECT_EQ(branch->GetSubItemsCount(), c.branch_count) << c.code;
    EXPECT_EQ(branch->GetSubItem(branch->GetSubItemsCount() - 1)->GetName(), c.branch_last) << c.code;
    if (c.code == 4) {
      // No edit takes a typed out-of-roundness: the item is read-only.
      EXPECT_TRUE(pane->Group(CDataWnd::kPipe)->GetSubItem(5)->IsReadOnly());
      EXPECT_EQ(branch->GetSubItem(8)->GetOptions(), (std::vector<std::string>{"1: NB", "2: NC", "3: ND"}));
      EXPECT_EQ(branch->GetSubItem(8)->GetValue(), "not given");  // no class chosen yet
    }
    if (c.code == 6) {
      EXPECT_EQ(branch->GetSubItem(8)->GetName(), "Liner density (kg/m3)");
    }
  }
}

TEST_F(PanesTest, ValuesOfTheCurrentPointPipeAndBranch) {
  OnePipe(2, false);
  EXPECT_EQ(Value(CDataWnd::kPoint, 0), "A100");
  EXPECT_EQ(Value(CDataWnd::kPoint, 1), "Local label");
  EXPECT_EQ(Value(CDataWnd::kPoint, 2), "");
  EXPECT_EQ(Value(CDataWnd::kPoint, 3), "");
  EXPECT_EQ(Value(CDataWnd::kPipe, 0), "2.5000m");
  EXPECT_EQ(Value(CDataWnd::kPipe, 1), "1.5000,0.0000,2.0000");
  EXPECT_EQ(Value(CDataWnd::kPipe, 2), "4");
  EXPECT_EQ(Value(CDataWnd::kPipe, 3), "40");
  EXPECT_EQ(Value(CDataWnd::kPipe, 5), "1.23457e+06");  // corrosion
  EXPECT_EQ(Value(CDataWnd::kPipe, 6), "None");         // tolerance never given
  EXPECT_EQ(Value(CDataWnd::kPipe, 7), "Pipe");
  EXPECT_EQ(Value(CDataWnd::kBranch, 1), "A100 to Undefined");
  EXPECT_EQ(Value(CDataWnd::kBranch, 3), "1000");
  EXPECT_EQ(frame_->ModelDataPane()->Group(CDataWnd::kSubstructure)->GetSubItem(0)->GetValue(), "(None)");
  EXPECT_EQ(frame_->ModelDataPane()->Group(CDataWnd::kPipe)->GetName(), "Current Pipe");
}

// From the end point just entered the projections are still the pipe as entered.
TEST_F(PanesTest, FromTheEndPointTheProjectionsKeepTheirSignAndAnUnlabelledPointShowsNone) {
  OnePipe(1, true, "NOSUCHMAT");
  EXPECT_EQ(Value(CDataWnd::kPoint, 0), "None");
  EXPECT_EQ(Value(CDataWnd::kPoint, 1), "");
  EXPECT_EQ(Value(CDataWnd::kPipe, 1), "1.5000,0.0000,2.0000");
  EXPECT_EQ(Value(CDataWnd::kBranch, 2), "Unknown");
}

TEST_F(PanesTest, TheCommandSnapshotReadsThePipesAtTheCurrentPoint) {
  OnePipe(2, true);
  vormshell::CommandSnapshot s = frame_->Snapshot(51682);
  EXPECT_TRUE(s.point_exists && s.pipe_exists);
  EXPECT_EQ(s.pipes_at_point, 1);
  EXPECT_FALSE(s.label_at_point);
  EXPECT_TRUE(s.branch_end);
  // A second pipe on in line from the end point: the two meet at pi.
  vormdoc::TCurrentState cs;
  Doc().GetCurrentState(cs);
  const int p2 = Doc().AddPoint(vormdoc::TVormPoint(3.0, 0, 4));
  vormdoc::TPipe pipe(cs.point, p2);
  pipe.pipe_data = cs.pipe_data;
  Doc().AddPipe(pipe);
  s = frame_->Snapshot(51682);
  EXPECT_EQ(s.pipes_at_point, 2);
  EXPECT_NEAR(s.two_pipe_angle, 3.141592653589793, 1e-9);
  EXPECT_TRUE(vormshell::ComputeCommandState(51682, s).enabled);
  EXPECT_FALSE(vormshell::ComputeCommandState(302, s).enabled);
}

// The nozzle check: the label A100 at the start point gets a nozzle whose axis lies `degrees`
// off the pipe (0.6, 0, 0.8) in the x-z plane.
TEST_F(PanesTest, NozzleOrientationWarnsBeyondTwoAndAHalfDegrees) {
  OnePipe(2, false);
  const double pipe_angle = std::atan2(0.6, 0.8);
  for (const double degrees : {2.4, 2.6}) {
    vormdoc::TNozzle n;
    n.nominal = "4";
    n.schedule = "40";
    const double a = pipe_angle + degrees * 3.141592653589793 / 180.0;
    n.direction = {std::sin(a), 0.0, std::cos(a)};
    vormdoc::TBranchEndLabel label;
    ASSERT_TRUE(Doc().GetLabel(0, label));
    label.nozzle = Doc().AddNozzle(n);
    Doc().Labels().Set(0, label);
    const std::size_t before = ui_.shown().size();
    frame_->CheckNozzlePipeSize();
    if (degrees < 2.5) {
      EXPECT_EQ(ui_.shown().size(), before);
    } else {
      ASSERT_EQ(ui_.shown().size(), before + 1);
      EXPECT_EQ(ui_.shown().back().instruction, "Nozzle warning");
      EXPECT_EQ(ui_.shown().back().text, "Orientation error at nozzle A100\n");
    }
  }
  // A zero axis: only the sizes are compared.
  vormdoc::TNozzle n;
  n.nominal = "6";
  n.schedule = "40";
  vormdoc::TBranchEndLabel label;
  ASSERT_TRUE(Doc().GetLabel(0, label));
  label.nozzle = Doc().AddNozzle(n);
  Doc().Labels().Set(0, label);
  frame_->CheckNozzlePipeSize();
  EXPECT_EQ(ui_.shown().back().text, "Pipe size mismatch at nozzle A100\n");
}

TEST_F(PanesTest, TheSeventeenthPipeOfAnOpenBranchWarns) {
  OnePipe(2, true);
  // Pipes of no branch: the branch under construction.
  vormdoc::TCurrentState cs;
  Doc().GetCurrentState(cs);
  cs.branch = -1;
  Doc().SetCurrentState(cs);
  int from = cs.point;
  for (int k = 0; k < 15; ++k) {
    const int to = Doc().AddPoint(vormdoc::TVormPoint(10.0 + k, 0, 0));
    vormdoc::TPipe p(from, to);
    p.pipe_data = cs.pipe_data;
    Doc().AddPipe(p);
    from = to;
  }
  const std::size_t before = ui_.shown().size();
  frame_->CheckProjectionCount();  // 15 open pipes: the 16th comes
  EXPECT_EQ(ui_.shown().size(), before);
  const int to = Doc().AddPoint(vormdoc::TVormPoint(30.0, 0, 0));
  vormdoc::TPipe p(from, to);
  p.pipe_data = cs.pipe_data;
  Doc().AddPipe(p);
  frame_->CheckProjectionCount();
  ASSERT_EQ(ui_.shown().size(), before + 1);
  EXPECT_EQ(ui_.shown().back().instruction, "WARNING");
  EXPECT_EQ(ui_.shown().back().text,
            "TALV allows a maximum of 20 projections per branch.\n This branch has 17 pipes, and generating analysis "
            "data may split some of these.\nYou may wish to add a branch end label.");
}

TEST_F(PanesTest, VerticalPipesAtAPoint) {
  OnePipe(2, false);
  const std::string axis = editops::GetVerticalAxis();
  editops::SetVerticalAxis("Z");
  // (1.5, 0, 2) / 2.5 has 0.8 along Z: not vertical.
  EXPECT_FALSE(frame_->HasVerticalPipe(0));
  EXPECT_TRUE(frame_->HasNonVerticalPipe(0));
  const int top = Doc().AddPoint(vormdoc::TVormPoint(0, 0, 5));
  vormdoc::TPipe up(0, top);
  Doc().AddPipe(up);
  EXPECT_TRUE(frame_->HasVerticalPipe(0));
  EXPECT_FALSE(frame_->HasVerticalPipe(99));
  EXPECT_FALSE(frame_->HasNonVerticalPipe(99));
  editops::SetVerticalAxis(axis);
}

// A reducer on the pipe after the pipe (0,0,0)-(1.5,0,2) of nominal size "4" (job sizes of 80,
// 100 and 50 mm outside diameter, and RC of 3.5 in = 88.9 mm): which way it lies, by the
// neighbour's size and the diameters.
TEST_F(PanesTest, ReducerEndsFollowTheNeighboursSizes) {
  OnePipe(2, true);
  struct Size {
    const char* nominal;
    double od;
    int units;
  };
  for (const Size& k : {Size{"4", 80.0, 1}, Size{"RA", 100.0, 1}, Size{"RB", 50.0, 1}, Size{"RC", 3.5, 0}}) {
    vormdoc::CPipeSize size;
    size.nominal = k.nominal;
    size.schedule = "S";
    size.diameter = k.od;
    size.units = k.units;
    Doc().AddJobPipeSize(size, false);
  }
  const int p2 = Doc().AddPoint(vormdoc::TVormPoint(3.0, 0, 4));
  vormdoc::TPipe on(1, p2);
  const int pipe = Doc().AddPipe(on);
  struct Case {
    const char* n1;
    const char* n2;
    bool told, reversed;
  };
  const Case cases[] = {
      {"RA", "RB", false, false},  // no end matches the neighbour: nothing told
      {"4", "RB", true, false},    // first end at the start neighbour, 80 > 50
      {"RA", "4", true, true},     // turned round, 100 > 80
      {"RB", "4", true, false},    // turned round, 50 < 80
      {"4", "RC", true, true},     // 80 mm < 3.5 in = 88.9 mm
      {"RC", "4", true, true},     // turned round, 88.9 > 80
  };
  for (const Case& c : cases) {
    vormdoc::CReducer r;
    r.nominal1 = c.n1;
    r.nominal2 = c.n2;
    r.schedule1 = r.schedule2 = "S";
    bool reversed = false;
    EXPECT_EQ(frame_->GetReducerEnds(r, pipe, 1, p2, reversed), c.told) << c.n1 << c.n2;
    EXPECT_EQ(reversed, c.reversed) << c.n1 << c.n2;
  }
}

TEST(DataPaneTexts, FormatAndDensitySuggestions) {
  EXPECT_EQ(vormshell::FormatDataValue(uilib::UnsetValue, false), "None");
  EXPECT_EQ(vormshell::FormatDataValue(1.5, false), "1.5");
  EXPECT_EQ(vormshell::FormatDataValue(1.5, true), "Varying");
  EXPECT_EQ(vormshell::CaptionWithUnit("Corrosion", "mm"), "Corrosion (mm)");
  EXPECT_EQ(vormshell::DensitySuggestions(true, "kg/m3").front(), "2710 (Aluminium)");
  // 1 lb/ft3 = 0.45359237 kg / 0.028316847 m3 = 16.018463 kg/m3: 2710 / 16.018463 = 169.18.
  EXPECT_EQ(vormshell::DensitySuggestions(true, "lb/ft3"),
            (std::vector<std::string>{"169.18 (Aluminium)", "490.06 (Carbon Steel)", "87.3992 (Mastic)",
                                      "96.0142 (Self-setting Cement)"}));
  EXPECT_EQ(vormshell::DensitySuggestions(false, "lb/ft3"),
            (std::vector<std::string>{"8.98963 (Glass/Rock Wool)", "13.9839 (Calcium Silicate)"}));
  EXPECT_TRUE(vormshell::DensitySuggestions(false, "").empty());
}

TEST_F(PanesTest, DisplayOptionsStoreThePickedSettings) {
  CDisplayOptionsWnd* pane = frame_->DisplayOptionsPane();
  uilib::Base_Gfx& gfx = vormviews::GetGfxInterface();
  gfx.SetColourCodingMode(false);
  gfx.GetDisplaySettings().supports = true;
  gfx.GetDisplaySettings().insulation = 3;
  gfx.GetDisplaySettings().label_size = 100;
  pane->SetDpiY(96);
  pane->Update();
  EXPECT_EQ(pane->windowTitle().toStdString(), "Display Options (Model View)");
  CPropertyItem* general = pane->Group(CDisplayOptionsWnd::kGeneral);
  ASSERT_EQ(general->GetSubItemsCount(), 4);
  EXPECT_EQ(general->GetSubItem(1)->GetName(), "Supports");
  EXPECT_EQ(general->GetSubItem(1)->GetValue(), "Draw");
  // A stored mode of 3 shows as translucent.
  CPropertyItem* insulation = pane->Group(CDisplayOptionsWnd::kView3D)->GetSubItem(0);
  EXPECT_EQ(insulation->GetValue(), "Translucent");
  pane->Grid()->CommitValue(general->GetSubItem(1), "Hide");
  EXPECT_FALSE(gfx.GetDisplaySettings().supports);
  for (const auto& [text, mode] : std::vector<std::pair<std::string, int>>{{"Opaque", 2}, {"Invisible", 0}, {"Translucent", 1}}) {
    pane->Grid()->CommitValue(insulation, text);
    EXPECT_EQ(gfx.GetDisplaySettings().insulation, mode) << text;
  }
  // LabelSize 100 (10 points) at 96 dpi: a height of 13 pixels; a font 16 pixels high stores 120.
  auto* font = dynamic_cast<vormshell::CFontProperty*>(pane->Group(CDisplayOptionsWnd::kText)->GetSubItem(0));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFont().pixelSize(), 13);
  QFont bigger = font->GetFont();
  bigger.setPixelSize(16);
  pane->Grid()->CommitFont(font, bigger);
  EXPECT_EQ(gfx.GetDisplaySettings().label_size, 120);
  // Colour coding edits its own set.
  gfx.SetColourCodingMode(true);
  pane->Update();
  EXPECT_EQ(pane->windowTitle().toStdString(), "Display Options (Colour Coding)");
  gfx.SetColourCodingMode(false);
}

// The label at the current point: its type parts in their order, each with its trailing blank,
// and the junction's tee type ("T9" and "T8" only as whole texts).
TEST_F(PanesTest, LabelTypeAndJunctionTexts) {
  OnePipe(2, false);
  vormdoc::CSupport spring;
  spring.type = 5;
  const int support = Doc().AddSupport(spring);
  vormdoc::CPointForce free_end, force;
  free_end.flag = 1;
  const int free_end_index = Doc().AddPointForce(free_end);
  const int force_index = Doc().AddPointForce(force);
  const int nozzle = Doc().AddNozzle(vormdoc::TNozzle{});
  const int anchor = Doc().AddAnchorDisp(vormdoc::CAnchorDisp{});
  const int selection = Doc().AddSelectionPoint(vormdoc::TSelectionPoint{});
  auto tee = [this](const char* type) {
    vormdoc::CTee t;
    t.type = type;
    return Doc().AddTee(t);
  };
  struct Case {
    const char* what;
    int support = -1, tee = -1, nozzle = -1, point_force = -1, anchor = -1, selection = -1;
    const char* type;
    const char* junction;
  };
  const Case cases[] = {
      {"support only", support, -1, -1, -1, -1, -1, "Spring ", ""},
      {"nozzle and tee", -1, tee("T9"), nozzle, -1, -1, -1, "Nozzle Junction ", "NM"},
      {"user tee", -1, tee("T8"), -1, -1, -1, -1, "Junction ", "User Tee"},
      {"longer tee type", -1, tee("T8X"), -1, -1, -1, -1, "Junction ", "T8X"},
      {"tee not readable", -1, 999, -1, -1, -1, -1, "Junction ", ""},
      {"free end", -1, -1, -1, free_end_index, -1, -1, "FreeEnd ", ""},
      {"point force", -1, -1, -1, force_index, -1, -1, "PointForce ", ""},
      {"all but a tee", support, -1, nozzle, force_index, anchor, selection,
       "Nozzle PointForce SelectionPoint AnchorDispl Spring ", ""},
  };
  for (const Case& c : cases) {
    vormdoc::TBranchEndLabel label;
    ASSERT_TRUE(Doc().GetLabel(0, label));
    label.support = c.support;
    label.tee = c.tee;
    label.nozzle = c.nozzle;
    label.point_force = c.point_force;
    label.anchor_disp = c.anchor;
    label.selection_point = c.selection;
    Doc().Labels().Set(0, label);
    frame_->ModelDataPane()->RefreshValues();
    EXPECT_EQ(Value(CDataWnd::kPoint, 1), c.type) << c.what;
    EXPECT_EQ(Value(CDataWnd::kPoint, 2), c.junction) << c.what;
  }
}

TEST_F(PanesTest, BranchNumberAndTheBranchUnderConstruction) {
  OnePipe(2, false);
  for (const auto& [number, text] : std::vector<std::pair<int, std::string>>{{-1, "Incomplete"}, {7, "7"}}) {
    vormdoc::CBranch br;
    ASSERT_TRUE(Doc().GetBranch(0, br));
    br.number = number;
    Doc().SetBranch(0, br);
    frame_->ModelDataPane()->RefreshValues();
    EXPECT_EQ(Value(CDataWnd::kBranch, 0), text);
  }
  // No current branch: the branch under construction starts at the labelled start point.
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  s.branch = -1;
  s.near_end = 0;
  Doc().SetCurrentState(s);
  frame_->ModelDataPane()->RefreshValues();
  EXPECT_EQ(Value(CDataWnd::kBranch, 1), "A100 to Undefined");
  // Not the number of the branch shown before (7): the new branch has none yet.
  EXPECT_EQ(Value(CDataWnd::kBranch, 0), "Incomplete");
}

TEST_F(PanesTest, AnAsmeClassNotGivenReadsSo) {
  OnePipe(4, false);
  for (const auto& [cls, text] : std::vector<std::pair<int, std::string>>{
           {-1, "not given"}, {0, "not given"}, {1, "1"}, {3, "3"}, {4, "not given"}}) {
    vormdoc::TCurrentState st;
    Doc().GetCurrentState(st);
    vormdoc::CBranchData bd;
    ASSERT_TRUE(Doc().GetBranchData(st.branch_data, bd));
    bd.asme3_class = cls;
    st.branch_data = Doc().AddBranchData(bd);
    Doc().SetCurrentState(st);
    vormdoc::CBranch branch;  // the current branch's own data, which the pane shows
    ASSERT_TRUE(Doc().GetBranch(st.branch, branch));
    branch.branch_data = st.branch_data;
    Doc().SetBranch(st.branch, branch);
    frame_->ModelDataPane()->RefreshValues();
    EXPECT_EQ(Value(CDataWnd::kBranch, 8), text) << cls;
  }
}

// The whole system edited as a group: two branches whose corrosion allowance and contents
// density differ.
TEST_F(PanesTest, GroupEditingShowsTheCommonDataAndVarying) {
  std::vector<std::string> materials;
  Doc().ListMaterials(materials);
  ASSERT_FALSE(materials.empty());
  OnePipe(2, false, materials.front());
  vormdoc::CPipeData pd;
  ASSERT_TRUE(Doc().GetPipeData(0, pd));
  pd.corrosion = 2.0;
  vormdoc::CBranchData bd;
  ASSERT_TRUE(Doc().GetBranchData(0, bd));
  bd.contents_density = 850.0;
  const int p2 = Doc().AddPoint(vormdoc::TVormPoint(0, 5, 0));
  const int p3 = Doc().AddPoint(vormdoc::TVormPoint(0, 6, 0));
  vormdoc::CBranch br;
  br.start = p2;
  br.end = p3;
  br.branch_data = Doc().AddBranchData(bd);
  vormdoc::TPipe pipe(p2, p3);
  pipe.pipe_data = Doc().AddPipeData(pd);
  pipe.branch = Doc().AddBranch(br);
  Doc().AddPipe(pipe);
  Doc().SetWholeModel(true);
  CDataWnd* pane = frame_->ModelDataPane();
  pane->RefreshValues();
  auto* active = dynamic_cast<vormshell::SColorProperty*>(pane->Group(CDataWnd::kSubstructure)->GetSubItem(0));
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->GetValue(), "Entire system");
  EXPECT_EQ(active->BackgroundColour(), QColor(153, 255, 153));
  EXPECT_EQ(pane->Group(CDataWnd::kPipe)->GetName(), "Pipe Data - Entire system");
  EXPECT_EQ(pane->Group(CDataWnd::kBranch)->GetName(), "Branch Data - Entire system");
  EXPECT_EQ(Value(CDataWnd::kPipe, 2), "4");
  EXPECT_EQ(Value(CDataWnd::kBranch, 2), materials.front());
  EXPECT_EQ(Value(CDataWnd::kPipe, 5), "Varying");  // corrosion
  EXPECT_EQ(Value(CDataWnd::kPipe, 6), "None");     // tolerance: the same on both
  EXPECT_EQ(Value(CDataWnd::kPipe, 7), "");         // type
  EXPECT_EQ(Value(CDataWnd::kBranch, 0), "");
  EXPECT_EQ(Value(CDataWnd::kBranch, 1), "");
  EXPECT_EQ(Value(CDataWnd::kBranch, 3), "Varying");  // contents
  EXPECT_EQ(Value(CDataWnd::kBranch, 4), "None");
  Doc().SetWholeModel(false);
  pane->RefreshValues();
  EXPECT_EQ(active->GetValue(), "(None)");
  EXPECT_FALSE(active->BackgroundColour().isValid());
  EXPECT_EQ(pane->Group(CDataWnd::kBranch)->GetName(), "Current Branch");
  EXPECT_EQ(Value(CDataWnd::kPipe, 7), "Pipe");
}

// A value committed in the grid goes to the pipe or branch data edit of its key; the view's
// redraw then shows the stored value. Items that only show a value send nothing.
TEST_F(PanesTest, EditsThroughTheModelDataPane) {
  OnePipe(2, false);
  CDataWnd* pane = frame_->ModelDataPane();
  CPropertyItem* contents = pane->Group(CDataWnd::kBranch)->GetSubItem(3);
  pane->Grid()->CommitValue(contents, "850");
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  vormdoc::CBranchData bd;
  ASSERT_TRUE(Doc().GetBranchData(s.branch_data, bd));
  EXPECT_DOUBLE_EQ(bd.contents_density, 850.0);
  CPropertyItem* corrosion = pane->Group(CDataWnd::kPipe)->GetSubItem(5);
  pane->Grid()->CommitValue(corrosion, "1.5");
  Doc().GetCurrentState(s);
  vormdoc::CPipeData pd;
  ASSERT_TRUE(Doc().GetPipeData(s.pipe_data, pd));
  EXPECT_DOUBLE_EQ(pd.corrosion, 1.5);
  EXPECT_EQ(Value(CDataWnd::kPipe, 5), "1.5");
  // A nominal size picked: sent as "NOMINAL"; the schedule list follows it at the refresh.
  std::vector<std::string> sizes;
  Doc().ListNominalSizes(sizes);
  ASSERT_GE(sizes.size(), 2u);
  const std::string other = sizes[0] == "4" ? sizes[1] : sizes[0];
  pane->Grid()->CommitValue(pane->Group(CDataWnd::kPipe)->GetSubItem(2), other);
  Doc().GetCurrentState(s);
  ASSERT_TRUE(Doc().GetPipeData(s.pipe_data, pd));
  EXPECT_EQ(pd.nominal.str(), other);
  EXPECT_EQ(Value(CDataWnd::kPipe, 2), other);
  std::vector<std::string> schedules;
  Doc().ListSchedules(schedules, other);
  EXPECT_EQ(pane->Group(CDataWnd::kPipe)->GetSubItem(3)->GetOptions(), schedules);
  // The length item has key -1: nothing is stored.
  const vormdoc::TCurrentState before = s;
  pane->OnPropertyChanged(pane->Group(CDataWnd::kPipe)->GetSubItem(0));
  Doc().GetCurrentState(s);
  EXPECT_EQ(s.pipe_data, before.pipe_data);
  EXPECT_EQ(s.branch_data, before.branch_data);
}

TEST_F(PanesTest, DisplayOptionsSetsTheBackgroundAndKeepTheTwoBlocksApart) {
  CDisplayOptionsWnd* pane = frame_->DisplayOptionsPane();
  uilib::Base_Gfx& gfx = vormviews::GetGfxInterface();
  const uilib::DisplaySettings model = gfx.ModelViewSettings(), coded = gfx.ColourCodingSettings();
  gfx.SetColourCodingMode(false);
  gfx.ModelViewSettings().tee_labels = true;
  gfx.ColourCodingSettings().tee_labels = true;
  gfx.ModelViewSettings().supports = false;
  pane->Update();
  CPropertyItem* general = pane->Group(CDisplayOptionsWnd::kGeneral);
  // "Draw" stores true and saves both blocks.
  pane->Grid()->CommitValue(general->GetSubItem(1), "Draw");
  EXPECT_TRUE(gfx.GetDisplaySettings().supports);
  gfx.GetDisplaySettings().supports = false;
  gfx.LoadDisplaySettings();
  EXPECT_TRUE(gfx.GetDisplaySettings().supports);
  // "Tee labels" in colour coding changes the colour-coding block only.
  gfx.SetColourCodingMode(true);
  pane->Update();
  CPropertyItem* tee_labels = pane->Group(CDisplayOptionsWnd::kText)->GetSubItem(6);
  ASSERT_EQ(tee_labels->GetName(), "Tee labels");
  pane->Grid()->CommitValue(tee_labels, "Hide");
  EXPECT_FALSE(gfx.ColourCodingSettings().tee_labels);
  EXPECT_TRUE(gfx.ModelViewSettings().tee_labels);
  gfx.SetColourCodingMode(false);
  pane->Update();
  EXPECT_EQ(pane->Group(CDisplayOptionsWnd::kText)->GetSubItem(6)->GetValue(), "Show");
  // A background colour: RGB(10, 20, 30) is stored as 0x1E140A and given to the views. Each
  // update builds the grid's items anew, so the group is looked up again.
  general = pane->Group(CDisplayOptionsWnd::kGeneral);
  auto* background = dynamic_cast<vormshell::CColourProperty*>(general->GetSubItem(3));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetName(), "Background");
  pane->Grid()->CommitColour(background, QColor(10, 20, 30));
  EXPECT_EQ(vormdoc::CVormReg("Background").GetInt("Colour", 0), 0x1E140A);
  EXPECT_EQ(uilib::ViewBackgroundColour, 0x1E140Au);
  gfx.ModelViewSettings() = model;
  gfx.ColourCodingSettings() = coded;
}

// A change of the system fonts gives the grid the menu font again.
TEST_F(PanesTest, DisplayOptionsGridFollowsTheMenuFont) {
  CDisplayOptionsWnd* pane = frame_->DisplayOptionsPane();
  QFont odd = QApplication::font("QMenu");
  odd.setPointSize(odd.pointSize() + 7);
  pane->Grid()->setFont(odd);
  QEvent change(QEvent::ApplicationFontChange);
  QApplication::sendEvent(pane, &change);
  EXPECT_EQ(pane->Grid()->font(), QApplication::font("QMenu"));
}

// What each widget of the window repainted while the log was installed on the application.
class PaintLog : public QObject {
 public:
  PaintLog() { qApp->installEventFilter(this); }
  ~PaintLog() override { qApp->removeEventFilter(this); }
  QRegion Of(const QWidget* w) const {
    const auto it = painted_.find(w);
    return it == painted_.end() ? QRegion() : it->second;
  }
  bool Any() const { return !painted_.empty(); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted_[o] += static_cast<QPaintEvent*>(e)->region();
    return false;
  }

 private:
  std::map<const QObject*, QRegion> painted_;
};

class ShownFrameTest : public PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    OnePipe(2, false);
    frame_->resize(1280, 800);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    Settle();
  }
  // Waits until the window has painted all that it was shown with: 50 ms without a paint.
  static void Settle() {
    for (int i = 0; i < 40; ++i) {
      PaintLog log;
      QTest::qWait(50);
      if (!log.Any()) return;
    }
  }
  // The status pane that shows `pane`'s text (107 elevation to 111 Z).
  QLabel* PaneLabel(int pane) {
    for (QLabel* l : frame_->statusBar()->findChildren<QLabel*>())
      if (l->text().toStdString() == frame_->StatusPane(pane)) return l;
    return nullptr;
  }
  std::string Expected(int pane) {
    vormdoc::TCurrentState s;
    Doc().GetCurrentState(s);
    std::array<std::string, 3> xyz;
    for (std::size_t i = 0; i < 3; ++i) xyz[i] = Doc().FormatLength(s.current[i]);
    const auto& camera = uilib::ViewCamera().orientation;
    return vormshell::StatusPaneText(pane, true, camera.GetElevation(), camera.GetRotation(), xyz);
  }
  QWidget* DataRows() { return frame_->ModelDataPane()->Grid()->Tree()->viewport(); }
};

// A camera command repaints the view and the one status pane whose text it changes: neither the
// rest of the status bar nor the Model Data pane, whose contents stay the same (Qt composes and
// uploads the bounding box of all that was repainted, which was nearly the whole window).
TEST_F(ShownFrameTest, ACameraCommandRepaintsTheViewAndOnlyTheStatusPaneItChanges) {
  struct Case {
    int command, pane;
  };
  for (const Case c : {Case{32801, 108}, Case{32802, 108}, Case{32800, 107}, Case{32803, 107}}) {
    const std::string before = frame_->StatusPane(c.pane);
    std::vector<QLabel*> others;
    for (int pane = 107; pane <= 111; ++pane)
      if (pane != c.pane) others.push_back(PaneLabel(pane));
    QLabel* changed = PaneLabel(c.pane);
    ASSERT_NE(changed, nullptr);
    Settle();
    PaintLog log;
    frame_->RunCommand(c.command);
    QTest::qWait(30);
    EXPECT_NE(frame_->StatusPane(c.pane), before) << c.command;
    EXPECT_EQ(frame_->StatusPane(c.pane), Expected(c.pane)) << c.command;
    EXPECT_FALSE(log.Of(frame_->CurrentViewWidget()).isEmpty()) << c.command;
    EXPECT_FALSE(log.Of(changed).isEmpty()) << c.command;
    for (QLabel* other : others) {
      ASSERT_NE(other, nullptr);
      EXPECT_TRUE(log.Of(other).isEmpty()) << c.command << " " << other->text().toStdString();
    }
    EXPECT_TRUE(QRegion(changed->geometry()).contains(log.Of(frame_->statusBar()).boundingRect())) << c.command;
    EXPECT_TRUE(log.Of(DataRows()).isEmpty()) << c.command;
    EXPECT_TRUE(log.Of(frame_->DisplayOptionsPane()->Grid()->Tree()->viewport()).isEmpty()) << c.command;
  }
}

// A pick that moves the current point shows the new point in the Model Data pane and its
// coordinates in the status bar; a coordinate wider than the pane's sample widens the pane.
TEST_F(ShownFrameTest, APickShowsTheNewPointInTheDataPaneAndTheStatusBar) {
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  vormdoc::TPipe pipe;
  ASSERT_TRUE(Doc().GetPipe(s.pipe, pipe));
  ASSERT_EQ(Value(CDataWnd::kPoint, 0), "A100");
  Settle();
  {
    PaintLog log;
    ASSERT_TRUE(vormviews::GetGfxInterface().SelectHit(s.pipe, pipe.end, false));
    frame_->RedrawView();  // as the view does after its pick
    QTest::qWait(30);
    EXPECT_EQ(Value(CDataWnd::kPoint, 0), "None");
    EXPECT_FALSE(log.Of(DataRows()).isEmpty());
    EXPECT_EQ(frame_->StatusPane(109), "X:1.5000");
    EXPECT_EQ(frame_->StatusPane(111), "Z:2.0000");
    EXPECT_FALSE(log.Of(PaneLabel(109)).isEmpty());
    EXPECT_FALSE(log.Of(PaneLabel(111)).isEmpty());
  }
  Doc().GetCurrentState(s);
  s.current[0] = -123456789.0;
  Doc().SetCurrentState(s);
  frame_->UpdateCommandStates();
  QTest::qWait(30);
  QLabel* x = PaneLabel(109);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->text(), "X:-123456789.0000");
  EXPECT_GE(x->width(), x->fontMetrics().horizontalAdvance(x->text()));
}

}  // namespace

// A run along +X whose second pipe is stored end first (as a fitting's piece or the second half of
// a split pipe is): its projections read along the branch, as the first pipe's do.
TEST_F(PanesTest, APipeStoredEndFirstShowsTheProjectionsOfItsRun) {
  OnePipe(2, false);
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  vormdoc::CBranch br;
  Doc().GetBranch(s.branch, br);
  vormdoc::TPipe first;
  Doc().GetPipe(s.pipe, first);
  const int p2 = Doc().AddPoint(vormdoc::TVormPoint(3.0, 0, 4));
  vormdoc::TPipe reversed(p2, first.end);
  reversed.pipe_data = first.pipe_data;
  reversed.branch = s.branch;
  const int second = Doc().AddPipe(reversed);
  br.end = p2;
  Doc().SetBranch(s.branch, br);
  EXPECT_EQ(PipeEntryPoint(Doc(), second), first.end);
  EXPECT_EQ(PipeEntryPoint(Doc(), s.pipe), first.start);
  s.pipe = second;
  s.point = p2;
  Doc().SetCurrentState(s);
  frame_->UpdatePanes();
  EXPECT_EQ(Value(CDataWnd::kPipe, 1), "1.5000,0.0000,2.0000");
}

// An 8 in pipe is current; Change Data (the Add Pipe window's Data) gives the next pipes 4 in
// data; a 4 in pipe added and taken back by Undo: "Current Pipe" shows the current pipe's own
// data at each step, never the next pipe's.
TEST_F(PanesTest, CurrentPipeShowsItsOwnDataAlsoAfterTheNextPipesDataChangedAndAfterUndo) {
  OnePipe(1, true);
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  const int first = s.pipe;
  vormdoc::CPipeData eight;
  eight.nominal = "8IN";
  eight.schedule = "STD";
  s.pipe_data = Doc().AddPipeData(eight);
  vormdoc::TPipe pipe;
  ASSERT_TRUE(Doc().GetPipe(first, pipe));
  pipe.pipe_data = s.pipe_data;
  Doc().SetPipe(first, pipe);
  Doc().SetCurrentState(s);
  frame_->UpdatePanes();
  EXPECT_EQ(Value(CDataWnd::kPipe, 2), "8IN");
  // Change Data > Pipe data... : 4IN for the pipes to come.
  uilib::dlgtest::WhenModal(71, [](uilib::CTableDialog& d) {
    uilib::dlgtest::WhenModal(26, [](uilib::CTableDialog& p) {
      auto& data = static_cast<modeldlgs::TPipeDataDlg&>(p);
      data.Nominal().setCurrentIndex(data.Nominal().findText("4IN"));
      emit data.Nominal().activated(data.Nominal().currentIndex());
      data.Schedule().setCurrentIndex(data.Schedule().findText("STD"));
      uilib::dlgtest::Click(p, uilib::kIdOk);
    });
    uilib::dlgtest::Click(d, modeldlgs::TAddingDataDlg::kPipeData);
  });
  modeldlgs::RunChangeData(frame_.get());
  frame_->UpdatePanes();
  EXPECT_EQ(Value(CDataWnd::kPipe, 2), "8IN") << "after Change Data";
  // The next pipe takes the 4IN data.
  {
    vormdoc::UndoAction action("add pipe");
    ASSERT_GE(frame_->AddPipeByVector(1.0, 0.0, 0.0, -1, -1, -1, -1), 0);
  }
  frame_->UpdatePanes();
  EXPECT_EQ(Value(CDataWnd::kPipe, 2), "4IN") << "on the new pipe";
  frame_->RunCommand(201);  // Undo
  frame_->UpdatePanes();
  Doc().GetCurrentState(s);
  EXPECT_EQ(s.pipe, first);
  EXPECT_EQ(Value(CDataWnd::kPipe, 2), "8IN") << "after Undo";
  // An edit in the pane changes the pipe it shows: the 8IN pipe's schedule, not the 4IN data.
  frame_->ModelDataPane()->Grid()->CommitValue(frame_->ModelDataPane()->Group(CDataWnd::kPipe)->GetSubItem(3), "XS");
  ASSERT_TRUE(Doc().GetPipe(first, pipe));
  vormdoc::CPipeData edited;
  ASSERT_TRUE(Doc().GetPipeData(pipe.pipe_data, edited));
  EXPECT_EQ(edited.nominal.str(), "8IN");
  EXPECT_EQ(edited.schedule.str(), "XS");
}
