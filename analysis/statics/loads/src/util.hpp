// Shared pieces of the load phase: listing output, case names, results-file words.
#pragma once
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

#include "rt/format.hpp"
#include "rt/units.hpp"
#include "statics/coderecords.hpp"
#include "statics/loads.hpp"
#include "talv/virtual_arrays.hpp"

namespace statics::loads {

// Unit numbers of the sequential scratch channels 14 (.TM2), 15 (.TM3) and the direct channel 1
// (.DA1), as the channel table assigns them.
inline constexpr int kUnitDa1 = 7;
inline constexpr int kUnitTm2 = 13;
inline constexpr int kUnitTm3 = 15;

// One or more listing lines through a format list.
inline void out(std::string_view fmt, std::initializer_list<rt::Item> items = {}) {
  rt::write_format(kUnitListing, fmt, items);
}
inline void out_line(const std::string& s) { rt::write_line(kUnitListing, s); }

// Places `s` at 1-based column `c` of `line`, blank-padding as needed.
inline void at(std::string& line, int c, std::string_view s) {
  const std::size_t p = static_cast<std::size_t>(c - 1);
  if (line.size() < p + s.size()) line.resize(p + s.size(), ' ');
  line.replace(p, s.size(), s);
}
inline std::string trimmed(const std::string& s) { return std::string(rt::rtrim(s)); }

// Name of load case n, blank when n is not a load case of the job.
inline Label case_name(const Statics& S, i32 n) {
  return n >= 1 && n <= S.D.NRHV ? S.A.NAME(n) : Label();
}

// Results-file words.
inline i32 get1(i32 adr) {
  i32 v = 0;
  VIRTUAL_ARRAYS::GETVA(adr, &v, 1, kVaSv1);
  return v;
}
inline void put1(i32 adr, i32 v) { VIRTUAL_ARRAYS::PUTVA(adr, &v, 1, kVaSv1); }
inline void put_label(i32 adr, const Label& l) { VIRTUAL_ARRAYS::PUTVA(adr, l.data(), 2, kVaSv1); }

// Start of a combination block: its address into word 0 of the design code's pair; returns it.
i32 begin_block(Statics& S);
// End of a combination block: the free-address word receives `ofs`.
void end_block(Statics& S, i32 ofs);

// A count of the model file checked against a range (a clear stop otherwise).
void check(Statics& S, bool ok, const std::string& what);
// The same with the message made by `what()` only when the check fails.
template <std::invocable W>
void check(Statics& S, bool ok, const W& what) {
  if (!ok) check(S, false, std::string(what()));
}

}  // namespace statics::loads
