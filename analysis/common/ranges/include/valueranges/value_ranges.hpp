// The values a quantity can take, one rule each, for every reader of it: the validator for the
// input cards, the code checks and the results library for the results file. A value beyond its
// rule is refused where it is read, with the rule's range in the message.
//
// Sizes are in metres and stresses in N/mm2 here; a reader in other units passes how many of
// these one of its units is (`per`), so that its message gives the range in its own unit.
#pragma once
#include <string>
#include <string_view>

namespace valueranges {

struct Rule {
  double lo, hi;
  bool lo_open = false, hi_open = false;   // the bound itself is outside the range

  // A finite value within the range (-0.0 is taken as 0).
  bool holds(double v) const;
  // "FROM 0 TO 1", "ABOVE 0 AND UP TO 2", "ABOVE -1 AND BELOW 0.5", with the values in units of
  // `per` base units each and the unit's name after them ("FROM 0.001 TO 100000 MM").
  std::string range_text(double per = 1.0, std::string_view unit = {}) const;
  // What is wrong with a value that does not hold, to follow the quantity's name in a message:
  // "THAT IS NOT A NUMBER" (NaN), else "OF -0.75, OUTSIDE ITS RANGE FROM 0 TO 1" ("OF INFINITY,
  // ...").
  std::string fault(double v, double per = 1.0, std::string_view unit = {}) const;
};

// The multiplier of the sustained (and occasional) stress intensification factors of a B31 or
// EN 13480 combination: the codes take 0.75 i (at least 1) or the full i, so it lies from 0 to 1
// (0, a blank field: the factors are floored at 1 alone). A negative one floors every factor at 1.
inline constexpr Rule kSifMultiplier{0.0, 1.0};

// A factor on the allowable stress for occasional loads (the stress scale factor of the B31
// codes, the k of EN 13480, the stress factor of BS 806): the codes raise the allowable by at
// most a third (B31.3 1.33, B31.1 and EN 13480 1.15 and 1.2), so a factor lies above 0 and at
// most 2; a larger one (a typed 12 for 1.2) makes every occasional ratio too small.
inline constexpr Rule kOccasionalFactor{0.0, 2.0, true, false};

// The stress range reduction factor f of the cycles: from 1.0 (7000 cycles or fewer) down to
// 0.15, and up to 1.2 for ferrous materials below 371 C (B31.3's fm); 0 takes no credit of the
// sustained stress, so it lies from 0 to 1.2.
inline constexpr Rule kRangeReductionFactor{0.0, 1.2};

// The number of cycles of an ASME III Class 1 loading: 0 for a loading that is not cycled (the
// design loading), never below; a negative count would enter the usage factor as a negative
// share of the fatigue life.
inline constexpr Rule kCycles{0.0, 2147483647.0};

// Poisson's ratio of an isotropic material.
inline constexpr Rule kPoissonsRatio{-1.0, 0.5, true, true};

// A size of a pipe (outside diameter, wall, corroded wall), in metres: from a micrometre (no
// wall is thinner: foils and bellows plies are tens of micrometres) to 100 m (no pipe is wider).
inline constexpr Rule kPipeSize{1.0e-6, 100.0};

// The density of a pipe's contents, in kg/m3, as its contents mass per length over its bore:
// no matter is denser than osmium (22 590 kg/m3; mercury 13 546); a negative one is taken, as
// the buoyancy some models give that way.
inline constexpr double kDensestMatter = 22590.0;

// The thermal expansion of a load case, as a strain (length per length): no piping metal grows
// or shrinks by a tenth between the ambient and its use temperature (austenitic steel at 815 C
// grows by about 1.5 %, at -196 C shrinks by 0.3 %); 2.214 mm/m read per millimetre is 2.2.
inline constexpr Rule kExpansionStrain{-0.1, 0.1};

// An allowable stress, in N/mm2: 0 where none is given, and no material holds 10 000 N/mm2
// (the strongest steels and fibres hold a few thousand).
inline constexpr Rule kAllowableStress{0.0, 10000.0};

// A stress, moment, force or ratio that a check stores and lists: finite and at most 1E+30 in
// size in the results file's units, so that it stays finite in the listing's units too (stresses
// are listed up to a million times the stored value).
inline constexpr double kMaxResult = 1.0e30;
bool result_holds(double v);

// The results file's units (its unit system, iuno 1 inch and pound-force, 2 millimetre and
// newton, 3 millimetre and kilogram-force): metres per length unit and N/mm2 per stress unit,
// and their names.
double metres_per_length(int iuno);
double nmm2_per_stress(int iuno);
std::string_view length_name(int iuno);
std::string_view stress_name(int iuno);

// What a value that is not finite is, to follow its name in a message: "THAT IS NOT A NUMBER"
// (NaN) or "THAT IS INFINITE".
std::string not_finite_text(double v);

// A value as the messages show it: six significant digits ("-0.75", "1E+06", "2.3E-35"), "-0.0"
// for a negative zero, "NAN", "INFINITY", "-INFINITY".
std::string value_text(double v);

}  // namespace valueranges
