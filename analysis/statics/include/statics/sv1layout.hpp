// Layout of the results file (.SV1): a paged file of 4-byte words addressed from word 0.
//
//   word 0            record count (written by the paged file when it is saved)
//   word 1            ipos: address of group 0
//   2 .. ipos-1       connectivity chain
//   ipos ..           groups 0 to 14, contiguous
//   then              per branch: branch record, then one element record per pipe piece
//   free address      combination block of the design code, then the code checks' sections
//
// Every writer and reader computes all addresses from the counts of the parameter block
// (MainT); only word 1, the design-code directory, the free-address word and the branch-record
// addresses of the branch directory are stored.
#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/fixed_text.hpp"
#include "statics/fields.hpp"
#include "valueranges/value_ranges.hpp"

namespace sv1 {

using i32 = std::int32_t;
using Label = rt::FixedText<8>;

inline constexpr i32 kVersion = 6084;          // results-file version in the high 16 bits of iscm
inline constexpr i32 kMainWords = 131;
inline constexpr i32 kBrandsWords = 20;
inline constexpr i32 kBranchHeadWords = 18;
inline constexpr i32 kElementHeadWords = 47;
inline constexpr i32 kTeeWords = 13;
inline constexpr i32 kInconWords = 11;
inline constexpr i32 kDesignCodes = 66;        // one directory pair per design code
inline constexpr i32 kChainFirst = 2;          // address of the first chain item
inline constexpr i32 kIposWord = 1;            // the word that holds ipos
inline constexpr i32 kNumGroups = 15;

// Group numbers.
enum Group : int {
  kMain = 0, kCaseNames = 1, kDirections = 2, kEmpty = 3, kBranchList = 4, kBranchDir = 5,
  kCodeDir = 6, kStatus = 7, kFree = 8, kConstraints = 9, kAnchors = 10, kConstraintLoads = 11,
  kAnchorLoads = 12, kTees = 13, kForceLabels = 14
};

// iscm word of the file: design-code number low, version high.
constexpr i32 pack_iscm(i32 code) { return code + kVersion * 65536; }
constexpr i32 iscm_code(i32 word) { return word & 0xFFFF; }
constexpr i32 iscm_version(i32 word) { return static_cast<i32>(static_cast<std::uint32_t>(word) >> 16); }

// The counts the layout depends on.
struct Counts {
  i32 N = 0;  // nrhv: load vectors
  i32 D = 0;  // inodd: extra displacement vectors
  i32 W = 0;  // inoww: direction items
  i32 B = 0;  // nbran
  i32 Q = 0;  // nq
  i32 A = 0;  // nanch
  i32 T = 0;  // ntees
  i32 C = kDesignCodes;  // ncodet
};

// Group directory and record lengths (ADRES_TYPE without the running addresses).
struct Layout {
  i32 ipos = 0;
  std::array<i32, kNumGroups> leng1{}, iadr1{};
  std::array<i32, 6> leng2{}, iadr2{};
  i32 lengbr = 0, lengpp = 0;
  i32 first_branch = 0;     // address of the first branch record, after group 14

