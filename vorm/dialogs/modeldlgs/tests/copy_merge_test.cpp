#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <QTimer>

#include "dlg_fixture.hpp"
#include "grid/sgrid.hpp"
#include "modeldlgs/copy_merge_dialogs.hpp"
#include "modeldlgs/entry_points.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

namespace {

class BranchCopy : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Branch(2, "A", "B", -1, 0.0, 0.0, &points);
    Branch(1, "", "C", points[2]);
    SetCurrent(points[1], 0);
  }
  std::vector<int> points;
};

}  // namespace

TEST_F(BranchCopy, OpensWithTheBranchsLabels) {
  TBranchCopyDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Branch Copy");
  EXPECT_EQ(dlg.GetText(TBranchCopyDlg::kStart), "A");
  EXPECT_EQ(dlg.GetText(TBranchCopyDlg::kEnd), "B");
  EXPECT_TRUE(dlg.IsChecked(TBranchCopyDlg::kStart));
  EXPECT_EQ(dlg.GetText(TBranchCopyDlg::kAttachTo), "B");
  EXPECT_EQ(dlg.Combo(TBranchCopyDlg::kAttachTo)->count(), 3);
  EXPECT_EQ(dlg.HelpId(), 73);
}

TEST_F(BranchCopy, TheLabelNameIsCheckedFirst) {
  TBranchCopyDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.Combo(TBranchCopyDlg::kAttachTo)->setCurrentIndex(-1);
  dt::Click(dlg, uilib::kIdOk);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], Msg(64));
  EXPECT_EQ(env.ui.shown()[0].caption, "Branch Copy");
  dt::Type(dlg, TBranchCopyDlg::kNewLabel, "d123456789");
  EXPECT_EQ(dlg.GetText(TBranchCopyDlg::kNewLabel), "D1234567");
  dt::Click(dlg, uilib::kIdOk);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1], Msg(120));
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(BranchCopy, OkLeavesTheAnswers) {
  TBranchCopyDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, TBranchCopyDlg::kEnd);
  dlg.Combo(TBranchCopyDlg::kAttachTo)->setCurrentIndex(2);  // C
  dt::Type(dlg, TBranchCopyDlg::kNewLabel, "D");
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(dlg.Choice().new_label.str(), "D");
  EXPECT_EQ(dlg.Choice().attach_label.str(), "C");
  EXPECT_FALSE(dlg.Choice().attach_at_start);
  EXPECT_EQ(GetUndoCount(), 0);  // the dialog only asks
}

// The help page names the window's controls, each by its caption, and says what a copy attached
// where pipes already meet does.
TEST_F(BranchCopy, ItsHelpPageNamesItsControlsAndTheTee) {
  TBranchCopyDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  std::set<std::string> captions;
  const auto keep = [&captions](QString text) {
    text.remove('&');
    text = text.trimmed();
    if (text.endsWith(':')) text.chop(1);
    captions.insert(text.trimmed().toStdString());
  };
  for (const QLabel* l : dlg.findChildren<QLabel*>()) keep(l->text());
  for (const QAbstractButton* b : dlg.findChildren<QAbstractButton*>()) keep(b->text());
  std::ifstream in(TALV_SOURCE_DIR "/help/vorm/html/branch_copy_screen.htm");
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t from = page.find("<h2>Controls</h2>"), to = page.find("</ul>", from);
  ASSERT_NE(from, std::string::npos);
  static const std::regex item("<li><b>([^<]*)</b>");
  const std::string controls = page.substr(from, to - from);
  int named = 0;
  for (auto it = std::sregex_iterator(controls.begin(), controls.end(), item); it != std::sregex_iterator(); ++it, ++named)
    EXPECT_TRUE(captions.count((*it)[1].str())) << (*it)[1].str() << " is not in the window";
  EXPECT_EQ(named, 6);
  EXPECT_NE(page.find("Additional Tee Data"), std::string::npos);
}

namespace {

editops::TMergeData Request() {
  editops::TMergeData r;
  r.caption = "Combine Pipes";
  r.prompt = "Select pipe data for the combined pipe";
  r.heading1 = "Pipe 1 A to B";
  r.heading2 = "Pipe 2 B to C";
  r.title1 = "Pipe 1";
  r.title2 = "Pipe 2";
  r.items.emplace_back("Nominal size", "150MM", "100MM");
  r.items.emplace_back("Corrosion allowance", 1.5, UnsetValue);
  return r;
}

}  // namespace

using MergeData = DialogTest;

TEST_F(MergeData, ShowsBothSetsAndAnswersWithTheSetChosen) {
  const editops::TMergeData r = Request();
  struct Case {
    int button;
    int result;
  };
  for (const Case& c : {Case{CMergeDlg::kSet1, 1}, Case{CMergeDlg::kSet2, 2}, Case{uilib::kIdCancel, 0}}) {
    CMergeDlg dlg(nullptr, r);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Combine Pipes");
    EXPECT_EQ(dlg.GetText(CMergeDlg::kInstruction), "Select pipe data for the combined pipe");
    EXPECT_EQ(dlg.GetText(CMergeDlg::kLine1), "Pipe 1 A to B");
    EXPECT_EQ(dlg.GetText(CMergeDlg::kLine2), "Pipe 2 B to C");
    uilib::SGrid& g = dlg.Grid();
    EXPECT_EQ(g.GetColumnHeading(0), "Pipe 1");
    EXPECT_EQ(g.GetColumnHeading(1), "Pipe 2");
    EXPECT_EQ(g.RowHeading(1), "Corrosion allowance");
    EXPECT_EQ(g.GetCellText(0, 1), "1.5");
    EXPECT_EQ(g.GetCellText(1, 1), "");  // not given
    ASSERT_TRUE(dt::Click(dlg, c.button));
    EXPECT_EQ(dlg.Result(), c.result);
  }
}

TEST_F(MergeData, ALongItemNameWidensTheHeadingColumn) {
  editops::TMergeData r = Request();
  CMergeDlg narrow(nullptr, r);
  dt::ShowDialog(narrow);
  const int base = narrow.Grid().GetRowHeadingWidth();
  r.items.emplace_back(std::string(80, 'W'), "1", "2");
  CMergeDlg wide(nullptr, r);
  dt::ShowDialog(wide);
  EXPECT_GT(wide.Grid().GetRowHeadingWidth(), base);
}

TEST_F(MergeData, InstalledAsTheEditingFunctionsChooser) {
  InstallModelDialogs();
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<CMergeDlg*>(w); d && d->isVisible()) d->SendCommand(CMergeDlg::kSet2);
  });
  EXPECT_EQ(editops::ChooseMergeData(Request()), 2);
  editops::SetMergeDataChooser(nullptr);
}
