// The B31.4 check: in-plane and out-of-plane stress intensification factors, the stress
// equations and allowables, the expansion stress range and the stress intensification table,
// on the B31.3-family result hooks.
#pragma once
#include "codecheck/b31family.hpp"

namespace B31_4 {

using namespace B31_TYPES;
using STRESS_PROCS::Load6;
using STRESS_PROCS::Mat3;

struct B31_4Hooks : B31_FAMILY::B31FamilyHooks {
  void SET_MODULE_NUMBER() override;
  int THIS_CODE_TYPE() override { return static_cast<int>(talv::CodeType::B31_4); }
  void SIFPP(int IEND) override;
  void STRESS(const COMBINATION_T& C) override;
  // The factors arrive as the in-plane (ii) and out-of-plane (io) members of SIFS.
  void SRCODE(int HOT1, int HOT2, int SUS1, int SUS2, const Load6& TL1, const Load6& TL2, const Load6& SL1,
              const Load6& SL2, const Mat3& TR, float& BMIT, float& BMOT, float& TORT, const BIN_TYPES::SIFS_T& SIFS,
              int ICOMB, int JCOMB, float& SR, float& ASR, float& RR) override;
  void PRTSIF(int IEND, bool& NEWBRP) override;
  // The allowables of combination k's ratios: each category's load case's own.
  std::vector<std::string> ALLOWABLES_LINES(int k) override;
  // The family's maxima, then a note for each combination whose sustained + occasional stress
  // took the sustained pressure.
  void MYSOUT() override;
};

// Pressure stiffening term of the current bend, (rp / t)^(5/2) (R / rp)^(2/3) x 3.25; 0 for a
// piece of position USER or without section data.
float BEND_PRESSURE_TERM();
// In-plane and out-of-plane factors of a bend corrected for the pressure of load case ICASE:
// divided by 1 + p / E x BEND_PRESSURE_TERM, at least 1.0; other pieces pass them through.
void BNDSIF(float SIFI, float SIFO, int ICASE, float& SIFIN, float& SIFOUT);

}  // namespace B31_4
