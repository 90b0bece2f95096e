// The dynamics results file (.DYN) copied into the paged work file (.DV1), and the fetching of
// the dynamic loads of the current piece.
#include <cstdio>
#include <limits>

#include "codecheck/frame.hpp"
#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "talv/common.hpp"

namespace STRESS_PROCS {

using namespace STRESS_DATA;
using VIRTUAL_ARRAYS::GETVA;
using VIRTUAL_ARRAYS::PUTVA;

namespace {

std::vector<char> next_record(const char* what) {
  std::vector<char> rec;
  if (!rt::read_record(kUnitDyn, rec)) FILE_FAULT(std::string("DYNAMICS FILE ENDS BEFORE ") + what);
  return rec;
}

[[noreturn]] void dyn_fault(const char* what) { FILE_FAULT(std::string("DYNAMICS FILE CORRUPT: ") + what); }

float moment_factor() {
  switch (OV.iuno) {
    case 1: return 12.0f;
    case 2:
    case 3: return 1000.0f;
    default: return 1.0f;
  }
}

// lookp entry of the current piece; a piece beyond the directory has none.
const std::array<i32, 3>* current_lookp() {
  if (EL.inp < 1 || EL.inp > kDynPieces) return nullptr;
  return &DYN002.lookp[static_cast<std::size_t>(EL.inp - 1)];
}

bool piece_matches(const std::array<i32, 3>* lk) {
  const i32 dtype = lk ? (*lk)[0] : 0;
  if (lk && dtype == EL.ippty) return true;
  OUTF("(10X,'***** WARNING - BRANCH ',I5,' PIPE TYPES DIFFER DYNAMICS = ',I5,/,50X,' STATICS = ',I5,"
       "' LOADS IGNORED *****')",
       {EL.is, dtype, EL.ippty});
  PAR.line += 2;
  return false;
}

}  // namespace

bool IS_SEISMIC() { return OV.isdy == 2 && OV.istat != 3; }

void RDDYN() {
  if (OV.isdy == 1) return;
  {
    std::vector<char> rec = next_record("ITS HEADER");
    rt::ByteReader r(rec, "dynamics header");
    DYN001.nbran = r.i4();
    DYN001.nlc = r.i4();
    DYN001.notp = r.i4();
    DYN001.icue = r.i4();
    if (DYN001.nbran < 0 || DYN001.nlc < 0 || DYN001.notp < 0) dyn_fault("NEGATIVE COUNTS IN THE HEADER");
    if (DYN001.nlc > static_cast<i32>(KASNUM.size())) {
      char buf[120];
      std::snprintf(buf, sizeof buf, "%d DYNAMIC CASES, THE RESULTS FILE ALLOWS %d", DYN001.nlc,
                    static_cast<int>(KASNUM.size()));
      dyn_fault(buf);
    }
    KASNUM.fill(0);
    for (int i = 1; i <= DYN001.nlc; ++i) KASNUM(i) = r.i4();
  }
  DYN001.nwd = 4;
  if (DYN001.icue == 2) {
    DYN001.nwd = 6;
    OV.istat = 3;
  }
  DYN001.nwds = DYN001.nlc * DYN001.nwd;
  const long long D = (6LL * DYN001.nlc + 3) * DYN001.notp + DYN001.nlc + 5;
  long long next = D + 122LL * DYN001.nbran;
  constexpr long long kMax = std::numeric_limits<i32>::max() / 2;
  if (next > kMax) dyn_fault("COUNTS TOO LARGE");
  DV1_BASE = static_cast<i32>(D);
  const std::array<i32, 4> head = {DYN001.nbran, DYN001.nlc, DYN001.notp, DYN001.icue};
  PUTVA(1, head.data(), 4, kDv1File);
  if (DYN001.nlc > 0) PUTVA(5, KASNUM.data(), DYN001.nlc, kDv1File);

  for (int j = 1; j <= DYN001.nbran; ++j) {
    DYN002_T d{};
    {
      std::vector<char> rec = next_record("ITS LAST BRANCH");
      rt::ByteReader r(rec, "dynamics branch record");
      d.ibn = r.i4();
      d.numpp = r.i4();
    }
    if (d.numpp < 0) dyn_fault("NEGATIVE PIECE COUNT");
    if (d.numpp > kDynPieces) {
      char buf[120];
      std::snprintf(buf, sizeof buf, "BRANCH %d HAS %d PIECES, AT MOST %d ARE ALLOWED", d.ibn, d.numpp, kDynPieces);
      dyn_fault(buf);
    }
    for (int m = 1; m <= d.numpp; ++m) {
      std::vector<char> rec = next_record("ITS LAST PIECE");
      rt::ByteReader r(rec, "dynamics piece record");
      auto& lk = d.lookp[static_cast<std::size_t>(m - 1)];
      lk[0] = r.i4();
      lk[1] = r.i4();
      if (lk[1] < 0) dyn_fault("NEGATIVE POINT COUNT");
      if (next + static_cast<long long>(lk[1]) * DYN001.nwds > kMax) dyn_fault("COUNTS TOO LARGE");
      lk[2] = static_cast<i32>(next);
      for (int p = 1; p <= lk[1]; ++p) {
        std::vector<char> pt = next_record("ITS LAST POINT");
        if (pt.size() < static_cast<std::size_t>(DYN001.nwds) * 4) dyn_fault("A POINT RECORD IS TOO SHORT");
        if (DYN001.nwds > 0) PUTVA(static_cast<int>(next), pt.data(), DYN001.nwds, kDv1File);
        next += DYN001.nwds;
      }
    }
    PUTVA(DV1_BASE + 122 * (j - 1), &d, 122, kDv1File);
  }
}

void SETDBR(int IS) {
  DYN002 = DYN002_T{};
  if (OV.isdy != 2) return;
  if (IS >= 1 && IS <= DYN001.nbran) GETVA(DV1_BASE + 122 * (IS - 1), &DYN002, 122, kDv1File);
  if (DYN002.numpp != BRAN.numpp) {
    OUTF("(10X,'***** WARNING - NUMBER OF PIPES IN BRANCH ',I6,' DIFFER - STATICS = ',I5,' DYNAMICS = ',I5)",
         {IS, BRAN.numpp, DYN002.numpp});
  }
}

void GETDL1(int IPT, float& FD, float& MT, float& MO, float& MI, int L4) {
  FD = MT = MO = MI = 0;
  for (int i = 1; i <= DYN001.nlc; ++i) {
    if (KASNUM(i) != L4) continue;
    const auto* lk = current_lookp();
    if (!piece_matches(lk)) return;
    const int npts = (*lk)[1];
    if (npts < 1) return;
    const int p = std::clamp(IPT, 1, npts);
    std::array<float, 4> v{};
    GETVA((*lk)[2] + ((p - 1) * DYN001.nlc + i - 1) * DYN001.nwd, v.data(), 4, kDv1File);
    const float f = moment_factor();
    FD = v[0];
    MT = v[1] * f;
    MO = v[2] * f;
    MI = v[3] * f;
    return;
  }
}

void GETDL2(Load6& DF1, Load6& DF2, int L4) {
  DF1 = {};
  DF2 = {};
  for (int i = 1; i <= DYN001.nlc; ++i) {
    if (KASNUM(i) != L4) continue;
    const auto* lk = current_lookp();
    if (!piece_matches(lk)) return;
    const int npts = (*lk)[1];
    if (npts < 1 || DYN001.nwd < 6) return;
    const float f = moment_factor();
    GETVA((*lk)[2] + (i - 1) * DYN001.nwd, DF1.data(), 6, kDv1File);
    GETVA((*lk)[2] + ((npts - 1) * DYN001.nlc + i - 1) * DYN001.nwd, DF2.data(), 6, kDv1File);
    for (int c = 3; c < 6; ++c) {
      DF1[static_cast<std::size_t>(c)] *= f;
      DF2[static_cast<std::size_t>(c)] *= f;
    }
    return;
  }
}

}  // namespace STRESS_PROCS
