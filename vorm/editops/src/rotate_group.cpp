// The turn of the branches in scope about an axis through a pivot label: the points move, and
// every direction stored with them (cold pulls, definable supports, displacements, nozzles,
// point forces, special parts) turns with them. Every turn is right-handed about its axis,
// as the dialog's "anti-clockwise positive looking along axis" says.
#include <cmath>
#include <numbers>

#include "editops/editops.hpp"
#include "editops/group_ops.hpp"
#include "editops_internal.hpp"
#include "uilib/geometry.hpp"
#include "uilib/text.hpp"

namespace editops {

using namespace vormdoc;
using uilib::Vector3D;

namespace {

bool Unset(double v) { return v == UnsetValue; }

void TurnSix(std::array<double, 6>& row, const std::array<double, 3>& axis, double angle) {
  for (std::size_t k = 0; k < 6; k += 3)
    RotateDirection(DirectionMode::Numbers, nullptr, row[k], row[k + 1], row[k + 2], axis, angle);
}

void RotateLabelData(TDoc& d, int label_index, double angle, bool nozzles, const std::array<double, 3>& axis,
                     std::vector<std::string>& warnings) {
  TBranchEndLabel label;
  if (!d.GetLabel(label_index, label)) return;
  const std::string name = label.name.str();
  CSupport support;
  TUserSupport user;
  if (d.GetSupport(label.support, support) && support.kind() == talv::SupportKind::Definable &&
      d.GetUserSupport(talv::definable_item(support), user)) {
    for (int j = 0; j < user.count && j < kMaxUserSupportLines; ++j) {
      TUserSupportLine& line = user.lines[static_cast<std::size_t>(j)];
      std::string text = line.direction.str();
      RotateDirection(DirectionMode::TextOrNumbers, &text, line.ratios[0], line.ratios[1], line.ratios[2], axis,
                      angle);
      line.direction.assign(text);
    }
    d.SetUserSupport(support.i1, user);
    warnings.push_back("Definable support at " + name + " rotated: Check this support");
  }
  CAnchorDisp disp;
  if ((label.nozzle == -1 || nozzles) && d.GetAnchorDisp(label.anchor_disp, disp)) {
    for (auto& row : disp.values) TurnSix(row, axis, angle);
    d.AnchorDisps().Set(label.anchor_disp, disp);
    d.SetModified();
    warnings.push_back("Nozzle/anchor displacement at " + name + " rotated");
  }
  TNozzle nozzle;
  if (nozzles && d.GetNozzle(label.nozzle, nozzle)) {
    RotateDirection(DirectionMode::Numbers, nullptr, nozzle.direction[0], nozzle.direction[1], nozzle.direction[2],
                    axis, angle);
    d.Nozzles().Set(label.nozzle, nozzle);
    d.SetModified();
    warnings.push_back("Nozzle orientation at " + name + " rotated");
  }
  CPointForce force;
  if (d.GetPointForce(label.point_force, force) && force.flag == 0) {
    for (auto& row : force.values) TurnSix(row, axis, angle);
    d.PointForces().Set(label.point_force, force);
    d.SetModified();
    warnings.push_back("Point force at " + name + " rotated");
  }
}

void RotateSpecialParts(TDoc& d, int pipe_index, double angle, const std::array<double, 3>& axis, bool warnings,
                        int branch_number) {
  TPipe pipe;
  CSpecialData special;
  if (!d.GetPipe(pipe_index, pipe) || !d.SpecialDataRecords().Get(pipe.special, special)) return;
  for (std::size_t k = 0; k < 9; k += 3)
    RotateDirection(DirectionMode::Numbers, nullptr, special.axes[k], special.axes[k + 1], special.axes[k + 2], axis,
                    angle);
  // Other pipes may share the former record: the turned one is a new record.
  pipe.special = d.AddSpecialData(special);
  d.SetPipe(pipe_index, pipe);
  if (warnings)
    detail::ShowMessage("Special part orientation at branch " + uilib::DoubleToString(branch_number) + " rotated",
                        "Warning");
}

}  // namespace

Vector3D TurnVector(const Vector3D& v, const std::array<double, 3>& axis, double angle) {
  const double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (len == 0.0) return v;
  const Vector3D u(axis[0] / len, axis[1] / len, axis[2] / len);
  const double t = angle * std::numbers::pi / 180.0;
  const double c = std::cos(t), s = std::sin(t);
  // Rodrigues: v cos t + (u x v) sin t + u (u . v)(1 - cos t).
  return v * c + uilib::Cross(u, v) * s + u * (uilib::Dot(u, v) * (1.0 - c));
}

void RotatePoint(double& x, double& y, double& z, double angle, int pivot_label, const std::array<double, 3>& axis) {
  Vector3D pivot;
  if (const TDoc* d = CurrentDocument()) {
    TBranchEndLabel label;
    TVormPoint p;
    if (d->GetLabel(pivot_label, label) && d->GetPoint(label.point, p)) pivot = Vector3D(p.x, p.y, p.z);
  }
  const Vector3D turned = TurnVector(Vector3D(x, y, z) - pivot, axis, angle) + pivot;
  x = turned.x;
  y = turned.y;
  z = turned.z;
}

void RotateDirection(DirectionMode mode, std::string* text, double& x, double& y, double& z,
                     const std::array<double, 3>& axis, double angle) {
  Vector3D v;
  if (mode == DirectionMode::Numbers || !text) {
    if (Unset(x) && Unset(y) && Unset(z)) return;
    v = Vector3D(Unset(x) ? 0.0 : x, Unset(y) ? 0.0 : y, Unset(z) ? 0.0 : z);
    if (v.x == 0.0 && v.y == 0.0 && v.z == 0.0) return;
    v = TurnVector(v, axis, angle);
    x = v.x;
    y = v.y;
    z = v.z;
    return;
  }
  if (!text->empty()) {
    const std::string& t = *text;
    const bool minus = t.size() == 2 && t[0] == '-';
    const char letter = t.size() == 1 ? t[0] : (minus ? t[1] : '\0');
    const double sign = minus ? -1.0 : 1.0;
    if (letter == 'X') v.x = sign;
    if (letter == 'Y') v.y = sign;
    if (letter == 'Z') v.z = sign;
  } else {
    if (Unset(x) && Unset(y) && Unset(z)) return;
    v = Vector3D(Unset(x) ? 0.0 : x, Unset(y) ? 0.0 : y, Unset(z) ? 0.0 : z);
  }
  v = TurnVector(v, axis, angle);
  char name[4] = {};
  if (uilib::DirectionToAxisName(v.x, v.y, v.z, name, true)) {
    *text = name;
    x = y = z = UnsetValue;
  } else {
    text->clear();
    x = v.x;
    y = v.y;
    z = v.z;
  }
}

void RotateGroup(double angle, bool nozzles, int pivot_label, const std::array<double, 3>& axis, bool warnings) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  if (axis[0] == 0.0 && axis[1] == 0.0 && axis[2] == 0.0) return;
  // The pivot is read once, before any point moves.
  Vector3D pivot;
  {
    TBranchEndLabel label;
    TVormPoint p;
    if (d->GetLabel(pivot_label, label) && d->GetPoint(label.point, p)) pivot = Vector3D(p.x, p.y, p.z);
  }
  for (int i : d->GetVisiblePoints()) {
    if (!nozzles && d->IsNozzlePoint(i)) continue;
    TVormPoint p;
    if (!d->GetPoint(i, p)) continue;
    CColdPull pull;
    if (d->GetColdPull(p.cold_pull, pull) && pull.axial == 0) {
      bool turned = false;
      for (std::size_t k = 0; k < pull.dx.size(); ++k) {
        if (Unset(pull.dx[k])) continue;
        RotateDirection(DirectionMode::Numbers, nullptr, pull.dx[k], pull.dy[k], pull.dz[k], axis, angle);
        turned = true;
      }
      if (turned) {
        d->ColdPulls().Set(p.cold_pull, pull);
        d->SetModified();
      }
    }
    const Vector3D moved = TurnVector(Vector3D(p.x, p.y, p.z) - pivot, axis, angle) + pivot;
    p.x = moved.x;
    p.y = moved.y;
    p.z = moved.z;
    d->SetPoint(i, p);
  }
  std::vector<std::string> collected;
  std::vector<bool> done(static_cast<std::size_t>(std::max(0, d->Labels().Count())), false);
  for (int b : GetActiveBranches()) {
    CBranch branch;
    if (!d->GetBranch(b, branch)) continue;
    std::vector<int> pipes;
    d->GetBranchPipes(b, pipes, 100, true);
    for (int pipe : pipes)
      if (pipe != -1) RotateSpecialParts(*d, pipe, angle, axis, warnings, branch.number);
    for (int point : {branch.start, branch.end}) {
      const int l = d->FindLabelAtPoint(point);
      if (l < 0 || static_cast<std::size_t>(l) >= done.size() || done[static_cast<std::size_t>(l)]) continue;
      RotateLabelData(*d, l, angle, nozzles, axis, collected);
      done[static_cast<std::size_t>(l)] = true;
    }
  }
  if (warnings && !collected.empty()) {
    std::string text;
    for (const std::string& w : collected) text += w + "\n";
    detail::ShowMessage(text, "Group Rotate - Warning");
  }
}

}  // namespace editops
