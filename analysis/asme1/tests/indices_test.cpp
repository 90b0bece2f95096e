// Class 1 stress indices, element geometry, load sets and bend pairs against the code's published
// equations (NB-3681(a)-1, NB-3683) and hand calculations.
#include <gtest/gtest.h>

#include <cmath>

#include "asme1/element.hpp"
#include "asme1/eq9.hpp"
#include "asme1/helpers.hpp"
#include "asme1/frame.hpp"
#include "asme1/indices.hpp"
#include "asme1/loadsets.hpp"
#include "asme1/report.hpp"
#include "rt/units.hpp"
#include "talv/design_codes.hpp"
#include "talv/virtual_arrays.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

using namespace CLS2A;
using namespace BPV_MODULE;

// Design-code entries by code year.
constexpr int k1983 = 17, k1992 = 35, k2007 = 49, k2013 = 61;

struct Nine {
  float b1, c1, k1, b2, c2, k2, c3, c3p, k3;
};

void expect_nine(const Nine& n, const char* what) {
  const auto& s = STRIDX;
  EXPECT_NEAR(s.b1, n.b1, 1e-4) << what << " B1";
  EXPECT_NEAR(s.c1, n.c1, 1e-4) << what << " C1";
  EXPECT_NEAR(s.k1, n.k1, 1e-4) << what << " K1";
  EXPECT_NEAR(s.b2[0], n.b2, 1e-4) << what << " B2";
  EXPECT_NEAR(s.c2[0], n.c2, 1e-4) << what << " C2";
  EXPECT_NEAR(s.k2[0], n.k2, 1e-4) << what << " K2";
  EXPECT_NEAR(s.c3, n.c3, 1e-4) << what << " C3";
  EXPECT_NEAR(s.c3p, n.c3p, 1e-4) << what << " C3'";
  EXPECT_NEAR(s.k3, n.k3, 1e-4) << what << " K3";
}

class Class1Indices : public ::testing::Test {
 protected:
  void SetUp() override {
    Y1980 = false;
    OV = sv1::MainT{};
    OV.iuno = 1;
    OV.nrhv = 2;
    PAR = PARAMS_T{};
    BRAN = BRANCH_RECORD_T{};
    BRAN.iclass = 1;
    BRAN.numpp = 3;
    EL = PIPE_ELEMENT_T{};
    EL.inp = 2;
    EL.ippty = 1;
    EL.odp = 10.0f;
    EL.thikp = 0.5f;
    STRIDX = STRESS_INDEX_T{};
    DESIGN_CODES::SET_DESIGN_CODE(k2007);
  }
  void TearDown() override { DESIGN_CODES::SET_DESIGN_CODE(1); }
  std::vector<USERSI_T> users;
};

TEST_F(Class1Indices, StraightEndsByCode) {
  // t = 0.5 in above FTOL and CTOL: L1 1.1, L2 1.2, G = H = 1.
  const struct { i32 code; Nine v; } cases[] = {
      {1, {0.5f, 1, 1, 1, 1, 1, 1, 0, 1}},
      {0, {0.5f, 1, 1, 1, 1, 1, 1, 0, 1}},
      {2, {0.5f, 1, 1.2f, 1, 1, 1.8f, 0.6f, 0.5f, 1.7f}},
      {3, {0.5f, 1, 1.1f, 1, 1, 1.1f, 0.6f, 0.5f, 1.1f}},
      {4, {0.5f, 1.1f, 1.2f, 1, 1.2f, 1.3f, 1, 0, 1.2f}},
      {5, {0.5f, 1.1f, 1.44f, 1, 1.2f, 2.34f, 1, 0.5f, 2.04f}},
      {9, {0.5f, 1, 1.21f, 1, 1, 1.21f, 1, 0.5f, 1.21f}},
      {20, {0.5f, 1, 0, 1, 0, 0, 1, 0.5f, 0}},   // a reducer code on a straight: defaults only
      {38, {0.5f, 1, 0, 1, 0, 0, 1, 0.5f, 0}},
  };
  for (const auto& c : cases) {
    PIPE_EXTRA_T r{};
    r.idx = {c.code, 1};
    STRIDX = STRESS_INDEX_T{};
    TANGTI(1, r, users);
    expect_nine(c.v, std::to_string(c.code).c_str());
    EXPECT_EQ(STRIDX.b2[1], 0.0f);
  }
}

