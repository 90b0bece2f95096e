#include "b31_1.hpp"

#include <algorithm>
#include <cmath>

#include "b31_3.hpp"
#include "codecheck/b31family.hpp"
#include "talv/common.hpp"

namespace B31_1 {

using namespace STRESS_DATA;
using namespace B31_DATA;
using namespace STRESS_PROCS;

namespace {

float mag(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
// 0.9 / h^e, or 1.0 when h is no usable flexibility characteristic.
float flex_sif(float h, float e) { return h > 0 ? 0.9f / std::pow(h, e) : 1.0f; }

// Moment vector of load case L at the evaluation point (loads carried to the station for bends).
Vec3 case_moment(int L, int IEND) { return MOMENTS(B31_FAMILY::B31FamilyHooks::CASE_LOADS(L, IEND)); }

}  // namespace

float SH_OF(int SUS) {
  float sh = LCD(SUS).astrs;
  if (DESIGN_CODES::BASEYR() == 2004) sh = std::min(sh, B31_3::SHLIM(OV.iuno));
  return sh;
}

int OCCASIONAL_ALLOWABLE_CASE(const COMBINATION_T& C) { return C.ocst[0] != 0 ? C.ocst[0] : C.sus != 0 ? C.sus : C.therm; }

void B31_1Hooks::SET_MODULE_NUMBER() { PROG_INFO::INIT_MODNO(18); }

void B31_1Hooks::WRITE_TITLES() {
  STD_TITLES(1);
  PAR.line = 999;
}

float BUTT_WELD_SIF(float t, float S1, float S2, int iuno) {
  if (S1 < 0 || S2 < 0) return 1.9f;
  const float t0 = iuno == 1 ? 0.237f : 6.0198f;
  const float d0 = iuno == 1 ? 0.0625f : 1.5875f;
  const float delta = t * S1;
  const float g = std::clamp(0.9f + 2.7f * S2, 1.0f, 1.9f);
  if (t < t0) return delta <= d0 && S2 < 0.33f ? g : 1.9f;
  float i = delta <= 2 * d0 ? g : 1.9f;
  if (delta <= d0 && S2 < 0.13f) i = 1.0f;
  return i;
}

void B31_1Hooks::SIFPP(int IEND) {
  const int MK = EL.k[static_cast<std::size_t>(IEND - 1)];
  const int by = DESIGN_CODES::BASEYR();
  float S1 = 0, S2 = 0;
  if (MK >= 9) {
    const sv1::Sifs& s = IEND == 1 ? EL.sif1 : EL.sif2;
    S1 = s.io;
    if (by > 1983) S2 = s.ii;
  }
  tee7_defaulted = false;
  BETAO = 1.0f;
  EL.ipop = IEND;
  switch (PIECE_KIND()) {
    case talv::PieceKind::Bend:
    case talv::PieceKind::Mitre: {
      EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty, EL.m);
      const float h =
          PIECE_KIND() == talv::PieceKind::Bend ? (EL.rp > 0 ? EL.thikp * EL.r / (EL.rp * EL.rp) : 0.0f) : EL.hp;
      BETAO = flex_sif(h, 2.0f / 3.0f);
      if (!(PIECE_KIND() == talv::PieceKind::Mitre && EL.m.wide)) {
        if (MK == 11) BETAO = S1;
        else if (MK == 12 || MK == 16) BETAO = flex_sif(h, 0.5f);
        else if (MK == 13 || MK == 17) BETAO = flex_sif(h, 1.0f / 3.0f);
      }
      break;
    }
    case talv::PieceKind::Rigid:
      EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty);
      break;
    case talv::PieceKind::Reducer:
      BETAO = EL.sif1.io > 1.0f ? EL.sif1.io : 2.0f;
      break;
    default: {
      EL.ipop = TALV_TYPES::IPOPF(MK, IEND, EL.ippty);
      if (IEND == 2 && EL.k[0] == 2) break;
      const float T = TEE.thick_r();
      const float r2 = (TEE.od_r() - T) / 2;
      const float rb = (TEE.od_b() - TEE.thick_b()) / 2;
      const auto tee = [](float h) { return flex_sif(h, 2.0f / 3.0f); };
      switch (MK) {
        case 9: BETAO = S1; break;
        case 19:
        case 23: {
          float h = QUOT(4.4f * T, r2);
          if (by > 2003 && (S2 < TEE.od_b() / 8 || S1 < 1.5f * T)) h = QUOT(3.1f * T, r2);
          BETAO = tee(h);
          break;
        }
        case 20: {
          float h = 0;
          if (S1 <= 1.5f * T) {
            const float den = std::pow(T, 1.5f) * r2;
            h = den > 0 ? std::pow(T + S1 / 2, 2.5f) / den : 0;
          } else {
            h = QUOT(4.05f * T, r2);
          }
          BETAO = tee(h);
          break;
        }
        case 21: BETAO = tee(QUOT(T, r2)); break;
        case 22: BETAO = tee(r2 > 0 ? (1 + S1 / r2) * T / r2 : 0.0f); break;
        case 24: BETAO = tee(QUOT(3.3f * T, r2)); break;
        case 25: {
          // The outside radius of the branch reinforcement divides; without one (0 or less) the
          // branch pipe's own outside radius, the smallest the reinforcement can have, is taken:
          // the largest, so the safe, factor.
          float rp = S1;
          if (!(rp > 0)) {
            rp = TEE.od_b() / 2;
            tee7_defaulted = true;
          }
          if (T > 0 && r2 > 0 && rp > 0 && rb > 0)
            BETAO = 1.5f * std::pow(r2 / T, 2.0f / 3.0f) * std::sqrt(rb / r2) * (TEE.thick_b() / T) * (rb / rp);
          break;
        }
        case 30:
          BETAO = 1.9f;
          if (by > 1980 && S1 >= 0 && S2 >= 0) {
            float D = 0, t = 0, pf = 0;
            TRANSP(D, t, pf, IEND);
            if (t > 0) BETAO = std::min(1.9f, 1.3f + 0.0036f * D / t + 3.6f * S1);
          }
          break;
        case 31: BETAO = 2.3f; break;
        case 32: BETAO = by < 2007 ? 2.1f : 1.3f; break;
        case 33: BETAO = 1.3f; break;
        case 36: BETAO = by <= 1983 ? 1.8f : BUTT_WELD_SIF(EL.thikp, S1, S2, OV.iuno); break;
        default: break;
      }
      break;
    }
  }
  if (!std::isfinite(BETAO)) BETAO = 1.0f;
  BETAO = std::max(BETAO, 1.0f);
  BETAS = std::max(0.75f * BETAO, 1.0f);
}

