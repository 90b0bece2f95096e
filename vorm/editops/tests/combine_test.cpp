// Combining branch, loadcase, thermal and pipe data with scripted Merge Data choices.
#include "editops_fixture.hpp"

namespace editops_test {
namespace {

using namespace editops;

class CombineTest : public EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    for (const char* n : {"OPE1", "SUS1", "OCC1"}) Doc().AddLoadcase(CLoadcase(n, 6, 0, 0));
    b1_ = Branch(2, "A", "B");
    b2_ = Branch(2, "", "C", GetLabelByName("B").point);
    SetMergeDataChooser([this](const TMergeData& r) {
      asked_.push_back(r);
      if (answers_.empty()) return 0;
      const int a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
  }
  void TearDown() override {
    SetMergeDataChooser(nullptr);
    EditopsTest::TearDown();
  }
  CBranch Get(int i) {
    CBranch b;
    Doc().GetBranch(i, b);
    return b;
  }
  int LoadcaseData(int item, int position, float value) {
    CLoadcaseData d;
    d.items[static_cast<std::size_t>(item)][static_cast<std::size_t>(position)] = value;
    return Doc().AddLoadcaseData(d);
  }

  int b1_ = -1, b2_ = -1;
  std::vector<TMergeData> asked_;
  std::vector<int> answers_;
};

TEST_F(CombineTest, EqualBranchDataUnderDifferentIndicesAsksNothing) {
  CBranch a = Get(b1_), b = Get(b2_);
  a.branch_data = Doc().AddBranchData(CBranchData{});
  b.branch_data = Doc().AddBranchData(CBranchData{});
  EXPECT_TRUE(CombineBranchData(a, b));
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(a.branch_data, 0);
  EXPECT_EQ(b.branch_data, 1);
}

TEST_F(CombineTest, BranchDataSetsAndTheRowsOffered) {
  CBranchData d1, d2;
  d1.contents_density = 1000.0;
  d2.contents_density = 800.0;
  d1.liner_density = 5.0;  // not offered: the job's code uses no liner
  d2.ovality = 3;          // out of range: no ovality row
  d1.yield_stress = 200.0;
  CBranch a = Get(b1_), b = Get(b2_);
  a.branch_data = Doc().AddBranchData(d1);
  b.branch_data = Doc().AddBranchData(d2);
  SetDesignCodeAndEdition(4, 0);
  answers_ = {2};
  ASSERT_TRUE(CombineBranchData(a, b));
  ASSERT_EQ(asked_.size(), 1u);
  const TMergeData& r = asked_[0];
  EXPECT_EQ(r.caption, "Combine Branches");
  EXPECT_EQ(r.prompt, "Select branch data for the combined branch");
  EXPECT_EQ(r.heading1, "Branch 1 (A to B)");
  EXPECT_EQ(r.heading2, "Branch 2 (B to C)");
  EXPECT_EQ(r.title2, "Branch 2");
  std::vector<std::string> rows;
  for (const auto& i : r.items) rows.push_back(i.name + "=" + i.value1 + "/" + i.value2);
  EXPECT_EQ(rows, (std::vector<std::string>{"Contents density=1000/800", "Yield stress=200/"}));
  EXPECT_EQ(a.branch_data, b.branch_data);
  EXPECT_EQ(a.branch_data, 1);  // Set 2

  answers_ = {1};
  a.branch_data = 0;
  ASSERT_TRUE(CombineBranchData(a, b));
  EXPECT_EQ(b.branch_data, 0);
  answers_ = {0};
  b.branch_data = 1;
  EXPECT_FALSE(CombineBranchData(a, b));
}

TEST_F(CombineTest, LoadcaseDataOneRowPerDifferingLoadcase) {
  CBranch a = Get(b1_), b = Get(b2_);
  a.loadcase_data = LoadcaseData(2, 0, 10.0f);
  b.loadcase_data = LoadcaseData(2, 0, 12.5f);
  const int records = Doc().LoadcaseDataRecords().Count();
  answers_ = {2};
  ASSERT_TRUE(CombineLoadcaseData(a, b));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].prompt, "Select Pressure for the combined branch");
  ASSERT_EQ(asked_[0].items.size(), 1u);
  EXPECT_EQ(asked_[0].items[0].name, "OPE1");
  EXPECT_EQ(asked_[0].items[0].value2, "12.5");
  EXPECT_EQ(a.loadcase_data, records);
  EXPECT_EQ(b.loadcase_data, records);
  CLoadcaseData combined;
  Doc().GetLoadcaseData(records, combined);
  EXPECT_EQ(combined.items[2][0], 12.5f);
}

