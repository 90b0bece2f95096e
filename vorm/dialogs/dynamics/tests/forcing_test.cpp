/*
 * Exercises the forcing function list and its two editors, one for trigonometric and one for
 * pointwise functions, against a real document. Functions are put into the document first, a
 * dialog is opened on them, and button clicks are then checked in the shown messages, the stored
 * records and the undo text. Deleted functions leave their slots behind, so tests tell slot counts
 * apart from the numbers still in use.
 */
#include <QListWidget>

#include "dyn_fixture.hpp"
#include "dyndlgs/forcing_dialogs.hpp"
#include "grid/sgrid.hpp"

using namespace dyndlgs;
using namespace dyndlgs_test;
using F = TForcingFnsDlg;

namespace {

class Forcing : public DynTest {
 protected:
  int AddTrig(int number) {
    CTrig t;
    t.number = number;
    t.amplitude1 = 1.0;
    t.frequency1 = 1.0;
    return Doc().Trigs().Add(t);
  }
};

}  // namespace

TEST_F(Forcing, TheListShowsBothKindsAndRenumbersPointwiseFunctions) {
  AddTrig(1);
  AddTrig(4);
  for (int n : {3, 7, 9}) AddPointwise(n, "F" + std::to_string(n));
  // The definition refers to pointwise function 7 and has to follow it when the numbers change.
  const int def = AddDefinition("A1", 7, 1);
  F dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_EQ(dlg.List(F::kTrigList)->count(), 2);
  EXPECT_EQ(dlg.List(F::kTrigList)->item(1)->text(), "Trig 4");
  ASSERT_EQ(dlg.List(F::kPointList)->count(), 3);
  EXPECT_EQ(dlg.List(F::kPointList)->item(1)->text(), "7: F7");
  EXPECT_EQ(dlg.List(F::kDampingList)->count(), 0);
  EXPECT_EQ(dlg.GetText(F::kDampingEdit), "Create");
  // Both buttons give message 90 when their list has no selection, hence the two equal messages.
  dt::Click(dlg, F::kPointEdit);  // nothing selected
  dt::Click(dlg, F::kTrigDelete);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(90), Msg(90)}));
  env.ui.Clear();
  dt::Click(dlg, F::kRenumber);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(253)}));
  // 3, 7 and 9 become 1, 2 and 3, so F9 is now number 3 and the definition that named 7 names 2.
  EXPECT_EQ(dlg.List(F::kPointList)->item(2)->text(), "3: F9");
  EXPECT_EQ(Doc().TimeHistoryDefinitions().Slot(def).function, 2);
  EXPECT_EQ(GetLastUndoText(), "renumber pointwise forcing functions");
  env.ui.Clear();
  dt::Click(dlg, F::kRenumber);  // already 1, 2, 3
  EXPECT_TRUE(Shown().empty());
}

TEST_F(Forcing, DeletingKeepsSlotsAndTheDampingFunctionGoesBackToCreate) {
  AddTrig(1);
  AddPointwise(1, "a");
  AddPointwise(2, "b");
  auto damping = std::make_unique<TResponseSpectra>();
  damping->count = 2;
  // The damping function sits in slot 0 of the response spectra; a count of 0 there means that
  // there is none.
  Doc().AddResponseSpectra(*damping);
  F dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.List(F::kDampingList)->item(0)->text(), "Damping function");
  EXPECT_EQ(dlg.GetText(F::kDampingEdit), "Edit");
  dlg.List(F::kPointList)->setCurrentRow(0);
  dt::Click(dlg, F::kPointDelete);
  EXPECT_EQ(Doc().GetForcingFunctionCount(), 2);  // the slot stays, deleted
  EXPECT_EQ(PointwiseNumbersInUse(Doc()), (std::vector<int>{2}));
  dlg.List(F::kTrigList)->setCurrentRow(0);
  dt::Click(dlg, F::kTrigDelete);
  EXPECT_FALSE(Doc().Trigs().InUse(0));
  EXPECT_EQ(dlg.List(F::kTrigList)->count(), 0);
  dt::Click(dlg, F::kDampingDelete);
  EXPECT_EQ(Doc().ResponseSpectra().Slot(0).count, 0);
  // A second dialog reads the document afresh, which proves that the deletion was stored and not
  // just shown.
  F again(nullptr);
  dt::ShowDialog(again);
  EXPECT_EQ(again.List(F::kDampingList)->count(), 0);
  EXPECT_EQ(again.GetText(F::kDampingEdit), "Create");
  EXPECT_FALSE(again.Control(F::kDampingDelete)->isEnabled());
}