TEST_F(Class1Indices, ThinWallMismatchFactorByEdition) {
  // Code 2, t = 0.2 in below CTOL, mismatch 0.1: before 2006 C2 = 1 + 3 delta = 1.3; from 2006
  // C2 = 1 + 0.094 / t = 1.47.
  EL.thikp = 0.2f;
  PIPE_EXTRA_T r{};
  r.idx = {2, 1};
  r.set_real(1, 0.1f);
  DESIGN_CODES::SET_DESIGN_CODE(k1992);
  TANGTI(1, r, users);
  EXPECT_NEAR(STRIDX.c2[0], 1.3f, 1e-5);
  DESIGN_CODES::SET_DESIGN_CODE(k2007);
  TANGTI(1, r, users);
  EXPECT_NEAR(STRIDX.c2[0], 1.47f, 1e-5);
}

TEST_F(Class1Indices, TeeCodeAtAPlainEndBecomesCode1) {
  PIPE_EXTRA_T r{};
  r.idx = {16, 1};
  TANGTI(1, r, users);
  expect_nine({0.5f, 1, 1, 1, 1, 1, 1, 0, 1}, "16");
  EXPECT_EQ(STRIDX.idxp, 1);
  EXPECT_EQ(STRIDX.idxq, 1);
  EXPECT_EQ(r.idx[0], 1);
}

TEST_F(Class1Indices, WeldDimensionCodes) {
  // Given weld dimension 0.25 in (unit code 2), t 0.5: X = 2, Bs = 1.5, B2s = 3, Cs = 3.6, C2s = 4.2.
  PIPE_EXTRA_T r{};
  r.idx = {26, 1};
  r.set_real(4, 0.25f);
  r.i[5] = 2;
  TANGTI(1, r, users);
  expect_nine({1.5f, 3.6f, 3, 3, 4.2f, 2, 2, 1, 3}, "26 given");
  // Not given: the element's first SIF word (0.5), stored back with unit code 2; X = 1.
  r.set_real(4, -99.0f);
  r.i[5] = 0;
  EL.sif1.io = 0.5f;
  TANGTI(1, r, users);
  expect_nine({0.75f, 1.8f, 3, 1.5f, 2.1f, 2, 2, 1, 3}, "26 from the element");
  EXPECT_FLOAT_EQ(r.cx(1), 0.5f);
  EXPECT_EQ(r.unit(1), 2);
  // Before 1989: the fixed values.
  DESIGN_CODES::SET_DESIGN_CODE(k1983);
  r.idx = {28, 1};
  TANGTI(1, r, users);
  expect_nine({0.75f, 1.8f, 3.3f, 1.5f, 2.1f, 2.2f, 1, 1, 3.3f}, "28 of 1983");
}

TEST_F(Class1Indices, TaperedEnds) {
  // Code 10, 2007, OD/T = 20, T above 0.237 in (A = 0): C1 = 0.5 + 0.33 * 20^0.3 = 1.31063,
  // C2 = 1.7, C3 = 1 + 0.03 * 20 = 1.6.
  PIPE_EXTRA_T r{};
  r.idx = {10, 1};
  TAPERI(1, r);
  expect_nine({0.5f, 1.31063f, 1.2f, 1, 1.7f, 1.8f, 1.6f, 1.0f, 1.7f}, "10");
  // Code 32 with TMAX / T = 1.05 (a 0.5 in neighbour before a 0.525 in piece): C1 = C2 = 1,
  // C3 = 0.6, C3' = 0.5.
  EL.thikp = 0.525f;
  EL.prev = {1, 10.0f, 0.5f, 0.5f};
  r.idx = {32, 1};
  TAPERI(1, r);
  expect_nine({0.5f, 1, 1.2f, 1, 1, 1.8f, 0.6f, 0.5f, 1.7f}, "32");
}

