#include "code_fixture.hpp"
#include "codedlg/b31_dialogs.hpp"

using namespace codedlg;
using namespace codedlg_test;

namespace {

std::vector<std::string> Texts(const std::vector<uilib::DropItem>& items) {
  std::vector<std::string> t;
  for (const auto& i : items) t.push_back(i.text);
  return t;
}

}  // namespace

TEST(CodeNumbers, NotGivenAndCellTexts) {
  EXPECT_TRUE(IsNotGiven(vormdoc::UnsetValue));
  EXPECT_TRUE(IsNotGiven(vormdoc::UnsetValue * (1 + 5e-7)));
  EXPECT_FALSE(IsNotGiven(0.0));
  EXPECT_EQ(RealCellText(vormdoc::UnsetValue), "");
  EXPECT_EQ(RealCellText(1.2), "1.2");
  EXPECT_EQ(RealCellText(1.15), "1.15");
  EXPECT_EQ(DynamicCellText(0), "");
  EXPECT_EQ(DynamicCellText(-3), "");
  EXPECT_EQ(DynamicCellText(2), "2");
}

class CodeBase : public CodeTest {};

TEST_F(CodeBase, ListsOfLoadcasesByType) {
  SetCode(2, 2004);
  CB313Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  std::vector<uilib::DropItem> list;
  dlg.AddLoadcasesOfType(list, 1);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"SUS", "HYD"}));  // hydro-test comes with sustained
  EXPECT_EQ(list[0].colour, uilib::Rgb(0, 140, 0));
  EXPECT_EQ(list[1].sort_key, 4);
  list.clear();
  dlg.AddLoadcasesOfType(list, 8);
  EXPECT_EQ(list.size(), 6u);
  list.clear();
  dlg.AddLoadcasesOfType(list, 3);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"OCC"}));
  EXPECT_EQ(list[0].colour, uilib::Rgb(255, 0, 0));
  // Names already in the column in other rows are left out; the row's own name stays.
  Put(dlg, 0, 0, "SUS");
  Put(dlg, 0, 1, "OP");
  list.clear();
  dlg.AddLoadcasesOfTypeNotInColumn(list, 8, dlg.Grid(), 0, 1);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"OCC", "TH", "OP", "HYD", "SM"}));
  list.clear();
  dlg.AddLoadcasesOfTypeNotInColumn(list, 1, dlg.Grid(), 0, 5);
  EXPECT_TRUE(list.empty());  // no hydro-test rule here; SUS stands in row 1
}

TEST_F(CodeBase, DynamicCaseNumbersFollowTheAnalysisType) {
  SetCode(2, 2004);
  {
    CB313Dlg dlg(nullptr);
    std::vector<uilib::DropItem> list;
    dlg.AddDynamicCases(list);
    EXPECT_TRUE(list.empty());  // no dynamics
  }
  editops::SetDynamicsAnalysis(true);
  vormdoc::TDynamicsParams d;
  Doc().GetDynamicsParams(d);
  d.type = 3;
  Doc().SetDynamicsParams(d);
  CB313Dlg dlg(nullptr);
  std::vector<uilib::DropItem> list;
  dlg.AddDynamicCases(list);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"1"}));
}

TEST_F(CodeBase, LoadcaseCellsAreColouredByModulusMode) {
  SetCode(2, 2004);
  AddLoadcase("TWIN", 4, 0);
  AddLoadcase("TWIN", 4, 1);
  CB313Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.Grid().SetCellText(0, 0, std::string("SUS"));
  dlg.Grid().SetCellText(3, 0, std::string("TWIN"));
  dlg.Grid().SetCellText(3, 1, std::string("OP"));
  EXPECT_EQ(dlg.Grid().GetCellTextColour(0, 0), uilib::Rgb(0, 140, 0));
  EXPECT_EQ(dlg.Grid().GetCellTextColour(3, 0), uilib::Rgb(255, 0, 0));  // the later one wins
  EXPECT_EQ(dlg.Grid().GetCellTextColour(3, 1), uilib::Rgb(0, 0, 0));
  EXPECT_EQ(dlg.Grid().GetCellBackColour(3, 1), uilib::Rgb(255, 255, 255));
  dlg.Grid().SetLoadcaseColumn(100, true);  // ignored
  EXPECT_FALSE(dlg.Grid().IsLoadcaseColumn(100));
  EXPECT_FALSE(dlg.Grid().IsLoadcaseColumn(4));
}

