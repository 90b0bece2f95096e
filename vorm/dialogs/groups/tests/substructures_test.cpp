#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTabBar>
#include <QTimer>
#include <functional>

#include "dlg_fixture.hpp"
#include "vormdoc/undo.hpp"
#include "vormgroups/entry_points.hpp"
#include "vormgroups/select_dialogs.hpp"
#include "vormgroups/substructures_dlg.hpp"

namespace {

using namespace vormgroups;
using namespace vormdoc;
namespace dt = uilib::dlgtest;

// Acts on the next modal dialog once its loop runs.
void WhenModalOpens(std::function<void(uilib::CTableDialog&)> act) {
  QTimer::singleShot(0, [act] {
    if (auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) act(*d);
  });
}

class SubstructuresTest : public modeldlgs_test::DialogTest {
 protected:
  void TearDown() override {
    FrameHooks() = {};
    FixedWorkingList().clear();
    SetAdaptingPageFactory({});
    DialogTest::TearDown();
  }
  int Group(const std::string& name, std::vector<std::int32_t> members) {
    TGroup g;
    g.name = name;
    g.members = std::move(members);
    return Doc().AddGroup(g);
  }
  std::vector<std::string> GroupNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Doc().GetGroupCount(); ++i)
      if (TGroup g; Doc().GetGroup(i, g) && !g.deleted) names.push_back(g.name.str());
    return names;
  }
  static std::vector<std::string> Rows(QListWidget* list) {
    std::vector<std::string> rows;
    for (int r = 0; r < list->count(); ++r) rows.push_back(list->item(r)->text().toStdString());
    return rows;
  }
  static std::vector<int> Checked(QListWidget* list) {
    std::vector<int> rows;
    for (int r = 0; r < list->count(); ++r)
      if (list->item(r)->checkState() == Qt::Checked) rows.push_back(r);
    return rows;
  }
};

TEST_F(SubstructuresTest, OkDropsEmptyEntriesAndStoresByName) {
  std::vector<int> p;
  Branch(1, "A", "B", -1, 0, 0, &p);
  Branch(1, "", "C", p.back());
  Group("Zeta", {0});
  Group("Alpha", {1});
  TSubstructuresDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(Rows(dlg.List(TSubstructuresDlg::kList)), (std::vector<std::string>{"Alpha", "Zeta"}));
  dlg.SendCommand(TSubstructuresDlg::kNew);  // an entry without branches
  EXPECT_EQ(dlg.List(TSubstructuresDlg::kList)->currentItem()->text().toStdString(), "Fixed substructure 1");
  EXPECT_TRUE(dlg.IsShown(TSubstructuresDlg::kFixedPageSlot));
  dlg.Tabs()->setCurrentIndex(1);
  dlg.SendCommand(TSubstructuresDlg::kNew);  // an adapting entry without a data item
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(GetLastUndoText(), "change substructure definitions");
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Alpha", "Zeta"}));
  EXPECT_EQ(Doc().Substructures().CountInUse(), 0);
  // The new adapting entry was selected: no substructure became current.
  EXPECT_EQ(Doc().CurrentGroup(), -1);
  EXPECT_EQ(Doc().CurrentSubstructure(), -1);
}

TEST_F(SubstructuresTest, SevenDisjointGroupsAreNamedSixAndOneMore) {
  // Eight separate one-pipe branches; each group holds two that do not meet.
  for (int i = 0; i < 8; ++i) Branch(1, "S" + std::to_string(i), "E" + std::to_string(i), -1, 0, 1000.0 * i);
  for (int k = 1; k <= 7; ++k) Group("G" + std::to_string(k), {0, k});
  TSubstructuresDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(),
            "These substructures are disjointed (made up of disconnected systems) and so if selected, only limited "
            "substructure commands will be allowed:\n\nG1\nG2\nG3\nG4\nG5\nG6\n...and 1 more");
  EXPECT_EQ(GroupNames().size(), 7u);  // stored all the same
}

