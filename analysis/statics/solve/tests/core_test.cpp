// Solver core: redundant paths and their numbering, the banded factorisation with refinement,
// the non-linear transition rules, and the design-code names of the parameters page. Expected
// values are references: paths and transitions worked out by hand for the small trees and
// supports built here, the band's systems below as their group says.
#include <array>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "statics/solve/band.hpp"
#include "statics/solve/paths.hpp"
#include "statics/solve/recon.hpp"
#include "statics/solve/solve.hpp"

using namespace statics::solve;
using statics::LOAD_ARRAYS;

namespace {

struct Tree {
  rt::Array<i32> NIP, NEP, ISA, ISL, ISQ;
  PathInput in;
  // parents: NIP per position (1-based list), anchors, loops, constraint positions (signed).
  Tree(std::vector<i32> nip, std::vector<i32> anchors, std::vector<i32> loops, std::vector<i32> cons,
       std::vector<i32> nep = {}) {
    const i32 nb = static_cast<i32>(nip.size());
    NIP.resize(nb);
    NEP.resize(nb);
    for (i32 i = 1; i <= nb; ++i) {
      NIP(i) = nip[static_cast<std::size_t>(i - 1)];
      NEP(i) = nep.empty() ? 0 : nep[static_cast<std::size_t>(i - 1)];
    }
    ISA.resize(static_cast<i32>(anchors.size()) + 1);
    for (std::size_t i = 0; i < anchors.size(); ++i) ISA(static_cast<i32>(i) + 1) = anchors[i];
    ISA(static_cast<i32>(anchors.size()) + 1) = kAnchorEnd;
    ISL.resize(static_cast<i32>(loops.size()) + 1);
    for (std::size_t i = 0; i < loops.size(); ++i) ISL(static_cast<i32>(i) + 1) = loops[i];
    ISL(static_cast<i32>(loops.size()) + 1) = kListEnd;
    ISQ.resize(static_cast<i32>(cons.size()) + 1);
    i32 active = 0;
    for (std::size_t i = 0; i < cons.size(); ++i) {
      ISQ(static_cast<i32>(i) + 1) = cons[i];
      if (cons[i] > 0) ++active;
    }
    ISQ(static_cast<i32>(cons.size()) + 1) = kListEnd;
    in.NBRAN = nb;
    in.NANCH = static_cast<i32>(anchors.size());
    in.NLOOP = static_cast<i32>(loops.size());
    in.NQ = static_cast<i32>(cons.size());
    in.NPATH = in.NANCH - 1 + in.NLOOP + active;
    in.NIP = &NIP;
    in.NEP = &NEP;
    in.ISA = &ISA;
    in.ISL = &ISL;
    in.ISQ = &ISQ;
  }
};

std::vector<i32> incidences(const PathSet& p, i32 k, i32 nb) {
  std::vector<i32> v;
  for (i32 b = 1; b <= nb; ++b) v.push_back(p.incidence(b, k));
  return v;
}

}  // namespace

TEST(Paths, SingleAnchorWithOneConstraint) {
  Tree t({-1}, {1}, {}, {1});
  const PathSet p = build_paths(t.in);
  EXPECT_EQ(p.NPATH, 1);
  EXPECT_EQ(p.NORD, 1);
  EXPECT_EQ(p.NBWID, 1);
  EXPECT_EQ(p.LSQ[0], 1);
  EXPECT_EQ(p.incidence(1, 1), 1);
}

TEST(Paths, AnchorPathsRunBetweenConsecutiveAnchors) {
  // 1 -> 2 -> 3 in a line, and 4 from the end of 1. Anchors at the start of 1 and the ends of 3
  // and 4. Path of anchor 3: {1, 2, 3}; path of anchor 4 from anchor 3: {2, 3} against, {4} along.
  Tree t({-1, 1, 2, 1}, {1, 3, 4}, {}, {});
  const PathSet p = build_paths(t.in);
  ASSERT_EQ(p.NPATH, 2);
  EXPECT_EQ(incidences(p, 1, 4), (std::vector<i32>{1, 1, 1, 0}));
  EXPECT_EQ(incidences(p, 2, 4), (std::vector<i32>{0, -1, -1, 1}));
  EXPECT_EQ(p.NORD, 12);
  EXPECT_EQ(p.NBWID, 12);
  EXPECT_EQ(p.IZT, (std::vector<i32>{1, 7, 13}));
}

TEST(Paths, PathsThroughEachBranchInPathOrder) {
  // The tree above: path 1 runs along 1, 2, 3; path 2 against 2, 3 and along 4; position 5 lies
  // on no path.
  Tree t({-1, 1, 2, 1}, {1, 3, 4}, {}, {});
  const PathSet p = build_paths(t.in);
  std::vector<i32> first;
  std::vector<std::pair<i32, i32>> through;
  p.paths_through(5, first, through);
  EXPECT_EQ(first, (std::vector<i32>{0, 0, 1, 3, 5, 6, 6}));
  EXPECT_EQ(through, (std::vector<std::pair<i32, i32>>{{1, 1}, {1, 1}, {2, -1}, {1, 1}, {2, -1}, {2, 1}}));
}

TEST(Paths, LoopPathAndConstraintOrder) {
  // Branch 3 closes a loop onto the end of branch 1 (NEP(3) = 1); a constraint on branch 2.
  Tree t({-1, 1, 2}, {1}, {3}, {2}, {0, 0, 1});
  const PathSet p = build_paths(t.in);
  ASSERT_EQ(p.NPATH, 2);
  // The constraint (position 2) comes before the loop (position 3) in the walk.
  EXPECT_EQ(p.LSQ[0], 1);
  EXPECT_EQ(incidences(p, 1, 3), (std::vector<i32>{1, 1, 0}));
  EXPECT_EQ(incidences(p, 2, 3), (std::vector<i32>{0, 1, 1}));   // R(3) xor R(1)
  EXPECT_EQ(p.NORD, 7);
  EXPECT_EQ(p.NBWID, 7);
}

