#include <QComboBox>
#include <QListWidget>

#include "fitting_dlg_fixture.hpp"
#include "fittingdlgs/hanger_dialogs.hpp"
#include "vormrules/vls_catalogue.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"

using namespace fittingdlgs;
using namespace fittingdlgs_test;

namespace {

class Hangers : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The shipped catalogue of the build.
    ResetVariableSupportCatalogue(LIBFILES_SHARE_DIR);
    Branch(2, "A", "B", -1, 0.0, 0.0, &points);
    for (const auto& [name, type] : {std::pair{"SUS", 1}, {"NIDW", 2}, {"TH", 4}, {"OP", 6}})
      Doc().AddLoadcase(CLoadcase(name, type, 0, 0));
  }
  void TearDown() override {
    ResetVariableSupportCatalogue();
    DialogTest::TearDown();
  }
  std::vector<int> points;
};

}  // namespace

TEST_F(Hangers, NewSelectionPointShowsTheDefaults) {
  SetCurrent(points[0], 0);
  TSelectionPointDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  using D = TSelectionPointDlg;
  EXPECT_TRUE(dlg.IsChecked(D::kRigids));
  EXPECT_EQ(dlg.GetText(D::kLimit), "3");
  EXPECT_EQ(dlg.LabelOf(D::kLimit)->text(), "Deflection limit (mm):");
  EXPECT_TRUE(dlg.IsChecked(D::kSprings));
  EXPECT_EQ(dlg.GetText(D::kVariation), "25");
  EXPECT_TRUE(dlg.IsChecked(D::kMultAllowed));
  EXPECT_EQ(dlg.GetText(D::kMaximum), "2");
  EXPECT_TRUE(dlg.IsShown(D::kMaximum));
  EXPECT_FALSE(dlg.IsShown(D::kNumber));
  EXPECT_EQ(dlg.Combo(D::kSpringMan)->currentText(), "STANDARD SUPPORTS");
  EXPECT_EQ(dlg.Combo(D::kConstantMan)->currentText(), "STANDARD SUPPORTS");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  TBranchEndLabel l = editops::GetLabelByName("A");
  TSelectionPoint s;
  ASSERT_TRUE(Doc().GetSelectionPoint(l.selection_point, s));
  EXPECT_EQ(s.lead, Doc().FindLabel("A"));
  EXPECT_DOUBLE_EQ(s.deflection_limit, 3.0);
  EXPECT_EQ(s.maximum_number, 2);
  EXPECT_EQ(s.spring_manufacturer.str(), "STANDARD SUPPORTS");
  EXPECT_EQ(GetLastUndoText(), "edit hanger selection point");
}

TEST_F(Hangers, SelectionPointChecks) {
  SetCurrent(points[0], 0);
  using D = TSelectionPointDlg;
  {
    TSelectionPointDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.SetText(D::kMaximum, "");
    dlg.SetText(D::kLimit, "");
    dlg.SendCommand(uilib::kIdOk);  // 108 and 111, the constant effort maker not looked at
    EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(108), Msg(111)}));
    EXPECT_EQ(dlg.ResultCode(), 0);
  }
  env.ui.Clear();
  {
    TSelectionPointDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    ASSERT_TRUE(dt::Click(dlg, D::kRigids));
    ASSERT_TRUE(dt::Click(dlg, D::kSprings));
    EXPECT_FALSE(dlg.IsShown(D::kLimit));
    EXPECT_FALSE(dlg.IsShown(D::kMaximum));
    dlg.Combo(D::kConstantMan)->setCurrentIndex(-1);
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(113)}));
  }
  // A negative deflection limit is refused by its label and no point is made.
  env.ui.Clear();
  {
    TSelectionPointDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.SetText(D::kLimit, "-2");
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Deflection limit (mm) cannot be negative."}));
    EXPECT_EQ(dlg.ResultCode(), 0);
    EXPECT_EQ(editops::GetLabelByName("A").selection_point, -1);
  }
}

// The integer edits judge their text when they are left, as the number edits do: "abc" and
// "1a0" are refused with a word there and the edit shows its number again.
TEST_F(Hangers, TheSpringCountsAreJudgedWhenLeft) {
  SetCurrent(points[0], 0);
  using D = TSelectionPointDlg;
  TSelectionPointDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Type(dlg, D::kMaximum, "abc", true);
  dlg.Control(D::kVariation)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Shown(), (std::vector<std::string>{uilib::NotAWholeNumberMessage("abc", "2")}));
  EXPECT_EQ(dlg.GetText(D::kMaximum), "2");
  ASSERT_TRUE(dt::Click(dlg, D::kMultForce));
  dt::Type(dlg, D::kNumber, "1a0", true);
  dlg.Control(D::kVariation)->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1], uilib::NotAWholeNumberMessage("1a0", ""));
  EXPECT_EQ(dlg.GetText(D::kNumber), "");
}

TEST_F(Hangers, SetAsDefaultStoresAndAnUnaskedLimitReadsBackEmpty) {
  SetCurrent(points[0], 0);
  using D = TSelectionPointDlg;
  {
    TSelectionPointDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    ASSERT_TRUE(dt::Click(dlg, D::kRigids));  // rigids not allowed
    ASSERT_TRUE(dt::Click(dlg, D::kMultForce));
    dlg.SetText(D::kNumber, "3");
    dlg.SendCommand(D::kSetDefault);
    EXPECT_TRUE(Shown().empty());
  }
  const TSelectionPoint s = TSelectionPointDlg::LoadDefaults();
  EXPECT_EQ(s.rigid_allowed, 0);
  EXPECT_TRUE(libfiles::IsUnset(s.deflection_limit));
  EXPECT_EQ(s.multiple_springs, 2);
  EXPECT_EQ(s.forced_number, 3);
  TSelectionPointDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsChecked(D::kRigids));
  EXPECT_TRUE(dlg.IsChecked(D::kMultForce));
  EXPECT_EQ(dlg.GetText(D::kNumber), "3");
  EXPECT_EQ(GetUndoCount(), 0);
}

