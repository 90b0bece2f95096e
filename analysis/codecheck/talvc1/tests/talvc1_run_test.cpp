// TALVC1 run on test-built results files of classical jobs: stored stresses against hand
// calculations, placement of the section on first and second runs, the listing, and the fault
// cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "../../tests/job_run.hpp"
#include "../../../statics/tests/sv1dump.hpp"
#include "../../tests/sv1_fixture.hpp"
#include "codecheck/section.hpp"

namespace {

using fixture::i32;

const std::string kProgram = std::string(TALV_BIN_DIR) + "/TALVC1";
constexpr i32 kClassical = 4;   // the CLASSICAL row of the design-code table
constexpr double kD = 114.3, kT = 6.02, kR = 152.4;

struct JobRun : codecheck_test::JobRun {
  explicit JobRun(const std::string& tag) : codecheck_test::JobRun(kProgram, "talvc1_" + tag) {}
};

// The classical section as stored: n = number of load cases, no ranging.
struct StoredSection {
  testsv1::Sv1Dump d;
  sv1::Layout L;
  codecheck::SectionLayout s;
  StoredSection(const std::string& path, i32 n) : d(path) {
    L = sv1::compute_layout(d.i(1), d.main_t().counts());
    s = codecheck::section_layout(n, false, 1, d.i(L.code_pair(kClassical) + 1));
  }
  i32 piece(int p) const { return d.i(s.iadr3[0]) + s.leng3[2] + s.lngst * (p - 1); }
  // Word w of the first stress record of load case L at end e of piece p.
  float stress(int p, int L, int e, int w) const { return d.r(piece(p) + s.stress_slot(L, e, 1) + w); }
  float moment(int p, int L, int e, int w) const { return d.r(piece(p) + s.moment_slot(L, e, 1) + w); }
};

enum { SA = 0, SP = 1, SB = 2, ST = 3, SC = 5, SCN = 6, RATIO = 7 };

// One branch: a straight 114.3 x 6.02 along X (end-1 factor 1.5), a 90-degree bend of
// R = 152.4 from X to Y, a reducer; load case 1 at P = 3, load case 2 at P = 20.
fixture::Job classical_job() {
  fixture::Job j;
  j.code = kClassical;
  j.block = false;
  j.cases = {{150.0f, 3.0f}, {180.0f, 20.0f}};
  fixture::Branch b;
  const float D = static_cast<float>(kD), T = static_cast<float>(kT);
  b.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, D, T, 2));
  b.pieces[0].head.sifin.io = 1.5f;
  fixture::Piece bend = fixture::straight(1, 2, {1, 0, 0}, D, T, 2);
  bend.head.ippty = 2;
  bend.head.at = {0, 1, 0};
  bend.head.bendr = static_cast<float>(kR);
  b.pieces.push_back(bend);
  fixture::Piece red = fixture::straight(1, 3, {0, 1, 0}, D, T, 2);
  red.head.ippty = 5;
  b.pieces.push_back(red);
  auto& f = b.pieces[0].forces;
  f[0] = {2000, 0, 0, 1.0e6f, 3.0e6f, 4.0e6f, 0, 0, 0, 0, 0, 2.0e6f};
  f[1] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2.0e6f};
  b.pieces[1].forces[0] = {0, 0, 0, 0, 0, 3.0e6f, 0, 0, 0, 0, 0, 0};
  b.pieces[2].forces[0] = {5000, 0, 0, 0, 0, 9.0e6f, 0, 0, 0, 0, 0, 0};
  j.branches.push_back(b);
  return j;
}

struct Hand {
  double z, area, pfacl;
  Hand() {
    const double d = kD - 2 * kT;
    area = M_PI * (kD * kD - d * d) / 4;
    z = fixture::section_modulus(kD, kT);
    pfacl = d * d / (kD * kD - d * d);
  }
  // Design code 4: the maximum shear sqrt(4 St^2 + (S - Sp)^2) of each of the two extreme
  // fibres, S = Sa + Sb and S = Sa - Sb; the larger governs.
  static double total(double sb, double st, double sa, double sp) {
    const double outer = std::sqrt(4 * st * st + (sa + sb - sp) * (sa + sb - sp));
    const double inner = std::sqrt(4 * st * st + (sa - sb - sp) * (sa - sb - sp));
    return std::max(outer, inner);
  }
};

