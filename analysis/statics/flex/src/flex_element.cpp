// Flexibility phase: the element routine and the kinds of element (straights, bends, mitres,
// reducers, special and rigid pieces, ASME III Class 1 branch pipes).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "flex_internal.hpp"
#include "rt/format.hpp"
#include "talv/design_codes.hpp"
#include "talv/virtual_arrays.hpp"

namespace statics::flex::detail {

using talv::PieceKind;
using talv::piece_kind;

namespace {

// The warning of a design strain that is not within 20 % of the allowable stress over Young's
// modulus.
void list_strain_warning(Statics& S) {
  S.line("");
  S.line("");
  S.line(std::string(11, ' ') + "*** WARNING *** USER INPUT DESIGN STRAIN IS" +
         " NOT WITHIN 20% OF ALLOWABLE STRESS/YOUNG'S MODULUS");
  S.line("");
}

// The branch flexibility after the branch's last piece, column by column.
void list_branch_flexibility(Statics& S, const rt::Array<double, 2>& ds) {
  S.D.NLINE += 10;
  if (S.D.NLINE > 59) S.HEADER();
  S.line("");
  S.line("");
  S.line(" BRANCH FLEXIBILITY FOR BRANCH " + rt::edit_i(S.D.BRANDS.ibno, 5));
  for (int col = 1; col <= 6; ++col) {
    double v[6];
    for (int r = 1; r <= 6; ++r) v[r - 1] = ds(r, col);
    S.line(e16("", v, 6));
  }
}

using Cold = std::array<double, 3>;

// Per load case: the branch's columns and the values of the accumulation.
struct CaseRefs {
  i32 ilc;
  const CaseValues& cv;   // the branch's, TALS53::case_values
  // FLX5A's, not a copy: the copy's wide read of the set just stored in narrower parts waited
  // for those stores.
  const LoadSet& ls;
  double* SWS;
  double* W;
};

void clear_piece(ElementLoads& D) {
  D.d.fill(0);
  D.def.fill(0);
  D.swpp.fill(0);
  D.wpp.fill(0);
}

// BS 7159: a given shear modulus replaces one plus Poisson's ratio by E / 2G for the load case.
// SHRMOD holds 1/G in the job's units, 0 when no modulus was given: in psi the 1/G of any plastic
// lies far below 1.0E-5, so the test is whether it was given, never its size.
struct ModulusSubstitution {
  Statics& S;
  float old = 0;
  bool swapped = false;
  ModulusSubstitution(Statics& s, i32 ilc) : S(s) {
    const float g = S.A.SHRMOD(ilc), ym = S.A.YM(ilc);
    if (g > 0 && ym > 0) {
      old = S.D.OVLA.fmu;
      S.D.OVLA.fmu = g / (2 * ym);
      swapped = true;
    }
  }
  ~ModulusSubstitution() {
    if (swapped) S.D.OVLA.fmu = old;
  }
};

// The bend's expansion along its tangents, added in the pairs the sums read.
void bend_expansion(Statics& S, TALS53& F, const CaseRefs& c) {
  const auto& e = S.D.EL.h;
  const double REL = c.cv.rel;
  double x[3];
  for (std::size_t i = 0; i < 3; ++i) x[i] = (static_cast<double>(e.at[i]) + e.a[i]) * e.flen * REL;
  double* w = F.DBL.wpp.data();
  const Pair hi = pair_at(w + 2);
  put_pair(w, pair_at(w) + Pair{x[0], x[1]});
  put_pair(w + 2, Pair{hi[0] + x[2], hi[1]});
}

// The bend's flexibility about its centre (S.D.EL.u its axes, set for the piece); with `form`
// false d and def are left as they are.
void SETBND(Statics& S, TALS53& F, const CaseRefs& c, const Factors& f, bool form) {
  const auto& e = S.D.EL.h;
  const auto& X = F.X;
  const BendAngles b{X.psi, X.cosa, X.sina, X.c, X.s};
  FLXBE(b, f.shf, f.fki, f.fko, f.fkt, e.bendr, S.D.EL.u, e.g, e.swi, c.cv.dcwt, c.cv.dcwin, c.ls, F.DBL.d,
        F.DBL.def, F.DBL.swpp, form);
}

MovedKey moved_key(const Factors& f) { return {f.shf, f.fki, f.fko, f.fkt}; }
// Compared value by value, not by a copy of the bytes: the key is made just before, and a wider
// read of values just stored one by one waits until they have reached the cache.
bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool same_bits(const MovedKey& a, const MovedKey& b) {
  return same_bits(a.shf.dfac, b.shf.dfac) && same_bits(a.shf.bfac, b.shf.bfac) && same_bits(a.shf.sfac, b.shf.sfac) &&
         same_bits(a.shf.tfac, b.shf.tfac) && same_bits(a.fki, b.fki) && same_bits(a.fko, b.fko) &&
         same_bits(a.fkt, b.fkt);
}
bool same_bits(const F3& a, const F3& b) {
  return same_bits(a[0], b[0]) && same_bits(a[1], b[1]) && same_bits(a[2], b[2]);
}
bool same_bits(const StraightKey& a, const StraightKey& b) {
  return same_bits(a.a, b.a) && same_bits(a.flen, b.flen) && same_bits(a.shf.dfac, b.shf.dfac) &&
         same_bits(a.shf.bfac, b.shf.bfac) && same_bits(a.shf.sfac, b.shf.sfac) && same_bits(a.shf.tfac, b.shf.tfac);
}
bool same_bits(const ShapeInput& a, const ShapeInput& b) {
  return same_bits(a.rp, b.rp) && same_bits(a.area, b.area) && same_bits(a.fi, b.fi) && same_bits(a.thikp, b.thikp) &&
         same_bits(a.fmu, b.fmu);
}

// The mitre's pieces, each added to the branch and to the compound record.
void SETMIT(Statics& S, TALS53& F, const CaseRefs& c, const Cold& cold) {
  auto& e = S.D.EL.h;
  auto& D = F.DBL;
  const auto& M = F.MBEND;
  const Factors f = FLXFCT(S, F, c.ilc, S.A.PRESS(c.ilc), S.A.DESSTR(c.ilc));
  COMPEL_DATA_T cd;
  const V3 GB = e.g;
  const double REL = S.A.REL(c.ilc), FLNEG = sv1::word_real(e.kfin);
  const bool chain = M.iclwid == 1;
  BendAngles b{F.X.psi, F.X.cosa, F.X.sina, F.X.c, F.X.s};
  double R = e.bendr;
  i32 N = 1;
  if (chain) {
    N = M.njoint + 1;
    R = M.rmit;
    double cs = 0;
    for (int i = 1; i <= 3; ++i) cs += static_cast<double>(M.am(1, i)) * M.am(2, i);
    b = bend_angles(cs);
    b.psi = 2.0 * M.psim;
  }
  const double PSIM2R = R * b.s / b.c;
  auto row = [](const rt::Array<float, 2>& m, int K) { return F3{m(K, 1), m(K, 2), m(K, 3)}; };
  for (i32 K = 1; K <= N; ++K) {
    if (chain) {
      const double fl = (K == 1 || K == N) ? M.reall / 2.0 : M.reall;
      const F3 a = row(M.am, K);
      for (std::size_t i = 0; i < 3; ++i) D.wpp[i] = (K == 1 ? D.wpp[i] : 0.0) + a[i] * fl * REL;
      for (std::size_t i = 3; i < 6; ++i) D.wpp[i] = 0;
      const F3 s = row(M.scoord, K);
      const V3 g = {s[0] + GB[0], s[1] + GB[1], s[2] + GB[2]};
      FLXTG(g, a, fl, f.shf, e.swi, c.cv.dcwt, c.cv.dcwin, c.ls, D.d, D.def, D.swpp);
      COMPEL(D, g, cd, e.swi, c.cv, c.ls, c.SWS, c.W);
    }
    if (K > M.njoint) continue;
    D.d.fill(0);
    F3 a = e.a, at = e.at;
    V3 g = GB;
    if (chain) {
      a = row(M.am, K);
      at = row(M.am, K + 1);
      const F3 bc = row(M.bcoord, K);
      g = {bc[0] + GB[0], bc[1] + GB[1], bc[2] + GB[2]};
    }
    for (std::size_t i = 0; i < 3; ++i) {
      D.wpp[i] = (static_cast<double>(at[i]) + a[i]) * REL * PSIM2R;
      if (K == 1) D.wpp[i] += a[i] * REL * FLNEG;
      // One equivalent bend: its only piece carries the cold pull, as the first straight of a chain does.
      if (K == 1 && !chain) D.wpp[i] += cold[i];
    }
    for (std::size_t i = 3; i < 6; ++i) D.wpp[i] = 0;
    const auto u = bend_axes(a, at, b.c, b.s);
    FLXBE(b, f.shf, f.fki, f.fko, f.fkt, R, u, g, e.swi, c.cv.dcwt, c.cv.dcwin, c.ls, D.d, D.def, D.swpp);
    COMPEL(D, g, cd, e.swi, c.cv, c.ls, c.SWS, c.W);
  }
  compound_result(D, cd);
}

// ASME III reducer: two halves with the sections and intensities of the pipes they adjoin.
void FLXRDU(Statics& S, TALS53& F, const CaseRefs& c, const Cold& cold) {
  auto& e = S.D.EL.h;
  auto& D = F.DBL;
  const sv1::ElementHead saved = e;
  const ElementExtra savedX = F.X;
  const double FL = e.flen * 0.5;
  const F3 A = e.a;
  const V3 g = e.g;
  const double REL = S.A.REL(c.ilc);
  COMPEL_DATA_T cd;
  // In traversal order: on a reversed branch the stored next element comes first.
  const bool fwd = S.D.BRANDS.ibno > 0;
  const ADJACENT_PIPE_T& before = fwd ? F.PREV : F.NEXT;
  const ADJACENT_PIPE_T& after = fwd ? F.NEXT : F.PREV;
  std::array<float, 2> SWT = e.swi;
  auto take = [&](const ADJACENT_PIPE_T& n) {
    if (n.ippty <= 0 || !(n.odp > n.thikp && n.thikp > 0)) return;
    e.odp = n.odp;
    e.thikp = n.thikp;
    SWT = n.sw;
  };
  for (int half = 1; half <= 2; ++half) {
    take(half == 1 ? before : after);
    const Section sec = section_values(e.odp, e.thikp);
    F.X.rp = sec.rp;
    F.X.area = sec.area;
    F.X.fi = sec.fi;
    e.flen = static_cast<float>(FL);
    const Factors f = FLXFCT(S, F, c.ilc, S.A.PRESS(c.ilc), 0.0f);
    const double side = half == 1 ? -0.5 : 0.5;
    const V3 G = {g[0] + A[0] * FL * side, g[1] + A[1] * FL * side, g[2] + A[2] * FL * side};
    for (std::size_t i = 0; i < 3; ++i) D.wpp[i] = REL * A[i] * FL + (half == 1 ? cold[i] : 0.0);
    for (std::size_t i = 3; i < 6; ++i) D.wpp[i] = 0;
    FLXTG(G, A, FL, f.shf, SWT, c.cv.dcwt, c.cv.dcwin, c.ls, D.d, D.def, D.swpp);
    COMPEL(D, G, cd, SWT, c.cv, c.ls, c.SWS, c.W);
  }
  compound_result(D, cd);
  e = saved;
  F.X = savedX;
}

void SETSPL(Statics& S, TALS53& F, const CaseRefs& c) {
  auto& e = S.D.EL.h;
  auto& D = F.DBL;
  D.def.fill(0);
  if (piece_kind(e.ippty) == PieceKind::Rigid) {
    D.d.fill(0);
  } else {
    const i32 n = e.kfin - 1000;
    if (n < 1 || n > S.I.nspec_read)
      geometry_error(S, "NAMES SPECIAL FLEXIBILITY " + std::to_string(n) + " OF " + std::to_string(S.I.nspec_read));
    const float ym1 = S.A.YM(1);
    if (!(ym1 > 0)) geometry_error(S, "HAS NO YOUNG'S MODULUS IN THE FIRST LOAD CASE");
    std::vector<i32> w(84);
    VIRTUAL_ARRAYS::GETVA((n - 1) * 84 + 1, w.data(), 84, kVaSv3);
    SPECIAL_ETC_TYPE sp;
    sv1::from_words(w.data(), 12, sp, "special flexibility record");
    std::memcpy(D.d.data(), w.data() + 12, 72 * 4);
    float sign = 1;
    FLIPER(D.d, e.flen, e.a, sp.iswich, S.D.BRANDS.ibno, sign);
    const double h = sign * e.flen * 0.5;
    BROSP(D.d, h * e.a[0], h * e.a[1], h * e.a[2]);
    for (double& v : D.d) v /= ym1;
    if (c.ls.on) FLXSP(D.d, e.flen, D.def, e.a);
  }
  if (!c.ls.on) return;
  for (int i = 1; i <= 3; ++i) {
    D.swpp(1, i) = static_cast<double>(c.cv.dcwt[static_cast<std::size_t>(i - 1)]) * e.swi[0];
    D.swpp(2, i) = static_cast<double>(c.cv.dcwin[static_cast<std::size_t>(i - 1)]) * e.swi[1];
  }
  for (i32 I = c.ls.I1; I <= c.ls.I2; ++I) {
    const double Fx = D.swpp(I, 1), Fy = D.swpp(I, 2), Fz = D.swpp(I, 3);
    D.swpp(I, 4) = e.g[1] * Fz - e.g[2] * Fy;
    D.swpp(I, 5) = e.g[2] * Fx - e.g[0] * Fz;
    D.swpp(I, 6) = e.g[0] * Fy - e.g[1] * Fx;
  }
}

// Rotational spring of the branch connection at end `end` in local axes (1 run, 2 branch, 3 normal).
void connection_spring(Statics& S, TALS53& F, const TPIECE_TYPE& tp, int end) {
  const auto& t = tp.t;
  const std::size_t k = static_cast<std::size_t>(end - 1);
  if (!(t.od_m > 0 && t.thik_m > 0 && t.od_b > 0 && t.thik_b > 0))
    geometry_error(S, "MEETS TEE " + std::to_string(F.ITEE[k]) + " WHOSE RUN OR BRANCH HAS NO PIPE SECTION");
  const BranchSpring b = branch_spring(t.od_m, t.thik_m, t.od_b, t.thik_b, F.FTEE.rpad[k], F.FTEE.r2[k],
                                       F.FTEE.l1[k], F.FTEE.thetan[k]);
  if (!(b.tn > 0 && F.X.fi > 0))
    geometry_error(S, "HAS A BRANCH CONNECTION WITHOUT WALL THICKNESS AT TEE " + std::to_string(F.ITEE[k]));
  auto& d = F.DBL.d;
  d.fill(0);
  d(4, 4) = t.od_b * b.kx / F.X.fi;
  d(6, 6) = t.od_b * b.kz / F.X.fi;
  ROTBR(d, t.dc_m, t.dc_b, tp.dc_3);
}

void CLS1BR(Statics& S, TALS53& F, const CaseRefs& c, const Cold& cold) {
  auto& e = S.D.EL.h;
  auto& D = F.DBL;
  auto& T = F.FTEE;
  const bool b1 = BRANCHPIPE(S, F, 1), b2 = BRANCHPIPE(S, F, 2);
  if (c.ilc == 1 && T.rl[0] + T.rl[1] >= T.flen) {
    T.rl[0] = b1 ? T.flen : 0.0f;
    T.rl[1] = b2 ? std::max(T.flen - T.rl[0], 0.0f) : 0.0f;
    F.ITEE[2] = F.ITEE[3] = 0;
  }
  const F3 a = e.a;
  const V3 g = T.g;
  const double REL = S.A.REL(c.ilc), flen = T.flen, rl1 = T.rl[0], rl2 = T.rl[1];
  const double L = flen - rl2 - rl1;
  // Without a flexible remainder the first piece carries the cold pull.
  bool cold_due = !(L > 0);
  auto at_point = [&](double f) { return V3{g[0] + f * a[0], g[1] + f * a[1], g[2] + f * a[2]}; };
  COMPEL_DATA_T cd;
  auto add = [&](const V3& G) { COMPEL(D, G, cd, e.swi, c.cv, c.ls, c.SWS, c.W); };
  auto rigid_piece = [&](double rl, double where) {
    clear_piece(D);
    for (std::size_t i = 0; i < 3; ++i) {
      D.wpp[i] = REL * a[i] * rl;
      if (cold_due) D.wpp[i] += cold[i];
    }
    cold_due = false;
    add(at_point(where));
  };
  auto spring = [&](const TPIECE_TYPE& tp, int end, double where) {
    clear_piece(D);
    connection_spring(S, F, tp, end);
    add(at_point(where));
  };
  if (b1) {
    rigid_piece(rl1, -(flen - rl1) / 2);
    if (F.ITEE[2] == 25) spring(F.TP1, 1, -(flen / 2 - rl1));
  }
  clear_piece(D);
  if (L > 0) {
    for (std::size_t i = 0; i < 3; ++i) D.wpp[i] = REL * L * a[i] + cold[i];
    const V3 G = at_point((rl1 - rl2) / 2);
    const float fl = e.flen;
    e.flen = static_cast<float>(L);
    const Factors f = FLXFCT(S, F, c.ilc, 0.0f, 0.0f);
    e.flen = fl;
    FLXTG(G, a, L, f.shf, e.swi, c.cv.dcwt, c.cv.dcwin, c.ls, D.d, D.def, D.swpp);
    add(G);
  }
  if (b2) {
    if (F.ITEE[3] == 25) spring(F.TP2, 2, flen / 2 - rl2);
    rigid_piece(rl2, (flen - rl2) / 2);
  }
  compound_result(D, cd);
}

}  // namespace

namespace {

[[gnu::noinline]] SHAPEFACT_T new_section_factors(Statics& S, TALS53& F, const ShapeInput& si) {
  const auto& e = S.D.EL.h;
  if (!(F.X.area > 0 && F.X.fi > 0 && e.thikp > 0))
    geometry_error(S, "HAS NO PIPE WALL (OUTSIDE DIAMETER " + rt::edit_f(e.odp, 10, 3) + ", THICKNESS " +
                          rt::edit_f(e.thikp, 8, 3) + ")");
  F.shape_out = shape_factors(Section{F.X.rp, F.X.area, F.X.fi}, e.thikp, S.D.OVLA.fmu);
  F.shape_in = si;
  F.shape_held = true;
  return F.shape_out;
}

// FLXFCT's section factors of the current piece, all that it gives a piece other than a bend or
// a mitre; inline, as a straight asks for them in each load case.
inline SHAPEFACT_T section_factors(Statics& S, TALS53& F) {
  const ShapeInput si{F.X.rp, F.X.area, F.X.fi, S.D.EL.h.thikp, S.D.OVLA.fmu};
  if (F.shape_held && same_bits(si, F.shape_in)) return F.shape_out;
  return new_section_factors(S, F, si);
}

// section_factors of a straight in a later load case: the held inputs are the piece's (its first
// case asked for them, and nothing else since) but for one plus Poisson's ratio, which a case's
// shear modulus may replace.
inline SHAPEFACT_T later_section_factors(Statics& S, TALS53& F) {
  if (same_bits(S.D.OVLA.fmu, F.shape_in.fmu)) return F.shape_out;
  return section_factors(S, F);
}

}  // namespace

Factors FLXFCT(Statics& S, TALS53& F, i32 ilc, float press, float desstr) {
  const auto& e = S.D.EL.h;
  Factors r;
  // The section factors and the factors of the rules depend on their inputs alone: inputs of the
  // bits of the last call's give its results (a section without wall stopped that call).
  r.shf = section_factors(S, F);
  if (!talv::is_bend(piece_kind(e.ippty))) return r;
  FactorInput in;
  in.ippty = e.ippty;
  in.codetype = DESIGN_CODES::CODETYP();
  in.baseyr = DESIGN_CODES::BASEYR();
  in.rp = F.X.rp;
  in.t = e.thikp;
  in.R = e.bendr;
  in.kin = e.kin;
  in.ff1 = e.ff[0];
  in.ff2 = e.ff[1];
  in.psim = F.MBEND.psim;
  in.fidlen = F.MBEND.fidlen;
  in.njoint = F.MBEND.njoint;
  in.P = press;
  in.YM = S.A.YM(ilc);
  in.ASTRS = S.A.ASTRS(ilc);
  in.DESSTR = desstr;
  in.icls = S.D.BRANDS.pclass;
  if (!F.factors_held || F.factors_warned != F.DESWRN || std::memcmp(&in, &F.factors_in, sizeof in) != 0) {
    F.factors_out = flexibility_factors(in, F.DESWRN);
    F.factors_in = in;
    F.factors_warned = F.DESWRN;
    F.factors_held = true;
  }
  const FactorResult f = F.factors_out;
  if (f.strain_warning) {
    list_strain_warning(S);
    F.DESWRN = true;
    S.I.IWW_COUNT += 1;
  }
  r.fki = f.fki;
  r.fko = f.fko;
  r.fkt = f.fkt;
  const float w[2] = {r.fko, r.fki};
  VIRTUAL_ARRAYS::PUTVA(S.D.ADRES.ofs + sv1::kHeadFlexFactorsWord, w, 2, kVaSv1);
  return r;
}

void FLX5A(Statics& S, TALS53& F, i32 p) {
  auto& e = S.D.EL.h;
  auto& D = F.DBL;
  const i32 N = S.D.NRHV, inp = S.D.EL.inp, numpp = S.D.BRANDS.numpp;
  const bool fwd = S.D.BRANDS.ibno > 0;
  const bool first = fwd ? inp == 1 : inp == numpp;
  const bool last = fwd ? inp == numpp : inp == 1;
  const PieceKind type = piece_kind(e.ippty);
  const bool asme = DESIGN_CODES::ISASME();
  const bool class1_pipe =
      type == PieceKind::Straight && S.D.BRANDS.pclass == 1 && asme && (BRANCHPIPE(S, F, 1) || BRANCHPIPE(S, F, 2));

  // Geometry that the formulas cannot take.
  if (talv::is_bend(type)) {
    if (!(F.X.s > 1e-6)) geometry_error(S, "HAS NO CHANGE OF DIRECTION: ITS TANGENTS ARE PARALLEL");
    if (!(F.X.c > 1e-6)) geometry_error(S, "TURNS THROUGH 180 DEGREES");
    if (!(e.bendr > 0)) geometry_error(S, "HAS NO BEND RADIUS");
  }
  if (type == PieceKind::Mitre) {
    const double nj = e.sifin.io;
    if (!(nj >= 1 && nj < kMaxMitreSegments))
      geometry_error(S, "HAS " + rt::edit_f(nj, 8, 1) + " JOINTS; A MITRE HAS 1 TO " +
                            std::to_string(kMaxMitreSegments - 1));
    FORMMB(F.MBEND, e.bendr, F.X.psi, F.X.rp, static_cast<i32>(nj), e.a, e.at, S.D.IUNO);
  }

  // A straight or bend, formed by `single` below.
  const bool single_piece = !class1_pipe && (type == PieceKind::Straight || type == PieceKind::Bend);
  // A straight of one flexibility for all load cases makes no request of the paged files while
  // its cases are formed but its flexibility's, in the first case and before its load data:
  // the load data of all cases, consecutive words, are written together after the last case,
  // so that the paged file is asked for the same records in the same order. The branch
  // flexibility before the piece is held (or zero), not read.
  const bool loads_together = type == PieceKind::Straight && !class1_pipe && !S.D.ADRES2.flxlcd && (first || F.branch_flex_held);
  if (loads_together) F.piece_loads.resize(18 * static_cast<std::size_t>(N));
  if (type == PieceKind::Bend) S.D.EL.u = bend_axes(e.a, e.at, F.X.c, F.X.s);
  D.d.fill(0);
  // Any other kind of piece writes DBL.def otherwise than FLXTG forms a straight's.
  if (!(single_piece && type == PieceKind::Straight)) F.straight_held = false;
  F.moved_d_held = false;
  F.parts_held = false;
  bool took_cold = false;
  // The branch flexibility before this piece has the same bits in this load case as in the one
  // before (all are zero before the first piece).
  bool ds_as_before = false;
  const LoadSet ls = load_set(S);
  for (i32 ilc = 1; ilc <= N; ++ilc) {
    const i32 LIS = ILB(S, ilc, p);
    const i32 IADS1 = S.D.ADRES2.npos1 + 42 * (ilc - 1);
    const std::size_t k = static_cast<std::size_t>(ilc - 1);
    const CaseRefs c{ilc, F.case_values[k], ls, &F.SWS(1, LIS), &F.W(1, ilc)};
    // A straight or bend whose load case has the branch flexibility of the case before takes
    // the branch flexibility after it from that case, and with the values of that case too
    // (as_before) what it added (see `single`).
    const bool flex_as_before = ds_as_before && single_piece;
    const bool as_before = flex_as_before && F.values_as_before[k];
    // A straight's or bend's resultants are cleared where `single` forms them.
    if (!single_piece) {
      D.swpp.fill(0);
      D.def.fill(0);
    }
    double c0 = 0, c1 = 0, c2 = 0;   // the cold pull
    if (e.ipp == F.NRCPULL) [[unlikely]] {
      const double sign = S.D.BRANDS.ibno <= 0 ? 1.0 : -1.0;
      c0 = S.A.CP(1, ilc) * sign;
      c1 = S.A.CP(2, ilc) * sign;
      c2 = S.A.CP(3, ilc) * sign;
      took_cold = true;
    }
    const Cold cold{c0, c1, c2};
    // The piece's displacement: the cold pull, and but for a mitre's or a Class 1 branch pipe's
    // (whose parts carry their own) its expansion along its axis. Formed in registers and stored
    // in the pairs the sums read (built in an array on the stack, its stores and reloads of other
    // widths waited on the memory each time).
    if (!class1_pipe && type != PieceKind::Mitre) {
      // A bend's length along its tangents is the real its kfin holds (sv1::word_real's
      // conversion, inline), chosen by a mask rather than a branch on the kind of piece.
      const std::uint32_t bend = 0u - static_cast<std::uint32_t>(type == PieceKind::Bend);
      const double L = std::bit_cast<float>((static_cast<std::uint32_t>(e.kfin) & bend) |
                                            (std::bit_cast<std::uint32_t>(e.flen) & ~bend));
      const double FR = c.cv.rel * L;
      c0 += e.a[0] * FR;
      c1 += e.a[1] * FR;
      c2 += e.a[2] * FR;
    }
    put_pair(D.wpp.data(), Pair{c0, c1});
    put_pair(D.wpp.data() + 2, Pair{c2, 0.0});
    put_pair(D.wpp.data() + 4, Pair{0.0, 0.0});
    std::array<double, 21>& held = F.branch_flex[static_cast<std::size_t>(ilc - 1)];
    auto branch_before = [&] {
      if (first) D.ds.fill(0);
      else if (F.branch_flex_held) {
        if (F.ds_case != ilc) unpack_flex(held.data(), D.ds);
      }
      else RDFLX(IADS1, D.ds);
    };
    // With flex_as_before D.ds keeps the case before's branch flexibility after this piece, and
    // with as_before D.swpp its resultants, until the piece is known to add the same.
    if (!flex_as_before) branch_before();
    bool flex_after_as_before = false;

    // A straight or a bend. Its flexibility about the origin and its end movements are those of
    // an earlier load case of the same factors, formed (and the flexibility moved) by the same
    // operations on the same values: D.d and D.def keep them, as nothing else writes them while
    // the piece's load cases are formed. In a case as_before its resultants and the sums it adds
    // to the branch are those of the case before; with flex_as_before the branch flexibility
    // after it is, and its sums are formed with the branch flexibility before it as held.
    auto single = [&](const Factors& f, auto&& form_element, const Mat6* own) {
      const MovedKey key = moved_key(f);
      const bool same = F.moved_d_held && same_bits(F.moved_key, key);
      if (same && as_before) {
        BTFAD_again(D, F.case_sums, c.ls, c.SWS, c.W);
        flex_after_as_before = true;
        return;
      }
      // The parts of the sums depend on the load directions of the case besides what the
      // piece and the branch flexibility before it give (its resultants are formed from them).
      auto parts_formed = [&] {
        F.parts_dcwt = c.cv.dcwt;
        F.parts_dcwin = c.cv.dcwin;
        F.parts_held = true;
      };
      if (same && flex_as_before) {
        static constexpr double kNone[21] = {};
        // D.swpp holds the resultants of the load directions of the parts (each case since the
        // parts were formed has had them): formed again from the same values they are the same.
        if (F.parts_held && same_bits(F.parts_dcwt, c.cv.dcwt) && same_bits(F.parts_dcwin, c.cv.dcwin)) {
          BTFAD_factors(D, F.case_sums, c.cv, c.ls, c.SWS, c.W, &F.case_sums);
        } else {
          D.swpp.fill(0);
          form_element(false);
          BTFAD_loads(D, first ? kNone : held.data(), e.g, e.swi, c.cv, c.ls, c.SWS, c.W, &F.case_sums);
          parts_formed();
        }
        flex_after_as_before = true;
        return;
      }
      D.swpp.fill(0);
      if (flex_as_before) branch_before();
      form_element(!same);
      BTFAD(D, e.g, e.swi, c.cv, c.ls, c.SWS, c.W, same, &F.case_sums, own);
      parts_formed();
      F.moved_key = key;
      F.moved_d_held = true;
    };

    if (class1_pipe) {
      CLS1BR(S, F, c, cold);
    } else {
      switch (type) {
        case PieceKind::Straight: {
          Factors f;
          {
            ModulusSubstitution sub(S, ilc);
            f.shf = ilc == 1 ? section_factors(S, F) : later_section_factors(S, F);   // FLXFCT of a straight
          }
          single(
              f,
              [&](bool form) {
                // The flexibility and end movements of the last straight formed, when of the
                // same axis, length and factors, are those FLXTG would form.
                const StraightKey key{e.a, e.flen, f.shf};
                const bool kept = form && F.straight_held && same_bits(F.straight_key, key);
                FLXTG(e.g, e.a, e.flen, f.shf, e.swi, c.cv.dcwt, c.cv.dcwin, c.ls, F.straight_d, D.def, D.swpp,
                      form && !kept);
                if (form && !kept) {
                  F.straight_key = key;
                  F.straight_held = true;
                }
              },
              &F.straight_d);
          break;
        }
        case PieceKind::Bend: {
          Factors f;
          {
            ModulusSubstitution sub(S, ilc);
            f = FLXFCT(S, F, ilc, S.A.PRESS(ilc), S.A.DESSTR(ilc));
          }
          bend_expansion(S, F, c);
          single(f, [&](bool form) { SETBND(S, F, c, f, form); }, nullptr);
          break;
        }
        case PieceKind::Special:
        case PieceKind::Rigid:
          SETSPL(S, F, c);
          BTFAD(D, e.g, e.swi, c.cv, c.ls, c.SWS, c.W);
          break;
        case PieceKind::Reducer: {
          ModulusSubstitution sub(S, ilc);
          if (talv::code_type(DESIGN_CODES::CODETYP()) == talv::CodeType::AsmeIII) {
            FLXRDU(S, F, c, cold);
          } else {
            const Factors f = FLXFCT(S, F, ilc, S.A.PRESS(ilc), 0.0f);
            FLXTG(e.g, e.a, e.flen, f.shf, e.swi, c.cv.dcwt, c.cv.dcwin, c.ls, D.d, D.def, D.swpp);
            BTFAD(D, e.g, e.swi, c.cv, c.ls, c.SWS, c.W);
          }
          break;
        }
        case PieceKind::Mitre: {
          ModulusSubstitution sub(S, ilc);
          SETMIT(S, F, c, cold);
          break;
        }
        default:
          geometry_error(S, "HAS AN UNKNOWN PIECE TYPE");
      }
    }

    if (ilc == 1 || talv::is_bend(type) || (type == PieceKind::Straight && S.D.ADRES2.flxlcd)) STORE2(S, F, 1);
    // Whether the next case's branch flexibility before this piece is this case's, while both
    // are still held as they were before it (as the piece before found them). A case that takes
    // the case before's has its bits; one formed anew is compared with it. DBL.ds is the case's
    // packed whole only when it was formed in this case.
    ds_as_before = ilc < N && (first || (F.branch_flex_held && F.flex_as_case_before[k + 1]));
    if (flex_after_as_before) {
      held = F.branch_flex[k - 1];
      F.flex_as_case_before[k] = 1;
      if (F.ds_case == ilc) F.ds_case = 0;
    } else {
      pack_flex(D.ds, held.data());
      F.ds_case = ilc;
      F.flex_as_case_before[k] = k > 0 && std::memcmp(held.data(), F.branch_flex[k - 1].data(), sizeof held) == 0;
    }
    if (loads_together) element_load_words(D, F.piece_loads.data() + 18 * k);
    else STORE2(S, F, 3);
    if (S.D.OVLA.imin == 1 && last) list_branch_flexibility(S, D.ds);
  }
  if (loads_together) {
    // At most three cases a request: a request of fewer than 128 words covers no page whole, so
    // that each page is read first as with the request of each case.
    auto& A2 = S.D.ADRES2;
    for (i32 done = 0; done < N; done += 3) {
      const i32 n = std::min<i32>(3, N - done);
      VIRTUAL_ARRAYS::PUTVA(A2.npos3 + 36 * done, F.piece_loads.data() + 18 * done, 36 * n, kVaSv2);
    }
    A2.npos3 += 36 * N;
  }
  F.branch_flex_held = true;
  if (took_cold) F.NRCPULL = 0;
}

}  // namespace statics::flex::detail
