// Tridiagonal LU factorisation with partial pivoting, and the solve with its factors.
#pragma once

namespace pde {

// Factors the n x n matrix with sub-diagonal dl[0..n-2], diagonal d[0..n-1] and
// super-diagonal du[0..n-2] in place: dl receives the multipliers, d and du the first two
// diagonals of U, du2[0..n-3] its second super-diagonal (fill-in from row interchanges),
// piv[0..n-2] 1 where rows i and i+1 were interchanged, else 0.
// Returns false when a pivot is zero or not finite (singular matrix).
bool tridiag_factor(int n, double* dl, double* d, double* du, double* du2, double* piv);

// Solves A x = rhs with the factors of tridiag_factor; rhs is overwritten by x.
void tridiag_solve(int n, const double* dl, const double* d, const double* du, const double* du2,
                   const double* piv, double* rhs);

}  // namespace pde
