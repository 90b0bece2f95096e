// The graphical result windows, the selection dialogs, the high-table dialogs, the check list, the
// label dialogs and the support check dialog, offscreen, over the small job of the results
// library's tests and the test family (test_family.hpp).
#include <gtest/gtest.h>

#include <algorithm>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <fstream>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/high_table_dialogs.hpp"
#include "oxel/framework/label_dialogs.hpp"
#include "oxel/framework/label_kinds.hpp"
#include "oxel/framework/result_window.hpp"
#include "oxel/framework/selection_dialogs.hpp"
#include "oxel/framework/support_check_dialog.hpp"
#include "sample_job.hpp"
#include "talvtest/temp_dir.hpp"
#include "test_family.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/dialog_testing.hpp"

using oxfw::CCheckList;
using oxfw::Data;
using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;
using uilib::dlgtest::Type;

namespace {

struct ResultDialogs : ::testing::Test {
  uilib::dlgtest::DialogTestEnv env;
  talvtest::TempDir dir{"resdlg"};
  sample::Messages messages{oxfw::Data::Job};
  Data model;

  void SetUp() override {
    testfamily::Register();
    const std::string path = dir.file("JOB.SV1");
    sv1build::build(sample::job()).save(path);
    ASSERT_TRUE(Data::LoadJobResults(path));
    oxfw::GetGfxInterface().MakePositionValid();
    oxfw::InstallResultWindows(nullptr);
  }
  void TearDown() override {
    oxfw::SetFormWindowFactory(nullptr);
    oxfw::CHighTable::SetTextMeasure({});
    oxfw::SetExportMeasure({}, {});
    testfamily::Unregister();
  }
  static std::vector<int> States(const CCheckList& l) {
    std::vector<int> s;
    for (int i = 0; i < l.count(); ++i) s.push_back(l.GetCheck(i));
    return s;
  }
  static std::vector<std::string> Texts(const CCheckList& l) {
    std::vector<std::string> t;
    for (int i = 0; i < l.count(); ++i) t.push_back(l.GetText(i));
    return t;
  }
  std::string LastMessage() const { return env.ui.shown().empty() ? "" : env.ui.shown().back().text; }
};

// A value above its limit is marked in the colour the model drawn in the high table's colours
// gives the values above the limit: the window's grid, as drawn, holds a block of it.
TEST_F(ResultDialogs, AValueAboveTheLimitIsMarkedInTheColourOfItsBand) {
  oxfw::CResManager m;
  m.OpenResultSet(0);
  auto* window = dynamic_cast<oxfw::ResultWindow*>(m.resultSet(0)->form()->Window());
  ASSERT_NE(window, nullptr);
  uilib::SGrid& grid = *window->dialog()->grid();
  ASSERT_EQ(grid.GetCellText(3, 1), "10");  // above the limit 5
  const QImage shot = grid.grab().toImage();
  const QColor band(oxfw::kOverLimitColour.red, oxfw::kOverLimitColour.green, oxfw::kOverLimitColour.blue);
  int marked = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) marked += shot.pixelColor(x, y) == band;
  EXPECT_GT(marked, 100);
}