TEST(Paths, ConstraintsAtOneBranchEndShareTheirPath) {
  Tree t({-1, 1}, {1}, {}, {2, 2});
  const PathSet p = build_paths(t.in);
  ASSERT_EQ(p.NPATH, 2);
  EXPECT_EQ(p.LSQ, (std::vector<i32>{1, 2}));
  EXPECT_EQ(incidences(p, 1, 2), incidences(p, 2, 2));
  EXPECT_EQ(p.NORD, 2);
  EXPECT_EQ(p.NBWID, 2);
}

TEST(Paths, InactiveConstraintsReduceTheOrderOnly) {
  Tree t({-1, 1}, {1}, {}, {1, -2});
  const PathSet p = build_paths(t.in);
  EXPECT_EQ(p.NPATH, 1);
  EXPECT_EQ(p.NORD, 1);
  EXPECT_EQ(p.NORDMAX, 2);
  EXPECT_EQ(p.NBWIDMAX, p.NBWID + 1);
}

TEST(Paths, SeparateGroupsAreAllNumberedAndTheBandStaysNarrow) {
  // Two arms from the first anchor's branch: 1 -> 2 (anchor at its end) -> 3 (constraint), and
  // 1 -> 4 (constraint) -> 5 (constraint). Path of anchor 2: {1, 2}; constraint 3 from anchor 2:
  // {3}; constraints on 4 and 5 from anchor 2: {2 against, 4} and {2 against, 4, 5}.
  Tree t({-1, 1, 2, 1, 4}, {1, 2}, {}, {3, 4, 5});
  const PathSet p = build_paths(t.in);
  ASSERT_EQ(p.NPATH, 4);
  std::vector<i32> seen(5, 0);
  for (i32 k = 0; k < 4; ++k) seen[static_cast<std::size_t>(p.LSQ[static_cast<std::size_t>(k)])]++;
  EXPECT_EQ(seen, (std::vector<i32>{1, 1, 1, 1, 0}));
  EXPECT_EQ(p.NORD, 9);
  // Every pair with a common branch lies within the band.
  for (i32 k = 1; k <= 4; ++k)
    for (i32 l = k; l <= 4; ++l)
      if (p.common(k, l)) {
        EXPECT_LE(p.IZT[static_cast<std::size_t>(l)] - p.IZT[static_cast<std::size_t>(k - 1)], p.NBWID);
      }
  // Renumbering starts from path 1 and places every path once.
  std::vector<i32> order;
  ASSERT_TRUE(RENUMP(p, order));
  std::vector<i32> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<i32>{1, 2, 3, 4}));
}

TEST(Paths, ConstraintPathsStartAtTheLatestAnchor) {
  // Branches 3 and 4 both start at the end of branch 2, which is anchored: the constraints on
  // them are cut from anchor 2 and their paths share no branch.
  Tree t({-1, 1, 2, 2}, {1, 2}, {}, {3, 4});
  const PathSet p = build_paths(t.in);
  ASSERT_EQ(p.NPATH, 3);
  EXPECT_EQ(p.LSQ[0], 0);
  EXPECT_EQ(incidences(p, 1, 4), (std::vector<i32>{1, 1, 0, 0}));
  i32 k3 = 0, k4 = 0;
  for (i32 k = 1; k <= 3; ++k) {
    if (p.LSQ[static_cast<std::size_t>(k - 1)] == 1) k3 = k;
    if (p.LSQ[static_cast<std::size_t>(k - 1)] == 2) k4 = k;
  }
  EXPECT_EQ(incidences(p, k3, 4), (std::vector<i32>{0, 0, 1, 0}));
  EXPECT_EQ(incidences(p, k4, 4), (std::vector<i32>{0, 0, 0, 1}));
  EXPECT_FALSE(p.common(k3, k4));
  EXPECT_EQ(p.NORD, 8);
}

TEST(Paths, MorePathsThanCutsIsAnError) {
  Tree t({-1}, {1}, {}, {1});
  t.in.NPATH = 2;
  EXPECT_THROW(build_paths(t.in), PathError);
}

// ---- band matrix ---------------------------------------------------------------------------------
// Expected values here are references: hand calculations written out in the test, or systems
// built from a chosen solution, whose right-hand side is formed exactly (small integers).

