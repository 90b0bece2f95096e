// Test-built results files (.SV1): the parameter block, case names and status words, branch
// directory and branch records, element heads with end displacements and forces, constraint and
// anchor entries with their loads, point-force labels, the design code's combination block and
// a code-check section, laid out with the statics results-file layout.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "statics/sv1layout.hpp"
#include "talvtest/sv1_words.hpp"
#include "talvtest/temp_dir.hpp"

namespace sv1build {

using i32 = std::int32_t;
using F12 = std::array<float, 12>;
using F6 = std::array<float, 6>;

struct Piece {
  sv1::ElementHead head;
  std::vector<F12> disp;    // per displacement set (cases, then extra sets)
  std::vector<F12> forces;  // per case
};

struct Branch {
  i32 number = 1;
  std::string l1 = "A", l2 = "B";
  std::array<double, 3> g1{}, g2{};
  std::array<i32, 2> tee{};
  std::array<i32, 2> kmark{1, 1};
  i32 pclass = 1;
  std::vector<Piece> pieces;
  std::vector<float> loadcase;  // 14 N words of load-case data (empty: zeros)
};

struct Entry {
  i32 branch = 1;
  std::string label;
};

struct Job {
  i32 edition = 66;   // B31.3 2018
  i32 version = sv1::kVersion;
  i32 iuno = 2;
  i32 isdy = 0, ncomb = 0, inod = 0, isec = 0;
  std::vector<std::string> cases{"CASE1"};
  std::vector<i32> status;  // per case (empty: zeros)
  std::vector<Branch> branches;
  std::vector<Entry> constraints, anchors;
  std::vector<std::vector<F6>> constraint_loads;  // per constraint point, per case
  std::vector<std::vector<F6>> anchor_loads;      // per anchor, per case
  std::vector<std::string> force_labels;
  sv1::InconT incon;
  std::vector<i32> comb_block;  // words of the combination block (empty: none)
};

struct Built {
  std::vector<i32> w;
  sv1::Layout L;
  std::vector<i32> branch_address;
  i32 comb_block = 0;
  i32 section = 0;          // code-check section address (0: none)
  std::vector<i32> branch_block;  // per branch, the start of its code-check block

  void put(i32 a, const std::vector<i32>& v) { talvtest::sv1words::put(w, a, v); }
  void put1(i32 a, i32 v) { talvtest::sv1words::put1(w, a, v); }
  void putr(i32 a, float v) { talvtest::sv1words::putr(w, a, v); }
  i32 end() const { return static_cast<i32>(w.size()); }

  // Appends a code-check section: branch table, a system block of `system_words`, then per
  // branch a block of `branch_words` followed by `piece_words` per piece; records its address in
  // word 1 of the design code's pair.
  void add_section(i32 edition, i32 system_words, i32 branch_words, i32 piece_words,
                   const std::vector<i32>& pieces_per_branch, i32 at = 0) {
    section = at != 0 ? at : end();
    put1(L.code_pair(edition) + 1, section);
    const i32 nb = static_cast<i32>(pieces_per_branch.size());
    i32 a = section + nb + system_words;
    branch_block.clear();
    for (i32 b = 0; b < nb; ++b) {
      put1(section + b, a);
      branch_block.push_back(a);
      a += branch_words + pieces_per_branch[static_cast<std::size_t>(b)] * piece_words;
    }
    if (w.size() < static_cast<std::size_t>(a)) w.resize(static_cast<std::size_t>(a));
  }

