// Jobs built by the document library go through the whole chain: the input writer, the card
// reader, the validator (free), statics and the B31.3 check (DSGC13); the anchor loads that the
// results library gives back are checked against closed forms worked out here.
//
// The pipe: 168.3 x 7.11 mm steel of 7850 kg/m3 full of water, E = 200000 N/mm2, expansion 12e-6
// per degC from 20 degC; loadcase W carries weight and contents, H heats to 200 degC without
// weight. Output units N-m: forces in N, moments in N m.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "results/results.hpp"
#include "run_jobs.hpp"
#include "sample_job.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/scoped_env.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/job_reader.hpp"
#include "writer_fixture.hpp"

namespace {

// The results file these tests read.
results::ResultsJob results_job;

using std::numbers::pi;
constexpr double kG0 = 9.80665;

// Mass per metre of pipe and contents, kg/m: (r0^2 - ri^2) pi rho + pi ri^2 rho_w.
double WeightPerMetre() {
  const double r0 = vormtool::kTestOd / 2000, ri = r0 - vormtool::kTestWall / 1000;
  return ((r0 * r0 - ri * ri) * pi * vormtool::kTestDensity + pi * ri * ri * vormtool::kTestWater) * kG0;  // N/m
}

double Area() {
  const double d = vormtool::kTestOd, di = d - 2 * vormtool::kTestWall;
  return pi / 4 * (d * d - di * di);  // mm2
}

class Chain {
 public:
  explicit Chain(const std::string& name) : dir_("datagen_chain_" + name), name_(name) {}
  ~Chain() { results_job.CloseJob(); }

  // Writes the input, reads it back, runs free, statics and DSGC13, opens the results.
  void Run(const vormdoc::TDoc& doc) {
    vormdatagen::TDatagenWriter w(doc);
    w.job_path = dir_.file(name_);
    w.WriteInputFile("INP");
    messages_ = w.Messages().Text();
    ASSERT_EQ(w.Messages().Errors(), 0) << messages_;
    dgtest::Written written;
    written.inp = talvtest::read_file(dir_.file(name_ + ".INP"));
    dgtest::ExpectReadable(written);
    for (const char* program : {"free", "statics", "DSGC13"}) {
      const auto r = talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, name_},
                                   {dir_.path(), dir_.file(std::string(program) + ".out")});
      ASSERT_TRUE(r.exited && r.status == 0) << program << ": " << r.status << "\n" << r.out << "\n" << written.inp;
    }
    ASSERT_TRUE(results_job.InitialiseJob(dir_.file(name_ + ".SV1"), false));
  }

  static int Label(const std::string& text) {
    const auto& labels = results_job.GetResultModel().labels;
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (labels[i].text == text) return static_cast<int>(i);
    return -1;
  }
  static int Case(const std::string& name) {
    std::vector<results::ResultCase> cases;
    results_job.ReadCaseNames(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      std::string n = cases[i].name;
      while (!n.empty() && n.back() == ' ') n.pop_back();
      if (n == name) return static_cast<int>(i);
    }
    return -1;
  }
  // The loads on the anchor at the label in the case: Fx, Fy, Fz (N), Mx, My, Mz (N m).
  static std::array<double, 6> Loads(const std::string& label, const std::string& c) {
    double r[6] = {};
    results_job.GetAnchorForces(Label(label), Case(c), r);
    return {r[0], r[1], r[2], r[3], r[4], r[5]};
  }
  // The message list of the data generation.
  const std::string& Messages() const { return messages_; }

 private:
  talvtest::TempDir dir_;
  std::string name_;
  std::string messages_;
};

}  // namespace