TEST_F(CodeBase, NamesAreComparedExactly) {
  SetCode(2, 2004);
  CB313Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsValidLoadcaseName(""));
  EXPECT_TRUE(dlg.IsValidLoadcaseName("SUS"));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(dlg.IsValidLoadcaseName("sus"));
  EXPECT_EQ(LastShown(), "sus is not a valid loadcase name.");
  EXPECT_EQ(env.ui.shown().back().caption, "ASME B31.3 Loadcase Combinations");
}

TEST_F(CodeBase, ATypedNameThatIsNoLoadcaseStopsOk) {
  SetCode(2, 2004);
  CB313Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  PutRow(dlg, 2, {"SUS", "NOSUCH"});
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), "Row 3, Occasional Static: NOSUCH is not a valid loadcase name.");
  EXPECT_EQ(Selected(dlg), std::make_pair(1, 2));
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(CodeBase, RowHeadingAsksBeforeClearingTheRow) {
  SetCode(2, 2004);
  CB314Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  PutRow(dlg, 1, {"SUS", "OCC", "", "TH"});
  env.ui.QueueAnswer(7);  // No
  EXPECT_EQ(dlg.OnRowHeadingClick(1), 0);
  EXPECT_EQ(Cell(dlg, 0, 1), "SUS");
  EXPECT_EQ(LastShown(), "Delete the entire row?");
  EXPECT_EQ(env.ui.shown().back().caption, "Delete row");
  env.ui.QueueAnswer(6);  // Yes
  dlg.OnRowHeadingClick(1);
  EXPECT_TRUE(dlg.Grid().IsRowEmpty(1));
  EXPECT_EQ(dlg.Grid().GetRowCount(), 50);
  EXPECT_EQ(dlg.Grid().RowHeading(1), "2");
}

TEST_F(CodeBase, EmptyRowsAreSkippedAndTheRecordStoredOnce) {
  SetCode(2, 2004);
  {
    CB314Dlg dlg(nullptr);
    dt::ShowDialog(dlg);
    for (int r = 0; r < 5; ++r) PutRow(dlg, r, {"SUS", "", "", "TH"});
    Put(dlg, 1, 4, "OCC");
    env.ui.QueueAnswer(6);
    dlg.OnRowHeadingClick(2);
    EXPECT_TRUE(PressOk(dlg));
    EXPECT_EQ(dlg.Record().count, 4);
    EXPECT_EQ(vormdoc::GetUndoCount(), 1);
    EXPECT_TRUE(Doc().IsCodeDataConfirmed());
  }
  CB314Dlg again(nullptr);
  dt::ShowDialog(again);
  EXPECT_EQ(Cell(again, 1, 3), "OCC");
  EXPECT_TRUE(again.Grid().IsRowEmpty(4));
}

TEST_F(CodeBase, CancelAndEscapeStoreNothing) {
  SetCode(2, 2004);
  const vormdoc::CodeDataBlock before = Doc().CodeData();
  for (int way = 0; way < 2; ++way) {
    CB314Dlg dlg(nullptr);
    dt::ShowDialog(dlg);
    PutRow(dlg, 0, {"SUS", "", "", "TH"});
    if (way == 0) dt::Click(dlg, uilib::kIdCancel);
    else QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
  }
  EXPECT_EQ(Doc().CodeData(), before);
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
}
