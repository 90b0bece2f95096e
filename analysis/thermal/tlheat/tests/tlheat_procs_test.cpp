// The physical routines, the critical thermal variables and the through-wall solution of tlheat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "rt/units.hpp"
#include "tlheat_procs.hpp"

namespace {

using namespace TLHEAT_DATA;
using namespace TLHEAT_PROCS_COMMON;
using std::numbers::pi;

// Fresh run parameters, SI output, and the listing on a temporary file.
class Tlheat : public testing::Test {
 protected:
  void SetUp() override {
    LCP = LCPARAM_TYPE{};
    LCR = LCRESULT_TYPE{};
    ZBLOCK();
    LINE = 0;
    PAGE = 1;
    ANY_FAILURE = false;
    listing_ = (std::filesystem::temp_directory_path() /
                ("tlheat_procs_" + std::to_string(::getpid()) + ".TL6")).string();
    rt::OpenSpec spec;
    spec.name = listing_;
    spec.status = rt::Status::Replace;
    ASSERT_EQ(rt::open_unit(kLst, spec), 0);
  }
  void TearDown() override {
    rt::close_unit(kLst);
    std::filesystem::remove(listing_);
  }
  // A pipe of outside diameter d and wall t with the material of the test.
  static void pipe(double d, double t, int npts, double k, double rho, double c) {
    LCP.pipe = PIPE_TYPE{1, float(d), float(t), float(npts), float(k), float(rho), float(c),
                         float(k / (rho * c)), 2e11f, 1.2e-5f};
  }
  static void step(double from, double to) {
    LCP.run.flt = 1;
    LCP.flt.i = 1;
    LCP.flt.s = "STEP";
    LCP.flt.x(1) = float(from);
    LCP.flt.x(2) = float(to);
  }
  static void times(double t0, double tmax, double dt, double dt_crit) {
    LCP.time = TIME_TYPE{1, float(t0), float(tmax), float(dt), float(dt_crit), 0};
  }
  std::string listing_;
};

// ---- INTGRT and CRIT -----------------------------------------------------------------------

struct IntegralCase {
  const char* name;
  int n;
  double (*f)(double);  // profile over [0, 1]
  double exact;         // its mean value (the cubic: the value the 5-point rule gives)
  double tol;
};

class Integral : public testing::TestWithParam<IntegralCase> {};

TEST_P(Integral, MeanOverTheWall) {
  const IntegralCase& c = GetParam();
  std::vector<double> y(c.n);
  for (int i = 0; i < c.n; ++i) y[i] = c.f(double(i) / (c.n - 1));
  EXPECT_NEAR(INTGRT(y.data(), c.n), c.exact, c.tol) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, Integral,
    testing::Values(IntegralCase{"uniform", 5, [](double) { return 37.5; }, 37.5, 1e-12},
                    IntegralCase{"linear", 11, [](double x) { return 20 + 10 * x; }, 25.0, 1e-12},
                    IntegralCase{"quadratic_4_points", 4, [](double x) { return x * x; }, 1.0 / 3, 1e-12},
                    IntegralCase{"quadratic_9_points", 9, [](double x) { return 3 * x * x - x; }, 0.5, 1e-12},
                    // 5 points of x^3: 0.2503255 (a small error of the rule on cubics).
                    IntegralCase{"cubic_5_points", 5, [](double x) { return x * x * x; }, 0.2503255, 1e-7},
                    IntegralCase{"cubic_51_points", 51, [](double x) { return x * x * x; }, 0.25, 1e-5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tlheat, CriticalVariablesOfSimpleProfiles) {
  double u[11], crtv[3];
  for (double& v : u) v = 80.0;
  CRIT(u, 11, crtv);
  EXPECT_NEAR(crtv[0], 80.0, 1e-12);
  EXPECT_NEAR(crtv[1], 0.0, 1e-12);
  EXPECT_NEAR(crtv[2], 0.0, 1e-12);
  // Rising linearly by 10 degrees from inside to outside.
  for (int i = 0; i < 11; ++i) u[i] = 100.0 + i;
  CRIT(u, 11, crtv);
  EXPECT_NEAR(crtv[0], 105.0, 1e-12);
  EXPECT_NEAR(crtv[1], 10.0, 1e-12);
  EXPECT_NEAR(crtv[2], 0.0, 1e-12);
  // A parabola u = 100 + 40 x^2: mean 113.333, dT1 = 12 * int (x - 1/2) 40 x^2 dx = 40,
  // dT2 = max(13.333, 26.667) - 20 = 6.667. The weighted profile is cubic, which the rule
  // integrates with an error of about 1e-4 of the value.
  for (int i = 0; i < 11; ++i) u[i] = 100.0 + 40.0 * (i / 10.0) * (i / 10.0);
  CRIT(u, 11, crtv);
  EXPECT_NEAR(crtv[0], 340.0 / 3, 1e-9);
  EXPECT_NEAR(crtv[1], 40.0, 0.01);
  EXPECT_NEAR(crtv[2], 20.0 / 3, 0.01);
  // Fahrenheit output: the mean converts as a temperature, the differences as differences.
  LCP.job.iunits = 1;
  CRIT(u, 11, crtv);
  EXPECT_NEAR(crtv[0], 340.0 / 3 * 1.8 + 32, 1e-9);
  EXPECT_NEAR(crtv[1], 72.0, 0.018);
  EXPECT_NEAR(crtv[2], 12.0, 0.018);
}

// ---- Fluid temperature, velocity and film --------------------------------------------------

TEST_F(Tlheat, StepAndRampTransients) {
  step(20, 100);
  EXPECT_EQ(FLUID_TEMP(-1.0), 20.0);
  EXPECT_EQ(FLUID_TEMP(0.0), 100.0);
  EXPECT_EQ(FLUID_TEMP(50.0), 100.0);
  LCP.flt.s = "RAMP";
  LCP.flt.x(3) = 10;
  EXPECT_EQ(FLUID_TEMP(-1.0), 20.0);
  EXPECT_DOUBLE_EQ(FLUID_TEMP(5.0), 60.0);
  EXPECT_DOUBLE_EQ(FLUID_TEMP(10.0), 100.0);
  EXPECT_EQ(FLUID_TEMP(15.0), 100.0);
}

TEST_F(Tlheat, ArbitraryTableInterpolatesAndJumps) {
  const float pairs[][2] = {{20, 0}, {50, 10}, {80, 10}, {100, 20}};
  for (int k = 0; k < 4; ++k) LCP.aflt.xt(k + 1) = X_T_TYPE{pairs[k][0], pairs[k][1]};
  LCP.naflt = 4;
  EXPECT_EQ(FLUID_TEMP(-5.0), 20.0);
  EXPECT_DOUBLE_EQ(FLUID_TEMP(5.0), 35.0);
  EXPECT_DOUBLE_EQ(FLUID_TEMP(10.0), 80.0);  // after the jump
  EXPECT_DOUBLE_EQ(FLUID_TEMP(15.0), 90.0);
  EXPECT_EQ(FLUID_TEMP(30.0), 100.0);
  // No velocity on the card and no table: 0.
  EXPECT_EQ(FLUID_VEL(3.0), 0.0);
}

TEST_F(Tlheat, FilmCoefficientByFlowRegime) {
  // d = 0.75 - 2 * 0.125 = 0.5 m; Re = V d rho / mu = 100 V; Pr = mu c / k = 0.5 * 3 / 0.25 = 6.
  LCP.pipe.diam = 0.75f;
  LCP.pipe.thick = 0.125f;
  LCP.fluid = FLUID_TYPE{1, 0, 0.25f, 3.0f, 100.0f, 0.5f, 0, -1};
  const double k_over_d = 0.25 / 0.5;
  struct Case {
    double v, n, h;
  } cases[] = {
      {0.0, 0.4, 4.364 * k_over_d},                                             // laminar
      {22.99, 0.4, 4.364 * k_over_d},                                           // Re 2299
      {23.0, 0.4, std::pow(2300 / 788.6, 1.475) * std::pow(6.0, 0.4) * k_over_d},  // transition
      {80.0, 0.3, std::pow(8000 / 788.6, 1.475) * std::pow(6.0, 0.3) * k_over_d},  // still transition
      {80.01, 0.3, std::pow(0.008957 * 8001, 0.8) * std::pow(6.0, 0.3) * k_over_d},  // turbulent
  };
  for (const Case& c : cases) EXPECT_NEAR(FILM(c.v, c.n), c.h, 2e-6 * c.h) << "V=" << c.v;
  // The exponent of Pr: 0.3 when the fluid is at or above the wall temperature, else 0.4.
  LCP.fluid.vel = 80.01f;
  step(20, 100);
  EXPECT_NEAR(FLUID_FILM(1.0, 90.0), FILM(80.01f, 0.3), 1e-9);
  EXPECT_NEAR(FLUID_FILM(1.0, 110.0), FILM(80.01f, 0.4), 1e-9);
  // A given film coefficient is used as it stands.
  LCP.fluid.film = 1234.0f;
  EXPECT_EQ(FLUID_FILM(1.0, 110.0), 1234.0);
}

// ---- Through-wall solution -----------------------------------------------------------------

// A thin wall (Biot number 0.002) follows the fluid exponentially:
// tau = rho c (b^2 - a^2) / (2 a h), du/dt = (Tf - u) / tau. For a ramp of rate r over D from
// 20: u = 20 + r (t - tau (1 - exp(-t / tau))) up to D, then u(D) relaxes to the end temperature.
// The ramp ends at 137.3 s, between two samples.
TEST_F(Tlheat, ThinWallFollowsFluidExponentially) {
  const double d = 0.2, t = 0.002, k = 50, rho = 7800, c = 500, h = 50;
  const double a = d / 2 - t, b = d / 2;
  const double tau = rho * c * (b * b - a * a) / (2 * a * h);
  for (const char* type : {"STEP", "RAMP"}) {
    ZBLOCK();
    pipe(d, t, 5, k, rho, c);
    LCP.fluid.film = float(h);
    step(20, 100);
    const bool ramp = std::string(type) == "RAMP";
    const double duration = 137.3, rate = 80 / duration;
    if (ramp) {
      LCP.flt.s = "RAMP";
      LCP.flt.x(3) = float(duration);
    }
    times(0, 600, 0, 100);
    LCP.run.insl = 0;
    int nerr = -1;
    TLHEAT_PROCS_0::LCCALC(1, nerr);
    ASSERT_EQ(nerr, 0) << type;
    ASSERT_EQ(LCP.nsteps, 7) << type;
    auto ramp_u = [&](double s) { return 20 + rate * (s - tau * (1 - std::exp(-s / tau))); };
    for (int n = 1; n <= 7; ++n) {
      const double s = (n - 1) * 100.0;
      double exact = 100.0 - 80.0 * std::exp(-s / tau);
      if (ramp)
        exact = s <= duration ? ramp_u(s) : 100.0 + (ramp_u(duration) - 100.0) * std::exp(-(s - duration) / tau);
      EXPECT_NEAR(LCR.crtv(1, n), exact, 0.01 * 80.0) << type << " sample " << n;
    }
  }
  EXPECT_FALSE(ANY_FAILURE);
}

// Steady heat flow from the fluid through the film, the wall, the insulation and the outside
// film into the air: per metre of pipe Q = (Tf - Tair) / sum of the resistances, and the wall's
// surfaces sit at Tf - Q R_in and below that by Q R_wall.
TEST_F(Tlheat, SteadyFlowThroughInsulation) {
  const double d = 0.2, t = 0.02, k = 50, h_in = 1000, ins = 0.05, k_ins = 0.05, h_out = 10, air = 20;
  pipe(d, t, 11, k, 7800, 500);
  LCP.fluid.film = float(h_in);
  step(200, 200);
  times(0, 40000, 0, 40000);
  LCP.run.insl = 3;
  LCP.insul = INSUL_TYPE{3, float(ins), float(k_ins), float(h_out), 0, float(air)};
  int nerr = -1;
  TLHEAT_PROCS_0::LCCALC(1, nerr);
  ASSERT_EQ(nerr, 0);
  const double a = d / 2 - t, b = d / 2, ro = b + ins;
  const double r_in = 1 / (2 * pi * a * h_in), r_wall = std::log(b / a) / (2 * pi * k),
               r_ins = std::log(ro / b) / (2 * pi * k_ins), r_out = 1 / (2 * pi * ro * h_out);
  const double q = (200 - air) / (r_in + r_wall + r_ins + r_out);
  const double u_inner = 200 - q * r_in, u_outer = u_inner - q * r_wall;
  EXPECT_NEAR(LCR.u(1), u_inner, 0.01 * 180);
  EXPECT_NEAR(LCR.u(11), u_outer, 0.01 * 180);
  EXPECT_GT(LCR.u(1), LCR.u(11));
}

// Insulation number -1: the outer surface keeps the outer point's initial temperature, also when
// the initial profile is not uniform.
TEST_F(Tlheat, ConstantTemperatureOutsideKeepsOuterPointTemperature) {
  pipe(0.2, 0.02, 5, 50, 7800, 500);
  LCP.fluid.film = 5000;
  step(300, 300);
  times(0, 20000, 0, 0);
  LCP.run.insl = -1;
  LCP.run.init = 1;
  LCP.init.i = 1;
  LCP.ninit = 5;
  const double init[] = {300, 250, 200, 150, 100};
  for (int k = 1; k <= 5; ++k) LCP.init.u0(k) = init[k - 1];
  int nerr = -1;
  TLHEAT_PROCS_0::LCCALC(1, nerr);
  ASSERT_EQ(nerr, 0);
  EXPECT_EQ(LCP.bc, 0);
  EXPECT_NEAR(LCR.u(5), 100.0, 1e-9);
  // Steady: the wall between fluid film and the fixed outside, u(a) = 300 - Q / (2 pi a h).
  const double a = 0.08, b = 0.1;
  const double q = 200 / (1 / (2 * pi * a * 5000) + std::log(b / a) / (2 * pi * 50));
  EXPECT_NEAR(LCR.u(1), 300 - q / (2 * pi * a * 5000), 0.01 * 200);
}

TEST_F(Tlheat, SamplingStopsAfter500Samples) {
  pipe(0.2, 0.01, 5, 50, 7800, 500);
  LCP.fluid.film = 100;
  step(20, 30);
  times(0, 100, 50, 0.1);  // 1001 sample times
  int nerr = -1;
  TLHEAT_PROCS_0::LCCALC(1, nerr);
  ASSERT_EQ(nerr, 0);
  EXPECT_EQ(LCP.nsteps, 500);
}

TEST_F(Tlheat, SolverFailureEndsTheRunAndIsRemembered) {
  // No conductivity and no film: the inner boundary condition says nothing.
  pipe(0.2, 0.01, 5, 0, 7800, 500);
  LCP.pipe.diffus = 1e-5f;
  step(20, 100);
  times(0, 100, 10, 10);
  int nerr = 0;
  TLHEAT_PROCS_0::LCCALC(1, nerr);
  EXPECT_EQ(nerr, 1);
  EXPECT_TRUE(ANY_FAILURE);
  EXPECT_EQ(LCP.nsteps, 1);
}

TEST_F(Tlheat, RunWithPointsOutOfRangeIsNotSolved) {
  for (int npts : {4, 51}) {
    ANY_FAILURE = false;
    pipe(0.2, 0.01, npts, 50, 7800, 500);
    step(20, 100);
    times(0, 100, 10, 10);
    int nerr = 0;
    TLHEAT_PROCS_0::LCCALC(1, nerr);
    EXPECT_EQ(nerr, 1) << npts;
    EXPECT_TRUE(ANY_FAILURE) << npts;
    EXPECT_EQ(LCP.nsteps, 0) << npts;
  }
}

}  // namespace
