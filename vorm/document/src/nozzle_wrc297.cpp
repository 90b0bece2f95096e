// WRC Bulletin 297 for a nozzle in a cylindrical shell: the three flexibility coefficients from
// sixth-degree curve fits in lambda, interpolated between curves.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "uilib/text.hpp"
#include "vormdoc/nozzle_flex.hpp"

namespace vormdoc::WRC297 {

namespace {

// Axial curves by length parameter: the largest lambda each covers and the fit's coefficients
// c6 .. c0 of c6 L^6 - c5 L^5 + c4 L^4 - c3 L^3 + c2 L^2 + c1 L + c0.
struct AxialCurve {
  double p, lambda_max;
  double c6, c5, c4, c3, c2, c1, c0;
};
constexpr AxialCurve kAxial[6] = {
    {10, 1.6, 6.1528, 23.806, 36.608, 26.972, 10.863, -1.1981, 1.0201},
    {20, 2.5, 0.696, 4.5349, 11.272, 12.871, 7.217, -0.9935, 1.0249},
    {50, 4.0, 0.0544, 0.5674, 2.24, 4.0519, 3.4719, -0.6796, 1.0263},
    {100, 6.2, 0.0016, 0.024, 0.1403, 0.3857, 0.583, -0.0514, 1.0079},
    {500, 6.4, 0.000007, 0.00003, 0.0043, 0.0255, 0.0689, 0.0738, 1.0012},
    {1000, 6.4, 0.0002, 0.0037, 0.0259, 0.0841, 0.1219, 0.368, 0.9978},
};

double AxialCurveValue(const AxialCurve& c, double l) {
  if (l < 0.1) return 1.0;
  return c.c6 * std::pow(l, 6) - c.c5 * std::pow(l, 5) + c.c4 * std::pow(l, 4) - c.c3 * std::pow(l, 3) +
         c.c2 * l * l + c.c1 * l + c.c0;
}

// a6 L^6 + ... + a0, coefficients from a6 down.
double Poly6(const double (&a)[7], double l) {
  double v = 0.0;
  for (double c : a) v = v * l + c;
  return v;
}

constexpr double kLongitudinal02[7] = {0.5174, -3.1447, 6.8843, -6.3755, 4.1574, 0.6439, 0.4151};
constexpr double kLongitudinal10[7] = {0.0264, -0.2545, 0.9031, -1.2731, 1.2603, 0.2175, 0.3063};
constexpr double kCircumferential100_1[7] = {0.000002, -0.00009, 0.0015, -0.0103, 0.035, 0.6176, 0.3073};
constexpr double kCircumferential14_10[7] = {0.000001, -0.00007, 0.0014, -0.0122, 0.0749, 0.3401, 0.2953};
constexpr double kCircumferential100_10[7] = {-0.00002, 0.0007, 0.0071, 0.034, -0.0415, 0.3213, 0.2279};

}  // namespace

double EffectiveLength(double l1, double l2) {
  const double s = std::sqrt(l1) + std::sqrt(l2);
  return 8.0 * l1 * l2 / (s * s);
}

double AxialAlpha(double p, double& lambda, std::string& message) {
  message.clear();
  const double pc = std::min(1000.0, std::max(10.0, p));
  int upper = 1;
  while (upper < 5 && kAxial[upper].p < pc) ++upper;
  const AxialCurve& lo = kAxial[upper - 1];
  const AxialCurve& up = kAxial[upper];
  if (lambda > lo.lambda_max || lambda > up.lambda_max) {
    message = "- lamda " + uilib::DoubleToString(lambda) + " forced to " + uilib::DoubleToString(lo.lambda_max);
    lambda = lo.lambda_max;
  }
  const double fl = AxialCurveValue(lo, lambda), fu = AxialCurveValue(up, lambda);
  return fu + (up.p - pc) / (up.p - lo.p) * (fl - fu);
}

double LongitudinalAlpha(double rs, double lambda) {
  const double rc = std::min(10.0, std::max(0.2, rs));
  const double a = Poly6(kLongitudinal02, lambda), b = Poly6(kLongitudinal10, lambda);
  if (rc == 0.2) return a;
  if (rc == 10.0) return b;
  return b + (a - b) * (10.0 - rc) / 9.8;
}

double CircumferentialAlpha(double p, double r, double lambda, bool& forced) {
  const double pc = std::min(100.0, std::max(14.0, p));
  const double c14 = Poly6(kCircumferential14_10, lambda);
  const double c100 = Poly6(kCircumferential100_10, lambda);
  const double c1 = Poly6(kCircumferential100_1, lambda);
  forced = false;
  if (r < 1.0) {
    r = 1.0;
    forced = true;
  } else if (r > 10.0) {
    r = 10.0;
    forced = true;
  }
  return c100 + (c1 - c100) * (10.0 - r) / 9.0 + (c14 - c100) * (100.0 - pc) / 86.0;
}

void TBarrel::Compute(const TVesselGeometry& g, double d, double t, NozzleMessages& messages, double& axial,
                      double& circumferential, double& longitudinal) {
  if (!NozzleDimensionsValid(g, d, t, true, messages, axial, circumferential, longitudinal)) return;
  const double le = EffectiveLength(g.L1, g.L2);
  double a1 = 0, a2 = 0, a3 = 0, p = 0;
  // One shell of diameter Ds and thickness Ts through an opening ds; plain_pad: the pad on the
  // plain shell, whose longitudinal coefficient is the 0.2 curve.
  auto shell = [&](double Ds, double Ts, double ds, double rs, bool plain_pad, double& ax, double& ci, double& lo) {
    p = le / std::sqrt(Ds * Ts);
    double lambda = std::sqrt(Ds / Ts) * ds / Ds;
    std::string message;
    a1 = AxialAlpha(p, lambda, message);
    a2 = plain_pad ? Poly6(kLongitudinal02, lambda) : LongitudinalAlpha(rs, lambda);
    bool forced = false;
    a3 = CircumferentialAlpha(p, rs, lambda, forced);
    if (!message.empty()) messages.push_back({kNozzleWarning, message});
    if (forced) messages.push_back({kNozzleWarning, "- Thickness ratio forced within 1 <= r <= 10"});
    ax = Ds * std::sqrt(p) / (4.95 * a1 * g.E * Ts * Ts);
    lo = 180.0 / (a2 * std::numbers::pi * g.E * Ts * Ts * Ts);
    ci = 180.0 / (a3 * std::numbers::pi * g.E * Ts * Ts * Ts);
  };
  if (g.pad == 0) {
    shell(g.D, g.T, d, g.T / t, false, axial, circumferential, longitudinal);
  } else {
    double ax1, ci1, lo1, ax2, ci2, lo2;
    shell(g.D + g.tp, g.T + g.tp, d, (g.T + g.tp) / t, false, ax1, ci1, lo1);
    shell(g.D, g.T, g.Dp, 0.0, true, ax2, ci2, lo2);
    axial = ax1 + ax2;
    circumferential = ci1 + ci2;
    longitudinal = lo1 + lo2;
    if (1.65 * std::sqrt((g.T + g.tp) * g.D / 2.0) > (g.Dp - d) / 2.0)
      messages.push_back({kNozzleError, "- Pad Diameter is too small."});
  }
  auto warn = [&](bool when, const char* text) {
    if (when) messages.push_back({kNozzleWarning, text});
  };
  warn(a1 > 10 || a2 > 10 || a3 > 10, "- One of the alpha values is too high.");
  warn(p < 20 || p > 100, "- Lambda is out of range.");
  warn(d / t < 20, "- Nozzle diameter to thickness ratio.");
  warn(d / g.T < 5, "- Nozzle diameter to vessel thickness ratio.");
  warn(g.T / t <= 0.2, "- Vessel thickness to nozzle thickness ratio too low.");
  warn(g.T / t >= 10, "- Vessel thickness to nozzle thickness ratio too high.");
  warn(g.D / g.T < 20, "- Vessel diameter to thickness ratio too low.");
  warn(g.D / g.T > 2500, "- Vessel diameter to thickness ratio too high.");
  warn((g.D - g.T) / 4 > g.L1, "- Nozzle is too close to stiffener on L1 side.");
  warn((g.D - g.T) / 4 > g.L2, "- Nozzle is too close to stiffener on L2 side.");
}

}  // namespace vormdoc::WRC297
