// A hand-built job for the solution, update and results phases: the results file, the
// flexibility file and the load-phase scratch files are written here from closed-form straight
// pipe flexibilities, as the input, flexibility and load phases would leave them. Used by the
// tests and the benchmark.
#pragma once
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/units.hpp"
#include "statics/solve/solve.hpp"
#include "talv/virtual_arrays.hpp"

namespace solvetest {

using namespace statics;
using Vec3 = std::array<double, 3>;
using Mat6 = std::array<std::array<double, 6>, 6>;

// Pipe section and material (internal units N, mm).
struct Section {
  double E = 200000.0, nu = 0.3, od = 114.3, t = 6.02;
  double area() const { const double id = od - 2 * t; return std::numbers::pi / 4 * (od * od - id * id); }
  double inertia() const { const double id = od - 2 * t; return std::numbers::pi / 64 * (std::pow(od, 4) - std::pow(id, 4)); }
  double G() const { return E / (2 * (1 + nu)); }
  double shear_area() const { return area() / 2; }   // thin circular tube
};

// Flexibility of a straight pipe fixed at p1 and loaded at p2, referred to the global origin and
// multiplied by E (the solver's modulus-scaled form).
inline Mat6 straight_flex(const Vec3& p1, const Vec3& p2, const Section& s) {
  Vec3 d{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  Vec3 ex{d[0] / L, d[1] / L, d[2] / L};
  Vec3 h = std::fabs(ex[2]) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  Vec3 ey{h[1] * ex[2] - h[2] * ex[1], h[2] * ex[0] - h[0] * ex[2], h[0] * ex[1] - h[1] * ex[0]};
  const double n = std::sqrt(ey[0] * ey[0] + ey[1] * ey[1] + ey[2] * ey[2]);
  for (auto& v : ey) v /= n;
  Vec3 ez{ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2], ex[0] * ey[1] - ex[1] * ey[0]};
  const double E = s.E, G = s.G(), A = s.area(), I = s.inertia(), J = 2 * I, As = s.shear_area();
  // Tip flexibility in local axes (x along the pipe), forces then moments about the tip.
  Mat6 c{};
  c[0][0] = L / (E * A);
  c[1][1] = c[2][2] = L * L * L / (3 * E * I) + L / (G * As);
  c[1][5] = c[5][1] = L * L / (2 * E * I);
  c[2][4] = c[4][2] = -L * L / (2 * E * I);
  c[3][3] = L / (G * J);
  c[4][4] = c[5][5] = L / (E * I);
  // Local to global: blocks Q c Q^T with Q = [ex ey ez].
  double Q[3][3];
  for (int i = 0; i < 3; ++i) { Q[i][0] = ex[i]; Q[i][1] = ey[i]; Q[i][2] = ez[i]; }
  Mat6 g{};
  for (int bi = 0; bi < 2; ++bi)
    for (int bj = 0; bj < 2; ++bj)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          double v = 0;
          for (int k = 0; k < 3; ++k)
            for (int l = 0; l < 3; ++l) v += Q[i][k] * c[3 * bi + k][3 * bj + l] * Q[j][l];
          g[3 * bi + i][3 * bj + j] = v;
        }
  // Referred to the origin: T = [[I, 0], [-R, I]] with R the cross-product matrix of p2.
  const Vec3& r = p2;
  double R[3][3] = {{0, -r[2], r[1]}, {r[2], 0, -r[0]}, {-r[1], r[0], 0}};
  Mat6 T{};
  for (int i = 0; i < 6; ++i) T[i][i] = 1;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) T[3 + i][j] = -R[i][j];
  Mat6 out{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double v = 0;
      for (int k = 0; k < 6; ++k)
        for (int l = 0; l < 6; ++l) v += T[k][i] * g[k][l] * T[l][j];
      out[i][j] = v * E;
    }
  return out;
}

struct PointLoad {
  int L = 1, branch = 1;          // at the branch's far end
  std::array<double, 6> f{};      // forces and moments about the point
};

struct Constraint {
  int branch = 1, type = 2;       // at the branch's far end; type 1..6
  Vec3 dir{0, 1, 0};
  std::vector<float> flex, delta, gap_plus, gap_minus;   // per load vector (empty: 0 / none)
  std::vector<int> released;      // load vectors in which the constraint is absent
};

