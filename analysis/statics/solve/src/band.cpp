// Banded symmetric elimination, triangular solution in extended precision, refinement.
#include "statics/solve/band.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace statics::solve {

void BandMatrix::reset(i32 n, i32 m) {
  if (n < 0 || m < 0 || (n > 0 && m < 1)) throw std::logic_error("band matrix: bad order or bandwidth");
  n_ = n;
  m_ = std::min(m, std::max(n, 1));
  mposa_.assign(static_cast<std::size_t>(n) + 1, 0);
  long long pos = 0;
  for (i32 i = 1; i <= n; ++i) {
    mposa_[static_cast<std::size_t>(i)] = static_cast<i32>(pos);
    pos += row_length(i);
  }
  a_.assign(static_cast<std::size_t>(pos), 0.0);
}

void BandMatrix::outside_band(i32 i, i32 j) {
  throw std::logic_error("band matrix: coefficient (" + std::to_string(i) + ", " + std::to_string(j) + ") outside the band");
}

std::span<const double> BandMatrix::row(i32 i) const {
  return {a_.data() + mposa_[static_cast<std::size_t>(i)], static_cast<std::size_t>(row_length(i))};
}
std::span<double> BandMatrix::row(i32 i) {
  return {a_.data() + mposa_[static_cast<std::size_t>(i)], static_cast<std::size_t>(row_length(i))};
}

void BandMatrix::factor() { eliminate(nullptr); }

void BandMatrix::factor(std::vector<double>& keep) {
  a_.swap(keep);
  a_.resize(keep.size());  // every row is copied from keep before the elimination reaches it
  eliminate(keep.data());
}

void BandMatrix::eliminate(const double* from) {
  constexpr double kPivotFloor = 2 * std::numeric_limits<double>::epsilon();
  std::vector<double> diag(static_cast<std::size_t>(n_) + 1);
  const double* const a0 = from != nullptr ? from : a_.data();
  for (i32 i = 1; i <= n_; ++i) diag[static_cast<std::size_t>(i)] = a0[mposa_[static_cast<std::size_t>(i)]];
  double* const a = a_.data();
  const i32* const mposa = mposa_.data();
  i32 copied = from != nullptr ? 0 : n_;  // rows of `from` in place
  for (i32 i = 1; i <= n_; ++i) {
    // Step i changes rows up to i + m - 1, which come from `from` as it reaches them.
    for (const i32 last = std::min(n_, i + m_ - 1); copied < last;) {
      ++copied;
      std::copy_n(from + mposa[copied], row_length(copied), a + mposa[copied]);
    }
    const double* const ri = a + mposa[i];
    const double d = ri[0];
    if (!std::isfinite(d) || !(d > 0.0) || d <= kPivotFloor * diag[static_cast<std::size_t>(i)])
      throw SingularSystem(i, "row " + std::to_string(i));
    const i32 s = row_length(i) - 1;
    for (i32 e = 1; e <= s; ++e) {
      const double x = ri[e];
      if (x == 0.0) continue;
      const double f = -x / d;
      for (i32 p = 1; p <= e; ++p) a[mposa[i + p] + (e - p)] += ri[p] * f;
    }
  }
}

