#include "editops/pipe_addition.hpp"

#include "editops/editops.hpp"
#include "vormdoc/undo.hpp"

namespace editops {

namespace {

using vormdoc::CBranch;
using vormdoc::TBranchEndLabel;
using vormdoc::TCurrentState;
using vormdoc::TPipe;
using vormdoc::TVormPoint;

constexpr int kMostPipesAtPoint = 4;

bool Confirm(const PipeAdditionHooks& hooks, int kind, int label, const std::array<double, 3>& direction) {
  if (hooks.confirm_junction) return hooks.confirm_junction(kind, label, direction);
  return AcceptJunctionWithoutDialog(kind);
}

// The record of the branch under construction: its index is the next branch slot; a branch
// begun here (not continuing the open one) starts at the current point.
void BeginOpenBranch(TDoc& d, TCurrentState& cs) {
  const int open = d.GetBranchCount();
  if (cs.branch != open) {
    cs.near_end = cs.point;
    cs.far_end = -1;
  }
  cs.branch = open;
  d.SetCurrentState(cs);
}

bool HasFitting(const TPipe& p) { return p.fitting != -1 || p.reducer != -1 || p.special != -1 || p.rigid != -1; }

}  // namespace

bool AcceptJunctionWithoutDialog(int kind) { return kind != kMostPipesAtPoint; }

int AddPipeToPoint(double x, double y, double z, const PipeAdditionHooks& hooks) {
  TDoc* d = CurrentDocument();
  if (!d) return -1;
  TCurrentState cs;
  d->GetCurrentState(cs);
  TVormPoint from;
  if (d->GetPoint(cs.point, from) && !HasLength(x - from.x, y - from.y, z - from.z)) return -1;
  BeginOpenBranch(*d, cs);
  if (hooks.check_projection_count) hooks.check_projection_count();
  const int point = d->AddPoint(TVormPoint(x, y, z));
  if (hooks.bring_into_view) hooks.bring_into_view(x, y, z);
  TPipe p(cs.point, point);
  p.pipe_data = cs.pipe_data;
  p.branch = cs.branch;
  const int pipe = d->AddPipe(p);
  cs.pipe = pipe;
  cs.point = point;
  cs.previous = cs.current;
  cs.current = {x, y, z};
  d->SetCurrentState(cs);
  return pipe;
}

int AddPipeByVector(double dx, double dy, double dz, int fitting, int reducer, int special, int rigid,
                    const PipeAdditionHooks& hooks) {
  TDoc* d = CurrentDocument();
  if (!d) return -1;
  // A plain pipe needs a length; a fitting's piece is its own (as the model check has it).
  const bool plain = fitting == -1 && reducer == -1 && special == -1 && rigid == -1;
  if (plain && !HasLength(dx, dy, dz)) return -1;
  TCurrentState cs;
  d->GetCurrentState(cs);
  const std::array<double, 3> target{cs.current[0] + dx, cs.current[1] + dy, cs.current[2] + dz};
  BeginOpenBranch(*d, cs);
  if (hooks.check_projection_count) hooks.check_projection_count();
  const int pipe = d->AddPipeFromCurrentPoint(dx, dy, dz, fitting, reducer, special, rigid);
  if (hooks.bring_into_view) hooks.bring_into_view(target[0], target[1], target[2]);
  return pipe;
}

int AddPipeToLabel(const std::string& name, const PipeAdditionHooks& hooks) {
  TDoc* d = CurrentDocument();
  if (!d) return -1;
  const int label = d->FindLabel(name);
  TBranchEndLabel rec;
  if (label == -1 || !d->GetLabel(label, rec)) return -1;
  TCurrentState cs;
  d->GetCurrentState(cs);
  TVormPoint from, to;
  if (!d->GetPoint(cs.point, from) || !d->GetPoint(rec.point, to) || cs.point == rec.point) return -1;
  const std::array<double, 3> out{to.x - from.x, to.y - from.y, to.z - from.z};
  if (!HasLength(out[0], out[1], out[2])) return -1;
  const int here = d->CountPipesAtPoint(cs.point);
  if (here >= 2 && !Confirm(hooks, here, d->FindLabelAtPoint(cs.point), out)) return -1;
  d->GetCurrentState(cs);
  if (!Confirm(hooks, d->CountPipesAtPoint(rec.point), label, {-out[0], -out[1], -out[2]})) return -1;

  TPipe p(cs.point, rec.point);
  p.pipe_data = cs.pipe_data;
  const int open = d->GetBranchCount();
  if (cs.branch != open) {  // a branch of one pipe, from a label to a label
    cs.near_end = cs.point;
    cs.far_end = -1;
  }
  p.branch = open;
  const int pipe = d->AddPipe(p);
  CBranch branch;
  branch.start = cs.near_end;
  branch.end = rec.point;
  branch.branch_data = cs.branch_data;
  branch.loadcase_data = cs.loadcase_data;
  branch.thermal_data = cs.thermal_data;
  const int index = d->AddBranch(branch);
  if (index != open) {
    // The branch slot differs from the one the open pipes carry: hand them over.
    for (int i = 0; i < d->GetPipeCount(); ++i) {
      TPipe q;
      if (d->GetPipe(i, q) && q.branch == open) {
        q.branch = index;
        d->SetPipe(i, q);
      }
    }
  }
  cs.pipe = pipe;
  cs.branch = index;
  cs.point = rec.point;
  cs.previous = cs.current;
  cs.current = {to.x, to.y, to.z};
  d->SetCurrentState(cs);
  d->SetCurrentPoint(rec.point, pipe);
  return pipe;
}

bool RemoveCurrentFitting(const FittingRemoval& how, int& code) {
  code = 0;
  TDoc* d = CurrentDocument();
  if (!d) return false;
  if (how.record_undo) vormdoc::PushUndo("remove fitting(s)");
  TCurrentState cs;
  d->GetCurrentState(cs);
  TPipe pipe;
  if (!d->GetPipe(cs.pipe, pipe) || !d->ClearPipeFittings(cs.pipe)) return false;
  int joining = -1;
  bool adjacent = false;
  for (int end : {pipe.start, pipe.end}) {
    TVormPoint pt;
    if (d->HasLabelAtPoint(end) || !d->GetPoint(end, pt)) continue;
    int other = -1;
    for (int s = kMostPipesAtPoint - 1; s >= 0 && other == -1; --s)
      if (pt.pipes[static_cast<std::size_t>(s)] != -1 && pt.pipes[static_cast<std::size_t>(s)] != cs.pipe)
        other = pt.pipes[static_cast<std::size_t>(s)];
    TPipe o;
    if (other == -1 || !d->GetPipe(other, o)) continue;
    if (HasFitting(o)) {
      adjacent = true;
    } else if (how.join_current || end != cs.point) {
      joining = end;
    }
  }
  if (how.ask && adjacent && how.remove_adjacent && how.remove_adjacent()) RemoveFittingRun(cs.pipe, cs.point);
  TVormPoint still;
  if (joining != -1 && d->GetPoint(joining, still)) DeletePoint(joining, code);
  return true;
}

}  // namespace editops