  // The design code's directory pair: word 0 the address of its combination block, word 1 that
  // of its code check's results section (0: none).
  i32 code_pair(i32 code) const { return iadr1[kCodeDir] + 2 * (code - 1); }
  i32 combination_word(i32 code) const { return code_pair(code); }
  i32 section_word(i32 code) const { return code_pair(code) + 1; }
  i32 brands(i32 b) const { return iadr1[kBranchDir] + kBrandsWords * (b - 1); }
  i32 element(i32 ibads, i32 p) const { return ibads + lengbr + (p - 1) * lengpp; }
  // Words of a branch record with `pieces` element records (in 64 bits: the count may come
  // from a damaged file).
  long long branch_record_words(long long pieces) const { return lengbr + pieces * lengpp; }
  long long branch_record_end(i32 ibads, long long pieces) const { return ibads + branch_record_words(pieces); }
  // The end forces of load case k in the element record at address `element`: 12 words, the
  // forces and moments of end 1, then of end 2 (12 N words for all load vectors from k = 1).
  i32 end_forces(i32 element, i32 k = 1) const { return element + iadr2[5] + 12 * (k - 1); }
  // The end displacements of displacement set k (the load cases, then the extra sets).
  i32 end_displacements(i32 element, i32 k = 1) const { return element + iadr2[4] + 12 * (k - 1); }
  // The load-case data of a branch record at ibads (14 N words from the head's end).
  i32 loadcase_data(i32 ibads) const { return ibads + leng2[0]; }
  // Item m (a LoadCaseItem) of the load-case data: N words, or 2 N or 3 N for swf and cp.
  i32 loadcase_item(i32 ibads, i32 m) const { return loadcase_data(ibads) + m * N; }
  // Entry i of group 9 (constraints) or group 10 (anchors): the branch number, then the label
  // of the end (2 words) at kEntryLabelWord.
  static constexpr i32 kEntryWords = 3, kEntryLabelWord = 1;
  i32 constraint_entry(i32 i) const { return iadr1[kConstraints] + kEntryWords * (i - 1); }
  i32 anchor_entry(i32 i) const { return iadr1[kAnchors] + kEntryWords * (i - 1); }
  // Label i of group 14, the point-force labels (2 words each).
  i32 force_label(i32 i) const { return iadr1[kForceLabels] + 2 * (i - 1); }
  i32 status_word(i32 k) const { return iadr1[kStatus] + k - 1; }
  // The name of load vector k in group 1 (a label of 2 words).
  i32 case_name(i32 k) const { return iadr1[kCaseNames] + 2 * (k - 1); }
  i32 incon() const { return iadr1[kStatus] + N; }
  i32 tee(i32 t) const { return iadr1[kTees] + kTeeWords * (t - 1); }
  i32 constraint_load(i32 i, i32 k) const { return iadr1[kConstraintLoads] + 6 * N * (i - 1) + 6 * (k - 1); }
  i32 anchor_load(i32 i, i32 k) const { return iadr1[kAnchorLoads] + 6 * N * (i - 1) + 6 * (k - 1); }
  // The direction items of group 2 (after the 3 D words of the extra displacement vectors):
  // all first vectors, 3 W words, then all second vectors.
  i32 direction_items() const { return iadr1[kDirections] + 3 * D; }
  i32 free_word() const { return iadr1[kFree]; }
  i32 piece_total_word() const { return iadr1[kFree] + 1; }
  // Offsets inside a branch record of the load-case member m (words per vector w) for vector k.
  i32 loadcase_offset(i32 m, i32 w, i32 k) const { return 18 + m * N + w * (k - 1); }
  i32 N = 0;
  i32 D = 0;
};

// Index within a piece's end forces (12 words per load vector) of load vector L's end e (1 or 2):
// three forces, then three moments (end_force_index(L, e) + 3).
constexpr std::size_t end_force_index(i32 L, i32 e) { return static_cast<std::size_t>(12 * (L - 1) + 6 * (e - 1)); }
inline constexpr i32 kEndForceWords = 12;  // per load vector

// Thrown when counts would put an address beyond the 32-bit word range of the file.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// SETOFF / STD_ADCAL: the directory from ipos and the counts.
Layout compute_layout(i32 ipos, const Counts& c);
// The directory of a file of an earlier version, as the results readers take it: before 608
// group 7 holds no tee-mark record (InconT), so the groups after it start kInconWords words
// earlier; before 604 a branch record's load-case part is 9 N + 18 words (11 N + 18 in BS 7159).
void adapt_to_version(Layout& L, i32 version, bool bs7159);

// Where a code check puts its results section of `total` words. `stored` is the section word of
// the design code's pair, `free_address` the free-address word, `records_end` the first word after
// the statics' own records (the branch records and the design code's combination block) and
// `file_words` the words the file holds. A free address before `records_end` or past the file's
// end is refused, as is a section that would pass `max_end`. With `reuse_own` a section the pair
// already points to is overwritten in place when it lies between the records and the free address
// (a rerun); otherwise the section goes to the free address, which moves past it.
inline constexpr long long kMaxSectionEnd = 1LL << 30;  // words: every address stays far from 2^31
struct SectionPlace {
  enum Fault { kNone, kFreeBeforeRecords, kFreePastEnd, kBeyondRange };
  Fault fault = kNone;
  i32 start = 0;       // the section's first word
  i32 new_free = -1;   // the free address after the section; -1 when it stays
  bool ok() const { return fault == kNone; }
  // The refusal as the checks give it ("RESULTS FILE CORRUPT: FREE ADDRESS ..."), naming `file`.
  std::string message(const std::string& file) const;
  // What the refusal names.
  i32 free_address = 0;
  long long records_end = 0, file_words = 0, total = 0;
};
SectionPlace place_section(i32 stored, i32 free_address, long long records_end, long long file_words, long long total,
                           bool reuse_own, long long max_end = kMaxSectionEnd);

// Size of a chain item for `icount` ends.
constexpr i32 chain_item_words(i32 icount) { return icount + 5; }

// The combination block of a B31-style design code, where its pair's first word points: a count
// word, then one record of kCombinationWords words per combination.
inline constexpr i32 kCombinationWords = 18;
constexpr long long combination_record(long long block, i32 k) { return block + 1 + kCombinationWords * (k - 1LL); }

// The load-case data of a branch record (14 N words from Layout::loadcase_data): item by item,
// the cases fastest, two or three words a case for swf and cp.
inline constexpr i32 kLoadCaseDataWords = 14;  // per load case
// The first word of each item, in N words (the item's offset is m N).
enum LoadCaseItem : i32 {
  kItemAstrs = 0, kItemP = 1, kItemYm = 2, kItemSwf = 3, kItemRel = 5, kItemCp = 6, kItemShrmod = 9,
  kItemDesstr = 10, kItemEratio = 11, kItemAllow2 = 12, kItemAllow3 = 13
};
struct LoadCaseData {
  float astrs = 0, p = 0, ym = 0;
  std::array<float, 2> swf{};
  float rel = 0;
  std::array<float, 3> cp{};
  float shrmod = 0, desstr = 0, eratio = 0, allow2 = 0, allow3 = 0;
};
// Case k (1 to N) of the 14 N words w.
LoadCaseData loadcase_data(const float* w, i32 N, i32 k);

// Results section of the B31-style code checks (the classical check, B31.1, B31.3, B31.4,
// BS 3351, EN 13480), as their writers lay it out and the readers find it through word 1 of the
// design code's pair:
//   iadr3(0)  branch address list, one word per branch
//   iadr3(1)  system block: 6 x n SYSMAX_T (7 words, category fastest), then with ranging
//             3 SYSMAX_RANGE_T (11 words)
//   per branch, at the address the list holds: 6 x n BRANCHMAX_T (6 words), then with ranging
//             3 BRANCHMAX_RANGE_T (10 words); then one piece record of lngst words per piece
// Piece record, offsets iadr3(3..8): 0 (ipp, ippty), 2 (moments: per combination 24 words end 1,
// 24 words end 2), 2 + 48n (stresses: per combination 56 words end 1, 56 words end 2),
// 2 + 160n (twice ipop, BETAO, BETAS), 8 + 160n (with ranging: 30 range words per end).
struct CodeCheckSection {
  i32 n = 0;          // combinations
  bool range = false;
  std::array<i32, 9> leng3{}, iadr3{};
  i32 lng32r = 0, lng33r = 0, lngst = 0;

