// Checks of the method-of-lines solver against closed-form solutions of heat conduction.
#include "pde/mol.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// One boundary: P u + Q du/dx = R, with R jumping from r1 to r2 at time t_jump.
struct Side {
  double p = 0.0, q = 1.0, r1 = 0.0, r2 = 0.0, t_jump = 0.0;
  double r(double t) const { return t < t_jump ? r1 : r2; }
};
// Insulated; fixed value from time 0 on; film h, conductivity k, fluid temperature.
Side insulated() { return {0.0, 1.0, 0.0, 0.0, 0.0}; }
Side fixed(double value) { return {1.0, 0.0, value, value, 0.0}; }
// Inner surface (x = a): k du/dx = h (u - Tf)  ->  -h u + k du/dx = -h Tf.
Side film_inner(double h, double k, double tf1, double tf2 = NAN, double t_jump = 0.0) {
  if (std::isnan(tf2)) tf2 = tf1;
  return {-h, k, -h * tf1, -h * tf2, t_jump};
}
// Outer surface (x = b): -k du/dx = h (u - Tf)  ->  h u + k du/dx = h Tf.
Side film_outer(double h, double k, double tf) { return {h, k, h * tf, h * tf, 0.0}; }

// The problem the callbacks see (callbacks are plain functions).
struct Problem {
  double diffusivity = 1.0;
  Side left, right;
  bool nan_coefficient = false;
  bool degenerate = false;  // C = G = 0: no equation at all
  double boundary_frequency = 0.0;  // right boundary value sin(w t) when not 0
};
Problem g_problem;

void pdef(int&, double&, double&, double&, double&, double& f, double& g, double& c) {
  f = 0.0;
  g = g_problem.diffusivity;
  if (g_problem.nan_coefficient) g = std::numeric_limits<double>::quiet_NaN();
  if (g_problem.degenerate) g = c = 0.0;
}

void bndy(int&, double& t, double&, int& ibnd, double& p, double& q, double& r) {
  const Side& s = ibnd == 0 ? g_problem.left : g_problem.right;
  p = s.p;
  q = s.q;
  r = s.r(t);
  if (ibnd == 1 && g_problem.boundary_frequency != 0.0) {
    // A heat flux oscillating too fast to follow with few steps.
    const double w = g_problem.boundary_frequency;
    p = 0.0;
    q = 1.0;
    r = w * std::sin(w * t);
  }
}

// Runs the solver from t = 0 through the given output times with continuation calls.
struct Solver {
  int m = 0;
  double a = 0.0, b = 1.0;
  int npts = 21;
  double acc = 1e-4;
  std::vector<double> u;
  std::vector<double> w;
  int ind = 0;
  double ts = 0.0;

  Solver(int m_, double a_, double b_, int n, double u0) : m(m_), a(a_), b(b_), npts(n), u(n, u0),
                                                        w(pde::work_size(n), 0.0) {}
  double x(int i) const { return a + (b - a) * i / (npts - 1); }
  int to(double tout) {
    int iw = static_cast<int>(w.size());
    int ifail = 1;
    pde::MOLPDE(m, a, b, ts, tout, u.data(), npts, acc, w.data(), iw, pdef, bndy, ind, ifail);
    return ifail;
  }
};

// ---------------------------------------------------------------------------------------
// Lumped thin wall: with a Biot number of 0.001 the wall temperature follows the fluid
// exponentially, rho c V du/dt = h A (Tf - u), tau = (V / A) / (h / k * alpha) where V is the
// wall volume per x^M and A = a^M the wetted area. The fluid temperature steps from 20 to
// 100 at t = 0 and down to 50 at t1 = 137.3 s, between two output times.
struct LumpedCase {
  int m;
};
class LumpedWall : public testing::TestWithParam<LumpedCase> {};