TEST_F(CombineTest, TemperatureNotGivenShowsAmbientAndDesignStrainNeedsItsCode) {
  CBranch a = Get(b1_), b = Get(b2_);
  CLoadcaseData d1, d2;
  d2.items[0][1] = 100.0f;
  d1.items[6][0] = 1.0f;
  a.loadcase_data = Doc().AddLoadcaseData(d1);
  b.loadcase_data = Doc().AddLoadcaseData(d2);
  answers_ = {1};
  ASSERT_TRUE(CombineLoadcaseData(a, b));
  ASSERT_EQ(asked_.size(), 1u);  // no design strain dialog outside BS 7159
  ASSERT_EQ(asked_[0].items.size(), 1u);
  EXPECT_EQ(asked_[0].items[0].name, "SUS1");
  EXPECT_EQ(asked_[0].items[0].value1, "Ambient");
  EXPECT_EQ(asked_[0].items[0].value2, "100");
  CLoadcaseData combined;
  Doc().GetLoadcaseData(a.loadcase_data, combined);
  EXPECT_EQ(combined.items[6][0], 1.0f);  // branch 1's design strains kept
}

TEST_F(CombineTest, CancelInTheThirdDialogAddsNoRecord) {
  CBranch a = Get(b1_), b = Get(b2_);
  CLoadcaseData d1, d2;
  for (int item : {0, 2, 3}) d2.items[static_cast<std::size_t>(item)][0] = 5.0f;
  a.loadcase_data = Doc().AddLoadcaseData(d1);
  b.loadcase_data = Doc().AddLoadcaseData(d2);
  const int records = Doc().LoadcaseDataRecords().Count();
  answers_ = {1, 2, 0};
  EXPECT_FALSE(CombineLoadcaseData(a, b));
  EXPECT_EQ(asked_.size(), 3u);
  EXPECT_EQ(Doc().LoadcaseDataRecords().Count(), records);
  EXPECT_EQ(a.loadcase_data, records - 2);
}

TEST_F(CombineTest, ThermalDataChoices) {
  CBranch a = Get(b1_), b = Get(b2_);
  CThermalData t1, t2;
  t2.tables[4][2] = 7.0f;
  a.thermal_data = Doc().AddThermalData(t1);
  b.thermal_data = Doc().AddThermalData(t2);
  answers_ = {2};
  ASSERT_TRUE(CombineThermalData(a, b));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].prompt, "Select Thermal tield strength for the combined branch");
  EXPECT_EQ(asked_[0].items[0].name, "OCC1");
  CThermalData combined;
  ASSERT_TRUE(Doc().ThermalData().Get(a.thermal_data, combined));
  EXPECT_EQ(combined.tables[4][2], 7.0f);
  EXPECT_EQ(b.thermal_data, a.thermal_data);
}

TEST_F(CombineTest, ColdPullOnBothBranchesRefusesTheMerge) {
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scoped(ui);
  auto pull_at = [&](int branch) {
    TPipe p;
    Doc().GetPipe(branch == b1_ ? 0 : 3, p);  // an interior point of b1, the far end of b2
    TVormPoint pt;
    Doc().GetPoint(p.end, pt);
    pt.cold_pull = Doc().AddColdPull(CColdPull{});
    Doc().SetPoint(p.end, pt);
  };
  pull_at(b1_);
  EXPECT_TRUE(CheckColdPullForMerge(b1_, b2_));
  EXPECT_TRUE(ui.shown().empty());
  pull_at(b2_);
  EXPECT_FALSE(CheckColdPullForMerge(b1_, b2_));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Merge branches");
  EXPECT_EQ(ui.shown()[0].text,
            "Both branches to be merged have cold pull applied.\nPlease resolve this before merging branches.");
}

TEST_F(CombineTest, PipeDataRowsFollowTheDesignCode) {
  TPipe p1, p2;
  Doc().GetPipe(0, p1);
  Doc().GetPipe(1, p2);
  p1.pipe_data = Doc().AddPipeData(CPipeData("4 IN", "40", "", 1.0, UnsetValue, UnsetValue));
  p2.pipe_data = Doc().AddPipeData(CPipeData("4 IN", "80", "", 2.0, UnsetValue, UnsetValue));
  answers_ = {1, 2};
  ASSERT_TRUE(CombinePipeData(p1, p2));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].caption, "Combine Pipes");
  EXPECT_EQ(asked_[0].heading1, "Pipe 1 (0,0,0) to (100,0,0)");
  EXPECT_EQ(asked_[0].heading2, "Pipe 2 (100,0,0) to (200,0,0)");
  ASSERT_EQ(asked_[0].items.size(), 1u);
  EXPECT_EQ(asked_[0].items[0].name, "Schedule");
  EXPECT_EQ(p2.pipe_data, p1.pipe_data);
  SetDesignCodeAndEdition(2, 0);
  p2.pipe_data = p1.pipe_data + 1;
  ASSERT_TRUE(CombinePipeData(p1, p2));
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[1].items.size(), 2u);  // schedule and corrosion
  EXPECT_EQ(p1.pipe_data, p2.pipe_data);
}

TEST(MergeValue, NotGivenIsEmptyAlsoInFloatForm) {
  EXPECT_EQ(FormatMergeValue(UnsetValue), "");
  EXPECT_EQ(FormatMergeValue(static_cast<double>(UnsetFloat)), "");
  EXPECT_EQ(FormatMergeValue(1234567.0), "1.23457e+06");
  EXPECT_EQ(FormatMergeValue(0.5), "0.5");
}

}  // namespace
}  // namespace editops_test
