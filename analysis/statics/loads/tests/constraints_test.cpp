// Constraints of every type on the small job: branch order, directions, action vectors, unit
// conversion, gaps, release bits, the results-file entries and the listing.
#include <algorithm>
#include <cmath>

#include "load_phase.hpp"

using namespace loadtest;
using statics::i32;

namespace {

binmodel::ConstraintCase cs(i32 lc, float a, float b, float c = 0) { return {lc, {a, b, c}}; }

// Input order C, B, C, B, C, B: they come out B (types R, RU, RL), then C (T, U, L).
binmodel::Model six_types() {
  binmodel::Model m = testjob::small_model();
  m.h4.isw = 1;
  m.h4.iscm = 1;
  m.h4.nlims = 4;
  // Flexibility lengths in metres, deflexions and gaps in millimetres.
  m.constraints = {testjob::units("M", "N", "MM"),
                   {constraint("C", 2, "X", {0, 0, 0}, {cs(1, 0, 2.0f), cs(2, 1e-3f, 0)}),
                    constraint("B", 1, "Z", {0, 0, 0}, {cs(1, 0.5f, 1.0f), cs(3, 0.2f, 0)}),
                    constraint("C", 3, "", {3, 4, 0}, {cs(1, 0, 0), cs(2, 0, 0), cs(3, 0, 0)}),
                    constraint("B", 4, "-Y", {0.1f, 0.0f, 0.2f}, {cs(2, 0, 0)}),
                    constraint("C", 5, "Y", {0, 0, 0}, {cs(1, 0, 5.0f, -2.0f), cs(2, 0, 3.0f, -2000.0f)}),
                    constraint("B", 6, "X", {0, 0, 0}, {})}};
  return m;
}

}  // namespace

