#include "code_fixture.hpp"
#include "codedlg/bs7159_dlg.hpp"
#include "codedlg/entry_points.hpp"

using namespace codedlg;
using namespace codedlg_test;

class BS7159 : public CodeTest {};

TEST_F(BS7159, OpensOnYesAndOkStoresOneConfirmed) {
  SetCode(6, 1989);
  EXPECT_EQ(CodeComplianceDialogId(6, editops::GetDesignCodeEdition()), 53);
  TBS7159Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "BS7159 Pressure Effect");
  EXPECT_TRUE(dlg.IsChecked(TBS7159Dlg::kYes));
  EXPECT_FALSE(dlg.IsChecked(TBS7159Dlg::kNo));
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(Doc().CodeData()[0], 1);
  EXPECT_TRUE(Doc().IsCodeDataConfirmed());
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
}

TEST_F(BS7159, NoIsKeptAndCancelChangesNothing) {
  SetCode(6, 1989);
  {
    TBS7159Dlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dt::Click(dlg, TBS7159Dlg::kNo);
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_EQ(Doc().CodeData()[0], 0);
  }
  TBS7159Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(TBS7159Dlg::kNo));
  dt::Click(dlg, TBS7159Dlg::kYes);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
  EXPECT_EQ(Doc().CodeData()[0], 0);
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
}

TEST_F(BS7159, DataOfAnotherCodeIsNotRead) {
  const unsigned char zero[4] = {0, 0, 0, 0};
  Doc().SetCodeData(2, 7, zero, sizeof zero, true);  // B31.3 data
  SetCode(6, 1989);
  TBS7159Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(TBS7159Dlg::kYes));
}
