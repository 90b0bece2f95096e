#include "pde/mol.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "pde/tridiag.hpp"

namespace pde {
namespace {

constexpr double kEps = DBL_EPSILON;

// Rosenbrock method of order 2 with a third-order error estimate (L-stable):
// d = 1 / (2 + sqrt 2), e32 = 6 + sqrt 2.
const double kD = 1.0 / (2.0 + std::sqrt(2.0));
const double kE32 = 6.0 + std::sqrt(2.0);

// Work vectors, in this order after the header.
enum Vec : int { kMass, kJl, kJd, kJu, kLl, kLd, kLu, kLu2, kPiv, kF0, kF1, kF2, kK1, kK2, kYn, kTd };
static_assert(kTd + 1 == kWorkPerPoint);

bool finite_all(int n, const double* v) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// The semi-discrete system mass * du/dt = f(t, u) of the finite-volume scheme.
class Discrete {
 public:
  Discrete(int m, double a, double b, int n, PdefFn pdef, BndyFn bndy)
      : m_(m), a_(a), b_(b), n_(n), h_((b - a) / (n - 1)), pdef_(pdef), bndy_(bndy),
        sym_left_(m > 0 && a == 0.0) {}

  int n() const { return n_; }
  bool sym_left() const { return sym_left_; }
  long evals() const { return evals_; }

  double x(int i) const { return i == n_ - 1 ? b_ : a_ + i * h_; }

  struct Bc {
    double p = 0.0, q = 0.0, r = 0.0;
  };
  Bc bc(double t, double u, int ibnd) const {
    int npde = 1;
    Bc c;
    bndy_(npde, t, u, ibnd, c.p, c.q, c.r);
    return c;
  }

  // Fixes for the coming step which boundaries are fixed values (Q = 0): their rows become
  // the algebraic equations R - P u = 0. Returns kOk or the failure of the callback.
  int classify(double t, const double* y) {
    alg_left_ = alg_right_ = false;
    for (int ibnd = 0; ibnd < 2; ++ibnd) {
      if (ibnd == 0 && sym_left_) continue;
      const Bc c = bc(t, ibnd == 0 ? y[0] : y[n_ - 1], ibnd);
      if (!std::isfinite(c.p) || !std::isfinite(c.q) || !std::isfinite(c.r)) return kNotFinite;
      if (c.p == 0.0 && c.q == 0.0) return kBoundaryIllPosed;
      (ibnd == 0 ? alg_left_ : alg_right_) = (c.q == 0.0);
    }
    return kOk;
  }

  // Makes the fixed-value boundaries satisfy R - P u = 0 at time t (Newton on the one
  // value, the callback may depend on u).
  void make_consistent(double t, double* y) const {
    for (int ibnd = 0; ibnd < 2; ++ibnd) {
      if (!(ibnd == 0 ? alg_left_ : alg_right_)) continue;
      double& ub = ibnd == 0 ? y[0] : y[n_ - 1];
      for (int it = 0; it < 20; ++it) {
        const Bc c = bc(t, ub, ibnd);
        const double g = c.r - c.p * ub;
        const double du = std::sqrt(kEps) * std::max(std::fabs(ub), 1.0);
        const Bc c2 = bc(t, ub + du, ibnd);
        const double dg = ((c2.r - c2.p * (ub + du)) - g) / du;
        if (dg == 0.0 || !std::isfinite(dg) || !std::isfinite(g)) break;
        const double step = g / dg;
        ub -= step;
        if (std::fabs(step) <= 1e-13 * std::max(std::fabs(ub), 1.0)) break;
      }
    }
  }