TEST_F(ResultDialogs, TheWindowCopiesClosesAndPrints) {
  oxfw::CResManager m;
  m.OpenResultSet(0);
  oxfw::CResSet& set = *m.resultSet(0);
  ASSERT_NE(set.form(), nullptr);
  auto* window = dynamic_cast<oxfw::ResultWindow*>(set.form()->Window());
  ASSERT_NE(window, nullptr);
  oxfw::CResultDialog* dlg = window->dialog();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->windowTitle().toStdString(), "Test Results");
  uilib::SGrid& grid = *dlg->grid();
  EXPECT_EQ(grid.GetColumnCount(), 6);
  EXPECT_EQ(grid.GetCellText(3, 1), "10");
  EXPECT_EQ(grid.GetCellBackColour(3, 1), oxfw::kHighlightBack);
  EXPECT_GT(set.GetFormRect().Width(), grid.TotalWidth());
  dlg->RunCommand(oxfw::kCmdCopy);
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied.substr(0, 18), " Loadcase\tdx (mm)\t");
  EXPECT_NE(copied.find("\r\nHOT\t0.000\t0.000\t0.000\t10\t20\t30"), std::string::npos) << copied;
  // Printed to PDF with the other open windows.
  const std::string pdf = dir.file("forms.pdf");
  ASSERT_TRUE(oxfw::PrintFormsToPdf(m, pdf));
  std::ifstream in(pdf, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
  // A page with room for one of the two rows: two parts, each under the title.
  {
    QImage page(1000, 1000, QImage::Format_RGB32);
    QPainter p(&page);
    oxfw::CBaseForm& form = *set.form();
    form.BeginPrint(999999);
    const int whole = oxfw::FormPrintHeight(form, p);
    const double s = oxfw::FormPrintScale(p);
    form.BeginPrint(whole - static_cast<int>(s * grid.GetRowHeight() * 0.6));
    int y = 0;
    oxfw::PrintFormPage(form, p, y);
    EXPECT_EQ(form.PrintRow(), 1);
    EXPECT_GT(y, 0);
    oxfw::PrintFormPage(form, p, y);
    EXPECT_FALSE(form.HasMoreToPrint());
    form.EndPrint();
    EXPECT_GT(oxfw::ManagerPrintHeight(m, p), whole + 40);
  }
  // The close box: the result type forgets its form and keeps its selection.
  set.params()->SetCaseSelected(1, false);
  dlg->close();
  EXPECT_EQ(set.form(), nullptr);
  ASSERT_NE(set.params(), nullptr);
  EXPECT_FALSE(set.params()->IsCaseSelected(1));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ResultDialogs, StaticsDialogs) {
  testfamily::Params p;
  p.SetDefaultColumns();
  {
    oxfw::CStaticsDlg dlg(p, "Anchor Reactions", true, true, false);
    ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Anchor Reactions");
    EXPECT_EQ(Texts(*dlg.CheckList(1001)), (std::vector<std::string>{"SUS", "HOT"}));
    const std::vector<std::string> columns = Texts(*dlg.CheckList(1002));
    ASSERT_EQ(columns.size(), 12u);
    EXPECT_EQ(columns[6], "X force (external)");
    EXPECT_EQ(States(*dlg.CheckList(1002)), (std::vector<int>{1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0}));
    Click(dlg, 1006);  // None of the columns
    Click(dlg, 1003);  // All of the cases
    dlg.CheckList(1001)->SetCheck(0, 0);
    Click(dlg, uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
    EXPECT_FALSE(p.IsColumnSelected(0));
    EXPECT_FALSE(p.IsCaseSelected(0));
    EXPECT_TRUE(p.IsCaseSelected(1));
  }
  oxfw::CStaticsDlg dlg(p, "Pipe/Point Results", true, true, true);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.CheckList(1002)->GetText(9), "X moment (internal)");
  EXPECT_EQ(dlg.CheckList(1002)->count(), 12);  // not a time-history job: no time column
  Click(dlg, 1005);
  Click(dlg, uilib::kIdCancel);
  EXPECT_FALSE(p.IsColumnSelected(0));  // Cancel changes nothing
}

struct StressParams : oxfw::CStressParams {
  bool Configure() override { return false; }
  void GetDefaultColumns(std::vector<int>&) override {}
};
struct StressDlg : oxfw::CStressDlg {
  using CStressDlg::CStressDlg;
  std::string GetTitle() override { return "B31.3 Stress Results"; }
  void FillColumns() override {
    for (const char* n : {"Hoop", "Sustained", "Ratio"}) CheckList(1002)->AddItem(n);
  }
  void GetCaseNames(std::vector<std::string>& names) override { names = {"C1", "C2"}; }
};
struct Bs806Dlg : oxfw::CBase806Dlg {
  using CBase806Dlg::CBase806Dlg;
  void GetCaseNames(std::vector<std::string>& names) override { names = {"SUS", "%NULL%", "HOT", "EXP"}; }
};
struct RangingDlg : oxfw::CRangingDlg {
  using CRangingDlg::CRangingDlg;
  std::string GetTitle() override { return "B31.3 Stress Ranging"; }
  void FillColumns() override {
    for (const char* n : {"Range", "Allowable"}) CheckList(1001)->AddItem(n);
  }
};

