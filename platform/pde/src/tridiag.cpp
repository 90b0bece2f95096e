#include "pde/tridiag.hpp"

#include <cmath>

namespace pde {

bool tridiag_factor(int n, double* dl, double* d, double* du, double* du2, double* piv) {
  for (int i = 0; i + 2 < n; ++i) du2[i] = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    if (std::fabs(d[i]) >= std::fabs(dl[i])) {
      // Keep row i as the pivot row.
      piv[i] = 0.0;
      if (d[i] != 0.0) {
        const double fact = dl[i] / d[i];
        dl[i] = fact;
        d[i + 1] -= fact * du[i];
      }
    } else {
      // Interchange rows i and i+1; row i+1 brings a fill-in on the second super-diagonal.
      piv[i] = 1.0;
      const double fact = d[i] / dl[i];
      d[i] = dl[i];
      dl[i] = fact;
      const double temp = du[i];
      du[i] = d[i + 1];
      d[i + 1] = temp - fact * d[i + 1];
      if (i + 2 < n) {
        du2[i] = du[i + 1];
        du[i + 1] = -fact * du[i + 1];
      }
    }
  }
  for (int i = 0; i < n; ++i)
    if (d[i] == 0.0 || !std::isfinite(d[i])) return false;
  return true;
}

void tridiag_solve(int n, const double* dl, const double* d, const double* du, const double* du2,
                   const double* piv, double* rhs) {
  // L y = P b.
  for (int i = 0; i + 1 < n; ++i) {
    if (piv[i] == 0.0) {
      rhs[i + 1] -= dl[i] * rhs[i];
    } else {
      const double temp = rhs[i];
      rhs[i] = rhs[i + 1];
      rhs[i + 1] = temp - dl[i] * rhs[i];
    }
  }
  // U x = y.
  rhs[n - 1] /= d[n - 1];
  if (n > 1) rhs[n - 2] = (rhs[n - 2] - du[n - 2] * rhs[n - 1]) / d[n - 2];
  for (int i = n - 3; i >= 0; --i)
    rhs[i] = (rhs[i] - du[i] * rhs[i + 1] - du2[i] * rhs[i + 2]) / d[i];
}

}  // namespace pde