void B31_1Hooks::MODIFY_GEOM(int IEND) {
  SAVE_MODULUS_ETC();
  if (EL.k[static_cast<std::size_t>(IEND - 1)] == 30) SET_TAPER_MODULUS(IEND);
  SET_EFFECTIVE_MODULUS(BETAO);
}

void BNDSIF(float SIF, int ICASE, float& SIFNEW) {
  SIFNEW = SIF;
  if (PIECE_KIND() != talv::PieceKind::Bend || EL.k[0] == 11 || !VALID_CASE(ICASE) || LCD(ICASE).p == 0) return;
  if (DESIGN_CODES::BASEYR() < 1995) return;
  SIFNEW = std::max(SIF / B31_3::BEND_SIF_MODIFIER(ICASE), 1.0f);
}

void GETDL3(int IPT, float& FD, float& MX, float& MY, float& MZ, int L4) {
  FD = MX = MY = MZ = 0;
  bool listed = false;
  for (int c = 1; c <= DYN001.nlc; ++c) listed = listed || KASNUM(c) == L4;
  if (!listed) return;
  const i32 dtype = EL.inp >= 1 && EL.inp <= kDynPieces ? DYN002.lookp[static_cast<std::size_t>(EL.inp - 1)][0] : 0;
  if (dtype != EL.ippty) {
    OUTF("(T10,'WARNING - BRANCH ',I5,' PIPE TYPES DIFFER - DYNAMICS = ',I5,' STATICS = ',I5,' LOADS IGNORED *****')",
         {EL.is, dtype, EL.ippty});
    PAR.line += 2;
    return;
  }
  // The frame's reader of four-value points: the point clipped to the piece's points, the
  // moments converted to internal units.
  float mt = 0, mo = 0, mi = 0;
  GETDL1(IPT, FD, mt, mo, mi, L4);
  MX = mt;
  MY = mo;
  MZ = mi;
}

