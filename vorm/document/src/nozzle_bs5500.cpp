// BS 5500 Appendix G: the cylinder from the deflection charts, the sphere from the shell solution
// of a rigid insert in Kelvin functions.
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "vormdoc/nozzle_flex.hpp"

namespace vormdoc::BS5500 {

namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;

// sqrt(L/R) of the chart grid: the roots of 3, 4, 5, 6, 8, 10, 15, 20, 30 and 40.
constexpr double kS[10] = {1.73205, 2.0, 2.23607, 2.44949, 2.82843, 3.16228, 3.87298, 4.472136, 5.477226, 6.324555};

// Geometric range: gamma = R/T and the largest (d - t)/D at each.
constexpr double kRangeX[12] = {50, 55, 60, 70, 80, 90, 100, 110, 120, 140, 200, 300};
constexpr double kRangeY[12] = {0.27, 0.241, 0.222, 0.193, 0.174, 0.16, 0.15, 0.14, 0.132, 0.122, 0.11, 0.101};

struct CurveTable {
  double p0;
  double row1[10];
  double row2[10];
};

struct ChartSet {
  CurveTable a, b;
  double u[10], v[10];
};

// One set per gamma band.
constexpr ChartSet kCharts[3] = {
    {{11.2,
      {11.507, 11.558, 11.716, 11.716, 11.507, 11.472, 11.438, 11.421, 11.403, 11.395},
      {13.19, 13.032, 12.916, 12.819, 12.628, 12.515, 12.366, 12.292, 12.218, 12.182}},
     {40,
      {43.06, 42.43, 42.18, 41.933, 41.564, 41.38, 40.955, 40.714, 40.415, 40.177},
      {48.453, 47.045, 46.356, 45.745, 45.142, 44.547, 43.572, 43.061, 42.368, 41.933}},
     {157, 194, 218, 232, 242, 245, 251, 254, 257, 260},
     {2620, 3200, 3630, 3960, 4600, 5150, 6000, 6650, 7820, 8850}},
    {{28,
      {29.7, 29.267, 29.094, 28.945, 28.838, 28.796, 28.669, 28.584, 28.458, 28.374},
      {33.273, 32.116, 31.833, 31.599, 31.413, 31.183, 30.591, 30.232, 29.701, 29.223}},
     {100,
      {111.2, 109.575, 108.29, 107.494, 106.077, 105.142, 103.756, 102.993, 101.486, 100.443},
      {133.124, 128.874, 125.498, 122.571, 119.008, 116.921, 112.855, 110.223, 106.547, 104.524}},
     {1220, 1450, 1640, 1830, 2080, 2340, 2750, 3000, 3320, 3640},
     {20200, 24300, 26600, 29700, 34300, 37200, 43700, 49600, 55800, 61800}},
    {{71,
      {78.998, 77.158, 76.096, 75.361, 74.633, 74.015, 73.199, 72.895, 72.191, 71.891},
      {92.78, 89.001, 86.687, 85.021, 82.926, 81.558, 79.108, 77.803, 76.096, 74.944}},
     {300,
      {359.244, 354.298, 347.97, 343.655, 338.455, 334.258, 322.425, 317.105, 310.149, 306.729},
      {448.455, 430.187, 415.533, 401.378, 385.028, 375.019, 358.249, 349.42, 336.117, 327.379}},
     {9600, 10900, 12300, 13800, 15400, 16700, 19600, 21700, 24800, 26900},
     {226000, 267000, 303000, 344000, 399000, 444000, 543000, 608000, 745000, 840000}},
};

// A row on the S grid at s, extrapolated along the end intervals.
double AtS(const double (&row)[10], double s) {
  int j = 9;
  for (int i = 1; i <= 9; ++i)
    if (kS[i] >= s) {
      j = i;
      break;
    }
  return row[j - 1] + (row[j] - row[j - 1]) * (s - kS[j - 1]) / (kS[j] - kS[j - 1]);
}

const ChartSet& Set(int band) { return kCharts[std::clamp(band, 1, 3) - 1]; }

}  // namespace

