#include <QListWidget>

#include "fitting_dlg_fixture.hpp"
#include "fittingdlgs/point_load_dialogs.hpp"
#include "uiwidgets/controls.hpp"

using namespace fittingdlgs;
using namespace fittingdlgs_test;

namespace {

class PointLoads : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Branch(2, "A", "B", -1, 0.0, 0.0, &points);
    Doc().AddLoadcase(CLoadcase("SUS", 1, 0, 0));
    Doc().AddLoadcase(CLoadcase("TH", 4, 0, 0));
    SetUnitText(Doc(), kUnitPointForce, "lb");
    SetUnitText(Doc(), kUnitAnchorDisplacement, "mm");
  }
  std::vector<int> points;
};

}  // namespace

TEST_F(PointLoads, PointForceInPoundsAsksForAPFLabel) {
  SetCurrent(points[1], 0);  // no label
  CPointForceDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Point force");
  EXPECT_EQ(dlg.GetText(CBase78Dlg::kHeading), "Point forces(lb), moments (lbft):");
  ASSERT_EQ(dlg.Grid()->GetRowCount(), 2);
  EXPECT_EQ(dlg.Grid()->GetColumnHeading(3), "Mx");
  dlg.Grid()->SetCellText(1, 0, "-250", false);
  dlg.Grid()->SetCellText(2, 1, "x", false);  // not a number: not given
  std::string proposed;
  WhenModal(40, [&](uilib::CTableDialog& d) {
    proposed = d.GetText(401);
    d.SendCommand(uilib::kIdOk);
  });
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(proposed, "PF1");
  const int label = Doc().FindLabelAtPoint(points[1]);
  TBranchEndLabel l;
  ASSERT_TRUE(Doc().GetLabel(label, l));
  EXPECT_EQ(l.name.str(), "PF1");
  CPointForce f;
  ASSERT_TRUE(Doc().GetPointForce(l.point_force, f));
  EXPECT_DOUBLE_EQ(f.values[0][1], -250.0);
  EXPECT_TRUE(libfiles::IsUnset(f.values[1][2]));
  EXPECT_TRUE(libfiles::IsUnset(f.values[2][0]));  // rows beyond the loadcases
  EXPECT_EQ(GetLastUndoText(), "edit point force");
}

TEST_F(PointLoads, EveryOKAppendsAndCancellingTheLabelStoresNothing) {
  SetCurrent(points[0], 0);  // label A
  SetUnitText(Doc(), kUnitPointForce, "kN");
  for (int i = 0; i < 2; ++i) {
    CAnchorDispDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Nozzle/Anchor displacement: A");
    EXPECT_EQ(dlg.GetText(CBase78Dlg::kHeading), "Nozzle/anchor displacements (mm), rotations (degrees):");
    EXPECT_EQ(dlg.Grid()->GetCellText(0, 0), i == 0 ? "" : "12.5");
    dlg.Grid()->SetCellText(0, 0, "12.5", false);
    dlg.SendCommand(uilib::kIdOk);
  }
  EXPECT_EQ(editops::GetLabelByName("A").anchor_disp, 1);
  EXPECT_EQ(GetLastUndoText(), "edit nozzle/anchor displacement");
  CPointForceDlg kn(nullptr);
  dt::ShowDialog(kn);
  EXPECT_EQ(kn.GetText(CBase78Dlg::kHeading), "Point forces(kN), moments (kNm):");
  SetCurrent(points[1], 0);
  ClearUndoList();
  CPointForceDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  WhenModal(40, [](uilib::CTableDialog& d) { d.SendCommand(uilib::kIdCancel); });
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
  EXPECT_EQ(GetUndoCount(), 0);
  EXPECT_EQ(Doc().FindLabelAtPoint(points[1]), -1);
}

