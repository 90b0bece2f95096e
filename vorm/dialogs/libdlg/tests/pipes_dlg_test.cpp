#include <QAbstractButton>

#include "lib_fixture.hpp"
#include "libdlg/pipes_dlg.hpp"

using namespace libdlg;
using namespace libdlg_test;
using libfiles::CPipeSize;

namespace {

class Pipes : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(Doc().FindLibraryPipeSize(lib, LibNominal(), LibSchedule()));
    Doc().AddJobPipeSize(lib, false);  // the job's copy of a library size
    CPipeSize own = FreshPipeSize();
    own.nominal = "ZZ99";
    own.schedule = "S1";
    own.diameter = 50.0;
    own.long_radius = 75.0;
    own.short_radius = 50.0;
    own.wall = 2.0;
    Doc().AddJobPipeSize(own, false);
  }
  // The first size of the library.
  std::string LibNominal() const { return vormdoc::ProgramLibraries().pipe_sizes.begin()->first; }
  std::string LibSchedule() const {
    return vormdoc::ProgramLibraries().pipe_sizes.begin()->second.schedules.begin()->first;
  }
  std::vector<std::pair<std::string, int>> Nominals(CPipesDlg& d) {
    std::vector<std::pair<std::string, int>> out;
    for (auto* n : d.TreeCtrl()->Children(d.RootItem())) out.emplace_back(d.TreeCtrl()->GetItemText(n), CPipesDlg::Record(n).kind);
    return out;
  }
  CPipeSize lib;
};

}  // namespace

TEST_F(Pipes, LocalCopyIsListedRightAfterItsLibrarySize) {
  CPipesDlg dlg(nullptr, LibNominal(), LibSchedule(), true);
  dt::ShowDialog(dlg);
  const auto n = Nominals(dlg);
  auto it = std::find(n.begin(), n.end(), std::pair<std::string, int>{LibNominal(), 3});
  ASSERT_NE(it, n.end());
  ASSERT_NE(it, n.begin());
  EXPECT_EQ((it - 1)->first, LibNominal());
  EXPECT_NE((it - 1)->second, 3);
  EXPECT_EQ(n.back(), (std::pair<std::string, int>{"ZZ99", 3}));  // job-only sizes after all others
  // the caller's size selects the local copy
  const auto r = CPipesDlg::Record(dlg.SelectedItem());
  EXPECT_EQ(r.kind, 6);
  EXPECT_TRUE(dlg.Button(CPipesDlg::kSystem)->isEnabled());
}

// A library size given in inches shows in the job's diameter unit, as the job's other fields:
// in millimetres (25.4 to the inch) in a job whose diameters are in mm, as the library holds it
// in a job in inches.
TEST_F(Pipes, LibrarySizesShowInTheJobsDiameterUnit) {
  std::string nominal, schedule;
  CPipeSize inches;
  for (const auto& [n, size] : vormdoc::ProgramLibraries().pipe_sizes) {
    if (n == LibNominal()) continue;  // the job holds a copy of that one
    for (const auto& [sch, record] : size.schedules)
      if (schedule.empty() && Doc().FindLibraryPipeSize(inches, n, sch) && inches.units == 0) nominal = n, schedule = sch;
    if (!schedule.empty()) break;
  }
  ASSERT_FALSE(schedule.empty());
  ASSERT_TRUE(Doc().FindLibraryPipeSize(inches, nominal, schedule));
  for (const char* unit : {"mm", "in"}) {
    SCOPED_TRACE(unit);
    vormdoc::TCurrentState st;
    Doc().GetCurrentState(st);
    st.units[vormdoc::kUnitDiameterThickness] = unit;
    Doc().SetCurrentState(st);
    CPipesDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    auto item = dlg.FindScheduleItem(nominal, schedule);
    ASSERT_NE(item, nullptr);
    dlg.TreeCtrl()->SelectItem(item);
    const bool mm = std::string(unit) == "mm";
    EXPECT_EQ(dlg.GetText(CPipesDlg::kWallLabel), mm ? "Wall thickness (mm):" : "Wall thickness (in):");
    double diameter = 0, wall = 0;
    ASSERT_TRUE(dlg.FloatEdit(CPipesDlg::kDiameter)->GetValue(diameter, false));
    ASSERT_TRUE(dlg.FloatEdit(CPipesDlg::kWall)->GetValue(wall, false));
    EXPECT_NEAR(diameter, inches.diameter * (mm ? 25.4 : 1.0), 1e-3);
    EXPECT_NEAR(wall, inches.wall * (mm ? 25.4 : 1.0), 1e-3);
    EXPECT_EQ(dlg.IsChecked(CPipesDlg::kMillimetres), mm);
  }
}