// The 6 m straight fixed at both ends.
//   W: w = (28.264 + 18.646) kg/m x 9.80665 = 460.0 N/m; each anchor carries w L / 2 = 1380 N
//      downwards and the fixed-end moment w L^2 / 12 = 1380 N m.
//   H: the restrained expansion a dT = 12e-6 x 180 = 0.00216 gives N = E A a dT
//      = 200000 x 3600.5 x 0.00216 = 1.5554e6 N, pushing A along -X and B along +X.
TEST(DatagenChain, StraightBetweenTwoAnchors) {
  vormdoc::TDoc doc = dgtest::NewDoc();
  vormtool::BuildStraightJob(doc, "STR");
  Chain chain("STR");
  ASSERT_NO_FATAL_FAILURE(chain.Run(doc));
  const double w = WeightPerMetre(), L = 6.0;
  ASSERT_NEAR(w, 460.0, 0.1);
  const auto a = Chain::Loads("A", "W"), b = Chain::Loads("B", "W");
  EXPECT_NEAR(a[1], -w * L / 2, 1e-3 * w * L);
  EXPECT_NEAR(b[1], -w * L / 2, 1e-3 * w * L);
  EXPECT_NEAR(std::fabs(a[5]), w * L * L / 12, 1e-3 * w * L * L / 12);
  EXPECT_NEAR(a[5], -b[5], 1e-3 * w * L * L / 12);
  EXPECT_NEAR(a[0], 0.0, 1.0);
  EXPECT_NEAR(a[2], 0.0, 1.0);

  const double N = vormtool::kTestE * Area() * 12e-6 * 180;
  ASSERT_NEAR(N, 1.5554e6, 0.0005e6);
  const auto ha = Chain::Loads("A", "H"), hb = Chain::Loads("B", "H");
  EXPECT_NEAR(ha[0], -N, 1e-4 * N);
  EXPECT_NEAR(hb[0], N, 1e-4 * N);
  for (int k = 1; k < 6; ++k) {
    EXPECT_NEAR(ha[static_cast<std::size_t>(k)], 0.0, 1.0) << k;
    EXPECT_NEAR(hb[static_cast<std::size_t>(k)], 0.0, 1.0) << k;
  }
}

// The L with its long-radius elbow (R = 228.6 mm), legs of 3 m along X and Z, horizontal.
//   W: the two anchors together carry the whole weight, w times the length along the pipe's
//      axis, 3 + 3 - 2 R + pi R / 2 = 5.9019 m.
//   H: the anchors' loads balance (F_A = -F_B), and the legs being equal, the thrust lies along
//      the diagonal: |Fx| = |Fz|; no vertical load.
TEST(DatagenChain, EllWithABend) {
  vormdoc::TDoc doc = dgtest::NewDoc();
  vormtool::BuildEllJob(doc, "ELL");
  Chain chain("ELL");
  ASSERT_NO_FATAL_FAILURE(chain.Run(doc));
  const double w = WeightPerMetre(), R = vormtool::kTestLongRadius / 1000;
  const double length = 6.0 - 2 * R + pi * R / 2;
  ASSERT_NEAR(length, 5.9019, 0.0001);
  const auto a = Chain::Loads("A", "W"), b = Chain::Loads("B", "W");
  EXPECT_NEAR(a[1] + b[1], -w * length, 1e-3 * w * length);
  EXPECT_NEAR(a[1], b[1], 1e-3 * w * length);  // symmetric about the diagonal

  const auto ha = Chain::Loads("A", "H"), hb = Chain::Loads("B", "H");
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(ha[static_cast<std::size_t>(k)], -hb[static_cast<std::size_t>(k)], 1.0) << k;
  EXPECT_GT(std::fabs(ha[0]), 100.0);
  EXPECT_NEAR(std::fabs(ha[0]), std::fabs(ha[2]), 1e-3 * std::fabs(ha[0]));
  EXPECT_NEAR(ha[1], 0.0, 1.0);
}