TEST(Talvc1Run, StressesPlacementListingAndRerun) {
  const Hand h;
  const fixture::Job j = classical_job();
  JobRun r("hand");
  const fixture::Built built = fixture::build(j);
  fixture::write_words(r.sv1(), built.words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  StoredSection s(r.sv1(), 2);

  // Placement: at the free address, which moves past the section B + 42 N + 36 N B + P L.
  ASSERT_EQ(s.s.iadr3[0], built.free_after);
  const i32 total = 1 + 42 * 2 + 36 * 2 + 3 * (8 + 160 * 2);
  EXPECT_EQ(s.d.i(s.L.free_word()), built.free_after + total);
  EXPECT_EQ(s.d.i(s.piece(2)), 2);       // ipp
  EXPECT_EQ(s.d.i(s.piece(2) + 1), 2);   // ippty

  // Straight, end 1, case 1: Mt = 1e6, Mi = 5e6, factor 1.5, Fa = 2000, P = 3. Sb = 142.4 is
  // above Sp = 12.0, yet the fibre Sa - Sb (0.98 - 142.4 - 12.0 = -153.5 against Sp) governs,
  // not Sa + Sb (131.3): Sb is stored reversed.
  const double sb = 1.5 * 5.0e6 / h.z, st = 0.5e6 / h.z, sa = 2000 / h.area, sp = 3 * h.pfacl;
  ASSERT_GT(sb, sp);
  EXPECT_NEAR(s.stress(1, 1, 1, SB), -sb, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, ST), st, 1e-4);
  EXPECT_NEAR(s.stress(1, 1, 1, SA), sa, 1e-4);
  EXPECT_NEAR(s.stress(1, 1, 1, SP), sp, 1e-4);
  EXPECT_NEAR(s.stress(1, 1, 1, SC), Hand::total(sb, st, sa, sp), 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, RATIO), Hand::total(sb, st, sa, sp) / 150.0, 1e-5);
  EXPECT_NEAR(s.moment(1, 1, 1, 2), 5.0e6, 2.0);   // mi
  EXPECT_NEAR(s.moment(1, 1, 1, 0), 1.0e6, 2.0);   // mt
  // End 2, case 2: Mi = 2e6 gives Sb = 38 below Sp = 20 pfacl = 80: the bending stress reverses.
  const double sb2 = 2.0e6 / h.z, sp2 = 20 * h.pfacl;
  ASSERT_LT(sb2, sp2);
  EXPECT_NEAR(s.stress(1, 2, 2, SB), -sb2, 1e-3);
  EXPECT_NEAR(s.stress(1, 2, 2, SC), Hand::total(sb2, 0, 0, sp2), 1e-3);

  // Bend, case 1: an in-plane end moment of 3e6 is the same at every station; equal ratios
  // keep the latest station, the bend end (90 degrees). Factor 0.9 / h^(2/3), h = R t / rp^2.
  const double rp = (kD - kT) / 2, hp = kR * kT / (rp * rp), beta = 0.9 / std::pow(hp, 2.0 / 3.0);
  // Sb = 111 above Sp: the fibre Sa - Sb governs here too (-123 against Sp, not 99).
  const double sbb = beta * 3.0e6 / h.z;
  EXPECT_NEAR(s.stress(2, 1, 1, SB), -sbb, 1e-2);
  EXPECT_NEAR(s.stress(2, 1, 1, ST), 0.0, 1e-3);
  EXPECT_NEAR(s.stress(2, 1, 1, SC), Hand::total(sbb, 0, 0, sp), 1e-2);
  EXPECT_NEAR(s.stress(2, 1, 1, SCN), Hand::total(3.0e6 / h.z, 0, 0, sp), 1e-2);
  EXPECT_NEAR(s.stress(2, 1, 2, 0), M_PI / 2, 1e-4);   // station angle in the end-2 slot
  EXPECT_NEAR(s.d.r(s.piece(2) + s.s.sif_slot(1) + 1), beta, 1e-4);

  // The reducer gets zero stresses whatever its loads.
  EXPECT_EQ(s.stress(3, 1, 1, SC), 0.0f);
  EXPECT_EQ(s.stress(3, 1, 1, RATIO), 0.0f);

  // System maximum of case 1: the straight's end 1 (point 0, position 1, type 1) in branch 1.
  const i32 sm = s.s.iadr3[1] + s.s.sysmax_slot(1, 1);
  EXPECT_NEAR(s.d.r(sm + 1), Hand::total(sb, st, sa, sp) / 150.0, 1e-5);
  EXPECT_EQ(s.d.i(sm + 3), 1);
  EXPECT_EQ(s.d.i(sm + 4), 0);
  EXPECT_EQ(s.d.i(sm + 5), 1);
  EXPECT_EQ(s.d.i(sm + 6), 1);

  const std::string tl3 = r.listing();
  EXPECT_NE(tl3.find("M O M E N T S   A N D   S T R E S S E S   A T   S I G N I F I C A N T   P O I N T S"),
            std::string::npos);
  EXPECT_NE(tl3.find(" BRANCH  POINT  POSITION   CASE     BEND MOM"), std::string::npos);
  EXPECT_NE(tl3.find("kN/sqm"), std::string::npos);
  // Under the branch's banner, each case's allowable that its ratios above (Sc / 150 of case 1)
  // are taken against, in kN/sqm (N/mm2 x 1000).
  EXPECT_NE(tl3.find("*** A        B        ***\n                ALLOWABLES (RATIO = C-STRESS / ALLOWABLE):  CASE1"
                     "   150000.  CASE2   180000.\n"),
            std::string::npos)
      << tl3;
  EXPECT_NE(tl3.find("    1       0   INITIAL   CASE1   "), std::string::npos) << tl3;
  // Factor 1.5 on every line of the straight's end 1; the bend at 90 degrees, at its end point 2
  // as the summary numbers a bend's maximum (it stood as point 1, the straight's end).
  EXPECT_NE(tl3.find("  1.500\n"), std::string::npos) << tl3;
  EXPECT_NE(tl3.find("    1       2       90.   CASE1"), std::string::npos) << tl3;
  // Summary: one line per case, stresses in kN/sqm (1000 x N/mm2), the unit named.
  char summary[160];
  std::snprintf(summary, sizeof summary, "THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR CASE CASE1    IS %9.0f. kN/sqm IN BRANCH   1 AT POINT  0",
                1000.0 * Hand::total(sb, st, sa, sp));
  EXPECT_NE(tl3.find(summary), std::string::npos) << summary << "\n" << tl3;
  EXPECT_NE(tl3.find("MAXIMUM STRESS RATIO FOR CASE CASE2"), std::string::npos);

  // A second run reuses its own section; the free address stays where the first run put it.
  const auto size1 = std::filesystem::file_size(r.sv1());
  const testrun::Result res2 = r.go();
  ASSERT_EQ(res2.status, 0) << res2.out;
  StoredSection s2(r.sv1(), 2);
  EXPECT_EQ(s2.s.iadr3[0], s.s.iadr3[0]);
  EXPECT_EQ(s2.d.i(s2.L.free_word()), built.free_after + total);
  EXPECT_EQ(std::filesystem::file_size(r.sv1()), size1);
  EXPECT_NEAR(s2.stress(1, 1, 1, SC), Hand::total(sb, st, sa, sp), 1e-3);
}

