// The BS806-style families on test-built results files: BS806 (loadcases SUS, HOT, WIND, SEIS;
// words 150 = 3 and 151 = 4 rename WIND "*NIDWSJ*" and SEIS "%NULL%"; one combination with the
// sustained case SUS and the static occasional case HOT; an MSR list, so the sectionalised rows
// exist), BS806 occasional, BS7159 and Appendix H.
// Unit system 2: moments stored in N mm show in N m (divided by 1000), stresses stored in N/mm2
// show in kN/m2 (times 1000).
#include <gtest/gtest.h>

#include "apph_writer.hpp"
#include "built_job.hpp"
#include "oxel/families/bs806.hpp"

namespace {

using familytest::BuiltJob;
using sv1build::i32;

class BS806Job : public BuiltJob {
 protected:
  static constexpr int N = 4;
  // Offsets in a piece record: moments (6 per case and 12 more), stresses (16 per row), ratios.
  static constexpr int kMoments = 2, kStresses = kMoments + 6 * N + 12, kRatios = kStresses + 16 * (N + 2);
  static int PieceWords(bool bs7159) { return kRatios + 2 * N + (bs7159 ? 4 : 2) * N + 8; }

  void Build(int edition = 30, bool occasionalTable = false) {
    sv1build::Job j = sample::job();
    j.edition = edition;
    j.cases = {"SUS", "HOT", "WIND", "SEIS"};
    const bool bs806 = edition == 30;
    j.ncomb = bs806 ? 1 : 0;
    // Head: MSR list of one case, no MHS list, words 150 and 151; the MSR list {1}; then the
    // combination: sustained case 1, occasional cases {2}, dynamic numbers {5}.
    if (bs806) j.comb_block = {1, 0, 3, 4, 1, 0, 1, 1, 1, 2, 5};
    built_ = sv1build::build(j);
    Section(edition, 6 * N + 12, 5 * N + 28, PieceWords(edition == 10));
    if (occasionalTable) {
      // The occasional table (C = 1): per branch 5 words, then per piece 28 words.
      occTable_ = built_.end();
      built_.put1(built_.L.free_word(), occTable_);
      built_.put(occTable_, {occTable_ + 2, occTable_ + 2 + 5 + 2 * 28});
      built_.w.resize(static_cast<std::size_t>(occTable_ + 2 + 2 * (5 + 3 * 28)));
    }
  }
  // Row c at end e (1, 2) of branch 1's straight: three moments, seven stresses, the ratio.
  void Row(int c, int e, std::vector<float> moments, std::vector<float> stresses, float ratio, int slot = 0) {
    Reals(0, slot, kMoments + 6 * c + 3 * (e - 1), moments);
    Reals(0, slot, kStresses + 16 * c + 8 * (e - 1), stresses);
    Reals(0, slot, kRatios + c + N * (e - 1), {ratio});
  }
  // Occasional part k of the combination at end 1 of branch 1's straight.
  void Occasional(int k, float moment, float first, float second) {
    const i32 Q = occTable_ + 2 + 5;
    built_.putr(Q + 2 + k, moment);
    built_.putr(Q + 6 + 2 + 2 * k, first);
    built_.putr(Q + 6 + 2 + 2 * k + 1, second);
  }
  void OccasionalRatio(float ratio) { built_.putr(occTable_ + 2 + 5 + 18 + 2, ratio); }
  static std::vector<std::string> Headings(const uilib::GridModel& g) {
    std::vector<std::string> v;
    for (int r = 0; r < g.GetRowCount(); ++r) v.push_back(g.RowHeading(r));
    return v;
  }
  i32 occTable_ = 0;
};

TEST_F(BS806Job, CaseRowsAndTheDefaultSelection) {
  Build();
  Row(0, 1, {1000, 2000, 3000}, {1, 2, 3, 4, 5, 6, 7}, 1.001f);
  Row(2, 1, {4000, 0, 0}, {0, 0, 0, 0, 0, 0, 70}, 1.0f);
  Row(3, 1, {9000, 0, 0}, {0, 0, 0, 0, 0, 0, 90}, 0.5f);  // "%NULL%": never shown
  Row(4, 1, {5000, 0, 0}, {0, 0, 0, 0, 0, 0, 50}, 0.9f);  // SECT.MSR: no ratio
  Open();
  ASSERT_TRUE(manager_->resultSet(5)->IsAvailable());
  EXPECT_FALSE(manager_->resultSet(7)->IsAvailable());   // BS7159
  EXPECT_FALSE(manager_->resultSet(3)->IsAvailable());   // B31.3
  EXPECT_FALSE(manager_->resultSet(16)->IsAvailable());  // no Appendix H cases
  EXPECT_TRUE(manager_->resultSet(6)->IsAvailable());    // occasional: one combination
  manager_->OpenResultSet(5);
  oxfw::CResForm& form = *manager_->resultSet(5)->form();
  const uilib::GridModel& g = form.Grid();
  EXPECT_EQ(form.GetTitle(), "BS806 Stress Results");
  // HOT is an occasional case of the combination and "%NULL%" is off.
  EXPECT_EQ(Headings(g), (std::vector<std::string>{"SUS", "*NIDWSJ*", "SECT.MSR", "SECT.MHS"}));
  ASSERT_EQ(g.GetColumnCount(), 4);
  EXPECT_EQ(g.GetColumnHeading(0), "In-plane\nMoment\n" + form.momentLabel);
  EXPECT_EQ(g.GetColumnHeading(2), "Combined\nStress\n" + form.stressLabel);
  EXPECT_EQ(g.GetColumnHeading(3), "\nStress\nRatio");
  EXPECT_EQ(form.GetCornerText(), "\n\nLoadcase");
  // Every column.
  oxfw::CResForm& all = OpenType(5);
  ASSERT_EQ(g.GetColumnCount(), 12);
  EXPECT_EQ(g.GetCellText(0, 0), "");  // a straight: no angle
  ExpectCell(g, 1, 0, 1, 0);
  ExpectCell(g, 3, 0, 3, 0);
  for (int k = 0; k < 7; ++k) ExpectCell(g, 4 + k, 0, 1000.0 * (k + 1), 0);
  EXPECT_EQ(g.GetCellText(11, 0), "1.001");
  EXPECT_EQ(g.GetCellBackColour(11, 0), oxfw::kHighlightBack);
  EXPECT_EQ(g.GetCellText(11, 1), "1.000");
  EXPECT_NE(g.GetCellBackColour(11, 1), oxfw::kHighlightBack);
  ExpectCell(g, 10, 2, 50000, 0);       // SECT.MSR's combined stress
  EXPECT_EQ(g.GetCellText(11, 2), "");  // and no ratio
  EXPECT_EQ(g.GetCellText(10, 3), "");  // no MHS list: SECT.MHS is empty
  // "%NULL%" selected by hand still shows no values.
  manager_->resultSet(5)->params()->SetCaseSelected(3, true);
  all.BuildGrid();
  all.Refresh();
  ASSERT_EQ(g.RowHeading(2), "%NULL%");
  for (int k = 0; k < 12; ++k) EXPECT_EQ(g.GetCellText(k, 2), "") << k;
}

TEST_F(BS806Job, DialogDisablesNullAndOccasionalRows) {
  Build();
  Open();
  manager_->OpenResultSet(5);
  oxfw::CResSet& set = *manager_->resultSet(5);
  std::vector<oxfam::CheckList> seen;
  std::string title;
  oxfam::SetCheckListsDialog([&](const std::string& t, std::vector<oxfam::CheckList>& lists) {
    title = t;
    seen = lists;
    for (auto& list : lists) list.marks.assign(list.items.size(), true);  // ticks everything
    return true;
  });
  set.form()->Configure();
  EXPECT_EQ(title, "BS806 Stress Results");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].caption, "Loadcases:");
  EXPECT_EQ(seen[0].items, (std::vector<std::string>{"SUS", "HOT", "*NIDWSJ*", "%NULL%", "SECT.MSR", "SECT.MHS"}));
  EXPECT_EQ(seen[0].enabled, (std::vector<bool>{true, false, true, false, true, true}));
  EXPECT_EQ(seen[0].marks, (std::vector<bool>{true, false, true, false, true, true}));
  EXPECT_EQ(seen[1].items.size(), 12u);
  EXPECT_EQ(seen[1].items[9], "Non-directional Bending Stress");
  EXPECT_FALSE(set.params()->IsCaseSelected(1));
  EXPECT_FALSE(set.params()->IsCaseSelected(3));
  EXPECT_TRUE(set.params()->IsCaseSelected(0) && set.params()->IsCaseSelected(5));
  EXPECT_EQ(set.form()->Grid().GetColumnCount(), 12);
}

