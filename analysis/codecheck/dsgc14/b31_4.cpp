#include "b31_4.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "talv/common.hpp"

namespace B31_4 {

using namespace STRESS_DATA;
using namespace B31_DATA;
using namespace STRESS_PROCS;
using BIN_TYPES::SIFS_T;

namespace {

bool user_position() { return TALV_TYPES::IB_POP(EL.ipop); }

// The combinations whose sustained plus occasional stress took the sustained pressure (its
// occasional case's was below it somewhere), for the note after the maxima.
std::vector<int>& sustained_pressure_combinations() {
  static std::vector<int> list;
  return list;
}
void note_sustained_pressure(int ICOMB) {
  auto& l = sustained_pressure_combinations();
  if (ICOMB > 0 && std::find(l.begin(), l.end(), ICOMB) == l.end()) l.push_back(ICOMB);
}

// Resultant of in-plane and out-of-plane moments, each with its factor, over the modulus Z.
float bending(const MOMENT_T& m, float ii, float io, float Z) { return QUOT(HYPOT(m.mi * ii, m.mo * io), Z); }

// The tee flexibility characteristic h of marker MK (0 when the marker is no tee of this code).
float tee_h(int MK, float S1) {
  const float T = TEE.thick_r();
  const float r2 = (TEE.od_r() - T) / 2;
  switch (MK) {
    case 19: return QUOT(4.4f * T, r2);
    case 20:
      if (S1 <= 1.5f * T) {
        const float den = std::pow(T, 1.5f) * r2;
        return den > 0 ? std::pow(T + S1 / 2, 2.5f) / den : 0.0f;
      }
      return QUOT(4.05f * T, r2);
    case 21: return QUOT(T, r2);
    default: return 0.0f;
  }
}

}  // namespace

void B31_4Hooks::SET_MODULE_NUMBER() { PROG_INFO::INIT_MODNO(14); }

void B31_4Hooks::SIFPP(int IEND) {
  const int MK = EL.k[static_cast<std::size_t>(IEND - 1)];
  float S1 = 0, S2 = 0;
  if (MK >= 9) {
    const sv1::Sifs& S = IEND == 1 ? EL.sif1 : EL.sif2;
    S1 = S.io;
    S2 = S.ii;
  }
  CLEAR_B31_SIFS();
  EL.ipop = IEND;
  if (talv::is_bend(PIECE_KIND())) {
    EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty, EL.m);
    if (B31_FAMILY::BEND_USER_SIFS(MK)) {
      SIFS.io = AT_LEAST_1(S1);
      SIFS.ii = AT_LEAST_1(S2);
      return;
    }
    const float x = B31_FAMILY::BEND_H_POWER(MK);
    // Bends and mitres share the factors of their flexibility characteristic.
    if (x > 0) {
      SIFS.io = AT_LEAST_1(0.75f / x);
      SIFS.ii = AT_LEAST_1(0.9f / x);
    }
    return;
  }
  EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty);
  switch (MK) {
    case 9:
      SIFS.io = AT_LEAST_1(S1);
      SIFS.ii = S2 > 1.0f ? S2 : 1.0f;
      break;
    case 19:
    case 20:
    case 21: {
      const float h = tee_h(MK, S1);
      if (h > 0) {
        SIFS.io = AT_LEAST_1(0.9f / std::pow(h, 2.0f / 3.0f));
        SIFS.ii = AT_LEAST_1(0.75f * SIFS.io + 0.25f);
      }
      break;
    }
    case 31: SIFS.io = SIFS.ii = 2.3f; break;
    case 33: SIFS.io = SIFS.ii = 1.3f; break;
    case 34: SIFS.io = SIFS.ii = 1.2f; break;
    case 35: SIFS.io = SIFS.ii = 1.6f; break;
    case 36: SIFS.io = SIFS.ii = 1.0f; break;
    default: break;
  }
}