int ChartBand(double gamma) {
  if (gamma < 40.0) return 1;
  if (gamma > 100.0) return 3;
  return 2;
}

double ChartCurveRatio(double s, double beta, int band, char table) {
  const CurveTable& p = table == 'A' ? Set(band).a : Set(band).b;
  if (beta <= 0.125) {
    const double a = p.p0, b = AtS(p.row1, s);
    return a + (b - a) * 8.0 * beta;
  }
  const double a = AtS(p.row1, s), b = AtS(p.row2, s);
  return a + (b - a) * 8.0 * (beta - 0.125);
}

double CylinderDeflectionCoefficient(double lambda, double beta, double gamma) {
  const double s = std::sqrt(lambda);
  const int k = ChartBand(gamma);
  const double g1 = ChartCurveRatio(s, beta, k, 'A');
  const double g2 = ChartCurveRatio(s, beta, k, 'B');
  const double u = AtS(Set(k).u, s), v = AtS(Set(k).v, s);
  return u * std::pow(10.0, std::log10(v / u) * std::log10(gamma / g1) / std::log10(g2 / g1));
}

double RangeLimit(double gamma) {
  int i = 9;
  for (int k = 0; k <= 8; ++k)
    if (kRangeX[k + 1] > gamma) {
      i = k;
      break;
    }
  const double x0 = kRangeX[i], x1 = kRangeX[i + 1], x2 = kRangeX[i + 2];
  return kRangeY[i] * (gamma - x1) * (gamma - x2) / ((x0 - x1) * (x0 - x2)) +
         kRangeY[i + 1] * (gamma - x0) * (gamma - x2) / ((x1 - x0) * (x1 - x2)) +
         kRangeY[i + 2] * (gamma - x0) * (gamma - x1) / ((x2 - x0) * (x2 - x1));
}

double EffectiveLength(double l1, double l2) {
  const double sum = l1 + l2;
  if (l1 == l2) return sum;
  const double e = sum / 2.0 - std::min(l1, l2);
  return sum - 4.0 * e * e / sum;
}

void TBarrel::Compute(const TVesselGeometry& g, double d, double t, NozzleMessages& messages, double& axial,
                      double& circumferential, double& longitudinal) {
  if (!NozzleDimensionsValid(g, d, t, true, messages, axial, circumferential, longitudinal)) return;
  const double R = g.D / 2.0, r = (d - t) / 2.0, gamma = R / g.T;
  if ((d - t) / g.D > RangeLimit(gamma))
    messages.push_back({kNozzleWarning, "- Vessel is outside geometric range for BS 5500."});
  if (gamma > 300.0) messages.push_back({kNozzleWarning, "- Vessel radius to thickness ratio is too high."});
  if (g.D * 0.25 > g.L1) messages.push_back({kNozzleWarning, "- Nozzle is too close to stiffener on L1 side."});
  if (g.D * 0.25 > g.L2) messages.push_back({kNozzleWarning, "- Nozzle is too close to stiffener on L2 side."});
  const double le = EffectiveLength(g.L1, g.L2);
  const double circ_beta = 1.7 / (2.0 * std::sqrt(3.0));
  // One shell of mean radius Rs and thickness Ts loaded through a nozzle of mean radius rs.
  struct Shell {
    double axial, circumferential, longitudinal;
  };
  auto shell = [&](double Rs, double Ts, double rs) {
    const double c = 4.5 / ((1.7 * rs) * (1.7 * rs) * g.E * Rs);
    const double lam = le / Rs, gam = Rs / Ts;
    return Shell{CylinderDeflectionCoefficient(lam, 0.85 * rs / Rs, gam) / (g.E * Rs),
                 0.75 * kDeg * c * CylinderDeflectionCoefficient(lam, circ_beta * rs / Rs, gam),
                 kDeg * c * CylinderDeflectionCoefficient(lam, 0.7871 * rs / Rs, gam)};
  };
  Shell s;
  if (g.pad == 0) {
    s = shell(R, g.T, r);
  } else {
    // The nozzle on the shell thickened by the pad, and the pad on the plain shell.
    const Shell a = shell((g.D + g.tp) / 2.0, g.T + g.tp, r);
    const Shell b = shell(R, g.T, g.Dp / 2.0);
    s = {a.axial + b.axial, a.circumferential + b.circumferential, a.longitudinal + b.longitudinal};
  }
  axial = s.axial;
  circumferential = s.circumferential;
  longitudinal = s.longitudinal;
}

