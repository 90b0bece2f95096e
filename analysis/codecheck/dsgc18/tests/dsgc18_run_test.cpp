// DSGC18 run on test-built results files: stored stresses and ranges against hand values, the
// listing's parts, the 1980 edition, and the jobs it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "../../../statics/tests/sv1dump.hpp"
#include "../../tests/job_run.hpp"
#include "../../tests/listing_columns.hpp"
#include "../../tests/sv1_fixture.hpp"
#include "codecheck/dynfile.hpp"
#include "codecheck/section.hpp"

namespace {

using fixture::i32;

const std::string kProgram = std::string(TALV_BIN_DIR) + "/DSGC18";
constexpr double kD = 114.3, kT = 6.02;
constexpr i32 kB31_1_2018 = 65, kB31_1_1980 = 12, kB31_3_2018 = 66;

struct JobRun : codecheck_test::JobRun {
  explicit JobRun(const std::string& tag) : codecheck_test::JobRun(kProgram, "dsgc18_" + tag) {}
};

// One straight piece along X; case 1 sustained, 2 and 3 thermal, 4 support movement.
fixture::Job job(i32 code) {
  fixture::Job j;
  j.code = code;
  j.cases = {{137.9f}, {206.85f}, {206.85f}, {300.0f}};
  fixture::Branch b;
  b.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, static_cast<float>(kD), static_cast<float>(kT), 4));
  j.branches.push_back(b);
  return j;
}
float& m1(fixture::Job& j, int c, int axis) {
  return j.branches[0].pieces[0].forces[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(3 + axis)];
}

struct Section {
  testsv1::Sv1Dump d;
  i32 start = 0;
  codecheck::SectionLayout s;
  Section(const std::string& path, i32 code, i32 n, bool range) : d(path) {
    const sv1::Layout L = sv1::compute_layout(d.i(1), d.main_t().counts());
    start = d.i(L.code_pair(code) + 1);
    s = codecheck::section_layout(n, range, 1, start);
  }
  i32 piece() const { return d.i(s.iadr3[0]) + s.leng3[2]; }
  float stress(int k, int end, int j, int word) const { return d.r(piece() + s.stress_slot(k, end, j) + word); }
};
enum { SC = 5, RATIO = 7 };

// A factor as the table prints it (F9.3).
std::string rt_f93(double v) {
  char b[16];
  std::snprintf(b, sizeof b, "%9.3f", v);
  return b;
}