  // Total words of the section for a job whose pieces number `pieces` in all.
  long long total_words(i32 branches, long long pieces) const {
    return static_cast<long long>(branches) + leng3[1] + static_cast<long long>(branches) * leng3[2] +
           pieces * lngst;
  }
  // The word of branch b in the branch address list.
  i32 branch_entry(i32 b) const { return iadr3[0] + b - 1; }
  // The record of piece p of the branch block at `iadst` (the list's entry for the branch).
  i32 piece(i32 iadst, i32 p) const { return iadst + leng3[2] + lngst * (p - 1); }
  // Offsets in a piece record.
  i32 moment_slot(i32 k, i32 end, i32 j) const {  // j = 1..6
    return iadr3[4] + 48 * (k - 1) + 24 * (end - 1) + 4 * (j - 1);
  }
  i32 stress_slot(i32 k, i32 end, i32 j) const {  // j = 1..7
    return iadr3[5] + 112 * (k - 1) + 56 * (end - 1) + 8 * (j - 1);
  }
  i32 sif_slot(i32 end) const { return iadr3[7] + 3 * (end - 1); }   // a SifSlot
  // The range words of an end: three ranges of kRangeWords words each.
  static constexpr i32 kRangeWords = 10;
  i32 range_slot(i32 end) const { return iadr3[8] + 3 * kRangeWords * (end - 1); }
  // Offsets in the system and branch blocks of maximum category j (1..6), combination k.
  i32 sysmax_slot(i32 j, i32 k) const { return 7 * ((k - 1) * 6 + (j - 1)); }
  i32 branchmax_slot(i32 j, i32 k) const { return 6 * ((k - 1) * 6 + (j - 1)); }
  // Words of the system and branch maxima of the combinations (without the range parts).
  i32 system_max_words() const { return 42 * n; }
  i32 branch_max_words() const { return 36 * n; }
  // Words of the range maxima of the system and branch blocks.
  static constexpr i32 kSystemRangeWords = 33, kBranchRangeWords = 30;
};
// The position code and the two factors of a piece end in a code-check section.
struct SifSlot {
  i32 ipop = 0;
  float sif1 = 0, sif2 = 0;
  template <class F> void fields(F& f) { f(ipop); f(sif1); f(sif2); }
};
inline constexpr i32 kSifSlotWords = 3;
// The layout for n combinations, with or without the range parts; iadr3(0), iadr3(1) relative
// to a section starting at `start`.
CodeCheckSection code_check_section(i32 n, bool range, i32 branches, i32 start);

// Results sections of the BS 806 family's checks (the sustained-and-thermal section of BS 806
// and BS 7159, and the BS 806 occasional section), as their writers lay them out and the results
// readers find them:
//   iadr3(0) = start          branch address list, nbran words
//   iadr3(1) = start + nbran  system block, leng3(1) words
//   per branch                branch block of leng3(2) words, then one point record of lngst
//                             words per pipe piece
// Point record offsets iadr3(3..7): identification (ipp, ippty), moments, stresses, ratios,
// stress intensification group.
struct Bs806Section {
  std::array<i32, 8> leng3{}, iadr3{};
  i32 lngst = 0;
  long long total_words(i32 branches, long long pieces) const {
    return static_cast<long long>(branches) + leng3[1] + static_cast<long long>(branches) * leng3[2] +
           pieces * lngst;
  }
};
// The sustained section for nrhv load cases; BS 7159 keeps 4 nrhv + 8 intensification words
// per point in place of 2 nrhv + 8.
Bs806Section bs806_section(i32 nrhv, i32 nbran, i32 start, bool bs7159);
// The BS 806 occasional section for ncomb combinations.
Bs806Section bs806_occasional_section(i32 ncomb, i32 nbran, i32 start);

// Offsets within a point record of a BS 806 family section (S: a Bs806Section, or a record that
// holds its leng3 and iadr3) for slot k (1-based: a load case, a sectionalised maximum after
// them, or an occasional combination) at the near end or the far end (far): the three moments,
// then a bend's angle; the stresses (8 words, 6 in the occasional section), then a bend's angle;
// the ratio; and the stress intensification group of the end.
inline constexpr i32 kBs806MomentWords = 6;           // per slot: 3 at each end
inline constexpr i32 kBs806StressWords = 16;          // per slot: 8 at each end
inline constexpr i32 kBs806OccasionalStressWords = 12;  // per slot: 6 at each end
inline constexpr i32 kBs806HeadWords = 2;              // ipp, ippty
template <class S> i32 bs806_moments(const S& s, i32 k, bool far) {
  return s.iadr3[4] + kBs806MomentWords * (k - 1) + (far ? kBs806MomentWords / 2 : 0);
}
template <class S> i32 bs806_stresses(const S& s, i32 k, bool far, bool occasional = false) {
  const i32 w = occasional ? kBs806OccasionalStressWords : kBs806StressWords;
  return s.iadr3[5] + w * (k - 1) + (far ? w / 2 : 0);
}
template <class S> i32 bs806_ratio(const S& s, i32 k, bool far) { return s.iadr3[6] + (k - 1) + (far ? s.leng3[6] / 2 : 0); }
template <class S> i32 bs806_sif_group(const S& s, bool far) { return s.iadr3[7] + (far ? s.leng3[7] / 2 : 0); }
// The words of one end of a combination in the BS 806 occasional section, by type (0 the
// sustained case, 1 the occasional cases, 2 both together): the moments, one per type, at
// bs806_moments; the stresses at bs806_stresses: the pressure stress and the stress of the
// sustained case, the same of the occasional cases, then the stress of both (an end's last
// stress word is not written).
enum Bs806OccasionalType : i32 { kOccasionalSustained = 0, kOccasionalCases = 1, kOccasionalBoth = 2 };
struct Bs806OccasionalMoments {
  static constexpr i32 kWords = kBs806MomentWords / 2;
  std::array<float, 3> m{};
  template <class F> void fields(F& f) { f(m); }
};
struct Bs806OccasionalStresses {
  static constexpr i32 kWords = 5;
  float pr_sust = 0, sig_sust = 0, pr_occ = 0, sig_occ = 0, sigso = 0;
  template <class F> void fields(F& f) { f(pr_sust); f(sig_sust); f(pr_occ); f(sig_occ); f(sigso); }
};
static_assert(sizeof(Bs806OccasionalMoments) == 4 * Bs806OccasionalMoments::kWords &&
              sizeof(Bs806OccasionalStresses) == 4 * Bs806OccasionalStresses::kWords &&
              Bs806OccasionalStresses::kWords < kBs806OccasionalStressWords / 2);
// Within the group: the position code (ipop), then the factors from the next word: at a straight's
// end three, and in the BS 806 sustained section the load cases' values from word 4 on; at a bend
// four (in BS 7159 four for every load case).
inline constexpr i32 kBs806SifFactorsWord = 1, kBs806SifCasesWord = 4;
// A branch block: 5 words of maxima per slot (stress, angle, ipt, isp, ippty), in the sustained
// section then the 28 words of the sectionalised maxima; the system block: 6 words per slot
// (stress, angle, is, ipt, isp, ippty).
inline constexpr i32 kBs806BranchMaxWords = 5, kBs806SectionMaxWords = 28, kBs806SystemMaxWords = 6;
template <class S> i32 bs806_system_max(const S& s, i32 k) { return s.iadr3[1] + kBs806SystemMaxWords * (k - 1); }

// The ASME III results section, shared by the Class 1 and Class 2/3 checks and their readers:
//   iadr3[0] = start            branch list, B = nbran words (address of each branch block)
//   iadr3[1] = start + B        system block, S words
//   per branch                  branch block of R words, then one piece record of L words per
//                               pipe piece: 6 head words (inp, is, ipp, ippty, usage at end 1
//                               and end 2), then the end parts of end 1 and end 2, E words each:
//                               Eq. 9 part (8 ndesgn), range part (16 P), Class 2/3 part
//                               (13 nclas2, + 17 with ranging)
// P = nldsts (nldsts - 1) / 2 - nzero (nzero - 1) / 2, the load-set pair slots. leng3 and iadr3
// hold the sizes and offsets at positions 1..7 (position 0 unused, as the 1-based directory).
struct Asme3Section {
  i32 P = 0, B = 0, S = 0, R = 0, E = 0, L = 0;
  std::array<i32, 8> leng3{}, iadr3{};
  i32 lngst = 0;
  // Offset of end e's part (1 or 2) within a piece record.
  i32 end_part(i32 e) const { return leng3[4] + (e - 1) * E; }
  // Within a piece record: the head (inp, is, ipp, ippty), the usage word of end e, and the three
  // parts of end e's part: Eq. 9 (ndesgn combination numbers, then 7 words per combination), the
  // range part (2 words per pair slot, then 14 per slot) and the Class 2/3 part (13 words per
  // combination, then the 17 words of the ranging).
  static constexpr i32 kPieceHeadWords = 4;
  static constexpr i32 usage_word(i32 e) { return kPieceHeadWords - 1 + e; }
  static constexpr i32 kEq9Words = 7, kRangeSlotWords = 14, kClass2Words = 13;
  // The ranging of the Class 2/3 part (17 words): the first range, then the second from
  // kSecondRangeWord.
  static constexpr i32 kSecondRangeWord = 8;
  i32 eq9_part(i32 e) const { return end_part(e); }
  i32 eq9_stresses(i32 e) const { return eq9_part(e) + leng3[5] / 16; }
  i32 range_part(i32 e) const { return end_part(e) + leng3[5] / 2; }
  i32 range_stresses(i32 e) const { return range_part(e) + 2 * P; }
  i32 class2_part(i32 e) const { return end_part(e) + leng3[5] / 2 + leng3[6] / 2; }
  i32 class2_ranges(i32 e, i32 nclas2) const { return class2_part(e) + kClass2Words * nclas2; }
  // Within a branch block and the system block: the Eq. 9 maxima (4 words per combination), the
  // range maxima (20 words), the Class 2/3 maxima (5 words per combination in a branch block, 6
  // in the system block), then the Class 2/3 range maxima (22 words, 24 in the system block).
  static constexpr i32 kEq9MaxWords = 4, kRangeMaximaWords = 20;
  static constexpr i32 kClass2BranchMaxWords = 5, kClass2SystemMaxWords = 6;
  static constexpr i32 kClass2BranchRangeMaxWords = 22, kClass2SystemRangeMaxWords = 24;
  i32 range_maxima() const { return leng3[5] / 4; }
  i32 class2_maxima() const { return leng3[5] / 4 + kRangeMaximaWords; }
  i32 class2_range_maxima(i32 nclas2, bool system) const {
    return class2_maxima() + (system ? kClass2SystemMaxWords : kClass2BranchMaxWords) * nclas2;
  }
};
// Counts that are negative or whose sizes pass 32 bits raise LayoutError.
Asme3Section asme3_section(i32 nbran, i32 ndesgn, i32 nldsts, i32 nzero, i32 nclas2, bool range, i32 start);

// The slots of an end part of the ASME III section, one per combination or pair. Each is laid out
// in memory as in the file (4-byte items, no padding), so that the checks store a run of slots
// at once and the readers decode one through its items.
//
// Eq. 9 slot of a design condition: the pressure stress, the primary stress from the moments, the
// Eq. 9 stress, the run and branch moments, the bend position, the ratio.
struct Asme3Eq9Slot {
  float pl = 0, pb = 0, s = 0, mr = 0, mb = 0, theta = 0, ratio = 0;
  template <class F> void fields(F& f) { f(pl); f(pb); f(s); f(mr); f(mb); f(theta); f(ratio); }
};
static_assert(sizeof(Asme3Eq9Slot) == 4 * Asme3Section::kEq9Words);
// Range slot of a load-set pair: Eqs. 10 and 11 and the alternating stress, the run and branch
// moment ranges, Eq. 10 of the mechanical moments, the bend position, Eqs. 12 and 13, the
// ratchet ratio, Ke, then the three ratios to their allowables.
struct Asme3RangeSlot {
  float sn = 0, sp = 0, salt = 0, mr = 0, mb = 0, sn_i = 0, theta = 0, se = 0, sq = 0, ratchet = 0, ke = 0, sn_r = 0,
        se_r = 0, sq_r = 0;
  template <class F> void fields(F& f) {
    f(sn); f(sp); f(salt); f(mr); f(mb); f(sn_i); f(theta); f(se); f(sq); f(ratchet); f(ke); f(sn_r); f(se_r); f(sq_r);
  }
};
static_assert(sizeof(Asme3RangeSlot) == 4 * Asme3Section::kRangeSlotWords);
// The kinds of a Class 2/3 slot's values (a kind indexes an Asme3Sot; the fourth, thermal plus
// sustained, has no moment and its stress and ratio in sigma_c and ratio_c).
enum Asme3Class2Kind : i32 { kClass2Sustained = 0, kClass2Occasional = 1, kClass2Thermal = 2, kClass2Combined = 3 };
// The sustained, occasional and thermal values of a Class 2/3 combination.
struct Asme3Sot {
  float s = 0, o = 0, t = 0;
  template <class F> void fields(F& f) { f(s); f(o); f(t); }
  // The value of kind k (up to kClass2Thermal).
  float of(i32 k) const { return k == kClass2Thermal ? t : k == kClass2Occasional ? o : s; }
};
// Class 2/3 slot of a combination: the moments, stresses, the combined stress, the ratios, the
// combined ratio, a word unused (-999), the bend position (the slot's last word).
struct Asme3Class2Slot {
  Asme3Sot m, sigma;
  float sigma_c = 0;
  Asme3Sot ratio;
  float ratio_c = 0, padd = -999.0f, angle = 0;
  template <class F> void fields(F& f) { f.item(m); f.item(sigma); f(sigma_c); f.item(ratio); f(ratio_c); f(padd); f(angle); }
  // The stress and the ratio of kind k.
  float stress(i32 k) const { return k == kClass2Combined ? sigma_c : sigma.of(k); }
  float ratio_of(i32 k) const { return k == kClass2Combined ? ratio_c : ratio.of(k); }
};
static_assert(sizeof(Asme3Class2Slot) == 4 * Asme3Section::kClass2Words);
// The ranging of a Class 2/3 end (after the combinations' slots): the thermal range -- its pair of
// states (load cases, combination numbers; 0 the unloaded state), moment, stress and ratio, bend
// position -- then from Asme3Section::kSecondRangeWord the range of thermal plus sustained: its
// pair, the sustained case and combination, stress and ratio, bend position.
struct Asme3RangeCase {
  i32 ihot = 0, jhot = 0, i = 0, j = 0;
  template <class F> void fields(F& f) { f(ihot); f(jhot); f(i); f(j); }
};
struct Asme3ThermalRange {
  float m = 0, stress = 0, ratio = 0;
  template <class F> void fields(F& f) { f(m); f(stress); f(ratio); }
};
struct Asme3SustainedRange {
  i32 ijsus = 0, ij = 0;
  float stress = 0, ratio = 0;
  template <class F> void fields(F& f) { f(ijsus); f(ij); f(stress); f(ratio); }
};
struct Asme3Class2Ranging {
  static constexpr i32 kWords = 17;
  Asme3RangeCase range_t;
  Asme3ThermalRange trange;
  float pt_t = 0;
  Asme3RangeCase range_st;
  Asme3SustainedRange sust;
  float pt_st = 0;
  template <class F> void fields(F& f) { f.item(range_t); f.item(trange); f(pt_t); f.item(range_st); f.item(sust); f(pt_st); }
};
static_assert(sizeof(Asme3Class2Ranging) == 4 * Asme3Class2Ranging::kWords &&
              offsetof(Asme3Class2Ranging, range_st) == 4 * Asme3Section::kSecondRangeWord);

// ---------------------------------------------------------------------------------------------
// Word records.

// MAIN_T, the 131-word parameter block (group 0). Statics keeps the same block in memory as its
// OVLA_TYPE, whose members title, nanch, ihng and inodd are comment, na, ihang and inod here.
struct MainT {
  rt::FixedText<16> ncalc;
  std::array<rt::FixedText<80>, 5> comment;
  i32 istat = 0, isdy = 0, na = 0, nbran = 0, nrhv = 0, nq = 0, nlims = 0, miter = 0, isw = 0,
      iswin = 0, ihang = 0, iscm = 0, imin = 0, iuno = 0, iord = 0, inod = 0, inoww = 0, ncomb = 0,
      nloop = 0, isec = 0, nspec = 0, noend = 0, ndcomb = 0;
  float fmu = 0;
  i32 ntees = 0, ncodet = 0, vertical = 0;
  template <class F> void fields(F& f) {
    f(ncalc); f(comment); f(istat); f(isdy); f(na); f(nbran); f(nrhv); f(nq); f(nlims); f(miter);
    f(isw); f(iswin); f(ihang); f(iscm); f(imin); f(iuno); f(iord); f(inod); f(inoww); f(ncomb);
    f(nloop); f(isec); f(nspec); f(noend); f(ndcomb); f(fmu); f(ntees); f(ncodet); f(vertical);
  }
  Counts counts() const { return {nrhv, inod, inoww, nbran, nq, na, ntees, ncodet}; }
};

// Words of group 0 that the occasional-load reader sets after the block is written: the number
// of occasional combinations (ncomb) and the sectionalising switch (isec).
inline constexpr i32 kMainNcombWord = 121, kMainIsecWord = 123;
// The word of Poisson's ratio in the block.
inline constexpr i32 kMainFmuWord = 127;

// BRANDS_TYPE, a 20-word branch directory entry (group 5).
struct BrandsT {
  i32 ibno = 0, numpp = 0;
  Label jel1, jel2;
  std::array<double, 3> g1{}, g2{};
  i32 ibads = 0, pclass = 0;   // pclass: the member `class`
  template <class F> void fields(F& f) { f(ibno); f(numpp); f(jel1); f(jel2); f(g1); f(g2); f(ibads); f(pclass); }
  // The words of the two end co-ordinates in the entry.
  static constexpr i32 kG1Word = 6, kG2Word = 12;
};
static_assert(offsetof(BrandsT, g1) == 4 * BrandsT::kG1Word && offsetof(BrandsT, g2) == 4 * BrandsT::kG2Word);

// BRANCH_ETC_ENDS_TYPE: end data of a branch record head.
struct BranchEnd {
  float od = 0, thik = 0;
  std::array<float, 3> dc{};
  i32 dummy = 0;
  template <class F> void fields(F& f) { f(od); f(thik); f(dc); f(dummy); }
};

// BRANCH_ETC_TYPE, the 18-word head of a branch record.
struct BranchEtc {
  i32 ls = 0;
  std::array<i32, 2> tee{};
  std::array<i32, 2> kmark{};
  i32 dummy = 0;
  std::array<BranchEnd, 2> ends;
  template <class F> void fields(F& f) { f(ls); f(tee); f(kmark); f(dummy); f(ends); }
};

// SIFS_T: eight factors of one piece end.
struct Sifs {
  float io = 0, ii = 0, it = 0, ia = 0, iis = 0, ios = 0, its = 0, ias = 0;
  template <class F> void fields(F& f) { f(io); f(ii); f(it); f(ia); f(iis); f(ios); f(its); f(ias); }
};

// The 47-word element head (members is .. dumrd of ELEMENT_TYPE).
struct ElementHead {
  i32 is = 0, ipp = 0, ippty = 0;
  std::array<double, 3> g{};
  std::array<float, 3> a{}, at{};
  float odp = 0, thikp = 0, thikr = 0, flen = 0, bendr = 0;
  i32 kin = 0, kfin = 0;   // kfin of a bend or mitre may hold a 4-byte real (see kfin_real)
  Sifs sifin, siffl;
  std::array<float, 2> swi{}, ff{};
  std::array<float, 5> dumrd{};
  template <class F> void fields(F& f) {
    f(is); f(ipp); f(ippty); f(g); f(a); f(at); f(odp); f(thikp); f(thikr); f(flen); f(bendr);
    f(kin); f(kfin); f.item(sifin); f.item(siffl); f(swi); f(ff); f(dumrd);
  }
  // The same items as two runs: the three integers, and from g on the rest back to back (the
  // padding before g is the only gap). Every piece's head is stored and loaded whole.
  template <class F> void runs(F& f) { f.run(&is, 12); f.run(&g, 176); }
};
static_assert(offsetof(ElementHead, ipp) == 4 && offsetof(ElementHead, ippty) == 8);
static_assert(offsetof(ElementHead, dumrd) + sizeof(ElementHead::dumrd) - offsetof(ElementHead, g) == 176,
              "ElementHead's items from g on are not back to back");
// The word of a head's item from g on, given its offset in ElementHead (offsetof): the three
// integers, then the items back to back.
constexpr i32 head_word(std::size_t offset) { return static_cast<i32>((offset - offsetof(ElementHead, g)) / 4) + 3; }

// A real stored in an integer word, and back.
inline i32 real_word(float v) {
  i32 w;
  std::memcpy(&w, &v, 4);
  return w;
}
inline float word_real(i32 w) {
  float v;
  std::memcpy(&v, &w, 4);
  return v;
}

// The index of the first of n values read from a results file that is not a finite number (a
// damaged word, which no check may compute with), or -1 when all are.
template <class T>
std::ptrdiff_t first_not_finite(const T* v, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k)
    if (!std::isfinite(static_cast<double>(v[k]))) return static_cast<std::ptrdiff_t>(k);
  return -1;
}