TEST_F(Pipes, WithoutJobOnlyTheLibrary) {
  job_open = false;
  CPipesDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  for (const auto& n : Nominals(dlg)) EXPECT_NE(n.second, 3);
  EXPECT_EQ(dlg.GetText(CPipesDlg::kAdd), "Add");
  EXPECT_FALSE(dlg.Button(CPipesDlg::kAdd)->isEnabled());
  EXPECT_FALSE(dlg.Button(CPipesDlg::kToFile)->isEnabled());
}

TEST_F(Pipes, PromotingACopyOfALibrarySizeIsRefusedAndANewOneAppended) {
  const auto before = std::filesystem::exists(File("usrpip.dat")) ? std::filesystem::file_size(File("usrpip.dat")) : 0;
  CPipesDlg dlg(nullptr, LibNominal(), LibSchedule(), true);
  dt::ShowDialog(dlg);
  ASSERT_TRUE(dt::Click(dlg, CPipesDlg::kSystem));
  EXPECT_EQ(Shown().back(), Msg(178));
  dlg.TreeCtrl()->SelectItem(dlg.FindScheduleItem("ZZ99", "S1"));
  ASSERT_TRUE(dt::Click(dlg, CPipesDlg::kSystem));
  EXPECT_EQ(passwords, 1);
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(File("usrpip.dat")), before + libfiles::kPipeRecordSize);
  CPipeSize back;
  EXPECT_TRUE(Doc().FindLibraryPipeSize(back, "ZZ99", "S1"));
}

TEST_F(Pipes, ApplyChecksInOrderAndStoresOneUndoStep) {
  CPipesDlg dlg(nullptr, "ZZ99", "", true);
  dt::ShowDialog(dlg);
  ASSERT_EQ(CPipesDlg::Record(dlg.SelectedItem()).kind, 3);
  EXPECT_FALSE(dlg.UnsavedEdits());
  dlg.SetText(CPipesDlg::kDiameter, "0");
  EXPECT_TRUE(dlg.UnsavedEdits());
  ASSERT_TRUE(dt::Click(dlg, CPipesDlg::kApplyNominal));
  EXPECT_EQ(Shown().back(), Msg(194));
  dlg.SetText(CPipesDlg::kDiameter, "60");
  dlg.SetText(CPipesDlg::kLongRadius, "-1");
  dt::Click(dlg, CPipesDlg::kApplyNominal);
  EXPECT_EQ(Shown().back(), Msg(195));
  dlg.SetText(CPipesDlg::kLongRadius, "90");
  dt::Click(dlg, CPipesDlg::kApplyNominal);
  EXPECT_EQ(GetLastUndoText(), "edit pipe size");
  CPipeSize p;
  ASSERT_TRUE(Doc().FindNominalSize(p, "ZZ99", true));
  EXPECT_DOUBLE_EQ(p.diameter, 60.0);
  EXPECT_DOUBLE_EQ(p.long_radius, 90.0);
  EXPECT_FALSE(dlg.UnsavedEdits());
}