TEST_F(SubstructuresTest, NewTakesTheLowestFreeNumberAndDeleteMovesTheSelection) {
  Branch(1, "A", "B");
  Group("Fixed substructure 1", {0});
  Group("Fixed substructure 3", {0});
  TSubstructuresDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SendCommand(TSubstructuresDlg::kNew);
  QListWidget* list = dlg.List(TSubstructuresDlg::kList);
  EXPECT_EQ(list->item(2)->text().toStdString(), "Fixed substructure 2");
  EXPECT_EQ(list->currentRow(), 2);
  // Deleting the last entry selects the one before; deleting them all shows no page.
  dlg.SendCommand(TSubstructuresDlg::kDelete);
  EXPECT_EQ(list->currentRow(), 1);
  dlg.SendCommand(TSubstructuresDlg::kDelete);
  dlg.SendCommand(TSubstructuresDlg::kDelete);
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(dlg.IsShown(TSubstructuresDlg::kFixedPageSlot));
  dlg.SendCommand(TSubstructuresDlg::kDelete);
  EXPECT_EQ(Shown().back(), Msg(92));
}

TEST_F(SubstructuresTest, TheAdaptingTabShowsTheAdaptingPageForANewEntry) {
  Branch(1, "A", "B");
  InstallAdaptingPage();
  {
    TSubstructuresDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.ShowTab(false);
    dlg.SendCommand(TSubstructuresDlg::kNew);
    EXPECT_TRUE(dlg.IsShown(TSubstructuresDlg::kAdaptingPageSlot));
    EXPECT_GE(dlg.AdaptingWorkingList().size(), 2u);
  }  // the page goes with the dialog, once
  TSubstructuresDlg again(nullptr);
  dt::ShowDialog(again);
  again.ShowTab(false);
  EXPECT_FALSE(again.IsShown(TSubstructuresDlg::kFixedPageSlot));
}

TEST_F(SubstructuresTest, EntireSystemCannotBeDeletedAndOkSetsOnlyItsFlag) {
  Branch(1, "A", "B");
  Doc().SetWholeModel(true);
  TSubstructuresDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Tabs()->currentIndex(), 1);
  EXPECT_EQ(dlg.List(TSubstructuresDlg::kList)->currentRow(), 0);
  EXPECT_FALSE(dlg.Button(TSubstructuresDlg::kDelete)->isEnabled());
  dlg.SendCommand(TSubstructuresDlg::kDelete);  // nothing happens
  EXPECT_EQ(dlg.List(TSubstructuresDlg::kList)->count(), 1);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_TRUE(Doc().WholeModel());
  EXPECT_EQ(Doc().CurrentGroup(), -1);
}

TEST_F(SubstructuresTest, OffLeavesNoSubstructureCurrent) {
  Branch(1, "A", "B");
  Doc().SetCurrentGroup(Group("G", {0}));
  TSubstructuresDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.List(TSubstructuresDlg::kList)->currentRow(), 0);
  dlg.SendCommand(TSubstructuresDlg::kOff);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(Doc().CurrentGroup(), -1);
  EXPECT_EQ(GroupNames(), std::vector<std::string>{"G"});
}

