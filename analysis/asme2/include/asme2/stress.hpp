// The ASME III Class 2/3 check (NC/ND-3650): the edition policy of the two programs, the stress
// intensification factors and B indices of the piece types, the allowables of a combination and
// the stresses of one point (sustained, occasional, thermal expansion, thermal plus sustained).
// Everything here is pure: the program's passes hand in the values they read.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "asme1/element.hpp"
#include "statics/sv1layout.hpp"

namespace CLASS2 {

using i32 = std::int32_t;

// The results file's marker of a value that is not defined.
using BPV_MODULE::kNotDefined;

// What distinguishes the two builds of the program.
struct Edition {
  const char* tag;  // program tag given to TLINFL
  bool y1980;       // checks the 1980 edition
};
inline constexpr Edition kAfter1980{"CLASS2", false};
inline constexpr Edition k1980{"CLASS2_1980", true};

// Whether a job of code year `year` belongs to the edition's program.
bool EDITION_ACCEPTED(const Edition& e, int year);

// The later rule (B indices, 1.5 Sh and the level allowables with Sy) applies to class 2 branches
// and to class 3 branches from the 1984 edition; the 1980 program keeps the early rule throughout.
bool LATER_RULE(const Edition& e, int iclass, int year);

// Stress intensification entry of one point.
struct SCF_T {
  float betao = 1.0f;  // i
  float betas = 0.75f; // 0.75 i
  float b1 = 0.0f;
  std::array<float, 2> b2{0.0f, 0.0f};  // run or plain pipe, branch of a tee
  i32 main = 1;                          // 1 plain pipe, 2 run side, 3 branch side of a tee
};

// Bend (marker other than a user SIF): i = max(1, 0.9 c / h^(2/3)), B1 = max(0, min(0.5, 0.4h - 0.1)),
// B2 = max(1, 1.3 / h^(2/3)); c = h^(1/3) for marker 13, h^(1/6) for marker 12, else 1. A
// non-positive h has no defined factor.
SCF_T BEND_SIF(float h, int marker, bool later);
// Mitred bend: i = 0.9/H with H = h^(1/2) for marker 16, h^(1/3) for 17, else h^(2/3), no lower
// limit; B1 0.5, B2 max(1, 1.3/h^(2/3)) from 2011, else max(1, 0.75 i).
SCF_T MITRE_SIF(float h, int marker, int year, bool later);
// Welding tee (marker 19): h = 4.4 T/R, i = max(1, 0.9/h^(2/3)); B1 0.5, B2 of the run and the
// branch max(1, 0.5 (R/T)^(2/3)) and max(1, 0.4 (R/T)^(2/3)). R is the mean run radius, T its wall.
SCF_T WELDING_TEE_SIF(float R, float T, bool later);
// Concentric reducer: i = max(1, min(2, 0.5 + 0.01 alpha sqrt(D/t))) of the smaller end; alpha in
// degrees (60 when not positive); B1 0.5 from 1983 when alpha is at most 30, else 1.0; B2 1.0.
SCF_T REDUCER_SIF(float alpha, float d_over_t, int year);

// Allowable stresses of one combination (SASCSH): SA thermal, SC3 of the further thermal case,
// SHOL occasional, SHSUST sustained.
struct Allowables {
  float sa = 0.0f, sc3 = 0.0f, shol = 0.0f, shsust = 0.0f;
};
// One Class 2/3 combination: case numbers (0 none) sustained, occasional, thermal, further
// thermal; the dynamic case; the service level 1 to 4 (A to D).
struct CLASS2_T {
  std::array<i32, 4> kas{0, 0, 0, 0};
  i32 ndlc = 0;
  i32 level = 1;
};
// The allowables from the cases' own allowable stresses (astrs(L), L = 1..). A combination that
// names no case with an allowable gives nothing (the run refuses it before any result is written).
std::optional<Allowables> SASCSH(const CLASS2_T& cc, const float* astrs, int ncases, Allowables in = {});

// Occasional allowable at service level 1..4: early 1.2, 1.8 (level 3), 2.4 (level 4) times Sh;
// later min(1.8Sh, 1.5Sy), min(2.25Sh, 1.8Sy), min(3Sh, 2Sy); without a positive Sy the Sh term.
float OCCASIONAL_ALLOWABLE(int level, float shol, float sy, bool later);

// The allowables that the ratios of combination cc are taken against, each with the code's words
// of it, in the order of the listing's column groups: the sustained stress's (later 1.5 Sh, early
// Sh), the sustained plus occasional stress's (OCCASIONAL_ALLOWABLE, naming the Sy limit when it
// governs), the thermal stress's (SA, or 3 Sc of a further thermal case), and when `combined` the
// thermal plus sustained stress's (Sh + SA).
struct RatioAllowable {
  std::string words;
  float value = 0.0f;
};
std::vector<RatioAllowable> RATIO_ALLOWABLES(const CLASS2_T& cc, const Allowables& a, float sy, bool later,
                                             bool combined);

// Sustained, occasional and thermal values, as the results section stores them.
using SOT = sv1::Asme3Sot;
// Stresses of one combination at one point (STRSSP).
struct STRESSP_T {
  SOT m;
  float sigma_c = 0.0f;
  SOT sigma;
  float ratio_c = 0.0f;
  SOT ratio;
};

// Inputs of STRSS4 beyond the index entry: section modulus, pressure factor D/(2t), pressures
// of the combination's sustained and occasional cases, the yield strength (0 when none given).
struct PointInput {
  float z = 0.0f;
  float pfact = 0.0f;
  float p_sust = 0.0f, p_occ = 0.0f;
  float sy = 0.0f;
  bool dynamic = false;  // the combination has a dynamic case
  bool y1980 = false;    // the 1980 program: thermal plus sustained in every combination
};

// The four stresses and their ratios (NC/ND-3653 Eqs. 8, 9, 10 and 11). Later rule:
// sustained B1 P D/2t + B2 Ms/Z against 1.5 Sh; occasional B1 P D/2t + B2 (Mo + Ms)/Z against the
// level allowable. Early rule: 0.75 i and P D/4t against Sh and 1.2 Sh. Both: thermal i Mt/Z
// against SA (SC3 for the further thermal case), thermal plus sustained (0.75i Ms + i Mt)/Z + P D/4t
// against Sh + SA; the 1980 program takes the thermal plus sustained stress as the sum of the
// two also for a combination without a thermal case. A zero section modulus or allowable gives
// "not defined" stresses or ratios.
STRESSP_T STRSS4(const SCF_T& sif, const PointInput& in, const CLASS2_T& cc, const Allowables& a, SOT bm,
                 bool later);

// Branch connection before the 2004 edition, sustained: B1 P D/2t + B2b Mb/Zb + B2r Mr/Zr.
float BRANCH_SUSTAINED_PRE2004(float b1, float p, float pfactr, float b2b, float mb, float zb, float b2r, float mr,
                               float zr);

}  // namespace CLASS2

