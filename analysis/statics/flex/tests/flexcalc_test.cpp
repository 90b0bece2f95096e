// Flexibility formulas against closed-form results, published code equations and a numerical
// integration of the curved-beam strain energy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "statics/flex/flexcalc.hpp"

using namespace statics::flex;

namespace {

constexpr double kPi = 3.14159265358979323846;

V3 cross(const V3& a, const V3& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 add(const V3& a, const V3& b, double f = 1) { return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]}; }
V3 scale(const V3& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
V3 unit(const V3& a) { return scale(a, 1 / std::sqrt(dot(a, a))); }
F3 f3(const V3& a) { return {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])}; }
V3 v3(const F3& a) { return {a[0], a[1], a[2]}; }

// Compliance of a thin tube per unit length (modulus-scaled) and its curvature coupling.
struct Compliance {
  double dfac, bfac, sfac, tfac, fki = 1, fko = 1, fkt = 1;
  double R = 0;   // radius of curvature, 0 for a straight
};

// A centreline: position, unit tangent and in-plane unit normal by arc length, and the integral of
// the position from s to the end (for distributed loads).
struct Centreline {
  double length;
  std::function<V3(double)> r, t, n;
  std::function<V3(double)> Q;   // integral of r(s') ds' over s..length
};

Centreline straight_line(const V3& start, const V3& a, double L) {
  const V3 e = unit(a);
  V3 n = std::fabs(e[0]) < 0.9 ? unit(cross(e, {1, 0, 0})) : unit(cross(e, {0, 1, 0}));
  return {L, [=](double s) { return add(start, e, s); }, [=](double) { return e; }, [=](double) { return n; },
          [=](double s) { return add(scale(start, L - s), e, (L * L - s * s) / 2); }};
}

// Arc about centre C of radius R from the start tangent a, turning towards at through psi.
Centreline arc(const V3& C, double R, const V3& a, const V3& at, double psi) {
  const V3 er = scale(add(scale(a, std::cos(psi)), at, -1), 1 / std::sin(psi));   // centre to start
  auto pos = [=](double s) { double p = s / R; return add(C, add(scale(er, R * std::cos(p)), a, R * std::sin(p))); };
  auto tan = [=](double s) { double p = s / R; return add(scale(er, -std::sin(p)), a, std::cos(p)); };
  auto nor = [=](double s) { double p = s / R; return add(scale(er, std::cos(p)), a, std::sin(p)); };
  auto Q = [=](double s) {
    const double p = s / R;
    return add(scale(C, R * (psi - p)), add(scale(er, R * R * (std::sin(psi) - std::sin(p))), a, R * R * (std::cos(p) - std::cos(psi))));
  };
  return {R * psi, pos, tan, nor, Q};
}

// Section forces (N, Vn, Vb, T, Mn, Mb) at s of a generalised load (F, M) at point P on the free
// end side, and the energy product of two such force sets.
using Forces = std::array<double, 6>;
Forces section(const Centreline& c, double s, const V3& F, const V3& M) {
  const V3 t = c.t(s), n = c.n(s), b = cross(t, n);
  return {dot(F, t), dot(F, n), dot(F, b), dot(M, t), dot(M, n), dot(M, b)};
}
double energy(const Compliance& k, const Forces& x, const Forces& y) {
  double e = k.dfac * x[0] * y[0] + k.sfac * (x[1] * y[1] + x[2] * y[2]) + k.fkt * k.tfac * x[3] * y[3] +
             k.fko * k.bfac * x[4] * y[4] + k.fki * k.bfac * x[5] * y[5];
  // Curved-beam coupling of axial force and in-plane moment (Winkler): -N M / (A R).
  if (k.R > 0) e -= k.dfac / k.R * (x[0] * y[5] + x[5] * y[0]);
  return e;
}
Forces unit_load(const Centreline& c, double s, const V3& P, int i) {
  V3 F{}, M{};
  if (i <= 3) F[static_cast<std::size_t>(i - 1)] = 1;
  else M[static_cast<std::size_t>(i - 4)] = 1;
  return section(c, s, F, add(M, cross(add(P, c.r(s), -1), F)));
}

template <class Fn>
double simpson(double L, Fn f, int n = 2000) {
  const double h = L / n;
  double s = f(0) + f(L);
  for (int i = 1; i < n; ++i) s += f(i * h) * (i % 2 ? 4 : 2);
  return s * h / 3;
}

// Flexibility about P of the centreline fixed at its start (unit-load method).
double flex(const Centreline& c, const Compliance& k, const V3& P, int i, int j) {
  return simpson(c.length, [&](double s) { return energy(k, unit_load(c, s, P, i), unit_load(c, s, P, j)); });
}
// Movement j of the far end's frame at P under a unit load per length along global J.
double dist_move(const Centreline& c, const Compliance& k, const V3& P, int J, int j) {
  V3 e{};
  e[static_cast<std::size_t>(J - 1)] = 1;
  return simpson(c.length, [&](double s) {
    const V3 F = scale(e, c.length - s);
    const V3 M = cross(add(c.Q(s), c.r(s), -(c.length - s)), e);
    return energy(k, unit_load(c, s, P, j), section(c, s, F, M));
  });
}

Compliance compliance(const SHAPEFACT_T& f, double R = 0) { return {f.dfac, f.bfac, f.sfac, f.tfac, 1, 1, 1, R}; }

// 114.3 x 6.02 mm pipe, Poisson's ratio 0.3.
struct Pipe {
  float od = 114.3f, t = 6.02f, fmu = 1.3f;
  Section sec = section_values(od, t);
  SHAPEFACT_T shf = shape_factors(sec, t, fmu);
};

}  // namespace

