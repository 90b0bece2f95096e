#include <QApplication>
#include <QTimer>

#include "dlg_fixture.hpp"
#include "modeldlgs/adapting_dlg.hpp"
#include "vormdoc/doc_queries.hpp"
#include "vormdoc/undo.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

namespace {

// The substructures dialog's side, recording what the page asks of it.
class Owner : public CAdaptingOwner {
 public:
  bool SubstructureNameExists(const std::string& name) const override { return name == "Rack"; }
  void ShowTab(bool fixed) override { tabs.push_back(fixed); }
  void FillList(bool fixed) override { fills.push_back(fixed); }
  void SelectEntry(int index) override { selected.push_back(index); }
  std::vector<bool> tabs, fills;
  std::vector<int> selected;
};

class Adapting : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Doc().AddLoadcase(CLoadcase("SUS", 1, 1, 0));
    Doc().AddLoadcase(CLoadcase("OPE1", 6, 2, 2));
    const int b = Branch(2, "A", "B");
    CLoadcaseData data;
    data.items[2][1] = 12.5f;  // pressure in OPE1
    CBranch br;
    Doc().GetBranch(b, br);
    br.loadcase_data = Doc().AddLoadcaseData(data);
    Doc().SetBranch(b, br);
  }
  std::unique_ptr<CAdaptingDlg> Page(AdaptingGroup& g, int index = 1) {
    auto page = std::make_unique<CAdaptingDlg>(owner, nullptr);
    page->Open();
    page->ShowGroup(&g, index);
    return page;
  }
  Owner owner;
};

}  // namespace

