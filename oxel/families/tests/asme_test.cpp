// The ASME III families on a test-built mixed job: branch 1 (a straight and a bend, A10 to A30)
// of class 1, branch 2 (A30 to A40) of class 2, branch 3 (A30 to A50, so that three pipes meet
// at A30) of class 3. One load set block with H = 2 Equation 9 combinations naming load sets 1
// and 3, C1 = 2 and C2 = 5 (so D (D - 1) / 2 - C (C - 1) / 2 = 10 - 1 = 9 level A/B pairs), and
// two Class 2/3 combinations: 1 sustained + thermal, 2 sustained + occasional (+ thermal with
// ranging). Unit system 2: moments stored in N mm show in N m (divided by 1000), stresses stored
// in N/mm2 show in kN/m2 (times 1000).
#include <gtest/gtest.h>

#include "built_job.hpp"

namespace {

using familytest::BuiltJob;
using sv1build::i32;

class AsmeJob : public BuiltJob {
 protected:
  static constexpr int H = 2, I = 9, G = 2;
  int r_ = 0;
  int E() const { return 8 * H + 16 * I + 13 * G + 17 * r_; }
  int EndPart(int e) const { return 6 + (e - 1) * E(); }
  int Eq9(int e, int d) const { return EndPart(e) + 7 * d + H; }
  int CondA(int e, int d) const { return EndPart(e) + 8 * H + 14 * d + 2 * I; }
  int Pairs(int e) const { return EndPart(e) + 8 * H; }
  int Class2(int e) const { return EndPart(e) + 8 * H + 16 * I; }
  int RangeEnd(int e) const { return Class2(e) + 13 * G + 17 * r_; }

