#include <QTreeWidget>

#include "dlg_fixture.hpp"
#include "vormgroups/move_to_branch_dlg.hpp"

namespace {

using vormgroups::CMoveToBranchDlg;
using namespace vormdoc;
namespace dt = uilib::dlgtest;

class MoveToBranchTest : public modeldlgs_test::DialogTest {
 protected:
  // Three branches numbered 12, 3 and 7 in slot order; the second starts without a label.
  void SetUp() override {
    DialogTest::SetUp();
    for (auto [number, start, y] : {std::tuple{12, "A", 0.0}, {3, "", 500.0}, {7, "C", 1000.0}}) {
      const int b = Branch(2, start, std::string(start) + "E", -1, 0, y, number == 3 ? &chain3 : nullptr);
      CBranch r;
      Doc().GetBranch(b, r);
      r.number = number;
      Doc().Branches().Set(b, r);
    }
  }
  std::vector<int> chain3;
};

TEST_F(MoveToBranchTest, ListsByNumberAndMovesToTheChosenStart) {
  CMoveToBranchDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  auto* list = dlg.Item<QTreeWidget>(CMoveToBranchDlg::kList);
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "3");
  EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "Undefined");
  EXPECT_EQ(list->topLevelItem(2)->text(0).toStdString(), "12");
  EXPECT_FALSE(dlg.Control(uilib::kIdOk)->isEnabled());
  dt::Type(dlg, CMoveToBranchDlg::kNumber, "7");
  EXPECT_TRUE(dlg.Control(uilib::kIdOk)->isEnabled());
  EXPECT_EQ(list->selectedItems().front()->text(0).toStdString(), "7");
  dt::Type(dlg, CMoveToBranchDlg::kNumber, "8", true);
  EXPECT_FALSE(dlg.Control(uilib::kIdOk)->isEnabled());
  emit list->itemDoubleClicked(list->topLevelItem(0), 0);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  TCurrentState s;
  Doc().GetCurrentState(s);
  EXPECT_EQ(s.point, chain3[0]);
}

}  // namespace