struct Branch {
  int parent = -1;                // NIP; -1 for the first branch
  Vec3 p1{}, p2{};
  int pieces = 1;                 // equal straight pieces
  std::string jel1 = "A", jel2 = "B";
  bool anchor_end = false;        // the far end is an anchor
  bool reversed = false;          // walked from its end label to its start label: p1, p2, jel1
                                  // and jel2 above are in walking order, the directory holds
                                  // them in the branch's own order
  int loop_to = 0;                // the far end closes a loop onto this branch's far end
};

struct Job {
  int N = 1;
  Section sec;
  std::vector<double> strain;     // thermal strain per load vector
  std::vector<Branch> branches;
  std::vector<PointLoad> loads;
  std::vector<Constraint> cons;   // in branch order
  int miter = 10, imin = 0, iuno = 2;
  std::vector<std::array<i32, 3>> adddiff;   // ADD/DIFF pairs: case a, case b, factor
  // Per load vector, a factor on every piece's flexibility: each piece then has one of its own
  // for every load vector (the pieces are in the set of .SV2, as bends are).
  std::vector<double> piece_scale;
  // The branch flexibilities kept for the assembly as the load phase keeps them (a case's copy
  // shared with the case before when its bits are the same), instead of read from the files.
  bool keep_branch_flex = false;
};

class JobFiles {
 public:
  std::filesystem::path dir;
  Statics S;
  LOAD_ARRAYS LA;
  std::vector<std::vector<Vec3>> nodes;   // per branch position: piece end points