TEST(SectionFactors, TubeAreaMomentAndShear) {
  Pipe p;
  const double D = 114.3, d = 114.3 - 2 * 6.02;
  EXPECT_NEAR(p.sec.area, kPi / 4 * (D * D - d * d), 1e-3);
  EXPECT_NEAR(p.sec.fi, kPi / 64 * (std::pow(D, 4) - std::pow(d, 4)), 1.0);
  EXPECT_NEAR(p.shf.bfac * p.sec.fi, 1.0, 1e-6);
  // Shear: alpha / (G A) with alpha = 2 - (1/3)/((r/t)^2 + 1/4), times E = 2 G (1 + nu).
  const double q = 54.14 / 6.02, alpha = 2 - (1.0 / 3) / (q * q + 0.25);
  EXPECT_NEAR(p.shf.sfac * p.sec.area, alpha * 2 * 1.3, 1e-5);
  EXPECT_NEAR(p.shf.tfac * p.sec.fi, 1.3, 1e-6);
}

// Cantilever of 1 m, loaded at its free end: F/EI terms L^3/3, L^2/2, L, shear and torsion.
TEST(StraightPipe, FlexibilityAboutItsEndIsTheCantilever) {
  Pipe p;
  const double L = 1000;
  Mat6 d = zero6();
  Def def = zero_def();
  rt::Array<double, 2> swpp(2, 6);
  // From (-L, 0, 0) to the origin: moved to the origin the matrix is the free end's.
  FLXTG({-L / 2, 0, 0}, {1, 0, 0}, L, p.shf, {0, 0}, {}, {}, LoadSet{}, d, def, swpp);
  BROSP(d, -L / 2, 0, 0);
  const double I = p.sec.fi, A = p.sec.area;
  const double q = p.sec.rp / p.t, alpha = 2 - (1.0 / 3) / (q * q + 0.25);
  const double shear = alpha * 2 * 1.3 * L / A;
  EXPECT_NEAR(d(1, 1) / (L / A), 1.0, 1e-6);
  EXPECT_NEAR(d(2, 2) / (L * L * L / (3 * I) + shear), 1.0, 1e-6);
  EXPECT_NEAR(d(3, 3) / (L * L * L / (3 * I) + shear), 1.0, 1e-6);
  EXPECT_NEAR(d(2, 6) / (L * L / (2 * I)), 1.0, 1e-6);
  EXPECT_NEAR(d(3, 5) / (-L * L / (2 * I)), 1.0, 1e-6);
  EXPECT_NEAR(d(4, 4) / (1.3 * L / I), 1.0, 1e-6);   // L / (G J), J = 2 I, scaled by E
  EXPECT_NEAR(d(5, 5) / (L / I), 1.0, 1e-6);
  EXPECT_NEAR(d(6, 6) / (L / I), 1.0, 1e-6);
  EXPECT_NEAR(d(2, 3), 0.0, 1e-12);
  EXPECT_NEAR(d(1, 6), 0.0, 1e-12);
}

TEST(StraightPipe, InclinedPipeAgainstIntegrationWithDistributedLoads) {
  Pipe p;
  const double L = 2500;
  const V3 a = unit({1, 2, -0.5}), start = {300, -200, 100};
  const F3 A = f3(a);
  const V3 G = add(start, v3(A), L / 2);
  Mat6 d = zero6();
  Def def = zero_def();
  rt::Array<double, 2> swpp(2, 6);
  const LoadSet ls{true, 1, 2};
  FLXTG(G, A, L, p.shf, {2.0f, 0.5f}, {0, -1, 0}, {1, 0, 0}, ls, d, def, swpp);
  const Centreline c = straight_line(start, v3(A), L);
  const Compliance k = compliance(p.shf);
  for (int i = 1; i <= 6; ++i)
    for (int j = i; j <= 6; ++j) {
      const double ref = flex(c, k, G, i, j);
      EXPECT_NEAR(d(i, j), ref, 1e-6 * std::fabs(d(i, i)) + 1e-12) << i << "," << j;
    }
  for (int I = 1; I <= 2; ++I)
    for (int J = 1; J <= 3; ++J)
      for (int j = 1; j <= 6; ++j) {
        const double ref = dist_move(c, k, G, J, j);
        EXPECT_NEAR(def(I, J, j), ref, 1e-5 * (std::fabs(ref) + 1e-3 * L * L * L * p.shf.bfac)) << I << J << j;
      }
  // Resultants: total load at the midpoint, moments about the origin.
  EXPECT_NEAR(swpp(1, 2), -2.0 * L, 1e-6);
  EXPECT_NEAR(swpp(2, 1), 0.5 * L, 1e-6);
  const V3 m1 = cross(G, {0, -2.0 * L, 0});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(swpp(1, 4 + i), m1[static_cast<std::size_t>(i)], 1e-3 * L);
}

