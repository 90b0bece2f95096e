// Small helpers shared by the writer's sources (internal).
#pragma once
#include <sstream>
#include <string>

#include "libfiles/material.hpp"
#include "units/units.hpp"
#include "vormdatagen/card_stream.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/record_io.hpp"
#include "vormrules/support_rules.hpp"

namespace vormdatagen {

// The factor that turns a value in unit `from` into `to` (lengths or forces; see units::Unit).
inline double Factor(const std::string& from, const std::string& to) { return units::Unit(from).ConversionFactor(to); }

// The mass unit and the length unit of a density expression such as "kg/m3".
inline void DensityUnits(const std::string& density, std::string& mass, std::string& length) {
  int p1 = 0, p2 = 0;
  units::ParseUnitExpression(density, mass, length, p1, p2);
}

// A branch number in a message: written as a floating value with default formatting.
inline std::string NumberText(int n) {
  std::ostringstream s;
  s << static_cast<double>(n);
  return s.str();
}

// A value with a fixed number of decimals, for messages.
inline std::string FixedText(double x, int decimals) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(decimals);
  s << x;
  return s.str();
}

// x when the texts are equal, deg.C <-> deg.F, otherwise not given.
inline double ConvertTemperature(double x, const std::string& target, const std::string& source) {
  if (target == source) return x;
  if (source == "deg.C" && target == "deg.F") return x * 9 / 5 + 32;
  if (source == "deg.F" && target == "deg.C") return (x - 32) * 5 / 9;
  return kUnset;
}

// Metric materials work in deg.C, the others in deg.F.
inline std::string MaterialTemperatureUnit(const libfiles::CMaterial& m) { return m.units != 0 ? "deg.C" : "deg.F"; }

// The job's stored code data of that code and edition as the record T (zeros when it holds none).
template <class T>
T CodeBlock(const vormdoc::TDoc& doc, int code, int edition) {
  std::vector<char> bytes(T::kSize);
  doc.GetCodeData(code, edition, bytes.data(), bytes.size());
  return vormdoc::DecodeRecord<T>(bytes, "code data");
}

// Blanks removed at both ends.
inline std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace vormdatagen
