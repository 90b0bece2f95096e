#include "en13480.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "codecheck/b31family.hpp"
#include "talv/common.hpp"

namespace EN13480 {

using namespace STRESS_DATA;
using namespace B31_DATA;
using namespace STRESS_PROCS;

namespace {

// Load-case data of case L; a case number 0 (none) reads as a case without any values.
const LOADCASE_DATA_T& lcd(int L) {
  static const LOADCASE_DATA_T none{};
  return L >= 1 && L <= OV.nrhv ? LCD(L) : none;
}

Load6 loads(int L, int IEND) { return L > 0 ? B31_FAMILY::B31FamilyHooks::CASE_LOADS(L, IEND) : Load6{}; }
MOMENT_T resolve(const Vec3& M, const Vec3& F) { return B31_FAMILY::B31FamilyHooks::RESOLVE(M, F); }

bool from_2017() { return DESIGN_CODES::CODEYR() >= 2017; }
// Section area of the thermal, creep and support-movement stresses.
float range_A() { return from_2017() ? EL.areaso : EL.area; }

float comb_pf(float sb, float st) { return std::sqrt(sb * sb + 4 * st * st); }

constexpr const char* kHotAllowable = kAllowableField;
constexpr const char* kColdAllowable = kColdAllowableField;

void need(float allowable, int ICASE, const COMBINATION_T& C, const char* what) { NEED_ALLOWABLE(allowable, ICASE, &C, what); }

// The sustained allowable of a case (GET_SUS_ALLOWABLE) and what it is made of.
void need_sustained(int ICASE, const COMBINATION_T& C) {
  need(lcd(ICASE).astrs, ICASE, C, kHotAllowable);
  if (DESIGN_CODES::CODEYR() < 2012) need(lcd(ICASE).allow2, ICASE, C, kColdAllowable);
}

// Every allowable of ALLOWABLES (C) that the stresses of C are judged against, before any is
// used: the sustained case's, the occasional cases' (without a sustained or static occasional
// case, the thermal case's), the cold and hot allowables of the range's case, and the support
// movement case's.
void need_allowables(const COMBINATION_T& C) {
  if (C.sus != 0) need_sustained(C.sus, C);
  if (ANY_OCC(C)) {
    bool any = C.sus != 0;
    for (const i32 o : C.ocst) {
      if (o == 0) continue;
      need_sustained(o, C);
      any = true;
    }
    if (!any && C.therm > 0) need_sustained(C.therm, C);
  }
  if (C.therm + C.aldy > 0) {
    const int cs = C.therm != 0 ? C.therm : C.sus;
    need(lcd(cs).astrs, cs, C, kHotAllowable);
    need(lcd(cs).allow2, cs, C, kColdAllowable);
  }
  if (C.supmov > 0) need(lcd(C.supmov).astrs, C.supmov, C, kHotAllowable);
}

}  // namespace

float MODULUS_RATIO(int L) {
  const float er = lcd(L).eratio;
  return er > 0 ? er : 1.0f;
}

float RANGE_Z() { return from_2017() ? EL.zbr : EL.zbn; }

void EN13480Hooks::SET_MODULE_NUMBER() { PROG_INFO::INIT_MODNO(45); }

void EN13480Hooks::WRITE_TITLES() {
  STD_TITLES(1);
  PAR.line = kPageLines;
}

bool ANY_OCC(const COMBINATION_T& C) {
  for (i32 o : C.ocst)
    if (o > 0) return true;
  return C.ocdy != 0;
}

void BNDSIF(float SIFI, float SIFO, int ICASE, float& SIFIN, float& SIFOUT) {
  SIFIN = SIFI;
  SIFOUT = SIFO;
  if (!IS_BEND() || ICASE < 1 || ICASE > OV.nrhv) return;
  const LOADCASE_DATA_T& l = LCD(ICASE);
  if (!(l.p > 0) || EL.ipop == 23) return;
  float t = EL.thikp, r = EL.rp;
  if (from_2017()) {
    t = EL.thikr > 0 ? EL.thikr : EL.thikp;
    r = 0.5f * (EL.odp - t);
  }
  if (!(t > 0) || !(r > 0)) return;
  const float X = 1 + 3.25f * (l.ym * l.p / MODULUS_RATIO(ICASE)) * std::pow(r / t, 2.5f) * std::pow(EL.r / r, 2.0f / 3.0f);
  SIFIN = AT_LEAST_1(SIFI / X);
  SIFOUT = AT_LEAST_1(SIFO / X);
}

void SUSTAINED_SIFS(const COMBINATION_T& C, float& KI, float& KO) {
  float ki = 1, ko = 1;
  BNDSIF(SIFS.ii, SIFS.io, C.sus, ki, ko);
  KI = AT_LEAST_1(C.sifmul * ki);
  KO = AT_LEAST_1(C.sifmul * ko);
}

void OCCASIONAL_SIFS(const COMBINATION_T& C, float& KI, float& KO) {
  KI = AT_LEAST_1(0.75f * SIFS.ii);
  KO = AT_LEAST_1(0.75f * SIFS.io);
  for (const i32 o : C.ocst) {
    if (o == 0) continue;
    float a = 1, b = 1;
    BNDSIF(SIFS.ii, SIFS.io, o, a, b);
    KI = std::max(C.sifmul * a, KI);
    KO = std::max(C.sifmul * b, KO);
  }
}

float GET_SUS_ALLOWABLE(int ICASE) {
  const LOADCASE_DATA_T& l = lcd(ICASE);
  float f = l.astrs;
  if (DESIGN_CODES::CODEYR() < 2012) f = std::min(f, l.allow2);
  if (l.allow3 > 0) f = std::min(f, l.allow3);
  return f;
}

void CALCF(float REDF1, int HOT, float& FD, float& FA) {
  const LOADCASE_DATA_T& l = lcd(HOT);
  FD = GET_SUS_ALLOWABLE(HOT);
  float g = std::min(l.astrs, l.allow2);
  if (l.allow3 > 0) g = std::min(g, l.allow3);
  // EN 13480-3 (12.1.3-1): fa = U (1.25 fc + 0.25 fh) Eh/Ec, Ec/Eh the case's modulus ratio.
  FA = REDF1 * (1.25f * l.allow2 + 0.25f * g) / MODULUS_RATIO(HOT);
}

ALLOWABLES_T ALLOWABLES(const COMBINATION_T& C) {
  ALLOWABLES_T a;
  constexpr float kUnset = std::numeric_limits<float>::infinity();
  const float f1 = C.sus != 0 ? GET_SUS_ALLOWABLE(C.sus) : kUnset;
  if (C.sus != 0) a.fh = f1;
  // The sustained-plus-occasional stress against the smallest k and the smallest allowable of
  // the sustained and the static occasional cases.
  if (ANY_OCC(C)) {
    float k = 100000.0f, fmin = f1;
    for (std::size_t i = 0; i < C.ocst.size(); ++i) {
      if (C.ocst[i] == 0) continue;
      k = std::min(k, C.kst[i]);
      fmin = std::min(fmin, GET_SUS_ALLOWABLE(C.ocst[i]));
    }
    // A dynamic occasional case alone, without a sustained case: the thermal case's allowable.
    if (fmin == kUnset && C.therm > 0) fmin = GET_SUS_ALLOWABLE(C.therm);
    if (C.ocdy > 0) k = std::min(k, C.kdy);
    if (k > 0 && fmin != kUnset) {
      a.k = k;
      a.kfh = k * fmin;
    }
  }
  if (C.therm + C.aldy > 0) {
    const int cs = C.therm != 0 ? C.therm : C.sus;
    float fh = 0;
    CALCF(C.f, cs, fh, a.fa);
    a.U = C.f;
    a.eratio = MODULUS_RATIO(cs);
    if (C.sus != 0) {
      a.fhfa = std::min(f1, fh) + a.fa;
      if (C.therm > 0 && lcd(C.therm).allow3 > 0) a.fcr = lcd(C.therm).allow3;
    }
  }
  if (C.supmov > 0) a.supmov = lcd(C.supmov).astrs;
  return a;
}

float PRIMARY_TOTAL(float BT, float SP, float SA) {
  // (12.3.2-1) sigma1 = pc do / (4 en) + 0.75 i MA / Z has no direct stress: that of the end
  // force is added whatever its sign, so that a compressive force never brings the total below
  // the code's.
  return BT + SP + std::fabs(SA);
}

float MRANGE(float T, float DYNAM) {
  const float a = std::fabs(T), b = std::fabs(DYNAM);
  return a >= b ? a + b : 2 * b;
}

void EN13480Hooks::SIFPP(int IEND) {
  const int k = EL.k[static_cast<std::size_t>(IEND - 1)];
  CLEAR_B31_SIFS();
  float a = 0, b = 0;
  if (k >= 9) {
    const sv1::Sifs& s = IEND == 1 ? EL.sif1 : EL.sif2;
    a = s.io;
    b = s.ii;
  }
  EL.ipop = IEND;
  if (PIECE_KIND() == talv::PieceKind::Reducer) {
    SIFS.io = SIFS.ii = 2.0f;
    return;
  }
  if (IS_BEND()) {
    EL.ipop = TALV_TYPES::IPOPF(k, IEND, EL.ippty, EL.m);
    if (k == 11) {
      SIFS.io = AT_LEAST_1(a);
      SIFS.ii = AT_LEAST_1(b);
      return;
    }
    const float h = EL.hp;
    if (!(h > 0)) return;
    float d = std::pow(h, 2.0f / 3.0f);
    if (k == 12 || k == 16) d = std::sqrt(h);
    if (k == 13 || k == 17) d = std::cbrt(h);
    if (PIECE_KIND() == talv::PieceKind::Bend) {
      SIFS.io = AT_LEAST_1(0.75f / d);
      SIFS.ii = AT_LEAST_1(0.9f / d);
    } else {
      SIFS.io = SIFS.ii = AT_LEAST_1(0.9f / d);
    }
    return;
  }
  EL.ipop = TALV_TYPES::IPOPF(k, IEND, EL.ippty);
  if (IEND == 2 && EL.k[0] == 2) return;
  float t = TEE.thick_r(), r = 0;
  if (TALV_TYPES::TP_MARK(k) && from_2017() && TEE.rthick_r > 0) t = TEE.rthick_r;
  r = (TEE.od_r() - t) / 2;
  float h = 0;
  bool tee = false;
  const auto both = [](float v) { SIFS.io = SIFS.ii = v; };
  switch (k) {
    case 9:
      SIFS.io = AT_LEAST_1(a);
      SIFS.ii = b >= 1.0f ? b : SIFS.io;
      break;
    case 19:
    case 23: tee = true; h = QUOT(4.4f * t, r); break;
    case 20:
      tee = true;
      if (a <= 1.5f * t) {
        const float den = std::pow(t, 1.5f) * r;
        h = den > 0 ? std::pow(t + 0.5f * a, 2.5f) / den : 0;
      } else {
        h = QUOT(4 * t, r);
      }
      break;
    case 21: tee = true; h = QUOT(t, r); break;
    case 22: tee = true; h = r > 0 ? (1 + a / r) * t / r : 0; break;
    case 24: tee = true; h = QUOT(3.3f * t, r); break;
    case 30: {
      float v = 1.9f;
      if (a >= 0) {
        float D = 0, T = 0, pf = 0;
        TRANSP(D, T, pf, IEND);
        if (T > 0) v = std::min(1.9f, 1.3f + 0.0036f * D / T + 3.6f * a);
      }
      both(v);
      break;
    }
    case 32: both(2.1f); break;
    case 33: both(1.3f); break;
    case 34: both(1.2f); break;
    case 36: {
      const float tlim = OV.iuno == 1 ? 5.0f / 25.4f : 5.0f;
      both(EL.thikp <= tlim && a <= 0.1f ? 1.0f : 1.8f);
      break;
    }
    default: break;
  }
  if (tee && h > 0) {
    SIFS.io = AT_LEAST_1(0.9f / std::pow(h, 2.0f / 3.0f));
    SIFS.ii = AT_LEAST_1(0.75f * SIFS.io + 0.25f);
  }
}

void EN13480Hooks::MODIFY_GEOM(int IEND) {
  SAVE_MODULUS_ETC();
  if (EL.k[static_cast<std::size_t>(IEND - 1)] == 30) SET_TAPER_MODULUS(IEND);
  SET_EFFECTIVE_MODULUS(SIFS.ii);
}

// Dynamic loads of case L4 at the point: six-value dynamics into DF, DM (from both piece ends);
// four values a point straight into the amplitudes.
void EN13480Hooks::fetch_dynamics(int IPT, int IEND, int L4, MOMENT_T& amplitudes) {
  DF = DM = Vec3{};
  if (OV.istat != 3) {
    GETDL1(IPT, amplitudes.fd, amplitudes.mt, amplitudes.mo, amplitudes.mi, L4);
    return;
  }
  Load6 d1{}, d2{};
  GETDL2(d1, d2, L4);
  if (!IS_BEND()) {
    const Load6& d = IEND == 1 ? d1 : d2;
    for (int i = 0; i < 3; ++i) {
      DF[i] = -d[static_cast<std::size_t>(i)];
      DM[i] = -d[static_cast<std::size_t>(3 + i)];
    }
  } else if (std::fabs(PHI2 + THETA) <= 0.01f) {
    DF = FORCES(d1);
    DM = MOMENTS(d1);
  } else if (std::fabs(THETA - PHI2) <= 0.01f) {
    for (int i = 0; i < 3; ++i) {
      DF[i] = -d2[static_cast<std::size_t>(i)];
      DM[i] = -d2[static_cast<std::size_t>(3 + i)];
    }
  } else {
    Vec3 l1{}, l2{};
    for (int i = 0; i < 3; ++i) {
      l1[i] = GTH[i] - static_cast<float>(EL.g1[i]);
      l2[i] = GTH[i] - static_cast<float>(EL.g2[i]);
    }
    Vec3 E = MOMENTS(d1), Cv = MOMENTS(d2);
    ADD_TO(E, MATHUTILS::VECTOR_PRODUCT(FORCES(d1), l1));
    ADD_TO(Cv, MATHUTILS::VECTOR_PRODUCT(FORCES(d2), l2));
    const float w1 = QUOT(PHI2 - THETA, EL.phi), w2 = QUOT(PHI2 + THETA, EL.phi);
    for (int i = 0; i < 3; ++i) {
      DF[i] = d1[static_cast<std::size_t>(i)] * w1 - d2[static_cast<std::size_t>(i)] * w2;
      DM[i] = E[i] * w1 - Cv[i] * w2;
    }
  }
}

void EN13480Hooks::DYNSTA(bool LOCC) {
  MOMENT_T& m = MOM[LOCC ? 3 : 2];
  if (OV.istat == 3) {
    const float s = DOT(SM, DM) < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 3; ++i) {
      DM[i] = s * DM[i] + SM[i];
      DF[i] = s * DF[i] + SF[i];
    }
    m = resolve(DM, DF);
    return;
  }
  DF = DM = Vec3{};
  TRNMOM(TR, SM, m.mi, m.mo, m.mt);
}

