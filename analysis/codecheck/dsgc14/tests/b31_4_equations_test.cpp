// B31.4 stress intensification factors, stress equations, allowables and the expansion stress
// range against the code's formulas, written out here.
#include <gtest/gtest.h>

#include <cmath>

#include "b31_4.hpp"
#include "talv/common.hpp"

namespace {

using namespace STRESS_DATA;
using B31_DATA::MOM;
using B31_DATA::SIFS;
using B31_DATA::STR;

double p23(double h) { return std::pow(h, 2.0 / 3.0); }

// Run pipe 219.1 x 8.18: T = 8.18, r2 = (219.1 - 8.18) / 2.
constexpr double kT = 8.18, kR2 = (219.1 - 8.18) / 2;
constexpr double kHb = 0.2502;   // bend flexibility characteristic
double tee_io(double h) { return std::max(0.9 / p23(h), 1.0); }
double tee_ii(double h) { return std::max(0.75 * tee_io(h) + 0.25, 1.0); }
const double kH44 = 4.4 * kT / kR2;
const double kHpad6 = std::pow(kT + 3.0, 2.5) / (std::pow(kT, 1.5) * kR2);
const double kH405 = 4.05 * kT / kR2;

struct SifCase {
  const char* name;
  int ippty, mark;
  float hp;
  bool wide;
  float s1, s2;
  double io, ii;
};

const SifCase kSifCases[] = {
    {"bend", 2, 1, 0.2502f, false, 0, 0, 0.75 / p23(kHb), 0.9 / p23(kHb)},
    // A mitre gets the factors of a bend of the same characteristic.
    {"mitre_same_as_bend", 6, 1, 0.2502f, false, 0, 0, 0.75 / p23(kHb), 0.9 / p23(kHb)},
    {"bend_one_flange", 2, 12, 0.2502f, false, 0, 0, 0.75 / std::sqrt(kHb), 0.9 / std::sqrt(kHb)},
    {"bend_two_flanges", 2, 13, 0.2502f, false, 0, 0, 0.75 / std::cbrt(kHb), 0.9 / std::cbrt(kHb)},
    {"wide_mitre_ignores_flanges", 6, 16, 0.2502f, true, 0, 0, 0.75 / p23(kHb), 0.9 / p23(kHb)},
    {"stiff_bend_floor", 2, 1, 2.0f, false, 0, 0, 1.0, 1.0},
    {"bend_user_factors", 2, 11, 0.2502f, false, 3.0f, 2.5f, 3.0, 2.5},
    {"bend_user_factors_below_1", 2, 11, 0.2502f, false, 0.5f, 0.7f, 1.0, 1.0},
    {"user_factors", 1, 9, 0, false, 2.0f, 1.5f, 2.0, 1.5},
    {"user_factors_below_1", 1, 9, 0, false, 0.6f, 0.9f, 1.0, 1.0},
    {"user_in_plane_exactly_1", 1, 9, 0, false, 1.4f, 1.0f, 1.4, 1.0},
    {"tee1", 1, 19, 0, false, 0, 0, tee_io(kH44), tee_ii(kH44)},
    {"tee2_pad_6", 1, 20, 0, false, 6.0f, 0, tee_io(kHpad6), tee_ii(kHpad6)},
    {"tee2_pad_thicker_than_1_5T", 1, 20, 0, false, 13.0f, 0, tee_io(kH405), tee_ii(kH405)},
    {"tee3", 1, 21, 0, false, 0, 0, tee_io(kT / kR2), tee_ii(kT / kR2)},
    {"threaded", 1, 31, 0, false, 0, 0, 2.3, 2.3},
    {"fillet2", 1, 33, 0, false, 0, 0, 1.3, 1.3},
    {"flange", 1, 34, 0, false, 0, 0, 1.2, 1.2},
    {"lap_joint", 1, 35, 0, false, 0, 0, 1.6, 1.6},
    {"butt", 1, 36, 0, false, 0, 0, 1.0, 1.0},
    {"tee4_not_a_b31_4_tee", 1, 22, 0, false, 6.0f, 0, 1.0, 1.0},
    {"straight_no_marker", 1, 1, 0, false, 5.0f, 5.0f, 1.0, 1.0},
};

class B31_4Sif : public ::testing::TestWithParam<SifCase> {};

TEST_P(B31_4Sif, FactorsOfTheEnd) {
  const SifCase& c = GetParam();
  DESIGN_CODES::SET_DESIGN_CODE(14);
  EL = {};
  EL.ippty = c.ippty;
  EL.k = {c.mark, 1};
  EL.hp = c.hp;
  EL.m.wide = c.wide;
  EL.sif1 = {};
  EL.sif1.io = c.s1;
  EL.sif1.ii = c.s2;
  TEE = {};
  TEE.rec.od_m = 219.1f;
  TEE.rec.thik_m = 8.18f;
  TEE.rec.od_b = 114.3f;
  B31_4::B31_4Hooks h;
  h.SIFPP(1);
  EXPECT_NEAR(SIFS.io, c.io, 1e-3);
  EXPECT_NEAR(SIFS.ii, c.ii, 1e-3);
  // The other six factors keep 1.0.
  EXPECT_EQ(SIFS.it, 1.0f);
  EXPECT_EQ(SIFS.ia, 1.0f);
  EXPECT_EQ(SIFS.iis, 1.0f);
  EXPECT_EQ(SIFS.ios, 1.0f);
  EXPECT_EQ(SIFS.its, 1.0f);
  EXPECT_EQ(SIFS.ias, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, B31_4Sif, ::testing::ValuesIn(kSifCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(B31_4Sif, TeeCharacteristicsOfTheRunPipe) {
  EXPECT_NEAR(kH44, 0.34127, 5e-5);
  EXPECT_NEAR(kH405, 0.31412, 5e-5);
}

// Stress equations at one evaluation point, with the module data set by hand.
// Section: A = 2000, Z = 50000 for both the nominal and the reduced wall.
class B31_4Stress : public ::testing::Test {
 protected:
  void SetUp() override {
    DESIGN_CODES::SET_DESIGN_CODE(14);
    OV = {};
    OV.nrhv = 4;
    OV.iuno = 2;
    OV.isdy = 1;
    LCD.resize(4);
    for (int L = 1; L <= 4; ++L) LCD(L) = {};
    LCD(1).astrs = 150.0f;   // sustained
    LCD(2).astrs = 200.0f;   // thermal
    LCD(3).astrs = 180.0f;   // occasional
    LCD(4).astrs = 999.0f;   // a case no combination names: never an allowable by accident
    EL = {};
    EL.ippty = 1;
    EL.k = {1, 1};
    EL.area = EL.areaso = 2000.0f;
    EL.zbn = EL.zbr = EL.ztn = EL.ztr = 50000.0f;
    EL.pfact = 4.0f;
    SIFS = {1, 1, 1, 1, 1, 1, 1, 1};
    MOM = {};
    STR = {};
  }
  // Sustained case 1 and occasional case 3 at the point: Mi 1e6, 2e6 and together 3e6, the
  // occasional and the combined axial forces 6000 and 8000.
  static void occasional_point() {
    MOM[1] = {0, 0, 1.0e6f, 0};
    MOM[2] = {0, 0, 2.0e6f, 6000.0f};
    MOM[4] = {0, 0, 3.0e6f, 8000.0f};
    B31_4::B31_4Hooks h;
    h.STRESS(comb(1, 0, 3));
  }
  static B31_TYPES::COMBINATION_T comb(int sus, int therm, int occ = 0, int dyn = 0) {
    B31_TYPES::COMBINATION_T c;
    c.sus = sus;
    c.therm = therm;
    c.ocst[0] = occ;
    c.ocdy = dyn;
    c.f = 1.0f;
    c.kst[0] = 1.0f;
    return c;
  }
};

TEST_F(B31_4Stress, SustainedAndExpansionStresses) {
  // Sustained: SL = |Fa/A + P pfact| + sqrt((ii Mi)^2 + (io Mo)^2) / Z
  //          = |10000/2000 + 2 x 4| + sqrt((1.5 x 1e6)^2 + (1.2 x 2e6)^2) / 50000.
  SIFS.ii = 1.5f;
  SIFS.io = 1.2f;
  LCD(1).p = 2.0f;
  MOM[1] = {0, 2.0e6f, 1.0e6f, 10000.0f};
  // Expansion: SE = sqrt(Sb^2 + 4 St^2), Sb from ii, io; St = Mt / (2 Z).
  MOM[3] = {3.0e6f, 1.0e6f, 2.0e6f, 4000.0f};
  B31_4::B31_4Hooks h;
  h.STRESS(comb(1, 2));
  const double sb1 = std::hypot(1.5 * 1.0e6, 1.2 * 2.0e6) / 50000.0;
  EXPECT_NEAR(STR[1].sp, 8.0, 1e-5);
  EXPECT_NEAR(STR[1].sa, 5.0, 1e-5);
  EXPECT_NEAR(STR[1].sb, sb1, 1e-4);
  EXPECT_NEAR(STR[1].sc, 13.0 + sb1, 1e-4);
  EXPECT_NEAR(STR[1].ratio, (13.0 + sb1) / 150.0, 1e-6);
  const double sb3 = std::hypot(1.5 * 2.0e6, 1.2 * 1.0e6) / 50000.0;
  const double st3 = 0.5 * 3.0e6 / 50000.0;
  const double se = std::sqrt(sb3 * sb3 + 4 * st3 * st3);
  EXPECT_NEAR(STR[3].sa, 2.0, 1e-5);
  EXPECT_NEAR(STR[3].st, st3, 1e-4);
  EXPECT_NEAR(STR[3].sc, se, 1e-3);
  EXPECT_NEAR(STR[3].scn, se, 1e-3);
  // No allowable credit in B31.4.
  EXPECT_NEAR(STR[3].ratio, se / 200.0, 1e-6);
}

TEST_F(B31_4Stress, OccasionalCarriesTheSustainedPressureStress) {
  // Occasional: |Fa/A + P_sus pfact| + Sb; sustained-plus-occasional with the larger factors
  // and the occasional case's pressure, against the occasional allowable.
  LCD(1).p = 2.0f;
  LCD(3).p = 3.0f;
  occasional_point();
  // The occasional line lists the pressure stress its total holds, the sustained one (2 x 4),
  // not the occasional case's (3 x 4).
  EXPECT_NEAR(STR[2].sp, 8.0, 1e-5);
  EXPECT_NEAR(STR[2].sc, std::fabs(3.0 + STR[2].sp) + 40.0, 1e-4);
  EXPECT_NEAR(STR[4].sp, 12.0, 1e-5);
  // STR(1).sa = 0 <= 0: A = sa4 + sp4 = 4 + 12.
  EXPECT_NEAR(STR[4].sc, 16.0 + 60.0, 1e-4);
  EXPECT_NEAR(STR[4].ratio, 76.0 / 180.0, 1e-6);
}

TEST_F(B31_4Stress, AnOccasionalPressureBelowTheSustainedOneGivesWayToIt) {
  // Sustained P = 2, occasional case without pressure: the combined check takes 2 x 4 = 8, not
  // 0; A = sa4 + sp4 = 4 + 8, Sb4 = 3e6 / 5e4 = 60.
  LCD(1).p = 2.0f;
  occasional_point();
  EXPECT_NEAR(STR[2].sp, 8.0, 1e-6);   // the sustained pressure stress its total holds
  EXPECT_NEAR(STR[4].sp, 8.0, 1e-5);
  EXPECT_NEAR(STR[4].sc, 12.0 + 60.0, 1e-4);
  EXPECT_NEAR(STR[4].ratio, 72.0 / 180.0, 1e-6);
}

TEST_F(B31_4Stress, WithoutAStaticOccasionalCaseTheSustainedAllowableApplies) {
  // A dynamic occasional case only: the sustained-plus-occasional stress is checked against the
  // sustained case's allowable (150), not that of load case 1 by position -- here case 2 is the
  // sustained case and case 1 carries another allowable.
  LCD(1).astrs = 500.0f;
  LCD(2).astrs = 150.0f;
  OV.istat = 0;
  MOM[1] = {0, 0, 1.0e6f, 0};
  MOM[4] = {0, 0, 2.0e6f, 0};
  MOM[5] = {0, 0, 0.5e6f, 0};
  B31_4::B31_4Hooks h;
  h.STRESS(comb(2, 0, 0, 1));
  // Sb4 = 2e6/Z + 0.5e6/Z = 50; sp4 = sp1 = 0.
  EXPECT_NEAR(STR[4].sc, 50.0, 1e-4);
  EXPECT_NEAR(STR[4].ratio, 50.0 / 150.0, 1e-6);
}

TEST_F(B31_4Stress, DynamicCaseWithCompressiveAxialStressAddsTwiceItsAxialStress) {
  // Sa2 = -10000/2000 = -5 < 0: ADDON = |2 Fd5 / A| = 2 x 3000 / 2000 = 3.
  OV.istat = 0;
  MOM[2] = {0, 0, 1.0e6f, -10000.0f};
  MOM[5] = {0, 0.5e6f, 0, 3000.0f};
  B31_4::B31_4Hooks h;
  h.STRESS(comb(0, 0, 0, 1));
  const double sb = 1.0e6 / 50000.0 + 0.5e6 / 50000.0;
  EXPECT_NEAR(STR[2].sb, sb, 1e-4);
  EXPECT_NEAR(STR[2].sc, std::fabs(-5.0 + 0.0 + 3.0) + sb, 1e-4);
  // istat 3: no dynamic addition.
  STR = {};
  OV.istat = 3;
  h.STRESS(comb(0, 0, 0, 1));
  EXPECT_NEAR(STR[2].sc, 5.0 + 20.0, 1e-4);
}

TEST_F(B31_4Stress, SpecialAndRigidPiecesGetNoStresses) {
  EL.ippty = 4;
  MOM[1] = {0, 0, 1.0e6f, 0};
  B31_4::B31_4Hooks h;
  h.STRESS(comb(1, 2));
  EXPECT_EQ(STR[1].sc, 0.0f);
  EXPECT_EQ(STR[3].sc, 0.0f);
}

TEST_F(B31_4Stress, BendFactorsCorrectedForPressure) {
  // D = 1 + 3.25 (P/E) (r/t)^(5/2) (R/r)^(2/3); factors divided by D, not below 1.
  EL.ippty = 2;
  EL.ipop = 2;
  EL.rp = 54.14f;
  EL.thikp = 6.02f;
  EL.r = 152.4f;
  LCD(2).p = 5.0f;
  LCD(2).ym = 1.0f / 200000.0f;
  const double D = 1 + 3.25 * 5.0 / 200000.0 * std::pow(54.14 / 6.02, 2.5) * std::pow(152.4 / 54.14, 2.0 / 3.0);
  float ii = 0, io = 0;
  B31_4::BNDSIF(2.267f, 1.889f, 2, ii, io);
  EXPECT_NEAR(ii, 2.267 / D, 1e-4);
  EXPECT_NEAR(io, 1.889 / D, 1e-4);
  // No pressure, no case, a USER position or a mitre: passed through.
  for (const auto& [ippty, ipop, cas] : std::vector<std::tuple<int, int, int>>{{2, 2, 1}, {2, 2, 0}, {2, 23, 2}, {6, 2, 2}}) {
    EL.ippty = ippty;
    EL.ipop = ipop;
    B31_4::BNDSIF(2.267f, 1.889f, cas, ii, io);
    EXPECT_EQ(ii, 2.267f);
    EXPECT_EQ(io, 1.889f);
  }
}

TEST_F(B31_4Stress, RangeFromTheColdStateUsesUnitFactorsAndTheSecondAllowable) {
  // Pressurised bend: case 2 has P = 5, so its factors are divided by D; the cold state (HOT1 = 0)
  // uses 1.0 and 1.0. SR = max over both of sqrt(Mt^2/Z^2 + ((fi Mi)^2 + (fo Mo)^2)/Z^2).
  EL.ippty = 2;
  EL.ipop = 2;
  EL.rp = 54.14f;
  EL.thikp = 6.02f;
  EL.r = 152.4f;
  LCD(2).p = 5.0f;
  LCD(2).ym = 1.0f / 200000.0f;
  const double D = 1 + 3.25 * 5.0 / 200000.0 * std::pow(54.14 / 6.02, 2.5) * std::pow(152.4 / 54.14, 2.0 / 3.0);
  SIFS.ii = 2.267f;
  SIFS.io = 1.889f;
  const STRESS_PROCS::Mat3 tr = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const STRESS_PROCS::Load6 zero{};
  // M = TL1 - TL2: torsion 1e6 (x), out-of-plane 2e6 (y), in-plane 3e6 (z).
  const STRESS_PROCS::Load6 t2 = {0, 0, 0, -1.0e6f, -2.0e6f, -3.0e6f};
  float bmit = 0, bmot = 0, tort = 0, sr = 0, asr = 0, rr = 0;
  B31_4::B31_4Hooks h;
  h.SRCODE(0, 2, 0, 0, zero, t2, zero, zero, tr, bmit, bmot, tort, SIFS, 0, 1, sr, asr, rr);
  auto range = [](double fi, double fo) {
    return std::sqrt(1.0e12 + std::pow(fi * 3.0e6, 2) + std::pow(fo * 2.0e6, 2)) / 50000.0;
  };
  const double expect = std::max(range(1, 1), range(std::max(2.267 / D, 1.0), std::max(1.889 / D, 1.0)));
  EXPECT_NEAR(sr, expect, 1e-3);
  EXPECT_NEAR(asr, 200.0, 1e-6);
  EXPECT_NEAR(rr, expect / 200.0, 1e-6);
  // Two thermal states: the smaller allowable of the two.
  LCD(3).astrs = 170.0f;
  h.SRCODE(3, 2, 0, 0, zero, t2, zero, zero, tr, bmit, bmot, tort, SIFS, 1, 1, sr, asr, rr);
  EXPECT_NEAR(asr, 170.0, 1e-6);
  EXPECT_NEAR(sr, range(2.267, 1.889), 1e-3);   // case 3 has no pressure: the full factors govern
}

}  // namespace
