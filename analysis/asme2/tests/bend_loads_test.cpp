// The Class 2/3 check at a bend whose load cases have weights of their own directions (gravity
// sustained, a horizontal g-load occasional), in both editions: the moments of the governing
// position against the hand calculation of lbend_job.hpp and against the next piece's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../asme1/tests/lbend_job.hpp"

namespace {

const std::string kBendPrograms = TALV_BIN_DIR;

class Class2Bend : public ::testing::TestWithParam<lbend::Edition> {};

TEST_P(Class2Bend, EachCaseTakesItsOwnWeightDirection) {
  talvtest::TempDir dir(std::string("asme2bend_") + GetParam().program);
  const std::string job = dir.file("JOB");
  // One level C combination: SUS sustained, OBE occasional.
  ASSERT_EQ(lbend::run(kBendPrograms, job, lbend::cards(GetParam().code, 2, "R,SUS,OBE,,,C\n"), GetParam().program), "");
  const lbend::Results res(job);
  const auto word = [&](long long w) { return res.word(w); };
  const auto real = [&](long long w) { return res.real(w); };
  const std::int32_t A = res.section();
  // No Class 1 loadings; one Class 2/3 combination, no ranging.
  const sv1::Asme3Section s = sv1::asme3_section(1, 0, 0, 0, 1, false, A);
  const long long branch = word(A);
  const auto piece = [&](int n) { return branch + s.R + static_cast<long long>(n - 1) * s.L; };
  ASSERT_EQ(word(piece(2) + 3), 2);   // the bend
  ASSERT_EQ(word(piece(3) + 3), 1);   // the straight after it
  // End 1's stress record: m.s, m.o, m.t, ..., angle (word 12).
  const auto rec = [&](int n, int item) { return real(piece(n) + s.end_part(1) + item); };

  // Both the sustained moment and the sum of sustained and occasional are largest at the bend's
  // end (the tip moment turns their growth), so every ratio is: the bend is governed there.
  for (int k = 0; k < lbend::kPositions - 1; ++k) {
    const double t = lbend::position(k);
    EXPECT_LT(lbend::norm(lbend::sus(t)), lbend::norm(lbend::sus(M_PI / 2))) << k;
    EXPECT_LT(lbend::norm(lbend::sus(t)) + lbend::norm(lbend::obe(t)),
              lbend::norm(lbend::sus(M_PI / 2)) + lbend::norm(lbend::obe(M_PI / 2)))
        << k;
  }
  const double ms = lbend::norm(lbend::sus(M_PI / 2)), mo = lbend::norm(lbend::obe(M_PI / 2));
  EXPECT_NEAR(ms, 485412.2, 0.1);   // |(-275000, 0, 400000)| N mm
  EXPECT_NEAR(mo, 62500.0, 0.01);   // |(0, 62500, 0)| N mm
  EXPECT_NEAR(rec(2, 12), M_PI / 2, 1e-5);
  EXPECT_NEAR(rec(2, 0), ms, 1e-4 * ms);
  EXPECT_NEAR(rec(2, 1), mo, 1e-4 * mo);
  // At its end the bend's moments are the next straight's at its start.
  EXPECT_NEAR(rec(3, 0), ms, 1e-4 * ms);
  EXPECT_NEAR(rec(3, 1), mo, 1e-4 * mo);
}

// A level B combination of SUS with OBE occasional, and a level A combination of OBE alone: level
// A weighs only thermal plus sustained ranges, and it has no thermal case, so no point gives it a
// ratio. The summary says so instead of a stress of 0 in branch -1 at point -1.
TEST(Class2Summary, ACombinationWithoutAStressOfItsCategoriesSaysSo) {
  talvtest::TempDir dir("asme2summary");
  const std::string job = dir.file("JOB");
  ASSERT_EQ(lbend::run(kBendPrograms, job, lbend::cards("ASM3,2007", 2, "R,SUS,OBE,,,B\nR,OBE,,,,A\n"), "asmetwo1"), "");
  const std::string tl3 = talvtest::read_file(job + ".TL3");
  // Combination 1 (level B, no pressure): the occasional stress (|M_SUS| + |M_OBE|) / Z (B2 = 1 of
  // the straight) governs at the anchor, point 0, which carries the moment of every load. With
  // w = 1 N/mm down (-Y) and the arm integrals of the line (straight 0..500 along X; the arc
  // (500 + 500 sin phi, 0, 500 - 500 cos phi) over 500 dphi; the straight at x = 1000, z = 500..1000):
  //   int x ds = 125 000 + 500 (250 pi + 500) + 500 000 = 1 267 699, int z ds = 500 (250 pi - 500)
  //   + 375 000 = 517 699;
  //   SUS: w (int z, 0, -int x) + the tip moment (-400 000, 0, 400 000) = (117 699, 0, -867 699),
  //   |M_SUS| = 875 645 N mm; OBE, 0.5 N/mm along +X: (0, 0.5 int z, 0), |M_OBE| = 258 849.5;
  //   Z = pi/32 (114.3^4 - 102.26^4) / 114.3 = 52 677.6 mm3: S = 21.536 N/mm2 = 21 536 kPa.
  const double ix = 125000 + 500 * (250 * M_PI + 500) + 500000, iz = 500 * (250 * M_PI - 500) + 375000;
  const double ms = std::hypot(iz - 400000, -ix + 400000), mo = 0.5 * iz;
  const double Z = M_PI / 32 * (std::pow(114.3, 4) - std::pow(114.3 - 2 * 6.02, 4)) / 114.3;
  ASSERT_NEAR(ms, 875645, 1);
  ASSERT_NEAR(mo, 258849.5, 0.1);
  const std::string one = "MAXIMUM STRESS RATIO FOR COMBINATION NO.   1 IS ";
  const std::size_t at = tl3.find(one);
  ASSERT_NE(at, std::string::npos) << tl3;
  EXPECT_NEAR(std::stod(tl3.substr(at + one.size(), 10)), (ms + mo) / Z * 1000, 3) << tl3.substr(at, 120);
  EXPECT_NE(tl3.find(" IN BRANCH    1 AT POINT    0", at), std::string::npos) << tl3.substr(at, 200);
  EXPECT_NE(tl3.find("    COMBINATION NO.   2 HAS NO STRESS OF THE CATEGORIES ITS SERVICE LEVEL CONSIDERS: NO MAXIMUM "
                     "STRESS RATIO"),
            std::string::npos)
      << tl3;
  EXPECT_EQ(tl3.find("IN BRANCH   -1"), std::string::npos) << tl3;
  EXPECT_EQ(tl3.find("COMBINATION NO.   2 IS "), std::string::npos) << tl3;
}

INSTANTIATE_TEST_SUITE_P(Editions, Class2Bend,
                         ::testing::Values(lbend::Edition{"ASM3,2007", "asmetwo1"}, lbend::Edition{"ASM3,1980", "asmetwo0"}),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