  void open_folder(const std::string& name) {
    dir = std::filesystem::temp_directory_path() / ("solvetest_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::create_directories(dir);
  }
  void close_folder() {
    for (int u : {kUnitSv1, 10, 11, 12, 13, 14, 15, kUnitListing}) rt::close_unit(u);
    if (std::getenv("SOLVETEST_KEEP") == nullptr) std::filesystem::remove_all(dir);
  }

  void open_direct(int unit, const std::string& name, int va) {
    rt::OpenSpec o;
    o.name = (dir / name).string();
    o.access = rt::Access::Direct;
    o.form = rt::Form::Unformatted;
    o.status = rt::Status::Replace;
    o.recl = 512;
    if (rt::open_unit(unit, o) != 0) throw std::runtime_error("cannot create " + o.name);
    VIRTUAL_ARRAYS::NEWVA(va, unit);
  }
  void open_seq(int unit, const std::string& name, bool formatted = false) {
    rt::OpenSpec o;
    o.name = (dir / name).string();
    o.form = formatted ? rt::Form::Formatted : rt::Form::Unformatted;
    o.status = rt::Status::Replace;
    if (rt::open_unit(unit, o) != 0) throw std::runtime_error("cannot create " + o.name);
  }

  static void put(i32 adr, const void* p, i32 words, int va) { VIRTUAL_ARRAYS::PUTVA(adr, p, words, va); }
  template <class T> static void put1(i32 adr, T v, int va) { put(adr, &v, 1, va); }

  // Writes every file and array the solution phases expect.
  void build(const Job& J) {
    VIRTUAL_ARRAYS::INIVA(kCacheWords);
    open_direct(kUnitSv1, "J.SV1", kVaSv1);
    open_direct(10, "J.SV2", kVaSv2);
    open_direct(11, "J.SV3", kVaSv3);
    open_seq(12, "J.TM1");
    open_seq(13, "J.TM2");
    open_seq(15, "J.TM3");
    open_seq(14, "J.TM5");
    open_seq(kUnitListing, "J.TL2", true);

    const i32 N = J.N, B = static_cast<i32>(J.branches.size()), Q = static_cast<i32>(J.cons.size());
    auto& D = S.D;
    D.NRHV = N;
    D.NBRAN = B;
    D.NQ = Q;
    D.NQWD = N / 31 + 1;
    D.IUNO = J.iuno;
    D.OVLA.ncalc = "TEST";
    D.OVLA.imin = J.imin;
    D.OVLA.miter = J.miter;
    D.OVLA.iscm = 13;
    D.OVLA.fmu = 1.3f;
    i32 nlims = 0;
    for (auto& c : J.cons) if (c.type >= 3) ++nlims;
    D.NLIMS = nlims;
    D.OVLA.nlims = nlims;
    D.OVLA.inod = static_cast<i32>(J.adddiff.size());
    S.A.NAME.resize(N);
    for (i32 L = 1; L <= N; ++L) S.A.NAME(L) = ("CASE" + std::to_string(L)).c_str();
    S.A.NIP.resize(B);
    S.A.NEP.resize(B);
    for (i32 p = 1; p <= B; ++p) {
      S.A.NIP(p) = J.branches[static_cast<std::size_t>(p - 1)].parent;
      const Branch& br = J.branches[static_cast<std::size_t>(p - 1)];
      S.A.NEP(p) = br.anchor_end ? -p : br.loop_to;
    }
    std::vector<i32> loops;
    for (i32 p = 1; p <= B; ++p) if (J.branches[static_cast<std::size_t>(p - 1)].loop_to > 0) loops.push_back(p);
    // Anchors: the start of branch 1 and every anchored far end.
    std::vector<i32> anchors{1};
    for (i32 p = 1; p <= B; ++p) if (J.branches[static_cast<std::size_t>(p - 1)].anchor_end) anchors.push_back(p);
    D.NANCH = static_cast<i32>(anchors.size());
    D.NLOOP = static_cast<i32>(loops.size());
    sv1::Counts c;
    c.N = N; c.B = B; c.Q = Q; c.A = D.NANCH; c.D = D.OVLA.inod;
    D.ADRES.lay = sv1::compute_layout(2, c);
    const auto& lay = D.ADRES.lay;
    for (std::size_t n = 0; n < J.adddiff.size(); ++n)
      put(lay.iadr1[sv1::kDirections] + 3 * static_cast<i32>(n), J.adddiff[n].data(), 3, kVaSv1);

    // Results file: branch list, directory, branch records, element heads, constraint and anchor entries.
    i32 totpieces = 0;
    for (auto& b : J.branches) totpieces += b.pieces;
    i32 ibads = lay.first_branch;
    nodes.clear();
    const bool each = !J.piece_scale.empty();
    auto scale = [&](i32 L) { return each ? J.piece_scale[static_cast<std::size_t>(L - 1)] : 1.0; };
    const i32 jpos1 = 7 * B + 1, jpos2 = jpos1 + 42 * B * N, jpos3 = jpos2 + 42 * totpieces * (each ? N : 1);
    i32 npos2 = jpos2, npos3 = jpos3;
    std::vector<Mat6> bflex(static_cast<std::size_t>(B));
    std::vector<std::array<double, 6>> wfree(static_cast<std::size_t>(B * N));
    const float ym = static_cast<float>(1.0 / J.sec.E);
    for (i32 p = 1; p <= B; ++p) {
      const Branch& br = J.branches[static_cast<std::size_t>(p - 1)];
      const i32 sgn = br.reversed ? -1 : 1;
      put1(lay.iadr1[sv1::kBranchList] + p - 1, sgn * p, kVaSv1);
      put1(lay.iadr1[sv1::kBranchList] + B + p - 1, p, kVaSv1);
      sv1::BrandsT e;
      e.ibno = sgn * p;
      e.numpp = br.pieces;
      e.jel1 = (br.reversed ? br.jel2 : br.jel1).c_str();
      e.jel2 = (br.reversed ? br.jel1 : br.jel2).c_str();
      e.g1 = br.reversed ? br.p2 : br.p1;
      e.g2 = br.reversed ? br.p1 : br.p2;
      e.ibads = ibads;
      auto w = sv1::to_words(e);
      put(lay.brands(p), w.data(), static_cast<i32>(w.size()), kVaSv1);
      for (i32 L = 1; L <= N; ++L) put1(ibads + 18 + 2 * N + L - 1, ym, kVaSv1);
      // Pieces.
      std::vector<Vec3> pts;
      for (int k = 0; k <= br.pieces; ++k) {
        Vec3 v;
        for (int i = 0; i < 3; ++i) v[static_cast<std::size_t>(i)] = br.p1[static_cast<std::size_t>(i)] + (br.p2[static_cast<std::size_t>(i)] - br.p1[static_cast<std::size_t>(i)]) * k / br.pieces;
        pts.push_back(v);
      }
      nodes.push_back(pts);
      std::array<i32, 7> lk{p, br.pieces, jpos1 + 42 * N * (p - 1), npos2, npos3, 0, 0};
      if (each)
        for (int k = 1; k <= br.pieces; ++k) lk[static_cast<std::size_t>(5 + (k - 1) / 31)] |= static_cast<i32>(1u << ((k - 1) % 31));
      put(7 * (p - 1) + 1, lk.data(), 7, kVaSv2);
      Mat6 sum{};
      for (int k = 1; k <= br.pieces; ++k) {
        const Vec3& a = pts[static_cast<std::size_t>(k - 1)];
        const Vec3& b = pts[static_cast<std::size_t>(k)];
        sv1::ElementHead h;
        h.is = p;
        const int own = br.reversed ? br.pieces - k + 1 : k;   // stored in the branch's own order
        h.ipp = own;
        h.ippty = 1;
        double len = 0;
        for (int i = 0; i < 3; ++i) len += (b[i] - a[i]) * (b[i] - a[i]);
        len = std::sqrt(len);
        for (int i = 0; i < 3; ++i) {
          h.g[static_cast<std::size_t>(i)] = (a[i] + b[i]) / 2;
          h.a[static_cast<std::size_t>(i)] = h.at[static_cast<std::size_t>(i)] = static_cast<float>(sgn * (b[i] - a[i]) / len);
        }
        h.flen = static_cast<float>(len);
        h.odp = static_cast<float>(J.sec.od);
        h.thikp = static_cast<float>(J.sec.t);
        auto hw = sv1::to_words(h);
        put(lay.element(ibads, own), hw.data(), static_cast<i32>(hw.size()), kVaSv1);
        const Mat6 f = straight_flex(a, b, J.sec);
        double packed[21];
        int n = 0;
        for (int i = 0; i < 6; ++i)
          for (int j = i; j < 6; ++j) packed[n++] = f[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        for (i32 L = 1; L <= (each ? N : 1); ++L) {
          double scaled[21];
          for (int i = 0; i < 21; ++i) scaled[i] = packed[i] * scale(L);
          put(npos2, scaled, 42, kVaSv2);
          npos2 += 42;
        }
        for (int i = 0; i < 6; ++i)
          for (int j = 0; j < 6; ++j) sum[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] += f[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        for (i32 L = 1; L <= N; ++L) {
          double rec[18] = {};
          const double eps = J.strain.empty() ? 0.0 : J.strain[static_cast<std::size_t>(L - 1)];
          for (int i = 0; i < 3; ++i) rec[i] = eps * (b[i] - a[i]);
          put(npos3, rec, 36, kVaSv2);
          npos3 += 36;
          for (int i = 0; i < 6; ++i) wfree[static_cast<std::size_t>((p - 1) * N + L - 1)][static_cast<std::size_t>(i)] -= rec[i];
        }
      }
      bflex[static_cast<std::size_t>(p - 1)] = sum;
      for (i32 L = 1; L <= N; ++L) {
        double packed[21];
        int n = 0;
        for (int i = 0; i < 6; ++i)
          for (int j = i; j < 6; ++j) packed[n++] = sum[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] * scale(L);
        put(jpos1 + 42 * N * (p - 1) + 42 * (L - 1), packed, 42, kVaSv2);
        if (J.keep_branch_flex) {
          auto& K = LA.branch_flex;
          const bool same = L > 1 && std::memcmp(packed, K.packed.data() + K.packed.size() - 21, sizeof packed) == 0;
          K.which.push_back(same ? K.which.back() : static_cast<i32>(K.packed.size() / 21));
          if (!same) K.packed.insert(K.packed.end(), packed, packed + 21);
          K.ym.push_back(ym);
        }
      }
      ibads += lay.lengbr + br.pieces * lay.lengpp;
    }
    for (i32 k = 1; k <= D.NANCH; ++k) {
      const i32 p = anchors[static_cast<std::size_t>(k - 1)];
      const Branch& br = J.branches[static_cast<std::size_t>(p - 1)];
      rt::FixedText<8> lab((k == 1 ? br.jel1 : br.jel2).c_str());   // walking order
      i32 w[3];
      w[0] = p;
      std::memcpy(&w[1], lab.data(), 8);
      put(lay.iadr1[sv1::kAnchors] + 3 * (k - 1), w, 3, kVaSv1);
    }

    // Load-phase arrays.
    LA.DISP.resize(6, N);
    LA.FKAPP.resize(std::max(N * Q, 1));
    LA.DELTA.resize(std::max((N + 1) * Q, 1));
    LA.DRURL.resize(2, std::max(N * nlims, 1));
    LA.LWICH.resize((Q + 1) * D.NQWD);
    LA.ICOTY.resize(std::max(Q, 1));
    LA.ISQ.resize(Q + 1);
    LA.VQ.resize(6, std::max(Q, 1));
    LA.ISA.resize(D.NANCH + 1);
    LA.ISL.resize(D.NLOOP + 1);
    LA.ES.resize(6, B);
    LA.FV.resize(std::max(N * Q, 1));
    LA.IQUL.resize(std::max(nlims, 1));
    LA.NUMOD.resize(std::max(nlims, 1));
    LA.STOPS.resize(std::max(nlims, 1));
    LA.IST.resize(std::max(nlims, 1));
    LA.ITER.resize(N);
    for (i32 k = 1; k <= D.NANCH; ++k) LA.ISA(k) = anchors[static_cast<std::size_t>(k - 1)];
    LA.ISA(D.NANCH + 1) = solve::kAnchorEnd;
    for (i32 k = 1; k <= D.NLOOP; ++k) LA.ISL(k) = loops[static_cast<std::size_t>(k - 1)];
    LA.ISL(D.NLOOP + 1) = solve::kListEnd;
    i32 nlun = 0, nlimu = 0, decoupled1 = 0;
    for (i32 q = 1; q <= Q; ++q) {
      const Constraint& cn = J.cons[static_cast<std::size_t>(q - 1)];
      const Vec3 G = J.branches[static_cast<std::size_t>(cn.branch - 1)].p2;
      LA.ICOTY(q) = cn.type;
      LA.ISQ(q) = cn.branch;
      const bool rot = cn.type == 1 || cn.type == 4 || cn.type == 6;
      const Vec3& a = cn.dir;
      if (rot) {
        for (int i = 0; i < 3; ++i) { LA.VQ(i + 1, q) = 0; LA.VQ(i + 4, q) = a[static_cast<std::size_t>(i)]; }
      } else {
        for (int i = 0; i < 3; ++i) LA.VQ(i + 1, q) = a[static_cast<std::size_t>(i)];
        LA.VQ(4, q) = G[1] * a[2] - G[2] * a[1];
        LA.VQ(5, q) = G[2] * a[0] - G[0] * a[2];
        LA.VQ(6, q) = G[0] * a[1] - G[1] * a[0];
      }
      if (cn.type >= 3) ++nlun;
      for (i32 L = 1; L <= N; ++L) {
        auto pick = [&](const std::vector<float>& v, float d) { return v.empty() ? d : v[static_cast<std::size_t>(L - 1)]; };
        LA.FKAPP(ILB(S, L, q)) = pick(cn.flex, 0.0f);
        LA.DELTA(ILB(S, L, q)) = cn.type >= 5 ? 0.0f : pick(cn.delta, 0.0f);
        if (cn.type >= 3) {
          LA.DRURL(1, ILB(S, L, nlun)) = cn.type >= 5 ? pick(cn.gap_plus, 1e20f) : 1e20f;
          LA.DRURL(2, ILB(S, L, nlun)) = cn.type >= 5 ? pick(cn.gap_minus, -1e20f) : -1e20f;
        }
      }
      for (int L : cn.released) {
        LA.LWICH((q - 1) * D.NQWD + (L - 1) / 31 + 1) |= 1 << ((L - 1) % 31);
        LA.DECOUPLED = 1;
      }
      if (cn.type >= 5) {
        ++nlimu;
        LA.ISQ(q) = -LA.ISQ(q);
      } else if (std::find(cn.released.begin(), cn.released.end(), 1) != cn.released.end()) {
        ++decoupled1;
        LA.ISQ(q) = -LA.ISQ(q);
      }
      const Branch& br = J.branches[static_cast<std::size_t>(cn.branch - 1)];
      rt::FixedText<8> lab(br.jel2.c_str());
      i32 w[3];
      w[0] = cn.branch;
      std::memcpy(&w[1], lab.data(), 8);
      put(lay.iadr1[sv1::kConstraints] + 3 * (q - 1), w, 3, kVaSv1);
    }
    LA.ISQ(Q + 1) = solve::kListEnd;
    D.NPATH = D.NANCH - nlimu + Q + D.NLOOP - decoupled1 - 1;
    D.NPATHMAX = D.NANCH + Q + D.NLOOP - 1;
    D.NORDMAX = D.NBWIDMAX = 6 * (D.NANCH + D.NLOOP) + Q - 6;

    // Branch load sums (point loads at far ends, summed up the tree), their store and .TM2.
    rt::Array<double, 2> SWS(6, B * N);
    LA.FS.resize(6, B * N);
    for (const auto& pl : J.loads) {
      const Vec3 G = J.branches[static_cast<std::size_t>(pl.branch - 1)].p2;
      auto f = pl.f;
      f[3] += G[1] * f[2] - G[2] * f[1];
      f[4] += G[2] * f[0] - G[0] * f[2];
      f[5] += G[0] * f[1] - G[1] * f[0];
      for (int i = 0; i < 6; ++i) LA.FS(i + 1, ILB(S, pl.L, pl.branch)) += f[static_cast<std::size_t>(i)];
    }
    for (i32 is = B; is >= 1; --is) {
      const i32 ks = S.A.NIP(is);
      if (ks <= -1) break;
      if (ks == 0) continue;
      for (i32 L = 1; L <= N; ++L)
        for (int i = 1; i <= 6; ++i) LA.FS(i, ILB(S, L, ks)) += LA.FS(i, ILB(S, L, is));
    }
    put(1, LA.FS.data(), 12 * B * N, kVaSv3);
    D.ADRES3.ipva3 = 12 * B * N + 1;
    std::vector<double> sws(SWS.begin(), SWS.end());
    WRITSF(sws, 6 * B * N, 13);
    rt::rewind(13);
    // Branch end vectors: free-end vector minus the branch's deflexion under its load sums.
    for (i32 L = 1; L <= N; ++L) {
      std::vector<double> es(static_cast<std::size_t>(6 * B));
      for (i32 p = 1; p <= B; ++p)
        for (int i = 0; i < 6; ++i) {
          double v = wfree[static_cast<std::size_t>((p - 1) * N + L - 1)][static_cast<std::size_t>(i)];
          for (int k = 0; k < 6; ++k) v -= ym * scale(L) * bflex[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] * LA.FS(k + 1, ILB(S, L, p));
          es[static_cast<std::size_t>(6 * (p - 1) + i)] = v;
        }
      WRITSF(es, 6 * B, 15);
    }
    rt::rewind(15);
    // Phase control as the load phase leaves it.
    D.CASEL1 = 1;
    if (nlims != 0) {
      D.NITT = solve::kFirstPass;
      D.CASEL2 = 1;
    } else {
      D.NITT = solve::kAllDone;
      D.CASEL2 = LA.DECOUPLED != 0 ? 1 : N;
    }
  }

  void run() { solve::solve_and_write_results(S, LA); }

  // Results read back from the results file.
  float element_disp(i32 p, i32 piece, i32 L, int comp) {
    i32 irev = 0;
    GETRBR(S, p, irev);
    const auto& lay = S.D.ADRES.lay;
    float v = 0;
    VIRTUAL_ARRAYS::GETVA(lay.element(S.D.BRANDS.ibads, piece) + lay.iadr2[4] + 12 * (L - 1) + comp - 1, &v, 1, kVaSv1);
    return v;
  }
  float element_force(i32 p, i32 piece, i32 L, int comp) {
    i32 irev = 0;
    GETRBR(S, p, irev);
    const auto& lay = S.D.ADRES.lay;
    float v = 0;
    VIRTUAL_ARRAYS::GETVA(lay.element(S.D.BRANDS.ibads, piece) + lay.iadr2[5] + 12 * (L - 1) + comp - 1, &v, 1, kVaSv1);
    return v;
  }
  float anchor_load(i32 item, i32 L, int comp) {
    float v = 0;
    VIRTUAL_ARRAYS::GETVA(S.D.ADRES.lay.anchor_load(item, L) + comp - 1, &v, 1, kVaSv1);
    return v;
  }
  float constraint_load(i32 item, i32 L, int comp) {
    float v = 0;
    VIRTUAL_ARRAYS::GETVA(S.D.ADRES.lay.constraint_load(item, L) + comp - 1, &v, 1, kVaSv1);
    return v;
  }
  float branch_end_load(i32 b, i32 L, int comp) {
    i32 irev = 0;
    GETRBR(S, b, irev);
    float v = 0;
    VIRTUAL_ARRAYS::GETVA(S.D.BRANDS.ibads + S.D.ADRES.lay.iadr2[2] + 12 * (L - 1) + comp - 1, &v, 1, kVaSv1);
    return v;
  }
  std::string listing() {
    rt::close_unit(kUnitListing);
    std::ifstream f(dir / "J.TL2");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
};

}  // namespace solvetest
