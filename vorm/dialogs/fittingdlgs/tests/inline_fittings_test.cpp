// The in-line fitting dialogs on a straight job built in code: two pipes of 1000 mm along +x
// (points 0, 1, 2) of a 6" schedule 40 pipe, with a flange of 100 mm and a gate valve of 250 mm
// in the job's fitting table.
#include <QComboBox>
#include <algorithm>
#include <cmath>

#include "uilib/text.hpp"
#include "fitting_dlg_fixture.hpp"
#include "fitting_jobs.hpp"
#include "editops/pipe_addition.hpp"
#include "fittingdlgs/entry_points.hpp"
#include "fittingdlgs/reducer_dlg.hpp"
#include "fittingdlgs/valve_flange_dlgs.hpp"
#include "modeldlgs/frame_services.hpp"
#include "vormdoc/undo.hpp"

using namespace fittingdlgs;
using namespace fittingdlgs_test;

namespace {

libfiles::CFitting JobFitting(const char* kind, const char* code, const char* name, const char* nominal,
                              double length) {
  libfiles::CFitting f;
  f.kind = kind;
  f.code = code;
  f.description = name;
  f.units = 1;
  f.user = 2;
  f.nominal = nominal;
  f.rating = "150";
  f.length = length;
  f.weight = 10.0;
  f.inertia = 0.1;
  return f;
}

class InlineFitting : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    fittingtest::AddMmSize(Doc(), "6", "40", 168.3, 7.11);
    fittingtest::AddMmSize(Doc(), "4", "40", 114.3, 6.02);
    data = Doc().AddPipeData(CPipeData("6", "40", "150", UnsetValue, UnsetValue, UnsetValue));
    Doc().AddJobFitting(JobFitting("F", "FL150", "Weld neck flange", "6", 100.0));
    Doc().AddJobFitting(JobFitting("V", "GV150", "Gate valve", "6", 250.0));
    Doc().AddJobFitting(JobFitting("V", "LONG", "Long valve", "6", 1500.0));
    Doc().AddJobFitting(JobFitting("F", "SMALL", "Small flange", "4", 80.0));
    p0 = Point(0);
    p1 = Point(1000);
    p2 = Point(2000);
    a = Pipe(p0, p1, 0, data);
    b = Pipe(p1, p2, 0, data);
    Doc().AddBranch(CBranch{});
  }
  void At(int point, int pipe) {
    SetCurrent(point, pipe);
    ClearUndoList();
  }
  TCurrentState State() {
    TCurrentState s;
    Doc().GetCurrentState(s);
    return s;
  }
  TPipe PipeRecord(int i) {
    TPipe p;
    Doc().GetPipe(i, p);
    return p;
  }
  std::string KeyCode(int pipe) {
    TFittingKey k;
    return Doc().GetFittingKey(PipeRecord(pipe).fitting, k) ? k.code.str() : std::string();
  }
  double X(int point) {
    TVormPoint p;
    Doc().GetPoint(point, p);
    return p.x;
  }
  int data = -1, p0 = -1, p1 = -1, p2 = -1, a = -1, b = -1;
};

TEST_F(InlineFitting, KindsSetCaptionLabelAndNames) {
  struct Case {
    int kind;
    const char* caption;
    const char* label;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{kValveKind, "Valve Fitting", "Valve:", {"Gate valve", "Long valve"}},
                        Case{kFlangeKind, "Flange Fitting", "Flange:", {"Weld neck flange", "Small flange"}},
                        Case{kRigidKind, "Rigid Fitting", "Rigid:", {}}}) {
    At(p2, b);
    TValveFlangeDlg dlg(nullptr, c.kind);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(dlg.GetText(CFittingListsDlg::kNameLabel), c.label);
    std::vector<std::string> names;
    for (int i = 0; i < dlg.Names().count(); ++i) {
      const std::string n = dlg.Names().itemText(i).toStdString();
      if (n == "Gate valve" || n == "Long valve" || n == "Weld neck flange" || n == "Small flange") names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> want = c.names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want) << c.caption;
    EXPECT_EQ(dlg.Names().currentIndex(), -1);
  }
}

