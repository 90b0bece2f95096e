/*
 * Covers seismic rafts and the earthquake cases that refer to them by raft number. The raft list
 * gives way to a modeless editor, and a stored raft posts the command that brings the list back;
 * the fixture records such commands in posted instead of running them. Earthquake tests build on
 * the same fixture and go through the case grid, its list and the renumber dialogs. Since cases
 * hold raft numbers and not slots, several tests check that both sides still agree after a change.
 */
#include <QListWidget>

#include "dyn_fixture.hpp"
#include "dyndlgs/mrs_dialogs.hpp"
#include "dyndlgs/raft_dialogs.hpp"
#include "uiwidgets/controls.hpp"

using namespace dyndlgs;
using namespace dyndlgs_test;
using L = TSeismicRaftSelectionDlg;
using RaftsDlg = TSeismicRaftsDlg;

namespace {

class Rafts : public DynTest {
 protected:
  void SetUp() override {
    DynTest::SetUp();
    SetType(2);
    std::vector<int> points;
    Branch(2, "A1", "A2", -1, 0.0, 0.0, &points);
    // Labels a point of the first branch other than its ends, for the test that such a label is
    // not offered.
    middle = Label(points[1], "M");
    Branch(1, "B1", "B2", -1, 0.0, 500.0);
    // The hook captures this, so TearDown must reset it before the fixture is destroyed.
    FrameCommands() = [this](QWidget*, int command) { posted.push_back(command); };
  }
  void TearDown() override {
    ResetFrameCommands();
    // A test may end with the editor still open; its window is deleted before the base fixture
    // tears down.
    if (RaftEditorSlot()) delete ModelessWindow(RaftEditorSlot());
    DynTest::TearDown();
  }
  static void Select(L& dlg, const std::string& text) {
    // Matches the start of the text, so "2:" finds raft 2 whatever its description is.
    auto items = dlg.List(L::kList)->findItems(QString::fromStdString(text), Qt::MatchStartsWith);
    ASSERT_FALSE(items.isEmpty()) << text;
    dlg.List(L::kList)->setCurrentItem(items.first());
  }
  RaftsDlg* Editor() { return dynamic_cast<RaftsDlg*>(RaftEditorSlot()); }
  static void Axes(RaftsDlg& e, const std::vector<std::string>& v) {
    // The order is that of the six stored axes: first the L vector, then the M vector.
    const int ids[6] = {RaftsDlg::kLx, RaftsDlg::kLy, RaftsDlg::kLz, RaftsDlg::kMx, RaftsDlg::kMy, RaftsDlg::kMz};
    for (int k = 0; k < 6; ++k) e.SetText(ids[k], v[static_cast<std::size_t>(k)]);
  }
  int middle = -1;
  std::vector<int> posted;
};

}  // namespace

TEST_F(Rafts, TheListSortsAsTextAndOffersOnlyFreeLabels) {
  // B1 is taken by this raft and A2 gets a point force below, which leaves A1 and B2 of the four
  // branch ends.
  AddRaft(2, "two", {Doc().FindLabel("B1")});
  AddRaft(10, "ten");
  TBranchEndLabel l;
  Doc().GetLabel(Doc().FindLabel("A2"), l);
  l.point_force = Doc().AddPointForce(CPointForce{});
  Doc().Labels().Set(Doc().FindLabel("A2"), l);
  L dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_EQ(dlg.List(L::kList)->count(), 2);
  // Sorted as text, "10" comes before "2".
  EXPECT_EQ(dlg.List(L::kList)->item(0)->text(), "10: ten");
  EXPECT_EQ(dlg.FreeLabels(), (std::set<int>{Doc().FindLabel("A1"), Doc().FindLabel("B2")}));
  EXPECT_FALSE(dlg.FreeLabels().count(middle));  // not a free end and no support
}

TEST_F(Rafts, ARaftInUseCannotBeDeletedAndAFreeOneKeepsItsSlot) {
  AddRaft(1, "one");
  AddRaft(2, "two");
  // The earthquake uses raft 2, so deleting that raft is refused with 105, while raft 1 can go.
  AddEarthquake(1, "E", {2});
  L dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, L::kDelete);
  EXPECT_EQ(LastShown(), Msg(92));
  Select(dlg, "2:");
  dt::Click(dlg, L::kDelete);
  EXPECT_EQ(LastShown(), Msg(105));
  EXPECT_EQ(RaftNumbersInUse(Doc()), (std::vector<int>{1, 2}));
  Select(dlg, "1:");
  dt::Click(dlg, L::kDelete);
  EXPECT_EQ(GetLastUndoText(), "delete raft");
  // The deleted raft keeps its slot: the count stays 2 though one number is left in use.
  EXPECT_EQ(Doc().GetRaftCount(), 2);
  EXPECT_EQ(RaftNumbersInUse(Doc()), (std::vector<int>{2}));
  EXPECT_EQ(dlg.List(L::kList)->count(), 1);
}