TEST(StraightPipe, VerticalPipeHasNoOffAxisEndMovements) {
  Pipe p;
  Mat6 d = zero6();
  Def def = zero_def();
  rt::Array<double, 2> swpp(2, 6);
  // The first load alone and both: the arrays as an earlier piece may leave them (NaN here) are
  // formed whole, the elements of no movement +0 (an inactive load's too).
  const double L = 1000, I = p.sec.fi, A = p.sec.area;
  const double q = p.sec.rp / p.t, alpha = 2 - (1.0 / 3) / (q * q + 0.25);
  const double bend = L * L * L / (12 * I) + alpha * 2 * 1.3 * L / A;   // about the midpoint
  for (const LoadSet ls : {LoadSet{true, 1, 1}, LoadSet{true, 1, 2}}) {
    d.fill(std::nan(""));
    def.fill(std::nan(""));
    FLXTG({0, 500, 0}, {0, 1, 0}, L, p.shf, {1, 0}, {0, -1, 0}, {}, ls, d, def, swpp);
    for (int I2 = 1; I2 <= 2; ++I2)
      for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 6; ++j) {
          const bool on = I2 <= ls.I2 && ((k == j && j <= 3) || (k == 3 && j == 4) || (k == 1 && j == 6));
          if (!on) {
            EXPECT_EQ(def(I2, k, j), 0.0) << ls.I2 << ": " << I2 << k << j;
            EXPECT_FALSE(std::signbit(def(I2, k, j))) << ls.I2 << ": " << I2 << k << j;
          }
        }
    // Under a unit load along the axis the far end moves L/2 times the axial flexibility; across
    // it L/2 times the bending and shear flexibility about the midpoint, and turns by L^3 / 6 I.
    for (int I2 = 1; I2 <= ls.I2; ++I2) {
      EXPECT_NEAR(def(I2, 2, 2) / (0.5 * L * L / A), 1.0, 1e-6) << ls.I2;
      EXPECT_NEAR(def(I2, 1, 1) / (0.5 * L * bend), 1.0, 1e-6) << ls.I2;
      EXPECT_NEAR(def(I2, 3, 3) / (0.5 * L * bend), 1.0, 1e-6) << ls.I2;
      EXPECT_NEAR(def(I2, 3, 4) / (L * L * L / (6 * I)), 1.0, 1e-6) << ls.I2;
      EXPECT_NEAR(def(I2, 1, 6) / (-L * L * L / (6 * I)), 1.0, 1e-6) << ls.I2;
    }
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(d(i, j), d(j, i)) << i << "," << j;
        if ((i <= 3) != (j <= 3)) {
          EXPECT_EQ(d(i, j), 0.0) << i << "," << j;
          EXPECT_FALSE(std::signbit(d(i, j))) << i << "," << j;
        }
      }
    EXPECT_NEAR(d(2, 2) / (L / A), 1.0, 1e-6);
    EXPECT_NEAR(d(1, 1) / bend, 1.0, 1e-6);
    EXPECT_NEAR(d(5, 5) / (1.3 * L / I), 1.0, 1e-6);   // torsion about the axis
    EXPECT_NEAR(d(6, 6) / (L / I), 1.0, 1e-6);
  }
  // Zero length: nothing.
  FLXTG({0, 0, 0}, {1, 0, 0}, 0, p.shf, {1, 0}, {0, -1, 0}, {}, LoadSet{true, 1, 1}, d, def, swpp);
  for (double v : d) EXPECT_EQ(v, 0.0);
  for (double v : def) EXPECT_EQ(v, 0.0);
}

// Long-radius 6" schedule 40 bend: the bend matrix about its centre against the integration of
// the curved-beam energy with the flexibility factors on the bending terms.
TEST(BendMatrix, AgainstCurvedBeamIntegration) {
  const float od = 168.3f, t = 7.11f;
  const Section sec = section_values(od, t);
  const SHAPEFACT_T shf = shape_factors(sec, t, 1.3f);
  const double R = 228.6;
  struct Case { V3 a, at; float fki, fko, fkt; };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 6.594f, 6.594f, 1.0f},          // 90 degrees in the XY plane
      {unit({1, 1, 0}), unit({0, 1, 1}), 3.0f, 2.0f, 1.0f},  // 60 degrees, skew
      {{0, 0, 1}, unit({-1, 0, -1}), 1.0f, 1.0f, 1.0f},      // 135 degrees
  };
  for (const Case& cs : cases) {
    const F3 a = f3(cs.a), at = f3(cs.at);
    const BendAngles b = bend_angles(dot(v3(a), v3(at)));
    const auto u = bend_axes(a, at, b.c, b.s);
    const V3 G = {100, 200, -50};
    Mat6 d = zero6();
    Def def = zero_def();
    rt::Array<double, 2> swpp(2, 6);
    FLXBE(b, shf, cs.fki, cs.fko, cs.fkt, R, u, G, {1.5f, 0.0f}, {0, 0, -1}, {}, LoadSet{true, 1, 1}, d, def, swpp);
    const Centreline c = arc(G, R, v3(a), v3(at), b.psi);
    Compliance k = compliance(shf, R);
    k.fki = cs.fki; k.fko = cs.fko; k.fkt = cs.fkt;
    double big = 0;
    for (int i = 1; i <= 6; ++i) big = std::max(big, std::fabs(d(i, i)) * (i <= 3 ? 1.0 : R * R));
    for (int i = 1; i <= 6; ++i)
      for (int j = i; j <= 6; ++j) {
        const double w = (i <= 3 ? 1.0 : R) * (j <= 3 ? 1.0 : R);
        EXPECT_NEAR(d(i, j) * w, flex(c, k, G, i, j) * w, 1e-6 * big) << "psi " << b.psi << " " << i << "," << j;
      }
    double bigd = 0;
    for (double v : def) bigd = std::max(bigd, std::fabs(v));
    for (int J = 1; J <= 3; ++J)
      for (int j = 1; j <= 6; ++j) {
        const double w = j <= 3 ? 1.0 : R;
        EXPECT_NEAR(def(1, J, j) * w, dist_move(c, k, G, J, j) * w, 1e-5 * bigd * R) << "psi " << b.psi << " " << J << "," << j;
      }
    EXPECT_NEAR(swpp(1, 3), -1.5 * R * b.psi, 1e-6);
  }
}

