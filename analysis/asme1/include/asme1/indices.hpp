// Class 1 stress indices: the walk over every point of every pipe piece, the index rules, and the
// paged stress-index work file (.PC1) that keeps them with the branch's material and per-load-case
// thermal data; the out-of-roundness factors and their warnings.
//
// .PC1 (paged file 3), with B = 102 + 5 nrhv: branch area n at (n - 1) B + 1 (DC0002_T, then
// ADT1, ADT2, SD1, SD2, SYTHM); from B nbran + 1 the point records of 25 + nrhv words in walk
// order: STRESS_INDEX_T, nrhv F1 values, the piece's PIPE_EXTRA_T.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "asme1/extra.hpp"
#include "asme1/readers.hpp"

namespace CLS2A {

using i32 = std::int32_t;

struct STRESS_INDEX_T {
  i32 idxp = 0, idxq = 0;
  float b1 = 0, c1 = 0, k1 = 0;
  std::array<float, 2> b2{}, c2{}, k2{};
  float c3 = 0, c3p = 0, k3 = 0;
};
static_assert(sizeof(STRESS_INDEX_T) == 14 * 4);

inline constexpr i32 kMaxPcPieces = 40;  // pieces of a branch the .PC1 tables hold

struct DC0001_T {
  i32 iadbc = 0, iadpc = 0, nptcs = 0;
};

// Material and design data of a branch and the .PC1 addresses of its pieces (102 words).
struct DC0002_T {
  i32 imat = 0, note1 = 0;
  float ecold = 0, sm = 0, sy = 0, suts = 0, pmax = 0;
  std::array<i32, 15> nunits{};
  std::array<std::array<i32, 2>, kMaxPcPieces> lookpc{};  // lookpc(j, n) = lookpc[n - 1][j - 1]
};
static_assert(sizeof(DC0002_T) == 102 * 4);

inline STRESS_INDEX_T STRIDX;
inline DC0001_T DC0001;
inline DC0002_T DC0002;
// The 1980-edition program's rules (set by the phase 1 driver).
inline bool Y1980 = false;

// Words of one point record and of one branch area.
i32 POINT_WORDS();
i32 BRANCH_AREA_WORDS();

// Bounded access to the .PC1: a range outside the words written so far raises RunError.
void PC1_GET(long long adr, void* to, long long n, const char* what);
void PC1_PUT(long long adr, const void* from, long long n);

// The per-load-case arrays of a branch and the user stress indices.
struct CaseArrays {
  std::vector<float> adt1, adt2, sd1, sd2, sythm, f1ab;
};

// The walk: every branch and piece, reading the extra data file through `x` in its order.
void STRSSI(ExtraData& x, const Job& job, std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD, CaseArrays& A,
            const std::vector<USERSI_T>& USRSI);
// The point records of the current straight-type piece and of the current bend.
void STRTI(PIPE_EXTRA_T& RECORD, const std::vector<USERSI_T>& USRSI, std::vector<float>& F1AB);
void BENDI(PIPE_EXTRA_T& RECORD, const std::vector<USERSI_T>& USRSI, std::vector<float>& F1AB);
// The index rules for end IEND of the current element.
void TANGTI(int IEND, PIPE_EXTRA_T& STRAIGHT, const std::vector<USERSI_T>& USRSI);
void TAPERI(int IEND, const PIPE_EXTRA_T& STRAIGHT);
void REDCRI(int IEND, const PIPE_EXTRA_T& REDUCER, const std::array<i32, 15>& NUNITS);
void BRCNI(int IEND, const PIPE_EXTRA_T& STRAIGHT, const std::vector<USERSI_T>& USRSI);
void USERI(int IEND, i32 IDX, const std::vector<USERSI_T>& USRSI);
void DUMMI();
// Appends one point record.
void WRITI(const PIPE_EXTRA_T& RECORD, const std::vector<float>& F1AB);
// Out-of-roundness factors of the current point (STRIDX read back) and their warnings.
void CALF1(std::vector<float>& F1AB, const PIPE_EXTRA_T& RECORD, float SY,
           const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD, float ECOLD, i32 NOTE1, i32 IMAT);
void F1CHK(const PIPE_EXTRA_T& RECORD, const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD, i32 NOTE1);
// Makes branch n's area of the .PC1 current: DC0001.iadbc and DC0002; with A the five arrays too.
void SETCBR(i32 n, CaseArrays* A = nullptr);
// Whether end IEND of the current straight is a tee end of the branch.
bool TEE_END(int IEND);

// The bend checks: bends joined to bends of the same size through one short straight.
void BENDBT();
void BENDCK(i32 IN);
struct RunPiece {
  i32 flags = 0;
  float od = 0, th = 0, fl = 0;
  std::array<i32, 2> lk{};
};
// The pieces of the branch that meets branch IBN at label JNTN.
void BMATCH(i32 IBN, const sv1::Label& JNTN, std::vector<RunPiece>& list);
// The bend pairs of a run (NI pieces of the neighbour at the start, then the NOWN own pieces,
// then the neighbour's at the end): sets bits 3 and 4 in the run and returns the point records of
// the own bends to adjust (piece number, point 1 or 3, table B, the straight's record at the
// joint). C2W ends as the weld factor worked out last.
struct BendAdjustment {
  std::size_t own_piece = 0;
  int point = 1;
  bool w = false;
  i32 straight_adr = 0;
};
std::vector<BendAdjustment> BEND_PAIRS(std::vector<RunPiece>& run, std::size_t NI, std::size_t NOWN, bool inch,
                                       float& C2W);
// Weld factors of table A (with C2W) or B applied to a bend's point record at `adr`.
void ADJUST_BEND_RECORD(long long adr, bool W, float C2W, long long straight_adr);

}  // namespace CLS2A
