// Support selection on hand-built catalogues, checked against hand calculations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "hanger/selection.hpp"

namespace {

using namespace hanger;
using libfiles::CCLSManufac;
using libfiles::CCLSSizeCode;
using libfiles::CCLSTravelCode;
using libfiles::CVLSManufac;
using libfiles::CVLSSizeCode;
using libfiles::CVLSSupportCode;

// Springs of one body with 50 mm travel and two sizes: A 1000..2000 N (k = 20 N/mm), B 2000..4000
// N (k = 40 N/mm). Constant-load travels 30 and 60 mm with sizes of 1000 and 3000 N.
struct Catalogues {
  VLSCatalogue vls;
  CLSCatalogue cls;
  Catalogues() {
    CVLSManufac m("ACME", 0);
    m.support_codes = {CVLSSupportCode("P50", 0, 50.0)};
    m.size_codes = {CVLSSizeCode("A", 0, 1000.0, 2000.0), CVLSSizeCode("B", 0, 2000.0, 4000.0)};
    vls.push_back(m);
    CCLSManufac c("ACME", 0);
    for (double t : {30.0, 60.0}) {
      CCLSTravelCode tc(t == 30.0 ? "T30" : "T60", 0, t);
      tc.size_codes = {CCLSSizeCode("K1", 0, 1000.0), CCLSSizeCode("K3", 0, 3000.0)};
      c.travel_codes.push_back(tc);
    }
    cls.push_back(c);
  }
};

SelectionPoint point(double W, double U, double D, double limit, double tolerance = 0) {
  SelectionPoint p;
  p.label = "P1";
  p.vls_manufacturer = "ACME";
  p.cls_manufacturer = "ACME";
  p.weight_load = W;
  p.upward = U;
  p.downward = D;
  p.variation_limit = limit;
  p.rigid_tolerance = tolerance;
  return p;
}

class Selection : public ::testing::Test {
 protected:
  std::string decide(SelectionPoint& p) { return Selector(cat.vls, cat.cls, console).Decide(p); }
  Catalogues cat;
  std::ostringstream console;
};

TEST_F(Selection, SpringFromLoadAndTravel) {
  // W = 1500 N, U = 5 mm, D = -2 mm, one spring of size A: k = (2000 - 1000) / 50 = 20 N/mm;
  // 1000 < -2 * 20 + 1500 = 1460 and 2000 > 5 * 20 + 1500 = 1600, so it fits.
  // V = 100 * max(5 * 20, 2 * 20) / 1500 = 6.667 %; d = 1500 / 20 + 5 - 2 = 78 mm; 78 * 20 = 1560 N.
  SelectionPoint p = point(1500, 5, -2, 10);
  EXPECT_EQ(decide(p), "Spring selected");
  EXPECT_EQ(p.support_type, kVariableLoad);
  EXPECT_EQ(p.support_code, "P50");
  EXPECT_EQ(p.size_code, "A");
  EXPECT_EQ(p.springs, 1);
  EXPECT_NEAR(p.load_variation, 100.0 * 100.0 / 1500.0, 1e-9);
  EXPECT_DOUBLE_EQ(p.installed_deflection, 78.0);
  EXPECT_DOUBLE_EQ(p.installed_load, 1560.0);
  EXPECT_DOUBLE_EQ(p.working_load, 1500.0);
  EXPECT_DOUBLE_EQ(p.max_travel, 50.0);
  EXPECT_DOUBLE_EQ(p.min_load, 1000.0);
  EXPECT_DOUBLE_EQ(p.max_load, 2000.0);
}

TEST_F(Selection, VariationLimitIsStrict) {
  // V = 6.667 % as above: a limit of 6.6 % refuses the spring (then a constant-load support:
  // movement 7 mm < 30 mm, 1500 N < 3000 N), 6.7 % takes it.
  SelectionPoint p = point(1500, 5, -2, 6.6);
  EXPECT_EQ(decide(p), "Constant selected");
  EXPECT_EQ(p.travel_code, "T30");
  EXPECT_EQ(p.size_code, "K3");
  EXPECT_DOUBLE_EQ(p.actual_travel, 30.0);
  EXPECT_DOUBLE_EQ(p.max_travel, 100.0);  // left at its start value
  EXPECT_EQ(p.springs, 0);
  SelectionPoint q = point(1500, 5, -2, 6.7);
  EXPECT_EQ(decide(q), "Spring selected");
}

TEST_F(Selection, LoadBoundsAreStrict) {
  // D k + w = -2 * 20 + 1040 = 1000 = minimum load of A: no fit; size B: 2000 < 1000 fails too.
  SelectionPoint p = point(1040, 0, -2, 50);
  Selector s(cat.vls, cat.cls, console);
  EXPECT_FALSE(s.SelectVariableLoad(p));
  SelectionPoint q = point(1041, 0, -2, 50);
  EXPECT_TRUE(s.SelectVariableLoad(q));
}

TEST_F(Selection, SpringCounts) {
  // W = 3000 N, U = 10 mm. One spring: A fails (2000 > 200 + 3000 fails), B: 2000 < 3000 and
  // 4000 > 400 + 3000, V = 100 * 10 * 40 / 3000 = 13.3 % > 10 % refused. Two springs: w = 1500,
  // A fits (1000 < 1500, 2000 > 1700), V = 100 * 10 * 2 * 20 / 3000 = 13.3 % as well; limit 15 %:
  // the single spring B wins over two.
  SelectionPoint p = point(3000, 10, 0, 15);
  p.max_springs = 2;
  EXPECT_EQ(decide(p), "Spring selected");
  EXPECT_EQ(p.springs, 1);
  EXPECT_EQ(p.size_code, "B");
  // Load 3500 N: one spring B gives 4000 > 400 + 3500 = 3900 fits; with the fixed count of 2
  // only two springs are tried: w = 1750, A: 2000 > 200 + 1750 fits; d = 3500 / 40 + 10 = 97.5.
  SelectionPoint q = point(3500, 10, 0, 15);
  q.max_springs = 2;
  q.fixed_count = true;
  EXPECT_EQ(decide(q), "Spring selected");
  EXPECT_EQ(q.springs, 2);
  EXPECT_EQ(q.size_code, "A");
  EXPECT_DOUBLE_EQ(q.installed_deflection, 97.5);
  EXPECT_DOUBLE_EQ(q.installed_load, 97.5 * 20);
}

TEST_F(Selection, RigidRules) {
  const struct {
    double T, U, D;
    bool rigid;
  } cases[] = {{0, 0, 0, false}, {2, 0, -1.5, true}, {2, 2, 0, true}, {2, 2.001, 0, false}, {2, 0, -2.5, false}};
  for (const auto& c : cases) {
    SelectionPoint p = point(1500, c.U, c.D, 0, c.T);
    p.cls_manufacturer = "NONE";
    EXPECT_EQ(decide(p), c.rigid ? "Rigid selected" : "Selection failure") << c.T << " " << c.U << " " << c.D;
    EXPECT_EQ(p.support_type, c.rigid ? kRigid : kNotSelected);
  }
}

TEST_F(Selection, WeightChecks) {
  SelectionPoint up = point(-1, 0, 0, 10, 5);
  EXPECT_EQ(decide(up), "Weight check failure");
  SelectionPoint nan = point(std::numeric_limits<double>::quiet_NaN(), 0, 0, 10, 5);
  EXPECT_EQ(decide(nan), "Weight check failure");
  // No weight: the variation is not a finite number, so no spring; any constant size carries 0.
  SelectionPoint zero = point(0, 3, 0, 50);
  EXPECT_EQ(decide(zero), "Constant selected");
  EXPECT_EQ(zero.size_code, "K1");
}

TEST_F(Selection, ConstantLoadRanges) {
  Selector s(cat.vls, cat.cls, console);
  // Total movement |D| + U = 10 + 20 = 30 mm equals the 30 mm travel: passed over for T60.
  SelectionPoint p = point(500, 20, -10, 0);
  EXPECT_TRUE(s.SelectConstantLoad(p));
  EXPECT_EQ(p.travel_code, "T60");
  EXPECT_EQ(p.size_code, "K1");
  // A load equal to the maximum load does not fit that size.
  SelectionPoint q = point(1000, 1, 0, 0);
  EXPECT_TRUE(s.SelectConstantLoad(q));
  EXPECT_EQ(q.size_code, "K3");
  SelectionPoint r = point(3000, 1, 0, 0);
  EXPECT_FALSE(s.SelectConstantLoad(r));
  // An unknown constant-load manufacturer rules them out silently.
  SelectionPoint u = point(500, 1, 0, 0);
  u.cls_manufacturer = "OTHER";
  EXPECT_FALSE(s.SelectConstantLoad(u));
  EXPECT_TRUE(console.str().empty());
}

TEST_F(Selection, UnknownSpringMakerIsReported) {
  SelectionPoint p = point(1500, 5, -2, 10);
  p.vls_manufacturer = " ACMEX ";
  p.cls_manufacturer = "NONE";
  EXPECT_EQ(decide(p), "Selection failure");
  EXPECT_EQ(console.str(), "ERROR:  ACMEX  not found.\n");
}

TEST_F(Selection, FirstManufacturerOfAName) {
  CVLSManufac user("ACME", 1);
  user.support_codes = {CVLSSupportCode("U50", 1, 50.0)};
  user.size_codes = {CVLSSizeCode("U", 1, 1000.0, 2000.0)};
  cat.vls.push_back(user);
  SelectionPoint p = point(1500, 5, -2, 10);
  EXPECT_EQ(decide(p), "Spring selected");
  EXPECT_EQ(p.support_code, "P50");
}

TEST_F(Selection, ZeroTravelsAndRatesAreSkippedWithAMessage) {
  // A body of 0 mm travel and a size of no load range come first; neither may give an infinite
  // rate: both are skipped with one warning each, and the 50 mm body is taken.
  VLSCatalogue& v = cat.vls;
  v[0].support_codes.insert(v[0].support_codes.begin(), CVLSSupportCode("P0", 0, 0.0));
  v[0].size_codes.insert(v[0].size_codes.begin(), CVLSSizeCode("Z", 0, 1500.0, 1500.0));
  Selector s(cat.vls, cat.cls, console);
  SelectionPoint p = point(1500, 5, -2, 10);
  EXPECT_EQ(s.Decide(p), "Spring selected");
  EXPECT_EQ(p.support_code, "P50");
  EXPECT_TRUE(std::isfinite(p.installed_deflection));
  SelectionPoint q = point(1500, 5, -2, 10);
  EXPECT_EQ(s.Decide(q), "Spring selected");
  EXPECT_EQ(console.str(),
            "WARNING: support code P0 of ACME has no usable maximum travel; it is not offered\n"
            "WARNING: size code Z of ACME has no usable load range; it is not offered\n");
  EXPECT_DOUBLE_EQ(SpringRate(1000, 2000, 0), 0.0);
  EXPECT_DOUBLE_EQ(SpringRate(1000, 2000, -5), 0.0);
  EXPECT_DOUBLE_EQ(SpringRate(1000, 2000, 50), 20.0);
}

}  // namespace

namespace {

// A job in inches whose point has a deflection limit of 0.4 in rises 0.336 in: by hand, 0.4 in =
// 10.16 mm >= 0.336 in = 8.5344 mm, so the point is rigid. The editor writes the limit in
// millimetres; the same 0.4 taken as millimetres is below the rise and the point gets a spring
// (W = 1500 N: size A fits, 1000 < 1500 and 2000 > 8.5344 x 20 + 1500 = 1670.7, V = 11.4 %).
TEST_F(Selection, ALimitInInchesReachesTheRuleInMillimetres) {
  const double rise = 0.336 * 25.4;
  ASSERT_NEAR(rise, 8.5344, 1e-12);
  SelectionPoint in_mm = point(1500, rise, 0.0, 25, 0.4 * 25.4);
  EXPECT_EQ(decide(in_mm), "Rigid selected");
  SelectionPoint as_typed = point(1500, rise, 0.0, 25, 0.4);
  EXPECT_EQ(decide(as_typed), "Spring selected");
}

}  // namespace