TEST_F(LoadPhase, ConstraintsOfEveryType) {
  input(six_types());
  load();
  const i32 N = 3;
  // Sorted: B (branch 1) keeps R, RU, RL in input order, then C (branch 2): T, U, L.
  const i32 types[6] = {1, 4, 6, 2, 3, 5};
  for (i32 q = 1; q <= 6; ++q) EXPECT_EQ(L.ICOTY(q), types[q - 1]) << q;
  // Limit stops negative at their first listed case; RU and RL released in case 1 (CHECK1).
  const i32 isq[7] = {1, -1, -1, 2, 2, -2, 26000};
  for (i32 q = 1; q <= 7; ++q) EXPECT_EQ(L.ISQ(q), isq[q - 1]) << q;
  EXPECT_EQ(L.NLIMU, 2);
  EXPECT_EQ(L.DECOUPLED, 1);
  EXPECT_EQ(L.DECOUPLED_1, 2);

  // Action vectors: rotations (0, a); translations (a, G x a) at C = (1000, 1000, 0).
  // RU "-Y" with cosines (0.1, 0, 0.2): the named component becomes -1, the others stay.
  // U skew (3, 4, 0) -> (0.6, 0.8, 0): G x a = (0, 0, 1000 0.8 - 1000 0.6).
  const double vq[6][6] = {{0, 0, 0, 0, 0, 1},   {0, 0, 0, 0.1, -1, 0.2}, {0, 0, 0, 1, 0, 0},
                           {1, 0, 0, 0, 0, -1000}, {0.6, 0.8, 0, 0, 0, 200}, {0, 1, 0, 0, 0, 1000}};
  for (i32 q = 1; q <= 6; ++q)
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(L.VQ(i, q), vq[q - 1][i - 1], 1e-5) << q << " " << i;

  // Units: translations' flexibility m/N -> mm/N (x 1000), deflexions in mm (x 1);
  // rotations' flexibility deg/(N m) -> rad/(N mm): (pi/180)/1000, deflexion deg -> rad.
  auto jt = [&](i32 lc, i32 q) { return (q - 1) * N + lc; };
  const double rad = 0.017453292;
  EXPECT_NEAR(L.FKAPP(jt(1, 1)), 0.5 * rad / 1000, 1e-10);
  EXPECT_NEAR(L.DELTA(jt(1, 1)), rad, 1e-8);
  EXPECT_NEAR(L.FKAPP(jt(3, 1)), 0.2 * rad / 1000, 1e-10);
  EXPECT_FLOAT_EQ(L.DELTA(jt(1, 4)), 2.0f);
  EXPECT_FLOAT_EQ(L.FKAPP(jt(2, 4)), 1.0f);
  EXPECT_FLOAT_EQ(L.DELTA(jt(1, 6)), 0.0f);   // a limit stop's value is a gap, not a deflexion
  // Gaps by non-linear index (RU 1, RL 2, U 3, L 4): only the L stop has its own.
  auto gap = [&](int side, i32 lc, i32 j) { return L.DRURL(side, (j - 1) * N + lc); };
  EXPECT_FLOAT_EQ(gap(1, 1, 4), 5.0f);
  EXPECT_FLOAT_EQ(gap(2, 1, 4), -2.0f);
  EXPECT_FLOAT_EQ(gap(1, 2, 4), 3.0f);
  EXPECT_FLOAT_EQ(gap(2, 2, 4), -2000.0f);
  EXPECT_FLOAT_EQ(gap(1, 3, 4), 1.0e20f);     // case 3 not listed
  for (i32 j = 1; j <= 3; ++j) {
    EXPECT_FLOAT_EQ(gap(1, 2, j), 1.0e20f);
    EXPECT_FLOAT_EQ(gap(2, 2, j), -1.0e20f);
  }
  // Release rows (one word each): set bits are the cases a constraint is absent from.
  const i32 rows[6] = {2, 5, 7, 4, 0, 4};
  for (i32 q = 1; q <= 6; ++q) EXPECT_EQ(L.LWICH(q), rows[q - 1]) << q;
  EXPECT_EQ(L.LWICH(7), 0);

  // Group 9: branch number and label in sorted order.
  const i32 g9 = lay().iadr1[sv1::kConstraints];
  for (i32 q = 1; q <= 6; ++q) {
    EXPECT_EQ(word(g9 + 3 * (q - 1)), q <= 3 ? 1 : 2);
    EXPECT_EQ(label(g9 + 3 * (q - 1) + 1), q <= 3 ? "B" : "C");
  }
  // Constrained ends are no anchors; a non-linear job iterates one case at a time.
  EXPECT_EQ(S.D.NANCH, 1);
  EXPECT_EQ(S.D.NPATH, 1 - 2 + 6 + 0 - 2 - 1);
  EXPECT_EQ(S.D.NPATHMAX, 6);
  EXPECT_EQ(S.D.NITT, 100);
  EXPECT_EQ(S.D.CASEL2, 1);
  EXPECT_EQ(L.IQUL.size(), 4u);
  EXPECT_EQ(L.FV.size(), 18u);

  // Listing. First case of a named direction: 14X, label, type, 3X, direction, 32X, case,
  // E13.4 flexibility, then F11.4 deflexion and gaps (a zero deflexion alone is left out).
  const std::string lab_c = "C       ", lab_b = "B       ";
  EXPECT_TRUE(has_line(std::string(14, ' ') + lab_c + "L   " + "   " + "Y " + std::string(32, ' ') + "SUS     " +
                       "   0.0000E+00" + "     0.0000" + "     5.0000" + "    -2.0000"))
      << listing();
  // Further case of the same stop: its - gap below -1000 is not shown.
  EXPECT_TRUE(has_line(std::string(63, ' ') + "OPE     " + "   0.0000E+00" + "     0.0000" + "     3.0000"));
  // Skew direction: the cosines instead of the code.
  EXPECT_TRUE(has_line(std::string(14, ' ') + lab_c + "U   " + std::string(8, ' ') + "  0.60000  0.80000  0.00000" +
                       "  " + "SUS     " + "   0.0000E+00"));
  // Rotation in the model's units: 0.5 deg/(N m), 1 degree; then 0.2 deg/(N m) without a deflexion.
  EXPECT_TRUE(has_line(std::string(14, ' ') + lab_b + "R   " + "   " + "Z " + std::string(32, ' ') + "SUS     " +
                       "   0.5000E+00" + "     1.0000"));
  EXPECT_TRUE(has_line(std::string(63, ' ') + "EXP     " + "   0.2000E+00"));
  // The RL stop released everywhere prints no line at all.
  for (const auto& l : lines()) EXPECT_EQ(l.find(lab_b + "RL  "), std::string::npos) << l;
  EXPECT_TRUE(has_line(std::string(45, ' ') + "C O N S T R A I N T   D A T A"));
  EXPECT_TRUE(has_line(std::string(12, ' ') + "END LABEL       -TION" + std::string(28, ' ') + "REFERENCE" + "  " +
                       "(M /N   OR" + std::string(14, ' ') + "(MM OR DEG)"));
}

TEST_F(LoadPhase, ConstraintInSecondCaseOnlyDecouples) {
  binmodel::Model m = testjob::small_model();
  m.h4.isw = 1;
  m.h4.iscm = 1;
  m.h8.names = {"SUS", "OPE"};
  for (auto& b : m.branches) b.cases.resize(2);
  binmodel::UnitsRecord3 u;
  m.constraints = {u, {constraint("C", 2, "Z", {0, 0, 0}, {cs(2, 0, 0)})}};
  input(m);
  load();
  EXPECT_EQ(L.ISQ(1), -2);
  EXPECT_EQ(L.DECOUPLED, 1);
  EXPECT_EQ(L.DECOUPLED_1, 1);
  EXPECT_EQ(S.D.NITT, 999);
  EXPECT_EQ(S.D.CASEL2, 1);   // one case at a time
  EXPECT_EQ(S.D.NANCH, 1);    // the constrained end C is no anchor
}