namespace {

// v rounded to double and stored at p by the x87 store the conversion makes, straight to p: the
// compiler's conversion stores it on the stack and moves it to p through a vector register, two
// store-to-load forwards on the back substitution's chain, whose next row reads it from p.
[[gnu::always_inline]] inline void store_double(double* p, long double v) {
#if defined(__x86_64__) && defined(__GNUC__)
  asm("fstpl %0" : "=m"(*p) : "t"(v) : "st");
#else
  *p = static_cast<double>(v);
#endif
}

// The solution of R right-hand sides side by side (x[r][i - 1] is X(i) of lane r): each lane takes
// the operations solve gives one, in its order, so that its chains of the forward and the back
// substitution do not wait on the other lanes'.
template <int R>
void solve_lanes(const double* a0, const i32* mposa, i32 n, i32 m, double* const* x) {
  if (n == 0) return;
  auto len_of = [n, m](i32 i) { return std::min(n - i + 1, m); };
  // The next row's value, which its division waits for, is updated first and kept in a register.
  double xi[R];
  for (int r = 0; r < R; ++r) xi[r] = x[r][0];
  for (i32 i = 1; i <= n - 1; ++i) {
    const double* a = a0 + mposa[i];
    const i32 len = len_of(i);
    for (int r = 0; r < R; ++r) {
      double* xr = x[r] + (i - 1);  // xr[k] is X(i + k)
      const double f = xi[r] / a[0];
      if (len < 2) {
        xi[r] = xr[1];
        continue;
      }
      xi[r] = xr[1] - f * a[1];
      xr[1] = xi[r];
      for (i32 k = 2; k < len; ++k) xr[k] -= f * a[k];
    }
  }
  const double ann = a0[mposa[n]];
  bool finite[R];
  for (int r = 0; r < R; ++r) {
    x[r][n - 1] = x[r][n - 1] / ann;
    finite[r] = std::isfinite(x[r][n - 1]);
  }
  // Each row's sum is one chain of subtractions, the row after it waiting for its result, so the
  // chain's length is the solution's time. A zero coefficient's term is a zero (of either sign)
  // while the unknowns before are finite, and taking a zero from a sum that is not -0 leaves it as
  // it is; a sum started from a nonzero X(i) is never -0 (an exact cancellation gives +0). Rows of
  // such sums in every lane leave their zero terms out, found beforehand apart from the chains;
  // the others take every term.
  std::vector<i32> nonzero(static_cast<std::size_t>(std::max(m, 1)));
  for (i32 i = n - 1; i >= 1; --i) {
    const double* a = a0 + mposa[i];
    const i32 len = len_of(i);
    long double sum[R];
    bool skip = true;
    for (int r = 0; r < R; ++r) {
      const double v = x[r][i - 1];
      sum[r] = v;
      skip = skip && finite[r] && std::isfinite(v) && v != 0.0;
    }
    if (skip) {
      i32 count = 0;
      for (i32 k = 1; k < len; ++k) {
        nonzero[count] = k;
        count += a[k] != 0.0;
      }
      for (i32 t = 0; t < count; ++t) {
        const i32 k = nonzero[t];
        for (int r = 0; r < R; ++r) sum[r] -= static_cast<long double>(x[r][i - 1 + k]) * a[k];
      }
    } else {
      for (i32 k = 1; k < len; ++k)
        for (int r = 0; r < R; ++r) sum[r] -= static_cast<long double>(x[r][i - 1 + k]) * a[k];
    }
    for (int r = 0; r < R; ++r) {
      store_double(&x[r][i - 1], sum[r] / a[0]);
      finite[r] = finite[r] && std::isfinite(x[r][i - 1]);
    }
  }
}

}  // namespace

void BandMatrix::solve(std::vector<double>& x) const {
  double* const lanes[1] = {x.data()};
  solve_lanes<1>(a_.data(), mposa_.data(), n_, m_, lanes);
}

void BandMatrix::solve(std::span<std::vector<double>* const> xs) const {
  if (xs.size() > static_cast<std::size_t>(kLanes)) throw std::logic_error("band matrix: too many right-hand sides");
  double* lanes[kLanes];
  for (std::size_t r = 0; r < xs.size(); ++r) lanes[r] = xs[r]->data();
  switch (xs.size()) {
    case 1: return solve_lanes<1>(a_.data(), mposa_.data(), n_, m_, lanes);
    case 2: return solve_lanes<2>(a_.data(), mposa_.data(), n_, m_, lanes);
    case 3: return solve_lanes<3>(a_.data(), mposa_.data(), n_, m_, lanes);
    default: return;
  }
}

