// The B31.3 check: stress intensification factors, stress equations and allowables, the stress
// range equation and the stress intensification table, on the B31.3-family hooks.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "codecheck/b31family.hpp"

namespace B31_3 {

using namespace B31_TYPES;
using STRESS_PROCS::Load6;
using STRESS_PROCS::Mat3;

// Hot-stress limit in the three stress units.
float SHLIM(int iuno);

struct B31_3Hooks : B31_FAMILY::B31FamilyHooks {
  void SET_MODULE_NUMBER() override;
  int THIS_CODE_TYPE() override { return static_cast<int>(talv::CodeType::B31_3); }
  void SIFPP(int IEND) override;
  void STRESS(const COMBINATION_T& C) override;
  void SRCODE(int HOT1, int HOT2, int SUS1, int SUS2, const Load6& TL1, const Load6& TL2, const Load6& SL1,
              const Load6& SL2, const Mat3& TR, float& BMIT, float& BMOT, float& TORT, const BIN_TYPES::SIFS_T& SIFS,
              int ICOMB, int JCOMB, float& SR, float& ASR, float& RR) override;
  void PRTSIF(int IEND, bool& NEWBRP) override;
  // The allowables STRESS takes the ratios of combination k against, in the code's symbols.
  std::vector<std::string> ALLOWABLES_LINES(int k) override;
};

// Sustained factors iis, ios, its, ias of SIFS with the multiplier SMUL, corrected for load
// case CAS (bends under pressure).
void SIFSUS(const BIN_TYPES::SIFS_T& SIFS, float SMUL, int CAS, BIN_TYPES::SIFS_T& SIF);
// Pressure correction of bend factors for load case ICASE.
void BNDSIF(float SIFI, float SIFO, float SIFA, int ICASE, float& SIFIN, float& SIFOUT, float& SIFAX);
float BEND_SIF_MODIFIER(int ICASE);
float CALC_STRESS_RANGE(int HOT, const BIN_TYPES::SIFS_T& SIFS, float BMIT, float BMOT, float TORT, float DF);
float SD_CREDIT(const Mat3& TR, int HOT, int SUS, const Load6& SLOAD, float SMUL, const BIN_TYPES::SIFS_T& SIFS,
                float F);

// ----- Stress intensification table records ---------------------------------------------------

// The factors of one stress category.
struct SifByCat {
  float inp = 0, out = 0, tor = 0, axi = 0;
};
// The factors of the sustained, occasional and thermal categories of one table line, with the
// section moduli (branch-leg zbr, ztr for sustained and occasional, run-leg zbn, ztn for thermal).
struct SifPrint {
  std::array<SifByCat, 3> sif{};
  float zbr = 0, ztr = 0, zbn = 0, ztn = 0;
};
// The listing texts of a SifPrint: factors F7.3, moduli I9, blank where the value is not above 0.
struct SifPrintText {
  std::array<std::array<std::string, 4>, 3> sif;   // in-plane, out-of-plane, torsion, axial
  std::string zbr, ztr, zbn, ztn;
};

// The categories that combination ICOMB has, into SP: the factors of S (sustained and occasional
// ones times the combination's multiplier unless USER), in-plane, out-of-plane and axial divided
// by the category's bend pressure divisor BSM, all floored at 1.0, with the section moduli.
void SIFCLC(int ICOMB, const BIN_TYPES::SIFS_T& S, const std::array<float, 3>& BSM, SifPrint& SP, bool USER);
SifPrintText POPLAT(const SifPrint& SP);

}  // namespace B31_3