TEST(BendMatrix, SmallAngleTendsToStraight) {
  Pipe p;
  const double R = 1000, psi = 0.02;
  const F3 a = {1, 0, 0}, at = f3({std::cos(psi), std::sin(psi), 0});
  const BendAngles b = bend_angles(dot(v3(a), v3(at)));
  Mat6 d = zero6(), ds = zero6();
  Def def = zero_def();
  rt::Array<double, 2> swpp(2, 6);
  FLXBE(b, p.shf, 1, 1, 1, R, bend_axes(a, at, b.c, b.s), {0, 0, 0}, {0, 0}, {}, {}, LoadSet{}, d, def, swpp);
  FLXTG({0, 0, 0}, {1, 0, 0}, R * b.psi, p.shf, {0, 0}, {}, {}, LoadSet{}, ds, def, swpp);
  for (int i = 4; i <= 6; ++i) EXPECT_NEAR(d(i, i) / ds(i, i), 1.0, 2e-3);
}

// h = t R / r^2 and the rules of each design-code case.
TEST(FlexibilityFactors, BendRulesOfEachDesignCode) {
  const float od = 168.3f, t = 7.11f, R = 228.6f, rp = (od - t) / 2;
  const double h = R * t / (rp * rp);
  ASSERT_NEAR(h, 0.2502, 5e-5);
  const double P = 10, E = 200000;
  const double Kp = 1 + 6 * (P / E) * std::pow(rp / t, 7.0 / 3.0) * std::cbrt(R / rp);
  ASSERT_NEAR(Kp, 1.1226, 5e-5);
  const double c1 = std::pow(h, 1.0 / 6.0), c2 = std::cbrt(h);
  struct Case { const char* what; int code, year, kin, cls; double fki; };
  const Case cases[] = {
      {"classical", 1, 1980, 1, 3, 1.65 / h},
      {"none", -1, 0, 12, 3, 1.65 * c1 / h},
      {"BS3351 both flanged", 5, 1971, 13, 3, 1.65 * c2 / h},
      {"B31.1 1992: no pressure", 7, 1992, 1, 3, 1.65 / h},
      {"B31.1 1995: pressure", 7, 1995, 1, 3, 1.65 / (h * Kp)},
      {"B31.3 1980 flanged", 8, 1980, 12, 3, 1.65 * c1 / (h * Kp)},
      {"B31.3 1976", 8, 1976, 12, 2, 1.65 * c1 / h},
      {"B31.4", 9, 1989, 1, 3, 1.65 / (h * Kp)},
      {"EN 13480", 11, 2002, 1, 3, 1.65 / (h * Kp)},
      {"ASME III class 1: pressure, no flange", 6, 1989, 12, 1, 1.65 / h / Kp},
      {"ASME III class 2: flange, no pressure", 6, 1989, 12, 2, 1.65 * c1 / h},
      {"ASME III other class", 6, 1989, 12, 0, 1.65 / h},
      {"BS806 h <= 0.3", 10, 1975, 1, 3, 1.65 / h},
  };
  for (const Case& c : cases) {
    FactorInput in;
    in.ippty = 2; in.codetype = c.code; in.baseyr = c.year; in.rp = rp; in.t = t; in.R = R;
    in.kin = c.kin; in.P = static_cast<float>(P); in.YM = static_cast<float>(1 / E); in.icls = c.cls;
    const FactorResult r = flexibility_factors(in, false);
    EXPECT_NEAR(r.fki, c.fki, 2e-5 * c.fki) << c.what;
    EXPECT_EQ(r.fko, r.fki) << c.what;
    EXPECT_EQ(r.fkt, 1.0f) << c.what;
  }
  EXPECT_NEAR(1.65 / h, 6.594, 5e-4);
  EXPECT_NEAR(1.65 / h / (1.65 / (h * Kp)), 1.1226, 5e-5);
}

TEST(FlexibilityFactors, BS806LargeHAndLowerBounds) {
  // h > 0.3 for BS806: (1 + 9/(12 h^2 + 1)) c, not raised to 1. Thick bend: R 300, t 20, rp 40.
  FactorInput in;
  in.ippty = 2; in.codetype = 10; in.rp = 40; in.t = 20; in.R = 300; in.kin = 13;
  const double h = 300.0 * 20 / 1600;   // 3.75
  const double c = std::min(std::cbrt(h), 1.0);
  EXPECT_NEAR(flexibility_factors(in, false).fki, (1 + 9 / (12 * h * h + 1)) * c, 1e-6);
  in.codetype = 13;
  EXPECT_NEAR(flexibility_factors(in, false).fki, (1 + 9 / (12 * h * h + 1)) * c, 1e-6);
  in.codetype = 8; in.baseyr = 2004;   // B31.3: 1.65/h = 0.44 raised to 1
  EXPECT_EQ(flexibility_factors(in, false).fki, 1.0f);
  in.baseyr = 1978;                    // an edition no rule covers: no factors
  EXPECT_EQ(flexibility_factors(in, false).fki, 0.0f);
  in.ippty = 1;                        // a straight gets none
  EXPECT_EQ(flexibility_factors(in, false).fkt, 0.0f);
}

TEST(FlexibilityFactors, UserFactors) {
  struct Case { float ff1, ff2, fki, fko; };
  const Case cases[] = {{1.2f, 0.0f, 1.2f, 1.2f}, {0.5f, 0.8f, 1.0f, 1.0f}, {0.5f, 3.0f, 3.0f, 3.0f}, {2.0f, 3.0f, 3.0f, 2.0f}};
  for (const Case& c : cases) {
    FactorInput in;
    in.ippty = 2; in.codetype = 8; in.baseyr = 2004; in.rp = 80; in.t = 7; in.R = 228; in.ff1 = c.ff1; in.ff2 = c.ff2;
    const FactorResult r = flexibility_factors(in, false);
    EXPECT_EQ(r.fki, c.fki) << c.ff1 << "," << c.ff2;
    EXPECT_EQ(r.fko, c.fko) << c.ff1 << "," << c.ff2;
    EXPECT_EQ(r.fkt, 1.0f);
  }
}