  // Whole 128-word records with the record count in word 0, written to `path`.
  void save(const std::string& path) {
    talvtest::sv1words::whole_records(w);
    talvtest::sv1words::write_words(path, w);
  }
};

inline std::vector<i32> label_words(const std::string& s) { return sv1::text_words(sv1::Label(s)); }

// A straight piece of length `len` along `dir` whose midpoint is `mid`.
inline Piece straight(i32 ipp, std::array<double, 3> mid, std::array<float, 3> dir, float len, float od = 168.3f,
                      float t = 7.11f) {
  Piece p;
  p.head.ipp = ipp;
  p.head.ippty = 1;
  p.head.g = mid;
  p.head.a = dir;
  p.head.at = dir;
  p.head.odp = od;
  p.head.thikp = t;
  p.head.thikr = t;
  p.head.flen = len;
  p.head.kin = 1;
  p.head.kfin = 1;
  return p;
}

inline Built build(const Job& j) {
  Built out;
  const i32 N = static_cast<i32>(j.cases.size());
  const i32 B = static_cast<i32>(j.branches.size());
  sv1::MainT m;
  m.ncalc = "RESULTS TEST";
  m.comment[0] = "TEST-BUILT RESULTS FILE";
  m.comment[1] = "SECOND LINE";
  m.istat = 2;
  m.isdy = j.isdy;
  m.na = static_cast<i32>(j.anchors.size());
  m.nbran = B;
  m.nrhv = N;
  m.nq = static_cast<i32>(j.constraints.size());
  m.iscm = j.edition + j.version * 65536;
  m.iuno = j.iuno;
  m.inod = j.inod;
  m.ncomb = j.ncomb;
  m.isec = j.isec;
  m.fmu = 0.3f;
  m.ncodet = sv1::kDesignCodes;
  m.vertical = 1;
  const i32 ipos = 2;
  out.L = sv1::compute_layout(ipos, m.counts());
  sv1::Layout& L = out.L;
  // Files before 608 have no tee-mark record; before 604 a shorter branch head.
  if (j.version <= 607) {
    L.leng1[7] = N;
    for (int k = 8; k < 15; ++k) L.iadr1[k] -= 11;
    L.first_branch -= 11;
  }
  if (j.version < 604) L.lengbr = 12 * N + 9 * N + 18 + 18;
  out.put1(1, ipos);
  out.put(L.iadr1[sv1::kMain], sv1::to_words(m));
  for (i32 k = 0; k < N; ++k) out.put(L.iadr1[sv1::kCaseNames] + 2 * k, label_words(j.cases[static_cast<std::size_t>(k)]));
  for (std::size_t k = 0; k < j.status.size(); ++k) out.put1(L.iadr1[sv1::kStatus] + static_cast<i32>(k), j.status[k]);
  if (j.version > 607) out.put(L.iadr1[sv1::kStatus] + N, sv1::to_words(j.incon));
  for (std::size_t i = 0; i < j.constraints.size(); ++i) {
    out.put1(L.iadr1[sv1::kConstraints] + 3 * static_cast<i32>(i), j.constraints[i].branch);
    out.put(L.iadr1[sv1::kConstraints] + 3 * static_cast<i32>(i) + 1, label_words(j.constraints[i].label));
  }
  for (std::size_t i = 0; i < j.anchors.size(); ++i) {
    out.put1(L.iadr1[sv1::kAnchors] + 3 * static_cast<i32>(i), j.anchors[i].branch);
    out.put(L.iadr1[sv1::kAnchors] + 3 * static_cast<i32>(i) + 1, label_words(j.anchors[i].label));
  }
  for (std::size_t i = 0; i < j.constraint_loads.size(); ++i)
    for (std::size_t k = 0; k < j.constraint_loads[i].size(); ++k)
      for (int q = 0; q < 6; ++q)
        out.putr(L.iadr1[sv1::kConstraintLoads] + 6 * N * static_cast<i32>(i) + 6 * static_cast<i32>(k) + q, j.constraint_loads[i][k][static_cast<std::size_t>(q)]);
  for (std::size_t i = 0; i < j.anchor_loads.size(); ++i)
    for (std::size_t k = 0; k < j.anchor_loads[i].size(); ++k)
      for (int q = 0; q < 6; ++q)
        out.putr(L.iadr1[sv1::kAnchorLoads] + 6 * N * static_cast<i32>(i) + 6 * static_cast<i32>(k) + q, j.anchor_loads[i][k][static_cast<std::size_t>(q)]);
  for (std::size_t i = 0; i < j.force_labels.size(); ++i)
    out.put(L.iadr1[sv1::kForceLabels] + 2 * static_cast<i32>(i), label_words(j.force_labels[i]));
  if (out.w.size() < static_cast<std::size_t>(L.first_branch)) out.w.resize(static_cast<std::size_t>(L.first_branch));

  i32 adr = L.first_branch;
  i32 pieces = 0;
  for (std::size_t bi = 0; bi < j.branches.size(); ++bi) {
    const Branch& b = j.branches[bi];
    sv1::BrandsT d;
    d.ibno = b.number;
    d.numpp = static_cast<i32>(b.pieces.size());
    d.jel1 = b.l1;
    d.jel2 = b.l2;
    d.g1 = b.g1;
    d.g2 = b.g2;
    d.ibads = adr;
    d.pclass = b.pclass;
    out.put(L.brands(static_cast<i32>(bi) + 1), sv1::to_words(d));
    out.branch_address.push_back(adr);
    sv1::BranchEtc h;
    h.ls = b.number;
    h.tee = b.tee;
    h.kmark = b.kmark;
    out.put(adr, sv1::to_words(h));
    for (std::size_t k = 0; k < b.loadcase.size(); ++k) out.putr(adr + 18 + static_cast<i32>(k), b.loadcase[k]);
    for (std::size_t p = 0; p < b.pieces.size(); ++p) {
      const Piece& pc = b.pieces[p];
      const i32 e = adr + L.lengbr + static_cast<i32>(p) * L.lengpp;
      sv1::ElementHead head = pc.head;
      head.is = b.number;
      out.put(e, sv1::to_words(head));
      for (std::size_t k = 0; k < pc.disp.size(); ++k)
        for (int q = 0; q < 12; ++q) out.putr(e + 47 + 12 * static_cast<i32>(k) + q, pc.disp[k][static_cast<std::size_t>(q)]);
      for (std::size_t k = 0; k < pc.forces.size(); ++k)
        for (int q = 0; q < 12; ++q)
          out.putr(e + 47 + 12 * (N + j.inod) + 12 * static_cast<i32>(k) + q, pc.forces[k][static_cast<std::size_t>(q)]);
    }
    adr += L.lengbr + static_cast<i32>(b.pieces.size()) * L.lengpp;
    pieces += static_cast<i32>(b.pieces.size());
  }
  if (out.w.size() < static_cast<std::size_t>(adr)) out.w.resize(static_cast<std::size_t>(adr));
  out.put1(L.piece_total_word(), pieces);
  if (!j.comb_block.empty()) {
    out.comb_block = adr;
    out.put1(L.code_pair(j.edition), adr);
    out.put(adr, j.comb_block);
    adr += static_cast<i32>(j.comb_block.size());
  }
  out.put1(L.free_word(), adr);
  return out;
}

// 18-word B31-family combination record.
inline std::vector<i32> b31_comb(i32 sus, i32 therm, i32 ocst1 = 0, i32 ocdy = 0, i32 supmov = 0, i32 aldy = 0) {
  std::vector<i32> c(18, 0);
  c[0] = sus;
  c[1] = sv1::real_word(1.0f);
  c[2] = therm;
  c[3] = aldy;
  c[4] = ocdy;
  c[6] = ocst1;
  c[16] = sv1::real_word(1.0f);
  c[17] = supmov;
  return c;
}

// The code-check section of the B31 family (B31.3, B31.1, EN 13480) for n combinations, r = 1
// with ranging: system block, branch block and piece record lengths; offsets in a piece record
// of the moments and stresses of combination k, end e, slot j, and of range record i of end e.
struct B31Layout {
  int n;
  int r;
  int system() const { return 42 * n + 33 * r; }
  int branch() const { return 36 * n + 30 * r; }
  int piece() const { return 160 * n + 8 + 60 * r; }
  int moment(int k, int e, int j) const { return 2 + 48 * (k - 1) + 24 * (e - 1) + 4 * (j - 1); }
  int stress(int k, int e, int j) const { return 2 + 48 * n + 112 * (k - 1) + 56 * (e - 1) + 8 * (j - 1); }
  int range(int e, int i) const { return 8 + 160 * n + 30 * (e - 1) + 10 * (i - 1); }
};

// A combination block of the B31 family: the count word, then the records.
inline std::vector<i32> b31_block(const std::vector<std::vector<i32>>& combs) {
  std::vector<i32> w{static_cast<i32>(combs.size())};
  for (const auto& c : combs) w.insert(w.end(), c.begin(), c.end());
  return w;
}

// A file in the test program's own temporary folder, removed when the program ends; made again
// when a test has removed it.
inline std::string temp_path(const std::string& name) {
  static const talvtest::TempDir dir("oxelres");
  std::filesystem::create_directories(dir.path());
  return dir.file(name);
}

}  // namespace sv1build