TEST_F(Class1Indices, Reducers) {
  // Both knuckle radii (20 mm) above 0.1 D, alpha 30, D / t 50 (100 x 2 at both ends), no
  // cylinders: C1 = 1 + 0.0058 * 30 * sqrt(50) = 2.23037; C2 = 1 + 0.36 * 30^0.4 * 50^(0.4 * 0.5)
  // = 4.06866; code 25: K1 = K2 = 1.1 * 1.1, K3 = 1.1.
  OV.iuno = 2;
  EL.ippty = 5;
  EL.rd[0].odp = EL.rd[1].odp = 100;
  EL.rd[0].thikp = EL.rd[1].thikp = 2;
  PIPE_EXTRA_T r{};
  r.idx = {25, 25};
  r.set_real(1, 20);
  r.set_real(2, 20);
  r.set_real(5, 30);
  r.i[5] = 4;
  REDCRI(1, r, {});
  expect_nine({0.5f, 2.23037f, 1.21f, 1, 4.06866f, 1.21f, 1, 0.5f, 1.1f}, "reducer");
  // A cone angle of 0 counts as 60 degrees: B1 = 1.
  r.set_real(5, 0);
  REDCRI(1, r, {});
  EXPECT_EQ(STRIDX.b1, 1.0f);
}

class Class1Points : public Class1Indices {
 protected:
  void SetUp() override {
    Class1Indices::SetUp();
    rt::OpenSpec s;
    s.name = dir_.file("JOB.PC1");
    s.access = rt::Access::Direct;
    s.form = rt::Form::Unformatted;
    s.recl = 512;
    ASSERT_EQ(rt::open_unit(23, s), 0);
    VIRTUAL_ARRAYS::INIVA(8081);
    VIRTUAL_ARRAYS::NEWVA(3, 23);
    DC0001 = DC0001_T{};
    DC0001.iadpc = 1;
  }
  void TearDown() override {
    VIRTUAL_ARRAYS::DELVA(3);
    rt::close_unit(23);
    Class1Indices::TearDown();
  }
  STRESS_INDEX_T point(int n) {
    STRESS_INDEX_T s;
    PC1_GET(1 + static_cast<long long>(n - 1) * POINT_WORDS(), &s, 14, "test");
    return s;
  }
  talvtest::TempDir dir_{"asme1_points"};
};

TEST_F(Class1Points, CurvedPipe) {
  // h = 0.2, R = 3 r: B1 = max(0.4 h - 0.1, 0) = 0, C1 = (2R - r) / (2 (R - r)) = 1.25,
  // B2 = 1.3 / h^(2/3) = 3.801223, C2 = 1.95 / h^(2/3) = 5.701834; written for three points.
  EL.ippty = 2;
  EL.rp = 45;
  EL.r = 135;
  EL.hp = 0.2f;
  PIPE_EXTRA_T r{};
  r.idx = {29, 29};
  std::vector<float> f1(2, 0.0f);
  BENDI(r, users, f1);
  EXPECT_EQ(DC0001.nptcs, 3);
  for (int p = 1; p <= 3; ++p) {
    STRIDX = point(p);
    expect_nine({0, 1.25f, 1, 3.801223f, 5.701834f, 1, 1, 0.5f, 1}, "bend");
  }
  // Code 30: K1 = K2 = K3 = 1.3.
  r.idx = {30, 30};
  BENDI(r, users, f1);
  EXPECT_FLOAT_EQ(point(4).k2[0], 1.3f);
}

TEST_F(Class1Points, BendWithoutDirectionChangeIsNotDefined) {
  EL.ippty = 2;
  EL.odp = 100;
  EL.thikp = 10;
  EL.r = 150;
  EL.a = {1, 0, 0};
  EL.at = {1, 0, 0};
  ELEMENT_GEOMETRY();
  EXPECT_TRUE(EL.undefined);
  PIPE_EXTRA_T r{};
  r.idx = {29, 29};
  std::vector<float> f1(2);
  BENDI(r, users, f1);
  const STRESS_INDEX_T s = point(2);
  EXPECT_EQ(s.c2[0], kNotDefined);
  EXPECT_FALSE(std::isinf(s.c1) || std::isnan(s.c1));
}

TEST_F(Class1Points, PlainStraightAndUserEntries) {
  PIPE_EXTRA_T r{};
  r.idx = {1, 1};
  std::vector<float> f1(2, 0.0f);
  STRTI(r, users, f1);
  for (int p = 1; p <= 2; ++p) {
    STRIDX = point(p);
    expect_nine({0.5f, 1, 1, 1, 1, 1, 1, 0, 1}, "plain");
    EXPECT_EQ(STRIDX.idxq, 1);
  }
  // A user code -3 takes the entry of number 3; at a tee end the (2) entries copy the (1) ones.
  USERSI_T u;
  u.idx = 3;
  u.x = {0.6f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f};
  users = {USERSI_T{}, u};
  BRAN.itno = {4, 0};
  EL.inp = 1;
  USERI(1, -3, users);
  expect_nine({0.6f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f}, "user");
  EXPECT_FLOAT_EQ(STRIDX.c2[1], 1.4f);
  EXPECT_EQ(PAR.igo, 0);
  // A code naming no entry is a data error.
  USERI(1, -7, users);
  EXPECT_EQ(PAR.igo, -1);
}