TEST_F(SubstructuresTest, PageListsBranchesByNumberAndRefusesNamesInUse) {
  std::vector<int> p;
  const int b0 = Branch(1, "A", "B", -1, 0, 0, &p);
  const int b1 = Branch(1, "", "C", p.back(), 0, 0, &p);
  const int b2 = Branch(1, "", "D", p.back());
  const int numbers[] = {10, 2, 7};
  for (int i : {b0, b1, b2}) {
    CBranch b;
    Doc().GetBranch(i, b);
    b.number = numbers[i];
    Doc().SetBranch(i, b);
  }
  Group("G1", {b2});
  Group("G2", {b0});
  TSubstructuresDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectEntry(0);
  TGroupDefineDlg& page = *dlg.FixedPage();
  QListWidget* rows = page.List(TGroupDefineDlg::kBranches);
  EXPECT_EQ(Rows(rows), (std::vector<std::string>{"   2 - B to C", "   7 - C to D", "  10 - A to B"}));
  EXPECT_EQ(Checked(rows), std::vector<int>{1});
  // Renaming to the name it has raises nothing; to another entry's name raises 124.
  page.SetText(TGroupDefineDlg::kName, "G1");
  EXPECT_TRUE(page.Apply(TGroupDefineDlg::kName));
  page.SetText(TGroupDefineDlg::kName, "G2");
  EXPECT_FALSE(page.Apply(TGroupDefineDlg::kName));
  EXPECT_EQ(Shown().back(), Msg(124));
  page.SetText(TGroupDefineDlg::kName, "ALL (Entire System)");
  EXPECT_FALSE(page.Apply(TGroupDefineDlg::kName));
  page.SetText(TGroupDefineDlg::kName, "");
  EXPECT_FALSE(page.Apply(TGroupDefineDlg::kName));
  EXPECT_EQ(Shown().back(), Msg(123));
  // A long name is cut to 39 characters; Select All checks every branch.
  page.SetText(TGroupDefineDlg::kName, std::string(45, 'x'));
  EXPECT_EQ(page.GetText(TGroupDefineDlg::kName).size(), 40u);
  page.SendCommand(TGroupDefineDlg::kSelectAll);
  EXPECT_EQ(FixedWorkingList()[0].name.str(), std::string(39, 'x'));
  EXPECT_EQ(FixedWorkingList()[0].members, (std::vector<std::int32_t>{b1, b2, b0}));
  EXPECT_EQ(dlg.List(TSubstructuresDlg::kList)->currentRow(), 0);
}

TEST_F(SubstructuresTest, IncludeAppendsOnlyNewMembersAndBetweenTakesThePath) {
  std::vector<int> p;
  const int b0 = Branch(1, "A", "B", -1, 0, 0, &p);
  const int b1 = Branch(1, "", "C", p.back(), 0, 0, &p);
  Branch(1, "", "D", p.back());
  Group("Job group", {b1, b0});
  Group("Mine", {b0});
  TSubstructuresDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectEntry(1);  // "Mine"
  TGroupDefineDlg& page = *dlg.FixedPage();
  WhenModalOpens([](uilib::CTableDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Select Group To Include");
    d.List(TSelectGroupDlg::kList)->setCurrentRow(0);
    d.SendCommand(uilib::kIdOk);
  });
  page.SendCommand(TGroupDefineDlg::kInclude);
  EXPECT_EQ(FixedWorkingList()[1].members, (std::vector<std::int32_t>{b0, b1}));
  // The same label twice: 126, members unchanged.
  WhenModalOpens([](uilib::CTableDialog& d) {
    d.Combo(CSelectBetweenDlg::kFirst)->setCurrentText("A");
    d.Combo(CSelectBetweenDlg::kSecond)->setCurrentText("A");
    d.SendCommand(uilib::kIdOk);
  });
  page.SendCommand(TGroupDefineDlg::kBetween);
  EXPECT_EQ(Shown().back(), Msg(126));
  EXPECT_EQ(FixedWorkingList()[1].members, (std::vector<std::int32_t>{b0, b1}));
  WhenModalOpens([](uilib::CTableDialog& d) {
    d.Combo(CSelectBetweenDlg::kFirst)->setCurrentText("B");
    d.Combo(CSelectBetweenDlg::kSecond)->setCurrentText("C");
    d.SendCommand(uilib::kIdOk);
  });
  page.SendCommand(TGroupDefineDlg::kBetween);
  EXPECT_EQ(FixedWorkingList()[1].members, (std::vector<std::int32_t>{b1}));
  EXPECT_EQ(FixedWorkingList()[1].name.str(), "Mine");
}

