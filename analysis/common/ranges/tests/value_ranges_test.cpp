// The value rules: which values hold, and the texts that messages give for those that do not.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "valueranges/value_ranges.hpp"

using namespace valueranges;

TEST(ValueRules, BoundsNegativeZeroAndValuesThatAreNoNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    Rule rule;
    double v;
    bool holds;
  } cases[] = {
      {"SIF multiplier 0.75", kSifMultiplier, 0.75, true},   {"SIF multiplier 0 (blank)", kSifMultiplier, 0.0, true},
      {"SIF multiplier -0.0", kSifMultiplier, -0.0, true},  {"SIF multiplier 1", kSifMultiplier, 1.0, true},
      {"SIF multiplier -0.75", kSifMultiplier, -0.75, false}, {"SIF multiplier 1.01", kSifMultiplier, 1.01, false},
      {"occasional 1.2", kOccasionalFactor, 1.2, true},      {"occasional 2", kOccasionalFactor, 2.0, true},
      {"occasional 12", kOccasionalFactor, 12.0, false},     {"occasional 0", kOccasionalFactor, 0.0, false},
      {"occasional -0.0", kOccasionalFactor, -0.0, false},   {"occasional infinite", kOccasionalFactor, inf, false},
      {"occasional NaN", kOccasionalFactor, nan, false},     {"Poisson 0.3", kPoissonsRatio, 0.3, true},
      {"Poisson 0.5", kPoissonsRatio, 0.5, false},           {"Poisson -1", kPoissonsRatio, -1.0, false},
      {"wall 1 micrometre", kPipeSize, 1.0e-6, true},        {"wall 2.3E-38 m", kPipeSize, 2.3e-38, false},
      {"diameter -0.0", kPipeSize, -0.0, false},             {"diameter 100 m", kPipeSize, 100.0, true},
      {"diameter 1E+27 m", kPipeSize, 1.0e27, false},        {"allowable 137.9", kAllowableStress, 137.9, true},
      {"allowable 1E+09 N/mm2", kAllowableStress, 1.0e9, false}, {"allowable -1", kAllowableStress, -1.0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rule.holds(c.v), c.holds) << c.name;
}

TEST(ValueRules, MessagesGiveTheValueAndTheRangeInTheReadersUnit) {
  EXPECT_EQ(kSifMultiplier.fault(-0.75), "OF -0.75, OUTSIDE ITS RANGE FROM 0 TO 1");
  EXPECT_EQ(kOccasionalFactor.fault(100), "OF 100, OUTSIDE ITS RANGE ABOVE 0 AND UP TO 2");
  EXPECT_EQ(kOccasionalFactor.fault(std::numeric_limits<double>::infinity()), "OF INFINITY, OUTSIDE ITS RANGE ABOVE 0 AND UP TO 2");
  EXPECT_EQ(kOccasionalFactor.fault(std::nan("")), "THAT IS NOT A NUMBER");
  EXPECT_EQ(kPoissonsRatio.range_text(), "ABOVE -1 AND BELOW 0.5");
  // A wall of the float 2.3E-35 in millimetres; an allowable of 1E+06 kN/mm2 in N/mm2.
  EXPECT_EQ(kPipeSize.fault(2.3e-35, metres_per_length(2), length_name(2)), "OF 2.3E-35 MM, OUTSIDE ITS RANGE FROM 0.001 TO 100000 MM");
  EXPECT_EQ(kPipeSize.fault(-0.0, metres_per_length(1), length_name(1)), "OF -0.0 IN, OUTSIDE ITS RANGE FROM 3.937E-05 TO 3937 IN");
  EXPECT_EQ(kAllowableStress.fault(1.0e9, nmm2_per_stress(2), stress_name(2)), "OF 1E+09 N/MM2, OUTSIDE ITS RANGE FROM 0 TO 10000 N/MM2");
  // 10 000 N/mm2 is 1 450 377 psi and 1019.7 kgf/mm2.
  EXPECT_EQ(kAllowableStress.range_text(nmm2_per_stress(1), stress_name(1)), "FROM 0 TO 1450000 PSI");
  EXPECT_EQ(kAllowableStress.range_text(nmm2_per_stress(3), stress_name(3)), "FROM 0 TO 1020 KGF/MM2");
}

TEST(ValueRules, AResultIsFiniteAndAtMost1E30) {
  EXPECT_TRUE(result_holds(-1.0e30));
  EXPECT_FALSE(result_holds(1.1e30));
  EXPECT_FALSE(result_holds(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(result_holds(std::nan("")));
}