// Glass-reinforced plastic: pressure factor 1/(1 + 2.53 (ri/t)^(4/3) (R/ri)^(1/3) eps), h with the
// inner radius, factors by fitting type.
TEST(FlexibilityFactors, BS7159BendAndMitre) {
  const float rp = 105, t = 10, R = 450;
  const double ri = rp - t / 2.0;
  const double S = 50, E = 10000, eps = S / E;
  const double gam = 1 / (1 + 2.53 * std::pow(ri / t, 4.0 / 3.0) * std::cbrt(R / ri) * eps);
  const double h = R * t / (ri * ri);
  FactorInput in;
  in.ippty = 2; in.codetype = 12; in.rp = rp; in.t = t; in.R = R; in.P = 1.5f; in.YM = static_cast<float>(1 / E);
  in.ASTRS = static_cast<float>(S); in.kin = 14;
  FactorResult r = flexibility_factors(in, false);
  EXPECT_NEAR(r.fki, std::max(0.7 * gam / h, 1.0), 1e-5);
  in.kin = 1;
  r = flexibility_factors(in, false);
  EXPECT_NEAR(r.fki, std::max(gam / h, 1.0), 1e-5);
  EXPECT_FALSE(r.strain_warning);
  in.P = 0;   // no pressure: gamma 1, no warning even with a wild design strain
  in.DESSTR = 0.5f;
  r = flexibility_factors(in, false);
  EXPECT_NEAR(r.fki, std::max(1 / h, 1.0), 1e-5);
  EXPECT_FALSE(r.strain_warning);
  in.P = 1.5f;   // design strain 0.5 far from S/E: warn once
  EXPECT_TRUE(flexibility_factors(in, false).strain_warning);
  EXPECT_FALSE(flexibility_factors(in, true).strain_warning);
  in.DESSTR = static_cast<float>(eps * 1.1);   // within 20 %
  EXPECT_FALSE(flexibility_factors(in, false).strain_warning);

  // Closely spaced mitre, type 3 (kin 8): 0.64 gamma / h^0.83 with h = R t / ri^2.
  in.ippty = 6; in.kin = 8; in.DESSTR = 0; in.njoint = 3; in.psim = static_cast<float>(kPi / 12);
  in.fidlen = static_cast<float>(2 * R * std::tan(kPi / 12));
  in.R = 100; in.fidlen = static_cast<float>(2 * 100 * std::tan(kPi / 12));   // below (tan + 1) rp
  const double hm = 100.0 * t / (ri * ri);
  const double gm = 1 / (1 + 2.53 * std::pow(ri / t, 4.0 / 3.0) * std::cbrt(100 / ri) * eps);
  EXPECT_NEAR(flexibility_factors(in, false).fki, std::max(0.64 * gm / std::pow(hm, 0.83), 1.0), 1e-4);
}

// Mitres: widely spaced h = (1 + cot theta) t / (2 r), closely spaced h = R t / r^2, k = 1.52/h^(5/6).
TEST(FlexibilityFactors, MitreSpacing) {
  const float rp = 150, t = 6;
  const double th = kPi / 8;   // 22.5 degrees at each joint
  FactorInput in;
  in.ippty = 6; in.codetype = 8; in.baseyr = 2004; in.rp = rp; in.t = t; in.psim = static_cast<float>(th);
  in.njoint = 2;
  // Closely spaced: spacing 2 R tan theta below (1 + tan theta) r.
  in.R = 200; in.fidlen = static_cast<float>(2 * 200 * std::tan(th));
  ASSERT_LT(in.fidlen, (1 + std::tan(th)) * rp);
  const double hc = 200.0 * t / (rp * rp);
  EXPECT_NEAR(flexibility_factors(in, false).fki, 1.52 / std::pow(hc, 5.0 / 6.0), 1e-4);
  in.kin = 17;
  EXPECT_NEAR(flexibility_factors(in, false).fki, std::max(1.52 * std::min(std::cbrt(hc), 1.0) / std::pow(hc, 5.0 / 6.0), 1.0), 1e-4);
  in.kin = 1;
  // Widely spaced.
  in.R = 600; in.fidlen = static_cast<float>(2 * 600 * std::tan(th));
  const double hw = (1 + 1 / std::tan(th)) * t / (2 * rp);
  EXPECT_NEAR(flexibility_factors(in, false).fki, 1.52 / std::pow(hw, 5.0 / 6.0), 1e-4);
  in.codetype = 4;   // D110 scales by 1.22/1.52
  EXPECT_NEAR(flexibility_factors(in, false).fki, 1.22 / std::pow(hw, 5.0 / 6.0), 1e-4);
  // A single joint is widely spaced whatever its spacing; BS806 gives it 1.0.
  in.codetype = 8; in.njoint = 1; in.R = 200; in.fidlen = static_cast<float>(2 * 200 * std::tan(th));
  EXPECT_NEAR(flexibility_factors(in, false).fki, 1.52 / std::pow(hw, 5.0 / 6.0), 1e-4);
  in.codetype = 10;
  EXPECT_EQ(flexibility_factors(in, false).fki, 1.0f);
  EXPECT_EQ(flexibility_factors(in, false).fko, 1.0f);
}

