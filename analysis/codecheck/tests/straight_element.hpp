// A straight 114.3 x 6.02 mm pipe (SI units) as the element in hand: end markers k1 and k2, the
// in-plane and out-of-plane factors given by the user at both ends, `nrhv` load cases in the
// job; no tee.
#pragma once
#include "codecheck/frame.hpp"

namespace codecheck_test {

inline void straight_element(int k1, int k2, float in_plane, float out_plane, int nrhv) {
  using namespace STRESS_DATA;
  using namespace B31_DATA;
  OV = sv1::MainT{};
  OV.iuno = 2;
  OV.nrhv = nrhv;
  EL = PIPE_ELEMENT_T{};
  EL.ippty = 1;
  EL.odp = 114.3f;
  EL.thikp = EL.thikr = 6.02f;
  EL.rp = (114.3f - 6.02f) / 2;
  EL.k = {k1, k2};
  EL.sif1.io = EL.sif2.io = in_plane;
  EL.sif1.ii = EL.sif2.ii = out_plane;
  TEE = TPIECE_RECORD_T{};
}

}  // namespace codecheck_test
