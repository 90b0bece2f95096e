#include <QListWidget>
#include <QScrollBar>

#include "code_fixture.hpp"
#include "codedlg/bs806_dialogs.hpp"
#include "codedlg/entry_points.hpp"

using namespace codedlg;
using namespace codedlg_test;
using vormdoc::TBS806Occasional;
using vormdoc::TBS806Table;

TEST(BS806Rules, ListItemsAndHeights) {
  TBS806Occasional c;
  c.stress_factor = 0.0;
  EXPECT_TRUE(BS806OccasionalItems(c).empty());
  c.sustained = "SUS";
  c.stress_factor = 1.15;
  c.loads[0] = "OCC";
  c.loads[1] = "Dyn 2";
  EXPECT_EQ(BS806OccasionalItems(c), (std::vector<std::string>{"S:SUS", "F:1.15", "O:OCC", "D:Dyn 2"}));
  for (auto& l : c.loads) l = "OCC";
  EXPECT_EQ(BS806OccasionalItems(c).size(), 12u);
  // S, F and ten loads: the title line and three lines of four items.
  EXPECT_EQ(BS806ItemLines(12), 4);
  const int cases[][2] = {{0, 2}, {1, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}};
  for (const auto& c2 : cases) EXPECT_EQ(BS806ItemLines(c2[0]), c2[1]) << c2[0];
}

TEST(BS806Rules, OccasionalOfferAndHotStressNames) {
  std::vector<vormdoc::CLoadcase> lc{{"SUS", 1, 1, 0}, {"HS", 5, 2, 0}, {"OP", 6, 3, 0}};
  EXPECT_FALSE(BS806OffersOccasional(1993, false, lc));
  EXPECT_TRUE(BS806OffersOccasional(1993, true, lc));
  lc.push_back({"OCC", 3, 4, 0});
  EXPECT_TRUE(BS806OffersOccasional(1993, false, lc));
  EXPECT_FALSE(BS806OffersOccasional(1975, true, lc));
  int hot = 0;
  EXPECT_TRUE(BS806HotStressAccepted("HS", lc, hot));
  EXPECT_TRUE(BS806HotStressAccepted("OP", lc, hot));
  EXPECT_EQ(hot, 1);
  EXPECT_FALSE(BS806HotStressAccepted("SUS", lc, hot));
  EXPECT_EQ(FirstRepeatedName({"A", "B", "C"}), -1);
  EXPECT_EQ(FirstRepeatedName({"A", "B", "A"}), 2);
  EXPECT_TRUE(IsDynamicLoad("Dyn 1"));
  EXPECT_FALSE(IsDynamicLoad("Dyn "));
}

class BS806 : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    AddLoadcase("NIDW", 2, 0);
    AddLoadcase("HS", 5, 0);
    SetCode(5, 1993);
  }
  static void Choose(SCodeGrid& g, int row, const std::string& text) {
    g.EditCell(0, row);
    g.SetTextFromList(text);
  }
};

TEST_F(BS806, SustainedCaseBringsTheNidwCase) {
  EXPECT_EQ(CodeComplianceDialogId(5, editops::GetDesignCodeEdition()), 215);
  CBS806Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "BS806 Code Compliance");
  EXPECT_TRUE(dlg.OffersOccasional());  // OCC is an occasional loadcase
  Choose(dlg.GridById(CBS806Dlg::kSustained), 0, "SUS");
  EXPECT_EQ(dlg.GridById(CBS806Dlg::kNidw).GetCellText(0, 0), "NIDW");
  Choose(dlg.GridById(CBS806Dlg::kSustained), 0, "");
  EXPECT_EQ(dlg.GridById(CBS806Dlg::kNidw).GetCellText(0, 0), "");
  // One of sustained and NIDW: message 21.
  dlg.GridById(CBS806Dlg::kSustained).SetCellText(0, 0, std::string("SUS"));
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(21));
  EXPECT_EQ(env.ui.shown().back().caption, "BS806 Code Compliance");
}

TEST_F(BS806, HotStressListChecks) {
  CBS806Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  SCodeGrid& hot = dlg.GridById(CBS806Dlg::kHotStress);
  hot.SetCellText(0, 0, std::string("HS"));
  hot.SetCellText(0, 2, std::string("HS"));
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(25));
  EXPECT_EQ(hot.GetCurrentRow(), 2);
  hot.SetCellText(0, 2, std::string("TH"), true);
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(24));
  hot.SetCellText(0, 2, std::string(""), true);
  hot.SetCellText(0, 0, std::string("OP"), true);  // accepted, but the hot stress case is missing
  SCodeGrid& range = dlg.GridById(CBS806Dlg::kMaxRange);
  range.SetCellText(0, 0, std::string("TH"));
  range.SetCellText(0, 3, std::string("TH"));
  range.SetCellText(0, 6, std::string("TH"));
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(181));
  EXPECT_EQ(dlg.Table().max_range[2].str(), "TH");
  EXPECT_TRUE(dlg.Table().max_range[3].empty());
  EXPECT_EQ(dlg.Table().hot_stress[0].str(), "OP");
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
  CBS806Dlg again(nullptr);
  dt::ShowDialog(again);
  EXPECT_EQ(again.GridById(CBS806Dlg::kMaxRange).GetCellText(0, 2), "TH");
}

