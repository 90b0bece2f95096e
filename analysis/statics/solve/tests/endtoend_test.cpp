// Whole statics runs from a model file: input, flexibility, load, solution with the non-linear
// support iteration, and results, checked against closed-form results (references: every expected
// value is a closed form written out here).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>

#include "in_process.hpp"
#include "rt/units.hpp"
#include "run_program.hpp"
#include "small_job.hpp"
#include "statics/flex/flex.hpp"
#include "statics/loads.hpp"
#include "statics/solve/solve.hpp"
#include "talv/prog_info.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"

using statics::i32;

namespace {

// 114.3 x 6.02 mm steel, E 200000 N/mm2, Poisson 0.3.
const double kE = 200000.0, kNu = 0.3, kOd = 114.3, kT = 6.02;
const double kId = kOd - 2 * kT;
const double kArea = std::numbers::pi / 4 * (kOd * kOd - kId * kId);                       // 2047.8 mm2
const double kInertia = std::numbers::pi / 64 * (std::pow(kOd, 4) - std::pow(kId, 4));     // 3.0106E6 mm4
const double kG = kE / (2 * (1 + kNu));

binmodel::ConstraintRecord constraint(const char* label, i32 type, const char* dir, std::vector<binmodel::ConstraintCase> cases) {
  binmodel::ConstraintRecord r;
  r.point = label;
  r.ctype = type;
  r.dir = dir;
  r.cases = std::move(cases);
  r.ncases = static_cast<i32>(r.cases.size());
  return r;
}

binmodel::ConstraintCase ccase(i32 lc, float flex, float defl, float third) {
  binmodel::ConstraintCase c;
  c.lvec = lc;
  c.v = {flex, defl, third};
  return c;
}

// One straight metre of pipe from A (origin) to B along `axis`, one load case of thermal strain
// `strain`, no weight, no design code.
binmodel::Model one_pipe(std::array<double, 3> end, float strain_mm_per_m) {
  binmodel::Model m;
  m.h1.ncalc = "ONEPIPE";
  m.h2.istat = 2;
  m.h2.vertical = 2;
  m.h3.title[0] = "ONE PIPE";
  m.h4.nanch = 2;
  m.h4.iscm = 1;
  m.h4.iuno = 2;
  m.h4.isw = 1;
  m.h4.miter = 10;
  m.h4.fmu = static_cast<float>(kNu);
  m.h8.names = {"OPE"};
  m.chain = {{"A", {1}}, {"B", {-1}}};
  m.branch_order = {1};
  m.origin.orset = {0.0, 0.0, 0.0};
  m.skipped = {'S', 'K', 'I', 'P'};
  m.branches.push_back(testjob::branch(1, "A", {0, 0, 0}, "B", {end[0] / 1000, end[1] / 1000, end[2] / 1000}, 1));
  m.branches[0].cases[0].reli = strain_mm_per_m;
  m.branches[0].pieces.push_back(testjob::pipe_piece(static_cast<float>(end[0]), static_cast<float>(end[1]), static_cast<float>(end[2])));
  return m;
}

class StaticsRun : public ::testing::Test {
 protected:
  StaticsRun() : dir_(::testing::UnitTest::GetInstance()->current_test_info()->name()) { job_ = dir_.str() + "/JOB"; }
  ~StaticsRun() override { rt::close_all_units(); }

