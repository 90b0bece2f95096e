// Special part definitions, the library and the entry dialog on a job built in code: a vertical
// run of two pipes of 1000 mm along +Y (points 0, 1, 2).
#include <QListWidget>

#include "fitting_dlg_fixture.hpp"
#include "fitting_jobs.hpp"
#include "fittingdlgs/special_dlgs.hpp"
#include "vormdoc/undo.hpp"

using namespace fittingdlgs;
using namespace fittingdlgs_test;

namespace {

class SpecialPart : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    p0 = Point(0, 0);
    p1 = Point(0, 1000);
    p2 = Point(0, 2000);
    a = Pipe(p0, p1, 0);
    b = Pipe(p1, p2, 0);
    Doc().AddBranch(CBranch{});
    SetCurrent(p1, b);
    editops::SetJobOpenQuery([] { return true; });
    AxesHighlight() = {[this](const std::array<double, 9>& axes) { shown = axes; }, [this] { ++cleared; }};
  }
  void TearDown() override {
    AxesHighlight() = {};
    editops::SetJobOpenQuery({});
    DialogTest::TearDown();
  }
  int Define(const std::string& name, const std::string& code, double length = 200.0) {
    TSpecial s;
    s.name = name;
    s.drawing_code = code;
    s.length_weight_inertia = {length, 10.0, 1.0};
    s.terms[0] = 0.5;
    return Doc().AddSpecial(s);
  }
  void Fill(CSpecialDefnDlg& dlg) {
    dlg.SetText(CSpecialDefnDlg::kLength, "100");
    dlg.SetText(CSpecialDefnDlg::kWeight, "5");
    dlg.SetText(CSpecialDefnDlg::kInertia, "0.2");
    dlg.SetText(CSpecialDefnDlg::kTermIds[0], "0.001");
  }
  std::vector<std::string> Row(CSpecialDlg& dlg, int r) {
    return {dlg.Grid()->GetCellText(0, r), dlg.Grid()->GetCellText(1, r), dlg.Grid()->GetCellText(2, r)};
  }
  int p0 = -1, p1 = -1, p2 = -1, a = -1, b = -1;
  std::array<double, 9> shown{};
  int cleared = 0;
};

TEST_F(SpecialPart, ALengthOfZeroOrLessIsRefusedByItsLabel) {
  for (const char* text : {"-100", "0"}) {
    SCOPED_TRACE(text);
    env.ui.Clear();
    CSpecialDefnDlg dlg(nullptr, -1);
    dt::ShowDialog(dlg);
    Fill(dlg);
    dlg.SetText(CSpecialDefnDlg::kLength, text);
    const int specials = Doc().Specials().Count();
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Length (mm) must be greater than zero."}));
    EXPECT_EQ(Doc().Specials().Count(), specials);
  }
}

