// The texts of the data pages that need no window: the unit texts of the three unit systems
// and the numbered check messages.
#pragma once
#include <string>

namespace heat {

enum UnitKind : int {
  kLength = 0, kConductivity, kSpecificHeat, kDensity, kDiffusivity, kModulus, kExpansion,
  kViscosity, kVelocity, kFilmCoefficient, kHeatFlux, kTemperature, kTime
};

// The unit of quantity kind q in the unit system named exactly "FPS", "MKS" or "SI"; "Error"
// for another name or kind.
std::string UnitLabel(const std::string& units, int q);

// "Label:" becomes "Label (unit):"; a text not ending in ":" (or empty) stays as it is.
std::string LabelWithUnit(const std::string& label, const std::string& unit);

// The text of check message n (1 to 30); "Error - message <n> not recognised" otherwise.
std::string CheckMessageText(int n);

}  // namespace heat
