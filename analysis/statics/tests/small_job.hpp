// A small job for tests: labels A, B, C; branch 1 from A to B along X, branch 2 from B to C
// along Y (each one metre of 114.3 x 6.02 pipe in millimetres), three load cases.
#pragma once
#include "statics/binmodel.hpp"

namespace testjob {

// A straight piece with the projections (x, y, z); `allowance` is taken off the wall for the
// corroded thickness.
inline binmodel::PieceRecord pipe_piece(float x, float y, float z, float od = 114.3f, float t = 6.02f,
                                        float allowance = 1.0f) {
  binmodel::PieceRecord p;
  p.pri = {x, y, z};
  p.ki = 1;
  p.odi = od;
  p.thicki = t;
  p.thickr = t - allowance;
  p.swp = {0.2f, 0.0f};
  return p;
}

// Branch `is` from l1 at g1 to l2 at g2 (metres), millimetre and newton units, `ncases` load
// cases: case k has expansion k mm/m, pressure 2k N/mm2, E 200000 N/mm2.
inline binmodel::Branch branch(int is, const char* l1, std::array<double, 3> g1, const char* l2,
                               std::array<double, 3> g2, int ncases, int pclass = 3) {
  binmodel::Branch b;
  b.head.is = is;
  b.head.jel1 = l1;
  b.head.g1 = g1;
  b.head.jel2 = l2;
  b.head.g2 = g2;
  b.units.proj = "MM"; b.units.bendr = "MM"; b.units.od = "MM"; b.units.thick = "MM";
  b.units.wforce = "N"; b.units.wlen = "MM"; b.units.uforce = "N"; b.units.ulen = "MM";
  b.units.pclass = pclass;
  b.load_units.exp_len = "MM"; b.load_units.exp_per = "M"; b.load_units.pforce = "N";
  b.load_units.plen = "MM"; b.load_units.eforce = "N"; b.load_units.elen = "MM";
  b.load_units.sforce = "N"; b.load_units.slen = "MM"; b.load_units.cold = "MM";
  for (int k = 1; k <= ncases; ++k) {
    binmodel::LoadCaseRecord c;
    c.reli = 1.0f * static_cast<float>(k);
    c.presi = 2.0f * static_cast<float>(k);
    c.ymi = 200000.0f;
    c.asti = 137.9f;
    c.wefac = 1.0f;
    c.rati = 1.0f;
    c.alli2 = 100.0f;
    b.cases.push_back(c);
  }
  return b;
}

// The three unit names of a group of point loads ("8") or constraints ("9").
inline binmodel::UnitsRecord3 units(const char* u1, const char* u2, const char* u3) {
  binmodel::UnitsRecord3 u;
  u.u1 = u1;
  u.u2 = u2;
  u.u3 = u3;
  return u;
}

// A point load at `label` in load case `lc`: three forces, three moments.
inline binmodel::PointSixRecord point(const char* label, int lc, std::array<float, 6> v) {
  binmodel::PointSixRecord r;
  r.point = label;
  r.lvec = lc;
  r.v = v;
  return r;
}

inline binmodel::Model small_model() {
  binmodel::Model m;
  m.h1.ncalc = "SMALLJOB";
  m.h2.istat = 2;
  m.h2.vertical = 2;
  m.h3.title[0] = "TWO BRANCHES MEETING AT B";
  m.h4.nanch = 2;
  m.h4.iscm = 47;      // B31.3 2004
  m.h4.iuno = 2;
  m.h4.isw = 2;
  m.h4.miter = 10;
  m.h4.fmu = 0.3f;
  m.h5.nb31lc = 0;
  m.h8.names = {"SUS", "OPE", "EXP"};
  m.chain = {{"A", {1}}, {"B", {-1, 2}}, {"C", {-2}}};
  m.branch_order = {1, 2};
  m.origin.orset = {0.0, 0.0, 0.0};
  m.skipped = {'S', 'K', 'I', 'P'};   // any record; the readers pass over it
  m.branches.push_back(branch(1, "A", {0, 0, 0}, "B", {1, 0, 0}, 3));
  m.branches[0].pieces.push_back(pipe_piece(1000, 0, 0));
  m.branches.push_back(branch(2, "B", {1, 0, 0}, "C", {1, 1, 0}, 3));
  m.branches[1].pieces.push_back(pipe_piece(0, 1000, 0));
  m.sync_counts();
  return m;
}

}  // namespace testjob