TEST_F(Forcing, ATrigonometricFunctionIsCheckedNumberedAndGraphed) {
  AddTrig(1);
  AddTrig(2);
  AddTrig(3);
  // Frees number 2 but leaves three slots. The proposed number is 3 + 1 = 4; the gap is not
  // filled.
  Doc().Trigs().Remove(1);
  // Slot -1 opens the dialog for a new function.
  CTrigDlg dlg(nullptr, -1);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CTrigDlg::kNumber), "Number 4");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(172));
  dlg.SetText(CTrigDlg::kAmplitude1, "10");
  dlg.SetText(CTrigDlg::kFrequency1, "2");
  // A phase for the second term without its amplitude and frequency is an incomplete term, refused
  // with message 173.
  dlg.SetText(CTrigDlg::kPhase2, "0.5");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(173));
  dlg.SetText(CTrigDlg::kPhase2, "");
  dt::Click(dlg, CTrigDlg::kGraph);
  ASSERT_EQ(graphs.size(), 1u);
  ASSERT_EQ(graphs[0].points.size(), 120u);
  // Four periods of 2 Hz last 2 s, so 120 samples are 1/60 s apart. Sample 5 is at 1/12 s: 10
  // sin(60 degrees) = 8.660254.
  EXPECT_NEAR(graphs[0].points[5].y, 8.660254, 1e-6);
  EXPECT_EQ(graph_titles[0], "Time History Trigonometric Function Number 4");
  dt::Click(dlg, CTrigDlg::kMoment);
  ASSERT_TRUE(PressOk(dlg));
  // The removed slot still counts, so the new function is the fourth, in slot 3.
  ASSERT_EQ(Doc().Trigs().Count(), 4);
  const CTrig& t = Doc().Trigs().Slot(3);
  EXPECT_EQ(t.number, 4);
  EXPECT_EQ(t.moment, 1);
  EXPECT_DOUBLE_EQ(t.amplitude1, 10.0);
  // An empty field is stored as not given, which differs from a stored 0.
  EXPECT_FALSE(IsGiven(t.amplitude2));
  EXPECT_EQ(GetLastUndoText(), "add Trig function");
}

TEST_F(Forcing, AZeroFrequencyGraphsNothingButIsStored) {
  CTrigDlg dlg(nullptr, -1);
  dt::ShowDialog(dlg);
  dlg.SetText(CTrigDlg::kAmplitude1, "1");
  // A zero frequency has no period to draw, but it is a given value and so passes the check on OK.
  dlg.SetText(CTrigDlg::kFrequency1, "0");
  dt::Click(dlg, CTrigDlg::kGraph);
  EXPECT_TRUE(graphs.empty());
  EXPECT_TRUE(PressOk(dlg));
}

TEST_F(Forcing, PointwiseFunctionsNeedAUniqueDescriptionAndStoreSortedPoints) {
  AddPointwise(2, "Slug");
  AddPointwise(5, "Hammer");
  CPointwiseDlg dlg(nullptr, -1);
  dt::ShowDialog(dlg);
  // Numbers 2 and 5 are in use; the new one follows the highest instead of filling a gap.
  EXPECT_EQ(dlg.GetText(CPointwiseDlg::kNumber), "Number 6");
  EXPECT_EQ(dlg.GetGrid().GetRowCount(), 500);
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(252));
  dlg.SetText(CPointwiseDlg::kDescription, "Hammer");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(254));
  // The outer blanks are dropped and the text is cut to 127 characters, as the stored description
  // shows below.
  dlg.SetText(CPointwiseDlg::kDescription, "  " + std::string(200, 'd') + "  ");
  // Column 0 holds the value and column 1 the time. The rows are entered with times 2.0 and 0.5,
  // so storing them must sort by time and give (7, 0.5) before (5, 2.0).
  dlg.GetGrid().SetCellText(0, 0, "5", false);
  dlg.GetGrid().SetCellText(1, 0, "2.0", false);
  dlg.GetGrid().SetCellText(0, 1, "7", false);
  dlg.GetGrid().SetCellText(1, 1, "0.5", false);
  dlg.GetGrid().SetCellText(0, 2, "9", false);  // no time: no point
  dt::Click(dlg, CPointwiseDlg::kMoment);
  EXPECT_EQ(dlg.GetGrid().GetColumnHeading(0).rfind("Moment (", 0), 0u);
  ASSERT_TRUE(PressOk(dlg));
  TForcingFunction f;
  // Index 2 is the slot after the two functions added above, while the function in it has number
  // 6.
  ASSERT_TRUE(Doc().GetForcingFunction(2, f));
  EXPECT_EQ(f.number, 6);
  EXPECT_EQ(f.description.str(), std::string(127, 'd'));
  EXPECT_EQ(f.second, 1);
  EXPECT_EQ(f.points, (std::vector<std::pair<double, double>>{{7, 0.5}, {5, 2.0}}));
  // The 5 is a function number, not a slot: Hammer has number 5 but lies in slot 1.
  CPointwiseDlg edit(nullptr, 5);
  dt::ShowDialog(edit);
  EXPECT_EQ(edit.GetText(CPointwiseDlg::kDescription), "Hammer");
  EXPECT_TRUE(PressOk(edit));  // its own description again
  EXPECT_EQ(GetLastUndoText(), "edit Pointwise function");
}