TEST(Class1F1, OutOfRoundnessFactors) {
  OV.nrhv = 2;
  EL = PIPE_ELEMENT_T{};
  EL.ippty = 1;
  EL.odp = 200;
  EL.thikp = 10;  // Do / t = 20
  STRIDX = STRESS_INDEX_T{};
  STRIDX.idxp = 1;
  PIPE_EXTRA_T r{};
  r.set_real(3, 0.02f);
  std::vector<LOADCASE_DATA_T> lcd(2);
  lcd[0].p = 10;
  lcd[1].p = 0;
  std::vector<float> f1(2);
  // Note 1: F1 = 1 + 1.5 ov / (1 + 0.455 (p / E) (Do / t)^3) = 1 + 0.03 / 1.182 = 1.025381.
  CALF1(f1, r, 0, lcd, 200000, 1, 3);
  EXPECT_NEAR(f1[0], 1.025381f, 1e-6);
  EXPECT_NEAR(f1[1], 1.03f, 1e-6);
  // Note 2, austenitic: F1 = 1 + 2.7 Sy (2 t / Do) / p = 1 + 2.7 * 200 * 0.1 / 10 = 6.4; 1 at p 0.
  CALF1(f1, r, 200, lcd, 200000, 2, 3);
  EXPECT_NEAR(f1[0], 6.4f, 1e-5);
  EXPECT_EQ(f1[1], 1.0f);
  // No out-of-roundness: 1.
  CALF1(f1, PIPE_EXTRA_T{}, 200, lcd, 200000, 1, 3);
  EXPECT_EQ(f1[0], 1.0f);
}

TEST(Class1Geometry, SectionBendAndReducer) {
  BRAN = BRANCH_RECORD_T{};
  EL = PIPE_ELEMENT_T{};
  EL.ippty = 1;
  EL.odp = 100;
  EL.thikp = 10;
  ELEMENT_GEOMETRY();
  EXPECT_FLOAT_EQ(EL.rp, 45);
  EXPECT_NEAR(EL.area, 900 * M_PI, 0.01);
  EXPECT_FLOAT_EQ(EL.pfact, 5);
  // A 90-degree bend of radius 150 from +X to +Y.
  EL.ippty = 2;
  EL.r = 150;
  EL.a = {1, 0, 0};
  EL.at = {0, 1, 0};
  ELEMENT_GEOMETRY();
  EXPECT_FALSE(EL.undefined);
  EXPECT_NEAR(EL.phi, M_PI / 2, 1e-6);
  EXPECT_NEAR(EL.hp, 150 * 10 / (45.0 * 45), 1e-6);
  EXPECT_NEAR(EL.g1[1], -150, 1e-3);
  EXPECT_NEAR(EL.g2[0], 150, 1e-3);
  EXPECT_NEAR(EL.ui1[0], 0.70711, 1e-5);
  EXPECT_NEAR(EL.ui1[1], -0.70711, 1e-5);
  EXPECT_NEAR(EL.ui2[1], 0.70711, 1e-5);
  BEND_ANGLE_T B;
  float alpha = 0;
  BNANG(alpha, B);
  EXPECT_NEAR(B.gth[1], -150, 1e-3);
  EXPECT_NEAR(B.del[1], 0, 1e-3);
  alpha = 2;
  BNANG(alpha, B);
  EXPECT_FLOAT_EQ(alpha, EL.phi);
  EXPECT_NEAR(B.gth[0], 150, 1e-3);
  EXPECT_NEAR(B.gth[1], 0, 1e-3);
  // Forces carried to the end of the arc: a force of 10 along -Y at end 1 gives a moment
  // F x del = (0, -10, 0) x (150, 150, 0) = (0, 0, 1500) at end 2.
  PAR.iu = 0;
  std::array<float, 6> out{};
  BENFOR(out, {0, -10, 0, 0, 0, 0}, alpha, B, {}, {}, rt::Array<float, 3>(3, 2, 1), 1);
  EXPECT_NEAR(out[5], 1500, 1e-2);
  // A zero wall: no section.
  EL.ippty = 1;
  EL.thikp = 0;
  ELEMENT_GEOMETRY();
  EXPECT_TRUE(EL.undefined);
  EXPECT_EQ(EL.pfact, 0.0f);
  // A reducer alone in its branch: class 5, both ends its own, norm true.
  EL.ippty = 5;
  EL.thikp = 5;
  EL.prev = {};
  EL.next = {};
  ELEMENT_GEOMETRY();
  EXPECT_TRUE(EL.norm);
  EXPECT_EQ(EL.rd[0].odp, 100);
  EXPECT_EQ(EL.rd[1].odp, 100);
  // Between 200 and 150 with its own diameter 200: class 2, norm true: end 1 its own (P <= D),
  // end 2 the smaller neighbour.
  EL.odp = 200;
  EL.prev = {1, 200, 8, 8};
  EL.next = {1, 150, 6, 6};
  ELEMENT_GEOMETRY();
  EXPECT_EQ(EL.rd[0].odp, 200);
  EXPECT_EQ(EL.rd[1].odp, 150);
  // TRANSP: at end 2 of a straight before a smaller reducer the reducer's section.
  EL.ippty = 1;
  EL.odp = 200;
  EL.thikp = 8;
  EL.next = {5, 150, 6, 6};
  float od = 0, t = 0, pf = 0;
  TRANSP(od, t, pf, 2);
  EXPECT_EQ(od, 150);
  EXPECT_EQ(t, 6);
  EXPECT_FLOAT_EQ(pf, 12.5f);
  EL.prev = {5, 150, 6, 6};
  TRANSP(od, t, pf, 1);  // a reducer before: the piece's own section
  EXPECT_EQ(od, 200);
}

