#include <QComboBox>

#include "dlg_fixture.hpp"
#include "grid/sgrid.hpp"
#include "modeldlgs/loadcase_damping_dialogs.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

namespace {

class CopyLoadcase : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    for (const char* n : {"W", "HOT1", "HOT2"}) Doc().AddLoadcase(CLoadcase(n, 1, 0, 0));
  }
};

}  // namespace

TEST_F(CopyLoadcase, ChoosesByNameOrBeginningAndTrimsTheNewName) {
  struct Case {
    std::string typed;
    int chosen;
  };
  for (const Case& c : {Case{"HOT2", 2}, Case{"H", 1}, Case{"hot2", 2}, Case{"w", 0}}) {
    CCopyLoadcaseDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Copy Loadcase");
    ASSERT_EQ(dlg.Combo(CCopyLoadcaseDlg::kList)->count(), 3);
    dlg.Combo(CCopyLoadcaseDlg::kList)->setEditText(QString::fromStdString(c.typed));
    dt::Type(dlg, CCopyLoadcaseDlg::kName, " new");
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk) << c.typed;
    EXPECT_EQ(dlg.Chosen(), c.chosen) << c.typed;
    EXPECT_EQ(dlg.NewName(), "NEW");
  }
  EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown()[0]);
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(CopyLoadcase, RefusalsPointAtTheFieldToCorrect) {
  struct Case {
    std::string loadcase, name;
    int code;
    int focus;
  };
  for (const Case& c : {Case{"", "NEW", 42, CCopyLoadcaseDlg::kList}, Case{"X", "NEW", 42, CCopyLoadcaseDlg::kList},
                        Case{"W", "", 43, CCopyLoadcaseDlg::kName}, Case{"W", "   ", 43, CCopyLoadcaseDlg::kName},
                        Case{"W", "hot1", 44, CCopyLoadcaseDlg::kName}}) {
    env.ui.Clear();
    CCopyLoadcaseDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.Combo(CCopyLoadcaseDlg::kList)->setEditText(QString::fromStdString(c.loadcase));
    dlg.SetText(CCopyLoadcaseDlg::kName, c.name);
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_TRUE(dlg.isVisible()) << c.loadcase << "/" << c.name;
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], Msg(c.code));
    QWidget* focus = dlg.Control(c.focus);
    EXPECT_TRUE(focus->hasFocus() || focus->isAncestorOf(QApplication::focusWidget())) << c.code;
  }
}

namespace {

class Damping : public DialogTest {
 protected:
  void Row(CDampingDlg& dlg, int row, const std::string& damping, const std::string& axis) {
    dlg.GetGrid().SetCellText(0, row, damping, false);
    dlg.GetGrid().SetCellText(1, row, axis, false);
  }
};

}  // namespace

TEST_F(Damping, WithoutAFunctionOkAddsElementZeroInAscendingOrder) {
  CDampingDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Time History Damping Function");
  EXPECT_EQ(dlg.HelpId(), 42);
  EXPECT_TRUE(dlg.IsChecked(CDampingDlg::kFrequency));
  EXPECT_TRUE(dlg.IsChecked(CDampingDlg::kDampingLinear));
  EXPECT_TRUE(dlg.IsChecked(CDampingDlg::kAxisLinear));
  EXPECT_EQ(dlg.GetGrid().GetRowCount(), 500);
  EXPECT_EQ(dlg.GetGrid().GetColumnHeading(0), "Damping");
  EXPECT_EQ(dlg.GetGrid().GetColumnHeading(1), "Frequency (Hz)");
  EXPECT_EQ(dlg.GetText(CDampingDlg::kAxisText), "Interpolation (frequency):");
  EXPECT_EQ(dlg.GetGrid().GetCellText(0, 0), "");
  // Typed in descending frequency; the row with a damping value alone is dropped.
  Row(dlg, 0, "5", "33");
  Row(dlg, 1, "2", "");
  Row(dlg, 2, "3", "10");
  Row(dlg, 3, "4", "1.5");
  dt::Click(dlg, CDampingDlg::kDampingLog);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(Doc().ResponseSpectra().Count(), 1);
  TResponseSpectra r;
  ASSERT_TRUE(Doc().ResponseSpectra().Get(0, r));
  EXPECT_EQ(r.number, 0);
  EXPECT_EQ(r.description.str(), "Damping Function");
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.type, 0);
  EXPECT_EQ(r.log_values, 1);
  EXPECT_EQ(r.log_periods, 0);
  EXPECT_DOUBLE_EQ(r.periods[0], 1.5);
  EXPECT_DOUBLE_EQ(r.values[0], 4.0);
  EXPECT_DOUBLE_EQ(r.periods[1], 10.0);
  EXPECT_DOUBLE_EQ(r.periods[2], 33.0);
  EXPECT_DOUBLE_EQ(r.values[2], 5.0);
  EXPECT_TRUE(uilib::IsUnset(r.values[3]));
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(GetLastUndoText(), "add Damping function");
}

TEST_F(Damping, AStoredFunctionIsShownAndStoredOverElementZero) {
  TResponseSpectra r;
  r.number = 0;
  r.type = 1;
  r.log_periods = 1;
  r.count = 2;
  r.values[0] = 2.0;
  r.periods[0] = 0.1;
  r.values[1] = 5.0;
  r.periods[1] = 2.0;
  Doc().AddResponseSpectra(r);
  Doc().AddResponseSpectra(TResponseSpectra());  // a response spectrum after it
  CDampingDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(CDampingDlg::kPeriod));
  EXPECT_TRUE(dlg.IsChecked(CDampingDlg::kAxisLog));
  EXPECT_EQ(dlg.GetGrid().GetColumnHeading(1), "Period (s)");
  EXPECT_EQ(dlg.GetGrid().GetCellText(0, 0), "2");
  EXPECT_EQ(dlg.GetGrid().GetCellText(1, 1), "2");
  // Switching the axis changes only the texts.
  dt::Click(dlg, CDampingDlg::kFrequency);
  EXPECT_EQ(dlg.GetText(CDampingDlg::kAxisText), "Interpolation (frequency):");
  EXPECT_EQ(dlg.GetGrid().GetCellText(1, 0), "0.1");
  dt::Click(dlg, uilib::kIdOk);
  TResponseSpectra stored;
  ASSERT_TRUE(Doc().ResponseSpectra().Get(0, stored));
  EXPECT_EQ(stored.type, 0);
  EXPECT_EQ(stored.count, 2);
  EXPECT_EQ(Doc().ResponseSpectra().Count(), 2);
  EXPECT_EQ(GetLastUndoText(), "edit Damping function");
}

TEST_F(Damping, ADeletedFunctionIsEditedNotAdded) {
  TResponseSpectra r;
  r.count = 0;
  Doc().AddResponseSpectra(r);
  Doc().ResponseSpectra().Remove(0);
  CDampingDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(Doc().ResponseSpectra().Count(), 1);
  EXPECT_TRUE(Doc().ResponseSpectra().InUse(0));
  EXPECT_EQ(GetLastUndoText(), "edit Damping function");
}

TEST_F(Damping, CancelChangesNothing) {
  CDampingDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  Row(dlg, 0, "5", "1");
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
  EXPECT_EQ(Doc().ResponseSpectra().Count(), 0);
  EXPECT_EQ(GetUndoCount(), 0);
}
