// The design codes (piping code and edition) the system knows, and the one a program works for.
// Edition switches test the years of the current row (CODEYR, BASEYR), never the row number.
#pragma once
#include <cstdint>

#include "rt/fixed_text.hpp"

namespace DESIGN_CODES {

// One row of the table; 48 bytes in this order.
struct DESIGN_CODE_TYPE {
  std::int32_t codetype_int;   // -1 none, 1 classical, 2 BS806 1967, 3 ASME 1971, 4 D110, 5 BS3351,
                               // 6 ASME III, 7 B31.1, 8 B31.3, 9 B31.4, 10 BS806 from 1975,
                               // 11 EN 13480, 12 BS7159, 13 the code of mnemonic 8010
  std::int32_t codeyear_int;   // year of the edition including its addenda
  std::int32_t baseyear_int;   // year of the edition the addenda belong to
  rt::FixedText<16> module_str;
  rt::FixedText<12> addendum_str;
  rt::FixedText<4> code_mnemonic_str;
  std::int32_t year_mnemonic_int;
};
static_assert(sizeof(DESIGN_CODE_TYPE) == 48);

inline constexpr int NUMBER_OF_CODES = 66;

// Row N of the table; row 1 (no design code) for any N outside 1 to NUMBER_OF_CODES.
const DESIGN_CODE_TYPE& TABLE(int N);

// The current row; before any selection: type -1, years -1, blank texts, year mnemonic -1.
inline DESIGN_CODE_TYPE CODE{-1, -1, -1, {}, {}, {}, -1};

// Makes row N current; any N outside 1..66 makes row 1 (no design code) current. Returns N - 1.
int SET_DESIGN_CODE(int N);

int CODETYP();
int CODEYR();
int BASEYR();
bool ISASME();  // code type 6 (ASME III)
int GET_YEAR_MNEMONIC();

template <std::size_t N>
void GET_MODULE(rt::FixedText<N>& MOD) { MOD = CODE.module_str.view(); }
template <std::size_t N>
void GET_ADDENDUM(rt::FixedText<N>& ADD) { ADD = CODE.addendum_str.view(); }
template <std::size_t N>
void GET_CODE_MNEMONIC(rt::FixedText<N>& MNEM) { MNEM = CODE.code_mnemonic_str.view(); }

}  // namespace DESIGN_CODES
