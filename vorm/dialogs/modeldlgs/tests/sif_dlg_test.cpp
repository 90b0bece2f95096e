#include <QTest>
#include <QComboBox>

#include "dlg_fixture.hpp"
#include "editops/editops.hpp"
#include "modeldlgs/sif_dlg.hpp"
#include "vormdoc/design_codes.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

namespace {

class SifDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    p = Point(0, 0, 0);
    SetCurrent(p, -1);
  }
  // A stored mark at the current point.
  void StoreMark(const char* code, double value) {
    vormdoc::CSIFMarker m;
    m.code = code;
    m.values[0] = value;
    TVormPoint pt;
    Doc().GetPoint(p, pt);
    pt.sif_marker = Doc().AddSIFMarker(m);
    Doc().SetPoint(p, pt);
  }
  int StoredIndex() {
    TVormPoint pt;
    Doc().GetPoint(p, pt);
    return pt.sif_marker;
  }
  int p = -1;
};

}  // namespace

TEST_F(SifDialog, UserSifInB313AsksEightValuesAndIsStoredWithTheBlank) {
  editops::SetDesignCodeAndEdition(2, 0);
  TSIFDlg dlg(nullptr);
  dlg.Open();
  EXPECT_EQ(dlg.Combo(TSIFDlg::kMarks)->itemText(0).toStdString(), "I  - User specified SIF");
  EXPECT_EQ(dlg.Combo(TSIFDlg::kMarks)->currentIndex(), -1);
  EXPECT_TRUE(dlg.Rows().empty());
  dlg.ChooseMark(0);
  ASSERT_EQ(dlg.Rows().size(), 8u);
  dlg.Grid()->SetCellText(0, 1, "2.5", false);
  dlg.SendCommand(uilib::kIdOk);
  vormdoc::CSIFMarker m;
  ASSERT_TRUE(Doc().GetSIFMarker(StoredIndex(), m));
  EXPECT_EQ(m.code.str(), "I ");
  EXPECT_TRUE(libfiles::IsUnset(m.values[0]));
  EXPECT_DOUBLE_EQ(m.values[1], 2.5);
  // Reopening finds the mark by its prefix with the blank and shows the value.
  TSIFDlg again(nullptr);
  again.Open();
  EXPECT_EQ(again.Combo(TSIFDlg::kMarks)->currentIndex(), 0);
  EXPECT_EQ(again.Grid()->GetCellText(0, 1), "2.5");
}

// Letters in a value cell (pasted: typing is filtered) are named and refused; nothing is stored
// and the window stays open.
TEST_F(SifDialog, AValueThatIsNotANumberIsNamedAndNothingIsStored) {
  editops::SetDesignCodeAndEdition(2, 0);
  TSIFDlg dlg(nullptr);
  dlg.Open();
  dlg.ChooseMark(0);
  ASSERT_GE(dlg.Rows().size(), 2u);
  dlg.Grid()->SetCellText(0, 1, "2.5x", false);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(StoredIndex(), -1);
  EXPECT_NE(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], dlg.Rows()[1] + ": \"2.5x\" is not a number.");
  EXPECT_EQ(dlg.Grid()->GetCurrentRow(), 1);
}

TEST_F(SifDialog, AMarkTheCodeDoesNotOfferStaysUntilRemovedOnPurpose) {
  editops::SetDesignCodeAndEdition(5, 0);  // offers the user SIF only
  StoreMark("BT", 1.5);
  const int stored = StoredIndex();
  {
    TSIFDlg dlg(nullptr);
    dlg.Open();
    EXPECT_EQ(dlg.Combo(TSIFDlg::kMarks)->currentIndex(), -1);
    EXPECT_TRUE(dlg.Rows().empty());
    dlg.SendCommand(uilib::kIdOk);
  }
  EXPECT_EQ(StoredIndex(), stored);
  vormdoc::CSIFMarker m;
  EXPECT_TRUE(Doc().GetSIFMarker(stored, m));
  // The remove command clears the choice and removes the mark.
  TSIFDlg dlg(nullptr);
  dlg.Open();
  dlg.SendCommand(TSIFDlg::kRemove);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(StoredIndex(), -1);
  EXPECT_FALSE(Doc().GetSIFMarker(stored, m));
}

TEST_F(SifDialog, ChoosingAnotherMarkClearsTheValues) {
  editops::SetDesignCodeAndEdition(1, 0);
  TSIFDlg dlg(nullptr);
  dlg.Open();
  dlg.ChooseMark(0);
  ASSERT_EQ(dlg.Rows().size(), 1u);
  dlg.Grid()->SetCellText(0, 0, "3", false);
  dlg.ChooseMark(0);
  EXPECT_EQ(dlg.Grid()->GetCellText(0, 0), "");
  // Cancel stores nothing.
  dlg.SendCommand(uilib::kIdCancel);
  EXPECT_EQ(StoredIndex(), -1);
}

// The value rows of a mark all show, on screen, in the dialog: eight for the user SIF of B31.3,
// one for that of other codes; the window grows and shrinks with them.
TEST_F(SifDialog, EveryValueRowShowsInTheWindow) {
  editops::SetDesignCodeAndEdition(2, vormdoc::FindEditionSlot(2, 2018));
  TSIFDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  for (int mark : {0, 5, 0}) {  // the user SIF (8 rows), "BT" of a 2018 edition (1 row), the user SIF again
    dlg.ChooseMark(mark);
    QTest::qWait(50);
    uilib::SGrid* grid = dlg.Grid();
    const int rows = static_cast<int>(dlg.Rows().size());
    ASSERT_GT(rows, 0) << mark;
    EXPECT_TRUE(grid->isVisible());
    EXPECT_GE(grid->viewport()->height(), grid->TotalHeight()) << rows << " rows in " << grid->height() << " px";
    const QRect in_dialog(grid->mapTo(&dlg, QPoint(0, 0)), grid->size());
    EXPECT_TRUE(dlg.rect().contains(in_dialog)) << rows << " rows";
    if (mark == 0) dlg.grab().save(QString::fromStdString(::testing::TempDir() + "sif_user_rows.png"));
  }
}