TEST_F(Rafts, NewHandsOverToTheEditorWhichChecksStoresAndReopensTheList) {
  for (int n : {1, 2, 4}) AddRaft(n, "R" + std::to_string(n));
  L dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, L::kNew);
  // This result tells the caller that the list closed in favour of the editor.
  EXPECT_EQ(dlg.ResultCode(), L::kEditorOpened);
  ASSERT_NE(Editor(), nullptr);
  RaftsDlg& e = *Editor();
  // With 1, 2 and 4 in use the lowest gap is 3, and the default description is built from it.
  EXPECT_EQ(e.GetText(RaftsDlg::kNumber), "3");
  EXPECT_EQ(e.GetText(RaftsDlg::kDescription), "Raft 3");
  EXPECT_EQ(e.List(RaftsDlg::kAvailable)->count(), 4);  // A1, A2, B1, B2
  struct Case {
    std::string description;
    std::vector<std::string> axes;
    int code;
  };
  // In order: blank description, description in use, no L vector, no M vector, axes not at right
  // angles, no labels. No case has a label in the raft, yet the first five report their own fault,
  // so the label check comes last.
  for (const Case& c : {Case{"  ", {"1", "", "", "", "1", ""}, 99}, Case{"R2", {"1", "", "", "", "1", ""}, 100},
                        Case{"Raft 3", {"", "", "", "", "1", ""}, 101}, Case{"Raft 3", {"1", "", "", "", "", ""}, 101},
                        Case{"Raft 3", {"1", "1", "0", "1", "0", "0"}, 102}, Case{"Raft 3", {"1", "0", "0", "0", "1", "0"}, 103}}) {
    e.SetText(RaftsDlg::kDescription, c.description);
    Axes(e, c.axes);
    dt::Click(e, uilib::kIdOk);
    EXPECT_EQ(LastShown(), Msg(c.code)) << c.code;
    // A refused OK must not ask for the list to reopen.
    EXPECT_TRUE(posted.empty());
  }
  e.List(RaftsDlg::kAvailable)->item(0)->setSelected(true);
  dt::Click(e, RaftsDlg::kAdd);
  ASSERT_EQ(e.List(RaftsDlg::kInRaft)->count(), 1);
  Axes(e, {"1", "", "", "", "2", ""});
  dt::Click(e, uilib::kIdOk);
  // The accepted OK posts the list command exactly once.
  EXPECT_EQ(posted, (std::vector<int>{kSeismicRaftsCommand}));
  TSeismicRaft r;
  // Slot 3 follows the three rafts already there; that its number is also 3 is a coincidence of
  // this data.
  ASSERT_TRUE(Doc().GetRaft(3, r));
  EXPECT_EQ(r.number, 3);
  EXPECT_EQ(r.description.str(), "Raft 3");
  EXPECT_EQ(r.axes, (std::array<double, 6>{1, 0, 0, 0, 2, 0}));  // as entered
  EXPECT_EQ(r.labels, (std::vector<std::int32_t>{Doc().FindLabel("A1")}));
  EXPECT_EQ(GetLastUndoText(), "add seismic raft");
}

TEST_F(Rafts, RenumberingCarriesTheEarthquakes) {
  AddRaft(2, "first");
  AddRaft(1, "second");
  AddEarthquake(1, "E", {2});
  L dlg(nullptr);
  dt::ShowDialog(dlg);
  // Numbers follow slot order: raft 2 in slot 0 becomes 1 and raft 1 becomes 2. The earthquake on
  // raft 2 must now say 1.
  dt::Click(dlg, L::kRenumberAll);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(87)}));
  EXPECT_EQ(RaftNumbersInUse(Doc()), (std::vector<int>{1, 2}));
  EXPECT_EQ(Doc().EarthquakeCases().Slot(0).entries[0].raft, 1);
  EXPECT_EQ(dlg.List(L::kList)->item(0)->text(), "1: first");
}

TEST_F(Rafts, TheRenumberDialogRefusesANumberInUse) {
  AddRaft(1, "one");
  AddRaft(2, "two");
  AddEarthquake(7, "E", {1});
  // The 0 is a slot, here that of raft 1.
  TRenumberRaftDlg dlg(nullptr, 0);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Renumber Raft");
  EXPECT_EQ(dlg.GetText(TRenumberDlg::kOld), "1");
  EXPECT_EQ(dlg.GetText(TRenumberDlg::kOldLabel), "Old Raft ID");
  dlg.SetText(TRenumberDlg::kNew, "2");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(133));
  dlg.SetText(TRenumberDlg::kNew, "x");
  EXPECT_FALSE(PressOk(dlg));  // no integer: nothing happens
  // Negative numbers are accepted as long as they are free.
  dlg.SetText(TRenumberDlg::kNew, "-4");
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(RaftNumbersInUse(Doc()), (std::vector<int>{-4, 2}));
  EXPECT_EQ(GetUndoCount(), 0);  // the list records the step
  TRenumberEarthquakeDlg eq(nullptr, 0);
  dt::ShowDialog(eq);
  EXPECT_EQ(eq.windowTitle(), "Renumber Earthquake");
  eq.SetText(TRenumberDlg::kNew, "7");  // its own number again
  EXPECT_TRUE(PressOk(eq));
  // Unlike the raft dialog, the earthquake dialog records its own undo step.
  EXPECT_EQ(GetLastUndoText(), "renumber MRS case");
}

