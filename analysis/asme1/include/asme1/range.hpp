// Phase 3 of the Class 1 check: the level A/B ranges of NB-3653 between pairs of load sets at
// every point (Eqs. 10 to 13), the simplified elastic-plastic factor Ke (NB-3228.5), the thermal
// stress ratchet ratio (NB-3653.7), the cumulative fatigue usage by cycle counting on the design
// fatigue curves, the range listing and the range parts of the ASME III results section.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "asme1/eq9.hpp"
#include "asme1/readers.hpp"
#include "rt/array.hpp"

namespace CLS2A {

// The range slot of a load-set pair, as the results section stores it.
using STRESS_NB3653_T = sv1::Asme3RangeSlot;

// Maxima of Eqs. 10 to 13 (index 0..3); the first 20 words are stored.
struct MAX_BRANCH_STRESS_NB3653_T {
  std::array<float, 4> s{};
  std::array<i32, 4> i{}, j{}, lpp{}, ibno{};
  std::array<float, 4> ratio{};
};
static_assert(sizeof(MAX_BRANCH_STRESS_NB3653_T) == 24 * 4);

// The results section's phase-3 writers (the layout of phase 2 stays in SEC).
void ADCAL3();
void PUT13();
void PUT14(const MAX_BRANCH_STRESS_NB3653_T& MAXBS);
void PUT02(const MAX_BRANCH_STRESS_NB3653_T& MAXS);
void PUT22(const rt::Array<i32, 2>& LIST2, const std::vector<STRESS_NB3653_T>& STRS, float USGTOT, int IEND);

// Pair slots: every pair of load sets except pairs of two null sets.
i32 PAIR_SLOTS(i32 nldsts, i32 nzero);
// Fills LIST(2, NCMN) with the pairs of load sets (duplicates of earlier sets form no pairs).
void SETLST(const rt::Array<i32, 3>& LDSET, rt::Array<i32, 2>& LIST);
// Design stress intensity of the pair of load sets ISET and JSET.
float SM_RANGE(const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD, const rt::Array<i32, 3>& LDSET, i32 ISET, i32 JSET);
// max(|TI - TJ|, |TI|, |TJ|).
float TIJRNG(float TI, float TJ);
// Stable order by decreasing sp: STRS is reordered, INDEX(k) the slot now at place k (1-based).
void SORT_SP(std::vector<STRESS_NB3653_T>& STRS, std::vector<i32>& INDEX);

// Ke of NB-3228.5 for material category IMAT (m and n of categories 1..4, else those of 1).
float KE(i32 IMAT, float SM, float SN);
// Thermal stress ratchet ratio of NB-3653.7; PFACT the pressure factor of the point.
float RATCHT(float SYRAT, float PMAX, float PFACT, float FMU, i32 IMAT, float THSTR2);

// Cycle budgets of the combinations: NTRNCY(TR) and NLDCY(p, TR), p = 1..10.
struct CycleTables {
  std::vector<i32> NTRNCY;     // (nasm3c)
  rt::Array<i32, 2> NLDCY;     // (10, nasm3c)
};
void ASSEM(i32 NASM3C, const rt::Array<i32, 3>& LDSET, CycleTables& C);
void ZRONLD(i32 TR, CycleTables& C);
// Steps 2 to 4 of the count for the pair of sets I and J: the cycles counted (0 when none); the
// old and the new cycles of both sets. A combination whose budget is too small gives its larger
// half, and the new cycles show that reduction.
struct PairCycles {
  i32 ncy = 0, old_i = 0, old_j = 0, new_i = 0, new_j = 0;
  bool counted = false;
};
PairCycles COUNT_PAIR(i32 I, i32 J, const rt::Array<i32, 3>& LDSET, CycleTables& C);

// The curve of material category IMAT (1..9); 0 outside.
i32 MATERIAL_CURVE(i32 IMAT);
// Modulus of the curve of category IMAT in lb/in2 (negative: none).
float CURVE_MODULUS(i32 IMAT);
// The stress-index kind's curve for the high cycles of austenitic steels.
i32 JTABS(i32 IDX);
// Value of 1 lb/in2 in the internal stress unit of unit system iuno.
float PSI_UNIT(i32 iuno);

// The usage of one point: sorts STRS, sets ke and salt, counts the cycles and sums the usage.
// IWHAT gets 1 for the pairs counted. A curve FATIGUE.DAT does not hold, or a material category
// outside 1..9, raises RunError.
struct Phase3Work {
  rt::Array<i32, 2> LIST, LIST2;  // (2, NCMN)
  std::vector<i32> INDEX, IWHAT, IUSED;
  CycleTables cycles;
};
void USAGE(std::vector<STRESS_NB3653_T>& STRS, Phase3Work& w, const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD,
           const rt::Array<i32, 3>& LDSET, i32 IDX, float& USGTOT);

// The terms of the range equations of one pair at a straight-type point or bend position: the
// moment ranges (all cases, mechanical cases only, thermal cases only, the design condition's
// moment for Eq. 13), the pressure ranges and the thermal terms.
struct RangeTerms {
  float cmom = 0, xmom = 0, thmr = 0, plmom = 0, P = 0, PK = 0, thstr1 = 0, thstr2 = 0, thstr3 = 0;
};
// Eqs. 10, 11 and the Eq. 10 stress of the mechanical moments; beyond 3 Sm Eqs. 12 and 13. Z the
// section modulus, F the pressure factor (D / 2t for a straight).
void STRAIGHT_RANGES(const STRESS_INDEX_T& X, float Z, float F, float SM, const RangeTerms& t, STRESS_NB3653_T& s);
// The same at the run end of a branch connection: run (r) and branch (b) moment ranges.
struct TeeRangeTerms {
  float cmomr = 0, cmomb = 0, xmomr = 0, xmomb = 0, thmrr = 0, thmrb = 0, pcmr = 0, pcmb = 0, P = 0, PK = 0,
        thstr1 = 0, thstr2 = 0, thstr3 = 0;
};
void TEE_RANGES(const STRESS_INDEX_T& X, float Zr, float Zb, float FACT, i32 IDX, float SM, const TeeRangeTerms& t,
                STRESS_NB3653_T& s);
// Range between the static moments SI and SJ with the dynamic amplitudes DI and DJ.
float MOMENT_RANGE(const std::array<float, 3>& SI, const std::array<float, 3>& SJ, const std::array<float, 3>& DI,
                   const std::array<float, 3>& DJ);
// New page with the range heading.
void TITL7();

// The range check over every branch, piece and point (opens FATIGUE.DAT; a missing or unusable
// file raises RunError).
void NB3653(Class1Data& d);

}  // namespace CLS2A