// The index of the first of n results (stresses, moments, ratios, loads) that a check may not
// store or list (valueranges::result_holds: not finite, or beyond 1E+30), or -1 when all hold.
template <class T>
std::ptrdiff_t first_beyond_result(const T* v, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k)
    if (!valueranges::result_holds(static_cast<double>(v[k]))) return static_cast<std::ptrdiff_t>(k);
  return -1;
}

// The words of an element head that a neighbouring piece's check reads: its kind, outside
// diameter, wall and reduced wall, which stand in the head's first kPieceSizesWords words.
inline constexpr i32 kPieceSizesWords = 18;
inline constexpr i32 kHeadKindWord = 2, kHeadOdWord = 15, kHeadWallWord = 16, kHeadReducedWallWord = 17;
// The word of the head's two flexibility factors ff (the element's outer, then inner factor).
inline constexpr i32 kHeadFlexFactorsWord = 40;
static_assert(head_word(offsetof(ElementHead, ff)) == kHeadFlexFactorsWord);
struct PieceSizes {
  i32 ippty = 0;
  float odp = 0, thikp = 0, thikr = 0;
};
// From w, at least the first kPieceSizesWords words of a head.
inline PieceSizes piece_sizes(const i32* w) {
  PieceSizes s;
  s.ippty = w[kHeadKindWord];
  s.odp = word_real(w[kHeadOdWord]);
  s.thikp = word_real(w[kHeadWallWord]);
  s.thikr = word_real(w[kHeadReducedWallWord]);
  return s;
}
// Address of the reduced wall in the element head at address `element`.
constexpr long long reduced_wall_word(long long element) { return element + kHeadReducedWallWord; }

