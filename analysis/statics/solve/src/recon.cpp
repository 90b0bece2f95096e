// Non-linear constraint update: pairing, the transition table and its actions.
#include "statics/solve/recon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "statics/binmodel.hpp"

namespace statics::solve {

// The pass counter NITT counts 1, 2, ... up to the iteration limit; it must never reach the
// first-pass mark, or the iteration of a load case that does not settle would start over for ever.
// The input phase refuses a larger limit.
static_assert(binmodel::kMaxIterations < kFirstPass);

namespace {

constexpr double kFact1 = 1.005;
constexpr double kFact2 = 0.99;
constexpr double kPairTol = static_cast<double>(1.0E-4f);

i32 ilb(i32 nrhv, i32 L, i32 n) { return (n - 1) * nrhv + L; }
bool is_u(i32 t) { return t == 3 || t == 4; }
bool rotational(i32 t) { return t == 4 || t == 6; }

// How far the point of a one-way support that bears (force not negative) may lie on the free side
// of its deflexion and still count as held. A held point lies at its deflexion, a flexible one
// beyond it; on the free side only by the rounding of the solution. The tolerance is the one FACT1
// gives the pair's stop gaps, of the largest of the finite gaps, the deflexion and a unit length.
double hold_tolerance(double G, double Up, double Lp) {
  double scale = std::max(1.0, std::fabs(G));
  for (const double gap : {Up, Lp})
    if (std::fabs(gap) < 1.0E19) scale = std::max(scale, std::fabs(gap) / kFact1);
  return (kFact1 - 1.0) * scale;
}

bool in(i32 c, std::initializer_list<i32> set) {
  for (i32 v : set)
    if (v == c) return true;
  return false;
}

}  // namespace

bool released(const rt::Array<i32>& LWICH, i32 NQWD, i32 q, i32 L) {
  const i32 w = (q - 1) * NQWD + (L - 1) / 31 + 1;
  if (w < 1 || static_cast<std::size_t>(w) > LWICH.size()) return false;
  return (static_cast<std::uint32_t>(LWICH(w)) >> ((L - 1) % 31)) & 1u;
}

void build_nonlinear_lists(const LOAD_ARRAYS& LA, i32 NQ, i32 NLIMS, rt::Array<i32>& IQUL, rt::Array<i32>& NUMOD,
                           rt::Array<i32>& IST) {
  for (i32 i = 1; i <= NLIMS; ++i) {
    NUMOD(i) = i;
    IQUL(i) = 0;
    IST(i) = 0;
  }
  i32 i = 0;
  for (i32 q = 1; q <= NQ && i < NLIMS; ++q)
    if (LA.ICOTY(q) >= 3) {
      ++i;
      IST(i) = LA.ISQ(q);
      IQUL(i) = q;
    }
  if (NLIMS <= 1) return;
  i = 1;
  while (i < NLIMS) {
    for (i32 j = i + 1; j <= NLIMS; ++j) {
      if (NUMOD(j) != j || std::abs(IST(j)) != std::abs(IST(i))) continue;
      bool same = true;
      for (i32 k = 1; k <= 6; ++k)
        if (std::fabs(std::fabs(LA.VQ(k, IQUL(j))) - std::fabs(LA.VQ(k, IQUL(i)))) > kPairTol) same = false;
      if (!same || std::abs(LA.ICOTY(IQUL(i)) - LA.ICOTY(IQUL(j))) != 2) continue;
      std::swap(IQUL(i), IQUL(j));
      NUMOD(i) = j;
      NUMOD(j) = i;
      break;   // a constraint has one partner at most
    }
    ++i;
    if (i < NLIMS && NUMOD(i) != i) ++i;
  }
}

void recon_start(ReconControl& C, LOAD_ARRAYS& LA) {
  if (C.NITT == kFirstPass) {
    C.N0 = 0;
    for (i32 i = 1; i <= C.NLIMS; ++i) LA.STOPS(i) = 0;
    if (C.CASEL1 == 1) build_nonlinear_lists(LA, C.NQ, C.NLIMS, LA.IQUL, LA.NUMOD, LA.IST);
  } else {
    C.N0 = C.NITT;
  }
}

i32 recon_update(ReconControl& C, LOAD_ARRAYS& LA, rt::Array<float>& DELT, const Fordis& FD) {
  const i32 L = C.CASEL1, N = C.NRHV;
  i32 liter = 0;
  LA.ITER(L) = 0;
  i32 changes = 0;
  auto next_case = [&]() {
    if (L == N) {
      C.NITT = kAllDone;
    } else {
      C.NITT = kFirstPass;
      liter = L + 1;
      LA.ITER(L + 1) = -(L + 1);
    }
  };
  auto switch_q = [&](i32 q) {
    C.NPATH += LA.ISQ(q) < 0 ? 1 : -1;
    LA.ISQ(q) = -LA.ISQ(q);
    ++changes;
  };

  for (i32 i = 1; i <= C.NLIMS; ++i) {
    const i32 j = LA.NUMOD(i);
    if (j < i) continue;   // a pair is examined at its lower index
    const i32 q1 = LA.IQUL(j), q2 = LA.IQUL(i);
    if (released(LA.LWICH, C.NQWD, q1, L)) continue;
    const i32 T = LA.ICOTY(q1);
    double f[6];
    for (int k = 0; k < 6; ++k) f[k] = (k < 3 || rotational(T)) ? LA.VQ(k + 1, q1) : 0.0;
    const i32 m = is_u(T) ? j : i;
    const double Up = kFact1 * LA.DRURL(1, ilb(N, L, m));
    const double Lp = kFact1 * LA.DRURL(2, ilb(N, L, m));
    const bool q1_on = LA.ISQ(q1) > 0;
    const bool single = (j == i);
    const bool q2_on = LA.ISQ(q2) > 0;
    double D = 0, F = 0;
    const i32 nf = q1_on ? i : j;
    for (int k = 0; k < 6; ++k) {
      D += FD(i, L, k + 1) * f[k];
      F += FD(nf, L, k + 7) * f[k];
    }
    const double G = is_u(T) ? LA.DELTA(ilb(N, L, q1)) : LA.DELTA(ilb(N, L, q2));

    i32 c = 0;
    if (!q1_on) {
      if (is_u(T)) {
        if (single) {
          if (D >= G) c = 1;
        } else if (q2_on) {
          if (F >= 0 && kFact2 * Up >= D) c = G > D ? 24 : 23;
          else if (F < 0 && kFact2 * Lp <= D) c = G > D ? 21 : 22;
        } else {
          if (G > D && D > Lp) c = 0;
          else if (D < Lp) c = 18;
          else if (G > D) c = 20;
          else if (D >= Up) c = 20;
          else c = 19;
        }
      } else {
        if (single) {
          if (D < 0 && D <= Lp) c = 7;
          else if (D > 0 && D >= Up) c = 8;
        } else if (q2_on) {
          if (F >= 0 && (LA.FKAPP(ilb(N, L, q2)) == 0.0f || (D < G && G - D <= hold_tolerance(G, Up, Lp)))) D = G;
          if (!(G > D) && !(D >= Up)) c = F >= 0 ? 0 : 13;
          else if (D >= Up) c = 12;
          else if (D > Lp) c = 13;
          else c = 14;
        } else {
          if (G > D && D > Lp) c = 0;
          else if (D <= Lp) c = 11;
          else if (D >= Up) c = 10;
          else c = 9;
        }
      }
    } else {
      if (is_u(T)) {
        if (single) {
          if (F < 0) c = 1;
        } else {
          // A support that holds its point sits at D = G up to rounding: bearing, it is judged
          // at G, as its partner stop judges it when the stop's card comes first; in tension it
          // is released (as a single one), whichever side of G the rounding put D.
          if (F >= 0 && D < G && G - D <= hold_tolerance(G, Up, Lp)) D = G;
          if (!(G > D) && !(D >= Up) && !(F < 0)) c = 0;
          else if (F < 0 && (D > Up || D > Lp)) c = 4;
          else if (F < 0) c = 6;
          else if (D >= Up) c = 5;
          else c = 4;
        }
      } else {
        if (single) {
          const i32 st = LA.STOPS(i);
          if ((F < 0 && st == 1) || (F > 0 && st == 2) || (F == 0 && D >= 0 && st == 1) || (F == 0 && D < 0 && st == 2)) {
            c = 1;
            LA.STOPS(i) = 0;
          }
        } else {
          if ((F < 0 && kFact2 * Lp > D) || (F >= 0 && kFact2 * Up < D)) c = 0;
          else if (G >= D) c = 3;
          else c = 2;
        }
      }
    }
    if (c == 0) continue;

    if (C.NITT == kFirstPass) C.NITT = 1;
    if (C.N0 == C.NITT) C.NITT += 1;
    if (C.NITT > C.miter) {
      LA.ITER(L) = kStoppedAtLimit;
      next_case();
      return liter;
    }
    if (in(c, {5, 8, 20})) {
      DELT(q2) = LA.DRURL(1, ilb(N, L, j));
      LA.STOPS(i) = 1;
    } else if (in(c, {6, 7, 18})) {
      DELT(q2) = LA.DRURL(2, ilb(N, L, j));
      LA.STOPS(i) = 2;
    }
    if (in(c, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 14, 19, 22, 23})) switch_q(q1);
    if (!single && !in(c, {1, 7, 8, 19})) {
      if (!q2_on) {
        if (in(c, {2, 5, 6, 9, 18, 20})) switch_q(q2);
        else if (c == 10) DELT(q1) = LA.DRURL(1, ilb(N, L, i));
        else if (c == 11) DELT(q1) = LA.DRURL(2, ilb(N, L, i));
      } else if (in(c, {12, 13, 14, 21, 22, 23, 24})) {
        if (c == 12) DELT(q1) = LA.DRURL(1, ilb(N, L, i));
        if (c == 14) DELT(q1) = LA.DRURL(2, ilb(N, L, i));
        switch_q(q2);
      }
    }
  }

  if (changes == 0) {
    LA.ITER(L) = C.NITT == kFirstPass ? 1000 : 1000 + C.NITT;
    next_case();
  } else {
    liter = L;
    LA.ITER(L) = -L;
  }
  return liter;
}

}  // namespace statics::solve
