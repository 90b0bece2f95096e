// The families' dialogs offscreen: the stress dialog's items and their combinations, the table
// set-up dialog's disabled rows and option, the dialog of check lists, and the installed hooks
// run modally with a scripted OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "oxel/families/en13480.hpp"
#include "oxel/families/family_dialogs.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;

struct FamilyDialogs : ::testing::Test {
  uilib::dlgtest::DialogTestEnv env;
  void TearDown() override {
    oxfam::SetCheckListsDialog({});
    oxfam::SetStressDialog({});
    oxfam::SetTableDialog({});
    oxfam::SetRangingDialog({});
    oxfam::SetStaticsDialog({});
  }
  static std::vector<int> States(const oxfw::CCheckList& l) {
    std::vector<int> s;
    for (int i = 0; i < l.count(); ++i) s.push_back(l.GetCheck(i));
    return s;
  }
  // Clicks OK (or Cancel) of the modal dialog that the next step opens.
  static void AnswerNextDialog(int button) {
    QTimer::singleShot(0, [button] {
      if (auto* dlg = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) dlg->SendCommand(button);
    });
  }
};

struct Params : oxfw::CStressParams {
  bool Configure() override { return false; }
  void GetDefaultColumns(std::vector<int>& columns) override { columns = {0}; }
};

// Item 0 stands for combination 1 (combination 0 has no name): unticking it leaves combination 0
// as it was.
TEST_F(FamilyDialogs, StressDialogMapsItemsToCombinations) {
  Params p;
  p.SetCaseSelected(0, false);
  oxfam::StressDialogSpec spec{"ASME III Class 1 Equation 9 Stresses", {"SECOND"}, {"Run Moment", "Branch Moment"}, {1}};
  oxfam::CFamilyStressDlg dlg(p, spec);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "ASME III Class 1 Equation 9 Stresses");
  EXPECT_EQ(States(*dlg.CheckList(1001)), std::vector<int>{1});
  EXPECT_EQ(dlg.CheckList(1002)->count(), 2);
  dlg.CheckList(1001)->SetCheck(0, 0);
  dlg.CheckList(1002)->SetCheck(1, 1);
  Click(dlg, 1007);  // show details off
  Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_FALSE(p.IsCaseSelected(1));
  EXPECT_FALSE(p.IsCaseSelected(0));  // as it was
  EXPECT_TRUE(p.IsCaseSelected(2));
  EXPECT_TRUE(p.IsColumnSelected(1));
  EXPECT_FALSE(p.showFullDetails);
}

TEST_F(FamilyDialogs, TableDialogGreysDisabledRowsAndKeepsTheOption) {
  oxfam::CStressTable table(oxfam::EN13480Family());
  table.searchField = 1;
  bool option = true;
  oxfam::TableDialogSpec spec;
  spec.title = "BS806 Stress High Table";
  spec.categories = {"BS806 Results"};
  spec.searchFields = {"In-plane Moment", "Stress Ratio"};
  spec.options = {"Show Combination Details"};
  spec.option = &option;
  spec.caseNames = {"SUS", "HOT", "%NULL%"};
  spec.caseEnabled = {true, false, false};
  oxfam::CFamilyTableDlg dlg(table, spec);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "BS806 Stress High Table");
  EXPECT_EQ(States(*dlg.CheckList(1019)), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(States(*dlg.CheckList(1018)), (std::vector<int>{0, 0, 1}));
  Click(dlg, 1003);  // All: the greyed rows stay
  EXPECT_EQ(States(*dlg.CheckList(1019)), (std::vector<int>{1, 2, 2}));
  dlg.CheckList(1018)->SetCheck(2, 0);
  Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_FALSE(option);
  EXPECT_TRUE(table.caseFlags[0]);
  EXPECT_FALSE(table.caseFlags[1]);
  EXPECT_FALSE(table.caseFlags[2]);
}

TEST_F(FamilyDialogs, CheckListsDialog) {
  std::vector<oxfam::CheckList> lists(3);
  lists[0] = {"Combinations:", {"Combination 1", "Combination 2"}, {true, false}, {}};
  lists[1] = {"Columns:", {"Angle/Mitre Number"}, {false}, {}};
  lists[2] = {"Equations (sigma):", {"1: Sustained", "2: Sust + Occasional", "%NULL%"}, {true, true, false},
              {true, true, false}};
  oxfam::CCheckListsDlg dlg("BS EN 13480 Stress Results", lists);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.TemplateId(), 189);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "BS EN 13480 Stress Results");
  EXPECT_EQ(States(*dlg.CheckList(oxfam::CCheckListsDlg::ListId(2))), (std::vector<int>{1, 1, 2}));
  Click(dlg, oxfam::CCheckListsDlg::ListId(0) + 1);  // All combinations
  Click(dlg, oxfam::CCheckListsDlg::ListId(2) + 2);  // no equation
  Click(dlg, oxfam::CCheckListsDlg::ListId(2) + 1);  // all equations: the greyed one stays
  Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(lists[0].marks, (std::vector<bool>{true, true}));
  EXPECT_EQ(lists[1].marks, std::vector<bool>{false});
  EXPECT_EQ(lists[2].marks, (std::vector<bool>{true, true, false}));
}

// The installed hooks run their dialogs modally: OK confirms, Cancel changes nothing.
TEST_F(FamilyDialogs, InstalledHooksRunModally) {
  oxfam::InstallFamilyDialogs();
  std::vector<oxfam::CheckList> lists(2);
  lists[0] = {"Loadcases:", {"SUS"}, {false}, {}};
  lists[1] = {"Columns:", {"fp"}, {true}, {}};
  AnswerNextDialog(uilib::kIdOk);
  EXPECT_TRUE(oxfam::RunCheckListsDialog("BS806 Stress Results", lists));
  AnswerNextDialog(uilib::kIdCancel);
  EXPECT_FALSE(oxfam::RunCheckListsDialog("BS806 Stress Results", lists));
  // A family's parameters through the stress hook: OK stores the dialog's state.
  oxfam::CStressFamilyParams b313(oxfam::B313Family());
  b313.showFullDetails = false;
  AnswerNextDialog(uilib::kIdOk);
  EXPECT_TRUE(b313.Configure());
  EXPECT_FALSE(b313.showFullDetails);
  AnswerNextDialog(uilib::kIdCancel);
  EXPECT_FALSE(b313.Configure());
  // The table hook.
  oxfam::CStressTable table(oxfam::B313Family());
  AnswerNextDialog(uilib::kIdOk);
  EXPECT_TRUE(table.Configure());
  EXPECT_EQ(table.searchField, 9);
}

}  // namespace
