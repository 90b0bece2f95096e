// The statics tables' search fields and ranking, without a job.
#include <gtest/gtest.h>

#include "oxel/families/statics.hpp"
#include "oxel/results/results.hpp"

namespace {

TEST(StaticsSearchFields, RankedValueOfEveryField) {
  const struct {
    int field;
    double a, b, c, expected;
  } cases[] = {{0, 3, 4, 12, 13}, {1, -5, 1, 1, -5}, {2, 1, -2, 3, -2}, {3, 1, 2, 7, 7},
               {4, -5, 1, 1, 5},  {5, 1, -6, 1, 6},  {6, 1, 1, -8, 8}, {7, 1, 1, 1, -9999999.0},
               {-1, 1, 1, 1, -9999999.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(oxfam::RankedValue(c.field, c.a, c.b, c.c), c.expected) << c.field;
}

// "X" ranks -5 below 1; "Magnitude of X" ranks it above.
TEST(StaticsSearchFields, SignedAndMagnitudeRanking) {
  for (int field : {1, 4}) {
    oxfam::CPipePointTable t;
    t.searchField = field;
    for (double x : {1.0, -5.0}) {
      oxfw::HighTableEntry e;
      e.point = 0;
      e.value = oxfam::RankedValue(field, x, 0, 0);
      t.Offer(e);
    }
    EXPECT_DOUBLE_EQ(t.entries[0].value, field == 1 ? 1.0 : 5.0);
    EXPECT_DOUBLE_EQ(t.entries[1].value, field == 1 ? -5.0 : 1.0);
  }
}

TEST(StaticsTables, DefaultsColumnsAndTitles) {
  oxfam::CPipePointTable p;
  EXPECT_EQ(p.category, 0);
  EXPECT_EQ(p.entryCount, 10);
  EXPECT_TRUE(p.showComponents);
  EXPECT_TRUE(p.IsCaseScanned(0) && p.IsCaseScanned(199));
  EXPECT_EQ(p.GetColumnCount(), 9);
  p.showComponents = false;
  EXPECT_EQ(p.GetColumnCount(), 6);
  EXPECT_EQ(p.GetTitle(), "Pipe/Point Results: Deflection");
  p.category = 7;
  EXPECT_EQ(p.GetTitle(), "Pipe/Point Results: ");
  p.searchField = 9;
  std::vector<oxfw::HighTableColumn> columns;
  p.GetColumnHeadings(columns);
  EXPECT_EQ(columns.back().heading, "Error\n");
  oxfam::CReactionTable a(oxfam::Support::Anchor), c(oxfam::Support::Constraint);
  EXPECT_EQ(a.category, 2);
  EXPECT_EQ(a.GetTitle(), "Anchor Reactions: External Force");
  EXPECT_EQ(c.GetTitle(), "Constraint Reactions: External Force");
  EXPECT_EQ(c.DialogTitle(), "Constraint Reactions High Table");
  EXPECT_EQ(a.GetColumnCount(), 6);
  a.searchField = 2;
  EXPECT_EQ(a.GetColumnCount(), 3);
  // Without a dialog installed, Configure changes nothing.
  EXPECT_FALSE(a.Configure());
}

}  // namespace