TEST_F(Pipes, ChangedWallAsksBeforeTheSelectionMoves) {
  CPipesDlg dlg(nullptr, "ZZ99", "S1", true);
  dt::ShowDialog(dlg);
  dlg.SetText(CPipesDlg::kWall, "3");
  env.ui.QueueAnswer(2);
  EXPECT_FALSE(dlg.TreeCtrl()->SelectItem(dlg.RootItem()));
  EXPECT_EQ(Shown().back(), "You have changed data for pipes size ZZ99/S1.");
  EXPECT_EQ(dlg.GetText(CPipesDlg::kWall), "3");
  env.ui.QueueAnswer(6);
  EXPECT_TRUE(dlg.TreeCtrl()->SelectItem(dlg.RootItem()));
  CPipeSize p;
  ASSERT_TRUE(Doc().FindJobPipeSize(p, "ZZ99", "S1"));
  EXPECT_DOUBLE_EQ(p.wall, 3.0);
}

TEST_F(Pipes, NewNominalStandsAfterItsLibraryNamesakeAndNewScheduleJoinsIt) {
  Doc().RemoveJobNominalSize(LibNominal());
  CPipesDlg dlg(nullptr, "", "", true);
  dt::ShowDialog(dlg);
  {
    CNewNominalDlg add(&dlg);
    dt::ShowDialog(add);
    dt::Type(add, CNewNominalDlg::kNominal, "ZZ99");
    dt::Click(add, uilib::kIdOk);
    EXPECT_EQ(Shown().back(), Msg(193));
    add.SetText(CNewNominalDlg::kNominal, LibNominal());
    dt::Click(add, CNewNominalDlg::kInches);
    dt::Click(add, CNewNominalDlg::kInner);
    EXPECT_EQ(add.GetText(CNewNominalDlg::kDiameterLabel), "Inner diameter (in):");
    for (int id : {CNewNominalDlg::kDiameter, CNewNominalDlg::kLongRadius, CNewNominalDlg::kShortRadius})
      dt::Type(add, id, "5");
    dt::Click(add, uilib::kIdOk);
    EXPECT_EQ(add.ResultCode(), uilib::kIdOk);
  }
  const auto n = Nominals(dlg);
  EXPECT_EQ(n[0].first, LibNominal());
  EXPECT_EQ(n[1], (std::pair<std::string, int>{LibNominal(), 3}));
  EXPECT_EQ(CPipesDlg::Record(dlg.SelectedItem()).kind, 3);
  EXPECT_EQ(dlg.GetText(CPipesDlg::kAdd), "Add Local Schedule");
  {
    CNewScheduleDlg add(&dlg, LibNominal(), true);
    dt::ShowDialog(add);
    EXPECT_EQ(add.GetText(CNewScheduleDlg::kWallLabel), "Wall thickness (in):");
    dt::Type(add, CNewScheduleDlg::kSchedule, "X1");
    dt::Click(add, uilib::kIdOk);
    EXPECT_EQ(Shown().back(), Msg(205));
    dt::Type(add, CNewScheduleDlg::kWall, "0");
    dt::Click(add, uilib::kIdOk);
    EXPECT_EQ(add.ResultCode(), uilib::kIdOk);
  }
  CPipeSize p;
  ASSERT_TRUE(Doc().FindJobPipeSize(p, LibNominal(), "X1"));
  EXPECT_EQ(p.od_flag, 0);
  EXPECT_EQ(CPipesDlg::Record(dlg.SelectedItem()).kind, 6);
}

TEST_F(Pipes, DeleteCancelledStillRecordsTheUndoStepAndCloseHandsBack) {
  CPipesDlg dlg(nullptr, "ZZ99", "S1", true);
  dt::ShowDialog(dlg);
  env.ui.QueueAnswer(2);
  ASSERT_TRUE(dt::Click(dlg, CPipesDlg::kDelete));
  EXPECT_EQ(GetLastUndoText(), "delete pipe size");
  CPipeSize p;
  EXPECT_TRUE(Doc().FindJobPipeSize(p, "ZZ99", "S1"));
  dlg.TreeCtrl()->SelectItem(dlg.FindNominalItem("ZZ99"));
  ASSERT_TRUE(dt::Click(dlg, CPipesDlg::kClose));
  EXPECT_EQ(dlg.ResultCode(), CPipesDlg::kClose);
  EXPECT_EQ(dlg.Nominal(), "ROOT");
  EXPECT_EQ(dlg.Schedule(), "ZZ99");
}
