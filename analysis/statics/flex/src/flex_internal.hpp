// Routines shared by the branch loop and the element routines of the flexibility phase.
#pragma once
#include <string>

#include "statics/flex/flex.hpp"

namespace statics::flex::detail {

// Paged-file and direct-access numbers of the phase's files.
inline constexpr int kUnitDa1 = 7;

// STORE2 kinds: 1 element flexibility at npos2, 3 element load data at npos3. The branch
// flexibility of each load case (the sum so far) stays in TALS53::branch_flex while the branch
// is formed and is written once at its end (SETFLX).
void STORE2(Statics& S, TALS53& F, int kind);
// The 36 words of the element load data (kind 3) of the current load case into w.
void element_load_words(const ElementLoads& D, double w[18]);

// Section factors and, for bends and mitres, the flexibility factors of load case ilc; the
// factors used are written back into the element's record of the results file.
struct Factors {
  SHAPEFACT_T shf;
  float fki = 0, fko = 0, fkt = 0;
};
Factors FLXFCT(Statics& S, TALS53& F, i32 ilc, float press, float desstr);

LoadSet load_set(const Statics& S);

// Listing line of `n` values in exponent form (16 columns, 6 decimals) after `head`.
std::string e16(const std::string& head, const double* v, int n);

// Element geometry helpers.
V3 g_of(const Statics& S);
F3 a_of(const Statics& S);
F3 at_of(const Statics& S);
std::string piece_name(const Statics& S);

}  // namespace statics::flex::detail