  void Build(int edition = 61, bool ranging = false) {
    r_ = ranging ? 1 : 0;
    sv1build::Job j = sample::job();
    j.edition = edition;
    j.ncomb = G;
    j.branches[0].pclass = 1;
    j.branches[1].pclass = 2;
    sv1build::Branch b3 = j.branches[1];
    b3.number = 3;
    b3.l1 = "A30";
    b3.l2 = "A50";
    b3.g1 = {1300, 300, 0};
    b3.g2 = {1800, 300, 0};
    b3.pclass = 3;
    b3.pieces = {sv1build::straight(1, {1550, 300, 0}, {1, 0, 0}, 500)};
    b3.pieces[0].head.kin = 21;
    j.branches.push_back(b3);
    std::vector<i32> blk{1, 0, G, 0};
    std::vector<i32> set(22, 0);
    set[0] = 10;
    set[1] = 1;
    blk.insert(blk.end(), set.begin(), set.end());
    for (i32 v : {0, 0, H, 2, 5, 0}) blk.push_back(v);
    for (i32 v : {1, 0, 2, 0, 0, 1}) blk.push_back(v);
    for (i32 v : {1, 2, ranging ? 2 : 0, 0, 0, 1}) blk.push_back(v);
    j.comb_block = blk;
    built_ = sv1build::build(j);
    Section(edition, 4 * H + 20 + 6 * G + 24 * r_, 4 * H + 20 + 5 * G + 22 * r_, 6 + 2 * E(), {2, 1, 1});
    Ints(0, 0, 6, {1, 3});  // the Equation 9 table: load sets 1 and 3
    Ints(0, 1, 6, {1, 3});
  }
  // Class 2/3 combination n, type t (getter category) of branch b's first pipe, end e: moment,
  // stress, ratio.
  void Class2Values(int b, int e, int n, int t, float moment, float stress, float ratio) {
    const int g = Class2(e) + 13 * n + t;
    if (t != 3) Reals(b, 0, g, {moment});
    Reals(b, 0, g + 3, {stress});
    Reals(b, 0, g + 7, {ratio});
  }
  static std::vector<std::string> Headings(const uilib::GridModel& g) {
    std::vector<std::string> v;
    for (int r = 0; r < g.GetRowCount(); ++r) v.push_back(g.RowHeading(r));
    return v;
  }
};

TEST_F(AsmeJob, EachFamilyIsOfferedByItsOwnTest) {
  Build();
  Open();
  ASSERT_EQ(oxfw::Data::AsmeBlock.I, I);
  ASSERT_EQ(oxfw::Data::AsmeBlock.combinations, G);
  ASSERT_TRUE(oxfw::Data::Class1Present);
  for (int n : {8, 9, 10}) EXPECT_TRUE(manager_->resultSet(n)->IsAvailable()) << n;
  EXPECT_FALSE(manager_->resultSet(15)->IsAvailable());  // no ranges
  for (int n : {3, 4, 5, 6, 7, 11}) EXPECT_FALSE(manager_->resultSet(n)->IsAvailable()) << n;
  // Exactly the statics and ASME III families.
  EXPECT_EQ(familytest::AvailableTypes(*manager_), (std::vector<int>{0, 1, 2, 8, 9, 10}));
  EXPECT_EQ(familytest::AvailableTables(*manager_), (std::vector<int>{0, 1, 2, 10, 11, 12}));
}

TEST_F(AsmeJob, Class2WindowFillsOnlyOnClass2And3) {
  Build();
  Class2Values(1, 1, 0, 0, 5000, 123.6f, 1.001f);  // sustained
  Class2Values(1, 1, 0, 2, 6000, 100, 1.0f);       // thermal
  Class2Values(1, 1, 0, 3, 0, 150, 0.5f);          // sustained + thermal
  Class2Values(1, 1, 1, 1, 7000, 80, 0.8f);        // sustained + occasional
  Class2Values(2, 1, 0, 0, 0, 10, 0.1f);           // class 3
  Class2Values(0, 1, 0, 0, 9000, 90, 0.9f);        // class 1: never shown
  Open();
  ASSERT_TRUE(SetCurrentEnd(1, 0, true));
  oxfw::CResForm& form = OpenType(8);
  const uilib::GridModel& g = form.Grid();
  EXPECT_EQ(form.GetTitle(), "ASME III Class 2/3 Stress Results");
  ASSERT_EQ(g.GetColumnCount(), 12);
  ASSERT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetColumnHeading(0), "\nAngle /\nMitre No");
  EXPECT_EQ(g.GetColumnHeading(5), "Sus+Occ\nStress\n" + form.stressLabel);
  // 123.6 N/mm2 shows as 123600 kN/m2; 5000 N mm as 5 N m.
  ExpectCell(g, 1, 0, 5, 0);
  ExpectCell(g, 2, 0, 123600, 0);
  EXPECT_EQ(g.GetCellText(3, 0), "1.001");
  EXPECT_EQ(g.GetCellBackColour(3, 0), oxfw::kHighlightBack);
  for (int c : {4, 5, 6}) EXPECT_EQ(g.GetCellText(c, 0), "") << c;  // no occasional part
  ExpectCell(g, 7, 0, 6, 0);
  EXPECT_EQ(g.GetCellText(9, 0), "1.000");
  EXPECT_NE(g.GetCellBackColour(9, 0), oxfw::kHighlightBack);
  ExpectCell(g, 10, 0, 150000, 0);
  // Combination 2: the occasional moment and the sustained + occasional stress and ratio.
  ExpectCell(g, 4, 1, 7, 0);
  ExpectCell(g, 5, 1, 80000, 0);
  EXPECT_EQ(g.GetCellText(6, 1), "0.800");
  for (int c : {7, 8, 9, 10, 11}) EXPECT_EQ(g.GetCellText(c, 1), "") << c;  // no thermal part
  // Class 3 fills; class 1 stays empty.
  ASSERT_TRUE(SetCurrentEnd(2, 0, true));
  manager_->RefreshAll();
  EXPECT_EQ(g.GetCellText(3, 0), "0.100");
  ASSERT_TRUE(SetCurrentEnd(0, 0, true));
  manager_->RefreshAll();
  for (int c = 0; c < 12; ++c) EXPECT_EQ(g.GetCellText(c, 0), "") << c;
}

TEST_F(AsmeJob, Class2DefaultsAndSettings) {
  Build();
  Open();
  manager_->OpenResultSet(8);
  oxfw::CConfigFile f(sv1build::temp_path("C2.OXS"));
  manager_->resultSet(8)->SaveState(f);
  for (int c = 0; c < 50; ++c) {
    const bool off = c == 0 || c == 1 || c == 4 || c == 7 || c >= 12;
    EXPECT_EQ(f.GetString("Class2", "Col" + std::to_string(c)), off ? "N" : oxfw::CConfigFile::kNoEntry) << c;
  }
  EXPECT_EQ(f.GetString("Class2", "Row0"), oxfw::CConfigFile::kNoEntry);
}

