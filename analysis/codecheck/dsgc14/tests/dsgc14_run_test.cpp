// DSGC14 run on test-built results files of a B31.4 job: section words against hand
// calculations, the listing with its factor table, and the refusal of another design code.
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

const std::string kProgram = std::string(TALV_BIN_DIR) + "/DSGC14";
constexpr i32 kB31_4 = 14;   // design-code row of B31.4
constexpr double kD = 114.3, kT = 6.02;

struct JobRun : codecheck_test::JobRun {
  explicit JobRun(const std::string& tag) : codecheck_test::JobRun(kProgram, "dsgc14_" + tag) {}
};

// The stored section of design code `code`, found through word 1 of its pair.
struct StoredSection {
  testsv1::Sv1Dump d;
  codecheck::SectionLayout s;
  StoredSection(const std::string& path, i32 code, i32 n, bool range, i32 branches) : d(path) {
    const sv1::Layout L = sv1::compute_layout(d.i(1), d.main_t().counts());
    s = codecheck::section_layout(n, range, branches, d.i(L.code_pair(code) + 1));
  }
  i32 piece(int b, int p) const { return d.i(s.iadr3[0] + b - 1) + s.leng3[2] + s.lngst * (p - 1); }
  // Word `w` (0 sa, 1 sp, 2 sb, 3 st, 5 sc, 6 scn, 7 ratio) of category j, combination k, end e.
  float stress(int k, int e, int j, int w) const { return d.r(piece(1, 1) + s.stress_slot(k, e, j) + w); }
};

enum { SA = 0, SP = 1, SB = 2, ST = 3, SC = 5, SCN = 6, RATIO = 7 };

// One straight piece 114.3 x 6.02 along X with a flange at end 1 (io = ii = 1.2); load cases
// 1 sustained (P = 2), 2 thermal, 3 occasional; the end-1 moments as given.
fixture::Job pipeline_job() {
  fixture::Job j;
  j.code = kB31_4;
  j.cases = {{150.0f, 2.0f}, {200.0f}, {180.0f}};
  fixture::Branch b;
  b.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, static_cast<float>(kD), static_cast<float>(kT), 3));
  b.pieces[0].head.kin = 34;
  j.branches.push_back(b);
  return j;
}

