// DSGC06 run on test-built results files of a BS 3351 job: section words against hand
// calculations, the factor table with a line for every piece end, and the refusal of another
// design code.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../../tests/job_run.hpp"
#include "../../tests/listing_columns.hpp"
#include "../../../statics/tests/sv1dump.hpp"
#include "../../tests/sv1_fixture.hpp"
#include "codecheck/section.hpp"

namespace {

using fixture::i32;

const std::string kProgram = std::string(TALV_BIN_DIR) + "/DSGC06";
constexpr i32 kBS3351 = 6;   // design-code row of BS 3351
constexpr double kD = 114.3, kT = 6.02;

struct JobRun : codecheck_test::JobRun {
  explicit JobRun(const std::string& tag) : codecheck_test::JobRun(kProgram, "dsgc06_" + tag) {}
};

struct StoredSection {
  testsv1::Sv1Dump d;
  codecheck::SectionLayout s;
  StoredSection(const std::string& path, i32 n, bool range) : d(path) {
    const sv1::Layout L = sv1::compute_layout(d.i(1), d.main_t().counts());
    s = codecheck::section_layout(n, range, 1, d.i(L.code_pair(kBS3351) + 1));
  }
  i32 piece(int p) const { return d.i(s.iadr3[0]) + s.leng3[2] + s.lngst * (p - 1); }
  float stress(int p, int k, int e, int j, int w) const { return d.r(piece(p) + s.stress_slot(k, e, j) + w); }
};

enum { SA = 0, SP = 1, SB = 2, ST = 3, SC = 5, RATIO = 7 };

// Two straight pieces 114.3 x 6.02 along X, the first with a threaded joint at end 1
// (i = 2.3); load cases 1 sustained, 2 thermal; the end-1 moments of piece 1 as given.
fixture::Job plant_job() {
  fixture::Job j;
  j.code = kBS3351;
  j.cases = {{100.0f}, {160.0f}};
  fixture::Branch b;
  for (i32 p = 1; p <= 2; ++p)
    b.pieces.push_back(fixture::straight(1, p, {1, 0, 0}, static_cast<float>(kD), static_cast<float>(kT), 2));
  b.pieces[0].head.kin = 31;
  b.pieces[0].head.kfin = 36;   // butt weld: factor 1.0, still listed
  b.pieces[1].head.kin = 36;
  j.branches.push_back(b);
  return j;
}

TEST(Dsgc06Run, StressesAgainstHandValuesAndTheFactorTable) {
  const double Z = fixture::section_modulus(kD, kT);
  fixture::Job j = plant_job();
  auto& f = j.branches[0].pieces[0].forces;
  f[0][4] = static_cast<float>(10.0 * Z);   // sustained My
  f[0][5] = static_cast<float>(10.0 * Z);   // sustained Mz
  f[1][3] = 1.0e6f;                         // thermal torsion
  f[1][5] = 3.0e6f;                         // thermal Mz
  // Combination 2: the sustained case with case 2 as its occasional case, factor 1.2.
  j.combs = {fixture::comb(1, 2, 0, 0, 1.0f), fixture::comb(1, 0, 2, 0, 1.2f)};
  j.combs[0].f = 0.5f;
  JobRun r("hand");
  const fixture::Built built = fixture::build(j);
  fixture::write_words(r.sv1(), built.words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  StoredSection s(r.sv1(), 2, false);
  ASSERT_EQ(s.s.iadr3[0], built.free_after);

  // Sustained: SL = sqrt(Mi^2 + Mo^2) i / Z = sqrt(200) x 2.3.
  const double sl = std::sqrt(200.0) * 2.3;
  EXPECT_NEAR(s.stress(1, 1, 1, 1, SC), sl, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, RATIO), sl / 100.0, 1e-5);
  // Expansion: Sb = 2.3 x 3e6 / Z, St = 0.5 x 1e6 / Z; allowable 160 + (100 - SL) x 0.5.
  const double sb = 2.3 * 3.0e6 / Z, st = 0.5 * 1.0e6 / Z;
  const double se = std::sqrt(sb * sb + 4 * st * st);
  EXPECT_NEAR(s.stress(1, 1, 1, 3, SC), se, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 3, RATIO), se / (160.0 + (100.0 - sl) * 0.5), 1e-5);
  // Sustained plus occasional of combination 2: SL + the occasional bending (case 2's moments,
  // sqrt(3e6^2) x 2.3 / Z), against 1.2 x 160.
  const double so = sl + 2.3 * 3.0e6 / Z;
  EXPECT_NEAR(s.stress(1, 2, 1, 4, SC), so, 1e-3);
  EXPECT_NEAR(s.stress(1, 2, 1, 4, RATIO), so / (1.2 * 160.0), 1e-5);

