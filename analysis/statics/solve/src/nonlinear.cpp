// Non-linear phase: constraint displacements and forces of the latest solution, the update,
// the iteration summary and the set-up of the next pass.
#include <algorithm>
#include <cmath>

#include "common.hpp"
#include "rt/units.hpp"

namespace statics::solve {

using namespace detail;

namespace {

void read_load_sums(Statics& S, LOAD_ARRAYS& LA) {
  const i32 words = 12 * S.D.NBRAN * S.D.NRHV;
  LA.FS.resize(6, S.D.NBRAN * S.D.NRHV);
  S.D.ADRES3.ipva3 = 1;
  VIRTUAL_ARRAYS::GETVA(1, LA.FS, words, kVaSv3);
  S.D.ADRES3.ipva3 += words;
}

void read_sws(Statics& S, SolveArrays& SA) {
  std::vector<double> v;
  const i32 m = 6 * S.D.NBRAN * S.D.NRHV;
  rt::rewind(kUnitTm2);
  READSF(v, m, kUnitTm2);
  rt::rewind(kUnitTm2);
  SA.SWS.resize(6, S.D.NBRAN * S.D.NRHV);
  std::copy(v.begin(), v.end(), SA.SWS.begin());
}

}  // namespace

void SKP16(Statics& S, const SolveArrays& SA, i32 num) { skip_records(S, SA, num); }

void DISFOR(Statics& S, LOAD_ARRAYS& LA, SolveArrays& SA) {
  auto& D = S.D;
  const i32 L = D.CASEL1, N = D.NRHV;
  read_load_sums(S, LA);
  for (i32 n = 1; n <= D.NLIMS; ++n)
    for (i32 J = 1; J <= 12; ++J) SA.FD(n, L, J) = 0.0;
  D.KOUNT7 -= 1;
  if (D.KOUNT7 > 0) SKP16(S, SA, D.KOUNT7);
  const SolutionRecord R = read_record(S, SA);
  D.NPATH = R.NPATH;
  D.NORD = R.NORD;
  if (R.NPATH != 0) {
    add_redundants(S, LA, R, L);
    i32 n = 0;
    for (i32 q = 1; q <= D.NQ; ++q) {
      const i32 t = LA.ICOTY(q);
      if (t < 3 || t > 6) continue;
      ++n;
      if (LA.ISQ(q) < 0) continue;
      const bool rot = t == 4 || t == 6;
      for (int c = 1; c <= 6; ++c) {
        const double f = (c <= 3 || rot) ? LA.VQ(c, q) : 0.0;
        SA.FD(n, L, 6 + c) = -f * LA.FV(ILB(S, L, q));
      }
      LA.FV(ILB(S, L, q)) = 0.0;
    }
  }
  read_sws(S, SA);
  SA.DEF.resize(6, D.NBRAN * N);
  for (i32 s = 1; s <= D.NBRAN; ++s) {
    const BranchWalk W = begin_branch(S, s);
    const i32 k = ILB(S, L, s);
    double f[6], u[6];
    for (int t = 0; t < 6; ++t) {
      LA.FS(t + 1, k) += SA.SWS(t + 1, k);
      f[t] = LA.FS(t + 1, k);
      u[t] = S.A.NIP(s) < 0 ? LA.DISP(t + 1, L) : SA.DEF(t + 1, ILB(S, L, S.A.NIP(s)));
    }
    for (i32 i = 1; i <= W.numpp; ++i) {
      fetch_piece(S, W, i, L);
      subtract_distributed(S, W, L, S.D.DBL.swpp.data(), f);
      add_piece_displacement(S, W.ym[static_cast<std::size_t>(L - 1)], S.D.DBL.wpp.data(), f, u);
    }
    for (int t = 0; t < 6; ++t) {
      LA.FS(t + 1, k) = f[t];
      SA.DEF(t + 1, k) = u[t];
    }
    i32 n = 1;
    while (n <= D.NLIMS && std::abs(LA.IST(n)) != s) ++n;
    if (n > D.NLIMS) continue;
    double T[6];
    std::copy(u, u + 6, T);
    const auto& g2 = D.EL.g2;
    T[0] += T[4] * g2[2] - T[5] * g2[1];
    T[1] += T[5] * g2[0] - T[3] * g2[2];
    T[2] += T[3] * g2[1] - T[4] * g2[0];
    for (; n <= D.NLIMS && std::abs(LA.IST(n)) == s; ++n)
      for (int t = 0; t < 6; ++t) SA.FD(n, L, t + 1) = T[t];
    if (n > D.NLIMS) return;   // no later branch holds a non-linear constraint
  }
}

void SETCOL(Statics& S, LOAD_ARRAYS& LA, SolveArrays& SA, i32 L) {
  auto& D = S.D;
  D.NPATH = D.NANCH + D.NLOOP - 1;
  for (i32 q = 1; q <= D.NQ; ++q) {
    if (released(LA.LWICH, D.NQWD, q, L) || LA.ICOTY(q) > 4) {
      LA.ISQ(q) = -std::abs(LA.ISQ(q));
    } else {
      D.NPATH += 1;
      LA.ISQ(q) = std::abs(LA.ISQ(q));
    }
  }
  if (D.OVLA.miter <= 0) {
    D.ADRES3.ipva3 = 12 * D.NBRAN * D.NRHV + 1;
    SKP16(S, SA, L - 1);
  }
}

namespace {

void itout_heading(Statics& S) {
  for (int i = 0; i < 4; ++i) S.line("");
  table_title(S, 24, "I T E R A T I O N   S U M M A R Y    F O R   N O N - L I N E A R   L O A D   C A S E S", 86);
}

void itout_columns(Statics& S) {
  S.line("");
  std::string a;
  at(a, 24, "BRANCH");
  at(a, 36, "END");
  at(a, 49, "U/L");
  at(a, 68, "DIRECTION     COSINES");
  at(a, 105, "STATE");
  S.line(a);
  std::string b;
  at(b, 24, "NUMBER");
  at(b, 35, "LABEL");
  at(b, 48, "RU/RL");
  S.line(b);
  S.line("");
}

}  // namespace

void ITOUT(Statics& S, LOAD_ARRAYS& LA) {
  auto& D = S.D;
  const i32 L = D.CASEL1;
  if (LA.ITER(L) < 0) return;
  S.HEADER();
  itout_heading(S);
  D.NLINE += 9;
  const i32 T = LA.ITER(L) - 1000;
  const std::string name(S.A.NAME(L).view());
  S.line("");
  S.line("");
  if (T >= 0) {
    S.line(col(24, "LOAD CASE  **** " + name + " **** HAS CONVERGED   WITH" + I(T, 6) + "   ITERATIONS."));
    S.line(col(24, "NON - LINEAR CONSTRAINT DETAILS FOR ITERATION NUMBER " + I(T, 6)));
    S.line("");
    itout_columns(S);
    D.NITTS += T;
    D.NLINE += 9;
  } else {
    S.line(col(24, "LOAD CASE  **** " + name + " **** HAS NOT CONVERGED  - CHECK ALL LIMIT STOPS AND UNIDIRECTIONAL"));
    S.line(col(24, "CONSTRAINTS AS THE MAXIMUM NUMBER OF ITERATIONS" + I(D.OVLA.miter, 6) + "   HAVE BEEN PERFORMED"));
    S.line(col(24, "NON - LINEAR CONSTRAINT DETAILS FOR THE LAST ITERATION"));
    S.line("");
    itout_columns(S);
    set_status_word(S, L, status_word(S, L) + 1);
    D.NITTS += D.OVLA.miter;
    D.NLINE += 10;
  }
  static const char* const kType[6] = {"R ", "T ", "U ", "RU", "L ", "RL"};
  for (i32 i = 1; i <= D.NLIMS; ++i) {
    const i32 q = LA.IQUL(LA.NUMOD(i));
    const i32 v = LA.ISQ(q);
    i32 irev = 0;
    GETRBR(S, std::abs(v), irev);
    const auto& lab = irev > 0 ? D.BRANDS.jel2 : D.BRANDS.jel1;
    const i32 t = LA.ICOTY(q);
    std::string l;
    at(l, 24, I(std::abs(D.BRANDS.ibno), 6));
    at(l, 35, lab.view());
    at(l, 50, t >= 1 && t <= 6 ? kType[t - 1] : "  ");
    std::string dc;
    const int off = (t == 4 || t == 6) ? 4 : 1;
    for (int c = 0; c < 3; ++c) dc += F(LA.VQ(off + c, q), 12, 3) + "  ";
    at(l, 60, dc);
    at(l, 105, v > 0 ? "USED    " : "NOT-USED");
    S.line(l);
    D.NLINE += 1;
    if (D.NLINE > 59) {
      S.HEADER();
      itout_heading(S);
      itout_columns(S);
      D.NLINE += 13;
    }
  }
}

void OVL5(Statics& S, LOAD_ARRAYS& LA, SolveArrays& SA) {
  auto& D = S.D;
  rt::rewind(kUnitTm2);
  D.IGO = 0;
  if (LA.ITER.size() < static_cast<std::size_t>(D.NRHV)) LA.ITER.resize(std::max(D.NRHV, 1));
  if (D.NLIMS != 0) {
    // RECON: displacements and forces of the latest solution, then the update.
    SA.FD.reset(D.NLIMS, D.NRHV);
    ReconControl C;
    C.NRHV = D.NRHV;
    C.NQ = D.NQ;
    C.NLIMS = D.NLIMS;
    C.NQWD = D.NQWD;
    C.miter = D.OVLA.miter;
    C.NITT = D.NITT;
    C.CASEL1 = D.CASEL1;
    recon_start(C, LA);
    DISFOR(S, LA, SA);
    C.NPATH = D.NPATH;
    const i32 liter = recon_update(C, LA, SA.DELT, SA.FD);
    D.NITT = C.NITT;
    D.NPATH = C.NPATH;
    SA.FD.reset(0, 0);
    SA.DEF.clear();
    ITOUT(S, LA);
    if (LA.ITER(D.CASEL1) >= 0) {
      D.CASEL1 += 1;
      if (D.CASEL1 <= D.NRHV) {
        SETCOL(S, LA, SA, D.CASEL1);
        D.IGO = -2;
      }
    }
    if (D.NITT != kAllDone) {
      D.CASEL1 = D.CASEL2 = liter;
      if (D.IGO != -2) D.IGO = -1;
    }
  } else if (LA.DECOUPLED != 0) {
    D.CASEL1 += 1;
    if (D.CASEL1 <= D.NRHV) {
      SETCOL(S, LA, SA, D.CASEL1);
      D.CASEL2 = D.CASEL1;
      D.IGO = 1;
    }
  }
  if (D.IGO == 0) {
    SA.A.reset(0, 0);
    SA.B.clear();
    SA.X.clear();
    SA.RES.clear();
    SA.DELT.clear();
    D.LOOPING = false;
    CLFL(S, 13);
  }
}

}  // namespace statics::solve