TEST(AdaptingFields, TheOfferedItemsByKindOfData) {
  std::vector<int> pipe, branch, loadcase;
  for (const auto& f : SearchFields(0)) pipe.push_back(f.item);
  for (const auto& f : SearchFields(1)) branch.push_back(f.item);
  for (const auto& f : SearchFields(2)) loadcase.push_back(f.item);
  EXPECT_EQ(pipe, (std::vector<int>{18, 19, 20, 21, 22, 23}));
  EXPECT_EQ(branch, (std::vector<int>{7, 8, 9, 10, 11, 12, 14}));
  EXPECT_EQ(loadcase, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_STREQ(SearchFields(2)[0].name, "Expansion temperature");
  EXPECT_TRUE(SearchFields(3).empty());
}

TEST_F(Adapting, ANewGroupChecksNoTypeAndAllPipes) {
  AdaptingGroup g("Hot lines");
  auto page = Page(g);
  EXPECT_EQ(page->GetText(CAdaptingDlg::kName), "Hot lines");
  for (int id : {CAdaptingDlg::kPipe, CAdaptingDlg::kBranch, CAdaptingDlg::kLoadcase}) EXPECT_FALSE(page->IsChecked(id));
  EXPECT_FALSE(page->IsShown(CAdaptingDlg::kField));
  EXPECT_FALSE(page->IsShown(CAdaptingDlg::kValue));
  EXPECT_TRUE(page->IsChecked(CAdaptingDlg::kAllPipes));
  ASSERT_TRUE(page->CommitGroup(CAdaptingDlg::kName));
  EXPECT_EQ(g.item, 26);
  EXPECT_TRUE(owner.fills.empty());  // the name did not change
}

TEST_F(Adapting, APressureGroupLoadsItsLoadcaseAndValue) {
  std::vector<TItemValue> values;
  Doc().CollectItemValues(values, 2, 1);
  ASSERT_FALSE(values.empty());
  AdaptingGroup g("Pressurised");
  g.item = 2;
  g.loadcase = "ope1";  // found ignoring case
  g.text = values.front().text;
  auto page = Page(g);
  EXPECT_TRUE(page->IsChecked(CAdaptingDlg::kLoadcase));
  EXPECT_EQ(page->Combo(CAdaptingDlg::kField)->currentText(), "Pressure");
  EXPECT_EQ(page->Combo(CAdaptingDlg::kLoadcaseList)->currentText(), "OPE1");
  EXPECT_TRUE(page->IsShown(CAdaptingDlg::kValue));
  EXPECT_EQ(page->Combo(CAdaptingDlg::kValue)->currentText().toStdString(), values.front().text);
  EXPECT_FALSE(page->IsShown(CAdaptingDlg::kAllPipes));
  ASSERT_TRUE(page->CommitGroup(CAdaptingDlg::kValue));
  EXPECT_EQ(g.loadcase.str(), "OPE1");
  EXPECT_EQ(g.item, 2);
}

TEST_F(Adapting, NamesAreCheckedAndARenameRefillsTheOwnersList) {
  AdaptingGroup g(std::string(39, 'g'));
  auto page = Page(g, 3);
  page->SetText(CAdaptingDlg::kName, "");
  EXPECT_FALSE(page->CommitGroup(CAdaptingDlg::kName));
  EXPECT_EQ(Shown().back(), Msg(123));
  EXPECT_EQ(g.name.str(), std::string(39, 'g'));
  EXPECT_EQ(owner.tabs, (std::vector<bool>{false}));
  page->SetText(CAdaptingDlg::kName, "Rack");
  EXPECT_FALSE(page->CommitGroup(CAdaptingDlg::kName));
  EXPECT_EQ(Shown().back(), Msg(124));
  // The same name with more letters beyond the 39th: no message, no refill.
  const std::size_t shown = Shown().size();
  page->SetText(CAdaptingDlg::kName, std::string(39, 'g') + "extra");
  EXPECT_TRUE(page->CommitGroup(CAdaptingDlg::kName));
  EXPECT_EQ(Shown().size(), shown);
  EXPECT_TRUE(owner.fills.empty());
  page->SetText(CAdaptingDlg::kName, "Cold lines");
  EXPECT_TRUE(page->CommitGroup(CAdaptingDlg::kName));
  EXPECT_EQ(g.name.str(), "Cold lines");
  EXPECT_EQ(owner.fills, (std::vector<bool>{false}));
  EXPECT_EQ(owner.selected, (std::vector<int>{3}));
}

TEST_F(Adapting, BranchAfterPipeHidesTheMatchRadiosButKeepsTheFlag) {
  AdaptingGroup g("Sizes");
  auto page = Page(g);
  page->SetChecked(CAdaptingDlg::kPipe, true);
  page->OnDataType();
  page->Combo(CAdaptingDlg::kField)->setCurrentIndex(0);
  page->OnSearchField();
  EXPECT_TRUE(page->IsShown(CAdaptingDlg::kAnyPipes));
  page->SetChecked(CAdaptingDlg::kAnyPipes, true);
  page->SetChecked(CAdaptingDlg::kBranch, true);
  page->OnDataType();
  EXPECT_FALSE(page->IsShown(CAdaptingDlg::kAnyPipes));
  page->Combo(CAdaptingDlg::kField)->setCurrentIndex(1);  // "Contents density"
  page->OnSearchField();
  ASSERT_TRUE(page->CommitGroup(CAdaptingDlg::kField));
  EXPECT_EQ(g.item, 8);
  EXPECT_EQ(g.any_pipe, 1);
}

TEST_F(Adapting, ChangeDataRunsTheBranchDataWithNoBranchCurrent) {
  editops::SetCurrentBranch(0);
  int during = -2;
  QTimer::singleShot(0, [&during] {
    QTimer::singleShot(0, [&during] {
      during = editops::GetCurrentBranch();
      if (auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) {
        EXPECT_EQ(d->TemplateId(), 12);
        d->SendCommand(uilib::kIdCancel);
      }
    });
    if (auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget()))
      d->SendCommand(TAddingDataDlg::kBranchData);
  });
  TAddingDataDlg dlg(nullptr);
  EXPECT_EQ(dlg.DoModal(), uilib::kIdOk);
  EXPECT_EQ(during, -1);
  EXPECT_EQ(editops::GetCurrentBranch(), 0);

  int runs = 0;
  SetLoadcaseDataRunner([&runs](QWidget*) {
    ++runs;
    EXPECT_EQ(editops::GetCurrentBranch(), -1);
  });
  TAddingDataDlg again(nullptr);
  again.Open();
  again.SendCommand(TAddingDataDlg::kLoadcaseData);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(again.ResultCode(), uilib::kIdOk);
  SetLoadcaseDataRunner(nullptr);
}