namespace {

// The 2 -1 tridiagonal matrix of order n.
BandStorage tridiagonal(i32 n) {
  BandStorage a(n, 2);
  for (i32 i = 1; i <= n; ++i) {
    a.add(i, i, 2.0);
    if (i < n) a.add(i, i + 1, -1.0);
  }
  return a;
}

// A diagonally dominant band of order n and bandwidth m with small integer coefficients, every
// so often a zero off the diagonal.
BandStorage dominant(i32 n, i32 m) {
  BandStorage a(n, m);
  for (i32 i = 1; i <= n; ++i)
    for (i32 j = i + 1; j < i + a.row_length(i); ++j) a.at(i, j) = (i * 7 + j * 3) % 5 == 0 ? 0.0 : ((i + 2 * j) % 7) - 3.0;
  for (i32 i = 1; i <= n; ++i) a.at(i, i) = 4.0 * a.bandwidth() + (i % 3);
  return a;
}

// Coefficient (i, j) of the whole symmetric matrix, zero outside the band.
double whole(const BandStorage& a, i32 i, i32 j) {
  if (j < i) std::swap(i, j);
  return j - i < a.bandwidth() ? a.at(i, j) : 0.0;
}

// A x for integers: exact in double precision whatever the order of the sums.
std::vector<double> times(const BandStorage& a, const std::vector<double>& x) {
  const i32 n = a.order();
  std::vector<double> b(static_cast<std::size_t>(n));
  for (i32 i = 1; i <= n; ++i)
    for (i32 j = 1; j <= n; ++j) b[static_cast<std::size_t>(i - 1)] += whole(a, i, j) * x[static_cast<std::size_t>(j - 1)];
  return b;
}

const PlainBandSolver kPlain;
const ReferenceBandSolver kReference;
struct NamedSolver {
  const char* name;
  const BandSolver* solver;
};
const NamedSolver kSolvers[] = {{"plain", &kPlain}, {"reference", &kReference}};

std::vector<double> chosen_solution(i32 n, int seed) {
  std::vector<double> x(static_cast<std::size_t>(n));
  for (i32 i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = ((i * 5 + seed * 11) % 13) - 6.0;
  return x;
}

}  // namespace

TEST(Band, SolvesATridiagonalSystem) {
  // 2 -1 tridiagonal of order 5 with x = (1, 2, 3, 4, 5): b = (0, 0, 0, 0, 6).
  const i32 n = 5;
  BandStorage a = tridiagonal(n);
  const BandStorage orig = a;
  factor(a);
  for (const auto& [name, solver] : kSolvers) {
    std::vector<double> b{0, 0, 0, 0, 6}, x = b, res;
    solver->substitute(a, x);
    for (i32 i = 0; i < n; ++i) EXPECT_NEAR(x[static_cast<std::size_t>(i)], i + 1.0, 1e-12) << name;
    x[2] += 1e-3;  // a perturbed start is refined back
    const RefineResult r = solver->refine(orig, a, b, x, res, 1e-10);
    EXPECT_TRUE(r.converged) << name;
    for (i32 i = 0; i < n; ++i) EXPECT_NEAR(x[static_cast<std::size_t>(i)], i + 1.0, 1e-12) << name;
  }
}

TEST(Band, StorageFollowsTheRowLengths) {
  // Order 4, bandwidth 3: rows of 3, 3, 2 and 1 coefficients, one after another.
  BandStorage a(4, 3);
  EXPECT_EQ(a.row_length(1), 3);
  EXPECT_EQ(a.row_length(3), 2);
  EXPECT_EQ(a.row_length(4), 1);
  EXPECT_EQ(a.row(2) - a.row(1), 3);
  EXPECT_EQ(a.row(3) - a.row(1), 6);
  EXPECT_EQ(a.row(4) - a.row(1), 8);
  EXPECT_EQ(&a.at(2, 4), a.row(2) + 2);
  EXPECT_THROW(a.add(1, 4, 1.0), std::logic_error);
  EXPECT_THROW(a.add(2, 1, 1.0), std::logic_error);
  EXPECT_EQ(BandStorage(3, 7).bandwidth(), 3);  // no wider than the order
}

TEST(Band, BlocksHeldWholeLieWithinTheBand) {
  // Order 8, bandwidth 4, blocks of 3 by 3 whose coefficients on and above the diagonal are
  // added: a block said to be held has each of them inside, checked coefficient by coefficient.
  const BandStorage a(8, 4);
  EXPECT_TRUE(a.holds_upper(1, 1, 3));   // the corner: (1, 3) two off the diagonal
  EXPECT_TRUE(a.holds_upper(2, 3, 3));   // (2, 5): three off, the band's last
  EXPECT_TRUE(a.holds_upper(6, 6, 3));   // the other corner, up to column 8
  EXPECT_FALSE(a.holds_upper(2, 4, 3));  // (2, 6): four off
  EXPECT_FALSE(a.holds_upper(7, 7, 3));  // column 9
  int held = 0;
  for (i32 r0 = -1; r0 <= 10; ++r0)
    for (i32 c0 = -1; c0 <= 10; ++c0) {
      bool inside = true;
      for (i32 i = 0; i < 3; ++i)
        for (i32 j = 0; j < 3; ++j) {
          const i32 r = r0 + i, c = c0 + j;
          if (c < r) continue;
          if (r < 1 || c > 8 || c - r >= 4) inside = false;
        }
      if (a.holds_upper(r0, c0, 3)) {
        ++held;
        EXPECT_TRUE(inside) << r0 << " " << c0;
      }
    }
  EXPECT_GT(held, 0);
}

TEST(Band, ZeroOrNegativePivotIsRejected) {
  struct Case {
    double a11, a12, a22;
  };
  // Singular (dependent rows), negative second pivot, zero first diagonal, not a number.
  for (const Case c : {Case{1, 1, 1}, Case{1, 2, 1}, Case{0, 0, 1}, Case{1, 0, std::nan("")}}) {
    BandStorage a(2, 2);
    a.at(1, 1) = c.a11;
    a.at(1, 2) = c.a12;
    a.at(2, 2) = c.a22;
    EXPECT_THROW(factor(a), SingularSystem) << c.a11 << " " << c.a12 << " " << c.a22;
  }
}

TEST(Band, FactorRebuildsTheMatrix) {
  // U^T D^-1 U, from the factor's rows (U) and diagonal (D), is the matrix again, for bands with
  // zeros in them and of every width up to the order.
  for (const auto& [n, m] : {std::pair{1, 1}, std::pair{5, 2}, std::pair{9, 4}, std::pair{12, 12}, std::pair{30, 7}}) {
    const BandStorage a = dominant(n, m);
    BandStorage f = a;
    factor(f);
    for (i32 i = 1; i <= n; ++i)
      for (i32 j = i; j < i + a.row_length(i); ++j) {
        double sum = 0;
        for (i32 k = std::max(1, j - a.bandwidth() + 1); k <= i; ++k) sum += whole(f, k, i) * whole(f, k, j) / f.at(k, k);
        EXPECT_NEAR(sum, a.at(i, j), 1e-12 * a.at(i, i)) << n << " " << m << ": (" << i << ", " << j << ")";
      }
  }
}

TEST(Band, SolutionsOfSeveralRightHandSidesAtOnce) {
  // Systems built from chosen solutions; one, two and three right-hand sides solved together,
  // each to its own solution, and each as it is solved alone.
  for (const auto& [name, solver] : kSolvers)
  for (const auto& [n, m] : {std::pair{1, 1}, std::pair{6, 3}, std::pair{13, 4}, std::pair{41, 18}}) {
    BandStorage f = dominant(n, m);
    const BandStorage a = f;
    factor(f);
    for (std::size_t count = 1; count <= static_cast<std::size_t>(kRightHandSides); ++count) {
      std::vector<std::vector<double>> want, xs;
      std::vector<std::vector<double>*> lanes;
      for (std::size_t r = 0; r < count; ++r) {
        want.push_back(chosen_solution(n, static_cast<int>(r)));
        xs.push_back(times(a, want.back()));
      }
      for (auto& x : xs) lanes.push_back(&x);
      solver->substitute(f, std::span<std::vector<double>* const>(lanes));
      for (std::size_t r = 0; r < count; ++r) {
        std::vector<double> alone = times(a, want[r]);
        solver->substitute(f, alone);
        EXPECT_EQ(xs[r], alone) << name << " " << n << " " << m << ", " << count << " at once, lane " << r;
        for (i32 i = 0; i < n; ++i)
          EXPECT_NEAR(xs[r][static_cast<std::size_t>(i)], want[r][static_cast<std::size_t>(i)], 1e-12) << name << " " << n << " " << m;
      }
    }
  }
}

TEST(Band, RefinementsSideBySideStopEachAtItsOwnCycle) {
  // The tridiagonal system above three times: from its exact solution (a zero residual, done in
  // the first cycle), from a start 1E-3 off in one row (a correction of 1E-3, then one of
  // rounding size: two cycles) and for the right-hand side doubled.
  const i32 n = 5;
  BandStorage a = tridiagonal(n);
  const BandStorage orig = a;
  factor(a);
  for (const auto& [name, solver] : kSolvers) {
    const std::vector<double> b{0, 0, 0, 0, 6}, b2{0, 0, 0, 0, 12};
    std::vector<double> x1{1, 2, 3, 4, 5}, x2 = x1, x3 = b2, r1, r2, r3;
    x2[2] += 1e-3;
    solver->substitute(a, x3);
    std::array<RefineLane, 3> lanes{{{&b, &x1, &r1, {}}, {&b, &x2, &r2, {}}, {&b2, &x3, &r3, {}}}};
    solver->refine(orig, a, lanes, 1e-10);
    EXPECT_EQ(lanes[0].result.cycles, 1) << name;
    EXPECT_EQ(lanes[1].result.cycles, 2) << name;
    for (const auto& l : lanes) EXPECT_TRUE(l.result.converged) << name;
    for (i32 i = 0; i < n; ++i) {
      EXPECT_EQ(x1[static_cast<std::size_t>(i)], i + 1.0) << name;
      EXPECT_NEAR(x2[static_cast<std::size_t>(i)], i + 1.0, 1e-12) << name;
      EXPECT_NEAR(x3[static_cast<std::size_t>(i)], 2 * (i + 1.0), 1e-12) << name;
    }
  }
}

TEST(Band, UnconvergedRowsAreReported) {
  // A nearly singular matrix with one refinement cycle and a strict tolerance.
  BandStorage a(2, 2);
  a.at(1, 1) = 1.0;
  a.at(1, 2) = 1.0 - 1e-9;
  a.at(2, 2) = 1.0;
  const BandStorage orig = a;
  factor(a);
  for (const auto& [name, solver] : kSolvers) {
    std::vector<double> b{1.0, 0.0}, x{0.0, 0.0}, res;
    const RefineResult r = solver->refine(orig, a, b, x, res, 1e-30, 1);
    EXPECT_EQ(r.cycles, 1) << name;
    EXPECT_FALSE(r.converged) << name;
  }
}

TEST(Band, ResidualOfEveryShapeTakesEveryCoefficientOnce) {
  // Integer systems, where A x - b is exact whatever the order of the sums: orders and bandwidths
  // of a single row, a band of one, a band as wide as the order and between.
  for (const auto& [name, solver] : kSolvers)
  for (const auto& [n, m] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{2, 2}, std::pair{5, 2}, std::pair{7, 4},
                             std::pair{9, 9}, std::pair{13, 4}, std::pair{41, 18}}) {
    const BandStorage a = dominant(n, m);
    const std::vector<double> x = chosen_solution(n, 1);
    std::vector<double> b = times(a, x), res;
    for (i32 i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] -= i + 1;  // so that row i leaves i
    solver->residual(a, b, x, res);
    ASSERT_EQ(res.size(), x.size());
    for (i32 i = 0; i < n; ++i) EXPECT_EQ(res[static_cast<std::size_t>(i)], i + 1.0) << name << " " << n << " " << m << ", row " << i + 1;
  }
}

