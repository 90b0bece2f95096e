// Copies of a branch attached at another label, and copies of single points with what they and
// their labels carry.
#include "editops/editops.hpp"
#include "editops_internal.hpp"

namespace editops {

using namespace vormdoc;

namespace {

// A copy of the support with its own definable support definition.
int CopySupport(TDoc& d, int index) {
  CSupport s;
  if (!d.GetSupport(index, s)) return -1;
  TUserSupport u;
  if (s.kind() == talv::SupportKind::Definable && d.GetUserSupport(talv::definable_item(s), u)) s.i1 = d.AddUserSupport(u);
  return d.AddSupport(s);
}

template <class T, class Add>
int CopyRecord(const CCArr<T>& arr, int index, Add add) {
  T rec;
  return arr.Get(index, rec) ? add(rec) : -1;
}

}  // namespace

bool CopyBranch(TBranchCopyRequest& r) {
  r.code = 0;
  TDoc* d = CurrentDocument();
  if (!d) return true;
  const int n = d->GetBranchCount();
  CBranch source;
  if (!d->GetBranch(r.source, source)) return true;
  CBranch walk = source;
  if (!r.from_start) std::swap(walk.start, walk.end);
  const int g = d->FindLabel(r.target_label);
  TBranchEndLabel target;
  if (!d->GetLabel(g, target)) return true;
  const int attach = target.point;
  const int m = walk.start;
  const std::vector<int> pipes = d->GetBranchPipeIndices(r.source, r.from_start);
  if (pipes.empty()) return false;
  TVormPoint at;
  if (!d->GetPoint(attach, at)) return true;
  double px = at.x, py = at.y, pz = at.z;

  std::array<double, 3> dir{};
  d->GetPipeVector(pipes.front(), dir[0], dir[1], dir[2], true, m);
  const int k = d->CountPipesAtPoint(attach);
  if (k == 4) {
    r.code = 74;
    return false;
  }
  if ((k == 2 || k == 3) && r.junction && r.junction(k == 3, g, dir) == 2) return false;

  int previous = attach, near = m, last_pipe = -1;
  for (int index : pipes) {
    TPipe p;
    if (!d->GetPipe(index, p)) continue;
    if (p.end == near) std::swap(p.start, p.end);
    p.fitting = CopyRecord(d->FittingKeys(), p.fitting, [&](const TFittingKey& k) { return d->AddFittingKey(k); });
    p.reducer = CopyRecord(d->Reducers(), p.reducer, [&](const CReducer& x) { return d->AddReducer(x); });
    p.special =
        CopyRecord(d->SpecialDataRecords(), p.special, [&](const CSpecialData& x) { return d->AddSpecialData(x); });
    TVormPoint a, b;
    d->GetPoint(p.start, a);
    d->GetPoint(p.end, b);
    px += b.x - a.x;
    py += b.y - a.y;
    pz += b.z - a.z;
    const int made = d->AddPoint(TVormPoint(px, py, pz));
    if (!b.bend.empty()) d->SetPointBendIfNone(b.bend.str(), made);
    const int far = p.end;
    p.start = previous;
    p.end = made;
    p.branch = n;
    last_pipe = d->AddPipe(p);
    previous = made;
    near = far;
  }

  TBranchEndLabel label;
  d->GetLabel(d->FindLabelAtPoint(walk.end), label);
  label.support = CopySupport(*d, label.support);
  label.point_force =
      CopyRecord(d->PointForces(), label.point_force, [&](const CPointForce& f) { return d->AddPointForce(f); });
  label.tee = label.nozzle = label.anchor_disp = label.selection_point = -1;
  label.point = previous;
  label.name = r.new_label;
  d->AddLabel(label);

  CBranch copy = source;
  copy.start = attach;
  copy.end = previous;
  d->AddBranch(copy);
  d->SetCurrentPoint(previous, last_pipe);
  return true;
}

int CopyPoint(int point, double dx, double dy, double dz) {
  TDoc* d = CurrentDocument();
  TVormPoint p;
  if (!d || !d->GetPoint(point, p)) return -1;
  p.x += dx;
  p.y += dy;
  p.z += dz;
  p.pipes.fill(-1);
  p.cold_pull = CopyRecord(d->ColdPulls(), p.cold_pull, [&](const CColdPull& c) { return d->AddColdPull(c); });
  p.note = CopyRecord(d->Notes(), p.note, [&](const CNote& c) { return d->AddNote(c); });
  return d->AddPoint(p);
}

int CopyLabelledPoint(TBranchEndLabel& label, double dx, double dy, double dz, int& counter, const std::string& stub) {
  TDoc* d = CurrentDocument();
  if (!d) return -1;
  label.point = CopyPoint(label.point, dx, dy, dz);
  // The name as the label stores it (8 bytes) must be free, so a long stub or a large counter
  // cannot give a name that another label already has.
  std::string name;
  for (int tries = 0;; ++tries) {
    name = libfiles::CText<9>(stub + std::to_string(counter++)).str();
    if (!d->LabelExists(name)) break;
    if (tries == 999999) {  // every cut candidate taken (a stub of 8 characters or more)
      name = MakeUniqueLabelName(name);
      break;
    }
  }
  label.name = name;
  label.nozzle = CopyRecord(d->Nozzles(), label.nozzle, [&](const TNozzle& x) { return d->AddNozzle(x); });
  label.support = CopySupport(*d, label.support);
  label.tee = CopyRecord(d->Tees(), label.tee, [&](const CTee& x) { return d->AddTee(x); });
  label.point_force =
      CopyRecord(d->PointForces(), label.point_force, [&](const CPointForce& x) { return d->AddPointForce(x); });
  label.anchor_disp =
      CopyRecord(d->AnchorDisps(), label.anchor_disp, [&](const CAnchorDisp& x) { return d->AddAnchorDisp(x); });
  label.selection_point = CopyRecord(d->SelectionPoints(), label.selection_point,
                                     [&](const TSelectionPoint& x) { return d->AddSelectionPoint(x); });
  d->AddLabel(label);
  return label.point;
}

}  // namespace editops