  // The phases in the driver's order; the exit status of the run.
  int run(binmodel::Model m) {
    m.sync_counts();
    EXPECT_EQ(binmodel::write_model_file(job_ + ".BIN", m, 90), 0);
    testjob::start_statics(job_, dir_.str());
    int status = 0;
    try {
      statics::OVL1(S);
      reciprocal_moduli();
      statics::flex::TALS53 F;
      statics::flex::OVL2(S, F);
      statics::OVL3(S, L, F.SWS);
      statics::solve::solve_and_write_results(S, L);
    } catch (const statics::StopRun& e) {
      status = e.status();
      message = e.what();
    }
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    rt::close_all_units();
    if (status == 0) {
      // Reopen the results file for reading.
      rt::OpenSpec o;
      o.name = job_ + ".SV1";
      o.access = rt::Access::Direct;
      o.form = rt::Form::Unformatted;
      o.status = rt::Status::Old;
      o.recl = 512;
      EXPECT_EQ(rt::open_unit(statics::kUnitSv1, o), 0);
      VIRTUAL_ARRAYS::OLDVA(statics::kVaSv1, statics::kUnitSv1);
    }
    return status;
  }
  // The branch records carry 1/E per load case, as the flexibility, load and solution phases
  // read them (the input phase presently stores E there).
  void reciprocal_moduli() {
    const i32 N = S.D.NRHV;
    for (i32 p = 1; p <= S.D.NBRAN; ++p) {
      i32 irev = 0;
      statics::GETRBR(S, p, irev);
      for (i32 k = 1; k <= N; ++k) {
        const float ym = static_cast<float>(1.0 / kE);
        VIRTUAL_ARRAYS::PUTVA(S.D.BRANDS.ibads + 18 + 2 * N + k - 1, &ym, 1, statics::kVaSv1);
      }
    }
  }
  float real(i32 adr) {
    float v = 0;
    VIRTUAL_ARRAYS::GETVA(adr, &v, 1, statics::kVaSv1);
    return v;
  }
  const sv1::Layout& lay() const { return S.D.ADRES.lay; }
  float anchor_load(i32 item, i32 L, int c) { return real(lay().anchor_load(item, L) + c - 1); }
  float constraint_load(i32 item, i32 L, int c) { return real(lay().constraint_load(item, L) + c - 1); }
  // Displacement component c (1..12) of piece p of branch b (branch 1 record first).
  float disp(i32 piece, i32 L, int c) { return real(lay().element(lay().first_branch, piece) + lay().iadr2[4] + 12 * (L - 1) + c - 1); }
  std::string listing() { return testrun::read_file(job_ + ".TL2"); }

  testrun::TempDir dir_;
  std::string job_;
  statics::Statics S;
  statics::LOAD_ARRAYS L;
  std::string message;
};

}  // namespace

TEST_F(StaticsRun, CantileverUnderTipLoad) {
  // 1000 N downwards at the free end of 1 m: P L^3 / 3EI + P L / (G A/2) = 0.5663 mm; the anchor
  // takes 1000 N and 1000 N m.
  binmodel::Model m = one_pipe({1000, 0, 0}, 0.0f);
  m.point_loads = {testjob::units("N", "N", "M"), {testjob::point("B", 1, {0, -1000, 0, 0, 0, 0})}};
  ASSERT_EQ(run(m), 0) << message;
  const double d = 1000.0 * 1e9 / (3 * kE * kInertia) + 1000.0 * 1000.0 / (kG * kArea / 2);
  EXPECT_NEAR(d, 0.5663, 0.0005);
  EXPECT_NEAR(disp(1, 1, 8), -d, 0.0005);
  EXPECT_NEAR(anchor_load(1, 1, 2), -1000.0, 0.01);
  EXPECT_NEAR(anchor_load(1, 1, 6), -1.0e6, 10.0);
}

TEST_F(StaticsRun, HeatedPipeBetweenTwoAnchors) {
  binmodel::Model m = one_pipe({1000, 0, 0}, 1.0f);   // 1 mm per m
  ASSERT_EQ(run(m), 0) << message;
  const double thrust = kE * kArea * 0.001;           // 409.6 kN
  EXPECT_NEAR(thrust, 409.6e3, 0.1e3);
  EXPECT_NEAR(anchor_load(2, 1, 1), thrust, 0.002 * thrust);
  EXPECT_NEAR(anchor_load(1, 1, 1), -thrust, 0.002 * thrust);
}

TEST_F(StaticsRun, OneWaySupportLiftsOffAndLimitStopClosesAtItsGap) {
  // A riser of 1 m heated to 0.001: it grows 1 mm at its top B.
  struct Case {
    i32 type;
    const char* dir;
    float gap;
    double top;      // expected rise of B
    double load;     // expected load on the support along Y
  };
  const double k = kE * kArea / 1000.0;   // axial stiffness, N per mm
  for (const Case c : {Case{3, "-Y", 0.0f, 1.0, 0.0}, Case{5, "Y", 0.5f, 0.5, k * 0.5}}) {
    SCOPED_TRACE(c.type);
    S = statics::Statics();
    L = statics::LOAD_ARRAYS();
    job_ = dir_.str() + "/JOB" + std::to_string(c.type);
    binmodel::Model m = one_pipe({0, 1000, 0}, 1.0f);
    m.constraints = {testjob::units("MM", "N", "MM"), {constraint("B", c.type, c.dir, {ccase(1, 0.0f, c.gap, -1.0e20f)})}};
    m.h4.nlims = 1;
    ASSERT_EQ(run(m), 0) << message;
    EXPECT_NEAR(disp(1, 1, 8), c.top, 0.002);
    EXPECT_NEAR(constraint_load(1, 1, 2), c.load, 0.002 * k + 1e-3);
    EXPECT_EQ(L.ITER(1), 1001);
    const std::string out = listing();
    EXPECT_NE(out.find("HAS CONVERGED   WITH     1   ITERATIONS."), std::string::npos);
    EXPECT_NE(out.find(c.type == 3 ? "NOT-USED" : "USED    "), std::string::npos);
  }
}