// The head's items into a check's working record E, which names them is, ipp, ippty, g, a, at,
// odp, thikp, thikr, flen, r (the bend radius), k (kin, kfin), sif1, sif2, sw and ff.
template <class E>
void copy_head(const ElementHead& h, E& e) {
  e.is = h.is;
  e.ipp = h.ipp;
  e.ippty = h.ippty;
  e.g = h.g;
  e.a = h.a;
  e.at = h.at;
  e.odp = h.odp;
  e.thikp = h.thikp;
  e.thikr = h.thikr;
  e.flen = h.flen;
  e.r = h.bendr;
  e.k = {h.kin, h.kfin};
  e.sif1 = h.sifin;
  e.sif2 = h.siffl;
  e.sw = h.swi;
  e.ff = h.ff;
}

// The first 13 words of TPIECE_TYPE (group 13).
struct TeeRecord {
  std::array<i32, 2> main{};
  i32 branch = 0;
  std::array<float, 3> dc_m{};
  float od_m = 0, thik_m = 0;
  std::array<float, 3> dc_b{};
  float od_b = 0, thik_b = 0;
  template <class F> void fields(F& f) { f(main); f(branch); f(dc_m); f(od_m); f(thik_m); f(dc_b); f(od_b); f(thik_b); }
};

// A value of the results file beyond its quantity's rule (valueranges): what it is, with its
// value and range ("A WALL OF 2.3E-35 MM, OUTSIDE ITS RANGE FROM 0.001 TO 1E+05 MM"), and the
// word that holds it, counted from the start of the words tested; an empty text when all hold.
// Sizes and stresses are in the units of the file's unit system iuno.
struct ValueFault {
  std::string text;
  i32 word = 0;
  bool ok() const { return text.empty(); }
};
// The sizes of a pipe piece's head (not of a special or rigid piece, which have none): the outside
// diameter and the wall each a pipe's size, the wall below half the diameter, the reduced wall 0
// (the wall itself) or a size of at most the wall. Words from the head's first.
ValueFault piece_size_fault(const ElementHead& h, int iuno);
// The run and branch pipes' outside diameters and walls of a tee record, each 0 (none) or a
// pipe's size. Words from its first.
ValueFault tee_size_fault(const TeeRecord& t, int iuno);
// The allowables of the load-case data of N cases (the 14 N words as read): each from 0 to what
// a material can hold. Words from the data's first.
ValueFault allowable_fault(const float* w, i32 N, int iuno);
// Poisson's ratio of the parameter block.
ValueFault poisson_fault(float fmu);