TEST_F(BS806Job, TableRanksCaseRows) {
  Build();
  Row(0, 1, {1000, 2000, 3000}, {1, 2, 3, 4, 5, 6, 7}, 1.001f);
  Row(0, 2, {0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 0.25f);
  Row(1, 1, {0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 2.0f);  // HOT: occasional, not ranked
  Row(2, 1, {0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 1.0f);
  Row(2, 1, {0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 1.0f, 1);  // the bend, once
  Open();
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(7);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->IsAvailable());
  EXPECT_FALSE(h.table(9)->IsAvailable());
  EXPECT_EQ(t->GetTitle(), "BS806 Results");
  EXPECT_EQ(t->searchField, 10);
  EXPECT_FALSE(t->caseFlags[1]);
  EXPECT_TRUE(t->caseFlags[3]);
  EXPECT_EQ(t->GetColumnCount(), 6);
  EXPECT_DOUBLE_EQ(t->GetLimit(), 1.0);
  h.SetActive(7);
  EXPECT_NEAR(t->entries[0].value, 1.001, 1e-6);
  EXPECT_EQ(t->entries[0].caseIndex, 0);
  // Equal ratios in scan order: the straight (pipe 0) before the bend (pipe 1).
  EXPECT_NEAR(t->entries[1].value, 1.0, 1e-6);
  EXPECT_NEAR(t->entries[2].value, 1.0, 1e-6);
  EXPECT_LT(t->entries[1].pipe, t->entries[2].pipe);
  EXPECT_NEAR(t->entries[3].value, 0.25, 1e-6);
  int bendEntries = 0;
  for (const auto& e : t->entries)
    if (e.point >= 0 && e.pipe == t->entries[2].pipe && e.caseIndex == 2) ++bendEntries;
  EXPECT_EQ(bendEntries, 1);
  std::vector<oxfw::HighTableColumn> columns;
  t->GetColumnHeadings(columns);
  ASSERT_EQ(columns.size(), 6u);
  EXPECT_EQ(columns[4].heading, "\nLoadcase");
  EXPECT_EQ(columns[5].heading, "Stress\nRatio");
  uilib::GridModel grid;
  familytest::FillTableRow(*t, grid, 1);
  EXPECT_EQ(grid.GetCellText(4, 1), "WIND");  // the loadcase's own name
  EXPECT_EQ(grid.GetCellText(5, 1), "1.000");
  // The set-up dialog offers the case rows with the same rows disabled.
  oxfam::TableDialogSpec spec;
  oxfam::SetTableDialog([&](oxfw::CHighTable& table, const oxfam::TableDialogSpec& s) {
    spec = s;
    table.caseFlags.fill(true);
    return true;
  });
  ASSERT_TRUE(t->Configure());
  EXPECT_EQ(spec.title, "BS806 Stress High Table");
  EXPECT_EQ(spec.categories, std::vector<std::string>{"BS806 Results"});
  EXPECT_EQ(spec.searchFields.size(), 11u);
  EXPECT_EQ(spec.searchFields[4], "Longitudinal Pressure Stress");
  EXPECT_EQ(spec.caseEnabled, (std::vector<bool>{true, false, true, false, true, true}));
  EXPECT_FALSE(t->caseFlags[1]);
  EXPECT_FALSE(t->caseFlags[3]);
  // Combined stress: value 10, heading with the stress unit.
  t->searchField = 9;
  columns.clear();
  t->GetColumnHeadings(columns);
  EXPECT_EQ(columns[5].heading, "Combined Stress\n" + t->unitTexts[3]);
}

TEST_F(BS806Job, OccasionalFamilyShowsTheThreeParts) {
  Build(30, true);
  Occasional(0, 1000, 10, 20);   // sustained: moment, pressure stress, stress
  Occasional(1, 2000, 30, 40);   // occasional
  Occasional(2, 3000, 50, 60);   // sustained + occasional: the stress in the first word
  OccasionalRatio(1.001f);
  Open();
  ASSERT_TRUE(manager_->resultSet(6)->IsAvailable());
  oxfw::CResForm& form = OpenType(6);
  const uilib::GridModel& g = form.Grid();
  EXPECT_EQ(form.GetTitle(), "BS806 Occasional Results");
  ASSERT_EQ(g.GetColumnCount(), 10);
  ASSERT_EQ(g.GetRowCount(), 1);
  EXPECT_EQ(g.GetColumnHeading(9), "Combined\nStress\nRatio");
  const double expected[10] = {results::kUndefined, 1, 10000, 20000, 2, 30000, 40000, 3, 50000, 1.001};
  for (int k = 0; k < 10; ++k) ExpectCell(g, k, 0, expected[k], k == 9 ? 3 : 0);
  EXPECT_EQ(g.GetCellBackColour(9, 0), oxfw::kHighlightBack);
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(8);
  ASSERT_TRUE(t->IsAvailable());
  EXPECT_EQ(t->category, 3);
  EXPECT_EQ(t->searchField, 3);
  EXPECT_EQ(t->GetTitle(), "BS806 Occasional: (Sustained + Occasional)");
  h.SetActive(8);
  EXPECT_NEAR(t->entries[0].value, 1.001, 1e-6);
  // Sustained with the stress ratio: nothing to rank.
  t->category = 1;
  h.SetActive(8);
  EXPECT_EQ(t->entries[0].point, -1);
  // All parts by stress: 60 is the combined stress, then 40 and 20.
  t->category = 0;
  t->searchField = 2;
  h.SetActive(8);
  EXPECT_EQ(t->GetColumnCount(), 7);
  EXPECT_NEAR(t->entries[0].value, 50000, 1e-6);
  EXPECT_EQ(t->entries[0].family1, 2);
  EXPECT_NEAR(t->entries[1].value, 40000, 1e-6);
  EXPECT_NEAR(t->entries[2].value, 20000, 1e-6);
}

// Exactly the statics and BS806 families: windows 0, 1, 2, 5, 6 and tables 0, 1, 2, 7, 8.
TEST_F(BS806Job, OffersExactlyItsFamilies) {
  Build();
  Open();
  EXPECT_EQ(familytest::AvailableTypes(*manager_), (std::vector<int>{0, 1, 2, 5, 6}));
  EXPECT_EQ(familytest::AvailableTables(*manager_), (std::vector<int>{0, 1, 2, 7, 8}));
}

TEST_F(BS806Job, NoCombinationsNoOccasionalFamily) {
  sv1build::Job j = sample::job();
  j.edition = 30;
  j.cases = {"SUS", "HOT", "WIND", "SEIS"};
  built_ = sv1build::build(j);
  Section(30, 6 * N + 12, 5 * N + 28, PieceWords(false));
  Open();
  EXPECT_TRUE(manager_->resultSet(5)->IsAvailable());
  EXPECT_FALSE(manager_->resultSet(6)->IsAvailable());
  EXPECT_FALSE(manager_->highManager()->table(8)->IsAvailable());
}

TEST_F(BS806Job, BS7159ShowsPlainLoadcases) {
  Build(10);  // BS7159 1989
  Row(1, 1, {1000, 0, 0}, {0, 0, 0, 0, 0, 0, 80}, 1.2f);
  Row(1, 1, {2000, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 0.7f, 1);  // the bend
  Open();
  ASSERT_TRUE(manager_->resultSet(7)->IsAvailable());
  EXPECT_FALSE(manager_->resultSet(5)->IsAvailable());
  EXPECT_FALSE(manager_->highManager()->table(7)->IsAvailable());
  manager_->OpenResultSet(7);
  oxfw::CResForm& form = *manager_->resultSet(7)->form();
  const uilib::GridModel& g = form.Grid();
  EXPECT_EQ(form.GetTitle(), "BS7159 Stress Results");
  EXPECT_EQ(Headings(g), (std::vector<std::string>{"SUS", "HOT", "WIND", "SEIS"}));
  ASSERT_EQ(g.GetColumnCount(), 5);  // angle, two moments, combined stress, ratio
  EXPECT_EQ(g.GetColumnHeading(0), "Angle/\nMitre\nNumber");
  EXPECT_EQ(g.GetCellText(4, 1), "1.200");
  EXPECT_EQ(g.GetCellBackColour(4, 1), oxfw::kHighlightBack);
  ExpectCell(g, 3, 1, 80000, 0);
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(9);
  ASSERT_TRUE(t->IsAvailable());
  EXPECT_EQ(t->GetTitle(), "BS7159 Results");
  EXPECT_EQ(t->GetCaseLabel(), "Loadcases");
  t->entryCount = 1000;
  h.SetActive(9);
  EXPECT_NEAR(t->entries[0].value, 1.2, 1e-6);
  EXPECT_NEAR(t->entries[1].value, 0.7, 1e-6);
  int bend = 0;
  for (const auto& e : t->entries)
    if (e.point >= 0 && e.pipe == t->entries[1].pipe) ++bend;
  EXPECT_EQ(bend, 4);  // once per loadcase
  // By the in-plane moment: 2000 N mm is 2 N m, no highlight limit.
  t->searchField = 0;
  h.SetActive(9);
  EXPECT_NEAR(t->entries[0].value, 2, 1e-6);
  EXPECT_DOUBLE_EQ(t->GetLimit(), 1e20);
}

// ---------------------------------------------------------------------------------------------
// Appendix H: cases OPERATING, SECT.MSR, TEST and %NULL% at the label A10.

class AppendixH : public BS806Job {
 protected:
  void WriteAppH() {
    using apphwrite::CaseBlocks;
    const auto sides = [](double r1, double r2) {
      CaseBlocks b;
      b.c = {10, 0, 0, 0, 0, 0, 0, 17, 18, 0, 110, r1};
      b.d = {20, 0, 0, 0, 0, 0, 0, 27, 28, 0, 210, r2};
      return b;
    };
    std::string sv2 = path_.substr(0, path_.size() - 4) + ".sv2";
    apphwrite::write_file(sv2, apphwrite::sv2_bytes({"OPERATING", "SECT.MSR", "TEST", "%NULL%"},
                                                    {{"A10", {sides(0.8, 0.6), sides(0.5, 0.4), sides(1.05, 1.05), sides(1.0, 1.0)}}}));
    sv2_ = sv2;
  }
  void TearDown() override {
    BS806Job::TearDown();
    if (!sv2_.empty()) std::filesystem::remove(sv2_);
  }
  std::string sv2_;
};

TEST_F(AppendixH, RowsBySideAndSectionalisedCases) {
  Build();
  WriteAppH();
  Open();
  ASSERT_TRUE(manager_->resultSet(16)->IsAvailable());
  oxfw::CResForm& form = OpenType(16);
  const uilib::GridModel& g = form.Grid();
  EXPECT_EQ(form.GetTitle(), "BS806 Appendix H Results");
  EXPECT_EQ(form.GetCornerText(), "Loadcase\n(Loadset)");
  EXPECT_EQ(Headings(g), (std::vector<std::string>{"OPERATING", "SECT.MSR (1)", "SECT.MSR (2)", "TEST", "%NULL%"}));
  ASSERT_EQ(g.GetColumnCount(), 5);
  EXPECT_EQ(g.GetColumnHeading(0), "fp\n" + form.stressLabel);
  EXPECT_EQ(g.GetColumnHeading(4), "Stress\nRatio");
  // Side ratios 0.8 and 0.6: side 2.
  const double side2[5] = {20000, 27000, 28000, 210000, 0.6};
  for (int k = 0; k < 5; ++k) ExpectCell(g, k, 0, side2[k], k == 4 ? 2 : 0);
  EXPECT_EQ(g.GetCellText(4, 0), "0.60");
  // SECT.MSR: both sides, no ratios.
  ExpectCell(g, 0, 1, 10000, 0);
  ExpectCell(g, 0, 2, 20000, 0);
  EXPECT_EQ(g.GetCellText(4, 1), "");
  EXPECT_EQ(g.GetCellText(4, 2), "");
  // Equal ratios: side 1, 1.05 highlighted.
  ExpectCell(g, 0, 3, 10000, 0);
  EXPECT_EQ(g.GetCellText(4, 3), "1.05");
  EXPECT_EQ(g.GetCellBackColour(4, 3), oxfw::kHighlightBack);
  // A ratio of 1.00 is plain.
  EXPECT_EQ(g.GetCellText(4, 4), "1.00");
  EXPECT_NE(g.GetCellBackColour(4, 4), oxfw::kHighlightBack);
  // Hiding f1c moves f2c into the second column.
  manager_->resultSet(16)->params()->SetColumnSelected(1, false);
  form.BuildGrid();
  form.Refresh();
  ASSERT_EQ(g.GetColumnCount(), 4);
  ExpectCell(g, 1, 0, 28000, 0);
  // A point without a label: rows stay, values go.
  ASSERT_TRUE(SetCurrentEnd(0, 0, false));
  manager_->RefreshAll();
  EXPECT_EQ(g.GetRowCount(), 5);
  EXPECT_EQ(g.GetCellText(0, 0), "");
}

// The occasional flags of the BS806 loadcases do not disable Appendix H cases; "%NULL%" does.
TEST_F(AppendixH, DialogDisablesOnlyNullCases) {
  Build();
  WriteAppH();
  Open();
  ASSERT_TRUE(oxfw::Data::Bs806CombinationCases[1]);
  manager_->OpenResultSet(16);
  oxfw::CResSet& set = *manager_->resultSet(16);
  std::vector<oxfam::CheckList> seen;
  oxfam::SetCheckListsDialog([&](const std::string&, std::vector<oxfam::CheckList>& lists) {
    seen = lists;
    lists[0].marks = {true, false, true, true};  // leaves out SECT.MSR
    return true;
  });
  set.form()->Configure();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].enabled, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(seen[1].items, (std::vector<std::string>{"fp", "f1c", "f2c", "ftot", "Stress Ratio"}));
  EXPECT_FALSE(set.params()->IsCaseSelected(3));
  EXPECT_EQ(Headings(set.form()->Grid()), (std::vector<std::string>{"OPERATING", "TEST"}));
  EXPECT_EQ(set.form()->Grid().GetCellText(4, 1), "1.05");
}

TEST_F(AppendixH, AnyDesignCodeWithAppendixHCases) {
  Build(10);
  WriteAppH();
  Open();
  EXPECT_TRUE(manager_->resultSet(16)->IsAvailable());
  EXPECT_FALSE(manager_->resultSet(5)->IsAvailable());
}

}  // namespace
