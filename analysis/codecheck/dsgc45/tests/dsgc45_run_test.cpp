// DSGC45 run on test-built results files: stored stresses and the three ranges against hand
// values, the listing's parts, and the jobs it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../../../statics/tests/sv1dump.hpp"
#include "../../tests/job_run.hpp"
#include "../../tests/listing_columns.hpp"
#include "../../tests/sv1_fixture.hpp"
#include "codecheck/section.hpp"
#include "rt/format.hpp"

namespace {

using fixture::i32;

const std::string kProgram = std::string(TALV_BIN_DIR) + "/DSGC45";
constexpr double kD = 114.3, kT = 6.02;
constexpr i32 kEN2012 = 58, kEN2017 = 64, kB31_1_2018 = 65;

struct JobRun : codecheck_test::JobRun {
  explicit JobRun(const std::string& tag) : codecheck_test::JobRun(kProgram, "dsgc45_" + tag) {}
};

// Cases: 1 sustained, 2 thermal, 3 occasional, 4 support movement, 5 second thermal.
fixture::Job job(i32 code) {
  fixture::Job j;
  j.code = code;
  j.cases = {{120.0f}, {100.0f}, {130.0f}, {200.0f}, {100.0f}};
  fixture::Branch b;
  b.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, static_cast<float>(kD), static_cast<float>(kT), 5));
  b.pieces[0].head.kfin = 34;   // a flange at end 2: 1.2
  j.branches.push_back(b);
  return j;
}
float& m1(fixture::Job& j, int c, int axis) {
  return j.branches[0].pieces[0].forces[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(3 + axis)];
}

// The cold allowable fc (allow2) and the creep allowable (allow3) of case k, which the fixture
// leaves at 0; of every case of ncases.
void case_allowables(fixture::Built& b, i32 k, float allow2, float allow3) {
  const i32 br = b.layout.first_branch;
  fixture::putr(b.words, br + b.layout.loadcase_offset(12, 1, k), allow2);
  fixture::putr(b.words, br + b.layout.loadcase_offset(13, 1, k), allow3);
}
void allowables(fixture::Built& b, std::size_t ncases, float allow2, float allow3) {
  for (i32 k = 1; k <= static_cast<i32>(ncases); ++k) case_allowables(b, k, allow2, allow3);
}

struct Section {
  testsv1::Sv1Dump d;
  codecheck::SectionLayout s;
  Section(const std::string& path, i32 code, i32 n, bool range) : d(path) {
    const sv1::Layout L = sv1::compute_layout(d.i(1), d.main_t().counts());
    s = codecheck::section_layout(n, range, 1, d.i(L.code_pair(code) + 1));
  }
  i32 piece() const { return d.i(s.iadr3[0]) + s.leng3[2]; }
  float stress(int k, int end, int j, int word) const { return d.r(piece() + s.stress_slot(k, end, j) + word); }
};
enum { SA = 0, SP = 1, SB = 2, SC = 5, RATIO = 7 };

// Job j run with the cold allowable 140 and no creep allowable for its ncases cases (then
// `adjust` applied to the file's words), its section read with or without ranges.
Section run_job(JobRun& r, const fixture::Job& j, std::size_t ncases, bool range = false,
                const std::function<void(fixture::Built&)>& adjust = {}) {
  fixture::Built b = fixture::build(j);
  allowables(b, ncases, 140.0f, 0.0f);
  if (adjust) adjust(b);
  fixture::write_words(r.sv1(), b.words);
  const testrun::Result res = r.go();
  EXPECT_EQ(res.status, 0) << res.out;
  return Section(r.sv1(), j.code, static_cast<i32>(j.combs.size()), range);
}

