// The Class 2/3 equations against hand calculations from the code's published formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "asme2/sifs.hpp"
#include "asme2/stress.hpp"

namespace {

using namespace CLASS2;

// The entry of a plain straight end of marker `marker`.
SCF_T straight_end(int marker, int year, bool later) {
  SifInput in;
  in.marker = marker;
  in.year = year;
  in.later = later;
  in.z = 100;
  return SIFPP4(in).s;
}

TEST(Class2Edition, ProgramsTakeTheirOwnEditions) {
  EXPECT_TRUE(EDITION_ACCEPTED(kAfter1980, 1983));
  EXPECT_FALSE(EDITION_ACCEPTED(kAfter1980, 1980));
  EXPECT_TRUE(EDITION_ACCEPTED(k1980, 1980));
  EXPECT_FALSE(EDITION_ACCEPTED(k1980, 1986));
  // Class 3 follows the later rule only from 1984; the 1980 program never does.
  EXPECT_TRUE(LATER_RULE(kAfter1980, 2, 1983));
  EXPECT_FALSE(LATER_RULE(kAfter1980, 3, 1983));
  EXPECT_TRUE(LATER_RULE(kAfter1980, 3, 1986));
  EXPECT_FALSE(LATER_RULE(k1980, 2, 1980));
}

TEST(Class2Sif, BendFromFlexibilityCharacteristic) {
  // i = 0.9 / h^(2/3): h 0.3 -> 0.3^(2/3) = 0.44814, i = 2.0083; B2 = 1.3/0.44814 = 2.901,
  // B1 = 0.4*0.3 - 0.1 = 0.02.
  const SCF_T s = BEND_SIF(0.3f, 1, true);
  EXPECT_NEAR(s.betao, 2.008, 0.001);
  EXPECT_NEAR(s.betas, 0.75 * 2.0083, 0.001);
  EXPECT_NEAR(s.b2[0], 2.901, 0.001);
  EXPECT_NEAR(s.b1, 0.02, 1e-6);
  // A stiff bend (h 2): 0.9/1.587 = 0.567 is kept at 1.0; B1 min(0.5, 0.7) = 0.5.
  const SCF_T stiff = BEND_SIF(2.0f, 1, true);
  EXPECT_FLOAT_EQ(stiff.betao, 1.0f);
  EXPECT_FLOAT_EQ(stiff.b1, 0.5f);
  // Without the later rule no B indices.
  EXPECT_EQ(BEND_SIF(0.3f, 1, false).b2[0], 0.0f);
  EXPECT_EQ(BEND_SIF(0.0f, 1, true).betao, kNotDefined);
}

TEST(Class2Sif, WeldingTee) {
  // R/T 20: h = 4.4/20 = 0.22, h^(2/3) = 0.36443, i = 0.9/0.36443 = 2.4696;
  // (R/T)^(2/3) = 7.3681: B2 run 0.5*7.3681 = 3.684, branch 0.4*7.3681 = 2.947.
  const SCF_T s = WELDING_TEE_SIF(200.0f, 10.0f, true);
  EXPECT_NEAR(s.betao, 2.470, 0.001);
  EXPECT_NEAR(s.b2[0], 3.684, 0.001);
  EXPECT_NEAR(s.b2[1], 2.947, 0.001);
  EXPECT_FLOAT_EQ(s.b1, 0.5f);
}

TEST(Class2Sif, ConcentricReducer) {
  // 0.5 + 0.01 * 20 * sqrt(36) = 0.5 + 1.2 = 1.70; B1 0.5 at 20 degrees from 1983.
  const SCF_T s = REDUCER_SIF(20.0f, 36.0f, 1986);
  EXPECT_NEAR(s.betao, 1.70, 1e-5);
  EXPECT_FLOAT_EQ(s.b1, 0.5f);
  EXPECT_FLOAT_EQ(s.b2[0], 1.0f);
  // No angle: 60 degrees, 0.5 + 0.6*sqrt(36) = 4.1 -> 2.0; B1 1.0 above 30 degrees.
  const SCF_T d = REDUCER_SIF(0.0f, 36.0f, 1986);
  EXPECT_FLOAT_EQ(d.betao, 2.0f);
  EXPECT_FLOAT_EQ(d.b1, 1.0f);
  // Small D/t: 0.5 + 0.2*1 = 0.7 -> 1.0.
  EXPECT_FLOAT_EQ(REDUCER_SIF(20.0f, 1.0f, 1986).betao, 1.0f);
}

TEST(Class2Allowables, OccasionalByLevel) {
  // Level C: min(2.25*100, 1.8*120) = min(225, 216) = 216; without Sy 225.
  EXPECT_FLOAT_EQ(OCCASIONAL_ALLOWABLE(3, 100, 120, true), 216.0f);
  EXPECT_FLOAT_EQ(OCCASIONAL_ALLOWABLE(3, 100, 0, true), 225.0f);
  EXPECT_FLOAT_EQ(OCCASIONAL_ALLOWABLE(1, 100, 100, true), 150.0f);  // min(180, 150)
  EXPECT_FLOAT_EQ(OCCASIONAL_ALLOWABLE(4, 100, 0, true), 300.0f);
  // Early rule: 1.2, 1.8 and 2.4 Sh.
  EXPECT_FLOAT_EQ(OCCASIONAL_ALLOWABLE(2, 100, 120, false), 120.0f);
  EXPECT_FLOAT_EQ(OCCASIONAL_ALLOWABLE(3, 100, 120, false), 180.0f);
  EXPECT_FLOAT_EQ(OCCASIONAL_ALLOWABLE(4, 100, 120, false), 240.0f);
}

TEST(Class2Allowables, CasesGiveTheAllowables) {
  const float astrs[] = {130.0f, 140.0f, 200.0f, 210.0f};
  struct Row {
    std::array<i32, 4> kas;
    float sa, sc3, shol, shsust;
  };
  const Row rows[] = {
      {{1, 2, 3, 0}, 200, -1, 140, 130},  // both mechanical cases
      {{1, 0, 0, 0}, 0, -1, 130, 130},    // only sustained
      {{0, 2, 0, 0}, 0, -1, 140, 140},    // only occasional
      {{0, 0, 3, 0}, 200, -1, 200, 200},  // only thermal
      {{0, 0, 0, 4}, 0, 210, -1, -1},     // only the further thermal case
  };
  for (const Row& r : rows) {
    CLASS2_T cc;
    cc.kas = r.kas;
    const auto a = SASCSH(cc, astrs, 4, Allowables{-1, -1, -1, -1});
    ASSERT_TRUE(a.has_value());
    EXPECT_FLOAT_EQ(a->sa, r.sa);
    EXPECT_FLOAT_EQ(a->sc3, r.sc3);
    EXPECT_FLOAT_EQ(a->shol, r.shol);
    EXPECT_FLOAT_EQ(a->shsust, r.shsust);
  }
  EXPECT_FALSE(SASCSH(CLASS2_T{}, astrs, 4).has_value());
}

TEST(Class2Stress, TestJobCantileverLevelB) {
  // Straight pipe, B2 1.0, Z 52677.5 mm^3, Ms = Mo = 1e6 N mm, no pressure, Sh 130, no Sy.
  // Eq. 8: 1e6/52677.5 = 18.983 against 1.5*130 = 195; Eq. 9: 2e6/52677.5 = 37.967 against
  // 1.8*130 = 234, ratio 0.16225.
  const SCF_T sif = straight_end(1, 1986, true);
  CLASS2_T cc;
  cc.kas = {1, 2, 0, 0};
  cc.level = 2;
  PointInput in;
  in.z = 52677.5f;
  const Allowables a{0, 0, 130, 130};
  const STRESSP_T r = STRSS4(sif, in, cc, a, SOT{1e6f, 1e6f, 0}, true);
  EXPECT_NEAR(r.sigma.s, 18.983, 0.001);
  EXPECT_NEAR(r.ratio.s, 18.983 / 195, 1e-5);
  EXPECT_NEAR(r.sigma.o, 37.967, 0.001);
  EXPECT_NEAR(r.ratio.o, 0.16225, 1e-5);
  // Listed in kN/m^2 from N/mm^2: 37.967 * 1000 = 37967.
  EXPECT_EQ(std::lround(r.sigma.o * 1000.0), 37967);
}

TEST(Class2Stress, PressureAndThermalTerms) {
  // Later rule, B1 0.5, B2 2, i 2.5, Z 100, D/2t 10, P 3: Eq. 8 = 0.5*3*10 + 2*500/100 = 25;
  // Eq. 10 thermal i Mt/Z = 2.5*800/100 = 20 against SA 150; Eq. 11 (0.75*2.5*500 + 2.5*800)/100
  // + 3*5 = 29.375 + 15 = 44.375 against Sh + SA = 250.
  SCF_T sif;
  sif.betao = 2.5f;
  sif.betas = 1.875f;
  sif.b1 = 0.5f;
  sif.b2 = {2.0f, 0.0f};
  CLASS2_T cc;
  cc.kas = {1, 0, 3, 0};
  PointInput in;
  in.z = 100;
  in.pfact = 10;
  in.p_sust = 3;
  const Allowables a{150, 0, 100, 100};
  const STRESSP_T r = STRSS4(sif, in, cc, a, SOT{500, 0, 800}, true);
  EXPECT_FLOAT_EQ(r.sigma.s, 25.0f);
  EXPECT_FLOAT_EQ(r.ratio.s, 25.0f / 150.0f);
  EXPECT_FLOAT_EQ(r.sigma.t, 20.0f);
  EXPECT_FLOAT_EQ(r.ratio.t, 20.0f / 150.0f);
  EXPECT_FLOAT_EQ(r.sigma_c, 44.375f);
  EXPECT_FLOAT_EQ(r.ratio_c, 44.375f / 250.0f);
  EXPECT_EQ(r.sigma.o, 0.0f);
  // Early rule: Eq. 8 = 1.875*500/100 + 3*5 = 24.375 against Sh.
  const STRESSP_T e = STRSS4(sif, in, cc, a, SOT{500, 0, 800}, false);
  EXPECT_FLOAT_EQ(e.sigma.s, 24.375f);
  EXPECT_FLOAT_EQ(e.ratio.s, 0.24375f);
}

TEST(Class2Stress, ZeroModulusOrAllowableIsNotDefined) {
  const SCF_T sif = straight_end(1, 1986, true);
  CLASS2_T cc;
  cc.kas = {1, 2, 3, 0};
  PointInput in;  // Z 0
  const STRESSP_T r = STRSS4(sif, in, cc, Allowables{100, 0, 100, 100}, SOT{1, 1, 1}, true);
  for (float v : {r.sigma.s, r.sigma.o, r.sigma.t, r.sigma_c, r.ratio.s, r.ratio.o, r.ratio.t, r.ratio_c})
    EXPECT_EQ(v, kNotDefined);
  in.z = 10;
  const STRESSP_T z = STRSS4(sif, in, cc, Allowables{0, 0, 0, 0}, SOT{1, 1, 1}, true);
  EXPECT_FLOAT_EQ(z.sigma.s, 0.1f);
  EXPECT_EQ(z.ratio.s, kNotDefined);
  EXPECT_EQ(z.ratio.t, kNotDefined);
  EXPECT_FALSE(std::isinf(z.ratio_c));
}

TEST(Class2Stress, BranchConnectionBefore2004) {
  // 0 + 1.5*1000/10 + 1.2*2000/20 = 150 + 120 = 270.
  EXPECT_FLOAT_EQ(BRANCH_SUSTAINED_PRE2004(0.5f, 0, 0, 1.5f, 1000, 10, 1.2f, 2000, 20), 270.0f);
  EXPECT_EQ(BRANCH_SUSTAINED_PRE2004(0.5f, 0, 0, 1.5f, 1000, 0, 1.2f, 2000, 20), kNotDefined);
}

TEST(Class2Sif, StraightMarkersByEditionAndClass) {
  // i from the code's table; 0.75 i not below 1.0; B1 0.5 and B2 1.0 unless the marker has its
  // own (brazed 1.6 and threaded 0.75/1.7 from 2011, fillet welded 0.75/1.5, B2 max(1, 0.75 i)
  // from 2006). Markers 1 and 9 carry B indices only under the class rule.
  struct Row {
    int marker, year;
    bool later;
    float i, b1, b2;
  };
  const Row rows[] = {
      {1, 1986, true, 1.0f, 0.5f, 1.0f},   {34, 1986, true, 1.0f, 0.5f, 1.0f},
      {1, 1983, false, 1.0f, 0.0f, 0.0f},  {28, 2001, true, 2.1f, 0.5f, 1.0f},
      {28, 2007, true, 2.1f, 0.5f, 1.575f}, {28, 2011, true, 2.1f, 0.5f, 1.6f},
      {31, 2007, true, 2.3f, 0.5f, 1.725f}, {31, 2011, true, 2.3f, 0.75f, 1.7f},
      {32, 1986, true, 2.1f, 0.75f, 1.5f},  {32, 1986, false, 2.1f, 0.75f, 1.5f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.marker * 10000 + r.year);
    const SCF_T s = straight_end(r.marker, r.year, r.later);
    EXPECT_FLOAT_EQ(s.betao, r.i);
    EXPECT_FLOAT_EQ(s.betas, std::max(1.0f, 0.75f * r.i));
    EXPECT_FLOAT_EQ(s.b1, r.b1);
    EXPECT_FLOAT_EQ(s.b2[0], r.b2);
  }
  // Markers outside 1 to 36 have no entry: the run refuses them before any result is written.
  for (int m : {0, 37, -1}) {
    SifInput in;
    in.marker = m;
    EXPECT_TRUE(SIFPP4(in).bad_marker);
  }
}

}  // namespace

