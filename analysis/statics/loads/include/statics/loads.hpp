// Load phase of the statics solver (OVL3): anchor movements, point loads and branch end
// vectors, constraints, anchors, the branch end table and the design code's combination block.
#pragma once
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "rt/array.hpp"
#include "statics/label_map.hpp"
#include "statics/statics.hpp"

namespace statics {

// The branch flexibilities and moduli of every load case as the branch end vectors read them,
// kept for the assembly of the system matrices: the branches' records lie across the results
// file, which the assembly of each load case would read through again. A load case whose
// flexibility has the bits of the case before shares its copy.
struct BranchFlexKept {
  std::vector<double> packed;  // 21 doubles (the upper triangle, as .SV2 holds it) per copy
  std::vector<i32> which;      // (NRHV, NBRAN) the copy of (case, branch position)
  std::vector<float> ym;       // (NRHV, NBRAN) the modulus ratio

  // At most this many doubles are kept; beyond it the assembly reads the files.
  static constexpr std::size_t kLimit = std::size_t{1} << 20;
  bool held(i32 nrhv, i32 nbran) const {
    return !which.empty() && which.size() == static_cast<std::size_t>(nrhv) * static_cast<std::size_t>(nbran);
  }
  void clear() {
    std::vector<double>().swap(packed);
    std::vector<i32>().swap(which);
    std::vector<float>().swap(ym);
  }
};

// Arrays and counts that the load phase fills for the solution and results phases.
struct LOAD_ARRAYS {
  rt::Array<float, 2> DISP;    // (6, NRHV) movement of the first branch's start anchor
  rt::Array<float> FKAPP;      // (NRHV*NQ) constraint flexibility per (case, constraint)
  rt::Array<float> DELTA;      // ((NRHV+1)*NQ) prescribed deflexion per (case, constraint)
  rt::Array<float, 2> DRURL;   // (2, NRHV*NLIMS) gaps (+, -) per (case, non-linear constraint)
  rt::Array<i32> LWICH;        // ((NQ+1)*NQWD) release bit rows
  rt::Array<i32> ICOTY;        // (NQ) constraint type code
  rt::Array<i32> ISQ;          // (NQ+1) signed branch position of each constraint, 26000 last
  rt::Array<double, 2> VQ;     // (6, NQ) action vectors
  rt::Array<float, 2> FQ;      // (3, NQ) directions (freed at the end of the phase)
  rt::Array<i32> ISA;          // (NANCH+1) anchor branch positions, 25000 last
  rt::Array<i32> ISL;          // (NLOOP+1) loop-closing branch positions, 26000 last
  rt::Array<double, 2> FS;     // (6, NBRAN*NRHV) load sums, then branch end vectors
  rt::Array<Label> LABPF;      // (NBRAN+1) labels of the points that carry point forces
  BranchFlexKept branch_flex;  // empty when the phase reads no flexibilities

  // For the solution phases, allocated at the end of the phase.
  rt::Array<double, 2> ES;     // (6, NBRAN)
  rt::Array<double> FV;        // (NRHV*NQ)
  rt::Array<i32> IQUL, NUMOD, STOPS, IST;   // (NLIMS)
  rt::Array<i32> ITER;         // (NRHV)

  i32 NPF = 0;                 // distinct point-force labels
  i32 DECOUPLED = 0;           // 1 when some constraint is released in some load case
  i32 DECOUPLED_1 = 0;         // constraints made negative by CHECK1
  i32 NLIMU = 0;               // limit stops (types 5 and 6)

  // Label lookup of CORD5: each label's first branch end in the order of the scan (position,
  // then end label before start label), with K = 1 (end) or 2 (start); empty after the phase.
  LabelMap<std::pair<i32, i32>> label_ends;
  // Registered point-force labels (index of LABPF).
  std::unordered_set<std::string> pf_labels;
};

// Exit status of a run stopped by an unknown design code.
inline constexpr int kStatusUnknownCode = 3;
// Exit status of a run stopped by too many point-force labels or an overflowing occasional
// combination.
inline constexpr int kStatusLoadOverflow = 1;

// The phase. SWS (6, NBRAN*NRHV) holds the distributed-load resultants of the flexibility phase;
// its .SV2 lookup entries and branch flexibilities and the .DA1 free-end vectors must be written.
void OVL3(Statics& S, LOAD_ARRAYS& L, const rt::Array<double, 2>& SWS);

// Builds the label index from the branch directory (done by OVL3 before its first lookup).
void index_branch_ends(Statics& S, LOAD_ARRAYS& L);
// Label lookup: IS the branch position, K 1 (end label) or 2 (start label), G its coordinates;
// BRANDS becomes that branch's entry with ibno positive. A blank label changes only ibno's sign.
void CORD5(Statics& S, LOAD_ARRAYS& L, const Label& JNT, i32& K, i32& IS, std::array<double, 3>& G);
void WRTTL(Statics& S);

void DEFL5(Statics& S, LOAD_ARRAYS& L);
// FS as OVL3 sizes it (all zeros) on entry.
void LOAD5(Statics& S, LOAD_ARRAYS& L, const rt::Array<double, 2>& SWS);
void SETPFF(LOAD_ARRAYS& L, const Label& JNT);
void PUTPFF(Statics& S, const LOAD_ARRAYS& L);
void CONS5(Statics& S, LOAD_ARRAYS& L);
void CLEARBIT(i32& WORD, i32 BIT);
void CHECK1(LOAD_ARRAYS& L, i32 NQ, i32 NQWD);
void ANCK5(Statics& S, LOAD_ARRAYS& L);
void ETABLE(Statics& S, LOAD_ARRAYS& L);

// Combination blocks of the design codes.
void REDS(Statics& S);
void RE311(Statics& S);
void R13480(Statics& S);
void RED11(Statics& S);
void BS806(Statics& S);
void REASM3(Statics& S);

// Reads the tag of the next model-file record into IND; at the end of the file IND becomes blank.
void next_tag(Statics& S, const std::string& what);
// Passes over model-file records until IND is one of `tags` (nothing is read when it already
// is); returns the tag found.
std::string find_group(Statics& S, std::initializer_list<const char*> tags);

}  // namespace statics
