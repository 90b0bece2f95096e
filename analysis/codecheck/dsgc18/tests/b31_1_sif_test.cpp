// B31.1 factors and stress equations against the code's formulas written out here.
#include <gtest/gtest.h>

#include <cmath>

#include "../../tests/straight_element.hpp"
#include "b31_1.hpp"
#include "talv/common.hpp"

namespace {

using namespace STRESS_DATA;
using namespace B31_DATA;

constexpr int kB31_1_1980 = 12, kB31_1_1983 = 18, kB31_1_1986 = 23, kB31_1_1992 = 33, kB31_1_1995 = 39,
              kB31_1_2004 = 46, kB31_1_2007 = 51, kB31_1_2018 = 65;

// A straight 114.3 x 6.02 mm pipe (SI units), end markers as given.
void straight(int k1, int k2, float s1 = 0, float s2 = 0) { codecheck_test::straight_element(k1, k2, s1, s2, 3); }

float sif(int code, int iend = 1) {
  DESIGN_CODES::SET_DESIGN_CODE(code);
  B31_1::B31_1Hooks h;
  h.SIFPP(iend);
  return BETAO;
}

struct ButtCase {
  const char* what;
  int code;
  float t, S1, S2, expected;
};

TEST(B31_1Sif, ButtWeldByEditionAndMismatch) {
  // t0 = 6.0198 mm, d0 = 1.5875 mm; g = 0.9 + 2.7 S2 within 1.0 .. 1.9; delta = t S1.
  const ButtCase cases[] = {
      {"1983: always 1.8", kB31_1_1983, 10, 0.0f, 0.0f, 1.8f},
      {"thick, small mismatch, mean < 0.13: 1.0", kB31_1_1986, 10, 0.1f, 0.1f, 1.0f},
      {"thick, delta <= 2 d0: g", kB31_1_1986, 10, 0.25f, 0.2f, 0.9f + 2.7f * 0.2f},
      {"thick, delta > 2 d0: 1.9", kB31_1_1986, 10, 0.35f, 0.2f, 1.9f},
      {"thin, mean 0.33: 1.9", kB31_1_1986, 5, 0.1f, 0.33f, 1.9f},
      {"thin, small: g = 1.0 lower bound", kB31_1_1986, 5, 0.1f, 0.01f, 1.0f},
      {"negative data: 1.9", kB31_1_2018, 10, -1.0f, 0.1f, 1.9f},
  };
  for (const ButtCase& c : cases) {
    straight(36, 1, c.S1, c.S2);
    EL.thikp = c.t;
    EXPECT_NEAR(sif(c.code), c.expected, 1e-5) << c.what;
    EXPECT_NEAR(BETAS, std::max(0.75f * c.expected, 1.0f), 1e-5) << c.what;
  }
  EXPECT_NEAR(B31_1::BUTT_WELD_SIF(0.3f, 0.1f, 0.2f, 1), 1.44f, 1e-5);   // inch units: t0 = 0.237 in
}

TEST(B31_1Sif, FittingsAndUserFactors) {
  struct Case {
    const char* what;
    int mk, code;
    float s1, expected;
  } const cases[] = {
      {"FILLET1 before 2007", 32, kB31_1_2004, 0, 2.1f},
      {"FILLET1 from 2007", 32, kB31_1_2007, 0, 1.3f},
      {"FILLET2", 33, kB31_1_2018, 0, 1.3f},
      {"THREADED", 31, kB31_1_2018, 0, 2.3f},
      {"FLANGE keeps 1.0", 34, kB31_1_2018, 0, 1.0f},
      {"user factor", 9, kB31_1_2018, 1.7f, 1.7f},
      {"user factor below 1.0", 9, kB31_1_2018, 0.8f, 1.0f},
      {"taper, 1980 edition", 30, kB31_1_1980, 0.05f, 1.9f},
      // 1.3 + 0.0036 D/t + 3.6 d/t with D/t = 114.3/6.02 and d/t = 0.05
      {"taper", 30, kB31_1_2018, 0.05f, 1.3f + 0.0036f * 114.3f / 6.02f + 3.6f * 0.05f},
      {"taper at most 1.9", 30, kB31_1_2018, 0.2f, 1.9f},
  };
  for (const auto& c : cases) {
    straight(c.mk, 1, c.s1, 0);
    EXPECT_NEAR(sif(c.code), c.expected, 1e-5) << c.what;
  }
  // End 2 of a piece whose end-1 marker is 2 takes nothing.
  straight(2, 31);
  EXPECT_EQ(sif(kB31_1_2018, 2), 1.0f);
}

TEST(B31_1Sif, ReducerBendAndMitre) {
  straight(1, 1);
  EL.ippty = 5;
  EXPECT_EQ(sif(kB31_1_2018, 2), 2.0f);
  EXPECT_EQ(BETAS, 1.5f);
  // Bend: h = t R / r^2; h = 1 gives 0.9, raised to 1.0.
  straight(1, 1);
  EL.ippty = 2;
  EL.r = EL.rp * EL.rp / EL.thikp;
  EXPECT_NEAR(sif(kB31_1_2018), 1.0f, 1e-6);
  EXPECT_NEAR(BETAS, 1.0f, 1e-6);
  // h = 0.2: i = 0.9 / 0.2^(2/3); one flanged end 0.9 / 0.2^(1/2); two 0.9 / 0.2^(1/3).
  EL.r = 0.2f * EL.rp * EL.rp / EL.thikp;
  EXPECT_NEAR(sif(kB31_1_2018), 0.9 / std::pow(0.2, 2.0 / 3.0), 1e-4);
  EXPECT_NEAR(BETAS, 0.75 * 0.9 / std::pow(0.2, 2.0 / 3.0), 1e-4);
  EL.k[0] = 12;
  EXPECT_NEAR(sif(kB31_1_2018), 0.9 / std::sqrt(0.2), 1e-4);
  EL.k[0] = 13;
  EXPECT_NEAR(sif(kB31_1_2018), 0.9 / std::cbrt(0.2), 1e-4);
  // A widely spaced mitre ignores its flange markers.
  EL.ippty = 6;
  EL.hp = 0.2f;
  EL.m.wide = true;
  EL.k[0] = 17;
  EXPECT_NEAR(sif(kB31_1_2018), 0.9 / std::pow(0.2, 2.0 / 3.0), 1e-4);
}

TEST(B31_1Sif, TeesAndTheTee7GuardAgainstAZeroRadius) {
  straight(19, 1);
  TEE.rec.od_m = 219.1f;
  TEE.rec.thik_m = 8.18f;
  TEE.rec.od_b = 114.3f;
  TEE.rec.thik_b = 6.02f;
  const double T = 8.18, r2 = (219.1 - 8.18) / 2, rb = (114.3 - 6.02) / 2;
  // TEE1 of 1992 edition: h = 4.4 T / r2; from 2004 with small crotch data: 3.1 T / r2.
  EXPECT_NEAR(sif(kB31_1_1992), std::max(0.9 / std::pow(4.4 * T / r2, 2.0 / 3.0), 1.0), 1e-4);
  EXPECT_NEAR(sif(kB31_1_2018), std::max(0.9 / std::pow(3.1 * T / r2, 2.0 / 3.0), 1.0), 1e-4);
  straight(21, 1);
  TEE.rec = {};
  TEE.rec.od_m = 219.1f;
  TEE.rec.thik_m = 8.18f;
  TEE.rec.od_b = 114.3f;
  TEE.rec.thik_b = 6.02f;
  EXPECT_NEAR(sif(kB31_1_2018), 0.9 / std::pow(T / r2, 2.0 / 3.0), 1e-4);
  // TEE7: 1.5 (r2/T)^(2/3) (rb/r2)^(1/2) (Tb/T) (rb/rp) with rp = 70 mm.
  const auto tee7 = [&](double rp) { return 1.5 * std::pow(r2 / T, 2.0 / 3.0) * std::sqrt(rb / r2) * (6.02 / T) * (rb / rp); };
  EL.k[0] = 25;
  EL.sif1.io = 70.0f;
  B31_1::B31_1Hooks h;
  DESIGN_CODES::SET_DESIGN_CODE(kB31_1_2018);
  h.SIFPP(1);
  EXPECT_NEAR(BETAO, std::max(tee7(70.0), 1.0), 1e-4);
  EXPECT_FALSE(h.tee7_defaulted);
  // Without the radius: the branch's outside radius, never a division by zero.
  EL.sif1.io = 0.0f;
  h.SIFPP(1);
  EXPECT_TRUE(std::isfinite(BETAO));
  EXPECT_NEAR(BETAO, std::max(tee7(114.3 / 2), 1.0), 1e-4);
  EXPECT_TRUE(h.tee7_defaulted);
}

TEST(B31_1Stress, PressureCorrectionOfBendsFrom1995) {
  straight(1, 1);
  EL.ippty = 2;
  EL.r = 152.4f;
  LCD.resize(3);
  LCD(1) = LOADCASE_DATA_T{};
  LCD(1).p = 5.0f;
  LCD(1).ym = 1.0f / 200000.0f;
  const double D = 1 + 3.25 * 5.0 / 200000.0 * std::pow(EL.rp / 6.02, 2.5) * std::pow(152.4 / EL.rp, 2.0 / 3.0);
  float out = 0;
  DESIGN_CODES::SET_DESIGN_CODE(kB31_1_1995);
  B31_1::BNDSIF(2.5f, 1, out);
  EXPECT_NEAR(out, std::max(2.5 / D, 1.0), 1e-4);
  DESIGN_CODES::SET_DESIGN_CODE(kB31_1_1992);
  B31_1::BNDSIF(2.5f, 1, out);
  EXPECT_EQ(out, 2.5f);
}

TEST(B31_1Stress, SustainedOccasionalDisplacementAndSupportMovement) {
  straight(1, 1);
  EL.zbn = 50000.0f;
  EL.pfact = 2.0f;
  LCD.resize(4);
  OV.nrhv = 4;
  for (int c = 1; c <= 4; ++c) LCD(c) = LOADCASE_DATA_T{};
  LCD(1).astrs = 100;
  LCD(1).p = 10;
  LCD(2).astrs = 150;
  LCD(3).astrs = 120;
  LCD(3).p = 12;
  LCD(4).astrs = 300;
  BETAO = 2.0f;
  BETAS = 1.5f;
  MOM = {};
  MOM[1].mi = 2.0e6f;   // sustained
  MOM[2].mi = 1.0e6f;   // occasional
  MOM[3].mi = 3.0e6f;   // thermal
  MOM[6].mi = 4.0e6f;   // support movement
  COMBINATION_T C;
  C.sus = 1;
  C.therm = 2;
  C.ocst[0] = 3;
  C.kst[0] = 1.2f;
  C.supmov = 4;
  C.f = 0.8f;
  STR = {};
  DESIGN_CODES::SET_DESIGN_CODE(kB31_1_2018);
  B31_1::B31_1Hooks h;
  h.STRESS(C);
  const double SL = 10 * 2.0 + 2.0e6 * 1.5 / 50000;            // P D/4t form + 0.75 i M / Z = 80
  EXPECT_NEAR(STR[1].sc, SL, 1e-3);
  EXPECT_NEAR(STR[1].ratio, SL / 100, 1e-6);
  const double SO = 3.0e6 * 1.5 / 50000 + 12 * 2.0;            // (MA + MB) 0.75 i / Z + P term = 114
  EXPECT_NEAR(STR[2].sc, SO, 1e-3);
  EXPECT_NEAR(STR[2].ratio, SO / (1.2 * 120), 1e-6);
  const double SE = 3.0e6 * 2.0 / 50000;                       // i MC / Z = 120
  EXPECT_NEAR(STR[3].sc, SE, 1e-3);
  EXPECT_NEAR(STR[3].ratio, SE / (150 + (100 - SL) * 0.8), 1e-6);   // SA + f (Sh - SL)
  EXPECT_NEAR(STR[6].sc, 4.0e6 * 2.0 / 50000, 1e-3);
  EXPECT_NEAR(STR[6].ratio, 160.0 / 300, 1e-6);
  // The 1980 edition takes f = 1.0 in the credit; a sustained stress above Sh gives no credit.
  STR = {};
  DESIGN_CODES::SET_DESIGN_CODE(kB31_1_1980);
  h.STRESS(C);
  EXPECT_NEAR(STR[3].ratio, SE / (150 + (100 - SL)), 1e-6);
  MOM[1].mi = 6.0e6f;
  STR = {};
  h.STRESS(C);
  EXPECT_NEAR(STR[3].ratio, SE / 150, 1e-6);
  // Base year 2004 limits Sh to 137.895 N/mm2.
  LCD(1).astrs = 200;
  MOM[1].mi = 2.0e6f;
  STR = {};
  DESIGN_CODES::SET_DESIGN_CODE(kB31_1_2004);
  h.STRESS(C);
  EXPECT_NEAR(STR[3].ratio, SE / (150 + (137.895 - SL) * 0.8), 1e-5);
}

}  // namespace