Kelvin KelvinFunctions(double x) {
  constexpr double kPi4 = std::numbers::pi / 4.0;
  Kelvin k{};
  if (x <= 8.0) {
    const double w = (x / 8.0) * (x / 8.0), u = w * w, ln = std::log(x / 2.0);
    k.ber = 1 + u * (-64 + u * (113.77777774 + u * (-32.36345652 + u * (2.64191397 + u * (-0.08349609 + u * (0.00122552 - 0.00000901 * u))))));
    k.bei = w * (16 + u * (-113.77777774 + u * (72.81777742 + u * (-10.56765779 + u * (0.52185615 + u * (-0.01103667 + 0.00011346 * u))))));
    k.ker = -ln * k.ber + kPi4 * k.bei - 0.57721566 +
            u * (-59.05819744 + u * (171.36272133 + u * (-60.60977451 + u * (5.65539121 + u * (-0.19636347 + u * (0.00309699 - 0.00002458 * u))))));
    k.kei = -ln * k.bei - kPi4 * k.ber +
            w * (6.76454936 + u * (-142.91827687 + u * (124.2356965 + u * (-21.30060904 + u * (1.17509064 + u * (-0.02695875 + 0.00029532 * u))))));
    k.ber_d = x * w * (-4 + u * (14.22222222 + u * (-6.0681481 + u * (0.66047849 + u * (-0.02609253 + u * (0.00045957 - 0.00000394 * u))))));
    k.bei_d = x * (0.5 + u * (-10.66666666 + u * (11.37777772 + u * (-2.31167514 + u * (0.14677204 + u * (-0.00379386 + 0.00004609 * u))))));
    k.ker_d = -ln * k.ber_d - k.ber / x + kPi4 * k.bei_d +
              x * w * (-3.69113734 + u * (21.42034017 + u * (-11.36433272 + u * (1.4138478 + u * (-0.06136358 + u * (0.00116137 - 0.00001075 * u))))));
    k.kei_d = -ln * k.bei_d - k.bei / x - kPi4 * k.ber_d +
              x * (0.21139217 + u * (-13.39858846 + u * (19.41182758 + u * (-4.65950823 + u * (0.33049424 + u * (-0.00926707 + 0.00011997 * u))))));
    return k;
  }
  // ker + i kei = K0(z) and ber + i bei = I0(z) at z = x e^(i pi/4); the asymptotic series of the
  // modified Bessel functions, summed while their terms still fall.
  using C = std::complex<double>;
  const C z = std::polar(x, std::numbers::pi / 4.0);
  auto series = [&](double nu, double sign) {
    const double mu = 4.0 * nu * nu;
    C sum = 1.0, term = 1.0;
    for (int n = 1; n < 60; ++n) {
      const C next = term * sign * (mu - (2.0 * n - 1) * (2.0 * n - 1)) / (8.0 * n * z);
      if (std::abs(next) >= std::abs(term)) break;
      term = next;
      sum += term;
    }
    return sum;
  };
  const C kfac = std::sqrt(std::numbers::pi / (2.0 * z)) * std::exp(-z);
  const C ifac = std::exp(z) / std::sqrt(2.0 * std::numbers::pi * z);
  const C k0 = kfac * series(0, 1), k1 = kfac * series(1, 1);
  const C i0 = ifac * series(0, -1) + C(0, 1.0 / std::numbers::pi) * k0;
  const C i1 = ifac * series(1, -1) - C(0, 1.0 / std::numbers::pi) * k1;
  const C rot = std::polar(1.0, std::numbers::pi / 4.0);
  const C kd = -rot * k1, id = rot * i1;
  k = {i0.real(), i0.imag(), k0.real(), k0.imag(), id.real(), id.imag(), kd.real(), kd.imag()};
  return k;
}

