// The import options dialog offscreen: warnings, options with their defaults, the loadcase grid
// with its drop-down choices per design code, and the loadcases stored back on OK.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>

#include "editops/editops.hpp"
#include "grid/grid_model.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormdocui/import_options.hpp"
#include "vormviews/defaulting_grid.hpp"

namespace {

using namespace vormdocui;
using vormdoc::CLoadcase;
using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;

class ImportOptions : public ::testing::Test {
 protected:
  void SetUp() override { editops::SetCurrentDocument(&doc_); }
  void TearDown() override { editops::SetCurrentDocument(nullptr); }
  void SetCode(int code, int slot) {
    vormdoc::TAnalysisParams a = doc_.GetAnalysisParams();
    a.design_code = code;
    a.code_year = slot;
    doc_.SetAnalysisParams(a);
  }
  static std::vector<std::string> Warnings(CImportOptionsDlg& dlg) {
    std::vector<std::string> t;
    QListWidget* list = dlg.List(kWarningsId);
    for (int i = 0; i < list->count(); ++i) t.push_back(list->item(i)->text().toStdString());
    return t;
  }
  static std::vector<std::string> Choices(CImportOptionsDlg& dlg, int column) {
    std::vector<uilib::DropItem> items;
    dlg.OnGridChoices(column, items);
    std::vector<std::string> t;
    for (std::size_t i = 0; i < items.size(); ++i) {
      t.push_back(items[i].text);
      EXPECT_EQ(items[i].sort_key, static_cast<int>(i));
    }
    return t;
  }