TEST(Band, ResidualInExtendedPrecision) {
  // Row 2 of a tridiagonal system of order 3 takes a(1,2) x1 = 1, a(2,2) x2 - b2 = 2^-60 and
  // a(2,3) x3 = -1: 2^-60 in extended precision (64-bit significand) in any order of the three,
  // where double precision gives 0 or 2^-60 by the order.
  const double d = std::ldexp(1.0, -60);
  BandStorage a(3, 2);
  a.at(1, 1) = a.at(2, 2) = a.at(3, 3) = 1.0;
  a.at(1, 2) = 1.0;
  a.at(2, 3) = -1.0;
  const std::vector<double> x{1.0, 0.0, 1.0}, b{0.0, -d, 0.0};
  for (const auto& [name, solver] : kSolvers) {
    std::vector<double> res;
    solver->residual(a, b, x, res);
    EXPECT_EQ(res, (std::vector<double>{1.0, d, 1.0})) << name;
  }
}

// The reference solver's arithmetic itself, whose bits the chain's reference outputs hold: each
// expected value is a hand calculation of that arithmetic (references, not our outputs).

TEST(ReferenceBand, ZeroCoefficientsInTheBackSubstitutionActAsTheirTerms) {
  // diag(2, 4) with a zero of either sign at (1, 2): x1 = (b1 - x2 a12) / 2. The term x2 a12 is a
  // zero, which changes the sum only when it is -0 and the sum -0 (giving +0), and is NaN when x2
  // is infinite.
  struct Case {
    double a12, b1, b2, x1;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::array<Case, 5> cases{{{0.0, 2.0, 4.0, 1.0}, {0.0, -0.0, -4.0, 0.0}, {-0.0, -0.0, 4.0, 0.0},
                                   {0.0, -0.0, 4.0, -0.0}, {0.0, 2.0, inf, std::nan("")}}};
  for (const Case c : cases) {
    BandStorage a(2, 2);
    a.at(1, 1) = 2.0;
    a.at(1, 2) = c.a12;
    a.at(2, 2) = 4.0;
    factor(a);
    std::vector<double> x{c.b1, c.b2};
    kReference.substitute(a, x);
    if (std::isnan(c.x1)) {
      EXPECT_TRUE(std::isnan(x[0])) << x[0];
    } else {
      EXPECT_EQ(x[0], c.x1) << c.a12 << " " << c.b1 << " " << c.b2;
      EXPECT_EQ(std::signbit(x[0]), std::signbit(c.x1)) << c.a12 << " " << c.b1 << " " << c.b2;
    }
    EXPECT_EQ(x[1], c.b2 / 4.0);
  }
  // The same right-hand sides side by side, in lanes of every pair and triple of one matrix: a
  // lane's zero terms are left out only when every lane's sum allows it, each lane as alone.
  for (const double a12 : {0.0, -0.0}) {
    std::vector<Case> same;
    for (const Case c : cases)
      if (std::signbit(c.a12) == std::signbit(a12)) same.push_back(c);
    BandStorage a(2, 2);
    a.at(1, 1) = 2.0;
    a.at(1, 2) = a12;
    a.at(2, 2) = 4.0;
    factor(a);
    const std::size_t k = same.size();
    for (std::size_t p = 0; p < k; ++p)
      for (std::size_t q = 0; q < k; ++q)
        for (std::size_t r = 0; r <= k; ++r) {  // r == k: a pair
          if (q == p || r == p || r == q) continue;
          std::vector<std::size_t> pick{p, q};
          if (r < k) pick.push_back(r);
          std::vector<std::vector<double>> xs;
          for (const std::size_t i : pick) xs.push_back({same[i].b1, same[i].b2});
          std::vector<std::vector<double>*> lanes;
          for (auto& x : xs) lanes.push_back(&x);
          kReference.substitute(a, std::span<std::vector<double>* const>(lanes));
          for (std::size_t l = 0; l < pick.size(); ++l) {
            const Case& c = same[pick[l]];
            const double x1 = xs[l][0];
            if (std::isnan(c.x1)) {
              EXPECT_TRUE(std::isnan(x1)) << x1;
            } else {
              EXPECT_EQ(x1, c.x1) << a12 << " " << c.b1 << " " << c.b2 << " in lane " << l;
              EXPECT_EQ(std::signbit(x1), std::signbit(c.x1)) << a12 << " " << c.b1 << " " << c.b2 << " in lane " << l;
            }
          }
        }
  }
}

TEST(ReferenceBand, BackSubstitutionSumsEachRowInExtendedPrecision) {
  // A = [[1, 1, 1], [1, 2, 1], [1, 1, 2]] factors exactly to the rows (1, 1, 1), (1, 0), (1). With
  // b = (2^-60, -1, 1) the forward substitution gives (2^-60, -1, 1) (-1 - 2^-60 and 1 - 2^-60
  // round to -1 and 1), and row 1 of the back substitution takes 2^-60 - (-1) - 1: 2^-60 in
  // extended precision, where double precision would give 0. The unknowns below it are whole, so
  // every lane, alone or beside others, stores the three values exactly.
  BandStorage a(3, 3);
  a.at(1, 1) = a.at(1, 2) = a.at(1, 3) = 1.0;
  a.at(2, 2) = a.at(3, 3) = 2.0;
  a.at(2, 3) = 1.0;
  factor(a);
  const double d = std::ldexp(1.0, -60);
  const std::vector<double> b{d, -1.0, 1.0}, want{d, -1.0, 1.0};
  std::vector<double> x = b;
  kReference.substitute(a, x);
  EXPECT_EQ(x, want);
  for (std::size_t count = 1; count <= static_cast<std::size_t>(kRightHandSides); ++count) {
    std::vector<std::vector<double>> xs(count, b);
    xs[0] = {2.0, 0.0, 0.0};  // the first lane another right-hand side, solved by (6, -2, -2)
    std::vector<std::vector<double>*> lanes;
    for (auto& v : xs) lanes.push_back(&v);
    kReference.substitute(a, std::span<std::vector<double>* const>(lanes));
    EXPECT_EQ(xs[0], (std::vector<double>{6.0, -2.0, -2.0})) << count << " lanes";
    for (std::size_t l = 1; l < count; ++l) EXPECT_EQ(xs[l], want) << "lane " << l << " of " << count;
  }
}

TEST(ReferenceBand, ResidualSumsEachRowInColumnOrderInExtendedPrecision) {
  // Row 2 of a tridiagonal system of order 3 takes a(1,2) x1 = 1, then a(2,2) x2 - b2 = d, then
  // a(2,3) x3 = -1. With d = 2^-60 the sum is d exactly (in double precision 1 + d would be 1);
  // with d = 3 2^-66 it is 0 (1 + d rounds to 1), where the opposite order would give 2^-64.
  for (const double d : {std::ldexp(1.0, -60), 3 * std::ldexp(1.0, -66)}) {
    BandStorage a(3, 2);
    a.at(1, 1) = a.at(2, 2) = a.at(3, 3) = 1.0;
    a.at(1, 2) = 1.0;
    a.at(2, 3) = -1.0;
    const std::vector<double> x{1.0, 0.0, 1.0}, b{0.0, -d, 0.0};
    std::vector<double> res;
    kReference.residual(a, b, x, res);
    ASSERT_EQ(res.size(), 3u);
    EXPECT_EQ(res[0], 1.0);
    EXPECT_EQ(res[1], d == std::ldexp(1.0, -60) ? d : 0.0) << d;
    EXPECT_EQ(res[2], 1.0);
  }
}

TEST(ReferenceBand, ResidualOfEveryShapeIsEachRowsSumInColumnOrder) {
  // Orders and bandwidths about the four rows the residual takes together: fewer rows than four,
  // a band narrower than four, a band as wide as the order, and every remainder of rows.
  struct Shape {
    i32 n, m;
  };
  std::uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return seed >> 11;
  };
  // Values of both signs over three decades, every fifth coefficient zero; b is A x summed in
  // double precision, so that the residual is what is left of the cancellation and the order of
  // the additions shows in its bits.
  auto value = [&] {
    const std::uint64_t r = next();
    if (r % 5 == 0) return 0.0;
    return ((r & 1) ? -1.0 : 1.0) * std::ldexp(1.0 + static_cast<double>(r % 1000003) / 1000003.0, static_cast<int>(r % 11) - 5);
  };
  bool order_shows = false;
  for (const Shape sh : {Shape{1, 1}, Shape{2, 2}, Shape{3, 1}, Shape{3, 3}, Shape{5, 2}, Shape{6, 3}, Shape{4, 4},
                         Shape{7, 4}, Shape{8, 5}, Shape{9, 9}, Shape{10, 6}, Shape{13, 4}, Shape{41, 18}, Shape{50, 7}}) {
    BandStorage a(sh.n, sh.m);
    for (i32 i = 1; i <= sh.n; ++i)
      for (i32 j = i; j < i + a.row_length(i); ++j) a.at(i, j) = value();
    std::vector<double> x(static_cast<std::size_t>(sh.n)), b(x.size()), res;
    for (auto& v : x) v = value();
    const i32 m = a.bandwidth();
    for (i32 j = 1; j <= sh.n; ++j) {
      double ax = 0;
      for (i32 c = std::min(sh.n, j + m - 1); c >= std::max(1, j - m + 1); --c)
        ax += (c < j ? a.at(c, j) : a.at(j, c)) * x[static_cast<std::size_t>(c - 1)];
      b[static_cast<std::size_t>(j - 1)] = ax;
    }
    kReference.residual(a, b, x, res);
    ASSERT_EQ(res.size(), x.size());
    for (i32 j = 1; j <= sh.n; ++j) {
      auto term = [&](i32 c) {
        const std::size_t k = static_cast<std::size_t>(c - 1);
        if (c == j) return static_cast<long double>(a.at(j, j)) * x[k] - b[k];
        return static_cast<long double>(c < j ? a.at(c, j) : a.at(j, c)) * static_cast<long double>(x[k]);
      };
      const i32 lo = std::max(1, j - m + 1), hi = std::min(sh.n, j + m - 1);
      long double up = 0.0L, down = 0.0L;
      for (i32 c = lo; c <= hi; ++c) up += term(c);
      for (i32 c = hi; c >= lo; --c) down += term(c);
      const double want = static_cast<double>(up);
      EXPECT_EQ(std::memcmp(&res[static_cast<std::size_t>(j - 1)], &want, sizeof want), 0)
          << "order " << sh.n << ", band " << sh.m << ", row " << j << ": " << res[static_cast<std::size_t>(j - 1)] << " against " << want;
      if (static_cast<double>(down) != want) order_shows = true;
    }
  }
  EXPECT_TRUE(order_shows) << "the values do not tell one order of the additions from another";
}