TEST(Dsgc14Run, StressesAgainstHandValuesListingAndRerun) {
  const double Z = fixture::section_modulus(kD, kT);
  const double d = kD - 2 * kT;
  const double A = M_PI / 4 * (kD * kD - d * d);
  const double pfact = d * d / (kD * kD - d * d);
  fixture::Job j = pipeline_job();
  auto& f = j.branches[0].pieces[0].forces;
  f[0][5] = static_cast<float>(50.0 * Z);   // sustained Mz: in-plane
  f[1][3] = 2.0e6f;                         // thermal torsion
  f[1][4] = 4.0e6f;                         // thermal My: out-of-plane
  f[2][5] = static_cast<float>(20.0 * Z);   // occasional Mz
  f[2][0] = static_cast<float>(-10.0 * A);  // occasional axial force
  j.combs = {fixture::comb(1, 2, 3, 0, 1.0f), fixture::comb(1, 2, 0, 0, 1.0f)};
  JobRun r("hand");
  const fixture::Built built = fixture::build(j);
  fixture::write_words(r.sv1(), built.words);

  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  StoredSection s(r.sv1(), kB31_4, 2, true, 1);
  ASSERT_EQ(s.s.iadr3[0], built.free_after);

  // Sustained, end 1: SL = |Fa/A + P pfact| + 1.2 Mi / Z = 2 pfact + 60.
  const double sl = 2 * pfact + 1.2 * 50.0;
  EXPECT_NEAR(s.stress(1, 1, 1, SP), 2 * pfact, 1e-4);
  EXPECT_NEAR(s.stress(1, 1, 1, SB), 60.0, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, SC), sl, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, RATIO), sl / 150.0, 1e-5);
  // Expansion: Sb = 1.2 x 4e6 / Z, St = 0.5 x 2e6 / Z, SE = sqrt(Sb^2 + 4 St^2) against 200.
  const double sb3 = 1.2 * 4.0e6 / Z, st3 = 0.5 * 2.0e6 / Z;
  const double se = std::sqrt(sb3 * sb3 + 4 * st3 * st3);
  EXPECT_NEAR(s.stress(1, 1, 3, SC), se, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 3, RATIO), se / 200.0, 1e-5);
  // Occasional: |Sa + Sp_sus| + Sb with Sa = +-10 (the end loads reversed), Sb = 1.2 x 20.
  const double sa2 = std::fabs(s.stress(1, 1, 2, SA));
  EXPECT_NEAR(sa2, 10.0, 1e-3);
  const double sa2s = s.stress(1, 1, 2, SA);
  EXPECT_NEAR(s.stress(1, 1, 2, SC), std::fabs(sa2s + 2 * pfact) + 24.0, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 2, SP), 2 * pfact, 1e-4);   // listed beside it: the pressure it holds
  // Sustained plus occasional: the occasional case 3 has no pressure, below the sustained case's
  // 2, so the combined check keeps the sustained pressure: Sp4 = 2 pfact (not 0). Sa4 = +-10 of
  // the occasional force; Sb4 = 1.2 x (50 + 20) = 84; Sc4 = |Sa4 + Sp4| + Sb4 against case 3's 180.
  EXPECT_NEAR(s.stress(1, 1, 4, SP), 2 * pfact, 1e-4);
  const double sa4 = s.stress(1, 1, 4, SA);
  EXPECT_NEAR(std::fabs(sa4), 10.0, 1e-3);
  const double sc4 = std::fabs(sa4 + 2 * pfact) + 84.0;
  EXPECT_NEAR(s.stress(1, 1, 4, SC), sc4, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 4, RATIO), sc4 / 180.0, 1e-5);
  // Combination 2 has no occasional case: no occasional stresses.
  EXPECT_EQ(s.stress(2, 1, 2, SC), 0.0f);
  EXPECT_NEAR(s.stress(2, 1, 1, SC), sl, 1e-3);
  // End 2 is plain pipe without moments: the pressure stress alone.
  EXPECT_NEAR(s.stress(1, 2, 1, SC), 2 * pfact, 1e-4);

  const std::string tl3 = r.listing();
  EXPECT_NE(tl3.find("M O M E N T S"), std::string::npos);
  EXPECT_NE(tl3.find("S T R E S S   I N T E N S I F I C A T I O N"), std::string::npos);
  // Under the branch's banner, the allowables the ratios above are taken against, in kN/sqm
  // (N/mm2 x 1000) with the load case each is of: SL / 150 of case 1, Sc4 / 180 of the occasional
  // case 3, SE / 200 of the thermal case 2.
  EXPECT_NE(tl3.find("\n                ALLOWABLES OF COMB  1:  SUSTAINED   150000. (CASE1)  SUST + OCC   180000. (CASE3)"
                     "  THERMAL   200000. (CASE2)\n                ALLOWABLES OF COMB  2:  SUSTAINED   150000. (CASE1)"
                     "  THERMAL   200000. (CASE2)\n"),
            std::string::npos)
      << tl3;
  // The factor table line of the flange: in-plane and out-of-plane 1.200, the stresses of every
  // category take them; the moduli Z = pi (D^4 - d^4) / (32 D) of the pipe (no corrosion) under
  // SUST/OCC and THERMAL.
  const listing_columns::Headed t = listing_columns::headed_row(tl3, {"POSITION", "SUST/OCC"}, {"FLANGE"});
  ASSERT_TRUE(t.found) << tl3;
  const std::string z = std::to_string(std::lround(Z)) + ".";
  EXPECT_EQ(listing_columns::texts(t.row), (std::vector<std::string>{"1", "0", "STRAIGHT", "FLANGE", "1.200", "1.200",
                                                                     "1.200", "1.200", "1.200", "1.200", z, z}))
      << t.row;
  EXPECT_EQ(listing_columns::headings_over(t.row, t.names),
            (std::vector<std::string>{"NO.", "PT", "TYPE", "POSITION", "IN", "OUT", "IN", "OUT", "IN", "OUT", "SUST/OCC",
                                      "THERMAL"}))
      << t.names << "\n" << t.row;
  const std::vector<std::string> groups = listing_columns::headings_over(t.row, t.group);
  ASSERT_EQ(groups.size(), 12u) << t.group << "\n" << t.row;
  for (std::size_t k = 4; k < 10; ++k)
    EXPECT_NE(groups[k].find(k < 6 ? "SUSTAINED" : k < 8 ? "OCCASIONAL" : "THERMAL"), std::string::npos)
        << k << ": " << t.group << "\n" << t.row;
  EXPECT_EQ(groups[0], "BRANCH");
  EXPECT_NE(tl3.find("LARGER OF THE SUSTAINED AND OCCASIONAL SIFS"), std::string::npos);
  // The listing says which combination took the sustained pressure, once.
  const std::string note = " NOTE: IN COMBINATION 1 THE OCCASIONAL CASE'S PRESSURE IS BELOW THE SUSTAINED CASE'S: ITS "
                           "SUSTAINED + OCCASIONAL STRESS TAKES THE SUSTAINED PRESSURE";
  const std::size_t at = tl3.find(note);
  EXPECT_NE(at, std::string::npos) << tl3;
  if (at != std::string::npos) {
    EXPECT_EQ(tl3.find(note, at + 1), std::string::npos);
  }
  EXPECT_EQ(tl3.find("IN COMBINATION 2 THE OCCASIONAL"), std::string::npos);

  // A second run overwrites its own section; the free address stays.
  const i32 free1 = s.d.i(built.layout.free_word());
  ASSERT_EQ(r.go().status, 0);
  StoredSection s2(r.sv1(), kB31_4, 2, true, 1);
  EXPECT_EQ(s2.s.iadr3[0], s.s.iadr3[0]);
  EXPECT_EQ(s2.d.i(built.layout.free_word()), free1);
}

