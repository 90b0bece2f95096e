// The statics tables' search fields and ranking, without a job.
#include <gtest/gtest.h>

#include "oxel/families/ranging.hpp"
#include "oxel/families/statics.hpp"
#include "oxel/framework/result_form.hpp"
#include "plat/ui_services.hpp"
#include "results/results.hpp"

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

namespace {

// A hot loadcase outside the job's loadcases (here: no job at all) reads no name.
TEST(RangeCaseText, NumbersOutsideTheLoadcasesAreNull) {
  EXPECT_EQ(oxfam::RangeCaseText(0, -1), "Null    /-1");
  EXPECT_EQ(oxfam::RangeCaseText(7, 2), "Null    /2");
}

// Header rows: (1 + line breaks) x 16 + 2 pixels.
TEST(StressFamilies, HeaderHeights) {
  EXPECT_EQ(oxfw::CResForm::HeaderHeight("\n\nComb"), 50);
  EXPECT_EQ(oxfw::CResForm::HeaderHeight(oxfam::B311RangingFamily().cornerText), 34);
  EXPECT_EQ(oxfw::CResForm::HeaderHeight(oxfam::B313RangingFamily().cornerText), 50);
}

TEST(StressFamilies, DescriptionsOfB313AndB311) {
  const oxfam::StressFamily& b313 = oxfam::B313Family();
  ASSERT_EQ(b313.columns.size(), 32u);
  EXPECT_EQ(b313.defaultColumns, (std::vector<int>{8, 9, 17, 24, 25, 30, 31}));
  // Columns follow each other by category, so a row is written in column order.
  for (std::size_t k = 1; k < b313.columns.size(); ++k) EXPECT_LE(b313.columns[k - 1].category, b313.columns[k].category);
  const oxfam::StressFamily& b311 = oxfam::B311Family();
  ASSERT_EQ(b311.columns.size(), 13u);
  EXPECT_EQ(b311.categories, (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(b311.titleEnding(2, 0), "(Occasional)");
  EXPECT_EQ(b311.titleEnding(2, 1), "(Sustained + Occasional)");
  EXPECT_EQ(b311.categoryText(1, 0), "Occasional");
  EXPECT_EQ(b311.categoryText(1, 2), "Sus+Occ");
  EXPECT_EQ(b311.categoryText(4, 2), "Support Mv");
}

// A ratio of 0.4567 shows as 0.457; 1.0 is plain, 1.001 white on magenta; an angle of 90 degrees
// whole.
TEST(StressFamilies, RatioCellsAndHighlighting) {
  struct Set : oxfw::CResSet {
    std::string GetKey() override { return "B313"; }
    std::unique_ptr<oxfw::CResForm> CreateForm() override {
      return std::make_unique<oxfam::CStressFamilyForm>(this, oxfam::B313Family());
    }
    std::unique_ptr<oxfw::CResParams> CreateParams() override {
      return std::make_unique<oxfam::CStressFamilyParams>(oxfam::B313Family());
    }
  } set;
  set.ShowForm();
  oxfw::CResForm& form = *set.form();
  uilib::GridModel& g = form.Grid();
  g.SetColumnCount(3);
  g.SetRowCount(1);
  form.SetCellValue(0, 0, 9, 0.4567);
  form.SetCellValue(0, 1, 9, 1.0);
  form.SetCellValue(0, 2, 9, 1.001);
  EXPECT_EQ(g.GetCellText(0, 0), "0.457");
  EXPECT_EQ(g.GetCellText(1, 0), "1.000");
  EXPECT_EQ(g.GetCellText(2, 0), "1.001");
  EXPECT_EQ(g.GetCellBackColour(2, 0), oxfw::kHighlightBack);
  EXPECT_EQ(g.GetCellTextColour(2, 0), oxfw::kHighlightText);
  EXPECT_NE(g.GetCellBackColour(1, 0), oxfw::kHighlightBack);
  form.SetCellValue(0, 0, 0, 1.5707963 * 57.29577950560105);
  EXPECT_EQ(g.GetCellText(0, 0), "90");
}

}  // namespace
