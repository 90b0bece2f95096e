// Stress intensification factors, allowables and the stresses of one point of the Class 2/3 check.
#include "asme2/stress.hpp"

#include <algorithm>
#include <cmath>

#include "asme1/helpers.hpp"

namespace CLASS2 {

bool EDITION_ACCEPTED(const Edition& e, int year) { return e.y1980 ? year <= 1980 : year > 1980; }

bool LATER_RULE(const Edition& e, int iclass, int year) {
  if (e.y1980) return false;
  return iclass == 2 || (iclass == 3 && year >= 1984);
}

namespace {
float pow23(float x) { return std::pow(x, 2.0f / 3.0f); }
SCF_T with_i(SCF_T s, float i) {
  s.betao = i;
  s.betas = i < kNotDefined ? std::max(1.0f, 0.75f * i) : kNotDefined;
  return s;
}
}  // namespace

// Curved pipe: i = 0.9 / h^(2/3), h = t R / r^2, with B1 = 0.4 h - 0.1 (0 to 0.5) and B2 = 1.3 / h^(2/3)
// (Table NC/ND-3673.2(b)-1; one or both ends flanged, markers 12 and 13, multiply i by h^(1/6) or
// h^(1/3)).
SCF_T BEND_SIF(float h, int marker, bool later) {
  SCF_T s;
  if (!(h > 0.0f)) return with_i(s, kNotDefined);
  const float c = marker == 13 ? std::cbrt(h) : marker == 12 ? std::pow(h, 1.0f / 6.0f) : 1.0f;
  if (later) {
    s.b1 = std::max(0.0f, std::min(0.5f, 0.4f * h - 0.1f));
    s.b2[0] = std::max(1.0f, 1.3f / pow23(h));
  }
  return with_i(s, std::max(1.0f, 0.9f * c / pow23(h)));
}

SCF_T MITRE_SIF(float h, int marker, int year, bool later) {
  SCF_T s;
  if (!(h > 0.0f)) return with_i(s, kNotDefined);
  const float ht = marker == 16 ? std::sqrt(h) : marker == 17 ? std::cbrt(h) : pow23(h);
  const float i = 0.9f / ht;
  if (later) {
    s.b1 = 0.5f;
    s.b2[0] = year >= 2011 ? std::max(1.0f, 1.3f / pow23(h)) : std::max(1.0f, 0.75f * i);
  }
  return with_i(s, i);
}

// Welding tee: i = 0.9 / h^(2/3), h = 4.4 T / r (Table NC/ND-3673.2(b)-1).
SCF_T WELDING_TEE_SIF(float R, float T, bool later) {
  SCF_T s;
  if (!(R > 0.0f) || !(T > 0.0f)) return with_i(s, kNotDefined);
  const float ht = 4.4f * T / R;
  if (later) {
    s.b1 = 0.5f;
    s.b2[0] = std::max(1.0f, 0.5f * pow23(R / T));
    s.b2[1] = std::max(1.0f, 0.4f * pow23(R / T));
  }
  return with_i(s, std::max(1.0f, 0.9f / pow23(ht)));
}

// Concentric reducer: i = 0.5 + 0.01 alpha (D2 / t2)^(1/2), 1.0 to 2.0 (Table NC/ND-3673.2(b)-1).
SCF_T REDUCER_SIF(float alpha, float d_over_t, int year) {
  SCF_T s;
  const float a = alpha > 0.0f ? alpha : 60.0f;
  s.b1 = year >= 1983 && a <= 30.0f ? 0.5f : 1.0f;
  s.b2[0] = 1.0f;
  if (!(d_over_t > 0.0f)) return with_i(s, kNotDefined);
  return with_i(s, std::max(1.0f, std::min(2.0f, 0.5f + 0.01f * a * std::sqrt(d_over_t))));
}

std::optional<Allowables> SASCSH(const CLASS2_T& cc, const float* astrs, int ncases, Allowables a) {
  auto allow = [&](i32 l) { return l >= 1 && l <= ncases ? astrs[l - 1] : 0.0f; };
  const i32 l1 = cc.kas[0], l2 = cc.kas[1], l3 = cc.kas[2], l4 = cc.kas[3];
  if (l1 == 0 && l2 == 0) {
    if (l4 != 0)
      a.sc3 = allow(l4);
    else if (l3 != 0)
      a.shsust = a.shol = allow(l3);
    else
      return std::nullopt;
  } else if (l1 != 0 && l2 != 0) {
    a.shsust = allow(l1);
    a.shol = allow(l2);
  } else {
    a.shsust = a.shol = allow(l1 != 0 ? l1 : l2);
  }
  a.sa = l3 != 0 ? allow(l3) : 0.0f;
  return a;
}

// The allowable of Eq. (9): Level B 1.8 Sh, not above 1.5 Sy (NC/ND-3653.1); Level C 2.25 Sh, not
// above 1.8 Sy (NC/ND-3654); Level D 3.0 Sh, not above 2.0 Sy (NC/ND-3655). The earlier rule: 1.2,
// 1.8 and 2.4 Sh.
float OCCASIONAL_ALLOWABLE(int level, float shol, float sy, bool later) {
  if (!later) return (level == 3 ? 1.8f : level == 4 ? 2.4f : 1.2f) * shol;
  float fh = 1.8f, fy = 1.5f;
  if (level == 3) fh = 2.25f, fy = 1.8f;
  if (level == 4) fh = 3.0f, fy = 2.0f;
  return sy > 0.0f ? std::min(fh * shol, fy * sy) : fh * shol;
}

std::vector<RatioAllowable> RATIO_ALLOWABLES(const CLASS2_T& cc, const Allowables& a, float sy, bool later,
                                             bool combined) {
  std::vector<RatioAllowable> r;
  if (cc.kas[0] != 0) r.push_back(later ? RatioAllowable{"SUSTAINED 1.5 Sh", 1.5f * a.shsust} : RatioAllowable{"SUSTAINED Sh", a.shsust});
  if (cc.kas[1] != 0 || cc.ndlc != 0) {
    const int l = cc.level;
    const char* f = later ? (l == 3 ? "2.25" : l == 4 ? "3.0" : "1.8") : (l == 3 ? "1.8" : l == 4 ? "2.4" : "1.2");
    const char* y = l == 3 ? "1.8" : l == 4 ? "2.0" : "1.5";
    const float v = OCCASIONAL_ALLOWABLE(l, a.shol, sy, later);
    const bool by_sy = later && sy > 0.0f && v < OCCASIONAL_ALLOWABLE(l, a.shol, 0.0f, later);
    r.push_back({std::string("SUST + OCC ") + (by_sy ? std::string(y) + " Sy" : std::string(f) + " Sh"), v});
  }
  if (cc.kas[3] != 0)
    r.push_back({"THERMAL 3 Sc", a.sc3});
  else if (cc.kas[2] != 0)
    r.push_back({"THERMAL SA", a.sa});
  if (combined) r.push_back({"THERMAL + SUSTAINED Sh + SA", a.shsust + a.sa});
  return r;
}

namespace {
// A ratio whose stress or allowable is not defined is "not defined" itself.
float over(float num, float den) { return den != 0.0f && num < kNotDefined ? num / den : kNotDefined; }
}  // namespace

STRESSP_T STRSS4(const SCF_T& sif, const PointInput& in, const CLASS2_T& cc, const Allowables& a, SOT bm,
                 bool later) {
  STRESSP_T r;
  r.m = bm;
  const float fact = 0.5f * in.pfact;
  const bool defined = in.z != 0.0f && sif.betao < kNotDefined;
  auto bend = [&](float k, float m) { return defined ? k * m / in.z : kNotDefined; };
  const float i = sif.betao, i75 = sif.betas, b1 = sif.b1, b2 = sif.b2[0];
  // Eq. (8), NC/ND-3652: B1 P Do / (2 tn) + B2 MA / Z against 1.5 Sh; the earlier rule
  // P Do / (4 tn) + 0.75 i MA / Z against Sh.
  if (cc.kas[0] != 0) {
    if (later) {
      r.sigma.s = defined ? bend(b2, bm.s) + b1 * in.p_sust * in.pfact : kNotDefined;
      r.ratio.s = over(r.sigma.s, 1.5f * a.shsust);
    } else {
      r.sigma.s = defined ? bend(i75, bm.s) + in.p_sust * fact : kNotDefined;
      r.ratio.s = over(r.sigma.s, a.shsust);
    }
  }
  // Eq. (9), NC/ND-3653.1: B1 Pmax Do / (2 tn) + B2 (MA + MB) / Z.
  if (cc.kas[1] != 0 || in.dynamic) {
    const float p = cc.kas[1] != 0 ? in.p_occ : 0.0f;
    const float bs = bend(later ? b2 : i75, bm.o + bm.s);
    const float ps = later ? b1 * in.pfact * p : p * fact;
    r.sigma.o = defined ? ps + bs : kNotDefined;
    r.ratio.o = over(r.sigma.o, OCCASIONAL_ALLOWABLE(cc.level, a.shol, in.sy, later));
  }
  // Eq. (10), NC/ND-3653.2(a): i MC / Z against SA.
  if (cc.kas[2] != 0) {
    r.sigma.t = bend(i, bm.t);
    r.ratio.t = over(r.sigma.t, a.sa);
  }
  // Eq. (11), NC/ND-3653.2(c): P Do / (4 tn) + 0.75 i MA / Z + i MC / Z against Sh + SA.
  // The 1980 rule sums the sustained and thermal stresses in every combination, so one without
  // a thermal case lists its sustained stress there.
  if (cc.kas[2] != 0 || in.y1980) {
    const float p = cc.kas[0] != 0 ? in.p_sust * fact : 0.0f;
    r.sigma_c = defined ? (i75 * bm.s + i * bm.t) / in.z + p : kNotDefined;
    r.ratio_c = over(r.sigma_c, a.shsust + a.sa);
  }
  // Eq. (10a), NC/ND-3653.2(b): non-repeated anchor movements, i MD / Z against 3 Sc.
  if (cc.kas[3] != 0) {
    r.sigma.t = bend(i, bm.t);
    r.ratio.t = over(r.sigma.t, a.sc3);
  }
  return r;
}

float BRANCH_SUSTAINED_PRE2004(float b1, float p, float pfactr, float b2b, float mb, float zb, float b2r, float mr,
                               float zr) {
  if (zb == 0.0f || zr == 0.0f) return kNotDefined;
  return b1 * p * pfactr + b2b * mb / zb + b2r * mr / zr;
}

bool IN_MAXIMA(int level, int which) {
  switch (level) {
    case 1: return which == 3;
    case 2: return which == 1 || which == 3;
    default: return which == 0 || which == 1;
  }
}

}  // namespace CLASS2