TEST_F(PointLoads, AxialColdPullChecks) {
  SetCurrent(points[1], 0);
  CColdPullDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(CColdPullDlg::kAxial));
  EXPECT_TRUE(dlg.IsChecked(CColdPullDlg::kPull));
  EXPECT_EQ(dlg.GetText(CColdPullDlg::kMagnitudeLabel), "Magnitude (mm):");
  EXPECT_EQ(dlg.GetText(CColdPullDlg::kAppliesTo), "Applies to projection in direction of A");
  dlg.SendCommand(uilib::kIdOk);  // empty magnitude first
  dlg.FloatEdit(CColdPullDlg::kMagnitude)->setText("12");
  dlg.SendCommand(uilib::kIdOk);  // no loadcase
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(1), Msg(2)}));
  EXPECT_EQ(Msg(2), "Please select some loadcases.");
  dlg.List(CColdPullDlg::kLoadcases)->item(1)->setCheckState(Qt::Checked);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  TVormPoint p;
  Doc().GetPoint(points[1], p);
  CColdPull cp;
  ASSERT_TRUE(Doc().GetColdPull(p.cold_pull, cp));
  EXPECT_EQ(cp.axial, 1);
  EXPECT_DOUBLE_EQ(cp.magnitude, 12.0);
  EXPECT_EQ(cp.applied[0], 0);
  EXPECT_EQ(cp.applied[1], 1);
  EXPECT_EQ(GetLastUndoText(), "add cold pull");
}

TEST_F(PointLoads, GeneralColdPullKeepsItsReversalWhenEdited) {
  SetCurrent(points[1], 0);
  CColdPull cp;
  cp.axial = 0;
  cp.reversed = 1;
  cp.dx[0] = 12.5;
  TVormPoint p;
  Doc().GetPoint(points[1], p);
  p.cold_pull = Doc().AddColdPull(cp);
  Doc().SetPoint(points[1], p);
  CColdPullDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(CColdPullDlg::kGeneral));
  EXPECT_EQ(dlg.Grid()->GetCellText(0, 0), "12.5");
  EXPECT_EQ(dlg.GetText(CColdPullDlg::kAppliesTo), "Applies to projection in direction of B");
  dlg.Grid()->SetCellText(0, 0, "", false);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(3)}));
  dlg.Grid()->SetCellText(2, 1, "-4", false);
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  CColdPull stored;
  ASSERT_TRUE(Doc().GetColdPull(p.cold_pull, stored));
  EXPECT_EQ(stored.reversed, 1);
  EXPECT_DOUBLE_EQ(stored.dz[1], -4.0);
  EXPECT_TRUE(libfiles::IsUnset(stored.dx[0]));
  EXPECT_EQ(GetLastUndoText(), "edit cold pull");
}

TEST_F(PointLoads, NoColdPullAtABend) {
  // An ell: A - p1 then up.
  const int corner = points[1];
  const int up = Point(100, 100);
  Pipe(corner, up, 0);
  TPipe second;
  Doc().GetPipe(1, second);
  Doc().Pipes().Remove(1);
  Doc().DetachPipeFromPoint(1, corner);
  SetCurrent(corner, 0);
  QWidget frame;
  EXPECT_FALSE(RunColdPull(&frame));
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(149)}));
}

TEST_F(PointLoads, TheTypeButtonsSwapTheSections) {
  SetCurrent(points[1], 0);
  CColdPullDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsShown(CColdPullDlg::kMagnitude));
  EXPECT_FALSE(dlg.IsShown(CColdPullDlg::kGrid));
  ASSERT_TRUE(dt::Click(dlg, CColdPullDlg::kGeneral));
  EXPECT_FALSE(dlg.IsShown(CColdPullDlg::kMagnitude));
  EXPECT_TRUE(dlg.IsShown(CColdPullDlg::kGrid));
  EXPECT_EQ(dlg.GetText(CColdPullDlg::kGeneralLabel), "Displacement from normal to cold-pulled (mm):");
}
