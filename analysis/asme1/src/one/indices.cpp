// Stress indices of the Class 1 check into the .PC1.
#include "asme1/indices.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "asme1/element.hpp"
#include "asme1/frame.hpp"
#include "asme1/helpers.hpp"
#include "talv/design_codes.hpp"
#include "talv/virtual_arrays.hpp"

namespace CLS2A {

using namespace BPV_MODULE;

namespace {

long long g_pc1_top = 1;  // first word of the .PC1 not yet written

int year() { return DESIGN_CODES::CODEYR(); }
bool inch() { return OV.iuno == 1; }
i32 code_of(const PIPE_EXTRA_T& r, int iend) { return r.idx[static_cast<std::size_t>(iend - 1)]; }

void set9(float b1, float c1, float k1, float b2, float c2, float k2, float c3, float c3p, float k3) {
  STRIDX.b1 = b1;
  STRIDX.c1 = c1;
  STRIDX.k1 = k1;
  STRIDX.b2 = {b2, 0};
  STRIDX.c2 = {c2, 0};
  STRIDX.k2 = {k2, 0};
  STRIDX.c3 = c3;
  STRIDX.c3p = c3p;
  STRIDX.k3 = k3;
}

void clear_values() {
  const i32 p = STRIDX.idxp, q = STRIDX.idxq;
  STRIDX = STRESS_INDEX_T{};
  STRIDX.idxp = p;
  STRIDX.idxq = q;
}

void not_defined_values() {
  const float u = kNotDefined;
  set9(u, u, u, u, u, u, u, u, u);
  STRIDX.b2[1] = STRIDX.c2[1] = STRIDX.k2[1] = u;
}

void warn_undefined() {
  OUT("         ***** WARNING - BRANCH " + std::to_string(BRAN.ibr) + " PIECE " + std::to_string(EL.inp) +
      ": ZERO WALL OR DIAMETER, OR BEND WITHOUT CHANGE OF DIRECTION - STRESS INDICES NOT DEFINED *****");
  ++PAR.line;
}

void tangti_1980(i32 code, float t, float delta, float L1) {
  const float ftol = inch() ? 0.1875f : 4.7625f;
  struct V { float c1, k1, c2, k2, c3, c3p, k3, b1 = 0.5f, b2 = 1.0f; };
  const auto base = [&](int c) -> V {
    if (c == 2) {
      const bool thin = t <= ftol || delta > 0.1f;
      return {1.1f, 1.2f, thin ? 1.4f : 1.0f, thin ? 2.5f : 1.8f, 1.0f, 0.5f, 1.7f};
    }
    if (c == 3) return {1.0f, 1.1f, 1.0f, 1.1f, 1.0f, 0.5f, 1.1f};
    return {2.0f, 3.0f, 2.1f, 2.0f, 1.8f, 1.0f, 3.0f, 0.75f, 1.5f};  // 26
  };
  V v;
  switch (code) {
    case 2: case 3: case 26: v = base(code); break;
    case 5: case 6: case 27:
      v = base(code == 5 ? 2 : code == 6 ? 3 : 26);
      v.c1 *= L1; v.k1 *= 1.2f; v.c2 *= 1.2f; v.k2 *= 1.3f; v.k3 *= 1.2f;
      break;
    case 8: case 9: case 28:
      v = base(code == 8 ? 2 : code == 9 ? 3 : 26);
      v.k1 *= 1.1f; v.k2 *= 1.1f; v.k3 *= 1.1f;
      break;
    default: return;
  }
  if (code == 27 || code == 28) {
    v.b1 = 0.5f;
    v.b2 = 1.0f;
    v.c2 = 2.0f;
  }
  set9(v.b1, v.c1, v.k1, v.b2, v.c2, v.k2, v.c3, v.c3p, v.k3);
}

}  // namespace

i32 POINT_WORDS() { return 25 + OV.nrhv; }
i32 BRANCH_AREA_WORDS() { return 102 + 5 * OV.nrhv; }

void PC1_GET(long long adr, void* to, long long n, const char* what) {
  if (adr < 1 || n < 0 || adr + n > g_pc1_top)
    throw RunError(JOB_FILE(".PC1") + ": " + what + " AT WORD " + std::to_string(adr) + " LIES OUTSIDE THE FILE");
  VIRTUAL_ARRAYS::GETVA(static_cast<int>(adr), to, static_cast<int>(n), BPV_CHANNEL::CHANNEL(7).va);
}

void PC1_PUT(long long adr, const void* from, long long n) {
  VIRTUAL_ARRAYS::PUTVA(static_cast<int>(adr), from, static_cast<int>(n), BPV_CHANNEL::CHANNEL(7).va);
  g_pc1_top = std::max(g_pc1_top, adr + n);
}

bool TEE_END(int IEND) {
  return (IEND == 1 && EL.inp == 1 && BRAN.itno[0] != 0) || (IEND == 2 && EL.inp == BRAN.numpp && BRAN.itno[1] != 0);
}

void DUMMI() { clear_values(); }

void USERI(int IEND, i32 IDX, const std::vector<USERSI_T>& USRSI) {
  const i32 want = IDX < 0 ? -IDX : IDX;
  const auto it = std::find_if(USRSI.begin(), USRSI.end(), [&](const USERSI_T& u) { return u.idx == want; });
  if (it == USRSI.end()) {
    OUT("         ERROR - BRANCH " + std::to_string(BRAN.ibr) + " PIECE " + std::to_string(EL.inp) +
        ": USER STRESS INDEX " + std::to_string(want) + " IS NOT GIVEN");
    ++PAR.line;
    PAR.igo = -1;
    clear_values();
    return;
  }
  const auto& x = it->x;
  set9(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8]);
  if (TEE_END(IEND)) {
    STRIDX.b2[1] = x[3];
    STRIDX.c2[1] = x[4];
    STRIDX.k2[1] = x[5];
  }
}