  // f(t, y) into f; the mass (diagonal) into mass when it is not null.
  void eval(double t, const double* y, double* f, double* mass) {
    ++evals_;
    double phi_left = 0.0;  // flux x^M G du/dx through the left face of point i
    for (int i = 0; i < n_; ++i) {
      const double xi = x(i);
      double ux;
      if (i == 0)
        ux = (y[1] - y[0]) / h_;
      else if (i == n_ - 1)
        ux = (y[i] - y[i - 1]) / h_;
      else
        ux = (y[i + 1] - y[i - 1]) / (2.0 * h_);
      double fi = 0.0, gi = 1.0, ci = 1.0;
      call_pdef(xi, t, y[i], ux, fi, gi, ci);

      double phi_right = 0.0;
      if (i < n_ - 1) {
        double ff = 0.0, gf = 1.0, cf = 1.0;
        const double xf = 0.5 * (xi + x(i + 1));
        call_pdef(xf, t, 0.5 * (y[i] + y[i + 1]), (y[i + 1] - y[i]) / h_, ff, gf, cf);
        phi_right = gf * conductance(i) * (y[i + 1] - y[i]);
      }

      const bool first = i == 0, last = i == n_ - 1;
      if ((first && alg_left_) || (last && alg_right_)) {
        const Bc c = bc(t, y[i], first ? 0 : 1);
        f[i] = c.r - c.p * y[i];
        if (mass) mass[i] = 0.0;
        phi_left = phi_right;
        continue;
      }
      if (first && !sym_left_) {
        const Bc c = bc(t, y[0], 0);
        phi_left = area(a_) * gi * (c.r - c.p * y[0]) / c.q;
      }
      if (last) {
        const Bc c = bc(t, y[i], 1);
        phi_right = area(b_) * gi * (c.r - c.p * y[i]) / c.q;
      }
      const double vol = volume(i);
      f[i] = phi_right - phi_left + fi * vol;
      if (mass) mass[i] = ci * vol;
      phi_left = phi_right;
    }
  }

 private:
  void call_pdef(double x, double t, double u, double ux, double& f, double& g, double& c) const {
    int npde = 1;
    pdef_(npde, x, t, u, ux, f, g, c);
  }
  double area(double x) const { return m_ == 0 ? 1.0 : m_ == 1 ? x : x * x; }
  double power_m1(double x) const { return m_ == 0 ? x : m_ == 1 ? x * x : x * x * x; }
  double volume(int i) const {
    const double lo = i == 0 ? a_ : 0.5 * (x(i - 1) + x(i));
    const double hi = i == n_ - 1 ? b_ : 0.5 * (x(i) + x(i + 1));
    return (power_m1(hi) - power_m1(lo)) / (m_ + 1);
  }
  // Face factor K with flux = G K (u[i+1] - u[i]) between points i and i+1: the steady
  // constant-G flux of the slab, cylinder or sphere; the mid-face area at a centre point.
  double conductance(int i) const {
    const double x0 = x(i), x1 = x(i + 1);
    if (m_ == 0) return 1.0 / h_;
    if (x0 <= 0.0) return area(0.5 * (x0 + x1)) / h_;
    if (m_ == 1) return 1.0 / std::log(x1 / x0);
    return x0 * x1 / h_;
  }

