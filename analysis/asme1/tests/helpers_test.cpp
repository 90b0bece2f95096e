// Section properties, reducer classes, run moments, the root of a sum of squares, unit factors
// and bit flags, against hand calculations.
#include <gtest/gtest.h>

#include <cmath>

#include "asme1/helpers.hpp"

namespace {

using namespace BPV_MODULE;

TEST(Class1Helpers, SectionOfAStraightPipe) {
  // OD 100, wall 10: d = 80, rp = 45, A = pi (D^2 - d^2)/4, I = pi/64 (D^4 - d^4), Z = 2 I / D.
  const Section s = SECTION(100, 10);
  EXPECT_TRUE(s.ok);
  EXPECT_FLOAT_EQ(s.rp, 45.0f);
  EXPECT_NEAR(s.area, M_PI * (1e4 - 6400) / 4, 0.01);                 // 2827.43
  EXPECT_NEAR(s.fi, M_PI / 64 * (1e8 - 4.096e7), 1.0);                // 2.898119e6
  EXPECT_NEAR(s.z, 2 * M_PI / 64 * (1e8 - 4.096e7) / 100, 0.05);      // 57962.4
  EXPECT_FLOAT_EQ(s.pfact, 5.0f);
}

TEST(Class1Helpers, ZeroWallOrDiameterGivesNoSection) {
  for (const auto& [od, t] : {std::pair{100.0f, 0.0f}, {0.0f, 10.0f}, {-5.0f, 1.0f}}) {
    const Section s = SECTION(od, t);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.z, 0.0f);
    EXPECT_EQ(s.pfact, 0.0f);
  }
}

TEST(Class1Helpers, DiameterChangeClassOfAReducer) {
  const struct { float P, D, X; int cls; } cases[] = {
      {200, 200, 150, 2},   // no change at the start, smaller after
      {200, 200, 250, 1},   // no change at the start, larger after
      {250, 200, 200, 1},   // no change at the end, larger before
      {150, 200, 200, 2},
      {300, 200, 150, 6},   // r1 0.5 > r2 0.25, max(D, X) <= P
      {250, 200, 100, 6},   // r2 0.5 > r1 0.25, max(P, D) > X
      {150, 200, 300, 7},   // r2 0.5 > r1 0.25, max(P, D) <= X
      {150, 200, 250, 5},   // equal ratios
  };
  for (const auto& c : cases) EXPECT_EQ(RD_CASE(c.P, c.D, c.X), c.cls) << c.P << " " << c.D << " " << c.X;
}

TEST(Class1Helpers, RootOfASumOfSquaresWithoutOverflow) {
  EXPECT_EQ(SQRSS(std::array<float, 3>{0, 0, 0}), 0.0f);
  EXPECT_FLOAT_EQ(SQRSS(std::array<float, 3>{3, 4, 0}), 5.0f);
  EXPECT_FLOAT_EQ(SQRSS(std::array<float, 3>{3e30f, -4e30f, 0}), 5e30f);
}

TEST(Class1Helpers, RunMoments) {
  // m = (0: same sign, 2: smaller of -5 and 2, 0), v = |DMI| + |m| = (1, 3, 1).
  EXPECT_FLOAT_EQ(RUNM09({5, -5, 0}, {3, 2, 0}, {1, 1, 1}), std::sqrt(11.0f));
  // Component 1: m1 -4, m2 -1, c 1, f 0.5: |m1 - m2| + c + f = 4.5.
  // Component 2: m1 0 (same sign), c 2 > 0, m2 0, f 0: 2c + |m2| + f = 4. Component 3: 0.
  EXPECT_NEAR(RUNM10({-4, 1, 0}, {6, 1, 0}, {1, 2, 0}, {2, 0, 0}, {-1, 0, 0}, {0.5f, 0, 0}),
              std::sqrt(4.5 * 4.5 + 16), 1e-5);
}

TEST(Class1Helpers, UnitFactorsAndBits) {
  EXPECT_FLOAT_EQ(UNIT(2, 1, 2), 25.4f);            // in in mm
  EXPECT_NEAR(UNIT(4, 1, 1), 1 / 25.4, 1e-7);        // mm in in
  EXPECT_FLOAT_EQ(UNIT(1, 2, 2), 4.44822f);         // lb in N
  EXPECT_EQ(UNIT(5, 2, 2), 0.0f);
  EXPECT_EQ(UNIT(6, 1, 1), 0.0f);
  EXPECT_EQ(UNIT(1, 1, 4), 0.0f);
  std::int32_t w = 0;
  SETBIT(w, 0);
  SETBIT(w, 31);
  SETBIT(w, 37);   // bit 5
  EXPECT_TRUE(BITCHK(w, 0));
  EXPECT_TRUE(BITCHK(w, 31));
  EXPECT_TRUE(BITCHK(w, 5));
  EXPECT_FALSE(BITCHK(w, 4));
  EXPECT_EQ(static_cast<std::uint32_t>(w), 0x80000021u);
}

}  // namespace
