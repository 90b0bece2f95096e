#include "valueranges/value_ranges.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rt/format.hpp"

namespace valueranges {

namespace {

std::string g(double v, int digits) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INFINITY" : "INFINITY";
  if (v == 0) return std::signbit(v) ? "-0.0" : "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*G", digits, v);
  return buf;
}

// A bound of a range to four significant digits, without an exponent from 0.001 to a million.
std::string bound(double v) {
  const double a = std::fabs(v);
  if (v == 0 || a < 1e-3 || a >= 1e7) return g(v, 4);
  const int decimals = std::max(0, 3 - static_cast<int>(std::floor(std::log10(a))));
  const double step = std::pow(10.0, 3 - std::floor(std::log10(a)));
  return rt::fixed_trimmed(std::round(v * step) / step, decimals);
}

}  // namespace

bool Rule::holds(double v) const {
  if (!std::isfinite(v)) return false;
  if (lo_open ? !(v > lo) : !(v >= lo)) return false;
  return hi_open ? v < hi : v <= hi;
}

std::string Rule::range_text(double per, std::string_view unit) const {
  const std::string u = unit.empty() ? std::string() : " " + std::string(unit);
  const std::string a = bound(lo / per), b = bound(hi / per);
  if (!lo_open && !hi_open) return "FROM " + a + " TO " + b + u;
  if (lo_open && !hi_open) return "ABOVE " + a + " AND UP TO " + b + u;
  if (!lo_open) return "FROM " + a + " TO BELOW " + b + u;
  return "ABOVE " + a + " AND BELOW " + b + u;
}

std::string Rule::fault(double v, double per, std::string_view unit) const {
  if (std::isnan(v)) return "THAT IS NOT A NUMBER";
  return "OF " + value_text(v) + (unit.empty() ? std::string() : " " + std::string(unit)) + ", OUTSIDE ITS RANGE " +
         range_text(per, unit);
}

bool result_holds(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxResult; }

double metres_per_length(int iuno) { return iuno == 1 ? 0.0254 : 0.001; }
double nmm2_per_stress(int iuno) { return iuno == 1 ? 0.0068947573 : iuno == 3 ? 9.80665 : 1.0; }
std::string_view length_name(int iuno) { return iuno == 1 ? "IN" : "MM"; }
std::string_view stress_name(int iuno) { return iuno == 1 ? "PSI" : iuno == 3 ? "KGF/MM2" : "N/MM2"; }

std::string not_finite_text(double v) { return std::isnan(v) ? "THAT IS NOT A NUMBER" : "THAT IS INFINITE"; }

std::string value_text(double v) { return g(v, 6); }

}  // namespace valueranges