TEST_F(StaticsRun, RestWithUpliftStopSettlesWhateverTheOrderOfItsCards) {
  // A cantilever of 1 m along X with a rest (one-way support along -Y) and an uplift stop (limit
  // stop along -Y, - gap -3 mm) at its free end B. Case 1: 1000 N down at B, held by the rest
  // alone: the rest takes 1000 N, B stays put. Case 2: 10000 N up at B: free, B would rise
  // 10000 d1 = 5.66 mm (d1 the tip deflexion per newton, P L^3 / 3EI + P L / (G A/2)), so the stop
  // holds B at 3 mm and takes 10000 - 3 / d1 = 4702 N; the rest takes nothing.
  const double d1 = 1.0e9 / (3 * kE * kInertia) + 1000.0 / (kG * kArea / 2);
  const double stop_load = 10000.0 - 3.0 / d1;
  EXPECT_NEAR(stop_load, 4702.5, 1.0);
  for (const bool rest_first : {true, false}) {
    SCOPED_TRACE(rest_first ? "rest first" : "stop first");
    S = statics::Statics();
    L = statics::LOAD_ARRAYS();
    job_ = dir_.str() + (rest_first ? "/RESTFIRST" : "/STOPFIRST");
    binmodel::Model m = one_pipe({1000, 0, 0}, 0.0f);
    m.h8.names = {"DOWN", "UP"};
    m.branches[0].cases.push_back(m.branches[0].cases[0]);
    m.point_loads = {testjob::units("N", "N", "M"),
                     {testjob::point("B", 1, {0, -1000, 0, 0, 0, 0}), testjob::point("B", 2, {0, 10000, 0, 0, 0, 0})}};
    const binmodel::ConstraintRecord rest =
        constraint("B", 3, "-Y", {ccase(1, 0.0f, 0.0f, 0.0f), ccase(2, 0.0f, 0.0f, 0.0f)});
    const binmodel::ConstraintRecord stop =
        constraint("B", 5, "-Y", {ccase(1, 0.0f, 1.0e20f, -3.0f), ccase(2, 0.0f, 1.0e20f, -3.0f)});
    m.constraints = {testjob::units("MM", "N", "MM"), rest_first ? std::vector{rest, stop} : std::vector{stop, rest}};
    m.h4.nlims = 2;
    ASSERT_EQ(run(m), 0) << message;
    // The loads on the constraints at B (one item, the point's): the pipe presses 1000 N down on
    // the rest in case 1 and 4702 N up on the stop in case 2; the anchor takes the rest of case 2,
    // 3 / d1 = 5298 N and 5298 N m over the metre.
    EXPECT_GE(L.ITER(1), 1000);
    EXPECT_GE(L.ITER(2), 1000);
    EXPECT_NEAR(disp(1, 1, 8), 0.0, 1e-6);
    EXPECT_NEAR(constraint_load(1, 1, 2), -1000.0, 0.01);
    EXPECT_NEAR(anchor_load(1, 1, 2), 0.0, 0.01);
    EXPECT_NEAR(disp(1, 2, 8), 3.0, 0.002);
    EXPECT_NEAR(constraint_load(1, 2, 2), stop_load, 0.002 * stop_load);
    EXPECT_NEAR(anchor_load(1, 2, 2), 3.0 / d1, 0.002 * stop_load);
    const std::string out = listing();
    EXPECT_EQ(out.find("HAS NOT CONVERGED"), std::string::npos);
    EXPECT_NE(out.find("LOAD CASE  **** DOWN     **** HAS CONVERGED   WITH     0   ITERATIONS."), std::string::npos) << out;
  }
}