  int m_;
  double a_, b_;
  int n_;
  double h_;
  PdefFn pdef_;
  BndyFn bndy_;
  bool sym_left_;
  bool alg_left_ = false, alg_right_ = false;
  long evals_ = 0;
};

int check_arguments(int m, double a, double b, double ts, double tout, const double* u, int npts,
                    double acc, int ind, PdefFn pdef, BndyFn bndy) {
  if (m < 0 || m > 2 || npts < 3 || !u || !pdef || !bndy) return kBadArgument;
  if (!std::isfinite(a) || !std::isfinite(b) || !(a < b) || (m > 0 && a < 0.0)) return kBadArgument;
  if (!std::isfinite(ts) || !std::isfinite(tout) || tout < ts) return kBadArgument;
  if (!std::isfinite(acc) || !(acc > 0.0)) return kBadArgument;
  if (ind != 0 && ind != 1) return kBadArgument;
  if (!finite_all(npts, u)) return kBadArgument;
  return kOk;
}

}  // namespace

void MOLPDE(int& m, double& a, double& b, double& ts, double& tout, double* u, int& npts,
            double& acc, double* w, int& iw, PdefFn pdef, BndyFn bndy, int& ind, int& ifail) {
  ifail = check_arguments(m, a, b, ts, tout, u, npts, acc, ind, pdef, bndy);
  if (ifail != kOk) return;
  if (!w || iw < work_size(npts)) {
    ifail = kWorkTooShort;
    return;
  }
  const int n = npts;
  if (ind == 1) {
    if (w[kSlotMark] != kWorkMark || w[kSlotM] != m || w[kSlotA] != a || w[kSlotB] != b ||
        w[kSlotNpts] != n) {
      ifail = kNoContinuation;
      return;
    }
  } else {
    w[kSlotMark] = kWorkMark;
    w[kSlotStep] = 0.0;  // no step size yet: estimated from the first derivative
    w[kSlotM] = m;
    w[kSlotA] = a;
    w[kSlotB] = b;
    w[kSlotNpts] = n;
    w[kSlotSteps] = w[kSlotRejected] = w[kSlotEvals] = 0.0;
  }
  ind = 1;
  w[kSlotTime] = ts;

  double* v[kWorkPerPoint];
  for (int k = 0; k < kWorkPerPoint; ++k) v[k] = w + kWorkHeader + k * n;
  double *mass = v[kMass], *jl = v[kJl], *jd = v[kJd], *ju = v[kJu];
  double *ll = v[kLl], *ld = v[kLd], *lu = v[kLu], *lu2 = v[kLu2], *piv = v[kPiv];
  double *f0 = v[kF0], *f1 = v[kF1], *f2 = v[kF2], *k1 = v[kK1], *k2 = v[kK2], *yn = v[kYn];
  double* td = v[kTd];

  Discrete sys(m, a, b, n, pdef, bndy);
  double t = ts;
  const double t_end = tout;
  double h = w[kSlotStep];
  int steps = 0;
  int code = kOk;

  auto finish = [&](int c) {
    ts = t;
    w[kSlotTime] = t;
    w[kSlotStep] = h;
    w[kSlotEvals] += static_cast<double>(sys.evals());
    ifail = c;
  };
  if (t_end == t) {
    finish(kOk);
    return;
  }

  // A fixed-value boundary takes its value at TS before the first step.
  code = sys.classify(t, u);
  if (code != kOk) {
    finish(code);
    return;
  }
  sys.make_consistent(t, u);

  // Weighted error of the step over the points with a differential equation.
  auto error_norm = [&]() {
    double e = 0.0;
    for (int i = 0; i < n; ++i) {
      if (mass[i] == 0.0) continue;
      const double err = std::fabs(k1[i] - 2.0 * k2[i] + f1[i]);  // f1 holds k3 by then
      const double scale = acc * std::max({std::fabs(u[i]), std::fabs(yn[i]), 1.0});
      e = std::max(e, err / scale);
    }
    return e;
  };

  while (t < t_end) {
    if (steps >= kMaxSteps) {
      finish(kTooManySteps);
      return;
    }
    code = sys.classify(t, u);
    if (code != kOk) {
      finish(code);
      return;
    }
    sys.eval(t, u, f0, mass);
    if (!finite_all(n, f0) || !finite_all(n, mass)) {
      finish(kNotFinite);
      return;
    }

    // Jacobian df/du by differences, three groups of columns (each row sees three columns).
    double unorm = 0.0;
    for (int i = 0; i < n; ++i) unorm = std::max(unorm, std::fabs(u[i]));
    for (int group = 0; group < 3; ++group) {
      for (int i = 0; i < n; ++i) yn[i] = u[i];
      for (int j = group; j < n; j += 3) {
        double du = std::sqrt(kEps) * std::max({std::fabs(u[j]), unorm, 1.0});
        yn[j] = u[j] + du;
      }
      sys.eval(t, yn, f2, nullptr);
      for (int j = group; j < n; j += 3) {
        const double du = yn[j] - u[j];
        if (j > 0) ju[j - 1] = (f2[j - 1] - f0[j - 1]) / du;
        jd[j] = (f2[j] - f0[j]) / du;
        if (j < n - 1) jl[j] = (f2[j + 1] - f0[j + 1]) / du;
      }
    }
    if (!finite_all(n, jd) || !finite_all(n - 1, jl) || !finite_all(n - 1, ju)) {
      finish(kNotFinite);
      return;
    }

    const double hmin = 16.0 * kEps * std::max(std::fabs(t), std::fabs(t_end)) + DBL_MIN;
    if (h <= 0.0) {
      // First step: one that changes the fastest point by about ACC^(1/3) of its size.
      double rate = 0.0;
      for (int i = 0; i < n; ++i)
        if (mass[i] != 0.0)
          rate = std::max(rate, std::fabs(f0[i] / mass[i]) / std::max(std::fabs(u[i]), 1.0));
      h = t_end - t;
      const double rh = rate / (0.8 * std::cbrt(acc));
      if (h * rh > 1.0) h = 1.0 / rh;
      h = std::max(h, 100.0 * hmin);
    }

    // Time derivative df/dt by a forward difference (never reaching back before t, where
    // boundary data may jump).
    auto time_derivative = [&](double hstep) {
      const double dt = std::min(std::sqrt(kEps) * std::max(std::fabs(t), hstep), 1e-3 * hstep);
      const double tp = t + dt;
      sys.eval(tp, u, td, nullptr);
      const double dtx = tp - t;
      for (int i = 0; i < n; ++i) td[i] = dtx > 0.0 ? (td[i] - f0[i]) / dtx : 0.0;
      if (!finite_all(n, td))
        for (int i = 0; i < n; ++i) td[i] = 0.0;
    };
    time_derivative(std::min(h, t_end - t));

    int rejections = 0;
    bool not_finite = false;
    for (;;) {
      double hh = h;
      bool clamped = false;
      if (t + 1.1 * hh >= t_end) {
        hh = t_end - t;
        clamped = hh < h;
      }
      // Iteration matrix W = mass - hh d J.
      const double hd = hh * kD;
      for (int i = 0; i < n; ++i) ld[i] = mass[i] - hd * jd[i];
      for (int i = 0; i + 1 < n; ++i) {
        ll[i] = -hd * jl[i];
        lu[i] = -hd * ju[i];
      }
      if (!tridiag_factor(n, ll, ld, lu, lu2, piv)) {
        finish(kSingularMatrix);
        return;
      }
      // Stage 1.
      for (int i = 0; i < n; ++i) k1[i] = f0[i] + hd * td[i];
      tridiag_solve(n, ll, ld, lu, lu2, piv, k1);
      // Stage 2.
      for (int i = 0; i < n; ++i) yn[i] = u[i] + 0.5 * hh * k1[i];
      sys.eval(t + 0.5 * hh, yn, f1, nullptr);
      for (int i = 0; i < n; ++i) k2[i] = f1[i] - mass[i] * k1[i];
      tridiag_solve(n, ll, ld, lu, lu2, piv, k2);
      for (int i = 0; i < n; ++i) {
        k2[i] += k1[i];
        yn[i] = u[i] + hh * k2[i];
      }
      const double tn = clamped || t + hh >= t_end ? t_end : t + hh;
      sys.eval(tn, yn, f2, nullptr);
      // Error estimate stage; k3 overwrites f1 point by point.
      for (int i = 0; i < n; ++i)
        f1[i] = f2[i] - kE32 * (mass[i] * k2[i] - f1[i]) - 2.0 * (mass[i] * k1[i] - f0[i]) +
                hd * td[i];
      tridiag_solve(n, ll, ld, lu, lu2, piv, f1);

      double err;
      not_finite = !finite_all(n, yn) || !finite_all(n, f1);
      if (not_finite) {
        err = 1e10;
      } else {
        err = error_norm() * hh / 6.0;
      }
      if (err <= 1.0) {
        for (int i = 0; i < n; ++i) u[i] = yn[i];
        t = tn;
        ++steps;
        w[kSlotSteps] += 1.0;
        double grow = err > 0.0 ? 0.8 / std::cbrt(err) : 5.0;
        grow = std::min(grow, rejections > 0 ? 1.0 : 5.0);
        if (!clamped) h = hh * grow;
        else h = std::max(h, hh * grow);
        break;
      }
      // Rejected: smaller step, same Jacobian.
      ++rejections;
      w[kSlotRejected] += 1.0;
      h = hh * std::max(0.1, not_finite ? 0.1 : 0.8 / std::cbrt(err));
      if (h < hmin) {
        finish(not_finite ? kNotFinite : kStepTooSmall);
        return;
      }
      // A jump of the data just after t spoils the time derivative: take it over the new
      // step, and leave it out after repeated failures.
      if (rejections < 3)
        time_derivative(h);
      else
        for (int i = 0; i < n; ++i) td[i] = 0.0;
    }
  }
  t = t_end;
  finish(kOk);
}

}  // namespace pde