TEST_F(SpecialPart, NewDefinitionIsProposedAfterTheSlotsAndChecked) {
  Define("A", "CA");
  Doc().Specials().Remove(Define("B", "CB"));
  Define("Special 4", "X4");
  SetUnitText(Doc(), 1, "mm/N");
  CSpecialDefnDlg dlg(nullptr, -1);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CSpecialDefnDlg::kName), "Special 4");
  EXPECT_EQ(dlg.GetText(CSpecialDefnDlg::kCode), "SP4");
  EXPECT_EQ(dlg.GetText(CSpecialDefnDlg::kHeading), "Flexibility (mm, N, Nmm, degrees):");
  Fill(dlg);
  dlg.SendCommand(uilib::kIdOk);  // the name is taken
  dlg.SetText(CSpecialDefnDlg::kName, "special 4");  // differs in case only: accepted
  dlg.SetText(CSpecialDefnDlg::kCode, "CA");
  dlg.SendCommand(uilib::kIdOk);  // the code is taken
  dlg.SetText(CSpecialDefnDlg::kCode, "SP4");
  dlg.SetText(CSpecialDefnDlg::kInertia, "-1");
  dlg.SendCommand(uilib::kIdOk);  // a negative rotary inertia
  dlg.SetText(CSpecialDefnDlg::kInertia, "0.2");
  // The radios relabel the terms as they are clicked: per dx for stiffness, per Fx for flexibility.
  dt::Click(dlg, CSpecialDefnDlg::kStiffness);
  EXPECT_TRUE(dlg.IsShown(CSpecialDefnDlg::kHint));
  EXPECT_EQ(dlg.GetText(CSpecialDefnDlg::kFirstRowLabel), "/dx");
  EXPECT_EQ(dlg.GetText(CSpecialDefnDlg::kFirstColumnLabel), "Fx");
  dt::Click(dlg, CSpecialDefnDlg::kFlexibility);
  EXPECT_FALSE(dlg.IsShown(CSpecialDefnDlg::kHint));
  EXPECT_EQ(dlg.GetText(CSpecialDefnDlg::kFirstRowLabel), "dx");
  EXPECT_EQ(dlg.GetText(CSpecialDefnDlg::kFirstColumnLabel), "/Fx");
  dt::Click(dlg, CSpecialDefnDlg::kStiffness);
  dlg.SetText(CSpecialDefnDlg::kTermIds[3], "0");
  dlg.SendCommand(uilib::kIdOk);  // a zero stiffness
  for (int id : CSpecialDefnDlg::kTermIds) dlg.SetText(id, "");
  dlg.SendCommand(uilib::kIdOk);  // no term at all
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(221), Msg(118), Msg(107), Msg(223), Msg(224)}));
  EXPECT_EQ(Doc().Specials().Count(), 3);
  dlg.SetText(CSpecialDefnDlg::kTermIds[20], "2000");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  TSpecial s;
  ASSERT_TRUE(Doc().GetSpecial(3, s));
  EXPECT_EQ(s.name.str(), "special 4");
  EXPECT_EQ(s.stiffness, 1);
  EXPECT_EQ(s.terms[20], 2000.0);
  EXPECT_TRUE(libfiles::IsUnset(s.terms[0]));
  EXPECT_EQ(GetLastUndoText(), "add special part");
}

TEST_F(SpecialPart, NameAndCodeAreCutAndAnEditKeepsItsOwnNames) {
  const int index = Define("Joint", "J1");
  CSpecialDefnDlg dlg(nullptr, index);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CSpecialDefnDlg::kLength), "200");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(GetLastUndoText(), "edit special part");
  CSpecialDefnDlg fresh(nullptr, -1);
  dt::ShowDialog(fresh);
  Fill(fresh);
  fresh.SetText(CSpecialDefnDlg::kName, std::string(45, 'n'));
  fresh.SetText(CSpecialDefnDlg::kCode, std::string(15, 'c'));
  fresh.SendCommand(uilib::kIdOk);
  ASSERT_EQ(fresh.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(fresh.Definition().name.str(), std::string(39, 'n'));
  EXPECT_EQ(fresh.Definition().drawing_code.str(), std::string(11, 'c'));
}

TEST_F(SpecialPart, LibraryNewSelectsTheNewNameAndDeleteFreesTheSlot) {
  Define("Bellows", "B1");
  TSpecialsLibraryDlg dlg(nullptr, nullptr);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.Control(TSpecialsLibraryDlg::kEdit)->isEnabled());
  dlg.OnDelete();
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(92)}));
  WhenModal(340, [this](uilib::CTableDialog& d) {
    auto& defn = dynamic_cast<CSpecialDefnDlg&>(d);
    Fill(defn);
    defn.SendCommand(uilib::kIdOk);
  });
  dlg.OnNew();
  QListWidget* list = dlg.List(TSpecialsLibraryDlg::kList);
  ASSERT_EQ(list->count(), 2);
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text().toStdString(), "Special 2");
  dlg.Select("bellows");  // the list's search ignores letter case
  dlg.OnDelete();
  EXPECT_EQ(list->count(), 1);
  EXPECT_FALSE(Doc().Specials().InUse(0));
  EXPECT_EQ(Doc().Specials().Count(), 2);
  EXPECT_EQ(GetLastUndoText(), "delete special part");
}

