// Reading the statics results: parameter block, combinations, branches, pipe pieces, tees.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <type_traits>

#include "codecheck/frame.hpp"
#include "talv/common.hpp"

namespace STRESS_PROCS {

using namespace STRESS_DATA;

namespace {

constexpr float kPi = 3.14159265f;

i32 geti(int adr) {
  i32 v = 0;
  GET_RESULTS(adr, &v, 1);
  return v;
}

// Section values of a pipe of outside diameter D, wall T and reduced wall Tr.
void section(float D, float T, float Tr, PIPE_ELEMENT_T& e) {
  e.rp = (D - T) / 2;
  e.area = 2 * kPi * e.rp * T;
  e.fi = (T * T + 4 * e.rp * e.rp) * e.area / 8;
  e.zbn = e.ztn = D > 0 ? 2 * e.fi / D : 0;
  const float rr = (D - Tr) / 2;
  e.areaso = 2 * kPi * rr * Tr;
  e.zbr = e.ztr = D > 0 ? 2 * (Tr * Tr + 4 * rr * rr) * e.areaso / 8 / D : 0;
}

// The head of the piece after the one STD_READEL reads, kept for its own reading next: the
// element loop reads the pieces in turn. Only a head before the results section is kept, where
// nothing of the check writes.
struct NextHead {
  i32 adr = -1;
  std::array<i32, sv1::kElementHeadWords> w{};
};
NextHead g_next;

void read_head(int adr, std::array<i32, sv1::kElementHeadWords>& w) {
  if (adr == g_next.adr) {
    w = g_next.w;
    return;
  }
  GET_RESULTS(adr, w.data(), sv1::kElementHeadWords);
}

ADJACENT_PIPE_T adjacent(int adr) {
  ADJACENT_PIPE_T a;
  std::array<i32, sv1::kElementHeadWords>& w = g_next.w;
  g_next.adr = -1;
  GET_RESULTS(adr, w.data(), sv1::kElementHeadWords);
  if (adr >= AD.st.first_branch && static_cast<long long>(adr) + sv1::kElementHeadWords <= AD.sec.iadr3[0])
    g_next.adr = adr;
  const sv1::PieceSizes s = sv1::piece_sizes(w.data());
  a.ippty = s.ippty;
  a.odp = s.odp;
  a.thikp = s.thikp;
  a.thikr = s.thikr > 0 ? s.thikr : s.thikp;
  return a;
}

// Point numbers of pieces are printed and stepped by one or two for a piece's ends; a number far
// outside any job's range is damage and would overflow that arithmetic.
void check_point_number(i32 ipp) {
  constexpr i32 kMaxPointNumber = 1 << 30;
  if (ipp < -kMaxPointNumber || ipp > kMaxPointNumber)
    FILE_FAULT("RESULTS FILE CORRUPT: POINT NUMBER " + std::to_string(ipp) + " OF A PIECE OUT OF RANGE");
}

// A value the check computes with that is not a finite number is damage (it would give stresses
// and ratios that are not numbers, never flagged): the run stops, naming the file, the branch of
// the element loop, the piece (0: the branch's own data) and the record that holds it.
std::string sv1_file() { return std::string(TLLIB::JOBNAM.view().substr(0, TLLIB::NL)) + ".SV1"; }

// The branch of the element loop and the piece (0: the branch's own data), as the refusals name them.
std::string branch_piece(int piece) {
  return "BRANCH " + std::to_string(EL.is) + (piece > 0 ? ", PIECE " + std::to_string(piece) : std::string());
}

template <class T>
void refuse_not_a_number(const T* v, std::size_t n, long long adr, int piece, const char* what) {
  const std::ptrdiff_t k = sv1::first_not_finite(v, n);
  if (k < 0) return;
  const long long word = adr + static_cast<long long>(static_cast<std::size_t>(k) * sizeof(T) / 4);
  FILE_FAULT("RESULTS FILE CORRUPT: " + sv1_file() + ", " + branch_piece(piece) + " (RECORD " + std::to_string(word / 128) +
             ") HOLDS " + what + " " + valueranges::not_finite_text(static_cast<double>(v[k])));
}

}  // namespace

void CHECK_IN_FILE(long long ADR, long long LEN, const char* what) {
  if (ADR < 2 || LEN < 0 || ADR + LEN > AD.file_words) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "RESULTS FILE CORRUPT: %s AT WORD %lld (%lld WORDS) LIES OUTSIDE THE FILE", what,
                  ADR, LEN);
    FILE_FAULT(buf);
  }
}