// A horizontal line of steel pipe full of water between anchors A and B, with a gate, a globe
// and a swing check valve from the shipped library, each between two weld neck flanges of its
// class, and 1 m of pipe before, between and after them. The fittings carry their contents.
//   W: the anchors together carry the whole weight: g (m' L + c' L_total + sum of fittings),
//      with m' the steel of the pipe per metre, L the pipe's length outside the fittings, c' the
//      water per metre over the whole line, and the fittings' masses as their tables print them
//      in kg. No fitting is without weight, so no warning.
TEST(DatagenChain, LibraryFlangesAndValvesCarryTheirTableWeights) {
  struct Line {
    const char* nominal;
    const char* rating;
    double od, wall;                             // mm, ASME B36.10M schedule 40
    double flange_in, flange_kg;                 // WN: B16.5 length with raised face, table weight
    double gate_in, gate_kg, globe_in, globe_kg, check_in, check_kg;  // B16.10, one maker's weights
  };
  const Line lines[] = {
      {"4IN", "150", 114.3, 6.02, 3.0, 7.48, 9.0, 43, 11.5, 47, 11.5, 36},
      {"4IN", "300", 114.3, 6.02, 3.375, 12.02, 12.0, 67, 14.0, 66, 14.0, 55},
      {"4IN", "600", 114.3, 6.02, 4.25, 19.05, 17.0, 98, 17.0, 95, 17.0, 76},
      {"8IN", "150", 219.1, 8.18, 4.0, 19.05, 11.5, 105, 19.5, 115, 19.5, 115},
      {"8IN", "300", 219.1, 8.18, 4.375, 31.30, 16.5, 194, 22.0, 285, 21.0, 176},
      {"8IN", "600", 219.1, 8.18, 5.5, 54.43, 26.0, 345, 26.0, 660, 26.0, 285},
      {"12IN", "150", 323.9, 10.31, 4.5, 39.92, 14.0, 250, 27.5, 550, 27.5, 275},
      {"12IN", "300", 323.9, 10.31, 5.125, 64.41, 19.75, 420, 28.0, 760, 28.0, 420},
      {"12IN", "600", 323.9, 10.31, 6.375, 102.51, 33.0, 956, 33.0, 1250, 33.0, 614},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(std::string(line.nominal) + " class " + line.rating);
    vormdoc::TDoc doc = dgtest::NewDoc();
    const int data = vormtool::SetUpTestJob(doc, "FLV");
    vormdoc::TAnalysisParams ap = doc.GetAnalysisParams();
    ap.contents_for_fittings = 1;
    doc.SetAnalysisParams(ap);
    vormdoc::CPipeSize size;
    size.nominal = line.nominal;
    size.schedule = "40";
    size.diameter = line.od;
    size.wall = line.wall;
    size.short_radius = line.od;
    size.long_radius = 1.5 * line.od;
    size.units = 1;
    size.od_flag = 1;
    doc.AddJobPipeSize(size, true);
    vormdoc::CBranchData bd;
    bd.material = "TSTEEL";
    bd.contents_density = vormtool::kTestWater;
    vormdoc::CBranch branch;
    branch.branch_data = doc.AddBranchData(bd);
    branch.loadcase_data = data;
    const int pipe_data = doc.AddPipeData(vormdoc::CPipeData(line.nominal, "40", line.rating, 0.0, 0.0, 0.0));
    // Pieces along +X: their length in mm and the fitting (code, none for pipe).
    std::vector<std::pair<double, std::string>> pieces{{1000.0, ""}};
    for (const auto& [code, in] : {std::pair{"GATE", line.gate_in}, std::pair{"GLOBE", line.globe_in},
                                   std::pair{"CHECK", line.check_in}}) {
      pieces.insert(pieces.end(), {{line.flange_in * 25.4, "WN"}, {in * 25.4, code}, {line.flange_in * 25.4, "WN"},
                                   {1000.0, ""}});
    }
    double x = 0.0, total = 0.0, fittings = 0.0;
    std::vector<int> points{doc.AddPoint(vormdoc::TVormPoint(0, 0, 0))};
    for (const auto& piece : pieces) {
      x += piece.first;
      points.push_back(doc.AddPoint(vormdoc::TVormPoint(x, 0, 0)));
    }
    branch.start = points.front();
    branch.end = points.back();
    const int branch_index = doc.AddBranch(branch);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const auto& [length, code] = pieces[i];
      total += length;
      vormdoc::TPipe p(points[i], points[i + 1]);
      p.pipe_data = pipe_data;
      p.branch = branch_index;
      if (!code.empty()) {
        fittings += length;
        vormdoc::TFittingKey key;
        key.code = code;
        key.kind = code == "WN" ? "F" : "V";
        key.nominal = line.nominal;
        key.rating = line.rating;
        key.nominal2 = "NONE";
        key.rating2 = "NONE";
        p.fitting = doc.AddFittingKey(key);
      }
      doc.AddPipe(p);
    }
    for (const auto& [name, point] : {std::pair{"A", points.front()}, std::pair{"B", points.back()}}) {
      vormdoc::CSupport anchor;
      anchor.type = 3;
      vormdoc::TBranchEndLabel label;
      label.point = point;
      label.name = name;
      label.support = doc.AddSupport(anchor);
      doc.Labels().Add(label);
    }
    Chain chain(std::string("FLV") + line.nominal + line.rating);
    ASSERT_NO_FATAL_FAILURE(chain.Run(doc));
    EXPECT_EQ(chain.Messages().find("has no weight"), std::string::npos) << chain.Messages();

    const double r0 = line.od / 2000, ri = r0 - line.wall / 1000;
    const double steel = (r0 * r0 - ri * ri) * pi * vormtool::kTestDensity;  // kg/m
    const double water = pi * ri * ri * vormtool::kTestWater;                 // kg/m
    const double valves = line.gate_kg + line.globe_kg + line.check_kg;
    const double mass = steel * (total - fittings) / 1000 + water * total / 1000 + 6 * line.flange_kg + valves;
    const auto a = Chain::Loads("A", "W"), b = Chain::Loads("B", "W");
    EXPECT_NEAR(a[1] + b[1], -mass * kG0, 1e-4 * mass * kG0) << "mass " << mass << " kg";
  }
}

