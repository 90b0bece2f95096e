// The model document's tidy-up and connectivity check on the long line model of statics_bench,
// built as a job through the document: a main line of branches of ten 500 mm pieces (2 m along
// X, a bend into Z for 1 m, alternately +Z and -Z, a bend back, 2 m along X); after the second of
// every four main branches a side branch leaves the label just reached (1 m up, a bend, 4 m
// along -Z to a free end). Every intermediate label of the main line has a support, every side
// branch's start a tee. Sizes in pipe pieces: 1,000, 10,000 and 100,000.
//   document_topology_bench [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "vormdoc/document.hpp"

namespace {

using namespace vormdoc;

constexpr double kStep = 500.0;

struct Builder {
  TDoc& doc;
  int branch_number = 0;
  int main_data = -1, side_data = -1, branch_data = -1, loadcase_data = -1;

  int Label(int point, const std::string& name) {
    TBranchEndLabel l;
    l.point = point;
    l.name = name;
    return doc.Labels().Add(l);
  }
  // A branch from `start` through the offsets; bends at the listed pieces' far points.
  int Branch(int start, const std::vector<std::array<double, 3>>& steps, const std::vector<bool>& bend_after,
             int pipe_data) {
    CBranch b;
    b.start = start;
    b.branch_data = branch_data;
    b.loadcase_data = loadcase_data;
    b.number = ++branch_number;  // numbered here: AddBranch looks for the highest number each time
    const int branch = doc.Branches().Add(b);
    int at = start;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      TVormPoint from;
      doc.GetPoint(at, from);
      TVormPoint to(from.x + steps[k][0], from.y + steps[k][1], from.z + steps[k][2]);
      if (bend_after[k]) to.SetBendName("LR ELBOW");
      const int next = doc.AddPoint(to);
      TPipe p(at, next);
      p.pipe_data = pipe_data;
      p.branch = branch;
      doc.AddPipe(p);
      at = next;
    }
    b.end = at;
    doc.Branches().Set(branch, b);
    return at;
  }
};

// The model with at least `pieces` pipe pieces, in groups of four main and one side branch.
void BuildLineModel(TDoc& doc, int pieces) {
  Builder m{doc};
  m.main_data = doc.AddPipeData(CPipeData("6IN", "40", "", 0.0, 12.5, 0.0));
  m.side_data = doc.AddPipeData(CPipeData("3IN", "40", "", 0.0, 12.5, 0.0));
  m.branch_data = doc.AddBranchData(CBranchData{});
  m.loadcase_data = doc.LoadcaseDataRecords().Add(CLoadcaseData{});
  const int groups = std::max(1, (pieces + 49) / 50);
  int at = doc.AddPoint(TVormPoint(0, 0, 0));
  m.Label(at, "M0");
  int label = 0;
  for (int g = 0; g < groups; ++g)
    for (int k = 0; k < 4; ++k) {
      const double dz = (label % 2 == 0 ? 1.0 : -1.0) * kStep;
      std::vector<std::array<double, 3>> steps;
      std::vector<bool> bends;
      for (int i = 0; i < 10; ++i) {
        const bool along_z = i == 4 || i == 5;
        steps.push_back(along_z ? std::array<double, 3>{0, 0, dz} : std::array<double, 3>{kStep, 0, 0});
        bends.push_back(i == 3 || i == 5);
      }
      at = m.Branch(at, steps, bends, m.main_data);
      const int l = m.Label(at, "M" + std::to_string(++label));
      TBranchEndLabel rec;
      doc.Labels().Get(l, rec);
      CSupport s;
      s.type = 3;
      rec.support = doc.AddSupport(s);
      if (k == 1) {
        rec.tee = doc.AddTee(CTee{});
        std::vector<std::array<double, 3>> side;
        std::vector<bool> side_bends;
        for (int i = 0; i < 10; ++i) {
          side.push_back(i < 2 ? std::array<double, 3>{0, kStep, 0} : std::array<double, 3>{0, 0, -kStep});
          side_bends.push_back(i == 1);
        }
        const int end = m.Branch(at, side, side_bends, m.side_data);
        m.Label(end, "S" + std::to_string(g));
      }
      doc.Labels().Set(l, rec);
    }
  doc.SetCurrentPoint(0, 0);
}

std::filesystem::path DataFolder() { return std::filesystem::path(LIBFILES_SHARE_DIR); }

void BM_TidyUpAndConnectivityCheck(benchmark::State& state) {
  TDoc model(DataFolder());
  BuildLineModel(model, static_cast<int>(state.range(0)));
  std::size_t errors = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TDoc doc = model;
    state.ResumeTiming();
    doc.TidyUp();
    std::vector<std::string> lines;
    bool error = false, warning = false;
    doc.CheckModelConnectivity(lines, error, warning);
    errors += error ? 1 : 0;
    benchmark::DoNotOptimize(lines.data());
  }
  if (errors != 0) state.SkipWithError("the connectivity check of the model reported an error");
  state.counters["pipes"] = model.Pipes().CountInUse();
  state.counters["branches"] = model.Branches().CountInUse();
}
BENCHMARK(BM_TidyUpAndConnectivityCheck)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