TEST_F(InlineFitting, FlangeAtAPlainBranchEndAddsAPipeOfTheFlangeLength) {
  At(p2, b);
  // The new pipe comes through the frame's pipe addition.
  struct Restore {
    ~Restore() { modeldlgs::ResetFrameServices(); }
  } restore;
  std::vector<int> through_frame;
  modeldlgs::Frame().add_pipe_by_vector = [&](double dx, double dy, double dz, int fitting, int reducer, int special,
                                              int rigid) {
    through_frame.push_back(fitting);
    return editops::AddPipeByVector(dx, dy, dz, fitting, reducer, special, rigid);
  };
  TValveFlangeDlg dlg(nullptr, kFlangeKind);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(CFittingListsDlg::kForward));
  EXPECT_TRUE(dlg.IsShown(CFittingListsDlg::kForward));
  dlg.ChooseName("Weld neck flange");
  // The pipe data's size and rating are preselected.
  EXPECT_EQ(dlg.Nominals().currentText().toStdString(), "6");
  EXPECT_EQ(dlg.Ratings().currentText().toStdString(), "150");
  const int pipes = Doc().GetPipeCount();
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(Doc().GetPipeCount(), pipes + 1);
  const int added = pipes;
  EXPECT_EQ(KeyCode(added), "FL150");
  EXPECT_EQ(through_frame, std::vector<int>{PipeRecord(added).fitting});
  EXPECT_NEAR(Doc().GetPipeLength(added), 100.0, 1e-9);
  EXPECT_EQ(State().point, PipeRecord(added).end);
  EXPECT_NEAR(X(State().point), 2100.0, 1e-9);
  EXPECT_EQ(GetUndoCount(), 2);
  EXPECT_EQ(GetLastUndoText(), "add flange");
  EXPECT_EQ(State().last_flange.str(), "Weld neck flange");
}

TEST_F(InlineFitting, ValveAtAnInteriorPointGoesOnTheCurrentPipeAndThePointStays) {
  At(p1, b);
  TValveFlangeDlg dlg(nullptr, kValveKind);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(CFittingListsDlg::kBackward));
  EXPECT_FALSE(dlg.IsShown(CFittingListsDlg::kForward));
  EXPECT_FALSE(dlg.IsShown(CFittingListsDlg::kDirectionLabel));
  dlg.ChooseName("Gate valve");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(State().point, p1);
  EXPECT_EQ(KeyCode(b), "GV150");
  EXPECT_NEAR(Doc().GetPipeLength(b), 250.0, 1e-9);
  EXPECT_EQ(GetLastUndoText(), "insert fitting");
}

TEST_F(InlineFitting, AFittingLongerThanTheStraightLengthLeavesThePipeAsItWas) {
  TFittingKey old;
  old.code = "FL150";
  old.kind = "F";
  old.nominal = "6";
  old.rating = "150";
  TPipe p = PipeRecord(b);
  p.fitting = Doc().AddFittingKey(old);
  Doc().SetPipe(b, p);
  At(p1, b);
  TValveFlangeDlg dlg(nullptr, kValveKind);
  dt::ShowDialog(dlg);
  dlg.ChooseName("Long valve");
  const int pipes = Doc().GetPipeCount();
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(54)}));
  EXPECT_EQ(Doc().GetPipeCount(), pipes);
  EXPECT_EQ(PipeRecord(b).fitting, p.fitting);
  EXPECT_EQ(KeyCode(b), "FL150");
}

TEST_F(InlineFitting, MissingChoicesAreRefusedInOrder) {
  At(p2, b);
  TValveFlangeDlg dlg(nullptr, kFlangeKind);
  dt::ShowDialog(dlg);
  dlg.SendCommand(uilib::kIdOk);
  dlg.ChooseName("Weld neck flange");
  dlg.ChooseRating("");
  dlg.SendCommand(uilib::kIdOk);
  dlg.ChooseNominal("");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(50), Msg(53), Msg(51)}));
  EXPECT_EQ(Doc().GetPipeCount(), 2);
}

TEST_F(InlineFitting, FlangePairAtAnInteriorPointPutsOneFlangeOnEachSide) {
  At(p1, b);
  TFlangePairDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.ChooseName("Weld neck flange");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(KeyCode(b), "FL150");
  EXPECT_EQ(KeyCode(a), "FL150");
  EXPECT_NE(PipeRecord(a).fitting, PipeRecord(b).fitting);
  EXPECT_NEAR(Doc().GetPipeLength(a), 100.0, 1e-9);
  EXPECT_NEAR(Doc().GetPipeLength(b), 100.0, 1e-9);
  EXPECT_EQ(State().point, p1);
  EXPECT_EQ(State().pipe, b);
  EXPECT_EQ(GetLastUndoText(), "insert flange pair");
}

