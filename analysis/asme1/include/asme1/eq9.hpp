// Phase 2 of the Class 1 check: the ASME III results section's layout and its Class 1 writers,
// the tee moments, and the primary stress check of Eq. 9 (NB-3652) with the pressure design rule
// of NB-3641, its listing and its maxima.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "asme1/element.hpp"
#include "asme1/indices.hpp"
#include "rt/array.hpp"
#include "statics/sv1layout.hpp"

namespace CLS2A {

// The Eq. 9 slot of a design condition, as the results section stores it.
using STRESS_NB3652_T = sv1::Asme3Eq9Slot;

struct MAX_STRESS_T {
  float sigma = 0;
  i32 is = 0, lpp = 0, opcy = 0;
};
static_assert(sizeof(MAX_STRESS_T) == 4 * sv1::Asme3Section::kEq9MaxWords);

// The layout of the section and the write cursor and branch block address of the current phase.
inline sv1::Asme3Section SEC;
inline i32 SEC_IPOS = 0, SEC_NOF = 0;

// Lays the section out at the free-address word, stores its address in the job's design-code pair
// and moves the free-address word past the whole section; the cursor at the first branch block.
void ADCAL2();
void PUT11();
void PUT12(const std::vector<MAX_STRESS_T>& MAXBS);
void PUT01(const std::vector<MAX_STRESS_T>& MAXS);
void PUT21(const rt::Array<i32, 2>& LDEQ9, const std::vector<STRESS_NB3652_T>& STRS, int IEND);

// Resultant of a static and a dynamic moment vector.
float COMMOM(const std::array<float, 3>& SMOM, const std::array<float, 3>& DMOM);

// What TPMOM gathers for a branch connection.
struct TeeData {
  sv1::TeeRecord rec;
  float zr = 0, zb = 0;
  rt::Array<float, 3> tsmom;  // (3 legs, 3, nrhv)
  rt::Array<float, 2> eh;     // (3 legs, nrhv)
  std::array<float, 3> ec{};
  rt::Array<float, 3> tdmom;  // (3, 2, dynamic cases)
};
// Tee record IT and the moment vectors of its three legs (1, 2 the run, 3 the branch) for every
// load vector, TSMOM(leg, k, L): the current branch IN's leg from F12 (the end forces of the
// current piece), the others from the end pieces of their branches; per leg its branch number
// and the record offset of that branch. A tee or leg branch outside the file raises RunError.
void TEE_LEGS(i32 IT, i32 IN, const std::vector<float>& F12, sv1::TeeRecord& rec, rt::Array<float, 3>& tsmom,
              std::array<i32, 3>& branch, std::array<i32, 3>& iofbr);
// Connection IT of the current branch IN; F12 the end forces of the current piece.
void TPMOM(i32 IT, i32 IN, const std::vector<float>& F12, TeeData& T);

// Stress indices of point IPT (clamped to the piece's points) of piece INP; IDX the kind (1 for 0).
void GETIX6(i32 INP, i32& IPT, i32& IDX);
// The pressure load vector and the Sm of combination ic; 0 for no pressure case.
i32 LPRS(const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD, const rt::Array<i32, 2>& LDEQ9, i32 ic);
float SM_VALUE(const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD, const rt::Array<i32, 2>& LDEQ9, i32 ic);
// Positions (radians from the bend's start) at which a bend or mitre of angle phi is evaluated:
// every 5 degrees (mitres: psim, then 2 psim per joint, psim at the last), ending at the first
// position within 2.5 degrees of phi, or at phi itself when the steps pass it without one.
std::vector<float> BEND_SCAN(float phi, bool mitre, float psim, i32 njoint);
// NB-3641: the allowable pressure 2 Sm t / (Do - 0.8 t).
float PA_NB3641(float SM, float OD, float THIK);
// Allowable stress of level `level` from Sm and Sy; basis 'm' or 'y' and its factor.
float ALLOWABLE(i32 level, float SM, float SY, char& basis, float& factor);

// Phase 2 on the arrays of phase 1.
struct Class1Data;
void NB3652(Class1Data& d);

// Moments and pressures of a load vector at the current piece, shared by Eq. 9 and the range check.
bool IN_JOB(i32 v);
// Moment of load vector L at end IEND of the current piece, scaled to the cold modulus; zero for
// a vector outside the job.
std::array<float, 3> END_MOMENT(const std::vector<float>& F12, const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD,
                                i32 L, int IEND);
std::array<float, 6> END1_FORCES(const std::vector<float>& F12, i32 L);
// The same at the point B (angle alpha) of the current bend or mitre, with the distributed loads.
std::array<float, 3> BEND_MOMENT(const std::vector<float>& F12, const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD,
                                 const rt::Array<float, 3>& DCWTN, i32 L, float alpha, const BPV_MODULE::BEND_ANGLE_T& B);
// Dynamic moment of dynamic case lcdyn at point ipt (position gth); zero without dynamics.
std::array<float, 3> DYN_MOMENT(i32 lcdyn, i32 ipt, const std::array<float, 3>& gth, const std::vector<i32>& KASDYN);
float CASE_PRESSURE(const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD, i32 lp);
// The axes of a branch connection: run direction, the normal of run and branch, and the third axis;
// ok false when run and branch are parallel.
struct TeeAxes {
  std::array<float, 3> r{}, row2{}, n{};
  bool ok = false;
  std::array<float, 3> rotate(const std::array<float, 3>& v) const;
};
TeeAxes TEE_AXES(const TeeData& T);
// Moment of leg J (1, 2 the run, 3 the branch) for load vector L, in global axes.
std::array<float, 3> TEE_LEG(const TeeData& T, int J, i32 L);

}  // namespace CLS2A