TEST(Dsgc18Run, StressesRangeSupportMovementAndListing) {
  const double Z = fixture::section_modulus(kD, kT);
  fixture::Job j = job(kB31_1_2018);
  // End 1 a butt weld with mismatch data S1 = 0.25, S2 = 0.2: t = 6.02 >= t0, delta = 1.505
  // <= d0, S2 >= 0.13: i = 0.9 + 2.7 x 0.2 = 1.44, 0.75 i = 1.08.
  j.branches[0].pieces[0].head.kin = 36;
  j.branches[0].pieces[0].head.sifin.io = 0.25f;
  j.branches[0].pieces[0].head.sifin.ii = 0.2f;
  m1(j, 1, 1) = 3.0e6f;    // sustained 3 kN m about Y
  m1(j, 1, 2) = 4.0e6f;    //   and 4 kN m about Z: resultant 5 kN m
  m1(j, 2, 2) = 6.0e6f;    // thermal 1
  m1(j, 3, 2) = -2.0e6f;   // thermal 2
  m1(j, 4, 1) = 1.0e6f;    // support movement
  j.combs = {fixture::comb(1, 2), fixture::comb(1, 3)};
  B31_TYPES::COMBINATION_T smc = fixture::comb(0, 0);
  smc.supmov = 4;
  j.combs.push_back(smc);
  JobRun r("main");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), kB31_1_2018, 3, true);
  const double i = 1.44, i75 = 1.08;
  const double SL = 5.0e6 * i75 / Z;
  EXPECT_NEAR(s.stress(1, 1, 1, SC), SL, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, RATIO), SL / 137.9, 1e-5);
  // Displacement: i MC / Z against SA + f (Sh - SL).
  const double SE = 6.0e6 * i / Z;
  EXPECT_NEAR(s.stress(1, 1, 3, SC), SE, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 3, RATIO), SE / (206.85 + (137.9 - SL)), 1e-5);
  EXPECT_NEAR(s.stress(3, 1, 6, SC), 1.0e6 * i / Z, 1e-3);
  EXPECT_NEAR(s.stress(3, 1, 6, RATIO), 1.0e6 * i / Z / 300.0, 1e-6);
  // Factors stored with the end: position code, i, 0.75 i.
  EXPECT_NEAR(s.d.r(s.piece() + s.s.sif_slot(1) + 1), i, 1e-5);
  EXPECT_NEAR(s.d.r(s.piece() + s.s.sif_slot(1) + 2), i75, 1e-5);
  // Range: thermal 1 against thermal 2, 8 kN m, i = 1.44, allowable with the credit of both.
  const i32 rg = s.piece() + s.s.range_slot(1);
  const double SR = 8.0e6 * i / Z, ASR = 206.85 + (137.9 - SL);
  EXPECT_NEAR(s.d.r(rg + 0), SR, 1e-3);
  EXPECT_NEAR(s.d.r(rg + 1), SR / ASR, 1e-5);
  EXPECT_EQ(s.d.i(rg + 5), 2);
  EXPECT_EQ(s.d.i(rg + 6), 3);
  EXPECT_EQ(s.d.i(rg + 7), 1);
  EXPECT_EQ(s.d.i(rg + 8), 2);
  // The single branch maximum category holds the highest ratio of all stresses.
  const double r3 = SE / (206.85 + (137.9 - SL));
  EXPECT_NEAR(s.d.r(s.d.i(s.s.iadr3[0]) + s.s.branchmax_slot(1, 1) + 1), std::max(SL / 137.9, r3), 1e-5);

  const std::string tl3 = r.listing();
  for (const char* text : {"M O M E N T S  A N D  S T R E S S E S", "S U S T A I N E D", "SUPPORT MOVEMENT:",
                           "THERMAL STRESS RANGE: CASE2   ( 1)  CASE3   ( 2)",
                           "THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR COMBINATION NO.   1",
                           "S T R E S S   I N T E N S I F I C A T I O N", "B   E   N   D   S"})
    EXPECT_NE(tl3.find(text), std::string::npos) << text << "\n" << tl3;
  // Under the branch's banner the allowables each combination's ratios are taken against, in
  // kN/sqm: Sh = 137.9 N/mm2 of the sustained case, SA = 206.85 of the thermal case with the
  // credit f (Sh - SL), f = 1; the support movement case's 300.
  for (const char* text : {"ALLOWABLES OF COMB  1:  Sh   137900.  SA + f (Sh - SL): SA   206850., f 1.00",
                           "ALLOWABLES OF COMB  2:  Sh   137900.  SA + f (Sh - SL): SA   206850., f 1.00",
                           "ALLOWABLES OF COMB  3:  SUPPORT MOVEMENT   300000."})
    EXPECT_NE(tl3.find(text), std::string::npos) << text << "\n" << tl3;
  // The factor line of the butt weld: 1.440 and 1.080.
  EXPECT_NE(tl3.find("   1.440   1.080"), std::string::npos) << tl3;
}