// A job in inches: the default limit of 3 mm is proposed as 0.118 in (3 / 25.4 = 0.1181, to three
// digits) and kept as typed; a default set there as 0.4 in is kept in millimetres, 10.16 mm, and a
// job in millimetres proposes it so.
TEST_F(Hangers, TheDeflectionLimitIsShownInTheJobsLengthUnit) {
  SetUnitText(Doc(), kUnitProjectionLength, "in");
  SetCurrent(points[0], 0);
  using D = TSelectionPointDlg;
  {
    TSelectionPointDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.LabelOf(D::kLimit)->text(), "Deflection limit (in):");
    EXPECT_EQ(dlg.GetText(D::kLimit), "0.118");
    dlg.SetText(D::kLimit, "0.4");
    dlg.SendCommand(D::kSetDefault);
    EXPECT_TRUE(Shown().empty());
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  }
  TSelectionPoint s;
  ASSERT_TRUE(Doc().GetSelectionPoint(editops::GetLabelByName("A").selection_point, s));
  EXPECT_DOUBLE_EQ(s.deflection_limit, 0.4);
  EXPECT_NEAR(TSelectionPointDlg::LoadDefaults().deflection_limit, 0.4, 1e-9);
  SetUnitText(Doc(), kUnitProjectionLength, "mm");
  EXPECT_NEAR(TSelectionPointDlg::LoadDefaults().deflection_limit, 10.16, 1e-9);
}

// The default limit of 3 mm, shown in an inch job as 0.118 in, is stored as 3 mm when the field
// is left as shown (not 0.118 x 25.4 = 2.9972 mm), also when the point is opened again and its
// limit shown with more digits; a limit typed is taken as typed.
TEST_F(Hangers, AnUntouchedLimitKeepsItsValueWhole) {
  SetUnitText(Doc(), kUnitProjectionLength, "in");
  SetCurrent(points[0], 0);
  using D = TSelectionPointDlg;
  const auto stored = [this] {
    TSelectionPoint s;
    EXPECT_TRUE(Doc().GetSelectionPoint(editops::GetLabelByName("A").selection_point, s));
    return s.deflection_limit;
  };
  for (const char* typed : {"", "", "0.12"}) {
    TSelectionPointDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    if (*typed) dlg.SetText(D::kLimit, typed);
    dlg.SendCommand(uilib::kIdOk);
    ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk) << typed;
    if (*typed) EXPECT_DOUBLE_EQ(stored(), 0.12);
    else EXPECT_DOUBLE_EQ(stored() * 25.4, 3.0) << dlg.GetText(D::kLimit);
  }
}

TEST_F(Hangers, UnlabelledPointAsksForAnSPLabel) {
  SetCurrent(points[1], 0);
  std::string proposed;
  WhenModal(40, [&](uilib::CTableDialog& d) {
    proposed = d.GetText(401);
    d.SendCommand(uilib::kIdCancel);
  });
  TSelectionPointDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(proposed, "SP1");
  EXPECT_EQ(dlg.ResultCode(), 0);  // stays open
  EXPECT_EQ(GetUndoCount(), 1);     // the step stays recorded
}

TEST_F(Hangers, ParametersProposeRolesAndStoreThem) {
  TNozzle n;
  TBranchEndLabel b = editops::GetLabelByName("B");
  b.nozzle = Doc().AddNozzle(n);
  Doc().Labels().Set(Doc().FindLabel("B"), b);
  CHangerParamsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.HelpId(), 61);
  std::vector<std::string> rows;
  for (int r = 0; r < dlg.Grid()->GetRowCount(); ++r) rows.push_back(dlg.Grid()->GetCellText(0, r));
  EXPECT_EQ(rows, (std::vector<std::string>{"Weight", "Not Used", "Thermal", "Operational"}));
  QListWidget* anchors = dlg.List(CHangerParamsDlg::kAnchors);
  ASSERT_EQ(anchors->count(), 1);
  EXPECT_EQ(anchors->item(0)->text(), "B");
  anchors->item(0)->setCheckState(Qt::Checked);
  dlg.Grid()->SetCellText(0, 1, "Thermal", false);
  dlg.Grid()->SetCellText(0, 2, "something", false);
  dlg.SendCommand(uilib::kIdOk);
  THangerDesign h;
  ASSERT_EQ(Doc().GetHangerLoadcases(h), 1);
  EXPECT_EQ(h.roles[0], 1);
  EXPECT_EQ(h.roles[1], 2);
  EXPECT_EQ(h.roles[2], 3);  // not a role text: Operational
  EXPECT_EQ(editops::GetLabelByName("B").freed_anchor, 1);
  EXPECT_EQ(GetLastUndoText(), "edit hanger selection parameters");
  PopUndo();
  EXPECT_EQ(editops::GetLabelByName("B").freed_anchor, 0);
  EXPECT_EQ(editops::CurrentDocument()->GetHangerLoadcases(h), 0);
}