// ---- non-linear transitions --------------------------------------------------------------------

namespace {

struct Nonlinear {
  LOAD_ARRAYS LA;
  ReconControl C;
  Fordis FD;
  rt::Array<float> DELT;
  // Constraints: type, signed branch position, direction (translation), gaps.
  Nonlinear(std::vector<i32> types, std::vector<i32> isq, std::vector<std::array<double, 3>> dirs, i32 nrhv = 1) {
    const i32 nq = static_cast<i32>(types.size());
    i32 nl = 0;
    for (i32 t : types) if (t >= 3) ++nl;
    C.NRHV = nrhv;
    C.NQ = nq;
    C.NLIMS = nl;
    C.NQWD = 1;
    C.miter = 10;
    C.NPATH = 0;
    LA.ICOTY.resize(nq);
    LA.ISQ.resize(nq + 1);
    LA.VQ.resize(6, nq);
    LA.DELTA.resize((nrhv + 1) * nq);
    LA.FKAPP.resize(nrhv * nq);
    LA.LWICH.resize((nq + 1) * 1);
    LA.DRURL.resize(2, nrhv * std::max(nl, 1));
    LA.IQUL.resize(std::max(nl, 1));
    LA.NUMOD.resize(std::max(nl, 1));
    LA.IST.resize(std::max(nl, 1));
    LA.STOPS.resize(std::max(nl, 1));
    LA.ITER.resize(nrhv);
    DELT.resize(nq);
    for (i32 q = 1; q <= nq; ++q) {
      LA.ICOTY(q) = types[static_cast<std::size_t>(q - 1)];
      LA.ISQ(q) = isq[static_cast<std::size_t>(q - 1)];
      if (LA.ISQ(q) > 0) ++C.NPATH;
      for (int i = 0; i < 3; ++i) LA.VQ(i + 1, q) = dirs[static_cast<std::size_t>(q - 1)][static_cast<std::size_t>(i)];
    }
    for (i32 k = 1; k <= nrhv * std::max(nl, 1); ++k) {
      LA.DRURL(1, k) = 1e20f;
      LA.DRURL(2, k) = -1e20f;
    }
    FD.reset(nl, nrhv);
    build_nonlinear_lists(LA, nq, nl, LA.IQUL, LA.NUMOD, LA.IST);
  }
  void start() { recon_start(C, LA); }
  // Displacement along the direction of non-linear index n and the force of its constraint.
  void set(i32 n, double disp_y, double force_y) {
    FD(n, 1, 2) = disp_y;
    FD(n, 1, 8) = force_y;
  }
};

}  // namespace

