// Branch and end-force readers of the results file.
#include "asme1/readers.hpp"

#include <cstring>

#include "asme1/element.hpp"
#include "asme1/frame.hpp"

namespace BPV_MODULE {

sv1::BrandsT BRANCH_DIRECTORY(std::int32_t IS) {
  if (IS < 1 || IS > OV.nbran) throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(IS) + " IS NOT IN THE FILE");
  std::array<i32, sv1::kBrandsWords> w{};
  GET(ADRS.st.brands(IS), w.data(), sv1::kBrandsWords, "THE BRANCH DIRECTORY");
  sv1::BrandsT e;
  sv1::from_words(w.data(), w.size(), e, "branch directory entry");
  if (e.numpp < 0 || e.numpp > kMaxPieces)
    throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(e.ibno < 0 ? -e.ibno : e.ibno) + " HAS " +
                   std::to_string(e.numpp) + " PIPE PIECES, NOT 0 TO 20");
  return e;
}

namespace {

// A value that is not a finite number where the check reads one: the run stops, naming the file,
// the branch and the piece (0: the branch's own data).
void refuse_not_a_number(const float* v, std::size_t n, std::int32_t INP, const char* what) {
  if (sv1::first_not_finite(v, n) < 0) return;
  throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(BRAN.ibr) +
                 (INP > 0 ? ", PIECE " + std::to_string(INP) : std::string()) + " HOLDS " + what + " " +
                 valueranges::not_finite_text(v[sv1::first_not_finite(v, n)]));
}

}  // namespace

std::int32_t TEE_NUMBER(std::int32_t IT) {
  // Compared before the sign is dropped: the least integer has no positive counterpart.
  if (IT == 0 || IT < -OV.ntees || IT > OV.ntees)
    throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(BRAN.ibr) + " NAMES TEE " + std::to_string(IT) +
                   ", NOT IN THE FILE");
  return IT < 0 ? -IT : IT;
}

sv1::TeeRecord TEE_RECORD(std::int32_t IT) {
  std::array<i32, sv1::kTeeWords> w{};
  GET(ADRS.st.tee(IT), w.data(), sv1::kTeeWords, "THE TEE RECORD");
  sv1::TeeRecord r;
  sv1::from_words(w.data(), w.size(), r, "tee record");
  const float v[] = {r.dc_m[0], r.dc_m[1], r.dc_m[2], r.od_m, r.thik_m, r.dc_b[0], r.dc_b[1], r.dc_b[2], r.od_b, r.thik_b};
  refuse_not_a_number(v, std::size(v), 0, "A TEE'S DIRECTION OR SIZE");
  if (const sv1::ValueFault f = sv1::tee_size_fault(r, OV.iuno); !f.ok())
    throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(BRAN.ibr) + ", TEE " + std::to_string(IT) + " HOLDS " + f.text);
  return r;
}

void REFUSE_NOT_FINITE_RESULTS(const float* V, std::size_t N, std::int32_t K) {
  const std::ptrdiff_t k = sv1::first_beyond_result(V, N);
  if (k < 0) return;
  throw RunError("RESULTS FILE CORRUPT: " + JOB_FILE(".SV1") + ", BRANCH " + std::to_string(BRAN.ibr) + ", PIECE " +
                 std::to_string(EL.inp) + " GIVES A STRESS, MOMENT OR RATIO OF " + valueranges::value_text(V[k]) +
                 ", NOT A FINITE NUMBER UP TO 1E+30 (RESULTS NO. " + std::to_string(K) +
                 "): A VALUE OF ITS RECORDS IS DAMAGED OR BEYOND ANY PIPE");
}

void READBR(std::int32_t IS, std::vector<LOADCASE_DATA_T>& LCD) {
  const sv1::BrandsT e = BRANCH_DIRECTORY(IS);
  BRAN = BRANCH_RECORD_T{};
  BRAN.ibr = e.ibno < 0 ? -e.ibno : e.ibno;
  BRAN.numpp = e.numpp;
  BRAN.jnt1 = e.jel1;
  BRAN.jnt2 = e.jel2;
  BRAN.gi = e.g1;
  BRAN.ge = e.g2;
  BRAN.iofbr = e.ibads;
  BRAN.iclass = e.pclass;
  const long long rec = BRAN.iofbr;
  CHECK_IN_FILE(rec, ADRS.st.lengbr + static_cast<long long>(BRAN.numpp) * ADRS.st.lengpp, "THE BRANCH RECORD");
  std::array<i32, sv1::kBranchHeadWords> w{};
  GET(rec, w.data(), sv1::kBranchHeadWords, "THE BRANCH RECORD HEAD");
  sv1::BranchEtc head;
  sv1::from_words(w.data(), w.size(), head, "branch record head");
  BRAN.itno = head.tee;
  BRAN.kmark = head.kmark;
  ADRS.noold = BRAN.iofbr;
  ADRS.nolst = BRAN.iofbr + ADRS.st.lengbr;
  ADRS.nof = BRAN.iofbr + sv1::kBranchHeadWords;
  const i32 N = OV.nrhv;
  std::vector<float> f(static_cast<std::size_t>(sv1::kLoadCaseDataWords * N));
  GET(ADRS.nof, f.data(), static_cast<long long>(sv1::kLoadCaseDataWords) * N, "THE LOAD-CASE DATA");
  refuse_not_a_number(f.data(), f.size(), 0, "A LOAD-CASE VALUE (PRESSURE, MODULUS OR ALLOWABLE)");
  if (const sv1::ValueFault a = sv1::allowable_fault(f.data(), N, OV.iuno); !a.ok())
    throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(BRAN.ibr) + " HOLDS " + a.text);
  LCD.assign(static_cast<std::size_t>(N), LOADCASE_DATA_T{});
  for (i32 L = 1; L <= N; ++L) LCD[static_cast<std::size_t>(L - 1)] = sv1::loadcase_data(f.data(), N, L);
}

void READFR(std::int32_t INP, std::vector<float>& F12) {
  if (INP < 1 || INP > BRAN.numpp)
    throw RunError(JOB_FILE(".SV1") + ": PIECE " + std::to_string(INP) + " IS NOT IN BRANCH " + std::to_string(BRAN.ibr));
  F12.assign(static_cast<std::size_t>(12 * OV.nrhv), 0.0f);
  GET(ADRS.st.end_forces(ADRS.st.element(BRAN.iofbr, INP)), F12.data(), 12LL * OV.nrhv, "THE END FORCES");
  refuse_not_a_number(F12.data(), F12.size(), INP, "AN END FORCE OR MOMENT");
}

sv1::ChainHead CHAIN_HEAD(long long at) {
  std::array<i32, sv1::ChainHead::kWords> w{};
  GET(at, w.data(), sv1::ChainHead::kWords, "THE END-LABEL CHAIN");
  sv1::ChainHead h;
  sv1::from_words(w.data(), w.size(), h, "end-label chain item");
  return h;
}

}  // namespace BPV_MODULE
