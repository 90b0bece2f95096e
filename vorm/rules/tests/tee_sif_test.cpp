#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "fitting_jobs.hpp"
#include "vormrules/tee_sif.hpp"

using namespace fittingdlgs;
using namespace fittingtest;

namespace {

std::string F3(const char* prefix, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%.3f", prefix, std::max(v, 1.0));
  return buf;
}

// The published forms: B31 i_o = 0.9 / h^(2/3), i_i = 0.75 i_o + 0.25; BS 806 i_o = 1.8 / h^(2/3),
// i_i = 0.75 i_o + 0.5.
double Bo(double h) { return 0.9 / std::pow(h, 2.0 / 3.0); }
double Bi(double h) { return 0.75 * Bo(h) + 0.25; }
double So(double h) { return 1.8 / std::pow(h, 2.0 / 3.0); }
double Si(double h) { return 0.75 * So(h) + 0.5; }

CTee Tee(const char* type, double d1 = UnsetValue, double d2 = UnsetValue) {
  CTee t;
  t.type = type;
  t.value1 = d1;
  t.value2 = d2;
  return t;
}

std::vector<std::string> Lines(TeeJob& job, const CTee& tee, int code, int year, double px = 0, double py = 0,
                               double pz = 0) {
  SetCode(job.doc, code, year);
  std::vector<std::string> lines;
  TeeSifCalculator(job.doc, job.centre, tee, px, py, pz).Calculate(lines);
  return lines;
}

double ValueOf(const std::string& line) { return std::atof(line.substr(line.find('=') + 1).c_str()); }

}  // namespace

// 6" schedule 40 run: R = (168.3 - 7.11) / 2 = 80.595 mm.
constexpr double T = kRunT, R = (kRunOD - kRunT) / 2.0;
constexpr double t = kBranchT, r = (kBranchOD - kBranchT) / 2.0;

TEST(TeeSif, WeldingTeeAndFabricatedTeesFollowThePublishedEquations) {
  TeeJob job;
  const double h44 = 4.4 * T / R, h31 = 3.1 * T / R, h1 = T / R;
  const double hPad = std::pow(1.5 * T, 2.5) / (std::pow(T, 1.5) * R);  // tr = T
  EXPECT_NEAR(h44, 0.38817, 1e-5);
  EXPECT_NEAR(h31, 0.27348, 1e-5);
  EXPECT_NEAR(hPad, 0.2431, 1e-4);
  struct Case {
    CTee tee;
    int code, year;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {Tee("T1"), 2, 1993, {F3("I/P SIF = ", Bi(h44)), F3("O/P SIF = ", Bo(h44))}},
      {Tee("T1"), 2, 2010, {F3("I/P SIF = ", Bi(h31)), F3("O/P SIF = ", Bo(h31))}},
      {Tee("T3"), 2, 2010, {F3("I/P SIF = ", Bi(h1)), F3("O/P SIF = ", Bo(h1))}},
      {Tee("T2", T), 2, 2010, {F3("I/P SIF = ", Bi(hPad)), F3("O/P SIF = ", Bo(hPad))}},
      {Tee("T1"), 5, 1993, {F3("I/P SIF = ", Si(h44)), F3("O/P SIF = ", So(h44))}},
      {Tee("T1"), 1, 2001, {F3("SIF = ", Bo(h44))}},   // before 2004: no crotch test
      {Tee("T1"), 1, 2004, {F3("SIF = ", Bo(h31))}},   // crotch values missing
      {Tee("T6"), 2, 2010, {F3("I/P SIF = ", Bo(3.3 * T / R)), F3("O/P SIF = ", Bo(3.3 * T / R))}},
      {Tee("T4", 20.0), 9, 2012, {F3("I/P SIF = ", Bi((1 + 20.0 / R) * T / R)), F3("O/P SIF = ", Bo((1 + 20.0 / R) * T / R))}},
      {Tee("T3"), 5, 1993, {F3("I/P SIF = ", Si(h1 * (1 + t / R))), F3("O/P SIF = ", So(h1 * (1 + t / R)))}},
      {Tee("T1"), 6, 1989, {F3("SIF = ", 0.66 * std::pow(2 * T / (2 * R - T), -0.5))}},
      {Tee("T8"), 2, 2010, {}},
      {Tee("T9"), 2, 2010, {}},
      {Tee("T1"), 8, 1992, {}},    // BS 8010: no factor
      {Tee("T1 "), 2, 2010, {}},   // three characters
      {Tee("T7"), 2, 2010, {}},    // T7 only under B31.1 and EN 13480
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(job, c.tee, c.code, c.year), c.lines) << c.tee.type.str() << " " << c.code;
  // The figures worked out by hand to three decimals (rounded intermediates: within 0.0015).
  const auto near = [&](const CTee& tee, int code, int year, double ip, double op) {
    const auto l = Lines(job, tee, code, year);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NEAR(ValueOf(l[0]), ip, 0.0015) << l[0];
    EXPECT_NEAR(ValueOf(l[1]), op, 0.0015) << l[1];
  };
  near(Tee("T1"), 2, 1993, 1.518, 1.691);
  near(Tee("T1"), 2, 2010, 1.852, 2.136);
  near(Tee("T3"), 2, 2010, 3.656, 4.542);
  near(Tee("T2", T), 2, 2010, 1.983, 2.311);
  near(Tee("T1"), 5, 1993, 3.037, 3.382);
}

