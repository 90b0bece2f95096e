// Branch connections of the Class 2/3 check: the moments of the tee's three legs, the branch and
// run moments of a combination (before the 2004 edition) and the stresses of the connection end.
#include <cmath>

#include "asme1/dynamics.hpp"
#include "asme1/eq9.hpp"
#include "asme1/helpers.hpp"
#include "run.hpp"
#include "talv/design_codes.hpp"

namespace CLASS2 {

using namespace BPV_MODULE;

namespace {

using V3 = std::array<float, 3>;

// Rows of the tee axes: the run direction as stored, the normal of run and branch, the third axis.
struct Rot {
  std::array<V3, 3> row{};
  V3 apply(const V3& v) const {
    V3 o{};
    for (std::size_t k = 0; k < 3; ++k) o[k] = row[k][0] * v[0] + row[k][1] * v[1] + row[k][2] * v[2];
    return o;
  }
};

V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Rot tee_axes(const sv1::TeeRecord& t) {
  Rot r;
  r.row[0] = t.dc_m;
  V3 n = cross(t.dc_m, t.dc_b);
  const float l = SQRSS(n);
  if (l > 0)
    for (float& v : n) v /= l;
  r.row[2] = n;
  r.row[1] = cross(n, t.dc_m);
  return r;
}

struct Tee {
  sv1::TeeRecord rec;
  rt::Array<float, 3> tsmom;  // (leg, k, case)
  rt::Array<float, 3> tdmom;  // (3, 2, dynamic case)
  Rot rot;
};

V3 leg(const Tee& T, int J, i32 L) {
  V3 m{};
  if (L < 1 || L > OV.nrhv) return m;
  for (int k = 1; k <= 3; ++k) m[static_cast<std::size_t>(k - 1)] = T.tsmom(J, k, L);
  return m;
}

// The moment table BM(1..10) of one combination at end IPT.
std::array<float, 10> MOMTB(Run& r, int IPT, const Tee& T, const CLASS2_T& cc) {
  std::array<float, 10> bm{};
  for (int v = 1; v <= 3; ++v) {
    i32 L = cc.kas[static_cast<std::size_t>(v - 1)];
    if (v == 3 && cc.kas[2] == 0) L = cc.kas[3];
    if (L != 0) bm[static_cast<std::size_t>(3 + v)] = SQRSS(END_VECTOR(r, L, IPT));
  }
  if (cc.ndlc != 0 && OV.isdy == 2) {
    V3 dm{};
    i32 ipt = IPT;
    MDNASM(ipt, {}, cc.ndlc, r.KASDYN, dm);
    bm[7] = SQRSS(dm);
  }
  if (r.year >= 2004) return bm;
  const bool sgn = OV.istat == 3;
  // SMOM(k, leg, R): the branch leg in global components, the run legs in tee axes.
  std::array<std::array<V3, 3>, 3> smom{};
  std::array<V3, 2> dmom{};
  for (int R = 1; R <= 2; ++R) {
    const i32 L = cc.kas[static_cast<std::size_t>(R - 1)];
    auto& s = smom[static_cast<std::size_t>(R - 1)];
    if (L != 0) {
      s[2] = leg(T, 3, L);
      s[0] = T.rot.apply(leg(T, 1, L));
      s[1] = T.rot.apply(leg(T, 2, L));
    }
    if (R == 2 && cc.ndlc != 0 && OV.isdy == 2) {
      const i32 LC = DYNCAS(cc.ndlc, r.KASDYN);
      if (LC >= 1)
        for (int k = 1; k <= 3; ++k) {
          dmom[0][static_cast<std::size_t>(k - 1)] = T.tdmom(k, 1, LC);
          dmom[1][static_cast<std::size_t>(k - 1)] = T.tdmom(k, 2, LC);
        }
    }
    bm[static_cast<std::size_t>(2 * R - 2)] = COMMOM(s[2], dmom[0], sgn);
    bm[static_cast<std::size_t>(2 * R - 1)] = RUNM09(s[0], s[1], dmom[1]);
  }
  auto& sum = smom[2];
  for (std::size_t j = 0; j < 3; ++j)
    for (std::size_t k = 0; k < 3; ++k) sum[j][k] = smom[0][j][k] + smom[1][j][k];
  bm[8] = COMMOM(sum[2], dmom[0], sgn);
  bm[9] = RUNM09(sum[0], sum[1], dmom[1]);
  return bm;
}

}  // namespace

void BRANCH_END(Run& r, int IPT, i32 IT) {
  Tee T;
  std::array<i32, 3> legs{}, ofs{};
  CLS2A::TEE_LEGS(IT, EL.is, r.F12, T.rec, T.tsmom, legs, ofs);
  if (OV.ndcomb != 0 && OV.isdy == 2) GETDTM(T.rec.main[0], T.rec.main[1], T.rec.branch, T.tdmom);
  T.rot = tee_axes(T.rec);
  r.pt = PC2_READ();
  r.ipop = r.pt.ipop;
  if (r.pt.imsg > 0 && BRAN.iclass >= 2) WRTMSG(r.pt);
  auto dt = [](float od, float t) { return t > 0 ? od / t : 0.0f; };
  const float pfactr = 0.5f * std::max(dt(T.rec.od_b, T.rec.thik_b), dt(T.rec.od_m, T.rec.thik_m));
  float ze = r.pt.ze;
  for (std::size_t c = 0; c < r.CC.size(); ++c) {
    const CLASS2_T& cc = r.CC[c];
    BranchInput in;
    in.bm = MOMTB(r, IPT, T, cc);
    in.ze = r.pt.ze;
    in.zb = r.pt.zb;
    in.zr = r.pt.zr;
    in.pfactr = pfactr;
    in.p1 = pressure(r, cc.kas[0]);
    in.p2 = pressure(r, cc.kas[1]);
    in.sy = r.pt.sy;
    in.year = r.year;
    const STRESSP_T s = STRSSB(r.pt.scf, in, cc, allowables(r, cc), ze);
    STRESS_RECORD_T& o = r.SIO[c];
    o.m = s.m;
    o.sigma = s.sigma;
    o.sigma_c = s.sigma_c;
    o.ratio = s.ratio;
    o.ratio_c = s.ratio_c;
  }
  if (PAR.range) SRANGE_B(r, IPT, ze, pfactr);
}

}  // namespace CLASS2