TEST_F(InlineFitting, FlangePairThatCannotBeCompletedLeavesNoFlange) {
  // The other pipe at p1 is 50 mm long: the second flange does not fit.
  TVormPoint q;
  Doc().GetPoint(p0, q);
  q.x = 950.0;
  Doc().SetPoint(p0, q);
  At(p1, b);
  TFlangePairDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.ChooseName("Weld neck flange");
  const int pipes = Doc().GetPipeCount();
  for (int i = 0; i < 2; ++i) dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(54), Msg(54)}));
  EXPECT_EQ(Doc().GetPipeCount(), pipes);
  EXPECT_EQ(PipeRecord(a).fitting, -1);
  EXPECT_EQ(PipeRecord(b).fitting, -1);
}

TEST_F(InlineFitting, FlangePairAtABranchEndAddsTheSecondFlangeOutward) {
  At(p2, b);
  TFlangePairDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.ChooseName("Weld neck flange");
  const int pipes = Doc().GetPipeCount();
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(Doc().GetPipeCount(), pipes + 2);  // the split of the end pipe and the new pipe
  EXPECT_EQ(KeyCode(pipes + 1), "FL150");
  EXPECT_NEAR(Doc().GetPipeLength(pipes + 1), 100.0, 1e-9);
  EXPECT_NEAR(X(State().point), 2100.0, 1e-9);
}

TEST_F(InlineFitting, FlangedValveFillsTheProjectionAndBuildsTheInteriorShape) {
  At(p1, b);
  TFlangedValveDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsShown(TFlangedValveDlg::kForward));
  EXPECT_FALSE(dlg.IsChecked(TFlangedValveDlg::kForward) || dlg.IsChecked(TFlangedValveDlg::kBackward));
  EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kUnits), "mm");
  dlg.ChooseValve("Gate valve");
  dlg.ChooseFlange("Weld neck flange");
  EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kLength), "250");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(KeyCode(a), "FL150");  // the first flange on the other side of the point
  EXPECT_EQ(KeyCode(b), "GV150");
  EXPECT_NEAR(Doc().GetPipeLength(a), 100.0, 1e-9);
  EXPECT_NEAR(Doc().GetPipeLength(b), 250.0, 1e-9);
  EXPECT_EQ(State().point, p1);
  EXPECT_EQ(GetLastUndoText(), "insert flanged valve");
}

TEST_F(InlineFitting, FlangedValveAtABranchEndNeedsOneFlangeForwardAndValvePlusFlangeBackward) {
  // The end pipe b is 300 mm long: a flange (100) fits, the valve and a flange (350) do not.
  TVormPoint q;
  Doc().GetPoint(p1, q);
  q.x = 1700.0;
  Doc().SetPoint(p1, q);
  At(p2, b);
  {
    TFlangedValveDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    EXPECT_TRUE(dlg.IsChecked(TFlangedValveDlg::kForward));
    dlg.ChooseValve("Gate valve");
    dlg.ChooseFlange("Weld neck flange");
    dlg.SetChecked(TFlangedValveDlg::kForward, false);
    dlg.SetChecked(TFlangedValveDlg::kBackward, true);
    const int pipes = Doc().GetPipeCount();
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(79)}));
    EXPECT_EQ(Doc().GetPipeCount(), pipes);
    EXPECT_EQ(PipeRecord(b).fitting, -1);
  }
  TFlangedValveDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.ChooseValve("Gate valve");
  dlg.ChooseFlange("Weld neck flange");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(KeyCode(b), "FL150");
  // Valve pipe of 250 mm and second flange of 100 mm outward: the new end at 2350.
  EXPECT_NEAR(X(State().point), 2350.0, 1e-9);
}

TEST_F(InlineFitting, FlangedValveWithoutCommonSizeOrLengthIsRefused) {
  At(p1, b);
  TFlangedValveDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.ChooseValve("Gate valve");
  dlg.ChooseFlange("Small flange");
  EXPECT_EQ(dlg.Nominals().count(), 0);
  dlg.SendCommand(uilib::kIdOk);
  dlg.ChooseFlange("Weld neck flange");
  dlg.SetText(TFlangedValveDlg::kLength, "");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(51), Msg(78)}));
}