void TANGTI(int IEND, PIPE_EXTRA_T& STRAIGHT, const std::vector<USERSI_T>& USRSI) {
  const i32 code = code_of(STRAIGHT, IEND);
  if (code < 0) {
    USERI(IEND, code, USRSI);
    return;
  }
  const float ftol = inch() ? 0.1875f : 4.7625f, ctol = inch() ? 0.237f : 6.0198f, btfac = inch() ? 0.094f : 2.3876f;
  const float t = EL.thikp, delta = STRAIGHT.mism(IEND);
  const float L1 = t > ftol ? 1.1f : 1.4f, L2 = t > ftol ? 1.2f : 2.5f;
  set9(0.5f, 1.0f, 0, 1.0f, 0, 0, 1.0f, 0.5f, 0);
  if (code >= 16 && code <= 19) {
    STRIDX.idxp = 1;
    STRIDX.idxq = 1;
    STRAIGHT.idx[static_cast<std::size_t>(IEND - 1)] = 1;
  }
  const i32 c = code >= 16 && code <= 19 ? 1 : code;
  if (c == 0 || c == 1 || c == 4 || c == 7) {
    switch (c) {
      case 4: set9(0.5f, L1, L2, 1.0f, 1.2f, 1.3f, 1.0f, 0, 1.2f); break;
      case 7: set9(0.5f, 1.0f, 1.1f, 1.0f, 1.0f, 1.1f, 1.0f, 0, 1.1f); break;
      default: set9(0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0, 1.0f); break;
    }
    return;
  }
  if (Y1980) {
    tangti_1980(c, t, delta, L1);
    return;
  }
  const int Y = year();
  float G = 1.0f, H = 1.0f;
  if (t < ctol) {
    G = Y < 2006 ? std::min(1 + 3.0f * delta, 2.1f) : std::min(1 + btfac / t, 2.1f);
    if (Y < 2006) H = std::min(1 + 3.0f * delta, 2.1f);
  }
  switch (c) {
    case 2: set9(0.5f, 1.0f, 1.2f, 1.0f, G, 1.8f, 0.6f, 0.5f, 1.7f); return;
    case 3: set9(0.5f, 1.0f, 1.1f, 1.0f, H, 1.1f, 0.6f, 0.5f, 1.1f); return;
    case 5: set9(0.5f, L1, 1.2f * L2, 1.0f, 1.2f * G, 1.8f * 1.3f, 1.0f, 0.5f, 1.7f * 1.2f); return;
    case 6: set9(0.5f, L1, 1.1f * L2, 1.0f, 1.2f * H, 1.1f * 1.3f, 1.0f, 0.5f, 1.1f * 1.2f); return;
    case 8: set9(0.5f, 1.0f, 1.2f * 1.1f, 1.0f, G, 1.8f * 1.1f, 1.0f, 0.5f, 1.7f * 1.1f); return;
    case 9: set9(0.5f, 1.0f, 1.1f * 1.1f, 1.0f, H, 1.1f * 1.1f, 1.0f, 0.5f, 1.1f * 1.1f); return;
    case 26:
    case 27:
    case 28: break;
    default: return;
  }
  float Bs = 0.75f, B2s = 1.5f, Cs = 1.8f, C2s = 2.1f;
  if (Y >= 1989 && BRAN.iclass == 1) {
    float cx = STRAIGHT.cx(IEND);
    if (std::lround(cx) == -99) {
      cx = IEND == 1 ? EL.sif1.io : EL.sif2.io;
      STRAIGHT.set_real(3 + IEND, cx);
      STRAIGHT.i[4 + IEND] = inch() ? 2 : 4;
    } else {
      cx *= UNIT(STRAIGHT.unit(IEND), 1, OV.iuno);
    }
    if (cx > 0) {
      const float X = t / cx;
      Bs = std::max(0.75f * X, 0.5f);
      B2s = std::max(1.5f * X, 1.0f);
      Cs = std::max(1.8f * X, 1.4f);
      C2s = std::max(2.1f * X, 1.3f);
    }
  }
  switch (c) {
    case 26: set9(Bs, Cs, 3.0f, B2s, C2s, 2.0f, 2.0f, 1.0f, 3.0f); break;
    case 27: set9(Bs, Cs * L1, 3.0f * L2, B2s, 1.2f * C2s, 2.0f * 1.3f, 1.0f, 1.0f, 3.0f * 1.2f); break;
    default: set9(Bs, Cs, 3.0f * 1.1f, B2s, C2s, 2.0f * 1.1f, 1.0f, 1.0f, 3.0f * 1.1f); break;
  }
}

