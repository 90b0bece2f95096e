/*
 * Tests the transfer and rotation dialogs with the whole model standing in for a group. An OK with
 * missing input shows a message and leaves the dialog open. For a transfer, the tests read the
 * offset and the nozzle flag from the dialog, while an accepted rotation has already moved the
 * document's points and recorded an undo step.
 */
#include <QListWidget>

#include "dlg_fixture.hpp"
#include "vormdoc/undo.hpp"
#include "vormgroups/group_dialogs.hpp"

namespace {

using vormgroups::CRotateGroupDlg;
using vormgroups::TGroupTransferDlg;
using namespace vormdoc;
namespace dt = uilib::dlgtest;

class GroupDialogTest : public modeldlgs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Doc().SetWholeModel(true);
  }
};

TEST_F(GroupDialogTest, TransferTakesMissingOffsetsAsZero) {
  Branch(1, "A", "B");
  TGroupTransferDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Transfer Group (Entire system)");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(130));
  EXPECT_EQ(dlg.ResultCode(), 0);
  dt::Type(dlg, TGroupTransferDlg::kY, "250");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(dlg.offset, (std::array<double, 3>{0, 250, 0}));
  EXPECT_FALSE(dlg.move_nozzles);  // no nozzle, no question
}

TEST_F(GroupDialogTest, TransferAsksWhetherNozzlesMove) {
  std::vector<int> points;
  // The start point is left without a label so that the test can put its own label with a nozzle
  // record there.
  Branch(1, "", "B", -1, 0, 0, &points);
  TBranchEndLabel l;
  l.point = points[0];
  l.name = "N1";
  l.nozzle = Doc().AddNozzle(TNozzle{});
  Doc().AddLabel(l);
  // The answer has to be queued before OK, because the question comes up while that command runs.
  env.ui.QueueAnswer(7);  // No
  TGroupTransferDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SetText(TGroupTransferDlg::kX, "5");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), "This group contains nozzles. Do you wish to move them ?");
  EXPECT_FALSE(dlg.move_nozzles);
}

TEST_F(GroupDialogTest, RotationTurnsThePartAboutTheCentreLabel) {
  std::vector<int> points;
  Branch(1, "A", "B", -1, 0, 0, &points);
  CRotateGroupDlg dlg(nullptr, Doc().FindLabel("A"));
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Rotate Group (Entire system)");
  dlg.List(CRotateGroupDlg::kDirections)->setCurrentRow(4);
  // The three fields read 0, -1 and 0, so the fifth row of the list is the direction -Y.
  EXPECT_EQ(dlg.GetText(CRotateGroupDlg::kX) + dlg.GetText(CRotateGroupDlg::kY) + dlg.GetText(CRotateGroupDlg::kZ), "0-10");
  // An empty direction component is refused, unlike a missing transfer offset, which counts as
  // zero.
  dlg.SetText(CRotateGroupDlg::kZ, "");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(165));
  dlg.SetText(CRotateGroupDlg::kX, "0");
  dlg.SetText(CRotateGroupDlg::kY, "0");
  // The direction need not have unit length: (0, 0, 2) still turns the point by exactly the given
  // angle.
  dlg.SetText(CRotateGroupDlg::kZ, "2");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(166));
  // Both refused attempts came before any change, so there is nothing to undo yet.
  EXPECT_EQ(GetUndoCount(), 0);
  dlg.SetText(CRotateGroupDlg::kAngle, "90");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(GetLastUndoText(), "rotate substructure");
  // A quarter turn anti-clockwise looking along +Z about A at the origin: (100, 0, 0) to (0, 100, 0).
  TVormPoint p;
  ASSERT_TRUE(Doc().GetPoint(points[1], p));
  EXPECT_NEAR(p.x, 0.0, 1e-9);
  EXPECT_NEAR(p.y, 100.0, 1e-9);
  EXPECT_NEAR(p.z, 0.0, 1e-9);
}

}  // namespace