TEST_F(BS806, The1975EditionHasNoOccasionalPartAndKeepsTheStoredRows) {
  SetCode(5, 1975);
  TBS806Table t;
  t.occasional_count = 1;
  t.occasional[0].sustained = "SUS";
  t.occasional[0].stress_factor = 2.4;
  t.occasional[0].loads[0] = "OCC";
  t.reserved.b = {1, 0, 0, 0};
  const auto image = vormdoc::EncodeRecord(t);
  editops::SetComplianceBlock(image.data(), image.size());
  CBS806Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.OffersOccasional());
  EXPECT_FALSE(dlg.Control(CBS806Dlg::kAdd)->isEnabled());
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(dlg.Table().reserved.b[0], 0);
  EXPECT_EQ(dlg.Table().occasional_count, 1);
  EXPECT_EQ(dlg.Table().occasional[0].stress_factor, 2.4);
}

TEST_F(BS806, AddIsRefusedWhileFiftyCombinationsExist) {
  TBS806Table t;
  t.occasional_count = 50;
  for (auto& c : t.occasional) {
    c.sustained = "SUS";
    c.loads[0] = "OCC";
  }
  const auto image = vormdoc::EncodeRecord(t);
  editops::SetComplianceBlock(image.data(), image.size());
  CBS806Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.List(CBS806Dlg::kList)->count(), 50);
  EXPECT_FALSE(dlg.Control(CBS806Dlg::kAdd)->isEnabled());
  EXPECT_FALSE(dlg.Control(CBS806Dlg::kDelete)->isEnabled());
  dlg.List(CBS806Dlg::kList)->setCurrentRow(0);
  dlg.OnDelete();
  EXPECT_EQ(dlg.Table().occasional_count, 49);
  EXPECT_TRUE(dlg.Control(CBS806Dlg::kAdd)->isEnabled());
  // Cancel drops the deletion.
  dt::Click(dlg, uilib::kIdCancel);
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
}

TEST_F(BS806, OccasionalDialogChecksAndWritesTheRow) {
  TBS806Occasional row;
  row.stress_factor = 0.0;  // a new row: zero bytes
  CBS806OccasionalDlg dlg(nullptr, 2, row);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "BS806 Occasional Loading - Combination 3");
  EXPECT_EQ(dlg.GridById(CBS806OccasionalDlg::kFactor).GetCellText(0, 0), "");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(26));
  dlg.GridById(CBS806OccasionalDlg::kSustained).SetCellText(0, 0, std::string("SUS"));
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(dlg.GridById(CBS806OccasionalDlg::kFactor).GetCurrentRow(), 0);
  dlg.GridById(CBS806OccasionalDlg::kFactor).SetCellText(0, 0, std::string("1.2"), true);
  dlg.GridById(CBS806OccasionalDlg::kDynamic).SetCellText(0, 0, std::string("Dyn 1"));
  EXPECT_FALSE(PressOk(dlg));  // no static occasional load
  EXPECT_EQ(LastShown(), Msg(26));
  SCodeGrid& st = dlg.GridById(CBS806OccasionalDlg::kStatic);
  for (int r = 0; r < 10; ++r) st.SetCellText(0, r, std::string("OCC"), r == st.GetCurrentRow());
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(27));
  st.SetCellText(0, 9, std::string(""));
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(row.stress_factor, 1.2);
  EXPECT_EQ(row.loads[8].str(), "OCC");
  EXPECT_EQ(row.loads[9].str(), "Dyn 1");
}

TEST_F(BS806, OccasionalDialogCancelLeavesTheRow) {
  TBS806Occasional row;
  row.sustained = "SUS";
  row.stress_factor = 2.4;
  row.loads[0] = "OCC";
  row.loads[1] = "Dyn 1";
  CBS806OccasionalDlg dlg(nullptr, 0, row);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GridById(CBS806OccasionalDlg::kFactor).GetCellText(0, 0), "2.4");
  EXPECT_EQ(dlg.GridById(CBS806OccasionalDlg::kDynamic).GetCellText(0, 0), "Dyn 1");
  dlg.GridById(CBS806OccasionalDlg::kStatic).SetCellText(0, 0, std::string(""));
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(row.loads[0].str(), "OCC");
}

// The sustained and non-intensified deadweight grids stand as tall as their one row.
TEST_F(BS806, OneRowGridsAreAsTallAsTheirRow) {
  CBS806Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  for (int id : {CBS806Dlg::kSustained, CBS806Dlg::kNidw}) {
    SCodeGrid& g = dlg.GridById(id);
    ASSERT_EQ(g.GetRowCount(), 1);
    EXPECT_EQ(g.height(), g.GetRowHeight(0) + 1) << id;
  }
}

// The fifty-row range grids show ten rows each and scroll themselves, so that the window needs no
// scrolling body around them: both grids stand whole in the window, the Hot Stress grid above the
// buttons.
TEST_F(BS806, TheRangeGridsScrollThemselvesAndStandWholeInTheWindow) {
  CBS806Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  for (int id : {CBS806Dlg::kMaxRange, CBS806Dlg::kHotStress}) {
    SCodeGrid& g = dlg.GridById(id);
    EXPECT_EQ(g.GetRowCount(), TBS806Table::kRanges) << id;
    EXPECT_LT(g.height(), 11 * g.GetRowHeight()) << id << ": ten rows shown";
    EXPECT_GE(g.height(), 10 * g.GetRowHeight()) << id;
    EXPECT_GT(g.verticalScrollBar()->maximum(), 0) << id << ": the grid scrolls its rows";
    const QRect r(g.mapTo(&dlg, QPoint(0, 0)), g.size());
    EXPECT_TRUE(dlg.rect().contains(r)) << id;
  }
  const QWidget* ok = dlg.Control(uilib::kIdOk);
  const SCodeGrid& hot = dlg.GridById(CBS806Dlg::kHotStress);
  EXPECT_LT(hot.mapTo(&dlg, QPoint(0, hot.height())).y(), ok->mapTo(&dlg, QPoint(0, 0)).y());
}