void TAPERI(int IEND, const PIPE_EXTRA_T& STRAIGHT) {
  const i32 code = code_of(STRAIGHT, IEND);
  float OD = 0, T = 0, pf = 0;
  TRANSP(OD, T, pf, IEND);
  if (!(T > 0)) {
    not_defined_values();
    return;
  }
  const float adj = IEND == 1 ? EL.prev.thikp : EL.next.thikp;
  const float R = std::max(EL.thikp, adj) / T, delta = STRAIGHT.mism(IEND), dt = OD / T;
  const float ftol = inch() ? 0.1875f : 4.7625f;
  set9(0.5f, 0, 0, 1.0f, 0, 0, 0, 1.0f, 0);
  if (Y1980) {
    STRIDX.k1 = 1.2f;
    STRIDX.c1 = std::min(1.5f * delta + 0.003f * dt + 1.3f, 2.0f);
    STRIDX.c2[0] = std::min(3.0f * delta + 0.004f * dt + 1.4f, 2.1f);
    STRIDX.c3 = 0.008f * dt + 1.2f;
    if (code >= 10 && code <= 12) {
      STRIDX.k2[0] = 1.8f;
      STRIDX.k3 = 1.7f;
    } else if (code >= 13 && code <= 15) {
      STRIDX.k2[0] = STRIDX.k3 = 1.1f;
    }
    if (code == 11 || code == 14) {
      STRIDX.c1 *= T > ftol ? 1.1f : 1.4f;
      STRIDX.k1 = T > ftol ? 1.2f * 1.2f : 1.2f * 2.5f;
      STRIDX.c2[0] *= 1.2f;
      STRIDX.k2[0] *= 1.3f;
      STRIDX.k3 *= 1.2f;
    } else if (code == 12 || code == 15) {
      STRIDX.k1 = 1.1f * 1.2f;
      STRIDX.k2[0] *= 1.1f;
      STRIDX.k3 *= 1.1f;
    }
    return;
  }
  const int Y = year();
  float A = 0;
  if (Y >= 1992) {
    if (inch() && T <= 0.237f) A = 0.047f / T;
    if (!inch() && T <= 6.02f) A = 1.19385f / T;
  }
  float& C1 = STRIDX.c1;
  float& C2 = STRIDX.c2[0];
  float& K1 = STRIDX.k1;
  float& K2 = STRIDX.k2[0];
  float& K3 = STRIDX.k3;
  if (code >= 10 && code <= 15) {
    if (Y < 1992) {
      C1 = 0.5f + 0.33f * std::pow(dt, 0.3f) + 1.5f * delta;
      C2 = 1.7f + 3.0f * delta;
    } else {
      C1 = 0.5f + 0.33f * std::pow(dt, 0.3f) + A;
      C2 = 1.7f + 2.0f * A;
    }
    C1 = std::min(C1, 1.8f);
    C2 = std::min(C2, 2.1f);
    STRIDX.c3 = std::min(1.0f + 0.03f * dt, 2.0f);
    if (code <= 12) {
      K1 = 1.2f; K2 = 1.8f; K3 = 1.7f;
    } else {
      K1 = K2 = K3 = 1.1f;
    }
  } else {
    if (Y < 1992) {
      C1 = std::min(1.0f + 1.5f * delta, 1.8f);
      const float F = std::min(1.33f + 0.04f * std::sqrt(dt), 2.1f);
      C2 = std::min(3.0f * delta + R, F);
    } else {
      C1 = std::min(1.0f + A, 1.8f);
      const float F = std::min(2.0f * A + 0.04f * std::sqrt(dt) + 1.33f, 2.1f);
      C2 = std::max(2.0f * A + R, F);
    }
    STRIDX.c3 = std::min(0.35f * R + 0.25f, 2.0f);
    STRIDX.c3p = 0.6f;
    if (R <= 1.1f) {
      C1 = 1.0f;
      C2 = 1.0f;
      STRIDX.c3 = 0.6f;
    }
    if (code <= 34) {
      K1 = 1.2f; K2 = 1.8f; K3 = 1.7f;
      if (R <= 1.1f) STRIDX.c3p = 0.5f;
    } else {
      K1 = K2 = K3 = 1.1f;
    }
  }
  const float f = code == 11 || code == 14 || code == 33 || code == 36   ? 1.3f
                  : code == 12 || code == 15 || code == 34 || code == 37 ? 1.1f
                                                                         : 1.0f;
  K1 *= f;
  K2 *= f;
  K3 *= f;
}

