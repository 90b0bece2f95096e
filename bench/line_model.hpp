// The statics_bench line entered through the document's operations: a main line of 168.3 x
// 7.11 mm pipe in branches of ten 500 mm pieces (2 m along X, a bend into Z for 1 m, a bend back
// for 2 m along X); after every fourth main branch a side branch of ten pieces, 1 m up and 4 m
// along -Z, from a tee. Labels L1, L2, ... at every branch end, in the order made.
#pragma once
#include "vormdoc/document.hpp"

namespace benchline {

// Builds the line of at least `pieces` pipes into a fresh document (the test job's units,
// material "TSTEEL", size "150MM"/"S1", B31.3 2018, model name BENCH).
void BuildLineModel(vormdoc::TDoc& doc, int pieces);

}  // namespace benchline