// What the library gives for the chosen fitting shows at once, before anything is placed, and
// says so where there is no weight.
TEST_F(InlineFitting, TheDialogsShowTheLibrarysLengthAndWeightOfTheChoice) {
  libfiles::CFitting plug = JobFitting("V", "PLUG", "Plug valve", "6", 300.0);
  plug.weight = UnsetValue;
  Doc().AddJobFitting(plug);
  At(p1, b);
  {
    TValveFlangeDlg dlg(nullptr, kValveKind);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.GetText(CFittingListsDlg::kLibraryNote), "");
    dlg.ChooseName("Gate valve");
    EXPECT_EQ(dlg.GetText(CFittingListsDlg::kLibraryNote), "Length 250 mm, weight 10 kg");
    dlg.ChooseName("Plug valve");
    EXPECT_EQ(dlg.GetText(CFittingListsDlg::kLibraryNote), "Length 300 mm, no weight in the library");
    dlg.ChooseRating("");
    EXPECT_EQ(dlg.GetText(CFittingListsDlg::kLibraryNote), "");
  }
  {
    TFlangePairDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.ChooseName("Weld neck flange");
    EXPECT_EQ(dlg.GetText(CFittingListsDlg::kLibraryNote), "Length 100 mm, weight 10 kg");
  }
  TFlangedValveDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.ChooseValve("Plug valve");
  dlg.ChooseFlange("Weld neck flange");
  EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kValveNote), "Length 300 mm, no weight in the library");
  EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kFlangeNote), "Length 100 mm, weight 10 kg");
}

// The shipped library: an 8 inch class 300 gate valve and its weld neck flange show their B16.10
// and B16.5 lengths and their weights (194 kg / 0.45359237 = 427.70 lb; 31.30 kg = 69.00 lb) in
// the job's units, as the length field does: in a millimetre job with densities in kg/m3, 16.5 in
// = 419.1 mm, 4.375 in = 111.125 mm, 427.7 lb = 194 kg, 69 lb = 31.3 kg; in an inch job with
// lb/in3, as the library holds them; without a density unit that names a mass, the library's
// weight with its kilograms.
TEST_F(InlineFitting, TheShippedLibrarysLengthsAndWeightsShowInTheJobsUnits) {
  const struct {
    const char *length, *density, *valve, *flange, *field;
  } cases[] = {
      {"mm", "kg/m3", "Length 419.1 mm, weight 194 kg", "Length 111.125 mm, weight 31.3 kg", "419.1"},
      {"in", "lb/in3", "Length 16.5 in, weight 427.7 lb", "Length 4.375 in, weight 69 lb", "16.5"},
      {"mm", "mm", "Length 419.1 mm, weight 427.7 lb (194 kg)", "Length 111.125 mm, weight 69 lb (31.3 kg)", "419.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.length) + " " + c.density);
    TCurrentState s = State();
    s.units[vormdoc::kUnitProjectionLength] = c.length;
    s.units[vormdoc::kUnitDensity] = c.density;
    Doc().SetCurrentState(s);
    At(p1, b);
    TFlangedValveDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.ChooseValve("Gate valve flanged RF, ASME B16.10");
    dlg.ChooseFlange("Weld neck flange RF, ASME B16.5");
    dlg.ChooseNominal("8IN");
    dlg.ChooseRating("300");
    EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kValveNote), c.valve);
    EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kFlangeNote), c.flange);
    EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kLength), c.field);
    dlg.SendCommand(uilib::kIdCancel);
  }
}