void REFUSE_VALUE_FAULT(const sv1::ValueFault& F, long long ADR, const std::string& WHERE) {
  if (F.ok()) return;
  FILE_FAULT("RESULTS FILE CORRUPT: " + sv1_file() + ", " + WHERE + " (RECORD " + std::to_string((ADR + F.word) / 128) +
             ") HOLDS " + F.text);
}

void REFUSE_BEYOND_RULE(const valueranges::Rule& RULE, double V, const char* WHAT, long long ADR, const std::string& WHERE,
                        double PER, std::string_view UNIT) {
  if (RULE.holds(V * PER)) return;
  REFUSE_VALUE_FAULT({std::string(WHAT) + " " + RULE.fault(V, PER, UNIT), 0}, ADR, WHERE);
}

i32 RESULT_BRANCH_ADDRESS(int IS) {
  i32 iadst = 0;
  GET_RESULTS(AD.sec.branch_entry(IS), &iadst, 1);
  return iadst;
}

void READ_RESULT_PIECE(int IP) {
  EL.inp = IP;
  AD.nolst = AD.sec.piece(BRAN.iadst, IP);
  std::array<i32, 2> head{};
  GET_RESULTS(AD.nolst, head.data(), 2);
  check_point_number(head[0]);
  EL.ipp = head[0];
  EL.ippty = head[1];
}

void PARAM() {
  g_next.adr = -1;  // a new file
  i32 ipos = 0;
  GET_RESULTS(sv1::kIposWord, &ipos, 1);
  AD.ipos = ipos;
  CHECK_IN_FILE(ipos, sv1::kMainWords, "THE PARAMETER BLOCK");
  std::array<i32, sv1::kMainWords> w{};
  GET_RESULTS(ipos, w.data(), sv1::kMainWords);
  sv1::from_words(w.data(), w.size(), OV, "parameter block");
  PAR.ver = sv1::iscm_version(OV.iscm);
  OV.iscm = sv1::iscm_code(OV.iscm);
  DESIGN_CODES::SET_DESIGN_CODE(OV.iscm);
  PAR.i1 = B31_TYPES::weight_flag(OV.isw);
  PAR.i2 = OV.iswin;
  PAR.iu = PAR.i1 <= PAR.i2;
  if (OV.nrhv < 1 || OV.nbran < 0 || OV.inod < 0 || OV.inoww < 0 || OV.nq < 0 || OV.na < 0 || OV.ntees < 0 ||
      OV.ndcomb < 0 || OV.ndcomb > 1000000 || OV.ncodet < 0 || OV.ncodet > 4096)
    FILE_FAULT("RESULTS FILE CORRUPT: COUNTS OF THE PARAMETER BLOCK OUT OF RANGE");
  // Printed in every listing's heading, and a section property of the classical check.
  REFUSE_VALUE_FAULT(sv1::poisson_fault(OV.fmu), static_cast<long long>(ipos) + sv1::kMainFmuWord, "THE PARAMETER BLOCK");
}

void STD_ADCAL() {
  AD.st = sv1::compute_layout(AD.ipos, OV.counts());
  CHECK_IN_FILE(AD.st.iadr1[0], static_cast<long long>(AD.st.first_branch) - AD.st.iadr1[0], "THE RECORD GROUPS");
}

void WWDIR() {
  const int W = OV.inoww;
  DCWTN.resize(3, 2, std::max(W, OV.nrhv));
  if (W <= 0) return;
  std::vector<float> w(static_cast<std::size_t>(6 * W));
  GET_RESULTS(AD.st.direction_items(), w.data(), 6 * W);
  // Direction cosines of every distributed load of the bends.
  const std::ptrdiff_t k = sv1::first_not_finite(w.data(), w.size());
  if (k >= 0)
    REFUSE_VALUE_FAULT({std::string("A WEIGHT OR SECOND LOAD DIRECTION ") + valueranges::not_finite_text(w[static_cast<std::size_t>(k)]), 0},
                       AD.st.direction_items() + k, "THE LOAD DIRECTIONS");
  for (int q = 1; q <= W; ++q)
    for (int r = 1; r <= 3; ++r) {
      DCWTN(r, 1, q) = w[static_cast<std::size_t>(3 * (q - 1) + r - 1)];
      DCWTN(r, 2, q) = w[static_cast<std::size_t>(3 * W + 3 * (q - 1) + r - 1)];
    }
}

