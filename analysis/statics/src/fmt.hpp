// Fixed-width fields of the listing (I, F and E edits: right-aligned, asterisks when the value
// does not fit) and column placement.
#pragma once
#include "rt/format.hpp"
#include <string>
#include <string_view>

namespace statics::fmt {

// One field through the runtime's format edits (asterisks when the value does not fit).
inline std::string edit(const std::string& e, const rt::Item& v) {
  return rt::cached_format("(" + e + ")")({v}).at(0);
}

inline std::string I(long long v, int w) { return edit("I" + std::to_string(w), v); }
inline std::string F(double v, int w, int d) {
  return edit("F" + std::to_string(w) + "." + std::to_string(d), v);
}
// E edit: 0.ddddE+xx with d significant digits.
inline std::string E(double v, int w, int d) {
  return edit("E" + std::to_string(w) + "." + std::to_string(d), v);
}

// Places `s` so that it starts at 1-based column `c` of `line` (blank-padded).
inline void at(std::string& line, int c, std::string_view s) {
  std::size_t p = static_cast<std::size_t>(c - 1);
  if (line.size() < p + s.size()) line.resize(p + s.size(), ' ');
  line.replace(p, s.size(), s);
}

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace statics::fmt