// The sample job of examples/README.md runs through the chain.
TEST(DatagenChain, SampleJob) {
  vormdoc::TDoc doc = dgtest::NewDoc();
  vormtool::BuildSampleJob(doc, "SAMPLE");
  Chain chain("SAMPLE");
  ASSERT_NO_FATAL_FAILURE(chain.Run(doc));
  EXPECT_GE(Chain::Label("A10"), 0);
}

// The cantilever (run_jobs.hpp) with the tip load P = 500 N in W and Q = 1000 N down in the
// occasional case SEISX, combined in B31.3 as the combination window offers it (its factor shown,
// not stored). At the anchor M = (P + Q) L = 1500 N x 2 m = 3000 N m, so the sustained plus
// occasional stress is M / Z = 3.0e6 / 139230 = 21.547 N/mm2 (straight pipe, i = 1, no pressure),
// and para. 302.3.6 (a) takes it against 1.33 Sh: 21.547 / (1.33 x 137.9) = 0.11748.
TEST(DatagenChain, B313OccasionalRatioAgainstTheFactorTheWindowShows) {
  using namespace vormdoc;
  TDoc doc = dgtest::NewDoc();
  vormtool::BuildCantileverJob(doc, "OCC");
  const int seis = doc.AddLoadcase(CLoadcase("SEISX", 3, 0, 0));
  CLoadcaseData lcd;
  doc.LoadcaseDataRecords().Get(0, lcd);
  const auto k = static_cast<std::size_t>(seis);
  lcd.items[0][k] = 20.0f;
  lcd.items[2][k] = 0.0f;
  lcd.items[3][k] = 137.9f;
  lcd.items[4][k] = lcd.items[5][k] = 0.0f;  // the tip load alone
  doc.LoadcaseDataRecords().Set(0, lcd);
  for (int i = 0; i < doc.PointForces().Count(); ++i) {
    CPointForce f;
    if (!doc.PointForces().Get(i, f)) continue;
    f.values[k][1] = -1000.0;
    doc.PointForces().Set(i, f);
  }
  dgtest::StoreB313Combinations(doc, dgtest::B313Combinations({{"W", "SEISX"}}));
  Chain chain("OCC");
  ASSERT_NO_FATAL_FAILURE(chain.Run(doc));
  const double Z = 139230, M = 1500.0 * 2000.0, Sh = 137.9;
  float m[4] = {}, s[9] = {};
  results_job.GetB31Stresses(0, 0, true, 0, 3, m, s);  // category 3: sustained plus occasional
  EXPECT_NEAR(s[5] / 1000, M / Z, 0.01);                 // kN/m2 -> N/mm2
  EXPECT_NEAR(s[7], M / Z / (1.33 * Sh), 0.0005);
  EXPECT_NEAR(M / Z / (1.33 * Sh), 0.11748, 0.00005);
}

// The same jobs saved as job files, read back and written by `vormtool inp`: the input reads
// without errors and runs through free, statics and DSGC13.
TEST(DatagenChain, VormtoolWritesTheInputOfSavedJobs) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  for (const std::string kind : {"straight", "ell", "sample"}) {
    talvtest::TempDir dir("datagen_vormtool_" + kind);
    const std::string name = "J" + kind.substr(0, 3);
    const std::string job = dir.file(name + ".VWB");
    const std::string tool = std::string(TALV_BIN_DIR) + "/vormtool";
    auto r = talvtest::run({tool, kind, job}, {dir.path(), dir.file("make.out")});
    ASSERT_TRUE(r.exited && r.status == 0) << kind << ": " << r.out;
    r = talvtest::run({tool, "inp", job}, {dir.path(), dir.file("inp.out")});
    ASSERT_TRUE(r.exited && r.status == 0) << kind << ": " << r.out;
    EXPECT_NE(r.out.find("Finished"), std::string::npos) << r.out;
    dgtest::Written written;
    written.inp = talvtest::read_file(dir.file(name + ".INP"));
    ASSERT_FALSE(written.inp.empty()) << kind;
    dgtest::ExpectReadable(written);
    for (const char* program : {"free", "statics", "DSGC13"}) {
      const auto p = talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, name},
                                   {dir.path(), dir.file(std::string(program) + ".out")});
      EXPECT_TRUE(p.exited && p.status == 0) << kind << " " << program << ": " << p.out;
    }
  }
}