TEST_P(LumpedWall, FollowsExponentialResponse) {
  const int m = GetParam().m;
  const double a = 0.1, b = 0.101, k = 50.0, h = 50.0, alpha = 1e-5;
  g_problem = Problem{};
  g_problem.diffusivity = alpha;
  const double t1 = 137.3;
  g_problem.left = film_inner(h, k, 100.0, 50.0, t1);
  g_problem.right = insulated();
  const double volume = (std::pow(b, m + 1) - std::pow(a, m + 1)) / (m + 1);
  const double tau = volume / std::pow(a, m) * (k / alpha) / h;  // rho c = k / alpha
  Solver run(m, a, b, 5, 20.0);
  run.acc = 1e-5;
  const double u1 = 100.0 + (20.0 - 100.0) * std::exp(-t1 / tau);
  for (double t = 25.0; t <= 400.0; t += 25.0) {
    ASSERT_EQ(run.to(t), 0) << "t=" << t;
    EXPECT_EQ(run.ts, t);
    const double exact =
        t < t1 ? 100.0 + (20.0 - 100.0) * std::exp(-t / tau) : 50.0 + (u1 - 50.0) * std::exp(-(t - t1) / tau);
    for (int i = 0; i < run.npts; ++i)
      EXPECT_NEAR(run.u[i], exact, 0.01 * 80.0) << "m=" << m << " t=" << t << " point " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(SlabCylinderSphere, LumpedWall,
                         testing::Values(LumpedCase{0}, LumpedCase{1}, LumpedCase{2}),
                         [](const auto& info) { return "m" + std::to_string(info.param.m); });

// ---------------------------------------------------------------------------------------
// Steady conduction through a thick cylinder, a = 0.1 m, b = 0.3 m: u = C1 + C2 ln r with
// the constants from the two boundary conditions, reached after 100 (b - a)^2 / alpha.
struct SteadyCase {
  const char* name;
  Side left, right;
  double c1, c2;  // u(r) = c1 + c2 ln(r)
};

SteadyCase steady_case(const char* name, int kind) {
  const double a = 0.1, b = 0.3, k = 50.0, h = 400.0, tf = 100.0;
  SteadyCase c{name, {}, {}, 0.0, 0.0};
  if (kind == 0) {
    // u(a) = 100, u(b) = 0: u = 100 ln(b/r) / ln(b/a).
    c.left = fixed(100.0);
    c.right = fixed(0.0);
    c.c2 = -100.0 / std::log(b / a);
    c.c1 = -c.c2 * std::log(b);
  } else if (kind == 1) {
    // Film inside, u(b) = 0: u = c2 ln(r/b) with k c2 / a = h (c2 ln(a/b) - tf).
    c.left = film_inner(h, k, tf);
    c.right = fixed(0.0);
    c.c2 = h * tf / (h * std::log(a / b) - k / a);
    c.c1 = -c.c2 * std::log(b);
  } else {
    // u(a) = 100, film outside to 0: u = 100 + c2 ln(r/a) with -k c2 / b = h (u(b) - 0).
    c.left = fixed(100.0);
    c.right = film_outer(h, k, 0.0);
    c.c2 = -h * 100.0 / (k / b + h * std::log(b / a));
    c.c1 = 100.0 - c.c2 * std::log(a);
  }
  return c;
}

class SteadyCylinder : public testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyCylinder, LogarithmicProfile) {
  const SteadyCase& c = GetParam();
  g_problem = Problem{};
  g_problem.diffusivity = 1e-5;
  g_problem.left = c.left;
  g_problem.right = c.right;
  Solver run(1, 0.1, 0.3, 11, 0.0);
  ASSERT_EQ(run.to(100.0 * 0.04 / 1e-5), 0);
  for (int i = 0; i < run.npts; ++i)
    EXPECT_NEAR(run.u[i], c.c1 + c.c2 * std::log(run.x(i)), 0.01 * 100.0) << c.name << " point " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, SteadyCylinder,
                         testing::Values(steady_case("fixed_fixed", 0), steady_case("film_fixed", 1),
                                         steady_case("fixed_film", 2)),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Sudden change of the surface temperature of a body at 20 to 100 at t = 0, the exact
// series in theta = (u - 100) / (20 - 100), Fo = alpha t / R^2, eta = x / R:
//   slab (insulated at x = 0):  theta = sum 2 (-1)^n / l_n cos(l_n eta) exp(-l_n^2 Fo),
//                               l_n = (n + 1/2) pi
//   solid cylinder:             theta = sum 2 / (b_n J1(b_n)) J0(b_n eta) exp(-b_n^2 Fo),
//                               J0(b_n) = 0
//   solid sphere:               theta = sum 2 (-1)^(n+1) sin(n pi eta) / (n pi eta) exp(-n^2 pi^2 Fo)

// Roots of J0 by Newton's method from McMahon's first term (n - 1/4) pi.
std::vector<double> bessel_j0_roots(int count) {
  std::vector<double> roots;
  for (int n = 1; n <= count; ++n) {
    double x = (n - 0.25) * pi;
    for (int it = 0; it < 50; ++it) {
      const double dx = std::cyl_bessel_j(0.0, x) / (-std::cyl_bessel_j(1.0, x));
      x -= dx;
      if (std::fabs(dx) < 1e-14) break;
    }
    roots.push_back(x);
  }
  return roots;
}

double theta_exact(int m, double eta, double fo) {
  double sum = 0.0;
  const int terms = 60;
  if (m == 0) {
    for (int n = 0; n < terms; ++n) {
      const double l = (n + 0.5) * pi;
      sum += 2.0 * (n % 2 ? -1.0 : 1.0) / l * std::cos(l * eta) * std::exp(-l * l * fo);
    }
  } else if (m == 1) {
    static const std::vector<double> roots = bessel_j0_roots(terms);
    for (double bn : roots)
      sum += 2.0 / (bn * std::cyl_bessel_j(1.0, bn)) * std::cyl_bessel_j(0.0, bn * eta) *
             std::exp(-bn * bn * fo);
  } else {
    for (int n = 1; n <= terms; ++n) {
      const double z = n * pi * eta;
      const double shape = eta == 0.0 ? 1.0 : std::sin(z) / z;
      sum += 2.0 * (n % 2 ? 1.0 : -1.0) * shape * std::exp(-n * n * pi * pi * fo);
    }
  }
  return sum;
}

TEST(SeriesSolution, CentreValuesByHand) {
  // Centre at Fo = 0.1, the first three terms worked by hand:
  //   slab:     1.2732 e^-0.2467 - 0.4244 e^-2.2207 + 0.2546 e^-6.1685  = 0.9494
  //   cylinder: 1.6020 e^-0.5783 - 1.0648 e^-3.0471 + 0.8512 e^-7.4890  = 0.8484
  //   sphere:   2 e^-0.9870 - 2 e^-3.9478 + 2 e^-8.8826                 = 0.7071
  EXPECT_NEAR(theta_exact(0, 0.0, 0.1), 0.9494, 2e-4);
  EXPECT_NEAR(theta_exact(1, 0.0, 0.1), 0.8484, 2e-4);
  EXPECT_NEAR(theta_exact(2, 0.0, 0.1), 0.7071, 2e-4);
  EXPECT_NEAR(bessel_j0_roots(2)[1], 5.5200781103, 1e-9);
}

struct SeriesCase {
  int m;
};
class SuddenSurfaceChange : public testing::TestWithParam<SeriesCase> {};

TEST_P(SuddenSurfaceChange, MatchesSeriesSolution) {
  const int m = GetParam().m;
  const double radius = 0.05, alpha = 1e-5;
  g_problem = Problem{};
  g_problem.diffusivity = alpha;
  g_problem.left = insulated();  // used by the slab only: the solid centre is symmetric
  g_problem.right = fixed(100.0);
  Solver run(m, 0.0, radius, 21, 20.0);
  for (double fo : {0.02, 0.05, 0.1, 0.3, 1.0}) {
    const double t = fo * radius * radius / alpha;
    ASSERT_EQ(run.to(t), 0) << "Fo=" << fo;
    for (int i = 0; i < run.npts; ++i) {
      const double exact = 100.0 + (20.0 - 100.0) * theta_exact(m, run.x(i) / radius, fo);
      EXPECT_NEAR(run.u[i], exact, 0.01 * 80.0) << "m=" << m << " Fo=" << fo << " point " << i + 1;
    }
    EXPECT_EQ(run.u[run.npts - 1], 100.0);
  }
}

INSTANTIATE_TEST_SUITE_P(SlabCylinderSphere, SuddenSurfaceChange,
                         testing::Values(SeriesCase{0}, SeriesCase{1}, SeriesCase{2}),
                         [](const auto& info) { return "m" + std::to_string(info.param.m); });

// One call to the end and many continuation calls reach the same temperatures.
TEST(Continuation, ManyCallsAgreeWithOne) {
  g_problem = Problem{};
  g_problem.diffusivity = 1e-5;
  g_problem.left = film_inner(1000.0, 40.0, 200.0);
  g_problem.right = insulated();
  Solver one(1, 0.1, 0.12, 9, 20.0), many(1, 0.1, 0.12, 9, 20.0);
  ASSERT_EQ(one.to(60.0), 0);
  for (int k = 1; k <= 60; ++k) ASSERT_EQ(many.to(k * 1.0), 0);
  EXPECT_EQ(many.ind, 1);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(many.u[i], one.u[i], 0.002 * 180.0);
  // The integrator state is kept: later calls need few steps.
  EXPECT_GT(many.w[pde::kSlotSteps], 0.0);
}

// ---------------------------------------------------------------------------------------
// Failure codes.
struct ArgCase {
  const char* name;
  int m, npts;
  double a, b, ts, tout, acc;
  int ind, iw_less, expected;
};

class BadCall : public testing::TestWithParam<ArgCase> {};

TEST_P(BadCall, ReturnsFailureCode) {
  const ArgCase& c = GetParam();
  g_problem = Problem{};
  g_problem.left = g_problem.right = fixed(1.0);
  int m = c.m, npts = c.npts, ind = c.ind, ifail = 0;
  double a = c.a, b = c.b, ts = c.ts, tout = c.tout, acc = c.acc;
  std::vector<double> u(std::max(npts, 1), 0.0), w(pde::work_size(std::max(npts, 3)), 0.0);
  int iw = static_cast<int>(w.size()) - c.iw_less;
  pde::MOLPDE(m, a, b, ts, tout, u.data(), npts, acc, w.data(), iw, pdef, bndy, ind, ifail);
  EXPECT_EQ(ifail, c.expected) << c.name;
  EXPECT_EQ(ts, c.ts) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BadCall,
    testing::Values(ArgCase{"m_3", 3, 5, 0, 1, 0, 1, 1e-4, 0, 0, pde::kBadArgument},
                    ArgCase{"two_points", 0, 2, 0, 1, 0, 1, 1e-4, 0, 0, pde::kBadArgument},
                    ArgCase{"a_not_below_b", 0, 5, 1, 1, 0, 1, 1e-4, 0, 0, pde::kBadArgument},
                    ArgCase{"negative_radius", 1, 5, -0.1, 1, 0, 1, 1e-4, 0, 0, pde::kBadArgument},
                    ArgCase{"zero_accuracy", 0, 5, 0, 1, 0, 1, 0.0, 0, 0, pde::kBadArgument},
                    ArgCase{"tout_before_ts", 0, 5, 0, 1, 2, 1, 1e-4, 0, 0, pde::kBadArgument},
                    ArgCase{"ind_2", 0, 5, 0, 1, 0, 1, 1e-4, 2, 0, pde::kBadArgument},
                    ArgCase{"work_short", 0, 5, 0, 1, 0, 1, 1e-4, 0, 1, pde::kWorkTooShort},
                    ArgCase{"continuation_without_start", 0, 5, 0, 1, 0, 1, 1e-4, 1, 0,
                            pde::kNoContinuation}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadCall, ContinuationWithOtherMeshIsRefused) {
  g_problem = Problem{};
  g_problem.diffusivity = 1.0;
  g_problem.left = g_problem.right = fixed(1.0);
  Solver run(0, 0.0, 1.0, 5, 0.0);
  ASSERT_EQ(run.to(0.1), 0);
  run.b = 2.0;
  EXPECT_EQ(run.to(0.2), pde::kNoContinuation);
}

struct RunFailureCase {
  const char* name;
  Problem problem;
  int expected;
};

Problem failing(int kind) {
  Problem p;
  p.diffusivity = 1.0;
  p.left = insulated();
  p.right = fixed(1.0);
  if (kind == 0) p.left = Side{0.0, 0.0, 1.0, 1.0, 0.0};  // P = Q = 0
  if (kind == 1) p.nan_coefficient = true;
  if (kind == 2) p.degenerate = true;
  if (kind == 3) p.boundary_frequency = 1e7;  // needs far more steps than allowed
  return p;
}

class RunFailure : public testing::TestWithParam<RunFailureCase> {};

TEST_P(RunFailure, StopsWithCodeAndFiniteState) {
  const RunFailureCase& c = GetParam();
  g_problem = c.problem;
  Solver run(0, 0.0, 1.0, 5, 0.0);
  const int code = run.to(1.0);
  EXPECT_EQ(code, c.expected) << c.name;
  EXPECT_LT(run.ts, 1.0) << c.name;
  for (double v : run.u) EXPECT_TRUE(std::isfinite(v)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunFailure,
    testing::Values(RunFailureCase{"boundary_ill_posed", failing(0), pde::kBoundaryIllPosed},
                    RunFailureCase{"coefficient_not_finite", failing(1), pde::kNotFinite},
                    RunFailureCase{"no_equation", failing(2), pde::kSingularMatrix},
                    RunFailureCase{"too_many_steps", failing(3), pde::kTooManySteps}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Call, ToutEqualToTsReturnsAtOnce) {
  g_problem = Problem{};
  g_problem.left = g_problem.right = fixed(5.0);
  Solver run(0, 0.0, 1.0, 5, 0.0);
  EXPECT_EQ(run.to(0.0), 0);
  EXPECT_EQ(run.u[0], 0.0);
  EXPECT_EQ(run.ind, 1);
}

}  // namespace
