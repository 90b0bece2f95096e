#include <gtest/gtest.h>

#include "vormrules/special_rules.hpp"
#include "libfiles/common.hpp"

using namespace fittingdlgs;

namespace {

constexpr double UnsetValue = libfiles::UnsetValue;

TEST(SpecialRules, TermCellsHeadingsAndChecks) {
  // Down the first column, then down the second from its diagonal, ...
  EXPECT_EQ(SpecialTermCell(0).row, 0);
  EXPECT_EQ(SpecialTermCell(5).row, 5);
  EXPECT_EQ(SpecialTermCell(6).row, 1);
  EXPECT_EQ(SpecialTermCell(6).column, 1);
  EXPECT_EQ(SpecialTermCell(15).row, 3);
  EXPECT_EQ(SpecialTermCell(15).column, 3);
  EXPECT_EQ(SpecialTermCell(20).row, 5);
  EXPECT_EQ(SpecialTermCell(20).column, 5);
  EXPECT_EQ(FlexibilityHeading("mm/N"), "Flexibility (mm, N, Nmm, degrees):");
  EXPECT_EQ(FlexibilityHeading("in/lb"), "Flexibility (in, lb, lbin, degrees):");
  EXPECT_EQ(SpecialTermLabels(true).rows[0], "/dx");
  EXPECT_EQ(SpecialTermLabels(true).columns[3], "Mx");
  EXPECT_EQ(SpecialTermLabels(false).columns[3], "/Mx");
  std::array<double, 21> terms;
  terms.fill(UnsetValue);
  int term = -1;
  EXPECT_EQ(CheckSpecialTerms(terms, false, &term), 224);
  EXPECT_EQ(term, 0);
  terms[7] = 0.0;
  terms[9] = 0.0;
  EXPECT_EQ(CheckSpecialTerms(terms, false, &term), 0);
  EXPECT_EQ(CheckSpecialTerms(terms, true, &term), 223);
  EXPECT_EQ(term, 7);
  EXPECT_EQ(ProposedSpecialName(3), "Special 4");
  EXPECT_EQ(ProposedSpecialCode(3), "SP4");
  EXPECT_EQ(AxisComponentText(0.70710678, 3), "0.707");
  EXPECT_EQ(AxisComponentText(-0.0, 3), "0");
  EXPECT_EQ(AxisComponentText(-1e-20, 3), "-1e-20");
}

}  // namespace
