// Whole-program benchmark of the analysis chain on the benchmark line (talvtest::LineJob: main
// branches of ten 500 mm pieces with two bends each, a side branch after every second of four,
// supports every 5 m, three load cases, B31.3): the input file is written once, then each
// repetition runs `free`, `statics` and `DSGC13` in turn as child processes in the job's folder,
// and a reference solve of the same frame with Eigen's sparse LDLT factorisation in a child of its
// own. Prints per program the median wall time and the largest peak resident memory
// (ru_maxrss), the chain's median (of the sums of each repetition), and statics against the
// reference solve.
//
//   chain_bench [--reps N] [--bin FOLDER] [--dir FOLDER] [--keep] [--no-eigen] [pieces ...]
//
// Default 110,000 pieces. The job goes to FOLDER (default a folder of the bench's own under
// $TMPDIR, else /tmp), removed at the end unless --keep is given. A program that cannot be started
// or ends with a non-zero status, or a statics listing that reports an error, stops the bench with
// status 1 and no figure.
//
// The reference frame: a node at every end of a piece (a bend as the corner of its tangents),
// a straight three-dimensional beam (axial, shear-free bending in two planes, torsion) for every
// piece, E = 200 000 N/mm2, Poisson's ratio 0.3; the supports fix their translation, the anchors
// all six freedoms; the right-hand sides are the weight (SUS), weight and thermal strain of 1.6
// mm/m (OPE) and the strain alone (EXP). Its time covers building the frame, assembling the
// sparse stiffness matrix, the factorisation (approximate minimum degree ordering) and the three
// solutions.
#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

#include "child_run.hpp"
#include "talvtest/line_job.hpp"