TEST(Class1Units, StressFactor) {
  OV.iuno = 2;
  EXPECT_NEAR(STRESS_FACTOR(1, 2), 4.44822 / (25.4 * 25.4), 1e-9);  // lb/in2 in N/mm2: 0.00689476
  EXPECT_FLOAT_EQ(STRESS_FACTOR(2, 4), 1.0f);
  EXPECT_EQ(STRESS_FACTOR(2, 9), 0.0f);
}

// A load-case record: cycles, level, then (key, reference) pairs.
std::array<i32, 22> rec(i32 cycles, i32 level, std::initializer_list<std::pair<i32, i32>> pairs) {
  std::array<i32, 22> r{};
  r[0] = cycles;
  r[1] = level;
  std::size_t k = 2;
  for (const auto& [key, ref] : pairs) {
    r[k++] = key;
    r[k++] = ref;
  }
  for (; k < 22; k += 2) r[k] = 1;
  return r;
}

TEST(Class1LoadSets, CountsAndTables) {
  PAR = PARAMS_T{};
  const struct {
    std::array<i32, 22> r;
    i32 nldsts, nzero, ndesgn;
  } cases[] = {
      // Level A, two MECHAN, one THERMAL, one DYNAM-N: (2 + 1) * 1 * 2 = 6 load sets, no Eq. 9.
      {rec(100, 2, {{3, 1}, {4, 2}, {4, 3}, {5, 4}, {6, 7}}), 6, 0, 0},
      // Level A with only a NULL LD pair: a null load set and one with all references 0.
      {rec(10, 2, {{2, 0}}), 2, 1, 0},
      // Level B, MECHAN and DYNAM-R: 2 * 1 * 2 = 4 load sets, no Eq. 9 combination.
      {rec(10, 3, {{4, 2}, {7, 5}}), 4, 0, 0},
      // Level B, MECHAN and DYNAM-N: 4 load sets and one Eq. 9 combination.
      {rec(10, 3, {{4, 2}, {6, 5}}), 4, 0, 1},
      // Level C, two MECHAN and two DYNAM-R: 4 Eq. 9 combinations, no load set.
      {rec(0, 4, {{4, 2}, {4, 3}, {7, 5}, {7, 6}}), 0, 0, 4},
      // Design condition without dynamics: one combination per MECHAN pair, or one without.
      {rec(0, 1, {{3, 1}, {4, 2}, {4, 3}}), 0, 0, 2},
      {rec(0, 1, {{3, 1}}), 0, 0, 1},
  };
  for (const auto& c : cases) {
    LDSTC({c.r});
    EXPECT_EQ(PAR.nldsts, c.nldsts);
    EXPECT_EQ(PAR.nzero, c.nzero);
    EXPECT_EQ(PAR.ndesgn, c.ndesgn);
  }
  // The tables of the first record: 100 cycles each; the last two without mechanical load; the
  // DYNAM-N pair gives the negated and the plain reference, stored as absolute values.
  LDSTC({cases[0].r});
  rt::Array<i32, 3> ldset;
  rt::Array<i32, 2> ldeq9;
  i32 n = 0, nd = 0;
  LDBUILD({cases[0].r}, ldset, ldeq9, n, nd);
  EXPECT_EQ(n, 6);
  for (i32 s = 1; s <= 6; ++s) {
    EXPECT_EQ(ldset(1, 1, s), 1);
    EXPECT_EQ(ldset(2, 1, s), 100);
    EXPECT_EQ(ldset(2, 3, s), 4);
    EXPECT_EQ(ldset(2, 4, s), 7);
    EXPECT_EQ(ldset(1, 4, s), 5);  // the pair number of the dynamic entry
  }
  EXPECT_EQ(ldset(2, 2, 1), 2);
  EXPECT_EQ(ldset(2, 2, 3), 3);
  EXPECT_EQ(ldset(2, 2, 5), 0);
  EXPECT_EQ(ldset(2, 2, 6), 0);
  // Eq. 9: a record without SELF WT takes the W of the record before; before any, none (0).
  // The design record (idesgn 2) sets lceq9 to its last dynamic reference.
  const std::vector<std::array<i32, 22>> recs = {rec(0, 4, {{4, 2}}), rec(0, 1, {{3, 1}, {4, 2}, {7, 9}}),
                                                 rec(0, 5, {{4, 3}})};
  PAR.idesgn = 2;
  LDSTC(recs);
  LDBUILD(recs, ldset, ldeq9, n, nd);
  ASSERT_EQ(nd, 3);
  EXPECT_EQ(ldeq9(3, 1), 0);
  EXPECT_EQ(ldeq9(3, 2), 1);
  EXPECT_EQ(ldeq9(5, 2), 9);
  EXPECT_EQ(ldeq9(3, 3), 1);
  EXPECT_EQ(ldeq9(2, 3), 5);
  EXPECT_EQ(PAR.lceq9, 9);
}