// A combination that names a support movement case beside its sustained, occasional and thermal
// cases (the card S,SUS,SEIS,EXP,1.15,0.8,,,MOV): each end lists the combination's sustained,
// occasional and displacement groups, then its movement line, and the summary names the ratio and
// the stress of its maximum. i = 1 at the plain ends, 0.75 i raised to 1; no pressure. At end 1
// (point 0): MA = 5 kN m, MB = 3 kN m, MC = 1 kN m, the movement 2 kN m; Z = pi (D^4 - d^4) /
// (32 D). SL = MA / Z against Sh = 137.9; (MA + MB) / Z against k Sh = 1.15 x 137.9 = 158.585;
// MC / Z against SA + f (Sh - SL) = 206.85 + 0.8 (137.9 - SL); the movement 2 kN m / Z against 300.
TEST(Dsgc18Run, ACombinationWithAMovementCaseListsItsSustainedAndOccasionalRows) {
  const double Z = fixture::section_modulus(kD, kT);
  fixture::Job j = job(kB31_1_2018);
  j.cases[1].astrs = 137.9f;   // case 2 occasional
  m1(j, 1, 2) = 5.0e6f;
  m1(j, 2, 2) = 3.0e6f;
  m1(j, 3, 2) = 1.0e6f;
  m1(j, 4, 1) = 2.0e6f;
  B31_TYPES::COMBINATION_T c = fixture::comb(1, 3, 2, 0, 1.15f);
  c.f = 0.8f;
  c.supmov = 4;
  j.combs = {c};
  JobRun r("movement_rows");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  const double SL = 5.0e6 / Z, SO = 8.0e6 / Z, SE = 1.0e6 / Z, SM = 2.0e6 / Z;
  const double rl = SL / 137.9, ro = SO / (1.15 * 137.9), re = SE / (206.85 + 0.8 * (137.9 - SL)), rm = SM / 300.0;
  ASSERT_GT(ro, std::max({rl, re, rm}));
  // A group as the listing prints it: moment (N m) and stress (kN/sqm) F10.0, flag, ratio F5.2;
  // the occasional group's moment is MB, its stress (MA + MB) / Z.
  const auto group = [](double m, double st, double ratio) {
    char b[40];
    std::snprintf(b, sizeof b, "%9.0f.%9.0f.  %5.2f", m / 1000, st * 1000, ratio);
    return std::string(b);
  };
  const std::vector<std::string> ls = listing_columns::lines(r.listing());
  const int rows = listing_columns::find_line(ls, {"   1  0 STRAIGHT"});
  ASSERT_GT(rows, 0) << r.listing();
  EXPECT_EQ(ls[static_cast<std::size_t>(rows)],
            "   1  0 STRAIGHT  INITIAL       1" + group(5.0e6, SL, rl) + group(3.0e6, SO, ro) + group(1.0e6, SE, re));
  EXPECT_EQ(ls[static_cast<std::size_t>(rows + 1)], std::string(32, ' ') + "1     SUPPORT MOVEMENT:     " +
                                                        std::string(27, ' ') + group(2.0e6, SM, rm));
  // The unit line: each group's moment and stress units end where its values end.
  const int units = listing_columns::find_line(ls, {" NO. PT.   TYPE  POSITION   NO."});
  ASSERT_GT(units, 0);
  const std::string& u = ls[static_cast<std::size_t>(units)];
  for (const auto& w : listing_columns::words(ls[static_cast<std::size_t>(rows)]))
    if (w.first > 33 && w.text.back() == '.') {
      const auto over = listing_columns::over(u, w);
      EXPECT_TRUE(over == "(N m)" || over == "(kN/sqm)") << w.text << " at " << w.last << "\n" << u;
    }
  EXPECT_EQ(u.substr(38, 5), "(N m)");
  EXPECT_EQ(u.substr(45, 8), "(kN/sqm)");
  // The summary: the maximum of the combination is the occasional stress at point 0.
  char summary[200];
  std::snprintf(summary, sizeof summary,
                "    THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR COMBINATION NO.   1 IS %9.0f. IN BRANCH    1 "
                "AT POINT    0\n%sSTRESS RATIO %6.3f OF THE OCCASIONAL STRESS (SUST + OCC) AGAINST k Sh\n",
                SO * 1000, std::string(50, ' ').c_str(), ro);
  EXPECT_NE(r.listing().find(summary), std::string::npos) << summary << "\n" << r.listing();
}

