#include <gtest/gtest.h>

#include "libfiles/bend_rows.hpp"

using namespace libfiles;

TEST(BendRows, TypesAndTheirAdmission) {
  EXPECT_EQ(ListBendTypes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(IsBendTypeAllowed(1, 6, 2000, 0));
  EXPECT_TRUE(IsBendTypeAllowed(0, 6, 2000, 0));
  EXPECT_TRUE(IsBendTypeAllowed(1, 2, 2000, 0));
  for (int code = 0; code <= 9; ++code) EXPECT_FALSE(IsBendTypeAllowed(8, code, 2000, 0));
}

TEST(BendRows, RowsOfEachDesignCode) {
  struct Case {
    int type, code;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {3, 6, {"Thickening factor:", "Laminate type:", "Number of cuts:"}},
      {7, 4, {"Out-of-roundness:", "Stress intensification factor:", "In-plane flex. factor:", "Out-plane flex. factor"}},
      {7, 1, {"Stress intensification factor:", "Flexibility factor:"}},
      {0, 4, {"Out-of-roundness:"}},
      {0, 2, {}},
      {6, 6, {}},
      {7, 0, {}},
      {7, 8, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const BendRow& r : BendRowsOf(c.type, c.code)) got.push_back(r.label);
    EXPECT_EQ(got, c.labels) << c.type << "/" << c.code;
  }
  const auto rows = BendRowsOf(3, 6);
  EXPECT_TRUE(rows[0].real);
  EXPECT_FALSE(rows[1].real);
  EXPECT_FALSE(rows[2].real);
  EXPECT_EQ(GetFactorLabels(2).size(), 9u);
  EXPECT_EQ(GetFactorLabels(2).back().position, 10);
}

TEST(BendRows, FactorBlockFromRowsFillsTheCodesPositions) {
  auto b = FactorBlockFromRows(1, {2.5, 1.2});
  EXPECT_DOUBLE_EQ(b[0], 2.5);
  EXPECT_DOUBLE_EQ(b[1], 2.5);  // B31.1: one SIF for both planes
  EXPECT_DOUBLE_EQ(b[10], 1.2);
  EXPECT_TRUE(IsUnset(b[2]));
  b = FactorBlockFromRows(4, {1.5, 3.0, 4.0});
  EXPECT_DOUBLE_EQ(b[1], 1.5);
  EXPECT_DOUBLE_EQ(b[11], 4.0);
  EXPECT_TRUE(IsUnset(b[0]));
  for (double v : FactorBlockFromRows(0, {1.0})) EXPECT_TRUE(IsUnset(v));
}

TEST(BendRows, ParseDoubleReadsTheLeadingNumber) {
  EXPECT_DOUBLE_EQ(ParseDouble("1.5D"), 1.5);
  EXPECT_DOUBLE_EQ(ParseDouble("  300"), 300.0);
  EXPECT_DOUBLE_EQ(ParseDouble("Long"), 0.0);
}

TEST(BendRows, RadiusForDisplayConvertsLibraryLengths) {
  auto factor = [](const std::string& job) {
    return [job](const std::string& from) { return from == job ? 1.0 : (from == "in" ? 25.4 : 1.0 / 25.4); };
  };
  CBend b;
  b.units = 0;
  b.SetRadius(3, 6.0);
  EXPECT_NEAR(GetBendRadiusForDisplay(b, true, factor("mm")), 152.4, 1e-9);  // 6 in = 152.4 mm
  EXPECT_DOUBLE_EQ(GetBendRadiusForDisplay(b, false, factor("mm")), 6.0);
  b.units = 1;
  b.SetRadius(3, 304.8);
  EXPECT_NEAR(GetBendRadiusForDisplay(b, true, factor("in")), 12.0, 1e-9);  // 304.8 mm = 12 in
  b.type = 6;
  b.SetRadius(0, UnsetValue);
  EXPECT_DOUBLE_EQ(GetBendRadiusForDisplay(b, true, factor("in")), 0.0);
}