TEST_F(AsmeJob, Class2TableRanksClass2And3Only) {
  Build();
  Class2Values(1, 1, 0, 0, 5000, 123.6f, 1.001f);
  Class2Values(1, 1, 0, 2, 6000, 100, 0.7f);
  Class2Values(1, 1, 0, 3, 0, 150, 0.5f);
  Class2Values(1, 1, 1, 1, 7000, 80, 0.8f);
  Class2Values(0, 1, 0, 0, 9000, 90, 5.0f);  // class 1
  Open();
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(12);
  EXPECT_EQ(t->searchField, 2);
  EXPECT_TRUE(t->showCombinationDetails);
  EXPECT_EQ(t->GetTitle(), "ASME III Class 2/3 Results: (All categories)");
  EXPECT_EQ(t->GetColumnCount(), 7);
  h.SetActive(12);
  const double ratios[] = {1.001, 0.8, 0.7, 0.5};
  const int categories[] = {0, 2, 3, 4};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(t->entries[static_cast<std::size_t>(k)].value, ratios[k], 1e-6) << k;
    EXPECT_EQ(t->entries[static_cast<std::size_t>(k)].family1, categories[k]) << k;
  }
  uilib::GridModel grid;
  familytest::FillTableRow(*t, grid, 1);
  EXPECT_EQ(grid.GetCellText(4, 1), oxfw::Data::GetClass2CombinationNames().at(1));
  EXPECT_EQ(grid.GetCellText(5, 1), "Sust + Occ");
  // Moments: sustained, occasional and thermal only.
  t->searchField = 0;
  h.SetActive(12);
  EXPECT_NEAR(t->entries[0].value, 7, 1e-9);
  EXPECT_EQ(t->entries[0].family1, 1);
  // "Occasional" has no ratio: nothing ranked.
  t->searchField = 2;
  t->category = 2;
  h.SetActive(12);
  EXPECT_EQ(t->entries[0].point, -1);
  EXPECT_EQ(t->GetTitle(), "ASME III Class 2/3 Results: (Occasional)");
  // The option off: numbers in a 60 pixel column.
  t->category = 3;
  t->showCombinationDetails = false;
  h.SetActive(12);
  std::vector<oxfw::HighTableColumn> columns;
  t->GetColumnHeadings(columns);
  ASSERT_EQ(columns.size(), 6u);
  EXPECT_EQ(columns[4].width, 60);
  uilib::GridModel g2;
  familytest::FillTableRow(*t, g2, 0);
  EXPECT_EQ(g2.GetCellText(4, 0), "2");
}

TEST_F(AsmeJob, Class2RangesOfTheThermalPlusSustainedStates) {
  Build(61, true);
  // Branch 2's straight, end 1: the thermal range (states, moment, stress, ratio) and the
  // thermal plus sustained range (states from 1 HOT comb 1 to 0 (none) comb 2).
  const int end = RangeEnd(1);
  Ints(1, 0, end - 17, {2, 1, 2, 1});
  Reals(1, 0, end - 17 + 4, {8000, 60, 0.6f});
  Ints(1, 0, end - 9, {2, 1825491855, 1, 2});  // the second state's loadcase: past the list
  Reals(1, 0, end - 9 + 6, {110, 1.2f});
  Open();
  ASSERT_NE(oxfw::Data::JobParameters->ranging, 0);
  ASSERT_TRUE(manager_->resultSet(15)->IsAvailable());
  ASSERT_TRUE(SetCurrentEnd(1, 0, true));
  oxfw::CResForm& form = OpenType(15);
  const uilib::GridModel& g = form.Grid();
  EXPECT_EQ(form.GetTitle(), "ASME III Stress Ranging");
  ASSERT_EQ(g.GetColumnCount(), 8);
  EXPECT_EQ(g.GetCellText(0, 0), "HOT/1");
  EXPECT_EQ(g.GetCellText(1, 0), "Null    /2");
  EXPECT_EQ(g.GetCellText(2, 0), "");  // a straight: no angle
  ExpectCell(g, 3, 0, 8, 0);
  ExpectCell(g, 4, 0, 60000, 0);
  EXPECT_EQ(g.GetCellText(5, 0), "0.600");
  ExpectCell(g, 6, 0, 110000, 0);
  EXPECT_EQ(g.GetCellText(7, 0), "1.200");
  EXPECT_EQ(g.GetCellBackColour(7, 0), oxfw::kHighlightBack);
  // Class 1: the row stays empty.
  ASSERT_TRUE(SetCurrentEnd(0, 0, true));
  manager_->RefreshAll();
  for (int c = 0; c < 8; ++c) EXPECT_EQ(g.GetCellText(c, 0), "") << c;
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(13);
  ASSERT_TRUE(t->IsAvailable());
  EXPECT_EQ(t->GetTitle(), "ASME III Class 2/3 Stress Ranging");
  EXPECT_EQ(t->searchField, 4);
  h.SetActive(13);
  EXPECT_NEAR(t->entries[0].value, 1.2, 1e-6);
  std::vector<oxfw::HighTableColumn> columns;
  t->GetColumnHeadings(columns);
  ASSERT_EQ(columns.size(), 7u);
  EXPECT_EQ(columns[6].width, 140);
  EXPECT_EQ(columns[6].heading, "Th + Sus Stress Range\nRatio");
  uilib::GridModel grid;
  familytest::FillTableRow(*t, grid, 0);
  EXPECT_EQ(grid.GetCellText(4, 0), "HOT/1");
  EXPECT_EQ(grid.GetCellText(5, 0), "Null    /2");
}