TEST(TeeSif, CrotchTestAtItsLimitsKeepsTheFullForm) {
  TeeJob job;
  const double Db = 2 * r + t;  // the branch's outside diameter
  const double h44 = 4.4 * T / R, h31 = 3.1 * T / R;
  EXPECT_EQ(Lines(job, Tee("T1", 1.5 * T, Db / 8.0), 1, 2004), (std::vector<std::string>{F3("SIF = ", Bo(h44))}));
  EXPECT_EQ(Lines(job, Tee("T1", 1.5 * T - 0.01, Db / 8.0), 1, 2004), (std::vector<std::string>{F3("SIF = ", Bo(h31))}));
  EXPECT_EQ(Lines(job, Tee("T5", 1.5 * T, Db / 8.0 - 0.01), 2, 2010)[1], F3("O/P SIF = ", Bo(h31)));
  // A pad thicker than 1.5 T: 4.05 T / R under B31.1, 4 T / R under B31.3.
  EXPECT_EQ(Lines(job, Tee("T2", 2 * T), 1, 2010), (std::vector<std::string>{F3("SIF = ", Bo(4.05 * T / R))}));
  EXPECT_EQ(Lines(job, Tee("T2", 2 * T), 2, 2010)[1], F3("O/P SIF = ", Bo(4.0 * T / R)));
}

TEST(TeeSif, BranchConnectionOfB311) {
  TeeJob job;
  const double rp = 57.15;
  const double sif = 1.5 * std::pow(R / T, 2.0 / 3.0) * std::sqrt(r / R) * (t / T) * (r / rp);
  const auto lines = Lines(job, Tee("T7", rp), 1, 2010);
  ASSERT_EQ(lines, (std::vector<std::string>{F3("SIF = ", sif)}));
  EXPECT_NEAR(ValueOf(lines[0]), 4.976, 0.005);
}

TEST(TeeSif, ADimensionNotGivenGivesNoLine) {
  TeeJob job;
  EXPECT_TRUE(Lines(job, Tee("T7"), 1, 2010).empty());
  EXPECT_TRUE(Lines(job, Tee("T2"), 2, 2010).empty());
  EXPECT_TRUE(Lines(job, Tee("T4"), 2, 2010).empty());
}

TEST(TeeSif, AThickHeaderShowsOne) {
  TeeJob job;
  AddMmSize(job.doc, "RUN6", "S40", kRunOD, 60.0);
  const auto lines = Lines(job, Tee("T1"), 2, 1993);
  EXPECT_EQ(lines, (std::vector<std::string>{"I/P SIF = 1.000", "O/P SIF = 1.000"}));
}

