// The code-check results section: its placement in the results file, and the routines that
// write and read its parts.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "codecheck/frame.hpp"
#include "talv/common.hpp"

namespace STRESS_PROCS {

using namespace STRESS_DATA;
using VIRTUAL_ARRAYS::GETVA;
using VIRTUAL_ARRAYS::PUTVA;

namespace {

i32 geti(int adr) {
  i32 v = 0;
  GETVA(adr, &v, 1, kSv1File);
  return v;
}
void puti(int adr, i32 v) { PUTVA(adr, &v, 1, kSv1File); }

// The writes of one piece record gathered between BEGIN_PIECE_RECORD and END_PIECE_RECORD, in
// the held words (below) after those already held.
struct PieceRecord {
  bool on = false;
  bool written = false;  // some of its parts were written before END_PIECE_RECORD
  i32 base = 0;
  i32* words = nullptr;  // lngst words from base
  struct Part {
    i32 off, n;
  };
  std::vector<Part> parts;  // in the order written
  std::vector<Part> sorted;  // the same by offset
};
PieceRecord g_piece;

// Whole piece records that follow each other, held from their END_PIECE_RECORD and written in
// one transfer: the pages they cover whole are then not read from the file first. Records whose
// writes leave words of them unwritten (a bend's) are written at once, after what is held.
struct HeldRecords {
  i32 start = 0;           // first word held
  std::size_t n = 0;       // words held
  std::vector<i32> words;  // room for kHeldWords and a record
};
HeldRecords g_held;
// Up to 32 pages: a quarter of the page cache, so that the pages the element loop reads stay.
constexpr std::size_t kHeldWords = 32 * VIRTUAL_ARRAYS::PAGESIZE;

void write_held() {
  HeldRecords& h = g_held;
  if (h.n == 0) return;
  const std::size_t n = h.n;
  h.n = 0;
  PUTVA(h.start, h.words.data(), static_cast<int>(n), kSv1File);
}

// The held records written first when words ADR .. ADR+N-1 reach into them.
inline void write_held_under(long long ADR, long long N) {
  const HeldRecords& h = g_held;
  if (h.n != 0 && ADR < h.start + static_cast<long long>(h.n) && ADR + N > h.start) write_held();
}

// The parts gathered, by offset, in r.sorted.
void sort_parts(PieceRecord& r) {
  r.sorted = r.parts;
  std::sort(r.sorted.begin(), r.sorted.end(), [](const auto& a, const auto& b) { return a.off < b.off; });
}

// Writes the parts gathered so far and forgets them. Parts that do not overlap go out in runs of
// adjacent words; parts that overlap are written one by one in their order, the later over the
// earlier.
void write_parts(PieceRecord& r, bool sorted_already = false) {
  if (!sorted_already) sort_parts(r);
  const std::vector<PieceRecord::Part>& sorted = r.sorted;
  bool overlap = false;
  for (std::size_t i = 1; i < sorted.size() && !overlap; ++i) overlap = sorted[i].off < sorted[i - 1].off + sorted[i - 1].n;
  if (overlap) {
    for (const auto& p : r.parts) PUTVA(r.base + p.off, r.words + p.off, p.n, kSv1File);
  } else {
    for (std::size_t i = 0; i < sorted.size();) {
      const i32 from = sorted[i].off;
      i32 to = from + sorted[i].n;
      std::size_t j = i + 1;
      while (j < sorted.size() && sorted[j].off == to) to += sorted[j++].n;
      PUTVA(r.base + from, r.words + from, to - from, kSv1File);
      i = j;
    }
  }
  r.parts.clear();
}

// True when the gathered parts, sorted, cover the record's lngst words once each. Pieces of a
// kind write the same parts in the same order: the last list that covered its record is kept, and
// a list equal to it covers too, without sorting.
bool covers_record(PieceRecord& r) {
  static std::vector<PieceRecord::Part> covering;
  static i32 covering_lngst = -1;
  const auto same = [](const PieceRecord::Part& a, const PieceRecord::Part& b) { return a.off == b.off && a.n == b.n; };
  if (covering_lngst == AD.sec.lngst && std::equal(r.parts.begin(), r.parts.end(), covering.begin(), covering.end(), same))
    return true;
  sort_parts(r);
  i32 to = 0;
  for (const auto& p : r.sorted) {
    if (p.off != to) return false;
    to += p.n;
  }
  if (to != AD.sec.lngst) return false;
  covering = r.parts;
  covering_lngst = AD.sec.lngst;
  return true;
}

// Everything gathered or held of the section written.
void write_gathered() {
  if (g_piece.on && !g_piece.parts.empty()) {
    write_held();
    write_parts(g_piece);
    g_piece.written = true;
  }
  write_held();
}

// N words at ADR of the results section, with what was gathered of the piece record written
// first.
void get_words(int ADR, void* A, int N) {
  write_gathered();
  GETVA(ADR, A, N, kSv1File);
}

// N words at ADR of the results section: gathered when they lie in the piece record being
// gathered, else written at once (after what was gathered, when they reach into the record).
void put_words(int ADR, const void* A, int N) {
  PieceRecord& r = g_piece;
  const long long off = static_cast<long long>(ADR) - r.base;
  const long long size = AD.sec.lngst;
  if (r.on && N > 0) {
    if (off >= 0 && off + N <= size) {
      COPY_BYTES(r.words + off, A, 4 * static_cast<std::size_t>(N));
      r.parts.push_back({static_cast<i32>(off), N});
      return;
    }
    if (off < size && off + N > 0) write_gathered();
  }
  write_held_under(ADR, N);
  PUTVA(ADR, A, N, kSv1File);
}

// Where N words at ADR go when they lie in the piece record being gathered, their part noted;
// null otherwise (they are then put with put_words).
i32* gathered_words(int ADR, int N) {
  PieceRecord& r = g_piece;
  const long long off = static_cast<long long>(ADR) - r.base;
  if (!r.on || N <= 0 || off < 0 || off + N > AD.sec.lngst) return nullptr;
  r.parts.push_back({static_cast<i32>(off), N});
  return r.words + off;
}

}  // namespace

BRANCH_RECORDS_T CHECK_BRANCHES() {
  BRANCH_RECORDS_T r;
  r.end = AD.st.first_branch;
  for (int b = 1; b <= OV.nbran; ++b) {
    std::array<i32, sv1::kBrandsWords> w{};
    GETVA(AD.st.brands(b), w.data(), sv1::kBrandsWords, kSv1File);
    sv1::BrandsT d;
    sv1::from_words(w.data(), w.size(), d, "branch directory");
    const i32 numpp = d.numpp, ibads = d.ibads;
    if (numpp < 0) FILE_FAULT("RESULTS FILE CORRUPT: NEGATIVE PIECE COUNT IN THE BRANCH DIRECTORY");
    CHECK_IN_FILE(ibads, AD.st.branch_record_words(numpp), "A BRANCH RECORD");
    std::array<i32, sv1::kBranchHeadWords> hw{};
    GETVA(ibads, hw.data(), sv1::kBranchHeadWords, kSv1File);
    sv1::BranchEtc head;
    sv1::from_words(hw.data(), hw.size(), head, "branch record");
    const auto outside = [](i32 t) { return t < -OV.ntees || t > OV.ntees; };
    if (outside(head.tee[0]) || outside(head.tee[1]))
      FILE_FAULT("RESULTS FILE CORRUPT: TEE NUMBER OF A BRANCH OUT OF RANGE");
    r.pieces += numpp;
    r.end = std::max(r.end, AD.st.branch_record_end(ibads, numpp));
  }
  return r;
}

bool YNRNG(int IADDR, int OFFSET, int NFILVA, int HOWMNY) {
  int positive = 0;
  std::vector<i32> w(static_cast<std::size_t>(HOWMNY));
  for (int k = 0; k < AD.sec.n; ++k) {
    GETVA(IADDR + OFFSET * k, w.data(), HOWMNY, NFILVA);
    for (i32 v : w)
      if (v > 0 && ++positive > 1) return true;
  }
  return false;
}

void ADCAL() {
  STD_ADCAL();
  CHECK_IN_FILE(AD.st.code_pair(OV.iscm), 2, "THE DESIGN-CODE DIRECTORY");
  AD.nof = geti(AD.st.combination_word(OV.iscm));
  AD.nolst = geti(AD.st.section_word(OV.iscm));
  OV.ncomb = 0;
  if (AD.nof != 0) {
    CHECK_IN_FILE(AD.nof, 1, "THE COMBINATION BLOCK");
    OV.ncomb = geti(AD.nof);
  }
  if (AD.nof == 0 || OV.ncomb == 0) {
    rt::FixedText<16> mod;
    PROG_INFO::GET_MODNAME(mod);
    OUT(" ERROR:-NO COMBINATIONS SPECIFIED FOR THE " + mod.str() + "CODE");
    STOP_RUN(1);
  }
  if (OV.ncomb < 0 || OV.ncomb > 100000) FILE_FAULT("RESULTS FILE CORRUPT: COMBINATION COUNT OUT OF RANGE");
  CHECK_IN_FILE(sv1::combination_record(AD.nof, 1), static_cast<long long>(sv1::kCombinationWords) * OV.ncomb,
                "THE COMBINATION BLOCK");

  AD.sec.n = OV.ncomb;
  bool range = true;
  if (CODE_TYPE() == talv::CodeType::B31_1 && DESIGN_CODES::BASEYR() == 1980) range = false;
  else {
    // The thermal and dynamic alternating cases of every combination.
    const int first = static_cast<int>(sv1::combination_record(AD.nof, 1));
    range = YNRNG(first + static_cast<int>(offsetof(COMBINATION_T, therm) / 4), sv1::kCombinationWords, kSv1File, 2);
  }
  PAR.range = range;

  const BRANCH_RECORDS_T records = CHECK_BRANCHES();
  codecheck::SectionLayout s = codecheck::section_layout(OV.ncomb, range, OV.nbran, 0);
  const long long total = s.total_words(OV.nbran, records.pieces);

  const long long block_end = sv1::combination_record(AD.nof, OV.ncomb + 1);
  const i32 start = PLACE_SECTION(AD.nolst, total, std::max(records.end, block_end));
  AD.sec = codecheck::section_layout(OV.ncomb, range, OV.nbran, start);
  AD.ipos = AD.sec.iadr3[1] + AD.sec.leng3[1];
}

i32 PLACE_SECTION(i32 stored, long long total, long long records_end) {
  // Over this check's own earlier section when the pair points to one that ends before the free
  // address, else at the free address, which then moves past the section so that later appends
  // to the file leave it intact.
  const i32 free_adr = geti(AD.st.free_word());
  const sv1::SectionPlace p = sv1::place_section(stored, free_adr, records_end, AD.file_words, total, true);
  if (!p.ok()) FILE_FAULT(p.message(std::string(TLLIB::JOBNAM.view().substr(0, TLLIB::NL)) + ".SV1"));
  AD.pair_word = AD.st.section_word(OV.iscm);
  AD.new_free = p.new_free;
  return p.start;
}

void COMMIT_SECTION() {
  write_gathered();
  puti(AD.pair_word, AD.sec.iadr3[0]);
  if (AD.new_free >= 0) puti(AD.st.free_word(), AD.new_free);
}

void STD_PUTBT(int ISP) {
  const int n = AD.sec.n;
  const int end = ISP == 3 ? 2 : 1;
  for (int k = 1; k <= n; ++k) {
    const MOMENT_T* const rec = &MREC(1, k);  // the combination's six moments lie together
    static_assert(sizeof(MOMENT_T) == 4 * sizeof(float) && sizeof(STRESS_T) == 8 * sizeof(float));
    REFUSE_NOT_FINITE_RESULTS(&rec->mt, 6 * 4, k);
    REFUSE_NOT_FINITE_RESULTS(&SREC(1, k).sa, 7 * 8, k);
    const int madr = AD.ipos + AD.sec.moment_slot(k, end, 1);
    // Each moment record as torsion, out-of-plane, in-plane and a zero word: straight into the
    // gathered record when it is there.
    const auto fill = [rec](i32* w) {
      for (std::size_t j = 0; j < 6; ++j) {
        w[4 * j] = std::bit_cast<i32>(rec[j].mt);
        w[4 * j + 1] = std::bit_cast<i32>(rec[j].mo);
        w[4 * j + 2] = std::bit_cast<i32>(rec[j].mi);
        w[4 * j + 3] = 0;
      }
    };
    if (i32* w = gathered_words(madr, 24)) {
      fill(w);
    } else {
      std::array<i32, 24> m;
      fill(m.data());
      put_words(madr, m.data(), 24);
    }
    put_words(AD.ipos + AD.sec.stress_slot(k, end, 1), &SREC(1, k), 56);
    if (ISP == 2) {
      put_words(AD.ipos + AD.sec.moment_slot(k, 2, 1), &ANGLE(k), 1);
      put_words(AD.ipos + AD.sec.stress_slot(k, 2, 1), &ANGLE(k), 1);
    }
  }
  PUT_SIFS(ISP, B31_DATA::BETAO, B31_DATA::BETAS);
}

void PUT_SIFS(int ISP, float SIF1, float SIF2) {
  std::array<i32, sv1::kSifSlotWords> w;
  sv1::to_words(sv1::SifSlot{EL.ipop, SIF1, SIF2}, w);
  put_words(AD.ipos + AD.sec.sif_slot(ISP == 3 ? 2 : 1), w.data(), sv1::kSifSlotWords);
}

void STD_RETR(int IT) {
  const int n = AD.sec.n;
  const bool bend = talv::is_bend(PIECE_KIND());
  for (int k = 1; k <= n; ++k) {
    std::array<float, 24> m{};
    get_words(AD.nolst + AD.sec.moment_slot(k, IT, 1), m.data(), 24);
    for (int j = 1; j <= 6; ++j)
      MREC(j, k) = {m[static_cast<std::size_t>(4 * (j - 1))], m[static_cast<std::size_t>(4 * (j - 1) + 1)],
                    m[static_cast<std::size_t>(4 * (j - 1) + 2)], m[static_cast<std::size_t>(4 * (j - 1) + 3)]};
    get_words(AD.nolst + AD.sec.stress_slot(k, IT, 1), &SREC(1, k), 56);
    if (bend) get_words(AD.nolst + AD.sec.stress_slot(k, 2, 1), &ANGLE(k), 1);
  }
  i32 ipop = 0;
  FETCH_SIFS(IT, ipop, B31_DATA::BETAO, B31_DATA::BETAS);
  EL.ipop = ipop;
}

void FETCH_SIFS(int IT, i32& IPOP, float& SIF1, float& SIF2) {
  std::array<i32, sv1::kSifSlotWords> w{};
  get_words(AD.nolst + AD.sec.sif_slot(IT), w.data(), sv1::kSifSlotWords);
  sv1::SifSlot s;
  sv1::from_words(w.data(), w.size(), s, "code-check section");
  IPOP = s.ipop;
  SIF1 = s.sif1;
  SIF2 = s.sif2;
}

void PUTRNG(int IPOS, int IEND) {
  for (std::size_t k = 1; k <= 3; ++k) {
    const RANGE_T& r = B31_DATA::SRNG[k];
    const std::array<float, 6> v = {r.sr, r.ratio, r.mi, r.mo, r.mt, r.angle};
    REFUSE_NOT_FINITE_RESULTS(v.data(), v.size(), static_cast<int>(k));
  }
  put_words(IPOS + AD.sec.range_slot(IEND), &B31_DATA::SRNG[1], 30);
}

void BEGIN_PIECE_RECORD() {
  PieceRecord& r = g_piece;
  HeldRecords& h = g_held;
  const auto lngst = static_cast<std::size_t>(std::max(AD.sec.lngst, 0));
  // The record joins the held ones when it follows them.
  if (h.n != 0 && (static_cast<long long>(h.start) + static_cast<long long>(h.n) != AD.ipos || h.n + lngst > kHeldWords))
    write_held();
  if (h.n == 0) h.start = AD.ipos;
  if (h.words.size() < std::max(kHeldWords, h.n + lngst)) h.words.resize(std::max(kHeldWords, h.n + lngst));
  r.on = true;
  r.written = false;
  r.base = AD.ipos;
  r.words = h.words.data() + h.n;
  r.parts.clear();
}

void PUT_PIECE_WORDS(int ADR, const void* A, int N) { put_words(ADR, A, N); }

void END_PIECE_RECORD() {
  PieceRecord& r = g_piece;
  if (!r.on) return;
  r.on = false;
  if (!r.written && covers_record(r)) {
    r.parts.clear();
    g_held.n += static_cast<std::size_t>(AD.sec.lngst);
    return;
  }
  write_held();
  write_parts(r, !r.written);
}

void WRITE_HELD_RECORDS() { write_gathered(); }

void GET_RESULTS(int ADR, void* A, int N) {
  write_held_under(ADR, N);
  GETVA(ADR, A, N, kSv1File);
}

void PUT_RESULTS(int ADR, const void* A, int N) {
  write_held_under(ADR, N);
  PUTVA(ADR, A, N, kSv1File);
}

void RETRNG(int IEND) { get_words(AD.nolst + AD.sec.range_slot(IEND), &B31_DATA::SRNG[1], 30); }
void PTBMX() { PUT_RESULTS(BRAN.iadst, BMAX.data(), AD.sec.branch_max_words()); }
void BRGDBS(int IADDR) { PUT_RESULTS(IADDR, BMAXR.data(), sv1::CodeCheckSection::kBranchRangeWords); }
void PTSMX() { PUT_RESULTS(AD.sec.iadr3[1], SMAX.data(), AD.sec.system_max_words()); }
void SRGDBS(int IADDR) { PUT_RESULTS(IADDR, SMAXR.data(), sv1::CodeCheckSection::kSystemRangeWords); }

}  // namespace STRESS_PROCS