// The input that `vormtool inp` writes is the job's own: `vormtool run` afterwards replaces it
// and runs. An input of the job's name that its runs did not write (the engineer's) is kept:
// `vormtool inp` refuses to replace it, as a run does.
TEST(DatagenChain, VormtoolInpWritesTheJobsOwnInput) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  talvtest::TempDir dir("datagen_vormtool_own");
  const std::string tool = std::string(TALV_BIN_DIR) + "/vormtool";
  const std::string job = dir.file("OWN.VWB");
  auto r = talvtest::run({tool, "straight", job}, {dir.path(), dir.file("make.out")});
  ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  r = talvtest::run({tool, "inp", job}, {dir.path(), dir.file("inp.out")});
  ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  r = talvtest::run({tool, "run", job}, {dir.path(), dir.file("run.out")});
  EXPECT_TRUE(r.exited && r.status == 0) << r.out;
  EXPECT_EQ(r.out.find("Files not written by this job's runs"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Analysis complete"), std::string::npos) << r.out;
  talvtest::write_file(dir.file("OWN.INP"), "the engineer's own input\n");
  r = talvtest::run({tool, "inp", job}, {dir.path(), dir.file("inp.out")});
  EXPECT_TRUE(r.exited && r.status == 1) << r.out;
  EXPECT_NE(r.out.find("ERROR:Files not written by this job's runs: OWN.INP"), std::string::npos) << r.out;
  EXPECT_EQ(talvtest::read_file(dir.file("OWN.INP")), "the engineer's own input\n");
}

// A job file that cannot be read: vormtool inp says so and exits 1, writing nothing.
TEST(DatagenChain, VormtoolInpOfAnUnreadableJob) {
  talvtest::TempDir dir("datagen_vormtool_bad");
  talvtest::write_file(dir.file("BAD.VWB"), "VER6.08.6.03 and then nothing of a job");
  const auto r = talvtest::run({std::string(TALV_BIN_DIR) + "/vormtool", "inp", dir.file("BAD.VWB")},
                               {dir.path(), dir.file("inp.out")});
  EXPECT_TRUE(r.exited && r.status == 1) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("BAD.INP")));
}

// ---- the editor's road in batch mode: `vormtool run`

namespace {

// vormtool's output and exit status for a job it built and then ran.
talvtest::RunResult RunTool(const talvtest::TempDir& dir, const std::string& kind, const std::string& job) {
  const std::string tool = std::string(TALV_BIN_DIR) + "/vormtool";
  auto r = talvtest::run({tool, kind, job}, {dir.path(), dir.file("make.out")});
  EXPECT_TRUE(r.exited && r.status == 0) << kind << ": " << r.out;
  return talvtest::run({tool, "run", job}, {dir.path(), dir.file("run.out")});
}

}  // namespace