TEST(Dsgc18Run, LongitudinalPressureStressIsOutsideDiameterOverFourNominalWalls) {
  // B31.1 104.8.1 Eqs. (15) and (16): P Do / (4 tn) with the nominal wall, whatever the reduced
  // wall, in the sustained and the occasional stress (no moments here, so each stress is that
  // term alone). Inch units, psi. The first row is 8 in schedule 80 at 1200 psi:
  // 1200 x 8.625 / (4 x 0.5) = 5175 psi (the exact form P d^2 / (D^2 - d^2) gives 4293).
  struct Row {
    float od, tn, tr, p_sus, p_occ;
    double s_sus, s_occ;   // by hand
  };
  const Row rows[] = {
      {8.625f, 0.5f, 0.4f, 1200.0f, 1500.0f, 5175.0, 6468.75},          // 1500 x 8.625 / 2
      {4.5f, 0.237f, 0.0f, 600.0f, 750.0f, 2848.101, 3560.127},        // 600 x 4.5 / 0.948
      {2.375f, 0.154f, 0.1f, 2000.0f, 2000.0f, 7711.039, 7711.039},    // 2000 x 2.375 / 0.616
      {24.0f, 0.375f, 0.3f, 150.0f, 300.0f, 2400.0, 4800.0},           // 150 x 24 / 1.5
  };
  for (const i32 code : {kB31_1_2018, kB31_1_1980}) {
    for (const Row& w : rows) {
      SCOPED_TRACE(std::to_string(code) + " " + std::to_string(w.od));
      fixture::Job j;
      j.code = code;
      j.iuno = 1;
      j.cases = {{15000.0f, w.p_sus}, {16000.0f, w.p_occ}};
      fixture::Branch b;
      b.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, w.od, w.tn, 2, 100.0f));
      b.pieces[0].head.thikr = w.tr;
      j.branches.push_back(b);
      j.combs = {fixture::comb(1, 0, 2, 0, 1.2f)};
      JobRun r("pressure");
      fixture::write_words(r.sv1(), fixture::build(j).words);
      const testrun::Result res = r.go();
      ASSERT_EQ(res.status, 0) << res.out;
      Section s(r.sv1(), code, 1, false);
      for (int end = 1; end <= 2; ++end) {
        EXPECT_NEAR(s.stress(1, end, 1, SC), w.s_sus, 1e-3 * w.s_sus);
        EXPECT_NEAR(s.stress(1, end, 1, RATIO), w.s_sus / 15000.0, 1e-5);
        EXPECT_NEAR(s.stress(1, end, 2, SC), w.s_occ, 1e-3 * w.s_occ);
        EXPECT_NEAR(s.stress(1, end, 2, RATIO), w.s_occ / (1.2 * 16000.0), 1e-5);
      }
      EXPECT_NE(r.listing().find("SUSTAINED AND OCCASIONAL PRESSURE STRESS P*Do/(4*tn)"), std::string::npos);
      EXPECT_NE(r.listing().find("ALLOWABLES OF COMB  1:  Sh    15000.  k Sh    19200."), std::string::npos)
          << r.listing();
    }
  }
}

