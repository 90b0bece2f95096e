// A small job run through the statics solver and the B31.3 code check; the library reads what
// they wrote. One metre of 114.3 x 6.02 steel pipe along X, anchored at A, 1000 N downwards (-Y)
// at its free end B, one load case and one sustained combination:
//   anchor reaction at A: 1000 N along -Y and 1000 N m about -Z (the loads on the support);
//   tip deflection P L^3 / (3 E I) + P L / (G A / 2);
//   sustained bending stress at A: M / Z with Z = pi (D^4 - d^4) / (32 D) of the corroded
//   wall (the small job's pieces have 1 mm of allowance: 5.02 mm).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "../../../analysis/statics/tests/small_job.hpp"
#include "rt/process.hpp"
#include "rt/units.hpp"
#include "sample_job.hpp"

namespace {

using namespace results;

constexpr double kE = 200000.0, kNu = 0.3, kOd = 114.3, kT = 6.02;

TEST(StaticsJob, LibraryReadsTheSolverAndCodeCheckResults) {
  results::ResultsJob results;
  sample::Messages messages(results);
  binmodel::Model m;
  m.h1.ncalc = "CANTILEVER";
  m.h2.istat = 2;
  m.h2.vertical = 2;
  m.h3.title[0] = "ONE PIPE";
  m.h4.nanch = 2;
  m.h4.iscm = 66;  // B31.3 2018
  m.h4.iuno = 2;
  m.h4.isw = 1;
  m.h4.miter = 10;
  m.h4.fmu = static_cast<float>(kNu);
  m.h5.nb31lc = 1;
  m.h8.names = {"SUS"};
  m.chain = {{"A", {1}}, {"B", {-1}}};
  m.branch_order = {1};
  m.origin.orset = {0.0, 0.0, 0.0};
  m.skipped = {'S', 'K', 'I', 'P'};
  m.branches.push_back(testjob::branch(1, "A", {0, 0, 0}, "B", {1, 0, 0}, 1));
  m.branches[0].cases[0].reli = 0;
  m.branches[0].cases[0].presi = 0;
  m.branches[0].pieces.push_back(testjob::pipe_piece(1000, 0, 0));
  m.point_loads = {testjob::units("N", "N", "M"), {testjob::point("B", 1, {0, -1000, 0, 0, 0, 0})}};
  binmodel::CombinationGroup g;
  binmodel::CombinationT c;
  c.sus = 1;
  g.combinations = {c};
  m.combinations = g;
  m.sync_counts();

  const std::string job = sv1build::temp_path("CANT");
  ASSERT_EQ(binmodel::write_model_file(job + ".BIN", m, 90), 0);
  rt::close_all_units();
  const std::string bin = TALV_BIN_DIR;
  std::string out;
  auto keep = [&out](const std::string& line) { out += line + "\n"; };
  const rt::ProcessResult st = rt::run_process({bin + "/statics", job}, keep);
  ASSERT_TRUE(st.succeeded()) << st.code() << "\n" << out;
  const rt::ProcessResult cc = rt::run_process({bin + "/DSGC13", job}, keep);
  ASSERT_TRUE(cc.succeeded()) << cc.code() << "\n" << out;

  ASSERT_TRUE(results.InitialiseJob(job + ".SV1", false));
  const ResultJobParameters& P = *results.GetJobParameters();
  EXPECT_EQ(P.design_code, kB313);
  EXPECT_EQ(P.nrhv, 1);
  EXPECT_EQ(P.ncomb, 1);
  const ResultModel& model = results.GetResultModel();
  int a = -1;
  for (std::size_t i = 0; i < model.labels.size(); ++i)
    if (model.labels[i].text == "A") a = static_cast<int>(i);
  ASSERT_GE(a, 0);
  EXPECT_EQ(model.labels[static_cast<std::size_t>(a)].support, 1);

  double r[6] = {};
  results.GetAnchorForces(a, 0, r);
  EXPECT_NEAR(r[1], -1000.0, 0.01);
  EXPECT_NEAR(r[5], -1000.0, 0.01);  // N m

  const double id = kOd - 2 * kT;
  const double area = std::numbers::pi / 4 * (kOd * kOd - id * id);
  const double inertia = std::numbers::pi / 64 * (std::pow(kOd, 4) - std::pow(id, 4));
  const double G = kE / (2 * (1 + kNu));
  const double d = 1000.0 * 1e9 / (3 * kE * inertia) + 1000.0 * 1000.0 / (G * area / 2);
  results.GetDeflections(0, 0, false, 0, r);
  EXPECT_NEAR(r[1], -d, 0.0005);

  results.GetForces(0, 0, true, 0, r);
  EXPECT_NEAR(std::fabs(r[5]), 1000.0, 0.01);  // the end moment at A, N m

  float mo[4] = {}, s[9] = {};
  results.GetB31Stresses(0, 0, true, 0, 0, mo, s);
  const double idc = kOd - 2 * (kT - 1.0);
  const double Z = std::numbers::pi * (std::pow(kOd, 4) - std::pow(idc, 4)) / (32 * kOd);
  EXPECT_NEAR(s[5], 1.0e6 / Z * 1000, 1.0);  // kN/m2
  EXPECT_NEAR(s[7], 1.0e6 / Z / 137.9, 1e-4);
  results.CloseJob();
  EXPECT_TRUE(messages.shown.empty());
  std::filesystem::remove_all(std::filesystem::path(job).parent_path());
}

}  // namespace