// The cantilever of 2000 mm, 168.3 x 7.11, E = 200000 N/mm2, 500 N down at the tip B:
//   I = pi / 64 (168.3^4 - 154.08^4) = 1.17162e7 mm4, Z = I / 84.15 = 139,230 mm3;
//   tip deflection P L^3 / (3 E I) = 500 x 8e9 / (3 x 2e5 x 1.17162e7) = 0.5690 mm, plus shear
//   of about P L / (G A_s) = 0.007 mm; anchor moment P L = 1.0e6 N mm = 1000 N m;
//   B31.3 sustained stress M / Z = 7.18 N/mm2 = 7182 kN/m2 (the N-m output's stress unit).
TEST(DatagenRoad, CantileverReachesCheckedResults) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  talvtest::TempDir dir("datagen_road_cantilever");
  const auto r = RunTool(dir, "cantilever", dir.file("CANT.VWB"));
  ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  const auto lines = talvtest::lines_of(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Analysis complete");
  EXPECT_NE(r.out.find("Validation successful"), std::string::npos);

  const double D = vormtool::kTestOd, d = D - 2 * vormtool::kTestWall, L = vormtool::kCantileverLength;
  const double P = vormtool::kCantileverTipLoad;
  const double I = pi / 64 * (std::pow(D, 4) - std::pow(d, 4)), Z = I / (D / 2);
  ASSERT_NEAR(I, 1.17162e7, 0.00005e7);
  ASSERT_NEAR(Z, 139230, 5);
  const double bending = P * L * L * L / (3 * vormtool::kTestE * I);
  ASSERT_NEAR(bending, 0.5690, 0.0001);

  ASSERT_TRUE(results_job.InitialiseJob(dir.file("CANT.SV1"), false));
  const int w = Chain::Case("W");
  ASSERT_GE(w, 0);
  const auto a = Chain::Loads("A", "W");
  EXPECT_NEAR(a[1], -P, 1e-3 * P);  // the load on the anchor, downwards as in the weight case above
  EXPECT_NEAR(std::fabs(a[5]), P * L / 1000, 1e-3 * P * L / 1000);  // N m
  const auto& branch = results_job.GetResultModel().branches.at(0);
  double tip[6] = {};
  results_job.GetDeflections(0, branch.pieces - 1, false, w, tip);
  EXPECT_LT(tip[1], 0.0);
  EXPECT_GT(-tip[1], bending - 0.0005);
  EXPECT_LT(-tip[1], bending + 0.0075 + 0.0005);
  float m[4] = {}, s[9] = {};
  results_job.GetB31Stresses(0, 0, true, 0, 0, m, s);
  EXPECT_NEAR(s[5] / 1000, P * L / Z, 0.01);  // N/mm2
  EXPECT_NEAR(P * L / Z, 7.18, 0.005);
  results_job.CloseJob();
}

// `vormtool run` in a folder that holds the engineer's own input and listing under the job's name
// refuses, names both and leaves them as they were; without them it runs, and runs again over its
// own files without a question.
TEST(DatagenRoad, RunRefusesFilesItDidNotWrite) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  talvtest::TempDir dir("datagen_road_foreign");
  dir.write("CANT.INP", "1,THE ENGINEER'S OWN INPUT\n");
  dir.write("CANT.TL2", "the engineer's own listing\n");
  auto r = RunTool(dir, "cantilever", dir.file("CANT.VWB"));
  EXPECT_TRUE(r.exited && r.status != 0) << r.out;
  EXPECT_NE(r.out.find("ERROR:Files not written by this job's runs: CANT.INP, CANT.TL2"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Deleting old files..."), std::string::npos) << r.out;
  EXPECT_EQ(talvtest::read_file(dir.file("CANT.INP")), "1,THE ENGINEER'S OWN INPUT\n");
  EXPECT_EQ(talvtest::read_file(dir.file("CANT.TL2")), "the engineer's own listing\n");
  std::filesystem::remove(dir.file("CANT.INP"));
  std::filesystem::remove(dir.file("CANT.TL2"));
  for (int i = 0; i < 2; ++i) {
    r = talvtest::run({std::string(TALV_BIN_DIR) + "/vormtool", "run", dir.file("CANT.VWB")},
                      {dir.path(), dir.file("run.out")});
    EXPECT_TRUE(r.exited && r.status == 0) << r.out;
    EXPECT_EQ(talvtest::lines_of(r.out).back(), "Analysis complete") << r.out;
  }
}

// The sample job, built by the document, goes the same road.
TEST(DatagenRoad, SampleJob) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  talvtest::TempDir dir("datagen_road_sample");
  const auto r = RunTool(dir, "sample", dir.file("SAMPLE.VWB"));
  EXPECT_TRUE(r.exited && r.status == 0) << r.out;
  EXPECT_EQ(talvtest::lines_of(r.out).back(), "Analysis complete") << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir.file("SAMPLE.SV1")));
}

// A new job at an ambient of 20 degC runs with each carbon steel of the system library: their
// tables begin below ambient, so the modulus and expansion at 20 degC interpolate.
TEST(DatagenRoad, NewJobsOfEachCarbonSteelAt20Degrees) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  for (const char* steel : {"A106B", "A53B", "API5LB", "A333-6", "P235GH", "P265GH"}) {
    SCOPED_TRACE(steel);
    talvtest::TempDir dir(std::string("datagen_road_") + steel);
    const std::string tool = std::string(TALV_BIN_DIR) + "/vormtool", job = dir.file("NEW.VWB");
    const auto made = talvtest::run({tool, "newjob", job, steel}, {dir.path(), dir.file("make.out")});
    ASSERT_TRUE(made.exited && made.status == 0) << made.out;
    const auto r = talvtest::run({tool, "run", job}, {dir.path(), dir.file("run.out")});
    EXPECT_TRUE(r.exited && r.status == 0) << r.out;
    EXPECT_EQ(talvtest::lines_of(r.out).back(), "Analysis complete") << r.out;
    EXPECT_EQ(r.out.find("Unable to interpolate"), std::string::npos) << r.out;
  }
}

