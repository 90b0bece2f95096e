#include "b31_3.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "rt/format.hpp"
#include "talv/common.hpp"

namespace B31_3 {

using namespace STRESS_DATA;
using namespace B31_DATA;
using namespace STRESS_PROCS;
using BIN_TYPES::SIFS_T;

namespace {

bool user_factors() { return EL.k[static_cast<std::size_t>(B31_END - 1)] == 9 || EL.k[0] == 11; }

// Factors from the user's record: as given, iis/ios falling back to ii/io below 1.0, all at
// least 1.0.
void user_sifs(const sv1::Sifs& S) {
  SIFS = {S.io, S.ii, S.it, S.ia, S.iis, S.ios, S.its, S.ias};
  if (SIFS.iis < 1) SIFS.iis = SIFS.ii;
  if (SIFS.ios < 1) SIFS.ios = SIFS.io;
  BIN_TYPES::VALIDATE_SIFS(SIFS);
}

float allowable(int L) { return L >= 1 && L <= OV.nrhv ? LCD(L).astrs : 0.0f; }

}  // namespace

// The most Sh may be in Eq. (1b) of B31.3 para. 302.3.5 (d) (editions from 2012): 138 MPa
// (20 ksi) in the units of the job.
float SHLIM(int iuno) { return iuno == 1 ? 20000.0f : iuno == 3 ? 14.0566f : 137.895f; }

void B31_3Hooks::SET_MODULE_NUMBER() { PROG_INFO::INIT_MODNO(13); }

void B31_3Hooks::SIFPP(int IEND) {
  const int MK = EL.k[static_cast<std::size_t>(IEND - 1)];
  sv1::Sifs S{};
  if (MK >= 9) S = IEND == 1 ? EL.sif1 : EL.sif2;
  const float S1 = S.io, S2 = S.ii;
  EL.wjsf = 1.0f;
  CLEAR_B31_SIFS();
  EL.ipop = IEND;
  const int by = DESIGN_CODES::BASEYR();
  switch (PIECE_KIND()) {
    case talv::PieceKind::Bend:
    case talv::PieceKind::Mitre: {
      EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty, EL.m);
      if (B31_FAMILY::BEND_USER_SIFS(MK)) {
        user_sifs(S);
        break;
      }
      const float x = B31_FAMILY::BEND_H_POWER(MK);
      if (x > 0) {
        if (PIECE_KIND() == talv::PieceKind::Mitre) {
          SIFS.io = SIFS.ii = AT_LEAST_1(0.9f / x);
        } else {
          SIFS.io = AT_LEAST_1(0.75f / x);
          SIFS.ii = AT_LEAST_1(0.9f / x);
        }
      }
      break;
    }
    case talv::PieceKind::Special:
    case talv::PieceKind::Rigid:
      EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty);
      break;
    default: {
      EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty);
      if (MK > 8 && EL.thikp > 0 && EL.odp / EL.thikp > 100 && by > 1989) NOTES.note1 = true;
      const float T = TEE.thick_r();
      const float r2 = (TEE.od_r() - TEE.thick_r()) / 2;
      float h = 0;
      bool tee = false;
      switch (MK) {
        case 9:
          user_sifs(S);
          break;
        case 19:
        case 23:
          tee = true;
          h = QUOT(4.4f * T, r2);
          if (by > 1998 && (S2 < TEE.od_b() / 8 || S1 < 1.5f * T)) h = QUOT(3.1f * T, r2);
          break;
        case 20:
          tee = true;
          if (S1 <= 1.5f * T) {
            const float den = std::pow(T, 1.5f) * r2;
            h = den > 0 ? std::pow(T + S1 / 2, 2.5f) / den : 0;
          } else {
            h = QUOT(4 * T, r2);
          }
          break;
        case 21:
          tee = true;
          h = QUOT(T, r2);
          break;
        case 22:
          tee = true;
          h = r2 > 0 ? (1 + S1 / r2) * T / r2 : 0;
          break;
        case 24:
          h = QUOT(3.3f * T, r2);
          if (h > 0) SIFS.io = SIFS.ii = SIFS.ia = AT_LEAST_1(0.9f / std::pow(h, 2.0f / 3.0f));
          break;
        case 31: SIFS.io = SIFS.ii = SIFS.ia = 2.3f; break;
        case 33: {
          float v = 1.3f;
          if (by >= 1990 && by <= 2009) v = S1 == 0 ? 2.1f : std::min(std::max(2.1f * EL.thikp / S1, 1.3f), 2.1f);
          SIFS.io = SIFS.ii = SIFS.ia = v;
          break;
        }
        case 34: SIFS.io = SIFS.ii = SIFS.ia = 1.2f; break;
        case 35: SIFS.io = SIFS.ii = SIFS.ia = 1.6f; break;
        case 36:
          SIFS.io = SIFS.ii = SIFS.ia = 1.0f;
          // A weld strength reduction factor applies only as a positive value.
          if (by > 2003 && S1 > 0) EL.wjsf = S1;
          break;
        default:
          break;
      }
      if (tee && h > 0) {
        SIFS.io = AT_LEAST_1(0.9f / std::pow(h, 2.0f / 3.0f));
        SIFS.ii = AT_LEAST_1(0.75f * SIFS.io + 0.25f);
        SIFS.ia = SIFS.io;
      }
      break;
    }
  }
  if (MK != 9 && MK != 11) {
    SIFS.iis = SIFS.ii;
    SIFS.ios = SIFS.io;
  }
}