TEST(MitreGeometry, ChainRunsFromStartToEnd) {
  // 90-degree mitre of three joints, R 600, r 150 (mm): spacing well above the tolerance.
  const float R = 600, rp = 150;
  const double psi = kPi / 2;
  const F3 a = {1, 0, 0}, at = {0, 1, 0};
  MBEND_TYPE m;
  FORMMB(m, R, psi, rp, 3, a, at, 2);
  const double th = psi / 6, R0 = (1 / std::tan(th) + 1) * rp / 2;
  ASSERT_EQ(m.iclwid, 1);
  EXPECT_NEAR(m.rmit, R0, 1e-3);
  EXPECT_NEAR(m.reall, (R - R0) * 2 * std::tan(th), 1e-3);
  EXPECT_NEAR(m.fidlen, 2 * R * std::tan(th), 1e-3);
  // Start point R y-hat with y-hat = (a cos psi - at)/sin psi = -Y; end point R along +X from centre.
  const V3 start = {0, -R, 0}, end = {R, 0, 0};
  auto row = [&](const rt::Array<float, 2>& arr, int K) { return V3{arr(K, 1), arr(K, 2), arr(K, 3)}; };
  EXPECT_NEAR(row(m.am, 1)[0], 1, 1e-6);
  EXPECT_NEAR(row(m.am, 4)[1], 1, 1e-6);
  const V3 s1 = add(row(m.scoord, 1), row(m.am, 1), -m.reall / 4);
  const V3 s4 = add(row(m.scoord, 4), row(m.am, 4), m.reall / 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(s1[static_cast<std::size_t>(i)], start[static_cast<std::size_t>(i)], 1e-3);
    EXPECT_NEAR(s4[static_cast<std::size_t>(i)], end[static_cast<std::size_t>(i)], 1e-3);
  }
  // Each joint bend lies rmit from the straight pieces on either side (tangent to both).
  for (int K = 1; K <= 3; ++K) {
    const V3 b = row(m.bcoord, K);
    for (int S = K; S <= K + 1; ++S) {
      const V3 rel = add(b, row(m.scoord, S), -1), dir = row(m.am, S);
      const V3 perp = add(rel, dir, -dot(rel, dir));
      EXPECT_NEAR(std::sqrt(dot(perp, perp)), m.rmit, 1e-2) << K << "," << S;
    }
  }
}

TEST(MitreGeometry, ToleranceSwitchesToChain) {
  const float rp = 150;
  const double th = kPi / 8, R0 = (1 / std::tan(th) + 1) * rp / 2;
  struct Case { double reall; i32 iuno; int iclwid; };
  const Case cases[] = {{4.99, 2, 0}, {5.01, 2, 1}, {0.249, 1, 0}, {0.251, 1, 1}};
  for (const Case& c : cases) {
    const float R = static_cast<float>(R0 + c.reall / (2 * std::tan(th)));
    MBEND_TYPE m;
    FORMMB(m, R, 2 * th, rp, 1, {1, 0, 0}, f3({std::cos(2 * th), std::sin(2 * th), 0}), c.iuno);
    EXPECT_EQ(m.iclwid, c.iclwid) << c.reall;
  }
}

// ASME III NB-3686.5: k = 0.1 (D/T)^1.5 [(T/tn)(d/D)]^0.5 (T'b/T) and 0.2 (D/T) [..]^0.5 (T'b/T).
TEST(BranchConnection, FlexibilityOfNB3686) {
  const double D = 610, T = 12.7, d = 219.1, Tb = 8.18;
  struct Case { double rp, r2, L1, th, tn; };
  const Case cases[] = {
      {0, 0, 0, 0, Tb},                                                         // no reinforcement
      {0, 10, 20, 20, Tb + 2.0 / 3.0 * (10 * std::sin(20 * kPi / 180) + 20 * std::tan(20 * kPi / 180))},
      {0, 10, 20, 35, Tb + 0.385 * 20},                                         // above 30 degrees
      {130, 0, 50, 0, 130 + Tb - d / 2},                                        // pad, L1 long enough
      {130, 0, 5, 0, Tb},                                                       // L1 too short
  };
  for (const Case& c : cases) {
    const BranchSpring b = branch_spring(D, T, d, Tb, c.rp, c.r2, c.L1, c.th);
    EXPECT_NEAR(b.tn, c.tn, 1e-9) << c.th;
    const double root = std::sqrt((T / c.tn) * (d / D));
    EXPECT_NEAR(b.kx, std::max(0.1 * std::pow(D / T, 1.5) * root * (Tb / T), 1.0), 1e-9);
    EXPECT_NEAR(b.kz, std::max(0.2 * (D / T) * root * (Tb / T), 1.0), 1e-9);
  }
  // A thick run pipe gives factors below 1, raised to 1.
  const BranchSpring s = branch_spring(100, 30, 50, 5, 0, 0, 0, 0);
  EXPECT_EQ(s.kx, 1.0);
  EXPECT_EQ(s.kz, 1.0);
}

