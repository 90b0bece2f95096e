// The symmetric banded system of the redundants: storage, elimination, triangular solution and
// iterative refinement.
//
// Row i keeps its coefficients from the diagonal rightwards, min(n - i + 1, m) of them, one row
// after another; MPOSA(i) is the 0-based position of row i's diagonal.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace statics::solve {

using i32 = std::int32_t;

// The system has a zero, negative or non-finite pivot: the pipework is not restrained in some
// direction (a mechanism) or two redundants act along the same rigid path.
class SingularSystem : public std::runtime_error {
 public:
  SingularSystem(i32 row, const std::string& msg) : std::runtime_error(msg), row_(row) {}
  i32 row() const { return row_; }

 private:
  i32 row_;
};

class BandMatrix {
 public:
  BandMatrix() = default;
  BandMatrix(i32 n, i32 m) { reset(n, m); }
  // Sets the order and bandwidth, computes MPOSA and clears the band.
  void reset(i32 n, i32 m);
  i32 order() const { return n_; }
  i32 bandwidth() const { return m_; }
  // Coefficients stored for row i.
  i32 row_length(i32 i) const { return std::min(n_ - i + 1, m_); }
  // Coefficient (i, j), j >= i, within the band.
  double& at(i32 i, i32 j) { return a_[static_cast<std::size_t>(mposa_[static_cast<std::size_t>(i)] + (j - i))]; }
  double at(i32 i, i32 j) const { return a_[static_cast<std::size_t>(mposa_[static_cast<std::size_t>(i)] + (j - i))]; }
  // Adds v at (i, j); j < i or a column outside the band throws std::logic_error. Inline, called
  // for every coefficient of the assembly; the message is made out of line.
  void add(i32 i, i32 j, double v) {
    if (i < 1 || i > n_ || j < i || j > n_ || j - i >= m_) [[unlikely]]
      outside_band(i, j);
    at(i, j) += v;
  }
  // Whether every coefficient (r0 + i, c0 + j) with 0 <= i, j < size and c0 + j >= r0 + i lies
  // within the band and every row r0 + i within the matrix, so that a block of them can be added
  // row by row (row_at) without add's check of each.
  bool holds_upper(i32 r0, i32 c0, i32 size) const {
    return r0 >= 1 && r0 + size - 1 <= n_ && c0 + size - 1 <= n_ && c0 + size - 1 - r0 < m_;
  }
  // Row i's coefficients from the diagonal: (i, j) at row_at(i)[j - i].
  double* row_at(i32 i) { return a_.data() + mposa_[static_cast<std::size_t>(i)]; }
  std::span<const double> row(i32 i) const;
  std::span<double> row(i32 i);
  const std::vector<i32>& mposa() const { return mposa_; }
  // The whole band, row after row (row i from mposa()[i]).
  const std::vector<double>& coefficients() const { return a_; }

  // Symmetric elimination in the band without pivoting; the factor replaces the band. Throws
  // SingularSystem when a pivot is not positive (relative to the row's own diagonal) or not
  // finite.
  void factor();
  // The same, the band as it was left in `keep` (its storage exchanged with the band's, so that
  // the band is not copied as a whole: each row is copied as the elimination reaches it).
  void factor(std::vector<double>& keep);
  // With the factor in place: x holds the right-hand side on entry and the solution on return.
  void solve(std::vector<double>& x) const;
  // The same for up to kLanes right-hand sides side by side, each with the operations of the
  // above in their order (the same bits): their chains of extended-precision sums overlap.
  static constexpr int kLanes = 3;
  void solve(std::span<std::vector<double>* const> xs) const;

 private:
  [[noreturn, gnu::noinline, gnu::cold]] static void outside_band(i32 i, i32 j);
  // The elimination, the band's rows taken from `from` (the layout's) when it is not null.
  void eliminate(const double* from);
  i32 n_ = 0, m_ = 0;
  std::vector<i32> mposa_;
  std::vector<double> a_;
};

// The residual A x - b of the assembled (unfactored) system `rows`, stored in the layout of
// `layout` (row u from layout.mposa()[u]), into res. Row j's sum is formed in extended precision
// from 0, its terms in increasing column, the diagonal's as a(j, j) x(j) - b(j), then rounded.
void residual(std::span<const double> rows, const BandMatrix& layout, const std::vector<double>& b,
              const std::vector<double>& x, std::vector<double>& res);

// Iterative refinement. `rows` is the assembled (unfactored) system in the layout of `fac`, its
// factor. Up to `max_cycles` cycles; returns the cycles run; `res` holds the last correction;
// `converged` tells whether every row met the test |res| < tol or 10000 |res| <= |x|.
struct RefineResult {
  int cycles = 0;
  bool converged = true;
  std::vector<char> row_ok;   // per row (0-based)
};
RefineResult refine(std::span<const double> rows, const BandMatrix& fac, const std::vector<double>& b,
                    std::vector<double>& x, std::vector<double>& res, double tol, int max_cycles = 8);
// The refinement of up to BandMatrix::kLanes systems of one matrix side by side: each lane's
// cycles as refine above gives them, the corrections of the lanes still refining solved together.
struct RefineLane {
  const std::vector<double>* b;
  std::vector<double>* x;
  std::vector<double>* res;
  RefineResult result;
};
void refine(std::span<const double> rows, const BandMatrix& fac, std::span<RefineLane> lanes, double tol,
            int max_cycles = 8);

}  // namespace statics::solve