// The pressure correction of a bend's intensification factors, 1 + 3.25 (P/E) (r2/T)^(5/2)
// (R1/r2)^(2/3): B31.3 Appendix D, Note (7).
float BEND_SIF_MODIFIER(int ICASE) {
  if (ICASE < 1 || ICASE > OV.nrhv || !(EL.thikp > 0) || !(EL.rp > 0)) return 1.0f;
  const LOADCASE_DATA_T& l = LCD(ICASE);
  // Asked at every station of a bend for the same few cases: the last value of each case is
  // kept with what it was made from.
  struct Made {
    float p, ym, rp, thikp, r, value;
  };
  static std::vector<Made> made;
  if (made.size() != static_cast<std::size_t>(OV.nrhv)) made.assign(static_cast<std::size_t>(OV.nrhv), Made{0, 0, 0, 0, 0, -1});
  Made& m = made[static_cast<std::size_t>(ICASE - 1)];
  if (m.value < 0 || m.p != l.p || m.ym != l.ym || m.rp != EL.rp || m.thikp != EL.thikp || m.r != EL.r) {
    m = {l.p, l.ym, EL.rp, EL.thikp, EL.r,
         1 + 3.25f * l.p * l.ym * std::pow(EL.rp / EL.thikp, 2.5f) * std::pow(EL.r / EL.rp, 2.0f / 3.0f)};
  }
  return m.value;
}

void BNDSIF(float SIFI, float SIFO, float SIFA, int ICASE, float& SIFIN, float& SIFOUT, float& SIFAX) {
  if (PIECE_KIND() == talv::PieceKind::Bend && ICASE > 0 && ICASE <= OV.nrhv && LCD(ICASE).p != 0 && EL.k[0] != 11) {
    const float D = BEND_SIF_MODIFIER(ICASE);
    SIFIN = AT_LEAST_1(SIFI / D);
    SIFOUT = AT_LEAST_1(SIFO / D);
    SIFAX = SIFA > 1.0f ? AT_LEAST_1(SIFA / D) : AT_LEAST_1(SIFA);
    return;
  }
  SIFIN = SIFI;
  SIFOUT = SIFO;
  SIFAX = SIFA;
}

void SIFSUS(const SIFS_T& S, float SMUL, int CAS, SIFS_T& SIF) {
  if (user_factors()) {
    SIF = S;
  } else {
    SIF.iis = AT_LEAST_1(S.iis * SMUL);
    SIF.ios = AT_LEAST_1(S.ios * SMUL);
    SIF.its = AT_LEAST_1(S.its * SMUL);
    SIF.ias = AT_LEAST_1(S.ias * SMUL);
  }
  BNDSIF(SIF.iis, SIF.ios, SIF.ias, CAS, SIF.iis, SIF.ios, SIF.ias);
}