void REDCRI(int, const PIPE_EXTRA_T& REDUCER, const std::array<i32, 15>&) {
  const i32 code = REDUCER.idx[0];
  const float tol = inch() ? 0.1875f : 4.7625f;
  const float uf = UNIT(REDUCER.runit(), 1, OV.iuno);
  const float r1 = REDUCER.r(1) * uf, r2 = REDUCER.r(2) * uf, L1 = REDUCER.l(1) * uf, L2 = REDUCER.l(2) * uf;
  float alpha = REDUCER.alpha();
  if (alpha < 1.0e-5f) alpha = 60.0f;
  const float D1 = EL.rd[0].odp, t1 = EL.rd[0].thikp, D2 = EL.rd[1].odp, t2 = EL.rd[1].thikp;
  if (!(D1 > 0) || !(t1 > 0) || !(D2 > 0) || !(t2 > 0)) {
    not_defined_values();
    return;
  }
  const float f = code == 22 || code == 25 ? 1.1f : code == 21 || code == 24 ? 1.3f : 1.0f;
  set9(Y1980 || alpha > 30 ? 1.0f : 0.5f, 0, 0, 1.0f, 0, 0, 1.0f, 0.5f, 0);
  const float N = std::max(D1 / t1, D2 / t2);
  float& C1 = STRIDX.c1;
  float& C2 = STRIDX.c2[0];
  float& K2 = STRIDX.k2[0];
  if (r1 > 0.1f * std::max(D1, D2) && r2 > 0.1f * std::max(D1, D2)) {
    const float Q = std::min(D1 / D2, D2 / D1);
    C1 = 1 + 0.0058f * alpha * std::sqrt(N);
    C2 = 1 + 0.36f * std::pow(alpha, 0.4f) * std::pow(N, 0.4f * (Q - 0.5f));
  } else {
    C1 = 1 + 0.00465f * std::pow(alpha, 1.285f) * std::pow(N, 0.39f);
    C2 = 1 + 0.0185f * alpha * std::sqrt(N);
  }
  const float lam = std::min(L1 / std::sqrt(D1 * t1), L2 / std::sqrt(D2 * t2));
  const bool c20 = code >= 20 && code <= 22;
  if (!c20) {
    STRIDX.k1 = K2 = std::max(1.1f - 0.1f * lam, 1.0f);
  } else {
    STRIDX.k1 = std::max(1.2f - 0.2f * lam, 1.0f);
    K2 = t1 <= tol || t2 <= tol ? std::max(2.5f - 1.5f * lam, 1.0f) : std::max(1.8f - 0.8f * lam, 1.0f);
  }
  STRIDX.k3 = 1.0f;
  STRIDX.k1 *= f;
  K2 *= f;
  STRIDX.k3 *= f;
  if (!Y1980 && year() >= 2013) {
    const float dt2 = D2 / t2, rD = r2 / D2, tt = t1 / t2;
    if (dt2 > 5 && dt2 < 80 && alpha > 5 && alpha < 60 && rD > 0.08f && rD < 0.7f && tt > 1 && tt < 2.12f) {
      C2 = 1 + 0.0056f * std::pow(alpha, 0.8f) * std::pow(dt2, 0.25f) / (std::pow(tt, 0.8f) * rD);
      const float lam2 = L2 / std::sqrt(D2 * t2);
      if (c20)
        K2 = std::max(1.1f - 0.15f * lam2, 1.0f);
      else
        K2 = t1 > tol && t2 > tol ? std::max(1.8f - 1.25f * lam2, 1.0f) : std::max(2.5f - 2.35f * lam2, 1.0f);
      K2 *= f;
    }
  }
}

