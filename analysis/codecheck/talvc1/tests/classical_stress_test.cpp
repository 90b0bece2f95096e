// Classical stresses, factors, section values and the section layout against closed forms
// written out here.
#include <gtest/gtest.h>

#include <cmath>

#include "classical.hpp"
#include "talv/common.hpp"

namespace {

using namespace STRESS_DATA;
using B31_DATA::BETAO;
using B31_DATA::FORCE;
using B31_DATA::MOM;
using B31_DATA::STR;

struct TotalCase {
  const char* name;
  int iscm;
  float sb, st, sa, sp;
  double sc, sb_after;
};

// sqrt(Sb^2 + 4 St^2) for design code 9; for design code 4 the maximum shear form
// sqrt(4 St^2 + (S - Sp)^2) on the fibre whose longitudinal stress S = Sa + Sb or Sa - Sb differs
// more from Sp (Sb then stored reversed); else sqrt(Sb^2 + 4 St^2) + Sa + Sp.
const TotalCase kTotals[] = {
    {"code9", 9, 30, 20, 5, 7, std::sqrt(900.0 + 1600.0), 30},
    // Fibres 5 + 30 - 7 = 28 and 5 - 30 - 7 = -32: the second, though Sb is above Sp.
    {"code4_bending_above_pressure_inner_fibre", 4, 30, 20, 5, 7, std::sqrt(1600.0 + 32.0 * 32.0), -30},
    // Fibres 50 + 30 - 7 = 73 and 50 - 30 - 7 = 13: the first, Sb kept.
    {"code4_axial_above_pressure_outer_fibre", 4, 30, 20, 50, 7, std::sqrt(1600.0 + 73.0 * 73.0), 30},
    // Fibres 5 + 30 - 40 = -5 and 5 - 30 - 40 = -65.
    {"code4_bending_below_pressure_inner_fibre", 4, 30, 20, 5, 40, std::sqrt(1600.0 + 65.0 * 65.0), -30},
    // Equal fibres (Sa = Sp): Sb kept.
    {"code4_equal_fibres", 4, 30, 20, 7, 7, std::sqrt(1600.0 + 900.0), 30},
    {"other_code", 1, 30, 20, 5, 7, std::sqrt(900.0 + 1600.0) + 12.0, 30},
    {"no_code", 66, 3, 2, 1, 2, 5.0 + 3.0, 3},
};

class ClassicalTotal : public ::testing::TestWithParam<TotalCase> {};

TEST_P(ClassicalTotal, ByDesignCode) {
  const TotalCase& c = GetParam();
  float sb = c.sb;
  EXPECT_NEAR(TALVC1::CLASSICAL_TOTAL(c.iscm, sb, c.st, c.sa, c.sp), c.sc, 1e-4);
  EXPECT_EQ(sb, static_cast<float>(c.sb_after));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassicalTotal, ::testing::ValuesIn(kTotals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassicalSection, ValuesOfTheThinWalledTube) {
  // 114.3 x 6.02: A = pi (D^2 - d^2) / 4, Z = pi (D^4 - d^4) / (32 D), pressure factor
  // d^2 / (D^2 - d^2) (longitudinal pressure stress over pressure).
  PIPE_ELEMENT_T e;
  e.odp = 114.3f;
  e.thikp = 6.02f;
  TALVC1::CLASSICAL_SECTION(e);
  const double D = 114.3, d = 114.3 - 2 * 6.02;
  EXPECT_NEAR(e.area, M_PI * (D * D - d * d) / 4, 1e-2);
  EXPECT_NEAR(e.z, M_PI * (D * D * D * D - d * d * d * d) / (32 * D), 1.0);
  EXPECT_NEAR(e.pfacl, d * d / (D * D - d * d), 1e-4);
  EXPECT_NEAR(e.rp, (D - 6.02) / 2, 1e-5);
}

TEST(ClassicalSif, FactorOfEachPosition) {
  EL = {};
  EL.k = {1, 1};
  EL.hp = 0.3f;
  EL.sif1.io = 1.5f;
  EL.sif2.io = 0.4f;
  TALVC1::SIFPP(1);
  EXPECT_EQ(BETAO, 1.5f);
  TALVC1::SIFPP(3);
  EXPECT_EQ(BETAO, 1.0f);   // 0.4 below 1.0
  TALVC1::SIFPP(2);
  EXPECT_NEAR(BETAO, 0.9 / std::pow(0.3, 2.0 / 3.0), 1e-5);
  // A bend with user factors (joint code 11) keeps its own factor.
  EL.k = {11, 1};
  EL.sif1.io = 2.4f;
  TALVC1::SIFPP(2);
  EXPECT_EQ(BETAO, 2.4f);
  EL.sif1.io = 0.7f;
  TALVC1::SIFPP(6);
  EXPECT_EQ(BETAO, 1.0f);
  // A stiff bend never goes below 1.0.
  EL.k = {1, 1};
  EL.hp = 3.0f;
  TALVC1::SIFPP(2);
  EXPECT_EQ(BETAO, 1.0f);
}

TEST(ClassicalStress, StraightEndOfOneLoadCase) {
  // Axis X; M = (1e6, 3e6, 4e6): torsion 1e6, bending sqrt(9 + 16) e6 = 5e6; F = (2000, 500, 0):
  // axial 2000. Code 5 form: Sc = sqrt(Sb^2 + 4 St^2) + Sa + Sp.
  OV = {};
  OV.nrhv = 1;
  OV.iscm = 5;
  LCD.resize(1);
  LCD(1) = {};
  LCD(1).astrs = 200.0f;
  LCD(1).p = 2.0f;
  EL = {};
  EL.ippty = 1;
  EL.z = 50000.0f;
  EL.area = 2000.0f;
  EL.pfacl = 4.0f;
  BETAO = 1.2f;
  B31_DATA::TR = {};
  B31_DATA::TR[0] = {1, 0, 0};
  FORCE = {2000.0f, 500.0f, 0, 1.0e6f, 3.0e6f, 4.0e6f};
  TALVC1::STRSS(1);
  EXPECT_NEAR(MOM[1].mt, 1.0e6, 1.0);
  EXPECT_NEAR(MOM[1].mi, 5.0e6, 1.0);
  EXPECT_NEAR(STR[1].sb, 1.2 * 100.0, 1e-3);
  EXPECT_NEAR(STR[1].st, 10.0, 1e-4);
  EXPECT_NEAR(STR[1].sa, 1.0, 1e-6);
  EXPECT_NEAR(STR[1].sp, 8.0, 1e-6);
  const double sc = std::sqrt(120.0 * 120.0 + 400.0) + 1.0 + 8.0;
  EXPECT_NEAR(STR[1].sc, sc, 1e-3);
  EXPECT_NEAR(STR[1].ratio, sc / 200.0, 1e-6);
  // Reducers (and special parts, rigids) get zero stresses.
  EL.ippty = 5;
  TALVC1::STRSS(1);
  EXPECT_EQ(STR[1].sc, 0.0f);
  EXPECT_EQ(STR[1].sp, 0.0f);
}

TEST(ClassicalLayout, PieceRecordLengths) {
  // 8 + 160 N words per piece record; 4 + 164 N for design codes 7, 13 and 14.
  for (int iscm : {4, 1, 9}) EXPECT_EQ(TALVC1::CLASSICAL_LAYOUT(3, 2, 100, iscm).lngst, 8 + 160 * 3) << iscm;
  for (int iscm : {7, 13, 14}) EXPECT_EQ(TALVC1::CLASSICAL_LAYOUT(3, 2, 100, iscm).lngst, 4 + 164 * 3) << iscm;
  const codecheck::SectionLayout s = TALVC1::CLASSICAL_LAYOUT(3, 2, 100, 4);
  EXPECT_EQ(s.iadr3[0], 100);
  EXPECT_EQ(s.iadr3[1], 102);
  EXPECT_EQ(s.leng3[1], 42 * 3);
  EXPECT_EQ(s.leng3[2], 36 * 3);
  EXPECT_EQ(s.total_words(2, 5), 2 + 42 * 3 + 2 * 36 * 3 + 5 * (8 + 160 * 3));
}

}  // namespace