TEST_F(SpecialPart, DefaultAxesOnAVerticalPipeAndTypedAxesChecked) {
  Define("Bellows", "B1");
  CSpecialDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  // An interior point: Backward, direction hidden; x along the pipe from the point.
  EXPECT_TRUE(dlg.IsChecked(CSpecialDlg::kBackward));
  EXPECT_FALSE(dlg.IsShown(CSpecialDlg::kForward));
  EXPECT_TRUE(dlg.IsChecked(CSpecialDlg::kDefault));
  EXPECT_EQ(Row(dlg, 0), (std::vector<std::string>{"0", "1", "0"}));
  EXPECT_EQ(Row(dlg, 1), (std::vector<std::string>{"-1", "0", "0"}));
  EXPECT_EQ(Row(dlg, 2), (std::vector<std::string>{"0", "0", "1"}));
  EXPECT_EQ(shown, (std::array<double, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
  dlg.Combo(CSpecialDlg::kParts)->setCurrentIndex(0);
  dlg.Click(CSpecialDlg::kUserDefined);
  dlg.TypeCell(0, 0, "1");
  dlg.TypeCell(1, 0, "1");
  dlg.TypeCell(2, 0, "0");
  dlg.TypeCell(0, 1, "1");
  dlg.TypeCell(1, 1, "0");
  dlg.TypeCell(2, 1, "0");
  dlg.SendCommand(uilib::kIdOk);
  dlg.TypeCell(1, 1, "");
  EXPECT_EQ(Row(dlg, 2), (std::vector<std::string>{"", "", ""}));
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(170), Msg(170)}));
  EXPECT_EQ(Doc().SpecialDataRecords().Count(), 0);
  // Perpendicular axes of any length are taken as typed; the third row is their unit cross product.
  dlg.TypeCell(0, 0, "2");
  dlg.TypeCell(1, 0, "0");
  dlg.TypeCell(0, 1, "0");
  dlg.TypeCell(1, 1, "3");
  EXPECT_EQ(Row(dlg, 2), (std::vector<std::string>{"0", "0", "1"}));
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(Doc().SpecialDataRecords().Count(), 1);
  CSpecialData d;
  ASSERT_TRUE(Doc().SpecialDataRecords().Get(0, d));
  EXPECT_EQ(d.drawing_code.str(), "B1");
  EXPECT_EQ(d.user_axes, 1);
  EXPECT_EQ(d.axes[0], 2.0);
  EXPECT_EQ(d.axes[4], 3.0);
  TPipe p;
  Doc().GetPipe(b, p);
  EXPECT_EQ(p.special, 0);
  EXPECT_NEAR(Doc().GetPipeLength(b), 200.0, 1e-9);
  EXPECT_EQ(GetLastUndoText(), "add special part");
}

TEST_F(SpecialPart, APartLongerThanThePipeLeavesItsFittingOn) {
  Define("Long", "L1", 1500.0);
  TPipe p;
  Doc().GetPipe(b, p);
  TFittingKey k;
  k.code = "F";
  p.fitting = Doc().AddFittingKey(k);
  Doc().SetPipe(b, p);
  CSpecialDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.Combo(CSpecialDlg::kParts)->setCurrentIndex(0);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(54)}));
  TPipe after;
  Doc().GetPipe(b, after);
  EXPECT_EQ(after.fitting, p.fitting);
  EXPECT_EQ(after.special, -1);
}

TEST_F(SpecialPart, ClosingTheEntryDialogClearsTheAxes) {
  {
    CSpecialDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.SendCommand(uilib::kIdCancel);
  }
  EXPECT_GE(cleared, 1);
}

}  // namespace