std::vector<std::string> B31_3Hooks::ALLOWABLES_LINES(int k) {
  const COMBINATION_T& c = COMB(k);
  std::vector<std::string> items;
  if (c.sus != 0) items.push_back(B31_FAMILY::ALLOWABLE_ITEM("SUSTAINED W Sh: Sh", allowable(c.sus), c.sus));
  // The sustained plus occasional stress against kst times the occasional case's allowable, that
  // of load case 1 for a combination with dynamic occasional loads only.
  if (c.sus != 0 && (c.ocst[0] != 0 || c.ocdy != 0)) {
    const int K = c.ocst[0] != 0 ? c.ocst[0] : 1;
    items.push_back(B31_FAMILY::ALLOWABLE_ITEM("SUST + OCC" + rt::edit_f(c.kst[0], 5, 2) + " x", allowable(K), K));
  }
  if (c.therm != 0) {
    std::string t = B31_FAMILY::ALLOWABLE_ITEM("THERMAL SA", allowable(c.therm), c.therm);
    if (c.sus != 0) {
      t += " + f (W Sh - SL, NOT BELOW 0), f" + rt::edit_f(c.f, 5, 2);
      if (DESIGN_CODES::BASEYR() > 2011 && allowable(c.sus) > SHLIM(OV.iuno))
        t += ", Sh TAKEN AS" + rt::edit_f(SHLIM(OV.iuno) * B31_FAMILY::STRESS_FACTOR(), 10, 0);
    }
    items.push_back(t);
  }
  return B31_FAMILY::ALLOWABLES_OF_COMB(k, items);
}

void B31_3Hooks::STRESS(const COMBINATION_T& C) {
  const int SUS = C.sus, OCC = C.ocst[0], HOT = C.therm, DYN = C.ocdy;
  const float W = EL.wjsf;
  const int by = DESIGN_CODES::BASEYR();
  if (!talv::is_stiff(PIECE_KIND())) {
    if (SUS != 0) {
      // Sustained longitudinal stress: B31.3 para. 320.2, Eq. (23a), with Sb by Eq. (23b) and St
      // by Eq. (23c) (editions from 2016; para. 302.3.5 (c) before).
      SIFS_T s = SIFS;
      SIFSUS(SIFS, C.sifmul, SUS, s);
      STRESS_T& r = STR[1];
      const MOMENT_T& m = MOM[1];
      r.sp = LCD(SUS).p * s.ias * EL.pfact;
      r.sa = QUOT(m.fd * s.ias, EL.areaso);
      r.sb = QUOT(HYPOT(m.mo * s.ios, m.mi * s.iis), EL.zbr);
      r.st = QUOT(std::fabs(m.mt) * s.its, 2 * EL.ztr);
      r.sc = HYPOT(std::fabs(r.sa + r.sp) + r.sb, 2 * r.st);
      NEED_ALLOWABLE(LCD(SUS).astrs, SUS, &C);
      r.ratio = QUOT(r.sc, LCD(SUS).astrs * W);
    }
    if (HOT != 0) {
      // Displacement stress range: B31.3 para. 319.4.4, Eq. (17); against the allowable range of
      // para. 302.3.5 (d), Eq. (1b): f (1.25 Sc + 0.25 Sh) + f (Sh - SL).
      float ii = 1, io = 1, ia = 1;
      BNDSIF(SIFS.ii, SIFS.io, SIFS.ia, HOT, ii, io, ia);
      STRESS_T& r = STR[3];
      const MOMENT_T& m = MOM[3];
      r.sa = QUOT(m.fd * ia, EL.area);
      r.sb = QUOT(HYPOT(m.mo * io, m.mi * ii), EL.zbn);
      r.st = QUOT(std::fabs(m.mt) * SIFS.it, 2 * EL.ztn);
      r.sc = HYPOT(std::fabs(r.sa) + r.sb, 2 * r.st);
      if (by >= 1999) r.sc *= std::max(LCD(HOT).eratio, 1.0f);
      r.scn = r.sc;
      NEED_ALLOWABLE(LCD(HOT).astrs, HOT, &C);
      float SA = LCD(HOT).astrs;
      if (SUS != 0) {
        float SH = LCD(SUS).astrs;
        if (by > 2011) SH = std::min(SH, SHLIM(OV.iuno));
        SA += std::max((W * SH - STR[1].sc) * C.f, 0.0f);
      }
      r.ratio = QUOT(r.scn, SA);
    }
    if (OCC != 0 || DYN != 0) {
      // Occasional loads: B31.3 para. 302.3.6 (a), the sustained and occasional stresses together
      // against kst (1.33) times the allowable.
      SIFS_T s = SIFS;
      SIFSUS(SIFS, C.sifmul, OCC, s);
      STRESS_T& r = STR[2];
      const MOMENT_T& m = MOM[2];
      r.sp = OCC != 0 ? LCD(OCC).p * EL.pfact * s.ias : 0.0f;
      r.sa = QUOT(m.fd * s.ias, EL.areaso);
      r.sb = QUOT(HYPOT(m.mo * s.ios, m.mi * s.iis), EL.zbr);
      r.st = QUOT(std::fabs(m.mt) * s.its, 2 * EL.ztr);
      float addon = 0;
      if (DYN != 0 && OV.istat != 3) {
        const MOMENT_T& d = MOM[5];
        r.sb += QUOT(HYPOT(d.mo * s.ios, d.mi * s.iis), EL.zbr);
        r.st += QUOT(std::fabs(d.mt) * s.its, 2 * EL.ztr);
        if (r.sa < 0) addon = std::fabs(QUOT(2 * d.fd, EL.areaso)) * s.ias;
      }
      r.sc = HYPOT(std::fabs(r.sa + r.sp + addon) + r.sb, 2 * r.st);
      if (SUS != 0) {
        STRESS_T& q = STR[4];
        q.sp = OCC != 0 ? STR[2].sp : STR[1].sp;
        q.sa = QUOT(MOM[4].fd * s.ias, EL.areaso);
        q.sb = STR[2].sb + STR[1].sb;
        q.st = STR[2].st + STR[1].st;
        const float A = STR[1].sa <= 0 ? q.sa + q.sp + addon : std::fabs(q.sa) + q.sp;
        q.sc = HYPOT(std::fabs(A) + q.sb, 2 * q.st);
        // The allowable of the static occasional case; of load case 1 when there is none.
        const int K = OCC != 0 ? OCC : 1;
        NEED_ALLOWABLE(allowable(K), K, &C);
        q.ratio = QUOT(q.sc, C.kst[0] * allowable(K));
      }
    }
  }
  if (IS_SEISMIC()) {
    for (int j : {2, 4}) {
      MOMENT_T& m = MOM[static_cast<std::size_t>(j)];
      m.mi = std::fabs(m.mi) + std::fabs(MOM[5].mi);
      m.mo = std::fabs(m.mo) + std::fabs(MOM[5].mo);
      m.mt = std::fabs(m.mt) + std::fabs(MOM[5].mt);
    }
  }
}

