#include "vormgroups/select_rules.hpp"

#include <cmath>

namespace vormgroups {

bool ValuesClose(double a, double b) {
  double d = a - b;
  if (std::fabs(b) > 1e-6) d /= b;
  else if (std::fabs(a) > 1e-6) d /= a;
  return std::fabs(d) < 1e-5;
}

}  // namespace vormgroups