// INCON_T (group 7 after the status words).
struct InconT {
  i32 n = 0;
  std::array<Label, 5> labels;
  template <class F> void fields(F& f) { f(n); f(labels); }
};

// The combination block of the BS 806 family, at the first word of the design code's pair:
//   words 0 .. 3   head: nmsr and nmhs (the lengths of the case lists of the maximum stress range
//                  and the maximum hot stress), the sustained case, the reference case of the
//                  non-intensified dead weight
//   4 ..           the nmsr and nmhs case numbers
//   then           the occasional combinations, each a head of 4 words (the stress factor as a
//                  real, the sustained case, nsoc static and ndoc dynamic occasional cases) and
//                  then its nsoc and ndoc case numbers
struct Bs806BlockHead {
  static constexpr i32 kWords = 4;
  i32 nmsr = 0, nmhs = 0, isust = 0, nidw = 0;
  template <class F> void fields(F& f) { f(nmsr); f(nmhs); f(isust); f(nidw); }
  static constexpr long long first_occasional(long long start, i32 nmsr, i32 nmhs) {
    return start + kWords + static_cast<long long>(nmsr) + nmhs;
  }
};
struct Bs806OccasionalHead {
  static constexpr i32 kWords = 4;
  float strfac = 0;
  i32 isus = 0, nsoc = 0, ndoc = 0;
  template <class F> void fields(F& f) { f(strfac); f(isus); f(nsoc); f(ndoc); }
};