namespace {

using Vec3 = std::array<double, 3>;

struct Section {
  double area, inertia, weight;  // mm2, mm4, N/mm
};

Section section(double od, double t, double kg_per_m) {
  const double id = od - 2 * t;
  const double pi = std::numbers::pi;
  return {pi / 4 * (od * od - id * id), pi / 64 * (std::pow(od, 4) - std::pow(id, 4)), kg_per_m * 9.80665e-3};
}

// The reference solve in this process; prints the largest translation of each load case.
int eigen_solve(int pieces_wanted) {
  const auto t0 = std::chrono::steady_clock::now();
  const talvtest::LineJob line(pieces_wanted);
  constexpr double kE = 200000.0, kNu = 0.3, kStrain = 1.6e-3;
  const double kG = kE / (2 * (1 + kNu));
  const Section main = section(168.3, 7.11, 31.2 + 18.64), side = section(88.9, 5.49, 11.29 + 3.8);

  // Nodes: labels first (by name), then the inner piece ends of every branch.
  std::map<std::string, int> label_node;
  std::vector<Vec3> xyz;
  struct Element {
    int i, j;
    const Section* s;
  };
  std::vector<Element> elements;
  label_node["M0"] = 0;
  xyz.push_back({0, 0, 0});
  for (const auto& b : line.branches()) {
    int at = label_node.at(b.from);
    Vec3 p = xyz[static_cast<std::size_t>(at)];
    for (std::size_t k = 0; k < b.pieces.size(); ++k) {
      for (int c = 0; c < 3; ++c) p[static_cast<std::size_t>(c)] += b.pieces[k].d[static_cast<std::size_t>(c)];
      int next;
      if (k + 1 == b.pieces.size()) {
        auto [it, fresh] = label_node.emplace(b.to, static_cast<int>(xyz.size()));
        if (fresh) xyz.push_back(p);
        next = it->second;
      } else {
        next = static_cast<int>(xyz.size());
        xyz.push_back(p);
      }
      elements.push_back({at, next, b.side ? &side : &main});
      at = next;
    }
  }
  const int nodes = static_cast<int>(xyz.size());
  // Equation numbers; -1 for a fixed freedom.
  std::vector<int> fixed(static_cast<std::size_t>(6 * nodes), 0);
  auto fix_all = [&](const std::string& l) {
    for (int d = 0; d < 6; ++d) fixed[static_cast<std::size_t>(6 * label_node.at(l) + d)] = 1;
  };
  fix_all("M0");
  fix_all(line.branches()[line.branches().size() - (line.branches().back().side ? 2 : 1)].to);
  for (const auto& b : line.branches())
    if (b.side) fix_all(b.to);
  for (const auto& s : line.supports())
    fixed[static_cast<std::size_t>(6 * label_node.at(s.label) + (s.dir == 'Y' ? 1 : 2))] = 1;
  std::vector<int> eq(fixed.size(), -1);
  int n = 0;
  for (std::size_t k = 0; k < fixed.size(); ++k)
    if (!fixed[k]) eq[k] = n++;

  std::vector<Eigen::Triplet<double>> trip;
  trip.reserve(elements.size() * 144);
  Eigen::MatrixXd rhs = Eigen::MatrixXd::Zero(n, 3);
  for (const Element& e : elements) {
    const Vec3 &a = xyz[static_cast<std::size_t>(e.i)], &b = xyz[static_cast<std::size_t>(e.j)];
    Eigen::Vector3d ax(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    const double L = ax.norm();
    ax /= L;
    const Eigen::Vector3d ref = std::abs(ax.y()) > 0.9 ? Eigen::Vector3d::UnitX() : Eigen::Vector3d::UnitY();
    const Eigen::Vector3d ez = ax.cross(ref).normalized(), ey = ez.cross(ax);
    Eigen::Matrix3d R;
    R.row(0) = ax;
    R.row(1) = ey;
    R.row(2) = ez;
    const double EA = kE * e.s->area / L, EI = kE * e.s->inertia, GJ = kG * 2 * e.s->inertia / L;
    Eigen::Matrix<double, 12, 12> k = Eigen::Matrix<double, 12, 12>::Zero();
    auto sym = [&](int r, int c, double v) { k(r, c) += v; if (r != c) k(c, r) += v; };
    sym(0, 0, EA); sym(6, 6, EA); sym(0, 6, -EA);
    sym(3, 3, GJ); sym(9, 9, GJ); sym(3, 9, -GJ);
    const double k1 = 12 * EI / (L * L * L), k2 = 6 * EI / (L * L), k3 = 4 * EI / L, k4 = 2 * EI / L;
    // Bending in the local x-y plane (v, rz) and in the x-z plane (w, ry).
    sym(1, 1, k1); sym(7, 7, k1); sym(1, 7, -k1); sym(1, 5, k2); sym(1, 11, k2); sym(7, 5, -k2); sym(7, 11, -k2);
    sym(5, 5, k3); sym(11, 11, k3); sym(5, 11, k4);
    sym(2, 2, k1); sym(8, 8, k1); sym(2, 8, -k1); sym(2, 4, -k2); sym(2, 10, -k2); sym(8, 4, k2); sym(8, 10, k2);
    sym(4, 4, k3); sym(10, 10, k3); sym(4, 10, k4);
    Eigen::Matrix<double, 12, 12> T = Eigen::Matrix<double, 12, 12>::Zero();
    for (int q = 0; q < 4; ++q) T.block<3, 3>(3 * q, 3 * q) = R;
    const Eigen::Matrix<double, 12, 12> kg = T.transpose() * k * T;
    int dof[12];
    for (int d = 0; d < 6; ++d) {
      dof[d] = eq[static_cast<std::size_t>(6 * e.i + d)];
      dof[6 + d] = eq[static_cast<std::size_t>(6 * e.j + d)];
    }
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c <= r; ++c)
        if (dof[r] >= 0 && dof[c] >= 0 && kg(r, c) != 0) {
          const int hi = std::max(dof[r], dof[c]), lo = std::min(dof[r], dof[c]);
          trip.emplace_back(hi, lo, kg(r, c));
        }
    // Weight halved to the ends (SUS, OPE), the thermal strain's end forces (OPE, EXP).
    const double w = e.s->weight * L / 2, N = kE * e.s->area * kStrain;
    for (int end = 0; end < 2; ++end) {
      const int node = end == 0 ? e.i : e.j;
      const int y = eq[static_cast<std::size_t>(6 * node + 1)];
      if (y >= 0) rhs(y, 0) -= w, rhs(y, 1) -= w;
      for (int c = 0; c < 3; ++c) {
        const int d = eq[static_cast<std::size_t>(6 * node + c)];
        if (d >= 0) {
          const double f = (end == 0 ? -N : N) * ax(c);
          rhs(d, 1) += f;
          rhs(d, 2) += f;
        }
      }
    }
  }
  Eigen::SparseMatrix<double> K(n, n);
  K.setFromTriplets(trip.begin(), trip.end());
  std::vector<Eigen::Triplet<double>>().swap(trip);
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower> ldlt(K);
  if (ldlt.info() != Eigen::Success) {
    std::fprintf(stderr, "the reference frame's stiffness matrix cannot be factorised\n");
    return 1;
  }
  const Eigen::MatrixXd u = ldlt.solve(rhs);
  const auto t1 = std::chrono::steady_clock::now();
  std::printf("%d nodes, %zu beams, %d equations, %lld non-zeros of the factor, %.3f s\n", nodes, elements.size(), n,
              static_cast<long long>(ldlt.matrixL().nestedExpression().nonZeros()),
              std::chrono::duration<double>(t1 - t0).count());
  for (int c = 0; c < 3; ++c) std::printf("load case %d: largest free displacement %.3f\n", c + 1, u.col(c).cwiseAbs().maxCoeff());
  return 0;
}

const char* const kPrograms[] = {"free", "statics", "DSGC13"};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--eigen-solve") return eigen_solve(std::atoi(argv[2]));
  int reps = 3;
  bool keep = false, eigen = true;
  std::string bin = TALV_BIN_DIR, dir;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--reps" && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
    else if (a == "--bin" && i + 1 < argc) bin = argv[++i];
    else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (a == "--keep") keep = true;
    else if (a == "--no-eigen") eigen = false;
    else if (!a.empty() && a[0] != '-' && std::atoi(a.c_str()) > 0) sizes.push_back(std::atoi(a.c_str()));
    else {
      std::fprintf(stderr, "usage: chain_bench [--reps N] [--bin FOLDER] [--dir FOLDER] [--keep] [--no-eigen] [pieces ...]\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes = {110000};
  for (const char* p : kPrograms)
    if (::access((bin + "/" + p).c_str(), X_OK) != 0) {
      std::fprintf(stderr, "chain_bench: %s/%s is missing or cannot be run\n", bin.c_str(), p);
      return 1;
    }
  const bool own_dir = dir.empty();
  if (own_dir) {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/chain_bench_" + std::to_string(::getpid());
  }
  std::filesystem::create_directories(dir);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

  std::printf("programs: %s, %d runs per size\n\n", bin.c_str(), reps);
  std::printf("%8s %-8s %10s %9s\n", "pieces", "program", "median s", "peak MB");
  int failed = 0;
  for (int size : sizes) {
    int pieces = 0;
    {
      const talvtest::LineJob line(size);
      pieces = line.pieces();
      std::ofstream(dir + "/LINE.INP", std::ios::binary) << line.input_file("LINE");
    }
    std::map<std::string, std::vector<double>> secs, mbs;
    std::vector<double> chain;
    for (int r = 0; r < reps && !failed; ++r) {
      // Listings are appended to by some programs: each run starts without the outputs of the last.
      for (const char* ext : {".TL1", ".TL2", ".TL3", ".BIN", ".SV1"}) std::filesystem::remove(dir + "/LINE" + ext);
      double sum = 0;
      for (const char* p : kPrograms) {
        const benchrun::RunResult res = benchrun::run_child({bin + "/" + p, "LINE"}, dir + "/" + p + ".console", dir);
        const bool listing_ok = std::strcmp(p, "statics") != 0 || benchrun::check_listing(dir + "/LINE.TL2").clean;
        if (res.status != 0 || !listing_ok) {
          std::fprintf(stderr, "%d pieces: %s ended with status %d%s; see %s/%s.console\n", pieces, p, res.status,
                       listing_ok ? "" : " and its listing reports errors", dir.c_str(), p);
          failed = 1;
          break;
        }
        secs[p].push_back(res.seconds);
        mbs[p].push_back(res.peak_mb);
        sum += res.seconds;
      }
      if (failed) break;
      chain.push_back(sum);
      if (eigen) {
        const benchrun::RunResult res =
            benchrun::run_child({self, "--eigen-solve", std::to_string(size)}, dir + "/eigen.console", dir);
        if (res.status != 0) {
          std::fprintf(stderr, "%d pieces: the reference solve ended with status %d; see %s/eigen.console\n", pieces,
                       res.status, dir.c_str());
          failed = 1;
          break;
        }
        secs["Eigen"].push_back(res.seconds);
        mbs["Eigen"].push_back(res.peak_mb);
      }
    }
    if (failed) {
      keep = true;
      break;
    }
    for (const char* p : {"free", "statics", "DSGC13", "Eigen"}) {
      if (!secs.count(p)) continue;
      std::printf("%8d %-8s %10.3f %9.1f\n", pieces, p, benchrun::median(secs[p]),
                  *std::max_element(mbs[p].begin(), mbs[p].end()));
    }
    std::printf("%8d %-8s %10.3f\n", pieces, "chain", benchrun::median(chain));
    if (eigen)
      std::printf("%8d statics / Eigen LDLT: %.3f\n", pieces,
                  benchrun::median(secs["statics"]) / benchrun::median(secs["Eigen"]));
    std::fflush(stdout);
  }
  if (!keep && own_dir) std::filesystem::remove_all(dir);
  else std::printf("\nfiles kept in %s\n", dir.c_str());
  return failed;
}