// The line's anchor end in operation: a straight 114.3 x 6.02 at 3.0 N/mm2 whose end 2 (the
// branch's end, an anchor) carries Fa, Mt and Mi that give Sa = 0.189, St = 0.392 and Sb = 12.176
// N/mm2 beside Sp = 3.0 d^2 / (D^2 - d^2) = 12.032. The fibre Sa + Sb stands 0.333 from Sp:
// sqrt(4 x 0.392^2 + 0.333^2) = 0.852; the fibre Sa - Sb stands 24.019 from it:
// sqrt(4 x 0.392^2 + 24.019^2) = 24.03 N/mm2, which governs, ratio 24.03 / 141 = 0.17.
TEST(Talvc1Run, AnAnchorEndTakesTheFibreFurtherFromThePressureStress) {
  const Hand h;
  fixture::Job j;
  j.code = kClassical;
  j.block = false;
  j.cases = {{141.0f, 3.0f}};
  fixture::Branch b;
  b.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, static_cast<float>(kD), static_cast<float>(kT), 1));
  const double sa = 0.189, st = 0.392, sb = 12.176;
  const float fa = static_cast<float>(sa * h.area), mt = static_cast<float>(2 * st * h.z),
              mi = static_cast<float>(sb * h.z);
  b.pieces[0].forces[0] = {0, 0, 0, 0, 0, 0, fa, 0, 0, mt, mi, 0};
  j.branches.push_back(b);
  JobRun r("anchor_end");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  StoredSection s(r.sv1(), 1);
  const double sp = 3.0 * h.pfacl;
  EXPECT_NEAR(sp, 12.032, 1e-3);
  const double outer = std::sqrt(4 * st * st + (sa + sb - sp) * (sa + sb - sp));
  const double inner = std::sqrt(4 * st * st + (sa - sb - sp) * (sa - sb - sp));
  EXPECT_NEAR(outer, 0.852, 1e-3);
  EXPECT_NEAR(inner, 24.032, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 2, SA), sa, 1e-4);
  EXPECT_NEAR(s.stress(1, 1, 2, ST), st, 1e-4);
  EXPECT_NEAR(s.stress(1, 1, 2, SP), sp, 1e-4);
  EXPECT_NEAR(s.stress(1, 1, 2, SB), -sb, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 2, SC), inner, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 2, RATIO), inner / 141.0, 1e-5);
  // The listing's line of the end: B-STRESS -12176, T 392, D 189, P 12032, C 24032 kN/sqm, 0.17.
  const std::string tl3 = r.listing();
  EXPECT_NE(tl3.find("    1       1    FINAL    CASE1   "), std::string::npos) << tl3;
  EXPECT_NE(tl3.find("   -12176.      392.      189.    12032.    24032.  0.17"), std::string::npos) << tl3;
}