TEST_F(AsmeJob, Equation9WindowAndTable) {
  Build();
  // The bend (branch 1, slot 1), combination 2: PL, PB, PL + PB, run and branch moments, angle,
  // ratio.
  Reals(0, 1, Eq9(1, 1), {10, 20, 30, 4000, 6000, 0.5f, 1.5f});
  Open();
  ASSERT_TRUE(SetCurrentEnd(0, 1, true));
  oxfw::CResForm& form = OpenType(10);
  const uilib::GridModel& g = form.Grid();
  EXPECT_EQ(form.GetTitle(), "ASME III Class 1 Equation 9 Stress Results");
  ASSERT_EQ(g.GetRowCount(), 2);
  const std::vector<std::string> sets = oxfw::Data::GetEquation9CaseNames();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(g.RowHeading(0), sets[0]);
  EXPECT_EQ(g.RowHeading(1), "");  // load set 3 is not in the list
  ExpectCell(g, 1, 1, 4, 0);
  // The bend's start is no junction: the branch moment as stored.
  ExpectCell(g, 2, 1, 6000, 0);
  ExpectCell(g, 3, 1, 10000, 0);
  ExpectCell(g, 5, 1, 30000, 0);
  EXPECT_EQ(g.GetCellText(6, 1), "1.500");  // no limit in this family
  EXPECT_NE(g.GetCellBackColour(6, 1), oxfw::kHighlightBack);
  // At A30 three pipes meet: the branch moment in N m.
  ASSERT_TRUE(SetCurrentEnd(0, 1, false));
  manager_->RefreshAll();
  ExpectCell(g, 2, 1, 6, 0);
  // Numbers in place of names: the load-set numbers.
  auto* p = dynamic_cast<oxfw::CStressParams*>(manager_->resultSet(10)->params());
  ASSERT_NE(p, nullptr);
  p->showFullDetails = false;
  form.BuildGrid();
  EXPECT_EQ(Headings(g), (std::vector<std::string>{"1", "3"}));
  // Class 2: empty.
  ASSERT_TRUE(SetCurrentEnd(1, 0, true));
  manager_->RefreshAll();
  EXPECT_EQ(g.GetCellText(1, 1), "");
  // The table ranks whatever class; the value column is 140 wide.
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(10);
  EXPECT_EQ(t->GetTitle(), "ASME III Class 1 Equation 9");
  EXPECT_EQ(t->GetColumnCount(), 6);
  t->searchField = 5;
  h.SetActive(10);
  EXPECT_NEAR(t->entries[0].value, 1.5, 1e-6);
  EXPECT_EQ(t->entries[0].caseIndex, 1);
  EXPECT_DOUBLE_EQ(t->GetLimit(), 1e20);
  std::vector<oxfw::HighTableColumn> columns;
  t->GetColumnHeadings(columns);
  ASSERT_EQ(columns.size(), 6u);
  EXPECT_EQ(columns[5].width, 140);
  EXPECT_EQ(columns[5].heading, "PL + PB Stress Ratio\n");
  t->showCombinationDetails = false;
  uilib::GridModel grid;
  familytest::FillTableRow(*t, grid, 0);
  EXPECT_EQ(grid.GetCellText(4, 0), "3");
  EXPECT_EQ(grid.GetCellText(5, 0), "1.500");
}

