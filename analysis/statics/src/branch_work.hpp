// Work arrays of the branch being read (at most 20 pieces) and the element formation entry.
#pragma once
#include "rt/array.hpp"
#include "statics/statics.hpp"

namespace statics {

inline constexpr int kMaxPieces = binmodel::kMaxPiecesKept;

struct BranchWork {
  rt::Array<float, 2> P{3, kMaxPieces};
  rt::Array<i32> K{kMaxPieces};
  rt::Array<float> R{kMaxPieces}, OD{kMaxPieces};
  rt::Array<float, 2> THICK{2, kMaxPieces}, SW{2, kMaxPieces}, FFIN{2, kMaxPieces};
  rt::Array<i32, 2> KSIF{2, kMaxPieces};
  rt::Array<sv1::Sifs> STRIFI{kMaxPieces}, STRIFF{kMaxPieces};
  rt::Array<float, 2> TRANS{5, kMaxPieces};
  i32 NPP = 0;
  i32 NRCPULL = 0;
};

// Forms the elements of branch S.I.LS from its pieces and writes their records.
void FORELM(Statics& S, BranchWork& W);

}  // namespace statics