void BRCNI(int IEND, const PIPE_EXTRA_T& STRAIGHT, const std::vector<USERSI_T>& USRSI) {
  const i32 code = code_of(STRAIGHT, IEND);
  if (code < 0) {
    if (Y1980) USERI(IEND, code, USRSI);
    return;
  }
  const i32 itee = BRAN.itno[static_cast<std::size_t>(IEND - 1)];
  const sv1::TeeRecord tr = TEE_RECORD(TEE_NUMBER(itee));
  const float Dr = tr.od_m, Tr = tr.thik_m, Db = tr.od_b, Tb = tr.thik_b;
  if (!(Dr > Tr) || !(Tr > 0) || !(Db > Tb) || !(Tb > 0)) {
    not_defined_values();
    return;
  }
  const float Rm = (Dr - Tr) / 2, Rb = (Db - Tb) / 2, ri = Db / 2 - Tb, F2 = std::pow(Rm / Tr, 2.0f / 3.0f);
  set9(0.5f, 1.5f, 0, 0, 0, 0, 0, 0, 1.0f);
  auto& S = STRIDX;
  if (code >= 17 && code <= 19) {
    S.k1 = 4.0f;
    S.k2 = {1.0f, 1.0f};
    S.c3 = 1.0f;
    S.c3p = 0.5f;
    S.b2 = {std::max(0.5f * F2, 1.0f), std::max(0.4f * F2, 1.0f)};
    S.c2 = {std::max(0.67f * F2, 2.0f), std::max(0.67f * F2, 2.0f)};
    const float f = code == 18 ? 1.3f : code == 19 ? 1.1f : 1.0f;
    S.k1 *= f;
    S.k2[0] *= f;
    S.k2[1] *= f;
    S.k3 *= f;
    return;
  }
  const sv1::Sifs& sif = IEND == 1 ? EL.sif1 : EL.sif2;
  const i32 marker = EL.k[static_cast<std::size_t>(IEND - 1)];
  if (Y1980) {
    const float rp = marker == 22 ? sif.io : Db / 2;
    S.k1 = 2.2f;
    S.k2 = {2.0f, 1.0f};
    S.c3 = 1.8f;
    S.c3p = 1.0f;
    S.c2[1] = std::max(3.0f * F2 * (Tb / Tr) * (Rb / rp) * std::sqrt(Rb / Rm), 1.5f);
    S.b2[1] = std::max(0.5f * S.c2[1], 1.0f);
    S.c2[0] = std::max(0.8f * (Rb / Rm) * F2, 1.0f);
    S.b2[0] = std::max(0.75f * S.c2[0], 1.0f);
    S.k3 = 1.7f;
    return;
  }
  const int Y = year();
  const float rp = marker == 25 ? sif.io : Db / 2;
  float KR2 = EL.ff[0];
  const float L1 = EL.ff[1], th = sif.ii * 0.01745329f;
  const int shape = L1 == 0 ? 3 : th > 0 ? 2 : 1;
  const float yy = shape == 2 ? (0.5f * Tr + L1) * std::tan(th) : 0.0f;
  float tnp = shape == 1 ? rp - ri : shape == 2 ? Tb + 0.667f * yy : Tb;
  tnp = std::max(tnp, Tb);
  float rbp = Rb;
  if (Y < 2006 && 0.5f * std::sqrt(tnp * ri) <= L1) rbp = ri + 0.5f * tnp;
  S.k1 = 2.0f;
  S.k2 = {1.75f, 1.0f};
  S.c3 = 1.8f;
  S.c3p = 1.0f;
  const float G = F2 * (Tb / Tr) * (rbp / rp) * std::sqrt(rbp / Rm);
  if (Y >= 2006) {
    S.c2[1] = 1.5f * G;
    if (std::max({tnp / 2, Tr / 2, (yy + Tb) / 2}) > KR2) S.k2[1] = 2.0f;
  } else {
    S.c2[1] = 3.0f * G;
  }
  S.c2[1] = std::max(S.c2[1], 1.5f);
  S.b2[1] = std::max(0.5f * S.c2[1], 1.0f);
  if (KR2 == 0) KR2 = 0.5f * std::max(Tr, Tb);
  float Tn = Tb;
  if (shape == 1) Tn = 0.5f * std::sqrt(2 * tnp * rp) <= L1 ? tnp : Tb;
  if (shape == 2) Tn = th > 0.5236f ? Tb + 0.385f * L1 : Tb + (2.0f / 3.0f) * yy;
  S.c1 = std::max(1.4f * std::pow((Dr - Tr) / Tr, 0.182f) * std::pow((Dr - Tr) / (2 * ri + Tn), 0.367f) *
                      std::pow(Tr / Tn, 0.382f) * std::pow(1 / std::min(KR2 / Tn, 12.0f), 0.148f),
                  1.2f);
  S.c2[0] = std::max(1.15f * std::pow(rbp / Tn, 0.25f), 1.5f);
  S.b2[0] = Y >= 2011 ? std::max(0.86f * std::pow(rbp / Tn, 0.25f), 1.0f) : std::max(0.75f * S.c2[0], 1.0f);
  S.k3 = 1.7f;
}

