// Stress intensification factors, allowables and the stresses of one point of the Class 2/3 check.
#include "asme2/stress.hpp"

#include <algorithm>
#include <cmath>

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
  s.betas = i < kNotDefined ? 0.75f * i : kNotDefined;
  return s;
}
}  // namespace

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

float OCCASIONAL_ALLOWABLE(int level, float shol, float sy, bool later) {
  if (!later) return (level == 3 ? 1.8f : level == 4 ? 2.4f : 1.2f) * shol;
  float fh = 1.8f, fy = 1.5f;
  if (level == 3) fh = 2.25f, fy = 1.8f;
  if (level == 4) fh = 3.0f, fy = 2.0f;
  return sy > 0.0f ? std::min(fh * shol, fy * sy) : fh * shol;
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
  if (cc.kas[0] != 0) {
    if (later) {
      r.sigma.s = defined ? bend(b2, bm.s) + b1 * in.p_sust * in.pfact : kNotDefined;
      r.ratio.s = over(r.sigma.s, 1.5f * a.shsust);
    } else {
      r.sigma.s = defined ? bend(i75, bm.s) + in.p_sust * fact : kNotDefined;
      r.ratio.s = over(r.sigma.s, a.shsust);
    }
  }
  if (cc.kas[1] != 0 || in.dynamic) {
    const float p = cc.kas[1] != 0 ? in.p_occ : 0.0f;
    const float bs = bend(later ? b2 : i75, bm.o + bm.s);
    const float ps = later ? b1 * in.pfact * p : p * fact;
    r.sigma.o = defined ? ps + bs : kNotDefined;
    r.ratio.o = over(r.sigma.o, OCCASIONAL_ALLOWABLE(cc.level, a.shol, in.sy, later));
  }
  if (cc.kas[2] != 0) {
    r.sigma.t = bend(i, bm.t);
    r.ratio.t = over(r.sigma.t, a.sa);
    const float p = cc.kas[0] != 0 ? in.p_sust * fact : 0.0f;
    r.sigma_c = defined ? (i75 * bm.s + i * bm.t) / in.z + p : kNotDefined;
    r.ratio_c = over(r.sigma_c, a.shsust + a.sa);
  }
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

bool MARKER_WITHOUT_GEOMETRY(int marker) {
  switch (marker) {
    case 9: case 11: case 12: case 13: case 16: case 17: case 19: case 20: case 21: case 25:
    case 29: case 30: case 33: case 36:
      return false;
    default:
      return marker >= 1 && marker <= 36;
  }
}

std::optional<SCF_T> STRAIGHT_MARKER_SIF(int marker, int year, bool later) {
  if (marker < 1 || marker > 36 || !MARKER_WITHOUT_GEOMETRY(marker)) return std::nullopt;
  SCF_T s;
  float i = 1.0f, b1 = 0.5f, b2 = 1.0f;
  if (marker == 28 || marker == 31 || marker == 32) {
    i = marker == 31 ? 2.3f : 2.1f;
    if (year >= 2006) b2 = std::max(1.0f, 0.75f * i);
    if (marker == 28 && year >= 2011) b2 = 1.6f;
    if (marker == 31 && year >= 2011) b1 = 0.75f, b2 = 1.7f;
    if (marker == 32) b1 = 0.75f, b2 = 1.5f;
  }
  if (later) {
    s.b1 = b1;
    s.b2[0] = b2;
  }
  return with_i(s, i);
}

}  // namespace CLASS2
