// Benchmark of the analysis input writer: the model of statics_bench (a main line of 168.3 x
// 7.11 mm pipe in branches of ten 500 mm pieces, 2 m along X, a bend into Z for 1 m, a bend back
// for 2 m along X; after every fourth main branch a side branch of ten pieces, 1 m up and 4 m
// along -Z, from a tee) entered through the document, then `<job>.INP` written by the writer. Prints
// per size the median wall time of the writing and the time per piece.
//
//   datagen_bench [--reps N] [--dir FOLDER] [pieces ...]
//
// The files go to FOLDER (default a fresh folder in $TMPDIR or /tmp, removed at the end). Every
// writing must end without errors; otherwise the bench stops with status 1.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "line_model.hpp"
#include "plat/folders.hpp"
#include "vormdatagen/writer.hpp"

using vormdoc::TDoc;

int main(int argc, char** argv) {
  int reps = 3;
  std::string dir;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--reps" && i + 1 < argc)
      reps = std::max(1, std::atoi(argv[++i]));
    else if (a == "--dir" && i + 1 < argc)
      dir = argv[++i];
    else
      sizes.push_back(std::atoi(a.c_str()));
  }
  if (sizes.empty()) sizes = {1000, 10000, 100000};
  const bool own = dir.empty();
  if (own) {
    const char* tmp = std::getenv("TMPDIR");
    dir = (std::filesystem::path(tmp != nullptr ? tmp : "/tmp") / ("datagen_bench_" + std::to_string(getpid()))).string();
  }
  std::filesystem::create_directories(dir);
  int status = 0;
  for (int size : sizes) {
    TDoc doc(std::filesystem::path(plat::GetDataFolder()));
    benchline::BuildLineModel(doc, size);
    editops::SetCurrentDocument(&doc);
    std::vector<double> times;
    for (int r = 0; r < reps; ++r) {
      vormdatagen::TDatagenWriter w(doc);
      w.job_path = (std::filesystem::path(dir) / "BENCH").string();
      const auto t0 = std::chrono::steady_clock::now();
      w.WriteInputFile("INP");
      times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      if (w.Messages().Errors() != 0) {
        std::fprintf(stderr, "%s", w.Messages().Text().c_str());
        status = 1;
        break;
      }
    }
    editops::SetCurrentDocument(nullptr);
    if (status != 0) break;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%7d pieces  %8.3f s  %8.2f us/piece\n", doc.GetPipeCount(), median, median / doc.GetPipeCount() * 1e6);
  }
  if (own) std::filesystem::remove_all(dir);
  return status;
}