void READCS() {
  WWDIR();
  const long long first = sv1::combination_record(AD.nof, 1);
  GET_RESULTS(static_cast<int>(first), COMB.data(), sv1::kCombinationWords * OV.ncomb);
  AD.nof = static_cast<int>(sv1::combination_record(AD.nof, OV.ncomb + 1));
  // Load-case numbers index the per-case arrays: each must be 0 (none) or a case of the run.
  const auto bad = [](i32 c) { return c < 0 || c > OV.nrhv; };
  for (int k = 1; k <= OV.ncomb; ++k) {
    const COMBINATION_T& c = COMB(k);
    bool wrong = bad(c.sus) || bad(c.therm) || bad(c.supmov);
    for (i32 o : c.ocst) wrong = wrong || bad(o);
    if (wrong) {
      char buf[120];
      std::snprintf(buf, sizeof buf, "RESULTS FILE CORRUPT: COMBINATION %d NAMES A LOAD CASE OUTSIDE 1 TO %d", k,
                    OV.nrhv);
      FILE_FAULT(buf);
    }
  }
  // The factors of a combination multiply its stresses or its allowables: each lies in its
  // quantity's range. An occasional factor of a combination without its case (in the B31 family
  // the first static one's with neither a static nor a dynamic occasional case, the others and
  // the dynamic one's always) enters no equation: it is only finite.
  namespace vr = valueranges;
  const bool en = CODE_TYPE() == talv::CodeType::EN13480;
  for (int k = 1; k <= OV.ncomb; ++k) {
    const COMBINATION_T& c = COMB(k);
    const long long record = first + static_cast<long long>(sv1::kCombinationWords) * (k - 1);
    const std::string where = "COMBINATION " + std::to_string(k);
    const auto occasional = [&](bool used) { return used ? &vr::kOccasionalFactor : nullptr; };
    const struct {
      float v;
      int word;
      const char* what;
      const vr::Rule* rule;
    } factors[] = {{c.f, 1, "A STRESS RANGE REDUCTION FACTOR", &vr::kRangeReductionFactor},
                   {c.kdy, 5, "A DYNAMIC OCCASIONAL FACTOR", occasional(en && c.ocdy != 0)},
                   {c.kst[0], 11, "AN OCCASIONAL FACTOR", occasional(c.ocst[0] != 0 || (!en && c.ocdy != 0))},
                   {c.kst[1], 12, "AN OCCASIONAL FACTOR", occasional(en && c.ocst[1] != 0)},
                   {c.kst[2], 13, "AN OCCASIONAL FACTOR", occasional(en && c.ocst[2] != 0)},
                   {c.kst[3], 14, "AN OCCASIONAL FACTOR", occasional(en && c.ocst[3] != 0)},
                   {c.kst[4], 15, "AN OCCASIONAL FACTOR", occasional(en && c.ocst[4] != 0)},
                   {c.sifmul, 16, "A SIF MULTIPLIER", &vr::kSifMultiplier}};
    for (const auto& x : factors) {
      if (x.rule) REFUSE_BEYOND_RULE(*x.rule, x.v, x.what, record + x.word, where);
      else if (!std::isfinite(x.v))
        REFUSE_VALUE_FAULT({std::string(x.what) + " " + vr::not_finite_text(x.v), 0}, record + x.word, where);
    }
  }
  NAME71.resize(OV.nrhv);
  GET_RESULTS(AD.st.iadr1[sv1::kCaseNames], NAME71.data(), 2 * OV.nrhv);
}