void B31_1Hooks::MOMENT(int IPT, int IEND, const COMBINATION_T& C) {
  const int SUS = C.sus, OCC = C.ocst[0], HOT = C.therm, DYN = C.ocdy, SM = C.supmov;
  const std::array<std::pair<int, int>, 4> cats = {{{1, SUS}, {2, OCC}, {3, HOT}, {6, SM}}};
  for (const auto& [j, L] : cats) {
    MOMENT_T& m = MOM[static_cast<std::size_t>(j)];
    if (j == 2 && DYN != 0) {
      Vec3 V{}, D{};
      if (!IS_BEND()) {
        const Load6 f = END_LOADS(OCC, IEND);   // zeros for OCC = 0
        const Vec3 fo = MOMENTS(f);
        if (OV.istat == 3) {
          Load6 d1{}, d2{};
          GETDL2(d1, d2, DYN);
          D = MOMENTS(IEND == 1 ? d1 : d2);
          const float s = DOT(D, fo) >= 0 ? 1.0f : -1.0f;
          for (int i = 0; i < 3; ++i) V[i] = D[i] + s * fo[i];
        } else {
          float fd = 0;
          GETDL3(IEND, fd, D[0], D[1], D[2], DYN);
          for (int i = 0; i < 3; ++i) V[i] = D[i] + std::fabs(fo[i]);
        }
      } else {
        V = OCC != 0 ? case_moment(OCC, 1) : Vec3{};
        if (OV.istat == 3) {
          Load6 d1{}, d2{};
          GETDL2(d1, d2, DYN);
          const Vec3 M1 = MOMENTS(d1), M2 = MOMENTS(d2);
          if (std::fabs(PHI2 + THETA) <= 0.01f) {
            D = M1;
          } else if (std::fabs(THETA - PHI2) <= 0.01f) {
            D = M2;
          } else {
            const float w1 = QUOT(PHI2 + THETA, EL.phi), w2 = QUOT(PHI2 - THETA, EL.phi);
            Vec3 l1{}, l2{};
            for (int i = 0; i < 3; ++i) {
              l1[i] = GTH[i] - static_cast<float>(EL.g1[i]);
              l2[i] = GTH[i] - static_cast<float>(EL.g2[i]);
            }
            const Vec3 c1 = CROSS(FORCES(d1), l1), c2 = CROSS(FORCES(d2), l2);
            for (int i = 0; i < 3; ++i) D[i] = w1 * (M2[i] + c2[i]) - w2 * (M1[i] + c1[i]);
          }
          const float s = DOT(V, D) >= 0 ? 1.0f : -1.0f;
          for (int i = 0; i < 3; ++i) V[i] += s * D[i];
        } else {
          float fd = 0;
          GETDL3(IPT, fd, D[0], D[1], D[2], DYN);
          for (int i = 0; i < 3; ++i) V[i] = std::fabs(V[i]) + D[i];
        }
      }
      m.mi = mag(V);
      continue;
    }
    if (L == 0) continue;
    m.mi = IS_BEND() ? mag(case_moment(L, 1)) : mag(MOMENTS(END_LOADS(L, IEND)));
  }
}

void B31_1Hooks::STRESS(const COMBINATION_T& C) {
  if (talv::is_stiff(PIECE_KIND())) return;
  const int SUS = C.sus, OCC = C.ocst[0], HOT = C.therm, DYN = C.ocdy, SM = C.supmov;
  const float Z = EL.zbn;
  float Qs = 0;
  if (SUS != 0) {
    // Sustained loads: B31.1 para. 104.8.1.
    Qs = LCD(SUS).p * EL.pfact;
    float is = 1;
    BNDSIF(BETAS, SUS, is);
    STR[1].sc = Qs + QUOT(MOM[1].mi * is, Z);
    NEED_ALLOWABLE(LCD(SUS).astrs, SUS, &C);
    STR[1].ratio = QUOT(STR[1].sc, LCD(SUS).astrs);
  }
  if (OCC != 0 || DYN != 0) {
    // Occasional loads: B31.1 para. 104.8.2, against k Sh.
    const float Qo = OCC != 0 ? LCD(OCC).p * EL.pfact : Qs;
    float io = BETAS;
    if (OCC != 0) BNDSIF(BETAS, OCC, io);
    STR[2].sc = QUOT((MOM[2].mi + MOM[1].mi) * io, Z) + Qo;
    const int K = OCCASIONAL_ALLOWABLE_CASE(C);
    if (K != 0) NEED_ALLOWABLE(LCD(K).astrs, K, &C);
    STR[2].ratio = K != 0 ? QUOT(STR[2].sc, C.kst[0] * LCD(K).astrs) : 0.0f;
  }
  if (HOT != 0) {
    // Thermal expansion stress range: B31.1 para. 104.8.3, against SA + f (Sh - SL) with SA of
    // para. 102.3.2 (B).
    float ih = 1;
    BNDSIF(BETAO, HOT, ih);
    STR[3].sc = QUOT(MOM[3].mi * ih, Z);
    NEED_ALLOWABLE(LCD(HOT).astrs, HOT, &C);
    float A = LCD(HOT).astrs;
    if (SUS != 0) {
      const float f = DESIGN_CODES::BASEYR() > 1980 ? C.f : 1.0f;
      A += std::max((SH_OF(SUS) - STR[1].sc) * f, 0.0f);
    }
    STR[3].ratio = QUOT(STR[3].sc, A);
  }
  if (SM != 0) {
    // A single non-repeated support movement: B31.1 para. 104.8.4.
    float im = 1;
    BNDSIF(BETAO, SM, im);
    STR[6].sc = QUOT(MOM[6].mi * im, Z);
    NEED_ALLOWABLE(LCD(SM).astrs, SM, &C);
    STR[6].ratio = QUOT(STR[6].sc, LCD(SM).astrs);
  }
}