TEST_F(ResultDialogs, StressBs806AndRangingDialogs) {
  StressParams p;
  p.SetColumnSelected(2, true);
  {
    StressDlg dlg(p);
    ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "B31.3 Stress Results");
    EXPECT_EQ(States(*dlg.CheckList(1002)), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(dlg.IsChecked(1007));
    Click(dlg, 1007);
    Click(dlg, uilib::kIdCancel);
    EXPECT_TRUE(p.showFullDetails);  // Cancel keeps it
  }
  {
    StressDlg dlg(p);
    ShowDialog(dlg);
    Click(dlg, 1007);
    Click(dlg, uilib::kIdOk);
    EXPECT_FALSE(p.showFullDetails);
  }
  // BS806: "%NULL%" and the loadcases a combination names are greyed; All leaves them; OK
  // clears their flags.
  Data::Bs806CombinationCases.fill(false);
  Data::Bs806CombinationCases[3] = true;
  oxfw::CResParams& q = p;
  Bs806Dlg b(q);
  ShowDialog(b);
  EXPECT_EQ(b.windowTitle().toStdString(), "BS806 Stress Results");
  EXPECT_EQ(States(*b.CheckList(1001)), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(b.CheckList(1002)->count(), 12);
  EXPECT_EQ(b.CheckList(1002)->GetText(11), "Stress Ratio");
  Click(b, 1004);
  Click(b, 1003);
  EXPECT_EQ(States(*b.CheckList(1001)), (std::vector<int>{1, 2, 1, 2}));
  Click(b, uilib::kIdOk);
  EXPECT_FALSE(p.IsCaseSelected(1));
  EXPECT_FALSE(p.IsCaseSelected(3));
  EXPECT_TRUE(p.IsCaseSelected(2));
  Data::Bs806CombinationCases.fill(false);
  // Ranging: entry i is column i + 2; columns 0 and 1 never change.
  p.SetColumnSelected(0, true);
  RangingDlg r(q);
  ShowDialog(r);
  EXPECT_EQ(States(*r.CheckList(1001)), (std::vector<int>{1, 0}));
  r.CheckList(1001)->SetCheck(0, 0);
  r.CheckList(1001)->SetCheck(1, 1);
  Click(r, uilib::kIdOk);
  EXPECT_TRUE(p.IsColumnSelected(0));
  EXPECT_FALSE(p.IsColumnSelected(2));
  EXPECT_TRUE(p.IsColumnSelected(3));
}

TEST_F(ResultDialogs, ConfigureResultsListsTheOpenWindows) {
  oxfw::CResManager m;
  {
    oxfw::CResSelectorDlg dlg(m);
    ShowDialog(dlg);
    EXPECT_EQ(dlg.List(1001)->count(), 0);
    Click(dlg, 1062);  // nothing selected: nothing
    EXPECT_EQ(testfamily::S().configured, 0);
  }
  m.OpenResultSet(0);
  m.highManager()->SetActive(0);
  EXPECT_EQ(testfamily::S().configured, 1);
  oxfw::CResSelectorDlg dlg(m);
  ShowDialog(dlg);
  ASSERT_EQ(dlg.List(1001)->count(), 2);
  EXPECT_EQ(dlg.List(1001)->item(0)->text().toStdString(), "Test Results");
  EXPECT_EQ(dlg.List(1001)->item(1)->text().toStdString(), "High Table: Test Forces");
  dlg.List(1001)->setCurrentRow(0);
  Click(dlg, 1062);
  EXPECT_EQ(testfamily::S().configured, 2);
  dlg.List(1001)->setCurrentRow(1);
  Click(dlg, 1062);
  EXPECT_EQ(testfamily::S().configured, 3);
  m.DestroyAllForms();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ResultDialogs, ActiveHighTable) {
  oxfw::CHighManager m;
  {
    oxfw::CHighSelectorDlg dlg(m);
    ShowDialog(dlg);
    EXPECT_EQ(dlg.numbers(), (std::vector<int>{0, 3}));
    EXPECT_EQ(dlg.List(1001)->item(1)->text().toStdString(), "Test Forces");
    dlg.List(1001)->setCurrentRow(1);
    Click(dlg, uilib::kIdOk);
    EXPECT_EQ(m.activeNumber(), 3);
  }
  m.ShowForm();
  ASSERT_TRUE(m.IsFormOpen());
  // OK with nothing selected: no table, and the window closes.
  oxfw::CHighSelectorDlg dlg(m);
  ShowDialog(dlg);
  Click(dlg, uilib::kIdOk);
  EXPECT_EQ(m.activeNumber(), -1);
  m.ShowForm();
  EXPECT_FALSE(m.IsFormOpen());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct TableDlg : oxfw::CHighTableDlg {
  using CHighTableDlg::CHighTableDlg;
  std::vector<std::string> categories{"All Categories"}, cases;
  bool saveAnswer = true;
  void GetCategories(std::vector<std::string>& n) override { n = categories; }
  void GetSearchFields(std::vector<std::string>& n) override { n = {"Fx", "Fy"}; }
  void GetOptions(std::vector<std::string>& n) override { n = {"Show Combination Details"}; }
  void GetCaseNames(std::vector<std::string>& n) override { n = cases; }
  void LoadOptions() override { CheckList(1018)->SetCheck(2, 1); }
  bool SaveOptions() override { return saveAnswer; }
  std::string GetTitle() override { return "Test High Table"; }
};

TEST_F(ResultDialogs, HighTableSetUp) {
  testfamily::Table table;
  table.rankNumbers = true;
  table.searchField = 1;
  TableDlg dlg(table);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Test High Table");
  EXPECT_EQ(dlg.GetText(1022), "Loadcases:");
  // One category: a text in its place.
  EXPECT_FALSE(dlg.IsShown(1020));
  EXPECT_TRUE(dlg.IsShown(1095));
  EXPECT_EQ(dlg.GetText(1095), "All Categories");
  EXPECT_EQ(States(*dlg.CheckList(1018)), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(Texts(*dlg.CheckList(1018))[1], "Scaled X Marks");
  // No case names: "* All *"; cleared, OK is refused.
  EXPECT_EQ(Texts(*dlg.CheckList(1019)), (std::vector<std::string>{"* All *"}));
  EXPECT_EQ(dlg.GetText(1016), "10");
  // A text that is no whole number is refused as a whole before OK reads the count.
  const std::string range = "Please enter the number of high table entries (maximum 1000).";
  const struct {
    const char* count;
    bool accepted;
    std::string said;
  } counts[] = {{"0", false, range},
                {"1001", false, range},
                {"", false, range},
                {"abc", false, uilib::NotAWholeNumberMessage("abc", "10")},
                {"1a0", false, uilib::NotAWholeNumberMessage("1a0", "10")},
                {"10 5", false, uilib::NotAWholeNumberMessage("10 5", "10")},
                {"1", true, ""},
                {"1000", true, ""}};
  Click(dlg, 1004);
  Click(dlg, uilib::kIdOk);
  EXPECT_EQ(LastMessage(), "Please select at least one loadcase/combination.");
  EXPECT_FALSE(table.caseFlags[0]);
  EXPECT_EQ(table.searchField, 1);
  table.caseFlags[0] = true;
  for (const auto& c : counts) {
    env.ui.Clear();
    TableDlg d(table);
    ShowDialog(d);
    d.SetText(1016, c.count);
    d.SendCommand(uilib::kIdOk);
    EXPECT_EQ(LastMessage(), c.said) << c.count;
    EXPECT_EQ(d.isVisible(), !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(table.entryCount, std::stoi(c.count));
    }
  }
  // Two categories and none selected.
  TableDlg two(table);
  two.categories = {"All Categories", "Bends"};
  two.cases = {"SUS", "HOT"};
  table.category = -1;
  ShowDialog(two);
  EXPECT_TRUE(two.IsShown(1020));
  EXPECT_FALSE(two.IsShown(1095));
  Click(two, uilib::kIdOk);
  EXPECT_EQ(LastMessage(), "Please select a category.");
  two.List(1020)->setCurrentRow(1);
  two.saveAnswer = false;
  Click(two, 1003);
  env.ui.Clear();
  Click(two, uilib::kIdOk);
  EXPECT_EQ(LastMessage(), "");
  EXPECT_EQ(table.category, 1);
  EXPECT_TRUE(two.isVisible());  // SaveOptions kept it open
}

TEST_F(ResultDialogs, TheCheckList) {
  CCheckList list;
  list.resize(200, 200);
  list.show();
  int changes = 0;
  list.SetCheckChanged([&changes] { ++changes; });
  list.AddItem("one", uilib::Rgb(255, 0, 0));
  list.AddItem("two");
  list.SetCheck(1, 2);
  EXPECT_EQ(list.GetCheck(2), -1);
  EXPECT_EQ(list.GetColour(0), uilib::Rgb(255, 0, 0));
  const QRect r0 = list.visualItemRect(list.item(0)), r1 = list.visualItemRect(list.item(1));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, r0.center().y()));
  EXPECT_EQ(list.GetCheck(0), 1);
  EXPECT_EQ(changes, 1);
  // A greyed row: neither toggled nor selected, by the box or by the text.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, r1.center().y()));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, r1.center().y()));
  EXPECT_EQ(list.GetCheck(1), 2);
  EXPECT_NE(list.currentRow(), 1);
  // The text selects; the space bar toggles.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, r0.center().y()));
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_EQ(list.GetCheck(0), 1);
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_EQ(list.GetCheck(0), 0);
  EXPECT_EQ(changes, 2);
}

TEST_F(ResultDialogs, LabelsDisplayed) {
  // Labels: A10 and A40 anchors, A30 a point force where two pipes meet (a local label); a user
  // label "a1" and "B2" (byte order puts upper case first).
  EXPECT_EQ(oxfw::ResultLabelKind(0), oxfw::kAnchorLabel);
  EXPECT_EQ(oxfw::ResultLabelKind(1), oxfw::kLocalLabel);
  Data::LabelShown.assign(3, true);
  Data::LabelFiltered.assign(3, false);
  Data::LabelCategoryShown.assign(7, true);
  Data::LabelShown[2] = false;
  Data::UserLabels = {{"a1", true, false, 20, 20, 0}, {"B2", false, false, 20, 20, 1}};
  oxfw::CLabelsDlg dlg;
  ShowDialog(dlg);
  EXPECT_EQ(Texts(dlg.Labels()), (std::vector<std::string>{"A10", "A30", "A40", "B2", "a1"}));
  EXPECT_EQ(States(dlg.Labels()), (std::vector<int>{1, 1, 0, 0, 1}));
  EXPECT_EQ(dlg.Labels().GetColour(0), uilib::Rgb(255, 255, 0));
  EXPECT_EQ(dlg.Categories().GetText(2), "Anchors");
  // "Anchors" off greys both anchors; All and None leave them; on again restores their checks.
  const QRect r = dlg.Categories().visualItemRect(dlg.Categories().item(2));
  QTest::mouseClick(dlg.Categories().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, r.center().y()));
  EXPECT_EQ(States(dlg.Labels()), (std::vector<int>{2, 1, 2, 0, 1}));
  Click(dlg, 1003);
  EXPECT_EQ(States(dlg.Labels()), (std::vector<int>{2, 1, 2, 1, 1}));
  Click(dlg, 1004);
  EXPECT_EQ(States(dlg.Labels()), (std::vector<int>{2, 0, 2, 0, 0}));
  QTest::mouseClick(dlg.Categories().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, r.center().y()));
  EXPECT_EQ(States(dlg.Labels()), (std::vector<int>{1, 0, 0, 0, 0}));
  QTest::mouseClick(dlg.Categories().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, r.center().y()));
  Click(dlg, 1044);
  Click(dlg, uilib::kIdOk);
  EXPECT_FALSE(Data::LabelCategoryShown[2]);
  EXPECT_TRUE(Data::LabelFiltered[0]);
  EXPECT_TRUE(Data::LabelShown[0]);  // its own check is kept
  EXPECT_FALSE(Data::LabelShown[1]);
  EXPECT_FALSE(Data::UserLabels[0].shown);
  EXPECT_TRUE(Data::LabelsHidden);
}