// Bend pairs: flags of run pieces (bit 1 straight, 2 bend; 5..7 and 8..10 the codes at the
// straight's near ends 1 and 2).
RunPiece bend(float od = 100, float t = 3) {
  RunPiece p;
  SETBIT(p.flags, 2);
  p.od = od;
  p.th = t;
  return p;
}
RunPiece straight(i32 code, float len, float od = 100, float t = 3) {
  RunPiece p;
  SETBIT(p.flags, 1);
  SETBIT(p.flags, 5 + (code - 1) % 3);
  SETBIT(p.flags, 8 + (code - 1) % 3);
  p.od = od;
  p.th = t;
  p.fl = len;
  p.lk = {100, 200};
  return p;
}

TEST(Class1BendPairs, Cases) {
  const struct {
    const char* what;
    std::vector<RunPiece> run;
    std::size_t adjustments;
    bool w;
  } cases[] = {
      {"two bends directly joined", {bend(), bend()}, 0, false},
      {"short straight, code 2", {bend(), straight(2, 80), bend()}, 2, false},
      {"short straight, code 3", {bend(), straight(3, 80), bend()}, 2, true},
      {"short straight, code 1", {bend(), straight(1, 80), bend()}, 0, false},
      {"straight longer than the diameter", {bend(), straight(2, 120), bend()}, 0, false},
      {"straight 2% thinner", {bend(), straight(2, 80, 100, 2.94f), bend()}, 0, false},
      {"bends of other sizes", {bend(), straight(2, 80), bend(100, 4)}, 0, false},
  };
  for (const auto& c : cases) {
    std::vector<RunPiece> run = c.run;
    float c2w = 0;
    const auto a = BEND_PAIRS(run, 0, run.size(), false, c2w);
    ASSERT_EQ(a.size(), c.adjustments) << c.what;
    if (a.size() == 2) {
      EXPECT_EQ(a[0].own_piece, 1u) << c.what;
      EXPECT_EQ(a[0].point, 3) << c.what;
      EXPECT_EQ(a[1].own_piece, 3u) << c.what;
      EXPECT_EQ(a[1].point, 1) << c.what;
      EXPECT_EQ(a[0].w, c.w) << c.what;
      EXPECT_EQ(a[1].w, c.w) << c.what;
      EXPECT_NEAR(c2w, 1 + 2.3876f / 3, 1e-5) << c.what;  // wall 3 mm below 6.0198
    }
  }
  // Directly joined bends get the bits 3 (follows) and 4 (precedes).
  std::vector<RunPiece> run = {bend(), bend()};
  float c2w = 0;
  BEND_PAIRS(run, 0, 2, false, c2w);
  EXPECT_TRUE(BITCHK(run[0].flags, 3));
  EXPECT_TRUE(BITCHK(run[1].flags, 4));
  // Only the own pieces are adjusted: the neighbour's bend before the straight is not.
  run = {bend(), straight(2, 80), bend()};
  const auto a = BEND_PAIRS(run, 2, 1, false, c2w);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].own_piece, 1u);
  EXPECT_EQ(a[0].point, 1);
}

