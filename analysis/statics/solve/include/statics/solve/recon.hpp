// The non-linear constraint update: one-way supports (U, RU) and limit stops (L, RL) are switched
// on or off where the latest solution contradicts their assumed state, and the load case is
// either solved again or declared settled.
#pragma once
#include <cstdint>
#include <vector>

#include "rt/array.hpp"
#include "statics/loads.hpp"

namespace statics::solve {

using i32 = std::int32_t;

inline constexpr i32 kFirstPass = 100;    // NITT in the first pass of a load case
inline constexpr i32 kAllDone = 999;      // NITT when every load case has settled
inline constexpr i32 kStoppedAtLimit = 99;

// Displacements (1..6) and forces (7..12) of the non-linear constraints per load vector.
struct Fordis {
  i32 NRHV = 0, NLIMS = 0;
  std::vector<double> v;
  void reset(i32 nlims, i32 nrhv) {
    NLIMS = nlims;
    NRHV = nrhv;
    v.assign(static_cast<std::size_t>(12) * static_cast<std::size_t>(nlims) * static_cast<std::size_t>(nrhv), 0.0);
  }
  // IFORD(n, L, J), 1-based.
  static i32 IFORD(i32 nrhv, i32 n, i32 L, i32 J) { return (n - 1) * nrhv * 12 + (L - 1) * 12 + J; }
  double& operator()(i32 n, i32 L, i32 J) { return v[static_cast<std::size_t>(IFORD(NRHV, n, L, J) - 1)]; }
  double operator()(i32 n, i32 L, i32 J) const { return v[static_cast<std::size_t>(IFORD(NRHV, n, L, J) - 1)]; }
};

// The counts and phase-control variables the update reads and changes.
struct ReconControl {
  i32 NRHV = 0, NQ = 0, NLIMS = 0, NQWD = 0, miter = 0;
  i32 NITT = kFirstPass;
  i32 NPATH = 0;
  i32 CASEL1 = 1;
  i32 N0 = 0;   // NITT at the start of the pass
};

// Lists of the non-linear constraints (IST, IQUL) and their pairs (NUMOD), built once per run.
void build_nonlinear_lists(const LOAD_ARRAYS& LA, i32 NQ, i32 NLIMS, rt::Array<i32>& IQUL, rt::Array<i32>& NUMOD,
                           rt::Array<i32>& IST);

// Release bit of constraint q in load case L.
bool released(const rt::Array<i32>& LWICH, i32 NQWD, i32 q, i32 L);

// Start of a pass (before the displacements are computed): N0 and STOPS at the first pass of a
// load case, and the lists at the first pass of load case 1.
void recon_start(ReconControl& C, LOAD_ARRAYS& LA);

// The pass over the non-linear constraints and the end-of-pass decision, given the displacements
// and forces of load case CASEL1. DELT (NQ) receives the gaps of engaged stops. Returns LITER, the
// load case to solve next (0 when NITT becomes 999).
i32 recon_update(ReconControl& C, LOAD_ARRAYS& LA, rt::Array<float>& DELT, const Fordis& FD);

}  // namespace statics::solve