void REFUSE_NOT_FINITE_RESULTS(const float* V, std::size_t N, int K) {
  const std::ptrdiff_t k = sv1::first_beyond_result(V, N);
  if (k < 0) return;
  FILE_FAULT("RESULTS FILE CORRUPT: " + sv1_file() + ", BRANCH " + std::to_string(EL.is) + ", PIECE " + std::to_string(EL.inp) +
             " GIVES A STRESS, MOMENT OR RATIO OF " + valueranges::value_text(V[k]) +
             ", NOT A FINITE NUMBER UP TO 1E+30 (RESULTS NO. " + std::to_string(K) +
             "): A VALUE OF ITS RECORDS IS DAMAGED OR BEYOND ANY PIPE");
}

void LOAD_CASE_DATA(int NOF) {
  const int N = OV.nrhv;
  std::vector<float> w(static_cast<std::size_t>(sv1::kLoadCaseDataWords * N));
  GET_RESULTS(NOF, w.data(), sv1::kLoadCaseDataWords * N);
  refuse_not_a_number(w.data(), w.size(), NOF, 0, "A LOAD-CASE VALUE (PRESSURE, MODULUS OR ALLOWABLE)");
  REFUSE_VALUE_FAULT(sv1::allowable_fault(w.data(), N, OV.iuno), NOF, branch_piece(0));
  for (int i = 1; i <= N; ++i) LCD(i) = sv1::loadcase_data(w.data(), N, i);
}

void READBR(int IS, bool with_results) {
  AD.nof = AD.st.brands(IS);
  std::array<i32, sv1::kBrandsWords> w{};
  GET_RESULTS(AD.nof, w.data(), sv1::kBrandsWords);
  sv1::BrandsT d;
  sv1::from_words(w.data(), w.size(), d, "branch directory");
  BRAN.ibr = d.ibno;
  BRAN.numpp = d.numpp;
  BRAN.jnt1 = d.jel1;
  BRAN.jnt2 = d.jel2;
  BRAN.gi = d.g1;
  BRAN.ge = d.g2;
  BRAN.iofbr = d.ibads;
  BRAN.iclass = d.pclass;
  // The directory was checked as a whole by ADCAL; a reader of a single branch checks again.
  CHECK_IN_FILE(BRAN.iofbr, AD.st.branch_record_words(BRAN.numpp), "A BRANCH RECORD");
  if (BRAN.numpp < 0) FILE_FAULT("RESULTS FILE CORRUPT: NEGATIVE PIECE COUNT");
  std::array<i32, sv1::kBranchHeadWords> hw{};
  GET_RESULTS(BRAN.iofbr, hw.data(), sv1::kBranchHeadWords);
  sv1::BranchEtc head;
  sv1::from_words(hw.data(), hw.size(), head, "branch record");
  BRAN.itno = head.tee;
  BRAN.kmark = head.kmark;
  if (with_results) {
    BRAN.iadst = AD.ipos;
    PUT_RESULTS(AD.sec.branch_entry(IS), &BRAN.iadst, 1);
  }
  LOAD_CASE_DATA(AD.st.loadcase_data(BRAN.iofbr));
  AD.noold = BRAN.iofbr + AD.st.lengbr;
  if (with_results) AD.ipos += AD.sec.leng3[2];
}

void READFR() {
  const int N = OV.nrhv;
  AD.nolst = AD.st.element(BRAN.iofbr, EL.inp);
  // Read for every piece: one buffer, grown to the largest case count, serves them all.
  static std::vector<float> w;
  w.resize(static_cast<std::size_t>(12 * std::max(N, 0)));
  GET_RESULTS(AD.st.end_forces(AD.nolst), w.data(), 12 * N);
  refuse_not_a_number(w.data(), w.size(), AD.st.end_forces(AD.nolst), EL.inp, "AN END FORCE OR MOMENT");
  // ELM_FORCE(:, q, IEND): six loads together, the cases of one end 6 apart.
  float* const end1 = ELM_FORCE.data();
  float* const end2 = end1 + 6 * static_cast<std::size_t>(std::max(N, 0));
  for (std::size_t q = 0; q < static_cast<std::size_t>(std::max(N, 0)); ++q)
    for (std::size_t p = 0; p < 6; ++p) {
      end1[6 * q + p] = w[12 * q + p];
      end2[6 * q + p] = w[12 * q + 6 + p];
    }
}

