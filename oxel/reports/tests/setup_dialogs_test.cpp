// The report set-up and "Add Case" dialogs offscreen with scripted answers, and the set-up
// through the job's settings file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "grid/sgrid.hpp"
#include "oxel/framework/check_list.hpp"
#include "oxel/framework/config_file.hpp"
#include "oxel/framework/job_settings.hpp"
#include "oxel/reports/axes_dialog.hpp"
#include "oxel/reports/reaction_reports.hpp"
#include "oxel/reports/setup_dialogs.hpp"
#include "report_job.hpp"
#include "uiwidgets/dialog_testing.hpp"

using oxfw::Data;
using oxrep::CAddCaseDlg;
using oxrep::CAncConRepDlg;
using uilib::dlgtest::ShowDialog;

namespace {

// The report job with the three loadcases SUS, OPE and OCC.
sv1build::Job ThreeCases() {
  // The base job is widened by hand: every per-case list below gains a copy of its last entry, so
  // the third loadcase has results to read. back() needs those lists to be non-empty in the base
  // job.
  sv1build::Job j = reportjob::job();
  j.cases = {"SUS", "OPE", "OCC"};
  for (auto& b : j.branches)
    for (auto& p : b.pieces) {
      p.forces.push_back(p.forces.back());
      p.disp.push_back(p.disp.back());
    }
  for (auto& a : j.anchor_loads) a.push_back(a.back());
  for (auto& c : j.constraint_loads) c.push_back(c.back());
  return j;
}

// Shared fixture. Members are built in declaration order, so env is in place before the job opens
// and is destroyed after it. The tests read the set-ups and dynamic results through the statics of
// Data, not through the job member.
struct SetupDialogs : ::testing::Test {
  uilib::dlgtest::DialogTestEnv env;
  reportjob::Opened job{ThreeCases()};

