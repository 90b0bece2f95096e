// Branch and end-force readers of the results file.
#include "asme1/readers.hpp"

#include <cstring>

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
  std::array<i32, sv1::kBranchHeadWords> head{};
  GET(rec, head.data(), sv1::kBranchHeadWords, "THE BRANCH RECORD HEAD");
  BRAN.itno = {head[1], head[2]};
  BRAN.kmark = {head[3], head[4]};
  ADRS.noold = BRAN.iofbr;
  ADRS.nolst = BRAN.iofbr + ADRS.st.lengbr;
  ADRS.nof = BRAN.iofbr + sv1::kBranchHeadWords;
  const i32 N = OV.nrhv;
  std::vector<float> f(static_cast<std::size_t>(14 * N));
  GET(ADRS.nof, f.data(), 14LL * N, "THE LOAD-CASE DATA");
  const auto at = [&](int off) { return f[static_cast<std::size_t>(off)]; };
  LCD.assign(static_cast<std::size_t>(N), LOADCASE_DATA_T{});
  for (int L = 0; L < N; ++L) {
    LOADCASE_DATA_T& d = LCD[static_cast<std::size_t>(L)];
    d.astrs = at(L);
    d.p = at(N + L);
    d.ym = at(2 * N + L);
    d.swf = {at(3 * N + 2 * L), at(3 * N + 2 * L + 1)};
    d.rel = at(5 * N + L);
    d.cp = {at(6 * N + 3 * L), at(6 * N + 3 * L + 1), at(6 * N + 3 * L + 2)};
    d.shrmod = at(9 * N + L);
    d.desstr = at(10 * N + L);
    d.eratio = at(11 * N + L);
    d.allow2 = at(12 * N + L);
    d.allow3 = at(13 * N + L);
  }
}

void READFR(std::int32_t INP, std::vector<float>& F12) {
  if (INP < 1 || INP > BRAN.numpp)
    throw RunError(JOB_FILE(".SV1") + ": PIECE " + std::to_string(INP) + " IS NOT IN BRANCH " + std::to_string(BRAN.ibr));
  F12.assign(static_cast<std::size_t>(12 * OV.nrhv), 0.0f);
  GET(static_cast<long long>(ADRS.nolst) + static_cast<long long>(INP - 1) * ADRS.st.lengpp + ADRS.st.iadr2[5],
      F12.data(), 12LL * OV.nrhv, "THE END FORCES");
}

}  // namespace BPV_MODULE