TEST_F(SubstructuresTest, SelectVisuallyEndsWithEightAndFinishedReopensWithThePicks) {
  std::vector<int> p;
  const int b0 = Branch(1, "A", "B", -1, 0, 0, &p);
  const int b1 = Branch(1, "", "C", p.back());
  Group("Picked", {b0});
  Doc().SetVisiblePartOnly(true);
  int posted = 0;
  QWidget* kept = nullptr;
  FrameHooks().post_define = [&] { ++posted; };
  FrameHooks().keep_window = [&](QWidget* w) { kept = w; };
  bool done_posted = false;
  FrameHooks().post_window_done = [&] { done_posted = true; };
  {
    TSubstructuresDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.SelectEntry(0);
    dlg.FixedPage()->SendCommand(TGroupDefineDlg::kVisually);
    EXPECT_EQ(dlg.ResultCode(), TSubstructuresDlg::kVisualPick);
  }
  ASSERT_NE(kept, nullptr);
  auto* window = dynamic_cast<TGroupFinishedDlg*>(kept);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "Visual Group Define");
  EXPECT_EQ(window->GetText(TGroupFinishedDlg::kName), "Picked");
  EXPECT_TRUE(editops::IsVisualGroupActive());
  EXPECT_FALSE(Doc().VisiblePartOnly());
  EXPECT_EQ(GetUndoCount(), 0);  // nothing stored
  // The views pick the second branch.
  editops::VisualGroupRecord().record.members.push_back(b1);
  EXPECT_EQ(editops::GetActiveBranches(), (std::vector<int>{b0, b1}));
  window->SendCommand(uilib::kIdOk);
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(done_posted);
  EXPECT_FALSE(window->isVisible());
  delete kept;  // the frame's handler of the posted message
  // Command 800 opens the dialog again: the working list takes the picks.
  TSubstructuresDlg again(nullptr);
  dt::ShowDialog(again);
  EXPECT_FALSE(editops::IsVisualGroupActive());
  EXPECT_EQ(again.List(TSubstructuresDlg::kList)->currentRow(), 0);
  EXPECT_EQ(Checked(again.FixedPage()->List(TGroupDefineDlg::kBranches)), (std::vector<int>{0, 1}));
  again.SendCommand(uilib::kIdOk);
  TGroup stored;
  ASSERT_TRUE(Doc().GetGroup(0, stored));
  EXPECT_EQ(stored.members, (std::vector<std::int32_t>{b0, b1}));
  EXPECT_EQ(Doc().CurrentGroup(), 0);
}

// ---- selection by data and lines

class SelectDataTest : public SubstructuresTest {
 protected:
  int PipeData(const std::string& nominal) {
    CPipeData d;
    d.nominal = nominal;
    return Doc().AddPipeData(d);
  }
};

TEST_F(SelectDataTest, ClosenessOfPressuresFollowsTheRelativeRule) {
  CLoadcase lc;
  lc.name = "Case 1";
  Doc().AddLoadcase(lc);
  const double pressures[] = {10.00001, 10.001, 0.0};
  for (double pr : pressures) {
    CLoadcaseData data;
    data.items[2][0] = static_cast<float>(pr);
    const int rec = Doc().AddLoadcaseData(data);
    const int b = Branch(1, "", "", -1, 0, pr * 1000);
    CBranch br;
    Doc().GetBranch(b, br);
    br.loadcase_data = rec;
    Doc().SetBranch(b, br);
  }
  bool partial = true;
  EXPECT_EQ(SelectBranchesByData(Doc(), 2, 0, {"10"}, partial), std::vector<int>{0});
  EXPECT_FALSE(partial);
  EXPECT_EQ(SelectBranchesByData(Doc(), 2, 0, {"0.000001"}, partial), std::vector<int>{2});
}

