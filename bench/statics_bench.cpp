// Whole-program benchmark of the statics solver: model files of a long pipe line (straights and
// bends, a side branch every fifth branch, a vertical support at every label of the main line and
// a lateral guide at every other one, anchors at the free ends, three load cases, B31.3 2018 with
// two combinations) for 1,000, 10,000 and 100,000 pipe pieces, each run by the `statics` program
// as a child process. Prints per size the median wall time, the peak memory of the child
// (ru_maxrss), both per piece and the listing's number of warnings; the figures per piece should
// stay about the same.
//
//   statics_bench [--reps N] [--statics PATH] [--dir FOLDER] [--keep] [pieces ...]
//
// The model files and the run's files go to FOLDER (default $TMPDIR or /tmp, in a folder of the
// bench's own), removed at the end unless --keep is given. Every run must end with status 0 and
// a listing that reports no error; otherwise the bench stops with status 1.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_run.hpp"
#include "statics/binmodel.hpp"

namespace {

using benchrun::ListingSummary;
using benchrun::RunResult;
using benchrun::check_listing;
using benchrun::median;
using benchrun::run_child;
using binmodel::i32;

// Model shape. Lengths in millimetres, forces in newtons.
constexpr int kMainPieces = 10;      // pieces of a branch of the main line
constexpr int kSidePieces = 10;      // pieces of a side branch
constexpr int kMainsPerSide = 4;     // main branches per side branch
constexpr float kStep = 500.0f;      // length of every piece
constexpr float kMainBend = 250.0f;  // bend radius on the main line
constexpr float kSideBend = 200.0f;  // bend radius on a side branch
constexpr int kCases = 3;            // SUS (weight, pressure), OPE (weight, pressure, heat), EXP (heat)

binmodel::PieceRecord piece(float x, float y, float z, float od, float t, float weight, float bend = 0) {
  binmodel::PieceRecord p;
  p.pri = {x, y, z};
  p.ki = 1;
  p.ri = bend;
  p.odi = od;
  p.thicki = t;
  p.thickr = t - 1.0f;
  p.swp = {weight, 0.0f};
  return p;
}

binmodel::Branch branch(int is, const std::string& l1, std::array<double, 3> g1, const std::string& l2,
                        std::array<double, 3> g2) {
  binmodel::Branch b;
  b.head.is = is;
  b.head.jel1 = l1.c_str();
  b.head.g1 = g1;   // metres
  b.head.jel2 = l2.c_str();
  b.head.g2 = g2;
  b.units.proj = "MM"; b.units.bendr = "MM"; b.units.od = "MM"; b.units.thick = "MM";
  b.units.wforce = "N"; b.units.wlen = "MM"; b.units.uforce = "N"; b.units.ulen = "MM";
  b.units.pclass = 3;
  b.load_units.exp_len = "MM"; b.load_units.exp_per = "M"; b.load_units.pforce = "N";
  b.load_units.plen = "MM"; b.load_units.eforce = "N"; b.load_units.elen = "MM";
  b.load_units.sforce = "N"; b.load_units.slen = "MM"; b.load_units.cold = "MM";
  const float strain[kCases] = {0.0f, 1.6f, 1.6f};     // mm per m (carbon steel, about 130 K above installation)
  const float pressure[kCases] = {2.0f, 2.0f, 0.0f};   // N/mm2
  const float weight[kCases] = {1.0f, 1.0f, 0.0f};
  for (int k = 0; k < kCases; ++k) {
    binmodel::LoadCaseRecord c;
    c.reli = strain[k];
    c.presi = pressure[k];
    c.ymi = 200000.0f;   // E in N/mm2
    c.asti = 137.9f;
    c.wefac = weight[k];
    c.rati = 1.0f;
    c.alli2 = 137.9f;
    b.cases.push_back(c);
  }
  return b;
}

binmodel::ConstraintRecord support(const std::string& label, const char* dir) {
  binmodel::ConstraintRecord r;
  r.point = label.c_str();
  r.ctype = 2;   // two-way translational, rigid in every load case
  r.dir = dir;
  for (i32 lc = 1; lc <= kCases; ++lc) r.cases.push_back({lc, {0.0f, 0.0f, 0.0f}});
  r.ncases = kCases;
  return r;
}

struct Shape {
  int pieces = 0, branches = 0, sides = 0, supports = 0;
};

// The main line runs along X from M0; each main branch goes 2 m along X, bends into Z (+1 m on
// odd branches, -1 m on even ones), bends back and goes 2 m along X. After the second main
// branch of every group of four a side branch of smaller pipe leaves the label just reached:
// 1 m up (+Y), a bend, 4 m along -Z, to a free end. The branch order is file order: main, main,
// side, main, main, main, main, side, ...
binmodel::Model line_model(int pieces_wanted, Shape& shape) {
  const int group = kMainsPerSide * kMainPieces + kSidePieces;
  const int groups = std::max(1, (pieces_wanted + group - 1) / group);
  const int mains = groups * kMainsPerSide;
  binmodel::Model m;
  m.h1.ncalc = "LINEJOB";
  m.h2.istat = 2;
  m.h2.vertical = 2;   // Y up
  m.h3.title[0] = "BENCHMARK LINE WITH BENDS, SIDE BRANCHES AND SUPPORTS";
  m.h4.iscm = 66;      // ASME B31.3 2018
  m.h4.iuno = 2;
  m.h4.isw = 2;        // self weight on
  m.h4.miter = 10;
  m.h4.fmu = 0.3f;
  m.h8.names = {"SUS", "OPE", "EXP"};
  // Weight acts downwards in SUS and OPE; EXP has no weight direction.
  for (i32 lc = 1; lc <= kCases; ++lc) {
    binmodel::DirectionItem d;
    d.lcase = lc;
    d.wdir = lc < 3 ? "-Y" : "";
    m.h11.items.push_back(d);
  }
  m.origin.orset = {0.0, 0.0, 0.0};
  m.skipped = {'S', 'K', 'I', 'P'};

  binmodel::UnitsRecord3 cu;
  cu.u1 = "MM";
  cu.u2 = "N";
  cu.u3 = "MM";
  std::vector<binmodel::ConstraintRecord> cons;
  int sides = 0;
  // Chain items in label order of first appearance: M0, M1, ..., with side labels after theirs.
  double x = 0, z = 0;   // millimetres
  auto label = [](char c, int n) {
    char t[16];
    std::snprintf(t, sizeof t, "%c%d", c, n);
    return std::string(t);
  };
  auto metres = [](double a, double b, double c) { return std::array<double, 3>{a / 1000, b / 1000, c / 1000}; };
  m.chain.push_back({label('M', 0).c_str(), {}});
  std::size_t start_item = 0;   // chain item of the label the next main branch starts from
  for (int k = 1; k <= mains; ++k) {
    const int is = static_cast<int>(m.branches.size()) + 1;
    const float dz = (k % 2 == 1 ? 1.0f : -1.0f) * kStep;
    binmodel::Branch b = branch(is, label('M', k - 1), metres(x, 0, z), label('M', k), metres(x + 8 * kStep, 0, z + 2 * dz));
    const float od = 168.3f, t = 7.11f, w = 0.45f;   // 6 inch, standard wall, water filled: N/mm
    for (int p = 1; p <= kMainPieces; ++p) {
      const bool along_z = p == 5 || p == 6;
      const float bend = (p == 4 || p == 6) ? kMainBend : 0.0f;
      b.pieces.push_back(along_z ? piece(0, 0, dz, od, t, w, bend) : piece(kStep, 0, 0, od, t, w, bend));
    }
    x += 8 * kStep;
    z += 2 * dz;
    m.chain[start_item].ends.push_back(is);
    m.chain.push_back({label('M', k).c_str(), {-is}});
    start_item = m.chain.size() - 1;
    m.branches.push_back(std::move(b));
    if (k < mains) {
      cons.push_back(support(label('M', k), "Y"));
      if (k % 2 == 0) cons.push_back(support(label('M', k), "Z"));
    }
    if (k % kMainsPerSide == 2) {
      ++sides;
      const int js = is + 1;
      binmodel::Branch s = branch(js, label('M', k), metres(x, 0, z), label('S', sides),
                                  metres(x, 2 * kStep, z - (kSidePieces - 2) * kStep));
      const float sod = 88.9f, st = 5.49f, sw = 0.15f;
      for (int p = 1; p <= kSidePieces; ++p)
        s.pieces.push_back(p <= 2 ? piece(0, kStep, 0, sod, st, sw, p == 2 ? kSideBend : 0.0f)
                                  : piece(0, 0, -kStep, sod, st, sw));
      m.chain[start_item].ends.push_back(js);
      m.chain.push_back({label('S', sides).c_str(), {-js}});
      m.branches.push_back(std::move(s));
    }
  }
  for (std::size_t i = 0; i < m.branches.size(); ++i) m.branch_order.push_back(static_cast<i32>(i) + 1);
  m.h4.nanch = 2 + sides;   // M0, the far end, every side branch's free end
  m.h4.ntees = sides;
  m.constraints = {cu, cons};

  binmodel::CombinationGroup comb;
  comb.tag = "S";
  binmodel::CombinationT sus_exp;
  sus_exp.sus = 1;
  sus_exp.f = 1.0f;
  sus_exp.therm = 3;
  binmodel::CombinationT exp_only;
  exp_only.sus = 0;
  exp_only.f = 1.0f;
  exp_only.therm = 3;
  comb.combinations = {sus_exp, exp_only};
  m.combinations = comb;
  m.sync_counts();

  shape.branches = static_cast<int>(m.branches.size());
  shape.sides = sides;
  shape.supports = static_cast<int>(cons.size());
  shape.pieces = 0;
  for (const auto& b : m.branches) shape.pieces += static_cast<int>(b.pieces.size());
  return m;
}

// The child that builds one model: writes `path` and prints its shape.
int write_model_child(int pieces, const std::string& path) {
  Shape shape;
  const binmodel::Model m = line_model(pieces, shape);
  if (binmodel::write_model_file(path, m, 90) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%d %d %d %d\n", shape.pieces, shape.branches, shape.sides, shape.supports);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--write-model") return write_model_child(std::atoi(argv[2]), argv[3]);
  int reps = 3;
  bool keep = false;
  std::string program = STATICS_PROGRAM;
  std::string dir;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--reps" && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
    else if (a == "--statics" && i + 1 < argc) program = argv[++i];
    else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (a == "--keep") keep = true;
    else if (!a.empty() && a[0] != '-' && std::atoi(a.c_str()) > 0) sizes.push_back(std::atoi(a.c_str()));
    else {
      std::fprintf(stderr, "usage: statics_bench [--reps N] [--statics PATH] [--dir FOLDER] [--keep] [pieces ...]\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes = {1000, 10000, 100000};
  const bool own_dir = dir.empty();
  if (own_dir) {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/statics_bench_" + std::to_string(::getpid());
  }
  std::filesystem::create_directories(dir);

  std::printf("statics: %s, %d runs per size\n\n", program.c_str(), reps);
  std::printf("%8s %8s %6s %8s %8s %10s %9s %10s %9s %9s\n", "pieces", "branches", "tees", "supports", "BIN MB",
              "median s", "peak MB", "us/piece", "KB/piece", "warnings");
  std::fflush(stdout);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  int failed = 0;
  for (int n : sizes) {
    const std::string job = dir + "/LINE" + std::to_string(n);
    Shape shape;
    {
      const RunResult w = run_child({self, "--write-model", std::to_string(n), job + ".BIN"}, job + ".shape");
      std::ifstream f(job + ".shape");
      if (w.status != 0 || !(f >> shape.pieces >> shape.branches >> shape.sides >> shape.supports)) {
        std::fprintf(stderr, "cannot write %s.BIN; see %s.shape\n", job.c_str(), job.c_str());
        return 1;
      }
    }
    const double bin_mb = static_cast<double>(std::filesystem::file_size(job + ".BIN")) / (1024.0 * 1024.0);
    std::vector<double> secs, mbs;
    int warnings = 0;
    for (int r = 0; r < reps; ++r) {
      // The listing is appended to when it exists: every run starts without one.
      std::filesystem::remove(job + ".TL2");
      const RunResult res = run_child({program, job}, job + ".console");
      const ListingSummary lst = check_listing(job + ".TL2");
      if (res.status != 0 || !lst.clean) {
        std::fprintf(stderr, "%d pieces: statics ended with status %d%s; see %s.console and %s.TL2\n", shape.pieces,
                     res.status, lst.clean ? "" : " and the listing reports errors", job.c_str(), job.c_str());
        keep = true;
        failed = 1;
        break;
      }
      warnings = lst.warnings;
      secs.push_back(res.seconds);
      mbs.push_back(res.peak_mb);
    }
    if (secs.empty()) continue;
    const double s = median(secs), mb = *std::max_element(mbs.begin(), mbs.end());
    std::printf("%8d %8d %6d %8d %8.2f %10.3f %9.1f %10.2f %9.2f %9d\n", shape.pieces, shape.branches, shape.sides,
                shape.supports, bin_mb, s, mb, 1e6 * s / shape.pieces, 1024.0 * mb / shape.pieces, warnings);
    std::fflush(stdout);
  }
  struct rusage self_ru {};
  getrusage(RUSAGE_SELF, &self_ru);
  std::printf("\n(peak of this process: %.1f MB, the floor of the peak figures)\n",
              static_cast<double>(self_ru.ru_maxrss) / 1024.0);
  if (!keep && own_dir) std::filesystem::remove_all(dir);
  else std::printf("\nfiles kept in %s\n", dir.c_str());
  return failed;
}