namespace {
const double kS2 = std::sqrt(2.73);
const double kQ = std::sqrt(2.0 * kS2);
}  // namespace

double SphereRadialDeflection(double rho) {
  const Kelvin k = KelvinFunctions(rho);
  const double K = k.kei_d * k.ker - k.ker_d * k.kei;
  return -1.3 * kS2 * K / (std::numbers::pi * rho * (rho * K - 1.3 * (k.ker_d * k.ker_d + k.kei_d * k.kei_d)));
}

double SphereMomentRotation(double rho) {
  const Kelvin k = KelvinFunctions(rho);
  const double N =
      std::numbers::pi * rho *
      (1.3 * ((k.ker * k.ker + k.kei * k.kei) * rho * rho + 4.0 * (k.ker_d * k.ker_d + k.kei_d * k.kei_d) +
              4.0 * rho * (k.ker_d * k.kei - k.kei_d * k.ker)) -
       rho * rho * rho * (k.ker_d * k.ker + k.kei_d * k.kei));
  const double F = -2.6 * kS2 * kQ / N;
  return F * (2.0 * k.kei_d - rho * k.ker) * k.ker_d - F * (rho * k.kei + 2.0 * k.ker_d) * k.kei_d;
}

void TSpherical::Compute(const TVesselGeometry& g, double d, double t, NozzleMessages& messages, double& axial,
                         double& circumferential, double& longitudinal) {
  if (!NozzleDimensionsValid(g, d, t, false, messages, axial, circumferential, longitudinal)) return;
  const double R = g.D / 2.0, r = (d - t) / 2.0;
  // Axial and rotational flexibility of a shell of radius Rs and thickness Ts through an insert of
  // radius rs.
  auto axial_of = [](double Rs, double Ts, double rs, double E) {
    return SphereRadialDeflection(1.82 * rs / std::sqrt(Rs * Ts)) * Rs / (E * Ts * Ts);
  };
  auto rotation_of = [](double Rs, double Ts, double rs, double E) {
    return std::sqrt(Rs / Ts) * SphereMomentRotation(1.82 * rs / std::sqrt(Rs * Ts)) / (E * Ts * Ts * rs);
  };
  double rotation;
  if (g.pad == 0) {
    axial = axial_of(R, g.T, r, g.E);
    rotation = rotation_of(R, g.T, r, g.E) * kDeg;
  } else {
    const double Rp = (g.D + g.tp) / 2.0, Tp = g.T + g.tp, rp = g.Dp / 2.0;
    axial = axial_of(Rp, Tp, r, g.E) + axial_of(R, g.T, rp, g.E);
    rotation = (rotation_of(Rp, Tp, r, g.E) + rotation_of(R, g.T, rp, g.E)) * kDeg;
    if (d > g.Dp) messages.push_back({kNozzleError, "- Pad diameter is smaller than nozzle diameter"});
  }
  circumferential = longitudinal = rotation;
  if (r / R > 1.0 / 3.0) messages.push_back({kNozzleWarning, "- Nozzle radius to vessel radius ratio is too high."});
  axial = std::fabs(axial);
  circumferential = std::fabs(circumferential);
  longitudinal = std::fabs(longitudinal);
}

}  // namespace vormdoc::BS5500
