#include "vormrules/special_rules.hpp"

#include <cmath>
#include <sstream>

#include "libfiles/common.hpp"

namespace fittingdlgs {

TermCell SpecialTermCell(int k) {
  int column = 0;
  while (k >= 6 - column) {
    k -= 6 - column;
    ++column;
  }
  return {column + k, column};
}

std::string FlexibilityHeading(const std::string& flexibility_unit) {
  const std::size_t slash = flexibility_unit.find('/');
  const std::string length = flexibility_unit.substr(0, slash);
  const std::string force = slash == std::string::npos ? std::string() : flexibility_unit.substr(slash + 1);
  return "Flexibility (" + length + ", " + force + ", " + force + length + ", degrees):";
}

TermLabels SpecialTermLabels(bool stiffness) {
  static const char* const rows[] = {"dx", "dy", "dz", "rx", "ry", "rz"};
  static const char* const columns[] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
  TermLabels l;
  for (int i = 0; i < 6; ++i) {
    l.rows[i] = stiffness ? std::string("/") + rows[i] : rows[i];
    l.columns[i] = stiffness ? std::string(columns[i]) : std::string("/") + columns[i];
  }
  return l;
}

int CheckSpecialTerms(const std::array<double, kSpecialTerms>& terms, bool stiffness, int* term) {
  bool any = false;
  for (int k = 0; k < kSpecialTerms; ++k) {
    if (libfiles::IsUnset(terms[k])) continue;
    any = true;
    if (stiffness && std::fabs(terms[k]) < 1e-10) {
      if (term) *term = k;
      return 223;
    }
  }
  if (any) return 0;
  if (term) *term = 0;
  return 224;
}

std::string ProposedSpecialName(int count) { return "Special " + std::to_string(count + 1); }
std::string ProposedSpecialCode(int count) { return "SP" + std::to_string(count + 1); }

std::string AxisComponentText(double v, int digits) {
  std::ostringstream s;
  s.precision(digits);
  s << v;
  return s.str() == "-0" ? "0" : s.str();
}

}  // namespace fittingdlgs