TEST_F(ResultDialogs, UserLabelsAndSelectLabel) {
  Data::UserLabels = {{"ONE"}, {"TWO"}, {"THREE"}};
  oxfw::CEditUserLabelsDlg dlg;
  std::string edited;
  dlg.editLabel = [&edited](std::string& text) {
    edited = text;
    text = "NEW";
    return true;
  };
  ShowDialog(dlg);
  EXPECT_FALSE(dlg.Button(1058)->isEnabled());
  dlg.List(1001)->setCurrentRow(0);
  EXPECT_TRUE(dlg.Button(1027)->isEnabled());
  Click(dlg, 1027);
  ASSERT_EQ(Data::UserLabels.size(), 2u);
  EXPECT_EQ(Data::UserLabels[0].text, "TWO");
  EXPECT_EQ(dlg.List(1001)->count(), 2);
  dlg.List(1001)->setCurrentRow(1);
  ASSERT_TRUE(Click(dlg, 1058));
  EXPECT_EQ(edited, "THREE");
  EXPECT_EQ(Data::UserLabels[1].text, "NEW");
  EXPECT_EQ(dlg.List(1001)->item(1)->text().toStdString(), "NEW");
  // One label's text, trimmed; the empty one is accepted.
  std::string text = "OLD";
  oxfw::CUserLabelDlg one(nullptr, text);
  ShowDialog(one);
  EXPECT_EQ(one.GetText(1058), "OLD");
  Type(one, 1058, "  fresh ", true);
  Click(one, uilib::kIdOk);
  EXPECT_EQ(text, "fresh");
  // "Select Label": the labels in upper case; an empty text beeps and stays.
  std::string chosen;
  oxfw::CLabelDlg select(nullptr, chosen);
  ShowDialog(select);
  ASSERT_EQ(select.Combo(1042)->count(), 3);
  EXPECT_EQ(select.Combo(1042)->itemText(2).toStdString(), "A40");
  Click(select, uilib::kIdOk);
  EXPECT_EQ(env.beeps, 1);
  EXPECT_TRUE(select.isVisible());
  select.Combo(1042)->setEditText("a30");
  Click(select, uilib::kIdOk);
  EXPECT_EQ(chosen, "A30");
}

