// The B31.3 and B31.1 ranging families on a test-built job with two thermal combinations (1 SUS
// with HOT thermal, 2 SUS with HOT thermal and support movement), so that the check kept stress
// ranges. Unit system 2: moments stored in N mm show in N m, stresses in N/mm2 as kN/m2.
#include <gtest/gtest.h>

#include "built_job.hpp"

namespace {

using familytest::BuiltJob;
using sv1build::B31Layout;

class B31Ranging : public BuiltJob {
 protected:
  B31Layout lay{2, 1};
  void Build(int edition) {
    sv1build::Job j = sample::job();
    j.edition = edition;
    j.ncomb = 2;
    j.comb_block = sv1build::b31_block({sv1build::b31_comb(1, 2), sv1build::b31_comb(1, 2, 0, 0, 2)});
    built_ = sv1build::build(j);
    Section(edition, lay.system(), lay.branch(), lay.piece());
    // Branch 1's straight, end 1: range 7 N/mm2, ratio 1.2, moments, states HOT/1 and HOT/2.
    Reals(0, 0, lay.range(1, 1), {7, 1.2f, 1000, 2000, 3000});
    Ints(0, 0, lay.range(1, 1) + 5, {2, 2, 1, 2});
    // End 2: ratio 0.95; a hot loadcase beyond the job's two and the answer of a damaged entry.
    Reals(0, 0, lay.range(2, 1), {5, 0.95f, 0, 0, 0});
    Ints(0, 0, lay.range(2, 1) + 5, {3, 1825491855, 1, 2});
  }
};

TEST_F(B31Ranging, B313WindowAndTable) {
  Build(66);
  Open();
  ASSERT_EQ(oxfw::Data::JobParameters->ranging, 1);
  ASSERT_TRUE(manager_->resultSet(13)->IsAvailable());
  EXPECT_FALSE(manager_->resultSet(12)->IsAvailable());
  oxfw::CResForm& form = OpenType(13);
  const uilib::GridModel& g = form.Grid();
  EXPECT_EQ(form.GetTitle(), "B31.3 Stress Ranging");
  ASSERT_EQ(g.GetRowCount(), 1);
  ASSERT_EQ(g.GetColumnCount(), 8);
  EXPECT_EQ(form.GetHeaderHeight(), 50);
  EXPECT_EQ(g.GetColumnHeading(0), "\nLoadcase/\nComb");
  EXPECT_EQ(g.GetCellText(0, 0), "HOT/1");
  EXPECT_EQ(g.GetCellText(1, 0), "HOT/2");
  ExpectCell(g, 3, 0, 1, 0);
  ExpectCell(g, 5, 0, 3, 0);
  ExpectCell(g, 6, 0, 7000, 0);
  EXPECT_EQ(g.GetCellText(7, 0), "1.200");
  EXPECT_EQ(g.GetCellBackColour(7, 0), oxfw::kHighlightBack);
  // Loadcase numbers outside 1 to 2: "Null" and four blanks, no name read past the list.
  ASSERT_TRUE(SetCurrentEnd(0, 0, false));
  manager_->RefreshAll();
  EXPECT_EQ(g.GetCellText(0, 0), "Null    /1");
  EXPECT_EQ(g.GetCellText(1, 0), "Null    /2");
  EXPECT_EQ(g.GetCellText(7, 0), "0.950");
  EXPECT_NE(g.GetCellBackColour(7, 0), oxfw::kHighlightBack);
  // Hiding the angle moves the in-plane moment into grid column 2.
  manager_->resultSet(13)->params()->SetColumnSelected(2, false);
  ASSERT_TRUE(SetCurrentEnd(0, 0, true));
  form.BuildGrid();
  form.Refresh();
  ExpectCell(g, 2, 0, 1, 0);
  // The table ranks the range ratios of every pipe end.
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(4);
  ASSERT_TRUE(t->IsAvailable());
  EXPECT_EQ(t->GetTitle(), "B31.3 Stress Ranging");
  EXPECT_EQ(t->GetCaseLabel(), "Cases/Combinations");
  EXPECT_EQ(t->GetColumnCount(), 7);
  h.SetActive(4);
  EXPECT_NEAR(t->entries[0].value, 1.2, 1e-6);
  EXPECT_NEAR(t->entries[1].value, 0.95, 1e-6);
  uilib::GridModel grid;
  familytest::FillTableRow(*t, grid, 0);
  EXPECT_EQ(grid.GetCellText(4, 0), "HOT/1");
  EXPECT_EQ(grid.GetCellText(5, 0), "HOT/2");
  EXPECT_EQ(grid.GetCellText(6, 0), "1.200");
  familytest::FillTableRow(*t, grid, 1);
  EXPECT_EQ(grid.GetCellText(4, 1), "Null    /1");
  // By the stress range.
  t->searchField = 3;
  h.SetActive(4);
  EXPECT_NEAR(t->entries[0].value, 7000, 1e-6);
  EXPECT_DOUBLE_EQ(t->GetLimit(), 1e20);
}

TEST_F(B31Ranging, B311Window) {
  Build(65);  // B31.1 2018
  Open();
  ASSERT_TRUE(manager_->resultSet(12)->IsAvailable());
  EXPECT_FALSE(manager_->resultSet(13)->IsAvailable());
  oxfw::CResForm& form = OpenType(12);
  const uilib::GridModel& g = form.Grid();
  EXPECT_EQ(form.GetTitle(), "B31.1 Stress Ranging");
  EXPECT_EQ(form.GetHeaderHeight(), 34);
  ASSERT_EQ(g.GetColumnCount(), 6);
  EXPECT_EQ(g.GetCellText(0, 0), "HOT/1");
  ExpectCell(g, 3, 0, 1, 0);  // the in-plane moment range
  ExpectCell(g, 4, 0, 7000, 0);
  EXPECT_EQ(g.GetCellText(5, 0), "1.200");
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(6);
  ASSERT_TRUE(t->IsAvailable());
  h.SetActive(6);
  EXPECT_NEAR(t->entries[0].value, 1.2, 1e-6);
}

}  // namespace