// A results file whose thermal case lacks its allowable (SA, field 5), which combination 1 (case 1
// sustained, case 2 thermal) judges its expansion stress by: every B31-family check ends the run
// (exit 1) naming the case, the field, the branch and the combination, and records no section,
// instead of a ratio to 0 (or, in B31.1, to the sustained credit alone).
TEST(Dsgc18Run, EveryB31CheckRefusesARatioToAnAllowableNotGiven) {
  const std::string message =
      "LOAD CASE CASE2 HAS NO ALLOWABLE STRESS (FIELD 5 OF ITS \"5\" CARD) ON BRANCH 1, WHICH COMBINATION 1 NEEDS";
  const struct {
    const char* program;
    i32 code;
  } checks[] = {{"DSGC18", kB31_1_2018}, {"DSGC13", kB31_3_2018}, {"DSGC14", 14}, {"DSGC06", 6}};
  for (const auto& c : checks) {
    SCOPED_TRACE(c.program);
    fixture::Job j = job(c.code);
    j.cases[1].astrs = 0.0f;
    m1(j, 2, 2) = 6.0e6f;
    j.combs = {fixture::comb(1, 2)};
    codecheck_test::JobRun r(std::string(TALV_BIN_DIR) + "/" + c.program, std::string("noallow_") + c.program);
    const fixture::Built b = fixture::build(j);
    fixture::write_words(r.sv1(), b.words);
    const testrun::Result res = r.go();
    EXPECT_EQ(res.status, 1) << res.out;
    EXPECT_NE(res.out.find(message), std::string::npos) << res.out;
    EXPECT_EQ(testsv1::Sv1Dump(r.sv1()).i(b.layout.code_pair(c.code) + 1), 0);
  }
}

// A tee whose run pipes' ends at it carry no marker: they take the default tee type (an
// unreinforced fabricated tee), and the factor table says so under each such end's line, as the
// B31.3 table does; the branch leg's welding tee is its own.
TEST(Dsgc18Run, FactorTableNamesTheEndsDefaultedToATee) {
  JobRun r("defaulted_tee");
  fixture::write_words(r.sv1(), fixture::build(fixture::tee_job(kB31_1_2018)).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  const std::string tl3 = r.listing();
  for (const char* text : {"WARNING:-END T        OF BRANCH    1 HAS BEEN DEFAULTED TO THAT OF AN UNREINFORCED FABRICATED TEE",
                           "WARNING:-END T        OF BRANCH    2 HAS BEEN DEFAULTED TO THAT OF AN UNREINFORCED FABRICATED TEE"})
    EXPECT_NE(tl3.find(text), std::string::npos) << text << "\n" << tl3;
  EXPECT_EQ(tl3.find("OF BRANCH    3 HAS BEEN DEFAULTED"), std::string::npos) << tl3;
}

// Section moduli in inch units keep three decimals in the factor tables (they printed "25."):
// 8.625 x 0.5 in, thin-wall section r = 4.0625, A = 2 pi r t = 12.763, I = (t^2 + 4 r^2) A / 8 =
// 105.72, Z = 2 I / D = 24.514 in3. An end with a butt weld (marker 36) gets its line in B31.1's
// table and in B31.3's.
TEST(Dsgc18Run, ModuliInInchesKeepTheirDecimals) {
  const double r = (8.625 - 0.5) / 2, A = 2 * M_PI * r * 0.5, I = (0.25 + 4 * r * r) * A / 8;
  ASSERT_NEAR(2 * I / 8.625, 24.514, 5e-4);
  for (const auto& [program, code] : {std::pair{"DSGC18", kB31_1_2018}, std::pair{"DSGC13", kB31_3_2018}}) {
    SCOPED_TRACE(program);
    fixture::Job j;
    j.code = code;
    j.iuno = 1;
    j.cases = {{15000.0f}, {20000.0f}};
    fixture::Branch b;
    b.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, 8.625f, 0.5f, 2, 100.0f));
    b.pieces[0].head.kin = 36;
    b.pieces[0].head.sifin.io = -1.0f;   // no mismatch data: 1.9 in B31.1
    j.branches.push_back(b);
    j.combs = {fixture::comb(1, 2)};
    codecheck_test::JobRun run(std::string(TALV_BIN_DIR) + "/" + program, std::string("inch_") + program);
    fixture::write_words(run.sv1(), fixture::build(j).words);
    const testrun::Result res = run.go();
    ASSERT_EQ(res.status, 0) << res.out;
    EXPECT_NE(run.listing().find("24.514"), std::string::npos) << run.listing();
    EXPECT_EQ(run.listing().find(" 25. "), std::string::npos) << run.listing();
  }
}