TEST(Dsgc45Run, StressesRangesListingAndRerun) {
  const double Z = fixture::section_modulus(kD, kT);
  fixture::Job j = job(kEN2012);
  m1(j, 1, 2) = 5.0e6f;    // sustained 5 kN m
  m1(j, 2, 1) = 6.0e6f;    // thermal 6 kN m
  m1(j, 3, 2) = 2.0e6f;    // occasional 2 kN m
  m1(j, 4, 1) = 1.0e6f;    // support movement 1 kN m
  m1(j, 5, 1) = -2.0e6f;   // second thermal -2 kN m
  B31_TYPES::COMBINATION_T c1 = fixture::comb(1, 2, 3, 0, 1.2f);
  B31_TYPES::COMBINATION_T c2 = fixture::comb(1, 0);
  c2.supmov = 4;
  B31_TYPES::COMBINATION_T c3 = fixture::comb(1, 5);
  B31_TYPES::COMBINATION_T c4 = fixture::comb(0, 0, 3, 0, 1.2f);   // occasional without sustained case
  j.combs = {c1, c2, c3, c4};
  JobRun r("main");
  fixture::Built b = fixture::build(j);
  allowables(b, 5, 140.0f, 0.0f);
  fixture::write_words(r.sv1(), b.words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), kEN2012, 4, true);
  const double sb1 = 5.0e6 / Z, sb4 = 6.0e6 / Z, sb2 = 2.0e6 / Z;
  // Sustained against f = 120; sustained + occasional against min(f) k = 120 x 1.2.
  EXPECT_NEAR(s.stress(1, 1, 1, SC), sb1, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, RATIO), sb1 / 120, 1e-5);
  EXPECT_NEAR(s.stress(1, 1, 3, SC), sb1 + sb2, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 3, RATIO), (sb1 + sb2) / 144, 1e-5);
  // Thermal against fa = 1.25 fc + 0.25 fh = 1.25 x 140 + 0.25 x 100 = 200; with the sustained
  // stress against min(f, fh) + fa = 100 + 200.
  EXPECT_NEAR(s.stress(1, 1, 4, SC), sb4, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 4, RATIO), sb4 / 200, 1e-5);
  EXPECT_NEAR(s.stress(1, 1, 5, RATIO), (sb4 + sb1) / 300, 1e-5);
  EXPECT_EQ(s.stress(1, 1, 6, SC), 0.0f);   // no creep allowable: no creep stress
  // Support movement against its case's allowable.
  EXPECT_NEAR(s.stress(2, 1, 7, SC), 1.0e6 / Z, 1e-3);
  EXPECT_NEAR(s.stress(2, 1, 7, RATIO), 1.0e6 / Z / 200, 1e-6);
  // The occasional combination without a sustained case: the occasional case's allowable.
  EXPECT_NEAR(s.stress(4, 1, 3, RATIO), sb2 / (130 * 1.2), 1e-5);
  // Ranges: combination 1 (6 kN m) against combination 3 (-2 kN m): 8 kN m / Z over fa;
  // plus the sustained stress over fa + f.
  const i32 rg = s.piece() + s.s.range_slot(1);
  EXPECT_NEAR(s.d.r(rg + 0), 8.0e6 / Z, 1e-3);
  EXPECT_NEAR(s.d.r(rg + 1), 8.0e6 / Z / 200, 1e-5);
  EXPECT_EQ(s.d.i(rg + 7), 1);
  EXPECT_EQ(s.d.i(rg + 8), 3);
  EXPECT_NEAR(s.d.r(rg + 10), 8.0e6 / Z + sb1, 1e-3);
  EXPECT_NEAR(s.d.r(rg + 11), (8.0e6 / Z + sb1) / 320, 1e-5);
  EXPECT_EQ(s.d.r(rg + 21), 0.0f);   // no creep range
  // System maxima: category 3 (thermal) of combination 1.
  EXPECT_NEAR(s.d.r(s.s.iadr3[1] + s.s.sysmax_slot(3, 1) + 1), sb4 / 200, 1e-5);

  const std::string tl3 = r.listing();
  for (const char* text :
       {"M O M E N T S  A N D  S T R E S S E S", "SUSTAINED   ", "OCCASIONAL  ", "SUS + OCC   ", "THERMAL/ALT ",
        "SUS + TH/ALT", "SUPPORT MVMT", "THERMAL RANGE:", "(COMB   1 TO COMB   3)",
        "STRESS RANGES FOR SIGMA", "M A X I M U M", "STRESS RANGE: THERMAL/ALT",
        "S T R E S S   I N T E N S I F I C A T I O N", "  1.200   1.200"})
    EXPECT_NE(tl3.find(text), std::string::npos) << text << "\n" << tl3;
  // The heading says what the stresses are and how the ratios are taken: the units, the direct
  // stress added to the code's pressure term, the range at the hot modulus against fa with Eh/Ec;
  // the factor table's, that the occasional factors of bends are not reduced for pressure.
  for (const char* text :
       {"STRESSES IN kN/sqm = N/mm2 x 1000.", "PRESSURE STRESS P*Do/(4*tn), TO WHICH SIGMA 1 AND 2 ADD THE DIRECT STRESS |F/A|.",
        "SIGMA 3: RANGE AT THE MODULUS OF ITS CASE (Eh) AGAINST fa = U (1.25 fc + 0.25 fh) Eh/Ec.",
        "SIGMA 4 = SIGMA 1 + 3 AGAINST fh + fa.", "OCCASIONAL SIFS AT LEAST 0.75 i UNREDUCED."})
    EXPECT_NE(tl3.find(text), std::string::npos) << text << "\n" << tl3;
  // Under the banner each combination's allowables in kN/m2: fh = 120; k fh = 1.2 min (120, 130);
  // fa = 1.25 x 140 + 0.25 x 100 = 200 at equal moduli; fh + fa = min (120, 100) + 200; the support
  // movement case's 200; without a sustained case k fh = 1.2 x 130.
  for (const char* text :
       {"ALLOWABLES OF COMB  1 (kN/sqm):  fh   120000.  k fh   144000.  fa   200000. (U 1.00, Eh/Ec 1.0000)  fh + fa   "
        "300000.",
        "ALLOWABLES OF COMB  2 (kN/sqm):  fh   120000.  SUPPORT MVMT   200000.",
        "ALLOWABLES OF COMB  3 (kN/sqm):  fh   120000.  fa   200000. (U 1.00, Eh/Ec 1.0000)  fh + fa   300000.",
        "ALLOWABLES OF COMB  4 (kN/sqm):  k fh   156000."})
    EXPECT_NE(tl3.find(text), std::string::npos) << text << "\n" << tl3;

  // A second run writes over its own section.
  const i32 start = s.d.i(b.layout.code_pair(kEN2012) + 1);
  ASSERT_EQ(r.go().status, 0);
  EXPECT_EQ(testsv1::Sv1Dump(r.sv1()).i(b.layout.code_pair(kEN2012) + 1), start);
}