void NEED_ALLOWABLE(float allowable, int ICASE, const COMBINATION_T* C, const char* what) {
  if (allowable > 0 || ICASE < 1 || ICASE > OV.nrhv) return;
  // A program with a loop of its own may not have read the case names yet.
  if (static_cast<int>(NAME71.size()) < OV.nrhv || NAME71(ICASE).blank()) {
    NAME71.resize(OV.nrhv);
    GET_RESULTS(AD.st.iadr1[sv1::kCaseNames], NAME71.data(), 2 * OV.nrhv);
  }
  const int n = C != nullptr ? COMB_NUMBER(*C) : 0;
  FILE_FAULT("LOAD CASE " + std::string(CASE_NAME(ICASE).trimmed()) + " HAS NO " + what + " ON BRANCH " +
             std::to_string(EL.is) + (n > 0 ? ", WHICH COMBINATION " + std::to_string(n) + " NEEDS" : std::string()));
}

namespace {
// B31.1 104.8.1 Eqs. (15) and (16) (every edition offered) take the longitudinal pressure stress
// as P Do / (4 tn), tn the nominal wall, and so do EN 13480-3 12.3.2 and 12.3.3 (pc do / (4 en), en
// the nominal wall). The other codes keep the exact form P d^2 / (D^2 - d^2), d the bore of the
// reduced wall: B31.3 allows it, and B31.4 (1979) 419.6.4 and BS 3351 state no other.
bool outside_over_4t() {
  const talv::CodeType ct = CODE_TYPE();
  return ct == talv::CodeType::B31_1 || ct == talv::CodeType::EN13480;
}
}  // namespace

float PRESSURE_FACTOR(float OD, float TN, float TR) {
  if (outside_over_4t()) return TN > 0 ? OD / (4 * TN) : 0;
  const float d = OD - 2 * TR;
  const float den = OD * OD - d * d;
  return den != 0 ? d * d / den : 0;
}

const char* PRESSURE_TERM() { return outside_over_4t() ? "P*Do/(4*tn)" : "P*d**2/(D**2-d**2)"; }

