// Class 1 phase 3: load-set pairs, the range equations 10 to 13, the range loop over every point,
// the range listing and the range parts of the results section.
#include "asme1/range.hpp"

#include <algorithm>
#include <cmath>

#include "asme1/dumps.hpp"
#include "asme1/dynamics.hpp"
#include "asme1/element.hpp"
#include "asme1/fatigue.hpp"
#include "asme1/frame.hpp"
#include "asme1/helpers.hpp"
#include "rt/format.hpp"
#include "rt/units.hpp"
#include "talv/design_codes.hpp"

namespace CLS2A {

using namespace BPV_MODULE;
using talv::PieceKind;

namespace {

constexpr float kPi = 3.14159274f;

void lines(const std::vector<std::string>& l) {
  for (const auto& s : l) OUT(s);
}
void fmtv(const std::string& f, const std::vector<rt::Item>& items) { lines(rt::format(f, items)); }

std::size_t at(i32 k) { return static_cast<std::size_t>(k - 1); }

bool same_key(const rt::Array<i32, 3>& L, i32 a, i32 b) {
  return L(1, 1, a) == L(1, 1, b) && L(2, 2, a) == L(2, 2, b) && L(2, 3, a) == L(2, 3, b) && L(2, 4, a) == L(2, 4, b);
}
bool null_set(const rt::Array<i32, 3>& L, i32 s) { return L(2, 2, s) == 0 && L(2, 3, s) == 0 && L(2, 4, s) == 0; }

// The load cases of the pair in slot LD (SETSET).
struct PairCases {
  i32 ISET = 0, JSET = 0;
  i32 LCI = 0, LPI = 0, LTI = 0, LMI = 0, LCJ = 0, LPJ = 0, LTJ = 0, LMJ = 0;
};
PairCases SETSET(i32 LD, const rt::Array<i32, 2>& LIST, const rt::Array<i32, 3>& LDSET) {
  PairCases p;
  p.ISET = LIST(1, LD);
  p.JSET = LIST(2, LD);
  if (p.ISET == 0 && p.JSET == 0) return p;
  const auto one = [&](i32 s, i32& LC, i32& LP, i32& LT, i32& LM) {
    if (s < 1) return;
    const i32 m = LDSET(2, 2, s), t = LDSET(2, 3, s), d = LDSET(2, 4, s);
    LM = m;
    if (m == 0 && t == 0 && d == 0) return;
    LT = t;
    LC = d;
    LP = t != 0 ? t : m != 0 ? m : 1;
  };
  one(p.ISET, p.LCI, p.LPI, p.LTI, p.LMI);
  one(p.JSET, p.LCJ, p.LPJ, p.LTJ, p.LMJ);
  return p;
}

// Pressure and thermal ranges of a pair at a point (RANGET).
struct PairRanges {
  float P = 0, PK = 0, PMAX = 0, SYRAT = 0, THSTR1 = 0, THSTR2 = 0, THSTR3 = 0;
};
PairRanges RANGET(const PairCases& c, const CaseArrays& A, const std::vector<float>& F1AB,
                  const std::vector<LOADCASE_DATA_T>& LCD, i32 INP, i32 NUMPP, int IEND) {
  struct Side {
    float pr = 0, f1 = 0, a1 = 0, a2 = 0, d1 = 0, d2 = 0, syt = 0;
  };
  const auto side = [&](i32 LP, i32 LT) {
    Side s;
    if (IN_JOB(LP)) {
      s.pr = LCD[at(LP)].p;
      s.f1 = LP <= static_cast<i32>(F1AB.size()) ? F1AB[at(LP)] : 0.0f;
    }
    s.syt = DC0002.sy;
    if (IN_JOB(LT) && LT <= static_cast<i32>(A.adt1.size())) {
      s.a1 = A.adt1[at(LT)];
      s.a2 = A.adt2[at(LT)];
      s.d1 = A.sd1[at(LT)];
      s.d2 = A.sd2[at(LT)];
      s.syt = A.sythm[at(LT)];
    }
    return s;
  };
  const Side I = side(c.LPI, c.LTI), J = side(c.LPJ, c.LTJ);
  PairRanges r;
  r.PK = std::fabs(I.pr * I.f1 - J.pr * J.f1);
  r.P = std::fabs(I.pr - J.pr);
  r.PMAX = std::max(std::fabs(I.pr), std::fabs(J.pr));
  r.SYRAT = std::min(I.syt, J.syt);
  const float ECOLD = DC0002.ecold, FMU = OV.fmu;
  r.THSTR2 = TIJRNG(I.a1, J.a1) * ECOLD * 0.5f / (1.0f - FMU);
  r.THSTR3 = TIJRNG(I.a2, J.a2) * ECOLD / (1.0f - FMU);
  if (IEND == 2 && INP == NUMPP) r.THSTR1 = TIJRNG(I.d2, J.d2);
  else if (IEND == 1 && INP == 1) r.THSTR1 = TIJRNG(I.d1, J.d1);
  return r;
}

// Q = max(|S + D|^2, |S - D|^2, 4 |D|^2).
float ADDQK(const std::array<float, 3>& S, const std::array<float, 3>& D) {
  float a = 0, b = 0, d = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    a += (S[k] + D[k]) * (S[k] + D[k]);
    b += (S[k] - D[k]) * (S[k] - D[k]);
    d += 4 * D[k] * D[k];
  }
  return std::max({a, b, d});
}

std::array<float, 3> minus(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
std::array<float, 3> plus(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

}  // namespace

// Range of a static moment pair with the dynamic amplitudes of both sets (COMM7 and COMM7T).
float MOMENT_RANGE(const std::array<float, 3>& SI, const std::array<float, 3>& SJ, const std::array<float, 3>& DI,
                   const std::array<float, 3>& DJ) {
  const std::array<float, 3> dS = minus(SI, SJ);
  if (OV.istat == 3) return std::sqrt(std::max(ADDQK(dS, DI), ADDQK(dS, DJ)));
  float q = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const float D = std::max(DI[k], DJ[k]);
    const float t = std::max(std::fabs(dS[k]), D) + D;
    q += t * t;
  }
  return std::sqrt(q);
}

i32 PAIR_SLOTS(i32 nldsts, i32 nzero) { return nldsts * (nldsts - 1) / 2 - nzero * (nzero - 1) / 2; }

void SETLST(const rt::Array<i32, 3>& LDSET, rt::Array<i32, 2>& LIST) {
  const i32 n = static_cast<i32>(LDSET.extent(2)), ncmn = static_cast<i32>(LIST.extent(1));
  const auto duplicate = [&](i32 s, i32 except) {
    for (i32 k = 1; k < s; ++k)
      if (k != except && same_key(LDSET, k, s)) return true;
    return false;
  };
  i32 np = 0;
  for (i32 i = 1; i <= n - 1; ++i) {
    if (duplicate(i, 0)) continue;
    for (i32 j = i + 1; j <= n; ++j) {
      if (duplicate(j, i) || (null_set(LDSET, i) && null_set(LDSET, j))) continue;
      if (np >= ncmn) return;
      ++np;
      LIST(1, np) = i;
      LIST(2, np) = j;
    }
  }
}

float SM_RANGE(const std::vector<LOADCASE_DATA_T>& LCD, const rt::Array<i32, 3>& LDSET, i32 ISET, i32 JSET) {
  if (DC0002.sm != 0) return DC0002.sm;
  const auto of = [&](i32 s) {
    float sm = 0;
    if (s < 1) return sm;
    for (int k = 2; k <= 4; ++k) {
      i32 L = LDSET(2, k, s);
      if (L <= 0) continue;
      if (k == 4) L = 1;
      if (L > static_cast<i32>(LCD.size())) continue;
      const float a = LCD[at(L)].astrs;
      sm = sm > 0 ? std::min(sm, a) : a;
    }
    return sm;
  };
  const float SMI = of(ISET), SMJ = of(JSET);
  const auto has_td = [&](i32 s) { return s >= 1 && (LDSET(2, 3, s) != 0 || LDSET(2, 4, s) != 0); };
  const auto has_m = [&](i32 s) { return s >= 1 && LDSET(2, 2, s) != 0; };
  if (!has_td(ISET) && !has_td(JSET))
    return has_m(ISET) && has_m(JSET) ? (SMI + SMJ) * 0.5f : std::max(SMI, SMJ);
  if (SMI > 0 && SMJ > 0) return std::min(SMI, SMJ);
  return SMI > 0 ? SMI : SMJ;
}

float TIJRNG(float TI, float TJ) { return std::max({std::fabs(TI - TJ), std::fabs(TI), std::fabs(TJ)}); }

// ---------------------------------------------------------------------------------------------
// Section writers.

void ADCAL3() { SEC_IPOS = SEC.iadr3[1] + SEC.leng3[1] + SEC.leng3[2]; }

void PUT13() {
  SEC_NOF = SEC_IPOS;
  SEC_IPOS += SEC.R;
}

void PUT14(const MAX_BRANCH_STRESS_NB3653_T& MAXBS) {
  PUT(static_cast<long long>(SEC_NOF) + SEC.range_maxima(), &MAXBS, sv1::Asme3Section::kRangeMaximaWords,
      "THE BRANCH RANGE MAXIMA");
}

void PUT02(const MAX_BRANCH_STRESS_NB3653_T& MAXS) {
  PUT(static_cast<long long>(SEC.iadr3[2]) + SEC.range_maxima(), &MAXS, sv1::Asme3Section::kRangeMaximaWords,
      "THE SYSTEM RANGE MAXIMA");
}

void PUT22(const rt::Array<i32, 2>& LIST2, const std::vector<STRESS_NB3653_T>& STRS, float USGTOT, int IEND) {
  // One record per pair slot: the pair list, then the slots' stresses.
  const long long n = static_cast<long long>(STRS.size());
  static_assert(sizeof(STRESS_NB3653_T) == sv1::Asme3Section::kRangeSlotWords * sizeof(float));
  REFUSE_NOT_FINITE_RESULTS(&USGTOT, 1, 0);
  for (long long k = 1; k <= n; ++k)
    REFUSE_NOT_FINITE_RESULTS(reinterpret_cast<const float*>(&STRS[static_cast<std::size_t>(k - 1)]),
                              sv1::Asme3Section::kRangeSlotWords, static_cast<std::int32_t>(k));
  PUT(static_cast<long long>(SEC_IPOS) + sv1::Asme3Section::usage_word(IEND), &USGTOT, 1, "A PIECE RECORD");
  if (n > 0) {
    PUT(static_cast<long long>(SEC_IPOS) + SEC.range_part(IEND), &LIST2(1, 1), 2 * n, "A PIECE RECORD");
    PUT(static_cast<long long>(SEC_IPOS) + SEC.range_stresses(IEND), STRS.data(),
        sv1::Asme3Section::kRangeSlotWords * n, "A PIECE RECORD");
  }
  if (EL.bend() || IEND == 2) SEC_IPOS += SEC.L;
}

// ---------------------------------------------------------------------------------------------
// The range equations of one pair.

// Eq. (10), NB-3653.1: Sn = C1 Po Do / (2 t) + C2 Do Mi / (2 I) + C3 Eab |aa Ta - ab Tb|.
// Eq. (11), NB-3653.2: Sp = K1 C1 Po Do / (2 t) + K2 C2 Do Mi / (2 I) + K3 E a |dT1| / (2 (1 - v))
//                           + K3 C3 Eab |aa Ta - ab Tb| + E a |dT2| / (1 - v).
// Beyond 3 Sm, NB-3653.6: Eq. (12) Se = C2 Do Mi* / (2 I) of the thermal expansion moments, and
// Eq. (13) C1 Po Do / (2 t) + C2 Do Mi / (2 I) + C3' Eab |aa Ta - ab Tb|.
void STRAIGHT_RANGES(const STRESS_INDEX_T& X, float Z, float F, float SM, const RangeTerms& t, STRESS_NB3653_T& s) {
  const float C1 = X.c1, K1 = X.k1, C2 = X.c2[0], K2 = X.k2[0], C3 = X.c3, C3P = X.c3p, K3 = X.k3;
  s.sn = C2 * t.cmom / Z + C3 * t.thstr1 + C1 * t.P * F;
  s.sp = K2 * C2 * t.cmom / Z + K3 * t.thstr2 + C1 * K1 * t.PK * F + C3 * K3 * t.thstr1 + t.thstr3;
  s.sn_i = C2 * t.xmom / Z + C1 * t.P * F;
  if (3 * SM > s.sn) return;
  s.se = C2 * t.thmr / Z;
  s.sq = C2 * t.plmom / Z + C3P * t.thstr1 + C1 * t.P * F;
}

// The same equations at a branch connection: the moments of run and branch, each with its own
// C2, K2 and section modulus.
void TEE_RANGES(const STRESS_INDEX_T& X, float Zr, float Zb, float FACT, i32 IDX, float SM, const TeeRangeTerms& t,
                STRESS_NB3653_T& s) {
  const float C1 = X.c1, K1 = X.k1, C3 = X.c3, C3P = X.c3p, K3 = X.k3;
  const float C2r = X.c2[0], K2r = X.k2[0], C2b = X.c2[1], K2b = X.k2[1];
  s.sn = 0.5f * C1 * t.P * FACT + C2r * t.cmomr / Zr + C2b * t.cmomb / Zb + C3 * t.thstr1;
  float C2RK2R = K2r * C2r;
  if (IDX == 16 && C2RK2R < 2.65f) C2RK2R = 2.65f;
  s.sp = K3 * t.thstr2 + 0.5f * C1 * K1 * t.PK * FACT + C3 * K3 * t.thstr1 + C2RK2R * t.cmomr / Zr +
         K2b * C2b * t.cmomb / Zb + t.thstr3;
  s.mr = t.cmomr;
  s.mb = t.cmomb;
  s.sn_i = 0.5f * C1 * t.P * FACT + C2r * t.xmomr / Zr + C2b * t.xmomb / Zb;
  if (3 * SM > s.sn) return;
  s.se = C2r * t.thmrr / Zr + C2b * t.thmrb / Zb;
  s.sq = 0.5f * C1 * t.P * FACT + C2r * t.pcmr / Zr + C2b * t.pcmb / Zb + C3P * t.thstr1;
}

namespace {

// What the loop keeps for the whole phase.
struct Loop {
  Class1Data* d = nullptr;
  Phase3Work w;
  std::vector<STRESS_NB3653_T> strs, strsb, ratios;
  rt::Array<i32, 2> list2b;
  std::vector<i32> iwhatb;
  CaseArrays cases;
  std::vector<float> f1ab, f12;
  TeeData tee;
  MAX_BRANCH_STRESS_NB3653_T maxs, maxbs;
  i32 ncmn = 0;
  bool undefined = false;  // the current point has no defined section
};

// Point record IPT of piece INP: stress indices and the per-case pressure factors.
i32 GETIX7(i32 INP, i32 IPT, std::vector<float>& F1AB) {
  i32 IDX = 0;
  GETIX6(INP, IPT, IDX);
  const auto& lk = DC0002.lookpc[at(INP)];
  F1AB.assign(static_cast<std::size_t>(OV.nrhv), 0.0f);
  PC1_GET(lk[0] + static_cast<long long>(IPT - 1) * POINT_WORDS() + 14, F1AB.data(), OV.nrhv, "A POINT RECORD");
  return IDX;
}

void warn_undefined(const char* what) {
  OUT("          ***** WARNING - BRANCH " + std::to_string(BRAN.ibr) + " POINT " + std::to_string(EL.ipp) + ": " +
      what + " IS ZERO - RANGES NOT DEFINED *****");
  ++PAR.line;
}

bool ratchet_due(float sn, float SM) { return sn >= 3 * SM || (!Y1980 && DESIGN_CODES::CODEYR() >= 2004); }

// Moments of the cases of one set at the point: M as given by `moment`.
template <class Moment>
void set_moments(Moment moment, i32 m, i32 t, std::array<float, 3>& S, std::array<float, 3>& X, std::array<float, 3>& T) {
  X = moment(m);
  T = moment(t);
  S = plus(X, T);
}

// CALC7S and CALC7B: one straight-type end or one bend position. `moment` gives M(L), `dyn` the
// dynamic amplitude of a dynamic case, IENDG the end indicator of the gross discontinuity term.
template <class Moment, class Dyn>
void CALC7(Loop& L, std::vector<STRESS_NB3653_T>& STRS, Moment moment, Dyn dyn, int IENDG, float THETA, float Z,
           float F) {
  Class1Data& d = *L.d;
  const bool stressed = !EL.stiff();
  const bool bend = EL.bend();
  for (i32 LD = 1; LD <= L.ncmn; ++LD) {
    const PairCases c = SETSET(LD, L.w.LIST, d.LDSET);
    if (c.ISET == 0 && c.JSET == 0) continue;
    const float SM = SM_RANGE(d.LCDATA, d.LDSET, c.ISET, c.JSET);
    std::array<float, 3> SI, XI, TI, SJ, XJ, TJ;
    set_moments(moment, c.LMI, c.LTI, SI, XI, TI);
    set_moments(moment, c.LMJ, c.LTJ, SJ, XJ, TJ);
    const std::array<float, 3> DI = c.LCI > 0 ? dyn(c.LCI) : std::array<float, 3>{};
    const std::array<float, 3> DJ = c.LCJ > 0 ? dyn(c.LCJ) : std::array<float, 3>{};
    RangeTerms t;
    t.cmom = MOMENT_RANGE(SI, SJ, DI, DJ);
    t.xmom = MOMENT_RANGE(XI, XJ, DI, DJ);
    t.thmr = SQRSS(minus(TI, TJ));
    const PairRanges r = RANGET(c, L.cases, L.f1ab, d.LCDATA, EL.inp, BRAN.numpp, IENDG);
    STRESS_NB3653_T& s = STRS[at(LD)];
    s.mr = t.cmom;
    s.mb = 0;
    if (bend) s.theta = THETA * 57.2957764f;
    if (!stressed || L.undefined) continue;
    t.P = r.P;
    t.PK = r.PK;
    t.thstr1 = r.THSTR1;
    t.thstr2 = r.THSTR2;
    t.thstr3 = r.THSTR3;
    // Eq. 13 moments of the design condition, only needed beyond 3 Sm.
    const std::array<float, 3> SMOM = PAR.icased != 0 ? moment(PAR.icased) : std::array<float, 3>{};
    const std::array<float, 3> DMOM = PAR.lceq9 != 0 ? dyn(PAR.lceq9) : std::array<float, 3>{};
    t.plmom = COMMOM(SMOM, DMOM);
    STRAIGHT_RANGES(STRIDX, Z, F, SM, t, s);
    if (ratchet_due(s.sn, SM)) s.ratchet = RATCHT(r.SYRAT, r.PMAX, EL.pfact, OV.fmu, DC0002.imat, r.THSTR2);
  }
}

void CALC7S(Loop& L, int IEND) {
  float Z = 0, F = 0;
  if (EL.kind() == PieceKind::Straight) {
    float OD = 0, T = 0, PF = 0;
    TRANSP(OD, T, PF, IEND);
    const float di = OD - 2 * T;
    const float FI = kPi * (OD * OD * OD * OD - di * di * di * di) / 64.0f;
    Z = OD > 0 ? 2 * FI / OD : 0.0f;
    F = PF;
  } else if (EL.kind() == PieceKind::Reducer) {
    Z = EL.z;
    F = EL.pfact;
  }
  L.undefined = !EL.stiff() && (EL.undefined || !(Z > 0));
  if (L.undefined) warn_undefined("THE SECTION MODULUS");
  const i32 ipd = OV.istat == 3 ? IEND : (IEND == 1 ? 1 : 1 << 20);
  const auto moment = [&](i32 LC) { return END_MOMENT(L.f12, L.d->LCDATA, LC, IEND); };
  const auto dyn = [&](i32 LC) { return DYN_MOMENT(LC, ipd, {}, L.d->KASDYN); };
  CALC7(L, L.strs, moment, dyn, IEND, 0.0f, Z, F);
}

void CALC7B(Loop& L, i32 IPT, float THETA, const BEND_ANGLE_T& B) {
  const float decay = std::sqrt(std::max(0.0f, EL.thikp * EL.odp));
  const int IENDG = EL.r * THETA < decay && THETA < EL.phi / 2 ? 1 : (EL.phi - THETA) * EL.r < decay && THETA > EL.phi / 2 ? 2 : 0;
  const auto moment = [&](i32 LC) { return BEND_MOMENT(L.f12, L.d->LCDATA, L.d->DCWTN, LC, THETA, B); };
  const auto dyn = [&](i32 LC) { return DYN_MOMENT(LC, IPT, B.gth, L.d->KASDYN); };
  CALC7(L, L.strsb, moment, dyn, IENDG, THETA, EL.z, EL.pfact);
}

void CALC7T(Loop& L, int IEND, i32 IDX) {
  Class1Data& d = *L.d;
  const TeeData& T = L.tee;
  const TeeAxes ax = TEE_AXES(T);
  L.undefined = !(ax.ok && T.zr > 0 && T.zb > 0 && T.rec.thik_m > 0 && T.rec.thik_b > 0);
  if (L.undefined) warn_undefined("THE TEE SECTION OR DIRECTION");
  float FACT = T.rec.thik_m > 0 ? T.rec.od_m / T.rec.thik_m : 0.0f;
  if (Y1980 && T.rec.thik_b > 0) FACT = std::max(FACT, T.rec.od_b / T.rec.thik_b);
  const auto tdmom = [&](i32 LC, int leg) {
    std::array<float, 3> m{};
    if (LC <= 0 || OV.isdy != 2) return m;
    const i32 pos = DYNCAS(LC, d.KASDYN);
    if (pos > 0 && pos <= static_cast<i32>(T.tdmom.extent(2)))
      for (int k = 1; k <= 3; ++k) m[at(k)] = T.tdmom(k, leg, pos);
    return m;
  };
  struct Legs {
    std::array<float, 3> r1{}, r2{}, b{};
  };
  const auto legs = [&](i32 LC) { return Legs{ax.rotate(TEE_LEG(T, 1, LC)), ax.rotate(TEE_LEG(T, 2, LC)), TEE_LEG(T, 3, LC)}; };
  const std::array<float, 3> zero{};
  for (i32 LD = 1; LD <= L.ncmn; ++LD) {
    const PairCases c = SETSET(LD, L.w.LIST, d.LDSET);
    if (c.ISET == 0 && c.JSET == 0) continue;
    const float SM = SM_RANGE(d.LCDATA, d.LDSET, c.ISET, c.JSET);
    const Legs mi = legs(c.LMI), ti = legs(c.LTI), mj = legs(c.LMJ), tj = legs(c.LTJ);
    const std::array<float, 3> dbi = tdmom(c.LCI, 1), dri = tdmom(c.LCI, 2), dbj = tdmom(c.LCJ, 1), drj = tdmom(c.LCJ, 2);
    TeeRangeTerms t;
    t.cmomb = MOMENT_RANGE(plus(mi.b, ti.b), plus(mj.b, tj.b), dbi, dbj);
    t.xmomb = MOMENT_RANGE(mi.b, mj.b, dbi, dbj);
    t.cmomr = RUNM10(plus(mi.r1, ti.r1), plus(mi.r2, ti.r2), dri, plus(mj.r1, tj.r1), plus(mj.r2, tj.r2), drj);
    t.xmomr = RUNM10(mi.r1, mi.r2, dri, mj.r1, mj.r2, drj);
    t.thmrr = RUNM10(ti.r1, ti.r2, zero, tj.r1, tj.r2, zero);
    t.thmrb = SQRSS(minus(ti.b, tj.b));
    const PairRanges r = RANGET(c, L.cases, L.f1ab, d.LCDATA, EL.inp, BRAN.numpp, IEND);
    STRESS_NB3653_T& s = L.strs[at(LD)];
    s.mr = t.cmomr;
    s.mb = t.cmomb;
    if (L.undefined) continue;
    t.P = r.P;
    t.PK = r.PK;
    t.thstr1 = r.THSTR1;
    t.thstr2 = r.THSTR2;
    t.thstr3 = r.THSTR3;
    const Legs pc = PAR.icased != 0 ? legs(PAR.icased) : Legs{};
    t.pcmb = COMMOM(pc.b, tdmom(PAR.lceq9, 1));
    t.pcmr = RUNM09(pc.r1, pc.r2, tdmom(PAR.lceq9, 2));
    TEE_RANGES(STRIDX, T.zr, T.zb, FACT, IDX, SM, t, s);
    if (ratchet_due(s.sn, SM)) s.ratchet = RATCHT(r.SYRAT, r.PMAX, EL.pfact, OV.fmu, DC0002.imat, r.THSTR2);
  }
}

// A point whose section is not defined: its stresses are stored as not defined, no usage.
void mark_undefined(Loop& L, std::vector<STRESS_NB3653_T>& STRS, rt::Array<i32, 2>& LIST2, float& USGTOT) {
  for (i32 k = 1; k <= L.ncmn; ++k) {
    LIST2(1, k) = L.w.LIST(1, k);
    LIST2(2, k) = L.w.LIST(2, k);
    if (LIST2(1, k) == 0 && LIST2(2, k) == 0) continue;
    STRESS_NB3653_T& s = STRS[at(k)];
    s.sn = s.sp = s.salt = s.sn_i = s.se = s.sq = s.ratchet = s.ke = kNotDefined;
  }
  USGTOT = kNotDefined;
}

// ---------------------------------------------------------------------------------------------
// Listing.

const char* moment_force() { return OV.iuno == 1 ? "lb" : OV.iuno == 2 ? " N" : "kg"; }
const char* moment_length() { return OV.iuno == 1 ? "ft" : "m "; }

i32 point_number(int IEND) { return IEND == 2 || EL.bend() ? EL.ipp : EL.ipp - 1; }

void OUTOPT(Loop& L, const std::vector<STRESS_NB3653_T>& STRS, const rt::Array<i32, 2>& LIST2, std::vector<i32>& IWHAT) {
  auto& used = L.w.IUSED;
  std::fill(used.begin(), used.end(), 0);
  const bool by_moment = EL.stiff();
  const auto mark = [&](i32 S) {
    if (S < 1 || S > static_cast<i32>(used.size()) || used[at(S)]) return false;
    used[at(S)] = 1;
    return true;
  };
  for (i32 LD0 = 1; LD0 <= L.ncmn; ++LD0) {
    const i32 S = LIST2(1, LD0);
    if (!mark(S)) continue;
    float best = 0;
    i32 found = 0;
    for (i32 LD = 1; LD <= L.ncmn; ++LD) {
      if (LIST2(1, LD) != S) continue;
      const float v = by_moment ? STRS[at(LD)].mr : STRS[at(LD)].sn;
      if (v > best) {
        best = v;
        found = LD;
      }
    }
    if (found && IWHAT[at(found)] == 0) IWHAT[at(found)] = 2;
  }
  if (std::any_of(IWHAT.begin(), IWHAT.end(), [](i32 c) { return c != 0; })) return;
  std::fill(used.begin(), used.end(), 0);
  for (i32 LD0 = 1; LD0 <= L.ncmn; ++LD0) {
    const i32 S = LIST2(1, LD0);
    if (mark(S)) IWHAT[at(LD0)] = 3;
  }
}

}  // namespace

void TITL7() {
  PGHEAD();
  const char* mf = moment_force();
  const char* ml = moment_length();
  const char* su = BPV_FACTR::STRESS_COLUMN_UNIT(OV.iuno);
  fmtv(std::string("(/T9,'M O M E N T S   A N D   S T R E S S E S   A T   S I G N I F I C A N T   P O I N T S   "
                   "(A.S.M.E.III CLASS 1 (NB-3653))'/T9,119('*')/T22,'C O N S I D E R A T I O N   O  F   L E V E L   "
                   "A(B)   S E R V I C E   C O N D I T I O N S'/T4,'BRANCH   S E C T I O N   LOAD SET COMBINATION',T54,"
                   "'MOMENTS',T80,'S T R E S S E S',T116,'THERMAL   Ke'/T4,'NO. PT.  TYPE   POSITION',T31,'PAIR',T42,"
                   "'PAIR',T52,'RUN    BRANCH',T71,'Sn',T81,'Sp',T89,'S.alt',T102,'Se',T110,'") +
           (Y1980 ? "EQ.10" : "Eq.13") +
           "',T116,'RATCHET'/T50,'(',A2,A2,')   (',A2,A2,')   ',A8,2X,A8,2X,A8,2X,A8,2X,A8)",
       {mf, ml, mf, ml, su, su, su, su, su});
  PAR.line += Y1980 ? 6 : 8;
}

namespace {

void OUT7(Loop& L, std::vector<STRESS_NB3653_T>& STRS, const rt::Array<i32, 2>& LIST2, std::vector<i32>& IWHAT, int IEND,
          i32 IDX, float USGTOT) {
  Class1Data& d = *L.d;
  const i32 LPP = point_number(IEND);
  const std::string type = PIECE_TYPE_NAME(EL.ippty);
  const std::string end = IEND == 1 ? "INITIAL " : "FINAL   ";
  const bool code2004 = !Y1980 && DESIGN_CODES::CODEYR() >= 2004;
  const float CONS = BPV_FACTR::CONS, CONM = BPV_FACTR::CONM;
  bool rtcht = code2004;
  if (!rtcht)
    for (i32 LD = 1; LD <= L.ncmn; ++LD) {
      const i32 I = LIST2(1, LD), J = LIST2(2, LD);
      if (I == 0 && J == 0) continue;
      if (STRS[at(LD)].sn > 3 * SM_RANGE(d.LCDATA, d.LDSET, I, J)) rtcht = true;
    }
  bool f12 = false, f13 = false, fr = false;
  int rows = 0;
  bool warned = false;
  for (i32 LD = 1; LD <= L.ncmn; ++LD) {
    const i32 I = LIST2(1, LD), J = LIST2(2, LD);
    if (I == 0 && J == 0) continue;
    STRESS_NB3653_T& s = STRS[at(LD)];
    const float sn = s.sn * CONS, sp = s.sp * CONS, salt = s.salt * CONS, se = s.se * CONS, sq = s.sq * CONS;
    const float mr = s.mr / CONM, mb = s.mb / CONM;
    const float SM3 = 3 * SM_RANGE(d.LCDATA, d.LDSET, I, J) * CONS;
    if (!(SM3 > 0)) {
      // No allowable for the pair: nothing is judged, the ratios are not defined.
      if (!warned) warn_undefined("THE DESIGN STRESS INTENSITY");
      warned = true;
      s.sn_r = s.se_r = s.sq_r = kNotDefined;
      continue;
    }
    if (se > SM3 || sq > SM3) IWHAT[at(LD)] = 3;
    if (s.ratchet > 1.0f && rtcht) IWHAT[at(LD)] = 3;
    if (IWHAT[at(LD)] == 0) continue;
    ++rows;
    ++PAR.line;
    if (PAR.line >= 59) {
      TITL7();
      ++PAR.line;
    }
    std::string c_sn = " ", c_se = " ", c_sq = " ", c_r = code2004 ? " OK " : "    ";
    if (sn > SM3) c_sn = "*";
    s.sn_r = sn / SM3;
    s.se_r = se / SM3;
    s.sq_r = sq / SM3;
    if (se > SM3) {
      c_se = "*";
      f12 = true;
    }
    if (sq > SM3) {
      c_sq = "*";
      f13 = true;
    }
    if (s.ratchet > 1.0f && rtcht) {
      c_r = "FAIL";
      fr = true;
    }
    std::string f;
    std::vector<rt::Item> it;
    const bool bend = EL.kind() == PieceKind::Bend;
    if (rows == 1) {
      if (bend && IDX < 0) {
        f = "(I5,I4,1X,A4,I5,F6.0,2X";
        it = {EL.is, LPP, type.substr(0, 4), -IDX, s.theta};
      } else if (bend) {
        f = "(I5,I4,1X,A4,1X,A4,F6.0,2X";
        it = {EL.is, LPP, type.substr(0, 4), CAPTION(IDX).substr(4, 4), s.theta};
      } else if (IDX < 0) {
        f = "(I5,I4,1X,A8,I6,3X";
        it = {EL.is, LPP, type, -IDX};
      } else {
        f = "(I5,I4,1X,A8,1X,A8";
        it = {EL.is, LPP, type, IDX == 1 ? end : CAPTION(IDX)};
      }
    } else if (bend) {
      f = "(20X,F5.0,2X";
      it = {s.theta};
    } else {
      f = "(27X";
    }
    f += ",2I4,4X,2I3,2X,3F9.0,A1,2F10.0,F9.0,A1,F9.0,A1,2X,A4,F6.2)";
    const std::vector<rt::Item> tail = {I,  J,   d.LDSET(1, 1, I), d.LDSET(1, 1, J), mr,  mb,  sn, c_sn,
                                        sp, salt, se,              c_se,             sq,  c_sq, c_r, s.ke};
    it.insert(it.end(), tail.begin(), tail.end());
    fmtv(f, it);
  }
  if (f12 || f13 || fr) {
    if (f12 || f13) {
      OUT(std::string(86, ' ') + "** CONDITIONS OF NB-3653.6 VIOLATED ***");
      ++PAR.line;
    }
    if (fr) {
      OUT(std::string(86, ' ') + "** CONDITIONS OF NB-3653.7 VIOLATED ***");
      ++PAR.line;
    }
    return;
  }
  if (USGTOT == kNotDefined) {
    OUT(std::string(86, ' ') + "   CUMULATIVE USAGE FACTOR NOT DEFINED");
  } else {
    const char* m = USGTOT > 1.0f ? "*" : " ";
    fmtv("(86X,2A1,' CUMULATIVE USAGE FACTOR',F7.3,2X,3A1)", {m, m, USGTOT, m, m, m});
  }
  ++PAR.line;
}

void MX7T10(Loop& L, const std::vector<STRESS_NB3653_T>& STRS, const rt::Array<i32, 2>& LIST2, int IEND) {
  const i32 LPP = point_number(IEND);
  auto& B = L.maxbs;
  auto& S = L.maxs;
  for (i32 I = 1; I <= L.ncmn; ++I) {
    if (LIST2(1, I) == 0 && LIST2(2, I) == 0) continue;
    const STRESS_NB3653_T& s = STRS[at(I)];
    const float key[4] = {s.sn_r, s.sp, s.se_r, s.sq_r};
    const float val[4] = {s.sn, s.sp, s.se, s.sq};
    for (std::size_t k = 0; k < 4; ++k) {
      if (key[k] == kNotDefined) continue;
      const float held = k == 1 ? B.s[1] : B.ratio[k];
      if (!(key[k] > held)) continue;
      B.s[k] = val[k];
      B.i[k] = LIST2(1, I);
      B.j[k] = LIST2(2, I);
      B.lpp[k] = LPP;
      B.ibno[k] = std::abs(BRAN.ibr);
      B.ratio[k] = k == 1 ? 0.0f : key[k];
      const bool take = k == 1 ? S.s[1] < B.s[1] : S.ratio[k] < B.ratio[k];
      if (take) {
        S.s[k] = B.s[k];
        S.i[k] = B.i[k];
        S.j[k] = B.j[k];
        S.lpp[k] = B.lpp[k];
        S.ibno[k] = B.ibno[k];
        S.ratio[k] = B.ratio[k];
      }
    }
  }
}

// The summary's maxima from every pair of one evaluated point (a piece end or a bend position),
// listed or not: each equation's maximum is its largest over all points and positions.
void point_maxima(Loop& L, const std::vector<STRESS_NB3653_T>& STRS, const rt::Array<i32, 2>& LIST2, int IEND) {
  L.ratios = STRS;
  for (i32 LD = 1; LD <= L.ncmn; ++LD) {
    const i32 I = LIST2(1, LD), J = LIST2(2, LD);
    if (I == 0 && J == 0) continue;
    STRESS_NB3653_T& s = L.ratios[at(LD)];
    const float SM3 = 3 * SM_RANGE(L.d->LCDATA, L.d->LDSET, I, J);
    if (!(SM3 > 0)) {
      s.sn_r = s.se_r = s.sq_r = kNotDefined;
      continue;
    }
    s.sn_r = s.sn / SM3;
    s.se_r = s.se / SM3;
    s.sq_r = s.sq / SM3;
  }
  MX7T10(L, L.ratios, LIST2, IEND);
}

// The largest primary plus secondary range (Sn) of the pairs of a point.
float largest_sn(const std::vector<STRESS_NB3653_T>& STRS) {
  float m = 0;
  for (const STRESS_NB3653_T& s : STRS)
    if (s.sn != kNotDefined) m = std::max(m, s.sn);
  return m;
}

void OUTMX7(const MAX_BRANCH_STRESS_NB3653_T& M) {
  if (PAR.line > 40) PGHEAD();
  fmtv(Y1980 ? "(//40X,'SUMMARY OF MAXIMUM STRESS RANGES'/40X,32('*')//21X,"
               "'(THE RANGES FOR EQUATIONS 7,9 & 10 CORRESPOND TO MAXIMUM STRESS RATIOS)'/)"
             : "(//40X,'SUMMARY OF MAXIMUM STRESS RANGES'/40X,32('*')//21X,"
               "'(THE RANGES FOR EQUATIONS 10,12 & 13 CORRESPOND TO MAXIMUM STRESS RATIOS)'/)",
       {});
  const char* unit = OV.iuno == 1 ? "lb/sqin " : OV.iuno == 2 ? " kPa    " : " kg/mm2 ";
  for (std::size_t k = 0; k < 4; ++k) {
    const i32 eq = static_cast<i32>(k) + (Y1980 ? 7 : 10);
    // An equation no pair of any point gave a range for (Eqs. 12 and 13 are taken only where Sn
    // passes 3 Sm) says so, rather than a range of 0 between sets 0 and 0 at point 0.
    if (M.i[k] == 0 && M.j[k] == 0)
      fmtv("(10X,'EQUATION',I3,':',' NO RANGE AT ANY POINT')", {eq});
    else
      fmtv("(10X,'EQUATION',I3,':',F10.0,1X,A8,' BETWEEN SETS:',I4,' AND',I4,' AT POINT:',I3,'   BRANCH:',I3)",
           {eq, M.s[k] * BPV_FACTR::CONS, unit, M.i[k], M.j[k], M.lpp[k], M.ibno[k]});
  }
}

// The usage, listing, maxima and storage of one evaluated point.
void finish_point(Loop& L, std::vector<STRESS_NB3653_T>& STRS, rt::Array<i32, 2>& LIST2, std::vector<i32>& IWHAT,
                  i32 IDX, float& USGTOT) {
  L.w.IWHAT.swap(IWHAT);
  std::swap(L.w.LIST2, LIST2);
  if (L.undefined)
    mark_undefined(L, STRS, L.w.LIST2, USGTOT);
  else
    USAGE(STRS, L.w, L.d->LCDATA, L.d->LDSET, IDX, USGTOT);
  L.w.IWHAT.swap(IWHAT);
  std::swap(L.w.LIST2, LIST2);
}

// Lists the kept results of a point and stores them; `maxima`: they also enter the summary (a
// bend's positions have entered it one by one).
void report_and_store(Loop& L, int IEND, i32 IDX, float USGTOT, bool maxima) {
  if (BRAN.iclass == 1 && !L.undefined) {
    OUTOPT(L, L.strs, L.w.LIST2, L.w.IWHAT);
    OUT7(L, L.strs, L.w.LIST2, L.w.IWHAT, IEND, IDX, USGTOT);
    if (maxima) point_maxima(L, L.strs, L.w.LIST2, IEND);
  }
  PUT22(L.w.LIST2, L.strs, USGTOT, IEND);
}

}  // namespace

void NB3653(Class1Data& d) {
  Loop L;
  L.d = &d;
  L.ncmn = PAIR_SLOTS(PAR.nldsts, PAR.nzero);
  const std::size_t n = static_cast<std::size_t>(L.ncmn);
  L.w.LIST.resize(2, L.ncmn);
  SETLST(d.LDSET, L.w.LIST);
  L.w.LIST2.resize(2, L.ncmn);
  L.list2b.resize(2, L.ncmn);
  L.w.IUSED.assign(static_cast<std::size_t>(std::max(PAR.nldsts, 0)), 0);
  const STRESS_NB3653_T zero{};
  TITL7();
  for (i32 IN = 1; IN <= OV.nbran; ++IN) {
    L.maxbs = MAX_BRANCH_STRESS_NB3653_T{};
    READBR(IN, d.LCDATA);
    SETCBR(IN, &L.cases);
    if (OV.isdy == 2) SETDBR(IN);
    PUT13();
    if (BRAN.numpp == 0) continue;
    if (BRAN.iclass == 1) {
      if (PAR.line >= 56) TITL7();
      BRANCH_LINE(IN);
      PAR.line += 3;
    }
    for (i32 IP = 1; IP <= BRAN.numpp; ++IP) {
      EL.inp = IP;
      READEL();
      READFR(IP, L.f12);
      if (EL.bend()) {
        L.strs.assign(n, zero);
        L.w.IWHAT.assign(n, 0);
        float USGTOT = 0, USGEB = 0, SNTOT = 0;
        i32 IDX = 1;
        bool undefined = EL.undefined || !(EL.z > 0);
        L.undefined = undefined;
        if (undefined) warn_undefined("THE SECTION MODULUS OR THE BEND ANGLE");
        const float decay = std::sqrt(std::max(0.0f, EL.odp * EL.thikp));
        const std::vector<float> positions = undefined ? std::vector<float>{0.0f}
                                                       : BEND_SCAN(EL.phi, EL.mitre(), EL.mitre() ? EL.m.psim : 0.0f,
                                                                   EL.mitre() ? EL.m.njoint : 0);
        bool first = true;
        for (std::size_t k = 0; k < positions.size(); ++k) {
          float THETA = positions[k];
          const i32 IPTC = EL.r * THETA < decay && THETA < EL.phi / 2 ? 1
                           : std::fabs(EL.phi - THETA) * EL.r < decay && THETA > EL.phi / 2 ? 3
                                                                                            : 2;
          const i32 idx = GETIX7(EL.inp, IPTC, L.f1ab);
          L.strsb.assign(n, zero);
          L.iwhatb.assign(n, 0);
          if (EL.mitre()) EL.m.nmit = std::min(static_cast<i32>(k), EL.m.njoint + 1);
          BEND_ANGLE_T B;
          BNANG(THETA, B);
          CALC7B(L, static_cast<i32>(k) + 1, THETA, B);
          finish_point(L, L.strsb, L.list2b, L.iwhatb, idx, USGEB);
          if (BRAN.iclass == 1 && !L.undefined) point_maxima(L, L.strsb, L.list2b, 1);
          // The position of the largest usage is kept; where usages tie (every position's may
          // be 0), the one of the largest range, and of equal ranges the later one.
          const float SNB = largest_sn(L.strsb);
          if (first || USGEB > USGTOT || (USGEB == USGTOT && SNB >= SNTOT)) {
            USGTOT = USGEB;
            SNTOT = SNB;
            L.strs = L.strsb;
            std::swap(L.w.LIST2, L.list2b);
            L.w.IWHAT = L.iwhatb;
            IDX = idx;
          }
          first = false;
        }
        report_and_store(L, 1, IDX, USGTOT, false);
        continue;
      }
      for (int IEND = 1; IEND <= 2; ++IEND) {
        L.strs.assign(n, zero);
        L.w.IWHAT.assign(n, 0);
        const i32 itno = BRAN.itno[at(IEND)];
        const bool tee = itno != 0 && EL.kind() == PieceKind::Straight && (IEND == 1 ? IP == 1 : IP == BRAN.numpp);
        const i32 IDX = GETIX7(EL.inp, IEND, L.f1ab);
        if (tee) {
          TPMOM(itno, IN, L.f12, L.tee);
          CALC7T(L, IEND, IDX);
        } else {
          CALC7S(L, IEND);
        }
        float USGTOT = 0;
        if (L.undefined)
          mark_undefined(L, L.strs, L.w.LIST2, USGTOT);
        else
          USAGE(L.strs, L.w, d.LCDATA, d.LDSET, IDX, USGTOT);
        report_and_store(L, IEND, IDX, USGTOT, true);
      }
    }
    PUT14(BRAN.iclass == 1 ? L.maxbs : MAX_BRANCH_STRESS_NB3653_T{});
  }
  OUTMX7(L.maxs);
  PUT02(L.maxs);
}

}  // namespace CLS2A