  // The factor table: every piece end has a line, the threaded end with 2.300, the butt
  // welds with 1.000, in the straight column.
  const std::string tl3 = r.listing();
  // Under the branch's banner, the allowables of those ratios in kN/sqm (N/mm2 x 1000), with the
  // load case each is of: the thermal one with its credit (a line of its own past 132 columns),
  // the occasional one with its factor.
  EXPECT_NE(tl3.find("\n                ALLOWABLES OF COMB  1:  SUSTAINED   100000. (CASE1)\n" + std::string(38, ' ') +
                     "  THERMAL   160000. (CASE2) + f (SUSTAINED ALLOWABLE - SUSTAINED STRESS, NOT BELOW 0), f 0.50\n"
                     "                ALLOWABLES OF COMB  2:  SUSTAINED   100000. (CASE1)  SUST + OCC 1.20 x   160000. "
                     "(CASE2)\n"),
            std::string::npos)
      << tl3;
  EXPECT_NE(tl3.find("S T R E S S   I N T E N S I F I C A T I O N"), std::string::npos);
  EXPECT_NE(tl3.find("STRAIGHT    THREADED                       2.300"), std::string::npos) << tl3;
  std::size_t butts = 0;
  for (std::size_t at = tl3.find("STRAIGHT    BUTT"); at != std::string::npos; at = tl3.find("STRAIGHT    BUTT", at + 1)) ++butts;
  EXPECT_EQ(butts, 2u) << tl3;
  EXPECT_NE(tl3.find("BUTT                           1.000"), std::string::npos) << tl3;
}

// The factor table column by column: a bend's factor stands under BEND SIF, a straight end's under
// STRAIGHT SIF, the moduli under theirs. Piece 1 is a bend of R = 152.4 (h = R t / r^2,
// r = (114.3 - 6.02) / 2: h = 917.45 / 2931.1 = 0.31300, i = 0.9 / h^(2/3) = 1.952), piece 2 a straight with a threaded joint
// at end 1 (2.300); the moduli Z = pi (D^4 - d^4) / (32 D) = 52678 mm3 of the uncorroded pipe.
TEST(Dsgc06Run, EveryFactorStandsUnderItsHeading) {
  fixture::Job j = plant_job();
  fixture::Piece& bend = j.branches[0].pieces[0];
  bend.head.ippty = 2;
  bend.head.kin = 1;
  bend.head.kfin = 1;
  bend.head.at = {0, 1, 0};
  bend.head.bendr = 152.4f;
  j.branches[0].pieces[1].head.kin = 31;
  j.branches[0].pieces[1].head.a = {0, 1, 0};
  j.branches[0].pieces[1].head.at = {0, 1, 0};
  j.combs = {fixture::comb(1, 2, 0, 0, 1.0f)};
  JobRun r("columns");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  const double rp = (kD - kT) / 2, h = 152.4 * kT / (rp * rp), i = 0.9 / std::pow(h, 2.0 / 3.0);
  ASSERT_NEAR(i, 1.952, 5e-4);
  char bend_sif[16], z[16];
  std::snprintf(bend_sif, sizeof bend_sif, "%.3f", i);
  std::snprintf(z, sizeof z, "%.0f.", fixture::section_modulus(kD, kT));
  const std::string tl3 = r.listing();
  const listing_columns::Headed b = listing_columns::headed_row(tl3, {"POSITION", "SUST/OCC"}, {"BEND"});
  ASSERT_TRUE(b.found) << tl3;
  EXPECT_EQ(listing_columns::texts(b.row), (std::vector<std::string>{"1", "1", "BEND", bend_sif, z, z})) << b.row;
  EXPECT_EQ(listing_columns::headings_over(b.row, b.names),
            (std::vector<std::string>{"NO.", "PT", "TYPE", "SIF", "SUST/OCC", "THERMAL"}))
      << b.names << "\n" << b.row;
  EXPECT_EQ(listing_columns::over(b.group, listing_columns::words(b.row)[3]), "BEND") << b.group << "\n" << b.row;
  const listing_columns::Headed t = listing_columns::headed_row(tl3, {"POSITION", "SUST/OCC"}, {"THREADED"});
  ASSERT_TRUE(t.found) << tl3;
  EXPECT_EQ(listing_columns::texts(t.row), (std::vector<std::string>{"1", "1", "STRAIGHT", "THREADED", "2.300", z, z}))
      << t.row;
  EXPECT_EQ(listing_columns::headings_over(t.row, t.names),
            (std::vector<std::string>{"NO.", "PT", "TYPE", "POSITION", "SIF", "SUST/OCC", "THERMAL"}))
      << t.names << "\n" << t.row;
  EXPECT_EQ(listing_columns::over(t.group, listing_columns::words(t.row)[4]), "STRAIGHT") << t.group << "\n" << t.row;
}

TEST(Dsgc06Run, AnotherDesignCodeIsRefused) {
  fixture::Job j = plant_job();
  j.code = 14;   // B31.4
  j.combs = {fixture::comb(1, 2)};
  JobRun r("other");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const std::string before = testrun::read_file(r.sv1());
  const testrun::Result res = r.go();
  EXPECT_EQ(res.status, 1);
  EXPECT_NE(res.out.find("does not recognise the design code"), std::string::npos) << res.out;
  EXPECT_TRUE(testrun::read_file(r.sv1()) == before);
}

}  // namespace
