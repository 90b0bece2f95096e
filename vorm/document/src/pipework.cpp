// Adding and linking points and pipes: every pipe names its two points and every point lists the
// pipes that meet there in its four slots; points added or changed are taken into the
// program-wide model extent.
#include <algorithm>
#include <cmath>
#include <set>

#include "uilib/camera.hpp"
#include "unit_factor.hpp"
#include "vormdoc/document.hpp"

namespace vormdoc {

int TDoc::AddBranch(const CBranch& b) {
  modified_ = 1;
  int highest = 0;
  for (int i = 0; i < branches_.Count(); ++i)
    if (branches_.InUse(i)) highest = std::max(highest, branches_.Slot(i).number);
  CBranch rec = b;
  rec.number = highest + 1;
  return branches_.Add(rec);
}

int TDoc::AddPipe(TPipe& p) {
  if (p.pipe_data == -1) p.pipe_data = current_state_.pipe_data;
  const int i = pipes_.Add(p);
  AttachPipeToPoint(i, p.start);
  AttachPipeToPoint(i, p.end);
  modified_ = 1;
  return i;
}

bool TDoc::AttachPipeToPoint(int pipe, int point) {
  TVormPoint pt;
  if (!points_.Get(point, pt)) return false;
  bool held = std::find(pt.pipes.begin(), pt.pipes.end(), pipe) != pt.pipes.end();
  if (!held) {
    auto free = std::find(pt.pipes.begin(), pt.pipes.end(), -1);
    if (free != pt.pipes.end()) {
      *free = pipe;
      held = true;
    }
  }
  modified_ = 1;
  points_.Set(point, pt);
  camera_->extent.Include(pt.x, pt.y, pt.z);
  return held;
}

void TDoc::DetachPipeFromPoint(int pipe, int point) {
  TVormPoint pt;
  if (!points_.Get(point, pt)) return;
  std::replace(pt.pipes.begin(), pt.pipes.end(), pipe, -1);
  modified_ = 1;
  points_.Set(point, pt);
  camera_->extent.Include(pt.x, pt.y, pt.z);
}

int TDoc::AddPoint(const TVormPoint& p) {
  modified_ = 1;
  const int i = points_.Add(p);
  if (points_.Count() == 1) {
    double size = 0.0;
    TNozzle n;
    CPipeSize ps;
    if (nozzles_.Get(0, n) && FindPipeSize(ps, n.nominal.str(), n.schedule.str()))
      size = 5.0 * ps.diameter * UnitFactor(ps.units != 0 ? "mm" : "in", current_state_.units[kUnitProjectionLength].str());
    if (size > 0) camera_->extent.SetSize(size);
  }
  camera_->extent.Include(p.x, p.y, p.z);
  modified_ = 1;
  return i;
}

bool TDoc::SetPointBendIfNone(const std::string& bend, int point) {
  TVormPoint pt;
  if (!points_.Get(point, pt)) return false;
  const bool set = pt.bend.empty();
  if (set) pt.bend = bend;
  modified_ = 1;
  points_.Set(point, pt);
  camera_->extent.Include(pt.x, pt.y, pt.z);
  return set;
}

int TDoc::AddPipeFromCurrentPoint(double dx, double dy, double dz, int fitting, int reducer, int special, int rigid) {
  const auto c = current_state_.current;
  const int point = AddPoint(TVormPoint(c[0] + dx, c[1] + dy, c[2] + dz));
  TPipe p(current_state_.point, point);
  p.pipe_data = current_state_.pipe_data;
  p.fitting = fitting;
  p.reducer = reducer;
  p.special = special;
  p.rigid = rigid;
  p.branch = branches_.Count();
  current_state_.branch = p.branch;
  const int pipe = AddPipe(p);
  current_state_.point = point;
  current_state_.pipe = pipe;
  current_state_.previous = c;
  current_state_.current = {c[0] + dx, c[1] + dy, c[2] + dz};
  return pipe;
}

int TDoc::CountPipesAtPoint(int point) const {
  TVormPoint pt;
  if (!points_.Get(point, pt)) return 0;
  return static_cast<int>(std::count_if(pt.pipes.begin(), pt.pipes.end(), [](std::int32_t s) { return s != -1; }));
}

bool TDoc::GetOutwardDirection(double length, double& x, double& y, double& z) const {
  const int p = current_state_.point;
  if (CountPipesAtPoint(p) == 1) {
    if (!pipes_.InUse(current_state_.pipe)) return false;
    double dx, dy, dz;
    GetPipeVector(current_state_.pipe, dx, dy, dz, true, p);
    // Seen from P the vector points into the pipe; outward is the opposite.
    x = -dx * length;
    y = -dy * length;
    z = -dz * length;
    return true;
  }
  if (IsUnconnectedPoint(p)) {
    TBranchEndLabel label;
    TNozzle n;
    if (labels_.Get(FindLabelAtPoint(p), label) && nozzles_.Get(label.nozzle, n)) {
      const double l = std::sqrt(n.direction[0] * n.direction[0] + n.direction[1] * n.direction[1] +
                                 n.direction[2] * n.direction[2]);
      if (l > 0) {
        x = n.direction[0] * length / l;
        y = n.direction[1] * length / l;
        z = n.direction[2] * length / l;
        return true;
      }
    }
  }
  return false;
}

void TDoc::FindEnclosingLabels(int point, int pipe, int& label1, int& label2) const {
  TPipe p;
  const int far = pipes_.Get(pipe, p) ? (p.start == point ? p.end : p.start) : -1;
  auto walk = [&](int from) {
    int label = FindLabelAtPoint(from);
    int at = from, came = pipe;
    std::set<int> passed{from};
    while (label == -1) {
      TVormPoint pt;
      if (!points_.Get(at, pt)) break;
      auto next = std::find_if(pt.pipes.begin(), pt.pipes.end(), [&](std::int32_t s) { return s != -1 && s != came; });
      TPipe np;
      if (next == pt.pipes.end() || !pipes_.Get(*next, np)) break;
      came = *next;
      at = np.start == at ? np.end : np.start;
      if (!points_.InUse(at) || !passed.insert(at).second) break;
      label = FindLabelAtPoint(at);
    }
    return label;
  };
  label1 = walk(point);
  label2 = far == -1 ? -1 : walk(far);
}

std::string TDoc::GetInitialNozzleName() const {
  int best = -1;
  for (int i = 0; i < branches_.Count(); ++i)
    if (branches_.InUse(i) && (best == -1 || branches_.Slot(i).number <= branches_.Slot(best).number)) best = i;
  TBranchEndLabel label;
  if (best == -1 || !labels_.Get(FindLabelAtPoint(branches_.Slot(best).start), label)) return "";
  return label.name.str();
}

int TDoc::FindBranchByNumber(int number) const {
  for (int i = 0; i < branches_.Count(); ++i)
    if (branches_.InUse(i) && branches_.Slot(i).number == number) return i;
  return -1;
}

void TDoc::CentreViewOnCurrentPoint() const {
  TVormPoint pt;
  if (!points_.Get(current_state_.point, pt)) return;
  const uilib::Vector3D v =
      uilib::ModelToView(camera_->extent, camera_->orientation, uilib::Vector3D(pt.x, pt.y, pt.z));
  camera_->viewport.SetCentre(v);
}

void TDoc::GetPipeVector(int pipe, double& dx, double& dy, double& dz, bool normalise, int point) const {
  dx = dy = dz = 0.0;
  TPipe p;
  TVormPoint a, b;
  if (!pipes_.Get(pipe, p) || !points_.Get(p.start, a) || !points_.Get(p.end, b)) return;
  // Seen from the end point, start minus end (not the negated vector: no -0 components).
  const bool reversed = point != -1 && point == p.end;
  dx = reversed ? a.x - b.x : b.x - a.x;
  dy = reversed ? a.y - b.y : b.y - a.y;
  dz = reversed ? a.z - b.z : b.z - a.z;
  if (normalise) uilib::NormaliseXYZ(&dx, &dy, &dz);
}

void TDoc::GetPipesAtPoint(int point, std::vector<int>& pipes) const {
  TVormPoint pt;
  if (!points_.Get(point, pt)) return;
  for (std::int32_t s : pt.pipes)
    if (s != -1) pipes.push_back(s);
}

int TDoc::FindLabelAtPoint(int point) const {
  for (int i = 0; i < labels_.Count(); ++i)
    if (labels_.InUse(i) && labels_.Slot(i).point == point) return i;
  return -1;
}

bool TDoc::IsNozzlePoint(int point) const {
  TBranchEndLabel label;
  return labels_.Get(FindLabelAtPoint(point), label) && label.nozzle != -1;
}

bool TDoc::IsUnconnectedPoint(int point) const {
  TVormPoint pt;
  return points_.Get(point, pt) && std::all_of(pt.pipes.begin(), pt.pipes.end(), [](std::int32_t s) { return s == -1; });
}

}  // namespace vormdoc
