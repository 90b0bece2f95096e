// EN 13480 factors, allowables and stress equations against the formulas written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "../../tests/straight_element.hpp"
#include "en13480.hpp"
#include "talv/common.hpp"

namespace {

using namespace STRESS_DATA;
using namespace B31_DATA;

constexpr int kEN2002 = 45, kEN2012 = 58, kEN2017 = 64;

// The straight pipe, with the sizes of a tee's run and branch ready and four load cases.
void straight(int k1, int k2 = 1, float a = 0, float b = 0) {
  codecheck_test::straight_element(k1, k2, a, b, 4);
  TEE.rec.od_m = 219.1f;
  TEE.rec.thik_m = 8.18f;
  TEE.rec.od_b = 114.3f;
  TEE.rec.thik_b = 6.02f;
  LCD.resize(4);
  for (int c = 1; c <= 4; ++c) LCD(c) = LOADCASE_DATA_T{};
}

void sifpp(int code, int iend = 1) {
  DESIGN_CODES::SET_DESIGN_CODE(code);
  EN13480::EN13480Hooks h;
  h.SIFPP(iend);
}

TEST(EN13480Sif, JointCodes) {
  const double t = 8.18, r = (219.1 - 8.18) / 2;
  const auto tee = [](double h) {
    const double io = std::max(0.9 / std::pow(h, 2.0 / 3.0), 1.0);
    return std::make_pair(io, std::max(0.75 * io + 0.25, 1.0));
  };
  struct Case {
    const char* what;
    int k;
    float a, b;
    double io, ii;
  } const cases[] = {
      {"TEE1 4.4 t / r", 19, 0, 0, tee(4.4 * t / r).first, tee(4.4 * t / r).second},
      {"TEE3 t / r", 21, 0, 0, tee(t / r).first, tee(t / r).second},
      {"TEE2 thick pad: 4 t / r", 20, 20.0f, 0, tee(4 * t / r).first, tee(4 * t / r).second},
      {"TEE2 pad 5 mm", 20, 5.0f, 0, tee(std::pow(t + 2.5, 2.5) / (std::pow(t, 1.5) * r)).first,
       tee(std::pow(t + 2.5, 2.5) / (std::pow(t, 1.5) * r)).second},
      {"given factors, ii below 1 takes io", 9, 1.6f, 0.5f, 1.6, 1.6},
      {"given factors", 9, 1.6f, 1.3f, 1.6, 1.3},
      {"taper without mismatch", 30, -1.0f, 0, 1.9, 1.9},
      {"taper 1.3 + 0.0036 D/T + 3.6 a", 30, 0.05f, 0, 1.3 + 0.0036 * 114.3 / 6.02 + 0.18,
       1.3 + 0.0036 * 114.3 / 6.02 + 0.18},
      {"FILLET1", 32, 0, 0, 2.1, 2.1},
      {"FLANGE", 34, 0, 0, 1.2, 1.2},
      {"BUTT 6.02 mm wall", 36, 0, 0, 1.8, 1.8},
      {"THREADED keeps 1.0", 31, 0, 0, 1.0, 1.0},
      {"LAPJOINT keeps 1.0", 35, 0, 0, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    straight(c.k, 1, c.a, c.b);
    sifpp(kEN2012);
    EXPECT_NEAR(SIFS.io, c.io, 1e-4) << c.what;
    EXPECT_NEAR(SIFS.ii, c.ii, 1e-4) << c.what;
    EXPECT_EQ(SIFS.it, 1.0f) << c.what;
  }
  // A thin butt weld with small mismatch: 1.0; inch units take 5.0 / 25.4.
  straight(36, 1, 0.05f);
  EL.thikp = 4.0f;
  sifpp(kEN2012);
  EXPECT_EQ(SIFS.io, 1.0f);
  OV.iuno = 1;
  EL.thikp = 0.25f;
  sifpp(kEN2012);
  EXPECT_EQ(SIFS.io, 1.8f);
  EL.thikp = 0.19f;
  sifpp(kEN2012);
  EXPECT_EQ(SIFS.io, 1.0f);
  // A reducer end: 2.0 whatever its code.
  straight(34);
  EL.ippty = 5;
  sifpp(kEN2012);
  EXPECT_EQ(SIFS.io, 2.0f);
  EXPECT_EQ(SIFS.ii, 2.0f);
  // Bend: io = 0.75 / h^(2/3), ii = 0.9 / h^(2/3); mitre 0.9 / h^(2/3) both.
  straight(1);
  EL.ippty = 2;
  EL.hp = 0.2f;
  sifpp(kEN2012);
  EXPECT_NEAR(SIFS.io, 0.75 / std::pow(0.2, 2.0 / 3.0), 1e-4);
  EXPECT_NEAR(SIFS.ii, 0.9 / std::pow(0.2, 2.0 / 3.0), 1e-4);
  EL.ippty = 6;
  EL.k[0] = 16;
  sifpp(kEN2012);
  EXPECT_NEAR(SIFS.io, 0.9 / std::sqrt(0.2), 1e-4);
  EXPECT_NEAR(SIFS.ii, 0.9 / std::sqrt(0.2), 1e-4);
}

TEST(EN13480Allowables, SustainedAndRange) {
  straight(1);
  LCD(1).astrs = 150;
  LCD(1).allow2 = 130;
  LCD(1).allow3 = 0;
  LCD(1).eratio = 1.1f;
  DESIGN_CODES::SET_DESIGN_CODE(kEN2002);   // code year 2010: limited by the cold allowable
  EXPECT_EQ(EN13480::GET_SUS_ALLOWABLE(1), 130.0f);
  DESIGN_CODES::SET_DESIGN_CODE(kEN2012);
  EXPECT_EQ(EN13480::GET_SUS_ALLOWABLE(1), 150.0f);
  LCD(1).allow3 = 120;
  EXPECT_EQ(EN13480::GET_SUS_ALLOWABLE(1), 120.0f);
  // fa = U (1.25 fc + 0.25 fh) Eh / Ec with fc = 130, fh = min(150, 130, 120) = 120, Ec/Eh = 1.1.
  float fd = 0, fa = 0;
  EN13480::CALCF(0.9f, 1, fd, fa);
  EXPECT_NEAR(fa, 0.9 * (1.25 * 130 + 0.25 * 120) / 1.1, 1e-3);
  EXPECT_EQ(fd, 120.0f);
  EXPECT_EQ(EN13480::MRANGE(10, 4), 14.0f);
  EXPECT_EQ(EN13480::MRANGE(10, 12), 24.0f);
  EXPECT_EQ(EN13480::MRANGE(-10, 4), 14.0f);
}

TEST(EN13480Sif, BendPressureReduction) {
  straight(1);
  EL.ippty = 2;
  EL.r = 152.4f;
  EL.ipop = 2;
  LCD(1).p = 5;
  LCD(1).ym = 1.0f / 200000;
  LCD(1).eratio = 1.0f;
  DESIGN_CODES::SET_DESIGN_CODE(kEN2012);
  const double r = EL.rp, t = 6.02;
  const double X = 1 + 3.25 * (5.0 / 200000) * std::pow(r / t, 2.5) * std::pow(152.4 / r, 2.0 / 3.0);
  float a = 0, b = 0;
  EN13480::BNDSIF(2.5f, 1.1f, 1, a, b);
  EXPECT_NEAR(a, 2.5 / X, 1e-4);
  EXPECT_NEAR(b, std::max(1.1 / X, 1.0), 1e-4);
  EL.ipop = 23;         // user factors stay
  EN13480::BNDSIF(2.5f, 1.1f, 1, a, b);
  EXPECT_EQ(a, 2.5f);
  // Code year 2017: the reduced wall and its mean radius.
  EL.ipop = 2;
  EL.thikr = 5.0f;
  DESIGN_CODES::SET_DESIGN_CODE(kEN2017);
  const double r7 = (114.3 - 5.0) / 2;
  const double X7 = 1 + 3.25 * (5.0 / 200000) * std::pow(r7 / 5.0, 2.5) * std::pow(152.4 / r7, 2.0 / 3.0);
  EN13480::BNDSIF(2.5f, 1.1f, 1, a, b);
  EXPECT_NEAR(a, 2.5 / X7, 1e-4);
}

// Section values of a straight end, loads set directly as the moments of MOMENT.
void section() {
  EL.zbn = EL.zbr = 50000;
  EL.area = EL.areaso = 2000;
  EL.pfact = 2.0f;
}

TEST(EN13480Stress, SustainedOccasionalThermalCreepAndSupportMovement) {
  straight(1);
  section();
  SIFS = {1.6f, 1.4f, 1, 1, 1, 1, 1, 1};   // io, ii
  LCD(1) = {};
  LCD(1).astrs = 120; LCD(1).allow2 = 140; LCD(1).p = 10;
  LCD(2).astrs = 100; LCD(2).allow2 = 140; LCD(2).eratio = 1.0f; LCD(2).allow3 = 90;
  LCD(3).astrs = 130; LCD(3).allow2 = 140; LCD(3).p = 12;
  LCD(4).astrs = 200;
  COMBINATION_T C;
  C.sus = 1; C.therm = 2; C.ocst[0] = 3; C.kst[0] = 1.2f; C.supmov = 4; C.f = 1.0f; C.sifmul = 1.0f;
  MOM = {};
  MOM[1] = {1.0e6f, 2.0e6f, 3.0e6f, 4000};   // mt, mo, mi, fd
  MOM[2] = {0, 4.0e6f, 0, 0};
  MOM[3] = {0, 0, 1.0e6f, 2000};
  MOM[6] = {0, 0, 2.0e6f, 1000};
  STR = {};
  DESIGN_CODES::SET_DESIGN_CODE(kEN2012);
  EN13480::EN13480Hooks h;
  h.STRESS(C);
  // Sustained (12.3.2): sqrt(sb^2 + 4 st^2) + |sa + sp| with sb = sqrt((Mo io)^2 + (Mi ii)^2) / Z.
  const double sb1 = std::hypot(2.0e6 * 1.6, 3.0e6 * 1.4) / 50000, st1 = 1.0e6 / 100000, sa1 = 4000.0 / 2000;
  const double sc1 = std::sqrt(sb1 * sb1 + 4 * st1 * st1) + std::fabs(sa1 + 20);
  EXPECT_NEAR(STR[1].sc, sc1, 1e-3);
  EXPECT_NEAR(STR[1].ratio, sc1 / 120, 1e-5);
  // Occasional: the larger of 0.75 i and the static occasional case's i times the multiplier;
  // pressure from the largest of the cases (12).
  const double ki = std::max({0.75 * 1.4, 1.0, 1.4}), ko = std::max({0.75 * 1.6, 1.0, 1.6});
  const double sb2 = std::hypot(1.0e6 * ki, 0.0 * ko) / 50000, q = 1.0;
  const double sc3 = sb2 + std::sqrt(sb1 * sb1 + 4 * st1 * st1) + std::fabs(sa1 + 24 + q);
  EXPECT_NEAR(STR[3].sc, sc3, 1e-3);
  EXPECT_NEAR(STR[3].ratio, sc3 / (std::min(120.0, 130.0) * 1.2), 1e-5);
  // Thermal range against fa = 1.25 x 140 + 0.25 x min(100, 140, 90) = 197.5.
  const double sb4 = 4.0e6 * 1.6 / 50000;
  EXPECT_NEAR(STR[4].sc, sb4, 1e-3);
  EXPECT_NEAR(STR[4].ratio, sb4 / 197.5, 1e-5);
  const double sc5 = sb4 + std::sqrt(sb1 * sb1 + 4 * st1 * st1) + std::fabs(0 + sa1) + 20;
  EXPECT_NEAR(STR[5].sc, sc5, 1e-3);
  EXPECT_NEAR(STR[5].ratio, sc5 / (std::min(120.0, 90.0) + 197.5), 1e-5);
  // Creep: a third of the range stress on top of the sustained stress, against allow3 = 90.
  const double b = 4.0e6 * 1.6 / (3 * 50000);
  const double sc6 = b + std::sqrt(sb1 * sb1 + 4 * st1 * st1) + std::fabs(sa1) + 20;
  EXPECT_NEAR(STR[6].sc, sc6, 1e-3);
  EXPECT_NEAR(STR[6].ratio, sc6 / 90, 1e-5);
  // Support movement: |F| / A + i M / Z against the case's allowable.
  const double sc7 = 1000.0 / 2000 + 2.0e6 * 1.4 / 50000;
  EXPECT_NEAR(STR[7].sc, sc7, 1e-3);
  EXPECT_NEAR(STR[7].ratio, sc7 / 200, 1e-5);
}

TEST(EN13480Stress, OccasionalWithoutSustainedCaseUsesTheOccasionalAllowable) {
  straight(1);
  section();
  SIFS = {1, 1, 1, 1, 1, 1, 1, 1};
  LCD(3).astrs = 130;
  LCD(3).allow2 = 140;
  COMBINATION_T C;
  C.ocst[0] = 3;
  C.kst[0] = 1.2f;
  C.sifmul = 1.0f;
  MOM = {};
  MOM[3] = {0, 0, 1.0e6f, 0};
  STR = {};
  DESIGN_CODES::SET_DESIGN_CODE(kEN2012);
  EN13480::EN13480Hooks h;
  h.STRESS(C);
  EXPECT_NEAR(STR[3].sc, 20.0, 1e-4);
  EXPECT_NEAR(STR[3].ratio, 20.0 / (130 * 1.2), 1e-6);
  EXPECT_TRUE(std::isfinite(STR[3].ratio));
}

TEST(EN13480Stress, DynamicOccasionalAloneAndAlternatingAmplitude) {
  straight(1);
  section();
  SIFS = {1.6f, 2.0f, 1, 1, 1, 1, 1, 1};
  LCD(2).astrs = 100;
  LCD(2).allow2 = 140;
  LCD(2).eratio = 1.0f;
  COMBINATION_T C;
  C.therm = 2;
  C.aldy = 7;
  C.ocdy = 5;
  C.kdy = 1.1f;
  C.f = 1.0f;
  C.sifmul = 1.0f;
  MOM = {};
  MOM[2] = {0, 0, 10.0e6f, 0};   // thermal in-plane moment 10 kN m
  MOM[4] = {0, 0, 4.0e6f, 0};    // alternating amplitude 4 kN m
  MOM[5] = {0, 0, 1.0e6f, 1000}; // dynamic occasional amplitude (four values a point)
  STR = {};
  OV.istat = 0;
  DESIGN_CODES::SET_DESIGN_CODE(kEN2012);
  EN13480::EN13480Hooks h;
  h.STRESS(C);
  // Occasional from the dynamic case alone: 0.75 ii = 1.5, direct stress moved out by |F| / A.
  EXPECT_NEAR(STR[2].sb, 1.0e6 * 1.5 / 50000, 1e-3);
  EXPECT_NEAR(STR[2].sa, 0.5, 1e-5);
  EXPECT_NEAR(STR[3].sc, 30.0 + 0.5, 1e-3);
  // No sustained and no static occasional case: the thermal case's allowable, times kdy.
  EXPECT_NEAR(STR[3].ratio, 30.5 / (100 * 1.1), 1e-5);
  // Range 10 + 4 = 14 kN m against fa = 1.25 x 140 + 0.25 x 100 = 200.
  EXPECT_NEAR(STR[4].sc, 14.0e6 * 2.0 / 50000, 1e-2);
  EXPECT_NEAR(STR[4].ratio, 560.0 / 200, 1e-4);
  MOM = {};
  MOM[2] = {0, 0, 10.0e6f, 0};
  MOM[4] = {0, 0, 12.0e6f, 0};
  STR = {};
  h.STRESS(C);
  EXPECT_NEAR(STR[4].sc, 24.0e6 * 2.0 / 50000, 1e-2);
  // An alternating case with neither a thermal nor a sustained case has no allowable: the
  // stress is formed, the ratio stays 0, and no load case 0 is read.
  C.therm = 0;
  C.ocdy = 0;
  STR = {};
  h.STRESS(C);
  EXPECT_GT(STR[4].sc, 0.0f);
  EXPECT_EQ(STR[4].ratio, 0.0f);
}

TEST(EN13480Stress, CodeYear2017TakesTheReducedSectionForRangeStresses) {
  straight(1);
  section();
  EL.zbr = 40000;
  EL.areaso = 1600;
  SIFS = {1, 1, 1, 1, 1, 1, 1, 1};
  LCD(2).astrs = 100;
  LCD(2).allow2 = 140;
  LCD(2).eratio = 1.0f;
  LCD(4).astrs = 200;
  COMBINATION_T C;
  C.therm = 2;
  C.supmov = 4;
  C.f = 1.0f;
  C.sifmul = 1.0f;
  for (const auto& [code, Z, A] : {std::tuple{kEN2012, 50000.0, 2000.0}, std::tuple{kEN2017, 40000.0, 1600.0}}) {
    MOM = {};
    MOM[2] = {0, 0, 4.0e6f, 800};
    MOM[6] = {0, 0, 2.0e6f, 400};
    STR = {};
    DESIGN_CODES::SET_DESIGN_CODE(code);
    EN13480::EN13480Hooks h;
    h.STRESS(C);
    EXPECT_NEAR(STR[4].sc, 4.0e6 / Z + 800 / A, 1e-3) << code;
    EXPECT_NEAR(STR[7].sc, 2.0e6 / Z + 400 / A, 1e-3) << code;
  }
}

TEST(EN13480Range, ZeroStateSelfPairAndAlternatingAmplitude) {
  // Two states of the same combination: lower/upper values against each other.
  const std::array<float, 8> a = {10, 0, 0, 0, 10, 0, 0, 0}, b = {6, 0, 0, 0, 14, 0, 0, 0};
  float bmi = 0, bmo = 0, tor = 0, dir = 0;
  EN13480::MSRLOD(a, a, bmi, bmo, tor, dir);
  EXPECT_EQ(bmi, 0.0f);
  EN13480::MSRLOD(b, b, bmi, bmo, tor, dir);
  EXPECT_EQ(bmi, 8.0f);   // twice the amplitude 4
  const std::array<float, 8> zero{};
  EN13480::MSRLOD(zero, a, bmi, bmo, tor, dir);
  EXPECT_EQ(bmi, 10.0f);
}

}  // namespace
