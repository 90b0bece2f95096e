// Unit words, the unit factor table, temperatures and the material tables' interpolation.
#include <algorithm>
#include <cmath>
#include <map>

#include "inpcards/units.hpp"
#include "libfiles/common.hpp"
#include "textconv/converter.hpp"

namespace textconv {

std::optional<double> UnitFactor(std::string from, std::string to) {
  if (from.empty()) from = to;
  if (to == "ft") to = "in";
  if (from == to) return 1.0;
  // Forces (a kilogram or a pound is the force of its mass) by the card reader's factors, so
  // that a value converted here and back, or by the validator, is the value it was.
  static const std::map<std::string, std::string> forces = {{"N", "N"}, {"kN", "KN"}, {"kg", "KG"}, {"lb", "LB"}};
  if (forces.count(from) && forces.count(to)) return inpcards::force_ratio(forces.at(from), forces.at(to));
  static const std::map<std::pair<std::string, std::string>, double> table = {
      {{"ft", "mm"}, 304.8},
      {{"ft", "m"}, 0.3048},
      {{"ft", "in"}, 12},
      {{"in", "mm"}, 25.4},
      {{"in", "m"}, 0.0254},
      {{"m", "mm"}, 1000},
      {{"m", "in"}, 39.37007874015748},
      {{"mm", "m"}, 0.001},
      {{"mm", "in"}, 0.03937007874015748}};
  auto it = table.find({from, to});
  if (it == table.end()) return std::nullopt;
  return it->second;
}

namespace {
// The model file's unit names of the card reader as the keyword file's units.
std::optional<UnitWord> FromModel(const std::string& name, double factor) {
  static const std::map<std::string, UnitWord> names = {{"MM", {"mm", 1}}, {"M", {"m", 1}},   {"IN", {"in", 1}},
                                                        {"FT", {"ft", 1}}, {"10", {"ft", 100}}, {"N", {"N", 1}},
                                                        {"KG", {"kg", 1}}, {"LB", {"lb", 1}}};
  auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return UnitWord{it->second.unit, it->second.scale * factor};
}
}  // namespace

std::optional<UnitWord> LengthWord(const std::string& word) {
  const auto u = inpcards::length_unit(word);
  return u ? FromModel(u->name, u->factor) : std::nullopt;
}

std::optional<UnitWord> ForceWord(const std::string& word) {
  const auto u = inpcards::force_unit(word);
  return u ? FromModel(u->name, u->factor) : std::nullopt;
}

std::optional<std::pair<UnitWord, UnitWord>> StressWord(const std::string& word) {
  const auto p = inpcards::pair_unit(word, "", 2, false);
  if (!p) return std::nullopt;
  auto force = FromModel(p->force, p->factor);
  auto length = FromModel(p->length, 1);
  if (!force || !length) return std::nullopt;
  return std::pair{*force, *length};
}

std::pair<int, double> ParseNominalSize(const std::string& text) {
  if (auto p = text.find("IN"); p != std::string::npos) {
    const double n = libfiles::ParseLeadingNumber(text.substr(0, p));
    return {n > 0 ? 0 : 2, n};
  }
  if (auto p = text.find("MM"); p != std::string::npos) {
    const double n = libfiles::ParseLeadingNumber(text.substr(0, p));
    return {n > 0 ? 1 : 2, n};
  }
  return {2, 0.0};
}

std::optional<double> Interpolate(const float* xs, const float* ys, double x, int n) {
  for (int i = 0; i + 1 < n; ++i) {
    const double a = xs[i], b = xs[i + 1];
    if (a <= x && x <= b) {
      if (x == a) return ys[i];
      if (x == b) return ys[i + 1];
      return ys[i] + (x - a) / (b - a) * (static_cast<double>(ys[i + 1]) - ys[i]);
    }
  }
  return std::nullopt;
}

std::optional<double> ConvertTemperature(double x, const std::string& to, const std::string& from) {
  if (to == from) return x;
  if (from == "deg.C" && to == "deg.F") return x * 9 / 5 + 32;
  if (from == "deg.F" && to == "deg.C") return (x - 32) * 5 / 9;
  return std::nullopt;
}

std::string TemperatureUnit(const libfiles::CMaterial& m) { return m.units != 0 ? "deg.C" : "deg.F"; }

double ExpansionStrain(const libfiles::CMaterial& m, double ambient, double t) {
  const float a = static_cast<float>(ConvertTemperature(ambient, TemperatureUnit(m), "deg.C").value_or(kUnset));
  auto alpha_a = Interpolate(m.expansion_temps.data(), m.expansion.data(), a, 100);
  auto alpha_t = Interpolate(m.expansion_temps.data(), m.expansion.data(), t, 100);
  if (!alpha_a || !alpha_t) return -999999;
  const double b = m.base_temperature;
  return ((b - a) * *alpha_a + (t - b) * *alpha_t) / 1000000.0;
}

double ModulusAt(const libfiles::CMaterial& m, double t) {
  auto v = Interpolate(m.modulus_temps.data(), m.modulus.data(), t, 30);
  if (!v) return -999999;
  const bool metric = m.units != 0;
  const double force = *UnitFactor(metric ? "kN" : "lb", "N");
  const double length = *UnitFactor(metric ? "mm" : "in", "mm");
  double e = *v * force / (length * length);
  if (!metric) e *= 1000000.0;
  return e;
}

std::vector<libfiles::CMaterial>& MaterialTable() {
  static std::vector<libfiles::CMaterial> table;
  return table;
}

std::optional<double> CFreeFormatConverter::TemperatureFromExpansion(double value, const std::string& code) {
  const libfiles::CMaterial* m = nullptr;
  for (const auto& x : MaterialTable())
    if (x.code.view() == code) {
      m = &x;
      break;
    }
  if (!m) return std::nullopt;
  const double s = Held('5', 1, "m") / Held('5', 2, "m") * value;
  const float a = static_cast<float>(ConvertTemperature(options_.Ambient, TemperatureUnit(*m), "deg.C").value_or(kUnset));
  const auto alpha_a = Interpolate(m->expansion_temps.data(), m->expansion.data(), a, 100);
  if (!alpha_a) return std::nullopt;
  const double b = m->base_temperature;
  // The strain (B - A) aA + (T - B) a(T), in millionths, with a(T) linear between two table
  // points, is quadratic in T there: the root in the interval gives back the strain exactly, as
  // the editor's input writer computes it from the temperature.
  const double r = s * 1000000.0 - (b - a) * *alpha_a;
  for (int i = 0; i <= 98; ++i) {
    if (libfiles::IsUnset(m->expansion[static_cast<std::size_t>(i + 1)])) return std::nullopt;
    const double t0 = m->expansion_temps[static_cast<std::size_t>(i)];
    const double t1 = m->expansion_temps[static_cast<std::size_t>(i + 1)];
    const double e0 = ExpansionStrain(*m, options_.Ambient, t0);
    const double e1 = ExpansionStrain(*m, options_.Ambient, t1);
    if (!(std::min(e0, e1) <= s && s <= std::max(e0, e1)) || t1 <= t0) continue;
    // (c + u)(a0 + k u) = r with u = T - T0, c = T0 - B, k the coefficient's slope.
    const double a0 = m->expansion[static_cast<std::size_t>(i)];
    const double k = (static_cast<double>(m->expansion[static_cast<std::size_t>(i + 1)]) - a0) / (t1 - t0);
    const double c = t0 - b;
    const double qa = k, qb = a0 + k * c, qc = a0 * c - r;
    std::optional<double> u;
    auto take = [&](double x) {
      if (std::isfinite(x) && x >= -1e-9 * (t1 - t0) && x <= (t1 - t0) * (1 + 1e-9) && !u) u = std::clamp(x, 0.0, t1 - t0);
    };
    if (qa == 0) {
      if (qb != 0) take(-qc / qb);
    } else {
      const double disc = qb * qb - 4 * qa * qc;
      if (disc >= 0) {
        // The root without cancellation, then the other from their product.
        const double q = -0.5 * (qb + std::copysign(std::sqrt(disc), qb));
        if (q != 0) {
          take(q / qa);
          take(qc / q);
        } else {
          take(0);
        }
      }
    }
    if (u) return ConvertTemperature(t0 + *u, "deg.C", TemperatureUnit(*m));
  }
  return std::nullopt;
}

std::optional<double> CFreeFormatConverter::TemperatureFromModulus(double value, const std::string& code) {
  const libfiles::CMaterial* m = nullptr;
  for (const auto& x : MaterialTable())
    if (x.code.view() == code) {
      m = &x;
      break;
    }
  if (!m) return std::nullopt;
  // A modulus is a force per area: the length factor counts twice.
  const double l = Held('5', 6, "mm");
  const double e = Held('5', 5, "N") / (l * l) * value;
  // Every pair of points, the first (the table's lowest temperatures) too.
  for (int k = 28; k >= 0; --k) {
    const auto ku = static_cast<std::size_t>(k);
    if (libfiles::IsUnset(m->modulus[ku]) || libfiles::IsUnset(m->modulus[ku + 1])) continue;
    const double tk = m->modulus_temps[ku], tk1 = m->modulus_temps[ku + 1];
    const double mk = ModulusAt(*m, tk), mk1 = ModulusAt(*m, tk1);
    if (mk1 <= e && e <= mk) {
      const double t = mk == mk1 ? tk1 : tk1 + (e - mk1) / (mk - mk1) * (tk - tk1);
      return ConvertTemperature(t, "deg.C", TemperatureUnit(*m));
    }
  }
  return std::nullopt;
}

}  // namespace textconv
