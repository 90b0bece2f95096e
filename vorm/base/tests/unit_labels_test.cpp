#include <gtest/gtest.h>

#include <QLabel>

#include "doc_fixture.hpp"
#include "editops/editops.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormbase/err_dialog.hpp"

using namespace vormshell;
using uilib::Kind;
namespace dt = uilib::dlgtest;

namespace {

// A dialog over a job whose weight unit is kg and projection length unit mm.
class UnitLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    vormdoc::TCurrentState s;
    doc.GetCurrentState(s);
    s.units[kWeight] = "kg";
    s.units[kProjectionLength] = "mm";
    doc.SetCurrentState(s);
    editops::SetCurrentDocument(&doc);
  }
  void TearDown() override { editops::SetCurrentDocument(nullptr); }

  dt::DialogTestEnv env;
  vormdoc::TDoc doc = vormtest::NewDoc();
  TErrDialog dlg{uilib::DialogTemplate{106, "Weight",
                                       {{1401, Kind::Static, "Weight:"},
                                        {1402, Kind::Static, "Weight"},
                                        {1403, Kind::Static, ""},
                                        {401, Kind::FloatEdit, "Length:"},
                                        {1404, Kind::Static, "unit"}}},
                 nullptr};
};

}  // namespace

TEST_F(UnitLabels, AColonEndingLabelGetsTheUnit) {
  dlg.AppendUnitsToLabel(1401, kWeight);
  EXPECT_EQ(dlg.GetText(1401), "Weight (kg):");
  // The unit added before is not recognised.
  dlg.AppendUnitsToLabel(1401, kWeight);
  EXPECT_EQ(dlg.GetText(1401), "Weight (kg) (kg):");
  dlg.AppendUnitsToLabel(1402, kWeight);
  EXPECT_EQ(dlg.GetText(1402), "Weight");
  dlg.AppendUnitsToLabel(1403, kWeight);
  EXPECT_EQ(dlg.GetText(1403), "");
}

TEST_F(UnitLabels, AFieldsTableLabelIsTheTextRewritten) {
  dlg.AppendUnitsToLabel(401, kProjectionLength);
  ASSERT_NE(dlg.LabelOf(401), nullptr);
  EXPECT_EQ(dlg.LabelOf(401)->text(), "Length (mm):");
  EXPECT_EQ(dlg.GetText(401), "");
}

TEST_F(UnitLabels, SetUnitsTextShowsTheUnit) {
  dlg.SetUnitsText(1404, kWeight);
  EXPECT_EQ(dlg.GetText(1404), "kg");
  editops::SetCurrentDocument(nullptr);
  dlg.SetUnitsText(1404, kWeight);
  EXPECT_EQ(dlg.GetText(1404), "Error");
}
