// The EN 13480 check: in-plane and out-of-plane factors per piece end, the sustained,
// occasional, thermal/alternating, sustained-plus-range, creep and support-movement stresses
// with their allowables, the three stress ranges over all pairs of combinations, and the
// EN 13480 listing.
#pragma once
#include <array>

#include "codecheck/frame.hpp"

namespace EN13480 {

using namespace B31_TYPES;
using STRESS_PROCS::Load6;
using STRESS_PROCS::Vec3;

struct EN13480Hooks : STRESS_PROCS::CodeHooks {
  void SET_MODULE_NUMBER() override;
  int THIS_CODE_TYPE() override { return static_cast<int>(talv::CodeType::EN13480); }
  void WRITE_TITLES() override;
  void TITLES(int IGOTO) override;
  void SIFPP(int IEND) override;
  void MODIFY_GEOM(int IEND) override;
  void MOMENT(int IPT, int IEND, const COMBINATION_T& C) override;
  void STRESS(const COMBINATION_T& C) override;
  void BRSMAX(int ISP, int ICOMB) override;
  void SRANGE(int ISP, int IEND, int IPT, float ALPHA, int NMIT, float BLENG, const Vec3& ATH) override;
  void PROUT(int IT) override;
  void MYSOUT() override;
  void PRTSIF(int IEND, bool& NEWBRP) override;
  void SIFOUT() override;

 private:
  // Static and dynamic vectors of the state being combined.
  Vec3 SF{}, SM{}, DF{}, DM{};
  void fetch_dynamics(int IPT, int IEND, int L4, MOMENT_T& amplitudes);
  void DYNSTA(bool LOCC);
  bool NEW_PAGE_IF_REQD(bool& NEWBRP);
};

// State of one combination at the evaluation point, for the stress ranges.
struct RANGE_STATE {
  int IALTDY = 0, ISUS = 0, ITHERM = 0;
  std::array<float, 8> TLOAD{};   // lower (1:4) and upper (5:8) in-plane, out-of-plane, torsion, direct
  float SFITH = 1, SFOTH = 1, PRSTH = 0;
  float FA = 1.0e20f, FCR = 1.0e20f;
  std::array<float, 4> SLOAD{};
  float SFISU = 1, SFOSU = 1, PRSSU = 0;
  float FD = 1.0e20f;
};

bool ANY_OCC(const COMBINATION_T& C);
// In-plane and out-of-plane factors for load case ICASE, reduced for pressure on bends and mitres.
void BNDSIF(float SIFI, float SIFO, int ICASE, float& SIFIN, float& SIFOUT);
float GET_SUS_ALLOWABLE(int ICASE);
// The section modulus of the thermal, creep and support-movement stresses: the nominal one, from
// the 2017 edition the corroded one.
float RANGE_Z();
// The in-plane and out-of-plane factors of the current end that combination C's sustained
// stress and its sustained-plus-occasional stress take (the factor table lists them).
void SUSTAINED_SIFS(const COMBINATION_T& C, float& KI, float& KO);
void OCCASIONAL_SIFS(const COMBINATION_T& C, float& KI, float& KO);
// The modulus ratio Ec/Eh of load case L; a case without it is taken at equal moduli.
float MODULUS_RATIO(int L);
// Hot allowable FD and allowable expansion range FA = REDF1 (1.25 fc + 0.25 fh) Eh/Ec of case HOT.
void CALCF(float REDF1, int HOT, float& FD, float& FA);
// The allowables that the ratios of combination C are taken against on the current branch, 0
// where C makes no such check: fh of the sustained stress, k fh of the sustained-plus-occasional
// stress (with its k), fa of the thermal/alternating range (with the U and the modulus ratio
// Ec/Eh of its load case), fh + fa of the range plus the sustained stress, fcr of the creep stress
// and the allowable of the support movement case.
struct ALLOWABLES_T {
  float fh = 0, k = 0, kfh = 0, fa = 0, U = 0, eratio = 1, fhfa = 0, fcr = 0, supmov = 0;
};
ALLOWABLES_T ALLOWABLES(const COMBINATION_T& C);
// The total of a sustained stress (EN 13480-3 (12.3.2-1) and its occasional sum (12.3.3-1)) from
// its bending-and-torsion part BT, pressure stress SP and direct stress SA.
float PRIMARY_TOTAL(float BT, float SP, float SA);
float MRANGE(float T, float DYNAM);
// State of combination ICOMB (0: the zero state) at end IEND / point IPT.
RANGE_STATE SRDATA(int ICOMB, int IEND, int IPT);
void MSRLOD(const std::array<float, 8>& TLOAD1, const std::array<float, 8>& TLOAD2, float& BMI, float& BMO,
            float& TOR, float& DIR);

}  // namespace EN13480