TEST(Recon, OneWaySupportGoesOffWhenItsForceTurnsNegative) {
  Nonlinear m({3}, {1}, {{0, 1, 0}});
  m.start();
  m.set(1, 0.0, -5.0);
  const i32 liter = recon_update(m.C, m.LA, m.DELT, m.FD);
  EXPECT_EQ(liter, 1);
  EXPECT_EQ(m.LA.ITER(1), -1);
  EXPECT_EQ(m.LA.ISQ(1), -1);
  EXPECT_EQ(m.C.NPATH, 0);
  EXPECT_EQ(m.C.NITT, 1);
  // Second pass: off, moving away: settled after one iteration.
  m.start();
  m.set(1, -1.0, 0.0);
  recon_update(m.C, m.LA, m.DELT, m.FD);
  EXPECT_EQ(m.LA.ITER(1), 1001);
  EXPECT_EQ(m.C.NITT, kAllDone);
}

TEST(Recon, ConstraintsThatNeverChangeConvergeAtOnce) {
  Nonlinear m({3}, {1}, {{0, 1, 0}});
  m.start();
  m.set(1, 0.0, 5.0);
  recon_update(m.C, m.LA, m.DELT, m.FD);
  EXPECT_EQ(m.LA.ITER(1), 1000);
}

TEST(Recon, LimitStopEngagesAtTheGapItReaches) {
  struct Case {
    double disp;
    i32 code_stop;     // STOPS after the pass
    float delt;        // movement set for the stop
  };
  for (const Case c : {Case{0.7, 1, 0.5f}, Case{-0.4, 2, -0.3f}}) {
    Nonlinear m({5}, {-1}, {{0, 1, 0}});
    m.LA.DRURL(1, 1) = 0.5f;
    m.LA.DRURL(2, 1) = -0.3f;
    m.start();
    m.set(1, c.disp, 0.0);
    recon_update(m.C, m.LA, m.DELT, m.FD);
    EXPECT_EQ(m.LA.ISQ(1), 1) << c.disp;
    EXPECT_EQ(m.LA.STOPS(1), c.code_stop);
    EXPECT_FLOAT_EQ(m.DELT(1), c.delt);
    EXPECT_EQ(m.C.NPATH, 1);
  }
  // Inside the gaps (0.5 x 1.005) nothing happens.
  Nonlinear m({5}, {-1}, {{0, 1, 0}});
  m.LA.DRURL(1, 1) = 0.5f;
  m.LA.DRURL(2, 1) = -0.3f;
  m.start();
  m.set(1, 0.5, 0.0);
  recon_update(m.C, m.LA, m.DELT, m.FD);
  EXPECT_EQ(m.LA.ITER(1), 1000);
}

