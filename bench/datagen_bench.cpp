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
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "model_jobs.hpp"
#include "plat/folders.hpp"
#include "vormdatagen/writer.hpp"

namespace {

using namespace vormdoc;

// A branch of pieces through the corners (each leg cut into 500 mm pieces), from label `from` to
// label `to` (created when new; the start point is the point of `from`).
struct Line {
  TDoc& doc;
  int data;
  int branch_data;
  int pipe_data;
  int labels = 0;

  int Label(int point) {
    TBranchEndLabel l;
    l.point = point;
    l.name = "L" + std::to_string(++labels);
    return doc.Labels().Add(l);
  }

  // Returns the end point; `pieces` counts the pipes made.
  int Branch(int start, const std::vector<std::array<double, 3>>& corners, int& pieces) {
    CBranch b;
    b.start = start;
    b.branch_data = branch_data;
    b.loadcase_data = data;
    const int branch = doc.AddBranch(b);
    int at = start;
    TVormPoint p;
    doc.GetPoint(start, p);
    std::array<double, 3> from{p.x, p.y, p.z};
    for (std::size_t c = 0; c < corners.size(); ++c) {
      const auto& to = corners[c];
      const double len = std::hypot(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
      const int n = std::max(1, static_cast<int>(std::lround(len / 500.0)));
      for (int k = 1; k <= n; ++k) {
        const double f = static_cast<double>(k) / n;
        const int next = doc.AddPoint(TVormPoint(from[0] + f * (to[0] - from[0]), from[1] + f * (to[1] - from[1]),
                                                 from[2] + f * (to[2] - from[2])));
        if (k == n && c + 1 < corners.size()) doc.SetPointBendIfNone("LR ELBOW", next);
        TPipe pipe(at, next);
        pipe.pipe_data = pipe_data;
        pipe.branch = branch;
        doc.AddPipe(pipe);
        at = next;
        ++pieces;
      }
      from = to;
    }
    CBranch done;
    doc.GetBranch(branch, done);
    done.end = at;
    doc.SetBranch(branch, done);
    Label(at);
    return at;
  }
};

void BuildModel(TDoc& doc, int wanted) {
  const int data = vormtool::SetUpTestJob(doc, "BENCH");
  CBranchData bd;
  bd.material = "TSTEEL";
  bd.contents_density = 1000.0;
  Line line{doc, data, doc.AddBranchData(bd), doc.AddPipeData(CPipeData("150MM", "S1", "", 0.0, 0.0, 0.0))};
  CTee tee;
  tee.type = "T3";
  const int t = doc.AddTee(tee);
  int point = doc.AddPoint(TVormPoint(0, 0, 0));
  line.Label(point);
  int pieces = 0;
  // Groups of four main branches with a side branch from the label after the second.
  for (int k = 0; pieces < wanted; ++k) {
    TVormPoint p;
    doc.GetPoint(point, p);
    const double z1 = p.z + (k % 2 == 0 ? 1000.0 : -1000.0);
    point = line.Branch(point, {{p.x + 2000, 0, p.z}, {p.x + 2000, 0, z1}, {p.x + 4000, 0, z1}}, pieces);
    if (k % 4 == 1) {
      TBranchEndLabel l;
      const int label = doc.Labels().Count() - 1;
      doc.Labels().Get(label, l);
      l.tee = t;
      doc.Labels().Set(label, l);
      doc.GetPoint(point, p);
      line.Branch(point, {{p.x, 1000, p.z}, {p.x, 1000, p.z - 4000}}, pieces);
      // The main line goes on from the tee.
      TVormPoint q;
      doc.GetPoint(point, q);
      const double z2 = q.z + 1000.0 * (k % 2 == 0 ? 1 : -1);
      point = line.Branch(point, {{q.x + 2000, 0, q.z}, {q.x + 2000, 0, z2}, {q.x + 4000, 0, z2}}, pieces);
      ++k;
    }
  }
}

}  // namespace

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
    BuildModel(doc, size);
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
