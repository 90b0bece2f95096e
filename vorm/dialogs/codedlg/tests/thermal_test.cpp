#include "code_fixture.hpp"
#include "codedlg/thermal_dlg.hpp"
#include "vormdoc/document.hpp"

using namespace codedlg;
using namespace codedlg_test;

TEST(ThermalRows, Checks) {
  EXPECT_EQ(CheckThermalRow({true, false, false, false, false}), 225);
  EXPECT_EQ(CheckThermalRow({false, true, false, false, false}), 225);
  EXPECT_EQ(CheckThermalRow({false, false, true, false, false}), 226);
  EXPECT_EQ(CheckThermalRow({false, false, false, true, false}), 226);
  EXPECT_EQ(CheckThermalRow({false, false, false, false, true}), 0);
  EXPECT_EQ(CheckThermalRow({true, true, true, true, true}), 0);
}

class Thermal : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    AddLoadcase("TH2", 4, 0);
  }
};

TEST_F(Thermal, PositionModeChecksAndStoresANewRecord) {
  CThermalDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "ASME III Thermal and Transient Data");
  ASSERT_EQ(dlg.Grid().GetRowCount(), 2);  // TH and TH2
  dlg.Grid().SetCellText(0, 1, std::string("10"), true);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_NE(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(LastShown(), Msg(225));
  dlg.Grid().SetCellText(0, 1, std::string(""), true);
  dlg.Grid().SetCellText(2, 1, std::string("5"), true);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(LastShown(), Msg(226));
  dlg.Grid().SetCellText(0, 1, std::string("10"), true);
  dlg.Grid().SetCellText(1, 1, std::string("0"), true);
  dlg.Grid().SetCellText(4, 0, std::string("200"), true);  // the yield strength alone passes
  dt::Click(dlg, uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  ASSERT_GE(s.thermal_data, 0);
  vormdoc::CThermalData r;
  ASSERT_TRUE(Doc().ThermalData().Get(s.thermal_data, r));
  EXPECT_EQ(r.tables[0][6], 10.0f);  // TH2 is the seventh loadcase
  EXPECT_EQ(r.tables[1][6], 0.0f);
  EXPECT_EQ(r.tables[4][2], 200.0f);  // TH the third
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
  CThermalDlg again(nullptr);
  dt::ShowDialog(again);
  EXPECT_EQ(again.Grid().GetCellText(1, 1), "0");
  EXPECT_EQ(again.Grid().GetCellText(3, 1), "");
}
