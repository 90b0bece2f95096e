#include "dlg_fixture.hpp"
#include "modeldlgs/dxf_reduce_dialogs.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

using DxfOptions = DialogTest;

TEST_F(DxfOptions, BoxesStartAsTheViewShowsAndOkExportsThem) {
  TDXFOptions view;
  view.support_labels = true;
  view.fittings = true;
  view.insulation = 2;
  view.label_size = 120;
  view.label_face_name = "Arial";
  Frame().display_settings = [&] { return view; };
  std::vector<TDXFOptions> exported;
  Frame().export_view_to_dxf = [&](const TDXFOptions& o) { exported.push_back(o); };
  TDXFOptionsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "DXF Options");
  EXPECT_TRUE(dlg.IsChecked(TDXFOptionsDlg::kFittings));
  EXPECT_FALSE(dlg.IsChecked(TDXFOptionsDlg::kSupports));
  for (int id = 301; id <= 308; ++id) EXPECT_EQ(dlg.IsChecked(id), id == 303) << id;
  dt::Click(dlg, TDXFOptionsDlg::kSupports);
  dt::Click(dlg, 308);
  dt::Click(dlg, 303);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(exported.size(), 1u);
  const TDXFOptions& o = exported[0];
  EXPECT_TRUE(o.supports);
  EXPECT_TRUE(o.fittings);
  EXPECT_TRUE(o.sifs);
  EXPECT_FALSE(o.support_labels);
  EXPECT_FALSE(o.fitting_codes);
  EXPECT_EQ(o.label_face_name, "");
  EXPECT_EQ(o.label_size, 90);
  EXPECT_EQ(o.label_weight, 400);
  EXPECT_FALSE(o.label_italics);
  EXPECT_EQ(o.insulation, 2);  // the view's own settings go along
}

TEST_F(DxfOptions, CancelExportsNothing) {
  int exports = 0;
  Frame().export_view_to_dxf = [&](const TDXFOptions&) { ++exports; };
  for (bool escape : {false, true}) {
    TDXFOptionsDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    if (escape) QTest::keyClick(&dlg, Qt::Key_Escape);
    else dt::Click(dlg, uilib::kIdCancel);
    EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
  }
  EXPECT_EQ(exports, 0);
  EXPECT_TRUE(env.ui.shown().empty());
}

using ReduceFlex = DialogTest;

TEST_F(ReduceFlex, AStoredPercentageIsShownAndKept) {
  TReduceFlexDlg dlg(nullptr, true, 25.0, false);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Reduce Flexibilities");
  EXPECT_TRUE(dlg.IsChecked(TReduceFlexDlg::kReduce));
  EXPECT_EQ(dlg.GetText(TReduceFlexDlg::kPercent), "25");
  EXPECT_TRUE(dlg.Control(TReduceFlexDlg::kPercent)->isEnabled());
  EXPECT_FALSE(dlg.IsShown(TReduceFlexDlg::kWarning));
  EXPECT_EQ(dlg.Control(uilib::kIdCancel), nullptr);
  dt::Click(dlg, TReduceFlexDlg::kRigid);
  EXPECT_FALSE(dlg.Control(TReduceFlexDlg::kPercent)->isEnabled());
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_TRUE(dlg.Rigid());
  EXPECT_FALSE(dlg.Reduce());
  EXPECT_DOUBLE_EQ(dlg.Percent(), 25.0);
}

TEST_F(ReduceFlex, PercentagesFromZeroToAHundred) {
  struct Case {
    const char* text;
    bool accepted;
  };
  for (const Case& c : {Case{"0", true}, Case{"100", true}, Case{"100.5", false}, Case{"-1", false},
                        Case{"", false}}) {
    env.ui.Clear();
    TReduceFlexDlg dlg(nullptr, false, 0.0, false);
    dt::ShowDialog(dlg);
    EXPECT_TRUE(dlg.IsChecked(TReduceFlexDlg::kUseCalculated));
    dt::Click(dlg, TReduceFlexDlg::kReduce);
    dlg.SetText(TReduceFlexDlg::kPercent, c.text);
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), c.accepted ? uilib::kIdOk : 0) << c.text;
    if (c.accepted) {
      EXPECT_TRUE(dlg.Reduce());
      EXPECT_DOUBLE_EQ(dlg.Percent(), std::stod(c.text));
      EXPECT_TRUE(env.ui.shown().empty());
    } else {
      ASSERT_EQ(env.ui.shown().size(), 1u) << c.text;
      EXPECT_EQ(env.ui.shown()[0].text, "You have not entered a valid percentage flexibility reduction.");
      EXPECT_EQ(env.ui.shown()[0].caption, "Reduce Flexibilities");
      EXPECT_DOUBLE_EQ(dlg.Percent(), 0.0);
    }
  }
}

TEST_F(ReduceFlex, MustReduceWithNoPercentage) {
  TReduceFlexDlg dlg(nullptr, false, 0.0, true);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsShown(TReduceFlexDlg::kWarning));
  EXPECT_FALSE(dlg.Control(TReduceFlexDlg::kUseCalculated)->isEnabled());
  EXPECT_TRUE(dlg.IsChecked(TReduceFlexDlg::kUseCalculated));
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_DOUBLE_EQ(dlg.Percent(), 0.0);
  EXPECT_FALSE(dlg.Reduce());
}

TEST_F(ReduceFlex, TheCloseBoxCancels) {
  TReduceFlexDlg dlg(nullptr, true, 40.0, false);
  dt::ShowDialog(dlg);
  dlg.close();
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
}
