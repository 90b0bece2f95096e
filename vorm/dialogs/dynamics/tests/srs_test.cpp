#include "dyn_fixture.hpp"
#include "dyndlgs/srs_dialogs.hpp"

using namespace dyndlgs;
using namespace dyndlgs_test;

namespace {

class Srs : public DynTest {
 protected:
  void SetUp() override {
    DynTest::SetUp();
    SetType(1);
  }
  static void Row(CDynGridDlg& dlg, int row, const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) dlg.Grid().SetCellText(static_cast<int>(c), row, cells[c], true);
  }
};

}  // namespace

TEST_F(Srs, RowsOneAndThreeStoreTwoEarthquakesWithMessage238) {
  CSRSCasesDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Grid().GetRowCount(), 100);
  Row(dlg, 0, {"User", "X", "", "", "", "2"});
  Row(dlg, 2, {"Newmark", "", "1", "", ""});
  ASSERT_TRUE(PressOk(dlg));
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(238)}));
  ASSERT_EQ(Doc().SpectrumCases().Count(), 2);
  EXPECT_EQ(Doc().SpectrumCases().Slot(0).spectrum, 2);
  EXPECT_EQ(Doc().SpectrumCases().Slot(1).kind, 1);
  EXPECT_EQ(Doc().SpectrumCases().Slot(1).spectrum, -1);  // Newmark without a spectrum
  EXPECT_DOUBLE_EQ(Doc().SpectrumCases().Slot(1).ratios[0], 1.0);
  EXPECT_EQ(GetLastUndoText(), "edit SRS loadcases");
}

TEST_F(Srs, RowChecksSelectTheCellToMend) {
  struct Case {
    std::vector<std::string> row;
    int code, column;
  };
  for (const Case& c : {Case{{"user", "X"}, 239, 0}, Case{{"User", "x"}, 228, 1}, Case{{"User", "Y", "", "", "0"}, 229, 1},
                        Case{{"User", "", "", "", ""}, 230, 1}}) {
    env.ui.Clear();
    CSRSCasesDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    Row(dlg, 3, c.row);
    EXPECT_FALSE(PressOk(dlg)) << c.code;
    EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(c.code)}));
    EXPECT_EQ(dlg.Grid().GetCurrentColumn(), c.column);
    EXPECT_EQ(dlg.Grid().GetCurrentRow(), 3);
  }
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(Srs, AJobWithMoreEarthquakesThanRowsKeepsThemAll) {
  TSRSCase c;
  c.kind = 1;
  c.direction = "-Z";
  for (int i = 0; i < 130; ++i) Doc().SpectrumCases().Add(c);
  CSRSCasesDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Grid().GetRowCount(), 130);
  EXPECT_EQ(dlg.Grid().GetCellText(1, 129), "-Z");
  ASSERT_TRUE(PressOk(dlg));
  EXPECT_EQ(Doc().SpectrumCases().Count(), 130);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(Srs, ClearingTheGridWarnsThatEarthquakesWentAndSpectrumChoicesKeepTheNumber) {
  AddSpectrum(2, "Site");
  TSRSCase c;
  c.direction = "X";
  c.spectrum = 2;
  Doc().SpectrumCases().Add(c);
  CSRSCasesDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Grid().GetCellText(0, 0), "User");
  EXPECT_EQ(dlg.Grid().GetCellText(5, 0), "2");
  std::vector<uilib::DropItem> items;
  emit dlg.Grid().dropListRequested(5, 0, CDynGridDlg::kGrid, &items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "2: Site");
  dlg.Grid().SetCellText(5, 1, "2: Site", false);
  emit dlg.Grid().cellChanged(CDynGridDlg::kGrid, 5, 1);
  EXPECT_EQ(dlg.Grid().GetCellText(5, 1), "2");
  for (int col = 0; col < 9; ++col) dlg.Grid().SetCellText(col, 0, "", false);
  for (int col = 0; col < 9; ++col) dlg.Grid().SetCellText(col, 1, "", false);
  ASSERT_TRUE(PressOk(dlg));
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(176)}));
  EXPECT_EQ(Doc().SpectrumCases().Count(), 0);
}

TEST_F(Srs, CombinationsAreNumberedAfterTheEarthquakes) {
  for (int i = 0; i < 3; ++i) Doc().SpectrumCases().Add(TSRSCase{});
  CSRSCombsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Grid().RowHeading(0), "4");
  EXPECT_EQ(dlg.Grid().RowHeading(1), "5");
  std::vector<uilib::DropItem> items;
  emit dlg.Grid().dropListRequested(1, 0, CDynGridDlg::kGrid, &items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].text, "3");
  Row(dlg, 0, {"1", "2"});
  Row(dlg, 1, {"1", "", "3"});
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), "Combination 2: Please specify earthquakes 1 and 2 alone, or 1, 2 and 3.");
  Row(dlg, 1, {"", "", ""});
  Row(dlg, 2, {"2", "3", "9"});
  ASSERT_TRUE(PressOk(dlg));
  ASSERT_EQ(Doc().SpectrumCombinations().Count(), 2);
  EXPECT_EQ(Doc().SpectrumCombinations().Slot(1).earthquakes, (std::array<std::int32_t, 3>{2, 3, 9}));
}

TEST_F(Srs, ClearingEveryCombinationShows176) {
  Doc().SpectrumCases().Add(TSRSCase{});
  Doc().SpectrumCases().Add(TSRSCase{});
  Doc().SpectrumCombinations().Add(TSRSComb{{1, 2, 0}});
  Doc().SpectrumCombinations().Add(TSRSComb{{2, 1, 0}});
  CSRSCombsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Grid().GetCellText(1, 1), "1");
  EXPECT_EQ(dlg.Grid().GetCellText(2, 1), "");
  for (int r = 0; r < 2; ++r) Row(dlg, r, {"", "", ""});
  ASSERT_TRUE(PressOk(dlg));
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(176)}));
  EXPECT_EQ(Doc().SpectrumCombinations().Count(), 0);
}
