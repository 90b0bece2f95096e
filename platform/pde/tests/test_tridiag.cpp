#include "pde/tridiag.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TridiagCase {
  const char* name;
  std::vector<double> dl, d, du, x;  // matrix and the solution to recover
};

// A x for the tridiagonal matrix, written out directly.
std::vector<double> multiply(const TridiagCase& c) {
  const int n = static_cast<int>(c.d.size());
  std::vector<double> b(n, 0.0);
  for (int i = 0; i < n; ++i) {
    b[i] = c.d[i] * c.x[i];
    if (i > 0) b[i] += c.dl[i - 1] * c.x[i - 1];
    if (i < n - 1) b[i] += c.du[i] * c.x[i + 1];
  }
  return b;
}

class TridiagSolve : public testing::TestWithParam<TridiagCase> {};

TEST_P(TridiagSolve, RecoversSolution) {
  TridiagCase c = GetParam();
  const int n = static_cast<int>(c.d.size());
  std::vector<double> b = multiply(c);
  std::vector<double> dl = c.dl, d = c.d, du = c.du, du2(n, 0.0), piv(n, 0.0);
  ASSERT_TRUE(pde::tridiag_factor(n, dl.data(), d.data(), du.data(), du2.data(), piv.data()));
  pde::tridiag_solve(n, dl.data(), d.data(), du.data(), du2.data(), piv.data(), b.data());
  for (int i = 0; i < n; ++i) EXPECT_NEAR(b[i], c.x[i], 1e-12) << c.name << " i=" << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TridiagSolve,
    testing::Values(
        TridiagCase{"diffusion", {-1, -1, -1, -1}, {3, 3, 3, 3, 3}, {-1, -1, -1, -1}, {1, 2, 3, 4, 5}},
        // Zero leading pivot and a zero in the middle: only row interchanges get through.
        TridiagCase{"needs pivoting", {2, 1, 4, 1}, {0, 1, 0, 2, 1}, {1, 3, 1, 5}, {1, -2, 3, 0.5, -1}},
        TridiagCase{"two rows swapped", {5}, {0, 1}, {2}, {3, -4}},
        TridiagCase{"one value", {}, {4}, {}, {2.5}}));

TEST(TridiagFactor, SingularMatrixIsReported) {
  // Rows 1 and 2 equal.
  std::vector<double> dl{1, 0}, d{1, 2, 1}, du{2, 0}, du2(3), piv(3);
  EXPECT_FALSE(pde::tridiag_factor(3, dl.data(), d.data(), du.data(), du2.data(), piv.data()));
}

}  // namespace