float BEND_PRESSURE_TERM() {
  if (user_position() || !(EL.thikp > 0) || !(EL.rp > 0)) return 0.0f;
  return 3.25f * std::pow(EL.rp / EL.thikp, 2.5f) * std::pow(EL.r / EL.rp, 2.0f / 3.0f);
}

void BNDSIF(float SIFI, float SIFO, int ICASE, float& SIFIN, float& SIFOUT) {
  if (PIECE_KIND() == talv::PieceKind::Bend && !user_position() && VALID_CASE(ICASE) && LCD(ICASE).p != 0) {
    const float D = 1 + LCD(ICASE).p * LCD(ICASE).ym * BEND_PRESSURE_TERM();
    if (D > 0) {
      SIFIN = AT_LEAST_1(SIFI / D);
      SIFOUT = AT_LEAST_1(SIFO / D);
      return;
    }
  }
  SIFIN = SIFI;
  SIFOUT = SIFO;
}

void B31_4Hooks::STRESS(const COMBINATION_T& C) {
  const int SUS = C.sus, OCC = C.ocst[0], HOT = C.therm, DYN = C.ocdy;
  if (!talv::is_stiff(PIECE_KIND())) {
    float ii1 = 1, io1 = 1;
    if (SUS != 0) {
      BNDSIF(SIFS.ii, SIFS.io, SUS, ii1, io1);
      STRESS_T& r = STR[1];
      r.sp = LCD(SUS).p * EL.pfact;
      r.sa = QUOT(MOM[1].fd, EL.areaso);
      r.sb = bending(MOM[1], ii1, io1, EL.zbr);
      r.sc = std::fabs(r.sa + r.sp) + r.sb;
      NEED_ALLOWABLE(LCD(SUS).astrs, SUS, &C);
      r.ratio = QUOT(r.sc, LCD(SUS).astrs);
    }
    if (HOT != 0) {
      float ii3 = 1, io3 = 1;
      BNDSIF(SIFS.ii, SIFS.io, HOT, ii3, io3);
      STRESS_T& r = STR[3];
      r.sa = QUOT(MOM[3].fd, EL.area);   // reported only
      r.sb = bending(MOM[3], ii3, io3, EL.zbn);
      r.st = QUOT(0.5f * std::fabs(MOM[3].mt), EL.ztn);
      r.sc = std::sqrt(r.sb * r.sb + 4 * r.st * r.st);
      NEED_ALLOWABLE(LCD(HOT).astrs, HOT, &C);
      r.ratio = QUOT(r.sc, LCD(HOT).astrs);
      r.scn = r.sc;
    }
    if (OCC != 0 || DYN != 0) {
      float ii2 = SIFS.ii, io2 = SIFS.io;
      if (OCC != 0) BNDSIF(SIFS.ii, SIFS.io, OCC, ii2, io2);
      const bool dyn = DYN != 0 && OV.istat != 3;
      STRESS_T& r = STR[2];
      const float occ_sp = OCC != 0 ? LCD(OCC).p * EL.pfact : 0.0f;
      r.sa = QUOT(MOM[2].fd, EL.areaso);
      r.sb = bending(MOM[2], ii2, io2, EL.zbr);
      float addon = 0;
      if (dyn) {
        r.sb += bending(MOM[5], ii2, io2, EL.zbr);
        if (r.sa < 0) addon = std::fabs(QUOT(2 * MOM[5].fd, EL.areaso));
      }
      // The occasional stress carries the sustained pressure stress of the combination (0
      // without a sustained case), and the listing shows that one beside it.
      r.sp = STR[1].sp;
      r.sc = std::fabs(r.sa + r.sp + addon) + r.sb;
      if (SUS != 0) {
        STRESS_T& q = STR[4];
        const float ii4 = std::max(ii1, ii2), io4 = std::max(io1, io2);
        // The pressure of the occasional case, but never below the sustained case's: a case
        // entered without pressure does not drop the line's pressure from the combined check.
        q.sp = OCC != 0 ? occ_sp : STR[1].sp;
        if (OCC != 0 && occ_sp < STR[1].sp) {
          q.sp = STR[1].sp;
          note_sustained_pressure(COMB_NUMBER(C));
        }
        q.sa = QUOT(MOM[4].fd, EL.areaso);
        q.sb = bending(MOM[4], ii4, io4, EL.zbr);
        if (dyn) q.sb += bending(MOM[5], ii4, io4, EL.zbr);
        const float A = STR[1].sa <= 0 ? q.sa + q.sp + addon : std::fabs(q.sa) + q.sp;
        q.sc = std::fabs(A) + q.sb;
        // The allowable of the static occasional case; without one, that of the sustained case.
        NEED_ALLOWABLE(LCD(OCC != 0 ? OCC : SUS).astrs, OCC != 0 ? OCC : SUS, &C);
        q.ratio = QUOT(q.sc, LCD(OCC != 0 ? OCC : SUS).astrs);
      }
    }
  }
  if (IS_SEISMIC()) {
    for (std::size_t j : {std::size_t{2}, std::size_t{4}}) {
      MOM[j].mi = std::fabs(MOM[j].mi) + std::fabs(MOM[5].mi);
      MOM[j].mo = std::fabs(MOM[j].mo) + std::fabs(MOM[5].mo);
    }
  }
}

