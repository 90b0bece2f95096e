// The BS 3351 check: one stress intensification factor on the resultant bending moment, the
// stress equations and allowables with the credit that the sustained stress leaves free, the
// expansion stress range and the stress intensification table, on the B31.3-family result hooks.
#pragma once
#include "codecheck/b31family.hpp"

namespace BS3351 {

using namespace B31_TYPES;
using STRESS_PROCS::Load6;
using STRESS_PROCS::Mat3;

struct BS3351Hooks : B31_FAMILY::B31FamilyHooks {
  void SET_MODULE_NUMBER() override;
  int THIS_CODE_TYPE() override { return static_cast<int>(talv::CodeType::BS3351); }
  void SIFPP(int IEND) override;
  void STRESS(const COMBINATION_T& C) override;
  void SRCODE(int HOT1, int HOT2, int SUS1, int SUS2, const Load6& TL1, const Load6& TL2, const Load6& SL1,
              const Load6& SL2, const Mat3& TR, float& BMIT, float& BMOT, float& TORT, const BIN_TYPES::SIFS_T& SIFS,
              int ICOMB, int JCOMB, float& SR, float& ASR, float& RR) override;
  void PRTSIF(int IEND, bool& NEWBRP) override;
  // The allowables of combination k's ratios: the sustained case's, the occasional factor times
  // the occasional case's, the thermal case's with the credit the sustained stress leaves free.
  std::vector<std::string> ALLOWABLES_LINES(int k) override;
};

// The credit of a sustained state: (S_sustained allowable - S_L) x F, never below 0, with S_L
// the sustained stress of load case SUS from its loads SLOAD in the local axes TR and factor I.
float SUSTAINED_CREDIT(const Mat3& TR, int SUS, const Load6& SLOAD, float I, float F);

}  // namespace BS3351