void EN13480Hooks::MOMENT(int IPT, int IEND, const COMBINATION_T& C) {
  MOM = {};
  const bool occ = ANY_OCC(C);
  const Load6 s = loads(C.sus, IEND);
  MOM[1] = resolve(MOMENTS(s), FORCES(s));
  // Thermal or alternating state.
  const Load6 t = loads(C.therm != 0 ? C.therm : C.supmov, IEND);
  SF = FORCES(t);
  SM = MOMENTS(t);
  MOM[2].fd = DFORCE(TR, SF);
  if (C.aldy < 1) {
    TRNMOM(TR, SM, MOM[2].mi, MOM[2].mo, MOM[2].mt);
  } else {
    fetch_dynamics(IPT, IEND, C.aldy, MOM[4]);
    DYNSTA(false);
  }
  // Occasional.
  if (occ) {
    SF = SM = Vec3{};
    for (i32 o : C.ocst) {
      if (o <= 0) continue;
      const Load6 l = loads(o, IEND);
      ADD_TO(SF, FORCES(l));
      ADD_TO(SM, MOMENTS(l));
    }
    MOM[3].fd = DFORCE(TR, SF);
    if (C.ocdy == 0) {
      TRNMOM(TR, SM, MOM[3].mi, MOM[3].mo, MOM[3].mt);
    } else {
      fetch_dynamics(IPT, IEND, C.ocdy, MOM[5]);
      DYNSTA(true);
    }
  }
  const Load6 m6 = loads(C.supmov, IEND);
  MOM[6] = resolve(MOMENTS(m6), FORCES(m6));
}

