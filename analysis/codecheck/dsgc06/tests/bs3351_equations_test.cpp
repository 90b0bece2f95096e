// BS 3351 stress intensification factors, stress equations, allowables with the sustained
// credit and the expansion stress range against the code's formulas, written out here.
#include <gtest/gtest.h>

#include <cmath>

#include "bs3351.hpp"
#include "talv/common.hpp"

namespace {

using namespace STRESS_DATA;
using B31_DATA::MOM;
using B31_DATA::SIFS;
using B31_DATA::STR;

double p23(double h) { return std::pow(h, 2.0 / 3.0); }

constexpr double kT = 8.18, kR2 = (219.1 - 8.18) / 2;
constexpr double kHb = 0.2502;
double tee(double h) { return std::max(0.9 / p23(h), 1.0); }
double pad(double tr) { return std::pow(kT + tr / 2, 2.5) / (std::pow(kT, 1.5) * kR2); }

struct SifCase {
  const char* name;
  int ippty, mark;
  float hp;
  bool wide;
  float s1;
  double io;
};

const SifCase kSifCases[] = {
    {"bend", 2, 1, 0.2502f, false, 0, 0.9 / p23(kHb)},
    {"mitre", 6, 1, 0.2502f, false, 0, 0.9 / p23(kHb)},
    {"bend_one_flange", 2, 16, 0.2502f, false, 0, 0.9 / std::sqrt(kHb)},
    {"bend_two_flanges", 2, 17, 0.2502f, false, 0, 0.9 / std::cbrt(kHb)},
    {"wide_mitre_ignores_flanges", 6, 12, 0.2502f, true, 0, 0.9 / p23(kHb)},
    {"stiff_bend_floor", 2, 1, 2.0f, false, 0, 1.0},
    {"bend_user_factor", 2, 11, 0.2502f, false, 3.5f, 3.5},
    {"bend_user_factor_below_1", 2, 11, 0.2502f, false, 0.4f, 1.0},
    {"user_factor", 1, 9, 0, false, 2.2f, 2.2},
    {"user_factor_below_1", 1, 9, 0, false, 0.8f, 1.0},
    {"tee1", 1, 19, 0, false, 0, tee(4.4 * kT / kR2)},
    {"tee2_pad_6", 1, 20, 0, false, 6.0f, tee(pad(6.0))},
    // A pad thicker than 1.5 T counts as 1.5 T, in the same formula.
    {"tee2_pad_thicker_than_1_5T", 1, 20, 0, false, 13.0f, tee(pad(1.5 * kT))},
    {"tee3", 1, 21, 0, false, 0, tee(kT / kR2)},
    {"threaded", 1, 31, 0, false, 0, 2.3},
    {"fillet2", 1, 33, 0, false, 0, 1.3},
    {"flange", 1, 34, 0, false, 0, 1.2},
    {"lap_joint", 1, 35, 0, false, 0, 1.6},
    {"butt", 1, 36, 0, false, 0, 1.0},
    {"straight_no_marker", 1, 1, 0, false, 5.0f, 1.0},
};

class BS3351Sif : public ::testing::TestWithParam<SifCase> {};

TEST_P(BS3351Sif, FactorOfTheEnd) {
  const SifCase& c = GetParam();
  DESIGN_CODES::SET_DESIGN_CODE(6);
  EL = {};
  EL.ippty = c.ippty;
  EL.k = {c.mark, 1};
  EL.hp = c.hp;
  EL.m.wide = c.wide;
  EL.sif1 = {};
  EL.sif1.io = c.s1;
  EL.sif1.ii = 7.0f;   // never used by BS 3351
  TEE = {};
  TEE.rec.od_m = 219.1f;
  TEE.rec.thik_m = 8.18f;
  BS3351::BS3351Hooks h;
  h.SIFPP(1);
  EXPECT_NEAR(SIFS.io, c.io, 1e-3);
  for (float other : {SIFS.ii, SIFS.it, SIFS.ia, SIFS.iis, SIFS.ios, SIFS.its, SIFS.ias}) EXPECT_EQ(other, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BS3351Sif, ::testing::ValuesIn(kSifCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Section: A = 2000, Z = 50000; pressure factor 4.
class BS3351Stress : public ::testing::Test {
 protected:
  void SetUp() override {
    DESIGN_CODES::SET_DESIGN_CODE(6);
    OV = {};
    OV.nrhv = 3;
    OV.isdy = 1;
    LCD.resize(3);
    for (int L = 1; L <= 3; ++L) LCD(L) = {};
    LCD(1).astrs = 100.0f;   // sustained
    LCD(2).astrs = 160.0f;   // thermal
    LCD(3).astrs = 120.0f;   // occasional
    EL = {};
    EL.ippty = 1;
    EL.area = EL.areaso = 2000.0f;
    EL.zbn = EL.zbr = EL.ztn = EL.ztr = 50000.0f;
    EL.pfact = 4.0f;
    SIFS = {1, 1, 1, 1, 1, 1, 1, 1};
    MOM = {};
    STR = {};
  }
  static B31_TYPES::COMBINATION_T comb(int sus, int therm, int occ = 0, float f = 1.0f, float kst = 1.2f) {
    B31_TYPES::COMBINATION_T c;
    c.sus = sus;
    c.therm = therm;
    c.ocst[0] = occ;
    c.f = f;
    c.kst[0] = kst;
    return c;
  }
};

TEST_F(BS3351Stress, ExpansionAllowableTakesTheFreeSustainedAllowable) {
  // SL = |Fa/A + P pfact| + sqrt(Mi^2 + Mo^2) i / Z = |4000/2000 + 1.5 x 4| + 1.3 x 5e5 / 5e4
  //    = 8 + 13 = 21; SE = sqrt(Sb^2 + 4 St^2), Sb = 1.3 x 2e6 / Z = 52, St = 0.5 x 1e6 / Z = 10.
  // Allowable: 160 + (100 - 21) x 0.8 = 223.2.
  SIFS.io = 1.3f;
  LCD(1).p = 1.5f;
  MOM[1] = {0, 3.0e5f, 4.0e5f, 4000.0f};
  MOM[3] = {1.0e6f, 2.0e6f, 0, 0};
  BS3351::BS3351Hooks h;
  h.STRESS(comb(1, 2, 0, 0.8f));
  EXPECT_NEAR(STR[1].sc, 21.0, 1e-4);
  EXPECT_NEAR(STR[1].ratio, 0.21, 1e-6);
  const double se = std::sqrt(52.0 * 52.0 + 4 * 10.0 * 10.0);
  EXPECT_NEAR(STR[3].sc, se, 1e-3);
  EXPECT_NEAR(STR[3].ratio, se / 223.2, 1e-6);
}

TEST_F(BS3351Stress, SustainedAboveItsAllowableGivesNoCredit) {
  MOM[1] = {0, 0, 150.0f * 50000.0f, 0};   // SL = 150 > 100
  MOM[3] = {0, 0, 80.0f * 50000.0f, 0};
  BS3351::BS3351Hooks h;
  h.STRESS(comb(1, 2));
  EXPECT_NEAR(STR[3].ratio, 80.0 / 160.0, 1e-6);
}

TEST_F(BS3351Stress, SustainedPlusOccasionalAgainstTheFactoredAllowable) {
  // Occasional: Sp = P_occ pfact = 2 x 4; Sb2 = 30; Sc2 = |Sa2 + Sp2| + Sb2 = |5 + 8| + 30.
  // Sus + occ: Sb4 = Sb2 + Sb1 = 30 + 10; STR(1).sa = 0: A = Sa4 + Sp2 = 6 + 8; Sc4 = 14 + 40
  // against kst x astrs(occ) = 1.2 x 120.
  LCD(3).p = 2.0f;
  MOM[1] = {0, 0, 10.0f * 50000.0f, 0};
  MOM[2] = {0, 0, 30.0f * 50000.0f, 10000.0f};
  MOM[4] = {0, 0, 0, 12000.0f};
  BS3351::BS3351Hooks h;
  h.STRESS(comb(1, 0, 3));
  EXPECT_NEAR(STR[2].sc, 13.0 + 30.0, 1e-4);
  EXPECT_NEAR(STR[4].sc, 54.0, 1e-4);
  EXPECT_NEAR(STR[4].ratio, 54.0 / (1.2 * 120.0), 1e-6);
}

TEST_F(BS3351Stress, WithoutAStaticOccasionalCaseTheSustainedAllowableApplies) {
  // Dynamic occasional case only, sustained case 2 (astrs 90), load case 1 another allowable:
  // the sustained-plus-occasional stress goes against 1.2 x 90, never against case 1.
  LCD(2).astrs = 90.0f;
  MOM[1] = {0, 0, 10.0f * 50000.0f, 0};
  MOM[2] = {0, 0, 20.0f * 50000.0f, 0};
  B31_TYPES::COMBINATION_T c = comb(2, 0, 0);
  c.ocdy = 1;
  BS3351::BS3351Hooks h;
  h.STRESS(c);
  EXPECT_NEAR(STR[4].sc, 30.0, 1e-4);
  EXPECT_NEAR(STR[4].ratio, 30.0 / (1.2 * 90.0), 1e-6);
  // A factor of 0 (none given) counts as 1 rather than an allowable of 0.
  c.kst[0] = 0;
  STR = {};
  h.STRESS(c);
  EXPECT_NEAR(STR[4].ratio, 30.0 / 90.0, 1e-6);
}

TEST_F(BS3351Stress, DynamicAddonDroppedForTensileCombinedAxialStress) {
  // Sa2 = -3 < 0 gives ADDON = |2 Fd5 / A| = 2; for sus + occ it stays only while Sa4 <= 0.
  OV.isdy = 1;
  OV.istat = 0;
  MOM[2] = {0, 0, 0, -6000.0f};
  MOM[5] = {0, 0, 0, 2000.0f};
  MOM[4] = {0, 0, 0, 4000.0f};   // Sa4 = 2 > 0
  B31_TYPES::COMBINATION_T c = comb(1, 0, 0);
  c.ocdy = 1;
  BS3351::BS3351Hooks h;
  h.STRESS(c);
  EXPECT_NEAR(STR[2].sc, std::fabs(-3.0 + 0 + 2.0), 1e-4);
  EXPECT_NEAR(STR[4].sc, 2.0, 1e-4);   // STR(1).sa = 0 <= 0: A = Sa4 + Sp + 0
}

TEST_F(BS3351Stress, RangeWithTheCreditOfBothStates) {
  // SR = sqrt(Mt^2 + (Mi^2 + Mo^2) i^2) / Z with M = TL1 - TL2; ASR = min(astrs + credit) of the
  // two states, credit = (Ssus - SL) f with SL = |Fa/A + P pfact| + sqrt(Mi^2 + Mo^2) i / Z.
  SIFS.io = 1.5f;
  OV.ncomb = 2;
  COMB.resize(2);
  COMB(1) = comb(1, 2, 0, 1.0f);
  COMB(2) = comb(1, 3, 0, 0.5f);
  LCD(3).astrs = 150.0f;
  const STRESS_PROCS::Mat3 tr = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const STRESS_PROCS::Load6 t1 = {0, 0, 0, 1.0e6f, 2.0e6f, 0};
  const STRESS_PROCS::Load6 t2 = {0, 0, 0, 0, 0, -1.0e6f};
  const STRESS_PROCS::Load6 s1 = {0, 0, 0, 0, 0, 20.0f * 50000.0f / 1.5f};   // SL = 20
  const STRESS_PROCS::Load6 s2 = {0, 0, 0, 0, 40.0f * 50000.0f / 1.5f, 0};   // SL = 40
  float bmit = 0, bmot = 0, tort = 0, sr = 0, asr = 0, rr = 0;
  BS3351::BS3351Hooks h;
  h.SRCODE(2, 3, 1, 1, t1, t2, s1, s2, tr, bmit, bmot, tort, SIFS, 1, 2, sr, asr, rr);
  const double expect_sr = std::sqrt(1.0e12 + (1.0e12 + 4.0e12) * 2.25) / 50000.0;
  EXPECT_NEAR(sr, expect_sr, 1e-3);
  EXPECT_NEAR(asr, std::min(160.0 + 80.0 * 1.0, 150.0 + 60.0 * 0.5), 1e-3);
  EXPECT_NEAR(rr, expect_sr / 180.0, 1e-6);
  // From the cold state: the second state's allowable and credit only.
  h.SRCODE(0, 3, 0, 1, STRESS_PROCS::Load6{}, t2, STRESS_PROCS::Load6{}, s2, tr, bmit, bmot, tort, SIFS, 0, 2, sr,
           asr, rr);
  EXPECT_NEAR(asr, 180.0, 1e-3);
}

}  // namespace