// A blind flange closes a pipe end: the flanged valve does not offer it, the flange dialog does.
TEST_F(InlineFitting, TheFlangedValveOffersNoBlindFlange) {
  Doc().AddJobFitting(JobFitting("F", "BLD", "Blind flange", "6", 30.0));
  const auto names = [](const QComboBox& box) {
    std::vector<std::string> n;
    for (int i = 0; i < box.count(); ++i) n.push_back(box.itemText(i).toStdString());
    return n;
  };
  const auto has = [](const std::vector<std::string>& n, const char* name) {
    return std::find(n.begin(), n.end(), name) != n.end();
  };
  At(p1, b);
  TFlangedValveDlg valve(nullptr);
  dt::ShowDialog(valve);
  const auto offered = names(valve.Flanges());
  EXPECT_TRUE(has(offered, "Weld neck flange"));
  EXPECT_TRUE(has(offered, "Weld neck flange RF, ASME B16.5"));
  EXPECT_TRUE(has(offered, "Slip-on flange RF, ASME B16.5"));
  EXPECT_FALSE(has(offered, "Blind flange"));
  EXPECT_FALSE(has(offered, "Blind flange RF, ASME B16.5"));
  TValveFlangeDlg flange(nullptr, kFlangeKind);
  dt::ShowDialog(flange);
  EXPECT_TRUE(has(names(flange.Names()), "Blind flange"));
  EXPECT_TRUE(has(names(flange.Names()), "Blind flange RF, ASME B16.5"));
  // A pair of flanges joins two pipes: no blind flange there either.
  TFlangePairDlg pair(nullptr);
  dt::ShowDialog(pair);
  EXPECT_TRUE(has(names(pair.Names()), "Weld neck flange RF, ASME B16.5"));
  EXPECT_FALSE(has(names(pair.Names()), "Blind flange"));
  EXPECT_FALSE(has(names(pair.Names()), "Blind flange RF, ASME B16.5"));
}

// The projection length follows the size chosen: a size whose rating the library lacks leaves
// the field empty instead of showing the length of the size before.
TEST_F(InlineFitting, TheFlangedValvesProjectionFollowsTheNominalSize) {
  At(p1, b);
  TFlangedValveDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.ChooseValve("Gate valve flanged RF, ASME B16.10");
  dlg.ChooseFlange("Weld neck flange RF, ASME B16.5");
  dlg.ChooseNominal("8IN");
  dlg.ChooseRating("300");
  EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kLength), "419.1");  // 16.5 in
  // Another size takes the pipe's rating (150) and its length: B16.10's 10 1/2 in.
  dlg.ChooseNominal("6IN");
  EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kLength), "266.7");
  dlg.ChooseRating("300");
  EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kLength), "403.225");  // 15 7/8 in
  // No rating chosen: no length of another one.
  dlg.ChooseRating("none");
  EXPECT_EQ(dlg.GetText(TFlangedValveDlg::kLength), "");
}

// A metric length keeps the digits of the entry: 111.3 mm puts 111.3 mm on the model, not the
// 111 mm of a length rounded to the job's whole millimetres.
TEST_F(InlineFitting, AMetricLengthKeepsItsDigitsOnTheModel) {
  Doc().AddJobFitting(JobFitting("F", "WN111", "Flange 111.3", "6", 111.3));
  At(p2, b);
  TValveFlangeDlg dlg(nullptr, kFlangeKind);
  dt::ShowDialog(dlg);
  dlg.ChooseName("Flange 111.3");
  const int pipes = Doc().GetPipeCount();
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_NEAR(Doc().GetPipeLength(pipes), 111.3, 1e-9);
  EXPECT_NEAR(X(State().point), 2111.3, 1e-9);
}

// ---------------------------------------------------------------- reducer

class ReducerDialog : public InlineFitting {
 protected:
  void SetUp() override {
    InlineFitting::SetUp();
    libfiles::ReducerLibraryEntry e;
    e.large = " 6 ";
    e.small = "4";
    e.length = 6.0;  // in
    Doc().AddLibraryReducer(e);
    editops::SetDesignCodeAndEdition(9, 0);  // EN 13480: "RD: Reducer" without a user SIF
  }
  void ChooseSizes(TReducerDlg& dlg, const char* n1, const char* n2) {
    dlg.ChooseNominal(1, n1);
    dlg.ChooseSchedule(1, "40");
    dlg.ChooseNominal(2, n2);
    dlg.ChooseSchedule(2, "40");
  }
};

TEST_F(ReducerDialog, LibraryLengthInMillimetresEitherOrder) {
  At(p2, b);
  TReducerDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  // End 1 starts at the current pipe data.
  EXPECT_EQ(dlg.Nominal(1).currentText().toStdString(), "6");
  EXPECT_EQ(dlg.Schedule(1).currentText().toStdString(), "40");
  EXPECT_EQ(dlg.Nominal(2).currentIndex(), -1);
  ChooseSizes(dlg, "6", "4");
  EXPECT_EQ(dlg.GetText(TReducerDlg::kLength), "152");  // 6 in = 152.4 mm
  ChooseSizes(dlg, "4", "6");
  EXPECT_EQ(dlg.GetText(TReducerDlg::kLength), "152");
  ChooseSizes(dlg, "6", "6");
  EXPECT_EQ(dlg.GetText(TReducerDlg::kLength), "");
  dlg.SendCommand(TReducerDlg::kFromLibrary);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(80)}));
}