namespace {

class Earthquakes : public Rafts {
 protected:
  static void Cell(CMRSCasesDlg& dlg, int column, int row, const std::string& text) {
    dlg.Grid().SetCellText(column, row, text, false);
  }
};

}  // namespace

TEST_F(Earthquakes, ANewEarthquakeTakesTheLowestFreeNumberAndStoresItsLines) {
  for (int n : {1, 2, 4}) AddEarthquake(n, "E" + std::to_string(n), {1});
  AddRaft(3, "Pump");
  AddSpectrum(5, "Site");
  CMRSCasesDlg dlg(nullptr, -1);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CMRSCasesDlg::kTitle), "Earthquake 3");
  EXPECT_EQ(dlg.GetText(CMRSCasesDlg::kDescription), "Earthquake 3");
  EXPECT_EQ(dlg.Grid().GetColumnHeading(3), "Raft\nMovement (mm)");
  std::vector<uilib::DropItem> items;
  // The grid asks for the choices of the raft column and the dialog fills items; the one raft
  // gives one line.
  emit dlg.Grid().dropListRequested(0, 0, CDynGridDlg::kGrid, &items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "3: Pump");
  Cell(dlg, 0, 0, "3: Pump");
  // Emitted by hand to make the dialog shorten the chosen "3: Pump" to the number 3.
  emit dlg.Grid().cellChanged(CDynGridDlg::kGrid, 0, 0);
  EXPECT_EQ(dlg.Grid().GetCellText(0, 0), "3");
  // Columns 4 and 5 are the spectrum and scale factor of Y, stored as axes[1].
  Cell(dlg, 4, 0, "5");
  Cell(dlg, 5, 0, "1.5");
  Cell(dlg, 5, 1, "2");  // a Y scale factor without a raft
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(240));
  // After the refusal the grid stands on the raft cell that is missing, column 0 of row 1.
  EXPECT_EQ(dlg.Grid().GetCurrentColumn(), 0);
  EXPECT_EQ(dlg.Grid().GetCurrentRow(), 1);
  Cell(dlg, 5, 1, "");
  // Row 1 is empty again, so this line in row 2 is stored as entries[1]: blank rows are closed up.
  Cell(dlg, 0, 2, "7");
  ASSERT_TRUE(PressOk(dlg));
  const CMRSCase& c = Doc().EarthquakeCases().Slot(3);
  EXPECT_EQ(c.number, 3);
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(c.entries[0].raft, 3);
  EXPECT_EQ(c.entries[0].axes[1].spectrum, 5);
  EXPECT_DOUBLE_EQ(c.entries[0].axes[1].scale, 1.5);
  EXPECT_EQ(c.entries[1].raft, 7);
  EXPECT_EQ(GetLastUndoText(), "add MRS case");
}

TEST_F(Earthquakes, DescriptionAndSomeDataAreRequired) {
  CMRSCasesDlg dlg(nullptr, -1);
  dt::ShowDialog(dlg);
  // The default description is already filled in, so the empty grid is what gets refused, with
  // 241.
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(241));
  // The grid is still empty, yet 190 appears: the description is checked before the data.
  dlg.SetText(CMRSCasesDlg::kDescription, "  ");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(190));
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(Earthquakes, TheListRenumbersDeletesAndWarns) {
  AddEarthquake(5, "five", {1});
  AddEarthquake(9, "nine", {1});
  TMRSCaseDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, TMRSCaseDlg::kEdit);
  EXPECT_EQ(LastShown(), Msg(92));
  env.ui.Clear();
  // Cases 5 and 9 become 1 and 2 and keep their order; message 104 reports the change.
  dt::Click(dlg, TMRSCaseDlg::kRenumberAll);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(104)}));
  EXPECT_EQ(EarthquakeNumbersInUse(Doc()), (std::vector<int>{1, 2}));
  EXPECT_EQ(dlg.List(TMRSCaseDlg::kList)->item(1)->text(), "2: nine");
  dlg.List(TMRSCaseDlg::kList)->setCurrentRow(0);
  dt::Click(dlg, TMRSCaseDlg::kDelete);
  EXPECT_EQ(EarthquakeNumbersInUse(Doc()), (std::vector<int>{2}));
  EXPECT_EQ(GetLastUndoText(), "delete MRS case");
}
