// Fixed-width fields of the listing (I, F and E edits: right-aligned, asterisks when the value
// does not fit) and column placement.
#pragma once
#include "rt/format.hpp"
#include <string>
#include <string_view>

namespace statics::fmt {

// One field through the runtime's format edits (asterisks when the value does not fit).
inline std::string I(long long v, int w) { return rt::edit_i(v, w); }
inline std::string F(double v, int w, int d) { return rt::edit_f(v, w, d); }
// E edit: 0.ddddE+xx with d significant digits.
inline std::string E(double v, int w, int d) { return rt::edit_e(v, w, d); }

// Places `s` so that it starts at 1-based column `c` of `line` (blank-padded).
inline void at(std::string& line, int c, std::string_view s) {
  std::size_t p = static_cast<std::size_t>(c - 1);
  if (line.size() < p + s.size()) line.resize(p + s.size(), ' ');
  line.replace(p, s.size(), s);
}

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace statics::fmt