// A quarter bend of R = 152.4 from X to Y, no end loads, weight w per length of its own in each
// of two cases: case 1 along -Z (across the bend's plane), case 2 along +X (a horizontal g-load
// in the plane). At the bend's end the arc's weight gives case 1 the out-of-plane moment w R^2
// and the torsion w R^2 (pi/2 - 1), case 2 the in-plane moment w R^2 alone.
TEST(Talvc1Run, EachCaseTakesItsOwnWeightDirectionAtABend) {
  const double w = 2.0;
  fixture::Job j;
  j.code = kClassical;
  j.block = false;
  j.cases = {{150.0f}, {150.0f}};
  fixture::Branch b;
  fixture::Piece bend = fixture::straight(1, 1, {1, 0, 0}, static_cast<float>(kD), static_cast<float>(kT), 2);
  bend.head.ippty = 2;
  bend.head.at = {0, 1, 0};
  bend.head.bendr = static_cast<float>(kR);
  bend.head.swi = {static_cast<float>(w), 0};
  b.pieces.push_back(bend);
  j.branches.push_back(b);
  for (fixture::CaseData& c : j.cases) c.swf = {1.0f, 0.0f};
  j.weights = {{0, 0, -1}, {1, 0, 0}};
  JobRun r("weights");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const auto res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  StoredSection s(r.sv1(), 2);
  const double m = w * kR * kR, mt = m * (M_PI / 2 - 1);
  // The torsion and the resultant bending moment (third word) of each case at its governing
  // position, the end: case 1 w R^2 (pi/2 - 1) and w R^2, case 2 no torsion and w R^2.
  EXPECT_NEAR(std::fabs(s.moment(1, 1, 1, 0)), mt, 1e-3 * m);
  EXPECT_NEAR(s.moment(1, 1, 1, 2), m, 1e-3 * m);
  EXPECT_NEAR(s.moment(1, 2, 1, 0), 0.0, 1e-3 * m);
  EXPECT_NEAR(s.moment(1, 2, 1, 2), m, 1e-3 * m);
}

