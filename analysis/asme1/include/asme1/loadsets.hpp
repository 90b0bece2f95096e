// Class 1 load sets: the Eq. 9 combinations and the level A/B load sets derived from the Class 1
// load-case records, their counts, and the counts stored in the results file's combination block.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "rt/array.hpp"

namespace CLS2A {

using i32 = std::int32_t;

// The groups of one load-case record: entries of (reference, pair number) in pair order.
struct LoadGroups {
  std::vector<std::array<i32, 2>> M, T, D;
  i32 nnull = 0;                  // key-2 pairs
  std::vector<i32> null_pairs;    // their pair numbers
  i32 w = 0;                      // reference of the first key-3 pair, 0 none
  bool has_w = false;
  i32 last_dynamic = 0;           // reference of the last key-6 or key-7 pair
};
LoadGroups GROUPS(const std::array<i32, 22>& rec);

// Counts nldsts, nzero and ndesgn into PAR.
void LDSTC(const std::vector<std::array<i32, 22>>& IDCAS);
// Builds LDSET(2, 4, nldsts) and LDEQ9(6, ndesgn), sets lceq9; counts again into NLDSET and NDES.
// When both counts agree, PUTNDS; otherwise the listing lines and igo = -1.
void LDSTP(const std::vector<std::array<i32, 22>>& IDCAS, rt::Array<i32, 3>& LDSET, rt::Array<i32, 2>& LDEQ9,
           i32& NLDSET, i32& NDES);
// The tables alone, sized by the counts of LDSTC (entries beyond them are counted, not stored).
void LDBUILD(const std::vector<std::array<i32, 22>>& IDCAS, rt::Array<i32, 3>& LDSET, rt::Array<i32, 2>& LDEQ9,
             i32& NLDSET, i32& NDES);
// Writes ndesgn, nzero and nldsts into the Class 1 summary record of the combination block.
void PUTNDS();

}  // namespace CLS2A