TEST_F(ReducerDialog, AtABranchEndTheModelExtendsAndTheNextPipesTakeEnd2) {
  At(p2, b);
  TReducerDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(TReducerDlg::kForward));
  EXPECT_TRUE(dlg.IsShown(TReducerDlg::kForward));
  ChooseSizes(dlg, "6", "4");
  const int pipes = Doc().GetPipeCount();
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(Doc().GetPipeCount(), pipes + 1);
  CReducer r;
  ASSERT_TRUE(Doc().GetReducer(PipeRecord(pipes).reducer, r));
  EXPECT_EQ(r.nominal1.str(), "6");
  EXPECT_EQ(r.nominal2.str(), "4");
  EXPECT_EQ(r.length, 152.0);
  EXPECT_NEAR(X(State().point), 2152.0, 1e-9);
  EXPECT_EQ(GetLastUndoText(), "add reducer");
  CPipeData d;
  ASSERT_TRUE(Doc().GetPipeData(State().pipe_data, d));
  EXPECT_EQ(d.nominal.str(), "4");
  EXPECT_EQ(d.schedule.str(), "40");
  // The next pipe drawn takes the end 2 size.
  const int next = Doc().AddPipeFromCurrentPoint(500, 0, 0, -1, -1, -1, -1);
  ASSERT_TRUE(Doc().GetPipeData(PipeRecord(next).pipe_data, d));
  EXPECT_EQ(d.nominal.str(), "4");
}

TEST_F(ReducerDialog, ARefusedPlacementAddsNoRecord) {
  At(p1, b);
  TReducerDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(TReducerDlg::kBackward));
  EXPECT_FALSE(dlg.IsShown(TReducerDlg::kForward));
  ChooseSizes(dlg, "6", "4");
  dlg.SetText(TReducerDlg::kLength, "1500");
  for (int i = 0; i < 2; ++i) dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(54), Msg(54)}));
  EXPECT_EQ(Doc().Reducers().Count(), 0);
  EXPECT_EQ(GetUndoCount(), 0);
  // A length that fits goes on the current pipe next to the point.
  dlg.SetText(TReducerDlg::kLength, "200");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(Doc().Reducers().Count(), 1);
  EXPECT_NE(PipeRecord(b).reducer, -1);
  EXPECT_NEAR(Doc().GetPipeLength(b), 200.0, 1e-9);
}

TEST_F(ReducerDialog, ChecksOfOKAndTheUserSifOfB311) {
  editops::SetDesignCodeAndEdition(1, 0);
  At(p2, b);
  TReducerDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Combo(TReducerDlg::kMarks)->count(), 2);
  EXPECT_FALSE(dlg.IsShown(TReducerDlg::kCone));
  dlg.Nominal(1).setCurrentIndex(-1);
  dlg.SendCommand(uilib::kIdOk);
  dlg.ChooseNominal(1, "6");
  dlg.ChooseSchedule(1, "40");
  dlg.SendCommand(uilib::kIdOk);
  dlg.ChooseNominal(2, "4");
  dlg.SendCommand(uilib::kIdOk);
  dlg.ChooseSchedule(2, "40");
  dlg.SetText(TReducerDlg::kLength, "");
  dlg.SendCommand(uilib::kIdOk);
  // A text that is no number is refused as a whole before OK reads anything.
  dlg.SetText(TReducerDlg::kLength, "abc");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.GetText(TReducerDlg::kLength), "");
  dlg.SetText(TReducerDlg::kLength, "150");
  dlg.ChooseMark(1);
  EXPECT_TRUE(dlg.Control(TReducerDlg::kUserSif)->isEnabled());
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(81), Msg(83), Msg(84), Msg(85), uilib::NotANumberMessage("abc", ""),
                                               Msg(86)}));
  dlg.SetText(TReducerDlg::kUserSif, "1.5");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  CReducer r;
  ASSERT_TRUE(Doc().GetReducer(0, r));
  EXPECT_EQ(r.sif_code.str(), "RD");
  EXPECT_EQ(r.user_sif, 1.5);
}