TEST(TeeSif, RunAndBranchWithAPendingBranch) {
  // Two collinear pipes and no pending direction: the branch is the pending one, sized from the
  // current pipe data.
  TeeJob job(false);
  SetCode(job.doc, 2, 2010);
  CTee tee = Tee("T1");
  double TT, RR, tt, rr;
  ASSERT_TRUE(TeeSifCalculator(job.doc, job.centre, tee).GetRunAndBranchDimensions(TT, RR, tt, rr, 2, 2010));
  EXPECT_DOUBLE_EQ(TT, T);
  EXPECT_DOUBLE_EQ(RR, R);
  EXPECT_DOUBLE_EQ(tt, t);
  EXPECT_DOUBLE_EQ(rr, r);
  // Two pipes at a right angle; the pending branch continues one of them straight on.
  TeeJob ell(false);
  ell.doc.Pipes().Remove(ell.run_b);
  ell.doc.DetachPipeFromPoint(ell.run_b, ell.centre);
  const int up = ell.AddPipe(ell.centre, ell.doc.AddPoint(TVormPoint(0, 500, 0)), ell.branch_data);
  int run1 = -1, run2 = -1, branch = -1;
  ASSERT_TRUE(TeeSifCalculator(ell.doc, ell.centre, tee, 1, 0, 0).FindRunWithPendingBranch(ell.centre, run1, run2, branch));
  EXPECT_EQ(run1, ell.run_a);
  EXPECT_EQ(run2, -1);
  EXPECT_EQ(branch, up);
  // Four pipes, or three without an opposite pair: no lines.
  TeeJob four;
  four.AddPipe(four.centre, four.doc.AddPoint(TVormPoint(0, -500, 0)), four.branch_data);
  std::vector<std::string> lines{"kept"};
  EXPECT_FALSE(TeeSifCalculator(four.doc, four.centre, tee).Calculate(lines));
  EXPECT_EQ(lines.size(), 1u);
}

TEST(TeeSif, UnknownPipeSizeGivesNothingEvenWithLinesBefore) {
  TeeJob job;
  SetCode(job.doc, 2, 2010);
  TPipe p;
  job.doc.GetPipe(job.branch, p);
  p.pipe_data = job.doc.AddPipeData(CPipeData("NOSUCH", "S40", "", UnsetValue, UnsetValue, UnsetValue));
  job.doc.SetPipe(job.branch, p);
  std::vector<std::string> lines{"WARNING"};
  EXPECT_FALSE(TeeSifCalculator(job.doc, job.centre, Tee("T1")).Calculate(lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"WARNING"}));
  // A type without lines returns whether the caller's list held any.
  TeeJob ok;
  SetCode(ok.doc, 2, 2010);
  std::vector<std::string> held{"WARNING"}, none;
  EXPECT_TRUE(TeeSifCalculator(ok.doc, ok.centre, Tee("T8")).Calculate(held));
  EXPECT_FALSE(TeeSifCalculator(ok.doc, ok.centre, Tee("T8")).Calculate(none));
}

TEST(TeeSif, EN13480From2017TakesToleranceAndCorrosionOffTheWall) {
  TeeJob job;
  AddMmSize(job.doc, "RUN6", "S40", kRunOD, 10.0);
  TPipe p;
  for (int pipe : {job.run_a, job.run_b}) {
    job.doc.GetPipe(pipe, p);
    p.pipe_data = job.doc.AddPipeData(CPipeData("RUN6", "S40", "", 1.0, 12.5, UnsetValue));
    job.doc.SetPipe(pipe, p);
  }
  double TT, RR, tt, rr;
  TeeSifCalculator calc(job.doc, job.centre, Tee("T1"));
  ASSERT_TRUE(calc.GetRunAndBranchDimensions(TT, RR, tt, rr, 9, 2017));
  EXPECT_DOUBLE_EQ(TT, 7.75);                  // (1 - 12.5 / 100) x 10 - 1
  EXPECT_DOUBLE_EQ(RR, (kRunOD - 10.0) / 2.0);  // the radius keeps the full wall
  ASSERT_TRUE(calc.GetRunAndBranchDimensions(TT, RR, tt, rr, 9, 2012));
  EXPECT_DOUBLE_EQ(TT, 10.0);
}

TEST(TeeSif, LibrarySizesInInchesAreConverted) {
  TeeJob job;
  TPipe p;
  const int data = job.doc.AddPipeData(CPipeData("6IN", "40", "", UnsetValue, UnsetValue, UnsetValue));
  for (int pipe : {job.run_a, job.run_b}) {
    job.doc.GetPipe(pipe, p);
    p.pipe_data = data;
    job.doc.SetPipe(pipe, p);
  }
  double TT, RR, tt, rr;
  ASSERT_TRUE(TeeSifCalculator(job.doc, job.centre, Tee("T1")).GetRunAndBranchDimensions(TT, RR, tt, rr, 2, 2010));
  EXPECT_NEAR(TT, 0.280 * 25.4, 1e-9);                  // ASME B36.10M: 6.625 in OD, 0.280 in wall
  EXPECT_NEAR(RR, (6.625 - 0.280) * 25.4 / 2.0, 1e-9);
}