TEST(Recon, EngagedStopReleasesWhenItsForceActsAway) {
  Nonlinear m({5}, {1}, {{0, 1, 0}});
  m.LA.DRURL(1, 1) = 0.5f;
  m.C.NITT = 1;
  m.start();
  m.LA.STOPS(1) = 1;
  m.C.N0 = 1;
  m.set(1, 0.5, -2.0);
  recon_update(m.C, m.LA, m.DELT, m.FD);
  EXPECT_EQ(m.LA.ISQ(1), -1);
  EXPECT_EQ(m.LA.STOPS(1), 0);
  EXPECT_EQ(m.C.NITT, 2);
}

TEST(Recon, IterationLimitStopsTheLoadCase) {
  Nonlinear m({3}, {1}, {{0, 1, 0}});
  m.C.miter = 2;
  m.C.NITT = 2;   // two passes with changes so far
  m.start();
  m.set(1, 0.0, -1.0);
  recon_update(m.C, m.LA, m.DELT, m.FD);
  EXPECT_EQ(m.LA.ITER(1), kStoppedAtLimit);
  EXPECT_EQ(m.LA.ISQ(1), 1);   // the pass ended before the switch
  EXPECT_EQ(m.C.NITT, kAllDone);
}

TEST(Recon, ReleasedConstraintIsNeverSwitched) {
  Nonlinear m({3}, {1}, {{0, 1, 0}});
  m.LA.LWICH(1) = 1;   // released in load case 1
  m.start();
  m.set(1, 0.0, -1.0);
  recon_update(m.C, m.LA, m.DELT, m.FD);
  EXPECT_EQ(m.LA.ISQ(1), 1);
  EXPECT_EQ(m.LA.ITER(1), 1000);
}