TEST(Dsgc45Run, LongitudinalPressureStressIsOutsideDiameterOverFourNominalWalls) {
  // EN 13480-3 12.3.2 Eq. (12.3.2-1): pc do / (4 en), en the nominal wall, whatever the corroded
  // wall; without moments or direct force the sustained stress is that term alone. Per row by
  // hand: 2 x 114.3 / (4 x 6.02) = 9.4934; 5 x 219.1 / (4 x 8.18) = 33.4810; 1.6 x 508 / (4 x
  // 9.53) = 21.3221 N/mm2.
  struct Row {
    float od, en, er, p;
    double s;
  };
  const Row rows[] = {{114.3f, 6.02f, 5.0f, 2.0f, 9.4934}, {219.1f, 8.18f, 0.0f, 5.0f, 33.4810}, {508.0f, 9.53f, 8.0f, 1.6f, 21.3221}};
  for (const i32 code : {45, kEN2012, 64}) {
    for (const Row& w : rows) {
      SCOPED_TRACE(std::to_string(code) + " " + std::to_string(w.od));
      fixture::Job j;
      j.code = code;
      j.cases = {{120.0f, w.p}};
      fixture::Branch br;
      br.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, w.od, w.en, 1));
      br.pieces[0].head.thikr = w.er;
      j.branches.push_back(br);
      j.combs = {fixture::comb(1, 0)};
      JobRun r("pressure");
      const Section s = run_job(r, j, 1);
      EXPECT_NEAR(s.stress(1, 1, 1, SP), w.s, 1e-4 * w.s);
      EXPECT_NEAR(s.stress(1, 1, 1, SC), w.s, 1e-4 * w.s);
      EXPECT_NEAR(s.stress(1, 1, 1, RATIO), w.s / 120.0, 1e-5);
      EXPECT_NE(r.listing().find("PRESSURE STRESS P*Do/(4*tn)"), std::string::npos);
    }
  }
}

