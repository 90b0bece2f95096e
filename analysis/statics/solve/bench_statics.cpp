// Benchmark of the solution, constraint-update and results phases: a long line of pipe with a
// vertical and a lateral support at every branch end and an anchored stub every ten branches,
// heated, for 1,000, 10,000 and 100,000 pipe pieces. Prints the time per run and per piece;
// the time per piece should stay about the same as the model grows.
//
//   bench_statics [pieces ...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "tests/job_builder.hpp"

using namespace solvetest;

namespace {

Job line_model(int pieces) {
  Job J;
  J.strain = {0.001};
  const int per_branch = 10;
  const double step = 500.0;
  const int mains = std::max(1, pieces / (per_branch + 1) * 10 / 10);
  int pos = 0, prev_main = -1;
  double x = 0;
  for (int m = 1; m <= mains; ++m) {
    Branch b;
    b.parent = prev_main;
    b.p1 = {x, 0, 0};
    x += per_branch * step;
    b.p2 = {x, 0, 0};
    b.pieces = per_branch;
    b.jel1 = "M" + std::to_string(m - 1);
    b.jel2 = "M" + std::to_string(m);
    b.anchor_end = (m == mains);
    J.branches.push_back(b);
    prev_main = ++pos;
    if (m < mains) {
      for (const Vec3 d : {Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
        Constraint c;
        c.branch = pos;
        c.type = 2;
        c.dir = d;
        J.cons.push_back(c);
      }
    }
    if (m % 10 == 0 && m < mains) {
      Branch s;
      s.parent = prev_main;
      s.p1 = {x, 0, 0};
      s.p2 = {x, 0, step};
      s.pieces = 1;
      s.jel1 = b.jel2;
      s.jel2 = "S" + std::to_string(m);
      s.anchor_end = true;
      J.branches.push_back(s);
      ++pos;
    }
  }
  return J;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 10000, 100000};
  std::ostringstream quiet;
  std::streambuf* cout_buf = std::cout.rdbuf();
  for (int n : sizes) {
    const Job J = line_model(n);
    int pieces = 0;
    for (const auto& b : J.branches) pieces += b.pieces;
    JobFiles F;
    F.open_folder("bench_" + std::to_string(n));
    F.build(J);
    std::cout.rdbuf(quiet.rdbuf());   // the phases' progress lines
    const auto t0 = std::chrono::steady_clock::now();
    F.run();
    const auto t1 = std::chrono::steady_clock::now();
    std::cout.rdbuf(cout_buf);
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    std::printf("%8d pieces %6zu branches %6zu constraints  order %7d  band %5d  %10.1f ms  %8.3f us/piece\n", pieces,
                J.branches.size(), J.cons.size(), F.S.D.NORD, F.S.D.NBWID, ms, 1000.0 * ms / pieces);
    F.close_folder();
  }
  return 0;
}