  // A fatal failure here makes gtest skip the test body, so no test runs against a job that did
  // not open.
  void SetUp() override { ASSERT_TRUE(job.ok); }
  void TearDown() override {
    // DynamicResults is static and would carry the cases of one test into the next, where the
    // dialogs would offer dynamic choices the test does not expect.
    Data::DynamicResults.Clear();
    Data::DynamicResults.type = 0;
  }
  // Puts two dynamic cases, numbered 1 and 2, into the global results. The tests use type 1 for
  // cases offered singly as Dyn1 and Dyn2, and type 3 for time history.
  static void Dynamics(int type) {
    oxfw::Dynamics& d = Data::DynamicResults;
    d.type = type;
    d.caseNumbers = {1, 2};
    d.caseCount = 2;
    d.pipeResults = {{oxfw::DynamicPipeResult{}}};
  }
  // Gives the rows from top to bottom as text, with a star where the check state is 1. One
  // comparison thus covers names, order and ticks.
  static std::vector<std::string> Rows(const oxfw::CCheckList& l) {
    std::vector<std::string> t;
    for (int i = 0; i < l.count(); ++i) t.push_back(l.GetText(i) + (l.GetCheck(i) == 1 ? "*" : ""));
    return t;
  }
  // The old selection is cleared first, so an empty list of rows leaves nothing selected.
  static void Select(oxfw::CCheckList& l, std::initializer_list<int> rows) {
    l.clearSelection();
    for (int r : rows) l.item(r)->setSelected(true);
  }
  // Types into a cell and then calls the handler directly, since W is worked out there. Column
  // comes before row: Edit(dlg, 1, 0, "1") sets the Y cell of U.
  static void Edit(CAncConRepDlg& dlg, int column, int row, const std::string& text) {
    dlg.grid().SetCellText(column, row, text, false);
    dlg.OnCellChanged();
  }
  static std::vector<std::string> Row(const uilib::SGrid& g, int row) {
    return {g.GetCellText(0, row), g.GetCellText(1, row), g.GetCellText(2, row)};
  }
  // The text of the newest message box, or an empty string if none was shown. Older messages stay
  // in the list, so a test that expects the same text twice must clear it in between.
  std::string LastMessage() const { return env.ui.shown().empty() ? "" : env.ui.shown().back().text; }
};

TEST_F(SetupDialogs, AFreshSetUpOpensWithTheStaticLines) {
  oxrep::AncConRepParams& s = *Data::AnchorReport;
  ASSERT_TRUE(s.lines.empty());
  CAncConRepDlg dlg(s);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Anchor Report Setup");
  // The set-up holds no lines, so these rows come from the job's three loadcases, ticked from the
  // start.
  EXPECT_EQ(Rows(dlg.LineList()), (std::vector<std::string>{"SUS*", "OPE*", "OCC*"}));
  EXPECT_EQ(Row(dlg.grid(), 0), (std::vector<std::string>{"1", "0", "0"}));
  EXPECT_EQ(Row(dlg.grid(), 2), (std::vector<std::string>{"0", "0", "1"}));
  // Row 2 is W, which is derived from U and V and so cannot be typed.
  EXPECT_TRUE(dlg.grid().IsRowLocked(2));
  EXPECT_EQ(dlg.GetText(1030), "Anchor Report");
  // Range and contributing lines follow the max/min option.
  EXPECT_FALSE(dlg.Control(1063)->isEnabled());
  uilib::dlgtest::Click(dlg, 1025);
  EXPECT_TRUE(dlg.Control(1063)->isEnabled() && dlg.Control(1057)->isEnabled());

  // One dialog class serves the three reports; the title follows from the parameter set it is
  // given.
  CAncConRepDlg con(*Data::ConstraintReport);
  ShowDialog(con);
  EXPECT_EQ(con.windowTitle().toStdString(), "Constraint Report Setup");
  CAncConRepDlg poi(*Data::PointForcesReport);
  ShowDialog(poi);
  EXPECT_EQ(poi.windowTitle().toStdString(), "Point Force Report Setup");
}

// The static lines of a fresh set-up are shown, not stored: Cancel leaves it without lines.
TEST_F(SetupDialogs, CancelOnAFreshSetUpStoresNoLines) {
  oxrep::AncConRepParams& s = *Data::AnchorReport;
  ASSERT_TRUE(s.lines.empty());
  {
    CAncConRepDlg dlg(s);
    ShowDialog(dlg);
    EXPECT_EQ(Rows(dlg.LineList()).size(), 3u);
    dlg.SendCommand(uilib::kIdCancel);
  }
  // Checked after the dialog is destroyed, so neither the Cancel command nor the destructor may
  // store the rows.
  EXPECT_TRUE(s.lines.empty());
  EXPECT_TRUE(s.lineValues.empty());
}

// OCC moved to the top, then dynamic case 2 added to the ticked row OCC: OCC + Dyn2 and
// OCC - Dyn2 at the end of the list; OK stores them, with their positions.
TEST_F(SetupDialogs, MoveUpThenAddADynamicCase) {
  Dynamics(1);
  oxrep::AncConRepParams& s = *Data::AnchorReport;
  CAncConRepDlg dlg(s);
  ShowDialog(dlg);
  Select(dlg.LineList(), {2});
  // The first move takes OCC from row 2 to 1 and the second from 1 to 0. This works without
  // selecting again because the selection travels with the row.
  dlg.SendCommand(1028);
  dlg.SendCommand(1028);
  dlg.SendCommand(1028);  // row 0: nothing
  EXPECT_EQ(Rows(dlg.LineList()), (std::vector<std::string>{"OCC*", "SUS*", "OPE*"}));
  // SUS and OPE are unticked so that the stored lines differ in their selected flags, which are
  // checked after OK.
  dlg.LineList().SetCheck(1, 0);
  dlg.LineList().SetCheck(2, 0);
  // Stands in for running the child dialog: it scripts the answers and hands back the result code,
  // from which the set-up decides whether to add lines. The cast to a reference throws if a
  // different dialog is opened.
  dlg.runChild = [](uilib::CTableDialog& d) {
    auto& add = dynamic_cast<CAddCaseDlg&>(d);
    ShowDialog(add);
    EXPECT_TRUE(add.IsShown(1110));
    add.SetChecked(1023, true);
    // The box is already ticked, and the click lets the dialog react by filling the list with
    // dynamic cases. The two entries counted next are Dyn1 and Dyn2, not the three loadcases.
    uilib::dlgtest::Click(add, 1023);
    QComboBox* list = add.Combo(1111);
    EXPECT_EQ(list->count(), 2);
    list->setCurrentIndex(list->findText("+/- Dyn2"));
    add.LineList().SetCheck(0, 1);
    add.SendCommand(uilib::kIdOk);
    return add.ResultCode();
  };
  dlg.SendCommand(1024);
  EXPECT_EQ(Rows(dlg.LineList()),
            (std::vector<std::string>{"OCC*", "SUS", "OPE", "OCC + Dyn2*", "OCC - Dyn2*"}));
  EXPECT_TRUE(s.lines.empty());  // the set-up changes only at OK
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(s.lines.size(), 5u);
  // Entry i is the row at which stored line i is shown. The lines are stored as SUS, OPE, OCC and
  // then the two sums; SUS is shown at row 1, OPE at row 2 and OCC at row 0, which gives 1, 2, 0,
  // 3, 4.
  EXPECT_EQ(s.lineValues, (std::vector<int>{1, 2, 0, 3, 4}));
  const auto& c = dynamic_cast<const oxrep::CCompoundComb&>(*s.lines[4]);
  // The case number is a zero-based loadcase index, so 2 is OCC. A dynamic term is 1000 plus its
  // case number, negative when subtracted: Dyn2 taken away is -1002.
  EXPECT_EQ(c.caseNumber, 2);
  EXPECT_EQ(c.termNumber, -1002);
  EXPECT_FALSE(s.lines[0]->selected);
  EXPECT_TRUE(s.lines[2]->selected);

  // The stored form, read back.
  oxfw::CConfigFile f(job.dir.file("SET.OXS"));
  oxfw::JobSettings::SaveReportSetups(f);
  // The text holds row 4, the letters Y and C, then case 2 and term -1002. The last two are five
  // characters wide, so the term follows the case with no space between them.
  EXPECT_EQ(f.GetString("AncRep", "Line4"), "   4YC    2-1002");
  // Emptied first, so that what is compared below can come from the file alone. Loading keeps the
  // stored order of the lines, while the shown order comes back through the row numbers.
  s.lines.clear();
  s.lineValues.clear();
  oxfw::JobSettings::LoadReportSetups(f);
  EXPECT_EQ(oxrep::BuildLineNames(s.lines),
            (std::vector<std::string>{"SUS", "OPE", "OCC", "OCC + Dyn2", "OCC - Dyn2"}));
  EXPECT_EQ(s.lineValues, (std::vector<int>{1, 2, 0, 3, 4}));
}

TEST_F(SetupDialogs, MovesNeedOneSelectedRow) {
  CAncConRepDlg dlg(*Data::AnchorReport);
  ShowDialog(dlg);
  Select(dlg.LineList(), {});
  dlg.SendCommand(1028);
  EXPECT_EQ(LastMessage(), "Up is only active when a single line is selected.");
  Select(dlg.LineList(), {0, 1});
  dlg.SendCommand(1029);
  EXPECT_EQ(LastMessage(), "Down is only active when a single line is selected.");
  Select(dlg.LineList(), {2});
  dlg.SendCommand(1029);  // the last row: nothing
  Select(dlg.LineList(), {0});
  dlg.SendCommand(1029);
  EXPECT_EQ(Rows(dlg.LineList()), (std::vector<std::string>{"OPE*", "SUS*", "OCC*"}));
  // After the move SUS is at row 1 and is still the one selected row, so Down can be pressed again
  // at once.
  EXPECT_EQ(dlg.LineList().selectedItems().size(), 1);
  EXPECT_EQ(dlg.LineList().row(dlg.LineList().selectedItems().front()), 1);
}

TEST_F(SetupDialogs, ResetAsksFirst) {
  oxrep::AncConRepParams& s = *Data::AnchorReport;
  oxfw::SetDefaultLines(s, 3);
  // Reverses the three static lines on screen; the compound line then gets row 3. Each stored line
  // needs one entry here.
  s.lineValues = {2, 1, 0};
  s.lineValues.push_back(3);
  // The arguments are the tick, the case index and the term. A term below 1000 is a loadcase index
  // too, so 0 and 1 read as SUS + OPE.
  s.lines.push_back(std::make_unique<oxrep::CCompoundComb>(true, 0, 1));
  CAncConRepDlg dlg(s);
  ShowDialog(dlg);
  EXPECT_EQ(Rows(dlg.LineList()), (std::vector<std::string>{"OCC*", "OPE*", "SUS*", "SUS + OPE*"}));
  // The answer has to be queued before the command, because the question is asked while the
  // command runs.
  env.ui.QueueAnswer(plat::IDNO);
  dlg.SendCommand(1064);
  EXPECT_EQ(dlg.LineList().count(), 4);
  EXPECT_EQ(LastMessage(),
            "This function deletes all compound lines, leaving the original static loadcases in their original "
            "order.\n\nDo you wish to proceed?");
  env.ui.QueueAnswer(plat::IDYES);
  dlg.SendCommand(1064);
  EXPECT_EQ(Rows(dlg.LineList()), (std::vector<std::string>{"SUS*", "OPE*", "OCC*"}));
  // Cancel leaves the set-up as it was.
  dlg.SendCommand(uilib::kIdCancel);
  EXPECT_EQ(s.lines.size(), 4u);
  EXPECT_EQ(s.lineValues, (std::vector<int>{2, 1, 0, 3}));
}

TEST_F(SetupDialogs, AxesThatAreNotRightHandedAreRefused) {
  oxrep::AncConRepParams& s = *Data::AnchorReport;
  CAncConRepDlg dlg(s);
  ShowDialog(dlg);
  // U becomes (1, 1, 0) and V stays (0, 1, 0). Their cross product is (0, 0, 1), so W looks right,
  // yet U and V have a dot product of 1 and are not perpendicular. The fault shows at OK, not
  // while typing.
  Edit(dlg, 0, 0, "1");
  Edit(dlg, 1, 0, "1");
  Edit(dlg, 0, 1, "0");
  Edit(dlg, 1, 1, "1");
  EXPECT_EQ(Row(dlg.grid(), 2), (std::vector<std::string>{"0", "0", "1"}));
  dlg.SetText(1030, "Changed");
  dlg.SendCommand(uilib::kIdOk);
  // A result code of 0 means the dialog has not ended, so the user can correct the axes.
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_EQ(LastMessage(), "Axes do not form a right-handed set");
  EXPECT_EQ(env.ui.shown().back().caption, "Error");
  EXPECT_EQ(dlg.GetText(1030), "Changed");  // every edit kept
  EXPECT_EQ(dlg.grid().GetCellText(1, 0), "1");
  // An emptied U cell empties W; OK refuses again.
  Edit(dlg, 2, 0, "");
  EXPECT_EQ(Row(dlg.grid(), 2), (std::vector<std::string>{"", "", ""}));
  // The same text is expected again, so the first message is dropped to prove that the second OK
  // raised its own.
  env.ui.Clear();
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_EQ(LastMessage(), "Axes do not form a right-handed set");
  dlg.SendCommand(uilib::kIdCancel);
  EXPECT_EQ(s.title, "Anchor Report");
  EXPECT_TRUE(oxrep::IsIdentityAxes(s.transformation));
}

// U = (0, 1, 0), V = (-1, 0, 0): W = (0, 0, 1) and OK takes the axes; with a ticked dynamic
// line the turn is refused.
TEST_F(SetupDialogs, TurnedAxesAndDynamicLines) {
  oxrep::AncConRepParams& s = *Data::ConstraintReport;
  oxfw::SetDefaultLines(s, 3);
  s.lineValues.push_back(3);
  // An unticked line OPE + Dyn2 at row 3. The loop below sets its tick through the list.
  s.lines.push_back(std::make_unique<oxrep::CCompoundComb>(false, 1, 1002));
  // The refused pass has to come first: it leaves the stored axes at identity, which it checks,
  // while the accepted pass overwrites them.
  for (bool dynamicTicked : {true, false}) {
    SCOPED_TRACE(dynamicTicked);
    CAncConRepDlg dlg(s);
    ShowDialog(dlg);
    Edit(dlg, 0, 0, "0");
    Edit(dlg, 1, 0, "1");
    Edit(dlg, 2, 0, "0");
    Edit(dlg, 0, 1, "-1");
    Edit(dlg, 1, 1, "0");
    Edit(dlg, 2, 1, "0");
    EXPECT_EQ(Row(dlg.grid(), 2), (std::vector<std::string>{"0", "0", "1"}));
    dlg.LineList().SetCheck(3, dynamicTicked ? 1 : 0);
    env.ui.Clear();
    dlg.SendCommand(uilib::kIdOk);
    if (dynamicTicked) {
      EXPECT_EQ(dlg.ResultCode(), 0);
      EXPECT_EQ(LastMessage(), "Rotating dynamic load ranges will not give meaningful results");
      dlg.SendCommand(uilib::kIdCancel);
      EXPECT_TRUE(oxrep::IsIdentityAxes(s.transformation));
    } else {
      EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
      EXPECT_TRUE(env.ui.shown().empty());
      // The rows of the transformation are U, V and W, so index 1 is V as typed and index 2 is the
      // computed W.
      EXPECT_EQ(s.transformation[1], (oxrep::Vec3{-1, 0, 0}));
      EXPECT_EQ(s.transformation[2], (oxrep::Vec3{0, 0, 1}));
    }
  }
}

TEST_F(SetupDialogs, CalculateOpensTheAxesDialog) {
  CAncConRepDlg dlg(*Data::AnchorReport);
  ShowDialog(dlg);
  for (int answer : {uilib::kIdCancel, uilib::kIdOk}) {
    dlg.runChild = [answer](uilib::CTableDialog& d) {
      auto& axes = dynamic_cast<oxrep::CAxesHelperDlg&>(d);
      ShowDialog(axes);
      // Checked on both passes. On the second it also proves that the cancelled edits did not
      // reach the set-up grid, from which this dialog takes its axes.
      EXPECT_EQ(axes.grid().GetCellText(0, 0), "1");
      axes.grid().SetCellText(0, 0, "0", false);
      axes.grid().SetCellText(2, 0, "1", false);
      // Empties the X cell of W, which the handler must fill again. With U = (0, 0, 1) and V = (0,
      // 1, 0), the X part of U x V is 0*0 - 1*1 = -1.
      axes.grid().SetCellText(0, 2, "", false);
      axes.OnCellChanged();
      axes.SendCommand(answer);
      return axes.ResultCode();
    };
    dlg.SendCommand(1014);
  }
  // After Cancel the grid stayed; after OK it shows U = Z, V = Y, W = -X.
  EXPECT_EQ(Row(dlg.grid(), 0), (std::vector<std::string>{"0", "0", "1"}));
  EXPECT_EQ(Row(dlg.grid(), 2), (std::vector<std::string>{"-1", "0", "0"}));
}

// ---- Add Case

struct AddCase : SetupDialogs {
  // These three are handed to the dialog by reference and read after OK: flags has one entry per
  // row, 1 where ticked, and name is the chosen loadcase.
  std::vector<int> flags;
  std::string name;
  // Tells the kinds of choice apart: 0 after a static loadcase, 1 after the time-history results.
  int dynamic = 0;
};

TEST_F(AddCase, WithoutDynamicsOnlyTheLoadcases) {
  CAddCaseDlg dlg({"SUS", "OPE"}, {}, flags, name, dynamic);
  ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsShown(1110));
  EXPECT_FALSE(dlg.IsShown(1023));
  // The list offers the job's three loadcases, whatever the two line names passed in. Sorted they
  // are OCC, OPE, SUS, so index 1 below is OPE.
  EXPECT_EQ(dlg.Combo(1111)->count(), 3);
  EXPECT_EQ(dlg.Combo(1111)->itemText(0).toStdString(), "OCC");  // sorted
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(LastMessage(), "Please select the loadcase you wish to add.");
  EXPECT_EQ(env.ui.shown().back().caption, "Add Loadcase");
  dlg.Combo(1111)->setCurrentIndex(1);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_EQ(LastMessage(), "Please select one or more lines to which you want to add loadcase OPE.");
  // This command ticks the rows of the list, as the two flags of 1 show after OK.
  dlg.SendCommand(1003);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(flags, (std::vector<int>{1, 1}));
  EXPECT_EQ(name, "OPE");
  EXPECT_EQ(dynamic, 0);
}