// A job path with blanks and quotes runs, since nothing goes through a shell.
TEST(DatagenRoad, JobPathWithBlanksAndQuotes) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  talvtest::TempDir dir("datagen_road_quoted");
  const std::filesystem::path folder = std::filesystem::path(dir.path()) / "a \"b\" 'c' $d";
  std::filesystem::create_directories(folder);
  const auto r = RunTool(dir, "straight", (folder / "S T.VWB").string());
  EXPECT_TRUE(r.exited && r.status == 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(folder / "S T.SV1"));
}

// The automatic hanger selection run with the hanger programs of the suite: both models are
// validated and analysed, a support is selected at M and written into the job, which is saved.
TEST(DatagenRoad, HangerSelectionWithTheSuitesPrograms) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  talvtest::TempDir dir("datagen_road_hangers");
  const std::string tool = std::string(TALV_BIN_DIR) + "/vormtool";
  const std::string job = dir.file("HGR.VWB");
  auto r = talvtest::run({tool, "hangerjob", job}, {dir.path(), dir.file("make.out")});
  ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  r = talvtest::run({tool, "run", "--hangers", job}, {dir.path(), dir.file("run.out")});
  EXPECT_TRUE(r.exited && r.status == 0) << r.out;
  EXPECT_NE(r.out.find("Selected support(s) included."), std::string::npos) << r.out;
  for (const char* ext : {"SVW", "SVO", "HNG", "HSI", "HS3"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("HGR.") + ext))) << ext;
  vormdoc::TDoc doc = dgtest::NewDoc();
  ASSERT_TRUE(vormdoc::LoadJobFile(job, std::filesystem::path(LIBFILES_SHARE_DIR), doc));
  vormdoc::TBranchEndLabel m;
  ASSERT_TRUE(doc.Labels().Get(doc.FindLabel("M"), m));
  vormdoc::CSupport s;
  ASSERT_TRUE(doc.Supports().Get(m.support, s));
  // Within 5 mm of travel a rigid support does: type 1.
  EXPECT_EQ(s.type, 1);
}