TEST_F(ResultDialogs, SupportCheck) {
  oxfw::SupportCheckSetup setup;
  {
    // The default selection is shown, not stored: Cancel leaves every flag clear.
    oxfw::CSupportCheckDlg dlg(setup);
    ShowDialog(dlg);
    Click(dlg, uilib::kIdCancel);
  }
  EXPECT_TRUE(std::none_of(setup.flags.begin(), setup.flags.end(), [](bool f) { return f; }));
  {
    // Every flag clear: the default selection first (the uncombined loadcases: both).
    oxfw::CSupportCheckDlg dlg(setup);
    ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Support Check");
    EXPECT_EQ(dlg.GetText(1030), "Supports Check");
    EXPECT_EQ(Texts(dlg.CaseList()), (std::vector<std::string>{"SUS", "HOT"}));
    std::array<bool, 100> defaults{};
    Data::GetUncombinedLoadcaseFlags(defaults);
    EXPECT_EQ(States(dlg.CaseList()), (std::vector<int>{defaults[0] ? 1 : 0, defaults[1] ? 1 : 0}));
    dlg.FillCaseList();  // a second fill lists each loadcase once
    EXPECT_EQ(dlg.CaseList().count(), 2);
    Click(dlg, 1004);
    EXPECT_EQ(States(dlg.CaseList()), (std::vector<int>{0, 0}));
    Click(dlg, 1003);
    dlg.CaseList().SetCheck(0, 0);
    setup.flags[50] = true;
    Type(dlg, 1030, "Hangers", true);
    Click(dlg, uilib::kIdOk);
  }
  EXPECT_FALSE(setup.flags[0]);
  EXPECT_TRUE(setup.flags[1]);
  EXPECT_TRUE(setup.flags[50]);  // beyond the last loadcase: kept
  EXPECT_EQ(setup.title, "Hangers");
  // Cancel keeps the set-up.
  oxfw::CSupportCheckDlg dlg(setup);
  ShowDialog(dlg);
  EXPECT_EQ(States(dlg.CaseList()), (std::vector<int>{0, 1}));
  Click(dlg, 1003);
  Click(dlg, uilib::kIdCancel);
  EXPECT_FALSE(setup.flags[0]);
}

}  // namespace