float CALC_STRESS_RANGE(int HOT, const SIFS_T& S, float BMIT, float BMOT, float TORT, float DF) {
  if (HOT < 1 || HOT > OV.nrhv) return 0.0f;
  float ii = 1, io = 1, ia = 1;
  BNDSIF(S.ii, S.io, S.ia, HOT, ii, io, ia);
  const float Sa = QUOT(DF * ia, EL.area);
  const float Sb = QUOT(HYPOT(BMIT * ii, BMOT * io), EL.zbn);
  const float St = QUOT(S.it * TORT, 2 * EL.ztn);
  float r = HYPOT(std::fabs(Sa) + Sb, 2 * St);
  if (DESIGN_CODES::BASEYR() >= 1999) r *= std::max(LCD(HOT).eratio, 1.0f);
  return r;
}

float SD_CREDIT(const Mat3& T, int HOT, int SUS, const Load6& SLOAD, float SMUL, const SIFS_T& S, float F) {
  if (HOT < 1 || SUS < 1 || HOT > OV.nrhv || SUS > OV.nrhv) return 0.0f;
  const float FA = DFORCE(T, {SLOAD[0], SLOAD[1], SLOAD[2]});
  float Mi = 0, Mo = 0, Mt = 0;
  TRNMOM(T, {SLOAD[3], SLOAD[4], SLOAD[5]}, Mi, Mo, Mt);
  SIFS_T s = S;
  SIFSUS(S, SMUL, SUS, s);
  const float Sa = (LCD(SUS).p * EL.pfact + QUOT(FA, EL.areaso)) * s.ias;
  const float Sb = QUOT(HYPOT(s.ios * Mo, s.iis * Mi), EL.zbr);
  const float St = QUOT(s.its * Mt, 2 * EL.ztr);
  const float SL = HYPOT(std::fabs(Sa) + Sb, 2 * St);
  float SH = LCD(SUS).astrs;
  if (DESIGN_CODES::BASEYR() > 2011) SH = std::min(SH, SHLIM(OV.iuno));
  return std::max((EL.wjsf * SH - SL) * F, 0.0f);
}

