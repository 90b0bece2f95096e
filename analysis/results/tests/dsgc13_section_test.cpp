// The B31.3 code check (DSGC13) run on a test-built results file; the library reads the section
// it appended. A 1 m cantilever of 114.3 x 6.02 with 1000 N at its tip: M = 1e6 N mm at the
// anchor end, so the sustained bending stress there is M / Z with Z = pi (D^4 - d^4) / (32 D).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "rt/process.hpp"
#include "sample_job.hpp"

namespace {

using namespace results;

constexpr double kD = 114.3, kT = 6.02;

double section_modulus(double D, double T) {
  const double d = D - 2 * T;
  return M_PI * (D * D * D * D - d * d * d * d) / (32 * D);
}

TEST(Dsgc13Section, LibraryReadsTheSustainedStressOfTheCodeCheck) {
  results::ResultsJob results;
  sample::Messages messages(results);
  using namespace sv1build;
  Job j;
  j.edition = 66;  // B31.3 2018
  j.cases = {"SUS"};
  j.ncomb = 1;
  j.comb_block = b31_block({b31_comb(1, 0)});
  Branch b;
  b.l1 = "A";
  b.l2 = "B";
  b.g2 = {1000, 0, 0};
  // Load-case data of the one case: astrs, p, 1/E, two weight factors, strain, cold pull (3),
  // 1/G, design strain, ratio value, two more allowables.
  b.loadcase = {137.9f, 0, 1.0f / 200000, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0, 0};
  Piece p = straight(1, {500, 0, 0}, {1, 0, 0}, 1000, static_cast<float>(kD), static_cast<float>(kT));
  p.forces = {F12{0, 1000, 0, 0, 0, 1.0e6f, 0, -1000, 0, 0, 0, 0}};
  p.disp = {F12{}};
  b.pieces = {p};
  j.branches = {b};
  Built built = build(j);
  const std::string job = temp_path("CANT");
  built.save(job + ".SV1");
  const rt::ProcessResult run = rt::run_process({std::string(TALV_BIN_DIR) + "/DSGC13", job}, [](const std::string&) {});
  ASSERT_TRUE(run.succeeded()) << run.code();

  ASSERT_TRUE(results.InitialiseJob(job + ".SV1", false));
  EXPECT_EQ(results.GetAddressDirectory().cc.lng, 168);  // one combination, no ranging
  float m[4] = {}, s[9] = {};
  results.GetB31Stresses(0, 0, true, 0, 0, m, s);
  const double Z = section_modulus(kD, kT);
  // Moments in N m, stresses in kN/m2 (units system 2).
  EXPECT_NEAR(m[2], 1000.0, 1e-2);             // in-plane magnitude
  EXPECT_NEAR(s[2], 1.0e6 / Z * 1000, 1.0);    // bending stress
  EXPECT_NEAR(s[5], 1.0e6 / Z * 1000, 1.0);    // code stress
  EXPECT_NEAR(s[7], 1.0e6 / Z / 137.9, 1e-5);  // ratio, as stored
  EXPECT_TRUE(IsUndefined(s[8]));
  // The tip carries no moment.
  results.GetB31Stresses(0, 0, false, 0, 0, m, s);
  EXPECT_NEAR(s[5], 0.0, 1e-6);
  results.CloseJob();
  EXPECT_TRUE(messages.shown.empty());
  std::filesystem::remove_all(std::filesystem::path(job).parent_path());
}

// A 47 degree bend of radius 152.4 with a force normal to its plane at its first end (case SUS)
// and no load in case HOT; one combination of both. The check evaluates stations 0, 5, ..., 45,
// 47 degrees and keeps the governing one, the last, as the combination's angle: the library
// gives it for every category of that combination.
TEST(Dsgc13Section, BendAngleOfTheCombinationForEveryCategory) {
  results::ResultsJob results;
  sample::Messages messages(results);
  using namespace sv1build;
  Job j;
  j.edition = 66;
  j.cases = {"SUS", "HOT"};
  j.ncomb = 1;
  j.comb_block = b31_block({b31_comb(1, 2)});
  Branch b;
  b.loadcase = {137.9f, 206.85f, 0, 0, 1.0f / 200000, 1.0f / 200000, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 0, 0, 0, 0};
  const double bend = 47.0 * M_PI / 180;
  Piece p = straight(1, {0, 0, 0}, {1, 0, 0}, 100, static_cast<float>(kD), static_cast<float>(kT));
  p.head.ippty = 2;
  p.head.g = {0, 152.4, 0};
  p.head.at = {static_cast<float>(std::cos(bend)), static_cast<float>(std::sin(bend)), 0};
  p.head.bendr = 152.4f;
  p.forces = {F12{0, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, F12{}};
  p.disp = {F12{}, F12{}};
  b.pieces = {p};
  j.branches = {b};
  Built built = build(j);
  const std::string job = temp_path("BEND");
  built.save(job + ".SV1");
  const rt::ProcessResult run = rt::run_process({std::string(TALV_BIN_DIR) + "/DSGC13", job}, [](const std::string&) {});
  ASSERT_TRUE(run.succeeded()) << run.code();

  ASSERT_TRUE(results.InitialiseJob(job + ".SV1", false));
  float m[4] = {}, s0[9] = {}, s2[9] = {};
  results.GetB31Stresses(0, 0, true, 0, 0, m, s0);
  results.GetB31Stresses(0, 0, true, 0, 2, m, s2);
  EXPECT_NEAR(s0[8], 47.0, 1e-3);  // degrees
  EXPECT_FLOAT_EQ(s2[8], s0[8]);
  results.CloseJob();
  EXPECT_TRUE(messages.shown.empty());
  std::filesystem::remove_all(std::filesystem::path(job).parent_path());
}

}  // namespace
