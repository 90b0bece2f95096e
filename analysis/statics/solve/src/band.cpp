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

void BandMatrix::factor() {
  // A pivot that has lost all but this share of the row's own diagonal is taken as zero.
  constexpr double kPivotFloor = 2 * std::numeric_limits<double>::epsilon();
  std::vector<double> diag(static_cast<std::size_t>(n_) + 1);
  for (i32 i = 1; i <= n_; ++i) diag[static_cast<std::size_t>(i)] = at(i, i);
  for (i32 i = 1; i <= n_; ++i) {
    const double d = at(i, i);
    if (!std::isfinite(d) || !(d > 0.0) || d <= kPivotFloor * diag[static_cast<std::size_t>(i)])
      throw SingularSystem(i, "row " + std::to_string(i));
    const i32 s = row_length(i) - 1;
    for (i32 e = 1; e <= s; ++e) {
      const double x = at(i, i + e);
      if (x == 0.0) continue;
      const double f = -x / d;
      for (i32 p = 1; p <= e; ++p) at(i + p, i + e) += at(i, i + p) * f;
    }
  }
}

void BandMatrix::solve(std::vector<double>& x) const {
  const i32 n = n_;
  if (n == 0) return;
  auto X = [&](i32 i) -> double& { return x[static_cast<std::size_t>(i - 1)]; };
  for (i32 i = 1; i <= n - 1; ++i) {
    const double f = X(i) / at(i, i);
    const i32 len = row_length(i);
    for (i32 k = 2; k <= len; ++k) X(i + k - 1) -= f * at(i, i + k - 1);
  }
  X(n) = X(n) / at(n, n);
  for (i32 i = n - 1; i >= 1; --i) {
    long double sum = X(i);
    const i32 len = row_length(i);
    for (i32 k = 2; k <= len; ++k) sum -= static_cast<long double>(X(i + k - 1)) * at(i, i + k - 1);
    X(i) = static_cast<double>(sum / at(i, i));
  }
}

RefineResult refine(const std::function<std::span<const double>(i32)>& rows, const BandMatrix& fac,
                    const std::vector<double>& b, std::vector<double>& x, std::vector<double>& res, double tol,
                    int max_cycles) {
  const i32 n = fac.order();
  RefineResult r;
  r.row_ok.assign(static_cast<std::size_t>(n), 1);
  res.assign(static_cast<std::size_t>(n), 0.0);
  std::vector<long double> acc(static_cast<std::size_t>(n));
  for (int cycle = 1; cycle <= max_cycles; ++cycle) {
    std::fill(acc.begin(), acc.end(), 0.0L);
    for (i32 u = 1; u <= n; ++u) {
      const auto a = rows(u);
      const std::size_t iu = static_cast<std::size_t>(u - 1);
      // Row u's own sum is kept in a register through the row (the other rows' sums lie past it).
      long double own = acc[iu] + (static_cast<long double>(a[0]) * x[iu] - b[iu]);
      const double xu = x[iu];
      for (std::size_t k = 1; k < a.size(); ++k) {
        own += static_cast<long double>(a[k]) * x[iu + k];
        acc[iu + k] += static_cast<long double>(a[k]) * xu;
      }
      acc[iu] = own;
    }
    for (i32 i = 0; i < n; ++i) res[static_cast<std::size_t>(i)] = static_cast<double>(acc[static_cast<std::size_t>(i)]);
    fac.solve(res);
    r.cycles = cycle;
    r.converged = true;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      x[i] -= res[i];
      const bool bad = std::fabs(res[i]) >= tol && 10000.0 * std::fabs(res[i]) > std::fabs(x[i]);
      r.row_ok[i] = bad ? 0 : 1;
      if (bad) r.converged = false;
    }
    if (r.converged) break;
  }
  return r;
}

}  // namespace statics::solve
