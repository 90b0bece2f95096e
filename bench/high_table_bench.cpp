// The B31.3 high table (all categories, stress ratio, N = 1000) rebuilt over a test-built results
// file of 10,000 pipe pieces (one branch of straights) and 10 code combinations, each with its
// sustained, occasional and thermal parts, every pipe end carrying its own stress ratios. Target:
// a rebuild in under 1 s. Prints the median of the timed rebuilds.
//
//   high_table_bench [--reps N]
//
// The file goes to a folder of the bench's own under $TMPDIR (else /tmp), removed at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "oxel/families/stress_family.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/result_manager.hpp"
#include "sv1_builder.hpp"

namespace {

constexpr int kPieces = 10000;
constexpr int kCombinations = 10;

std::string BuildFile(const std::string& path) {
  sv1build::Job j;
  j.cases = {"SUS", "HOT", "OCC"};
  j.ncomb = kCombinations;
  sv1build::Branch b;
  b.number = 1;
  b.l1 = "A1";
  b.l2 = "A2";
  b.g2 = {100.0 * kPieces, 0, 0};
  for (int p = 0; p < kPieces; ++p) b.pieces.push_back(sv1build::straight(p + 1, {100.0 * p + 50, 0, 0}, {1, 0, 0}, 100));
  j.branches = {b};
  std::vector<std::vector<sv1build::i32>> combs(kCombinations, sv1build::b31_comb(1, 2, 3));
  j.comb_block = sv1build::b31_block(combs);
  sv1build::Built built = sv1build::build(j);
  const sv1build::B31Layout lay{kCombinations, 1};  // two thermal combinations or more: with ranges
  built.add_section(66, lay.system(), lay.branch(), lay.piece(), {kPieces});
  // Ratios that differ from pipe end to pipe end and category to category.
  unsigned seed = 12345;
  for (int p = 0; p < kPieces; ++p) {
    const sv1build::i32 record = built.branch_block[0] + lay.branch() + p * lay.piece();
    for (int k = 1; k <= kCombinations; ++k)
      for (int e = 1; e <= 2; ++e)
        for (int slot = 1; slot <= 4; ++slot) {
          seed = seed * 1103515245u + 12345u;
          built.putr(record + lay.stress(k, e, slot) + 7, static_cast<float>((seed >> 8) % 100000) / 50000.0f);
        }
  }
  built.save(path);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--reps") == 0) reps = std::max(1, std::atoi(argv[i + 1]));
  const std::string path = BuildFile(sv1build::temp_path("HIGHBENCH.SV1"));
  oxfw::Data model;
  if (!oxfw::Data::LoadJobResults(path)) {
    std::fprintf(stderr, "high_table_bench: the test-built file could not be opened\n");
    return 1;
  }
  oxfw::GetGfxInterface().MakePositionValid();
  oxfam::RegisterB313();
  oxfw::CResManager manager;
  oxfw::CHighTable* table = manager.highManager()->table(3);
  if (!table || !table->IsAvailable()) {
    std::fprintf(stderr, "high_table_bench: the B31.3 table is not available\n");
    return 1;
  }
  table->category = 0;
  table->searchField = 9;
  table->entryCount = 1000;
  uilib::GridModel grid;
  std::vector<double> seconds;
  for (int r = 0; r < reps; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    table->Rebuild(grid);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(seconds.begin(), seconds.end());
  const double median = seconds[seconds.size() / 2];
  std::printf("B31.3 table, %d pipe pieces, %d combinations, N = 1000: median rebuild %.3f s over %d runs (%s)\n",
              kPieces, kCombinations, median, reps, median < 1.0 ? "within the 1 s target" : "above the 1 s target");
  std::printf("top ratio %.4f, entry 1000 %.4f\n", table->entries[0].value, table->entries[999].value);
  return 0;
}