TEST(Recon, NextLoadCaseIsNamedAfterOneSettles) {
  Nonlinear m({3}, {1}, {{0, 1, 0}}, 2);
  m.start();
  m.set(1, 0.0, 1.0);
  const i32 liter = recon_update(m.C, m.LA, m.DELT, m.FD);
  EXPECT_EQ(liter, 2);
  EXPECT_EQ(m.LA.ITER(2), -2);
  EXPECT_EQ(m.C.NITT, kFirstPass);
}

TEST(Recon, HeldRestWithUpliftStopSettlesInEitherCardOrder) {
  // A rest (one-way support along -Y, deflexion 0) and an uplift stop (limit stop along -Y, no +
  // gap, - gap -3) at one point. The rest bears 3054 (force along its direction) while the
  // solution puts its point 1.8E-13 on the free side by rounding: it holds, whichever card comes
  // first, and the load case has settled.
  for (const bool rest_first : {true, false}) {
    SCOPED_TRACE(rest_first ? "rest first" : "stop first");
    const i32 rest = rest_first ? 1 : 2, stop = rest_first ? 2 : 1;
    std::vector<i32> types(2), isq(2);
    types[static_cast<std::size_t>(rest - 1)] = 3;
    types[static_cast<std::size_t>(stop - 1)] = 5;
    isq[static_cast<std::size_t>(rest - 1)] = 4;    // the rest bears
    isq[static_cast<std::size_t>(stop - 1)] = -4;   // the stop is open
    Nonlinear m(types, isq, {{0, -1, 0}, {0, -1, 0}});
    ASSERT_EQ(m.LA.NUMOD(1), 2);
    m.LA.DRURL(1, stop) = 1e20f;
    m.LA.DRURL(2, stop) = -3.0f;
    m.start();
    // Displacement along -Y of -1.8E-13 at both indices (one point); the rest's force 3054 along
    // -Y, the open stop's 0.
    for (const i32 n : {1, 2}) m.FD(n, 1, 2) = 1.8e-13;
    m.FD(rest, 1, 8) = -3054.0;
    recon_update(m.C, m.LA, m.DELT, m.FD);
    EXPECT_EQ(m.LA.ITER(1), 1000);
    EXPECT_EQ(m.LA.ISQ(rest), 4);
    EXPECT_EQ(m.LA.ISQ(stop), -4);
  }
  // A rest in tension is still released at once, in either order.
  for (const bool rest_first : {true, false}) {
    const i32 rest = rest_first ? 1 : 2, stop = rest_first ? 2 : 1;
    std::vector<i32> types(2), isq(2);
    types[static_cast<std::size_t>(rest - 1)] = 3;
    types[static_cast<std::size_t>(stop - 1)] = 5;
    isq[static_cast<std::size_t>(rest - 1)] = 4;
    isq[static_cast<std::size_t>(stop - 1)] = -4;
    Nonlinear m(types, isq, {{0, -1, 0}, {0, -1, 0}});
    m.LA.DRURL(1, stop) = 1e20f;
    m.LA.DRURL(2, stop) = -3.0f;
    m.start();
    for (const i32 n : {1, 2}) m.FD(n, 1, 2) = 1.8e-13;
    m.FD(rest, 1, 8) = 100.0;
    recon_update(m.C, m.LA, m.DELT, m.FD);
    EXPECT_EQ(m.LA.ITER(1), -1) << rest_first;
    EXPECT_EQ(m.LA.ISQ(rest), -4) << rest_first;
  }
}

TEST(Recon, PairingOfSupportAndStopAtOnePoint) {
  // A one-way support in X, one in Y and a limit stop in X at one branch end: 1 and 3 pair.
  LOAD_ARRAYS LA;
  LA.ICOTY.resize(3);
  LA.ISQ.resize(4);
  LA.VQ.resize(6, 3);
  const i32 types[3] = {3, 3, 5};
  const double dirs[3][3] = {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  for (i32 q = 1; q <= 3; ++q) {
    LA.ICOTY(q) = types[q - 1];
    LA.ISQ(q) = 4;
    for (int i = 0; i < 3; ++i) LA.VQ(i + 1, q) = dirs[q - 1][i];
  }
  rt::Array<i32> IQUL(3), NUMOD(3), IST(3);
  build_nonlinear_lists(LA, 3, 3, IQUL, NUMOD, IST);
  EXPECT_EQ(NUMOD(1), 3);
  EXPECT_EQ(NUMOD(3), 1);
  EXPECT_EQ(NUMOD(2), 2);
  EXPECT_EQ(IQUL(1), 3);   // exchanged
  EXPECT_EQ(IQUL(3), 1);
  // Two supports of the same type, or a support with a rotational stop, are not paired.
  LA.ICOTY(3) = 3;
  build_nonlinear_lists(LA, 3, 3, IQUL, NUMOD, IST);
  EXPECT_EQ(NUMOD(1), 1);
  LA.ICOTY(3) = 6;
  build_nonlinear_lists(LA, 3, 3, IQUL, NUMOD, IST);
  EXPECT_EQ(NUMOD(1), 1);
}

TEST(ParametersPage, DesignCodeNames) {
  EXPECT_EQ(design_code_name(1), "* NONE *    ");
  EXPECT_EQ(design_code_name(52), "B31.3-08    ");
  EXPECT_EQ(design_code_name(53), "B31.1-10    ");   // ASME B31.1 2010
  EXPECT_EQ(design_code_name(54), "B31.3-10    ");
  EXPECT_EQ(design_code_name(65), "B31.1-18    ");
  EXPECT_EQ(design_code_name(66), "B31.3-18    ");   // ASME B31.3 2018
  EXPECT_EQ(design_code_name(45), "EN 13480-02 ");
}
