// Unit tokens of the "UNITS" cards and the unit names of the binary model file.
//
// A card unit is given as tokens: a length ("MM"), a force ("N"), or a pair (force, length) for
// a quantity per length or per area ("N","MM" for N/mm2; "BAR","" for bar). The model file knows
// the lengths "MM", "M", "IN", "FT" and the forces "N", "KG", "LB" and "BA" (bar, for pressure
// only). A token the model file does not know, but that is a fixed multiple of one it knows, is
// mapped to that unit with the factor by which the values are multiplied ("KN" is "N" times 1000,
// "MPA" is "N" per "MM" squared).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace inpcards {

struct ModelUnit {
  std::string name;     // unit name of the model file
  double factor = 1.0;  // value in the model file's unit = card value * factor
};

// A length token: "MM", "CM", "M", "IN", "FT", "10" (100 ft). Nothing for another token.
std::optional<ModelUnit> length_unit(std::string_view token);
// A force token: "N", "KN", "KG", "KGF", "T", "LB", "LBF", "KIP". Nothing for another token.
std::optional<ModelUnit> force_unit(std::string_view token);

// A force per length or per area, with `power` 1 (per length) or 2 (per area): force and length
// names of the model file and the factor on the values. The force token may be a pressure unit
// of its own ("BAR", "MBAR", "PA", "KPA", "MPA", "GPA", "PSI", "KSI"), with an empty length token;
// "BAR" keeps the model file's own bar ("BA") when `bar_allowed` is set.
struct ModelPair {
  std::string force, length;
  double factor = 1.0;
};
std::optional<ModelPair> pair_unit(std::string_view force, std::string_view length, int power, bool bar_allowed);

// The factor on a special part's flexibility term of `row` and `col` (1 to 6, the upper
// triangle) when its length unit becomes `length` and its force unit `force` of another unit
// (how many of the other make one of each): a displacement per force (rows and columns 1 to 3),
// per moment, or a rotation per moment.
inline double flexibility_term_factor(int row, int col, double length, double force) {
  return row <= 3 && col <= 3 ? length / force : row <= 3 ? 1.0 / force : 1.0 / (force * length);
}

// Factor from a length token to metres (coordinates of the model file are metres).
std::optional<double> metres_per(std::string_view length_token);
// Factor from a force token to newtons (a kilogram is the kilogram-force).
std::optional<double> newtons_per(std::string_view force_token);

// How many `to` make one `from`, for two length or two force tokens (a value given in `from`
// times the ratio is the value in `to`); nothing for a token that is not known.
std::optional<double> length_ratio(std::string_view from, std::string_view to);
std::optional<double> force_ratio(std::string_view from, std::string_view to);
// The same for two force per length (`power` 1) or per area (2) pairs as `pair_unit` reads them,
// a pressure unit of its own ("BAR", "MPA") with an empty length included.
std::optional<double> pair_ratio(std::string_view force_from, std::string_view length_from, std::string_view force_to,
                                 std::string_view length_to, int power);

}  // namespace inpcards