// The hanger road of a job whose output units are lb and in, run twice: the listing speaks lb and
// in and names the job file as it is on disk; the second run takes the selected support into the
// job without making it any longer.
TEST(DatagenRoad, HangerListingInTheJobsUnitsAndTheJobKeepsItsSize) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  talvtest::TempDir dir("datagen_road_hangers_us");
  const std::string tool = std::string(TALV_BIN_DIR) + "/vormtool";
  const std::string job = dir.file("HJOB.VWB");
  auto r = talvtest::run({tool, "hangerjob", job}, {dir.path(), dir.file("make.out")});
  ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  {
    vormdoc::TDoc doc = dgtest::NewDoc();
    ASSERT_TRUE(vormdoc::LoadJobFile(job, std::filesystem::path(LIBFILES_SHARE_DIR), doc));
    vormdoc::TAnalysisParams ap = doc.GetAnalysisParams();
    ap.output_units = 2;  // LBFT
    doc.SetAnalysisParams(ap);
    ASSERT_TRUE(vormdoc::SaveJobFile(doc, job, true));
  }
  std::uintmax_t size = 0;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    r = talvtest::run({tool, "run", "--hangers", job}, {dir.path(), dir.file("run.out")});
    EXPECT_TRUE(r.exited && r.status == 0) << r.out;
    EXPECT_NE(r.out.find("Selected support(s) included."), std::string::npos) << r.out;
    if (run == 0) size = std::filesystem::file_size(job);
    EXPECT_EQ(std::filesystem::file_size(job), size);
  }
  const std::string listing = talvtest::read_file(dir.file("HJOB.HNG"));
  EXPECT_NE(listing.find("Associated file HJOB.VWB "), std::string::npos) << listing;
  EXPECT_NE(listing.find("Load (lb)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("(in)"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("(mm)"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("(N )"), std::string::npos) << listing;
}

// `vormtool run --hangers` beside a listing of the job's name that its runs did not write refuses
// in batch form, naming it, and asks nothing.
TEST(DatagenRoad, HangerRunRefusesFilesItDidNotWrite) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  talvtest::TempDir dir("datagen_road_hangers_foreign");
  const std::string tool = std::string(TALV_BIN_DIR) + "/vormtool";
  const std::string job = dir.file("HGR.VWB");
  auto r = talvtest::run({tool, "hangerjob", job}, {dir.path(), dir.file("make.out")});
  ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  dir.write("HGR.HNG", "the engineer's own listing\n");
  r = talvtest::run({tool, "run", "--hangers", job}, {dir.path(), dir.file("run.out")});
  EXPECT_TRUE(r.exited && r.status != 0) << r.out;
  EXPECT_NE(r.out.find("ERROR:Files not written by this job's runs: HGR.HNG"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Delete or replace them?"), std::string::npos) << r.out;
  EXPECT_EQ(talvtest::read_file(dir.file("HGR.HNG")), "the engineer's own listing\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("HGR.HSW")));
}

// The whole hanger road for the three kinds of support: the constant-load support at M1 comes
// back from the selection as a force card without a load case, which the validator reads as
// acting in every case; the operational model is analysed and verified, and the job takes the
// constant-load support, the single spring and the pair of springs.
//
// The straight does not move vertically when heated (U = D = 0), so the load variation of
// every spring is 0. With the weight load W of about 3 m of filled pipe (1,400 N) at each point:
// one spring of the first body (V25, 25 mm) carries W within S02 (1,000 to 1,600 N), rate
// (1,600 - 1,000) / 25 = 24 N/mm; each of two springs carries W / 2 within S01 (630 to 1,000 N),
// rate (1,000 - 630) / 25 = 14.8 N/mm; the constant-load support is C02 (up to 1,600 N).
TEST(DatagenRoad, HangerSelectionOfAConstantLoadASpringAndTwoSprings) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  talvtest::TempDir dir("datagen_road_hanger_kinds");
  const std::string tool = std::string(TALV_BIN_DIR) + "/vormtool";
  const std::string job = dir.file("KINDS.VWB");
  {
    vormdoc::TDoc doc = dgtest::NewDoc();
    vormtool::BuildHangerKindsJob(doc, "KINDS");
    ASSERT_TRUE(vormdoc::SaveJobFile(doc, job, true));
  }
  const auto r = talvtest::run({tool, "run", "--hangers", job}, {dir.path(), dir.file("run.out")});
  EXPECT_TRUE(r.exited && r.status == 0) << r.out;
  EXPECT_NE(r.out.find("Selected support(s) included."), std::string::npos) << r.out;
  for (const char* ext : {"SVW", "SVO", "HNG", "HSI", "HS3"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("KINDS.") + ext))) << ext;
  // The force card of the constant-load support passed the validation of the operational model.
  EXPECT_EQ(r.out.find("Operational Validation Failed"), std::string::npos) << r.out;

  vormdoc::TDoc doc = dgtest::NewDoc();
  ASSERT_TRUE(vormdoc::LoadJobFile(job, std::filesystem::path(LIBFILES_SHARE_DIR), doc));
  auto support = [&](const std::string& label) {
    vormdoc::TBranchEndLabel l;
    vormdoc::CSupport s;
    EXPECT_TRUE(doc.Labels().Get(doc.FindLabel(label), l)) << label;
    EXPECT_TRUE(doc.Supports().Get(l.support, s)) << label;
    return s;
  };
  const vormdoc::CSupport constant = support("M1"), single = support("M2"), pair = support("M3");
  EXPECT_EQ(constant.type, 7);  // constant effort, its load the working load
  EXPECT_GT(constant.d1, 1000.0);
  EXPECT_LT(constant.d1, 1600.0);
  EXPECT_EQ(single.type, 5);  // one spring
  EXPECT_NEAR(single.d1, 24.0, 1e-6);
  EXPECT_EQ(single.catalogue_size.str(), "S02");
  EXPECT_EQ(pair.type, 12);  // two springs, the rate of one
  EXPECT_NEAR(pair.d1, 14.8, 1e-5);
  EXPECT_EQ(pair.catalogue_size.str(), "S01");
  EXPECT_EQ(pair.catalogue_type.str(), "V25");
}