namespace CLASS2 {

float COMMOM(const std::array<float, 3>& S, const std::array<float, 3>& D, bool signed_dynamics) {
  std::array<float, 3> t{};
  if (signed_dynamics) {
    const float dot = S[0] * D[0] + S[1] * D[1] + S[2] * D[2];
    for (std::size_t k = 0; k < 3; ++k) t[k] = dot < 0 ? S[k] - D[k] : S[k] + D[k];
    return std::max(BPV_MODULE::SQRSS(t), 2 * BPV_MODULE::SQRSS(D));
  }
  for (std::size_t k = 0; k < 3; ++k) t[k] = std::fabs(S[k]) + D[k];
  return BPV_MODULE::SQRSS(t);
}

STRESSP_T STRSSB(const SCF_T& sif, const BranchInput& in, const CLASS2_T& cc, const Allowables& a, float& ze_out) {
  STRESSP_T r;
  const bool run = sif.main == 2;
  const bool late = in.year >= 2004;
  float ze = in.ze, b2 = 0;
  if (late) {
    r.m.s = in.bm[4];
    r.m.o = in.bm[7] + in.bm[5];
    ze = run ? in.zr : in.zb;
    b2 = run ? sif.b2[0] : sif.b2[1];
  } else {
    r.m.s = run ? in.bm[1] : in.bm[0];
    r.m.o = run ? in.bm[3] : in.bm[2];
  }
  r.m.t = in.bm[6];
  ze_out = ze;
  const float i = sif.betao, i75 = sif.betas, b1 = sif.b1, b2r = sif.b2[0], b2b = sif.b2[1];
  const bool ok = i < kNotDefined && (late ? ze != 0 : in.zb != 0 && in.zr != 0);
  if (cc.kas[0] != 0) {
    r.sigma.s = !ok ? kNotDefined
                    : late ? b2 * r.m.s / ze + b1 * in.p1 * in.pfactr
                           : b1 * in.p1 * in.pfactr + b2b * in.bm[0] / in.zb + b2r * in.bm[1] / in.zr;
    r.ratio.s = over(r.sigma.s, 1.5f * a.shsust);
  }
  if (cc.kas[1] != 0 || cc.ndlc != 0) {
    r.sigma.o = !ok ? kNotDefined
                    : late ? b2 * (r.m.o + r.m.s) / ze + b1 * in.pfactr * in.p2
                           : b1 * in.pfactr * in.p2 + b2b * in.bm[8] / in.zb + b2r * in.bm[9] / in.zr;
    r.ratio.o = over(r.sigma.o, OCCASIONAL_ALLOWABLE(cc.level, a.shol, in.sy, true));
    if (cc.level == 3 || cc.level == 4) return r;
  }
  const bool tok = i < kNotDefined && ze != 0;
  if (cc.kas[2] != 0) {
    r.sigma.t = tok ? i * r.m.t / ze : kNotDefined;
    r.ratio.t = over(r.sigma.t, a.sa);
    r.sigma_c = tok ? (i75 * in.bm[4] + i * r.m.t) / ze + 0.5f * in.p1 * in.pfactr : kNotDefined;
    r.ratio_c = over(r.sigma_c, a.shsust + a.sa);
  }
  if (cc.kas[3] != 0) {
    r.sigma.t = tok ? i * r.m.t / ze : kNotDefined;
    r.ratio.t = over(r.sigma.t, a.sc3);
  }
  return r;
}

}  // namespace CLASS2