TEST(Dsgc14Run, BendTableShowsZeroPairsForMissingLoadTypes) {
  // A bend of R = 152.4 with a combination of a thermal case only: the sustained and occasional
  // pairs print 0.000; the thermal pair 0.75 / h^(2/3), 0.9 / h^(2/3) (no pressure).
  fixture::Job j = pipeline_job();
  j.cases = {{150.0f}, {200.0f}, {180.0f}};
  fixture::Piece& p = j.branches[0].pieces[0];
  p.head.ippty = 2;
  p.head.kin = 1;
  p.head.at = {0, 1, 0};
  p.head.bendr = 152.4f;
  j.combs = {fixture::comb(0, 2, 0, 0, 1.0f)};
  JobRun r("bend");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  const double rp = (kD - kT) / 2, h = 152.4 * kT / (rp * rp);
  char pair[64];
  std::snprintf(pair, sizeof pair, "   0.000   0.000   0.000   0.000%8.3f%8.3f", std::max(0.9 / std::pow(h, 2.0 / 3.0), 1.0),
                std::max(0.75 / std::pow(h, 2.0 / 3.0), 1.0));
  EXPECT_NE(r.listing().find(pair), std::string::npos) << pair << "\n" << r.listing();
  // Column by column: the combination under COMB NO., the zero pairs under SUSTAINED and
  // OCCASIONAL, the thermal pair under THERMAL, the moduli (0 and Z) under theirs.
  const listing_columns::Headed t = listing_columns::headed_row(r.listing(), {"POSITION", "SUST/OCC"}, {"BEND"});
  ASSERT_TRUE(t.found) << r.listing();
  EXPECT_EQ(listing_columns::headings_over(t.row, t.names),
            (std::vector<std::string>{"NO.", "PT", "TYPE", "NO.", "IN", "OUT", "IN", "OUT", "IN", "OUT", "SUST/OCC",
                                      "THERMAL"}))
      << t.names << "\n" << t.row;
  const std::vector<std::string> groups = listing_columns::headings_over(t.row, t.group);
  ASSERT_EQ(groups.size(), 12u);
  EXPECT_EQ(groups[3], "COMB");
  for (std::size_t k = 4; k < 10; ++k)
    EXPECT_NE(groups[k].find(k < 6 ? "SUSTAINED" : k < 8 ? "OCCASIONAL" : "THERMAL"), std::string::npos) << k;
}

TEST(Dsgc14Run, AnotherDesignCodeIsRefused) {
  fixture::Job j = pipeline_job();
  j.code = 13;   // a B31.3 edition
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