TEST(Dsgc18Run, BendGovernedAtItsEndWithFactorTable) {
  // A 47 degree bend of radius R = 152.4 with a force Fz normal to its plane at end 1: at the
  // station alpha the resultant moment is Fz R 2 sin(alpha / 2), largest at the bend's end.
  // i = 0.9 / h^(2/3) with h = t R / r^2; the sustained stress takes 0.75 i.
  const double Z = fixture::section_modulus(kD, kT);
  const double R = 152.4, rm = (kD - kT) / 2, h = kT * R / (rm * rm), i = 0.9 / std::pow(h, 2.0 / 3.0);
  const double phi = 47.0 * M_PI / 180.0, Fz = 1000.0;
  fixture::Job j = job(kB31_1_2018);
  fixture::Piece& p = j.branches[0].pieces[0];
  p.head.ippty = 2;
  p.head.at = {static_cast<float>(std::cos(phi)), static_cast<float>(std::sin(phi)), 0};
  p.head.bendr = static_cast<float>(R);
  p.forces[0] = {0, 0, static_cast<float>(Fz), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  j.combs = {fixture::comb(1, 0)};
  JobRun r("bend");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), kB31_1_2018, 1, false);
  const double expect = 0.75 * i * Fz * R * 2 * std::sin(phi / 2) / Z;
  EXPECT_NEAR(s.stress(1, 1, 1, SC), expect, 2e-3 * expect);
  EXPECT_NEAR(s.d.r(s.piece() + s.s.stress_slot(1, 2, 1)), phi, 1e-4);   // governing station
  EXPECT_NEAR(s.d.r(s.piece() + s.s.sif_slot(1) + 1), i, 1e-4);
  // The bend's line of the factor table: sustained 0.75 i under the sustained 0.75*I, the
  // modulus Z under SUST & OCC.
  EXPECT_NE(r.listing().find(rt_f93(0.75 * i)), std::string::npos) << r.listing();
  const std::vector<std::string> ls = listing_columns::lines(r.listing());
  const int names = listing_columns::find_line(ls, {"0.75*I", "(mm**3)"});
  ASSERT_GT(names, 2) << r.listing();
  const int row = listing_columns::find_line(ls, {"BEND"}, names);
  ASSERT_GT(row, 0);
  const std::string& l = ls[static_cast<std::size_t>(row)];
  char z[16];
  std::snprintf(z, sizeof z, "%.0f.", Z);
  EXPECT_EQ(listing_columns::texts(l), (std::vector<std::string>{"1", "1", "BEND", "1", rt_f93(0.75 * i).substr(4), z}))
      << l;
  EXPECT_EQ(listing_columns::headings_over(l, ls[static_cast<std::size_t>(names)]),
            (std::vector<std::string>{"", "", "", "", "0.75*I", "(mm**3)"}))
      << ls[static_cast<std::size_t>(names)] << "\n" << l;
  EXPECT_EQ(listing_columns::headings_over(l, ls[static_cast<std::size_t>(names - 2)]),
            (std::vector<std::string>{"BRANCH", "", "TYPE", "COMB", "SUSTAINED", "SECTION"}))
      << ls[static_cast<std::size_t>(names - 2)] << "\n" << l;
}

