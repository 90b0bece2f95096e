// Test-built results files (.SV1): the words a statics run leaves for the code checks -- the
// parameter block, case names, branch directory and records, element heads with end forces per
// load case, tee records, and the design code's combination block at the free address with its
// address in the code's pair -- laid out with the results-file layout module.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// By path: tests of other folders include this header without the test support library.
#include "../../../tests/support/include/talvtest/sv1_words.hpp"
#include "codecheck/types.hpp"
#include "statics/sv1layout.hpp"

namespace fixture {

using i32 = std::int32_t;

struct CaseData {
  float astrs = 137.9f, p = 0, ym = 1.0f / 200000.0f, eratio = 1.0f;
  std::array<float, 2> swf{};
};

struct Piece {
  sv1::ElementHead head;
  std::vector<std::array<float, 12>> forces;   // per load case: end 1 F, M; end 2 F, M
};

struct Branch {
  i32 number = 1;
  const char* l1 = "A";
  const char* l2 = "B";
  std::array<i32, 2> tee{}, kmark{1, 1};
  std::vector<Piece> pieces;
};

struct Job {
  i32 code = 66;     // ASME B31.3 2018
  i32 iuno = 2;
  i32 isdy = 1, ndcomb = 0, imin = 0;
  std::vector<CaseData> cases;
  std::vector<Branch> branches;
  std::vector<sv1::TeeRecord> tees;
  std::vector<B31_TYPES::COMBINATION_T> combs;
  bool block = true;   // write the combination block
  // Weight direction of each load case (one direction item per case); empty: no weights.
  std::vector<std::array<float, 3>> weights;
};

// A straight piece of outside diameter od and wall t from `from` along unit direction `dir`.
inline Piece straight(i32 is, i32 ipp, std::array<float, 3> dir, float od, float t, std::size_t ncases,
                      float length = 1000.0f) {
  Piece p;
  p.head.is = is;
  p.head.ipp = ipp;
  p.head.ippty = 1;
  p.head.a = dir;
  p.head.at = dir;
  p.head.odp = od;
  p.head.thikp = t;
  p.head.thikr = t;
  p.head.flen = length;
  p.head.kin = 1;
  p.head.kfin = 1;
  p.forces.assign(ncases, {});
  return p;
}

struct Built {
  std::vector<i32> words;
  sv1::Layout layout;
  i32 block = 0;       // combination block address
  i32 free_after = 0;  // free address after the block
};

using talvtest::sv1words::put;
using talvtest::sv1words::put1;
using talvtest::sv1words::putr;
using talvtest::sv1words::write_words;

inline Built build(const Job& j) {
  Built out;
  std::vector<i32>& w = out.words;
  const i32 N = static_cast<i32>(j.cases.size());
  const i32 B = static_cast<i32>(j.branches.size());
  sv1::MainT m;
  m.ncalc = "CODECHECK TEST";
  m.comment[0] = "TEST-BUILT RESULTS FILE";
  m.isdy = j.isdy;
  m.nbran = B;
  m.nrhv = N;
  m.isw = 0;     // no weight directions: 3 - isw > iswin
  m.iswin = 0;
  if (!j.weights.empty()) {
    m.isw = 2;   // weights (3 - isw = 1) and no second distributed load (iswin 1)
    m.iswin = 1;
    m.inoww = static_cast<i32>(j.weights.size());
  }
  m.iscm = sv1::pack_iscm(j.code);
  m.imin = j.imin;
  m.iuno = j.iuno;
  m.ndcomb = j.ndcomb;
  m.fmu = 0.3f;
  m.ntees = static_cast<i32>(j.tees.size());
  m.ncodet = sv1::kDesignCodes;
  const i32 ipos = 2;
  out.layout = sv1::compute_layout(ipos, m.counts());
  const sv1::Layout& L = out.layout;
  put1(w, 1, ipos);
  put(w, L.iadr1[sv1::kMain], sv1::to_words(m));
  for (i32 k = 1; k <= N; ++k) {
    sv1::Label name(("CASE" + std::to_string(k)).c_str());
    put(w, L.iadr1[sv1::kCaseNames] + 2 * (k - 1), sv1::text_words(name));
  }
  for (std::size_t q = 0; q < j.weights.size(); ++q)
    for (int r = 0; r < 3; ++r)
      putr(w, L.iadr1[sv1::kDirections] + 3 * static_cast<i32>(q) + r, j.weights[q][static_cast<std::size_t>(r)]);
  for (std::size_t t = 0; t < j.tees.size(); ++t) put(w, L.tee(static_cast<i32>(t + 1)), sv1::to_words(j.tees[t]));
  i32 adr = L.first_branch;
  i32 pieces = 0;
  for (const Branch& b : j.branches) {
    sv1::BrandsT d;
    d.ibno = b.number;
    d.numpp = static_cast<i32>(b.pieces.size());
    d.jel1 = b.l1;
    d.jel2 = b.l2;
    d.ibads = adr;
    put(w, L.brands(b.number), sv1::to_words(d));
    put1(w, L.iadr1[sv1::kBranchList] + b.number - 1, b.number);
    sv1::BranchEtc h;
    h.ls = b.number;
    h.tee = b.tee;
    h.kmark = b.kmark;
    put(w, adr, sv1::to_words(h));
    for (i32 k = 1; k <= N; ++k) {
      const CaseData& c = j.cases[static_cast<std::size_t>(k - 1)];
      putr(w, adr + L.loadcase_offset(0, 1, k), c.astrs);
      putr(w, adr + L.loadcase_offset(1, 1, k), c.p);
      putr(w, adr + L.loadcase_offset(2, 1, k), c.ym);
      putr(w, adr + L.loadcase_offset(3, 2, k), c.swf[0]);
      putr(w, adr + L.loadcase_offset(3, 2, k) + 1, c.swf[1]);
      putr(w, adr + L.loadcase_offset(11, 1, k), c.eratio);
    }
    for (std::size_t p = 0; p < b.pieces.size(); ++p) {
      const i32 e = L.element(adr, static_cast<i32>(p + 1));
      put(w, e, sv1::to_words(b.pieces[p].head));
      for (i32 k = 1; k <= N; ++k)
        for (int q = 0; q < 12; ++q)
          putr(w, e + L.iadr2[5] + 12 * (k - 1) + q, b.pieces[p].forces[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(q)]);
    }
    adr += L.lengbr + static_cast<i32>(b.pieces.size()) * L.lengpp;
    pieces += static_cast<i32>(b.pieces.size());
  }
  put1(w, L.piece_total_word(), pieces);
  // The combination block at the free address, its address in the pair, the free word advanced.
  i32 free_adr = adr;
  if (j.block) {
    out.block = free_adr;
    put1(w, L.code_pair(j.code), free_adr);
    put1(w, free_adr, static_cast<i32>(j.combs.size()));
    for (std::size_t k = 0; k < j.combs.size(); ++k) {
      std::vector<i32> cw(18);
      std::memcpy(cw.data(), &j.combs[k], 72);
      put(w, free_adr + 1 + 18 * static_cast<i32>(k), cw);
    }
    free_adr += 1 + 18 * static_cast<i32>(j.combs.size());
  }
  put1(w, L.free_word(), free_adr);
  out.free_after = free_adr;
  talvtest::sv1words::whole_records(w);
  return out;
}

inline B31_TYPES::COMBINATION_T comb(i32 sus, i32 therm, i32 ocst1 = 0, i32 ocdy = 0, float kst = 1.33f) {
  B31_TYPES::COMBINATION_T c;
  c.sus = sus;
  c.therm = therm;
  c.ocst[0] = ocst1;
  c.ocdy = ocdy;
  c.f = 1.0f;
  c.kst[0] = kst;
  c.sifmul = 1.0f;
  return c;
}

// Section modulus of a pipe by the closed form pi (D^4 - d^4) / (32 D).
// A reducing welding tee: run A-T-C of 219.1 x 8.18 along X, branch leg from `branch_start` to D
// of 114.3 x 6.02 along Y, one load case and one combination of it; no end loads.
inline Job tee_job(i32 code, const char* branch_start = "T") {
  Job j;
  j.code = code;
  j.cases = {{137.9f}};
  Branch run1, run2, leg;
  run1.number = 1, run1.l1 = "A", run1.l2 = "T", run1.tee = {0, -1};
  run2.number = 2, run2.l1 = "T", run2.l2 = "C", run2.tee = {-1, 0};
  leg.number = 3, leg.l1 = branch_start, leg.l2 = "D", leg.tee = {1, 0};
  run1.pieces.push_back(straight(1, 1, {1, 0, 0}, 219.1f, 8.18f, 1));
  run2.pieces.push_back(straight(2, 1, {1, 0, 0}, 219.1f, 8.18f, 1));
  leg.pieces.push_back(straight(3, 1, {0, 1, 0}, 114.3f, 6.02f, 1));
  leg.pieces[0].head.kin = 19;   // welding tee
  j.branches = {run1, run2, leg};
  sv1::TeeRecord t;
  t.main = {-1, 2};
  t.branch = 3;
  t.dc_m = {1, 0, 0};
  t.od_m = 219.1f;
  t.thik_m = 8.18f;
  t.dc_b = {0, 1, 0};
  t.od_b = 114.3f;
  t.thik_b = 6.02f;
  j.tees = {t};
  j.combs = {comb(1, 0)};
  return j;
}

inline double section_modulus(double D, double T) {
  const double d = D - 2 * T;
  return M_PI * (D * D * D * D - d * d * d * d) / (32 * D);
}

}  // namespace fixture
