// The Class 1 checks at a bend whose load cases have weights of their own directions (gravity
// and a horizontal g-load), in both editions: the Eq. 9 and range moments along the bend against
// the hand calculation of lbend_job.hpp, and at the bend's end against the next piece's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lbend_job.hpp"

namespace {

const std::string kBendPrograms = TALV_BIN_DIR;

class Class1Bend : public ::testing::TestWithParam<lbend::Edition> {};

TEST_P(Class1Bend, EachCaseTakesItsOwnWeightDirection) {
  talvtest::TempDir dir(std::string("asme1bend_") + GetParam().program);
  const std::string job = dir.file("JOB");
  // The design condition SUS; level C SUS with OBE as mechanical load; level A 1000 cycles of
  // OBE (a load set with OBE and one without: their range is OBE's moment).
  const std::string cards = lbend::cards(GetParam().code, 1, "Q,,,W,SUS\nQ,,C,W,SUS,M,OBE\nQ,1000,A,W,SUS,M,OBE\n");
  ASSERT_EQ(lbend::run(kBendPrograms, job, cards, GetParam().program), "");
  const lbend::Results res(job);
  const auto word = [&](long long w) { return res.word(w); };
  const auto real = [&](long long w) { return res.real(w); };
  const std::int32_t A = res.section();
  // Two Eq. 9 combinations; two load sets, one pair.
  const sv1::Asme3Section s = sv1::asme3_section(1, 2, 2, 0, 0, false, A);
  ASSERT_EQ(s.P, 1);
  const long long branch = word(A);
  const auto piece = [&](int n) { return branch + s.R + static_cast<long long>(n - 1) * s.L; };
  ASSERT_EQ(word(piece(2) + 3), 2);   // the bend
  ASSERT_EQ(word(piece(3) + 3), 1);   // the straight after it
  // End 1's Eq. 9 result of combination c (pl, pb, s, mr, mb, theta, ratio) and its range record
  // of the pair (sn, sp, salt, mr, mb, sn_i, theta, ...).
  const auto eq9 = [&](int n, int c, int item) { return real(piece(n) + s.end_part(1) + 2 + 7 * (c - 1) + item); };
  const auto range = [&](int n, int item) { return real(piece(n) + s.end_part(1) + 16 + 2 + item); };

  // Eq. 9: the largest resultant of the combination's moments over the positions 0, 5, ..., 90
  // degrees (a later position wins a tie).
  const auto largest = [](auto at) {
    int best = 0;
    for (int k = 0; k < lbend::kPositions; ++k)
      if (lbend::norm(at(lbend::position(k))) >= lbend::norm(at(lbend::position(best)))) best = k;
    return best;
  };
  const int k1 = largest([](double t) { return lbend::sus(t); });
  const int k2 = largest([](double t) { return lbend::plus(lbend::sus(t), lbend::obe(t)); });
  // The tip moment turns the moments' growth: both combinations are largest at the bend's end,
  // |(-275000, 0, 400000)| = 485412 N mm for SUS; SUS with OBE's (0, 62500, 0) 489419.3 N mm.
  ASSERT_EQ(k1, 18);
  ASSERT_EQ(k2, 18);
  const double m1 = lbend::norm(lbend::sus(M_PI / 2));
  const double m2 = lbend::norm(lbend::plus(lbend::sus(M_PI / 2), lbend::obe(M_PI / 2)));
  EXPECT_NEAR(m1, 485412.2, 0.1);
  EXPECT_NEAR(m2, 489419.3, 0.1);
  EXPECT_NEAR(eq9(2, 1, 3), m1, 1e-4 * m1);
  EXPECT_NEAR(eq9(2, 2, 3), m2, 1e-4 * m2);
  EXPECT_NEAR(eq9(2, 1, 5), 90.0, 1e-3);
  EXPECT_NEAR(eq9(2, 2, 5), 90.0, 1e-3);
  // At its end the bend's moment is the next straight's at its start.
  EXPECT_NEAR(eq9(3, 1, 3), m1, 1e-4 * m1);
  EXPECT_NEAR(eq9(3, 2, 3), m2, 1e-4 * m2);

  // The range of the pair: OBE's moment. No position has usage, so the position of the largest
  // range is kept: OBE's moment falls along the bend from |obe(0)| = 258 849.5 N mm at its start
  // to |(0, 62500, 0)| N mm at its end, the straight's at its start.
  for (int k = 1; k < lbend::kPositions; ++k)
    EXPECT_LT(lbend::norm(lbend::obe(lbend::position(k))), lbend::norm(lbend::obe(0))) << k;
  const double r0 = lbend::norm(lbend::obe(0)), r = lbend::norm(lbend::obe(M_PI / 2));
  EXPECT_NEAR(r0, 258849.5, 0.1);
  EXPECT_NEAR(r, 62500.0, 0.01);
  EXPECT_NEAR(range(2, 6), 0.0, 1e-3);
  EXPECT_NEAR(range(2, 3), r0, 1e-4 * r0);
  EXPECT_NEAR(range(3, 3), r, 1e-4 * r);
}

// The L-bend cantilever: FIX at the origin, 2000 mm along X to the corner, a 90 degree bend of
// R = 152.4, 2000 mm along Z to TIP (free: a point force card); 114.3 x 6.02, 100 kg/m; load case NUL without loads, OBE
// the pipe's weight along +X (1 g). One level A loading of 1000 cycles, a load set without OBE
// and one with it: the range of the pair is OBE's moment. No position has usage.
std::string issue_cards(const std::string& code) {
  return "1,LBEND\n1,L-bend cantilever under a 1 g load along X\n1\n1\n1\n1\n1,Y," + code +
         ",Y,N,N\n1,N\n1,NM,0.300\n1,WEIGHT,NUL,-Y\n1,WEIGHT,OBE,X\n"
         "3,1,FIX,TIP,0.0,0.0,0.0,2000.0,0.0,2000.0,1\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n"
         "4,2000.0,0.0,0.0,,152.4,114.3,6.02,,100,0\n4,0.0,0.0,2000.0,,,114.3,6.02,,100,0\n"
         "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,NUL,0,0,0.2,0.130,0,0\n5,OBE,0,0,0.2,0.130,1,0\n"
         "8,UNITS,N,N,M\n8,TIP,NUL,0,0,0,0,0,0\nQ,1000,A,W,NUL,M,OBE\n*\n";
}

// By hand. q = 100 x 9.80665 = 0.980665 N/mm along +X. The section at the bend position theta
// carries the moment of the loads beyond it, about Y only (every arm lies in the X-Z plane):
//  - the straight beyond the bend, L2 = 2000 - 152.4 = 1847.6 mm, q L2 = 1811.88 N at the Z
//    arm L2 / 2 + R cos(theta) from the section;
//  - the arc beyond theta, q R (pi/2 - theta), whose moment is q R^2 (sin theta - 1 +
//    (pi/2 - theta) cos theta).
// At the bend's start: 1811.88 x 1076.2 + 0.980665 x 152.4^2 x (pi/2 - 1) = 1 962 943 N mm; at
// its end 1811.88 x 923.8 = 1 673 812 N mm: the range falls along the bend.
// Eq. 10: Sn = C2 Do Mi / (2 I) (no pressure, no thermal gradients), C2 = 1.95 / h^(2/3) with
// h = t R / r^2, r = (114.3 - 6.02) / 2 = 54.14: h = 0.31300, C2 = 4.2299; I = pi/64 (114.3^4 -
// 102.26^4) = 3.0105e6 mm4. Sn at the start 157.62 N/mm2 (157 623 kPa), at the end 134.41.
TEST(Class1BendRange, TiedUsagesKeepTheLargestRangeAndTheSummaryItsMaximum) {
  talvtest::TempDir dir("asme1bendrange");
  const std::string job = dir.file("JOB");
  ASSERT_EQ(lbend::run(kBendPrograms, job, issue_cards("ASM3,2007"), "asmeone1"), "");
  const double q = 100 * 9.80665 / 1000, R = 152.4, L2 = 2000 - R;
  const auto moment = [&](double t) {
    return q * L2 * (L2 / 2 + R * std::cos(t)) + q * R * R * (std::sin(t) - 1 + (M_PI / 2 - t) * std::cos(t));
  };
  const double m0 = moment(0), m90 = moment(M_PI / 2);
  ASSERT_NEAR(m0, 1962943, 1);
  ASSERT_NEAR(m90, 1673812, 1);
  const double D = 114.3, t = 6.02, r = (D - t) / 2, h = t * R / (r * r);
  const double C2 = 1.95 / std::pow(h, 2.0 / 3.0);
  const double I = M_PI / 64 * (std::pow(D, 4) - std::pow(D - 2 * t, 4));
  ASSERT_NEAR(h, 0.31300, 1e-5);
  ASSERT_NEAR(C2, 4.2299, 1e-4);
  const double sn0 = C2 * D * m0 / (2 * I), sn90 = C2 * D * m90 / (2 * I);
  ASSERT_NEAR(sn0, 157.62, 0.01);
  ASSERT_NEAR(sn90, 134.41, 0.01);

  const lbend::Results res(job);
  const std::int32_t A = res.section();
  // No Eq. 9 combination (a level A loading only); two load sets, one pair.
  const sv1::Asme3Section s = sv1::asme3_section(1, 0, 2, 0, 0, false, A);
  ASSERT_EQ(s.P, 1);
  const long long bend = res.word(A) + s.R + s.L;   // piece 2
  ASSERT_EQ(res.word(bend + 3), 2);
  // The pair's range record at the bend (sn, sp, salt, mr, mb, sn_i, theta, ...): the start of
  // the bend, with the largest range.
  const auto range = [&](int item) { return res.real(bend + s.range_stresses(1) + item); };
  EXPECT_NEAR(range(6), 0.0, 1e-3);
  EXPECT_NEAR(range(3), m0, 1e-4 * m0);
  EXPECT_NEAR(range(0), sn0, 2e-3 * sn0);
  // The summary's Eq. 10 is the largest Sn over the positions, in kPa.
  const std::string tl3 = talvtest::read_file(job + ".TL3");
  const std::string key = "EQUATION 10:";
  const std::size_t at = tl3.find(key);
  ASSERT_NE(at, std::string::npos) << tl3;
  EXPECT_NEAR(std::stod(tl3.substr(at + key.size(), 10)), sn0 * 1000, 2e-3 * sn0 * 1000) << tl3.substr(at, 120);
}

INSTANTIATE_TEST_SUITE_P(Editions, Class1Bend,
                         ::testing::Values(lbend::Edition{"ASM3,2007", "asmeone1"}, lbend::Edition{"ASM3,1980", "asmeone0"}),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