TEST(Dsgc18Run, DynamicOccasionalCaseAloneAndAPieceTypeMismatch) {
  // Sustained 60 Z and a dynamic occasional moment of 30 Z (four values a point, N m in the
  // file): (MA + MB) 0.75 i / Z = 90 against kst times the sustained case's allowable.
  const double Z = fixture::section_modulus(kD, kT);
  for (const int dyn_type : {1, 2}) {
    fixture::Job j = job(kB31_1_2018);
    m1(j, 1, 2) = static_cast<float>(60.0 * Z);
    j.combs = {fixture::comb(1, 0, 0, 7)};
    j.isdy = 2;
    j.ndcomb = 1;
    JobRun r("dyn" + std::to_string(dyn_type));
    fixture::write_words(r.sv1(), fixture::build(j).words);
    codecheck::DynFile dyn;
    dyn.icue = 1;
    dyn.cases = {7};
    codecheck::DynPiece p;
    p.type = dyn_type;
    p.points = {{0, 0, 0, static_cast<float>(30.0 * Z / 1000.0)}, {0, 0, 0, 0}};
    dyn.branches = {{1, {p}}};
    codecheck::write_dyn_file(r.job + ".DYN", dyn);
    const testrun::Result res = r.go();
    ASSERT_EQ(res.status, 0) << res.out;
    Section s(r.sv1(), kB31_1_2018, 1, false);
    if (dyn_type == 1) {
      EXPECT_NEAR(s.stress(1, 1, 2, SC), 90.0, 1e-2);
      EXPECT_NEAR(s.stress(1, 1, 2, RATIO), 90.0 / (1.33 * 137.9), 1e-5);
    } else {
      // The dynamics describe another piece type: its loads are ignored, with a warning.
      EXPECT_NEAR(s.stress(1, 1, 2, SC), 60.0, 1e-2);
      EXPECT_NE(r.listing().find("WARNING - BRANCH     1 PIPE TYPES DIFFER - DYNAMICS =     2 STATICS =     1"),
                std::string::npos)
          << r.listing();
    }
  }
}

TEST(Dsgc18Run, Edition1980HasNoRangesAndListsStoredFactors) {
  fixture::Job j = job(kB31_1_1980);
  m1(j, 2, 2) = 6.0e6f;
  m1(j, 3, 2) = -2.0e6f;
  j.combs = {fixture::comb(1, 2), fixture::comb(1, 3)};
  JobRun r("e1980");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  const std::string tl3 = r.listing();
  EXPECT_EQ(tl3.find("THERMAL STRESS RANGE"), std::string::npos);
  EXPECT_NE(tl3.find("FLEXIBILITY"), std::string::npos) << tl3;
  Section s(r.sv1(), kB31_1_1980, 2, false);
  EXPECT_EQ(s.s.lngst, 160 * 2 + 8);
}

TEST(Dsgc18Run, RefusesOtherCodesAndJobsWithoutCombinations) {
  {
    // A B31.3 job: message, non-zero exit, file untouched.
    fixture::Job j = job(kB31_3_2018);
    j.combs = {fixture::comb(1, 2)};
    JobRun r("other");
    const fixture::Built b = fixture::build(j);
    fixture::write_words(r.sv1(), b.words);
    const testrun::Result res = r.go();
    EXPECT_NE(res.status, 0);
    EXPECT_NE(res.out.find("does not recognise the design code"), std::string::npos) << res.out;
    EXPECT_EQ(testsv1::Sv1Dump(r.sv1()).i(b.layout.code_pair(kB31_3_2018) + 1), 0);
  }
  {
    // A B31.1 job refused by the B31.3 program.
    fixture::Job j = job(kB31_1_2018);
    j.combs = {fixture::comb(1, 2)};
    JobRun r("other13");
    fixture::write_words(r.sv1(), fixture::build(j).words);
    EXPECT_NE(r.go(std::string(TALV_BIN_DIR) + "/DSGC13").status, 0);
  }
  {
    fixture::Job j = job(kB31_1_2018);
    j.block = false;
    JobRun r("nocomb");
    fixture::write_words(r.sv1(), fixture::build(j).words);
    EXPECT_EQ(r.go().status, 1);
    EXPECT_NE(r.listing().find("ERROR:-NO COMBINATIONS SPECIFIED FOR THE ASME B31.1 2018 CODE"), std::string::npos)
        << r.listing();
  }
}

}  // namespace