TEST_F(LoadPhase, BadConstraintRecordsAreRefused) {
  struct Case {
    const char* what;
    binmodel::ConstraintRecord rec;
    i32 nlims;
  };
  const Case cases[] = {
      {"load case 5", constraint("C", 2, "X", {0, 0, 0}, {cs(5, 0, 0)}), 0},
      {"type 7", constraint("C", 7, "X", {0, 0, 0}, {}), 0},
      {"direction", constraint("C", 2, "W", {0, 0, 0}, {}), 0},
      // Neither an axis nor a negative one: a sign or blank before it, a sign alone, two letters.
      {"direction \"+X\"", constraint("C", 2, "+X", {0, 0, 0}, {}), 0},
      {"direction \" Y\"", constraint("C", 2, " Y", {0, 0, 0}, {}), 0},
      {"direction \"-\"", constraint("C", 2, "-", {0, 0, 0}, {}), 0},
      {"direction \"XY\"", constraint("C", 2, "XY", {0, 0, 0}, {}), 0},
      {"direction \"--Z\"", constraint("C", 2, "--Z", {0, 0, 0}, {}), 0},
      {"direction \"-W\"", constraint("C", 2, "-W", {0, 0, 0}, {}), 0},
      {"length 0", constraint("C", 2, "", {0, 0, 0}, {}), 0},
      {"more non-linear", constraint("C", 3, "X", {0, 0, 0}, {}), 0},
      // Fewer non-linear constraints than the header gives would leave entries of the
      // iteration's lists that name no constraint.
      {"the model header gives 1 non-linear constraints, the constraint group holds 0",
       constraint("C", 2, "X", {0, 0, 0}, {}), 1},
  };
  for (const auto& c : cases) {
    binmodel::Model m = testjob::small_model();
    m.h4.iscm = 1;
    m.h4.nlims = c.nlims;
    m.constraints = {binmodel::UnitsRecord3{}, {c.rec}};
    restart();
    input(m);
    try {
      load();
      ADD_FAILURE() << c.what << ": no stop";
    } catch (const statics::StopRun& e) {
      EXPECT_EQ(e.status(), statics::kStatusBadModel) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

TEST_F(LoadPhase, ConstraintsCountedButAbsentAreRefused) {
  binmodel::Model m = testjob::small_model();
  m.h4.iscm = 1;
  m.h4.nq = 1;   // no group "9" follows
  input(m);
  try {
    load();
    FAIL() << "no stop";
  } catch (const statics::StopRun& e) {
    EXPECT_EQ(e.status(), statics::kStatusBadModel);
    EXPECT_NE(std::string(e.what()).find("no constraint group"), std::string::npos) << e.what();
  }
}

// What the statics listing shows of values the input leaves blank: a limit stop whose + gap is
// the no-stop mark (1.0E20) shows a blank + column before its - gap, not asterisks of an overflow;
// a stress intensification factor not given (0 in the model file) a blank column, not 0.000, in
// the B31.3 table of eight factors an end and in the four-factor table of other codes.
TEST_F(LoadPhase, ValuesLeftBlankListBlank) {
  for (const i32 row : {47, 1}) {
    SCOPED_TRACE(row);
    if (row != 47) restart();
    binmodel::Model m = testjob::small_model();
    m.h4.isw = 1;
    m.h4.iscm = row;
    m.h4.nlims = 1;
    // User factors (code 9) on branch 1's piece: out-of-plane 1.5 and in-plane 1.2 given, the rest not.
    m.branches[0].pieces[0].ki = 9;
    m.branches[0].pieces[0].sifi = {1.5f, 1.2f, 0, 0, 0, 0, 0, 0};
    m.constraints = {testjob::units("MM", "N", "MM"),
                     {constraint("C", 5, "Y", {0, 0, 0}, {cs(1, 0, 1.0e20f, -4.0f), cs(2, 0, 3.0f, -4.0f)})}};
    if (row == 47) add_records(m, tag("S"), count(0));
    input(m);
    load();
    EXPECT_TRUE(has_line(std::string(14, ' ') + "C       " + "L   " + "   " + "Y " + std::string(32, ' ') + "SUS     " +
                         "   0.0000E+00" + "     0.0000" + std::string(11, ' ') + "    -4.0000"))
        << listing();
    EXPECT_TRUE(has_line(std::string(63, ' ') + "OPE     " + "   0.0000E+00" + "     0.0000" + "     3.0000" +
                         "    -4.0000"))
        << listing();
    const std::vector<std::string> ls = lines();
    const auto heading = std::find_if(ls.begin(), ls.end(), [](const std::string& l) {
      return l.find("STRESS INTENSIFICATION FACTORS") != std::string::npos;
    });
    ASSERT_NE(heading, ls.end()) << listing();
    const std::string given = row == 47 ? "       1.500       1.200" : "     1.500     1.200";
    int rows = 0;
    for (auto l = heading; l != ls.end() && l->find("CASE REFERENCE DATA") == std::string::npos; ++l) {
      if (l->find("1.500") == std::string::npos && l->find("0.000") == std::string::npos) continue;
      ++rows;
      EXPECT_EQ(l->find("0.000"), std::string::npos) << *l;
      EXPECT_NE(l->find(given), std::string::npos) << *l;
    }
    EXPECT_EQ(rows, 1) << listing();
  }
}