void WRITI(const PIPE_EXTRA_T& RECORD, const std::vector<float>& F1AB) {
  const long long a = DC0001.iadpc;
  PC1_PUT(a, &STRIDX, 14);
  PC1_PUT(a + 14, F1AB.data(), OV.nrhv);
  PC1_PUT(a + 14 + OV.nrhv, &RECORD, 11);
  DC0001.iadpc += POINT_WORDS();
  ++DC0001.nptcs;
}

void STRTI(PIPE_EXTRA_T& RECORD, const std::vector<USERSI_T>& USRSI, std::vector<float>& F1AB) {
  const auto is_t = [](i32 c) { return c >= 16 && c <= 19; };
  const bool t1 = is_t(RECORD.idx[0]), t2 = is_t(RECORD.idx[1]);
  const i32 q = t1 && t2 ? 4 : t2 ? 3 : t1 ? 2 : 1;
  for (int I = 1; I <= 2; ++I) {
    STRIDX = STRESS_INDEX_T{};
    STRIDX.idxq = q;
    std::fill(F1AB.begin(), F1AB.end(), 1.0f);
    const i32 code = code_of(RECORD, I);
    STRIDX.idxp = code;
    if (EL.undefined && !EL.stiff()) {
      if (I == 1) warn_undefined();
      not_defined_values();
    } else {
      switch (EL.kind()) {
        case talv::PieceKind::Straight:
          if (TEE_END(I) && is_t(code))
            BRCNI(I, RECORD, USRSI);
          else if ((code < 10 || code > 15) && (code < 32 || code > 37))
            TANGTI(I, RECORD, USRSI);
          else
            TAPERI(I, RECORD);
          break;
        case talv::PieceKind::Special:
        case talv::PieceKind::Rigid: DUMMI(); break;
        case talv::PieceKind::Reducer: REDCRI(I, RECORD, DC0002.nunits); break;
        case talv::PieceKind::None:
        case talv::PieceKind::Bend:
        case talv::PieceKind::Mitre: break;
      }
    }
    WRITI(RECORD, F1AB);
  }
}

