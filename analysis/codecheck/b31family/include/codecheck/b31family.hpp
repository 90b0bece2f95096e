// The result hooks shared by the B31.3, B31.4 and BS 3351 checks: moments of the combinations,
// the expansion stress range over all pairs of thermal states, branch maxima and the listing
// of results and maxima. A program derives from B31FamilyHooks and adds its own factors,
// stress equations, range equation and table hooks.
#pragma once
#include "codecheck/frame.hpp"

namespace B31_FAMILY {

using namespace B31_TYPES;
using STRESS_PROCS::Load6;
using STRESS_PROCS::Mat3;
using STRESS_PROCS::Vec3;

struct B31FamilyHooks : STRESS_PROCS::CodeHooks {
  // The title page; the first results page then starts a new page.
  void WRITE_TITLES() override;
  void TITLES(int IGOTO) override;
  void MODIFY_GEOM(int IEND) override;
  void MOMENT(int IPT, int IEND, const COMBINATION_T& C) override;
  void BRSMAX(int ISP, int ICOMB) override;
  void SRANGE(int ISP, int IEND, int IPT, float ALPHA, int NMIT, float BLENG, const Vec3& ATH) override;
  void PROUT(int IT) override;
  void MYSOUT() override;
  void SIFOUT() override;
  // The family's results listing needs only what the results pass reads back.
  bool LISTS_DURING_CHECK() override { return true; }
  // SRANGE and SRCODE write only the range record.
  bool RANGES_AT_STATIONS() override { return true; }
  // The lines naming the allowables that the ratios of combination k are taken against on the
  // current branch, which PROUT lists under the branch's banner (LIST_BRANCH_ALLOWABLES); none
  // unless the code gives them.
  virtual std::vector<std::string> ALLOWABLES_LINES(int k) {
    (void)k;
    return {};
  }

  // The code's range equation for combinations ICOMB (0: the cold state) and JCOMB.
  virtual void SRCODE(int HOT1, int HOT2, int SUS1, int SUS2, const Load6& TL1, const Load6& TL2, const Load6& SL1,
                      const Load6& SL2, const Mat3& TR, float& BMIT, float& BMOT, float& TORT,
                      const BIN_TYPES::SIFS_T& SIFS, int ICOMB, int JCOMB, float& SR, float& ASR, float& RR) = 0;

  // The loads of load case L at the evaluation point (MOMENT step 2): the end's six values
  // reversed for straight-type pieces, the loads carried to the current station for bends.
  static Load6 CASE_LOADS(int L, int IEND);
  // Moment record from a moment and a force vector in the local axes TR (inline: made for every
  // category at every station, and a record returned by a call passes through memory).
  static MOMENT_T RESOLVE(const Vec3& M, const Vec3& F) {
    MOMENT_T m;
    STRESS_PROCS::TRNMOM(B31_DATA::TR, M, m.mi, m.mo, m.mt);
    m.fd = STRESS_PROCS::DFORCE(B31_DATA::TR, F);
    return m;
  }

 protected:
  void DYNSTA(int IPT, bool WANT_SUSOCC);
  // The diagnostic printout's lines of a category's loads; nothing without the printout (asked
  // for every category at every station, so the test is made here).
  void DGNOUT(int I, const Vec3& F, const Vec3& M, const Vec3* DF, const Vec3* DM, float FD) {
    if (STRESS_DATA::OV.imin != 0) DIAGNOSTIC_LINES(I, F, M, DF, DM, FD);
  }
  // The lines print only loads that a stored result may hold (REFUSE_NOT_FINITE_RESULTS, naming
  // the combination MOMENT works on).
  void DIAGNOSTIC_LINES(int I, const Vec3& F, const Vec3& M, const Vec3* DF, const Vec3* DM, float FD);
  Vec3 STF{}, STM{}, STFSO{}, STMSO{}, DYF{}, DYM{}, DYFSO{}, DYMSO{};
  const COMBINATION_T* MOMENT_COMB = nullptr;
};

// One item of an allowables line: two blanks, the words of the stress category, the allowable in
// listing units (F10.0) and, in brackets, the load case whose allowable (field 5) it is.
std::string ALLOWABLE_ITEM(std::string_view WORDS, float ALLOWABLE, int ICASE);
// HEAD and the items after it, continued on lines of their own under the first item where a line
// would pass 132 columns; no line without items.
std::vector<std::string> ITEM_LINES(const std::string& HEAD, const std::vector<std::string>& ITEMS);
// "ALLOWABLES OF COMB k:" and the items of combination k (ITEM_LINES).
std::vector<std::string> ALLOWABLES_OF_COMB(int k, const std::vector<std::string>& ITEMS);
// The allowables lines of combination k as the codes' STRESS divide: the sustained case's; for
// the sustained plus occasional stress the occasional case's (the sustained case's without one),
// times the combination's occasional factor when FACTOR; the thermal case's, with the credit
// f (sustained allowable - sustained stress) of a combination with a sustained case when CREDIT.
std::vector<std::string> CASE_ALLOWABLES(int k, bool FACTOR, bool CREDIT);

// Listing units of the unit system: stress factor and moment divisor, and the word of the stress
// unit that STRESS_FACTOR gives ("psi", "kN/sqm", "kg/sqm").
float STRESS_FACTOR();
float MOMENT_DIVISOR();
const char* STRESS_UNIT();
// The results records of the current piece end in listing units: the moments of MREC (1:6)
// divided by MOMENT_DIVISOR, the stresses of SREC (1:7) times STRESS_FACTOR, for all NSTRESS
// combinations.
void CONV();
// A range record in listing units, with a bend's station angle in listed degrees.
void CONVERT_B31_RANGE(RANGE_T& R);
// A station angle as listed: degrees (rounded up by 0.1) for a bend's radians; the joint number
// of a mitre and anything of other pieces as stored.
float LISTED_ANGLE(float A);
// The same for a piece of kind K (the piece of a maximum, in a summary).
float LISTED_ANGLE(float A, talv::PieceKind K);
// The decimals of a section modulus in the factor tables: whole mm3, or in3 to three decimals (a
// modulus of a few cubic inches would show its whole part alone, "8."). MODULUS_TEXT: the modulus
// in a field of W, blank when not above 0.
int MODULUS_DECIMALS();
std::string MODULUS_TEXT(float Z, int W);
// The in-plane, out-of-plane and torsion moments of M, F10.0 each.
std::string OUTMSC(const MOMENT_T& M);
// A bend or mitre end with marker MK takes the user's factors: marker 11, except on a widely
// spaced mitre.
bool BEND_USER_SIFS(int MK);
// The power of the flexibility characteristic h (EL.hp) that the factors of a bend or mitre end
// with marker MK divide: h^(1/2) for markers 12 and 16, h^(1/3) for 13 and 17, else h^(2/3); a
// widely spaced mitre always takes h^(2/3).
float BEND_H_POWER(int MK);
// The 8-character piece type name of IPPTY 1..6.
const char* TYPE_NAME(int IPPTY);
// The position column of a piece end (station angle for bends and mitres, else position label),
// 8 columns written at `at`; returns their end.
char* OUTPOS_CPOS(char* at, float ANGLE1);

}  // namespace B31_FAMILY