std::vector<std::string> B31_4Hooks::ALLOWABLES_LINES(int k) {
  return B31_FAMILY::CASE_ALLOWABLES(k, false, false);
}

void B31_4Hooks::MYSOUT() {
  B31FamilyHooks::MYSOUT();
  auto& l = sustained_pressure_combinations();
  std::sort(l.begin(), l.end());
  for (int n : l) {
    OUT("");
    OUT(" NOTE: IN COMBINATION " + std::to_string(n) +
        " THE OCCASIONAL CASE'S PRESSURE IS BELOW THE SUSTAINED CASE'S: ITS SUSTAINED + OCCASIONAL STRESS TAKES THE "
        "SUSTAINED PRESSURE");
    PAR.line += 2;
  }
  l.clear();
}

void B31_4Hooks::SRCODE(int HOT1, int HOT2, int, int, const Load6& TL1, const Load6& TL2, const Load6&, const Load6&,
                        const Mat3& T, float& BMIT, float& BMOT, float& TORT, const SIFS_T& S, int, int, float& SR,
                        float& ASR, float& RR) {
  BMIT = BMOT = TORT = SR = ASR = RR = 0;
  if (!VALID_CASE(HOT2)) return;
  TRNMOM(T, {TL1[3] - TL2[3], TL1[4] - TL2[4], TL1[5] - TL2[5]}, BMIT, BMOT, TORT);
  const bool cold = !VALID_CASE(HOT1);
  float fi1 = 1, fo1 = 1, fi2 = 1, fo2 = 1;
  if (!cold) BNDSIF(S.ii, S.io, HOT1, fi1, fo1);
  BNDSIF(S.ii, S.io, HOT2, fi2, fo2);
  auto range = [&](float fi, float fo) {
    const float t = QUOT(TORT, EL.ztn);
    const float b = QUOT(HYPOT(BMIT * fi, BMOT * fo), EL.zbn);
    return std::sqrt(t * t + b * b);
  };
  SR = std::max(range(fi1, fo1), range(fi2, fo2));
  ASR = cold ? LCD(HOT2).astrs : std::min(LCD(HOT1).astrs, LCD(HOT2).astrs);
  RR = QUOT(SR, ASR);
}

// ----- Stress intensification table ----------------------------------------------------------

