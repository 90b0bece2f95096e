// Flexibility phase of the statics solver (module TALS53): for every branch its flexibility
// about the global origin per load case (.SV2), its free-end vector (.DA1), its distributed-load
// resultants (SWS), and per element its own flexibility and load data (.SV2).
//
// .SV2 layout (words; word 0 the record count of the paged file):
//   1 ..               branch lookup, 7 words per branch position p at 7(p-1)+1:
//                      ibno = p, numpp, npos1, npos2, npos3, nes(2)
//   jpos1 = 7 NBRAN+1  branch flexibilities: per branch NRHV blocks of 42 words (21 doubles)
//   jpos2              element flexibilities, 42 words each; an element whose bit is set in
//                      nes has one per load case, any other one for all load cases
//   jpos3              element load data: per element NRHV records of 36 words, wpp(6) then
//                      swpp(2,6) in column order
// A symmetric 6x6 matrix is stored as its upper triangle, row by row.
// .DA1 record p: W(6, NRHV) of branch position p, the negated free-end vector per load case.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "statics/flex/flexcalc.hpp"
#include "statics/statics.hpp"

namespace statics::flex {

// ADJACENT_PIPE_T: the stored neighbour of the current element; ippty -1 when there is none.
struct ADJACENT_PIPE_T {
  i32 ippty = -1;
  float odp = 0, thikp = 0;
  std::array<float, 2> sw{};
};

// LOOKUP_NVA2_TYPE: the 7 lookup words of a branch in the .SV2.
struct LOOKUP_NVA2_TYPE {
  i32 ibno = 0, numpp = 0, npos1 = 0, npos2 = 0, npos3 = 0;
  std::array<i32, 2> nes{};
};

// TPIECE_TYPE: a tee record of the results file, completed with the normal to the plane of run
// and branch and the sine of the angle between them.
struct TPIECE_TYPE {
  sv1::TeeRecord t;
  F3 dc_3{};
  float s = 0;
};

// BRANCH_FLEX_TYPE: an ASME III Class 1 branch pipe (index 1 start, 2 finish in traversal order).
struct BRANCH_FLEX_TYPE {
  std::array<float, 2> rl{};      // rigid length inside the run pipe
  float flen = 0;                 // length of the pipe element
  V3 g{};                         // its midpoint
  std::array<float, 2> rpad{}, r2{}, l1{}, thetan{};
};

// The in-memory members of the element being processed.
struct ElementExtra {
  float fi = 0, area = 0, rp = 0;
  double psi = 0, c = 1, s = 0, cosa = 1, sina = 0;
};

// The inputs of the section factors: mean radius, area, second moment, wall, one plus Poisson's
// ratio (all 4-byte reals, compared bit for bit).
struct ShapeInput {
  float rp = 0, area = 0, fi = 0, thikp = 0, fmu = 0;
};

// The factors a straight's or bend's flexibility and end movements are formed from.
struct MovedKey {
  SHAPEFACT_T shf;
  float fki = 0, fko = 0, fkt = 0;
};

// What a straight's own flexibility (about its midpoint) and end movements are formed from.
struct StraightKey {
  F3 a{};
  float flen = 0;
  SHAPEFACT_T shf;
};

// The head words of a piece of the current branch as the results file holds them; inp 0 when
// none is held.
struct PieceWords {
  i32 inp = 0;
  std::array<i32, sv1::kElementHeadWords> w{};
};

// State of the phase.
struct TALS53 {
  // Kept for the load phase.
  rt::Array<double, 2> SWS;   // (6, NRHV * NBRAN): column ILB(ilc, p)
  rt::Array<double, 2> W;     // (6, NRHV): free-end vector of the branch last formed
  bool DESWRN = false;        // the design-strain warning was given

