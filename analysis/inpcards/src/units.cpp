#include "inpcards/units.hpp"

#include <array>
#include <cmath>

#include "inpcards/cards.hpp"

namespace inpcards {

namespace {

struct Row {
  const char* token;
  const char* name;
  double factor;
};

// Lengths relative to the model file's length names ("10" is 100 feet, for expansion per 100 ft).
constexpr std::array<Row, 6> kLengths{
    {{"MM", "MM", 1.0}, {"CM", "MM", 10.0}, {"M", "M", 1.0}, {"IN", "IN", 1.0}, {"FT", "FT", 1.0}, {"10", "10", 1.0}}};
// Forces; "KG" is the kilogram-force, "T" the tonne-force.
constexpr std::array<Row, 8> kForces{{{"N", "N", 1.0},
                                      {"KN", "N", 1000.0},
                                      {"KG", "KG", 1.0},
                                      {"KGF", "KG", 1.0},
                                      {"T", "KG", 1000.0},
                                      {"LB", "LB", 1.0},
                                      {"LBF", "LB", 1.0},
                                      {"KIP", "LB", 1000.0}}};

struct PressureRow {
  const char* token;
  const char* force;
  const char* length;
  double factor;
};
// Pressure units given by one token, as force per area of the model file.
constexpr std::array<PressureRow, 8> kPressures{{{"BAR", "N", "MM", 0.1},
                                                 {"MBAR", "N", "MM", 0.0001},
                                                 {"PA", "N", "M", 1.0},
                                                 {"KPA", "N", "MM", 0.001},
                                                 {"MPA", "N", "MM", 1.0},
                                                 {"GPA", "N", "MM", 1000.0},
                                                 {"PSI", "LB", "IN", 1.0},
                                                 {"KSI", "LB", "IN", 1000.0}}};

template <std::size_t N>
std::optional<ModelUnit> find(const std::array<Row, N>& t, std::string_view token) {
  const std::string u = upper(trim(token));
  for (const Row& r : t)
    if (u == r.token) return ModelUnit{r.name, r.factor};
  return std::nullopt;
}

}  // namespace

std::optional<ModelUnit> length_unit(std::string_view token) { return find(kLengths, token); }
std::optional<ModelUnit> force_unit(std::string_view token) { return find(kForces, token); }

std::optional<ModelPair> pair_unit(std::string_view force, std::string_view length, int power, bool bar_allowed) {
  const std::string f = upper(trim(force));
  const std::string l = upper(trim(length));
  if (l.empty()) {
    if (f == "BAR" && bar_allowed && power == 2) return ModelPair{"BA", "", 1.0};
    if (power == 2)
      for (const PressureRow& r : kPressures)
        if (f == r.token) return ModelPair{r.force, r.length, r.factor};
    return std::nullopt;
  }
  const auto fu = force_unit(f);
  const auto lu = length_unit(l);
  if (!fu || !lu) return std::nullopt;
  return ModelPair{fu->name, lu->name, fu->factor / std::pow(lu->factor, power)};
}

std::optional<double> metres_per(std::string_view length_token) {
  const std::string u = upper(trim(length_token));
  if (u == "MM") return 0.001;
  if (u == "CM") return 0.01;
  if (u == "M") return 1.0;
  if (u == "IN") return 0.0254;
  if (u == "FT") return 0.3048;
  if (u == "10") return 30.48;
  return std::nullopt;
}

std::optional<double> newtons_per(std::string_view force_token) {
  constexpr double kGravity = 9.80665;            // standard gravity, m/s2
  constexpr double kPoundForce = 4.4482216152605;  // N
  const std::string u = upper(trim(force_token));
  if (u == "N") return 1.0;
  if (u == "KN") return 1000.0;
  if (u == "KG" || u == "KGF") return kGravity;
  if (u == "T") return 1000.0 * kGravity;
  if (u == "LB" || u == "LBF") return kPoundForce;
  if (u == "KIP") return 1000.0 * kPoundForce;
  return std::nullopt;
}

namespace {
template <class Per>
std::optional<double> ratio(Per per, std::string_view from, std::string_view to) {
  if (upper(trim(from)) == upper(trim(to))) return per(from) ? std::optional<double>(1.0) : std::nullopt;
  const auto a = per(from), b = per(to);
  if (!a || !b) return std::nullopt;
  return *a / *b;
}
}  // namespace

std::optional<double> length_ratio(std::string_view from, std::string_view to) { return ratio(metres_per, from, to); }
std::optional<double> force_ratio(std::string_view from, std::string_view to) { return ratio(newtons_per, from, to); }

std::optional<double> pair_ratio(std::string_view force_from, std::string_view length_from, std::string_view force_to,
                                 std::string_view length_to, int power) {
  // Both sides as the model file's names and the factors to them; a pair is one force over one
  // length, so the length ratio counts `power` times (to keep 1000 x 1000 exact, not 1e-6 inverted).
  const auto a = pair_unit(force_from, length_from, power, false);
  const auto b = pair_unit(force_to, length_to, power, false);
  if (!a || !b) return std::nullopt;
  const auto f = force_ratio(a->force, b->force);
  const auto l = length_ratio(b->length, a->length);
  if (!f || !l) return std::nullopt;
  return a->factor / b->factor * *f * std::pow(*l, power);
}

}  // namespace inpcards