void STD_READEL() {
  // Neighbour before: the piece still in EL (the previous piece of this branch).
  EL.prev = ADJACENT_PIPE_T{};
  EL.next = ADJACENT_PIPE_T{};
  if (EL.inp > 1) {
    EL.prev = {EL.ippty, EL.odp, EL.thikp, EL.thikr > 0 ? EL.thikr : EL.thikp};
  }
  // Read on every piece of the element loop: the words as read (read_head fills them all), and
  // the head decoded straight from them into one kept for the run, each of its fields set every
  // time, so that neither is cleared first.
  std::array<i32, sv1::kElementHeadWords> w;
  read_head(AD.nolst, w);
  static sv1::ElementHead h;
  fields::decode_fixed(reinterpret_cast<const char*>(w.data()), sizeof w, h, "element record");
  check_point_number(h.ipp);
  {
    // Position, directions, sizes, bend radius, factors and weights: all that the check reads.
    using H = sv1::ElementHead;
    const auto at = [&](std::size_t offset) { return AD.nolst + sv1::head_word(offset); };
    refuse_not_a_number(h.g.data(), 3, at(offsetof(H, g)), EL.inp, "A CO-ORDINATE");
    const struct { const float* v; std::size_t n; std::size_t offset; } items[] = {
        {h.a.data(), 3, offsetof(H, a)},     {h.at.data(), 3, offsetof(H, at)},   {&h.odp, 5, offsetof(H, odp)},
        {&h.sifin.io, 8, offsetof(H, sifin)}, {&h.siffl.io, 8, offsetof(H, siffl)}, {h.swi.data(), 2, offsetof(H, swi)},
        {h.ff.data(), 2, offsetof(H, ff)}};
    for (const auto& item : items)
      for (std::size_t k = 0; k < item.n; ++k)
        refuse_not_a_number(item.v + k, 1, at(item.offset) + static_cast<long long>(k), EL.inp,
                            "A SIZE, DIRECTION OR FACTOR");
  }
  const int inp = EL.inp;
  const ADJACENT_PIPE_T prev = EL.prev;
  // EL starts afresh: copied from a fresh one (cleared in place it is a string store, see
  // COPY_BYTES).
  static_assert(std::is_trivially_copyable_v<PIPE_ELEMENT_T>);
  static const PIPE_ELEMENT_T fresh{};
  COPY_BYTES(&EL, &fresh, sizeof EL);
  EL.inp = inp;
  EL.prev = prev;
  sv1::copy_head(h, EL);
  if (PIECE_KIND() != talv::PieceKind::Special && PIECE_KIND() != talv::PieceKind::Rigid)
    REFUSE_VALUE_FAULT(sv1::piece_size_fault(h, OV.iuno), AD.nolst, branch_piece(EL.inp));
  EL.wjsf = 1.0f;
  // The joint count of a mitre is stored as the first factor; a value that is no count is 0.
  const float nj = EL.sif1.io;
  EL.m.njoint = std::isfinite(nj) && nj >= 0 && nj < 1.0e6f ? static_cast<i32>(nj) : 0;
  if (EL.inp < BRAN.numpp) EL.next = adjacent(AD.nolst + AD.st.lengpp);  // the next element record
  const float tr = EL.thikr > 0 ? EL.thikr : EL.thikp;

  switch (PIECE_KIND()) {
    case talv::PieceKind::Special:
    case talv::PieceKind::Rigid:
      EL.fi = EL.area = EL.z = EL.zbn = EL.ztn = EL.rp = EL.areaso = EL.zbr = EL.ztr = 0;
      break;
    case talv::PieceKind::Reducer: {
      ADJACENT_PIPE_T p = EL.prev, n = EL.next;
      if (!(p.odp > 0)) p = {EL.ippty, EL.odp, EL.thikp, tr};
      if (!(n.odp > 0)) n = {EL.ippty, EL.odp, EL.thikp, tr};
      EL.pfact = std::max(PRESSURE_FACTOR(p.odp, p.thikp, p.thikr), PRESSURE_FACTOR(n.odp, n.thikp, n.thikr));
      const ADJACENT_PIPE_T& s = n.odp < p.odp ? n : p;
      section(s.odp, s.thikp, s.thikr, EL);
      break;
    }
    default: {
      float c = EL.a[0] * EL.at[0] + EL.a[1] * EL.at[1] + EL.a[2] * EL.at[2];
      c = std::clamp(c, -1.0f, 1.0f);
      EL.phi = std::acos(c);
      section(EL.odp, EL.thikp, tr, EL);
      EL.pfact = PRESSURE_FACTOR(EL.odp, EL.thikp, tr);
      EL.m.wide = false;
      float rh = EL.rp, th = EL.thikp;
      if (CODE_TYPE() == talv::CodeType::EN13480 && DESIGN_CODES::BASEYR() >= 2017) {
        rh = (EL.odp - tr) / 2;
        th = tr;
      }
      if (PIECE_KIND() != talv::PieceKind::Mitre) {
        EL.hp = rh > 0 ? th * EL.r / (rh * rh) : 0;
      } else {
        const int nj = EL.m.njoint > 0 ? EL.m.njoint : 1;
        const float psi = EL.phi / (2.0f * static_cast<float>(nj));
        EL.m.psi = psi;
        EL.m.s = EL.m.a = EL.m.b = EL.m.d = 0;
        const float R1 = psi > 0 ? rh * (1 + 1 / std::tan(psi)) / 2 : 0;
        EL.m.r = R1;
        EL.m.s = (EL.r - R1) * std::tan(psi);
        EL.m.wide = EL.m.s > 0 || EL.m.njoint == 1;
        if (EL.m.wide) {
          EL.m.d = psi * R1 + EL.m.s;
          if (EL.m.d != 0) {
            const float sh = std::sin(psi / 2);
            EL.m.a = (EL.m.s * EL.m.s / 2 + psi * R1 * EL.m.s + 2 * R1 * R1 * sh * sh) / EL.m.d;
            EL.m.b = (std::sin(psi) - psi) * R1 * R1 / EL.m.d;
          }
          EL.hp = rh > 0 ? th * R1 / (rh * rh) : 0;
        } else {
          EL.hp = rh > 0 ? th * EL.r / (rh * rh) : 0;
        }
      }
      if (talv::is_bend(PIECE_KIND())) {
        const float C = std::sqrt((c + 1) / 2);
        const float S = C > 0 ? std::sin(EL.phi) / (2 * C) : 0;
        for (int i = 0; i < 3; ++i) {
          EL.ui1[i] = S > 0 ? (EL.a[i] - EL.at[i]) / (2 * S) : 0;
          EL.ui2[i] = C > 0 ? (EL.a[i] + EL.at[i]) / (2 * C) : 0;
          EL.g1[i] = EL.r * (C * EL.ui1[i] - S * EL.ui2[i]);
          EL.g2[i] = EL.r * (C * EL.ui1[i] + S * EL.ui2[i]);
        }
      }
      break;
    }
  }
  // A size that is a number but beyond any pipe (1E+30) gives section values that are not.
  const std::array<float, 12> section_values = {EL.fi, EL.area, EL.z, EL.zbn, EL.ztn, EL.rp, EL.areaso, EL.zbr, EL.ztr,
                                                EL.pfact, EL.hp, EL.pfacl};
  if (sv1::first_not_finite(section_values.data(), section_values.size()) >= 0)
    FILE_FAULT("RESULTS FILE CORRUPT: " + std::string(TLLIB::JOBNAM.view().substr(0, TLLIB::NL)) + ".SV1, BRANCH " +
               std::to_string(EL.is) + ", PIECE " + std::to_string(EL.inp) +
               " HOLDS A SIZE BEYOND ANY PIPE: ITS SECTION VALUES ARE NOT FINITE NUMBERS");
}