void EN13480Hooks::STRESS(const COMBINATION_T& C) {
  if (talv::is_stiff(PIECE_KIND())) return;
  const float pf = EL.pfact;
  const int SUS = C.sus, HOT = C.therm;
  float pmax = 0;
  if (SUS > 0) pmax = std::max(pmax, LCD(SUS).p);
  if (HOT > 0) pmax = std::max(pmax, LCD(HOT).p);
  for (i32 o : C.ocst)
    if (o > 0) pmax = std::max(pmax, LCD(o).p);
  need_allowables(C);
  const ALLOWABLES_T al = ALLOWABLES(C);
  STRESS_T& s1 = STR[1];
  // Sustained loads: EN 13480-3 clause 12.3.2, against fh.
  if (SUS != 0) {
    MOMENT_T& m = MOM[1];
    m.mi = std::fabs(m.mi);
    m.mo = std::fabs(m.mo);
    m.mt = std::fabs(m.mt);
    float ki = 1, ko = 1;
    SUSTAINED_SIFS(C, ki, ko);
    s1.sp = LCD(SUS).p * pf;
    s1.sa = QUOT(m.fd, EL.areaso);
    s1.sb = QUOT(HYPOT(m.mo * ko, m.mi * ki), EL.zbr);
    s1.st = QUOT(m.mt, 2 * EL.zbr);
    s1.sc = PRIMARY_TOTAL(comb_pf(s1.sb, s1.st), s1.sp, s1.sa);
    s1.ratio = QUOT(s1.sc, al.fh);
  }
  // Sustained and occasional loads: EN 13480-3 clause 12.3.3, against k fh.
  if (ANY_OCC(C)) {
    const float q = QUOT(MOM[3].fd, EL.areaso);
    const float d = QUOT(std::fabs(MOM[5].fd), EL.areaso);
    float ki = 1, ko = 1;
    OCCASIONAL_SIFS(C, ki, ko);
    MOMENT_T M = {std::fabs(MOM[3].mt), std::fabs(MOM[3].mo), std::fabs(MOM[3].mi), MOM[3].fd};
    float sa2 = q;
    if (C.ocdy > 0 && OV.istat != 3) {
      M.mt += std::fabs(MOM[5].mt);
      M.mo += std::fabs(MOM[5].mo);
      M.mi += std::fabs(MOM[5].mi);
      sa2 += sa2 >= 0 ? d : -d;
    }
    STRESS_T& s2 = STR[2];
    s2.sp = pf * pmax;
    s2.sa = sa2;
    s2.sb = QUOT(HYPOT(M.mi * ki, M.mo * ko), EL.zbr);
    s2.st = QUOT(M.mt, 2 * EL.zbr);
    STRESS_T& s3 = STR[3];
    s3.sp = pf * pmax;
    s3.sa = s1.sa + q;
    s3.sa += s3.sa > 0 ? d : -d;
    s3.sb = s2.sb + s1.sb;
    s3.st = s2.st + s1.st;
    s3.sc = PRIMARY_TOTAL(comb_pf(s2.sb, s2.st) + comb_pf(s1.sb, s1.st), s3.sp, s1.sa + q) + d;
    if (al.kfh > 0) s3.ratio = QUOT(s3.sc, al.kfh);
    MOM[3].mt = M.mt;
    MOM[3].mo = M.mo;
    MOM[3].mi = M.mi;
  }
  const float Z = RANGE_Z(), A = range_A();
  if (C.therm + C.aldy > 0) {
    const int cs = HOT != 0 ? HOT : SUS;
    const float a1 = QUOT(std::fabs(MOM[2].fd), A), a2 = QUOT(std::fabs(MOM[4].fd), A);
    float ki = 1, ko = 1;
    BNDSIF(SIFS.ii, SIFS.io, cs, ki, ko);
    MOMENT_T M = {std::fabs(MOM[2].mt), std::fabs(MOM[2].mo), std::fabs(MOM[2].mi), MOM[2].fd};
    float axial = a1;
    if (C.aldy != 0 && OV.istat != 3) {
      M.mi = MRANGE(M.mi, MOM[4].mi);
      M.mo = MRANGE(M.mo, MOM[4].mo);
      M.mt = MRANGE(M.mt, MOM[4].mt);
      axial = std::max(a1, a2) + a2;
    }
    // Thermal expansion and alternating loads, EN 13480-3 clause 12.3.4:
    //   (12.3.4-1) sigma3 = i MC / Z <= fa, fa = U (1.25 fc + 0.25 fh) Eh/Ec (12.1.3-1);
    //   (12.3.4-2) where sigma3 exceeds fa: sigma1 + sigma3 <= fh + fa.
    // MC is the range of the moments taken with the moduli at the temperatures of its states: the
    // thermal case's results, at its own modulus Eh, and fa carries Eh/Ec. Both equations take
    // that sigma3 and that fa; fh is not scaled.
    STRESS_T& s4 = STR[4];
    s4.sa = axial;
    s4.sb = QUOT(HYPOT(M.mo * ko, M.mi * ki), Z);
    s4.st = QUOT(M.mt, 2 * Z);
    s4.sc = comb_pf(s4.sb, s4.st) + s4.sa;
    s4.ratio = QUOT(s4.sc, al.fa);
    if (SUS != 0) {
      STRESS_T& s5 = STR[5];
      s5.sp = LCD(SUS).p * pf;
      s5.sa = s4.sa + s1.sa;
      s5.sb = s4.sb + s1.sb;
      s5.st = s4.st + s1.st;
      s5.sc = comb_pf(s4.sb, s4.st) + comb_pf(s1.sb, s1.st) + std::fabs(s5.sa) + s5.sp;
      s5.ratio = QUOT(s5.sc, al.fhfa);
      if (al.fcr > 0) {
        BNDSIF(SIFS.ii, SIFS.io, cs, ki, ko);
        ki = AT_LEAST_1(C.sifmul * ki);
        ko = AT_LEAST_1(C.sifmul * ko);
        const float b = QUOT(HYPOT(M.mi * ki, M.mo * ko), 3 * Z);
        const float t = QUOT(M.mt, 6 * Z);
        STRESS_T& s6 = STR[6];
        s6.sp = LCD(SUS).p * pf;
        s6.sa = s5.sa;
        s6.sb = s1.sb + b;
        s6.st = s1.st + t;
        s6.sc = comb_pf(b, t) + comb_pf(s1.sb, s1.st) + std::fabs(s6.sa) + s6.sp;
        s6.ratio = QUOT(s6.sc, al.fcr);
      }
    }
    MOM[2].mt = M.mt;
    MOM[2].mo = M.mo;
    MOM[2].mi = M.mi;
  }
  // A single non-repeated support movement: EN 13480-3 clause 12.3.6.
  if (C.supmov > 0) {
    MOMENT_T& m = MOM[6];
    m.mt = std::fabs(m.mt);
    m.mo = std::fabs(m.mo);
    m.mi = std::fabs(m.mi);
    float ki = 1, ko = 1;
    BNDSIF(SIFS.ii, SIFS.io, C.supmov, ki, ko);
    STRESS_T& s7 = STR[7];
    s7.sa = QUOT(std::fabs(m.fd), A);
    s7.sb = QUOT(HYPOT(m.mi * ki, m.mo * ko), Z);
    s7.st = QUOT(m.mt, 2 * Z);
    s7.sc = comb_pf(s7.sb, s7.st) + s7.sa;
    s7.ratio = QUOT(s7.sc, al.supmov);
  }
}