void BENDI(PIPE_EXTRA_T& RECORD, const std::vector<USERSI_T>& USRSI, std::vector<float>& F1AB) {
  STRIDX = STRESS_INDEX_T{};
  STRIDX.idxq = 1;
  const i32 code = RECORD.idx[0];
  STRIDX.idxp = code;
  std::fill(F1AB.begin(), F1AB.end(), 1.0f);
  if (code < 0) {
    USERI(1, code, USRSI);
  } else if (EL.undefined || !(EL.hp > 0) || !(EL.r > EL.rp)) {
    warn_undefined();
    not_defined_values();
  } else {
    // Curved pipe and butt welding elbows (NB-3683.7): B1 = 0.4 h - 0.1 (0 to 0.5), C1 = (2 R - r) /
    // (2 (R - r)), B2 = 1.3 / h^(2/3) not below 1.0, C2 = 1.95 / h^(2/3) not below 1.5.
    const float h = EL.hp, R = EL.r, r = EL.rp, h23 = std::pow(h, 2.0f / 3.0f);
    const float f = code == 30 ? 1.3f : code == 31 ? 1.1f : 1.0f;
    const float b1 = Y1980 ? 0.5f : std::clamp(0.4f * h - 0.1f, 0.0f, 0.5f);
    set9(b1, (2 * R - r) / (2 * (R - r)), f, std::max(1.3f / h23, 1.0f), std::max(1.95f / h23, 1.5f), f, 1.0f,
         0.5f, f);
  }
  for (int p = 0; p < 3; ++p) WRITI(RECORD, F1AB);
}

void CALF1(std::vector<float>& F1AB, const PIPE_EXTRA_T& RECORD, float SY,
           const std::vector<LOADCASE_DATA_T>& LCD, float ECOLD, i32 NOTE1, i32 IMAT) {
  const i32 c = STRIDX.idxp;
  const float ov = RECORD.oval();
  const bool straight = EL.kind() == talv::PieceKind::Straight && ((c >= 0 && c <= 15) || c == 27 || c == 28 || (c >= 32 && c <= 37));
  const bool bend = EL.kind() == talv::PieceKind::Bend && c >= 0;
  if (!(straight || bend) || ov == 0) {
    std::fill(F1AB.begin(), F1AB.end(), 1.0f);
    return;
  }
  const float Do = EL.odp, t = EL.thikp;
  if (!(Do > 0) || !(t > 0)) {
    std::fill(F1AB.begin(), F1AB.end(), 1.0f);
    return;
  }
  for (std::size_t L = 0; L < F1AB.size() && L < LCD.size(); ++L) {
    const float p = LCD[L].p;
    if (NOTE1 == 1) {
      const float dt = Do / t;
      F1AB[L] = ECOLD > 0 ? 1 + 1.5f * ov / (1 + 0.455f * (p / ECOLD) * dt * dt * dt) : 1.0f;
    } else if (NOTE1 == 2) {
      const float M = IMAT == 3 ? 2.7f : 2.0f;
      F1AB[L] = p > 0 ? 1 + M * SY * (2 * t / Do) / p : 1.0f;
    }
  }
}

void F1CHK(const PIPE_EXTRA_T& RECORD, const std::vector<LOADCASE_DATA_T>& LCD, i32 NOTE1) {
  if (NOTE1 != 2) return;
  const std::string ind(20, ' ');
  if (EL.odp > 0 && EL.thikp * RECORD.oval() / EL.odp > 0.08f) {
    OUT(ind + "WARNING-OVALITY EXCEEDS .08 ***");
    ++PAR.line;
  }
  for (const auto& d : LCD)
    if (d.p <= 0) {
      OUT(ind + (Y1980          ? "WARNING-ZERO INTERNAL PRESSURE-SEE NOTE(1)(c)-TABLE NB-3681(a)-1 ***"
                 : year() < 1992 ? "WARNING-ZERO INTERNAL PRESSURE-SEE Note(3)(c)-TABLE NB-3681(a)-1 ***"
                                 : "WARNING-ZERO INTERNAL PRESSURE-SEE NB-3683.2(b) ***"));
      ++PAR.line;
    }
}