void STD_BNANG(float& BLENG, Vec3& DEL, float& ALPHA, float PHIO2, float& THETA, Vec3& GTH, Mat3& TR, Vec3& ATH) {
  THETA = ALPHA - PHIO2;
  if (THETA > PHIO2) {
    THETA = PHIO2;
    ALPHA = EL.phi;
  }
  BLENG = EL.r * ALPHA;
  const float ct = std::cos(THETA), st = std::sin(THETA);
  for (int i = 0; i < 3; ++i) {
    TR[0][i] = EL.ui2[i] * ct - EL.ui1[i] * st;
    TR[1][i] = EL.ui1[i] * ct + EL.ui2[i] * st;
  }
  const bool mitre = PIECE_KIND() == talv::PieceKind::Mitre;
  if (mitre && EL.m.wide) {
    const int nj = EL.m.njoint > 0 ? EL.m.njoint : 1;
    if (EL.m.nmit <= 0) BLENG = 0;
    else if (EL.m.nmit == 1) BLENG = EL.m.d;
    else if (EL.m.nmit > nj) BLENG = 2.0f * static_cast<float>(nj) * EL.m.d;
    else BLENG = (2.0f * static_cast<float>(EL.m.nmit) - 1) * EL.m.d;
  }
  if (ALPHA > 0) {
    const float F = (mitre && EL.m.wide && EL.m.nmit >= 1 && EL.m.psi < 1.5f) ? 1 / std::cos(EL.m.psi) : 1.0f;
    for (int i = 0; i < 3; ++i) {
      GTH[i] = EL.r * F * (EL.ui1[i] * ct + EL.ui2[i] * st);
      DEL[i] = GTH[i] - static_cast<float>(EL.g1[i]);
    }
    if (PAR.iu) {
      const float h = ALPHA / 2;
      const float z = h - PHIO2;
      const float f = EL.r * std::sin(h) / h;
      for (int i = 0; i < 3; ++i) ATH[i] = GTH[i] - f * (EL.ui1[i] * std::cos(z) + EL.ui2[i] * std::sin(z));
    }
  }
}

sv1::Label CASE_NAME(int ICASE) {
  sv1::Label name = "NULL";
  if (ICASE > 0 && ICASE <= OV.nrhv) {
    name = NAME71(ICASE);
  } else if (ICASE < 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "*Dyn%03d*", (-ICASE) % 1000);
    name = buf;
  }
  return name;
}

void TOPOL_MESSAGE(int IEND, int MARK) {
  const sv1::Label& lab = IEND == 1 ? BRAN.jnt1 : BRAN.jnt2;
  const int now = EL.k[static_cast<std::size_t>(IEND - 1)];
  if (TALV_TYPES::TP_MARK(MARK) && now == 1) {
    OUT("");
    OUTF("('           WARNING - TEE PIECE MARKER DEFAULTS AT ',A8,' BRANCH ',I4,' - S.I.F. SET TO 1.0')", {lab, EL.is});
    PAR.line += 2;
  } else if (MARK == 1 && now == 21) {
    OUT("");
    OUTF("('           WARNING:-END ',A8,' OF BRANCH',I5,' HAS BEEN DEFAULTED TO THAT OF AN UNREINFORCED "
         "FABRICATED TEE')",
         {lab, EL.is});
    PAR.line += 2;
  }
}

