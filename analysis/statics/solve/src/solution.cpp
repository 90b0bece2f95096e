// Solution phase: paths and their listing, load vectors, system matrices, banded solution with
// iterative refinement, and the solution records of the .SV3.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iostream>

#include "common.hpp"
#include "rt/units.hpp"

namespace statics::solve {

using namespace detail;

namespace {

void out(Statics& S, const std::string& s) { S.line(s); }

// The load-case parameters and, in the first pass, the path tables.
void list_paths(Statics& S, LOAD_ARRAYS& LA, SolveArrays& SA) {
  auto& D = S.D;
  const auto& P = SA.P;
  if (D.OVLA.imin >= 1) {
    S.HEADER();
    out(S, "");
    out(S, col(21, "L O A D   C A S E   P A R A M E T E R S"));
    out(S, col(21, std::string(39, '*')));
    out(S, "");
    out(S, col(21, "NUMBER OF PATHS") + blanks(54 - 21 - 15) + "=" + I(D.NPATH, 7));
    out(S, col(21, "BANDWIDTH OF THE SYSTEM MATRIX") + blanks(54 - 21 - 30) + "= " + I(D.NBWID, 6));
    out(S, col(21, "ORDER OF THE SYSTEM MATRIX") + blanks(54 - 21 - 26) + "= " + I(D.NORD, 6));
  }
  if (D.CASEL1 != 1 || D.OVLA.imin == 0) return;
  const i32 n = D.NPATH;
  if (n != 0) {
    out(S, "");
    out(S, "");
    out(S, col(7, "PATH NUMBERS"));
    std::string h = " SECT";
    for (i32 k = 1; k <= std::min(n, 50); ++k) h += " " + std::to_string(k % 10);
    out(S, h);
    for (i32 b = 1; b <= D.NBRAN; ++b) {
      std::string l = I(b, 4);
      for (i32 k = 1; k <= n; ++k) {
        const int pos = (k - 1) % 50;
        if (pos == 0 && k > 1) {
          out(S, l);
          l.clear();
        }
        const int w = pos == 0 ? (k == 1 ? 3 : 7) : 2;
        l += I(P.incidence(b, k), w);
      }
      out(S, l);
    }
    out(S, "");
    out(S, "      PATH NUMBER   ROW NUMBER    ANCHOR/CONSTRAINT");
    for (i32 k = 1; k <= n; ++k)
      out(S, I(k, 13) + I(P.IZT[static_cast<std::size_t>(k - 1)], 13) + I(P.LSQ[static_cast<std::size_t>(k - 1)], 18));
  }
  auto list28 = [&](const char* title, const rt::Array<i32>& v, i32 count) {
    out(S, "");
    out(S, title);
    std::string l;
    for (i32 i = 1; i <= count; ++i) {
      l += I(v(i), (i - 1) % 28 == 0 ? 6 : 4);
      if (i % 28 == 0) {
        out(S, l);
        l.clear();
      }
    }
    if (!l.empty()) out(S, l);
  };
  list28(" ANCHOR SECTION NUMBERS", LA.ISA, D.NANCH);
  if (D.NLOOP > 0) list28(" LOOP SECTION NUMBERS", LA.ISL, D.NLOOP);
  if (D.NQ > 0) {
    out(S, "");
    out(S, " CONSTRAINT SECTION NUMBERS AND DIRECTION VECTOR");
    out(S, "");
    out(S, "  CONST. NO.  SECT. NO.           DIRECTION  VECTOR");
    for (i32 q = 1; q <= D.NQ; ++q) {
      std::string l = I(q, 6) + blanks(6) + I(LA.ISQ(q), 6) + blanks(6);
      for (int t = 1; t <= 6; ++t) l += E(LA.VQ(t, q), 14, 6);
      out(S, l);
    }
  }
}

}  // namespace

void INCD5(Statics& S, LOAD_ARRAYS& LA, SolveArrays& SA) {
  auto& D = S.D;
  PathInput in;
  in.NBRAN = D.NBRAN;
  in.NANCH = D.NANCH;
  in.NLOOP = D.NLOOP;
  in.NQ = D.NQ;
  in.NPATH = D.NPATH;
  in.NIP = &S.A.NIP;
  in.NEP = &S.A.NEP;
  in.ISA = &LA.ISA;
  in.ISL = &LA.ISL;
  in.ISQ = &LA.ISQ;
  try {
    SA.P = build_paths(in);
  } catch (const PathError& e) {
    const std::string msg = e.what();
    if (msg == "PROGRAM ERROR IN SUBROUTINE RENUMP") {
      out(S, "     " + msg);
      throw StopRun(1, msg);
    }
    throw StopRun(kStatusBadModel, "THE REDUNDANT PATHS CANNOT BE FORMED: " + msg);
  }
  D.NORD = SA.P.NORD;
  D.NBWID = SA.P.NBWID;
  D.NORDMAX = SA.P.NORDMAX;
  D.NBWIDMAX = SA.P.NBWIDMAX;
  // Paths through each branch, in increasing path number, for the assembly.
  SA.P.paths_through(D.NBRAN, SA.through_first, SA.through);

  if (D.CASEL1 == 1 && D.NLIMS == 0) D.OVLA.miter = 0;
  if (D.OVLA.imin >= 1 || (D.CASEL1 == 1 && (D.NITT == kFirstPass || D.NITT == kAllDone))) {
    S.HEADER();
    PROBWR(S, LA, S.I.NPFORCE, S.I.NANCHDIS);
  }
  list_paths(S, LA, SA);
}

void VECT5(Statics& S, LOAD_ARRAYS& LA, SolveArrays& SA) {
  auto& D = S.D;
  const auto& P = SA.P;
  rt::rewind(kUnitTm3);
  std::vector<double> es;
  std::vector<double> B(static_cast<std::size_t>(D.NORD) + 5);
  const i32 m = 6 * D.NBRAN;
  for (i32 L = D.CASEL1; L <= D.CASEL2; ++L) {
    const i32 reads = (D.CASEL1 == D.CASEL2 && D.CASEL1 != 1) ? L : 1;
    for (i32 r = 0; r < reads; ++r) READSF(es, m, kUnitTm3);
    for (i32 b = 1; b <= D.NBRAN; ++b)
      for (int i = 1; i <= 6; ++i) LA.ES(i, b) = es[static_cast<std::size_t>(6 * (b - 1) + i - 1)];
    if (D.NQ != 0 && D.IGO != -1)
      for (i32 q = 1; q <= D.NQ; ++q) SA.DELT(q) = LA.DELTA(ILB(S, L, q));
    std::fill(B.begin(), B.end(), 0.0);
    for (i32 k = 1; k <= D.NPATH; ++k) {
      const i32 r = P.IZT[static_cast<std::size_t>(k - 1)];
      double* b0 = &B[static_cast<std::size_t>(r - 1)];
      P.for_each_branch(k, [&](i32 b, i32 h) {
        for (int i = 0; i < 6; ++i) b0[i] += h * LA.ES(i + 1, b);
      });
      const i32 q = P.LSQ[static_cast<std::size_t>(k - 1)];
      if (q != 0) {
        double s = SA.DELT(q);
        for (int i = 0; i < 6; ++i) s += LA.VQ(i + 1, q) * b0[i];
        b0[0] = s;
        for (int i = 1; i < 6; ++i) b0[i] = 0.0;
      }
    }
    WRITSF(B, D.NORD, kUnitTm5);
  }
  rt::rewind(kUnitTm3);
}

namespace {

// The system matrix's lines in the listing.
void list_matrix(Statics& S, const BandStorage& band) {
  auto& D = S.D;
  S.HEADER();
  out(S, "");
  out(S, blanks(11) + "THE  SYSTEM  MATRIX");
  for (i32 i = 1; i <= D.NORD; ++i) {
    const double* const row = band.row(i);
    const i32 len = band.row_length(i);
    D.NLINE += len / 8 + 2;
    if (D.NLINE > 59) {
      S.HEADER();
      D.NLINE += len / 8 + 2;
    }
    out(S, "");
    std::string l = I(i, 6);
    for (i32 c = 0; c < len; ++c) {
      if (c > 0 && c % 8 == 0) {
        out(S, l);
        l = blanks(6);
      }
      l += E(row[c], 14, 6);
    }
    out(S, l);
  }
}

// Whether the band of case L is, bit for bit, the one assembled for case SA.band_case of this
// pass: both take the kept flexibilities, and every branch with paths through it has the same
// kept flexibility and modulus ratio in both, every constrained path the same constraint
// flexibility. The band is then formed by the same operations on the same values.
bool same_band(const Statics& S, const LOAD_ARRAYS& LA, const SolveArrays& SA, i32 L) {
  const auto& D = S.D;
  const auto& K = LA.branch_flex;
  const i32 C = SA.band_case;
  if (C < 1 || C > D.NRHV || L < 1 || L > D.NRHV || !K.held(D.NRHV, D.NBRAN)) return false;
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (i32 b = 1; b <= D.NBRAN; ++b) {
    if (SA.paths_through(b).empty()) continue;
    const std::size_t k = static_cast<std::size_t>(b - 1) * static_cast<std::size_t>(D.NRHV);
    const std::size_t l = k + static_cast<std::size_t>(L - 1), c = k + static_cast<std::size_t>(C - 1);
    if (K.which[l] != K.which[c] || bits(K.ym[l]) != bits(K.ym[c])) return false;
  }
  for (const i32 q : SA.P.LSQ)
    if (q != 0 && bits(LA.FKAPP(ILB(S, L, q))) != bits(LA.FKAPP(ILB(S, C, q)))) return false;
  return true;
}

}  // namespace

void MATRIX(Statics& S, LOAD_ARRAYS& LA, SolveArrays& SA, i32 L) {
  auto& D = S.D;
  const auto& P = SA.P;
  auto& A = SA.A;
  // A case of the band assembled last keeps it and its factor. The branch directory entries are
  // read as the assembly reads them, so that the paged file sees the same requests.
  SA.band_kept = same_band(S, LA, SA, L);
  if (SA.band_kept) {
    for (i32 b = 1; b <= D.NBRAN; ++b) {
      if (SA.paths_through(b).empty()) continue;
      i32 irev = 0;
      GETRBR(S, b, irev);
    }
    if (D.OVLA.imin != 0) list_matrix(S, D.NBWID <= 1 ? A : SA.assembled);
    return;
  }
  SA.band_case = L;
  A.reset(D.NORD, D.NBWID);
  for (i32 k = 1; k <= D.NPATH; ++k) {
    const i32 q = P.LSQ[static_cast<std::size_t>(k - 1)];
    if (q != 0) A.at(P.IZT[static_cast<std::size_t>(k - 1)], P.IZT[static_cast<std::size_t>(k - 1)]) = LA.FKAPP(ILB(S, L, q));
  }
  rt::Array<double, 2> F(6, 6);
  const auto& K = LA.branch_flex;
  const bool kept = L >= 1 && L <= D.NRHV && K.held(D.NRHV, D.NBRAN);
  for (i32 b = 1; b <= D.NBRAN; ++b) {
    const auto list = SA.paths_through(b);
    if (list.empty()) continue;
    i32 irev = 0;
    GETRBR(S, b, irev);
    float ym = 0;
    if (kept) {
      const std::size_t k = static_cast<std::size_t>(b - 1) * static_cast<std::size_t>(D.NRHV) + static_cast<std::size_t>(L - 1);
      unpack_flex(K.packed.data() + 21 * static_cast<std::size_t>(K.which[k]), F);
      ym = K.ym[k];
    } else {
      ym = real(D.ADRES.lay.loadcase_item(S.D.BRANDS.ibads, sv1::kItemYm) + L - 1, kVaSv1);
      RDFLX(lookup_record(b)[2] + 42 * (L - 1), F);
    }
    for (auto& v : F) v *= ym;
    // F(i + 1, j + 1) at Fm[i + 6 j]; the action vector q at &VQ(1, q), its components in a row.
    const double* const Fm = F.data();
    auto action = [&](i32 q) { return &LA.VQ(1, q); };
    for (std::size_t a = 0; a < list.size(); ++a) {
      const auto [k, hk] = list[a];
      const i32 qk = P.LSQ[static_cast<std::size_t>(k - 1)], rk = P.IZT[static_cast<std::size_t>(k - 1)];
      double t[6] = {0, 0, 0, 0, 0, 0};
      if (qk != 0) {
        const double* vk = action(qk);
        for (int i = 0; i < 6; ++i)
          for (int j = 0; j < 6; ++j) t[i] += Fm[i + 6 * j] * vk[j];
      }
      for (std::size_t c = a; c < list.size(); ++c) {
        const auto [l, hl] = list[c];
        const double s = hk * hl;
        const i32 ql = P.LSQ[static_cast<std::size_t>(l - 1)], rl = P.IZT[static_cast<std::size_t>(l - 1)];
        if (qk != 0 && ql != 0) {
          const double* vl = action(ql);
          double v = 0;
          for (int j = 0; j < 6; ++j) v += vl[j] * t[j];
          A.add(rk, rl, s * v);
        } else if (qk != 0) {
          for (int j = 0; j < 6; ++j) A.add(rk, rl + j, s * t[j]);
        } else if (ql != 0) {
          const double* vl = action(ql);
          for (int i = 0; i < 6; ++i) {
            double v = 0;
            for (int j = 0; j < 6; ++j) v += Fm[i + 6 * j] * vl[j];
            A.add(rk + i, rl, s * v);
          }
        } else if (A.holds_upper(rk, rl, 6)) {
          for (int i = 0; i < 6; ++i) {
            double* const row = A.row(rk + i);
            for (int j = 0; j < 6; ++j)
              if (rl + j >= rk + i) row[rl + j - (rk + i)] += s * Fm[i + 6 * j];
          }
        } else {
          for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
              if (rl + j >= rk + i) A.add(rk + i, rl + j, s * Fm[i + 6 * j]);
        }
      }
    }
  }
  if (D.OVLA.imin != 0) list_matrix(S, A);
}

namespace {

// The solver of the band: the arithmetic whose bits the chain's reference outputs hold (the
// benchmark line's system does not converge in its refinement, so its results follow every
// rounding of the solution; band.hpp).
const ReferenceBandSolver kBandSolver;

[[noreturn]] void singular(i32 L, i32 row) {
  const std::string msg = "THE SYSTEM MATRIX OF LOAD CASE " + std::to_string(L) + " IS SINGULAR AT ROW " +
                          std::to_string(row) +
                          ": THE PIPEWORK IS NOT RESTRAINED (A MECHANISM) OR CONSTRAINTS ACT ALONG A RIGID PATH";
  throw StopRun(kStatusSingular, msg);
}

double refinement_tolerance(const Statics& S) {
  double tol = 0.0002;
  if (S.D.IUNO == 1) tol *= 0.01;
  if (S.D.IUNO == 3) tol *= 0.1;
  return tol;
}

// The refinement's outcome for case L (SA.B, SA.X, SA.RES and rr): the check of the solution,
// the table and the warning.
void ITERAT(Statics& S, SolveArrays& SA, i32 L, const RefineResult& rr) {
  auto& D = S.D;
  const i32 n = D.NORD;
  for (double x : SA.X)
    if (!std::isfinite(x)) singular(L, 1);
  if (!rr.converged || D.OVLA.imin == 1) {
    S.HEADER();
    out(S, " RESULTS OF ITERATIVE IMPROVEMENT OF SOLUTION FOR CASE" + I(L, 3));
    out(S, "");
    out(S, " NUMBER OF ITERATIONS MADE =" + I(rr.cycles, 3));
    out(S, "");
    std::string h = "  ROW";
    at(h, 10, "DEFLEXION VECTOR");
    at(h, 32, "SOLUTION VECTOR");
    at(h, 54, "RESIDUAL (= LAST CORRECTION MADE TO SOLUTION VECTOR)");
    out(S, h);
    // Each row's line is built in `l` by the edits themselves, every field from its column.
    std::string l;
    auto column = [&l](std::size_t c) { l.resize(c - 1, ' '); };
    for (i32 i = 1; i <= n; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      l.clear();
      rt::append_i(l, i, 5);
      column(10);
      rt::append_e(l, SA.B[k], 20, 12);
      column(32);
      rt::append_e(l, SA.X[k], 20, 12);
      column(54);
      rt::append_e(l, SA.RES[k], 15, 8);
      column(74);
      l.append(rr.row_ok[k] ? "      " : "#*****", 6);
      out(S, l);
    }
  }
  if (!rr.converged) {
    out(S, " WARNING - THIS SYSTEM MAY BE ILL-CONDITIONED");
    out(S, " " + std::string(44, '*'));
    S.I.IWW_COUNT += 1;
    set_status_word(S, L, 2);
  }
}

}  // namespace

void SOLVE(Statics& S, LOAD_ARRAYS& LA, SolveArrays& SA, i32 L) {
  auto& D = S.D;
  if (D.NPATH != 0) {
    const i32 n = D.NORD;
    auto read_b = [&](std::vector<double>& to) { READSF(to, n, kUnitTm5); };
    if (D.NBWID <= 1) {
      read_b(SA.B);
      // A diagonal system: one division per unknown.
      SA.X.assign(static_cast<std::size_t>(n), 0.0);
      for (i32 i = 1; i <= n; ++i) {
        const double a = SA.A.at(i, i);
        if (!(a > 0.0) || !std::isfinite(a)) singular(L, i);
        SA.X[static_cast<std::size_t>(i - 1)] = SA.B[static_cast<std::size_t>(i - 1)] / a;
      }
    } else if (!SA.ahead.empty() && SA.ahead.front().L == L) {
      // Solved with a case before, whose band this case's is.
      SolveArrays::Ahead& h = SA.ahead.front();
      SA.B.swap(h.B);
      SA.X.swap(h.X);
      SA.RES.swap(h.RES);
      const RefineResult rr = std::move(h.rr);
      SA.ahead.erase(SA.ahead.begin());
      ITERAT(S, SA, L, rr);
    } else {
      read_b(SA.B);
      if (!SA.band_kept) {  // else A holds the factor of this very band
        try {
          SA.assembled = SA.A;  // kept for the refinement
          factor(SA.A);
        } catch (const SingularSystem& e) {
          SA.band_case = 0;
          singular(L, e.row());
        }
      }
      // The cases next of the same band are solved and refined side by side with this one (their
      // right-hand sides read in their order, as their turns would read them).
      SA.ahead.clear();
      for (i32 l = L + 1; l <= D.CASEL2 && static_cast<i32>(SA.ahead.size()) + 1 < kRightHandSides; ++l) {
        if (!same_band(S, LA, SA, l)) break;
        SA.ahead.emplace_back();
        SA.ahead.back().L = l;
        read_b(SA.ahead.back().B);
      }
      RefineLane lanes[kRightHandSides];
      std::vector<double>* xs[kRightHandSides];
      const std::size_t count = SA.ahead.size() + 1;
      for (std::size_t r = 0; r < count; ++r) {
        SolveArrays::Ahead* h = r == 0 ? nullptr : &SA.ahead[r - 1];
        lanes[r].b = h ? &h->B : &SA.B;
        lanes[r].x = h ? &h->X : &SA.X;
        lanes[r].res = h ? &h->RES : &SA.RES;
        *lanes[r].x = *lanes[r].b;
        xs[r] = lanes[r].x;
      }
      kBandSolver.substitute(SA.A, std::span<std::vector<double>* const>(xs, count));
      kBandSolver.refine(SA.assembled, SA.A, std::span<RefineLane>(lanes, count), refinement_tolerance(S));
      for (std::size_t r = 1; r < count; ++r) SA.ahead[r - 1].rr = std::move(lanes[r].result);
      ITERAT(S, SA, L, lanes[0].result);
    }
  }
  write_record(S, SA);
}

void OVL4(Statics& S, LOAD_ARRAYS& LA, SolveArrays& SA) {
  auto& D = S.D;
  if (!D.LOOPING) {
    D.LOOPING = true;
    SA.DELT.resize(std::max(D.NQ, 1));
    // The branch load sums of the load phase come first.
    SA.sv3_end = std::max(SA.sv3_end, 12 * D.NBRAN * D.NRHV + 1);
  }
  INCD5(S, LA, SA);
  SA.band_case = 0;  // the paths are new
  SA.ahead.clear();
  if (D.NPATH != 0) VECT5(S, LA, SA);
  rt::rewind(kUnitTm5);
  for (i32 L = D.CASEL1; L <= D.CASEL2; ++L) {
    if (D.NPATH != 0) MATRIX(S, LA, SA, L);
    SOLVE(S, LA, SA, L);
  }
  SA.assembled = BandStorage{};  // its memory goes to the phases after the solution
  SA.band_case = 0;
  SA.ahead.clear();
  D.ADRES3.ipva3 = 1;
  rt::rewind(kUnitTm5);
}

void solve_and_write_results(Statics& S, LOAD_ARRAYS& LA) {
  auto& D = S.D;
  SolveArrays SA;
  i32 count = 0;
  bool first = true;
  D.LOOPING = false;
  do {
    if ((first || D.IGO < 0) && D.NITT != kAllDone) D.KOUNT7 = ++count;
    if (first) {
      std::cout << " ...Solving equations" << std::endl;
      first = false;
    }
    OVL4(S, LA, SA);
    OVL5(S, LA, SA);
  } while (D.IGO != 0);
  std::cout << " ...Writing results" << std::endl;
  LA.branch_flex.clear();  // kept for the matrices only
  OVL6(S, LA, SA);
}

}  // namespace statics::solve
