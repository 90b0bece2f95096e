#include "dlg_fixture.hpp"
#include "modeldlgs/pipe_data_dlg.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

TEST(Ratings, OrderByPrefixThenTrailingNumber) {
  EXPECT_EQ(SortedRatings({"1500", "150", "300"}), (std::vector<std::string>{"150", "300", "1500"}));
  EXPECT_EQ(SortedRatings({"2500", "600", "150", "900", "1500", "300", "150"}),
            (std::vector<std::string>{"150", "300", "600", "900", "1500", "2500"}));
  EXPECT_EQ(SortedRatings({"PN40", "PN6", "CL300", "PN16", "RATING"}),
            (std::vector<std::string>{"CL300", "PN6", "PN16", "PN40", "RATING"}));
  EXPECT_TRUE(RatingLess("A", "A1"));  // no trailing digits: number 0
}

class PipeData : public DialogTest {
 protected:
  void SetCode(int code, int year) { editops::SetDesignCodeAndEdition(code, vormdoc::FindEditionSlot(code, year)); }
  static void Choose(QComboBox& box, const std::string& text) {
    if (box.findText(QString::fromStdString(text)) < 0) box.addItem(QString::fromStdString(text));
    box.setCurrentIndex(box.findText(QString::fromStdString(text)));
  }
};

TEST_F(PipeData, TheRatingBoxSortsItsItemsWithoutRepeats) {
  CRatingBox box;
  box.setEditable(true);
  for (const char* r : {"1500", "150", "300", "150"}) box.addItem(r);
  box.SortRatings();
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemText(0), "150");
  EXPECT_EQ(box.itemText(2), "1500");
  box.AddVaryingEntry();
  EXPECT_TRUE(box.IsVarying());
  EXPECT_EQ(box.currentText(), "Varying");
}

TEST_F(PipeData, FieldsByDesignCodeAndTheChecksOfOk) {
  vormdoc::TCurrentState st;
  Doc().GetCurrentState(st);
  st.units[4] = "mm";  // diameter and thickness
  Doc().SetCurrentState(st);
  SetCode(2, 1984);
  {
    TPipeDataDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Pipe Data");
    EXPECT_FALSE(dlg.IsShown(TPipeDataDlg::kNote));  // before 1987
    EXPECT_TRUE(dlg.IsShown(TPipeDataDlg::kTolerance));
    EXPECT_EQ(dlg.GetText(TPipeDataDlg::kCorrosionLabel), "Internal corrosion (mm):");
  }
  SetCode(4, 2013);
  {
    TPipeDataDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    EXPECT_FALSE(dlg.IsShown(TPipeDataDlg::kTolerance));
    EXPECT_EQ(dlg.GetText(TPipeDataDlg::kCorrosionLabel), "Out of round:");
  }
  SetCode(2, 2004);
  TPipeDataDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsShown(TPipeDataDlg::kNote));
  dlg.Nominal().setCurrentIndex(-1);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(51));
  Choose(dlg.Nominal(), "100MM-LONGER");
  dlg.Schedule().clear();
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(160));
  Choose(dlg.Schedule(), "40");
  dlg.Rating().setEditText("CL300");
  dlg.SetText(TPipeDataDlg::kCorrosion, "1.5");
  int checks = 0, redraws = 0;
  Frame().check_nozzle_pipe_size = [&checks] { ++checks; };
  Frame().refresh_view = [&redraws] { ++redraws; };
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(checks, 1);  // the nozzles are checked against the new size, then the view redrawn
  EXPECT_EQ(redraws, 1);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  vormdoc::CPipeData rec;
  ASSERT_TRUE(Doc().GetPipeData(s.pipe_data, rec));
  EXPECT_EQ(rec.nominal.str(), "100MM-LON");  // cut to nine characters
  EXPECT_EQ(rec.schedule.str(), "40");
  EXPECT_EQ(rec.rating.str(), "CL300");
  EXPECT_EQ(rec.corrosion, 1.5);
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
}

// A negative corrosion allowance, tolerance or out-of-roundness would thicken the wall: OK names
// the field and stores nothing; 0 is accepted.
TEST_F(PipeData, NegativeAllowancesAreRefusedByName) {
  vormdoc::TCurrentState st;
  Doc().GetCurrentState(st);
  st.units[4] = "mm";
  Doc().SetCurrentState(st);
  struct Case { int code, year, edit; const char* text; const char* message; };
  const Case cases[] = {
      {2, 2004, TPipeDataDlg::kCorrosion, "-1", "Internal corrosion (mm) cannot be negative."},
      {2, 2004, TPipeDataDlg::kTolerance, "-12.5", "Manufacturer's tolerance (%) cannot be negative."},
      {4, 2013, TPipeDataDlg::kCorrosion, "-0.5", "Out of round cannot be negative."},
      {2, 2004, TPipeDataDlg::kCorrosion, "0", ""},
  };
  for (const Case& c : cases) {
    SetCode(c.code, c.year);
    const int records = Doc().PipeDataRecords().Count();
    TPipeDataDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    Choose(dlg.Nominal(), "6IN");
    Choose(dlg.Schedule(), "40");
    dlg.SetText(c.edit, c.text);
    dt::Click(dlg, uilib::kIdOk);
    if (*c.message) {
      EXPECT_NE(dlg.ResultCode(), uilib::kIdOk) << c.text;
      EXPECT_EQ(Shown().back(), c.message);
      EXPECT_EQ(Doc().PipeDataRecords().Count(), records);
    } else {
      EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk) << c.text;
    }
  }
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);  // the accepted 0 only
}
