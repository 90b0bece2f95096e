// Jobs built in code for the views' tests, the snapshot program and the drawing benchmark: the
// L-shaped line (a bend, a flange, an anchor, a spring and labels) and a grid of branches of
// twenty pipes with fittings, supports and labels.
#pragma once
#include <string>

#include "vormdoc/document.hpp"

namespace views_scene {

using namespace vormdoc;

inline int AddSupportLabel(TDoc& doc, int point, const std::string& name, int supportType) {
  TBranchEndLabel l;
  l.point = point;
  l.name = name;
  if (supportType > 0) {
    CSupport s;
    s.type = supportType;
    l.support = doc.AddSupport(s);
  }
  return doc.AddLabel(l);
}

inline int AddFlangeKey(TDoc& doc) {
  TFittingKey key;
  key.code = "WN";
  key.kind = "F";
  key.nominal = "100";
  key.rating = "150";
  return doc.AddFittingKey(key);
}

// A (0,0,0) to the bend B (6000,0,0) along x and on to C (6000,0,6000) along z, a flange near A;
// an anchor at A, a spring at C, a label at the bend; the current point is A on the first pipe.
inline void BuildLineWithBend(TDoc& doc) {
  CBend bend;
  bend.name = "B1";
  doc.AddJobBend(bend);
  const int a = doc.AddPoint(TVormPoint(0, 0, 0));
  const int f1 = doc.AddPoint(TVormPoint(1500, 0, 0));
  const int f2 = doc.AddPoint(TVormPoint(1800, 0, 0));
  TVormPoint bp(6000, 0, 0);
  bp.SetBendName("B1");
  const int b = doc.AddPoint(bp);
  const int c = doc.AddPoint(TVormPoint(6000, 0, 6000));
  CBranch br;
  br.start = a;
  br.end = c;
  const int branch = doc.AddBranch(br);
  const auto pipe = [&](int s, int e, int fitting) {
    TPipe p(s, e);
    p.branch = branch;
    p.pipe_data = 0;
    p.fitting = fitting;
    return doc.AddPipe(p);
  };
  const int first = pipe(a, f1, -1);
  pipe(f1, f2, AddFlangeKey(doc));
  pipe(f2, b, -1);
  pipe(b, c, -1);
  AddSupportLabel(doc, a, "A10", 3);
  AddSupportLabel(doc, b, "B20", 0);
  AddSupportLabel(doc, c, "C30", 5);
  doc.SetCurrentPoint(a, first);
}

// `rows` x `columns` branches of 20 pipes each (a flange on every fifth pipe, a guide at the
// middle point, labels at both ends).
inline void BuildBranchGrid(TDoc& doc, int rows, int columns) {
  const int key = AddFlangeKey(doc);
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < columns; ++k) {
      const double x0 = k * 25000.0, z0 = r * 3000.0;
      std::vector<int> pts;
      for (int i = 0; i <= 20; ++i) pts.push_back(doc.AddPoint(TVormPoint(x0 + i * 1000.0, 0, z0)));
      CBranch br;
      br.start = pts.front();
      br.end = pts.back();
      const int branch = doc.AddBranch(br);
      for (int i = 0; i < 20; ++i) {
        TPipe p(pts[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>(i) + 1]);
        p.branch = branch;
        p.pipe_data = 0;
        if (i % 5 == 2) p.fitting = key;
        doc.AddPipe(p);
      }
      const std::string tag = std::to_string(r * columns + k);
      AddSupportLabel(doc, pts.front(), "S" + tag, 3);
      AddSupportLabel(doc, pts[10], "G" + tag, 6);
      AddSupportLabel(doc, pts.back(), "E" + tag, 5);
    }
  }
}

}  // namespace views_scene