// The ASME III combination block, at the first word of the design code's pair:
//   words 0 .. 3   head: nasm3c Class 1 combinations, nextr extra load cases, nclas2 Class 2/3
//                  combinations, one word unused
//   4 ..           nasm3c + nextr Class 1 combination records of 22 words
//   then           the Class 1 summary record of 6 words (icold, idesgn, ndesgn, nzero, nldsts),
//                  when there are Class 1 records
//   then           nclas2 Class 2/3 records of 6 words (four load cases, ndlc, service level)
// The head's counts.
struct Asme3BlockHead {
  static constexpr i32 kWords = 3;
  i32 nasm3c = 0, nextr = 0, nclas2 = 0;
  template <class F> void fields(F& f) { f(nasm3c); f(nextr); f(nclas2); }
};
struct Asme3Block {
  static constexpr i32 kHeadWords = 4, kClass1Words = 22, kSummaryWords = 6, kClass2Words = 6;
  long long start = 0;
  i32 nasm3c = 0, nextr = 0, nclas2 = 0;
  long long extra_count_word() const { return start + 1; }
  // In 64 bits: the counts may come from a damaged file.
  long long class1(long long k) const { return start + kHeadWords + kClass1Words * (k - 1); }
  long long records() const { return static_cast<long long>(nasm3c) + nextr; }
  long long summary() const { return class1(records() + 1); }
  long long class2() const { return records() != 0 ? summary() + kSummaryWords : class1(1); }
  // The counts ndesgn, nzero, nldsts: three words from this one of the summary record.
  static constexpr i32 kSummaryCountsWord = 2;
  // A Class 1 record: the cycles, the service level, then kClass1Pairs pairs of a load kind and
  // its value; pair p (1-based) of record k, the kind in the first word, the value in the next.
  static constexpr i32 kClass1CyclesWord = 0, kClass1LevelWord = 1, kClass1Pairs = 10, kClass1PairsWord = 2;
  // The load kinds of a pair (any other kind: the pair is empty): a null load set; the self
  // weight, a mechanical and a thermal load case (the value a load case); the dynamic kinds N
  // (taken with both signs) and R (taken as it is), the value a dynamic case number.
  enum LoadKind : i32 { kNullLoad = 2, kWeightLoad = 3, kMechanicalLoad = 4, kThermalLoad = 5, kDynamicN = 6, kDynamicR = 7 };
  static constexpr i32 class1_pair_word(i32 p) { return kClass1PairsWord + 2 * (p - 1); }
  long long class1_pair(long long k, i32 p) const { return class1(k) + class1_pair_word(p); }
  // Class 2/3 record k (1-based).
  long long class2(long long k) const { return class2() + kClass2Words * (k - 1); }
  // The first word after the block.
  long long end() const { return class2(nclas2 + 1LL); }
};
// The Class 1 summary record and a Class 2/3 record of the block.
struct Asme3Summary {
  i32 icold = 0, idesgn = 0, ndesgn = 0, nzero = 0, nldsts = 0, unused = 0;
  template <class F> void fields(F& f) { f(icold); f(idesgn); f(ndesgn); f(nzero); f(nldsts); f(unused); }
};
struct Asme3Class2 {
  std::array<i32, 4> kas{};  // load cases: sustained, occasional, thermal, and a fourth (0: none)
  i32 ndlc = 0, level = 0;
  template <class F> void fields(F& f) { f(kas); f(ndlc); f(level); }
};