// A grid wider than the page is printed in bands of whole columns: the fewest bands, their
// column counts even where each band still fits, a column wider than the page in a band of its
// own. Widths by hand: columns of 100 on a page of room 300 (three a band).
TEST(GridBands, TheFewestBandsWithEvenColumnCounts) {
  const struct {
    std::vector<int> widths;
    int room;
    std::vector<std::pair<int, int>> bands;
  } cases[] = {
      {{100, 100, 100, 100, 100, 100, 100}, 300, {{0, 3}, {3, 5}, {5, 7}}},  // 3 2 2, not 3 3 1
      {{100, 100, 100, 100}, 300, {{0, 2}, {2, 4}}},                          // 2 2, not 3 1
      {{100, 100, 100}, 300, {{0, 3}}},
      {{250, 100, 100, 100}, 300, {{0, 1}, {1, 4}}},  // even (2, 2) would not fit: as they fill
      {{400, 100}, 300, {{0, 1}, {1, 2}}},            // a column wider than the page alone
      {{}, 300, {{0, 0}}},
  };
  for (const auto& c : cases) {
    const auto fits = [&](int first, int last) {
      int w = 0;
      for (int k = first; k < last; ++k) w += c.widths[static_cast<std::size_t>(k)];
      return w <= c.room;
    };
    EXPECT_EQ(oxfw::BalancedBands(static_cast<int>(c.widths.size()), fits), c.bands) << c.widths.size();
  }
}