void B31_3Hooks::SRCODE(int HOT1, int HOT2, int SUS1, int SUS2, const Load6& TL1, const Load6& TL2, const Load6& SL1,
                        const Load6& SL2, const Mat3& T, float& BMIT, float& BMOT, float& TORT, const SIFS_T& S,
                        int ICOMB, int JCOMB, float& SR, float& ASR, float& RR) {
  BMIT = BMOT = TORT = SR = ASR = RR = 0;
  // The range needs a thermal state in the second combination; no load case 0 is ever indexed.
  if (HOT2 < 1 || HOT2 > OV.nrhv || JCOMB < 1) return;
  const int by = DESIGN_CODES::BASEYR();
  Vec3 M = {TL1[3] - TL2[3], TL1[4] - TL2[4], TL1[5] - TL2[5]};
  TRNMOM(T, M, BMIT, BMOT, TORT);
  auto axial = [&](const Load6& l) { return DFORCE(T, {l[0], l[1], l[2]}); };
  float DF = by <= 1992 ? 0.0f : std::fabs(axial(TL1) - axial(TL2));
  if (by > 2013 && SUS1 > 0 && SUS2 > 0) {
    for (int i = 0; i < 3; ++i) {
      const auto u = static_cast<std::size_t>(i);
      M[u] = (TL1[3 + u] - TL2[3 + u]) + (SL1[3 + u] - SL2[3 + u]);
    }
    TRNMOM(T, M, BMIT, BMOT, TORT);
    DF = std::fabs(axial(SL1) + axial(TL1) - axial(SL2) - axial(TL2));
  }
  SR = std::max(CALC_STRESS_RANGE(HOT1, S, BMIT, BMOT, TORT, DF), CALC_STRESS_RANGE(HOT2, S, BMIT, BMOT, TORT, DF));
  const float cred2 = SD_CREDIT(T, HOT2, SUS2, SL2, COMB(JCOMB).sifmul, S, COMB(JCOMB).f);
  if (HOT1 < 1 || ICOMB < 1) {
    ASR = LCD(HOT2).astrs + cred2;
  } else {
    const float cred1 = SD_CREDIT(T, HOT1, SUS1, SL1, COMB(ICOMB).sifmul, S, COMB(ICOMB).f);
    ASR = std::min(LCD(HOT1).astrs + cred1, LCD(HOT2).astrs + cred2);
  }
  RR = QUOT(SR, ASR);
}

// ----- Stress intensification table ------------------------------------------------------------

namespace {

void VERIFY1(SifByCat& s) {
  s.inp = AT_LEAST_1(s.inp);
  s.out = AT_LEAST_1(s.out);
  s.tor = AT_LEAST_1(s.tor);
  s.axi = AT_LEAST_1(s.axi);
}

std::string ftext(float v) { return v > 0 ? rt::edit_f(v, 7, 3) : std::string(7, ' '); }
// Whole mm3 as an integer; in3 to three decimals.
std::string mtext(float v) {
  if (B31_FAMILY::MODULUS_DECIMALS() > 0) return B31_FAMILY::MODULUS_TEXT(v, 9);
  return v > 0 ? rt::edit_i(static_cast<long long>(std::lround(v)), 9) : std::string(9, ' ');
}

}  // namespace

void SIFCLC(int ICOMB, const SIFS_T& S, const std::array<float, 3>& BSM, SifPrint& SP, bool USER) {
  const COMBINATION_T& C = COMB(ICOMB);
  const float SM = USER ? 1.0f : C.sifmul;
  if (C.sus != 0) {
    SP.sif[0] = {S.iis * SM / BSM[0], S.ios * SM / BSM[0], S.its * SM, S.ias * SM / BSM[0]};
    SP.zbr = EL.zbr;
    SP.ztr = EL.ztr;
    VERIFY1(SP.sif[0]);
  }
  if (C.ocst[0] != 0 || C.ocdy != 0) {
    SP.sif[1] = {S.iis * SM / BSM[1], S.ios * SM / BSM[1], S.its * SM, S.ias * SM / BSM[1]};
    SP.zbr = EL.zbr;
    SP.ztr = EL.ztr;
    VERIFY1(SP.sif[1]);
  }
  if (C.therm != 0) {
    SP.sif[2] = {S.ii / BSM[2], S.io / BSM[2], S.it, S.ia / BSM[2]};
    SP.zbn = EL.zbn;
    SP.ztn = EL.ztn;
    VERIFY1(SP.sif[2]);
  }
}

