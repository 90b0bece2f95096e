#include "bs3351.hpp"

#include <algorithm>
#include <cmath>

#include "talv/common.hpp"

namespace BS3351 {

using namespace STRESS_DATA;
using namespace B31_DATA;
using namespace STRESS_PROCS;
using BIN_TYPES::SIFS_T;

namespace {

// Resultant bending stress: sqrt(Mi^2 + Mo^2) x i / Z.
float bending(const MOMENT_T& m, float i, float Z) { return QUOT(HYPOT(m.mi, m.mo) * i, Z); }

float tee_factor(float h) { return h > 0 ? AT_LEAST_1(0.9f / std::pow(h, 2.0f / 3.0f)) : 1.0f; }

}  // namespace

void BS3351Hooks::SET_MODULE_NUMBER() { PROG_INFO::INIT_MODNO(6); }

void BS3351Hooks::SIFPP(int IEND) {
  const int MK = EL.k[static_cast<std::size_t>(IEND - 1)];
  const float S1 = MK >= 9 ? (IEND == 1 ? EL.sif1 : EL.sif2).io : 0.0f;
  CLEAR_B31_SIFS();
  EL.ipop = IEND;
  if (talv::is_bend(PIECE_KIND())) {
    EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty, EL.m);
    if (B31_FAMILY::BEND_USER_SIFS(MK)) {
      SIFS.io = AT_LEAST_1(S1);
      return;
    }
    const float x = B31_FAMILY::BEND_H_POWER(MK);
    if (x > 0) SIFS.io = AT_LEAST_1(0.9f / x);
    return;
  }
  EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty);
  const float T = TEE.thick_r();
  const float r2 = (TEE.od_r() - T) / 2;
  switch (MK) {
    case 9: SIFS.io = AT_LEAST_1(S1); break;
    case 19: SIFS.io = tee_factor(QUOT(4.4f * T, r2)); break;
    case 20: {
      // A pad thicker than 1.5 T counts as 1.5 T.
      const float tr = std::min(S1, 1.5f * T);
      const float den = std::pow(T, 1.5f) * r2;
      SIFS.io = tee_factor(den > 0 ? std::pow(T + tr / 2, 2.5f) / den : 0.0f);
      break;
    }
    case 21: SIFS.io = tee_factor(QUOT(T, r2)); break;
    case 31: SIFS.io = 2.3f; break;
    case 33: SIFS.io = 1.3f; break;
    case 34: SIFS.io = 1.2f; break;
    case 35: SIFS.io = 1.6f; break;
    default: break;   // butt welds and the rest: 1.0
  }
}