void B31_1Hooks::SRANGE(int /*ISP*/, int IEND, int /*IPT*/, float ALPHA_, int NMIT, float /*BLENG*/,
                        const Vec3& /*ATH*/) {
  if (talv::is_stiff(PIECE_KIND())) return;
  const int n = NSTRESS;
  const float Z = EL.zbn;
  // Sustained stress credit of a state: (SH - SL) f, not below 0.
  const auto credit = [&](int HOT, int SUS, const Vec3& SL, float f) {
    if (HOT == 0 || SUS == 0) return 0.0f;
    const float sl = QUOT(mag(SL) * BETAS, Z) + LCD(SUS).p * EL.pfact;
    return std::max((SH_OF(SUS) - sl) * f, 0.0f);
  };
  for (int K = 0; K <= n - 1; ++K) {
    const int HOT1 = K >= 1 ? COMB(K).therm : 0;
    const int SUS1 = K >= 1 ? COMB(K).sus : 0;
    if (K >= 1 && HOT1 == 0) continue;
    const Vec3 TL1 = HOT1 != 0 ? case_moment(HOT1, IEND) : Vec3{};
    const Vec3 SL1 = SUS1 != 0 ? case_moment(SUS1, IEND) : Vec3{};
    const float CRED1 = K >= 1 ? credit(HOT1, SUS1, SL1, COMB(K).f) : 0.0f;
    for (int J = K + 1; J <= n; ++J) {
      const int HOT2 = COMB(J).therm, SUS2 = COMB(J).sus;
      if (HOT2 == 0 || HOT2 == HOT1) continue;
      const Vec3 TL2 = case_moment(HOT2, IEND);
      const Vec3 SL2 = SUS2 != 0 ? case_moment(SUS2, IEND) : Vec3{};
      const Vec3 dm = {TL1[0] - TL2[0], TL1[1] - TL2[1], TL1[2] - TL2[2]};
      const float MR = mag(dm);
      float i1 = 1.0f, i2 = 1.0f;
      if (HOT1 != 0) BNDSIF(BETAO, HOT1, i1);
      BNDSIF(BETAO, HOT2, i2);
      const float SR = QUOT(std::max(i1, i2) * MR, Z);
      const float CRED2 = credit(HOT2, SUS2, SL2, COMB(J).f);
      float ASR = LCD(HOT2).astrs + CRED2;
      if (HOT1 != 0) ASR = std::min(LCD(HOT1).astrs + CRED1, ASR);
      const float RR = QUOT(SR, ASR);
      RANGE_T& r = SRNG[1];
      if (RR > r.ratio + 1.0e-10f) {
        r.hot = {HOT1, HOT2};
        r.comb = {K, J};
        r.sr = SR;
        r.mi = MR;
        r.ratio = RR;
        r.angle = PIECE_KIND() == talv::PieceKind::Mitre ? static_cast<float>(NMIT) : ALPHA_;
      }
    }
  }
}

void B31_1Hooks::BRSMAX(int ISP, int ICOMB) {
  const int point = ISP == 1 ? EL.ipp - 1 : EL.ipp;
  BRANCHMAX_T& b = BMAX(1, ICOMB);
  const std::size_t k = static_cast<std::size_t>(std::max(ICOMB, 0));
  if (max_ratio_.size() <= k) {
    max_ratio_.resize(k + 1, 0.0f);
    max_kind_.resize(k + 1, 0);
  }
  for (int j : {1, 2, 3, 6}) {
    const STRESS_T& s = STR[static_cast<std::size_t>(j)];
    if (b.ratio < s.ratio) b = {s.sc, s.ratio, ALPHA, point, ISP, EL.ippty};
    if (max_ratio_[k] < s.ratio) {
      max_ratio_[k] = s.ratio;
      max_kind_[k] = j;
    }
  }
}

int B31_1Hooks::MAXIMUM_KIND(int k) const {
  return k >= 0 && static_cast<std::size_t>(k) < max_kind_.size() ? max_kind_[static_cast<std::size_t>(k)] : 0;
}

}  // namespace B31_1