  // Current branch and element.
  sv1::BranchEtc BRANREC;
  std::vector<i32> branch_words;   // the words of the current branch record (BRNREC)
  std::array<i32, 4> ITEE{};  // tee(1), tee(2), kmark(1), kmark(2)
  i32 NRCPULL = 0;
  ADJACENT_PIPE_T PREV, NEXT;   // set for a reducer only
  std::array<PieceWords, 3> heads;   // the current piece and its neighbours in the branch
  ElementExtra X;
  ElementLoads DBL;
  MBEND_TYPE MBEND;
  TPIECE_TYPE TP1, TP2;
  BRANCH_FLEX_TYPE FTEE;
  LOOKUP_NVA2_TYPE LOOKUP;
  // The branch flexibility of each load case after the pieces formed so far, as .SV2 holds it
  // (npos1 + 42 (ilc - 1)); held once the branch's first piece is formed.
  std::vector<std::array<double, 21>> branch_flex;
  bool branch_flex_held = false;
  // Whether each case's branch_flex has the bits of the case before's (char for bool), set with
  // it by each piece.
  std::vector<char> flex_as_case_before;
  // The load case whose branch_flex DBL.ds holds whole (as unpacked), 0 for none: the piece that
  // packed it last changed it no more, and no case since has written that case's.
  i32 ds_case = 0;
  // The factors that DBL.d (moved to the origin) and DBL.def of the current straight or bend
  // were formed from in an earlier load case of the piece (they depend on nothing else of the
  // load case), and the sums BTFAD added in the last load case.
  MovedKey moved_key;
  bool moved_d_held = false;
  ElementSums case_sums{};
  // The straight whose own flexibility (about its midpoint) straight_d holds and whose end
  // movements DBL.def holds, as FLXTG formed them: a later straight of the same axis, length and
  // factors takes both while no other kind of piece has written DBL.def since (held). A
  // straight's flexibility is formed there, and moved from there into DBL.d.
  StraightKey straight_key;
  Mat6 straight_d = zero6();
  bool straight_held = false;
  // The load directions of the case whose parts (ElementSums::defs, dsum) case_sums holds, formed
  // for the current piece with its d and def as they are; DBL.swpp holds the resultants of these
  // directions.
  F3 parts_dcwt{}, parts_dcwin{};
  bool parts_held = false;
  // The element load data of the current straight's load cases, 18 doubles a case (FLX5A).
  std::vector<double> piece_loads;
  // The load-case values of the current branch, and whether each case's have the bits of the
  // case before's (char for bool); whether each case's load directions, the run's, have them.
  std::vector<CaseValues> case_values;
  std::vector<char> values_as_before, directions_as_before;
  // The inputs and results of the last section factors and of the last factors of the rules
  // (FLXFCT).
  ShapeInput shape_in;
  SHAPEFACT_T shape_out;
  bool shape_held = false;
  FactorInput factors_in;
  FactorResult factors_out;
  bool factors_warned = false, factors_held = false;
};

// The phase entry: run after the input phase (OVL1) with its files still open.
void OVL2(Statics& S, TALS53& F);

// .SV2 group starts for TOTNUMPP elements of the whole model.
void ADPOS2(Statics& S, i32 totnumpp);

namespace detail {
// The element loop of one branch, at position p (the branch record already read).
void SETFLX(Statics& S, TALS53& F, i32 p);
// All load cases of the current element EL.
void FLX5A(Statics& S, TALS53& F, i32 p);
// True when end e of the current element is a Class 1 branch pipe end at a tee.
bool BRANCHPIPE(const Statics& S, const TALS53& F, int e);
// Stops the run naming the current branch and piece.
[[noreturn]] void geometry_error(const Statics& S, const std::string& what);
}  // namespace detail

}  // namespace statics::flex

namespace statics {
// The flexibility phase as the phase driver calls it, on the module state of TALS53
// (flex::module_state()), which is started afresh here and kept for the load phase.
void OVL2(Statics& S);
namespace flex {
TALS53& module_state();
}
}  // namespace statics
