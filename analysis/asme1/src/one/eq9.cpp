// Phase 2 of the Class 1 check: results section layout, tee moments and Eq. 9.
#include "asme1/eq9.hpp"

#include <algorithm>
#include <cmath>

#include "asme1/dumps.hpp"
#include "asme1/dynamics.hpp"
#include "asme1/element.hpp"
#include "asme1/frame.hpp"
#include "asme1/helpers.hpp"
#include "asme1/readers.hpp"
#include "rt/format.hpp"
#include "talv/virtual_arrays.hpp"

namespace CLS2A {

using namespace BPV_MODULE;
using talv::PieceKind;

namespace {

constexpr float kPi = 3.1415927f;

void lines(const std::vector<std::string>& l) {
  for (const auto& s : l) OUT(s);
}
void fmtv(const std::string& f, const std::vector<rt::Item>& items) { lines(rt::format(f, items)); }

std::string level_letter(i32 lev) { return lev >= 3 && lev <= 5 ? std::string(1, "BCD"[lev - 3]) : " "; }

// A stress that divides by a zero section modulus or wall: listed, stored as not defined.
void undefined_point(const char* what) {
  OUT("          ***** WARNING - BRANCH " + std::to_string(BRAN.ibr) + " POINT " + std::to_string(EL.ipp) + ": " +
      what + " IS ZERO - STRESSES NOT DEFINED *****");
  ++PAR.line;
}

void set_undefined(STRESS_NB3652_T& s) { s.pl = s.pb = s.s = s.ratio = kNotDefined; }

// The listing heading.
void TITL6() {
  PGHEAD();
  const char* mf = OV.iuno == 1 ? "lb" : OV.iuno == 2 ? " N" : "kg";
  const char* ml = OV.iuno == 1 ? "ft" : "m ";
  const char* su = BPV_FACTR::STRESS_COLUMN_UNIT(OV.iuno);
  const std::vector<rt::Item> u = {mf, ml, mf, ml, su, su, su, su};
  if (Y1980) {
    fmtv("('   M O M E N T S   A N D   S T R E S S E S   A T   S I G N I F I C A N T   P O I N T S   "
         "(A.S.M.E.III CLASS 1 (NB-3652))'/2X,119('*')/20X,'C O N S I D E R A T I O N   O  F   E Q U A T I O N   6'/"
         "'   BRANCH   S E C T I O N  COMBIN',T37,'RESULTANT MOMENT',T63,'S T R E S S E S',T83,'ALLOW',T98,'PL+PB',"
         "T113,'LEVEL'/'   NO. PT.  TYPE  POSITION -ATION     RUN    BRANCH',T57,'PL',T66,'PB     PL+PB',T84,'MAX',"
         "T98,'STRESS'/T37,'(',2A2,')   (',2A2,')  ',A8,1X,A8,1X,A8,1X,A8,T98,'RATIO')",
         u);
    PAR.line += 6;
    return;
  }
  fmtv("(/'  M O M E N T S   A N D   S T R E S S E S   A T   S I G N I F I C A N T   P O I N T S   "
       "(A.S.M.E.III CLASS 1 (NB-3652))'/2X,119('*')/T21,'C O N S I D E R A T I O N   O  F   E Q U A T I O N   9'/"
       "T4,'BRANCH   S E C T I O N  COMBIN   RESULTANT MOMENT',10X,'S T R E S S E S',5X,'ALLOW',10X,'PL+PB',10X,"
       "'LEVEL'/T4,'NO. PT.  TYPE  POSITION -ATION     RUN    BRANCH     PL       PB     PL+PB',6X,'MAX',11X,"
       "'STRESS'/36X,'(',2A2,')   (',2A2,')  ',A8,1X,A8,1X,A8,1X,A8,9X,'RATIO')",
       u);
  PAR.line += 8;
}

void NB3640(float SM, float P, i32 level) {
  static const float pfac[5] = {1.0f, 0.0f, 1.1f, 1.5f, 2.0f};
  const float PA = PA_NB3641(SM, EL.odp, EL.thikp);
  const float f = level >= 1 && level <= 5 ? pfac[level - 1] : 0.0f;
  if (f * PA >= P) return;
  ++PAR.line;
  const float con = OV.iuno == 1 ? 1.0f : OV.iuno == 2 ? 1000.0f : 1000000.0f;
  const char* unit = OV.iuno == 1 ? "psi   " : OV.iuno == 2 ? "kN/m2 " : "kg/m2 ";
  fmtv("(70X,'CONDITIONS OF NB-3641 NOT MET- PA= ',F8.0,A6)", {PA * con, unit});
}

struct Work {
  std::vector<STRESS_NB3652_T> strs;
  std::vector<MAX_STRESS_T> maxs, maxbs;
  std::vector<float> maxsr, maxbsr;
  std::vector<float> f12;
  TeeData tee;
};

// The allowable of one Eq. 9 combination at the current end, as the listing shows it.
struct Eq9Allowable {
  i32 level = 0;
  float sm = 0, allow = 0, factor = 0;
  char basis = 'm';
  bool missing = false;  // a defined stress without an allowable
};

// The allowables of every combination at one end, and the ratios into the stresses.
std::vector<Eq9Allowable> CHECK6(Class1Data& d, Work& w) {
  std::vector<Eq9Allowable> out(static_cast<std::size_t>(std::max(PAR.ndesgn, 0)));
  for (i32 ic = 1; ic <= PAR.ndesgn; ++ic) {
    STRESS_NB3652_T& s = w.strs[static_cast<std::size_t>(ic - 1)];
    Eq9Allowable& a = out[static_cast<std::size_t>(ic - 1)];
    a.level = d.LDEQ9(2, ic);
    a.sm = SM_VALUE(d.LCDATA, d.LDEQ9, ic);
    a.allow = ALLOWABLE(a.level, a.sm, DC0002.sy, a.basis, a.factor) * BPV_FACTR::CONS;
    if (s.s == kNotDefined || !(a.allow > 0)) {
      a.missing = s.s != kNotDefined;
      s.ratio = kNotDefined;
    } else {
      s.ratio = s.s * BPV_FACTR::CONS / a.allow;
    }
  }
  return out;
}

// Listing lines of one end, with the allowables and ratios of CHECK6.
void OUT6(Class1Data& d, const Work& w, const std::vector<Eq9Allowable>& allowables, int IEND, i32 IDX) {
  const i32 lpp = IEND == 2 || EL.bend() ? EL.ipp : EL.ipp - 1;
  const std::string type = PIECE_TYPE_NAME(EL.ippty);
  for (i32 ic = 1; ic <= PAR.ndesgn; ++ic) {
    const STRESS_NB3652_T& s = w.strs[static_cast<std::size_t>(ic - 1)];
    const Eq9Allowable& a = allowables[static_cast<std::size_t>(ic - 1)];
    const i32 level = a.level;
    const float SM = a.sm, allow = a.allow, factor = a.factor;
    const char basis = a.basis;
    if (a.missing) undefined_point("THE ALLOWABLE STRESS");
    ++PAR.line;
    if (PAR.line >= 60) {
      TITL6();
      ++PAR.line;
    }
    std::string f;
    std::vector<rt::Item> it;
    const bool bend = EL.kind() == PieceKind::Bend;
    if (ic == 1) {
      if (bend && IDX < 0) {
        f = "(I5,I4,1X,A4,I6,F6.0,I4";
        it = {EL.is, lpp, type.substr(0, 4), -IDX, s.theta, d.LDEQ9(1, ic)};
      } else if (bend) {
        f = "(I5,I4,1X,A4,3X,A4,F5.0,I4";
        it = {EL.is, lpp, type.substr(0, 4), CAPTION(IDX).substr(4, 4), s.theta, d.LDEQ9(1, ic)};
      } else if (IDX < 0) {
        f = "(I5,I4,1X,A8,2I6";
        it = {EL.is, lpp, type, -IDX, d.LDEQ9(1, ic)};
      } else {
        f = "(I5,I4,1X,A8,1X,A8,I3";
        it = {EL.is, lpp, type, IDX == 1 ? std::string(IEND == 1 ? "INITIAL " : "FINAL   ") : CAPTION(IDX),
              d.LDEQ9(1, ic)};
      }
    } else if (bend) {
      f = "(21X,F5.0,I4";
      it = {s.theta, d.LDEQ9(1, ic)};
    } else {
      f = "(27X,I3";
      it = {d.LDEQ9(1, ic)};
    }
    const auto shown = [](float v, float c) { return v == kNotDefined ? v : v * c; };
    f += ",3X,6F9.0,F5.2,'*',A2,F8.2,2X,A2,7X,A1)";
    const std::vector<rt::Item> tail = {s.mr / BPV_FACTR::CONM,
                                        s.mb / BPV_FACTR::CONM,
                                        shown(s.pl, BPV_FACTR::CONS),
                                        shown(s.pb, BPV_FACTR::CONS),
                                        shown(s.s, BPV_FACTR::CONS),
                                        allow,
                                        factor,
                                        basis == 'y' ? "Sy" : "Sm",
                                        s.ratio,
                                        s.ratio != kNotDefined && s.ratio > 1.0f ? "**" : "  ",
                                        level_letter(level)};
    it.insert(it.end(), tail.begin(), tail.end());
    fmtv(f, it);
    const i32 kind = IDX < 0 ? -IDX : IDX;
    if (bend || (EL.kind() == PieceKind::Straight && (kind < 16 || kind > 19)))
      NB3640(SM, CASE_PRESSURE(d.LCDATA, LPRS(d.LCDATA, d.LDEQ9, ic)), level);
  }
}

void MAXS6(Class1Data& d, Work& w, int IEND) {
  const i32 lpp = IEND == 2 || EL.bend() ? EL.ipp : EL.ipp - 1;
  for (std::size_t c = 0; c < w.strs.size(); ++c) {
    const float r = w.strs[c].ratio;
    if (r == kNotDefined) continue;
    if (r >= w.maxbsr[c]) {
      w.maxbs[c] = {w.strs[c].s, EL.is, lpp, d.LDEQ9(1, static_cast<i32>(c) + 1)};
      w.maxbsr[c] = r;
      if (r >= w.maxsr[c]) {
        w.maxs[c] = w.maxbs[c];
        w.maxsr[c] = r;
      }
    }
  }
}

// Straights, reducers, special and rigid parts.
i32 CALC6S(Class1Data& d, Work& w, int IEND) {
  i32 ipt = IEND, IDX = 0;
  GETIX6(EL.inp, ipt, IDX);
  float FZ = 0, FACT1 = 0;
  if (EL.kind() == PieceKind::Straight) {
    float OD = 0, T = 0, PF = 0;
    TRANSP(OD, T, PF, IEND);
    const float di = OD - 2 * T;
    const float FFI = (OD * OD * OD * OD - di * di * di * di) * kPi / 64;
    FZ = OD > 0 ? 2 * FFI / OD : 0.0f;
    FACT1 = PF;
  } else if (EL.kind() == PieceKind::Reducer) {
    FZ = EL.z;
    FACT1 = EL.pfact;
  }
  const bool stressed = !EL.stiff();
  if (stressed && !(FZ > 0)) undefined_point("THE SECTION MODULUS");
  for (i32 ic = 1; ic <= PAR.ndesgn; ++ic) {
    STRESS_NB3652_T& s = w.strs[static_cast<std::size_t>(ic - 1)];
    const i32 LC = d.LDEQ9(3, ic), LM = d.LDEQ9(4, ic);
    std::array<float, 3> sm = END_MOMENT(w.f12, d.LCDATA, LC, IEND);
    if (LM > 0) {
      const auto m2 = END_MOMENT(w.f12, d.LCDATA, LM, IEND);
      for (std::size_t k = 0; k < 3; ++k) sm[k] += m2[k];
    }
    const i32 ipd = OV.istat == 3 ? IEND : (IEND == 1 ? 1 : 1 << 20);
    const float cm = COMMOM(sm, DYN_MOMENT(d.LDEQ9(5, ic), ipd, {}, d.KASDYN));
    s.mr = cm;
    s.mb = 0;
    if (!stressed) continue;
    if (!(FZ > 0)) {
      set_undefined(s);
      continue;
    }
    // Eq. (9), NB-3652: B1 P Do / (2 t) + B2 Do Mi / (2 I).
    s.pl = CASE_PRESSURE(d.LCDATA, LPRS(d.LCDATA, d.LDEQ9, ic)) * STRIDX.b1 * FACT1;
    s.pb = STRIDX.b2[0] * cm / FZ;
    s.s = s.pl + s.pb;
  }
  return IDX;
}

// Bends and mitres: the arc scanned for the largest moment.
i32 CALC6B(Class1Data& d, Work& w) {
  const float decay = std::sqrt(std::max(0.0f, EL.thikp * EL.odp));
  const bool mitre = EL.mitre();
  i32 IDX = 1;
  if (EL.undefined || !(EL.z > 0)) undefined_point("THE SECTION MODULUS OR THE BEND ANGLE");
  for (i32 ic = 1; ic <= PAR.ndesgn; ++ic) {
    STRESS_NB3652_T& s = w.strs[static_cast<std::size_t>(ic - 1)];
    if (EL.undefined || !(EL.z > 0)) {
      set_undefined(s);
      continue;
    }
    const i32 LC = d.LDEQ9(3, ic), LM = d.LDEQ9(4, ic);
    float cmom1 = 0, angle1 = 0;
    BEND_ANGLE_T B;
    const std::vector<float> positions =
        BEND_SCAN(EL.phi, mitre, mitre ? EL.m.psim : 0.0f, mitre ? EL.m.njoint : 0);
    for (std::size_t k = 0; k < positions.size(); ++k) {
      const float theta = positions[k];
      i32 ipt = EL.r * theta < decay && theta < EL.phi / 2   ? 1
                : (EL.phi - theta) * EL.r < decay && theta > EL.phi / 2 ? 3
                                                                      : 2;
      GETIX6(EL.inp, ipt, IDX);
      if (mitre) EL.m.nmit = std::min(static_cast<i32>(k), EL.m.njoint + 1);
      float alpha = theta;
      BNANG(alpha, B);
      std::array<float, 3> sm = BEND_MOMENT(w.f12, d.LCDATA, d.DCWTN, LC, alpha, B);
      if (LM > 0) {
        const auto m2 = BEND_MOMENT(w.f12, d.LCDATA, d.DCWTN, LM, alpha, B);
        for (std::size_t j = 0; j < 3; ++j) sm[j] += m2[j];
      }
      const float cm = COMMOM(sm, DYN_MOMENT(d.LDEQ9(5, ic), static_cast<i32>(k) + 1, B.gth, d.KASDYN));
      if (cm >= cmom1) {
        cmom1 = cm;
        angle1 = theta;
      }
    }
    s.mr = cmom1;
    s.mb = 0;
    s.pl = CASE_PRESSURE(d.LCDATA, LPRS(d.LCDATA, d.LDEQ9, ic)) * EL.pfact * STRIDX.b1;
    s.pb = STRIDX.b2[0] * cmom1 / EL.z;
    s.s = s.pl + s.pb;
    s.theta = angle1 * 57.2957764f;
  }
  return IDX;
}

// A straight end at a branch connection.
i32 CALC6T(Class1Data& d, Work& w, int IEND) {
  i32 ipt = IEND, IDX = 0;
  GETIX6(EL.inp, ipt, IDX);
  TeeData& T = w.tee;
  const TeeAxes ax = TEE_AXES(T);
  const bool ok = ax.ok && T.zr > 0 && T.zb > 0 && T.rec.thik_m > 0 && T.rec.thik_b > 0;
  if (!ok) undefined_point("THE TEE SECTION OR DIRECTION");
  const auto rotate = [&](const std::array<float, 3>& v) { return ax.rotate(v); };
  const auto leg = [&](int J, i32 L) { return TEE_LEG(T, J, L); };
  for (i32 ic = 1; ic <= PAR.ndesgn; ++ic) {
    STRESS_NB3652_T& s = w.strs[static_cast<std::size_t>(ic - 1)];
    const i32 LC = d.LDEQ9(3, ic), LM = d.LDEQ9(4, ic);
    std::array<float, 3> mb = leg(3, LC), m1 = leg(1, LC), m2 = leg(2, LC);
    if (LM > 0) {
      const auto b3 = leg(3, LM), a1 = leg(1, LM), a2 = leg(2, LM);
      for (std::size_t k = 0; k < 3; ++k) {
        mb[k] += b3[k];
        m1[k] += a1[k];
        m2[k] += a2[k];
      }
    }
    m1 = rotate(m1);
    m2 = rotate(m2);
    std::array<float, 3> dmb{}, dmr{};
    const i32 pos = d.LDEQ9(5, ic) != 0 && OV.isdy == 2 ? DYNCAS(d.LDEQ9(5, ic), d.KASDYN) : 0;
    if (pos > 0 && pos <= static_cast<i32>(T.tdmom.extent(2)))
      for (int k = 1; k <= 3; ++k) {
        dmb[static_cast<std::size_t>(k - 1)] = T.tdmom(k, 1, pos);
        dmr[static_cast<std::size_t>(k - 1)] = T.tdmom(k, 2, pos);
      }
    const float cmb = COMMOM(mb, dmb), cmr = RUNM09(m1, m2, dmr);
    s.mr = cmr;
    s.mb = cmb;
    if (!ok) {
      set_undefined(s);
      continue;
    }
    float fact = T.rec.od_m / T.rec.thik_m;
    if (Y1980) fact = std::max(fact, T.rec.od_b / T.rec.thik_b);
    s.pl = CASE_PRESSURE(d.LCDATA, LPRS(d.LCDATA, d.LDEQ9, ic)) * STRIDX.b1 * fact * 0.5f;
    s.pb = STRIDX.b2[1] * cmb / T.zb + STRIDX.b2[0] * cmr / T.zr;
    s.s = s.pl + s.pb;
  }
  return IDX;
}

void OUTMX6(const std::vector<MAX_STRESS_T>& MAXS) {
  if (PAR.ndesgn + PAR.line > 50) PGHEAD();
  fmtv(Y1980 ? "(//31X,'SUMMARY OF EQUATION 6 STRESSES CORRESPONDING TO MAXIMUM STRESS RATIO'/31X,68('*'))"
             : "(//31X,'SUMMARY OF EQUATION 9 STRESSES CORRESPONDING TO MAXIMUM STRESS RATIO'/31X,68('*'))",
       {});
  const char* unit = OV.iuno == 1 ? " psi    " : OV.iuno == 2 ? " kPa    " : " kg/mm2 ";
  for (const auto& m : MAXS)
    fmtv("(33X,'COMBINATION',I3,':  ',F10.0,A8,'   BRANCH:',I4,'    POINT:',I3)",
         {m.opcy, m.sigma * BPV_FACTR::CONS, unit, m.is, m.lpp});
}

}  // namespace

bool IN_JOB(i32 v) { return v >= 1 && v <= OV.nrhv; }

std::array<float, 3> END_MOMENT(const std::vector<float>& F12, const std::vector<LOADCASE_DATA_T>& LCD, i32 L, int IEND) {
  std::array<float, 3> m{};
  if (!IN_JOB(L)) return m;
  const float f = LCD[static_cast<std::size_t>(L - 1)].ym * DC0002.ecold;
  for (std::size_t k = 0; k < 3; ++k)
    m[k] = f * F12[sv1::end_force_index(L, IEND) + 3 + k];
  return m;
}

std::array<float, 6> END1_FORCES(const std::vector<float>& F12, i32 L) {
  std::array<float, 6> f{};
  for (std::size_t k = 0; k < 6; ++k) f[k] = F12[sv1::end_force_index(L, 1) + k];
  return f;
}

std::array<float, 3> BEND_MOMENT(const std::vector<float>& F12, const std::vector<LOADCASE_DATA_T>& LCD,
                                 const rt::Array<float, 3>& DCWTN, i32 L, float alpha, const BEND_ANGLE_T& B) {
  std::array<float, 3> m{};
  if (!IN_JOB(L)) return m;
  std::array<float, 6> F{};
  const LOADCASE_DATA_T& c = LCD[static_cast<std::size_t>(L - 1)];
  BENFOR(F, END1_FORCES(F12, L), alpha, B, EL.sw, c.swf, DCWTN, L);
  for (std::size_t j = 0; j < 3; ++j) m[j] = c.ym * F[3 + j] * DC0002.ecold;
  return m;
}

std::array<float, 3> DYN_MOMENT(i32 lcdyn, i32 ipt, const std::array<float, 3>& gth, const std::vector<i32>& KASDYN) {
  std::array<float, 3> dm{};
  if (lcdyn != 0 && OV.isdy == 2) MDNASM(ipt, gth, lcdyn, KASDYN, dm);
  return dm;
}

float CASE_PRESSURE(const std::vector<LOADCASE_DATA_T>& LCD, i32 lp) {
  return IN_JOB(lp) ? LCD[static_cast<std::size_t>(lp - 1)].p : 0.0f;
}

std::array<float, 3> TeeAxes::rotate(const std::array<float, 3>& v) const {
  return {r[0] * v[0] + r[1] * v[1] + r[2] * v[2], row2[0] * v[0] + row2[1] * v[1] + row2[2] * v[2],
          n[0] * v[0] + n[1] * v[1] + n[2] * v[2]};
}

TeeAxes TEE_AXES(const TeeData& T) {
  TeeAxes a;
  a.r = T.rec.dc_m;
  const auto& r = a.r;
  const auto& b = T.rec.dc_b;
  a.n = {b[1] * r[2] - b[2] * r[1], b[2] * r[0] - b[0] * r[2], b[0] * r[1] - b[1] * r[0]};
  const float nl = std::sqrt(a.n[0] * a.n[0] + a.n[1] * a.n[1] + a.n[2] * a.n[2]);
  a.ok = nl > 0;
  if (a.ok)
    for (auto& v : a.n) v /= nl;
  const auto& n = a.n;
  a.row2 = {r[1] * n[2] - r[2] * n[1], r[2] * n[0] - r[0] * n[2], r[0] * n[1] - r[1] * n[0]};
  return a;
}

std::array<float, 3> TEE_LEG(const TeeData& T, int J, i32 L) {
  std::array<float, 3> m{};
  if (!IN_JOB(L)) return m;
  for (int k = 1; k <= 3; ++k)
    m[static_cast<std::size_t>(k - 1)] = T.ec[static_cast<std::size_t>(J - 1)] * T.eh(J, L) * T.tsmom(J, k, L);
  return m;
}

std::vector<float> BEND_SCAN(float phi, bool mitre, float psim, i32 njoint) {
  const float tol = 0.04363323f;
  std::vector<float> out;
  float theta = 0;
  i32 counter = 0;
  for (int guard = 0; guard < 100000; ++guard) {
    const bool near = std::fabs(theta - phi) < tol;
    if (theta > phi && !near) theta = phi;
    out.push_back(theta);
    if (near || theta >= phi) break;
    const float addon = !mitre ? 0.08726646f : counter == 0 || counter >= njoint ? psim : 2 * psim;
    if (!(addon > 0)) break;
    theta += addon;
    if (counter <= njoint) ++counter;
  }
  return out;
}

// NB-3641.1 Eq. (1) with y = 0.4, solved for the pressure: t = P Do / (2 (Sm + 0.4 P)).
float PA_NB3641(float SM, float OD, float THIK) {
  const float den = OD - 2 * 0.4f * THIK;
  return den > 0 ? 2 * SM * THIK / den : 0.0f;
}

// The allowable of Eq. (9) by level: design 1.5 Sm (NB-3652); Level B 1.8 Sm, not above 1.5 Sy
// (NB-3654); Level C 2.25 Sm, not above 1.8 Sy (NB-3655); Level D 3.0 Sm, not above 2.0 Sy
// (NB-3656); none for Level A.
float ALLOWABLE(i32 level, float SM, float SY, char& basis, float& factor) {
  static const float fm[5] = {1.5f, 0.0f, 1.8f, 2.25f, 3.0f}, fy[5] = {0.0f, 0.0f, 1.5f, 1.8f, 2.0f};
  const float FM = level >= 1 && level <= 5 ? fm[level - 1] : 0.0f, FY = level >= 1 && level <= 5 ? fy[level - 1] : 0.0f;
  if (FY * SY > 0 && FY * SY <= FM * SM) {
    basis = 'y';
    factor = FY;
    return FY * SY;
  }
  basis = 'm';
  factor = FM;
  return FM * SM;
}

void ADCAL2() {
  // Always at the free address; the section is kept from later writers: the free-address word
  // moves past it.
  SEC = sv1::asme3_section(OV.nbran, PAR.ndesgn, PAR.nldsts, PAR.nzero, PAR.nclas2, PAR.range, 0);
  const i32 A = PLACE_SECTION(SEC, false);
  SEC = sv1::asme3_section(OV.nbran, PAR.ndesgn, PAR.nldsts, PAR.nzero, PAR.nclas2, PAR.range, A);
  SEC_IPOS = A + SEC.B + SEC.S;
}

void PUT11() {
  PUT(static_cast<long long>(SEC.iadr3[1]) + BRAN.ibr - 1, &SEC_IPOS, 1, "THE BRANCH LIST");
  SEC_NOF = SEC_IPOS;
  SEC_IPOS += SEC.R;
}

void PUT12(const std::vector<MAX_STRESS_T>& MAXBS) {
  if (!MAXBS.empty())
    PUT(SEC_NOF, MAXBS.data(), sv1::Asme3Section::kEq9MaxWords * static_cast<long long>(MAXBS.size()),
        "THE BRANCH MAXIMA");
}

void PUT01(const std::vector<MAX_STRESS_T>& MAXS) {
  if (!MAXS.empty())
    PUT(SEC.iadr3[2], MAXS.data(), sv1::Asme3Section::kEq9MaxWords * static_cast<long long>(MAXS.size()),
        "THE SYSTEM MAXIMA");
}

void PUT21(const rt::Array<i32, 2>& LDEQ9, const std::vector<STRESS_NB3652_T>& STRS, int IEND) {
  if (IEND != 2) {
    const i32 head[sv1::Asme3Section::kPieceHeadWords] = {EL.inp, EL.is, EL.ipp, EL.ippty};
    PUT(SEC_IPOS, head, sv1::Asme3Section::kPieceHeadWords, "A PIECE RECORD");
  }
  const i32 n = PAR.ndesgn;
  std::vector<i32> c(static_cast<std::size_t>(n));
  for (i32 k = 1; k <= n; ++k) c[static_cast<std::size_t>(k - 1)] = LDEQ9(1, k);
  static_assert(sizeof(STRESS_NB3652_T) == sv1::Asme3Section::kEq9Words * sizeof(float));
  for (i32 k = 1; k <= n && static_cast<std::size_t>(k) <= STRS.size(); ++k)
    REFUSE_NOT_FINITE_RESULTS(reinterpret_cast<const float*>(&STRS[static_cast<std::size_t>(k - 1)]),
                              sv1::Asme3Section::kEq9Words, k);
  if (n > 0) {
    PUT(static_cast<long long>(SEC_IPOS) + SEC.eq9_part(IEND), c.data(), n, "A PIECE RECORD");
    PUT(static_cast<long long>(SEC_IPOS) + SEC.eq9_stresses(IEND), STRS.data(),
        static_cast<long long>(sv1::Asme3Section::kEq9Words) * n, "A PIECE RECORD");
  }
  if (EL.bend() || IEND == 2) SEC_IPOS += SEC.L;
}

float COMMOM(const std::array<float, 3>& SMOM, const std::array<float, 3>& DMOM) {
  std::array<float, 3> t{};
  if (OV.istat == 3) {
    const float dot = SMOM[0] * DMOM[0] + SMOM[1] * DMOM[1] + SMOM[2] * DMOM[2];
    for (std::size_t j = 0; j < 3; ++j) t[j] = dot >= 0 ? SMOM[j] + DMOM[j] : SMOM[j] - DMOM[j];
  } else {
    for (std::size_t j = 0; j < 3; ++j) t[j] = std::fabs(SMOM[j]) + DMOM[j];
  }
  return SQRSS(t);
}

void TEE_LEGS(i32 IT, i32 IN, const std::vector<float>& F12, sv1::TeeRecord& rec, rt::Array<float, 3>& tsmom,
              std::array<i32, 3>& branch, std::array<i32, 3>& iofbr) {
  const i32 it = TEE_NUMBER(IT);
  rec = TEE_RECORD(it);
  const i32 N = OV.nrhv;
  tsmom.resize(3, 3, N);
  const std::array<i32, 3> legs = {rec.main[0], rec.main[1], rec.branch};
  std::vector<float> tfor;
  for (int I = 1; I <= 3; ++I) {
    const i32 IB = legs[static_cast<std::size_t>(I - 1)], ab = IB < 0 ? -IB : IB;
    const int E = IB < 0 ? 2 : 1;
    if (ab < 1 || ab > OV.nbran)
      throw RunError(JOB_FILE(".SV1") + ": TEE " + std::to_string(it) + " NAMES BRANCH " + std::to_string(ab) +
                     ", NOT IN THE FILE");
    i32 ofs = BRAN.iofbr;
    const std::vector<float>* f = &F12;
    if (ab != IN) {
      const sv1::BrandsT br = BRANCH_DIRECTORY(ab);
      ofs = br.ibads;
      const i32 piece = E == 1 ? 1 : br.numpp;
      tfor.assign(static_cast<std::size_t>(sv1::kEndForceWords * N), 0.0f);
      if (piece >= 1)
        GET(ADRS.st.end_forces(ADRS.st.element(ofs, piece)), tfor.data(), static_cast<long long>(sv1::kEndForceWords) * N,
            "THE END FORCES");
      f = &tfor;
    }
    for (i32 L = 1; L <= N; ++L)
      for (int k = 1; k <= 3; ++k)
        tsmom(I, k, L) = (*f)[sv1::end_force_index(L, E) + 3 + static_cast<std::size_t>(k - 1)];
    branch[static_cast<std::size_t>(I - 1)] = ab;
    iofbr[static_cast<std::size_t>(I - 1)] = ofs;
  }
}

void TPMOM(i32 IT, i32 IN, const std::vector<float>& F12, TeeData& T) {
  std::array<i32, 3> ab{}, iofbr{};
  TEE_LEGS(IT, IN, F12, T.rec, T.tsmom, ab, iofbr);
  const float RR = (T.rec.od_m - T.rec.thik_m) * 0.5f, RB = (T.rec.od_b - T.rec.thik_b) * 0.5f;
  T.zr = kPi * RR * RR * T.rec.thik_m;
  T.zb = kPi * RB * RB * T.rec.thik_b;
  const i32 N = OV.nrhv;
  T.eh.resize(3, N);
  for (int I = 1; I <= 3; ++I) {
    std::vector<float> ymb(static_cast<std::size_t>(N));
    // The modulus ratios of the leg's branch (member 2 of its load-case data).
    GET(static_cast<long long>(iofbr[static_cast<std::size_t>(I - 1)]) + ADRS.st.loadcase_offset(2, 1, 1), ymb.data(), N,
        "THE LOAD-CASE DATA");
    for (i32 L = 1; L <= N; ++L) T.eh(I, L) = ymb[static_cast<std::size_t>(L - 1)];
    PC1_GET(static_cast<long long>(ab[static_cast<std::size_t>(I - 1)] - 1) * BRANCH_AREA_WORDS() + 3,
            &T.ec[static_cast<std::size_t>(I - 1)], 1, "THE BRANCH AREA");
  }
  if (OV.ndcomb != 0 && OV.isdy == 2) GETDTM(T.rec.main[0], T.rec.main[1], T.rec.branch, T.tdmom);
}

void GETIX6(i32 INP, i32& IPT, i32& IDX) {
  if (INP < 1 || INP > kMaxPcPieces) throw RunError(JOB_FILE(".PC1") + ": PIECE " + std::to_string(INP) + " IS NOT IN THE FILE");
  const auto& lk = DC0002.lookpc[static_cast<std::size_t>(INP - 1)];
  IPT = std::max(1, std::min(IPT, lk[1]));
  PC1_GET(lk[0] + static_cast<long long>(IPT - 1) * POINT_WORDS(), &STRIDX, 14, "A POINT RECORD");
  IDX = STRIDX.idxp == 0 ? 1 : STRIDX.idxp;
}

i32 LPRS(const std::vector<LOADCASE_DATA_T>& LCD, const rt::Array<i32, 2>& LDEQ9, i32 ic) {
  const i32 lm = LDEQ9(4, ic);
  const bool lm_ok = lm > 0 && lm <= static_cast<i32>(LCD.size());
  const i32 lp = PAR.icased;
  // A design case outside the job gives no pressure case of its own: the mechanical case's, if any.
  if (lp < 1 || lp > static_cast<i32>(LCD.size())) return lm_ok ? lm : 0;
  if (lm_ok && LCD[static_cast<std::size_t>(lm - 1)].p > LCD[static_cast<std::size_t>(lp - 1)].p) return lm;
  return lp;
}

float SM_VALUE(const std::vector<LOADCASE_DATA_T>& LCD, const rt::Array<i32, 2>& LDEQ9, i32 ic) {
  float sm = 0;
  const i32 v[3] = {LDEQ9(3, ic), LDEQ9(4, ic), LDEQ9(5, ic) > 0 ? 1 : 0};
  for (i32 L : v) {
    if (L < 1 || L > static_cast<i32>(LCD.size())) continue;
    const float a = LCD[static_cast<std::size_t>(L - 1)].astrs;
    sm = sm > 0 ? std::min(sm, a) : a;
  }
  return sm;
}

void NB3652(Class1Data& d) {
  Work w;
  const std::size_t n = static_cast<std::size_t>(PAR.ndesgn);
  w.maxs.assign(n, MAX_STRESS_T{});
  w.maxsr.assign(n, 0.0f);
  w.maxbs.assign(n, MAX_STRESS_T{0, -1, -1, -1});
  w.maxbsr.assign(n, 0.0f);
  TITL6();
  for (i32 i = 1; i <= OV.nbran; ++i) {
    READBR(i, d.LCDATA);
    SETCBR(i);
    if (OV.isdy == 2) SETDBR(i);
    PUT11();
    const bool class1 = BRAN.iclass == 1;
    if (BRAN.numpp > 0 && class1) {
      if (PAR.line >= 56) TITL6();
      BRANCH_LINE(i);
      PAR.line += 3;
      w.maxbs.assign(n, MAX_STRESS_T{});
      w.maxbsr.assign(n, 0.0f);
    }
    for (i32 inp = 1; inp <= BRAN.numpp; ++inp) {
      EL.inp = inp;
      READEL();
      READFR(inp, w.f12);
      const auto end = [&](int IEND, i32 IDX) {
        if (class1) {
          const std::vector<Eq9Allowable> allowables = CHECK6(d, w);
          OUT6(d, w, allowables, IEND, IDX);
          MAXS6(d, w, IEND);
        } else {
          for (auto& s : w.strs) s.ratio = 0;
        }
        PUT21(d.LDEQ9, w.strs, IEND);
      };
      if (EL.bend()) {
        w.strs.assign(n, STRESS_NB3652_T{});
        end(1, CALC6B(d, w));
        continue;
      }
      for (int IEND = 1; IEND <= 2; ++IEND) {
        w.strs.assign(n, STRESS_NB3652_T{});
        const i32 itno = BRAN.itno[static_cast<std::size_t>(IEND - 1)];
        const bool tee = itno != 0 && EL.kind() == PieceKind::Straight && (IEND == 1 ? inp == 1 : inp == BRAN.numpp);
        i32 IDX = 0;
        if (tee) {
          TPMOM(itno, i, w.f12, w.tee);
          IDX = CALC6T(d, w, IEND);
        } else {
          IDX = CALC6S(d, w, IEND);
        }
        end(IEND, IDX);
      }
    }
    // The maxima of a branch that is not Class 1 are stored as zeros.
    if (BRAN.numpp > 0) PUT12(class1 ? w.maxbs : std::vector<MAX_STRESS_T>(n));
  }
  OUTMX6(w.maxs);
  PUT01(w.maxs);
}

}  // namespace CLS2A