TEST(Dsgc45Run, BendStationsAndTheBranchLegOfATee) {
  const double Z = fixture::section_modulus(kD, kT);
  {
    // A 47 degree bend, force Fz normal to its plane at end 1: out-of-plane moment Fz R sin a,
    // torsion Fz R (1 - cos a); sqrt(sb^2 + 4 st^2) = (Fz R / Z) sqrt(io^2 sin^2 a + (1 - cos a)^2)
    // with io = 0.75 / h^(2/3), largest at the bend's end.
    const double R = 152.4, rm = (kD - kT) / 2, h = kT * R / (rm * rm), io = 0.75 / std::pow(h, 2.0 / 3.0);
    const double phi = 47.0 * M_PI / 180.0, Fz = 1000.0;
    fixture::Job j = job(kEN2012);
    fixture::Piece& p = j.branches[0].pieces[0];
    p.head.ippty = 2;
    p.head.kfin = 1;
    p.head.at = {static_cast<float>(std::cos(phi)), static_cast<float>(std::sin(phi)), 0};
    p.head.bendr = static_cast<float>(R);
    p.forces[0] = {0, 0, static_cast<float>(Fz), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    j.combs = {fixture::comb(1, 0)};
    JobRun r("bend");
    const Section s = run_job(r, j, 5);
    const double expect = Fz * R / Z * std::sqrt(io * io * std::sin(phi) * std::sin(phi) + std::pow(1 - std::cos(phi), 2));
    EXPECT_NEAR(s.stress(1, 1, 1, SC), expect, 2e-3 * expect);
    EXPECT_NEAR(s.d.r(s.piece() + s.s.stress_slot(1, 2, 1)), phi, 1e-4);
    EXPECT_NE(r.listing().find("BEND"), std::string::npos);
  }
  {
    // Run A-T-C of 219.1 x 8.18 along X, branch leg T-D of 114.3 x 6.02 along Y with a welding
    // tee: h = 4.4 t / r, io = 0.9 / h^(2/3), ii = 0.75 io + 0.25; the leg's effective modulus
    // pi rb^2 min(t, ii tb); the listing warns that the factor needs the dimensional rules.
    fixture::Job j = fixture::tee_job(kEN2012);
    j.branches[2].pieces[0].forces[0] = {0, 0, 0, 0, 0, 1.0e6f, 0, 0, 0, 0, 0, 0};   // in-plane moment at T
    JobRun r("tee");
    fixture::Built b = fixture::build(j);
    fixture::write_words(r.sv1(), b.words);
    const testrun::Result res = r.go();
    ASSERT_EQ(res.status, 0) << res.out;
    const double T = 8.18, rr = (219.1 - 8.18) / 2;
    const double io = 0.9 / std::pow(4.4 * T / rr, 2.0 / 3.0), ii = 0.75 * io + 0.25;
    const double rb = (114.3 - 6.02) / 2, Zeff = M_PI * rb * rb * std::min(T, ii * 6.02);
    testsv1::Sv1Dump d(r.sv1());
    const sv1::Layout L = sv1::compute_layout(d.i(1), d.main_t().counts());
    const codecheck::SectionLayout sl = codecheck::section_layout(1, false, 3, d.i(L.code_pair(kEN2012) + 1));
    const i32 piece = d.i(sl.iadr3[0] + 2) + sl.leng3[2];
    EXPECT_NEAR(d.r(piece + sl.stress_slot(1, 1, 1) + SB), ii * 1.0e6 / Zeff, 1e-2);
    EXPECT_NE(r.listing().find("WARNING: Table H.3 note g states that use of this SIF is valid only if dimensional"),
              std::string::npos)
        << r.listing();
  }
}

// A combination of sustained case 1 and thermal case 2 whose case lacks an allowable its stress
// is judged against: the thermal range's fa = 1.25 fc + 0.25 fh needs the cold allowable fc
// (field 14) and the hot one (field 5). Without it the run ends 1 naming the case, the branch
// and the field, and records no section: the pair still points nowhere. Given, fa = 1.25 x 140
// + 0.25 x 100 = 200 and the run goes through.
TEST(Dsgc45Run, AnAllowableTheCheckNeedsAndLacksEndsTheRunNamingIt) {
  struct Case {
    const char* tag;
    float fc, fh2;   // cold allowable of every case, hot allowable of case 2
    const char* message;
  } cases[] = {
      {"nocold", 0.0f, 100.0f,
       "LOAD CASE CASE2 HAS NO COLD ALLOWABLE (FIELD 14 OF ITS \"5\" CARD) ON BRANCH 1, WHICH COMBINATION 1 NEEDS"},
      {"nohot", 140.0f, 0.0f,
       "LOAD CASE CASE2 HAS NO ALLOWABLE STRESS (FIELD 5 OF ITS \"5\" CARD) ON BRANCH 1, WHICH COMBINATION 1 NEEDS"},
      {"both", 140.0f, 100.0f, nullptr},
  };
  for (const Case& c : cases) {
    fixture::Job j = job(kEN2012);
    j.cases[1].astrs = c.fh2;
    m1(j, 2, 1) = 6.0e6f;
    j.combs = {fixture::comb(1, 2)};
    JobRun r(std::string("allow_") + c.tag);
    fixture::Built b = fixture::build(j);
    allowables(b, 5, c.fc, 0.0f);
    fixture::write_words(r.sv1(), b.words);
    const testrun::Result res = r.go();
    if (!c.message) {
      ASSERT_EQ(res.status, 0) << res.out;
      // 6e6 / Z = 113.90 N/mm2, listed as 113901 kN/m2, ratio 113.90 / 200 = 0.57.
      const double Z = fixture::section_modulus(kD, kT);
      ASSERT_NEAR(6.0e6 / Z, 113.901, 1e-3);
      EXPECT_NE(r.listing().find("113901.    3     113901.   0.57"), std::string::npos) << r.listing();
      continue;
    }
    EXPECT_EQ(res.status, 1) << c.tag << "\n" << res.out;
    EXPECT_NE(res.out.find(c.message), std::string::npos) << res.out;
    EXPECT_NE(r.listing().find(c.message), std::string::npos) << r.listing();
    EXPECT_EQ(testsv1::Sv1Dump(r.sv1()).i(b.layout.code_pair(kEN2012) + 1), 0) << c.tag;
  }
}

// The factor table lists the factors the stresses take, each under its heading. A bend of
// 114.3 x 6.02, R = 152.4 (r = 54.14, h = t R / r^2 = 0.31300, h^(2/3) = 0.46100): ii =
// 0.9 / h^(2/3) = 1.9523, io = 0.75 / h^(2/3) = 1.6269. Cases 1 (sustained) and 3 (occasional)
// at 1 N/mm2, E = 200 000: X = 1 + 3.25 (p / E) (r / t)^2.5 (R / r)^(2/3) = 1 + 3.25 x 5e-6 x
// 242.55 x 1.99371 = 1.0078577; multiplier 0.75.
//   sustained: 0.75 ii / X = 1.453, 0.75 io / X = 1.211;
//   occasional (the sustained-plus-occasional stress): the larger of 0.75 i and 0.75 i / X:
//   1.464, 1.220 (not the pressure-reduced 1.453, 1.211);
//   displacement (case 2, no pressure): 1.952, 1.627.
TEST(Dsgc45Run, FactorTableShowsTheFactorsTheStressesTake) {
  const double rm = (kD - kT) / 2, R = 152.4, h = kT * R / (rm * rm), hp = std::pow(h, 2.0 / 3.0);
  const double ii = 0.9 / hp, io = 0.75 / hp;
  const double X = 1 + 3.25 * (1.0 / 200000.0) * std::pow(rm / kT, 2.5) * std::pow(R / rm, 2.0 / 3.0);
  ASSERT_NEAR(ii, 1.9523, 1e-4);
  ASSERT_NEAR(X, 1.0078577, 1e-6);
  fixture::Job j = job(kEN2012);
  j.cases[0].p = 1.0f;
  j.cases[2].p = 1.0f;
  fixture::Piece& p = j.branches[0].pieces[0];
  p.head.ippty = 2;
  p.head.kfin = 1;
  p.head.at = {0, 1, 0};
  p.head.bendr = static_cast<float>(R);
  j.combs = {fixture::comb(1, 2, 3)};
  j.combs[0].sifmul = 0.75f;
  JobRun r("siftable");
  fixture::Built b = fixture::build(j);
  allowables(b, 5, 140.0f, 0.0f);
  fixture::write_words(r.sv1(), b.words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  auto f3 = [](double v) {
    char t[16];
    std::snprintf(t, sizeof t, "%.3f", v);
    return std::string(t);
  };
  const std::vector<std::string> ls = listing_columns::lines(r.listing());
  const int names = listing_columns::find_line(ls, {"I/P", "O/P", "**3)"});
  ASSERT_GT(names, 2) << r.listing();
  const int row = listing_columns::find_line(ls, {"BEND"}, names);
  ASSERT_GT(row, 0) << r.listing();
  const std::string& l = ls[static_cast<std::size_t>(row)];
  const std::vector<std::string> w = listing_columns::texts(l);
  ASSERT_EQ(w.size(), 12u) << l;
  EXPECT_EQ(std::vector<std::string>(w.begin() + 4, w.begin() + 10),
            (std::vector<std::string>{f3(0.75 * ii / X), f3(0.75 * io / X), f3(0.75 * ii), f3(0.75 * io), f3(ii), f3(io)}))
      << l;
  EXPECT_EQ(listing_columns::headings_over(l, ls[static_cast<std::size_t>(names)]),
            (std::vector<std::string>{"", "", "", "", "I/P", "O/P", "I/P", "O/P", "I/P", "O/P", "(mm**3)", "(mm**3)"}))
      << ls[static_cast<std::size_t>(names)] << "\n" << l;
  EXPECT_EQ(listing_columns::headings_over(l, ls[static_cast<std::size_t>(names - 2)]),
            (std::vector<std::string>{"BRANCH", "", "TYPE", "COMB", "SUSTAINED", "SUSTAINED", "OCCASIONAL", "OCCASIONAL",
                                      "DISPLACEMENT", "DISPLACEMENT", "SECTION", "MODULI"}))
      << ls[static_cast<std::size_t>(names - 2)] << "\n" << l;
  // The moduli name their stresses: that of the sustained and occasional ones, that of the
  // displacement ones.
  const std::vector<std::string> over = listing_columns::headings_over(l, ls[static_cast<std::size_t>(names - 1)]);
  ASSERT_EQ(over.size(), 12u);
  EXPECT_EQ(over[10], "SUST/OCC") << ls[static_cast<std::size_t>(names - 1)] << "\n" << l;
  EXPECT_EQ(over[11], "DISPLACEMENT") << ls[static_cast<std::size_t>(names - 1)] << "\n" << l;
}

// The factor table states the modulus each stress takes: beside the displacement factors the
// modulus of the thermal stresses, the nominal one before 2017 and the corroded one from 2017.
// 114.3 x 6.02 corroded to 4.02 (thin-wall section of the frame, r the mean radius):
// nominal r = 54.14, A = 2 pi r t = 2047.9, Z = 2 (t^2 + 4 r^2) A / 8 / D = 52 678;
// corroded r = 55.14, A = 1392.7, Z = 37 097 mm3.
TEST(Dsgc45Run, FactorTableListsTheModulusOfTheDisplacementStresses) {
  const auto thin_wall_z = [](double D, double t) {
    const double r = (D - t) / 2, A = 2 * M_PI * r * t;
    return 2 * (t * t + 4 * r * r) * A / 8 / D;
  };
  const double zn = thin_wall_z(kD, kT), zr = thin_wall_z(kD, 4.02);
  ASSERT_NEAR(zn, 52677.5, 1.0);
  ASSERT_NEAR(zr, 37097.0, 1.0);
  for (const i32 code : {kEN2012, 64}) {
    SCOPED_TRACE(code);
    fixture::Job j = job(code);
    j.branches[0].pieces[0].head.thikr = 4.02f;
    j.combs = {fixture::comb(1, 2)};
    JobRun r("siftable_z");
    run_job(r, j, 5);
    const std::vector<std::string> ls = listing_columns::lines(r.listing());
    const int names = listing_columns::find_line(ls, {"I/P", "O/P", "**3)"});
    ASSERT_GT(names, 0) << r.listing();
    const int row = listing_columns::find_line(ls, {"FLANGE"}, names);
    ASSERT_GT(row, 0) << r.listing();
    const std::vector<std::string> w = listing_columns::texts(ls[static_cast<std::size_t>(row)]);
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w[w.size() - 2], std::to_string(std::lround(zr)));
    EXPECT_EQ(w[w.size() - 1], std::to_string(std::lround(code == 64 ? zr : zn)));
  }
}

// EN 13480-3 (12.3.2-1) sigma1 = pc do / (4 en) + 0.75 i MA / Z has no direct stress: the check
// adds that of the end force whatever its sign, never letting a compressive force bring sigma1
// below the code's value; so does the sustained-plus-occasional stress (12.3.3-1) and the
// sustained part of the range plus sustained stress (here of the zero state against combination
// 1). 114.3 x 6.02 at p = 2 N/mm2: sp = 2 x 114.3
// / (4 x 6.02) = 9.4934; a sustained moment of 1 kN m, M / Z = 18.983; F = +-5 kN, |F| / A =
// 2.4416; an occasional moment of 0.5 kN m, 9.4917 N/mm2; a thermal moment of 2 kN m, 37.967:
//   sigma1 = 9.4934 + 2.4416 + 18.983 = 30.918 either way (not 25.99 in compression);
//   sigma2 = 30.918 + 9.4917 = 40.410; range plus sustained 37.967 + 30.918 = 68.885.
TEST(Dsgc45Run, TheSustainedStressAddsTheDirectStressWhateverItsSign) {
  const double Z = fixture::section_modulus(kD, kT), A = M_PI / 4 * (kD * kD - (kD - 2 * kT) * (kD - 2 * kT));
  const double sp = 2.0 * kD / (4 * kT), sb = 1.0e6 / Z, sa = 5000.0 / A, so = 0.5e6 / Z, st = 2.0e6 / Z;
  ASSERT_NEAR(sp, 9.4934, 1e-4);
  ASSERT_NEAR(sa, 2.4416, 1e-4);
  ASSERT_NEAR(sb, 18.983, 1e-3);
  std::vector<float> direct;
  for (const float F : {5000.0f, -5000.0f}) {
    SCOPED_TRACE(F);
    fixture::Job j = job(kEN2017);
    j.cases[0].p = 2.0f;
    fixture::Piece& p = j.branches[0].pieces[0];
    p.head.kfin = 1;
    p.forces[0] = {-F, 0, 0, 0, 0, 1.0e6f, 0, 0, 0, 0, 0, 0};   // at end 1: axial force, moment about Z
    p.forces[2][5] = 0.5e6f;
    p.forces[1][5] = 2.0e6f;
    // A second thermal combination (case 5, no loads), so that the ranges are taken.
    j.combs = {fixture::comb(1, 2, 3, 0, 1.2f), fixture::comb(1, 5)};
    JobRun r("direct");
    const Section s = run_job(r, j, 5, true);
    direct.push_back(s.stress(1, 1, 1, SA));
    EXPECT_NEAR(std::fabs(direct.back()), sa, 1e-3);
    EXPECT_NEAR(s.stress(1, 1, 1, SC), sp + sa + sb, 1e-3);
    EXPECT_NEAR(s.stress(1, 1, 3, SC), sp + sa + sb + so, 1e-3);
    const i32 rg = s.piece() + s.s.range_slot(1);
    EXPECT_NEAR(s.d.r(rg + 10), st + sp + sa + sb, 1e-3);
  }
  ASSERT_EQ(direct.size(), 2u);
  EXPECT_LT(direct[0] * direct[1], 0.0f);   // one of the forces pulls, the other presses
}

// A maximum at a bend names its station, in a column of its own under BEND ANGLE, as the results
// table lists bend stations; the ratio and the total stress stand under their headings. The 47
// degree bend of 114.3 x 6.02 with a force normal to its plane at end 1 has its largest
// sustained stress at its end station, 47 degrees.
TEST(Dsgc45Run, TheSummaryNamesTheStationOfABendMaximum) {
  const double phi = 47.0 * M_PI / 180.0;
  fixture::Job j = job(kEN2012);
  fixture::Piece& p = j.branches[0].pieces[0];
  p.head.ippty = 2;
  p.head.kfin = 1;
  p.head.at = {static_cast<float>(std::cos(phi)), static_cast<float>(std::sin(phi)), 0};
  p.head.bendr = 152.4f;
  p.forces[0] = {0, 0, 1000.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  j.combs = {fixture::comb(1, 0)};
  JobRun r("bendmax");
  run_job(r, j, 5);
  const std::vector<std::string> ls = listing_columns::lines(r.listing());
  const int head = listing_columns::find_line(ls, {"NUMBER", "RATIO", "STRESS (kN/sqm)", "ANGLE"});
  ASSERT_GT(head, 1) << r.listing();
  const int row = listing_columns::find_line(ls, {"SUSTAINED"}, head);
  ASSERT_GT(row, 0) << r.listing();
  const std::string& l = ls[static_cast<std::size_t>(row)];
  const std::vector<std::string> w = listing_columns::texts(l);
  ASSERT_EQ(w.size(), 7u) << l;
  EXPECT_EQ(w.back(), "47.") << l;
  EXPECT_EQ(listing_columns::headings_over(l, ls[static_cast<std::size_t>(head - 1)]),
            (std::vector<std::string>{"BRANCH", "POINT", "COMBINATION", "ANALYSIS", "STRESS", "TOTAL", "BEND"}))
      << ls[static_cast<std::size_t>(head - 1)] << "\n" << l;
  EXPECT_EQ(listing_columns::headings_over(l, ls[static_cast<std::size_t>(head)]),
            (std::vector<std::string>{"NUMBER", "", "NUMBER", "", "RATIO", "STRESS", "ANGLE"}))
      << ls[static_cast<std::size_t>(head)] << "\n" << l;
  // The results table lists that station for the combination.
  EXPECT_NE(listing_columns::find_line(ls, {"BEND", "47.", "1 SUSTAINED"}), -1) << r.listing();
}

// The allowables of every check a combination makes, in each unit system's listing units (psi;
// kN/m2 = N/mm2 x 1000; kg/m2 = kg/mm2 x 1e6), a line wrapped where it would pass column 132.
// Cases 1 sustained f = 120, 2 thermal f = 100 with fcr = 90, 3 occasional f = 130, 4 support
// movement 200; fc = 140. Combination 1 (1, 2, 3, k = 1.2): fh = 120; k fh = 1.2 x 120 = 144;
// fa = 1.25 x 140 + 0.25 min (100, 140, 90) = 197.5; fh + fa = min (120, min (100, 90)) + 197.5 =
// 287.5; fcr = 90. Combination 2: the support movement case alone, 200.
TEST(Dsgc45Run, TheAllowablesOfEveryCheckInListingUnits) {
  struct Units {
    i32 iuno;
    const char* unit;
    double factor;
  } units[] = {{1, "(psi)", 1.0}, {2, "(kN/sqm)", 1000.0}, {3, "(kg/sqm)", 1.0e6}};
  for (const Units& u : units) {
    SCOPED_TRACE(u.iuno);
    fixture::Job j = job(kEN2017);
    j.iuno = u.iuno;
    j.cases[3].astrs = 200.0f;
    B31_TYPES::COMBINATION_T c2;
    c2.supmov = 4;
    j.combs = {fixture::comb(1, 2, 3, 0, 1.2f), c2};
    JobRun r("units");
    run_job(r, j, 5, false, [](fixture::Built& b) { case_allowables(b, 2, 140.0f, 90.0f); });
    const auto v = [&](double x) { return rt::edit_f(x * u.factor, 10, 0); };
    const std::string lead = std::string(15, ' ') + "ALLOWABLES OF COMB  1 " + u.unit + ":";
    const std::string first = lead + "  fh" + v(120) + "  k fh" + v(144) + "  fa" + v(197.5) +
                              " (U 1.00, Eh/Ec 1.0000)  fh + fa" + v(287.5);
    const std::string second = std::string(lead.size(), ' ') + "  fcr" + v(90);
    const std::string tl3 = r.listing();
    EXPECT_NE(tl3.find(first + "\n" + second + "\n"), std::string::npos) << first << "\n" << second << "\n" << tl3;
    EXPECT_NE(tl3.find("ALLOWABLES OF COMB  2 " + std::string(u.unit) + ":  SUPPORT MVMT" + v(200) + "\n"), std::string::npos)
        << tl3;
    for (const std::string& l : listing_columns::lines(tl3)) EXPECT_LE(l.size(), 133u) << l;
  }
}

TEST(Dsgc45Run, RefusesOtherCodesAndJobsWithoutCombinations) {
  {
    fixture::Job j = job(kB31_1_2018);
    j.combs = {fixture::comb(1, 2)};
    JobRun r("other");
    const fixture::Built b = fixture::build(j);
    fixture::write_words(r.sv1(), b.words);
    const testrun::Result res = r.go();
    EXPECT_NE(res.status, 0);
    EXPECT_NE(res.out.find("does not recognise the design code"), std::string::npos) << res.out;
    EXPECT_EQ(testsv1::Sv1Dump(r.sv1()).i(b.layout.code_pair(kB31_1_2018) + 1), 0);
  }
  {
    fixture::Job j = job(kEN2012);
    j.block = false;
    JobRun r("nocomb");
    fixture::write_words(r.sv1(), fixture::build(j).words);
    EXPECT_EQ(r.go().status, 1);
    EXPECT_NE(r.listing().find("ERROR:-NO COMBINATIONS SPECIFIED FOR THE BS EN13480 2012 CODE"), std::string::npos)
        << r.listing();
  }
}

}  // namespace