namespace CLASS2 {

// Which ratio of a combination of service level `level` takes part in the branch and system
// maxima: 0 sustained, 1 occasional, 2 thermal, 3 thermal plus sustained. Level A: thermal plus
// sustained; B: occasional and thermal plus sustained; C and D: occasional and sustained.
bool IN_MAXIMA(int level, int which);

}  // namespace CLASS2

namespace CLASS2 {

// Static with dynamic moment vector at a branch connection: with signed dynamics (istat 3) the
// resultant of S - D or S + D by the sign of S.D, not below twice the dynamic resultant; else the
// resultant of |S_k| + D_k.
float COMMOM(const std::array<float, 3>& S, const std::array<float, 3>& D, bool signed_dynamics);

// Inputs of STRSSB: the moment table of one combination (BM(1..10) = bm[0..9]: branch and run
// moments of the sustained and occasional cases before 2004, the point's resultant sustained,
// occasional, thermal and dynamic moments, branch and run moments of their sum), the moduli of the
// .PC2 record, half the larger D/t of run and branch, the two pressures, the yield strength.
struct BranchInput {
  std::array<float, 10> bm{};
  float ze = 0, zb = 0, zr = 0;
  float pfactr = 0;
  float p1 = 0, p2 = 0;
  float sy = 0;
  int year = 0;
};
// The four stresses of a branch-connection end (NC-3653 with the branch-connection terms); the
// modulus used at the point in `ze_out` (from 2004 that of the side of the tee). Levels C and D
// with an occasional load get no thermal values. Zero moduli or allowables give "not defined".
STRESSP_T STRSSB(const SCF_T& sif, const BranchInput& in, const CLASS2_T& cc, const Allowables& a, float& ze_out);

}  // namespace CLASS2
