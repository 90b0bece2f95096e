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

// The words and values the listing names beside each combination's ratios: NC-3652 Eq. (8) 1.5 Sh,
// NC-3653.1 Eq. (9) 1.8 Sh at level B (not above 1.5 Sy: with Sy = 100, 150 governs and is named),
// 2.25 Sh at level C; Eq. (10) SA, Eq. (10a) 3 Sc, Eq. (11) Sh + SA; the 1980 rule Sh and 1.2 Sh.
TEST(Class2Allowables, EachRatiosAllowableNamed) {
  const Allowables a{200, 390, 140, 130};   // SA, Sc of 3 Sc, Sh of the occasional and the sustained case
  using V = std::vector<std::pair<std::string, float>>;
  const auto named = [](const std::vector<RatioAllowable>& r) {
    V v;
    for (const RatioAllowable& x : r) v.emplace_back(x.words, x.value);
    return v;
  };
  CLASS2_T b{{1, 2, 3, 0}, 0, 2};
  EXPECT_EQ(named(RATIO_ALLOWABLES(b, a, 0, true, true)),
            (V{{"SUSTAINED 1.5 Sh", 195}, {"SUST + OCC 1.8 Sh", 252}, {"THERMAL SA", 200},
               {"THERMAL + SUSTAINED Sh + SA", 330}}));
  EXPECT_EQ(named(RATIO_ALLOWABLES(b, a, 100, true, true))[1], (std::pair<std::string, float>{"SUST + OCC 1.5 Sy", 150}));
  CLASS2_T c{{1, 2, 0, 4}, 0, 3};
  EXPECT_EQ(named(RATIO_ALLOWABLES(c, a, 0, true, false)),
            (V{{"SUSTAINED 1.5 Sh", 195}, {"SUST + OCC 2.25 Sh", 315}, {"THERMAL 3 Sc", 390}}));
  EXPECT_EQ(named(RATIO_ALLOWABLES(b, a, 0, false, true))[0], (std::pair<std::string, float>{"SUSTAINED Sh", 130}));
  EXPECT_EQ(named(RATIO_ALLOWABLES(b, a, 0, false, true))[1], (std::pair<std::string, float>{"SUST + OCC 1.2 Sh", 168}));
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

// Without a thermal case the later programs leave the thermal plus sustained stress out; the
// 1980 program sums it all the same: 0.75i Ms/Z + P D/4t = 1.875*500/100 + 3*5 = 24.375
// against Sh + SA = 150 + 0.
TEST(Class2Stress, The1980RuleSumsSustainedAndThermalWithoutAThermalCase) {
  SCF_T sif;
  sif.betao = 2.5f;
  sif.betas = 1.875f;
  CLASS2_T cc;
  cc.kas = {1, 0, 0, 0};
  PointInput in;
  in.z = 100;
  in.pfact = 10;
  in.p_sust = 3;
  const Allowables a{0, 0, 150, 150};  // SA, SC3, Sh occasional, Sh sustained
  const STRESSP_T later = STRSS4(sif, in, cc, a, SOT{500, 0, 0}, false);
  EXPECT_EQ(later.sigma_c, 0.0f);
  EXPECT_EQ(later.ratio_c, 0.0f);
  in.y1980 = true;
  const STRESSP_T early = STRSS4(sif, in, cc, a, SOT{500, 0, 0}, false);
  EXPECT_FLOAT_EQ(early.sigma.s, 24.375f);
  EXPECT_FLOAT_EQ(early.sigma_c, 24.375f);
  EXPECT_FLOAT_EQ(early.ratio_c, 24.375f / 150.0f);
  EXPECT_EQ(early.sigma.t, 0.0f);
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

namespace {

using namespace CLASS2;

// The rules of the stress intensification entry as a table over marker, edition and class; every
// value is worked out by hand from the code's equations in the row's comment.
TEST(Class2Sif, EntryRulesByMarkerEditionAndClass) {
  struct Row {
    const char* what;
    SifInput in;
    float i, i75, b1, b2r, b2b, ze;
  };
  auto straight = [](int marker, int year, int iclass, float thikp, float sifo) {
    SifInput in;
    in.marker = marker;
    in.year = year;
    in.iclass = iclass;
    in.later = iclass == 2 || year >= 1984;
    in.thikp = thikp;
    in.sifo = sifo;
    in.z = 1000;
    return in;
  };
  auto inch = [](SifInput in) {
    in.inch = true;
    return in;
  };
  auto tapered = [](SifInput in, float od, float thik) {
    in.od = od;
    in.thik = thik;
    return in;
  };
  // Tee of run 410 x 10 (R 200, R/T 20) and branch 210 x 10 (RB 100), moduli ZR 5000, ZB 3000.
  auto tee = [](int marker, int main, int year, bool y1980 = false) {
    SifInput in;
    in.marker = marker;
    in.main = main;
    in.year = year;
    in.later = true;
    in.y1980 = y1980;
    in.tee = {410, 10, 210, 10};
    in.zr = 5000;
    in.zb = 3000;
    in.z = 1000;
    return in;
  };
  // The run's tee of 114.3 x 6.02 with a branch of 60.3 x 3.91 (R 54.14, R/T 8.99336,
  // (R/T)^(2/3) 4.32456; RB 28.195, RADP 30.15 without a marker, TN = t without a height).
  SifInput t7 = tee(25, 2, 2007);
  t7.tee = {114.3f, 6.02f, 60.3f, 3.91f};
  t7.marker = 1;
  SifInput t7b = t7;
  t7b.main = 3;
  const Row rows[] = {
      // User factor: i as given, 0.75 i not below 1.0.
      {"9 io 2.5", straight(9, 2007, 2, 10, 2.5f), 2.5f, 1.875f, 0.5f, 1.0f, 0, 1000},
      {"9 io 1.2", straight(9, 2007, 2, 10, 1.2f), 1.2f, 1.0f, 0.5f, 1.0f, 0, 1000},
      // Fillet weld, t 10, weld 5: i max(1.3, 2.1 x 2) = 4.2; B1 max(0.5, 0.75 x 2) = 1.5,
      // B2 max(1, 1.5 x 2) = 3.0 from 1989; weld 12 > 1.09 t: i 1.3, B1 0.625, B2 1.25.
      {"29 2007", straight(29, 2007, 2, 10, 5), 4.2f, 3.15f, 1.5f, 3.0f, 0, 1000},
      {"29 2007 large weld", straight(29, 2007, 2, 10, 12), 1.3f, 1.0f, 0.625f, 1.25f, 0, 1000},
      {"29 1985", straight(29, 1985, 2, 10, 5), 4.2f, 3.15f, 0.75f, 1.5f, 0, 1000},
      {"29 1982", straight(29, 1982, 2, 10, 5), 1.3f, 1.0f, 0.75f, 1.5f, 0, 1000},
      {"29 no weld", straight(29, 2007, 2, 10, 0), kNotDefined, kNotDefined, kNotDefined, kNotDefined, 0, 1000},
      // Tapered joint 114.3 x 6.02 mm: 1.3 + 0.0036 x 18.98671 + 2.8703/6.02 = 1.84515 from 1992;
      // 1990 with mismatch 0.1: 1.36835 + 0.36 = 1.72835; wall 2 mm: 2.94 kept at 1.9; the same
      // joint in inches (4.5 x 0.237): 1.36835 + 0.113/0.237 = 1.84515.
      {"30 2007", tapered(straight(30, 2007, 2, 6.02f, 0), 114.3f, 6.02f), 1.84515f, 1.38386f, 0.5f, 1.0f, 0, 1000},
      {"30 1990", tapered(straight(30, 1990, 2, 6.02f, 0.1f), 114.3f, 6.02f), 1.72835f, 1.29626f, 0.5f, 1.0f, 0, 1000},
      {"30 thin", tapered(straight(30, 2007, 2, 2, 0), 114.3f, 2), 1.9f, 1.425f, 0.5f, 1.0f, 0, 1000},
      {"30 inch", inch(tapered(straight(30, 2007, 2, 0.237f, 0), 4.5f, 0.237f)), 1.84515f, 1.38386f, 0.5f, 1.0f, 0, 1000},
      // Fillet weld of a socket: class 3 from 1989 as the fillet rule (B1 1.5, B2 3.0), class 2
      // 0.75 and 1.5; i 1.3.
      {"33 class 3", straight(33, 1990, 3, 10, 5), 1.3f, 1.0f, 1.5f, 3.0f, 0, 1000},
      {"33 class 2", straight(33, 1990, 2, 10, 5), 1.3f, 1.0f, 0.75f, 1.5f, 0, 1000},
      // Butt weld: 1995 inch wall 0.2: 0.9 (1 + 0.094/0.2) = 1.323; wall 0.237: 1.0; 1990 mismatch
      // 0.2: 0.9 x 1.6 = 1.44; 2007: 1.0; 1983 mm wall 5, mismatch 0.05: 1.0; wall 4: 1.8.
      {"36 1995 0.2 in", inch(straight(36, 1995, 2, 0.2f, 0)), 1.323f, 1.0f, 0.5f, 1.0f, 0, 1000},
      {"36 1995 0.237 in", inch(straight(36, 1995, 2, 0.237f, 0)), 1.0f, 1.0f, 0.5f, 1.0f, 0, 1000},
      {"36 1990 mismatch", inch(straight(36, 1990, 2, 0.2f, 0.2f)), 1.44f, 1.08f, 0.5f, 1.0f, 0, 1000},
      {"36 2007", straight(36, 2007, 2, 3, 0), 1.0f, 1.0f, 0.5f, 1.0f, 0, 1000},
      {"36 1983 5 mm", straight(36, 1983, 2, 5, 0.05f), 1.0f, 1.0f, 0.5f, 1.0f, 0, 1000},
      {"36 1983 4 mm", straight(36, 1983, 2, 4, 0.05f), 1.8f, 1.35f, 0.5f, 1.0f, 0, 1000},
      // Welding tee, R/T 20: h = 4.4/20 = 0.22, i = 0.9/0.22^(2/3) = 2.4696; B2 0.5 and 0.4 x
      // 20^(2/3) = 3.6840 and 2.9472. Run side from 2004 the run modulus, before the pipe's;
      // branch side the branch modulus, before 2004 pi RB^2 min(t i, T) = pi 100^2 10.
      {"19 run 2007", tee(19, 2, 2007), 2.4696f, 1.8522f, 0.5f, 3.6840f, 2.9472f, 5000},
      {"19 run 2003", tee(19, 2, 2003), 2.4696f, 1.8522f, 0.5f, 3.6840f, 2.9472f, 1000},
      {"19 branch 2007", tee(19, 3, 2007), 2.4696f, 1.8522f, 0.5f, 3.6840f, 2.9472f, 3000},
      {"19 branch 2003", tee(19, 3, 2003), 2.4696f, 1.8522f, 0.5f, 3.6840f, 2.9472f, 314159.3f},
      // Extruded outlet (marker 21), h = T/R = 0.05, h^(2/3) = 0.135721: i = 0.9/0.135721 =
      // 6.6313 (branch side from 2006 times t/T = 1); B2 run 0.675/0.135721 = 4.9735, branch
      // 0.75 max(2.1, 6.6313) = 4.9735 (2004 to 2010).
      {"21 branch 2007", tee(21, 3, 2007), 6.6313f, 4.9735f, 0.5f, 4.9735f, 4.9735f, 3000},
      // Default tee (marker 25) without a height: TERM1 = 4.32456 x 28.195/54.14 = 2.25215,
      // run i max(2.1, 0.8 TERM1 = 1.8017) = 2.1; B2 run 0.9 (28.195/3.91)^(1/4) = 1.47484;
      // TERM2 = 4.32456 (3.91/6.02)(28.195/30.15) sqrt(28.195/54.14) = 1.89557, B2 branch 0.75
      // TERM2 = 1.42168 (RB/R 0.52 <= 0.9); branch i max(1.5, 2 x 1.42168) = 2.84336.
      {"25 run 2007", t7, 2.1f, 1.575f, 0.5f, 1.47484f, 1.42168f, 5000},
      {"25 branch 2007", t7b, 2.84336f, 2.13252f, 0.5f, 1.47484f, 1.42168f, 3000},
      // The 1980 rules: no indices; a tee end without a marker is a welding tee, 2.4696; a fillet
      // weld's 0 raised to 1.0.
      {"1980 tee default", [&] { SifInput in = tee(1, 2, 1980, true); return in; }(), 2.4696f, 1.8522f, 0, 0, 0, 1000},
      {"1980 fillet", [&] { SifInput in = straight(29, 1980, 2, 10, 5); in.y1980 = true; in.later = false; return in; }(),
       1.0f, 1.0f, 0, 0, 0, 1000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const SifResult s = SIFPP4(r.in);
    auto near = [](float got, float want) {
      if (want >= kNotDefined)
        EXPECT_EQ(got, kNotDefined);
      else
        EXPECT_NEAR(got, want, 2e-4 * std::max(1.0f, std::fabs(want)));
    };
    near(s.s.betao, r.i);
    near(s.s.betas, r.i75);
    near(s.s.b1, r.b1);
    near(s.s.b2[0], r.b2r);
    near(s.s.b2[1], r.b2b);
    near(s.ze, r.ze);
  }
}

TEST(Class2Sif, PiecesOtherThanStraights) {
  // A user bend factor (marker 11) 3.0: 0.75 i = 2.25; special and rigid pieces: all 0.
  SifInput b;
  b.ippty = 2;
  b.marker = 11;
  b.sifo = 3.0f;
  b.hp = 0.3f;
  b.later = true;
  EXPECT_FLOAT_EQ(SIFPP4(b).s.betao, 3.0f);
  EXPECT_FLOAT_EQ(SIFPP4(b).s.betas, 2.25f);
  EXPECT_EQ(SIFPP4(b).ipop, 3);
  SifInput sp;
  sp.ippty = 3;
  sp.marker = 0;  // not tested on special pieces
  EXPECT_FALSE(SIFPP4(sp).bad_marker);
  EXPECT_EQ(SIFPP4(sp).s.betao, 0.0f);
  EXPECT_EQ(SIFPP4(sp).s.betas, 0.0f);
  // A reducer without a cone angle: 60 degrees, D/t 36: 0.5 + 0.6 x 6 = 4.1 kept at 2.0.
  SifInput rd;
  rd.ippty = 5;
  rd.iend = 2;
  rd.d_over_t = 36;
  rd.year = 2007;
  EXPECT_FLOAT_EQ(SIFPP4(rd).s.betao, 2.0f);
  EXPECT_EQ(SIFPP4(rd).ipop, 2);
}

TEST(Class2Branch, StressesOfABranchConnection) {
  SCF_T sif;
  sif.betao = 2.0f;
  sif.betas = 1.5f;
  sif.b1 = 0.5f;
  sif.b2 = {1.2f, 1.5f};
  sif.main = 3;
  CLASS2_T cc;
  cc.kas = {1, 0, 0, 0};
  cc.level = 1;
  BranchInput in;
  in.bm[0] = 1000;  // branch moment
  in.bm[1] = 2000;  // run moment
  in.zb = 10;
  in.zr = 20;
  in.ze = 7;
  in.year = 2003;
  float ze = 0;
  // Before 2004: B2b Mb/Zb + B2r Mr/Zr = 1.5 x 1000/10 + 1.2 x 2000/20 = 270 on either side; the
  // reported moment is the branch one on the branch side and the run one on the run side.
  STRESSP_T r = STRSSB(sif, in, cc, Allowables{0, 0, 100, 100}, ze);
  EXPECT_FLOAT_EQ(r.sigma.s, 270.0f);
  EXPECT_FLOAT_EQ(r.ratio.s, 270.0f / 150.0f);
  EXPECT_FLOAT_EQ(r.m.s, 1000.0f);
  EXPECT_FLOAT_EQ(ze, 7.0f);
  sif.main = 2;
  r = STRSSB(sif, in, cc, Allowables{0, 0, 100, 100}, ze);
  EXPECT_FLOAT_EQ(r.sigma.s, 270.0f);
  EXPECT_FLOAT_EQ(r.m.s, 2000.0f);
  // From 2004 the point's own moment (BM(5) 500) with the run index and modulus: 1.2 x 500/20 = 30,
  // plus B1 P D/2t = 0.5 x 2 x 25 = 25.
  in.year = 2007;
  in.bm[4] = 500;
  in.p1 = 2;
  in.pfactr = 25;
  r = STRSSB(sif, in, cc, Allowables{0, 0, 100, 100}, ze);
  EXPECT_FLOAT_EQ(r.sigma.s, 55.0f);
  EXPECT_FLOAT_EQ(ze, 20.0f);
  // Level C with sustained, occasional and thermal cases: no thermal values at a branch connection.
  cc.kas = {1, 2, 3, 0};
  cc.level = 3;
  in.bm[6] = 400;
  r = STRSSB(sif, in, cc, Allowables{100, 0, 100, 100}, ze);
  EXPECT_GT(r.sigma.o, 0.0f);
  EXPECT_EQ(r.sigma.t, 0.0f);
  EXPECT_EQ(r.sigma_c, 0.0f);
  // Level A: thermal 2 x 400/20 = 40 against SA 100; thermal plus sustained (1.5 x 500 + 2 x 400)/20
  // + 0.5 x 2 x 25 = 77.5 + 25 = 102.5 against Sh + SA = 200.
  cc.level = 1;
  r = STRSSB(sif, in, cc, Allowables{100, 0, 100, 100}, ze);
  EXPECT_FLOAT_EQ(r.sigma.t, 40.0f);
  EXPECT_FLOAT_EQ(r.sigma_c, 102.5f);
  EXPECT_FLOAT_EQ(r.ratio_c, 102.5f / 200.0f);
  // A zero modulus: "not defined", never inf.
  in.zr = 0;
  r = STRSSB(sif, in, cc, Allowables{100, 0, 100, 100}, ze);
  EXPECT_EQ(r.sigma.s, kNotDefined);
  EXPECT_EQ(r.ratio.t, kNotDefined);
}

TEST(Class2Branch, StaticWithDynamicMoment) {
  // Signed dynamics: (100,0,0) with (-30,0,0): S.D < 0, |S - D| = 130, not below 2 x 30: 130;
  // (10,0,0) with (80,0,0): |S + D| = 90 below 2 x 80 = 160. Unsigned: |-100| + 30 = 130.
  EXPECT_FLOAT_EQ(COMMOM({100, 0, 0}, {-30, 0, 0}, true), 130.0f);
  EXPECT_FLOAT_EQ(COMMOM({10, 0, 0}, {80, 0, 0}, true), 160.0f);
  EXPECT_FLOAT_EQ(COMMOM({-100, 0, 0}, {30, 0, 0}, false), 130.0f);
}

}  // namespace