void EN13480Hooks::BRSMAX(int ISP, int ICOMB) {
  const int point = ISP == 1 ? EL.ipp - 1 : EL.ipp;
  const std::array<int, 6> from = {1, 3, 4, 5, 6, 7};
  for (int j = 1; j <= 6; ++j) {
    const STRESS_T& s = STR[static_cast<std::size_t>(from[static_cast<std::size_t>(j - 1)])];
    BRANCHMAX_T& b = BMAX(j, ICOMB);
    if (s.ratio > b.ratio) b = {s.sc, s.ratio, ALPHA, point, ISP, EL.ippty};
  }
}

RANGE_STATE SRDATA(int ICOMB, int IEND, int IPT) {
  RANGE_STATE r;
  if (ICOMB < 1) return r;
  const COMBINATION_T& C = COMB(ICOMB);
  r.IALTDY = C.aldy;
  r.ISUS = C.sus;
  r.ITHERM = C.therm;
  if (C.therm != 0) {
    BNDSIF(SIFS.ii, SIFS.io, C.therm, r.SFITH, r.SFOTH);
    r.SFITH = AT_LEAST_1(r.SFITH);
    r.SFOTH = AT_LEAST_1(r.SFOTH);
    const Load6 t = loads(C.therm, IEND);
    TRNMOM(TR, MOMENTS(t), r.TLOAD[0], r.TLOAD[1], r.TLOAD[2]);
    r.TLOAD[3] = DFORCE(TR, FORCES(t));
    for (int i = 0; i < 4; ++i) r.TLOAD[4 + i] = r.TLOAD[i];
    if (C.aldy != 0 && OV.istat != 3) {
      // The alternating amplitude of the point (six-value dynamics carry none here).
      MOMENT_T a;
      GETDL1(IPT, a.fd, a.mt, a.mo, a.mi, C.aldy);
      const std::array<float, 4> amp = {std::fabs(a.mi), std::fabs(a.mo), std::fabs(a.mt), std::fabs(a.fd)};
      for (int i = 0; i < 4; ++i) {
        r.TLOAD[4 + i] = r.TLOAD[i] + amp[i];
        r.TLOAD[i] -= amp[i];
      }
    }
    r.PRSTH = LCD(C.therm).p;
    CALCF(C.f, C.therm, r.FD, r.FA);
    if (LCD(C.therm).allow3 > 0) r.FCR = LCD(C.therm).allow3;
  }
  if (C.sus != 0) {
    float a = 1, b = 1;
    BNDSIF(SIFS.ii, SIFS.io, C.sus, a, b);
    r.SFISU = AT_LEAST_1(C.sifmul * a);
    r.SFOSU = AT_LEAST_1(C.sifmul * b);
    const Load6 s = loads(C.sus, IEND);
    TRNMOM(TR, MOMENTS(s), r.SLOAD[0], r.SLOAD[1], r.SLOAD[2]);
    r.SLOAD[3] = DFORCE(TR, FORCES(s));
    r.PRSSU = LCD(C.sus).p;
    r.FD = GET_SUS_ALLOWABLE(C.sus);
  }
  return r;
}