namespace {

// The residual's sums of rows j0 .. j0 + R - 1 side by side (x, b and res of row j at j - 1): R chains
// that do not wait on each other, each adding its row's terms in the order `residual` gives. The
// band is at least R wide, so each row takes every column of the rows' own block.
template <int R>
[[gnu::always_inline]] inline void residual_rows(const double* a, const i32* mposa, i32 n, i32 m, i32 j0,
                                                 const double* x, const double* b, double* res) {
  long double s[R];
  for (int r = 0; r < R; ++r) s[r] = 0.0L;
  // Columns left of the rows: coefficient (c, j0 + r) lies in stored row c, and row j0 + r takes
  // it while j0 + r - c < m; from column j0 + R - m on every row does.
  i32 c = std::max(1, j0 - m + 1);
  for (; c < j0 + R - m; ++c) {
    const double* p = a + mposa[c] + (j0 - c);
    const long double xc = x[c - 1];
    for (int r = 0; r < R; ++r)
      if (j0 + r - c < m) s[r] += static_cast<long double>(p[r]) * xc;
  }
  for (; c < j0; ++c) {
    const double* p = a + mposa[c] + (j0 - c);
    const long double xc = x[c - 1];
    for (int r = 0; r < R; ++r) s[r] += static_cast<long double>(p[r]) * xc;
  }
  // The rows' own columns.
  for (int cc = 0; cc < R; ++cc) {
    const i32 col = j0 + cc;
    for (int r = 0; r < R; ++r) {
      const i32 j = j0 + r;
      if (cc < r)
        s[r] += static_cast<long double>(a[mposa[col] + (j - col)]) * static_cast<long double>(x[col - 1]);
      else if (cc == r)
        s[r] = s[r] + (static_cast<long double>(a[mposa[j]]) * x[j - 1] - b[j - 1]);
      else
        s[r] += static_cast<long double>(a[mposa[j] + (col - j)]) * x[col - 1];
    }
  }
  // Columns right of the rows: coefficient (j0 + r, c) at q[r][c - j0] in stored row j0 + r,
  // taken while c - (j0 + r) < m and c <= n; up to column j0 + m - 1 by every row.
  const double* q[R];
  for (int r = 0; r < R; ++r) q[r] = a + mposa[j0 + r] - r;
  const i32 every = std::min(n, j0 + m - 1), last = std::min(n, j0 + R - 1 + m - 1);
  for (c = j0 + R; c <= every; ++c)
    for (int r = 0; r < R; ++r) s[r] += static_cast<long double>(q[r][c - j0]) * x[c - 1];
  for (; c <= last; ++c)
    for (int r = 0; r < R; ++r)
      if (c - (j0 + r) < m) s[r] += static_cast<long double>(q[r][c - j0]) * x[c - 1];
  for (int r = 0; r < R; ++r) res[j0 + r - 1] = static_cast<double>(s[r]);
}

}  // namespace

void residual(std::span<const double> rows, const BandMatrix& layout, const std::vector<double>& b,
              const std::vector<double>& x, std::vector<double>& res) {
  const i32 n = layout.order(), m = layout.bandwidth();
  res.resize(static_cast<std::size_t>(n));
  if (n == 0) return;
  const double* a = rows.data();
  const i32* mposa = layout.mposa().data();
  constexpr int kRows = 4;  // four chains hide the additions' latency; x87 holds them and two terms
  i32 j0 = 1;
  if (m >= kRows)
    for (; j0 + kRows - 1 <= n; j0 += kRows) residual_rows<kRows>(a, mposa, n, m, j0, x.data(), b.data(), res.data());
  for (; j0 <= n; ++j0) residual_rows<1>(a, mposa, n, m, j0, x.data(), b.data(), res.data());
}

void refine(std::span<const double> rows, const BandMatrix& fac, std::span<RefineLane> lanes, double tol, int max_cycles) {
  const std::size_t n = static_cast<std::size_t>(fac.order());
  for (RefineLane& l : lanes) {
    l.result = RefineResult{};
    l.result.row_ok.assign(n, 1);
    l.res->assign(n, 0.0);
  }
  std::vector<double>* active[BandMatrix::kLanes];
  for (int cycle = 1; cycle <= max_cycles; ++cycle) {
    std::size_t count = 0;
    for (RefineLane& l : lanes)
      if (cycle == 1 || !l.result.converged) {
        residual(rows, fac, *l.b, *l.x, *l.res);
        active[count++] = l.res;
      }
    if (count == 0) break;
    fac.solve(std::span<std::vector<double>* const>(active, count));
    for (RefineLane& l : lanes) {
      RefineResult& r = l.result;
      if (cycle > 1 && r.converged) continue;
      std::vector<double>& x = *l.x;
      const std::vector<double>& res = *l.res;
      r.cycles = cycle;
      r.converged = true;
      for (std::size_t i = 0; i < n; ++i) {
        x[i] -= res[i];
        const bool bad = std::fabs(res[i]) >= tol && 10000.0 * std::fabs(res[i]) > std::fabs(x[i]);
        r.row_ok[i] = bad ? 0 : 1;
        if (bad) r.converged = false;
      }
    }
  }
}

RefineResult refine(std::span<const double> rows, const BandMatrix& fac, const std::vector<double>& b,
                    std::vector<double>& x, std::vector<double>& res, double tol, int max_cycles) {
  RefineLane lane{&b, &x, &res, {}};
  refine(rows, fac, std::span<RefineLane>(&lane, 1), tol, max_cycles);
  return lane.result;
}

}  // namespace statics::solve