TEST_F(Class1Points, BendRecordAdjustedByTableA) {
  // The bend's record of h = 0.2, R = 3 r, then table A with C2W 1.5: C1 x 1, K1 x 1.2, B2 x 1,
  // C2 x 1.5, K2 x 1.8, C3 = max(C3 0.6, C3, 0.6), K3 x 1.7; idxq 2.
  EL.ippty = 2;
  EL.rp = 45;
  EL.r = 135;
  EL.hp = 0.2f;
  PIPE_EXTRA_T r{};
  r.idx = {29, 29};
  std::vector<float> f1(2);
  BENDI(r, users, f1);
  ADJUST_BEND_RECORD(1, false, 1.5f, 0);
  STRIDX = point(1);
  EXPECT_EQ(STRIDX.idxq, 2);
  expect_nine({0, 1.25f, 1.2f, 3.801223f, 5.701834f * 1.5f, 1.8f, 1, 0.5f, 1.7f}, "table A");
  ADJUST_BEND_RECORD(1 + 2LL * POINT_WORDS(), true, 1.5f, 0);
  STRIDX = point(3);
  EXPECT_EQ(STRIDX.idxq, 3);
  expect_nine({0, 1.25f, 1.1f, 3.801223f, 5.701834f, 1.1f, 1, 0.5f, 1.1f}, "table B");
}

TEST(Class1Section, LayoutOfTheResultsSection) {
  // nbran 2, ndesgn 3, nldsts 4, nzero 1, nclas2 2, ranging: P = 6 - 0 = 6, B = 2,
  // S = 12 + 20 + 12 + 24 = 68, R = 12 + 20 + 10 + 22 = 64, E = 24 + 96 + 26 + 17 = 163, L = 332.
  const sv1::Asme3Section a = sv1::asme3_section(2, 3, 4, 1, 2, true, 1000);
  EXPECT_EQ(a.P, 6);
  EXPECT_EQ(a.B, 2);
  EXPECT_EQ(a.S, 68);
  EXPECT_EQ(a.R, 64);
  EXPECT_EQ(a.E, 163);
  EXPECT_EQ(a.L, 332);
  EXPECT_EQ(a.lngst, 332);
  EXPECT_EQ(a.iadr3[1] + a.B + a.S, 1000 + 70);   // the first branch block
  EXPECT_EQ(a.end_part(2), 6 + 163);
  // Three load sets, two of them empty: P = 3 - 1 = 2; no Eq. 9 combination, no Class 2/3.
  const sv1::Asme3Section b = sv1::asme3_section(1, 0, 3, 2, 0, false, 1);
  EXPECT_EQ(b.P, 2);
  EXPECT_EQ(b.S, 20);
  EXPECT_EQ(b.E, 32);
}