TEST_F(AddCase, TimeHistoryResultsAsAWhole) {
  Dynamics(3);
  CAddCaseDlg dlg({"SUS", "OPE"}, {}, flags, name, dynamic);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(1023), "Add time history results");
  dlg.SetChecked(1023, true);
  uilib::dlgtest::Click(dlg, 1023);
  // Time-history results are added as a whole, so there is no single case to pick and the list is
  // hidden.
  EXPECT_FALSE(dlg.IsShown(1111));
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(LastMessage(), "Please select one or more lines to which you want to add loadcase .");
  dlg.LineList().SetCheck(1, 1);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(dynamic, 1);
  EXPECT_EQ(flags, (std::vector<int>{0, 1}));
}

// A row whose line already holds a dynamic case takes a static loadcase but no dynamic case;
// the time-history extremes do not count.
TEST_F(AddCase, OneDynamicCasePerLine) {
  Dynamics(1);
  oxrep::AncConRepParams& s = *Data::AnchorReport;
  oxfw::SetDefaultLines(s, 3);
  for (int code : {1002, 1000}) {
    // The size is read before the line is added, so it equals the new line's index and the line is
    // shown last.
    s.lineValues.push_back(static_cast<int>(s.lines.size()));
    s.lines.push_back(std::make_unique<oxrep::CCompoundComb>(true, 0, code));
  }
  CAncConRepDlg setup(s);
  ShowDialog(setup);
  EXPECT_EQ(setup.LineList().GetText(3), "SUS + Dyn2");
  // Rows 3 and 4 keep their places through the four passes, because added lines go to the end of
  // the list.
  for (int row : {3, 4}) {
    for (bool dyn : {true, false}) {
      SCOPED_TRACE(row * 10 + dyn);
      setup.runChild = [&, row, dyn](uilib::CTableDialog& d) {
        auto& add = dynamic_cast<CAddCaseDlg&>(d);
        ShowDialog(add);
        if (dyn) {
          add.SetChecked(1023, true);
          uilib::dlgtest::Click(add, 1023);
          add.Combo(1111)->setCurrentIndex(add.Combo(1111)->findText("+/- Dyn1"));
        } else {
          add.Combo(1111)->setCurrentIndex(add.Combo(1111)->findText("OCC"));
        }
        add.LineList().SetCheck(row, 1);
        env.ui.Clear();
        add.SendCommand(uilib::kIdOk);
        const bool refused = dyn && row == 3;
        EXPECT_EQ(add.ResultCode(), refused ? 0 : uilib::kIdOk);
        if (refused) {
          EXPECT_EQ(LastMessage(),
                    "One or more selected lines already refer to a dynamics case.\n"
                    "Only one dynamics case may be referred to per line.");
          // After a refusal the dialog is still open, so it is cancelled here to end it; the
          // set-up then adds nothing.
          add.SendCommand(uilib::kIdCancel);
        }
        return add.ResultCode();
      };
      setup.SendCommand(1024);
    }
  }
  // The refused pass adds no line, OCC on row 3 adds one, Dyn1 on row 4 adds a plus and a minus
  // line, and OCC on row 4 adds one: 5 + 0 + 1 + 2 + 1 = 9 rows.
  EXPECT_EQ(Rows(setup.LineList()),
            (std::vector<std::string>{"SUS*", "OPE*", "OCC*", "SUS + Dyn2*", "SUS + Dyn Max*", "SUS + Dyn2 + OCC*",
                                      "SUS + Dyn Max + Dyn1*", "SUS + Dyn Max - Dyn1*", "SUS + Dyn Max + OCC*"}));
}

