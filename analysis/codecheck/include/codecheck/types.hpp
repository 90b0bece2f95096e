// Word records of the code-check framework: combinations as statics stores them, moments,
// stresses, ranges and the maxima kept per branch and per run. Every member is one 4-byte word,
// so the records are transferred to and from the results file as they stand.
#pragma once
#include <array>
#include <cstdint>

#include "statics/sv1layout.hpp"

namespace B31_TYPES {

using i32 = std::int32_t;

// i1 = 3 - isw of the readers of the parameter block, kept in range for any word of a damaged file.
constexpr i32 weight_flag(i32 isw) { return isw <= -INT32_MAX + 2 ? INT32_MAX : 3 - isw; }

// COMBINATION_T, 18 words (combination block of the B31 family, EN 13480).
struct COMBINATION_T {
  i32 sus = 0;        // sustained load case (0: none)
  float f = 0;        // stress-range reduction factor
  i32 therm = 0;      // thermal load case
  i32 aldy = 0;       // dynamic alternating case
  i32 ocdy = 0;       // dynamic occasional case
  float kdy = 0;      // its factor
  std::array<i32, 5> ocst{};   // static occasional cases
  std::array<float, 5> kst{};  // their factors
  float sifmul = 0;   // sustained (and occasional) SIF multiplier
  i32 supmov = 0;     // support movement case
};
static_assert(sizeof(COMBINATION_T) == 18 * 4);

struct MOMENT_T {
  float mt = 0, mo = 0, mi = 0, fd = 0;  // torsion, out-of-plane, in-plane, axial force
};
struct STRESS_T {
  float sa = 0, sp = 0, sb = 0, st = 0, se = 0, sc = 0, scn = 0, ratio = 0;
};
struct RANGE_T {
  float sr = 0, ratio = 0, mi = 0, mo = 0, mt = 0;
  std::array<i32, 2> hot{}, comb{};
  float angle = 0;
};
static_assert(sizeof(RANGE_T) == 10 * 4);

struct BRANCHMAX_T {
  float stress = 0, ratio = 0, angle = 0;
  i32 point = 0, pos = 0, type = 0;
};
struct SYSMAX_T {
  float stress = 0, ratio = 0, angle = 0;
  i32 branch = 0, point = 0, pos = 0, type = 0;
};
struct BRANCHMAX_RANGE_T {
  float sr = 0, ratio = 0;
  std::array<i32, 2> hot{}, comb{};
  i32 point = 0, pos = 0, type = 0;
  float angle = 0;
};
struct SYSMAX_RANGE_T {
  float sr = 0, ratio = 0;
  std::array<i32, 2> hot{}, comb{};
  i32 branch = 0, point = 0, pos = 0, type = 0;
  float angle = 0;
};
static_assert(sizeof(BRANCHMAX_T) == 24 && sizeof(SYSMAX_T) == 28);
static_assert(sizeof(BRANCHMAX_RANGE_T) == 40 && sizeof(SYSMAX_RANGE_T) == 44);

// Per load case data of the current branch.
using LOADCASE_DATA_T = sv1::LoadCaseData;

// Neighbouring pipe piece.
struct ADJACENT_PIPE_T {
  i32 ippty = 0;
  float odp = 0, thikp = 0, thikr = 0;
};

struct MITRE_DATA_T {
  bool wide = false;
  i32 njoint = 0, nmit = 0;
  float psi = 0, s = 0, a = 0, b = 0, d = 0, r = 0, l = 0, smt = 0, cmt = 0, theta1 = 0;
};

// The current pipe piece: the 47-word element head and the derived section values.
struct PIPE_ELEMENT_T {
  i32 is = 0, inp = 0, ipp = 0, ippty = 0;
  std::array<double, 3> g{};
  std::array<float, 3> a{}, at{};
  float odp = 0, thikp = 0, thikr = 0, flen = 0, r = 0;
  std::array<i32, 2> k{};
  sv1::Sifs sif1, sif2;
  std::array<float, 2> sw{}, ff{};
  float rp = 0;
  float z = 0, zbn = 0, zbr = 0, ztn = 0, ztr = 0, z_1 = 0, area = 0, areaso = 0, phi = 0, hp = 0;
  float pfacl = 0, fi = 0, pfact = 0;
  i32 ipop = 0;
  std::array<double, 3> g1{}, g2{};
  std::array<float, 3> ui1{}, ui2{};
  float wjsf = 1;
  ADJACENT_PIPE_T prev, next;
  MITRE_DATA_T m;
};

// BRANCH_RECORD_T: directory entry, tee words and end markers of the branch head, results address.
struct BRANCH_RECORD_T {
  i32 ibr = 0, numpp = 0;
  sv1::Label jnt1, jnt2;
  std::array<double, 3> gi{}, ge{};
  i32 iofbr = 0, iclass = 0;
  std::array<i32, 2> itno{}, kmark{};
  i32 iadst = 0;
};

// TPIECE_RECORD_T: the 13-word tee record plus the reduced run thickness at the junction.
struct TPIECE_RECORD_T {
  sv1::TeeRecord rec;   // main(2), branch, dc_r(3), od_r, thick_r, dc_b(3), od_b, thick_b
  float rthick_r = 0;
  float od_r() const { return rec.od_m; }
  float thick_r() const { return rec.thik_m; }
  float od_b() const { return rec.od_b; }
  float thick_b() const { return rec.thik_b; }
};

struct NOTE_FLAGS_T {
  bool note1 = false, note12 = false, en13480_dim_req = false;
};

}  // namespace B31_TYPES
