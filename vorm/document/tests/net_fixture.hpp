// Small pipe networks built through the document for the topology tests.
#pragma once
#include <string>
#include <vector>

#include "doc_fixture.hpp"

namespace vormtest {

struct Net {
  vormdoc::TDoc doc = NewDoc();

  int Point(double x, double y = 0, double z = 0) { return doc.AddPoint(vormdoc::TVormPoint(x, y, z)); }
  int Label(const std::string& name, int point) {
    vormdoc::TBranchEndLabel l;
    l.name = name;
    l.point = point;
    return doc.Labels().Add(l);
  }
  int Branch(int start, int end) {
    vormdoc::CBranch b;
    b.start = start;
    b.end = end;
    return doc.AddBranch(b);
  }
  int Pipe(int a, int b, int branch) {
    vormdoc::TPipe p(a, b);
    p.branch = branch;
    return doc.AddPipe(p);
  }
  // The pipe's end at `from` moves to `to`, with the point slots.
  void MovePipeEnd(int pipe, int from, int to) {
    vormdoc::TPipe p;
    doc.GetPipe(pipe, p);
    doc.DetachPipeFromPoint(pipe, from);
    (p.start == from ? p.start : p.end) = to;
    doc.SetPipe(pipe, p);
    doc.AttachPipeToPoint(pipe, to);
  }
  // A branch through the points in order with a label at each end (named when not labelled yet);
  // the pipes are added in chain order.
  int Run(const std::vector<int>& points, std::vector<int>* pipes = nullptr) {
    const int b = Branch(points.front(), points.back());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const int p = Pipe(points[i], points[i + 1], b);
      if (pipes) pipes->push_back(p);
    }
    for (int end : {points.front(), points.back()})
      if (!doc.HasLabelAtPoint(end)) Label("L" + std::to_string(end), end);
    return b;
  }
  // A branch of `pieces` pipes along x stored with its second half first, so that no first
  // hundred slots chain from its start; labels at both ends.
  int LongBranchSecondHalfFirst(int pieces) {
    const std::vector<int> pts = Line(pieces + 1, 0, 10);
    const int b = Branch(pts.front(), pts.back());
    const std::size_t half = static_cast<std::size_t>(pieces / 2);
    for (std::size_t i = half; i < pts.size() - 1; ++i) Pipe(pts[i], pts[i + 1], b);
    for (std::size_t i = 0; i < half; ++i) Pipe(pts[i], pts[i + 1], b);
    Label("S", pts.front());
    Label("E", pts.back());
    return b;
  }
  // Points along x from x0 in steps.
  std::vector<int> Line(int n, double x0 = 0, double step = 1000, double y = 0) {
    std::vector<int> pts;
    for (int i = 0; i < n; ++i) pts.push_back(Point(x0 + i * step, y));
    return pts;
  }
};

}  // namespace vormtest
