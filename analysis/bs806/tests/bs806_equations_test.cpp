// The BS 806 and BS 7159 formulas against the codes' published equations and hand values:
// the bend chart, the occasional factors, the tee formulas, the sectionalised combination, the
// occasional moment, and the BS 7159 factors, pressure reduction and stress combination.
#include <gtest/gtest.h>

#include <cmath>

#include "bs806.hpp"

namespace {

using namespace BS806;
using STRESS_DATA::EL;
using STRESS_DATA::OV;

void fresh(int ncases = 1) {
  EL = B31_TYPES::PIPE_ELEMENT_T{};
  OV = sv1::MainT{};
  OV.nrhv = ncases;
  KASC.resize(ncases);
  KASC.fill(4);
  Q.resize(ncases);
  ST = BS806_STRESSREC_T{};
}

// Chart curve R/r = 2 at h = 1 (x = log10 h = 0): log10 betai = c1 = 0.337486, betai = 2.175.
// Above its h limit of 1.05 the curve's betai stays 10^0.3365 = 2.171.
TEST(Bs806Chart, CurveValuesAndLimits) {
  EXPECT_NEAR(BEND_CHART(2, 1)[0], std::pow(10.0, 0.337486), 1e-4);
  EXPECT_NEAR(BEND_CHART(2, 1)[0], 2.175, 5e-4);
  EXPECT_NEAR(BEND_CHART(2, 1.2f)[0], std::pow(10.0, 0.3365), 1e-4);
  EXPECT_NEAR(BEND_CHART(2, 1.8f)[0], std::pow(10.0, 0.3365), 1e-4);
  // R/r 4.5 lies halfway between the 3 and 6 curves in log10 of the factor.
  for (int f = 0; f < 4; ++f)
    EXPECT_NEAR(std::log10(BEND_CHART(4.5f, 0.3f)[f]),
                0.5 * (std::log10(BEND_CHART(3, 0.3f)[f]) + std::log10(BEND_CHART(6, 0.3f)[f])), 1e-5);
}

TEST(Bs806Chart, WarningsOfTheClampedRange) {
  struct Case {
    float B, h;
    const char* warning;
  };
  for (const Case& c : {Case{2.005f, 0.5f, nullptr}, Case{1.98f, 0.5f, "BEND FACTOR (R/R) LESS THAN 2 - ASSUMED EQUAL TO 2"},
                        Case{12, 0.5f, "BEND FACTOR (R/R) OUT OF RANGE - ASSUMED TO BE 10"},
                        Case{3, 0.005f, "PIPE FACTOR TAKEN AS 0.01"}, Case{3, 2.5f, "PIPE FACTOR TAKEN AS B*2/3"}}) {
    std::vector<std::string> w;
    BEND_CHART(c.B, c.h, &w);
    if (!c.warning) {
      EXPECT_TRUE(w.empty()) << c.B;
    } else {
      ASSERT_EQ(w.size(), 1u) << c.B;
      EXPECT_EQ(w[0], c.warning);
    }
  }
  // Clamped values equal the chart at the clamp.
  EXPECT_FLOAT_EQ(BEND_CHART(1.5f, 0.5f)[2], BEND_CHART(2, 0.5f)[2]);
  EXPECT_FLOAT_EQ(BEND_CHART(3, 2.5f)[2], BEND_CHART(3, 2.0f)[2]);
}

// A bend flanged at one end (marker 12) with h = 0.064: the chart factors times
// 0.064^(1/6) = 0.632, then at least 1.
TEST(Bs806Sif, FlangedBendAndUserFactors) {
  Bs806Check c;
  fresh();
  EL.ippty = 2;
  EL.r = 2;
  EL.rp = 1;
  EL.hp = 0.064f;
  EL.k = {12, 1};
  c.SIFPP(1, false, 0, nullptr);
  EXPECT_NEAR(std::pow(0.064, 1.0 / 6), 0.632, 5e-4);
  const std::array<float, 4> chart = BEND_CHART(2, 0.064f);
  EXPECT_NEAR(ST.betai, std::max(1.0, chart[0] * std::pow(0.064, 1.0 / 6)), 1e-4);
  EXPECT_NEAR(ST.betati, std::max(1.0, chart[1] * std::pow(0.064, 1.0 / 6)), 1e-4);
  // A straight with marker 9 keeps user factors below 1; any other straight gets 1 and 1.
  fresh();
  EL.ippty = 1;
  EL.k = {9, 1};
  EL.sif1.io = 0.8f;
  EL.sif1.ii = 0.7f;
  c.SIFPP(1, false, 1, nullptr);
  EXPECT_FLOAT_EQ(ST.betao, 0.8f);
  EXPECT_FLOAT_EQ(ST.betai, 0.7f);
  c.SIFPP(2, false, 1, nullptr);
  EXPECT_FLOAT_EQ(ST.betai, 1.0f);
  EXPECT_FLOAT_EQ(ST.betati, 0.0f);
  EXPECT_FLOAT_EQ(ST.tpm, 0.0f);
}

// Welding tee (marker 19), equal pipes D 100, t 5, at the branch end: rm = rb = 47.5,
// X = (47.5 / 5)^2 x 5 / 47.5 = 9.5, d = 1 > 0.7: tpm = exp(0.9162908 + 0.24145 ln 9.5) =
// 2.5 x 9.5^0.24145; PFAC = tpm (90 + 0.875 x 5) / (1.75 x 5); h = 4.4 x 5 / 47.5;
// betai = 1.35 / h^(2/3) + 0.5, betao = 1.8 / h^(2/3); te = min(betao x 5, 5) = 5, so
// fi = 1 / (pi 47.5^2 5) under the later editions.
TEST(Bs806Sif, WeldingTeeFormulas) {
  Bs806Check c;
  fresh(2);
  KASC(2) = 3;
  OV.iscm = 37;
  EL.ippty = 1;
  EL.k = {19, 1};
  OD_M = OD_B = 100;
  THIC_M = THIC_B = 5;
  c.SIFPP(1, false, 3, nullptr);
  const double tpm = 2.5 * std::pow(9.5, 0.24145);
  EXPECT_NEAR(ST.tpm, tpm, 1e-4);
  EXPECT_NEAR(PFAC, tpm * (90 + 4.375) / 8.75, 1e-3);
  const double h = 4.4 * 5 / 47.5;
  EXPECT_NEAR(ST.betai, 1.35 / std::pow(h, 2.0 / 3) + 0.5, 1e-4);
  EXPECT_NEAR(ST.betao, 1.8 / std::pow(h, 2.0 / 3), 1e-4);
  EXPECT_NEAR(EL.fi, 1 / (M_PI * 47.5 * 47.5 * 5), 1e-10);
  EXPECT_NEAR(FI_1, 1 / (M_PI * 47.5 * 47.5 * 5), 1e-10);
  // Multipliers of the combined stress: 1 for ordinary cases, 0.5 for a hot-stress case with
  // d_B / d_M above 0.3.
  EXPECT_FLOAT_EQ(Q(1), 1.0f);
  EXPECT_FLOAT_EQ(Q(2), 0.5f);
}

// Occasional factors of a bend with h = 0.2: betao = 0.9 / h^(2/3) = 2.632,
// betas = max(0.75 betao, 1) = 1.974.
TEST(Bs806Sif, OccasionalBendFactors) {
  Bs806Check c;
  fresh();
  EL.ippty = 2;
  EL.thikp = 0.2f;
  EL.r = 1;
  EL.rp = 1;
  EL.k = {1, 1};
  c.SIFPO(2, 1);
  EXPECT_NEAR(OST.betao, 0.9 / std::pow(0.2, 2.0 / 3), 1e-4);
  EXPECT_NEAR(OST.betao, 2.632, 5e-4);
  EXPECT_NEAR(OST.betas, 1.974, 5e-4);
  // A reducer has no factors.
  EL.ippty = 5;
  c.SIFPO(1, 1);
  EXPECT_FLOAT_EQ(OST.betao, 0.0f);
}

// BS 806 stresses of a straight end without tee: sigb = sqrt((3 x 1)^2 + (4 x 1)^2) / Z.
TEST(Bs806Stress, StraightCombinedStress) {
  Bs806Check c;
  fresh();
  EL.ippty = 1;
  EL.k = {1, 1};
  EL.z = 2;
  ST.bmin = 3;
  ST.bmou = 4;
  ST.tm = 2;
  ST.betai = ST.betao = 1;
  float pl = 1, pt = 2;
  c.STRSS(1, 4, pl, pt, 10, 1, 1);
  EXPECT_FLOAT_EQ(ST.sigb, 2.5f);
  EXPECT_FLOAT_EQ(ST.siglo, 3.5f);
  EXPECT_FLOAT_EQ(ST.sigt, 0.5f);
  EXPECT_NEAR(ST.sigc, std::sqrt(3.5 * 3.5 + 1.0), 1e-6);
  EXPECT_NEAR(ST.ratio, std::sqrt(3.5 * 3.5 + 1.0) / 10, 1e-6);
}

TEST(Bs806Sections, NmaxAndExtremes) {
  EXPECT_FLOAT_EQ(NMAX(10, -30), 35.0f);
  EXPECT_FLOAT_EQ(NMAX(10, 30), 30.0f);
  EXPECT_FLOAT_EQ(NMAX(-30, 10), 35.0f);
  // A value within the tolerance of the largest raises the pressure values held with it.
  EXTREME_T x{10, 10, {1, 1, 1}, {1, 1, 1}};
  MAXPT(9.9996f, {5, 6, 7}, x, 0.0005f);
  EXPECT_FLOAT_EQ(x.hi, 10.0f);
  EXPECT_EQ(x.phi, (std::array<float, 3>{5, 6, 7}));
  MAXPT(-30, {2, 2, 2}, x, 0.0005f);
  EXPECT_FLOAT_EQ(x.lo, -30.0f);
  EXPECT_EQ(x.plo, (std::array<float, 3>{2, 2, 2}));
  EXPECT_FLOAT_EQ(x.hi - x.lo, 40.0f);
}

TEST(Bs806Occasional, MomentOfStaticAndDynamicParts) {
  const Vec3 th = OCCASIONAL_MOMENT({70, 0, 0}, {0, 50, 0}, true);
  EXPECT_EQ(th, (Vec3{-70, 50, 0}));
  EXPECT_NEAR(std::sqrt(th[0] * th[0] + th[1] * th[1]), 86.02, 5e-3);
  // Same sense: the two add.
  EXPECT_EQ(OCCASIONAL_MOMENT({70, 0, 0}, {10, 50, 0}, true), (Vec3{80, 50, 0}));
  EXPECT_EQ(OCCASIONAL_MOMENT({-70, 0, 0}, {20, 5, 0}, false), (Vec3{90, 5, 0}));
}

// BS 7159 tee of equal pipes D 100, t 5: dM = dB = 90, X = (10 / 90)(90 / 10)^2 = 9,
// tpm = 1.4 x 9^0.25 = 2.425, pfac = tpm x 47.5 / 5 = 23.04, factors 0.66 / sqrt(10 / 90) =
// 1.98; branch side te = min(1.98 x 5, 5) = 5: I = pi/64 (100^4 - 90^4) = 1 688 115 mm4,
// fi = 50 / I = 1 / 33 762.
TEST(Bs7159Formulas, EqualTee) {
  const TeeFactors t = BS7159_TEE(100, 5, 100, 5, 3, 0, false);
  EXPECT_NEAR(t.tpm, 1.4 * std::pow(9.0, 0.25), 1e-5);
  EXPECT_NEAR(t.tpm, 2.425, 5e-4);
  EXPECT_NEAR(t.pfac, 23.04, 5e-3);
  EXPECT_NEAR(t.beta, 1.98, 1e-5);
  const double I = M_PI / 64 * (std::pow(100.0, 4) - std::pow(90.0, 4));
  EXPECT_NEAR(I, 1688115, 1);
  EXPECT_NEAR(1 / t.fi, I / 50, 0.5);
  EXPECT_NEAR(1 / t.fi, 33762, 1);
  // The run side uses the run pipe's own section.
  EXPECT_NEAR(1 / BS7159_TEE(100, 5, 100, 5, 2, 0, false).fi, I / 50, 0.5);
}

// phiL = 1 / (1 + 2.53 eps r R^(1/3) / t^(4/3)), phiC = 1 / (1 + 1.1 eps r^(5/6) R^(2/3) / t^(3/2)).
TEST(Bs7159Formulas, PressureReduction) {
  const double eps = 0.0018, r = 45, R = 135, t = 5;
  const std::array<float, 2> f = BS7159_PRESSURE_REDUCTION(0.0018f, 45, 135, 5);
  EXPECT_NEAR(f[0], 1 / (1 + 2.53 * eps * r * std::cbrt(R) / std::pow(t, 4.0 / 3)), 1e-5);
  EXPECT_NEAR(f[1], 1 / (1 + 1.1 * eps * std::pow(r, 5.0 / 6) * std::pow(R, 2.0 / 3) / std::pow(t, 1.5)), 1e-5);
}

TEST(Bs7159Formulas, BendAndStraightFactors) {
  Bs7159Check c;
  // h = 1, code 10 (column 2), no pressure: 0.96 raised to 1, 1.03, 1.6, 1.42.
  fresh();
  EL.ippty = 2;
  EL.hp = 1;
  EL.k = {10, 1};
  c.SIFPP(1, false, 0, nullptr);
  EXPECT_FLOAT_EQ(ST.betai, 1.0f);
  EXPECT_FLOAT_EQ(ST.betao, 1.03f);
  EXPECT_FLOAT_EQ(ST.betati, 1.6f);
  EXPECT_FLOAT_EQ(ST.betato, 1.42f);
  // With pressure the factors carry the reduction of the case's design strain ym x astrs.
  LOADCASE_DATA_T l;
  l.p = 1;
  l.ym = 1.0e-5f;
  l.astrs = 180;
  EL.rp = 45;
  EL.r = 135;
  EL.thikp = 5;
  EL.hp = 0.5f;
  EL.k = {1, 1};
  c.SIFPP(1, false, 0, &l);
  const std::array<float, 2> f = BS7159_PRESSURE_REDUCTION(1.8e-3f, 45, 135, 5);
  EXPECT_NEAR(ST.betao, std::max(1.0, 1.1 * std::pow(0.5, -2.0 / 3) * f[0]), 1e-4);
  EXPECT_NEAR(ST.betato, std::max(1.0, 1.8 * std::pow(0.5, -2.0 / 3) * f[1]), 1e-4);
  // A straight with code 9 and user factors 0.8, 1.2: betai raised to 1, betao 1.2.
  fresh();
  EL.ippty = 1;
  EL.k = {9, 1};
  EL.sif1.ii = 0.8f;
  EL.sif1.io = 1.2f;
  c.SIFPP(1, false, 1, nullptr);
  EXPECT_FLOAT_EQ(ST.betai, 1.0f);
  EXPECT_FLOAT_EQ(ST.betao, 1.2f);
  EXPECT_FLOAT_EQ(ST.betati, 1.0f);
  EXPECT_EQ(EL.ipop, 1);
}

// A straight end: bmin 3, bmou 4, tm 0, Z 1, pstrl 2, pstrt 6: sigb 5, siglo 7, sigtr 6,
// sigc 7, ratio 7 / 14 = 0.5; with tm 2: sigt 1, sigc = sqrt(49 + 4) = sqrt 53.
TEST(Bs7159Formulas, StraightStressCombination) {
  Bs7159Check c;
  fresh();
  EL.ippty = 1;
  EL.k = {1, 1};
  EL.z = 1;
  ST.bmin = 3;
  ST.bmou = 4;
  ST.betai = ST.betao = 1;
  float pl = 2, pt = 6;
  c.STRSS(1, 4, pl, pt, 14, 0, 1);
  EXPECT_FLOAT_EQ(ST.sigb, 5.0f);
  EXPECT_FLOAT_EQ(ST.siglo, 7.0f);
  EXPECT_FLOAT_EQ(ST.sigtr, 6.0f);
  EXPECT_FLOAT_EQ(ST.sigc, 7.0f);
  EXPECT_FLOAT_EQ(ST.ratio, 0.5f);
  ST.tm = 2;
  c.STRSS(1, 4, pl, pt, 14, 0, 1);
  EXPECT_FLOAT_EQ(ST.sigt, 1.0f);
  EXPECT_NEAR(ST.sigc, std::sqrt(53.0), 1e-5);
}

}  // namespace
