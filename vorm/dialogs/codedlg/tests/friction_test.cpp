/*
 * Drives the friction dialog through its controls and reads the result back from the document.
 * Each grid row belongs to the loadcase at the same position, and OK turns the row's text into a
 * status number stored at that index.
 */
#include "code_fixture.hpp"
#include "codedlg/friction_params_dlg.hpp"
#include "vormdoc/document.hpp"

using namespace codedlg;
using namespace codedlg_test;

class Friction : public CodeTest {};

TEST_F(Friction, NewJobDefaultsAndOkStoresByPosition) {
  CFrictionParamsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Support Friction Parameters");
  EXPECT_TRUE(dlg.IsChecked(CFrictionParamsDlg::kMidPoint));
  EXPECT_FALSE(dlg.IsChecked(CFrictionParamsDlg::kSwitchFully));
  EXPECT_EQ(dlg.GetText(CFrictionParamsDlg::kVariation), "10");
  ASSERT_EQ(dlg.Grid().GetRowCount(), 6);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(dlg.Grid().GetCellText(0, r), "Not Used");
  std::vector<uilib::DropItem> items;
  // The handler fills items before emit returns, so the list can be checked at once.
  emit dlg.Grid().dropListRequested(0, 2, CFrictionParamsDlg::kGrid, &items);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[3].text, "Operational");
  dlg.Grid().SetCellText(0, 2, std::string("Thermal"), true);
  dlg.Grid().SetCellText(0, 3, std::string("Weight"), true);
  dt::Click(dlg, CFrictionParamsDlg::kMean);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  vormdoc::TFrictionParams p;
  EXPECT_EQ(Doc().GetFrictionParams(p), 1);
  // Row 2 held "Thermal" and is stored as 2, row 3 "Weight" as 1; the untouched row 0 stays 0.
  EXPECT_EQ(p.statuses[2], 2);
  EXPECT_EQ(p.statuses[3], 1);
  EXPECT_EQ(p.statuses[0], 0);
  EXPECT_EQ(p.approach, 2);
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
}

TEST_F(Friction, ZeroVariationShowsEmptyAndIsRefused) {
  vormdoc::TFrictionParams p;
  p.variation = 0;
  Doc().SetFrictionParams(p);
  CFrictionParamsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CFrictionParamsDlg::kVariation), "");
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_NE(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(LastShown(), Msg(143));
  // Unrecognised text gives 3, not the 0 of "Not Used".
  EXPECT_EQ(FrictionStatusOf("Something"), 3);
}

TEST_F(Friction, OnlyTheFirstHundredLoadcasesAreReadAndWritten) {
  // With the fixture's six loadcases this makes 120 rows, past the hundred that are stored.
  for (int i = 0; i < 114; ++i) AddLoadcase("L" + std::to_string(i), 1, 0);
  CFrictionParamsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_EQ(dlg.Grid().GetRowCount(), 120);
  EXPECT_EQ(dlg.Grid().GetCellText(0, 110), "");
  dlg.Grid().SetCellText(0, 99, std::string("Weight"), true);
  // Row 110 lies beyond the stored range, so OK has to cope with text there while index 99, the
  // last one kept, is still written.
  dlg.Grid().SetCellText(0, 110, std::string("Weight"), true);
  dt::Click(dlg, uilib::kIdOk);
  vormdoc::TFrictionParams p;
  Doc().GetFrictionParams(p);
  EXPECT_EQ(p.statuses[99], 1);
}