TEST_F(SelectDataTest, BranchWithPartlyMatchingPipesIsLeftOutWithOneWarning) {
  const int big = PipeData("200"), small = PipeData("100");
  // Branch 0: both pipes 200; branches 1 and 2: one 200 and one 100.
  for (int b = 0; b < 3; ++b) {
    const int a = Point(0, 1000.0 * b), m = Point(100, 1000.0 * b), e = Point(200, 1000.0 * b);
    Pipe(a, m, b, big);
    Pipe(m, e, b, b == 0 ? big : small);
    CBranch br;
    br.start = a;
    br.end = e;
    Doc().AddBranch(br);
  }
  CSelectDataDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(163));
  dlg.Combo(CSelectDataDlg::kField)->setCurrentIndex(0);  // "Nominal size"
  QListWidget* values = dlg.List(CSelectDataDlg::kValues);
  ASSERT_EQ(Rows(values), (std::vector<std::string>{"200", "100"}));
  values->item(0)->setCheckState(Qt::Checked);
  const std::size_t before = Shown().size();
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(dlg.result, std::vector<int>{0});
  ASSERT_EQ(Shown().size(), before + 1);
  EXPECT_EQ(Shown().back(), Msg(202));
}

TEST_F(SelectDataTest, LoadcaseItemsWantALoadcaseAndTypeChangeClearsTheField) {
  CLoadcase lc;
  lc.name = "Case 1";
  Doc().AddLoadcase(lc);
  Branch(1, "A", "B");
  CSelectDataDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsShown(CSelectDataDlg::kLoadcaseList));
  dlg.SetChecked(CSelectDataDlg::kLoadcase, true);
  dt::Click(dlg, CSelectDataDlg::kLoadcase);
  EXPECT_TRUE(dlg.IsShown(CSelectDataDlg::kLoadcaseList));
  EXPECT_EQ(dlg.Combo(CSelectDataDlg::kField)->itemText(0).toStdString(), "Expansion temperature");
  dlg.Combo(CSelectDataDlg::kField)->setCurrentIndex(2);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(167));
  dlg.SetChecked(CSelectDataDlg::kPipe, true);
  dt::Click(dlg, CSelectDataDlg::kPipe);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(163));
}

TEST_F(SubstructuresTest, LinesRunFromAFreeEndToATee) {
  // A - B - C - T in three branches, T a tee with two more branches to D and E.
  std::vector<int> p;
  const int b0 = Branch(1, "A", "B", -1, 0, 0, &p);
  const int b1 = Branch(1, "", "C", p.back(), 0, 0, &p);
  const int b2 = Branch(1, "", "T", p.back(), 0, 0, &p);
  const int tee = p.back();
  Branch(1, "", "D", tee);
  TVormPoint t;
  Doc().GetPoint(tee, t);
  const int e = Point(t.x, t.y + 100);
  Pipe(tee, e, Doc().GetBranchCount());
  Label(e, "E");
  CBranch br;
  br.start = tee;
  br.end = e;
  Doc().AddBranch(br);
  TGroup g;
  g.members = {b1};
  CLinesDlg dlg(nullptr, g);
  dt::ShowDialog(dlg);
  QListWidget* rows = dlg.List(CLinesDlg::kList);
  ASSERT_EQ(rows->count(), 3);
  EXPECT_EQ(dlg.LineTexts()[0], "1. A to T");
  EXPECT_EQ(rows->item(0)->text().toStdString(), "1. A to T (part-selected)");
  EXPECT_EQ(rows->item(0)->checkState(), Qt::PartiallyChecked);
  // A line that opened unchecked goes checked, then falls back to unchecked.
  rows->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(rows->item(1)->checkState(), Qt::Checked);
  rows->item(1)->setCheckState(Qt::PartiallyChecked);
  EXPECT_EQ(rows->item(1)->checkState(), Qt::Unchecked);
  // The part-selected line is clicked to unchecked, checked: all three branches join.
  rows->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(rows->item(0)->text().toStdString(), "1. A to T");
  rows->item(0)->setCheckState(Qt::Checked);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(g.members, (std::vector<std::int32_t>{b1, b0, b2}));
}

}  // namespace