// Every length, radius and shoulder field refuses a value out of its range by its label, and the
// model stays as it was; the flanged valve's projection length likewise.
TEST_F(ReducerDialog, OutOfRangeFieldsAreRefusedByTheirLabels) {
  struct Case {
    int code;  // design code
    int field;
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {9, TReducerDlg::kLength, "-140", "Length (mm) must be greater than zero."},
      {9, TReducerDlg::kLength, "0", "Length (mm) must be greater than zero."},
      {4, TReducerDlg::kRadius1, "-5", "Transition radius (mm), end 1 cannot be negative."},
      {4, TReducerDlg::kRadius2, "-5", "Transition radius (mm), end 2 cannot be negative."},
      {4, TReducerDlg::kShoulder1, "-1", "Shoulder length (mm), end 1 cannot be negative."},
      {4, TReducerDlg::kShoulder2, "-1", "Shoulder length (mm), end 2 cannot be negative."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    editops::SetDesignCodeAndEdition(c.code, 0);
    At(p2, b);
    env.ui.Clear();
    const int pipes = Doc().GetPipeCount(), reducers = Doc().Reducers().Count();
    TReducerDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    ChooseSizes(dlg, "6", "4");
    dlg.SetText(c.field, c.text);
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{c.said}));
    EXPECT_EQ(Doc().Reducers().Count(), reducers);
    EXPECT_EQ(Doc().GetPipeCount(), pipes);
    EXPECT_EQ(GetUndoCount(), 0);
    // A zero radius or shoulder is taken.
    if (c.field != TReducerDlg::kLength) {
      dlg.SetText(c.field, "0");
      dlg.SendCommand(uilib::kIdOk);
      EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
    }
  }
}

TEST_F(InlineFitting, FlangedValveRefusesAProjectionLengthOfZeroOrLess) {
  At(p1, b);
  for (const char* text : {"-250", "0"}) {
    SCOPED_TRACE(text);
    env.ui.Clear();
    TFlangedValveDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.ChooseValve("Gate valve");
    dlg.ChooseFlange("Weld neck flange");
    dlg.SetText(TFlangedValveDlg::kLength, text);
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Projection length must be greater than zero."}));
    EXPECT_EQ(PipeRecord(b).fitting, -1);
    EXPECT_EQ(GetUndoCount(), 0);
  }
}

TEST_F(ReducerDialog, TheEntryTableOpensTheInlineFittingDialogs) {
  for (int command : {502, 503, 504, 505, 506, 507}) {
    bool found = false;
    for (const auto& e : FittingDialogEntries()) found = found || e.command == command;
    EXPECT_TRUE(found) << command;
  }
}

}  // namespace

namespace {

TEST_F(ReducerDialog, AsmeThreeShowsItsFieldsAndKeepsNoMarkerEmpty) {
  editops::SetDesignCodeAndEdition(4, 0);
  At(p2, b);
  for (int weld : {0, 1}) {
    TReducerDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    EXPECT_TRUE(dlg.IsShown(TReducerDlg::kCone));
    EXPECT_TRUE(dlg.IsShown(TReducerDlg::kWelds));
    EXPECT_EQ(dlg.Combo(TReducerDlg::kWelds)->count(), 3);
    ChooseSizes(dlg, "6", "4");
    dlg.SetText(TReducerDlg::kCone, "15");
    dlg.Combo(TReducerDlg::kWelds)->setCurrentIndex(weld);
    dlg.SendCommand(uilib::kIdOk);
    ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  }
  CReducer r;
  ASSERT_TRUE(Doc().GetReducer(0, r));
  EXPECT_EQ(r.weld.str(), "");
  EXPECT_EQ(r.sif_code.str(), "R1");
  EXPECT_EQ(r.cone_angle, 15.0);
  ASSERT_TRUE(Doc().GetReducer(1, r));
  EXPECT_EQ(r.weld.str(), "L1");
  // A stored reducer of these sizes is shown again from the job's reducer table.
  TReducerDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  ChooseSizes(dlg, "4", "6");
  EXPECT_EQ(dlg.GetText(TReducerDlg::kLength), "152");
  EXPECT_EQ(dlg.GetText(TReducerDlg::kCone), "15");
  EXPECT_EQ(dlg.Combo(TReducerDlg::kWelds)->currentIndex(), 1);
}

}  // namespace