  uilib::dlgtest::DialogTestEnv env;
  vormdoc::TDoc doc_ = vormdoc::TDoc(std::filesystem::path(LIBFILES_SHARE_DIR));
};

TEST_F(ImportOptions, FirstUseAndTheBendRadiusWarnings) {
  doc_.AddLoadcase(CLoadcase("W", 1, 0, 0));
  {
    CImportOptionsDlg dlg(nullptr, doc_, "ERROR");
    ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Import Options");
    EXPECT_EQ(Warnings(dlg), std::vector<std::string>{"Default bend radius not set."});
    EXPECT_TRUE(dlg.IsChecked(kNozzlesId));
    EXPECT_FALSE(dlg.IsChecked(kTeeAssignId));
    EXPECT_EQ(dlg.Control(uilib::kIdCancel), nullptr);  // no Cancel button
  }
  CImportOptionsDlg dlg(nullptr, doc_, "1.5D");
  ShowDialog(dlg);
  EXPECT_EQ(Warnings(dlg), (std::vector<std::string>{"Default bend radius set to 1.5D.",
                                                    "This applies to all changes of direction",
                                                    "for which the radius is not explicitly specified."}));
}

TEST_F(ImportOptions, OkStoresTheOptionsAndEscapeNothing) {
  doc_.AddLoadcase(CLoadcase("W", 1, 0, 0));
  {
    CImportOptionsDlg dlg(nullptr, doc_, "ERROR");
    ShowDialog(dlg);
    ASSERT_TRUE(Click(dlg, kTeeAssignId));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(vormdoc::CVormReg("Import").GetValueCount(), 0);
  }
  CImportOptionsDlg dlg(nullptr, doc_, "ERROR");
  ShowDialog(dlg);
  ASSERT_TRUE(Click(dlg, kTeeAssignId));
  ASSERT_TRUE(Click(dlg, kNozzlesId));
  ASSERT_TRUE(Click(dlg, uilib::kIdOk));
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  vormdoc::CVormReg reg("Import");
  EXPECT_EQ(reg.GetInt("Nozzles", -1), 0);
  EXPECT_EQ(reg.GetInt("TeeAssign", -1), 1);
}

TEST_F(ImportOptions, TypeChoicesPerDesignCode) {
  doc_.AddLoadcase(CLoadcase("W", 1, 0, 0));
  struct Case {
    int code;
    std::vector<std::string> types;
  };
  const Case cases[] = {
      {5, {"Sustained", "Non-intensified deadweight", "Occasional", "Thermal", "Hot Stress", "Operational",
           "Hydro-test"}},
      {2, {"Sustained", "Occasional", "Thermal", "Operational", "Hydro-test"}},
      {0, {"Operational", "Hydro-test"}},
  };
  for (const Case& c : cases) {
    SetCode(c.code, 0);
    CImportOptionsDlg dlg(nullptr, doc_, "ERROR");
    ShowDialog(dlg);
    EXPECT_EQ(Choices(dlg, 0), c.types) << c.code;
    EXPECT_EQ(Choices(dlg, 1), (std::vector<std::string>{"Ambient", "At temperature", "User-defined"}));
    EXPECT_TRUE(Choices(dlg, 2).empty());
  }
}

// 25 loadcases: 20 rows shown with a scroll bar, all 25 stored; a loadcase without a type is
// shown as Operational and stored with type 6.
TEST_F(ImportOptions, TwentyFiveLoadcasesInTwentyRows) {
  for (int i = 0; i < 25; ++i) doc_.AddLoadcase(CLoadcase("L" + std::to_string(i), i == 3 ? 8 : 1, i, 0));
  CImportOptionsDlg dlg(nullptr, doc_, "ERROR");
  ShowDialog(dlg);
  vormviews::DefaultingGrid* grid = dlg.Grid();
  ASSERT_EQ(grid->GetRowCount(), 25);
  EXPECT_EQ(grid->GetColumnCount(), 2);
  EXPECT_EQ(grid->GetColumnHeading(0), "Type");
  EXPECT_EQ(grid->GetColumnHeading(1), "Modulus");
  EXPECT_EQ(grid->RowHeading(24), "L24");
  EXPECT_EQ(grid->GetCellText(0, 3), "Operational");
  EXPECT_EQ(grid->GetCellText(1, 0), "Ambient");
  EXPECT_NE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_GT(grid->verticalScrollBar()->maximum(), 0);
  grid->SetCellText(0, 24, "Thermal", false);
  grid->SetCellText(1, 24, "User-defined", false);
  ASSERT_TRUE(Click(dlg, uilib::kIdOk));
  CLoadcase lc;
  ASSERT_TRUE(doc_.GetLoadcase(24, lc));
  EXPECT_EQ(lc.type, 4);
  EXPECT_EQ(lc.modulus_mode, 2);
  ASSERT_TRUE(doc_.GetLoadcase(3, lc));
  EXPECT_EQ(lc.type, 6);
  ASSERT_TRUE(doc_.GetLoadcase(0, lc));
  EXPECT_EQ(lc.type, 1);
  EXPECT_TRUE(doc_.IsModified());
}

// With a removed slot, each row goes back to the slot it came from.
TEST_F(ImportOptions, RowsGoBackToTheirOwnSlots) {
  for (const char* name : {"A", "B", "C"}) doc_.AddLoadcase(CLoadcase(name, 1, 0, 0));
  doc_.Loadcases().Remove(0);
  CImportOptionsDlg dlg(nullptr, doc_, "ERROR");
  ShowDialog(dlg);
  ASSERT_EQ(dlg.Grid()->GetRowCount(), 2);
  EXPECT_EQ(dlg.Grid()->RowHeading(0), "B");
  dlg.Grid()->SetCellText(0, 0, "Occasional", false);
  ASSERT_TRUE(Click(dlg, uilib::kIdOk));
  CLoadcase lc;
  EXPECT_FALSE(doc_.GetLoadcase(0, lc));
  ASSERT_TRUE(doc_.GetLoadcase(1, lc));
  EXPECT_EQ(lc.name.str(), "B");
  EXPECT_EQ(lc.type, 3);
  ASSERT_TRUE(doc_.GetLoadcase(2, lc));
  EXPECT_EQ(lc.name.str(), "C");
  EXPECT_EQ(lc.type, 1);
}

}  // namespace