TEST(Talvc1Run, OneJointMitreIsWideAndStraightFactorOneShowsNoColumn) {
  // A one-joint mitre of 90 degrees: stations 0, psi and the end (joint numbers 0, 1, 2); an
  // in-plane end moment is the same at each, so the end governs (joint 2).
  fixture::Job j = classical_job();
  fixture::Piece& m = j.branches[0].pieces[1];
  m.head.ippty = 6;
  m.head.sifin.io = 1.0f;   // one joint
  // The straight's end tangent differs from its start tangent: both ends use the start tangent
  // (X) as axis, so the end-2 moment about Z is bending, not torsion.
  j.branches[0].pieces[0].head.at = {0, 0, 1};
  JobRun r("mitre");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  StoredSection s(r.sv1(), 2);
  EXPECT_EQ(s.stress(2, 1, 2, 0), 2.0f);
  EXPECT_NEAR(s.moment(1, 1, 2, 2), 2.0e6, 2.0);   // mi
  EXPECT_NEAR(s.moment(1, 1, 2, 0), 0.0, 2.0);     // mt
  // Wide: h from the mitre radius r1 = (1 / tan(psi) + 1) rp / 2 with psi = 45 degrees, i.e. rp.
  const double rp = (kD - kT) / 2, hp = rp * kT / (rp * rp);
  EXPECT_NEAR(s.d.r(s.piece(2) + s.s.sif_slot(1) + 1), 0.9 / std::pow(hp, 2.0 / 3.0), 1e-3);
  // The straight's end 2 has factor 1.0: its lines end after the flag.
  const std::string tl3 = r.listing();
  EXPECT_NE(tl3.find("   FINAL    CASE1   "), std::string::npos) << tl3;
  const std::size_t at = tl3.find("   FINAL    CASE1   ");
  const std::string line = tl3.substr(at, tl3.find('\n', at) - at);
  EXPECT_EQ(line.find("1.000"), std::string::npos) << line;
  EXPECT_NE(tl3.find("  M   "), std::string::npos) << tl3;
}

TEST(Talvc1Run, PieceBlockThatDoesNotFitStartsANewPage) {
  // 30 load cases: the straight's first end (31 lines) fits below the headings, its second end
  // does not and starts a new page with the headings again.
  fixture::Job j;
  j.code = kClassical;
  j.block = false;
  j.cases.assign(30, fixture::CaseData{150.0f});
  fixture::Branch b;
  b.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, static_cast<float>(kD), static_cast<float>(kT), 30));
  j.branches.push_back(b);
  JobRun r("pages");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  ASSERT_EQ(r.go().status, 0);
  const std::string tl3 = r.listing();
  const std::size_t initial = tl3.find("INITIAL"), final_end = tl3.find(" FINAL  ");
  ASSERT_NE(initial, std::string::npos);
  ASSERT_NE(final_end, std::string::npos);
  const std::size_t page = tl3.rfind('\f', final_end);
  EXPECT_GT(page, initial);
  EXPECT_NE(tl3.find("M O M E N T S", page), std::string::npos);
  EXPECT_LT(tl3.find("M O M E N T S", page), final_end);
  // The summary has one line for every load case.
  std::size_t lines = 0;
  for (std::size_t at = tl3.find("MAXIMUM STRESS RATIO FOR CASE"); at != std::string::npos;
       at = tl3.find("MAXIMUM STRESS RATIO FOR CASE", at + 1))
    ++lines;
  EXPECT_EQ(lines, 30u);
}

struct FaultCase {
  const char* name;
  std::function<void(const JobRun&)> prepare;
  const char* console;
};

const FaultCase kFaults[] = {
    {"listing_cannot_be_created",
     [](const JobRun& r) {
       fixture::write_words(r.sv1(), fixture::build(classical_job()).words);
       std::filesystem::create_directories(r.job + ".TL3");
     },
     ".TL3\n *** ERROR ***  cannot "},
    {"no_results_file", [](const JobRun&) {}, "UNABLE TO OPEN VARRAY FILE"},
    {"job_of_another_design_code",
     [](const JobRun& r) {
       fixture::Job j = classical_job();
       j.code = 66;   // B31.3, whose own check owns the section word of its pair
       j.block = true;
       j.combs = {fixture::comb(1, 2)};
       fixture::write_words(r.sv1(), fixture::build(j).words);
     },
     "does not recognise the design code ***\n *** ERROR ***  "},
    {"piece_total_does_not_match_the_directory",
     [](const JobRun& r) {
       fixture::Built b = fixture::build(classical_job());
       b.words[static_cast<std::size_t>(b.layout.piece_total_word())] = 1;
       fixture::write_words(r.sv1(), b.words);
     },
     "RESULTS FILE CORRUPT"},
    {"truncated_results_file",
     [](const JobRun& r) {
       fixture::Built b = fixture::build(classical_job());
       const std::size_t keep = static_cast<std::size_t>(b.layout.first_branch / 128 + 1) * 128;
       b.words.resize(keep);
       b.words[0] = static_cast<i32>(keep / 128);
       fixture::write_words(r.sv1(), b.words);
     },
     "RESULTS FILE CORRUPT"},
};