sv1::TeeRecord TEE_RECORD(int AT) {
  std::array<i32, sv1::kTeeWords> w{};
  GET_RESULTS(AD.st.tee(AT), w.data(), sv1::kTeeWords);
  sv1::TeeRecord r;
  sv1::from_words(w.data(), w.size(), r, "tee record");
  const float v[] = {r.dc_m[0], r.dc_m[1], r.dc_m[2], r.od_m, r.thik_m, r.dc_b[0], r.dc_b[1], r.dc_b[2], r.od_b, r.thik_b};
  refuse_not_a_number(v, std::size(v), AD.st.tee(AT), EL.inp, "A TEE'S DIRECTION OR SIZE");
  REFUSE_VALUE_FAULT(sv1::tee_size_fault(r, OV.iuno), AD.st.tee(AT), branch_piece(EL.inp) + ", TEE " + std::to_string(AT));
  return r;
}

void TOPOL(int IEND, int& MAIN, TPIECE_RECORD_T& T, Vec3& A1, Vec3& A2, bool MESS) {
  MAIN = 1;
  const int t = BRAN.itno[static_cast<std::size_t>(IEND - 1)];
  auto& mark = EL.k[static_cast<std::size_t>(IEND - 1)];
  const int before = mark;
  if (t == 0) {
    if (TALV_TYPES::TP_MARK(mark)) {
      mark = 1;
      if (MESS) TOPOL_MESSAGE(IEND, before);
    }
    return;
  }
  // Compared before its absolute value is taken: that of the least integer is no number.
  if (t < -OV.ntees || t > OV.ntees) FILE_FAULT("RESULTS FILE CORRUPT: TEE NUMBER OUT OF RANGE");
  const int at = std::abs(t);
  T.rec = TEE_RECORD(at);
  if (t < 0) {
    A1 = T.rec.dc_m;
    A2 = T.rec.dc_b;
    MAIN = 2;
    T.rthick_r = EL.thikr;
  } else {
    A1 = T.rec.dc_b;
    A2 = T.rec.dc_m;
    MAIN = 3;
    // The reduced thickness of the run pipe at the junction.
    const int run = std::abs(T.rec.main[0]);
    bool found = false;
    if (run >= 1 && run <= OV.nbran) {
      std::array<i32, sv1::kBrandsWords> dw{};
      GET_RESULTS(AD.st.brands(run), dw.data(), sv1::kBrandsWords);
      sv1::BrandsT d;
      sv1::from_words(dw.data(), dw.size(), d, "branch directory");
      const sv1::Label& mine = EL.inp == 1 ? BRAN.jnt1 : BRAN.jnt2;
      const bool one_piece = BRAN.numpp == 1;
      auto try_label = [&](const sv1::Label& l) {
        int piece = 0;
        if (d.jel1 == l) piece = 1;
        else if (d.jel2 == l) piece = d.numpp;
        if (piece < 1) return false;
        const long long adr = sv1::reduced_wall_word(d.ibads) + AD.st.branch_record_words(piece - 1);
        CHECK_IN_FILE(adr, 1, "THE RUN PIPE OF A TEE");
        T.rthick_r = sv1::word_real(geti(static_cast<int>(adr)));
        refuse_not_a_number(&T.rthick_r, 1, adr, EL.inp, "THE RUN PIPE'S WALL AT A TEE");
        return true;
      };
      found = try_label(mine);
      if (!found && one_piece) found = try_label(IEND == 1 ? BRAN.jnt2 : BRAN.jnt1);
    }
    if (!found) {
      OUT("");
      OUT("           SYSTEM ERROR IN S/R TOPOL - RUN ABORTED.");
      STOP_RUN(1);
    }
  }
  if (mark == 1) {
    mark = 21;
    if (MESS) TOPOL_MESSAGE(IEND, before);
  }
}

}  // namespace STRESS_PROCS
