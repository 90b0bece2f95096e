#include "hanger/units.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace hanger {

namespace {

struct Entry {
  const char* name;
  bool length;
  double size;
};
constexpr std::array<Entry, 8> kUnits{{{"MM", true, 1.0},
                                       {"M", true, 1000.0},
                                       {"IN", true, 25.4},
                                       {"FT", true, 304.8},
                                       {"N", false, 1.0},
                                       {"KN", false, 1000.0},
                                       {"KG", false, 9.80665},
                                       {"LB", false, 4.44822}}};

const Entry& find(const std::string& name) {
  std::string up;
  for (char c : name) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Entry& e : kUnits)
    if (up == e.name) return e;
  throw Unit::InvalidUnitException("unknown unit \"" + name + "\"");
}

}  // namespace

Unit::Unit(const std::string& name) {
  const Entry& e = find(name);
  length_ = e.length;
  size_ = e.size;
}

double Unit::ConversionFactor(const std::string& other) const {
  const Entry& e = find(other);
  if (e.length != length_) throw NoConversionException("units \"" + other + "\" of another kind");
  return size_ / e.size;
}

}  // namespace hanger