void SETCBR(i32 n, CaseArrays* A) {
  DC0001.iadbc = (n - 1) * BRANCH_AREA_WORDS() + 1;
  PC1_GET(DC0001.iadbc, &DC0002, 102, "THE BRANCH AREA");
  for (const auto& lk : DC0002.lookpc)
    if (lk[1] < 0 || lk[1] > 3)
      throw RunError(JOB_FILE(".PC1") + ": BRANCH AREA " + std::to_string(n) + " HOLDS A POINT COUNT OUTSIDE 0 TO 3");
  if (!A) return;
  const std::size_t N = static_cast<std::size_t>(OV.nrhv);
  std::vector<float>* v[5] = {&A->adt1, &A->adt2, &A->sd1, &A->sd2, &A->sythm};
  for (int k = 0; k < 5; ++k) {
    v[k]->assign(N, 0.0f);
    PC1_GET(DC0001.iadbc + 102 + static_cast<long long>(k) * OV.nrhv, v[k]->data(), OV.nrhv, "THE BRANCH AREA");
  }
}

void STRSSI(ExtraData& x, const Job& job, std::vector<LOADCASE_DATA_T>& LCD, CaseArrays& A,
            const std::vector<USERSI_T>& USRSI) {
  const i32 B = BRANCH_AREA_WORDS();
  g_pc1_top = 1;
  DC0001 = DC0001_T{};
  DC0001.iadpc = B * OV.nbran + 1;
  A.f1ab.assign(static_cast<std::size_t>(OV.nrhv), 1.0f);
  PIPE_EXTRA_T record{};  // the walk's record buffer starts as zeros
  for (i32 n = 1; n <= OV.nbran; ++n) {
    READBR(n, LCD);
    BranchData bd;
    x.RDXTRB(job, n, bd);
    if (x.igo < 0) {
      PAR.igo = -1;
      OUT("  ERROR - DATA ERROR - STRESS INDEX CALCULATION SKIPPED");
      return;
    }
    DC0002 = DC0002_T{};
    DC0002.imat = bd.imat;
    DC0002.note1 = bd.note1;
    DC0002.ecold = bd.ecold;
    DC0002.sm = bd.sm;
    DC0002.sy = bd.sy;
    DC0002.suts = bd.suts;
    DC0002.nunits = bd.nunits;
    DC0002.pmax = 0;
    for (const auto& d : LCD) DC0002.pmax = std::max(DC0002.pmax, d.p);
    for (i32 m = 1; m <= BRAN.numpp; ++m) {
      EL.inp = m;
      READEL();
      Piece pc;
      pc.is = BRAN.ibr;
      pc.inp = m;
      pc.numpp = BRAN.numpp;
      pc.ippty = EL.ippty;
      pc.k = EL.k;
      pc.prev_ippty = EL.prev.ippty;
      pc.next_ippty = EL.next.ippty;
      pc.itno = BRAN.itno;
      x.RDXTRP(pc, record);
      auto& lk = DC0002.lookpc[static_cast<std::size_t>(m - 1)];
      lk[0] = DC0001.iadpc;
      DC0001.nptcs = 0;
      if (x.igo < 0 || PAR.igo < 0) {
        PAR.igo = -1;
        return;
      }
      if (EL.kind() == talv::PieceKind::Bend)
        BENDI(record, USRSI, A.f1ab);
      else
        STRTI(record, USRSI, A.f1ab);
      lk[1] = DC0001.nptcs;
    }
    x.RDXTRC(OV.nrhv, A.adt1, A.adt2, A.sd1, A.sd2, A.sythm, DC0002.nunits);
    DC0001.iadbc = (n - 1) * B + 1;
    PC1_PUT(DC0001.iadbc, &DC0002, 102);
    const std::vector<float>* v[5] = {&A.adt1, &A.adt2, &A.sd1, &A.sd2, &A.sythm};
    for (int k = 0; k < 5; ++k) PC1_PUT(DC0001.iadbc + 102 + static_cast<long long>(k) * OV.nrhv, v[k]->data(), OV.nrhv);
  }
}

}  // namespace CLS2A
