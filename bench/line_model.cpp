// The statics_bench line entered through the document (line_model.hpp).
#include "line_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model_jobs.hpp"

namespace benchline {

using namespace vormdoc;

namespace {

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

}  // namespace

void BuildLineModel(TDoc& doc, int wanted) {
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

}  // namespace benchline