SifPrintText POPLAT(const SifPrint& SP) {
  SifPrintText t;
  for (std::size_t c = 0; c < 3; ++c)
    t.sif[c] = {ftext(SP.sif[c].inp), ftext(SP.sif[c].out), ftext(SP.sif[c].tor), ftext(SP.sif[c].axi)};
  t.zbr = mtext(SP.zbr);
  t.ztr = mtext(SP.ztr);
  t.zbn = mtext(SP.zbn);
  t.ztn = mtext(SP.ztn);
  return t;
}

namespace {

// The factor table's lines are built in a character buffer (at most 137 columns).
using Line = std::array<char, 160>;

char* put_blanks(char* at, std::size_t n) {
  std::memset(at, ' ', n);
  return at + n;
}
char* put_text(char* at, std::string_view s) {
  std::memcpy(at, s.data(), s.size());
  return at + s.size();
}
// The A edit of width W: the text's first W characters, or the text after blanks.
char* put_a(char* at, std::string_view s, std::size_t w) {
  if (s.size() >= w) return put_text(at, s.substr(0, w));
  return put_text(put_blanks(at, w - s.size()), s);
}
// POPLAT's texts in place: a factor F7.3, a modulus as mtext, blanks where the value is not
// above 0.
char* put_factor(char* at, float v) { return v > 0 ? rt::put_f(at, v, 7, 3) : put_blanks(at, 7); }
char* put_modulus(char* at, float v) {
  if (v > 0 && B31_FAMILY::MODULUS_DECIMALS() > 0) return rt::put_f(at, v, 9, B31_FAMILY::MODULUS_DECIMALS());
  return v > 0 ? rt::put_i(at, static_cast<long long>(std::lround(v)), 9) : put_blanks(at, 9);
}
void out_line(const Line& l, const char* end) { OUT(std::string_view(l.data(), static_cast<std::size_t>(end - l.data()))); }

// The place columns of a table line at `at` (27 columns): on the first combination or after a
// new branch heading the branch, point, piece type and position (1X,2I4,2(1X,A8)) after a blank
// line, else blanks.
char* OUTWHR(char* at, int IP, int ICOMB, bool& NEWBRP) {
  if (ICOMB == 1 || NEWBRP) {
    OUT("");
    char* const start = at;
    *at++ = ' ';
    at = rt::put_i(at, EL.is, 4);
    at = rt::put_i(at, IP, 4);
    *at++ = ' ';
    at = put_a(at, B31_FAMILY::TYPE_NAME(EL.ippty), 8);
    *at++ = ' ';
    at = put_a(at, TALV_TYPES::POS(EL.ipop).view(), 8);
    at = start + 27;
    NEWBRP = false;
    ++PAR.line;
  } else {
    at = put_blanks(at, 27);
  }
  ++PAR.line;
  return at;
}

void NEW_PAGE_IF_REQD(CodeHooks& h, bool& NEWBRP) {
  const int reserve = (NOTES.note1 ? 2 : 0) + (NOTES.note12 ? 4 : 0);
  if (PAR.line + 1 >= 56 - reserve) {
    if (DESIGN_CODES::BASEYR() == 1980 && PAR.line != 999) {
      OUT("");
      OUT("     THE SIFS USED IN THE 'SUSTAINED + OCCASIONAL' STRESS CALCULATIONS ARE THE LARGER OF THE SUSTAINED AND "
          "OCCASIONAL SIFS");
    }
    h.TITLES(7);
    NEWBRP = true;
  }
  if (NEWBRP) {
    OUT("");
    OUT(BRANCH_BANNER(7));
    PAR.line += 2;
  }
}

constexpr std::string_view kCat[3] = {"SUSTAINED       ", "OCCASIONAL      ", "THERMAL         "};

// The category lines of one block after the place columns in `l` (up to `where_end`): the first
// with the place (and the combination when given), the others blank there.
void category_lines(Line& l, char* where_end, int icomb, const SifPrint& sp) {
  bool first = true;
  for (std::size_t c = 0; c < 3; ++c) {
    const SifByCat& s = sp.sif[c];
    if (!(s.inp > 0)) continue;
    char* at;
    if (first) {
      at = where_end;
      if (icomb > 0) {
        at = put_blanks(at, 2);
        at = rt::put_i(at, icomb, 3);
        at = put_blanks(at, 6);
      } else {
        at = put_blanks(at, 11);
      }
    } else {
      at = put_blanks(l.data(), 27 + 11);
      ++PAR.line;   // OUTWHR counted the first
    }
    at = put_text(at, kCat[c]);
    at = put_blanks(at, 6);
    at = put_factor(at, s.inp);
    at = put_factor(put_blanks(at, 2), s.out);
    at = put_factor(put_blanks(at, 2), s.axi);
    at = put_factor(put_blanks(at, 2), s.tor);
    at = put_blanks(at, 6);
    at = c < 2 && !(c == 1 && !first) ? put_modulus(at, sp.zbr) : put_blanks(at, 9);
    *at++ = ' ';
    at = c < 2 ? put_blanks(at, 9) : put_modulus(at, sp.zbn);
    out_line(l, at);
    first = false;
  }
}

}  // namespace

