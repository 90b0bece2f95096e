// The B31.1 check: one stress intensification factor i per piece end (and its sustained form
// 0.75 i), resultant moments, the sustained, occasional, displacement and support-movement
// stresses with their allowables, the displacement stress range over all pairs of thermal
// states, and the B31.1 listing.
#pragma once
#include <array>
#include <vector>

#include "codecheck/frame.hpp"

namespace B31_1 {

using namespace B31_TYPES;
using STRESS_PROCS::Load6;
using STRESS_PROCS::Vec3;

struct B31_1Hooks : STRESS_PROCS::CodeHooks {
  void SET_MODULE_NUMBER() override;
  int THIS_CODE_TYPE() override { return static_cast<int>(talv::CodeType::B31_1); }
  void WRITE_TITLES() override;
  void TITLES(int ITITLE) override;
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

  // True when the last SIFPP met a TEE7 end without a reinforcement radius.
  bool tee7_defaulted = false;

  // The stress (1 sustained, 2 occasional, 3 displacement, 6 support movement) of which the
  // system maximum of combination k is, as BRSMAX met it; 0 before any ratio above 0.
  int MAXIMUM_KIND(int k) const;

 private:
  void SIFOU1();
  void stored_sif_table();
  // Per combination, the highest ratio of the run so far and the stress it is of: the first to
  // reach it in the order of the element loop, which is where the system maximum stands.
  std::vector<float> max_ratio_;
  std::vector<int> max_kind_;
};

// Butt weld factor from the wall t, the largest mismatch ratio S1 (delta = t S1) and the mean
// mismatch ratio S2, in the unit system iuno (base years after 1983).
float BUTT_WELD_SIF(float t, float S1, float S2, int iuno);
// The pressure-corrected factor of a bend for load case ICASE (from base year 1995).
void BNDSIF(float SIF, int ICASE, float& SIFNEW);
// The sustained allowable Sh of case SUS, limited to the hot-stress limit for base year 2004.
float SH_OF(int SUS);
// The case whose allowable the occasional stress of C is judged against (times kst): the static
// occasional case, else the sustained case, else the thermal case; 0 for none.
int OCCASIONAL_ALLOWABLE_CASE(const COMBINATION_T& C);
// Dynamic force and moments of point IPT for dynamic case L4 (four values a point).
void GETDL3(int IPT, float& FD, float& MX, float& MY, float& MZ, int L4);

}  // namespace B31_1
