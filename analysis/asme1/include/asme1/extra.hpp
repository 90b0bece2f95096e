// Class 1 extra data: the readers of the extra data file (.PPI) that phase 1 and the
// stress-index pass of the ASME III Class 1 check call in the file's order, with the defaults of
// a file that carries no extra data.
//
// The file is read strictly in sequence: RDXTR0, RDXTR1, then per branch in the statics branch
// order RDXTRB, RDXTRP per pipe piece, RDXTRC. A record shorter than its items, or a file that
// ends early, raises ExtraDataError naming the file and the record; nothing is read past a record.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/fixed_text.hpp"
#include "statics/binmodel.hpp"
#include "statics/sv1layout.hpp"

namespace CLS2A {

using i32 = std::int32_t;
using Label = rt::FixedText<8>;

// The extra data file cannot be read as the checks need it.
class ExtraDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A user stress index: its number and B1, C1, K1, B2, C2, K2, C3, C3', K3.
struct USERSI_T {
  i32 idx = 0;
  std::array<float, 9> x{};
  template <class F> void fields(F& f) { f(idx); f(x); }
};

// Extra record of a pipe piece: the stress-index codes of its ends and nine words whose meaning
// depends on the piece type (straight, bend, reducer views below).
struct PIPE_EXTRA_T {
  std::array<i32, 2> idx{};
  std::array<i32, 9> i{};
  template <class F> void fields(F& f) { f(idx); f(i); }

  float real(int k) const;       // word k (1..9) of `i` as a real
  void set_real(int k, float v);
  // Straight: mismatch, out-of-roundness, weld dimension (-99.0 not given), its unit.
  float mism(int e) const { return real(e); }
  float oval() const { return real(3); }
  float cx(int e) const { return real(3 + e); }
  i32 unit(int e) const { return i[static_cast<std::size_t>(4 + e)]; }
  // Reducer: knuckle radii, cylinder lengths, cone angle (degrees), unit of r and l.
  float r(int e) const { return real(e); }
  float l(int e) const { return real(2 + e); }
  float alpha() const { return real(5); }
  i32 runit() const { return i[5]; }
};

// Material and unit data of a branch (members of DC0002_T).
struct BranchData {
  i32 imat = 3, note1 = 1;
  float sy = 0, suts = 0, sm = -99999.0f, ecold = -99999.0f;
  std::array<i32, 15> nunits{};  // nunits(1..15) = nunits[0..14]
};

// What the checks compare the file against, from the results file.
struct Job {
  i32 nbran = 0, iscm = 0, nrhv = 0, iuno = 2;
  i32 nasm3c = 0;                                // Class 1 combination records of the statics
  std::vector<std::array<Label, 2>> labels;      // jnt1, jnt2 of each branch descriptor
  std::vector<i32> branch_numbers;               // ibr of each descriptor
};

// The current pipe piece as the defaults see it (members of PIPE_ELEMENT_T and BRANCH_RECORD_T).
struct Piece {
  i32 is = 0, inp = 1, numpp = 1;
  i32 ippty = 1;                       // 1 straight, 2 bend, 3/4 special or rigid, 5 reducer, 6 mitre
  std::array<i32, 2> k{1, 1};          // end markers
  i32 prev_ippty = 0, next_ippty = 0;  // neighbouring pieces of the branch (0 none)
  std::array<i32, 2> itno{};           // tees at the branch ends
};

// The reader of one run: the state word igo and the run options taken from the file.
class ExtraData {
 public:
  // Records come from `src`; `file` names the file in messages; listing lines go to `listing`.
  ExtraData(binmodel::RecordSource& src, std::string file, std::function<void(const std::string&)> listing,
            bool after_1983);

  // File head: returns NUSER; sets igo (2 data present, -1 another system), nextr, ichck, idump
  // and fmu.
  i32 RDXTR0(const Job& job);
  // The extra load cases (22 words each) and the user stress indices.
  void RDXTR1(i32 nuser, i32 nextr, std::vector<USERSI_T>& users, std::vector<std::array<i32, 22>>& idcas);
  // Branch n (1-based position in the statics branch order) of `job`.
  void RDXTRB(const Job& job, i32 n, BranchData& d);
  // The current piece's record; `record` holds the record of the piece before on entry (zeros
  // for the first piece of the walk).
  void RDXTRP(const Piece& el, PIPE_EXTRA_T& record);
  // Per load case: alpha dT1, alpha dT2, SD1, SD2, SYTHM (nrhv values each); unit codes 9..14.
  void RDXTRC(i32 nrhv, std::vector<float>& adt1, std::vector<float>& adt2, std::vector<float>& sd1,
              std::vector<float>& sd2, std::vector<float>& sythm, std::array<i32, 15>& nunits);
  // The default extra record of a piece.
  void PIPDEF(const Piece& el, PIPE_EXTRA_T& record);

  i32 igo = 0, nextr = 0, ichck = 1, idump = 1;
  float fmu = 0;
  // The Class 2/3 check's variant: its mismatch messages, no message at a piece-type mismatch,
  // and its defaults (a tee end 17, no weld dimension preset, no listing warning).
  bool class2 = false;
  i32 line = 0;  // listing lines written (one per warning or message line)

 private:
  template <class R>
  void read(R& rec, const std::string& what);
  std::vector<char> next(const std::string& what);
  void out(const std::string& s);
  binmodel::RecordSource& src_;
  std::string file_;
  std::function<void(const std::string&)> listing_;
  bool after_1983_;
  i32 iuno_ = 2;
};

// Writes the extra load cases into the job's ASME III combination block of the results file
// (paged file `va`, laid out by `L`): the old extra cases are replaced, the summary record and the
// Class 2/3 records move behind the new ones, and the free-address word follows them. Returns the
// ranging flag (on when two Class 2/3 records hold a thermal case; never with `ranging` false, the
// 1980 edition). A block address of 0 or a block that runs past the file raises ExtraDataError.
bool SHUFFL(const sv1::Layout& L, i32 iscm, i32 nasm3c, i32 nclas2, const std::vector<std::array<i32, 22>>& idcas,
            bool ranging, int va, const std::string& file);

// Words of the results file that hold data: the saved pages, or up to the free address when the
// statics left the last words of its combination block unwritten (they read as zeros) beyond the
// last saved page.
long long RESULTS_WORDS(const sv1::Layout& L, int va);

// Default unit codes of a job with no extra data, by its unit code iuno (1, 2, 3).
std::array<i32, 15> default_units(i32 iuno);

}  // namespace CLS2A