TEST(BranchConnection, RotationIntoGlobalAxes) {
  Mat6 d = zero6();
  d(4, 4) = 2;   // about the run axis
  d(6, 6) = 5;   // about the normal
  // Run along global Z, branch along X, normal Z x X = Y.
  ROTBR(d, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  EXPECT_DOUBLE_EQ(d(6, 6), 2);
  EXPECT_DOUBLE_EQ(d(5, 5), 5);
  EXPECT_DOUBLE_EQ(d(4, 4), 0);
}

// A straight added whole and the same straight added as two halves of a compound element give
// the same branch flexibility and free-end vector; the free end then moves as the cantilever
// under uniform load, w L^4 / (8 E I) plus shear.
TEST(Accumulation, CompoundOfTwoHalvesEqualsOneElement) {
  Pipe p;
  const double L = 3000, E = 200000;
  const LoadSet ls{true, 1, 1};
  CaseValues cv;
  cv.ym = 1 / E;
  cv.swf = {1.0f, 0.0f};
  cv.dcwt = {0, -1, 0};
  const std::array<float, 2> swi = {0.25f, 0.0f};
  const F3 A = {1, 0, 0};
  // The branch ends at the origin, so its flexibility about the origin is the free end's.
  ElementLoads one;
  double SWS1[6] = {0}, W1[6] = {0};
  FLXTG({-L / 2, 0, 0}, A, L, p.shf, swi, cv.dcwt, cv.dcwin, ls, one.d, one.def, one.swpp);
  BTFAD(one, {-L / 2, 0, 0}, swi, cv, ls, SWS1, W1);

  ElementLoads two;
  COMPEL_DATA_T cd;
  double SWS2[6] = {0}, W2[6] = {0};
  for (int h = 0; h < 2; ++h) {
    const V3 G = {-L + L / 4 + h * L / 2, 0, 0};
    two.wpp.fill(0);
    FLXTG(G, A, L / 2, p.shf, swi, cv.dcwt, cv.dcwin, ls, two.d, two.def, two.swpp);
    COMPEL(two, G, cd, swi, cv, ls, SWS2, W2);
  }
  compound_result(two, cd);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(two.ds(i, j), one.ds(i, j), 1e-9 * std::fabs(one.ds(i, i)));
  for (int j = 0; j < 6; ++j) {
    EXPECT_NEAR(W2[j], W1[j], 1e-9 + 1e-9 * std::fabs(W1[j]));
    EXPECT_NEAR(SWS2[j], SWS1[j], 1e-6 + 1e-9 * std::fabs(SWS1[j]));
  }
  const double w = 0.25, I = p.sec.fi;
  const double q = p.sec.rp / p.t, alpha = 2 - (1.0 / 3) / (q * q + 0.25);
  const double tip = w * std::pow(L, 4) / (8 * E * I) + alpha * 2 * 1.3 * w * L * L / (2 * E * p.sec.area);
  EXPECT_NEAR(W1[1], -tip, 1e-6 * tip);
  EXPECT_NEAR(W1[5], -w * L * L * L / (6 * E * I), 1e-9);
  EXPECT_NEAR(SWS1[1], -w * L, 1e-9);
  EXPECT_NEAR(SWS1[5], w * L * L / 2, 1e-6);   // moment about the origin of the load at x = -L/2
}

// A flexibility moved by an offset r is A^T F A with A = [[I, 0], [-S(r), I]] (S(r) x = r x x):
// every sum of the two full matrix products, in the order of k, here bit for bit, from the upper
// triangle of F made symmetric first, and the result symmetric. Random matrices and offsets of
// mixed magnitudes, then the special values.
TEST(Accumulation, OffsetIsTheFullTripleProductBitForBit) {
  struct Case {
    std::string what;
    V3 r;
    double F[6][6];  // upper triangle used; the lower one BROSP must ignore
  };
  std::vector<Case> cases;
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  auto uniform = [&x] {  // xorshift64, in (-1, 1)
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return static_cast<double>(x >> 11) / 4503599627370496.0 - 1;
  };
  auto random_case = [&](const std::string& what, double scale, double offset) {
    Case c{what, {offset * uniform(), offset * uniform(), offset * uniform()}, {}};
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) c.F[i][j] = j >= i ? scale * uniform() * std::pow(10.0, (i + j) % 4 - 2) : 999.0;
    return c;
  };
  for (int k = 0; k < 300; ++k) cases.push_back(random_case("random " + std::to_string(k), k % 3 == 0 ? 1e-6 : 1.0, k % 2 == 0 ? 3000 : 1));
  const double inf = std::numeric_limits<double>::infinity();
  auto special = [&](const std::string& what, V3 r, auto edit) {
    Case c = random_case(what, 1, 100);
    c.r = r;
    edit(c.F);
    cases.push_back(c);
  };
  special("no offset", {0, 0, 0}, [](auto&) {});
  special("offset along x only", {-250, 0, 0}, [](auto&) {});
  special("negative zeros in the offset", {-0.0, 41.0, -0.0}, [](auto&) {});
  special("negative zeros in F", {3, 4, 5}, [](auto& F) {
    for (auto& row : F)
      for (double& v : row) v = -0.0;
  });
  special("large values", {1e40, -2e40, 3e40}, [](auto& F) { F[0][0] = F[1][4] = 1e60; });
  special("values where the products overflow", {1e200, 1, 1}, [](auto& F) { F[2][3] = 1e150; });
  special("an infinite element", {10, 20, 30}, [inf](auto& F) { F[1][4] = inf; });
  special("a NaN element", {10, 20, 30}, [](auto& F) { F[0][5] = std::nan(""); });
  special("an infinite offset", {inf, 0, 1}, [](auto&) {});
  // Uncoupled matrices (rows 1 to 3 by columns 4 to 6 zero, as a straight's), which BROSP forms
  // without the coupling's terms: zeros of either sign there, special values elsewhere.
  auto uncouple = [](auto& F, bool negative) {
    for (int i = 0; i < 3; ++i)
      for (int j = 3; j < 6; ++j) F[i][j] = negative && (i + j) % 2 == 0 ? -0.0 : 0.0;
  };
  for (int k = 0; k < 40; ++k)
    special("uncoupled " + std::to_string(k), {3000 * uniform(), k % 4 == 0 ? 0.0 : uniform(), -uniform()},
            [&](auto& F) { uncouple(F, k % 2 == 1); });
  special("uncoupled, no offset", {0, 0, 0}, [&](auto& F) { uncouple(F, true); });
  special("uncoupled, negative zeros in the offset and on T's diagonal", {-0.0, 7.0, -0.0}, [&](auto& F) {
    uncouple(F, true);
    F[0][0] = F[1][1] = -0.0;
  });
  special("uncoupled, negative zeros everywhere", {-0.0, -0.0, -0.0}, [&](auto& F) {
    for (auto& row : F)
      for (double& v : row) v = -0.0;
  });
  special("uncoupled, values near the bound", {5e98, 1, 1}, [&](auto& F) {
    uncouple(F, false);
    F[0][0] = 6e98;
    F[4][5] = -3e98;
  });
  special("uncoupled, products that overflow", {1e200, 1, 1}, [&](auto& F) {
    uncouple(F, false);
    F[4][4] = 1e150;
  });
  special("uncoupled, an infinite element", {10, 20, 30}, [&](auto& F) {
    uncouple(F, true);
    F[1][2] = inf;
  });
  special("uncoupled, a NaN element", {10, 20, 30}, [&](auto& F) {
    uncouple(F, false);
    F[3][5] = std::nan("");
  });
  special("uncoupled, an infinite offset", {1, -inf, 1}, [&](auto& F) { uncouple(F, false); });
  special("coupled by a NaN alone", {10, 20, 30}, [&](auto& F) {
    uncouple(F, false);
    F[2][4] = std::nan("");
  });
  special("coupled by a denormal alone", {10, 20, 30}, [&](auto& F) {
    uncouple(F, true);
    F[0][5] = 5e-324;
  });
  auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mat6 d(6, 6);
    double F[6][6], A[6][6] = {}, FA[6][6], want[6][6];
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        d(i + 1, j + 1) = c.F[i][j];
        F[i][j] = i <= j ? c.F[i][j] : c.F[j][i];
      }
    const double S[3][3] = {{0, -c.r[2], c.r[1]}, {c.r[2], 0, -c.r[0]}, {-c.r[1], c.r[0], 0}};
    for (int i = 0; i < 6; ++i) A[i][i] = 1;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) A[3 + i][j] = -S[i][j];
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        double s = 0;
        for (int k = 0; k < 6; ++k) s += F[i][k] * A[k][j];
        FA[i][j] = s;
      }
    for (int i = 0; i < 6; ++i)
      for (int j = i; j < 6; ++j) {
        double s = 0;
        for (int k = 0; k < 6; ++k) s += A[k][i] * FA[k][j];
        want[i][j] = want[j][i] = s;
      }
    BROSP(d, c.r[0], c.r[1], c.r[2]);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        ASSERT_TRUE(same(d(i + 1, j + 1), want[i][j])) << "(" << i + 1 << ", " << j + 1 << "): " << d(i + 1, j + 1) << " against " << want[i][j];
    // BTFAD moves an element's flexibility so too, in place or from the element's own matrix,
    // into the element's upper triangle (its lower one, which no reader takes, aside).
    for (const bool in_place : {true, false}) {
      SCOPED_TRACE(in_place ? "BTFAD in place" : "BTFAD from its own matrix");
      ElementLoads e;
      Mat6 own(6, 6);
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
          (in_place ? e.d : own)(i + 1, j + 1) = c.F[i][j];
          if (!in_place) e.d(i + 1, j + 1) = -7.0;
        }
      double SWS[6] = {}, W[6] = {};
      BTFAD(e, c.r, {0, 0}, CaseValues{}, LoadSet{}, SWS, W, false, nullptr, in_place ? nullptr : &own);
      for (int i = 0; i < 6; ++i)
        for (int j = i; j < 6; ++j) {
          const double v = e.d(i + 1, j + 1);
          ASSERT_TRUE(same(v, want[i][j])) << "(" << i + 1 << ", " << j + 1 << "): " << v;
        }
    }
  }
}

