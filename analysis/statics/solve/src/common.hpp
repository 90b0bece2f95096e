// Helpers shared by the solution, constraint-update and results phases: listing fields, paged
// file words, the .SV3 solution records and the piece-by-piece branch walk.
#pragma once
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "rt/format.hpp"
#include "statics/solve/solve.hpp"
#include "talv/virtual_arrays.hpp"

namespace statics::solve::detail {

// ---- listing fields --------------------------------------------------------------------------
inline std::string I(long long v, int w) { return rt::edit_i(v, w); }
inline std::string F(double v, int w, int d) { return rt::edit_f(v, w, d); }
inline std::string E(double v, int w, int d) { return rt::edit_e(v, w, d); }
inline std::string A(std::string_view s, int w) { return rt::edit_a(s, w); }
inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }
// Places s at 1-based column c of line (blank-padded).
inline void at(std::string& line, int c, std::string_view s) {
  const std::size_t p = static_cast<std::size_t>(c - 1);
  if (line.size() < p + s.size()) line.resize(p + s.size(), ' ');
  line.replace(p, s.size(), s);
}
inline std::string col(int c, std::string_view s) {
  std::string l;
  at(l, c, s);
  return l;
}
// A table's spaced title at column c over a row of `stars` asterisks, then three blank lines.
inline void table_title(Statics& S, int c, std::string_view title, int stars) {
  S.line(col(c, title));
  S.line(col(c, std::string(static_cast<std::size_t>(stars), '*')));
  for (int i = 0; i < 3; ++i) S.line("");
}
// Moment conversion of the listings: 12 for inch units, 1000 otherwise.
inline double moment_factor(i32 iuno) { return iuno == 1 ? 12.0 : 1000.0; }

// ---- paged files -----------------------------------------------------------------------------
inline i32 word(i32 adr, int fil) {
  i32 v = 0;
  VIRTUAL_ARRAYS::GETVA(adr, &v, 1, fil);
  return v;
}
// Status word of load vector L in results-file group 7.
inline i32 status_word(const Statics& S, i32 L) { return word(S.D.ADRES.lay.status_word(L), kVaSv1); }
inline void set_status_word(const Statics& S, i32 L, i32 v) { VIRTUAL_ARRAYS::PUTVA(S.D.ADRES.lay.status_word(L), &v, 1, kVaSv1); }
inline float real(i32 adr, int fil) {
  float v = 0;
  VIRTUAL_ARRAYS::GETVA(adr, &v, 1, fil);
  return v;
}

// ---- .SV3 solution records -------------------------------------------------------------------
// One record per load vector and pass, after the branch load sums:
//   4 words        NPATH, D (words of the path lists), NORD, NBWID
//   NPATH          LSQ          (this and the following only when NPATH is not 0)
//   NPATH          IZT
//   NPATH          the length of each path's list
//   D              the path lists: signed branch positions (negative: run against the path)
//   2 NORD         X, NORD doubles
struct SolutionRecord {
  i32 NPATH = 0, D = 0, NORD = 0, NBWID = 0;
  std::vector<i32> LSQ, IZT, first, members;   // first: NPATH + 1 offsets into members
  std::vector<double> X;
};
// Writes the record of the current pass at ADRES3 and advances the address.
void write_record(Statics& S, SolveArrays& SA);
// Reads the record at ADRES3 and advances the address; checks its counts against the model.
SolutionRecord read_record(Statics& S, const SolveArrays& SA);
// Skips num records from ADRES3.
void skip_records(Statics& S, const SolveArrays& SA, i32 num);
// Adds the redundant forces of a record to FS for load vector L and sets FV of its constraints.
void add_redundants(Statics& S, LOAD_ARRAYS& LA, const SolutionRecord& R, i32 L);

// ---- branch walk -----------------------------------------------------------------------------
// The data of branch position p that the piece walk needs: its directory entry (BRANDS), the
// element base (ADRES.ofsold), the .SV2 positions (ADRES2) and its per-load-vector moduli.
struct BranchWalk {
  i32 p = 0, irev = 0, numpp = 0;
  std::vector<i32> nes;
  std::vector<float> ym;            // (NRHV)
  std::vector<float> swf;           // (2, NRHV): swf[2(L-1) + n - 1]
};
BranchWalk begin_branch(Statics& S, i32 p);
// The same into W, whose arrays are reused (a pass that walks every branch in turn).
void begin_branch(Statics& S, i32 p, BranchWalk& W);
// Fetches piece k (walking order) of the branch: EL with its end coordinates, DBL.d of load
// vector L, DBL.wpp and DBL.swpp.
void fetch_piece(Statics& S, const BranchWalk& W, i32 k, i32 L);
// The same for a pass that takes a piece's load vectors one after another: all that the piece
// needs of every load vector, read once. A piece in the set of .SV2 has a flexibility for each
// load vector, one after another; any other piece one for all of them.
struct PieceCases {
  std::vector<double> loads;  // 18 NRHV: each load vector's wpp (6), then swpp as DBL holds it
  std::vector<double> flex;   // 21 NRHV: the packed flexibilities of a piece in the set
  bool each = false;          // the piece is in the set
};
// EL with its end coordinates, the element load data and flexibilities of all load vectors, and
// DBL.d of the first (DBL.wpp and DBL.swpp are left as they are).
void fetch_piece_cases(Statics& S, const BranchWalk& W, i32 k, PieceCases& P);
// DBL.d of load vector L of the piece P holds, after that of load vector L - 1.
inline void take_flexibility(Statics& S, const PieceCases& P, i32 L) {
  if (P.each && L > 1) unpack_flex(P.flex.data() + 21 * static_cast<std::size_t>(L - 1), S.D.DBL.d);
}
// Subtracts the piece's distributed loads of load vector L from the force f; swpp (2, 6), first
// index fastest, as DBL.swpp. Inline: called for every piece and load vector, with f in registers.
inline void subtract_distributed(const Statics& S, const BranchWalk& W, i32 L, const double* swpp, double f[6]) {
  if (S.I.IUFLAG == 0) return;
  const i32 last = S.I.I2 < 2 ? S.I.I2 : 2;
  for (i32 j = S.I.I1 > 1 ? S.I.I1 : 1; j <= last; ++j) {
    const double s = W.swf[static_cast<std::size_t>(2 * (L - 1) + j - 1)];
    const double* sw = swpp + (j - 1);  // swpp(j, t + 1) at sw[2 t]
    for (int t = 0; t < 6; ++t) f[t] -= s * sw[2 * t];
  }
}
// d = ym D f + wpp added to u.
void add_piece_displacement(const Statics& S, float ym, const double* wpp, const double f[6], double u[6]);

// The 7-word lookup record of branch position p on the .SV2.
std::array<i32, 7> lookup_record(i32 p);

}  // namespace statics::solve::detail