void BS3351Hooks::STRESS(const COMBINATION_T& C) {
  const int SUS = C.sus, OCC = C.ocst[0], HOT = C.therm, DYN = C.ocdy;
  const float i = SIFS.io;
  if (!talv::is_stiff(PIECE_KIND())) {
    if (SUS != 0) {
      STRESS_T& r = STR[1];
      r.sp = LCD(SUS).p * EL.pfact;
      r.sa = QUOT(MOM[1].fd, EL.areaso);
      r.sb = bending(MOM[1], i, EL.zbr);
      r.sc = std::fabs(r.sa + r.sp) + r.sb;
      NEED_ALLOWABLE(LCD(SUS).astrs, SUS, &C);
      r.ratio = QUOT(r.sc, LCD(SUS).astrs);
    }
    if (HOT != 0) {
      STRESS_T& r = STR[3];
      r.sa = QUOT(MOM[3].fd, EL.area);   // reported only
      r.sb = bending(MOM[3], i, EL.zbn);
      r.st = QUOT(0.5f * std::fabs(MOM[3].mt), EL.ztn);
      r.sc = std::sqrt(r.sb * r.sb + 4 * r.st * r.st);
      NEED_ALLOWABLE(LCD(HOT).astrs, HOT, &C);
      float A = LCD(HOT).astrs;
      if (SUS != 0) A += std::max((LCD(SUS).astrs - STR[1].sc) * C.f, 0.0f);
      r.ratio = QUOT(r.sc, A);
      r.scn = r.sc;
    }
    if (OCC != 0 || DYN != 0) {
      STRESS_T& r = STR[2];
      r.sp = OCC != 0 ? LCD(OCC).p * EL.pfact : STR[1].sp;
      r.sa = QUOT(MOM[2].fd, EL.areaso);
      r.sb = bending(MOM[2], i, EL.zbr);
      float addon = 0;
      if (DYN != 0 && OV.istat != 3) {
        r.sb += bending(MOM[5], i, EL.zbr);
        if (r.sa < 0) addon = std::fabs(QUOT(2 * MOM[5].fd, EL.areaso));
      }
      r.sc = std::fabs(r.sa + r.sp + addon) + r.sb;
      if (SUS != 0) {
        STRESS_T& q = STR[4];
        q.sp = STR[2].sp;
        q.sa = QUOT(MOM[4].fd, EL.areaso);
        q.sb = STR[2].sb + STR[1].sb;
        if (q.sa > 0) addon = 0;
        const float A = STR[1].sa <= 0 ? q.sa + STR[2].sp + addon : std::fabs(q.sa) + STR[2].sp;
        q.sc = std::fabs(A) + q.sb;
        // The allowable of the static occasional case with its factor; without one, that of the
        // sustained case. A factor that is not positive counts as 1.
        const int K = OCC != 0 ? OCC : SUS;
        const float k = C.kst[0] > 0 ? C.kst[0] : 1.0f;
        NEED_ALLOWABLE(LCD(K).astrs, K, &C);
        q.ratio = QUOT(q.sc, k * LCD(K).astrs);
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

float SUSTAINED_CREDIT(const Mat3& T, int SUS, const Load6& SLOAD, float I, float F) {
  if (!VALID_CASE(SUS)) return 0.0f;
  const float FA = DFORCE(T, {SLOAD[0], SLOAD[1], SLOAD[2]});
  float Mi = 0, Mo = 0, Mt = 0;
  TRNMOM(T, {SLOAD[3], SLOAD[4], SLOAD[5]}, Mi, Mo, Mt);
  const float SL =
      std::fabs(QUOT(FA, EL.areaso) + LCD(SUS).p * EL.pfact) + QUOT(HYPOT(Mi, Mo) * I, EL.zbr);
  return std::max((LCD(SUS).astrs - SL) * F, 0.0f);
}

void BS3351Hooks::SRCODE(int HOT1, int HOT2, int SUS1, int SUS2, const Load6& TL1, const Load6& TL2, const Load6& SL1,
                         const Load6& SL2, const Mat3& T, float& BMIT, float& BMOT, float& TORT, const SIFS_T& S,
                         int ICOMB, int JCOMB, float& SR, float& ASR, float& RR) {
  BMIT = BMOT = TORT = SR = ASR = RR = 0;
  if (!VALID_CASE(HOT2) || JCOMB < 1 || JCOMB > OV.ncomb) return;
  TRNMOM(T, {TL1[3] - TL2[3], TL1[4] - TL2[4], TL1[5] - TL2[5]}, BMIT, BMOT, TORT);
  const float i = S.io;
  SR = QUOT(std::sqrt(TORT * TORT + (BMIT * BMIT + BMOT * BMOT) * i * i), EL.zbn);
  const bool cold = !VALID_CASE(HOT1) || ICOMB < 1 || ICOMB > OV.ncomb;
  const float cred2 = SUS2 != 0 ? SUSTAINED_CREDIT(T, SUS2, SL2, i, COMB(JCOMB).f) : 0.0f;
  if (cold) {
    ASR = LCD(HOT2).astrs + cred2;
  } else {
    const float cred1 = SUS1 != 0 ? SUSTAINED_CREDIT(T, SUS1, SL1, i, COMB(ICOMB).f) : 0.0f;
    ASR = std::min(LCD(HOT1).astrs + cred1, LCD(HOT2).astrs + cred2);
  }
  RR = QUOT(SR, ASR);
}

std::vector<std::string> BS3351Hooks::ALLOWABLES_LINES(int k) { return B31_FAMILY::CASE_ALLOWABLES(k, true, true); }

void BS3351Hooks::PRTSIF(int IEND, bool& NEWBRP) {
  // The moduli's decimals: whole mm3, in3 to three.
  const std::string zd = std::to_string(B31_FAMILY::MODULUS_DECIMALS());
  const bool bend = talv::is_bend(PIECE_KIND());
  const int IP = bend ? EL.ipp : EL.ipp + IEND - 2;
  if (PAR.line + 1 > 57) {
    TITLES(5);
    NEWBRP = true;
  }
  if (NEWBRP) {
    OUTF("(/,7X,'*** ',A8,1X,A8,' ***',/)", {BRAN.jnt1, BRAN.jnt2});
    PAR.line += 3;
  }
  const rt::FixedText<8> pos = TALV_TYPES::POS(EL.ipop);
  if (bend)
    OUTF("(10X,2I4,2X,2(4X,A8),4X,F8.3,22X,2(4X,F12." + zd + "))",
         {EL.is, IP, B31_FAMILY::TYPE_NAME(EL.ippty), pos, SIFS.io, EL.zbr, EL.ztn});
  else
    OUTF("(10X,2I4,2X,2(4X,A8),20X,F8.3,6X,2(4X,F12." + zd + "))",
         {EL.is, IP, B31_FAMILY::TYPE_NAME(EL.ippty), pos, SIFS.io, EL.zbr, EL.ztn});
  PAR.line += 1;
  NEWBRP = false;
}

}  // namespace BS3351