// The head of a chain item (group 0's chain): the addresses of the item before and after it, the
// end label and the number of branch ends, whose signed branch numbers follow the head.
struct ChainHead {
  static constexpr i32 kWords = 5;
  i32 back = 0, next = 0;
  Label label;
  i32 icount = 0;
  template <class F> void fields(F& f) { f(back); f(next); f(label); f(icount); }
  static constexpr long long ends(long long item) { return item + kWords; }
};
static_assert(chain_item_words(0) == ChainHead::kWords);


// Record <-> words.
template <class R>
std::vector<i32> to_words(const R& rec) {
  const std::size_t n = fields::encoded_size(rec);
  std::vector<i32> w((n + 3) / 4);   // whole words; a part word left over is dropped
  fields::encode_to(rec, reinterpret_cast<char*>(w.data()));
  w.resize(n / 4);
  return w;
}
// The same into a caller's words, for a record written for every piece or branch: w holds at
// least the record's whole words (a fixed-size record of at most W words); returns their count.
template <class R, std::size_t W>
std::size_t to_words(const R& rec, std::array<i32, W>& w) {
  const std::size_t n = fields::encoded_size(rec);
  if (n > 4 * W) throw std::logic_error("record of " + std::to_string(n) + " bytes for " + std::to_string(W) + " words");
  if (n % 4 == 0) {   // whole words: stored in place
    fields::encode_to(rec, reinterpret_cast<char*>(w.data()));
    return n / 4;
  }
  char b[4 * W + 4];  // the encoding ends in a part word, which is dropped
  fields::encode_to(rec, b);
  std::memcpy(w.data(), b, n / 4 * 4);
  return n / 4;
}
template <class R>
void from_words(const i32* w, std::size_t n, R& rec, std::string_view what) {
  fields::decode(reinterpret_cast<const char*>(w), n * 4, rec, what);
}
template <class R>
void from_words(const std::vector<i32>& w, R& rec, std::string_view what) {
  from_words(w.data(), w.size(), rec, what);
}

// The words of a fixed text, four characters per word, appended to `w`.
template <std::size_t N>
void append_text_words(std::vector<i32>& w, const rt::FixedText<N>& t) {
  static_assert(N % 4 == 0);
  const std::size_t at = w.size();
  w.resize(at + N / 4);
  std::memcpy(w.data() + at, t.data(), N);
}
// Words of a fixed text, four characters per word.
template <std::size_t N>
std::vector<i32> text_words(const rt::FixedText<N>& t) {
  std::vector<i32> w;
  append_text_words(w, t);
  return w;
}
// The one word of a 4-character text (a unit name), as text_words gives it.
inline i32 text_word(const rt::FixedText<4>& t) {
  i32 w;
  std::memcpy(&w, t.data(), 4);
  return w;
}

}  // namespace sv1
