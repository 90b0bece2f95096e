// Load sets and Eq. 9 combinations of the Class 1 check.
#include "asme1/loadsets.hpp"

#include <algorithm>
#include <cstdlib>

#include "asme1/frame.hpp"
#include "rt/format.hpp"

namespace CLS2A {

using namespace BPV_MODULE;

// The words of a Class 1 record.
using Asme3Block = sv1::Asme3Block;

LoadGroups GROUPS(const std::array<i32, 22>& rec) {
  LoadGroups g;
  for (i32 p = 1; p <= Asme3Block::kClass1Pairs; ++p) {
    const auto at = static_cast<std::size_t>(Asme3Block::class1_pair_word(p));
    const i32 key = rec[at], ref = rec[at + 1];
    switch (key) {
      case Asme3Block::kNullLoad:
        ++g.nnull;
        g.null_pairs.push_back(p);
        break;
      case Asme3Block::kWeightLoad:
        if (!g.has_w) {
          g.has_w = true;
          g.w = ref;
        }
        break;
      case Asme3Block::kMechanicalLoad: g.M.push_back({ref, p}); break;
      case Asme3Block::kThermalLoad: g.T.push_back({ref, p}); break;
      case Asme3Block::kDynamicN:
        g.D.push_back({-ref, p});
        g.D.push_back({ref, p});
        g.last_dynamic = ref;
        break;
      case Asme3Block::kDynamicR:
        g.D.push_back({ref, p});
        g.D.push_back({ref, p});
        g.last_dynamic = ref;
        break;
      default: break;
    }
  }
  return g;
}

namespace {

bool level_ab(const std::array<i32, 22>& r) { return r[Asme3Block::kClass1LevelWord] == 2 || r[Asme3Block::kClass1LevelWord] == 3; }

// Calls f(M entry, D entry) for every Eq. 9 combination of a record that is not of level A.
template <class F>
void eq9_combinations(const std::array<i32, 22>& r, const LoadGroups& g, F f) {
  const std::size_t nM = std::max<std::size_t>(g.M.size(), 1), nD = g.D.size();
  const std::array<i32, 2> none{0, 0};
  for (std::size_t i1 = 0; i1 < nM; ++i1) {
    const auto& m = i1 < g.M.size() ? g.M[i1] : none;
    const i32 d1 = nD > 0 ? g.D[0][0] : 0;
    if (d1 < 1 || r[Asme3Block::kClass1LevelWord] != 3) f(m, d1);
    if (nD > 3)
      for (std::size_t i3 = 2; i3 < nD; i3 += 2) {
        const i32 d = g.D[i3][0];
        if (d < 1 || r[Asme3Block::kClass1LevelWord] != 3) f(m, d);
      }
  }
}

// Calls f(M, T, D) for every combined load set of a level A/B record.
template <class F>
void combined_sets(const LoadGroups& g, F f) {
  const std::array<i32, 2> none{0, 0};
  for (std::size_t i1 = 0; i1 <= g.M.size(); ++i1)
    for (std::size_t i2 = 0; i2 < std::max<std::size_t>(g.T.size(), 1); ++i2)
      for (std::size_t i3 = 0; i3 < std::max<std::size_t>(g.D.size(), 1); ++i3)
        f(i1 < g.M.size() ? g.M[i1] : none, i2 < g.T.size() ? g.T[i2] : none, i3 < g.D.size() ? g.D[i3] : none);
}

}  // namespace

void LDSTC(const std::vector<std::array<i32, 22>>& IDCAS) {
  PAR.nldsts = PAR.nzero = PAR.ndesgn = 0;
  for (const auto& r : IDCAS) {
    const LoadGroups g = GROUPS(r);
    if (level_ab(r)) {
      PAR.nzero += g.nnull;
      PAR.nldsts += g.nnull + static_cast<i32>((g.M.size() + 1) * std::max<std::size_t>(g.T.size(), 1) *
                                               std::max<std::size_t>(g.D.size(), 1));
    }
    if (r[Asme3Block::kClass1LevelWord] != 2) eq9_combinations(r, g, [&](const auto&, i32) { ++PAR.ndesgn; });
  }
}

void LDSTP(const std::vector<std::array<i32, 22>>& IDCAS, rt::Array<i32, 3>& LDSET, rt::Array<i32, 2>& LDEQ9,
           i32& NLDSET, i32& NDES) {
  LDBUILD(IDCAS, LDSET, LDEQ9, NLDSET, NDES);
  if (NLDSET == PAR.nldsts && NDES == PAR.ndesgn) {
    PUTNDS();
    return;
  }
  PAR.igo = -1;
  OUT("         PROGRAM ERROR");
  OUT(rt::format("(9X,'No. LOAD SETS         - COUNTED',I5,' EXPECTED',I5)", {NLDSET, PAR.nldsts})[0]);
  OUT(rt::format("(9X,'No. DESIGN CONDITIONS - COUNTED',I5,' EXPECTED',I5)", {NDES, PAR.ndesgn})[0]);
}

void LDBUILD(const std::vector<std::array<i32, 22>>& IDCAS, rt::Array<i32, 3>& LDSET, rt::Array<i32, 2>& LDEQ9,
             i32& NLDSET, i32& NDES) {
  PAR.lceq9 = 0;
  NLDSET = NDES = 0;
  LDSET.resize(2, 4, std::max(PAR.nldsts, 0));
  LDEQ9.resize(6, std::max(PAR.ndesgn, 0));
  i32 w = 0;  // the self weight of records before the first "SELF WT" pair: none
  for (std::size_t c = 0; c < IDCAS.size(); ++c) {
    const auto& r = IDCAS[c];
    const i32 icase = static_cast<i32>(c) + 1;
    const LoadGroups g = GROUPS(r);
    if (g.has_w) w = g.w;
    if (icase == PAR.idesgn) PAR.lceq9 = g.last_dynamic;
    const auto put_set = [&](i32 mp, i32 mr, i32 tp, i32 tr, i32 dp, i32 dr) {
      ++NLDSET;
      if (NLDSET > PAR.nldsts) return;
      const i32 v[8] = {icase, r[Asme3Block::kClass1CyclesWord], mp, mr, tp, tr, dp, std::abs(dr)};
      for (int k = 0; k < 4; ++k) {
        LDSET(1, k + 1, NLDSET) = v[2 * k];
        LDSET(2, k + 1, NLDSET) = v[2 * k + 1];
      }
    };
    if (level_ab(r)) {
      for (i32 p : g.null_pairs) put_set(p, 0, 0, 0, 0, 0);
      combined_sets(g, [&](const auto& m, const auto& t, const auto& d) { put_set(m[1], m[0], t[1], t[0], d[1], d[0]); });
    }
    if (r[Asme3Block::kClass1LevelWord] != 2)
      eq9_combinations(r, g, [&](const auto& m, i32 d) {
        ++NDES;
        if (NDES > PAR.ndesgn) return;
        const i32 v[5] = {icase, r[Asme3Block::kClass1LevelWord], w, m[0], std::abs(d)};
        for (int k = 0; k < 5; ++k) LDEQ9(k + 1, NDES) = v[k];
      });
  }
}

void PUTNDS() {
  // The extra load cases count among PAR.nasm3c once they are merged.
  sv1::Asme3Block blk;
  blk.start = BLOCK_ADDRESS();
  blk.nasm3c = PAR.nasm3c;
  const long long A = blk.summary() + sv1::Asme3Block::kSummaryCountsWord;
  const i32 v[3] = {PAR.ndesgn, PAR.nzero, PAR.nldsts};
  PUT(A, v, 3, "THE CLASS 1 SUMMARY RECORD");
}

}  // namespace CLS2A