namespace {

void page_check(CodeHooks& h, bool& NEWBRP) {
  if (PAR.line + 1 > 55) {
    if (PAR.line != 999) {
      OUT("");
      OUT("     THE SIFS USED IN THE 'SUSTAINED + OCCASIONAL' STRESS CALCULATIONS ARE THE LARGER OF THE SUSTAINED AND "
          "OCCASIONAL SIFS");
    }
    h.TITLES(4);
    NEWBRP = true;
  }
  if (NEWBRP) {
    OUTF("(/,7X,'*** ',A8,1X,A8,' ***')", {BRAN.jnt1, BRAN.jnt2});
    PAR.line += 2;
  }
}

}  // namespace

void B31_4Hooks::PRTSIF(int IEND, bool& NEWBRP) {
  // The moduli's decimals: whole mm3, in3 to three.
  const std::string zd = std::to_string(B31_FAMILY::MODULUS_DECIMALS());
  const rt::FixedText<8> pos = TALV_TYPES::POS(EL.ipop);
  if (PIECE_KIND() == talv::PieceKind::Bend) {
    const bool USER = user_position();
    const float G = USER ? 0.0f : BEND_PRESSURE_TERM();
    float P = 1.0f;
    auto divisor = [&](int L) { return VALID_CASE(L) ? 1 + LCD(L).ym * LCD(L).p * G : 1.0f; };
    for (int k = 1; k <= OV.ncomb; ++k) {
      const COMBINATION_T& C = COMB(k);
      std::array<float, 6> f{};   // sustained, occasional, thermal pairs (in-plane, out-of-plane)
      float zso = 0, zth = 0;
      page_check(*this, NEWBRP);
      if (C.sus != 0) {
        if (!USER) P = divisor(C.sus);
        f[0] = AT_LEAST_1(SIFS.ii / P);
        f[1] = AT_LEAST_1(SIFS.io / P);
        zso = EL.zbr;
      }
      if (C.ocst[0] != 0 || C.ocdy != 0) {
        float pi = SIFS.ii, po = SIFS.io;
        if (C.ocst[0] != 0 && !USER) {
          P = divisor(C.ocst[0]);
          pi /= P;
          po /= P;
        }
        f[2] = AT_LEAST_1(pi);
        f[3] = AT_LEAST_1(po);
        zso = EL.zbr;
      }
      if (C.therm != 0) {
        if (!USER) P = divisor(C.therm);
        f[4] = AT_LEAST_1(SIFS.ii / P);
        f[5] = AT_LEAST_1(SIFS.io / P);
        zth = EL.zbn;
      }
      if (k == 1 || NEWBRP) {
        OUTF("(/,1X,2I4,2(2X,A8),2X,I3,17X,6F8.3,1X,2(2X,F12." + zd + "))",
             {EL.is, EL.ipp, B31_FAMILY::TYPE_NAME(EL.ippty), pos, k, f[0], f[1], f[2], f[3], f[4], f[5], zso, zth});
        PAR.line += 2;
        NEWBRP = false;
      } else {
        OUTF("(31X,I3,17X,6F8.3,1X,2(2X,F12." + zd + "))", {k, f[0], f[1], f[2], f[3], f[4], f[5], zso, zth});
        PAR.line += 1;
      }
    }
    return;
  }
  if (!(EL.ipop > 2 || ANY_B31_SIFS())) return;
  page_check(*this, NEWBRP);
  const int IP = PIECE_KIND() == talv::PieceKind::Mitre ? EL.ipp : EL.ipp + IEND - 2;
  // Every stress of a straight-type end takes ii and io: the pair stands under each category,
  // in the columns of the bend lines.
  OUTF("(/,1X,2I4,2(2X,A8),22X,6F8.3,1X,2(2X,F12." + zd + "))",
       {EL.is, IP, B31_FAMILY::TYPE_NAME(EL.ippty), pos, SIFS.ii, SIFS.io, SIFS.ii, SIFS.io, SIFS.ii, SIFS.io, EL.zbr,
        EL.zbn});
  PAR.line += 2;
  NEWBRP = false;
}

}  // namespace B31_4
