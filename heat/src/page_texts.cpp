#include "heat/page_texts.hpp"

#include <array>
#include <map>

namespace heat {

std::string UnitLabel(const std::string& units, int q) {
  static const std::array<std::array<const char*, 3>, 13> kTexts = {{
      {"in", "mm", "m"},
      {"BThU/hr/ft/\u00B0F", "kcal/hr/m/\u00B0C", "W/m/K"},
      {"BThU/lb/\u00B0F", "kcal/kg/\u00B0C", "J/kg/K"},
      {"lb/ft3", "kg/m3", "kg/m3"},
      {"ft2/hr", "m2/hr", "m2/s"},
      {"lbf/in2", "kg/mm2", "N/m2"},
      {"in/in/\u00B0F", "mm/mm/\u00B0C", "m/m/K"},
      {"lbhr/ft2", "Poise", "Ns/m2"},
      {"ft/hr", "m/hr", "m/s"},
      {"BThU/ft2/hr/\u00B0F", "kcal/m2/hr/\u00B0C", "W/m2/K"},
      {"BThU/hr/ft2", "kcal/hr/m2", "W/m2"},
      {"\u00B0F", "\u00B0C", "\u00B0C"},
      {"s", "s", "s"},
  }};
  int system = -1;
  if (units == "FPS") system = 0;
  else if (units == "MKS") system = 1;
  else if (units == "SI") system = 2;
  if (system < 0 || q < 0 || q >= static_cast<int>(kTexts.size())) return "Error";
  return kTexts[static_cast<std::size_t>(q)][static_cast<std::size_t>(system)];
}

std::string LabelWithUnit(const std::string& label, const std::string& unit) {
  if (label.empty() || label.back() != ':') return label;
  return label.substr(0, label.size() - 1) + " (" + unit + "):";
}

std::string CheckMessageText(int n) {
  static const std::map<int, std::string> kMessages = {
      {1, "Please enter a description."},
      {2, "Please enter at least two data points."},
      {3, "Maximum number of data points exceeded."},
      {4, "No data points found."},
      {5, "If the film coefficient is given, no other data is required on this form."},
      {6, "Thermal conductivity is required unless the film coefficient is given."},
      {7, "Specific heat is required unless the film coefficient is given."},
      {8, "Density is required unless the film coefficient is given."},
      {9, "Viscosity is required unless the film coefficient is given."},
      {10, "Please choose STEP or RAMP."},
      {11, "Please enter the initial temperature."},
      {12, "Please enter the final temperature."},
      {13, "Please enter the rise time."},
      {14, "Please enter the thickness."},
      {15, "Please enter the thermal conductivity."},
      {16, "Please enter the film coefficient."},
      {17, "Please enter the heat flux per unit area."},
      {18, "Please enter the ambient temperature."},
      {19, "Data for at least one node is required."},
      {20, "Please enter the outside diameter."},
      {21, "Please enter the number of points."},
      {22, "Please enter either the density and specific heat, or the thermal diffusivity."},
      {23, "Please enter the Young's modulus, if the discontinuity stress is to be calculated."},
      {24, "Please enter the expansion coefficient, if the discontinuity stress is to be calculated."},
      {25, "Please select the pipe description."},
      {26, "Please select the fluid description."},
      {27, "Either fluid transient or arbitrary fluid transient may be specified, but not both."},
      {28, "Fluid transient velocity may not be specified as the film coefficient or the velocity were "
           "given in the fluid description."},
      {29, "Please enter the start time."},
      {30, "Please enter the finish time."},
  };
  const auto it = kMessages.find(n);
  if (it == kMessages.end()) return "Error - message " + std::to_string(n) + " not recognised";
  return it->second;
}

}  // namespace heat