namespace {

using namespace CLASS2;

TEST(Class2Sif, MitredBend) {
  // h 0.3, marker 1: H = 0.3^(2/3) = 0.44814, i = 0.9/0.44814 = 2.0083; B2 before 2011
  // max(1, 0.75*2.0083) = 1.5062, from 2011 1.3/0.44814 = 2.9009. Marker 16: H = sqrt(0.3) = 0.54772,
  // i = 1.6432. A large h keeps i below 1: h 8, H = 4, i = 0.225.
  EXPECT_NEAR(MITRE_SIF(0.3f, 1, 2007, true).betao, 2.0083, 1e-4);
  EXPECT_NEAR(MITRE_SIF(0.3f, 1, 2007, true).b2[0], 1.5062, 1e-4);
  EXPECT_NEAR(MITRE_SIF(0.3f, 1, 2011, true).b2[0], 2.9009, 1e-4);
  EXPECT_NEAR(MITRE_SIF(0.3f, 16, 2007, true).betao, 1.6432, 1e-4);
  EXPECT_NEAR(MITRE_SIF(8.0f, 1, 2007, true).betao, 0.225, 1e-5);
}

TEST(Class2Maxima, RatiosTakenByServiceLevel) {
  // 0 sustained, 1 occasional, 2 thermal, 3 thermal plus sustained.
  EXPECT_TRUE(IN_MAXIMA(1, 3));
  EXPECT_FALSE(IN_MAXIMA(1, 0));
  EXPECT_TRUE(IN_MAXIMA(2, 1));
  EXPECT_TRUE(IN_MAXIMA(2, 3));
  EXPECT_FALSE(IN_MAXIMA(2, 0));
  for (int lev : {3, 4}) {
    EXPECT_TRUE(IN_MAXIMA(lev, 0));
    EXPECT_TRUE(IN_MAXIMA(lev, 1));
    EXPECT_FALSE(IN_MAXIMA(lev, 3));
  }
}

}  // namespace