// In a time-history job the extremes are added as a pair to each ticked row.
TEST_F(SetupDialogs, TimeHistoryExtremesAreAddedAsAPair) {
  Dynamics(3);
  CAncConRepDlg dlg(*Data::AnchorReport);
  ShowDialog(dlg);
  dlg.runChild = [](uilib::CTableDialog& d) {
    auto& add = dynamic_cast<CAddCaseDlg&>(d);
    ShowDialog(add);
    add.SetChecked(1023, true);
    uilib::dlgtest::Click(add, 1023);
    add.LineList().SetCheck(1, 1);
    add.SendCommand(uilib::kIdOk);
    return add.ResultCode();
  };
  dlg.SendCommand(1024);
  EXPECT_EQ(Rows(dlg.LineList()),
            (std::vector<std::string>{"SUS*", "OPE*", "OCC*", "OPE + Extreme 1*", "OPE + Extreme 2*"}));
}

// The report command runs the set-up first: Cancel builds nothing, OK shows the report.
TEST_F(SetupDialogs, TheReportRunsTheSetUpFirst) {
  rep::DocumentBackend backend;
  for (int answer : {uilib::kIdCancel, uilib::kIdOk}) {
    // The runner's answer decides whether the report is built. It outlives the loop pass that sets
    // it, so the answer is captured by value.
    oxrep::SetSetupRunner([answer](oxrep::AncConRepParams& s) {
      CAncConRepDlg dlg(s);
      ShowDialog(dlg);
      dlg.SendCommand(answer);
      return dlg.ResultCode() == uilib::kIdOk;
    });
    oxrep::AnchorReport r("REPJOB", "/jobs/REPJOB", backend);
    EXPECT_EQ(r.BuildReport(), answer == uilib::kIdOk);
  }
  // The runner is global, so an empty one is put back to keep this test's script out of later
  // tests.
  oxrep::SetSetupRunner({});
  EXPECT_FALSE(backend.last_shown().blocks.empty());
}

}  // namespace