// The dialog lists only the combinations whose load set is known, and its ticks go back to
// their own combinations.
TEST_F(AsmeJob, Equation9DialogMapsItemsToCombinations) {
  Build();
  Open();
  manager_->OpenResultSet(10);
  auto& p = dynamic_cast<oxfw::CStressParams&>(*manager_->resultSet(10)->params());
  oxfam::StressDialogSpec seen;
  oxfam::SetStressDialog([&](oxfw::CStressParams& params, const oxfam::StressDialogSpec& spec) {
    seen = spec;
    oxfam::ApplyStressSelection(params, spec, {false}, std::vector<bool>(7, true), true);
    return true;
  });
  ASSERT_TRUE(p.Configure());
  oxfam::SetStressDialog({});
  EXPECT_EQ(seen.title, "ASME III Class 1 Equation 9 Stresses");
  EXPECT_EQ(seen.caseNames.size(), 1u);
  EXPECT_EQ(seen.caseOf, std::vector<int>{0});
  EXPECT_EQ(seen.columnNames.at(4), "Bending Stress (PB) ");
  EXPECT_FALSE(p.IsCaseSelected(0));
  EXPECT_TRUE(p.IsCaseSelected(1));  // combination 2 keeps its tick
}

// One rule for the edition: a code year before 1981 is the 1980 edition.
TEST_F(AsmeJob, The1980EditionNamesEquations6And10) {
  Build(5);  // ASME III 1980
  Open();
  ASSERT_EQ(oxfw::Data::JobParameters->code_year, 1980);
  EXPECT_TRUE(oxfam::Is1980Edition());
  manager_->OpenResultSet(10);
  EXPECT_EQ(manager_->resultSet(10)->form()->GetTitle(), "ASME III Class 1 Equation 6 Stress Results");
  EXPECT_EQ(manager_->highManager()->table(10)->GetTitle(), "ASME III Class 1 Equation 6");
  oxfam::TableDialogSpec spec;
  oxfam::SetTableDialog([&](oxfw::CHighTable&, const oxfam::TableDialogSpec& s) {
    spec = s;
    return false;
  });
  manager_->highManager()->table(10)->Configure();
  EXPECT_EQ(spec.title, "ASME III Class 1 Equation 6 High Table");
  EXPECT_EQ(spec.categories, std::vector<std::string>{"Equation 6 Results"});
  manager_->highManager()->table(11)->Configure();
  EXPECT_EQ(spec.searchFields.at(6), "Equation 10 Stress");
  manager_->OpenResultSet(9);
  std::vector<std::string> headings;
  manager_->resultSet(9)->form()->GetColumnHeadings(headings);
  EXPECT_EQ(headings.at(7), "Eq 10\nStress\n" + manager_->resultSet(9)->form()->stressLabel);
}