TEST(SpecialElement, EndMovementsAndReferenceEnd) {
  // A straight's own matrix (about its midpoint) given as a special: FLXSP estimates the end
  // movements of a cantilever under a uniform load of unit total.
  Pipe p;
  const double L = 800;
  Mat6 d = zero6();
  Def def = zero_def(), ref = zero_def();
  rt::Array<double, 2> swpp(2, 6);
  FLXTG({0, 0, 0}, {1, 0, 0}, L, p.shf, {0, 0}, {}, {}, LoadSet{}, d, def, swpp);
  FLXSP(d, L, def, {1, 0, 0});
  // The intensities of a special are its total loads: axial L/(2EA), far-end rotation
  // L^2/(6EI), translation at the midpoint of the far end's frame L^3/(24EI) plus half the shear.
  EXPECT_NEAR(def(1, 1, 1) / (L * p.shf.dfac / 2), 1.0, 1e-9);
  EXPECT_NEAR(def(1, 2, 6) / (L * L * p.shf.bfac / 6), 1.0, 1e-6);
  EXPECT_NEAR(def(1, 2, 2) / (L * L * L * p.shf.bfac / 24 + p.shf.sfac * L / 2), 1.0, 1e-3);
  EXPECT_EQ(def(2, 2, 6), def(1, 2, 6));
  // Reference end: a matrix at the start point on a forward branch is moved; at the end point on a
  // reversed branch only the sign flips.
  float sign = 0;
  Mat6 m = zero6();
  m(6, 6) = 1;
  FLIPER(m, L, {1, 0, 0}, 2, 1, sign);
  EXPECT_EQ(sign, 1.0f);
  EXPECT_NEAR(m(2, 2), L * L, 1e-9);
  Mat6 m2 = zero6();
  m2(6, 6) = 1;
  FLIPER(m2, L, {1, 0, 0}, 1, -1, sign);
  EXPECT_EQ(sign, -1.0f);
  EXPECT_EQ(m2(2, 2), 0.0);
  FLIPER(m2, L, {1, 0, 0}, 2, -1, sign);
  EXPECT_EQ(sign, 1.0f);
  EXPECT_EQ(m2(2, 2), 0.0);
}
