#include <gtest/gtest.h>

#include <cmath>

#include "vormdoc/nozzle_flex.hpp"

using namespace vormdoc;
using BS5500::KelvinFunctions;

// Values of the published six-decimal tables of the Kelvin functions and their derivatives.
TEST(Kelvin, PublishedTableValues) {
  const struct {
    double x;
    double ber, bei, ker, kei;
  } small[] = {
      {1, 0.984382, 0.249566, 0.286706, -0.494995},
      {2, 0.751734, 0.972292, -0.041665, -0.202400},
  };
  for (const auto& c : small) {
    const BS5500::Kelvin k = KelvinFunctions(c.x);
    EXPECT_NEAR(k.ber, c.ber, 1e-6) << c.x;
    EXPECT_NEAR(k.bei, c.bei, 1e-6) << c.x;
    EXPECT_NEAR(k.ker, c.ker, 1e-6) << c.x;
    EXPECT_NEAR(k.kei, c.kei, 1e-6) << c.x;
  }
  const struct {
    double x;
    double ker, kei, ker_d, kei_d;
  } large[] = {
      {6, -0.000653, 0.007216, 0.005632, -0.005224},
      {8, 0.001486, 0.000370, -0.000880, -0.001336},
  };
  for (const auto& c : large) {
    const BS5500::Kelvin k = KelvinFunctions(c.x);
    EXPECT_NEAR(k.ker, c.ker, 1e-6) << c.x;
    EXPECT_NEAR(k.kei, c.kei, 1e-6) << c.x;
    EXPECT_NEAR(k.ker_d, c.ker_d, 1e-6) << c.x;
    EXPECT_NEAR(k.kei_d, c.kei_d, 1e-6) << c.x;
  }
}

// Beyond x = 8 the asymptotic forms; reference values from the defining series evaluated in
// extended precision (ber, bei, ker, kei, then the four derivatives).
TEST(Kelvin, AsymptoticRange) {
  const struct {
    double x;
    double v[8];
  } cases[] = {
      {10,
       {1.388404659e+02, 5.637045855e+01, 1.294663302e-04, -3.075245691e-04, 5.119525839e+01, 1.353093017e+02,
        -3.155969344e-04, 1.409138376e-04}},
      {12,
       {-1.285116262e+02, 5.469485525e+02, -6.307713705e-05, -3.899959497e-05, -4.725688164e+02, 2.726700216e+02,
        1.959385209e-05, 7.381496296e-05}},
  };
  for (const auto& c : cases) {
    const BS5500::Kelvin k = KelvinFunctions(c.x);
    const double got[8] = {k.ber, k.bei, k.ker, k.kei, k.ber_d, k.bei_d, k.ker_d, k.kei_d};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], c.v[i], 1e-8 * std::fabs(c.v[i])) << c.x << " #" << i;
  }
  // The two forms meet at x = 8.
  const BS5500::Kelvin a = KelvinFunctions(8.0), b = KelvinFunctions(std::nextafter(8.0, 9.0));
  // (within the polynomials' own error there, below 1e-7).
  EXPECT_NEAR(a.ker, b.ker, 1e-7);
  EXPECT_NEAR(a.kei_d, b.kei_d, 1e-7);
}

// The point load on a shallow spherical shell: w = sqrt(3 (1 - nu^2)) / 4 x P R / (E T^2).
TEST(Kelvin, SphereRadialDeflectionLimits) {
  const double limit = -std::sqrt(3.0 * (1.0 - 0.3 * 0.3)) / 4.0;  // -0.413068
  EXPECT_NEAR(BS5500::SphereRadialDeflection(1e-4), limit, 1e-4);
  EXPECT_NEAR(BS5500::SphereRadialDeflection(1.0), -0.16095, 1e-5);
}