TEST_F(AsmeJob, LevelABRowsArePairRanks) {
  Build();
  // The straight of branch 1, end 1: pairs (3, 7) and (2, 5), then pair rank 1's values.
  Ints(0, 0, Pairs(1), {3, 7, 2, 5});
  Reals(0, 0, CondA(1, 0), {100, 200, 300, 4000, 5000, 0, 0, 400, 500, 1.2f, 1.0f});
  Reals(0, 0, CondA(1, 1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.95f, 1.25f});
  Open();
  ASSERT_TRUE(manager_->resultSet(9)->IsAvailable());
  manager_->OpenResultSet(9);
  oxfw::CResSet& set = *manager_->resultSet(9);
  for (int c = 0; c < 10; ++c) set.params()->SetColumnSelected(c, true);
  oxfw::CResForm& form = *set.form();
  form.BuildGrid();
  const uilib::GridModel& g = form.Grid();
  ASSERT_EQ(g.GetRowCount(), 9);
  EXPECT_EQ(g.RowHeading(8), "Pair 9");
  form.Refresh();
  EXPECT_EQ(form.GetTitle(), "ASME III Class 1 Level A(B) Stress Results");
  EXPECT_EQ(g.RowHeading(0), "3 7");
  EXPECT_EQ(g.RowHeading(1), "2 5");
  EXPECT_EQ(g.GetColumnHeading(7), "Eq 13\nStress\n" + form.stressLabel);
  ExpectCell(g, 1, 0, 4, 0);
  EXPECT_EQ(g.GetCellText(2, 0), "");  // A10 is no junction
  ExpectCell(g, 3, 0, 100000, 0);
  ExpectCell(g, 6, 0, 400000, 0);
  EXPECT_EQ(g.GetCellText(8, 0), "");       // ratchet 1.2
  EXPECT_EQ(g.GetCellText(9, 0), "1.000");  // Ke 1.000 plain
  EXPECT_NE(g.GetCellBackColour(9, 0), oxfw::kHighlightBack);
  EXPECT_EQ(g.GetCellText(8, 1), "0.950");
  EXPECT_EQ(g.GetCellText(9, 1), "1.250");
  EXPECT_EQ(g.GetCellBackColour(9, 1), oxfw::kHighlightBack);
  // On a class 2 branch: no values and no load-set numbers of another pipe end.
  ASSERT_TRUE(SetCurrentEnd(1, 0, true));
  manager_->RefreshAll();
  EXPECT_EQ(g.RowHeading(0), "");
  EXPECT_EQ(g.GetCellText(9, 1), "");
  // The dialog: pair names and the ten columns.
  std::vector<oxfam::CheckList> seen;
  std::string title;
  oxfam::SetCheckListsDialog([&](const std::string& t, std::vector<oxfam::CheckList>& lists) {
    title = t;
    seen = lists;
    lists[0].marks[0] = false;
    return true;
  });
  form.Configure();
  EXPECT_EQ(title, "ASME III Class 1 Level A(B) Stresses");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].caption, "Load Set Pairs (by Pk Stress)");
  EXPECT_EQ(seen[0].items.size(), 9u);
  EXPECT_EQ(seen[1].items.at(7), "Equation 13 Stress");
  EXPECT_FALSE(set.params()->IsCaseSelected(0));
  EXPECT_EQ(g.GetRowCount(), 8);
}

TEST_F(AsmeJob, LevelABTableKeepsThePairTexts) {
  Build();
  Ints(0, 0, Pairs(1), {3, 7, 2, 5});
  Reals(0, 0, CondA(1, 0), {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f});
  Ints(0, 0, Pairs(2), {4, 6});
  Reals(0, 0, CondA(2, 0), {150, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.5f});
  Ints(1, 0, Pairs(1), {1, 2});
  Reals(1, 0, CondA(1, 0), {999, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9.0f});  // class 2: never ranked
  Open();
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(11);
  ASSERT_TRUE(t->IsAvailable());
  EXPECT_EQ(t->GetTitle(), "ASME III Class 1 Level A/B");
  EXPECT_EQ(t->GetCaseLabel(), "Load Set Pairs (sorted by Peak Stress)");
  t->searchField = 8;  // ke
  h.SetActive(11);
  EXPECT_NEAR(t->entries[0].value, 1.5, 1e-9);
  EXPECT_EQ(t->entries[0].text, "4 6");
  EXPECT_NEAR(t->entries[1].value, 1.0, 1e-9);
  EXPECT_EQ(t->entries[1].text, "3 7");
  EXPECT_DOUBLE_EQ(t->GetLimit(), 1e20);
  uilib::GridModel grid;
  familytest::FillTableRow(*t, grid, 0);
  EXPECT_EQ(grid.GetCellText(4, 0), "4 6");
  EXPECT_EQ(grid.GetCellText(5, 0), "1.500");
  std::vector<oxfw::HighTableColumn> columns;
  t->GetColumnHeadings(columns);
  EXPECT_EQ(columns.at(4).heading, "\nLoad Set Pair");
  EXPECT_EQ(columns.at(5).heading, "\nke");
  // Primary + secondary stress: 150 N/mm2 first.
  t->searchField = 2;
  h.SetActive(11);
  EXPECT_NEAR(t->entries[0].value, 150000, 1e-6);
  std::vector<std::string> names;
  t->GetCaseNames(names);
  EXPECT_EQ(names.size(), 9u);
  EXPECT_EQ(names.at(8), "Pair 9");
}

// A job of another design code offers none of the ASME III windows or tables.
TEST_F(AsmeJob, OtherCodesOfferNone) {
  sv1build::Job j = sample::job();
  j.edition = 66;
  built_ = sv1build::build(j);
  Open();
  for (int n : {8, 9, 10, 15}) EXPECT_FALSE(manager_->resultSet(n)->IsAvailable()) << n;
  for (int n : {10, 11, 12, 13}) EXPECT_FALSE(manager_->highManager()->table(n)->IsAvailable()) << n;
}

}  // namespace