// A load case without its allowable (field 5): the classical check judges every case by its own,
// so the run ends (exit 1) naming the case, the field and the branch, and the file is left as it
// was, instead of listing ratios of 0 (and governing a bend by its last station).
TEST(Talvc1Run, ACaseWithoutItsAllowableEndsTheRunNamingIt) {
  JobRun r("noallow");
  fixture::Job j = classical_job();
  j.cases.back().astrs = 0.0f;
  const std::string name = "CASE" + std::to_string(j.cases.size());
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const std::string before = testrun::read_file(r.sv1());
  const testrun::Result res = r.go();
  EXPECT_EQ(res.status, 1) << res.out;
  EXPECT_NE(res.out.find("LOAD CASE " + name + " HAS NO ALLOWABLE STRESS (FIELD 5 OF ITS \"5\" CARD) ON BRANCH 1"),
            std::string::npos)
      << res.out;
  EXPECT_TRUE(testrun::read_file(r.sv1()) == before);
}

// A results file that cannot be opened is named with the system's reason, on the line after the
// program's own.
TEST(Talvc1, AResultsFileThatCannotBeOpenedIsNamedWithTheReason) {
  JobRun r("sv1_missing");
  const testrun::Result res = r.go();
  EXPECT_EQ(res.status, 1) << res.out;
  EXPECT_NE(res.out.find(" *** ERROR ***  UNABLE TO OPEN VARRAY FILE " + r.job + ".SV1\n *** ERROR ***  cannot open " +
                         r.job + ".SV1: No such file or directory\n"),
            std::string::npos)
      << res.out;
}

// Every design code whose own check keeps its results section in the second word of the code's
// pair: BS 806 1967 (2), BS 806 1975 (3), BS 3351 (6), B31.1 (8), BS 7159 (10), B31.4 (14),
// ASME III 1980 and 2013 (5, 61), EN 13480 2017 (64), B31.3 2018 (66).
class Talvc1OwnCheck : public ::testing::TestWithParam<i32> {};

TEST_P(Talvc1OwnCheck, RefusesTheJobAndLeavesTheFile) {
  JobRun r("own_check_" + std::to_string(GetParam()));
  fixture::Job j = classical_job();
  j.code = GetParam();
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const std::string before = testrun::read_file(r.sv1());
  const testrun::Result res = r.go();
  EXPECT_EQ(res.status, 1) << res.out;
  EXPECT_NE(res.out.find("*** This postprocessor does not recognise the design code ***"), std::string::npos)
      << res.out;
  EXPECT_TRUE(testrun::read_file(r.sv1()) == before);
  EXPECT_FALSE(std::filesystem::exists(r.job + ".TL3")) << "no listing where none stood";
}

INSTANTIATE_TEST_SUITE_P(Codes, Talvc1OwnCheck, ::testing::Values(2, 3, 6, 8, 10, 14, 5, 61, 64, 66));

class Talvc1Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Talvc1Fault, EndsNonZeroWithItsMessageAndLeavesTheFile) {
  const FaultCase& c = GetParam();
  JobRun r(std::string("fault_") + c.name);
  c.prepare(r);
  const bool had = std::filesystem::exists(r.sv1());
  const std::string before = had ? testrun::read_file(r.sv1()) : std::string();
  const testrun::Result res = r.go();
  EXPECT_EQ(res.status, 1) << res.out;
  EXPECT_NE(res.out.find(c.console), std::string::npos) << res.out;
  if (had) {
    EXPECT_TRUE(testrun::read_file(r.sv1()) == before);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Talvc1Fault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