TEST(Class1Eq9, PressureRuleAllowablesAndResultants) {
  // NB-3641: PA = 2 Sm t / (Do - 0.8 t) = 2 * 20000 * 0.5 / (10.75 - 0.4) = 1932.37 psi.
  EXPECT_NEAR(PA_NB3641(20000, 10.75f, 0.5f), 1932.37f, 0.01f);
  // Level B: 1.5 Sy = 300 below 1.8 Sm = 320: the allowable 300 on Sy; with Sy 0 1.8 Sm.
  char basis = ' ';
  float factor = 0;
  EXPECT_FLOAT_EQ(ALLOWABLE(3, 320.0f / 1.8f, 200, basis, factor), 300);
  EXPECT_EQ(basis, 'y');
  EXPECT_FLOAT_EQ(factor, 1.5f);
  EXPECT_NEAR(ALLOWABLE(3, 320.0f / 1.8f, 0, basis, factor), 320, 1e-3);
  EXPECT_EQ(basis, 'm');
  EXPECT_FLOAT_EQ(factor, 1.8f);
  EXPECT_FLOAT_EQ(ALLOWABLE(1, 130, 200, basis, factor), 195);   // design: 1.5 Sm
  // COMMOM: signed dynamic values opposite to the static ones are subtracted; magnitudes add.
  OV.istat = 3;
  EXPECT_FLOAT_EQ(COMMOM({3, 0, 0}, {-1, 0, 0}), 4);
  EXPECT_FLOAT_EQ(COMMOM({3, 0, 0}, {0, 4, 0}), 5);               // dot 0: added
  OV.istat = 0;
  EXPECT_FLOAT_EQ(COMMOM({-3, 0, 0}, {1, 0, 0}), 4);
  // LPRS: the design case unless the mechanical case has the higher pressure; a design case of 0
  // takes the mechanical case, and without one there is no pressure case.
  std::vector<LOADCASE_DATA_T> lcd(2);
  lcd[0].p = 5;
  lcd[1].p = 10;
  lcd[0].astrs = 130;
  lcd[1].astrs = 120;
  rt::Array<i32, 2> eq(6, 2);
  eq(3, 1) = 1;
  eq(4, 1) = 2;
  eq(3, 2) = 1;
  PAR = PARAMS_T{};
  PAR.icased = 1;
  EXPECT_EQ(LPRS(lcd, eq, 1), 2);
  EXPECT_EQ(LPRS(lcd, eq, 2), 1);
  PAR.icased = 0;
  EXPECT_EQ(LPRS(lcd, eq, 1), 2);
  EXPECT_EQ(LPRS(lcd, eq, 2), 0);
  // Sm: the smaller over the combination's vectors.
  EXPECT_FLOAT_EQ(SM_VALUE(lcd, eq, 1), 120);
  EXPECT_FLOAT_EQ(SM_VALUE(lcd, eq, 2), 130);
}

TEST(Class1Eq9, BendScanPositions) {
  const double deg = M_PI / 180;
  const struct { double phi; std::size_t n; double last; } cases[] = {
      {90, 19, 90},    // 0, 5, ..., 90
      {32, 7, 30},     // 30 lies within 2.5 degrees of 32
      {33, 8, 35},     // 35 lies within 2.5 degrees of 33
      {32.5, 8, 35},   // 35 lies 2.5 degrees off; in single precision just within: the scan ends there
  };
  for (const auto& c : cases) {
    const auto p = BEND_SCAN(static_cast<float>(c.phi * deg), false, 0, 0);
    ASSERT_EQ(p.size(), c.n) << c.phi;
    EXPECT_NEAR(p.back() / deg, c.last, 1e-3) << c.phi;
  }
  // Steps that pass the angle without a position near it end at the angle: a mitre of 2 joints
  // over 30 degrees with a step of 9 degrees (0, 9, 27, then 36 past 30: 30).
  const auto o = BEND_SCAN(static_cast<float>(30 * deg), true, static_cast<float>(9 * deg), 2);
  ASSERT_EQ(o.size(), 4u);
  EXPECT_NEAR(o.back() / deg, 30, 1e-3);
  // A mitre of 3 joints over 90 degrees (psi 15): 0, 15, 45, 75, 90.
  const auto m = BEND_SCAN(static_cast<float>(90 * deg), true, static_cast<float>(15 * deg), 3);
  ASSERT_EQ(m.size(), 5u);
  EXPECT_NEAR(m[2] / deg, 45, 1e-3);
  EXPECT_NEAR(m[4] / deg, 90, 1e-3);
}

}  // namespace