void B31_3Hooks::PRTSIF(int IEND, bool& NEWBRP) {
  const int by = DESIGN_CODES::BASEYR();
  Line l;
  if (PIECE_KIND() == talv::PieceKind::Bend) {
    const bool USER = EL.k[0] == 11;
    for (int k = 1; k <= OV.ncomb; ++k) {
      const COMBINATION_T& C = COMB(k);
      SifPrint sp;
      NEW_PAGE_IF_REQD(*this, NEWBRP);
      std::array<float, 3> bsm = {1, 1, 1};
      if (!USER) {
        if (C.sus != 0) bsm[0] = BEND_SIF_MODIFIER(C.sus);
        bsm[1] = bsm[0];
        if (C.ocst[0] != 0) bsm[1] = BEND_SIF_MODIFIER(C.ocst[0]);
        if (C.therm != 0) bsm[2] = BEND_SIF_MODIFIER(C.therm);
      }
      SIFCLC(k, SIFS, bsm, sp, USER);
      category_lines(l, OUTWHR(l.data(), EL.ipp, k, NEWBRP), k, sp);
    }
  } else {
    if (!(EL.ipop > 2 || ANY_B31_SIFS())) return;
    const bool USER = EL.k[static_cast<std::size_t>(IEND - 1)] == 9;
    const int IP = PIECE_KIND() == talv::PieceKind::Mitre ? EL.ipp : EL.ipp + IEND - 2;
    bool varying = false;
    for (int k = 2; k <= OV.ncomb; ++k)
      if (std::fabs(COMB(k).sifmul - COMB(k - 1).sifmul) > 1.0e-5f) varying = true;
    const std::array<float, 3> bsm = {1, 1, 1};
    if (!varying) {
      NEW_PAGE_IF_REQD(*this, NEWBRP);
      SifPrint sp;
      for (int k = 1; k <= OV.ncomb; ++k) SIFCLC(k, SIFS, bsm, sp, USER);
      category_lines(l, OUTWHR(l.data(), IP, 1, NEWBRP), 0, sp);
    } else {
      // Multipliers that differ between combinations: each combination's block of category lines
      // with its number, as for bends, so that every factor stands under its heading.
      for (int k = 1; k <= OV.ncomb; ++k) {
        SifPrint sp;
        NEW_PAGE_IF_REQD(*this, NEWBRP);
        SIFCLC(k, SIFS, bsm, sp, USER);
        category_lines(l, OUTWHR(l.data(), IP, k, NEWBRP), k, sp);
      }
    }
    NEWBRP = false;
  }
  if (NOTES.note1) {
    OUT("");
    if (by < 2013)
      OUT("           WARNING: Note (1), Table D300 states that the SIF values may not be valid for D/T > 100.");
    else
      OUT("           WARNING: Table 300 General Note states that SIF values may not be valid for D/T > 100.");
    PAR.line += 2;
  }
  if (NOTES.note12) {
    const int N = by > 2012 ? 10 : 11;
    OUT("");
    OUT("           WARNING: Note (" + rt::edit_i(N, 2) +
        "), Table D300 states that: \"The out-of-plane stress intensification factor (SIF) for a reducing branch");
    OUT("                    connection with branch-to-run diameter ratio of 0.5 < d/D < 1.0 may be nonconservative. "
        "A smooth concave weld");
    OUT("                    contour has been shown to reduce the SIF. Selection of the appropriate SIF is the "
        "designer's responsibility.\"");
    PAR.line += 4;
  }
}

}  // namespace B31_3