void MSRLOD(const std::array<float, 8>& T1, const std::array<float, 8>& T2, float& BMI, float& BMO, float& TOR,
            float& DIR) {
  std::array<float, 4> rg{};
  for (std::size_t i = 0; i < 4; ++i) rg[i] = std::max(std::fabs(T1[i] - T2[i + 4]), std::fabs(T2[i] - T1[i + 4]));
  BMI = rg[0];
  BMO = rg[1];
  TOR = rg[2];
  DIR = rg[3];
}

void EN13480Hooks::SRANGE(int /*ISP*/, int IEND, int IPT, float ALPHA_, int NMIT, float /*BLENG*/,
                          const Vec3& /*ATH*/) {
  if (talv::is_stiff(PIECE_KIND())) return;
  const float Z = RANGE_Z(), A = range_A();
  const int n = NSTRESS;
  std::vector<RANGE_STATE> st(static_cast<std::size_t>(n + 1));
  for (int c = 0; c <= n; ++c) st[static_cast<std::size_t>(c)] = SRDATA(c, IEND, IPT);
  const auto rupdat = [&](float SR, float RA, float BMI, float BMO, float TOR, int I, int J, int ISIG) {
    RANGE_T& r = SRNG[static_cast<std::size_t>(ISIG - 2)];
    if (RA > r.ratio) {
      r.sr = SR;
      r.ratio = RA;
      r.mi = std::fabs(BMI);
      r.mo = std::fabs(BMO);
      r.mt = std::fabs(TOR);
      r.comb = {I, J};
      r.angle = PIECE_KIND() == talv::PieceKind::Mitre ? static_cast<float>(NMIT) : ALPHA_;
    }
  };
  // The sustained stress of a state, as the combination's sustained stress takes it.
  const auto sustained = [&](const RANGE_STATE& s) {
    const float bt = QUOT(std::sqrt(std::pow(s.SFOSU * s.SLOAD[1], 2.0f) + std::pow(s.SFISU * s.SLOAD[0], 2.0f) +
                                    s.SLOAD[2] * s.SLOAD[2]),
                          EL.zbr);
    return PRIMARY_TOTAL(bt, s.PRSSU * EL.pfact, QUOT(s.SLOAD[3], EL.areaso));
  };
  const auto allow3 = [](int L) { return L >= 1 && L <= OV.nrhv ? LCD(L).allow3 : 0.0f; };
  for (int I = 0; I <= n; ++I) {
    const RANGE_STATE& s1 = st[static_cast<std::size_t>(I)];
    for (int J = I; J <= n; ++J) {
      const RANGE_STATE& s2 = st[static_cast<std::size_t>(J)];
      if (!(s2.ITHERM > 0 && (I == 0 || s1.ITHERM > 0))) continue;
      const float ki = std::max(s1.SFITH, s2.SFITH), ko = std::max(s1.SFOTH, s2.SFOTH);
      float BMI = 0, BMO = 0, TOR = 0, DIR = 0;
      MSRLOD(s1.TLOAD, s2.TLOAD, BMI, BMO, TOR, DIR);
      const float SRT = QUOT(std::fabs(DIR), A) + QUOT(std::sqrt(std::pow(ko * BMO, 2.0f) + std::pow(ki * BMI, 2.0f) + TOR * TOR), Z);
      const float FA = std::min(s1.FA, s2.FA);
      rupdat(SRT, QUOT(SRT, FA), BMI, BMO, TOR, I, J, 3);
      if (!(s2.ISUS > 0 && (I == 0 || s1.ISUS > 0))) continue;
      const float S1 = s1.ISUS > 0 ? sustained(s1) : 0.0f, S2 = sustained(s2);
      float S = S1, FD = s1.FD;
      if (QUOT(S1, s1.FD) < QUOT(S2, s2.FD)) {
        S = S2;
        FD = s2.FD;
      }
      const float SR = SRT + S;
      rupdat(SR, QUOT(SR, FA + FD), BMI, BMO, TOR, I, J, 4);
      if (allow3(s2.ITHERM) > 0 && (I == 0 || allow3(s1.ITHERM) > 0)) {
        const float kic = AT_LEAST_1(0.75f * ki), koc = AT_LEAST_1(0.75f * ko);
        const float SRC = QUOT(std::fabs(DIR), A) +
                          QUOT(std::sqrt(std::pow(koc * BMO, 2.0f) + std::pow(kic * BMI, 2.0f) + TOR * TOR), 3 * Z) + S;
        rupdat(SRC, QUOT(SRC, std::min(s1.FCR, s2.FCR)), BMI, BMO, TOR, I, J, 5);
      }
    }
  }
}

}  // namespace EN13480
